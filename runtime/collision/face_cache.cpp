// The face cache of the static collision objects: up to 20 recently met
// objects, whose faces' world-space boxes share a ring of 500 face boxes.
// Admissions go in order; when room runs out whole objects are evicted,
// oldest first. A flush empties it when the level's collision changes.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/assertion_points.h"

namespace plankrun::runtime::collision {

namespace {

using Slot = CollisionCacheSlotView;
using core::views::global_int;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_shl;

constexpr char kCollisionCell[] = "M3D_CollisionCell";
constexpr std::int32_t kEmpty = -1;
// More evictions than slots cannot be needed: the cache is empty by then.
constexpr std::uint64_t kEvictionLimit = 2 * cache::kSlotCount;

void set_int(flat_memory::RetailMemory& memory, std::uint32_t address, std::int32_t value) {
  core::views::set_global_word(memory, address, static_cast<std::uint32_t>(value));
}

Slot slot_view(flat_memory::RetailMemory& memory, std::int32_t slot) {
  return Slot(memory, cache::slot_address(static_cast<std::uint32_t>(slot)));
}

}  // namespace

// 0x4629F0 M3dColij_FlushCache
void CollisionKit::flush_cache() {
  auto& memory = bridge.memory;
  set_int(memory, cache::kOldestSlot, kEmpty);
  set_int(memory, cache::kOldestIndex, kEmpty);
  set_int(memory, cache::kNextSlot, 0);
  set_int(memory, cache::kNextIndex, 0);
  for (std::uint32_t slot = 0; slot < cache::kSlotCount; ++slot) Slot(memory, cache::slot_address(slot)).set_object(0);
}

// 0x463580 M3dColij_CacheCanTake
// Whether an admission of `face_count` boxes fits now. When the used boxes do
// not wrap and the new ones would run past the end, the next admission is
// moved to box 0 first.
std::uint32_t CollisionKit::cache_can_take(std::uint32_t face_count) {
  auto& memory = bridge.memory;
  const std::int32_t oldest = global_int(memory, cache::kOldestSlot);
  const std::int32_t e = global_int(memory, cache::kOldestIndex);
  if (oldest != kEmpty && slot_view(memory, oldest).first_box() != e) bridge.services.assert_failed(texts::kOldestIndex);
  if (face_count > cache::kBoxCount) bridge.services.assert_failed(texts::kModelTooLarge);

  std::int32_t next = global_int(memory, cache::kNextSlot);
  if (next >= static_cast<std::int32_t>(cache::kSlotCount)) {
    next = 0;
    set_int(memory, cache::kNextSlot, 0);
  }
  if (next == oldest) return 0;

  const auto n = static_cast<std::int32_t>(face_count);
  std::int32_t g = global_int(memory, cache::kNextIndex);
  if (e < g) {
    if (wrap_add(g, n) > static_cast<std::int32_t>(cache::kBoxCount)) {
      set_int(memory, cache::kNextIndex, 0);
      g = 0;
    }
    if (g > e) return 1;
  }
  return wrap_add(g, n) <= e ? 1 : 0;
}

// 0x463690 M3dColij_CacheRemoveOldest
void CollisionKit::cache_remove_oldest() {
  auto& memory = bridge.memory;
  const std::int32_t oldest = global_int(memory, cache::kOldestSlot);
  if (oldest == kEmpty) {
    // Nothing to evict: the retail routine went on with slot -1 and cleared
    // the word before the slots, the face exclusion mask.
    bridge.services.assert_failed(texts::kCacheEmpty);
    return;
  }
  const Slot slot = slot_view(memory, oldest);
  if (slot.first_box() != global_int(memory, cache::kOldestIndex)) bridge.services.assert_failed(texts::kOldestIndex);
  slot.set_object(0);

  const std::int32_t following = oldest + 1 > static_cast<std::int32_t>(cache::kSlotCount) - 1 ? 0 : oldest + 1;
  set_int(memory, cache::kOldestSlot, following);
  if (following != global_int(memory, cache::kNextSlot)) {
    set_int(memory, cache::kOldestIndex, slot_view(memory, following).first_box());
  } else {
    set_int(memory, cache::kOldestSlot, kEmpty);
    set_int(memory, cache::kNextSlot, 0);
    set_int(memory, cache::kOldestIndex, kEmpty);
    set_int(memory, cache::kNextIndex, 0);
  }
}

void CollisionKit::admit_and_test(std::uint32_t object_address, std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const guest::RuntimeCollisionObjectView object(memory, object_address);
  const std::uint32_t model_address = views::model_of(memory, object);
  const guest::RuntimePsxModelView model(memory, model_address);
  const std::uint32_t n = model.face_count();

  // A model whose boxes would not fit even in the empty cache is refused:
  // admitting it would run past the boxes into the face masks.
  if (n > cache::kBoxCount) {
    bridge.services.assert_failed(texts::kModelTooLarge);
    return;
  }
  BoundedLoop evictions(kCollisionCell, "the face cache's eviction", kEvictionLimit);
  while (cache_can_take(n) == 0) {
    evictions.step();
    cache_remove_oldest();
  }

  const std::int32_t s = global_int(memory, cache::kNextSlot);
  const std::int32_t f = global_int(memory, cache::kNextIndex);
  const auto slot_address = cache::slot_address(static_cast<std::uint32_t>(s));
  Slot(memory, slot_address).fill(object_address, model_address, n, f);
  if (global_int(memory, cache::kOldestSlot) == kEmpty) set_int(memory, cache::kOldestSlot, s);
  if (global_int(memory, cache::kOldestIndex) == kEmpty) set_int(memory, cache::kOldestIndex, f);
  set_int(memory, cache::kNextIndex, f + static_cast<std::int32_t>(n));

  // The boxes, in the model's face order: the face's corners in world space.
  std::int32_t position[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) position[axis] = object.position(axis);
  std::uint32_t face_address = model.faces();
  for (std::uint32_t i = 0; i < n; ++i) {
    const guest::CollisionFacePrefixView face(memory, face_address);
    const CollisionFaceBoxView box(memory, cache::box_address(static_cast<std::uint32_t>(f) + i));
    const std::uint32_t flags = face.base_flags();
    box.set_base_flags(flags);
    const std::uint32_t corners = (flags & guest::CollisionFacePrefixView::kTriangle) != 0 ? 3 : 4;
    std::int32_t low[3], high[3];
    for (std::uint32_t c = 0; c < corners; ++c) {
      const guest::CollisionVertexRecordView vertex(memory, model.vertex(face.vertex_index(c)));
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const std::int32_t v = views::component(vertex, axis);
        low[axis] = c == 0 || v < low[axis] ? v : low[axis];
        high[axis] = c == 0 || v > high[axis] ? v : high[axis];
      }
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      box.set_min(axis, wrap_add(wrap_shl(low[axis], 12), position[axis]));
      box.set_max(axis, wrap_add(wrap_shl(high[axis], 12), position[axis]));
    }
    face_address += face.aligned_length();
  }

  skaterkit::stamp_assertion(bridge, 2215, texts::kColijFile);
  const std::int32_t next_index = global_int(memory, cache::kNextIndex);
  if (next_index != 0 && f + static_cast<std::int32_t>(n) != next_index) bridge.services.assert_failed(texts::kStorageMismatch);

  bridge.engine(address::kCollisionFaceTest, {object_address, line_address, slot_address});
  set_int(memory, cache::kNextSlot, s == static_cast<std::int32_t>(cache::kSlotCount) - 1 ? 0 : s + 1);
}

}  // namespace plankrun::runtime::collision
