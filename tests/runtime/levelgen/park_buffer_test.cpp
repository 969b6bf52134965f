// The custom park buffer, by retail address: the writer byte for byte, the
// reader of both versions with its high-score repair and its refusals, a
// park written and read back, the block sizes, and the re-mapping of piece
// ids to another theme.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/park_buffer.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_grid.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
namespace pb = runtime::levelgen::park_buffer;

constexpr std::uint32_t kParse = 0x43C050, kSerialize = 0x43C480, kTranslate = 0x43C6B0;
constexpr std::uint32_t kOutWord = 0x7FF00900, kResult = 0x7FF00930;
constexpr std::uint32_t kRefusedText = 0x52ACE4;
const std::vector<std::uint32_t> kRefusedLog = {0x52AD38, 0x52AD20, 0x52AD04};
const std::vector<std::uint32_t> kOldLog = {0x52ACB8, 0x52AC7C, 0x52AD20, 0x52AD04};

class ParkBuffer : public ParkGrid {
 protected:
  // Piece rows of base ids 10, 20 and 30 in themes 0..3, the piece list
  // {empty, 20, 10, 30} and theme 1; park sizes 4 x 4, 30 x 30, 10 x 1,
  // 31 x 30 and 1 x 61; a 4 x 4 grid of empty cells and ten free gaps.
  ParkBuffer() {
    const std::vector<std::vector<int>> rows = {{10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}, {255, 255, 255, 255}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < 4; ++c) {
        a.put<std::uint8_t>(G::kPieceRecords + G::kPieceRecordBytes * r + c, static_cast<std::uint8_t>(rows[r][c]));
      }
    }
    lay_bytes(G::kPieceList, {255, 20, 10, 30, 254});
    a.put<std::uint8_t>(G::kCategories, 255);
    put_u32(G::kTheme, 1);
    const std::vector<std::array<std::uint32_t, 2>> sizes = {{4, 4}, {30, 30}, {10, 1}, {31, 30}, {1, 61}};
    for (std::uint32_t k = 0; k < sizes.size(); ++k) {
      put_u32(L::kSizeTable + 8 * k, sizes[k][0]);
      put_u32(L::kSizeTable + 8 * k + 4, sizes[k][1]);
    }
    grid(0, 4, 4);
  }
  // A complete gap, a gap with one end and a few scores on the grid.
  void lay_park() {
    set_cell(0, {{21, 1}});
    set_cell(5, {{11, 0}, {31, 3}, {21, 2}});
    set_cell(15, {{31, 2}, {11, 1}, {21, 0}, {11, 3}, {31, 1}});
    lay_bytes(gap(0), {1, 3, 0, 4, 2, 0, 1, 3, 9, 5, 7, 15, 130});
    a.put_text(gap(0) + L::kParkGapName, "Over the top");
    put_u32(gap(0) + L::kParkGapValue, 12);
    lay_bytes(gap(4), {2, 0, 1, 0, 3, 0, 2, 0, 4, 0, 6, 0, 129});
    set_score(0, "ZED", 123456);
    set_score(7, "JOE", 7);
  }
  std::string grid_image() const { return a.bytes(cells, 16 * 16); }
  std::string gaps_image() const { return a.bytes(gaps, L::kParkGapBytes * L::kParkGaps); }
  std::string scores_image() const { return a.bytes(L::kHighScores, 64); }
  std::uint32_t serialized() {
    call(kSerialize, kOutWord);
    return u32(kOutWord);
  }
  // Forgets the park: every byte of the grid, gaps and scores set to `fill`.
  void scramble(std::uint8_t fill) {
    for (std::uint32_t i = 0; i < 256; ++i) a.put<std::uint8_t>(cells + i, fill);
    for (std::uint32_t i = 0; i < L::kParkGapBytes * L::kParkGaps; ++i) a.put<std::uint8_t>(gaps + i, fill);
    for (std::uint32_t i = 0; i < 64; ++i) a.put<std::uint8_t>(L::kHighScores + i, fill);
  }
  std::vector<std::uint32_t> logs() const {
    std::vector<std::uint32_t> out;
    for (const auto& words : args_of("printf_log")) out.push_back(words.at(0));
    return out;
  }

};

TEST(ParkBufferNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43C050, "CustomPark_ParseBuffer", 0, 2},
                      {0x43C480, "CustomPark_SerializeBuffer", 0, 1},
                      {0x43C6B0, "LevelGen_TranslateReferences", 0, 1}});
}

TEST_F(ParkBuffer, TheWriterLaysOutHeaderCellsGapsAndScoresByteForByte) {
  lay_park();
  put_u32(G::kTheme, 1);
  EXPECT_EQ(call(kSerialize, kOutWord), 640u);
  const std::uint32_t b = u32(kOutWord);
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{640, 1, 1, 0}));
  EXPECT_EQ(a.bytes(b, 12), std::string("\x25\x4e\0\0\0\0\0\0\x01\0\0\0", 12));
  // Positions 1 (20), 2 (10), 3 (30); byte 5 as the heap left it; the u16 is rotations << 3 | height.
  EXPECT_EQ(a.bytes(b + 12, 8), std::string("\x01\xff\xff\xff\xff\xcd\x09\x00", 8));
  EXPECT_EQ(a.bytes(b + 12 + 40, 8), std::string("\x02\x03\x01\xff\xff\xcd\x63\x01", 8));
  const std::uint32_t last = (2 | 1 << 2 | 0 << 4 | 3 << 6 | 1 << 8) << 3 | 5;
  EXPECT_EQ(a.bytes(b + 12 + 120, 8), std::string("\x03\x02\x01\x02\x03\xcd", 6) +
                                          std::string(1, static_cast<char>(last & 255)) +
                                          std::string(1, static_cast<char>(last >> 8)));
  const std::uint32_t gap0 = b + 12 + 8 * 16;
  // Edges 9/5 and 7/15 into one u16; facings 1, 3 and state 130 into another; value; name with its NUL.
  EXPECT_EQ(a.bytes(gap0, 11), std::string("\x01\x03\x00\x04\x02\x00\x79\xf5\x2d\x08\x0c", 11));
  EXPECT_EQ(a.bytes(gap0 + 11, 14), std::string("Over the top\0\xcd", 14));
  // The gap with one end is stored, and held, as a free slot.
  EXPECT_EQ(a.get<std::uint8_t>(gap(4) + L::kParkGapState), 128);
  EXPECT_EQ(a.get<std::uint16_t>(gap0 + 36 * 4 + 8), 0x802);
  const std::uint32_t scores = gap0 + 360;
  EXPECT_EQ(a.bytes(scores, 8), std::string("ZED\0\x40\xe2\x01\0", 8));
  EXPECT_EQ(a.bytes(scores + 56, 8), std::string("JOE\0\x07\0\0\0", 8));
  EXPECT_EQ(a.bytes(scores + 64, 12), std::string(12, '\xcd'));  // behind the content
}

TEST_F(ParkBuffer, AParkWrittenAndReadBackIsTheSamePark) {
  lay_park();
  const std::uint32_t b = serialized();
  const std::string park_grid = grid_image(), park_gaps = gaps_image(), park_scores = scores_image();
  scramble(0x5A);
  put_u32(kResult, 0xEEEEEEEE);
  put_u32(kResult + 4, 0xEEEEEEEE);
  forget_calls();
  call(kParse, b, kResult);
  // Names and slots are written whole; the bytes after a name's NUL are not.
  for (std::uint32_t n = 0; n < 10; ++n) {
    const std::string name = text_at(gap(n) + L::kParkGapName);
    for (std::uint32_t i = name.size() + 1; i < 27; ++i) a.put<std::uint8_t>(gap(n) + 13 + i, 0);
  }
  EXPECT_EQ(grid_image(), park_grid);
  EXPECT_EQ(gaps_image(), park_gaps);
  EXPECT_EQ(scores_image(), park_scores);
  EXPECT_EQ(u32(kResult), 0u);
  EXPECT_EQ(u32(kResult + 4), 1u);
  EXPECT_TRUE(logs().empty());
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkBuffer, TheBlockIsWholeRowsOf128BytesThatHoldTheContent) {
  struct Case {
    std::uint32_t size_index, w, h, block;
  };
  // 8N + 552 rounded down, and for N = 10 (mod 16) 128 bytes more than that.
  for (const Case& c : {Case{0, 4, 4, 640}, Case{1, 30, 30, 7680}, Case{2, 10, 1, 640}}) {
    grid(c.size_index, c.w, c.h);
    EXPECT_EQ(call(kSerialize, kOutWord), c.block) << c.w << " x " << c.h;
    EXPECT_EQ(args_of("alloc").back().at(0), c.block);
    EXPECT_GE(c.block, pb::content_bytes(c.w * c.h));
  }
}

// A version-20004 buffer of the 4 x 4 park: one complete gap, score entries as given.
std::string old_buffer(const std::string& initials) {
  std::string b("\x24\x4e\0\0\0\0\0\0\x02\0\0\0", 12);
  for (int j = 0; j < 16; ++j) b += std::string("\xff\xff\xff\xff\xff\0\0\0", 8);
  b.replace(12, 8, std::string("\x03\xff\xff\xff\xff\0\x11\0", 8));  // position 3 at rotation 2, height 1
  for (int n = 0; n < 10; ++n) b += std::string(36, '\0');
  // Gap 0: ends (1, 0, 2) and (3, 1, 0); edges; facings 2 and 1 with state 9; value 7; a 25-character name.
  b.replace(12 + 128, 36, std::string("\x01\x03\x00\x01\x02\x00\x21\x43\x96\x07", 10) + std::string(26, 'n'));
  for (int k = 0; k < 8; ++k) b += initials + std::string(4 - initials.size(), '\0') + std::string("\x05\0\0\0", 4);
  return b;
}

TEST_F(ParkBuffer, AnOlderBufferLoadsItsOneByteStateItsValueAndItsLongerName) {
  const std::uint32_t b = block(1024);
  const std::string bytes = old_buffer("AB");
  for (std::size_t i = 0; i < bytes.size(); ++i) a.put<char>(b + i, bytes[i]);
  call(kParse, b, kResult);
  EXPECT_EQ(logs(), kOldLog);
  EXPECT_EQ(u32(kResult + 4), 2u);
  EXPECT_EQ(a.i16(cell(0)), 31);  // position 3 (base 30) under theme 1
  EXPECT_EQ(a.get<std::uint8_t>(cell(0) + 10), 2);
  EXPECT_EQ(a.get<std::uint8_t>(cell(0) + 15), 1);
  EXPECT_EQ(a.bytes(gap(0), 13), std::string("\x01\x03\x00\x01\x02\x00\x02\x01\x01\x03\x02\x04\x09", 13));
  EXPECT_EQ(text_at(gap(0) + L::kParkGapName), std::string(25, 'n'));
  EXPECT_EQ(u32(gap(0) + L::kParkGapValue), 7u);
  // Older entries are copied as they stand.
  EXPECT_EQ(text_at(L::kHighScores), "AB");
  EXPECT_EQ(u32(L::kHighScores + 4), 5u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkBuffer, InitialsThatAreNotThreeLettersLoadAsAAAAndMendTheBuffer) {
  lay_park();
  const std::uint32_t b = serialized();
  const std::uint32_t scores = b + 12 + 128 + 360;
  const std::vector<std::string> initials = {"AB", "", "ABCD", "XYZ"};
  for (std::uint32_t k = 0; k < initials.size(); ++k) {
    for (std::uint32_t i = 0; i < 4; ++i) {
      a.put<char>(scores + 8 * k + i, i < initials[k].size() ? initials[k][i] : '\0');
    }
    put_u32(scores + 8 * k + 4, 100 + k);
  }
  call(kParse, b, kResult);
  for (std::uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(a.bytes(L::kHighScores + 8 * k, 8), std::string("AAA\0\0\0\0\0", 8)) << initials[k];
    EXPECT_EQ(a.bytes(scores + 8 * k, 8), std::string("AAA\0\0\0\0\0", 8)) << initials[k];
  }
  EXPECT_EQ(a.bytes(L::kHighScores + 24, 8), std::string("XYZ\0\x67\0\0\0", 8));
  EXPECT_EQ(a.bytes(scores + 24, 8), std::string("XYZ\0\x67\0\0\0", 8));
}

TEST_F(ParkBuffer, ABufferTheParkCannotHoldIsRefusedAndNothingOfTheParkIsWritten) {
  struct Case {
    const char* what;
    std::uint32_t offset;  // from the buffer's start
    std::vector<int> bytes;
    const char* reason;
  };
  constexpr std::uint32_t kGap0 = 12 + 128;
  const std::vector<Case> cases = {
      {"version 20003", 0, {0x23, 0x4e}, "version 20003 is not"},
      {"version 20006", 0, {0x26, 0x4e}, "version 20006 is not"},
      {"size index 5", 4, {5}, "size index 5 is outside 0..4"},
      {"theme 4", 8, {4}, "theme 4 is outside 0..3"},
      {"31 x 30 cells", 4, {3}, "31 x 30 cells"},
      {"61 rows", 4, {4}, "1 x 61 cells"},
      {"stack of 6", 12 + 8 * 7 + 6, {6}, "cell 7 has a stack of 6"},
      {"position at the list's end", 12 + 8 * 2 + 4, {4}, "position 4, at or past the list's end 4"},
      {"gap end outside the grid", kGap0 + 1, {4}, "gap 0 has an end at (4, 0)"},
      {"gap end above layer 4", kGap0 + 2, {5}, "height 5, above the top layer 4"},
      {"gap value 16", kGap0 + 10, {16}, "the value 16, above 15"},
      {"half-placed gap's first end outside", kGap0 + 36 * 3 + 4, {4}, "gap 3 has an end at (0, 4)"},
  };
  lay_park();
  const std::uint32_t b = serialized();
  // Gap 3 with only its first end placed; its second end may lie anywhere.
  a.put<std::uint16_t>(b + kGap0 + 36 * 3 + 8, 129 << 4);
  lay_bytes(b + kGap0 + 36 * 3, {0, 9, 0, 9, 0, 9});
  const std::string good = a.bytes(b, 640);
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < good.size(); ++i) a.put<char>(b + i, good[i]);
    lay_bytes(b + c.offset, c.bytes);
    const std::string park_grid = grid_image(), park_gaps = gaps_image(), park_scores = scores_image();
    put_u32(kResult, 0xEEEEEEEE);
    put_u32(kResult + 4, 0xEEEEEEEE);
    put_u32(G::kTheme, 1);
    forget_calls();
    ::testing::internal::CaptureStderr();
    call(kParse, b, kResult);
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(logs(), kRefusedLog) << c.what;
    EXPECT_EQ(assertions(), std::vector<std::uint32_t>{kRefusedText}) << c.what;
    EXPECT_EQ(u32(kResult), 0xEEEEEEEEu) << c.what;
    EXPECT_EQ(u32(kResult + 4), 1u) << c.what;
    EXPECT_EQ(grid_image(), park_grid) << c.what;
    EXPECT_EQ(gaps_image(), park_gaps) << c.what;
    EXPECT_EQ(scores_image(), park_scores) << c.what;
    EXPECT_NE(line.find("custom park buffer"), std::string::npos) << c.what;
    EXPECT_NE(line.find(c.reason), std::string::npos) << c.what << ": " << line;
  }
  // The good buffer itself loads, its half-placed gap with it.
  for (std::size_t i = 0; i < good.size(); ++i) a.put<char>(b + i, good[i]);
  forget_calls();
  call(kParse, b, kResult);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(a.get<std::uint8_t>(gap(3) + L::kParkGapState), 129);
}

TEST_F(ParkBuffer, NamesStayInsideTheirEntries) {
  // A record name longer than an entry holds is written as 24 characters and
  // its NUL; the next entry is untouched.
  a.put_text(gap(0) + L::kParkGapName, std::string(26, 'x'));
  const std::uint32_t b = serialized();
  EXPECT_EQ(a.bytes(b + 12 + 128 + 11, 25), std::string(24, 'x') + std::string(1, '\0'));
  EXPECT_EQ(text_at(b + 12 + 128 + 36 + 11), "Gap 2");
  // A version-20005 name without its NUL is read as the entry's 24 characters.
  for (std::uint32_t i = 0; i < 25; ++i) a.put<char>(b + 12 + 128 + 11 + i, 'y');
  call(kParse, b, kResult);
  EXPECT_EQ(text_at(gap(0) + L::kParkGapName), std::string(24, 'y'));
}

TEST_F(ParkBuffer, ReMappingToAnotherThemeTouchesOnlySlotsBelowTheStackHeight) {
  set_cell(0, {{21, 1}, {-1, 0}, {31, 2}});
  set_cell(9, {{11, 0}, {31, 0}});
  a.put<std::int16_t>(cell(9) + 4, 21);  // stale ids above the stack
  a.put<std::int16_t>(cell(9) + 8, 77);
  call(kTranslate, 3);
  EXPECT_EQ(u32(G::kTheme), 3u);
  EXPECT_EQ(a.i16s(cell(0), 5), (std::vector<int>{23, -1, 33, -1, -1}));
  EXPECT_EQ(a.i16s(cell(9), 5), (std::vector<int>{13, 33, 21, -1, 77}));
  EXPECT_EQ(a.get<std::uint8_t>(cell(0) + 10), 1);  // rotations stay
}

}  // namespace
}  // namespace plankrun::testing
