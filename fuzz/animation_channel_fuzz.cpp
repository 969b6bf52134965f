// The animation channel decoder: the input is a little-endian 16-bit value
// count, then one channel stream. A stream shorter than its coding is
// refused; a decoded one produced exactly the count asked, used no byte past
// its length, and decodes the same from just those bytes.

#include <cstdint>
#include <stdexcept>

#include "fuzz/fuzz_check.h"
#include "runtime/renderkit/channel_stream.h"

namespace channels = plankrun::runtime::renderkit::channels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::int32_t count = data[0] | data[1] << 8;
  const std::uint8_t* stream = data + 2;
  const std::size_t length = size - 2;
  channels::Decoded decoded;
  try {
    decoded = channels::decode_buffer(stream, length, count);
  } catch (const channels::StreamTruncated&) {
    return 0;
  } catch (const std::invalid_argument&) {
    FUZZ_REQUIRE(count < 1);
    return 0;
  }
  FUZZ_REQUIRE(decoded.values.size() == static_cast<std::size_t>(count));
  FUZZ_REQUIRE(decoded.length >= 1 && decoded.length <= length);
  const channels::Decoded again = channels::decode_buffer(stream, decoded.length, count);
  FUZZ_REQUIRE(again.values == decoded.values && again.length == decoded.length);
  return 0;
}
