/*
 * Checks two routines against a simulated memory image: one loads a zone's grid of block lists,
 * the other builds a text line from a title, a level and one or two skaters. The grid tests lay a
 * packed stream of cells at kBlockData, run the loader, then read back both the grid row at kGrid
 * and the stream itself, whose entries are changed in place. The text tests prepare records and
 * format strings, then judge the routine by the order, arguments and text of the calls recorded in
 * a.host.seen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/renderkit/animated_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kLoadBlockmap = 0x4667E0, kBanner = 0x466A00;
// A grid row takes 1632 bytes: a 32-byte header, then 20 x 20 cell pointers of 4 bytes each.
constexpr std::uint32_t kGrid = 0x567F80, kBlockData = 0x790000, kBase = 0x7A0000;

struct Blockmap : AnimatedFixture {
  Blockmap() {
    // The word at 0x537C80 selects region 3, and the word at +16 of that region's record is the
    // base the loader adds to entries. Without both, the relocated addresses below would not start
    // at kBase.
    a.put(0x537C80, std::uint32_t{3});
    a.put(region_record(3) + 16, kBase);
  }
  // Bounds, counts, then the cells row after row; each cell {0, 0, n, entries..., 0}.
  std::vector<std::uint32_t> lay(int columns, int rows, const std::vector<std::vector<std::uint32_t>>& cells) {
    a.put_i32s(kBlockData, {0, -5, 4096, 7});
    a.put(kBlockData + 16, static_cast<std::uint32_t>(columns & 0xFFFF) | static_cast<std::uint32_t>(rows) << 16);
    std::vector<std::uint32_t> starts;
    std::uint32_t at = kBlockData + 20;
    for (const auto& entries : cells) {
      starts.push_back(at);
      a.put(at + 8, static_cast<std::uint32_t>(entries.size()));
      for (std::size_t e = 0; e < entries.size(); ++e) a.put(at + 12 + 4 * static_cast<std::uint32_t>(e), entries[e]);
      // A cell takes three words, its entries and one closing word, so two entries give 16 + 8 =
      // 24 bytes. The returned starts point at the cell, not at its entries.
      at += 16 + 4 * static_cast<std::uint32_t>(entries.size());
    }
    return starts;
  }
  // The grid is indexed column first, 20 pointers of 4 bytes per column, although the stream
  // stores its cells row by row.
  std::uint32_t cell(std::uint32_t x, std::uint32_t y) const { return u32(kGrid + 32 + 80 * x + 4 * y); }
};

TEST_F(Blockmap, TheRowTakesTheBoundsCountsCellSizeAndRelocatedCellLists) {
  // Fills all 400 pointers with a marker, so that a write outside the 4 x 3 corner shows up.
  for (std::uint32_t i = 0; i < 400; ++i) a.put(kGrid + 32 + 4 * i, 0xEEEEEEEEu);
  std::vector<std::vector<std::uint32_t>> cells(12);
  cells[0] = {2, 0};
  cells[5] = {1};
  const std::vector<std::uint32_t> starts = lay(4, 3, cells);
  run(kLoadBlockmap, 0, kBlockData);
  EXPECT_EQ(u32(kGrid), 1u);
  EXPECT_EQ(a.i32s(kGrid + 4, 5), (std::vector<int>{0, -5, 4096, 7, 1024}));
  EXPECT_EQ(a.i16s(kGrid + 28, 2), (std::vector<int>{4, 3}));
  int filled = 0;
  for (std::uint32_t x = 0; x < 20; ++x) {
    for (std::uint32_t y = 0; y < 20; ++y) {
      if (x < 4 && y < 3) {
        // The stored pointer skips the three leading words and lands on the first entry. Cell (1,
        // 1) is stream cell 4 * 1 + 1 = 5, which holds the single entry 1.
        EXPECT_EQ(cell(x, y), starts[4 * y + x] + 12) << x << ", " << y;
        ++filled;
      } else {
        EXPECT_EQ(cell(x, y), 0xEEEEEEEEu);
      }
    }
  }
  EXPECT_EQ(filled, 12);
  // Entries are indices of 76-byte records and are replaced by addresses in the stream: 2 becomes
  // kBase + 2 * 76 = kBase + 152, and 0 becomes kBase itself.
  EXPECT_EQ(u32(starts[0] + 12), kBase + 152);
  EXPECT_EQ(u32(starts[0] + 16), kBase);
  EXPECT_EQ(u32(starts[5] + 12), kBase + 76);
  EXPECT_EQ(starts[1], starts[0] + 24);
  EXPECT_EQ(starts[2], starts[1] + 16) << "an empty cell takes 16 bytes";
  EXPECT_TRUE(asserts().empty());

  // The width is the third bound less the first, so (0 - 4096) / 4 = -1024. An unsigned division
  // would give 1073740800 instead.
  a.put_i32s(kBlockData, {4096, 0, 0, 0});
  run(kLoadBlockmap, 0, kBlockData);
  EXPECT_EQ(a.i32(kGrid + 20), -1024) << "the cell size is a signed division";
}

TEST_F(Blockmap, AGridItCannotHoldIsReportedThenARuntimeError) {
  // Each case expects the exception text and the reports made before it. Zero columns make no
  // report, since that case fails in the cell-size division.
  struct Case {
    std::uint32_t zone;
    int columns, rows;
    std::vector<std::uint32_t> asserted;
    const char* text;
  };
  const Case cases[] = {
      {0, 21, 3, {0x533E68}, "a blockmap of 21 x 3 cells is past the 20 x 20 cells of the grid in M3D_LoadZoneBlockmap"},
      {0, 4, 22, {0x533E50}, "a blockmap of 4 x 22 cells is past the 20 x 20 cells of the grid in M3D_LoadZoneBlockmap"},
      {0, 0, 3, {}, "division by zero in M3D_LoadZoneBlockmap"},
      {1, 4, 3, {0x533E80}, "zone 1 has no row in the blockmap grid in M3D_LoadZoneBlockmap"},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    lay(c.columns, c.rows, {});
    EXPECT_EQ(failure([&] { kits->render_kit.load_zone_blockmap(c.zone, kBlockData); }), c.text);
    EXPECT_EQ(asserts(), c.asserted);
  }
  // Offset 1632 is where a row for zone 1 would begin, so the last case must leave it untouched.
  EXPECT_EQ(u32(kGrid + 1632), 0u) << "no row past the grid's";
}

struct Banner : AnimatedFixture {
  Banner() {
    a.put(0x561C74, std::uint32_t{1});
    a.put(0x533F44, std::uint32_t{0x7C0000});
    a.put_text(0x7C0000, "Replay");
    a.put(0x561C90, std::uint32_t{2});
    a.put_text(0x53C1F8 + 428 * 2, "Docks");
    a.put(0x53A3B8 + 368 * 4, std::uint32_t{0x7C0100});
    a.put_text(0x7C0100, "Ana");
    a.put(0x53A3B8 + 368 * 6, std::uint32_t{0x7C0200});
    a.put_text(0x7C0200, "Bo");
    a.put_text(0x5341A4, "%s: %s, %s");
    a.put_text(0x534198, "%s %s %s+%s");  // 12 bytes, as far as the one-player text
    a.put(0x527D54, std::uint32_t{240});
    a.host.answers["engine_004e8880"] = 0x55;
    // The slot lookup must answer by its argument, record 4 for slot 0 and record 6 for others, so
    // the hook sets the answer during each call. A fixed answer could not tell the two players
    // apart.
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "engine_004b0c60") a.host.answers["engine_004b0c60"] = call.args.at(1) == 0 ? 4 : 6;
    };
  }
  std::vector<std::string> sequence() const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) out.push_back(call.name);
    return out;
  }
};

TEST_F(Banner, TheStubsAreCalledInOrderAndTheLineNamesTheLevelAndTheSkater) {
  a.put(0x533F3C, std::uint32_t{1});
  call(kBanner, 0);
  EXPECT_EQ(sequence(), (std::vector<std::string>{"engine_004e8850", "engine_004e87c0", "engine_004e8890",
                                                   "engine_004e8880", "engine_004e8740", "engine_004e8720",
                                                   "engine_004e8700", "engine_004b0c60", "engine_004e8870",
                                                   "engine_004e8860"}));
  EXPECT_EQ(calls("engine_004e8880").at(0).args, (std::vector<std::uint32_t>{16, 120, 80, 64, 1, 1024}));
  EXPECT_EQ(calls("engine_004e8720").at(0).args, (std::vector<std::uint32_t>{0x7FF01700, 0, 0, 512, 240}));
  EXPECT_EQ(calls("engine_004b0c60").at(0).args, (std::vector<std::uint32_t>{0x56C580, 0}));
  EXPECT_EQ(calls("engine_004e8870").at(0), (SeenCall{"engine_004e8870", {0x7FF01780}, "Replay: Docks, Ana"}));
  // The value answered by engine_004e8880 has to come back as the argument of the last call.
  EXPECT_EQ(calls("engine_004e8860").at(0).args, (std::vector<std::uint32_t>{0x55}));
  // The text has 18 characters, and the nineteenth byte checks its terminating zero.
  EXPECT_EQ(a.bytes(0x7FF01780, 19), std::string("Replay: Docks, Ana\0", 19));
}

// Lookup order and naming order differ: slot 1 is asked first, yet slot 0's record 4 (Ana) comes
// before slot 1's record 6 (Bo) in the text.
TEST_F(Banner, TwoPlayersLookSlotOneUpFirstAndNameSlotZeroFirst) {
  a.put(0x533F3C, std::uint32_t{2});
  call(kBanner, 0);
  const std::vector<SeenCall> slots = calls("engine_004b0c60");
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].args.at(1), 1u);
  EXPECT_EQ(slots[1].args.at(1), 0u);
  EXPECT_EQ(calls("engine_004e8870").at(0).text, "Replay Docks Ana+Bo");
}

}  // namespace
}  // namespace plankrun::testing
