// Host decoding of one animation channel stream (channel_stream.h).

#include "runtime/renderkit/channel_stream.h"

namespace plankrun::runtime::renderkit::channels {

Decoded decode_buffer(const std::uint8_t* data, std::size_t size, std::int32_t count) {
  // Checked before the vector is sized, where a negative count would turn into a huge one.
  if (count < 1 || count > kMostValues) {
    throw std::invalid_argument("an animation channel holds 1 to " + std::to_string(kMostValues) +
                                " values, not " + std::to_string(count));
  }
  Decoded out;
  out.values.assign(static_cast<std::size_t>(count), 0);
  BufferSource source{data, size};
  // The index needs no check: decode puts exactly `count` values, numbered from 0. Eight values
  // with 2 in between are 1 + 2 x 3 + 1.
  auto sink = [&out](std::int32_t index, std::int16_t value) { out.values[static_cast<std::size_t>(index)] = value; };
  out.length = decode(source, sink, count);
  return out;
}

}  // namespace plankrun::runtime::renderkit::channels
