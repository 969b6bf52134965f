// The screens around the front end: the intro movies, the logo screen and
// the one-line message screen. Input comes from the action-state bytes that
// Input_UpdateActionStates sets; under scripted replay the bytes tested here
// come from the recorded run's values of the calls that set them.

#include "runtime/core/core_kit.h"
#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kUpdateActionStates = 0x489A10;
constexpr std::uint32_t kPlayMovie = 0x454D10;
constexpr std::uint32_t kStartupMedia = 0x4E5EC0;
constexpr std::uint32_t kDisplayScreen = 0x44B3A0;
constexpr std::uint32_t kUpdateSky = 0x42FC70;
constexpr std::uint32_t kClearBuffers = 0x4D0EC0;
constexpr std::uint32_t kFrameTick = 0x4F7CE0;
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;
constexpr std::uint32_t kFlipClear = 0x4304B0;
constexpr std::uint32_t kFontDraw = 0x44A070;
constexpr std::uint32_t kDisplayDraw = 0x430510;
constexpr std::uint32_t kFontBaseDestruct = 0x44A060;
}  // namespace calls

// The movie skip test's bytes: the first alone skips, the other two together.
constexpr std::uint32_t kSkipAlone = 0x56B0D8;
constexpr std::uint32_t kSkipPairFirst = 0x56B038;
constexpr std::uint32_t kSkipPairSecond = 0x56B048;
// The four action bytes the logo screen waits on.
constexpr std::uint32_t kLogoBytes[] = {0x56B0D9, 0x56B029, 0x56B245, 0x56B195};

constexpr std::uint32_t kStartupMediaData = 0x534420;
constexpr std::uint32_t kLogoScreenData = 0x53442C;
constexpr std::uint32_t kSkyColour = 0x56114C;
// The font record the message screen resets once it is done.
constexpr std::uint32_t kMessageScreenFont = 0x7FF00D80;
constexpr std::uint32_t kMessageX = 256;
constexpr std::uint32_t kMessageY = 105;

bool skip_requested(const GuestWords& g) {
  return g.u8(kSkipAlone) != 0 || (g.u8(kSkipPairFirst) != 0 && g.u8(kSkipPairSecond) != 0);
}

}  // namespace

void CoreKit::take_scripted_bytes(std::initializer_list<std::uint32_t> addresses, std::uint32_t callee) {
  if (bridge.services.host != nullptr) return;
  GuestWords g(bridge.memory);
  for (std::uint32_t address : addresses) {
    const std::uint32_t value = bridge.services.value(pcplatform::engine_service_name(callee), g.u8(address));
    g.set_u8(address, static_cast<std::uint8_t>(value));
  }
}

void CoreKit::skip_flags_clear() {
  GuestWords g(bridge.memory);
  for (std::uint32_t address : {kSkipAlone, kSkipPairFirst, kSkipPairSecond}) g.set_u8(address, 0);
}

void CoreKit::intro_movies() {
  const GuestWords g(bridge.memory);
  const auto play = [this](std::int32_t movie) {
    bridge.engine(calls::kPlayMovie, {static_cast<std::uint32_t>(movie)});
    take_scripted_bytes({kSkipAlone, kSkipPairFirst, kSkipPairSecond}, calls::kPlayMovie);
  };
  bridge.engine(calls::kUpdateActionStates);
  skip_flags_clear();
  play(-1);
  if (!skip_requested(g)) play(-2);
  bridge.engine(calls::kStartupMedia, {kStartupMediaData});
  if (!skip_requested(g)) play(-3);
}

void CoreKit::logo_screen() {
  GuestWords g(bridge.memory);
  const auto poll = [this] {
    bridge.engine(calls::kUpdateActionStates);
    take_scripted_bytes({kLogoBytes[0], kLogoBytes[1], kLogoBytes[2], kLogoBytes[3]}, calls::kUpdateActionStates);
  };
  const auto clear = [&g] {
    for (std::uint32_t address : kLogoBytes) g.set_u8(address, 0);
  };
  const auto any_set = [&g] {
    for (std::uint32_t address : kLogoBytes) {
      if (g.u8(address) != 0) return true;
    }
    return false;
  };
  bridge.engine(calls::kDisplayScreen, {kLogoScreenData});
  poll();
  clear();
  poll();
  if (!any_set()) poll();
  clear();
}

void CoreKit::message_screen(std::uint32_t font, std::uint32_t text) {
  GuestWords(bridge.memory).set_u32(kSkyColour, 0x80000000u);
  bridge.engine(calls::kUpdateSky);
  bridge.engine(calls::kClearBuffers);
  for (int frame = 0; frame < 2; ++frame) {
    for (std::uint32_t address : {calls::kFrameTick, calls::kUpdateFrameClock, calls::kFrameRateUpdate,
                                  calls::kFlipClear}) {
      bridge.engine(address);
    }
    // The caller's font draws the text (every caller passes a filled one).
    bridge.engine(calls::kFontDraw, {font, kMessageX, kMessageY, text, 0});
    bridge.engine(calls::kDisplayDraw);
  }
  bridge.engine(calls::kFontBaseDestruct, {kMessageScreenFont});
}

}  // namespace plankrun::runtime::core
