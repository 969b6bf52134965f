// RenderKit's zone blockmap: one row of the runtime blockmap grid filled
// from a level's blockmap data, its bounds, grid size and for every cell
// the list of the level's 76-byte records in it, relocated in place from
// record indices to guest addresses. The collision queries read the grid.

#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/region_records.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

constexpr char kLoadZoneBlockmap[] = "M3D_LoadZoneBlockmap";
constexpr std::uint32_t kZoneNotZero = 0x533E80, kTooManyColumns = 0x533E68, kTooManyRows = 0x533E50;

constexpr std::uint32_t kGrid = 0x567F80, kRowSize = 1632;
constexpr std::uint32_t kLoadedWord = 0, kBounds = 4, kCellSize = 20, kColumns = 28, kRows = 30, kCells = 32;
constexpr std::uint32_t kColumnStride = 80, kRowStride = 4;
constexpr std::int32_t kMostCells = 20;  // columns and rows of the cell table

constexpr std::uint32_t kDataCounts = 16, kDataCells = 20;
constexpr std::uint32_t kCellCount = 8, kCellEntries = 12, kCellFixed = 16;
constexpr std::uint32_t kEnvironmentRegions = 0x537C80;
constexpr std::uint32_t kRecordSize = 76;

}  // namespace

// 0x4667E0 M3D_LoadZoneBlockmap
// The grid holds only the row of zone 0, and its cell table 20 x 20 cells:
// past either, the assertion is reported and the load stops with the
// runtime error instead of writing past the grid.
void RenderKit::load_zone_blockmap(std::uint32_t zone, std::uint32_t data) {
  auto& memory = bridge.memory;
  if (zone != 0) {
    bridge.services.assert_failed(kZoneNotZero);
    throw RetailFailure("zone " + std::to_string(zone) + " has no row in the blockmap grid in " + kLoadZoneBlockmap);
  }
  const std::uint32_t row = kGrid + kRowSize * zone;
  for (std::uint32_t i = 0; i < 4; ++i) {
    guest::write_scalar(memory, row + kBounds + 4 * i, fields::u32_at(memory, data + 4 * i));
  }
  const std::uint32_t counts = fields::u32_at(memory, data + kDataCounts);
  guest::write_scalar(memory, row + kColumns, static_cast<std::uint16_t>(counts));
  guest::write_scalar(memory, row + kRows, static_cast<std::uint16_t>(counts >> 16));
  guest::write_scalar(memory, row + kLoadedWord, std::uint32_t{1});
  const std::int32_t columns = fields::i16_at(memory, row + kColumns);
  const std::int32_t rows = fields::i16_at(memory, row + kRows);
  const auto extent = static_cast<std::int32_t>(fields::u32_at(memory, row + kBounds + 8) -
                                                fields::u32_at(memory, row + kBounds));
  fields::set_i32_at(memory, row + kCellSize, checked_divide(extent, columns, kLoadZoneBlockmap));

  if (columns > kMostCells) bridge.services.assert_failed(kTooManyColumns);
  if (rows > kMostCells) bridge.services.assert_failed(kTooManyRows);
  if (columns > kMostCells || rows > kMostCells) {
    throw RetailFailure("a blockmap of " + std::to_string(columns) + " x " + std::to_string(rows) +
                        " cells is past the 20 x 20 cells of the grid in " + kLoadZoneBlockmap);
  }

  const std::uint32_t region = fields::u32_at(memory, kEnvironmentRegions + 4 * zone);
  const std::uint32_t base = fields::u32_at(memory, regions::record(region) + regions::kObjectBase);
  std::uint32_t cell = data + kDataCells;
  for (std::int32_t y = 0; y < rows; ++y) {
    for (std::int32_t x = 0; x < columns; ++x) {
      const std::int32_t n = fields::i32_at(memory, cell + kCellCount);
      const std::uint32_t entries = cell + kCellEntries;
      guest::write_scalar(memory,
                          row + kCells + kColumnStride * static_cast<std::uint32_t>(x) +
                              kRowStride * static_cast<std::uint32_t>(y),
                          entries);
      const std::uint32_t used = n > 0 ? static_cast<std::uint32_t>(n) : 0;
      for (std::uint32_t e = 0; e < used; ++e) {
        const std::uint32_t at = entries + 4 * e;
        guest::write_scalar(memory, at, base + kRecordSize * fields::u32_at(memory, at));
      }
      cell += kCellFixed + 4 * used;
    }
  }
}

}  // namespace plankrun::runtime::renderkit
