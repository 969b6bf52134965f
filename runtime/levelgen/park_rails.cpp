// The park's rails: every placed piece's rail polygons turned and moved into
// park space, tagged with the piece's place in the piece list, then merged
// (rings first, then chains) into the level generator record's rail list.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/record_lists.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

// Rebuilds the record's rail list from the piece objects by way of two temporary lists.
// Transformed copies gather in the first, two merge passes carry them through the second, and the
// record takes over the resulting chain. The piece list must be built beforehand, since each
// piece's model, world position and rotation are read from it.
constexpr std::uint32_t kRailsMergedText = 0x52AE60;

}  // namespace

// 0x43E7C0 LevelGen_CreateRails
void LevelGen::create_rails(std::uint32_t record) {
  auto& memory = bridge.memory;
  const std::uint32_t copies = gen_objs->plist_init(gen_objs->new_block(G::kListBytes, "rail list", "LevelGen_CreateRails"));
  const std::uint32_t merged = gen_objs->plist_init(gen_objs->new_block(G::kListBytes, "rail list", "LevelGen_CreateRails"));
  // The old rails go first: the record's list head is overwritten at the end, which would lose
  // them.
  gen_objs->plist_free_all(record + kPolygons);

  std::uint32_t next_index = 0;
  const auto copy_rails = [&](std::uint32_t piece) {
    // Counted before the early return, so pieces without rails use up a number too: if only the
    // first and third have rails, their tags are 0 and 2.
    const std::uint32_t index = next_index++;  // the piece's place in the piece list
    const std::uint32_t model = views::word_at(memory, piece + G::kObjInModel);
    const std::uint32_t rails = model == 0 ? 0 : views::word_at(memory, model + G::kInPolygons);
    if (rails == 0) return;
    BoundedLoop polygons("LevelGen_CreateRails", "a piece model's rail list", kObjectListLimit);
    for (std::uint32_t source = views::word_at(memory, rails + G::kListFirst); source != 0;
         source = views::word_at(memory, source + G::kPolyNext)) {
      polygons.step();
      const std::uint32_t copy = gen_objs->poly_init(gen_objs->new_block(G::kPolyBytes, "rail polygon", "LevelGen_CreateRails"));
      // Several pieces may share one model, so each gets fresh polygons and the model's own list
      // stays linked as it is.
      gen_objs->poly_copy_transformed(copy, source, views::half_at(memory, piece + G::kObjWorldX),
                                      views::half_at(memory, piece + G::kObjWorldY),
                                      views::half_at(memory, piece + G::kObjWorldZ),
                                      views::byte_at(memory, piece + G::kObjRotation), index);
      gen_objs->plist_append(copies, copy);
    }
  };
  each_linked(memory, record + kPieceList, G::kObjNext, "LevelGen_CreateRails", "the piece object list", copy_rails);

  views::set_word_at(memory, merged + G::kListStamp, views::global_word(memory, G::kFrameTick));
  if (views::word_at(memory, copies + G::kListFirst) != 0) {
    gen_objs->plist_merge(merged, copies, 0);
    // The first pass's result becomes the second's input, and clearing the other head leaves an
    // empty list to merge into.
    views::set_word_at(memory, copies + G::kListFirst, views::word_at(memory, merged + G::kListFirst));
    views::set_word_at(memory, merged + G::kListFirst, 0);
    gen_objs->plist_merge(merged, copies, 1);
  }
  views::set_word_at(memory, record + kPolygons, views::word_at(memory, merged + G::kListFirst));
  // The record now holds these polygons, so the temporary list lets go of them before its block is
  // deleted.
  views::set_word_at(memory, merged + G::kListFirst, 0);
  gen_objs->delete_block(merged);
  gen_objs->delete_block(copies);
  log(kRailsMergedText);
}

}  // namespace plankrun::runtime::levelgen
