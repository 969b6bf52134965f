// LaunchGame: the way from the front end into one level and back. The level
// exit word drives it: 9 after the load is a replay that failed to load, 7
// after a pass restarts the level, anything else leaves it.

#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kSetCheat = 0x416A00;
constexpr std::uint32_t kInitRestart = 0x4586F0;
constexpr std::uint32_t kInitForGame = 0x458730;
constexpr std::uint32_t kInitCleanup = 0x458500;
constexpr std::uint32_t kSwitchResolution = 0x4F6E60;
constexpr std::uint32_t kScreenDimensions = 0x4F6D00;
constexpr std::uint32_t kLoadGame = 0x4524A0;
constexpr std::uint32_t kFindNamedResource = 0x4B3680;
constexpr std::uint32_t kSkaterFatten = 0x48FD60;
constexpr std::uint32_t kRestartCompFrig = 0x44B470;
constexpr std::uint32_t kFindByCharacter = 0x416050;
constexpr std::uint32_t kLevelLoop = 0x46A3A0;
constexpr std::uint32_t kLoadHed = 0x448C60;
constexpr std::uint32_t kCreateSkaterObjects = 0x4691E0;
constexpr std::uint32_t kParseNodes = 0x4C8130;
constexpr std::uint32_t kCreateRails = 0x4AA5D0;
constexpr std::uint32_t kExecuteRestart = 0x4C4E30;
constexpr std::uint32_t kMessageScreen = 0x46A600;
constexpr std::uint32_t kPanelUninit = 0x48B100;
constexpr std::uint32_t kFontLoad = 0x44ADA0;
constexpr std::uint32_t kFontFind = 0x44B000;
constexpr std::uint32_t kFontUnload = 0x44B0A0;
constexpr std::uint32_t kEndProgress = 0x45D680;
}  // namespace calls

// Level exit words.
constexpr std::uint32_t kRunAgain = 7;
constexpr std::uint32_t kLeave = 8;
constexpr std::uint32_t kReplayLoadFailed = 9;

// Scratch words that receive the screen width and height.
constexpr std::uint32_t kScreenWidth = 0x7FF00DE0;
constexpr std::uint32_t kScreenHeight = 0x7FF00DE4;

// Retail texts and words passed by address.
constexpr std::uint32_t kSystemFontName = 0x5254E0;
constexpr std::uint32_t kResourceName = 0x5344DC;
constexpr std::uint32_t kMessageFont = 0x5619E0;
constexpr std::uint32_t kReplayFailedText = 0x52E9D0;
constexpr std::uint32_t kLeaveText = 0x52E61C;
namespace logs {
constexpr std::uint32_t kReplayFailed = 0x5344E4;
constexpr std::uint32_t kCheat11 = 0x534498;
constexpr std::uint32_t kCheat4 = 0x53447C;
constexpr std::uint32_t kRestart = 0x534468;
constexpr std::uint32_t kLevelEnd = 0x534438;
}  // namespace logs
constexpr std::uint32_t kNoResource = 0x5344CC;
constexpr std::uint32_t kNoResourceData = 0x5344B8;

// Retail words of the launch.
constexpr std::uint32_t kLaunchPlayback = 0x56A8E8;
constexpr std::uint32_t kLoadQuit = 0x5618C8;
constexpr std::uint32_t kDemoByte = 0x561990;
constexpr std::uint32_t kReturnRequest = 0x561B9C;
constexpr std::uint32_t kReplayFrames = 0x56B8D4;  // i16
constexpr std::uint32_t kParkModelWord = 0x563A58;
constexpr std::uint32_t kCheat11State = 0x56A3A2;
constexpr std::uint32_t kCheat4State = 0x56A386;
constexpr std::uint32_t kPadRecords[] = {0x56B028, 0x56B194};
constexpr std::uint32_t kPassWords[] = {0x568A58, 0x568A5C, 0x568630};
constexpr std::uint32_t kSkaterCharacter = 0x2CC0;
constexpr std::uint32_t kLevelByte = 38;
constexpr std::uint32_t kNeutralBodySize = 100;

// The five view records' rectangles (right, bottom, left, top) from the
// screen's width and height, both taken as their low 16 bits.
void write_view_records(flat_memory::RetailMemory& memory, std::uint32_t width, std::uint32_t height) {
  const auto w = static_cast<std::uint16_t>(width);
  const auto h = static_cast<std::uint16_t>(height);
  const auto hw = static_cast<std::uint16_t>(w >> 1);
  const auto hh = static_cast<std::uint16_t>(h >> 1);
  const std::uint16_t rectangles[5][4] = {
      {w, h, 0, 0}, {hw, h, 0, 0}, {w, h, hw, 0}, {w, hh, 0, 0}, {w, h, 0, hh},
  };
  for (std::uint32_t k = 0; k < 5; ++k) {
    memory.write(globals::kViewRecords + globals::kViewRecordSize * k, rectangles[k], sizeof rectangles[k]);
  }
}

// A cheat counts as on when the low byte of Career_GetCheat's answer is not 0.
std::uint8_t cheat(CoreKit& core, std::uint32_t number) {
  return static_cast<std::uint8_t>(core.bridge.engine_value(calls::kGetCheat, {number}));
}

// The cheats that act at launch; game mode 8 clears cheat 15's word.
void launch_cheats(CoreKit& core, GuestWords& g) {
  if (cheat(core, 7) != 0) g.set_u32(0x56B7F4, 10);
  if (cheat(core, 3) != 0) g.set_u32(0x56A8EC, 1);
  if (cheat(core, 15) != 0) g.set_u32(0x56DB8C, 1);
  if (cheat(core, 16) != 0) g.set_u32(globals::kPadRemap, 1);
  if (g.u32(globals::kGameMode) == 8) g.set_u32(0x56DB8C, 0);
}

// The named resource's four bytes, once per launch. A missing resource or
// data block is reported and its bytes left alone (not read at address 4).
void named_resource_bytes(CoreKit& core, GuestWords& g) {
  const std::uint32_t resource = core.bridge.engine_value(calls::kFindNamedResource, {kResourceName});
  if (resource == 0) {
    core.bridge.services.assert_failed(kNoResource);
    return;
  }
  const std::uint32_t data = g.u32(resource + 4);
  if (data == 0) {
    core.bridge.services.assert_failed(kNoResourceData);
    return;
  }
  for (std::uint32_t offset : {4u, 10u, 9u, 11u}) {
    g.set_u8(data + offset, static_cast<std::uint8_t>(g.u8(data + offset) - 1));
  }
}

// Cheats 11 and 4 applied again, and the body size of cheat 8.
void set_up_cheats(CoreKit& core, GuestWords& g) {
  if (cheat(core, 11) != 0) {
    core.bridge.log_line(logs::kCheat11);
    g.set_u8(kCheat11State, 0);
    g.set_u8(kCheat4State, 0);
    core.bridge.engine(calls::kSetCheat, {11, 1, 1});
  }
  if (cheat(core, 4) != 0) {
    core.bridge.log_line(logs::kCheat4);
    g.set_u8(kCheat4State, 0);
    core.bridge.engine(calls::kSetCheat, {4, 1, 1});
  }
  if (const std::uint32_t body = cheat(core, 8); body != kNeutralBodySize) {
    core.bridge.engine(calls::kSkaterFatten, {g.u32(globals::kFirstPlayer), body, 0, 0});
    if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0) {
      core.bridge.engine(calls::kSkaterFatten, {second, body, 0, 0});
    }
  }
}

// The level's passes: one run of the level loop each, restarted while the
// exit word stays 7 (a playback always leaves).
void run_passes(CoreKit& core, GuestWords& g) {
  if (g.u32(globals::kGameMode) == 7) core.bridge.engine(calls::kRestartCompFrig);
  g.set_u32(0x568618, 0);
  g.set_u32(globals::kLevelExit, kRunAgain);
  while (true) {
    for (std::uint32_t pad : kPadRecords) {
      g.set_u8(pad, 1);
      g.set_u8(pad + 1, 0);
    }
    g.set_u32(globals::kAlternateCamera, host_options().second_camera != 0 ? 1 : 0);
    g.set_u32(globals::kViewLayout, 0);
    const std::uint32_t mode = g.u32(globals::kGameMode);
    if (g.u32(globals::kPlayerCount) == 2 && mode != 7 && mode != 10) g.set_u32(globals::kViewLayout, 1);

    // Outside career mode a pass leaves the character's per-level byte as it found it.
    const std::uint32_t record =
        core.bridge.engine_value(calls::kFindByCharacter, {g.u32(g.u32(globals::kFirstPlayer) + kSkaterCharacter)});
    const bool keeps_byte = mode != 1;
    const std::uint32_t byte_address = record + kLevelByte + g.u32(globals::kLevelIndex);
    const std::uint8_t byte = keeps_byte ? g.u8(byte_address) : 0;

    core.bridge.engine(calls::kLevelLoop);
    core.take_scripted_word(globals::kLevelExit, calls::kLevelLoop);
    if (keeps_byte && g.u32(globals::kGameMode) != 1) g.set_u8(byte_address, byte);
    if (g.u32(globals::kPlayback) != 0) g.set_u32(globals::kLevelExit, kLeave);
    for (std::uint32_t word : kPassWords) g.set_u32(word, 0);
    if (g.u32(globals::kLevelExit) != kRunAgain) return;

    core.bridge.log_line(logs::kRestart);
    core.bridge.engine(calls::kInitCleanup, {g.u8(globals::kCustomParkByte) != 0 ? 2u : 1u});
    for (std::uint32_t address : {calls::kLoadHed, calls::kCreateSkaterObjects, calls::kParseNodes,
                                  calls::kCreateRails, calls::kExecuteRestart}) {
      core.bridge.engine(address);
    }
    if (g.u32(globals::kLevelExit) != kRunAgain) return;
  }
}

// Out of the level: a custom park frees its region buffer, any other level
// shows its closing message.
void leave_level(CoreKit& core, GuestWords& g) {
  if (g.u8(globals::kCustomParkByte) != 0) {
    const auto region = [&g] {
      return globals::kRegionRecords + globals::kRegionRecordSize * g.u32(globals::kParkRegionIndex);
    };
    if (const std::uint32_t buffer = g.u32(region()); buffer != 0) core.mem_delete(buffer);
    g.set_u32(kParkModelWord, 0);
    g.set_u32(region(), 0);
  } else {
    core.bridge.engine(calls::kMessageScreen, {kMessageFont, g.u32(kLeaveText)});
  }
  core.bridge.engine(calls::kPanelUninit);
}

// The replay chosen for playback did not load: its message, and the replay's
// frame count made non-positive.
void replay_load_failure(CoreKit& core, GuestWords& g) {
  core.bridge.log_line(logs::kReplayFailed);
  core.bridge.engine(calls::kFontLoad, {kSystemFontName});
  core.copy_system_font(core.bridge.engine_value(calls::kFontFind, {kSystemFontName}));
  core.bridge.engine(calls::kMessageScreen, {kMessageFont, g.u32(kReplayFailedText)});
  core.bridge.engine(calls::kFontUnload, {kSystemFontName});
  core.bridge.engine(calls::kEndProgress);
  if (const std::int16_t frames = g.i16(kReplayFrames); frames > 0) {
    g.set_i16(kReplayFrames, static_cast<std::int16_t>(-frames));
  }
}

// The way back to the front end, on every way out.
void back_to_front_end(CoreKit& core, GuestWords& g) {
  core.bridge.engine(calls::kInitRestart, {0, 16});
  core.bridge.engine(calls::kLoadHed);
  g.set_u32(globals::kPlayerCount, 1);
  core.bridge.engine(calls::kSwitchResolution, {2});
}

}  // namespace

void CoreKit::launch_game(std::uint32_t level) {
  GuestWords g(bridge.memory);
  g.set_u32(globals::kLevelIndex, level);
  launch_cheats(*this, g);
  bridge.engine(calls::kInitRestart, {0, 16});
  bridge.engine(calls::kInitForGame);
  bridge.engine(calls::kSwitchResolution, {1});
  bridge.engine(calls::kScreenDimensions, {kScreenWidth, kScreenHeight});
  take_scripted_word(kScreenWidth, calls::kScreenDimensions);
  take_scripted_word(kScreenHeight, calls::kScreenDimensions);
  write_view_records(bridge.memory, g.u32(kScreenWidth), g.u32(kScreenHeight));
  g.set_u32(kLaunchPlayback, g.u32(globals::kPlayback));

  g.set_u32(globals::kLevelExit, kRunAgain);
  bridge.engine(calls::kLoadGame);
  take_scripted_word(globals::kLevelExit, calls::kLoadGame);
  if (g.u32(globals::kLevelExit) == kReplayLoadFailed) {
    replay_load_failure(*this, g);
    back_to_front_end(*this, g);
    return;
  }
  named_resource_bytes(*this, g);
  set_up_cheats(*this, g);
  if (g.u32(kLoadQuit) != 0) {
    // The player quit while the level loaded: no pass, but the rest of the way out.
    g.set_u32(kLoadQuit, 0);
    g.set_u32(kReturnRequest, g.u8(kDemoByte) != 0 ? 4 : 1);
  } else {
    run_passes(*this, g);
    bridge.log_line(logs::kLevelEnd);
  }
  leave_level(*this, g);
  back_to_front_end(*this, g);
}

}  // namespace plankrun::runtime::core
