// The walk of one blockmap cell and of the linked object list: objects the
// line's box cannot touch are stamped by the culls, every other object is
// stamped and tested once per query, the static ones through the face cache.

#include "runtime/bridge/retail_checks.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/m3d/register_loads.h"

namespace plankrun::runtime::collision {

namespace {

using Object = guest::RuntimeCollisionObjectView;

constexpr char kCollisionCell[] = "M3D_CollisionCell";
constexpr char kPrepareObjects[] = "M3D_PrepareCollisionObjectList";

// The slot that holds the object, or 0.
std::uint32_t cached_slot(flat_memory::RetailMemory& memory, std::uint32_t object) {
  for (std::uint32_t slot = 0; slot < cache::kSlotCount; ++slot) {
    const std::uint32_t address = cache::slot_address(slot);
    if (CollisionCacheSlotView(memory, address).object() == object) return address;
  }
  return 0;
}

// The start of both walks: nothing to walk for an empty list or a line of no
// length; otherwise the line matrix goes into the rotation registers and the
// cull stamps the objects the line's box cannot touch.
bool cull_for_walk(pcplatform::PcKit& bridge, const guest::SLineInfoView& line, std::uint32_t cull,
                   std::uint32_t list) {
  if (list == 0 || line.line_length() == 0) return false;
  m3d::detail::load_matrix_register(bridge.memory, guest::RuntimeGteRegisterFileView::kRotation, line.query_matrix());
  bridge.engine(cull, {list, 0, line.address, line.generation_word()});
  return true;
}

}  // namespace

// 0x4638D0 M3D_CollisionCell
void CollisionKit::collision_cell(std::uint32_t cell, std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const guest::SLineInfoView line(memory, line_address);
  if (!cull_for_walk(bridge, line, address::kCullObjectsAgainstBox, cell)) return;

  const std::uint32_t generation = line.generation();
  BoundedLoop loop(kCollisionCell, "the cell's object list", kObjectListLimit);
  for (std::uint32_t entry = cell;; entry += 4) {
    loop.step();
    const std::uint32_t object = guest::read_scalar<std::uint32_t>(memory, entry);
    if (object == 0) break;
    const Object view(memory, object);
    if (static_cast<std::uint32_t>(view.stamp() & 0xFFFF) == generation) continue;
    view.set_stamp(generation);
    if (const std::uint32_t slot = cached_slot(memory, object); slot != 0) {
      bridge.engine(address::kCollisionFaceTest, {object, line_address, slot});
    } else {
      admit_and_test(object, line_address);
    }
  }
}

// 0x4628F0 M3D_PrepareCollisionObjectList
void CollisionKit::prepare_collision_objects(std::uint32_t list, std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const guest::SLineInfoView line(memory, line_address);
  if (!cull_for_walk(bridge, line, address::kCullLinkedObjects, list)) return;

  const std::uint32_t generation = line.generation();
  BoundedLoop loop(kPrepareObjects, "the linked object list", kObjectListLimit);
  for (std::uint32_t object = list; object != 0;) {
    loop.step();
    const Object view(memory, object);
    if (static_cast<std::uint32_t>(view.stamp() & 0xFFFF) != generation) {
      view.set_stamp(generation);
      bridge.engine(address::kTestLinkedObjectFaces, {object, line_address});
    }
    object = view.next();
  }
}

}  // namespace plankrun::runtime::collision
