// zlib's compress and uncompress on guest buffers, with their result codes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using testing::peek_word;
using testing::poke_word;
using testing::seam;

// Packs and unpacks a repetitive text through the two zlib seams, comparing the guest's bytes with
// a direct zlib call and the result words with zlib's codes. Source, packed data, unpacked data
// and the length word start 0x1000 apart in one committed block ending at 0x00414000. The length
// word is shared by both directions, so it must be set before each call.
constexpr std::uint32_t kCompress = 0x4F9D30;
constexpr std::uint32_t kUncompress = 0x4F9D50;
constexpr std::uint32_t kSource = 0x00410000;
constexpr std::uint32_t kPacked = 0x00411000;
constexpr std::uint32_t kUnpacked = 0x00412000;
constexpr std::uint32_t kLength = 0x00413000;

class ZlibSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::commit_guest(0x00410000, 0x4000);
    text = "";
    for (int i = 0; i < 40; ++i) text += "kickflip " + std::to_string(i) + "; ";
    testing::poke(kSource, text.data(), text.size());
  }

  // The length word goes in as the room at the destination, 0x1000, and comes back as the packed
  // size, which callers read before setting it again.
  std::uint32_t pack() {
    poke_word(kLength, 0x1000);
    return seam(kCompress, {kPacked, kLength, kSource, static_cast<std::uint32_t>(text.size())});
  }

  std::string text;
};

TEST_F(ZlibSeams, CompressedBytesUncompressToTheSource) {
  ASSERT_EQ(pack(), static_cast<std::uint32_t>(Z_OK));
  const std::uint32_t packed = peek_word(kLength);
  EXPECT_LT(packed, text.size());
  // The guest's bytes are zlib's own for the default level.
  std::string expected(compressBound(text.size()), '\0');
  // Starts as the buffer's capacity; compress replaces it with the size used.
  uLongf expected_length = expected.size();
  compress(reinterpret_cast<Bytef*>(expected.data()), &expected_length, reinterpret_cast<const Bytef*>(text.data()),
           text.size());
  ASSERT_EQ(packed, expected_length);
  EXPECT_EQ(std::memcmp(testing::test_arena() + kPacked, expected.data(), packed), 0);

  // It still holds the packed size, which is smaller than the text to be restored.
  poke_word(kLength, 0x1000);
  EXPECT_EQ(seam(kUncompress, {kUnpacked, kLength, kPacked, packed}), static_cast<std::uint32_t>(Z_OK));
  EXPECT_EQ(peek_word(kLength), text.size());
  EXPECT_EQ(std::memcmp(testing::test_arena() + kUnpacked, text.data(), text.size()), 0);
}

TEST_F(ZlibSeams, ResultCodes) {
  ASSERT_EQ(pack(), static_cast<std::uint32_t>(Z_OK));
  const std::uint32_t packed = peek_word(kLength);

  poke_word(kLength, 16);  // too small for the data
  EXPECT_EQ(seam(kUncompress, {kUnpacked, kLength, kPacked, packed}), static_cast<std::uint32_t>(Z_BUF_ERROR));

  // The source length is absent, which is refused with the same code as a bad buffer.
  EXPECT_EQ(seam(kUncompress, {kUnpacked, kLength, kPacked}), static_cast<std::uint32_t>(Z_STREAM_ERROR));

  // Buffers outside committed guest memory are refused before zlib runs.
  poke_word(kLength, 0x10000);  // runs past the commit
  // 0x00412000 + 0x10000 passes the end of the block, and the refusal leaves the length word as it
  // was.
  EXPECT_EQ(seam(kUncompress, {kUnpacked, kLength, kPacked, packed}), static_cast<std::uint32_t>(Z_STREAM_ERROR));
  EXPECT_EQ(peek_word(kLength), 0x10000u);
  poke_word(kLength, 0x100);
  // Here the source overruns: 0x00413F00 + 0x200 is 0x00414100. In the next call the length word
  // itself is outside.
  EXPECT_EQ(seam(kUncompress, {kUnpacked, kLength, 0x00413F00, 0x200}), static_cast<std::uint32_t>(Z_STREAM_ERROR));
  EXPECT_EQ(seam(kCompress, {kPacked, 0x00900000, kSource, 16}), static_cast<std::uint32_t>(Z_STREAM_ERROR));
}

}  // namespace
}  // namespace plankrun::kitdll
