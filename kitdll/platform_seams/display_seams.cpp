// The retail display calls: the mode list holds one 640 by 480 16-bit mode,
// the screen size comes from the host's display record, a renderer switch is
// only reported, and the sleep is the frame clock's.

#include <cstdio>

#include "kitdll/arena/guest_access.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/platform_seams/platform_seams.h"
#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll::seams {

namespace {

constexpr std::uint32_t kModeCount = 0x29D8478;
constexpr std::uint32_t kModeDescription = 0x29D847C;  // one 124-byte surface description
constexpr std::uint32_t kDescriptionSize = 124;
constexpr std::uint32_t kScreenWidth = 0x29DA394;
constexpr std::uint32_t kScreenHeight = 0x29DA398;

}  // namespace

// 0x4F7A70 WINMAIN_EnumDisplayModes
std::uint32_t winmain_enum_display_modes(const SeamWords&, const std::string&) {
  std::uint8_t description[kDescriptionSize] = {};
  const auto put = [&description](std::uint32_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) description[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0x00, kDescriptionSize);  // size
  put(0x08, 480);               // height
  put(0x0C, 640);               // width
  put(0x48, 32);                // pixel format: size
  put(0x4C, 0x40);              //               flags (RGB)
  put(0x54, 16);                //               bit count
  arena::store_word(kModeCount, 1);
  arena::store(kModeDescription, description, sizeof description);
  std::fprintf(stderr, "game: Got Video Mode: 640x480x16bpp\n");
  return 0;
}

// 0x4F6E60 WINMAIN_SwitchResolution
std::uint32_t winmain_switch_resolution(const SeamWords&, const std::string&) {
  std::int32_t width = 0, height = 0;
  linked(host_links().display_size, "WINMAIN_SwitchResolution", "host options record")(width, height);
  arena::store_word(kScreenWidth, static_cast<std::uint32_t>(width));
  arena::store_word(kScreenHeight, static_cast<std::uint32_t>(height));
  return 0;
}

// 0x4F6D20 WINMAIN_SwitchRenderer: words (old renderer in the low byte, new renderer).
std::uint32_t winmain_switch_renderer(const SeamWords& words, const std::string&) {
  std::fprintf(stderr, "game: \t\tD3D RENDERER: From %i to %i\r\n", static_cast<int>(word_or(words, 0, 0) & 0xFF),
               static_cast<int>(word_or(words, 1, 0)));
  return 0;
}

// 0x4F6550 WINMAIN_Sleep
std::uint32_t winmain_sleep(const SeamWords&, const std::string&) { return standalone_sleep_tick(); }

}  // namespace plankrun::kitdll::seams
