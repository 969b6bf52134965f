// main: the whole game in one straight line. Every step but the font copy is
// a call by retail address; main keeps no state of its own.

#include "runtime/core/core_kit.h"
#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kModuleNothing = 0x4AC0B0;
constexpr std::uint32_t kOptionsInit = 0x413F70;
constexpr std::uint32_t kInitAtStart = 0x458760;
constexpr std::uint32_t kInitRestart = 0x4586F0;
constexpr std::uint32_t kClearOrderingTable = 0x4302C0;
constexpr std::uint32_t kHeapUsage = 0x46F460;
constexpr std::uint32_t kIntroMovies = 0x46A500;
constexpr std::uint32_t kLogoScreen = 0x46A580;
constexpr std::uint32_t kFrontEnd = 0x452FF0;
constexpr std::uint32_t kFontLoad = 0x44ADA0;
constexpr std::uint32_t kFontFind = 0x44B000;
constexpr std::uint32_t kMessageScreen = 0x46A600;
constexpr std::uint32_t kFontUnload = 0x44B0A0;
constexpr std::uint32_t kCardShutdown = 0x47A080;
constexpr std::uint32_t kInitAtEnd = 0x458840;
}  // namespace calls

constexpr std::uint32_t kSystemFontName = 0x5254E0;
constexpr std::uint32_t kMessageFont = 0x5619E0;
constexpr std::uint32_t kClosingText = 0x52EB14;

}  // namespace

std::uint32_t CoreKit::main_entry() {
  // Start-up: options, the one-time set-up, the per-game restart (its two
  // words are the retail call's; the routine takes none) and a clear screen.
  bridge.engine(calls::kModuleNothing);
  bridge.engine(calls::kOptionsInit);
  bridge.engine(calls::kInitAtStart);
  bridge.engine(calls::kInitRestart, {0, 16});
  bridge.engine(calls::kClearOrderingTable, {0, 0, 1, 0});
  bridge.engine(calls::kHeapUsage);

  bridge.engine(calls::kIntroMovies);
  bridge.engine(calls::kLogoScreen);
  // Every level is launched and played from inside the front end.
  bridge.engine(calls::kFrontEnd);

  // The closing message, in the system font.
  bridge.engine(calls::kFontLoad, {kSystemFontName});
  copy_system_font(bridge.engine_value(calls::kFontFind, {kSystemFontName}));
  const std::uint32_t text = GuestWords(bridge.memory).u32(kClosingText);
  bridge.engine(calls::kMessageScreen, {kMessageFont, text});
  bridge.engine(calls::kFontUnload, {kSystemFontName});

  bridge.engine(calls::kCardShutdown);
  bridge.engine(calls::kInitAtEnd);
  return 0;
}

}  // namespace plankrun::runtime::core
