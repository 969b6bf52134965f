// The trigger commands that set values of the camera, the sound, the fog and
// sky colours and level-wide words, and raise the end-of-run level event.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::global_word;
using core::views::set_global_half;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

// Holds the address of the camera. Zero means there is none, and the camera commands then read
// their operands but change nothing.
constexpr std::uint32_t kCameraList = 0x55FA38;

// Camera routines (this-call on the camera).
constexpr std::uint32_t kSetOverrideA = 0x40BD00;
constexpr std::uint32_t kSetOverrideB = 0x40BD10;
constexpr std::uint32_t kSetWindowWidth = 0x40BD20;
constexpr std::uint32_t kSetWindowHeight = 0x40BD30;
constexpr std::uint32_t kShakeHook = 0x40BE60;
constexpr std::uint32_t kSetBlendTarget = 0x40F1A0;

// Sound, level and display routines.
constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;  // NetGame_IsRemotePlayer
constexpr std::uint32_t kPlaySound = 0x4AD620;       // SFX_PlayX
constexpr std::uint32_t kStopVoice = 0x4AD9F0;       // SFX_StopVoice
constexpr std::uint32_t kSetReverb = 0x4ADA20;       // SFX_SetReverb
constexpr std::uint32_t kSoundNothing1 = 0x4ADC30;
constexpr std::uint32_t kSoundNothing2 = 0x4ADC50;
constexpr std::uint32_t kSoundNothing3 = 0x4ADC60;
constexpr std::uint32_t kAudioNothing = 0x4AD5E0;
constexpr std::uint32_t kLevelEvent = 0x466C10;      // LevelEvent_InitializeAndDispatch
constexpr std::uint32_t kUpdateSky = 0x42FC70;       // Db_UpdateSky

// Level words.
constexpr std::uint32_t kLevelWord = 0x5685EC;
constexpr std::uint32_t kRenderWordA = 0x564368, kRenderWordB = 0x56436A;
constexpr std::uint32_t kSuspendDistance = 0x535AF8;
constexpr std::uint32_t kSkyColour = 0x56114C, kLevelColour = 0x563A60;

constexpr std::uint32_t kSoundVolume = 0x2000;

// Cuts the operand to 16 bits and extends its sign, so 0xFFF6 is passed on as 0xFFFFFFF6 (-10)
// while 0x0010 stays 16.
std::uint32_t signed_word(std::uint32_t w) { return static_cast<std::uint32_t>(static_cast<std::int16_t>(w)); }

// Works in two passes: the first switch reads the operands, the second acts on them. True means
// the opcode was a camera one, even with no camera to act on, and tells run_settings_command to
// stop. An opcode added here needs a case in both switches, or it lands in the default of the
// second.
bool camera_command(CommandRun& run, std::uint32_t opcode) {
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  std::uint32_t first = 0, second = 0;
  switch (opcode) {
    case 173:
      break;
    case 167:
      first = run.take_half();
      second = run.take_half();
      break;
    case 153: case 154: case 160: case 161: case 164: case 165: case 168: case 172:
      first = run.take_half();
      break;
    default:
      // Nothing has been read at this point, so the switch of run_settings_command still finds the
      // operand in place.
      return false;
  }
  const std::uint32_t camera = global_word(memory, kCameraList);
  // Tested after the operands are taken, so the run moves past them whether or not a camera
  // exists.
  if (camera == 0) return true;
  switch (opcode) {
    case 153: kit.thiscall(kSetOverrideA, camera, {signed_word(first)}); break;
    case 154: kit.thiscall(kSetOverrideB, camera, {signed_word(first)}); break;
    case 160: set_word_at(memory, camera + 0x504, first); break;
    case 161: kit.thiscall(kShakeHook, camera, {first}); break;
    case 164: kit.thiscall(kSetWindowWidth, camera, {first}); break;
    case 165: kit.thiscall(kSetWindowHeight, camera, {first}); break;
    case 167: kit.thiscall(kSetBlendTarget, camera, {first, second}); break;
    case 168: set_half_at(memory, camera + 0x434, first); break;
    case 172: set_half_at(memory, camera + 0x436, first); break;
    // Reached by 173 alone, because the first switch has already turned away the opcodes it does
    // not list.
    default: set_word_at(memory, camera + 0x3DC, word_at(memory, camera + 0x3A4)); break;  // 173
  }
  return true;
}

// Sounds are played for the triggering skater unless it is a remote player's.
bool local_player(WorldKit& kit) {
  return kit.bridge.engine_value(kIsRemotePlayer, {global_word(kit.bridge.memory, trigger_words::kTriggeringSkater)}) == 0;
}

}  // namespace

void run_settings_command(CommandRun& run, std::uint32_t opcode) {
  if (camera_command(run, opcode)) return;
  WorldKit& kit = run.kit;
  auto& memory = kit.bridge.memory;
  switch (opcode) {
    case 104:
      // Taken by reference, so the operands land in run.fog in element order. The values are just
      // parked with the pending flag; no engine call is made for them here.
      for (std::uint32_t& value : run.fog) value = run.take_half();
      run.fog_pending = true;
      return;
    case 105: {
      // The operand is taken before the player test, so the run moves past it for a remote player
      // too.
      const std::uint32_t sound = signed_word(run.take_half());
      if (local_player(kit)) kit.bridge.engine(kPlaySound, {sound, kSoundVolume, 0});
      return;
    }
    case 106: {
      const std::uint32_t sound = signed_word(run.take_half());
      if (local_player(kit)) kit.bridge.engine(kStopVoice, {sound});
      return;
    }
    case 147:
      set_global_word(memory, kLevelWord, run.take_half());
      return;
    case 150:
      kit.bridge.engine(kSoundNothing3, {run.take_half()});
      return;
    case 155:
      kit.bridge.engine(kSoundNothing2, {run.take_half()});
      return;
    case 156:
      kit.bridge.engine(kSoundNothing1, {run.take_half()});
      return;
    case 157:
      // Keeps the low byte alone: 0x0140 is sent as 0x40.
      kit.bridge.engine(kSetReverb, {run.take_half() & 0xFF});
      return;
    case 158:
      kit.bridge.engine(kLevelEvent);
      return;
    case 159:
      // Hands over the position where the string starts, so it has to come before pass_string
      // moves beyond it.
      kit.bridge.engine(kAudioNothing, {run.position});
      run.pass_string();
      return;
    case 166:
      set_global_half(memory, kRenderWordA, run.take_half());
      return;
    case 169:
      set_global_half(memory, kRenderWordB, run.take_half());
      return;
    case 170:
      set_global_word(memory, kSuspendDistance, run.take_half());
      return;
    case 200:
    case 202: {
      // The high half gets a statement of its own because C++ does not fix the order in which the
      // two sides of | are evaluated. Halves 0x0012 and 0x3456 give 0x00123456.
      const std::uint32_t high = run.take_half();
      const std::uint32_t colour = high << 16 | run.take_half();
      set_global_word(memory, opcode == 200 ? kLevelColour : kSkyColour, colour);
      // Comes after the store, so the sky routine starts with the new colour in place.
      if (opcode == 202) kit.bridge.engine(kUpdateSky);
      return;
    }
    default:
      return;
  }
}

}  // namespace plankrun::runtime::worldkit
