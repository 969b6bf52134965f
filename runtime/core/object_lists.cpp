// Walks over the level's object lists: kill boxes, the per-view visibility
// bits of an area box, the input flags of a list and the environment list
// membership. Every list ends at a zero link; a list that loops back on
// itself stops the game through the bounded loop.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::core {

namespace {

using mathkit::fields::i32_at;
using views::byte_at;
using views::global_word;
using views::half_at;
using views::set_byte_at;
using views::set_half_at;
using views::word_at;

// List heads.
constexpr std::uint32_t kTrafficList = 0x55F6BC;
constexpr std::uint32_t kPlatformList = 0x56AF40;
constexpr std::uint32_t kPowerupList = 0x56B830;
constexpr std::uint32_t kSuspendedList = 0x56AF44;
constexpr std::uint32_t kEnvironmentList = 0x56DB28;
constexpr std::uint32_t kNonRenderedBitList = 0x55F704;

// World and environment object fields.
constexpr std::uint32_t kFlags = 4;             // u16; view bits 0x40 and 0x01
constexpr std::uint32_t kPosition = 8;          // i32 x, y, z
constexpr std::uint32_t kRegion = 31;           // byte: the environment object's PSX region
constexpr std::uint32_t kNext = 32;             // link to the next object
constexpr std::uint32_t kSignalFlags = 104;     // u16
constexpr std::uint32_t kStateFlags = 106;      // byte
constexpr std::uint32_t kDying = 0x40;          // state flag
constexpr std::uint32_t kFlaggedSignal = 0x04;  // signal flag set by Utils_FlagListObjects

// Non-rendered bit fields.
constexpr std::uint32_t kBitNext = 8;
constexpr std::uint32_t kBitPosition = 16;  // i32 x, y, z
constexpr std::uint32_t kBitKind = 59;      // byte
constexpr std::uint32_t kBitHidden = 74;    // byte: 1 hidden, 0 shown
constexpr std::uint32_t kAreaBitKind = 2;

// PSX region records: byte +10 of record k is nonzero while region k is loaded.
constexpr std::uint32_t kRegionLoaded = 0x56D432;
constexpr std::uint32_t kRegionRecordSize = 68;

// Retail words.
constexpr std::uint32_t kCurrentSkater = 0x56A954;
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kPlayerMode = 0x533F3C;  // 1 one player, 2 two players
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kSharedViewGameMode = 7;

// The view bits: the head skater's view, the other's, both.
constexpr std::uint32_t kHeadView = 0x40;
constexpr std::uint32_t kOtherView = 0x01;
constexpr std::uint32_t kBothViews = kHeadView | kOtherView;

constexpr std::uint32_t kObjectIsDying = 0x4805F0;  // Object_IsDying
constexpr std::uint32_t kDeleteSlot = 0;            // the deleting destructor, with the word 1
constexpr std::uint32_t kKillSlot = 2;              // sent to objects that are not suspended

constexpr std::int32_t kLargeBox = 512;  // units along x and along z

constexpr std::string_view kKillObjectsInBox = "Utils_KillObjectsInBox";
constexpr std::string_view kUpdateVisibilityBounds = "RuntimeObject_UpdateVisibilityBounds";
constexpr std::string_view kFlagListObjects = "Utils_FlagListObjects";
constexpr std::string_view kIsEnvironmentObject = "Utils_IsEnvironmentObject";

struct Position {
  std::int32_t x, y, z;
};

Position position_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  const std::int32_t x = i32_at(memory, address);
  const std::int32_t y = i32_at(memory, address + 4);
  const std::int32_t z = i32_at(memory, address + 8);
  return {x, y, z};
}

struct Box {
  Position low, high;

  // Inclusive on every face, tested x, then z, then y.
  bool holds(const Position& p) const {
    return low.x <= p.x && p.x <= high.x && low.z <= p.z && p.z <= high.z && low.y <= p.y && p.y <= high.y;
  }
  // Outside on all three axes at once.
  bool excludes(const Position& p) const {
    return (p.x < low.x || p.x > high.x) && (p.z < low.z || p.z > high.z) && (p.y < low.y || p.y > high.y);
  }
};

// The kill box's test, reading the box words only as far as it needs them.
bool inside_guest_box(const flat_memory::RetailMemory& memory, std::uint32_t low, std::uint32_t high,
                      const Position& p) {
  const auto within = [&](std::uint32_t offset, std::int32_t value) {
    return i32_at(memory, low + offset) <= value && value <= i32_at(memory, high + offset);
  };
  return within(0, p.x) && within(8, p.z) && within(4, p.y);
}

// Calls `visit` with each element of the list that starts at `first`, reading
// the link before the visit (which may free the element).
template <typename Visit>
void walk_list(const flat_memory::RetailMemory& memory, std::uint32_t first, std::uint32_t link,
               std::string_view function, Visit visit) {
  BoundedLoop walk(function, "the object list", kObjectListLimit);
  for (std::uint32_t element = first; element != 0;) {
    walk.step();
    const std::uint32_t next = word_at(memory, element + link);
    visit(element);
    element = next;
  }
}

}  // namespace

// 0x4CA1E0 Utils_KillObjectsInBox
// Objects inside the box get their slot-2 operation when the low byte of
// `mode` is set and are deleted otherwise; dying objects are skipped.
// Returns the number acted on.
std::uint32_t CoreKit::kill_objects_in_box(std::uint32_t low, std::uint32_t high, std::uint32_t first,
                                           std::uint32_t mode) {
  auto& memory = bridge.memory;
  std::uint32_t count = 0;
  walk_list(memory, first, kNext, kKillObjectsInBox, [&](std::uint32_t object) {
    if (bridge.engine_value(kObjectIsDying, {object}) != 0) return;
    if (!inside_guest_box(memory, low, high, position_at(memory, object + kPosition))) return;
    if ((mode & 0xFFu) != 0) {
      bridge.virtual_call(object, kKillSlot);
    } else {
      bridge.virtual_call(object, kDeleteSlot, {1});
    }
    ++count;
  });
  return count;
}

// 0x4CA270 RuntimeObject_ApplyBoundsToLists
// Objects still suspended are deleted, the others sent their slot-2 operation.
std::uint32_t CoreKit::apply_bounds_to_lists(std::uint32_t low, std::uint32_t high) {
  std::uint32_t total = 0;
  total += kill_objects_in_box(low, high, global_word(bridge.memory, kTrafficList), 1);
  total += kill_objects_in_box(low, high, global_word(bridge.memory, kPlatformList), 1);
  total += kill_objects_in_box(low, high, global_word(bridge.memory, kPowerupList), 1);
  total += kill_objects_in_box(low, high, global_word(bridge.memory, kSuspendedList), 0);
  return total;
}

// 0x4CA2D0 RuntimeObject_UpdateVisibilityBounds
// Sets (clear 0) or clears the current view's bits on every object selected
// by the box: inside it, or with `inside` 0 outside it on all three axes.
// While the host draws by area, the environment objects that only the area
// bits of a large box hide are kept in the area-hidden map.
void CoreKit::update_visibility_bounds(std::uint32_t low, std::uint32_t high, std::uint32_t clear,
                                       std::uint32_t inside) {
  auto& memory = bridge.memory;
  const Position low_corner = position_at(memory, low);
  const Position high_corner = position_at(memory, high);
  const Box box{low_corner, high_corner};

  const std::uint32_t skater = global_word(memory, kCurrentSkater);
  const std::uint32_t player_mode = global_word(memory, kPlayerMode);
  std::uint32_t view_bits = kBothViews;
  if (skater != 0 && player_mode != 1 && global_word(memory, kGameMode) != kSharedViewGameMode) {
    view_bits = skater == global_word(memory, kSkaterList) ? kHeadView : kOtherView;
  }
  const bool setting = (clear & 0xFFu) == 0;
  const std::uint32_t set = setting ? view_bits : 0;
  const std::uint32_t mask = setting ? 0xFFFFu : ~view_bits;
  const bool large = (box.high.x >> 12) - (box.low.x >> 12) >= kLargeBox &&
                     (box.high.z >> 12) - (box.low.z >> 12) >= kLargeBox;
  const bool select_inside = (inside & 0xFFu) != 0;
  const auto selected = [&](const Position& p) { return select_inside ? box.holds(p) : box.excludes(p); };
  const auto update_flags = [&](std::uint32_t object) {
    const std::uint32_t flags = (half_at(memory, object + kFlags) & mask) | set;
    set_half_at(memory, object + kFlags, flags);
    return flags & 0xFFFFu;
  };

  walk_list(memory, global_word(memory, kEnvironmentList), kNext, kUpdateVisibilityBounds, [&](std::uint32_t object) {
    const std::uint32_t region = byte_at(memory, object + kRegion);
    if (byte_at(memory, kRegionLoaded + kRegionRecordSize * region) == 0) return;
    if (!selected(position_at(memory, object + kPosition))) return;
    const std::uint32_t flags = update_flags(object);
    HostOptions& options = host_options();
    if (!options.area_drawing) return;
    if ((flags & kBothViews) == 0 || !large) {
      options.area_hidden.erase(object);
    } else {
      options.area_hidden[object] = static_cast<std::uint16_t>(flags & 0x7FFFu);
    }
  });

  for (const std::uint32_t list : {kPowerupList, kSuspendedList, kPlatformList}) {
    walk_list(memory, global_word(memory, list), kNext, kUpdateVisibilityBounds, [&](std::uint32_t object) {
      if (selected(position_at(memory, object + kPosition))) update_flags(object);
    });
  }

  walk_list(memory, global_word(memory, kNonRenderedBitList), kBitNext, kUpdateVisibilityBounds,
            [&](std::uint32_t bit) {
              if (byte_at(memory, bit + kBitKind) != kAreaBitKind) return;
              if (!selected(position_at(memory, bit + kBitPosition))) return;
              if (clear != 0) {
                set_byte_at(memory, bit + kBitHidden, 1);
              } else if (player_mode == 1) {
                set_byte_at(memory, bit + kBitHidden, 0);
              }
            });
}

// 0x4C9C90 Utils_FlagListObjects
// Sets signal flag 4 on every object of the list that is not dying.
void CoreKit::flag_list_objects(std::uint32_t first) {
  auto& memory = bridge.memory;
  BoundedLoop walk(kFlagListObjects, "the object list", kObjectListLimit);
  for (std::uint32_t object = first; object != 0; object = word_at(memory, object + kNext)) {
    walk.step();
    if ((byte_at(memory, object + kStateFlags) & kDying) == 0) {
      set_half_at(memory, object + kSignalFlags, half_at(memory, object + kSignalFlags) | kFlaggedSignal);
    }
  }
}

// 0x4CA620 Utils_IsEnvironmentObject
std::uint32_t CoreKit::is_environment_object(std::uint32_t object) {
  auto& memory = bridge.memory;
  BoundedLoop walk(kIsEnvironmentObject, "the environment object list", kObjectListLimit);
  for (std::uint32_t element = global_word(memory, kEnvironmentList); element != 0;
       element = word_at(memory, element + kNext)) {
    walk.step();
    if (element == object) return 1;
  }
  return 0;
}

}  // namespace plankrun::runtime::core
