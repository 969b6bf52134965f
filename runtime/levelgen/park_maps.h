#pragma once
// Addresses in the park's grid-shaped tables (the park grid, the floor table,
// the piece map and the floor object map: a row table of H row addresses,
// each row W cells of a fixed size), the input model of a placed piece, the
// filling of a marker slot and the assertions of entering a piece.

#include <cstdint>
#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"

namespace plankrun::runtime::levelgen {

// Retail assertion texts of entering a piece into the piece map.
inline constexpr std::uint32_t kFootprintOutside = 0x52AB94;  // a footprint cell outside the grid
inline constexpr std::uint32_t kPieceMapTaken = 0x52AB70;     // a piece map word already set
inline constexpr std::uint32_t kSeventhMarker = 0x52AB54;     // no repeatable marker slot left

// The cell of (row z, column x) under a row table; the cell must be inside the grid.
inline std::uint32_t table_cell(const flat_memory::RetailMemory& memory, std::uint32_t rows, std::int32_t z,
                                std::int32_t x, std::uint32_t cell_bytes) {
  return core::views::word_at(memory, rows + 4 * static_cast<std::uint32_t>(z)) +
         cell_bytes * static_cast<std::uint32_t>(x);
}

// The word of a layer in a piece map or floor object map cell.
inline std::uint32_t map_layer_word(const flat_memory::RetailMemory& memory, std::uint32_t rows, std::int32_t z,
                                    std::int32_t x, std::uint32_t layer) {
  return table_cell(memory, rows, z, x, layout::kMapCellBytes) + 4 * layer;
}

// The record's input model of a piece id; an id past the input models stops
// `routine` with the index fault.
inline std::uint32_t input_model_of(std::uint32_t record, std::uint32_t id, std::string_view routine) {
  return record + layout::kInputModels +
         genobjs::layout::kInModelBytes * checked_table_index(id, layout::kInputModelSlots, "the input models", routine);
}

// Marker slot `slot` of the record taken by a marker piece at the place,
// looking the way its rotation turns it.
inline void take_marker_slot(flat_memory::RetailMemory& memory, std::uint32_t record, std::uint32_t slot,
                             std::int32_t column, std::int32_t row, std::int32_t layer, std::uint32_t rotation) {
  namespace views = core::views;
  using namespace layout;
  const std::uint32_t at = record + kMarkerSlots + kMarkerSlotBytes * slot;
  views::set_byte_at(memory, at + kMarkerUsed, 1);
  views::set_word_at(memory, at + kMarkerColumn, static_cast<std::uint32_t>(column));
  views::set_word_at(memory, at + kMarkerRow, static_cast<std::uint32_t>(row));
  views::set_word_at(memory, at + kMarkerLayer, static_cast<std::uint32_t>(layer));
  views::set_word_at(memory, at + kMarkerDirection, (rotation - 1) & 3);
}

}  // namespace plankrun::runtime::levelgen
