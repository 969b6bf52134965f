/*
 * Decodes short hand-made animation streams in two ways and compares both with one table of
 * expected values. The ChannelStream tests put the bytes in simulated memory and run the native
 * routine, checking its values, stride, returned end address and behaviour on refused accesses.
 * The ChannelBuffer tests pass the same bytes to the host decoder, which works on a sized buffer
 * and must refuse truncated input and bad counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/renderkit/channel_stream.h"
#include "tests/support/fault_text.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

namespace channels = runtime::renderkit::channels;

constexpr std::uint32_t kDecompress = 0x4305F0;
constexpr std::uint32_t kStream = 0x730000, kOut = 0x740000;

// In these streams the low four bits of the first byte choose the coding and the high four bits
// hold the span less one, so 0x20 means 16-bit keys three frames apart. Steps between keys are
// truncated: a delta of 3 over two frames turns 10 into 11, then 13. Delta fields are signed and
// packed from the high bit down, so 0x4A holds +4 and -6.
struct StreamCase {
  const char* what;
  // Holds exactly the bytes the coding needs. A spare byte at the end would break both the end
  // address check and the truncation test.
  std::vector<std::uint8_t> bytes;
  int count;
  std::vector<int> values;
};

// The streams end with a guard byte that is not part of them.
const std::vector<StreamCase> kCases = {
    {"zeros: no first value is read", {0x2F}, 3, {0, 0, 0}},
    {"a constant", {0x0E, 0xFB, 0xFF}, 3, {-5, -5, -5}},
    {"keys: one segment, a leftover of 1", {0x20, 0, 0, 30, 0, 40, 0}, 5, {0, 10, 20, 30, 40}},
    {"keys: a leftover of 2", {0x20, 0, 0, 30, 0, 40, 0}, 6, {0, 10, 20, 30, 35, 40}},
    {"keys closer than the span repeat the key", {0x20, 0, 0, 2, 0}, 4, {0, 0, 0, 2}},
    {"4-bit deltas: -8 over four frames", {0x33, 100, 0, 0x80}, 5, {100, 98, 96, 94, 92}},
    {"3-bit deltas: a segment and a leftover of 1", {0x12, 10, 0, 0x78}, 4, {10, 11, 13, 11}},
    {"4-bit deltas: a leftover of 3", {0x33, 100, 0, 0x4A}, 8, {100, 101, 102, 103, 104, 102, 100, 98}},
    {"14-bit delta of the full negative range", {0x0D, 0, 0, 0x80, 0x00}, 2, {0, -8192}},
    {"14-bit deltas across three bytes", {0x0D, 0, 0, 0x00, 0x04, 0x00, 0x30}, 3, {0, 1, 4}},
    {"one value reads no field", {0x05, 7, 0}, 1, {7}},
};

struct ChannelStream : RenderNatives {
  void lay(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) put_u8(kStream + static_cast<std::uint32_t>(i), bytes[i]);
    // The guard follows directly on the stream, so a decoder that reads one byte too many meets
    // 0xA5 rather than a convenient zero.
    put_u8(kStream + static_cast<std::uint32_t>(bytes.size()), 0xA5);
  }
};

TEST_F(ChannelStream, EachCodingDecodesItsValuesAndEndsAfterItsLastByte) {
  for (const StreamCase& c : kCases) {
    SCOPED_TRACE(c.what);
    lay(c.bytes);
    // The routine returns the address after the last byte it used, even when a final delta leaves
    // bits of that byte unused.
    const std::uint32_t end = run(kDecompress, kStream, kOut, 1, c.count);
    EXPECT_EQ(end, kStream + c.bytes.size());
    EXPECT_EQ(a.i16s(kOut, c.count), c.values);
  }
}

// With a stride of 6 the five values land at elements 0, 6, 12, 18 and 24, and the other 25
// elements must keep their -1.
TEST_F(ChannelStream, ValuesGoStrideI16sApartAndNothingBetweenIsWritten) {
  lay({0x20, 0, 0, 30, 0, 40, 0});
  for (std::uint32_t i = 0; i < 30; ++i) a.put(kOut + 2 * i, std::int16_t{-1});
  run(kDecompress, kStream, kOut, 6, 5);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(a.i16(kOut + 2 * i), i % 6 == 0 ? 10 * (i / 6) : -1) << i;
}

// Coding 5 stores its first value before looking at the count, while the constant coding 0x0E
// writes per frame. Both still consume the header and the 16-bit value, hence the same end at +3.
TEST_F(ChannelStream, TheFirstValueIsWrittenWhateverTheCountButRunsWriteNone) {
  lay({0x05, 7, 0});
  a.put(kOut, std::int16_t{0});
  EXPECT_EQ(run(kDecompress, kStream, kOut, 1, 0), kStream + 3);
  EXPECT_EQ(a.i16(kOut), 7);
  lay({0x0E, 7, 0});
  a.put(kOut, std::int16_t{0});
  EXPECT_EQ(run(kDecompress, kStream, kOut, 1, 0), kStream + 3);
  EXPECT_EQ(a.i16(kOut), 0);
}

// In checked mode a refused byte or value faults with its access; the values
// decoded before it are written and none after it.
TEST_F(ChannelStream, ARefusedAccessFaultsAfterTheValuesBeforeIt) {
  struct Refusal {
    const char* what;
    std::uint32_t begin, end;
    const char* fault;
    int written;  // values written before the fault
  };
  // Output byte 6 belongs to value 3, so three values precede that fault. Stream byte 5 starts the
  // key 40, which is read only after the segment ending in 30 is complete, so four values precede
  // that one.
  const Refusal refusals[] = {
      {"the fourth value", kOut + 6, kOut + 8, "retail memory write of 2 bytes at 0x00740006 is outside every region",
       3},
      {"the second key", kStream + 5, kStream + 6, "retail memory read of 1 bytes at 0x00730005 is outside every region",
       4},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    lay({0x20, 0, 0, 30, 0, 40, 0});
    for (std::uint32_t i = 0; i < 6; ++i) a.put(kOut + 2 * i, std::int16_t{-1});
    a.refuse(r.begin, r.end);
    EXPECT_EQ(fault_text<runtime::MemoryFault>([this] { kits->render_kit.anim_decompress_stream(kStream, kOut, 1, 6); }),
              r.fault);
    const std::vector<int> all = {0, 10, 20, 30, 35, 40};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.i16(kOut + 2 * i), i < r.written ? all[i] : -1) << i;
  }
}

TEST(ChannelBuffer, HostDecodingMatchesAndRefusesEveryTruncatedStream) {
  for (const StreamCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const channels::Decoded d = channels::decode_buffer(c.bytes.data(), c.bytes.size(), c.count);
    EXPECT_EQ(d.length, c.bytes.size());
    EXPECT_EQ(std::vector<int>(d.values.begin(), d.values.end()), c.values);
    // Tries each shorter prefix, from the empty buffer to one byte short of the full stream. All
    // of them must throw rather than return a partial result.
    for (std::size_t size = 0; size < c.bytes.size(); ++size) {
      EXPECT_THROW(channels::decode_buffer(c.bytes.data(), size, c.count), channels::StreamTruncated) << size;
    }
  }
}

TEST(ChannelBuffer, ACountOutsideAChannelsFramesIsRefused) {
  // The zeros coding needs nothing beyond this byte, so the exceptions in the loop can come only
  // from the count. Unlike the native routine, the host decoder refuses a count of 0.
  const std::uint8_t zeros[] = {0x0F};
  for (int count : {0, -1, 0x10000}) {
    EXPECT_THROW(channels::decode_buffer(zeros, 1, count), std::invalid_argument) << count;
  }
  try {
    channels::decode_buffer(zeros, 0, 1);
    ADD_FAILURE() << "an empty stream decoded";
  } catch (const channels::StreamTruncated& e) {
    EXPECT_STREQ(e.what(), "the animation channel stream ends after 0 bytes, but its coding needs byte 1");
  }
}

}  // namespace
}  // namespace plankrun::testing
