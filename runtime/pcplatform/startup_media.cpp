// Movies played to their end in a loop of their own: the start-up movies and
// the game movies chosen by number. The loop pumps window messages, steps the
// movie on the host's frame wait, and ends at the movie's end or on a key or
// pad button pressed after the movie began (one already held must first be
// released).

#include <cstdint>
#include <string>

#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace audio;
using system::word;

constexpr std::uint32_t kMessage = kHostPathAddress;  // the message record of the pump
constexpr std::uint32_t kRemoveMessage = 1;
constexpr std::uint32_t kQuitMessage = 0x12;
constexpr std::uint32_t kKeyDownMessage = 0x100;
constexpr std::uint32_t kDisplayDevice = 0x29DA3C0;
constexpr std::uint32_t kDeviceCheckSlot = 35;
constexpr std::uint32_t kDeviceCheckText = 0x54B198;
constexpr std::uint32_t kDeviceCheckLine = 1179;
constexpr std::uint32_t kGameMovieLine = 0x54B254;

constexpr std::uint32_t kUpdateActionStates = 0x489A10;
constexpr std::uint32_t kClearPadTriggers = 0x4E4290;
constexpr std::uint32_t kFirstKeyDown = 0x4E41D0;
constexpr std::uint32_t kFirstJoystickButton = 0x4E4260;
constexpr std::uint32_t kClearBuffers = 0x4D0EC0;
constexpr std::uint32_t kShutdownDisplay = 0x4D0F80;
constexpr std::uint32_t kReportError = 0x4CFB60;
constexpr std::uint32_t kExit = 0x501439;

}  // namespace

// The value of the peek is read three times, as the retail pump read its
// result, the message id and whether a message arrived.
bool AudioGame::pump_message(bool& ends) {
  static const std::string kPeek = "win32_PeekMessageA";
  ends = false;
  bridge.services.note(kPeek, {kMessage, 0, 0, 0, kRemoveMessage}, {});
  bridge.services.value(kPeek, 0);
  const std::uint32_t id = bridge.services.value(kPeek, 0);
  if (bridge.services.value(kPeek, 0) == 0) return false;
  win32("TranslateMessage", {kMessage});
  win32("DispatchMessageA", {kMessage});
  ends = id == kQuitMessage || id == kKeyDownMessage;
  return true;
}

// 0x4E5EC0 PCMovie_PlayStartupMedia
std::uint32_t AudioGame::play_startup_media(std::uint32_t name) {
  auto& memory = bridge.memory;
  const auto full_screen = [&memory] { return word(memory, system::kControlMode) == 0; };
  if ((bridge.engine_value(kStartMovie, {name, 0, 1}, system::text(memory, name)) & 0xFF) == 0) return 0;
  if (bridge.engine_value(kCreateSurface) == 0) {
    bridge.engine(kCloseMovie);
    return 0;
  }
  bridge.engine(kFrameTick);
  if (full_screen()) bridge.engine(kSetupFullScreen);
  bool skip_armed = true;
  while (true) {
    bool ends = false;
    if (pump_message(ends)) {
      if (ends) break;
      continue;
    }
    const std::uint32_t handle = word(memory, kMediaHandle);
    win32("BinkService", {handle});
    if (win32("BinkWait", {handle}) != 0) continue;
    const std::uint32_t more = bridge.engine_value(kNextFrame);
    if (full_screen()) bridge.engine(kDrawFullScreen);
    bridge.engine(kUpdateActionStates);
    const bool pressed = bridge.engine_value(kFirstKeyDown, {0}) != 0 ||
                         static_cast<std::int32_t>(bridge.engine_value(kFirstJoystickButton)) >= 0;
    if (more == 0) break;
    if (pressed && !skip_armed) break;
    skip_armed = pressed && skip_armed;
  }
  if (full_screen()) {
    const std::uint32_t answer = bridge.virtual_call(word(memory, kDisplayDevice), kDeviceCheckSlot, {0, 0});
    if (answer != 0) {
      bridge.engine(kReportError, {answer, kDeviceCheckText, kDeviceCheckLine});
      bridge.engine(kShutdownDisplay, {1});
      bridge.engine(kExit, {answer});
    }
  }
  bridge.engine(kCloseMovie);
  bridge.engine(kClearPadTriggers);
  return 1;
}

// 0x4E7090 PCMovie_PlayGameFMV: the current game movie, after the music stream
// has stopped and the screen was cleared.
std::uint32_t AudioGame::play_game_fmv() {
  auto& memory = bridge.memory;
  bridge.log_line(kGameMovieLine);
  const std::uint32_t movie = system::byte(memory, kCurrentMovie);
  const std::uint32_t name = word(memory, word(memory, kMovieTable) + movie * kMovieRecordSize);
  stop_movie_or_music(false);
  bridge.engine(kClearBuffers);
  return play_startup_media(name);
}

}  // namespace plankrun::runtime::pcplatform
