// The platform's own script operations: targets to move to (a point, a
// node's position, an offset), standing still, shattering, scaling over a
// number of frames, the bouncy kind with its box from the model, the one
// looping voice, and the model, spin, velocity and orientation fields. Every
// other word goes to the base operations by retail address.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/object_script.h"
#include "runtime/worldkit/platform_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace platform;

// Retail routines reached by address.
constexpr std::uint32_t kBaseCommand = 0x4015E0;    // TRG_ExecuteBaddyScriptOpcode
constexpr std::uint32_t kBaseField = 0x4027F0;      // TRG_ApplyScriptFieldWord
constexpr std::uint32_t kBaseVariable = 0x402BB0;   // TRG_GetScriptVariable
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;
constexpr std::uint32_t kShatterItem = 0x4AF0B0;    // Shatter_Item
constexpr std::uint32_t kPlayX = 0x4AD620;          // SFX_PlayX
constexpr std::uint32_t kPlayPositional = 0x4AD7D0; // Audio_PlayPositionalSound
constexpr std::uint32_t kStopVoice = 0x4AD9F0;      // SFX_StopVoice
constexpr std::uint32_t kFindModelIndex = 0x4B1DE0; // PSX_FindModelIndexByChecksum

constexpr std::uint32_t kUnknownVariableText = 0x536FD4;
constexpr std::uint32_t kUnknownVariableLine = 1337;

constexpr std::uint32_t kFlagHidden = 0x01;
constexpr std::uint32_t kFlagBit3 = 0x08;
constexpr std::uint32_t kFlagFromModel = 0x20;
constexpr std::uint32_t kModelFlagBit = 0x10;  // of the model record's first byte
constexpr std::uint32_t kFirstTableField = 0x2123;
// Both ends of the range count, so it covers 0x2123 to 0x2137. Words inside it without a case of
// their own still reach the base routine through the switch's default.
constexpr std::uint32_t kLastTableField = 0x2123 + 0x14;

std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// Only the low 16 bits count and bit 15 is the sign: 0xFFFF gives -1 and 0x18000 gives -32768.
std::int32_t s16(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
std::uint32_t sign_extend(std::uint32_t value) { return u(s16(value)); }

// The platform's model record: the model index's entry of the table its
// model group points to.
std::uint32_t model_record(const flat_memory::RetailMemory& memory, std::uint32_t object) {
  // Two lookups: the slot byte picks a group entry, whose first word points to a table of 4-byte
  // record addresses indexed by the model index. Neither index is checked here, so both fields
  // must be set before a caller asks for the record.
  const std::uint32_t group = byte_at(memory, object + record::kModelSlot);
  const std::uint32_t table = global_word(memory, kModelGroups + kModelGroupSize * group);
  return word_at(memory, table + 4 * half_at(memory, object + record::kModelIndex));
}

// The script operations of one platform.
class PlatformScript {
 public:
  PlatformScript(WorldKit& kit, std::uint32_t object) : kit(kit), memory(kit.bridge.memory), object(object) {}

  // An aligned vector of whole units as 20.12 in the scratch target.
  void read_target_offset() {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      // One unit is 4096, so an operand of 2 becomes 8192 and -1 becomes -4096.
      set_word_at(memory, kScratchWork + i, u(wrap_mul(static_cast<std::int32_t>(kit.script_aligned_word(object)), 4096)));
    }
  }

  // 0x4221: the position of the trigger node the operand names.
  void target_node() {
    std::uint32_t n = kit.script_raw(object);
    // With the variable bit set the operand is a variable word, not a node number. It is looked up
    // through the object's own class table, and the result takes the operand's place.
    if ((n & script::kVariableBit) != 0) {
      n = kit.thiscall_value(class_entry(memory, object, baddy::kVariableEntry), object, {n});
    }
    // Cleared first, so that nothing of an earlier target stays in the scratch vector if the
    // routine leaves a component alone.
    for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, kScratchWork + i, 0);
    kit.bridge.engine(kDecodeNodePosition, {kScratchWork, n & 0xFFFF});
    kit.take_filled(kScratchWork, 12, pcplatform::engine_service_name(kDecodeNodePosition));
    kit.platform_set_target(object, kScratchWork);
  }

  // 0x4304 and 0x4306..0x4308: p percent over t frames on the axes from
  // `first` to `last`, the first step at once.
  void scale(std::uint32_t first, std::uint32_t last) {
    const std::uint32_t flags = half_at(memory, object + record::kFlags);
    // The first scaling starts all three axes from 4096, full size, even when the command moves
    // only one. Later commands find the flag set and go on from the current scale, so they add up.
    if ((flags & kFlagScaled) == 0) {
      set_half_at(memory, object + record::kFlags, flags | kFlagScaled);
      for (std::uint32_t i = 0; i < 6; i += 2) set_half_at(memory, object + kScale + i, 4096);
    }
    const std::int32_t percent = s16(kit.script_raw(object));
    const std::uint32_t frames = kit.script_raw(object);
    // Zero frames would divide by zero, so the whole change becomes a single step: 50 percent
    // gives 50 * 4096 / 100 = 2048, and a scale of 4096 goes to 6144 below.
    const std::int32_t divisor = frames == 0 ? 100 : static_cast<std::int32_t>(frames) * 100;
    // The percentage is the change, not the final size: 50 percent over 10 frames is 204800 / 1000
    // = 204 a step. A negative step is kept as its low 16 bits, which still subtracts correctly
    // when the sums are cut to 16 bits.
    const std::uint32_t step = u(world_divide(wrap_mul(percent, 4096), divisor)) & 0xFFFF;
    // platform_update adds the step once for each frame counted here and counts down to 0. The
    // step added at the end of this method comes on top of those.
    for (std::uint32_t axis = first; axis <= last; ++axis) set_half_at(memory, object + kScaleFrames + 2 * axis, frames);
    for (std::uint32_t axis = first; axis <= last; ++axis) set_half_at(memory, object + kScaleSteps + 2 * axis, step);
    for (std::uint32_t axis = first; axis <= last; ++axis) {
      const std::uint32_t at = object + kScale + 2 * axis;
      set_half_at(memory, at, (half_at(memory, at) + step) & 0xFFFF);
    }
  }

  // 0x4309: the bouncy kind, and the box from the model's bounds.
  void bouncy() {
    const std::uint32_t kind = kit.script_raw(object);
    set_half_at(memory, object + kKind, kind);
    const std::uint32_t flags = word_at(memory, object + baddy::kScriptFlags);
    // While this flag is set, platform_update hands the frame to the bouncy routine and returns
    // before the script, the steering and the ordinary physics. Kind 0 clears it again.
    set_word_at(memory, object + baddy::kScriptFlags, kind != 0 ? flags | kBouncy : flags & ~kBouncy);
    const std::uint32_t model = model_record(memory, object);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t high = half_at(memory, model + 0x0C + 4 * i);
      const std::uint32_t low = half_at(memory, model + 0x0E + 4 * i);
      // The size of the box along one axis. The 16-bit subtraction also works for negative bounds:
      // high 300 and low -200, stored as 65336, leave 500.
      set_half_at(memory, object + kBox + 2 * i, (high - low) & 0xFFFF);
    }
  }

  // Leaves the old voice number in the object, so each caller must store a new voice or kNoVoice
  // afterwards; otherwise the next stop would go to a voice that has already ended.
  void stop_voice() {
    const std::uint32_t voice = word_at(memory, object + kVoice);
    if (voice != kNoVoice) kit.bridge.engine(kStopVoice, {voice});
  }

  // Bit 5 of the flags follows bit 4 of the model record's first byte.
  void copy_model_flag() {
    // The bit is copied both ways, so changing to a model without it also clears the platform's
    // flag.
    const bool set = (byte_at(memory, model_record(memory, object)) & kModelFlagBit) != 0;
    const std::uint32_t flags = half_at(memory, object + record::kFlags);
    set_half_at(memory, object + record::kFlags, set ? flags | kFlagFromModel : flags & ~kFlagFromModel);
  }

  // Three field value operands, all read before `write` stores them.
  template <typename Write>
  void three_values(Write write) {
    // Separate statements fix the order in which the operands are read. As arguments of a single
    // call they could be evaluated in any order, and the components could change places.
    const std::uint32_t a = kit.script_operand(object);
    const std::uint32_t b = kit.script_operand(object);
    const std::uint32_t c = kit.script_operand(object);
    write(0, a);
    write(1, b);
    write(2, c);
  }

  WorldKit& kit;
  flat_memory::RetailMemory& memory;
  std::uint32_t object;
};

}  // namespace

// Copies the vector into the target and raises the flag that makes the steering head for it. An
// unchanged target returns early without raising the flag, so repeating a command for a point
// already reached does not start the move again, the steering having cleared the flag on arrival.
void WorldKit::platform_set_target(std::uint32_t object, std::uint32_t vector) {
  auto& memory = bridge.memory;
  bool same = true;
  for (std::uint32_t i = 0; i < 12; i += 4) same = same && word_at(memory, vector + i) == word_at(memory, object + kTarget + i);
  if (same) return;
  for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, object + kTarget + i, word_at(memory, vector + i));
  set_word_at(memory, object + baddy::kScriptFlags, word_at(memory, object + baddy::kScriptFlags) | kToTarget);
}

// 0x4A07E0 CPlatform__ExecuteScriptCommand
std::uint32_t WorldKit::platform_script_command(std::uint32_t object, std::uint32_t word) {
  auto& memory = bridge.memory;
  PlatformScript c(*this, object);
  switch (word) {
    case 0x4205:
      bridge.virtual_call(object, baddy::kSlotDie);
      return 0;
    case 0x4220:
      // The scratch vector carries the point from the reading to platform_set_target, so nothing
      // that writes the scratch may come between them.
      c.read_target_offset();
      platform_set_target(object, kScratchWork);
      return 1;
    case 0x4221: c.target_node(); return 1;
    case 0x4222:
      c.read_target_offset();
      // The offset counts from where the platform is when the command runs: at 5 units, an offset
      // of 3 gives 20480 + 12288 = 32768, or 8 units. Moving on afterwards does not shift the
      // target.
      vec3_add(kScratchWork, object + record::kPosition);
      platform_set_target(object, kScratchWork);
      return 1;
    case 0x4300:
      // Steps back over one 16-bit word, onto the command itself, so the next run from the cursor
      // meets it again and the platform keeps waiting.
      set_word_at(memory, object + baddy::kCursor, word_at(memory, object + baddy::kCursor) - 2);
      return 0;
    case 0x4301:
      // Hidden before it dies and shatters, so the whole platform is already marked as gone when
      // the pieces are made. Only the low byte of the flags is rewritten.
      set_byte_at(memory, object + record::kFlags, byte_at(memory, object + record::kFlags) | kFlagHidden);
      bridge.virtual_call(object, baddy::kSlotDie);
      bridge.engine(kShatterItem, {object, 0, 0});
      return 0;
    case 0x4302:
      // The factor is 2048, half of the 4096 used for targets: an operand of 3 is stored as 6144.
      for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, object + kScriptVector + i, script_raw(object) * 2048);
      set_word_at(memory, object + baddy::kScriptFlags, word_at(memory, object + baddy::kScriptFlags) | kVectorSet);
      return 1;
    // The operand has no effect here but must still be read, or the script would take it for the
    // next command.
    case 0x4303: script_raw(object); return 1;
    case 0x4304: c.scale(0, 2); return 1;
    case 0x4305: {
      const std::uint32_t flags = half_at(memory, object + record::kFlags);
      set_half_at(memory, object + record::kFlags, script_raw(object) != 0 ? flags | kFlagBit3 : flags & ~kFlagBit3);
      return 1;
    }
    case 0x4306:
    case 0x4307:
    // The distance from 0x4306 is the axis, so 0x4307 scales axis 1 alone.
    case 0x4308: c.scale(word - 0x4306, word - 0x4306); return 1;
    case 0x4309: c.bouncy(); return 1;
    case 0x4507: {
      const std::uint32_t sound = sign_extend(script_raw(object));
      c.stop_voice();
      set_word_at(memory, object + kVoice, bridge.engine_value(kPlayX, {sound, 0x2000, 0}));
      // The same mark platform_construct_at sets: this voice has no position to follow. It also
      // replaces the period an earlier 0x4508 may have left.
      set_word_at(memory, object + kRefresh, kNoVoice);
      return 1;
    }
    case 0x4508: {
      const std::uint32_t sound = sign_extend(script_raw(object));
      const std::uint32_t period = script_raw(object);
      c.stop_voice();
      // platform_update moves the sound to the platform on frames whose counter divides evenly by
      // this period: 4 means every fourth frame. It must not be 0, for which platform_update
      // throws its division failure.
      set_word_at(memory, object + kRefresh, period);
      set_word_at(memory, object + kVoice, bridge.engine_value(kPlayPositional, {sound, object + record::kPosition, 0}));
      return 1;
    }
    case 0x4509:
      c.stop_voice();
      // Forgets the stopped voice, so that neither the next sound command nor platform_destruct
      // stops it again.
      set_word_at(memory, object + kVoice, kNoVoice);
      return 1;
    default: return thiscall_value(kBaseCommand, object, {word});
  }
}

// 0x4A1060 CPlatform__ApplyScriptField
void WorldKit::platform_script_field(std::uint32_t object, std::uint32_t word) {
  auto& memory = bridge.memory;
  PlatformScript c(*this, object);
  const auto halves = [&](std::uint32_t field) {
    // The field is captured by value because it is a parameter of the outer lambda, which has
    // returned by the time the inner one is called.
    return [&memory, object, field](std::uint32_t i, std::uint32_t value) {
      set_half_at(memory, object + field + 2 * i, value & 0xFFFF);
    };
  };
  if (word < kFirstTableField || word > kLastTableField) {
    thiscall(kBaseField, object, {word});
    return;
  }
  switch (word) {
    case 0x2123: set_byte_at(memory, object + kGravityOn, script_raw(object) & 0xFF); return;
    case 0x2124:
      // The new index must be stored first, since copy_model_flag finds the model record through
      // it. The checksum case below keeps the same order.
      set_half_at(memory, object + record::kModelIndex, script_raw(object));
      c.copy_model_flag();
      return;
    case 0x2127: c.three_values(halves(baddy::kSpin)); return;
    case 0x2128: c.three_values(halves(baddy::kSpinAcceleration)); return;
    case 0x212F: {
      const std::uint32_t checksum = script_aligned_word(object);
      const std::uint32_t model =
          bridge.engine_value(kFindModelIndex, {checksum, byte_at(memory, object + record::kModelSlot)});
      set_half_at(memory, object + record::kModelIndex, model & 0xFFFF);
      c.copy_model_flag();
      // Choosing a model by checksum also shows a hidden platform again. The flags are read afresh
      // because copy_model_flag has just changed them.
      set_half_at(memory, object + record::kFlags, half_at(memory, object + record::kFlags) & ~kFlagHidden);
      return;
    }
    case 0x2134:
      c.three_values([&memory, object](std::uint32_t i, std::uint32_t value) {
        // Operands are signed whole units, so 0xFFFF is -1 and is stored as -4096.
        set_word_at(memory, object + baddy::kVelocity + 4 * i, u(wrap_mul(s16(value), 4096)));
      });
      return;
    case 0x2137: c.three_values(halves(record::kAngles)); return;
    default: thiscall(kBaseField, object, {word}); return;
  }
}

// 0x4A1270 CPlatform__GetScriptVariable
std::uint32_t WorldKit::platform_script_variable(std::uint32_t object, std::uint32_t word) {
  // The platform knows no value for this word: it stamps the source place, reports the failure and
  // answers 0 without asking the base routine.
  if (word == 0x2200) {
    source_stamp(kUnknownVariableLine, kPlatformFile);
    bridge.services.assert_failed(kUnknownVariableText);
    return 0;
  }
  return thiscall_value(kBaseVariable, object, {word});
}

}  // namespace plankrun::runtime::worldkit
