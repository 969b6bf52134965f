#pragma once
// One channel of a compressed animation: a header byte (high nibble: the
// in-between values per segment, low nibble: the coding mode), a first value
// and then keys (mode 0), bit-packed deltas of mode + 1 bits (modes 1 to 13)
// or nothing (14: a constant, 15: zeros). The decoder produces the channel's
// values one frame after the other and answers the stream's length in bytes.
//
// It reads its bytes through a source and hands its values to a sink, so the
// same decoding serves the guest streams of the render kit and host buffers
// (the fuzz target, the benchmark). A delta field spans at most three bytes;
// only the bytes a field's bits lie in are read, so a stream is never read
// past its own end.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace plankrun::runtime::renderkit::channels {

inline constexpr std::uint32_t kZeros = 15, kConstant = 14, kKeys = 0;

// A host stream that ends before its data does.
class StreamTruncated : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the stream that `source.byte(offset)` reads (offset from the header)
// into `count` values, `sink(index, value)` taking value `index`. The first
// value of modes 0 to 13 is produced whatever the count. Divisions truncate
// toward zero; every value is the low 16 bits of its sum. Answers the length
// of the stream in bytes: modes 1 to 13 end at the byte after the last field's
// last bit.
template <typename Source, typename Sink>
std::uint32_t decode(Source& source, Sink& sink, std::int32_t count) {
  const std::uint32_t header = source.byte(0);
  const std::uint32_t mode = header & 0x0F;
  const std::int32_t between = static_cast<std::int32_t>(header >> 4);
  const auto value16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };

  if (mode == kZeros) {
    for (std::int32_t i = 0; i < count; ++i) sink(i, std::int16_t{0});
    return 1;
  }
  const auto key_at = [&source](std::uint32_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::int16_t>(source.byte(at) | static_cast<std::uint32_t>(source.byte(at + 1)) << 8));
  };
  const std::int32_t first = key_at(1);
  if (mode == kConstant) {
    for (std::int32_t i = 0; i < count; ++i) sink(i, value16(first));
    return 3;
  }

  // In 64 bits, so that the smallest count gives no segments rather than a wrap.
  const std::int32_t span = between + 1;
  const std::int64_t rest = std::int64_t{count} - 1;
  const auto segments = static_cast<std::int32_t>(between > 0 ? rest / span : rest);
  const auto leftover = static_cast<std::int32_t>(between > 0 ? rest % span : 0);
  std::int32_t index = 0;
  const auto put = [&](std::int32_t v) { sink(index++, value16(v)); };
  // `steps` values H + step, H + 2 step, ...
  const auto run = [&](std::int32_t held, std::int32_t step, std::int32_t steps) {
    for (std::int32_t j = 1; j <= steps; ++j) put(held + j * step);
  };

  std::int32_t held = first;
  put(held);
  if (mode == kKeys) {
    std::uint32_t at = 3;
    for (std::int32_t s = 0; s < segments; ++s) {
      const std::int32_t key = key_at(at);
      at += 2;
      run(held, (key - held) / span, between);
      put(key);
      held = key;
    }
    if (leftover > 0) {
      const std::int32_t key = key_at(at);
      at += 2;
      run(held, (key - held) / leftover, leftover - 1);
      put(key);
    }
    return at;
  }

  // Fields of `width` bits, most significant bit first, from the top of byte 3.
  const std::uint32_t width = mode + 1;
  std::uint32_t at = 3, bit = 0;
  const auto field = [&]() {
    const std::uint32_t offset = bit, used = bit + width;
    std::uint32_t x = static_cast<std::uint32_t>(source.byte(at)) << 16;
    if (used > 8) x |= static_cast<std::uint32_t>(source.byte(at + 1)) << 8;
    if (used > 16) x |= source.byte(at + 2);
    at += used >> 3;
    bit = used & 7;
    return static_cast<std::int32_t>(x << (offset + 8)) >> (32 - width);
  };
  for (std::int32_t s = 0; s < segments; ++s) {
    const std::int32_t d = field();
    run(held, d / span, between);
    held += d;
    put(held);
  }
  if (leftover > 0) {
    const std::int32_t d = field();
    if (leftover >= 2) run(held, d / leftover, leftover - 1);
    put(held + d);
  }
  return at + (bit != 0 ? 1 : 0);
}

// A host buffer as a stream source: a read past its end throws StreamTruncated.
struct BufferSource {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte(std::uint32_t offset) const {
    if (offset >= size) {
      throw StreamTruncated("the animation channel stream ends after " + std::to_string(size) +
                            " bytes, but its coding needs byte " + std::to_string(offset + 1));
    }
    return data[offset];
  }
};

// The most values a host decode produces: a channel holds one value per
// frame, and frame counts are 16-bit.
inline constexpr std::int32_t kMostValues = 0xFFFF;

// A decoded host stream: its values and its length in bytes.
struct Decoded {
  std::vector<std::int16_t> values;
  std::uint32_t length = 0;
};

// Decodes a host buffer; throws StreamTruncated for a stream longer than the
// buffer and std::invalid_argument for a count outside 1..kMostValues.
Decoded decode_buffer(const std::uint8_t* data, std::size_t size, std::int32_t count);

}  // namespace plankrun::runtime::renderkit::channels
