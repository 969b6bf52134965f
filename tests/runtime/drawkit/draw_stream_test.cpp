// The PNVH file image of the draw stream and the counters across frames.

#include <cstring>
#include <string>

#include "tests/runtime/drawkit/draw_fixture.h"

namespace plankrun::testing {
namespace {

using namespace dk::words;

// Checks the bytes that dk::stream_file() builds from recorded draws, and what survives from one
// frame to the next. Each test draws a tile packet through the native at 0x4D5E40, with recording
// off or on, then reads the file image, the stream or the counters.
class DrawStream : public DrawFixture {};

// Sixteen bytes: the four letters, a fixed 1, the frame number passed by the caller and the record
// count.
std::vector<std::uint8_t> header(std::uint32_t frame, std::uint32_t count) {
  std::vector<std::uint8_t> bytes = {'P', 'N', 'V', 'H'};
  for (std::uint32_t value : {1u, frame, count}) dk::put32(bytes, value);
  return bytes;
}

TEST_F(DrawStream, RecordingOffGivesTheBareHeader) {
  put_code(kPackets, 0x60);
  call(0x4D5E40, kPackets);
  EXPECT_EQ(dk::stream_file(7), header(7, 0));
  // The draw is counted even though no record was written.
  EXPECT_EQ(counter(dk::kDraws), 1u);
}

TEST_F(DrawStream, ATileRecordIsTheStateThePrimitiveTheCountAndFourVertices) {
  recording_only();
  put_code(kPackets, 0x60, 0x000000);
  put_i16(kPackets + 8, 3);
  put_i16(kPackets + 10, 4);
  put_i16(kPackets + 12, 5);
  put_i16(kPackets + 14, 6);
  put_f32(kPackets + 16, 0.5F);
  call(0x4D5E40, kPackets);
  const std::vector<std::uint8_t> file = dk::stream_file(2);
  // The payload is six state words (24 bytes) and four vertices of 32 bytes: 24 + 128 = 152.
  ASSERT_EQ(file.size(), 16u + 8u + 152u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 16), header(2, 1));
  std::uint32_t words[8];
  std::memcpy(words, file.data() + 16, sizeof words);
  // kind, length, texture, flags, blends, batch key, primitive, count
  EXPECT_EQ(words[0], dk::kRecordDraw);
  EXPECT_EQ(words[1], 152u);
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[3], 0x683u);
  EXPECT_EQ(words[4], 0x0504u);
  EXPECT_EQ(words[6], std::uint32_t{PN_PRIM_FAN});
  EXPECT_EQ(words[7], 4u);
  PnHalVertex corner;
  // Skips the file header, the eight words and two vertices to reach the corner opposite the
  // origin: 3 + 5 = 8 and 4 + 6 = 10.
  std::memcpy(&corner, file.data() + 16 + 32 + 2 * 32, sizeof corner);
  EXPECT_EQ(corner.x, 8.0F);
  EXPECT_EQ(corner.y, 10.0F);
  EXPECT_EQ(corner.color, 0xFFFFFFFFu) << "black through the inverting gamma";
}

TEST_F(DrawStream, ASceneStartEmptiesTheStreamButNotTheCounters) {
  recording_only();
  put_code(kPackets, 0x60);
  call(0x4D5E40, kPackets);
  call(0x4D0C30);
  EXPECT_EQ(dk::stream_records(), 1u) << "the presented frame stays readable";
  call(0x4D3B40, 0, 0);
  EXPECT_EQ(dk::stream_records(), 0u);
  EXPECT_TRUE(dk::stream().empty());
  call(0x4D5E40, kPackets);
  call(0x4D0C30);
  EXPECT_EQ(counter(dk::kDraws), 2u);
  // Two presents but one scene start give 2, so frames are counted at the present.
  EXPECT_EQ(counter(dk::kFrames), 2u);
}

}  // namespace
}  // namespace plankrun::testing
