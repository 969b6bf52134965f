// The zone blockmap of a generated park: every object's rectangle entered
// into the cells of a 20 x 20 zone grid over the park, and the grid written
// as the zone packet of the park image, which line collision loads as the
// blockmap of the park's environment slot.

#include <algorithm>
#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/record_lists.h"
#include "runtime/levelgen/source_region.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;
using worldkit::wrap_add;
using worldkit::wrap_mul;
using worldkit::wrap_sub;

constexpr char kRasterise[] = "LevelGen_Rasterise";
constexpr char kCreateZonePacket[] = "LevelGen_CreateZonePacket";
constexpr std::uint32_t kCellFull = 0x52AE40;  // a zone cell has no room for another entry
// Signed copy of the cell count, so the clamps and subtractions in rasterise can go below zero
// before they are limited.
constexpr std::int32_t kCells = static_cast<std::int32_t>(kZoneCells);

// Goes through the row table, whose words each hold the address of one row of cells. A cell starts
// with its entry count in one byte, and its 16-bit object numbers follow from offset 2.
std::uint32_t zone_cell(const flat_memory::RetailMemory& memory, std::uint32_t rows, std::uint32_t row,
                        std::uint32_t column) {
  return views::word_at(memory, rows + 4 * row) + kZoneCellBytes * column;
}

}  // namespace

// 0x43E0E0 LevelGen_Rasterise. A zone of side 0 has no cells, so nothing is
// covered. A cell holding its 230 entries takes no more: each further entry
// is reported and dropped, so the count always matches the entries the
// packet copies.
std::uint32_t LevelGen::rasterise(std::uint32_t record, std::int32_t side, std::int32_t x0, std::int32_t z0,
                                  std::int32_t width, std::int32_t depth, std::uint32_t index, std::uint8_t fill) {
  if (side == 0) return 0;
  auto& memory = bridge.memory;
  // Scales a park coordinate to a zone number: with side 2000, a position of 500 gives 500 * 20 /
  // 2000 = 5.
  const auto cell_of = [&](std::int32_t at) { return checked_divide(wrap_mul(at, kCells), side, kRasterise); };
  // Starts one column before the one holding the left edge; c1 below is exclusive. With side 2000,
  // x0 500 and width 200, the edges fall in columns 5 and 7, so columns 4 to 7 are covered. A
  // rectangle wholly off the park to either side still lands in the border column.
  const std::int32_t c0 = std::clamp(cell_of(x0) - 1, 0, kCells - 1);
  const std::int32_t t = cell_of(wrap_add(x0, width));
  const std::int32_t c1 = t < 0 ? 1 : std::min(t, kCells - 1) + 1;
  // Rows run against z, so the far edge gives the first row and z0 the last, again with one extra
  // row at the low end. With side 2000, z0 500 and depth 200, r0 is 18 - 7 = 11 and r1 is 20 - 5 =
  // 15, covering rows 11 to 14.
  const std::int32_t r0 = std::clamp(wrap_sub(kCells - 2, cell_of(wrap_add(z0, depth))), 0, kCells - 1);
  const std::int32_t r1 = std::clamp(wrap_sub(kCells, cell_of(z0)), 1, kCells);
  // A sufficiently negative width or depth puts the end before the start; without this test the
  // product returned below could be negative or count cells that were not visited.
  if (c0 >= c1 || r0 >= r1) return 0;
  if (fill != 0) {
    const std::uint32_t rows = views::word_at(memory, record + kZoneRowTable);
    for (std::int32_t c = c0; c < c1; ++c) {
      for (std::int32_t r = r0; r < r1; ++r) {
        const std::uint32_t cell = zone_cell(memory, rows, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
        const std::uint32_t n = views::byte_at(memory, cell);
        if (n >= kZoneCellRoom) {
          bridge.services.assert_failed(kCellFull);
          continue;
        }
        views::set_half_at(memory, cell + 2 + 2 * n, index);
        views::set_byte_at(memory, cell, n + 1);
      }
    }
  }
  // The area is returned whether or not entries were written, so a counting pass gets its figure
  // without any grid in memory.
  return static_cast<std::uint32_t>((c1 - c0) * (r1 - r0));
}

// 0x43E2D0 LevelGen_CreateZonePacket. Objects are entered in the park
// image's object order: piece objects, floor objects, world objects, start
// records, gap members.
std::uint32_t LevelGen::create_zone_packet(std::uint32_t record, std::uint32_t packet, std::uint32_t count_only,
                                           std::uint32_t editing) {
  auto& memory = bridge.memory;
  // Only a play build's writing pass needs the lists; counting needs just the totals, and an edit
  // build writes every cell empty.
  const bool fill = count_only == 0 && editing == 0;
  const std::int32_t cell = views::global_int(memory, kCellSize);
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  // The zones cover a square on the longer side of the park, so one divisor serves both axes in
  // rasterise.
  const std::int32_t side = wrap_mul(cell, std::max(w, h));
  // Half extents in whole cells, rounded down for odd sizes: they turn centred world coordinates
  // into distances from the park's corner, as hw + x and hh - z.
  const std::int32_t hw = wrap_mul(cell, w >> 1), hh = wrap_mul(cell, h >> 1);

  std::uint32_t rows = 0, grid = 0;
  if (fill) {
    rows = gen_objs->alloc_block(kZoneRowTableBytes, 0, "zone row table", kCreateZonePacket);
    // rasterise finds the row table through the record, so this must be stored before the first
    // object is entered.
    views::set_word_at(memory, record + kZoneRowTable, rows);
    grid = gen_objs->alloc_block(kZoneGridBytes, 0, "zone grid", kCreateZonePacket);
    for (std::uint32_t r = 0; r < kZoneCells; ++r) {
      views::set_word_at(memory, rows + 4 * r, grid + kZoneRowBytes * r);
      // Clearing the count is enough, since entries beyond it are not read.
      for (std::uint32_t c = 0; c < kZoneCells; ++c) views::set_byte_at(memory, zone_cell(memory, rows, r, c), 0);
    }
  }

  std::uint32_t entries = 0, index = 0;
  const auto enter = [&](std::int32_t x0, std::int32_t z0, std::int32_t width, std::int32_t depth) {
    entries += rasterise(record, side, x0, z0, width, depth, index, fill ? 1 : 0);
    // The number advances even when the rectangle covers no cell, which keeps later objects
    // matched to their image records.
    ++index;
  };
  // Piece and floor objects hold their place and size in grid cells counted from the corner, so
  // they need scaling but no shift by hw or hh.
  const auto enter_pieces = [&](std::uint32_t list, std::string_view what) {
    each_linked(memory, record + list, G::kObjNext, kCreateZonePacket, what, [&](std::uint32_t o) {
      enter(wrap_mul(cell, static_cast<std::int32_t>(views::byte_at(memory, o + G::kObjColumn))),
            wrap_mul(cell, static_cast<std::int32_t>(views::byte_at(memory, o + G::kObjRow))),
            wrap_mul(cell, views::sbyte_at(memory, o + G::kObjCellsX)),
            wrap_mul(cell, views::sbyte_at(memory, o + G::kObjCellsZ)));
    });
  };
  enter_pieces(kPieceList, "the piece object list");
  enter_pieces(kFloorList, "the floor object list");

  const std::uint32_t world_objects = views::word_at(memory, record + kWorldObjectCount);
  // With no world objects the region handle is not looked up, so its index check cannot stop the
  // routine.
  if (world_objects != 0) {
    const std::uint32_t region_record = region_record_at(memory, record + kWorldRegion, kCreateZonePacket);
    const std::uint32_t objects = views::word_at(memory, region_record + kRegionObjects);
    const std::uint32_t image = views::word_at(memory, region_record + kRegionImage);
    const std::uint32_t models =
        image + kImageModels + kImageObjectBytes * views::word_at(memory, image + kImageObjectCount);
    for (std::uint32_t j = 0; j < world_objects; ++j) {
      const std::uint32_t object = objects + kObjectRecordBytes * j;
      const std::uint32_t model = views::word_at(memory, models + 4 * j);
      const std::int32_t x_max = views::short_at(memory, model + G::kModelMaxX);
      const std::int32_t x_min = views::short_at(memory, model + G::kModelMinX);
      const std::int32_t z_max = views::short_at(memory, model + G::kModelMaxZ);
      const std::int32_t z_min = views::short_at(memory, model + G::kModelMinZ);
      // Record positions carry 12 fraction bits, while model bounds are whole units. Because z is
      // flipped, the rectangle starts at the model's z_max: with hh 300, object z 100 and bounds
      // -20 to 20, z0 is 180 and the depth 40.
      enter(wrap_add(wrap_add(hw, views::int_at(memory, object + G::kPsxObjectX) >> 12), x_min),
            wrap_sub(hh, wrap_add(views::int_at(memory, object + G::kPsxObjectZ) >> 12, z_max)), x_max - x_min,
            z_max - z_min);
    }
  }

  const std::uint32_t pieces = views::word_at(memory, record + kPieceObjectCount);
  // Start numbers follow from the stored counts, so the record's piece count, which includes floor
  // objects, and its world count must be set before this call, as RegionBuild::measure does.
  index = world_objects + pieces;
  each_linked(memory, record + kStartList, kStartNext, kCreateZonePacket, "the start record list", [&](std::uint32_t start) {
    // A square two cells wide, centred on the point where write_records places the start's object,
    // one cell along x and one back along z.
    enter(wrap_add(hw, views::int_at(memory, start + kStartX)), wrap_sub(hh, views::int_at(memory, start + kStartZ)),
          wrap_mul(2, cell), wrap_mul(2, cell));
  });
  index = world_objects + views::word_at(memory, record + kStartCount) + pieces;
  each_linked(memory, record + kGapList, kGapMemberNext, kCreateZonePacket, "the gap member list", [&](std::uint32_t member) {
    // The higher z edge comes first here too, as z is flipped.
    enter(wrap_add(hw, views::int_at(memory, member + G::kGapX0)), wrap_sub(hh, views::int_at(memory, member + G::kGapZ1)),
          views::int_at(memory, member + G::kGapDX), views::int_at(memory, member + G::kGapDZ));
  });

  // Each covered cell costs one 4-byte entry. An edit build adds none, matching the empty cells it
  // writes.
  const std::uint32_t size = kZoneEmptyPacket + (editing != 0 ? 0 : 4 * entries);
  views::set_word_at(memory, record + kZonePacketSize, size);
  // Returns before the packet address is used, so a counting call may pass 0 for it.
  if (count_only != 0) return size;

  // The length word leaves out the tag and itself, hence size - 8. The bounds follow as x minimum,
  // z minimum, x maximum and z maximum with 12 fraction bits. With cell 100 on a 4 by 6 grid, side
  // is 600, so x runs from -200 to 400 and z from -300 to 300 before scaling.
  const std::int32_t header[] = {static_cast<std::int32_t>(kZoneChunkTag), static_cast<std::int32_t>(size - 8),
                                 wrap_mul(wrap_sub(0, hw), 4096), wrap_mul(wrap_sub(hh, side), 4096),
                                 wrap_mul(wrap_sub(side, hw), 4096), wrap_mul(hh, 4096)};
  for (std::uint32_t k = 0; k < 6; ++k) views::set_word_at(memory, packet + 4 * k, static_cast<std::uint32_t>(header[k]));
  views::set_half_at(memory, packet + 24, kZoneCells);
  views::set_half_at(memory, packet + 26, kZoneCells);
  std::uint32_t at = packet + kZoneHeaderBytes;
  for (std::uint32_t r = 0; r < kZoneCells; ++r) {
    for (std::uint32_t c = 0; c < kZoneCells; ++c) {
      // Without a filled grid there is no row table to read, so the cell address stays 0 and the
      // count 0.
      const std::uint32_t from = fill ? zone_cell(memory, rows, r, c) : 0;
      const std::uint32_t n = fill ? views::byte_at(memory, from) : 0;
      views::set_word_at(memory, at + 8, n);
      for (std::uint32_t e = 0; e < n; ++e) {
        // Entries widen from 16 bits in the grid to 32 in the packet.
        views::set_word_at(memory, at + 12 + 4 * e, views::half_at(memory, from + 2 + 2 * e));
      }
      // A zero word closes the list, and the record grows with it: for 3 entries they sit at 12,
      // 16 and 20, the zero at 24, and the next cell starts 12 bytes later than after an empty
      // one.
      views::set_word_at(memory, at + 12 + 4 * n, 0);
      at += kZoneCellRecordBytes + 4 * n;
    }
  }
  // Both blocks are working space for this call, so rasterise can fill cells only between their
  // allocation and this point.
  if (fill) {
    gen_objs->free_block(grid);
    gen_objs->free_block(rows);
  }
  return size;
}

}  // namespace plankrun::runtime::levelgen
