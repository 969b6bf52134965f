// The replay bit stream: values of 1 to 32 bits packed lowest bit first into
// little-endian words, and read back in the same order. The cursor (pointer,
// accumulator, free bits) lives in the stream record. A replayed stream may
// come from a user's file with any frame count, so reading never loads a word
// past the stream area: such a load gives no bits and ends the playback.

#include <stdexcept>
#include <string>

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

// Packs values into 32-bit words and unpacks them through one accumulator kept in the guest
// record. Writing fills it from the low end and stores it when full, and flush_input_block stores
// a last part-filled word. Reading takes bits off the low end and refills through load_word, which
// guards the end of the stream area. The free-bits field has two senses: room left while writing,
// unread bits while reading, so the two modes cannot be mixed on one cursor without setting it up
// again.
constexpr std::uint32_t kWriteCountAssert = 0x548478;
constexpr std::uint32_t kReadCountAssert = 0x54848C;

// The mask of the k lowest bits; shifts take their count modulo 32, as the
// retail machine does.
constexpr std::uint32_t low(std::uint32_t k) { return k >= 32 ? 0xFFFFFFFFu : (1u << k) - 1u; }
constexpr std::uint32_t shl(std::uint32_t value, std::uint32_t count) { return value << (count & 31); }
constexpr std::uint32_t shr(std::uint32_t value, std::uint32_t count) { return value >> (count & 31); }
constexpr std::uint32_t sar(std::uint32_t value, std::uint32_t count) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> (count & 31));
}

}  // namespace

std::uint32_t VideoKit::record_of(std::uint32_t skater) const {
  return skater == word_at(bridge.memory, kFirstPlayer) ? kFirstRecord : kOtherRecord;
}

// Counts the bits a signed value needs, at least 2. For 5 the bound passes 2 and 4 and gives 4
// bits, which hold -8 to 7; -3 gives 3 bits.
std::uint32_t VideoKit::bits_needed(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Accepts -2^30 to 2^30 - 1. Beyond that, doubling the bound could not end the loops below.
  if (static_cast<std::int32_t>(v - 0x40000000u) >= 0) {
    throw std::runtime_error("Replay_BitsNeeded: the retail loop never ends for " + std::to_string(value));
  }
  std::uint32_t n = 2;
  if (value > 1) {
    for (std::int32_t bound = 2; bound <= value; bound *= 2) ++n;
  } else if (value < -2) {
    for (std::int32_t bound = -2; bound > value; bound *= 2) ++n;
  }
  return n;
}

void VideoKit::store_accumulator(std::uint32_t record) {
  auto& memory = bridge.memory;
  const std::uint32_t pointer = word_at(memory, record + rec::kPointer);
  set_word_at(memory, pointer, word_at(memory, record + rec::kAccumulator));
  set_word_at(memory, record + rec::kAccumulator, 0);
  set_word_at(memory, record + rec::kPointer, pointer + 4);
  set_word_at(memory, record + rec::kFreeBits, 32);
}

void VideoKit::write_bits(std::uint32_t record, std::uint32_t value, std::int32_t count) {
  auto& memory = bridge.memory;
  // Read as unsigned, a negative count is above 32 as well and also reaches the assertion.
  if (static_cast<std::uint32_t>(count) > 32) bridge.services.assert_failed(kWriteCountAssert);
  if (count == 0) return;
  auto free = static_cast<std::uint32_t>(int_at(memory, record + rec::kFreeBits));
  // The value straddles two words. With 4 bits free and a count of 10, the low 4 bits complete
  // this word and the other 6 start the next.
  if (count > static_cast<std::int32_t>(free)) {
    const std::uint32_t accumulator = word_at(memory, record + rec::kAccumulator);
    set_word_at(memory, record + rec::kAccumulator, (accumulator & low(32 - free)) | shl(value, 32 - free));
    store_accumulator(record);
    // The arithmetic shift keeps the sign in the remaining bits.
    value = sar(value, free);
    count -= static_cast<std::int32_t>(free);
    free = 32;
  }
  const std::uint32_t accumulator = word_at(memory, record + rec::kAccumulator);
  // Bits of the value above `count` are not cut off here. The next write masks them away, because
  // it keeps only the 32 - free bits already used.
  set_word_at(memory, record + rec::kAccumulator, (accumulator & low(32 - free)) | shl(value, 32 - free));
  const std::int32_t left = static_cast<std::int32_t>(free) - count;
  set_word_at(memory, record + rec::kFreeBits, static_cast<std::uint32_t>(left));
  // Storing a full word at once keeps the free count between 1 and 32 between writes.
  if (left == 0) store_accumulator(record);
}

std::uint32_t VideoKit::load_word(std::uint32_t record) {
  auto& memory = bridge.memory;
  const std::uint32_t pointer = word_at(memory, record + rec::kPointer);
  const std::uint32_t start = word_at(memory, record + rec::kStreamStart);
  // The subtraction is unsigned, so a pointer below the start fails too. The last word that can be
  // loaded begins at kStreamArea - 4.
  if (start == 0 || pointer - start >= kStreamArea - 3) [[unlikely]] {
    // Playback is ended through the frame count. The pointer stays put, so later loads also answer
    // 0.
    set_word_at(memory, record + rec::kFramesLeft, 0);
    return 0;
  }
  set_word_at(memory, record + rec::kPointer, pointer + 4);
  return word_at(memory, pointer);
}

std::uint32_t VideoKit::read_bits(std::uint32_t record, std::int32_t count) {
  auto& memory = bridge.memory;
  if (count < 1 || count > 32) bridge.services.assert_failed(kReadCountAssert);
  const auto bits = static_cast<std::uint32_t>(count);
  std::uint32_t accumulator = word_at(memory, record + rec::kAccumulator);
  auto available = static_cast<std::uint32_t>(int_at(memory, record + rec::kFreeBits));
  if (available == 0) {
    accumulator = load_word(record);
    available = 32;
  }
  std::uint32_t result;
  if (static_cast<std::int32_t>(bits) <= static_cast<std::int32_t>(available)) {
    result = accumulator & low(bits);
    // For a full 32-bit read the shift count wraps to 0 and leaves the accumulator as it was. That
    // does no harm, as 0 bits remain and the next read loads a new word.
    accumulator = shr(accumulator, bits);
    available -= bits;
  } else {
    // With 4 bits left and 10 wanted, the low 6 bits of the next word go above the 4, and 26 stay
    // for later.
    const std::uint32_t k = bits - available;
    const std::uint32_t next = load_word(record);
    result = (accumulator & low(available)) | shl(next & low(k), available);
    accumulator = shr(next, k);
    available = 32 - k;
  }
  set_word_at(memory, record + rec::kAccumulator, accumulator);
  set_word_at(memory, record + rec::kFreeBits, available);
  return result;
}

std::int32_t VideoKit::read_signed_bits(std::uint32_t record, std::int32_t count) {
  if (count < 1 || count > 32) bridge.services.assert_failed(kReadCountAssert);
  std::uint32_t value = read_bits(record, count);
  const auto top = static_cast<std::uint32_t>(count - 1) & 31;
  // Extends the sign from the top bit read: 101 in 3 bits becomes -3. At 32 bits the mask is 0 and
  // the value is already complete.
  if ((value >> top) & 1) value |= ~low(top + 1);
  return static_cast<std::int32_t>(value);
}

// Gives the same bit as read_bits with a count of 1, without the count check.
std::uint32_t VideoKit::read_flag(std::uint32_t record) {
  auto& memory = bridge.memory;
  std::uint32_t accumulator = word_at(memory, record + rec::kAccumulator);
  std::int32_t available = int_at(memory, record + rec::kFreeBits);
  if (available == 0) {
    accumulator = load_word(record);
    available = 32;
  }
  set_word_at(memory, record + rec::kAccumulator, accumulator >> 1);
  set_word_at(memory, record + rec::kFreeBits, static_cast<std::uint32_t>(available - 1));
  return accumulator & 1;
}

void VideoKit::flush_input_block(std::uint32_t record) {
  // 32 free bits mean nothing is pending, so no empty word is added.
  if (int_at(bridge.memory, record + rec::kFreeBits) != 32) store_accumulator(record);
}

}  // namespace plankrun::runtime::videokit
