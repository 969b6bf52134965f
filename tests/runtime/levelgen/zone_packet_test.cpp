// The zone blockmap of a generated park, by retail address: the cells an
// object's rectangle covers, entries in the zone grid and a full cell, and
// the zone packet of editing and play builds, read back as the blockmap
// loader reads it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Words = std::vector<std::uint32_t>;
using Cell = std::pair<int, int>;  // (row, column)

constexpr std::uint32_t kRasterise = 0x43E0E0, kCreate = 0x43E2D0, kLoadBlockmap = 0x4667E0;
constexpr std::uint32_t kCellFull = 0x52AE40;
constexpr std::uint32_t kEnvironmentSlot0 = 0x537C80, kBlockmapGrid = 0x567F80;
constexpr std::uint32_t kWorldRegion = 3;

// A rectangle of cells: columns c0..c1 - 1, rows r0..r1 - 1.
struct Cells {
  int c0, c1, r0, r1;
};

class ZonePacket : public ParkArena {
 protected:
  ZonePacket() {
    record = block(L::kRecordBytes, 0);
    put_u32(L::kCellSize, 340);
    park(16, 16);
  }
  void park(std::uint32_t w, std::uint32_t h) {
    put_u32(L::kGridWidth, w);
    put_u32(L::kGridHeight, h);
  }
  std::uint32_t rasterise(int side, int x0, int z0, int width, int depth, std::uint32_t index, int fill) {
    return method(kRasterise, record, side, x0, z0, width, depth, index, fill);
  }
  // A zone grid of the record's own, every count 0.
  void zone_grid() {
    const std::uint32_t rows = block(80), grid = block(184800, 0);
    for (std::uint32_t r = 0; r < 20; ++r) put_u32(rows + 4 * r, grid + 9240 * r);
    put_u32(record + L::kZoneWordB, rows);
  }
  std::uint32_t grid_cell(int r, int c) const {
    return u32(u32(record + L::kZoneWordB) + 4 * static_cast<std::uint32_t>(r)) + 462 * static_cast<std::uint32_t>(c);
  }
  Words grid_entries(int r, int c) const {
    Words out;
    const std::uint32_t cell = grid_cell(r, c);
    for (std::uint32_t e = 0; e < a.get<std::uint8_t>(cell); ++e) out.push_back(a.get<std::uint16_t>(cell + 2 + 2 * e));
    return out;
  }

  // Appends an item to a list of the record linked through `next`.
  void append(std::uint32_t head, std::uint32_t next, std::uint32_t item) {
    std::uint32_t link = record + head;
    while (u32(link) != 0) link = u32(link) + next;
    put_u32(link, item);
  }
  void piece_object(std::uint32_t list, int column, int row, int cells_x, int cells_z) {
    const std::uint32_t o = block(G::kPieceObjectBytes, 0);
    a.put<std::uint8_t>(o + G::kObjColumn, static_cast<std::uint8_t>(column));
    a.put<std::uint8_t>(o + G::kObjRow, static_cast<std::uint8_t>(row));
    a.put<std::int8_t>(o + G::kObjCellsX, static_cast<std::int8_t>(cells_x));
    a.put<std::int8_t>(o + G::kObjCellsZ, static_cast<std::int8_t>(cells_z));
    append(list, G::kObjNext, o);
    put_u32(record + L::kPieceObjectCount, u32(record + L::kPieceObjectCount) + 1);
  }
  // The world region with one object at (x, z) whose model has the bounds given.
  void world_object(int x, int z, int x_max, int x_min, int z_max, int z_min) {
    const std::uint32_t image = block(16 + 36 + 4, 0), objects = block(76, 0), model = block(28, 0);
    put_u32(image + 8, 1);
    put_u32(image + 16 + 36, model);
    a.put_i32s(objects + 8, {x * 4096, 0, z * 4096});
    a.put_i16s(model + 12, {x_max, x_min, 0, 0, z_max, z_min});
    const std::uint32_t region = L::kRegionRecords + L::kRegionRecordBytes * kWorldRegion;
    put_u32(region + 16, objects);
    put_u32(region + 24, image);
    put_u32(record + L::kWorldRegion, kWorldRegion);
    put_u32(record + L::kWorldObjectCount, 1);
  }
  void start(int x, int z) {
    const std::uint32_t s = block(L::kStartBytes, 0);
    a.put_i32s(s, {x, z});
    append(L::kStartList, L::kStartNext, s);
    put_u32(record + L::kStartCount, u32(record + L::kStartCount) + 1);
  }
  void gap_member(int x0, int z1, int dx, int dz) {
    const std::uint32_t m = block(G::kGapMemberBytes, 0);
    a.put_i32s(m + G::kGapX0, {x0});
    a.put_i32s(m + G::kGapZ1, {z1, dx, dz});
    append(L::kGapList, L::kGapMemberNext, m);
  }

  // The cells of a packet as the blockmap loader walks them, with the bytes
  // it steps over; the walk's end.
  std::map<Cell, Words> read_packet(std::uint32_t packet, std::uint32_t& end, bool& skipped_untouched) const {
    std::map<Cell, Words> cells;
    std::uint32_t at = packet + 28;
    skipped_untouched = true;
    for (int r = 0; r < 20; ++r) {
      for (int c = 0; c < 20; ++c) {
        skipped_untouched = skipped_untouched && u32(at) == 0xCDCDCDCDu && u32(at + 4) == 0xCDCDCDCDu;
        const std::uint32_t n = u32(at + 8);
        Words entries;
        for (std::uint32_t e = 0; e < n; ++e) entries.push_back(u32(at + 12 + 4 * e));
        if (u32(at + 12 + 4 * n) != 0) ADD_FAILURE() << "no 0 word after cell " << r << ", " << c;
        if (n != 0) cells[{r, c}] = entries;
        at += 16 + 4 * n;
      }
    }
    end = at;
    return cells;
  }

  std::uint32_t record = 0;
};

TEST(ZonePacketNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43E0E0, "LevelGen_Rasterise", 2, 7}, {0x43E2D0, "LevelGen_CreateZonePacket", 2, 3}});
}

TEST_F(ZonePacket, ARectangleCoversOneCellMoreOnEverySideClippedToTheZone) {
  struct Case {
    int side, x0, z0, width, depth;
    std::uint32_t cells;
  };
  for (const Case& c : {
           Case{5440, 0, 0, 680, 680, 12},        // a 2 x 2 piece at (0, 0) of a 16 x 16 park: 3 columns, 4 rows
           Case{5440, 2720, 2720, 340, 340, 9},   // in the middle: 3 x 3
           Case{5440, -2000, 0, 500, 680, 4},     // wholly left of the zone: column 0 in its 4 rows
           Case{5440, 5100, 5100, 340, 340, 6},   // the far corner: columns 17..19, rows 0..1
           Case{5440, 20000, 0, -20000, 680, 0},  // a first column past the end column
           Case{5440, 0, 30000, 680, 680, 3},     // far past the zone in z: one row, clamped
           Case{0, 0, 0, 680, 680, 0},            // a zone of side 0 covers nothing
       }) {
    EXPECT_EQ(rasterise(c.side, c.x0, c.z0, c.width, c.depth, 5, 0), c.cells) << c.x0 << ", " << c.z0;
  }
  EXPECT_TRUE(call_names().empty());
}

TEST_F(ZonePacket, FillingEntersTheIndexInOrderAndDropsWhatAFullCellCannotHold) {
  zone_grid();
  EXPECT_EQ(rasterise(5440, 0, 0, 680, 680, 7, 1), 12u);
  EXPECT_EQ(rasterise(5440, 340, 0, 340, 340, 9, 1), 9u);  // columns 0..2, rows 17..19
  std::map<Cell, Words> seen;
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 20; ++c) {
      if (!grid_entries(r, c).empty()) seen[{r, c}] = grid_entries(r, c);
    }
  }
  std::map<Cell, Words> expected;
  for (int r = 16; r < 20; ++r) {
    for (int c = 0; c < 3; ++c) expected[{r, c}] = r == 16 ? Words{7} : Words{7, 9};
  }
  EXPECT_EQ(seen, expected);

  // A cell at 230 entries: the entry is reported and dropped, not written over the next cell's count; the
  // other cells take theirs.
  a.put<std::uint8_t>(grid_cell(16, 1), 230);
  EXPECT_EQ(rasterise(5440, 0, 0, 680, 680, 11, 1), 12u);
  EXPECT_EQ(assertions(), (Words{kCellFull}));
  EXPECT_EQ(a.get<std::uint8_t>(grid_cell(16, 1)), 230u);
  EXPECT_EQ(grid_entries(16, 0), (Words{7, 11}));
  EXPECT_EQ(grid_entries(16, 2), (Words{7, 11}));
  EXPECT_EQ(grid_entries(19, 2), (Words{7, 9, 11}));
}

TEST_F(ZonePacket, AnEditingBuildsPacketHasEveryCellEmpty) {
  park(16, 8);  // S = 5440, half widths 2720 and 1360
  piece_object(L::kPieceList, 0, 0, 2, 2);
  start(0, 0);
  for (const std::uint32_t count_only : {1u, 0u}) {
    forget_calls();
    const std::uint32_t packet = block(8000, 0xCD);
    EXPECT_EQ(method(kCreate, record, packet, count_only, 1), 6428u);
    EXPECT_EQ(u32(record + L::kZoneWordA), 6428u);
    EXPECT_TRUE(args_of("alloc").empty());
    if (count_only != 0) {
      EXPECT_EQ(u32(packet), 0xCDCDCDCDu);
      continue;
    }
    EXPECT_EQ(a.i32s(packet, 6), (std::vector<int>{10, 6420, -2720 * 4096, (1360 - 5440) * 4096, (5440 - 2720) * 4096,
                                                   1360 * 4096}));
    EXPECT_EQ((Words{a.get<std::uint16_t>(packet + 24), a.get<std::uint16_t>(packet + 26)}), (Words{20, 20}));
    std::uint32_t end = 0;
    bool untouched = false;
    EXPECT_TRUE(read_packet(packet, end, untouched).empty());
    EXPECT_EQ(end, packet + 6428);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(u32(packet + 6428), 0xCDCDCDCDu);
  }
}

TEST_F(ZonePacket, APlayBuildsPacketListsEveryObjectByItsIndexInObjectOrder) {
  // 16 x 16: S = 5440, both half widths 2720.
  piece_object(L::kPieceList, 0, 0, 2, 2);      // index 0
  piece_object(L::kFloorList, 15, 15, 1, 1);    // index 1
  world_object(0, 0, 100, -100, 100, -100);     // index 2: x0 = z0 = 2620, 200 x 200
  start(-2720, 2720);                           // index 3: x0 = z0 = 0, 680 x 680
  gap_member(0, 0, 340, 340);                   // index 4: x0 = z0 = 2720
  const std::vector<std::pair<std::uint32_t, Cells>> objects = {
      {0, {0, 3, 16, 20}}, {1, {17, 20, 0, 2}}, {2, {8, 11, 8, 11}}, {3, {0, 3, 16, 20}}, {4, {9, 12, 7, 10}}};
  std::map<Cell, Words> expected;
  std::uint32_t entries = 0;
  for (const auto& [index, cells] : objects) {
    for (int c = cells.c0; c < cells.c1; ++c) {
      for (int r = cells.r0; r < cells.r1; ++r) expected[{r, c}].push_back(index), ++entries;
    }
  }
  ASSERT_EQ(entries, 48u);

  EXPECT_EQ(method(kCreate, record, 0, 1, 0), 6428u + 4 * 48);  // the counting call
  EXPECT_TRUE(args_of("alloc").empty());
  const std::uint32_t packet = block(8000, 0xCD);
  EXPECT_EQ(method(kCreate, record, packet, 0, 0), 6428u + 4 * 48);
  EXPECT_EQ(u32(record + L::kZoneWordA), 6620u);
  EXPECT_EQ(a.i32s(packet, 6), (std::vector<int>{10, 6612, -2720 * 4096, -2720 * 4096, 2720 * 4096, 2720 * 4096}));
  std::uint32_t end = 0;
  bool untouched = false;
  EXPECT_EQ(read_packet(packet, end, untouched), expected);
  EXPECT_EQ(end, packet + 6620);
  EXPECT_TRUE(untouched);

  // The grid lived only inside the writing call.
  const auto calls = args_of("alloc");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (Words{80, 0, 1, 0}));
  EXPECT_EQ(calls[1], (Words{184800, 0, 1, 0}));
  const std::uint32_t rows = u32(record + L::kZoneWordB);
  EXPECT_EQ(freed, (Words{u32(rows), rows}));

  // The blockmap loader takes the packet as zone 0 of the park's slot: each index becomes its object record.
  const std::uint32_t park_region = 5, first_record = 0x30000000;
  put_u32(kEnvironmentSlot0, park_region);
  put_u32(L::kRegionRecords + L::kRegionRecordBytes * park_region + 16, first_record);
  call(kLoadBlockmap, 0, packet + 8);
  const std::uint32_t cell = u32(kBlockmapGrid + 32 + 80 * 0 + 4 * 16);  // column 0, row 16
  EXPECT_EQ((Words{u32(cell - 4), u32(cell), u32(cell + 4)}), (Words{2, first_record, first_record + 76 * 3}));
}

TEST_F(ZonePacket, AFullCellKeepsItsCountMatchingTheIndexesCopied) {
  for (int k = 0; k < 231; ++k) start(-2720, 2720);  // 231 objects over the same 12 cells
  const std::uint32_t packet = block(20000, 0xCD);
  EXPECT_EQ(method(kCreate, record, packet, 0, 0), 6428u + 4 * 231 * 12);
  EXPECT_EQ(assertions(), Words(12, kCellFull));
  std::uint32_t end = 0;
  bool untouched = false;
  const std::map<Cell, Words> cells = read_packet(packet, end, untouched);
  ASSERT_EQ(cells.size(), 12u);
  Words first_230;
  for (std::uint32_t i = 0; i < 230; ++i) first_230.push_back(i);
  for (const auto& [at, entries] : cells) EXPECT_EQ(entries, first_230) << at.first << ", " << at.second;
  EXPECT_EQ(end, packet + 6428 + 4 * 230 * 12);
}

TEST_F(ZonePacket, AParkWithoutCellsHasAnEmptyPacket) {
  park(0, 0);
  piece_object(L::kPieceList, 0, 0, 2, 2);
  const std::uint32_t packet = block(8000, 0xCD);
  EXPECT_EQ(method(kCreate, record, packet, 0, 0), 6428u);
  EXPECT_EQ(a.i32s(packet, 6), (std::vector<int>{10, 6420, 0, 0, 0, 0}));
  std::uint32_t end = 0;
  bool untouched = false;
  EXPECT_TRUE(read_packet(packet, end, untouched).empty());
}

}  // namespace
}  // namespace plankrun::testing
