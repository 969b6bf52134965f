// The scripted baddy made from a trigger node of subtype 203: its own
// script commands (jumping to the skater, its one sound voice, a flag bit)
// and its frame: signals counted and shown to the script, the script run or
// its wait counted down, death once the script has ended, the voice moved
// with the object and the drops falling around the skater.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/object_script.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace baddy;

constexpr std::uint32_t kBaseCommand = 0x4015E0;  // TRG_ExecuteBaddyScriptOpcode
constexpr std::uint32_t kRunScript = 0x401520;    // TRG_RunScriptStream
constexpr std::uint32_t kPlayX = 0x4AD620;        // SFX_PlayX
constexpr std::uint32_t kPlayPositional = 0x4AD7D0;
constexpr std::uint32_t kStopVoice = 0x4AD9F0;    // SFX_StopVoice
constexpr std::uint32_t kModifyPos = 0x4AD8B0;    // SFX_ModifyPos

constexpr std::uint32_t kAudioWord = 0x56BED8;    // the volume percentage a new sound keeps
constexpr std::uint32_t kEffectsVolume = 0x52BE44;
constexpr std::uint32_t kFrameStep = 0x56A93C;
constexpr std::uint32_t kFrameCounter = 0x56A8D4;
constexpr std::uint32_t kCameraWord = 0x55FA38;

constexpr std::uint32_t kSignal = record::kInput;  // u16: bit 0 set by node signals
constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;
constexpr std::uint32_t kSkaterDropLine = 0x94;    // i32 of the skater: drops below it respawn
constexpr std::uint32_t kDropHead = 0x44;          // i32 x3 of a drop's object
constexpr std::uint32_t kDropTail = 0x40;          // u32: the guest address of its tail point
constexpr std::uint32_t kFlagBit8 = 0x100;

std::uint32_t sign_extend(std::uint32_t value) {
  return static_cast<std::uint32_t>(static_cast<std::int16_t>(value & 0xFFFF));
}

}  // namespace

// 0x403410 TRG_ApplyScriptCommand
std::uint32_t WorldKit::script_object_command(std::uint32_t object, std::uint32_t word) {
  auto& memory = bridge.memory;
  const auto skip = [&](std::uint32_t bytes) {
    set_word_at(memory, object + kCursor, word_at(memory, object + kCursor) + bytes);
  };
  const auto stop_voice = [&] {
    const std::uint32_t voice = word_at(memory, object + kOwnVoice);
    if (voice != kNoVoice) bridge.engine(kStopVoice, {voice});
  };
  switch (word) {
    case 0x429B:
    case 0x42A1: skip(12); return 1;
    case 0x429F:
    case 0x4503: return 1;
    case 0x4504: skip(20); return 1;
    case 0x4506: {
      const std::uint32_t skater = global_word(memory, kSkaterList);
      if (skater == 0) return 1;
      for (std::uint32_t i = 0; i < 12; i += 4) {
        set_word_at(memory, object + record::kPosition + i, word_at(memory, skater + record::kPosition + i));
      }
      return 1;
    }
    case 0x4507: {
      const std::uint32_t sound = sign_extend(script_raw(object));
      stop_voice();
      set_word_at(memory, object + kOwnVoice, bridge.engine_value(kPlayX, {sound, 0x2000, 0}));
      set_word_at(memory, object + kSoundInterval, kNoVoice);
      set_word_at(memory, object + kSoundVolume, global_word(memory, kAudioWord));
      return 1;
    }
    case 0x4508: {
      const std::uint32_t sound = sign_extend(script_raw(object));
      const std::uint32_t interval = script_raw(object);
      stop_voice();
      set_word_at(memory, object + kSoundInterval, interval);
      set_word_at(memory, object + kOwnVoice,
                  bridge.engine_value(kPlayPositional, {sound, object + record::kPosition, 0}));
      set_word_at(memory, object + kSoundVolume, global_word(memory, kAudioWord));
      return 1;
    }
    case 0x4509:
      stop_voice();
      set_word_at(memory, object + kOwnVoice, kNoVoice);
      return 1;
    case 0x4700: {
      const std::uint32_t flags = word_at(memory, object + kScriptFlags);
      set_word_at(memory, object + kScriptFlags, script_raw(object) != 0 ? flags | kFlagBit8 : flags & ~kFlagBit8);
      return 1;
    }
    default: return thiscall_value(kBaseCommand, object, {word});
  }
}

// 0x4031A0 TRG_UpdateScriptObject
void WorldKit::script_object_update(std::uint32_t object) {
  auto& memory = bridge.memory;

  // One pending signal becomes one count, and the script sees it this frame.
  const std::uint32_t signal = half_at(memory, object + kSignal);
  set_byte_at(memory, object + record::kFlags, byte_at(memory, object + record::kFlags) | 0x41);
  set_half_at(memory, object + kSignalCopy, signal);
  if ((signal & 1) != 0) {
    set_byte_at(memory, object + kSignalCounter, (byte_at(memory, object + kSignalCounter) + 1) & 0xFF);
    set_half_at(memory, object + kSignal, half_at(memory, object + kSignal) & ~1u);
  }

  if (byte_at(memory, object + kRunning) != 0) {
    const std::uint32_t wait = word_at(memory, object + kWait);
    if (wait != 0) {
      const std::uint32_t step = global_word(memory, kFrameStep);
      set_word_at(memory, object + kWait, wait > step ? wait - step : 0);
    } else {
      thiscall(kRunScript, object, {word_at(memory, object + kCursor)});
    }
  } else {
    bridge.virtual_call(object, kSlotDie);
  }

  // The voice follows the object every interval frames, at the object's volume.
  const std::int32_t interval = int_at(memory, object + kSoundInterval);
  if (interval != -1) {
    if (interval == 0) throw RetailFailure(std::string(kWorldDivisionFault));
    if (global_int(memory, kFrameCounter) % interval == 0) {
      const std::int32_t saved = global_int(memory, kEffectsVolume);
      const std::int32_t scaled = world_divide(wrap_mul(saved, int_at(memory, object + kSoundVolume)), 100);
      set_global_word(memory, kEffectsVolume, static_cast<std::uint32_t>(scaled));
      bridge.engine(kModifyPos, {word_at(memory, object + kOwnVoice), object + record::kPosition},
                    guest_bytes(memory, kEffectsVolume, kEffectsVolume + 4));
      set_global_word(memory, kEffectsVolume, static_cast<std::uint32_t>(saved));
    }
  }

  // The drops fall by their velocity; one below the skater's line starts
  // again around the skater. Without a skater or a camera there is nothing
  // to fall around.
  const std::uint32_t drops = word_at(memory, object + kDrops);
  const std::uint32_t count = half_at(memory, object + kDropCount);
  const std::uint32_t skater = global_word(memory, kSkaterList);
  const std::uint32_t camera = global_word(memory, kCameraWord);
  if (drops == 0 || count == 0 || skater == 0 || camera == 0) return;
  const std::int32_t line = int_at(memory, skater + kSkaterDropLine);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t drop = drops + kDropSize * i;
    const std::uint32_t body = word_at(memory, drop + 12);
    if (body == 0) continue;  // a drop without its object has nothing to move
    std::int32_t point[3];
    for (std::uint32_t c = 0; c < 3; ++c) {
      point[c] = wrap_add(int_at(memory, body + kDropHead + 4 * c), int_at(memory, drop + 4 * c));
    }
    if (point[1] > line) {
      const auto r1 = static_cast<std::int32_t>(rnd(2400));
      const auto r2 = static_cast<std::int32_t>(rnd(400));
      const auto r3 = static_cast<std::int32_t>(rnd(2400));
      const std::int32_t offset[3] = {r3 - 1200, r2 - 1200, r1 - 1200};
      for (std::uint32_t c = 0; c < 3; ++c) {
        point[c] = wrap_add(int_at(memory, skater + record::kPosition + 4 * c), wrap_mul(offset[c], 4096));
      }
    }
    const std::uint32_t tail = word_at(memory, body + kDropTail);
    for (std::uint32_t c = 0; c < 3; ++c) {
      set_word_at(memory, body + kDropHead + 4 * c, static_cast<std::uint32_t>(point[c]));
    }
    for (std::uint32_t c = 0; c < 3; ++c) {
      const std::int32_t drift = int_at(memory, camera + kVelocity + 4 * c) >> 1;
      set_word_at(memory, tail + 4 * c,
                  static_cast<std::uint32_t>(wrap_add(wrap_sub(point[c], int_at(memory, drop + 4 * c)), drift)));
    }
  }
}

}  // namespace plankrun::runtime::worldkit
