// What a replay carries besides the skater: the sound queue shared by both
// streams, the splat and trick-object words of each player, the eight traffic
// cars' slots, their coding into a frame and their playing back; and the
// stream stop.

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

// The sound ring: 30 slots of {kind, number}.
constexpr std::uint32_t kSoundRead = 0x56E338;
constexpr std::uint32_t kSoundSlots = 0x56E340;
constexpr std::uint32_t kSoundWrite = 0x56E438;
// The slots fill the 240 bytes from kSoundSlots up to kFirstTrickObject, so a slot number of 30 or
// more would overwrite the event words.
constexpr std::uint32_t kSoundSlotCount = 30;
constexpr std::uint32_t kKindStart = 1, kKindStop = 2;
constexpr std::uint32_t kPoppedKind = 0x7FF01700;
constexpr std::uint32_t kPoppedNumber = 0x7FF01704;

// The event words of the two players.
constexpr std::uint32_t kFirstTrickObject = 0x56E430;
constexpr std::uint32_t kOtherTrickObject = 0x56E434;
constexpr std::uint32_t kOtherSplat = 0x56E43C;
constexpr std::uint32_t kFirstSplat = 0x56E440;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Trick objects and the trigger nodes their takes pulse.
constexpr std::uint32_t kTrickObjectList = 0x56DB90;
constexpr std::uint32_t kTakeOwner = 0x56DB78;
constexpr std::uint32_t kGoalMode = 0x56DB88;
constexpr std::uint32_t kNodeTable = 0x56E210;

// Retail routines reached by address.
constexpr std::uint32_t kSfxPlay = 0x4AD620;
constexpr std::uint32_t kSfxStopVoice = 0x4AD9F0;
constexpr std::uint32_t kRequestBloodSplat = 0x46DD20;
constexpr std::uint32_t kFindEnviroItem = 0x4B1EF0;
constexpr std::uint32_t kNodeLinks = 0x4C8550;
constexpr std::uint32_t kActivateGoalObject = 0x4BDC40;
constexpr std::uint32_t kSendPulse = 0x4C58B0;

// Retail texts.
constexpr std::uint32_t kSplatAssert = 0x548238;
constexpr std::uint32_t kPlayerAssert = 0x548268;
constexpr std::uint32_t kIndexAssert = 0x548278;
constexpr std::uint32_t kSoundNumberAssert = 0x5483C0;
constexpr std::uint32_t kFirstSplatAssert = 0x548394, kOtherSplatAssert = 0x548380;
constexpr std::uint32_t kFirstTrickAssert = 0x54836C, kOtherTrickAssert = 0x548358;
constexpr std::uint32_t kStoreCarLog = 0x548514;
constexpr std::uint32_t kLoadCarLog = 0x54853C;

// The first record's state decides for both players whether sounds, splats and trick objects are
// recorded.
bool first_recording(const flat_memory::RetailMemory& memory) {
  return word_at(memory, kFirstRecord + rec::kState) == kStateRecording;
}

}  // namespace

void VideoKit::reset_sound_queue() {
  set_word_at(bridge.memory, kSoundRead, 0);
  set_word_at(bridge.memory, kSoundWrite, 0);
}

// Equal read and write places mean an empty queue, so at most 29 of the 30 slots can wait at once.
// The remainder brings a stored place into range before use and wraps 29 to 0.
void VideoKit::push_sound(std::uint32_t kind, std::uint32_t number) {
  auto& memory = bridge.memory;
  const std::uint32_t slot = word_at(memory, kSoundWrite) % kSoundSlotCount;
  set_word_at(memory, kSoundSlots + 8 * slot, kind);
  set_word_at(memory, kSoundSlots + 8 * slot + 4, number);
  set_word_at(memory, kSoundWrite, (slot + 1) % kSoundSlotCount);
}

std::uint32_t VideoKit::sound_pending() {
  return word_at(bridge.memory, kSoundRead) != word_at(bridge.memory, kSoundWrite) ? 1 : 0;
}

// Does not test for an empty queue: the caller must first see sound_pending return 1, or it gets
// an old slot and the read place runs past the write place.
void VideoKit::pop_sound(std::uint32_t kind_out, std::uint32_t number_out) {
  auto& memory = bridge.memory;
  const std::uint32_t slot = word_at(memory, kSoundRead) % kSoundSlotCount;
  set_word_at(memory, kind_out, word_at(memory, kSoundSlots + 8 * slot));
  set_word_at(memory, number_out, word_at(memory, kSoundSlots + 8 * slot + 4));
  set_word_at(memory, kSoundRead, (slot + 1) % kSoundSlotCount);
}

void VideoKit::record_sound_stop(std::uint32_t voice) {
  if (first_recording(bridge.memory) && word_at(bridge.memory, kGamePaused) == 0) push_sound(kKindStop, voice);
}

// The volume and the extra value are not kept; play_sound_field starts the sound with fixed values
// instead.
void VideoKit::record_sound_start(std::uint32_t sound, std::uint32_t /*volume*/, std::uint32_t /*extra*/) {
  if (first_recording(bridge.memory) && word_at(bridge.memory, kGamePaused) == 0) push_sound(kKindStart, sound);
}

void VideoKit::reset_splats() {
  set_word_at(bridge.memory, kFirstSplat, kNone);
  set_word_at(bridge.memory, kOtherSplat, kNone);
}

// The limit of 3 comes from the two bits a splat gets in the stream. One word per player holds the
// splat until write_events_field takes it, so a second one before then replaces the first.
void VideoKit::record_splat(std::uint32_t skater, std::int32_t splat) {
  auto& memory = bridge.memory;
  if (splat > 3) bridge.services.assert_failed(kSplatAssert);
  if (!first_recording(memory)) return;
  set_word_at(memory, skater == word_at(memory, kFirstPlayer) ? kFirstSplat : kOtherSplat, static_cast<std::uint32_t>(splat));
}

void VideoKit::reset_trick_objects() {
  set_word_at(bridge.memory, kFirstTrickObject, kNone);
  set_word_at(bridge.memory, kOtherTrickObject, kNone);
}

// Nine bits in the stream limit the index to 511. The player is named by number, 1 or 2, not by
// skater address as in record_splat.
void VideoKit::record_trick_object(std::uint32_t player, std::int32_t index) {
  auto& memory = bridge.memory;
  if (index > 511) bridge.services.assert_failed(kIndexAssert);
  if (!first_recording(memory)) return;
  if (player == 1) {
    set_word_at(memory, kFirstTrickObject, static_cast<std::uint32_t>(index));
  } else if (player == 2) {
    set_word_at(memory, kOtherTrickObject, static_cast<std::uint32_t>(index));
  } else {
    bridge.services.assert_failed(kPlayerAssert);
  }
}

// Cars are kept in the first record; the first argument is ignored. Each car has 16 bytes for
// three position words and 8 bytes for three angle halfwords. Two angles come packed: angles_xy of
// 0x00200010 stores 0x10 and then 0x20.
void VideoKit::store_car_position(std::uint32_t, std::int32_t car, std::uint32_t x, std::uint32_t y,
                                  std::uint32_t z, std::uint32_t angles_xy, std::uint32_t angle_z) {
  auto& memory = bridge.memory;
  if (car > 7 || car < 0) {
    bridge.log_line(kStoreCarLog);
    return;
  }
  const auto k = static_cast<std::uint32_t>(car);
  const std::uint32_t position = kFirstRecord + rec::kCarPositions + 16 * k;
  const std::uint32_t angles = kFirstRecord + rec::kCarAngles + 8 * k;
  set_word_at(memory, position, x);
  set_word_at(memory, position + 4, y);
  set_word_at(memory, position + 8, z);
  set_half_at(memory, angles, static_cast<std::uint16_t>(angles_xy));
  set_half_at(memory, angles + 2, static_cast<std::uint16_t>(angles_xy >> 16));
  set_half_at(memory, angles + 4, static_cast<std::uint16_t>(angle_z));
}

// Reads back what store_car_position wrote. A car outside 0 to 7 is logged and leaves both outputs
// untouched.
void VideoKit::load_car_position(std::uint32_t, std::int32_t car, std::uint32_t position_out,
                                 std::uint32_t angles_out) {
  auto& memory = bridge.memory;
  if (car > 7 || car < 0) {
    bridge.log_line(kLoadCarLog);
    return;
  }
  const auto k = static_cast<std::uint32_t>(car);
  const std::uint32_t position = kFirstRecord + rec::kCarPositions + 16 * k;
  const std::uint32_t angles = kFirstRecord + rec::kCarAngles + 8 * k;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    set_word_at(memory, position_out + 4 * axis, word_at(memory, position + 4 * axis));
  }
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    set_half_at(memory, angles_out + 2 * axis, half_at(memory, angles + 2 * axis));
  }
}

void VideoKit::reset_skater_input(std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (skater == 0) return;
  const std::uint32_t record = record_of(skater);
  // The flush has to come before the state is cleared, since afterwards nothing here would tell
  // that a recording was under way.
  if (word_at(memory, record + rec::kState) == kStateRecording) flush_input_block(record);
  set_word_at(memory, record + rec::kState, 0);
  set_word_at(memory, kReplayRequest, 0);
}

// Takes one sound per call and leaves the rest for later calls. An empty queue costs one bit, a
// sound eleven: starting sound 37 writes 1, 1 and then 37 in nine bits. The queue is shared, so a
// sound goes into only one of the streams.
void VideoKit::write_sound_field(std::uint32_t record) {
  auto& memory = bridge.memory;
  if (sound_pending() == 0) {
    write_bits(record, 0, 1);
    return;
  }
  write_bits(record, 1, 1);
  pop_sound(kPoppedKind, kPoppedNumber);
  const std::uint32_t number = word_at(memory, kPoppedNumber);
  if (static_cast<std::int32_t>(number) >= 512) bridge.services.assert_failed(kSoundNumberAssert);
  write_bits(record, word_at(memory, kPoppedKind) == kKindStart ? 1 : 0, 1);
  write_bits(record, number, 9);
}

// The first bit covers both players' words, so a stream may announce events and then hold none of
// its own. With only the other player's splat 2 waiting, the first player's stream, if written
// first, gets 1, 0, 0; the other's then gets 1, 1, 2 in two bits, and 0.
void VideoKit::write_events_field(std::uint32_t record, std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (word_at(memory, kFirstSplat) == kNone && word_at(memory, kOtherSplat) == kNone &&
      word_at(memory, kFirstTrickObject) == kNone && word_at(memory, kOtherTrickObject) == kNone) {
    write_bits(record, 0, 1);
    return;
  }
  write_bits(record, 1, 1);
  const bool first = skater == word_at(memory, kFirstPlayer);
  struct Field {
    std::uint32_t word;
    std::uint32_t limit;
    std::uint32_t assertion;
    std::int32_t bits;
  };
  // The order and the widths must match the reads in play_events_field.
  const Field fields[] = {
      {first ? kFirstSplat : kOtherSplat, 4, first ? kFirstSplatAssert : kOtherSplatAssert, 2},
      {first ? kFirstTrickObject : kOtherTrickObject, 512, first ? kFirstTrickAssert : kOtherTrickAssert, 9},
  };
  for (const Field& field : fields) {
    const std::uint32_t value = word_at(memory, field.word);
    if (value == kNone) {
      write_bits(record, 0, 1);
      continue;
    }
    if (static_cast<std::int32_t>(value) >= static_cast<std::int32_t>(field.limit)) {
      bridge.services.assert_failed(field.assertion);
    }
    write_bits(record, 1, 1);
    write_bits(record, value, field.bits);
    // Cleared once written, so the next frame does not repeat the event.
    set_word_at(memory, field.word, kNone);
  }
}

void VideoKit::play_sound_field(std::uint32_t record) {
  if (read_flag(record) == 0) return;
  const std::uint32_t start = read_flag(record);
  // Read before the fast-forward test, because the bits must be consumed even when the sound is
  // dropped, or the fields after it would be read from the wrong place.
  const std::uint32_t number = read_bits(record, 9);
  if (word_at(bridge.memory, kFastForward) != 0) return;
  if (start != 0) {
    bridge.engine(kSfxPlay, {number, 0x2000, 0});
  } else {
    bridge.engine(kSfxStopVoice, {number});
  }
}

// Mirrors write_events_field: one bit for events at all, then a bit and a value for the splat and
// for the trick object. Unlike sounds, these also take effect during fast forward.
void VideoKit::play_events_field(std::uint32_t record, std::uint32_t skater) {
  if (read_flag(record) == 0) return;
  if (read_flag(record) != 0) {
    const std::uint32_t splat = read_bits(record, 2);
    bridge.engine(kRequestBloodSplat, {skater, splat, 250});
  }
  if (read_flag(record) != 0) replay_trick_object_take(skater, read_bits(record, 9));
}

// Marks the object as taken by the skater's player, then activates or pulses the nodes linked to
// it.
void VideoKit::replay_trick_object_take(std::uint32_t skater, std::uint32_t index) {
  auto& memory = bridge.memory;
  // The stream names the object by its place in the list; a place past the
  // list's end takes nothing.
  std::uint32_t object = word_at(memory, kTrickObjectList);
  // The word at offset 16 leads to the next object: index 0 is the head of the list, index 2 is
  // two links on.
  for (std::uint32_t i = 0; i < index && object != 0; ++i) object = word_at(memory, object + 16);
  if (object == 0) return;

  const std::uint32_t item = bridge.engine_value(kFindEnviroItem, {word_at(memory, object + 4)});
  set_word_at(memory, object + 20, item);
  set_byte_at(memory, item + 5, static_cast<std::uint8_t>(byte_at(memory, item + 5) | 4));
  set_word_at(memory, item + 36, 0x202020);
  set_byte_at(memory, object + 10, 1);
  const std::uint8_t owner = skater == word_at(memory, kFirstPlayer) ? 1 : 2;
  set_byte_at(memory, object + 11, owner);
  // Set before the linked nodes are handled, so the owner is in place when their engine calls run.
  set_word_at(memory, kTakeOwner, owner);

  const std::uint32_t links = bridge.engine_value(kNodeLinks, {half_at(memory, object + 8)});
  // The links are a halfword count followed by that many halfword node numbers; a count of 0 sets
  // off nothing.
  const std::uint16_t count = half_at(memory, links);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t node = half_at(memory, links + 2 + 2 * i);
    const std::uint32_t address = word_at(memory, word_at(memory, kNodeTable) + 4 * node);
    // Ignoring the bit of value 2 makes both 12 and 14 match.
    if ((half_at(memory, address) & ~2u) == 12) {
      bridge.engine(kActivateGoalObject, {node});
    } else {
      // The mode is 1 only around the pulse and ends at 0 whatever it held before.
      set_word_at(memory, kGoalMode, 1);
      bridge.engine(kSendPulse, {node});
      set_word_at(memory, kGoalMode, 0);
    }
  }
}

}  // namespace plankrun::runtime::videokit
