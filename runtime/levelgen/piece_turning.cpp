// A piece's footprint and origin offsets under its rotation.

#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
using namespace genobjs::layout;

// Per rotation: the input model fields of the x and z offsets, and whether
// width and depth swap.
struct Turn {
  std::uint32_t x_offset, z_offset;
  bool swapped;
};
constexpr Turn kTurns[4] = {
    {kInLowX, kInHighZ, false}, {kInHighZ, kInHighX, true}, {kInHighX, kInLowZ, false}, {kInLowZ, kInLowX, true}};

}  // namespace

void LevelGen::turn_piece(std::uint32_t piece, std::uint32_t model, std::uint32_t rotation, std::int32_t& x_offset,
                          std::int32_t& z_offset) {
  if (rotation > 3) return;
  auto& memory = bridge.memory;
  const Turn& turn = kTurns[rotation];
  x_offset = static_cast<std::int16_t>(views::half_at(memory, model + turn.x_offset));
  z_offset = static_cast<std::int16_t>(views::half_at(memory, model + turn.z_offset));
  const std::uint32_t width = views::byte_at(memory, model + kInCellsX), depth = views::byte_at(memory, model + kInCellsZ);
  views::set_byte_at(memory, piece + kObjCellsX, turn.swapped ? depth : width);
  views::set_byte_at(memory, piece + kObjCellsZ, turn.swapped ? width : depth);
}

}  // namespace plankrun::runtime::levelgen
