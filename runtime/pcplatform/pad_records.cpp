// The two Pad records: each button's state machine stepped once a frame from
// the action words, the analog stick bytes, the shoulder-button remap with
// its mirror rule, and the clears.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/pcplatform/pad_globals.h"
#include "runtime/pcplatform/pad_input.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace pads;

// Button-state record fields.
constexpr std::uint32_t kDown = 0;
// Down and trigger are single bytes at offsets 0 and 1, while the three counters are 32-bit words.
// Bytes 2 and 3 of a record are touched by no step or clear here, only by whole-record copies.
constexpr std::uint32_t kTrigger = 1;
constexpr std::uint32_t kHeld = 4;
constexpr std::uint32_t kReleased = 8;
constexpr std::uint32_t kAge = 12;

// Record k is stepped with bit kRecordBits[k] of its pad's action word.
constexpr std::uint16_t kRecordBits[kSteppedRecords] = {0x0010, 0x0080, 0x0020, 0x0040, 0x0004, 0x0001,
                                                        0x0008, 0x0002, 0x8000, 0x2000, 0x1000, 0x4000,
                                                        0x0200, 0x0400, 0x0800, 0x0100};
// These are positions in kRecordBits, so they must move with that table: record 8 has bit 0x8000,
// 9 has 0x2000, 10 has 0x1000 and 11 has 0x4000.
constexpr std::uint32_t kLeftRecord = 8;
constexpr std::uint32_t kRightRecord = 9;
constexpr std::uint32_t kUpRecord = 10;
constexpr std::uint32_t kDownRecord = 11;
constexpr std::uint32_t kL1Record = 4;
constexpr std::uint32_t kR1Record = 6;
constexpr std::uint32_t kMappedRecords = 4;  // records 4..7, the shoulder buttons
// Compared strictly on both sides: a stick value of 40 is no press, while 41 or -41 is.
constexpr std::int32_t kStickPress = 40;

// Stick byte offsets in the Pad record.
constexpr std::uint32_t kStickY = kStickBytes;
constexpr std::uint32_t kStickX = kStickBytes + 1;
constexpr std::uint32_t kSecondStickY = kStickBytes + 2;
constexpr std::uint32_t kSecondStickX = kStickBytes + 3;

// The raw pad bytes (32 bytes apart a pad) and the stick calibration tables.
constexpr std::uint32_t kPadKinds = 0x56AFB9;
constexpr std::uint32_t kRawSticks = 0x56AFBC;  // second X, second Y, X, Y
constexpr std::uint32_t kRawPadStride = 32;
constexpr std::uint32_t kLowerExtremes = 0x56B2D0;
constexpr std::uint32_t kUpperExtremes = 0x535F24;
constexpr std::uint32_t kCentres = 0x535F34;
constexpr std::uint32_t kMotorPadKind = 'A';
constexpr std::uint32_t kMotorPadKindShock = 's';
constexpr std::uint32_t kAnalogPadType = 0x53;
// Dropping bit 0x20 lets type words 0x53 and 0x73 both count as analog.
constexpr std::uint32_t kAnalogTypeMask = ~0x20u;

// Where each raw stick byte lands and its calibration index, in the retail order.
struct StickMapping {
  std::uint32_t field;
  std::uint32_t calibration;
};
// The index is the raw byte's position, so raw byte 0 goes to the second stick's X with
// calibration entry 2. Reordering the rows would cross the axes.
constexpr StickMapping kSticks[4] = {{kSecondStickX, 2}, {kSecondStickY, 3}, {kStickX, 0}, {kStickY, 1}};

constexpr std::int32_t kAnalogLimit = 127;
constexpr std::int32_t kDeadZone = 32;
// The dead zone is scaled by 127 because it is taken off an offset that has already been
// multiplied by 127.
constexpr std::int32_t kDeadZoneOffset = kDeadZone * kAnalogLimit;  // 4064

// The mirror cheat and the one-player test.
constexpr std::uint32_t kMirror = 0x56A88C;
constexpr std::uint32_t kPlayerCount = 0x533F3C;

// Start-up.
constexpr std::uint32_t kPadLayerFlag = 0x56B2E8;
constexpr std::uint32_t kInitTwiceAssertion = 0x535F4C;
constexpr std::uint32_t kPadLibraryInit = 0x4E8AB0;
constexpr std::uint32_t kPadLibraryStart = 0x4E8AD0;
constexpr std::uint32_t kPadLibraryBuffers[2] = {0x56AF70, 0x56AF92};

constexpr std::uint32_t kInputPoll = 0x489CC0;

bool mirrored(const RetailMemory& memory) { return word(memory, kMirror) != 0 && word(memory, kPlayerCount) == 1; }

// One 32-bit write clears the four stick bytes together.
void clear_sticks(RetailMemory& memory, std::uint32_t pad_record_address) {
  set_word(memory, pad_record_address + kStickBytes, 0);
}

}  // namespace

PadInput::Record PadInput::read_record(std::uint32_t address) const {
  Record record;
  for (std::uint32_t i = 0; i < 4; ++i) record.words[i] = word(bridge.memory, address + 4 * i);
  return record;
}

void PadInput::write_record(std::uint32_t address, const Record& record) {
  for (std::uint32_t i = 0; i < 4; ++i) set_word(bridge.memory, address + 4 * i, record.words[i]);
}

// Both records are read before either is written, so neither state is lost.
void PadInput::swap_records(std::uint32_t a, std::uint32_t b) {
  const Record first = read_record(a);
  const Record second = read_record(b);
  write_record(a, second);
  write_record(b, first);
}

// 0x4894A0 Pad_InitAtStart
void PadInput::init_at_start() {
  auto& memory = bridge.memory;
  // The flag is set only at the end of this routine, so a later call finds it nonzero and raises
  // the assertion.
  if (word(memory, kPadLayerFlag) != 0) bridge.services.assert_failed(kInitTwiceAssertion);
  for (std::uint32_t pad = 0; pad < kPadCount; ++pad) {
    for (std::uint32_t i = 0; i < kMappedRecords; ++i) {
      // Pointer i starts at record 4 + i of the same pad. With this identity mapping the copies in
      // remap and restore leave the shoulder buttons where they are.
      set_word(memory, pad_record(pad) + kActionPointers + 4 * i, button_record(pad, kL1Record + i));
    }
  }
  clear_all_one(0);
  clear_all_one(1);
  bridge.engine(kPadLibraryInit, {kPadLibraryBuffers[0], kPadLibraryBuffers[1]});
  bridge.engine(kPadLibraryStart);
  set_word(memory, kInputActivity, 0);
  bridge.engine(kResetMainDemoTimer);
  set_word(memory, kPadLayerFlag, 1);
}

// 0x4895C0 Pad_ClearAllOne
void PadInput::clear_all_one(std::uint32_t pad) {
  // The index is checked before it becomes a guest address, so a bad pad number never reaches the
  // writes below.
  const std::uint32_t record = pad_record(checked_table_index(pad, kPadCount, "Pad records", "Pad_ClearAllOne"));
  clear(record);
  set_word(bridge.memory, record + kPadSpare, 0);
  clear_sticks(bridge.memory, record);
}

// 0x489610 Pad_ClearAll
void PadInput::clear_all() {
  clear_all_one(0);
  clear_all_one(1);
}

// 0x489630 Pad_Clear
void PadInput::clear(std::uint32_t pad_record_address) {
  auto& memory = bridge.memory;
  // Clears every button record, including any beyond the ones that update_action_states steps.
  for (std::uint32_t i = 0; i < kButtonRecords; ++i) {
    const std::uint32_t record = pad_record_address + i * kButtonRecordSize;
    set_byte(memory, record + kDown, 0);
    set_byte(memory, record + kTrigger, 0);
    set_word(memory, record + kHeld, 0);
    set_word(memory, record + kReleased, 0);
    set_word(memory, record + kAge, 0);
  }
  clear_sticks(memory, pad_record_address);
}

// 0x489670 Pad_ClearTriggers
void PadInput::clear_triggers(std::uint32_t pad_record_address) {
  // The down byte is left alone, so a button still held does not trigger again until it has been
  // released and pressed anew.
  for (std::uint32_t i = 0; i < kButtonRecords; ++i) {
    set_byte(bridge.memory, pad_record_address + i * kButtonRecordSize + kTrigger, 0);
  }
}

// 0x4E4290 Input_ClearPadTriggers
void PadInput::clear_pad_triggers() {
  clear_triggers(pad_record(0));
  clear_triggers(pad_record(1));
}

// 0x489930 Input_AdvanceActionState
void PadInput::advance_action_state(std::uint32_t record, std::uint32_t pressed) {
  auto& memory = bridge.memory;
  // The age grows on each step, pressed or not, and restarts only at a new press. It therefore
  // counts the steps since the last press began, whether or not the button has been let go.
  set_word(memory, record + kAge, word(memory, record + kAge) + 1);
  // The trigger is only ever set here: readers and the clears reset it.
  if (byte(memory, record + kDown) == 0 && pressed != 0) {
    set_byte(memory, record + kTrigger, 1);
    set_word(memory, record + kAge, 0);
  }
  // Any nonzero value counts as pressed, so callers can pass a masked bit such as 0x8000
  // unchanged. Each step with the button down also restarts the activity count and the demo timer,
  // not just the first.
  if (pressed != 0) {
    set_word(memory, kInputActivity, 0);
    bridge.engine(kResetMainDemoTimer);
    set_byte(memory, record + kDown, 1);
  } else {
    set_byte(memory, record + kDown, 0);
  }
  // Exactly one of the two counters is nonzero after a step. Three pressed steps leave held at 3
  // and released at 0; the next step without a press gives held 0 and released 1.
  if (byte(memory, record + kDown) == 1) {
    set_word(memory, record + kReleased, 0);
    set_word(memory, record + kHeld, word(memory, record + kHeld) + 1);
  } else {
    set_word(memory, record + kHeld, 0);
    set_word(memory, record + kReleased, word(memory, record + kReleased) + 1);
  }
}

// 0x489990 Pad_Analog
// The zero-span checks cannot be reached through the comparisons before them
// (a zero span puts the dead-zone edge on the extreme), but the division
// stays checked.
std::int32_t PadInput::analog(std::int32_t value, std::int32_t lower, std::int32_t upper, std::int32_t centre) {
  // Readings beyond the calibrated extremes are pinned to -127 or 127 and return before the
  // activity word is reset.
  if (value < lower) return -kAnalogLimit;
  if (value > upper) return kAnalogLimit;
  // Guest arithmetic: 32-bit, wrapping.
  const auto wrap = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
  // The distance from the centre is scaled before dividing, which keeps the precision of the
  // integer result. With lower 0, centre 128 and value 64 it is -8128; adding 4064 gives -4064,
  // and the span of 96 makes that about -42.
  const std::int32_t offset = wrap((std::int64_t{value} - centre) * kAnalogLimit);
  if (value < wrap(std::int64_t{centre} - kDeadZone)) {
    const std::int32_t span = wrap(std::int64_t{centre} - lower - kDeadZone);
    if (span == 0) division_by_zero("Pad_Analog");
    set_word(bridge.memory, kInputActivity, 0);
    return wrapping_divide(wrap(std::int64_t{offset} + kDeadZoneOffset), span, "Pad_Analog");
  }
  // Both edges belong to the dead zone: with centre 128, readings 96 to 160 answer 0 and do not
  // count as activity.
  if (value <= wrap(std::int64_t{centre} + kDeadZone)) return 0;
  // The span runs from the dead-zone edge to the extreme, so output starts near 0 and reaches 127
  // at the extreme. With centre 128 and upper 255 it is 95, and a reading of 255 gives (16129 -
  // 4064) / 95 = 127.
  const std::int32_t span = wrap(std::int64_t{upper} - centre - kDeadZone);
  if (span == 0) division_by_zero("Pad_Analog");
  set_word(bridge.memory, kInputActivity, 0);
  return wrapping_divide(wrap(std::int64_t{offset} - kDeadZoneOffset), span, "Pad_Analog");
}

// 0x489A10 Input_UpdateActionStates
void PadInput::update_action_states() {
  auto& memory = bridge.memory;
  // The poll comes ahead of the reads of the pad kinds, the action mask and the raw sticks below.
  bridge.engine(kInputPoll);
  for (std::uint32_t pad = 0; pad < kPadCount; ++pad) {
    const std::uint32_t kind = byte(memory, kPadKinds + pad * kRawPadStride);
    // A pad whose kind byte is neither of the two motor kinds has both motors switched off on
    // every update.
    if (kind != kMotorPadKind && kind != kMotorPadKindShock) {
      actuator_off(pad, 0);
      actuator_off(pad, 1);
    }
  }
  // The mask is fetched once and shared by both pads: the low 16 bits belong to pad 0 and the high
  // 16 to pad 1.
  const std::uint32_t mask = get_action_mask();

  for (std::uint32_t pad = 0; pad < kPadCount; ++pad) {
    const std::uint32_t record = pad_record(pad);
    if ((word(memory, record + kPadType) & kAnalogTypeMask) == kAnalogPadType) {
      for (std::uint32_t i = 0; i < 4; ++i) {
        const StickMapping& stick = kSticks[i];
        const std::int32_t raw = static_cast<std::int32_t>(byte(memory, kRawSticks + pad * kRawPadStride + i));
        const std::uint32_t table = 4 * stick.calibration;
        const std::int32_t value = analog(raw, int_word(memory, kLowerExtremes + table),
                                          int_word(memory, kUpperExtremes + table), int_word(memory, kCentres + table));
        // The signed result is stored as one two's complement byte, -42 as 0xD6, so readers must
        // sign-extend it.
        set_byte(memory, record + stick.field, static_cast<std::uint32_t>(value) & 0xFF);
      }
    } else {
      clear_sticks(memory, record);
    }
  }

  // This pass follows the stick pass because the direction records read the stick bytes just
  // stored; run earlier, they would act on the previous update's sticks.
  for (std::uint32_t pad = 0; pad < kPadCount; ++pad) {
    const std::uint32_t bits = pad == 0 ? mask & 0xFFFF : mask >> 16;
    const std::uint32_t record = pad_record(pad);
    const auto stick = [&](std::uint32_t field) {
      return static_cast<std::int8_t>(byte(memory, record + field));
    };
    for (std::uint32_t i = 0; i < kSteppedRecords; ++i) {
      std::uint32_t pressed = bits & kRecordBits[i];
      // The stick is consulted only when the action bit is clear, so either source can hold a
      // direction down and releasing one while the other is active causes no new trigger.
      if (pressed == 0) {
        if (i == kLeftRecord) pressed = stick(kStickX) < -kStickPress;
        if (i == kRightRecord) pressed = stick(kStickX) > kStickPress;
        if (i == kUpRecord) pressed = stick(kStickY) < -kStickPress;
        if (i == kDownRecord) pressed = stick(kStickY) > kStickPress;
      }
      advance_action_state(button_record(pad, i), pressed);
    }
  }
}

// 0x489CD0 Pad_Restore
// Records 4..7 are copied before any is written back, as `remap` copies them:
// written one by one, a permutation among records 4..7 would overwrite a
// record before it was saved.
void PadInput::restore() {
  for (std::uint32_t pad = 0; pad < kPadCount; ++pad) {
    // Undoes remap in reverse order: the mirror swaps come off first, then the records go back
    // through the pointers. The mirror state must be the same as when remap ran, or the sides end
    // up exchanged.
    if (mirrored(bridge.memory)) {
      swap_records(button_record(pad, kLeftRecord), button_record(pad, kRightRecord));
      swap_records(button_record(pad, kL1Record), button_record(pad, kR1Record));
    }
    Record copies[kMappedRecords];
    for (std::uint32_t i = 0; i < kMappedRecords; ++i) copies[i] = read_record(button_record(pad, kL1Record + i));
    for (std::uint32_t i = 0; i < kMappedRecords; ++i) {
      // The pointers must name four different records for this to invert remap; if two are equal,
      // the later copy overwrites the earlier one.
      write_record(word(bridge.memory, pad_record(pad) + kActionPointers + 4 * i), copies[i]);
    }
  }
}

// 0x489E70 Pad_Remap
void PadInput::remap() {
  for (std::uint32_t pad = 0; pad < kPadCount; ++pad) {
    Record copies[kMappedRecords];
    for (std::uint32_t i = 0; i < kMappedRecords; ++i) {
      // Reads through the pointers, where restore writes through them. If pointer 0 names record
      // 6, record 4 receives the state of record 6 here, and restore sends it back to record 6.
      copies[i] = read_record(word(bridge.memory, pad_record(pad) + kActionPointers + 4 * i));
    }
    for (std::uint32_t i = 0; i < kMappedRecords; ++i) write_record(button_record(pad, kL1Record + i), copies[i]);
    // Mirroring works on the mapped result, so it exchanges whatever now sits in records 4 and 6,
    // whichever buttons it came from. Only the left and right records are swapped among the
    // directions; the stick bytes keep their sign.
    if (mirrored(bridge.memory)) {
      swap_records(button_record(pad, kLeftRecord), button_record(pad, kRightRecord));
      swap_records(button_record(pad, kL1Record), button_record(pad, kR1Record));
    }
  }
}

}  // namespace plankrun::runtime::pcplatform
