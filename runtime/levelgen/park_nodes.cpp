// The park's trigger node graph: writer records for the starts, the
// repeatable markers, every rail point, the pieces, the gap members and the
// start records, chained in that order (a record's place in the chain is its
// node number), sized, written into one trigger image and installed where a
// loaded trigger file would be; and the park gap definitions the gap members
// name.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/record_lists.h"
#include "runtime/pcplatform/menu_mouse_globals.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

constexpr std::uint32_t kOpenRingText = 0x52AE78;  // a closed rail whose last point has no next point

constexpr std::uint32_t kClassNew = 0x466B70;  // CClass_OpNew
constexpr std::uint32_t kLinkSetEnds = 0x4C8A80;  // TrgLink_SetEnds

// The writer record classes: size, constructor and virtual table.
struct RecordClass {
  std::uint32_t bytes;
  std::uint32_t construct;
  std::uint32_t vtable;
};
constexpr RecordClass kNode{44, 0x4C8870, 0x5198A0};      // a restart node
constexpr RecordClass kLink{32, 0x4C8A20, 0x5198AC};      // a rail point
constexpr RecordClass kCommandC{20, 0x4C8C30, 0x5198C4};  // a piece
constexpr RecordClass kCommandE{28, 0x4C8CD0, 0x5198D0};  // a gap member
constexpr RecordClass kCommandF{24, 0x4C8DA0, 0x5198DC};  // a start record
constexpr RecordClass kEnd{16, 0x4C8BD0, 0x5198B8};

// Virtual table slots of the writer records.
constexpr std::uint32_t kDeleteSlot = 0, kSizeSlot = 1, kWriteSlot = 2;
constexpr std::uint32_t kRecordNext = 4;
constexpr std::uint32_t kStartObjectNumber = 12;  // start record: its object number

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kGapNameLimit = 26;  // the 27-byte name field holds its NUL

// The chain of writer records from the record's head word.
class NodeChain {
 public:
  NodeChain(flat_memory::RetailMemory& memory, std::uint32_t head_word) : memory_(memory), head_word_(head_word) {
    views::set_word_at(memory_, head_word_, 0);
  }
  // Chains the record; its node number.
  std::uint32_t add(std::uint32_t record) {
    if (tail_ == 0) {
      views::set_word_at(memory_, head_word_, record);
    } else {
      views::set_word_at(memory_, tail_ + kRecordNext, record);
    }
    tail_ = record;
    return count_++;
  }
  std::uint32_t count() const { return count_; }

 private:
  flat_memory::RetailMemory& memory_;
  std::uint32_t head_word_;
  std::uint32_t tail_ = 0;
  std::uint32_t count_ = 0;
};

// A rail point and its link record.
struct RailLink {
  std::uint32_t point;
  std::uint32_t link;
};
struct RailLinks {
  bool closed;
  std::vector<RailLink> points;
};

// The points of a polygon in order, up to the one that ends it or leads back to its head.
template <typename Visit>
void each_point(flat_memory::RetailMemory& memory, std::uint32_t poly, Visit visit) {
  const std::uint32_t head = views::word_at(memory, poly + G::kPolyHead);
  BoundedLoop walk("LevelGen_BuildNodes", "a rail polygon's points", kObjectListLimit);
  for (std::uint32_t p = head; p != 0;) {
    walk.step();
    visit(p);
    p = views::word_at(memory, p + G::kPointNext);
    if (p == head) break;
  }
}

}  // namespace

// 0x43E980 LevelGen_BuildNodes. A writer record the heap cannot supply ends
// the build with a line naming it: without it the node numbers the other
// records carry would be wrong.
void LevelGen::build_nodes(std::uint32_t record) {
  auto& memory = bridge.memory;
  const auto make = [&](const RecordClass& kind, std::vector<std::uint32_t> words) {
    const std::uint32_t block = engine_value(kClassNew, {kind.bytes});
    if (block == 0) {
      throw RetailFailure("the retail heap has no room for a " + std::to_string(kind.bytes) +
                          "-byte trigger writer record in LevelGen_BuildNodes");
    }
    bridge.thiscall(kind.construct, block, std::move(words));
    views::set_word_at(memory, block, kind.vtable);
    return block;
  };

  gen_objs->model_info_free_all();
  const std::uint32_t models = std::min(views::word_at(memory, record + kInputModelCount), kInputModelSlots);
  for (std::uint32_t k = 0; k < models; ++k) gen_objs->in_destruct(record + kInputModels + G::kInModelBytes * k);

  const auto slot = [&](std::uint32_t k) { return record + kMarkerSlots + kMarkerSlotBytes * k; };
  const auto used = [&](std::uint32_t k) { return views::byte_at(memory, slot(k) + kMarkerUsed) != 0; };
  bool repeat_used = false;
  for (std::uint32_t k = kUniqueMarkers; k < kMarkerSlotCount; ++k) repeat_used = repeat_used || used(k);
  const bool single_start = views::byte_at(memory, record + kPlayBuild) != 0 &&
                            views::global_word(memory, kGameMode) == 7 && repeat_used && !used(0);
  const std::uint32_t sky = views::word_at(memory, kSkyTable + kSkyRowBytes * views::global_word(memory, kTheme) +
                                                       kSkyColourWord);
  views::set_global_word(memory, kSkyColour, sky);

  NodeChain chain(memory, record + kTriggerWord);
  const auto marker_node = [&](std::uint32_t k, std::uint32_t player, std::uint32_t restart) {
    const std::uint32_t s = slot(k);
    chain.add(make(kNode, {views::word_at(memory, s + kMarkerColumn), views::word_at(memory, s + kMarkerLayer),
                           views::word_at(memory, s + kMarkerRow), views::word_at(memory, s + kMarkerDirection),
                           player, restart, sky}));
  };

  // Starts: the unique markers, or the park centre on top of what stands there.
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  for (std::uint32_t k = single_start ? 1 : 0; k < kUniqueMarkers; ++k) {
    if (used(k)) {
      marker_node(k, k, kNone);
      continue;
    }
    const std::int32_t cx = (w >> 1) + 2 * static_cast<std::int32_t>(k), cz = h >> 1;
    std::uint32_t top = 0;
    if (cx >= 0 && cx < w && cz >= 0 && cz < h) {  // a cell outside the grid is empty
      const std::uint32_t cell = views::word_at(memory, views::word_at(memory, record + kPieceMap) + 4 * cz) +
                                 kMapCellBytes * static_cast<std::uint32_t>(cx);
      for (std::uint32_t layer = kPieceMapLayers; layer-- > 0 && top == 0;) top = views::word_at(memory, cell + 4 * layer);
    }
    std::int32_t y = 5;
    if (top != 0) {
      const std::uint32_t piece = views::byte_at(memory, views::word_at(memory, top + G::kObjInModel) + G::kInPiece);
      const std::int32_t layer = static_cast<std::int32_t>(views::byte_at(memory, top + G::kObjLayer));
      const bool stands_on = piece == views::global_word(memory, kTopStartPieceA) ||
                             piece == views::global_word(memory, kTopStartPieceB);
      y = stands_on ? layer + views::sbyte_at(memory, top + G::kObjReach) + 1 : layer + 5;
    }
    chain.add(make(kNode, {static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(cz),
                           1, k, kNone, sky}));
  }
  for (std::uint32_t j = 0; j < kRepeatMarkerSlots; ++j) {
    if (used(kUniqueMarkers + j)) marker_node(kUniqueMarkers + j, 0, j);
  }

  // A link per rail point.
  std::vector<RailLinks> rails;
  const std::uint32_t first_link = chain.count();
  BoundedLoop polygons("LevelGen_BuildNodes", "the rail list", kObjectListLimit);
  for (std::uint32_t poly = views::word_at(memory, record + kPolygons); poly != 0;
       poly = views::word_at(memory, poly + G::kPolyNext)) {
    polygons.step();
    RailLinks& rail = rails.emplace_back(RailLinks{views::byte_at(memory, poly + G::kPolyClosed) != 0, {}});
    each_point(memory, poly, [&](std::uint32_t p) {
      const std::uint32_t link = make(kLink, {p});
      chain.add(link);
      rail.points.push_back({p, link});
    });
  }

  // Link ends: along the rail, and to a piece command at the first point of each owner's run.
  std::uint32_t n = first_link;
  for (const RailLinks& rail : rails) {
    const std::uint32_t ring_start = n;
    std::uint32_t previous_owner = kNone;
    for (std::size_t i = 0; i < rail.points.size(); ++i, ++n) {
      const std::uint32_t p = rail.points[i].point;
      const std::uint32_t owner = views::word_at(memory, p + G::kPointOwner);
      std::uint32_t b = kNone;
      if (owner != previous_owner) b = chain.add(make(kCommandC, {owner + 1}));
      previous_owner = owner;
      const bool has_next = views::word_at(memory, p + G::kPointNext) != 0;
      std::uint32_t a = has_next ? n + 1 : kNone;
      if (rail.closed && i + 1 == rail.points.size()) {
        if (!has_next) bridge.services.assert_failed(kOpenRingText);
        a = ring_start;
      }
      bridge.thiscall(kLinkSetEnds, rail.points[i].link, {a, b});
    }
  }

  // The pieces, the gap members with their definitions, the start records and the end.
  std::uint32_t position = 1;
  each_linked(memory, record + kPieceList, G::kObjNext, "LevelGen_BuildNodes", "the piece object list",
              [&](std::uint32_t) { chain.add(make(kCommandC, {position++})); });
  each_linked(memory, record + kGapList, G::kGapNext, "LevelGen_BuildNodes", "the gap member list", [&](std::uint32_t m) {
    const std::uint32_t gap = views::word_at(memory, m + G::kGapIndex);
    const std::uint32_t partner = views::word_at(memory, m + G::kGapOther);
    chain.add(make(kCommandE, {views::word_at(memory, m + G::kGapModelNumber),
                               views::word_at(memory, partner + G::kGapModelNumber), gap + kGapKeyBase}));
    if (views::byte_at(memory, m + G::kGapFirstEnd) == 0) return;
    const std::uint32_t g = checked_table_index(gap, kParkGaps, "the park gap definitions", "LevelGen_BuildNodes");
    const std::uint32_t source = views::global_word(memory, kGapRecords) + kParkGapBytes * g;
    const std::uint32_t definition = kGapDefinitions + kGapDefinitionBytes * g;
    views::set_half_at(memory, definition + kGapDefinitionState, views::byte_at(memory, source + kParkGapState));
    const std::uint32_t value = views::word_at(memory, source + kParkGapValue);
    views::set_half_at(memory, definition + kGapDefinitionValue, views::word_at(memory, kGapValues + 4 * value));
    put_string(definition + kGapDefinitionName, "[" + pcplatform::menumouse::text_up_to(memory, source + kParkGapName, kGapNameLimit) + "]");
  });
  each_linked(memory, record + kStartList, kStartNext, "LevelGen_BuildNodes", "the start record list", [&](std::uint32_t s) {
    chain.add(make(kCommandF, {0, views::word_at(memory, s + kStartObjectNumber)}));
  });
  chain.add(make(kEnd, {}));

  // Size, write and install the image.
  const std::uint32_t count = chain.count();
  const auto each_record = [&](auto visit) {
    std::uint32_t r = views::word_at(memory, record + kTriggerWord);
    for (std::uint32_t k = 0; k < count && r != 0; ++k) {
      const std::uint32_t next = views::word_at(memory, r + kRecordNext);  // read before a delete
      visit(r);
      r = next;
    }
  };
  std::uint32_t size = 0;
  views::set_global_word(memory, kTrgNodeCount, 0);
  each_record([&](std::uint32_t r) {
    size += bridge.virtual_call(r, kSizeSlot);
    views::set_global_word(memory, kTrgNodeCount, views::global_word(memory, kTrgNodeCount) + 1);
  });
  const std::uint32_t image =
      gen_objs->alloc_block(kTrgHeaderBytes + 4 * count + size, 1, "trigger image", "LevelGen_BuildNodes");
  views::set_global_word(memory, kTrgBlock, image);
  views::set_word_at(memory, image, kTrgMagic);
  views::set_word_at(memory, image + 4, kTrgVersion);
  views::set_half_at(memory, image + 8, count);
  const std::uint32_t table = image + kTrgHeaderBytes;
  views::set_global_word(memory, kTrgNodeTable, table);
  std::uint32_t out = table + 4 * count, i = 0;
  each_record([&](std::uint32_t r) {
    views::set_word_at(memory, table + 4 * i++, out);
    out += bridge.virtual_call(r, kWriteSlot, {out});
  });
  views::set_global_word(memory, kTrgWordA, 0);
  views::set_global_word(memory, kTrgWordB, 0);
  views::set_global_word(memory, kSelectedRestart, 0);
  each_record([&](std::uint32_t r) { bridge.virtual_call(r, kDeleteSlot, {1}); });
}

}  // namespace plankrun::runtime::levelgen
