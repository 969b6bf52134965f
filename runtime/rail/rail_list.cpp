// The rail list: rail creation from the level's rail nodes (with the break
// probes of custom parks), rail state, and destruction.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/rail/rail_layout.h"
#include "runtime/skaterkit/fixed_unit.h"

namespace plankrun::runtime::rail {

namespace {

namespace views = core::views;
using namespace layout;
using Point = std::array<std::int32_t, 3>;

constexpr std::uint64_t kNodeWalkLimit = 0x10000;  // node indices are 16-bit
constexpr std::int32_t kTenUnits = 40960;          // 10 world units in Q12; y grows downward

std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t times(std::int32_t a, std::int32_t k) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(k));
}

// A sideways offset of the segment direction d: (d.z k, -(d.x k)) in x and z.
struct Side {
  std::int32_t x, z;
};
Side side(const Point& d, std::int32_t k) { return {times(d[2], k), sub(0, times(d[0], k))}; }

Point at(const Point& q, Side s, std::int32_t sign, std::int32_t dy) {
  return {sign > 0 ? add(q[0], s.x) : sub(q[0], s.x), add(q[1], dy), sign > 0 ? add(q[2], s.z) : sub(q[2], s.z)};
}

}  // namespace

// Custom parks only: whether a wall or a gap crosses the rail a quarter of
// the way along the segment P-R. Three probes across and beside the rail.
bool RailKit::rail_break(const Point& p, const Point& r) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kDirection + 4 * i, 0);
  views::set_word_at(memory, kDirection, static_cast<std::uint32_t>(sub(r[0], p[0])));
  views::set_word_at(memory, kDirection + 8, static_cast<std::uint32_t>(sub(r[2], p[2])));
  skaterkit::normalize_fixed12(memory, math, kDirection);
  const Point d = {views::int_at(memory, kDirection), 0, views::int_at(memory, kDirection + 8)};
  Point q{};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t half = add(p[i], r[i]) / 2;
    q[i] = add(p[i], sub(half, p[i]) / 2);
  }
  const auto hit = [&](const Point& from, const Point& to) { return query_line(from, to, kProbeLine) != 0; };
  const Side d10 = side(d, 10), d20 = side(d, 20), d40 = side(d, 40);

  // Across the rail, ten units above it.
  const Point above_a = at(q, d10, 1, -kTenUnits), above_b = at(q, d10, -1, -kTenUnits);
  if (hit(above_a, above_b) || hit(above_b, above_a)) return true;
  // Down both sides: ground on either side.
  const Point left = at(q, d20, -1, -kTenUnits), right = at(q, d20, 1, -kTenUnits);
  const bool left_hit = hit(left, {left[0], add(q[1], 2 * kTenUnits), left[2]});
  const bool right_hit = hit(right, {right[0], add(q[1], 2 * kTenUnits), right[2]});
  if (left_hit && right_hit) return true;
  // Across the rail, ten units below it: nothing there either way.
  const Point below_a = at(q, d40, 1, kTenUnits), below_b = at(q, d40, -1, kTenUnits);
  if (hit(below_a, below_b)) return false;
  return !hit(below_b, below_a);
}

// 0x4AA8C0 Rail_CreateRuntimeRecord
// Links the rail in at the head and walks its nodes from the start, taking
// each into the rail (type 11) and growing the box, until the rail ends,
// comes back round to its start, or, in a custom park, meets a break.
std::uint32_t RailKit::create_runtime_record(std::uint32_t rail, std::uint32_t start) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 6; ++i) views::set_word_at(memory, rail + kBoxMin + 4 * i, 0);
  views::set_word_at(memory, rail, kRailTable);
  const std::uint32_t head = views::global_word(memory, kRailHead);
  if (head != 0) views::set_word_at(memory, head + kPrevious, rail);
  views::set_word_at(memory, rail + kNext, head);
  views::set_word_at(memory, rail + kPrevious, 0);
  views::set_global_word(memory, kRailHead, rail);

  const auto count = static_cast<std::int32_t>(node_count());
  const auto signed_start = static_cast<std::int32_t>(start);
  if (signed_start < 0 || signed_start >= count) bridge.services.assert_failed(kStartRangeAssert);
  if ((node_type(start) & ~1u) != kFreeRailNode) bridge.services.assert_failed(kStartTypeAssert);

  views::set_half_at(memory, rail + kStart, start);
  const std::uint32_t first = views::half_at(memory, rail + kStart);
  views::set_byte_at(memory, rail + kType, read_trigger_word(start) & 0xF);
  views::set_byte_at(memory, rail + kState, (read_trigger_word(first) & 0x40) == 0 ? 1 : 0);
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, rail + kBoxMin + 4 * i, 0x7FFFFFFF);
    views::set_word_at(memory, rail + kBoxMax + 4 * i, 0x80000000);
  }
  views::set_half_at(memory, node_address(first), kTakenRailNode);

  const bool custom = views::global_byte(memory, kCustomLevel) != 0;
  BoundedLoop walk("Rail_CreateRuntimeRecord", "the rail walk", kNodeWalkLimit);
  std::uint32_t current = first;
  for (;;) {
    walk.step();
    const Point p = decode_position(current);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t low = rail + kBoxMin + 4 * i, high = rail + kBoxMax + 4 * i;
      if (p[i] < views::int_at(memory, low)) views::set_word_at(memory, low, static_cast<std::uint32_t>(p[i]));
      if (p[i] > views::int_at(memory, high)) views::set_word_at(memory, high, static_cast<std::uint32_t>(p[i]));
    }
    const std::uint32_t next = next_node(current) & 0xFFFF;
    if (next == 0) return rail;
    const Point from = decode_position(current);
    const Point to = decode_position(next);
    views::set_global_word(memory, kCollisionSwitchA, 1);
    views::set_global_word(memory, kCollisionSwitchB, 1);
    const bool broken = custom && rail_break(from, to);
    views::set_global_word(memory, kCollisionSwitchA, 0);
    if (broken) {
      // The next node starts a rail from now on; a word of 0xFFFF has no
      // flags to mark, and the rail still ends here.
      const std::uint32_t flags = flags_pointer(next);
      if (flags != 0) views::set_byte_at(memory, flags + 1, views::byte_at(memory, flags + 1) | 0x80);
      return rail;
    }
    views::set_half_at(memory, node_address(next), kTakenRailNode);
    next_node(next);
    if (next == first) return rail;
    current = next;
  }
}

// 0x4AA5D0 Rail_CreateRails
// Frees every rail node, then makes one rail from each rail node still free
// when the loop reaches it, started at the front of its chain.
void RailKit::create_rails() {
  auto& memory = bridge.memory;
  const auto count = static_cast<std::int32_t>(node_count());
  if (count < 1) bridge.services.assert_failed(kNoNodesAssert);
  flush_cache();
  if ((node_type(0) & ~1u) == kFreeRailNode) bridge.services.assert_failed(kNodeZeroAssert);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto node = static_cast<std::uint32_t>(i);
    if ((node_type(node) & ~1u) == kFreeRailNode) views::set_half_at(memory, node_address(node), kFreeRailNode);
  }
  setup_lookup();
  std::uint32_t entry = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto node = static_cast<std::uint32_t>(i);
    const bool rail_node = is_rail_node(node) != 0;
    if (rail_node && node_type(node) == kFreeRailNode) {
      const std::uint32_t start = rail_start(node, entry);
      const std::uint32_t rail = bridge.engine_value(kClassNew, {kRailSize});
      if (rail != 0) create_runtime_record(rail, start);
    }
    if (rail_node) ++entry;
  }
  bridge.engine(kMemDelete, {views::global_word(memory, kLookupBlock)});
}

// 0x4AA3C0 Rail_SetState
// The rail whose walk from its start reaches the node; the walk stops at the
// rail's end or on coming back round to the start.
void RailKit::set_state(std::uint32_t node, std::uint32_t state) {
  auto& memory = bridge.memory;
  BoundedLoop rails("Rail_SetState", "the rail list", kObjectListLimit);
  for (std::uint32_t rail = views::global_word(memory, kRailHead); rail != 0;
       rail = views::word_at(memory, rail + kNext)) {
    rails.step();
    const auto start = static_cast<std::uint32_t>(static_cast<std::int16_t>(views::half_at(memory, rail + kStart)));
    BoundedLoop walk("Rail_SetState", "the rail walk", kNodeWalkLimit);
    for (std::uint32_t current = start;;) {
      walk.step();
      if (node == current) {
        views::set_byte_at(memory, rail + kState, state & 0xFF);
        return;
      }
      if (num_links(current) == 0) break;
      const std::uint32_t next = next_node(current);
      if (next == 0 || next == start) break;
      current = next;
    }
  }
}

// 0x4AA410 Rail_ClearState
void RailKit::clear_state(std::uint32_t node) { set_state(node, 0); }

// 0x4AA420 Rail_ActivateNode
void RailKit::activate_node(std::uint32_t node) { set_state(node, 1); }

// 0x4AAF30 CRail_destroy
void RailKit::crail_destroy(std::uint32_t rail) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, rail, kRailTable);
  const std::uint32_t previous = views::word_at(memory, rail + kPrevious);
  const std::uint32_t next = views::word_at(memory, rail + kNext);
  if (views::global_word(memory, kRailHead) == rail) views::set_global_word(memory, kRailHead, next);
  if (previous != 0) views::set_word_at(memory, previous + kNext, next);
  if (next != 0) views::set_word_at(memory, next + kPrevious, previous);
  views::set_word_at(memory, rail, kBaseTable);
}

// 0x4AAF10 CRail_destruct
std::uint32_t RailKit::crail_destruct(std::uint32_t rail, std::uint32_t flags) {
  crail_destroy(rail);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {rail});
  return rail;
}

void RailKit::destroy_object(std::uint32_t object) {
  const std::uint32_t table = views::word_at(bridge.memory, object);
  if (views::word_at(bridge.memory, table) == kRailDestruct) {
    crail_destruct(object, 1);
  } else {
    bridge.virtual_call(object, 0, {1});
  }
}

// 0x4AA870 Rail_Init
void RailKit::rail_init() {
  BoundedLoop rails("Rail_Init", "the rail list", kObjectListLimit);
  while (views::global_word(bridge.memory, kRailHead) != 0) {
    rails.step();
    destroy_object(views::global_word(bridge.memory, kRailHead));
  }
  views::set_global_word(bridge.memory, kRailHead, 0);
}

// 0x4AA8A0 Rail_DeleteAll
void RailKit::delete_all() {
  BoundedLoop rails("Rail_DeleteAll", "the rail list", kObjectListLimit);
  for (std::uint32_t rail = views::global_word(bridge.memory, kRailHead); rail != 0;) {
    rails.step();
    const std::uint32_t next = views::word_at(bridge.memory, rail + kNext);
    destroy_object(rail);
    rail = next;
  }
}

}  // namespace plankrun::runtime::rail
