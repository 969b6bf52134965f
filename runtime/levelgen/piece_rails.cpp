// The rail lines of a theme's piece models, read from its trigger file: each
// rail starts at a rail node whose last trick-node link carries the key of a
// model, and becomes one polygon of that model's polygon list, its points
// relative to the model's position.

#include <algorithm>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/source_region.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

// Retail texts.
constexpr std::uint32_t kNoModelForKey = 0x52AC3C, kNoPolygon = 0x52AC2C;

// Retail routines reached by address.
constexpr std::uint32_t kFindTrailingTables = 0x4B20F0;  // PSX_FindTrailingTables
constexpr std::uint32_t kLoadTriggers = 0x4C5130;        // TRG_LoadFile
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;  // TRG_DecodeNodePosition
constexpr std::uint32_t kDeleteTriggers = 0x4C5100;      // Trig_DeleteTrigFile
constexpr std::uint32_t kIsRailNode = 0x4AA040;          // Rail_IsRailNode
constexpr std::uint32_t kNumLinks = 0x4AA1C0;            // Rail_NumLinks
constexpr std::uint32_t kGetLink = 0x4AA090;             // Rail_GetLink
constexpr std::uint32_t kNextNode = 0x4AA220;            // Rail_NextNode

std::uint32_t low16(std::uint32_t v) { return v & 0xFFFF; }

}  // namespace

// 0x43BCD0 LevelGen_LoadRails. A link naming no node of the file is passed
// over, and a rail whose successors never come back to it nor end is ended
// as an open chain once it has as many points as the file has nodes.
void LevelGen::load_rails(std::uint32_t record, std::uint32_t name) {
  auto& memory = bridge.memory;
  const std::uint32_t region = source_region_record(memory, record, "LevelGen_LoadRails");
  const std::uint32_t keys = engine_value(kFindTrailingTables, {views::word_at(memory, region + kRegionImage)});
  const std::uint32_t models = keys == 0 ? 0 : std::min(views::word_at(memory, record + kInputModelCount), kTableLimit);
  engine(kLoadTriggers, {name});
  const std::uint32_t count = views::global_word(memory, kTrgNodeCount);
  const std::uint32_t nodes = views::global_word(memory, kTrgNodeTable);

  for (std::uint32_t i = 0; i < count; ++i) {
    if (engine_value(kIsRailNode, {i}) == 0) continue;
    std::uint32_t trick = 0;  // the last trick node linked, 0 none
    const std::uint32_t links = engine_value(kNumLinks, {i});
    for (std::uint32_t j = 0; j < links; ++j) {
      const std::uint32_t l = low16(engine_value(kGetLink, {i, j}));
      if (l >= count) continue;
      const std::uint32_t node = views::word_at(memory, nodes + 4 * l);
      if (views::short_at(memory, node) == static_cast<std::int32_t>(kTrgRailNodeType)) trick = node;
    }
    if (trick == 0) continue;
    const std::uint32_t key = views::word_at(memory, (trick + 4 + 2 * views::half_at(memory, trick + 2) + 3) & ~3u);
    std::uint32_t e = 0;
    while (e < models && views::word_at(memory, keys + 4 * e) != key) ++e;
    if (e == models) {
      bridge.services.assert_failed(kNoModelForKey);
      continue;
    }
    const std::uint32_t model = record + kInputModels + G::kInModelBytes * e;
    const std::uint32_t list = views::word_at(memory, model + G::kInPolygons);
    const std::uint32_t poly = list == 0 ? 0 : gen_objs->plist_new(list);
    const std::int32_t origin[3] = {views::short_at(memory, model + G::kInPosition),
                                    views::short_at(memory, model + G::kInPosition + 2),
                                    views::short_at(memory, model + G::kInPosition + 4)};
    std::uint32_t c = i;
    for (std::uint32_t steps = 1;; ++steps) {
      const std::uint32_t after = engine_value(kDecodeNodePosition, {kNodePosition, c});
      std::uint32_t point = 0;
      if (poly != 0) {
        point = gen_objs->new_block(G::kPointBytes, "rail point", "LevelGen_LoadRails");
        gen_objs->point_init(point);
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
          const std::int32_t whole = static_cast<std::int16_t>(views::word_at(memory, kNodePosition + 4 * axis) >> 12);
          views::set_half_at(memory, point + 2 * axis, static_cast<std::uint32_t>(whole - origin[axis]));
        }
        views::set_word_at(memory, point + G::kPointAttribute, views::half_at(memory, after));
      }
      const std::uint32_t next = engine_value(kNextNode, {c});
      if (poly == 0) {
        bridge.services.assert_failed(kNoPolygon);
        break;
      }
      gen_objs->poly_append(poly, point, low16(next) == i ? 1 : 0);
      if (low16(next) == 0 || low16(next) == i || steps >= count) break;
      c = next;
    }
    if (poly != 0) gen_objs->poly_fix_winding(poly);
  }
  engine(kDeleteTriggers);
}

}  // namespace plankrun::runtime::levelgen
