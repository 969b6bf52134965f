// Piece objects and their output nodes: the fixed node pool of a generated
// park with the editor's budget over it, the park lights of a theme and size,
// the falloff and shade tables, and the fog of a piece's object record.

#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::genobjs {

namespace {

namespace views = core::views;
using namespace layout;

// Retail texts.
constexpr std::uint32_t kInitLog = 0x52AF9C;
constexpr std::uint32_t kNoPool = 0x52AFDC;
constexpr std::uint32_t kPoolExhausted = 0x52AFCC;
constexpr std::uint32_t kReachTooHigh = 0x52AFFC;

// A theme takes five consecutive rows, so theme 2 with size 3 uses row 2 * 5 + 3 = 13.
constexpr std::uint32_t kSizes = 5;  // park sizes per theme in the light table
// One in fixed point with 12 fraction bits; out_init gives every light the direction (0, 4096, 0).
constexpr std::int32_t kUnitNormal = 4096;


}  // namespace

// 0x43FE00 EditorOutModel_Init. At most the eight lights the row and the
// light area hold are taken.
void GenObjs::out_init() {
  // The theme, the size index, the grid dimensions and the cell size must already be in their
  // globals, since the light row and the light positions are worked out from them here.
  auto& memory = bridge.memory;
  const std::uint32_t theme = views::global_word(memory, kTheme);
  const std::uint32_t size = views::global_word(memory, kSizeIndex);
  log(kInitLog);
  const std::uint32_t row = kLightTable + kLightRowBytes * (theme * kSizes + size);
  std::uint32_t lights = views::byte_at(memory, row);
  if (lights > kMaxLights) lights = kMaxLights;
  views::set_global_word(memory, kLightCount, lights);
  views::set_global_word(memory, kShadeSlope, views::word_at(memory, row + 4));
  views::set_global_word(memory, kLightStrength, views::word_at(memory, row + 8));
  views::set_global_word(memory, kFalloffScale, views::word_at(memory, row + 12));
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::int32_t cell = views::global_int(memory, kCellSize);
  for (std::uint32_t i = 0; i < lights; ++i) {
    const auto column = static_cast<std::int32_t>(views::byte_at(memory, row + kLightCells + 2 * i));
    const auto grid_row = static_cast<std::int32_t>(views::byte_at(memory, row + kLightCells + 2 * i + 1));
    const std::uint32_t at = kLightPositions + 12 * i, towards = kLightDirections + 12 * i;
    // Light cells count from the grid's corner while positions are measured from its middle. With
    // a width of 16 and a cell size of 100, column 10 lands at x = (10 - 8) * 100 = 200. The z
    // below is subtracted the other way round, so higher grid rows get smaller z.
    views::set_word_at(memory, at, static_cast<std::uint32_t>(worldkit::wrap_mul(column - (w >> 1), cell)));
    views::set_word_at(memory, at + 4, static_cast<std::uint32_t>(kLightHeight));
    views::set_word_at(memory, at + 8, static_cast<std::uint32_t>(worldkit::wrap_mul(cell, (h >> 1) - grid_row)));
    views::set_word_at(memory, towards, 0);
    views::set_word_at(memory, towards + 4, static_cast<std::uint32_t>(kUnitNormal));
    views::set_word_at(memory, towards + 8, 0);
  }
  // Has to follow the writes of the shade slope and falloff scale above, because both tables are
  // computed from those globals.
  out_build_tables();
  const std::uint32_t pool = alloc_block(kPoolNodes * kNodeBytes, 0, "output node pool", "EditorOutModel_Init");
  views::set_global_word(memory, kNodePoolWord, pool);
  // Marking the area word is enough: node_alloc recognises a free node by it alone and fills in
  // the other fields it needs when it takes the node.
  for (std::uint32_t k = 0; k < kPoolNodes; ++k) {
    views::set_word_at(memory, pool + kNodeBytes * k + kNodeArea, static_cast<std::uint32_t>(kNodeFree));
  }
  views::set_global_word(memory, kNodeCursor, 0);
  views::set_global_word(memory, kNodesTaken, 0);
}

// 0x43FF30 EditorOutModel_BuildTables
void GenObjs::out_build_tables() {
  auto& memory = bridge.memory;
  // Frees the table a previous build left, if its word is not 0, and stores the new address in the
  // same word, so the tables can be rebuilt for another theme or size.
  const auto replace = [&](std::uint32_t word, std::uint32_t bytes, const char* what) {
    const std::uint32_t old = views::global_word(memory, word);
    if (old != 0) free_block(old);
    const std::uint32_t table = alloc_block(bytes, 1, what, "EditorOutModel_BuildTables");
    views::set_global_word(memory, word, table);
    return table;
  };
  const std::uint32_t falloff = replace(kFalloffTableWord, kFalloffEntries, "falloff table");
  const std::int32_t scale = views::global_int(memory, kFalloffScale);
  std::vector<std::uint8_t> bytes(kFalloffEntries);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kFalloffEntries); ++i) {
    // Out_create_data picks a higher index for a nearer light, so bytes rise with i. Entry 1023 is
    // 261888 / 1024 = 255 at any scale, and the scale sets how fast entries fall below it. At
    // scale 20, entry 1000 has t = 46 and gives 244, while entry 500 has t = 1046, goes negative
    // and is stored as 0.
    const std::int32_t t = worldkit::wrap_mul(scale, 1023 - i) / 10;
    const std::int32_t b = static_cast<std::int32_t>(261888u - 256u * static_cast<std::uint32_t>(t)) / 1024;
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b > 0 ? b : 0);
  }
  memory.write(falloff, bytes.data(), bytes.size());

  const std::uint32_t shade = replace(kShadeTableWord, kShadeEntries, "shade table");
  const std::int32_t slope = views::global_int(memory, kShadeSlope);
  bytes.assign(kShadeEntries, 0);
  for (std::int32_t j = 0; j < static_cast<std::int32_t>(kShadeEntries); ++j) {
    // The slope works as a contrast in hundredths around the middle: entry 128 is 128 at any
    // slope, and a slope of 100 maps each j to itself. A slope of 50 turns 0 into 64 and 255 into
    // 191.
    bytes[static_cast<std::size_t>(j)] =
        static_cast<std::uint8_t>(static_cast<std::int32_t>(12800u + static_cast<std::uint32_t>(worldkit::wrap_mul(slope, j - 128))) / 100);
  }
  memory.write(shade, bytes.data(), bytes.size());
}

// 0x440010 EditorOutModel_Cleanup: each block handed back untested.
void GenObjs::out_cleanup() {
  auto& memory = bridge.memory;
  for (const std::uint32_t word : {kFalloffTableWord, kShadeTableWord, kNodePoolWord}) {
    free_block(views::global_word(memory, word));
    // Zeroing the word keeps a later out_build_tables from freeing the same table again and makes
    // node_alloc refuse to work without a pool. Pieces must release their nodes before this, as
    // node addresses point into the freed block.
    views::set_global_word(memory, word, 0);
  }
}

// 0x440060 EditorOutModel_AllocNode. Only a park no editor made exhausts the
// pool (the editor keeps 40 nodes in reserve): the game then stops rather
// than hand out a node twice.
std::uint32_t GenObjs::node_alloc() {
  auto& memory = bridge.memory;
  const std::uint32_t pool = views::global_word(memory, kNodePoolWord);
  if (pool == 0) {
    // Other callers carry on after assert_failed, so it cannot be relied on to stop here; the
    // throw does.
    bridge.services.assert_failed(kNoPool);
    throw RetailFailure("the output node pool is not set up in EditorOutModel_AllocNode");
  }
  std::uint32_t cursor = checked_table_index(views::global_word(memory, kNodeCursor), kPoolNodes,
                                             "the output node pool", "EditorOutModel_AllocNode");
  bool found = false;
  // The search goes round from the cursor, with index 2239 followed by 0, and tests each node at
  // most once, so a full pool ends the loop.
  for (std::uint32_t k = 0; k < kPoolNodes; ++k) {
    if (views::int_at(memory, pool + kNodeBytes * cursor + kNodeArea) == kNodeFree) {
      found = true;
      break;
    }
    cursor = (cursor + 1) % kPoolNodes;
  }
  if (!found) {
    views::set_global_word(memory, kNodeCursor, cursor);
    bridge.services.assert_failed(kPoolExhausted);
    throw RetailFailure("the output node pool has no free node of its 2240 in EditorOutModel_AllocNode");
  }
  views::set_global_word(memory, kNodesTaken, views::global_word(memory, kNodesTaken) + 1);
  const std::uint32_t node = pool + kNodeBytes * cursor;
  // The next search begins just past this node, so it need not step over the one taken now.
  views::set_global_word(memory, kNodeCursor, (cursor + 1) % kPoolNodes);
  // A new node starts visible, which means it covers nothing: for_each_covered_face counts a face
  // as covered only when its node's visible byte is 0.
  views::set_byte_at(memory, node + kNodeVisible, 1);
  views::set_byte_at(memory, node + kNodeFacing, 255);
  views::set_word_at(memory, node + kNodeArea, static_cast<std::uint32_t>(kNodeTaken));
  // Releasing a node leaves its old link in place, so the link is cleared here to end the chain at
  // this node.
  views::set_word_at(memory, node + kNodeNext, 0);
  views::set_word_at(memory, node + kNodeInfo, 0);
  return node;
}

// 0x440170 EditorOutModel_SpareNodes: 2201..2239 taken read as none left;
// the full pool as -40.
std::int32_t GenObjs::node_spare() {
  // The subtraction wraps when more than the budget is taken, and the cast makes it negative
  // again. Node_alloc does not look at this figure, so keeping to the budget is up to callers.
  const std::int32_t spare = static_cast<std::int32_t>(kNodeBudget - views::global_word(bridge.memory, kNodesTaken));
  return spare >= -39 && spare <= -1 ? 0 : spare;
}

// 0x440190 LevelGen_ConstructPieceObject: one node per model info, in order.
std::uint32_t GenObjs::out_construct(std::uint32_t piece, std::uint32_t model, std::uint32_t /*unused*/) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, piece + kObjInModel, model);
  const std::uint32_t data = views::word_at(memory, model + kInData);
  // Head_bytes takes its vertex and normal counts from the piece, not from the model data. The
  // face count is provisional: out_data_size replaces it with the number of faces kept.
  views::set_half_at(memory, piece + kObjVertices, views::half_at(memory, data + kModelVertices));
  views::set_half_at(memory, piece + kObjNormals, views::half_at(memory, data + kModelNormals));
  views::set_half_at(memory, piece + kObjFaces, views::half_at(memory, data + kModelFaces));
  for (std::uint32_t k = 0; k < 16; ++k) views::set_word_at(memory, piece + kObjNeighbours + 4 * k, 0);
  views::set_word_at(memory, piece + kObjNext, 0);
  // This drops any chain the piece had, so nodes it still holds must go through out_release_nodes
  // first or they stay counted as taken.
  views::set_word_at(memory, piece + kObjFirstNode, 0);
  std::uint32_t last = 0;
  BoundedLoop infos("LevelGen_ConstructPieceObject", "the model infos of an input model", kObjectListLimit);
  for (std::uint32_t info = views::word_at(memory, model + kInInfos); info != 0;
       info = views::word_at(memory, info + kInfoNext)) {
    infos.step();
    const std::uint32_t node = node_alloc();
    views::set_word_at(memory, node + kNodeInfo, info);
    // Appending at the end keeps the nodes in the order of the infos. For_each_covered_face
    // advances both lists together, so another order would pair faces with the wrong nodes.
    views::set_word_at(memory, last == 0 ? piece + kObjFirstNode : last + kNodeNext, node);
    last = node;
  }
  const std::uint32_t reach = views::byte_at(memory, model + kInCeiling);
  views::set_byte_at(memory, piece + kObjReach, reach);
  if ((reach & 0x80) != 0) bridge.services.assert_failed(kReachTooHigh);
  views::set_byte_at(memory, piece + kObjLayerPiece,
                     piece_is_special(views::byte_at(memory, model + kInPiece)) ? 1 : 0);
  // Stays 0 until out_create_data stores the address it writes the model data to.
  views::set_word_at(memory, piece + kObjModelData, 0);
  views::set_byte_at(memory, piece + kObjShowNodes, 0);
  views::set_byte_at(memory, piece + kObjRemove, 0);
  views::set_word_at(memory, piece + kObjGapMember, 0);
  views::set_byte_at(memory, piece + kObjState, 1);
  return piece;
}

// 0x440290 EditorOutModel_ReleaseNodes: the nodes' other fields stay.
void GenObjs::out_release_nodes(std::uint32_t piece) {
  auto& memory = bridge.memory;
  BoundedLoop nodes("EditorOutModel_ReleaseNodes", "a piece object's nodes", kObjectListLimit);
  // The head is read again each time because the body unlinks it. The piece ends with no nodes, so
  // a second release does nothing and leaves the taken count right.
  for (std::uint32_t node = views::word_at(memory, piece + kObjFirstNode); node != 0;
       node = views::word_at(memory, piece + kObjFirstNode)) {
    nodes.step();
    views::set_word_at(memory, node + kNodeArea, static_cast<std::uint32_t>(kNodeFree));
    views::set_global_word(memory, kNodesTaken, views::global_word(memory, kNodesTaken) - 1);
    views::set_word_at(memory, piece + kObjFirstNode, views::word_at(memory, node + kNodeNext));
  }
}

// 0x4402D0 EditorOutModel_ShowNodes: the facing stays.
void GenObjs::out_show_nodes(std::uint32_t piece) {
  auto& memory = bridge.memory;
  BoundedLoop nodes("EditorOutModel_ShowNodes", "a piece object's nodes", kObjectListLimit);
  for (std::uint32_t node = views::word_at(memory, piece + kObjFirstNode); node != 0;
       node = views::word_at(memory, node + kNodeNext)) {
    nodes.step();
    // With its nodes visible the piece has no covered faces, so a size that out_data_size worked
    // out with faces dropped no longer holds.
    views::set_byte_at(memory, node + kNodeVisible, 1);
    views::set_word_at(memory, node + kNodeArea, static_cast<std::uint32_t>(kNodeTaken));
  }
}

// 0x441050 EditorOutModel_SetFog: bytes (level / 4, level / 4, level, 0).
void GenObjs::out_set_fog(std::uint32_t piece, bool on, std::int32_t level) {
  auto& memory = bridge.memory;
  // The piece's object record must be set before this call; out_construct does not fill it in.
  const std::uint32_t object = views::word_at(memory, piece + kObjPsxObject);
  views::set_half_at(memory, object + kPsxObjectFogFlag, on ? 1024 : 0);
  // Multiplying by 257 repeats the quarter level in the two low bytes. Level 128 gives 128 * 65536
  // + 32 * 257 = 0x00802020. The top byte stays 0 for levels from 0 to 255.
  const std::uint32_t fog = static_cast<std::uint32_t>(level) * 65536u + static_cast<std::uint32_t>(level >> 2) * 257u;
  views::set_word_at(memory, object + kPsxObjectFog, on ? fog : 0);
}

}  // namespace plankrun::runtime::genobjs
