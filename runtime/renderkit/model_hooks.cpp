// RenderKit's model hooks and links: the hooks packet of a model's region
// (attachment points fixed to bones), the links packet read into the
// object with its pose buffer and link adjustments, and the world positions
// of hooks and parts for the object's current pose.

#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/animated_layout.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using namespace animated;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {

// Binds a model's hook and link packets to guest memory and turns hooks into world positions.
// Packets are used in place, so they must outlive the pointers stored here. The links reader gives
// an object its pose buffer and adjustments, and clear_pose_stuff releases them. Both position
// methods find a bone's transform, let the geometry code apply it to the hook, and have
// hook_to_world read the result from the coprocessor registers, so nothing may disturb those
// registers in between.
constexpr char kReadLinks[] = "M3D_ReadLinksPacket";
constexpr std::uint32_t kNoModelTable = 0x533D80, kBonePast = 0x533D48;
constexpr std::uint32_t kHookSize = 8, kHookBone = 6;
constexpr std::uint32_t kLinkSize = 12, kParentId = 2, kParentIndex = 10, kAdjustmentSize = 12;
constexpr std::uint32_t kBufferHeap = 0;

std::uint32_t region_of(const flat_memory::RetailMemory& memory, std::uint32_t object) {
  return regions::record(guest::read_scalar<std::uint8_t>(memory, object + kRegion));
}

}  // namespace

// 0x464B90 M3D_ReadHooksPacket
void RenderKit::read_hooks_packet(std::uint32_t object, std::uint32_t packet) {
  // The pointer skips the packet's four-byte header and is kept in the region record, so objects
  // of the same region share one hook table.
  guest::write_scalar(bridge.memory, region_of(bridge.memory, object) + kHooks, packet + 4);
}

// 0x464BB0 M3D_ClearPoseStuff
void RenderKit::clear_pose_stuff(std::uint32_t object) {
  auto& memory = bridge.memory;
  // The links lie inside the packet and are only forgotten, while the two blocks below came from
  // alloc and are freed. Zeroing each pointer makes a second call harmless.
  guest::write_scalar(memory, object + kLinks, std::uint32_t{0});
  for (std::uint32_t field : {kPose, kAdjustments}) {
    const std::uint32_t block = fields::u32_at(memory, object + field);
    if (block == 0) continue;
    mem_free(block);
    guest::write_scalar(memory, object + field, std::uint32_t{0});
  }
}

// 0x464C00 M3D_ReadLinksPacket
void RenderKit::read_links_packet(std::uint32_t object, std::uint32_t packet) {
  auto& memory = bridge.memory;
  const std::uint32_t count = fields::u16_at(memory, packet + 2);
  const std::uint32_t links = packet + 4;
  guest::write_scalar(memory, object + kLinks, links);
  const std::uint32_t bones = fields::u16_at(memory, region_of(memory, object) + kBoneCount);
  // The buffer is sized by the region's bone count, which must be set by now. An object that still
  // holds buffers needs clear_pose_stuff first, because both pointers are overwritten.
  const std::uint32_t pose = alloc(bones * kBoneSize, kBufferHeap);
  if (pose == 0) throw RetailFailure(std::string("no memory for the pose buffer in ") + kReadLinks);
  // Stored before the second allocation, so that if that one fails clear_pose_stuff can still find
  // and free the pose buffer.
  guest::write_scalar(memory, object + kPose, pose);
  const std::uint32_t adjustments = alloc(count * kAdjustmentSize, kBufferHeap);
  if (adjustments == 0) throw RetailFailure(std::string("no memory for the link adjustments in ") + kReadLinks);
  guest::write_scalar(memory, object + kAdjustments, adjustments);
  // Six 16-bit zeros fill the 12 bytes of each link's adjustment.
  for (std::uint32_t h = 0; h < 6 * count; ++h) guest::write_scalar(memory, adjustments + 2 * h, std::int16_t{0});

  // Each link's parent: the first link whose identifier is its parent's.
  for (std::uint32_t j = 0; j < count; ++j) {
    const std::uint32_t link = links + kLinkSize * j;
    const std::uint32_t parent = fields::u16_at(memory, link + kParentId);
    std::int16_t found = -1;
    for (std::uint32_t k = 0; k < count; ++k) {
      // The search starts at the first link each time, so a parent may come after its child. With
      // identifiers 7, 9, 7, a link whose parent is 7 gets index 0, and one whose parent is absent
      // keeps -1.
      if (fields::u16_at(memory, links + kLinkSize * k) == parent) {
        found = static_cast<std::int16_t>(k);
        break;
      }
    }
    guest::write_scalar(memory, link + kParentIndex, found);
  }
}

void RenderKit::hook_to_world(std::uint32_t object, std::uint32_t out) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const auto placed = static_cast<std::uint32_t>(registers.mac(axis));
    const auto position = static_cast<std::uint32_t>(fields::i32_at(memory, object + kPosition + 4 * axis));
    // The result lies one sixteenth of the way from the object's position to the register value
    // times 4096. With position 4096 and register 17, the difference is 65536, a sixteenth is 4096
    // and the output is 8192. The subtraction is unsigned so that it wraps, and the shift is
    // signed so that a negative difference stays negative.
    const auto shifted = static_cast<std::int32_t>((placed << 12) - position) >> 4;
    fields::set_i32_at(memory, out + 4 * axis, static_cast<std::int32_t>(static_cast<std::uint32_t>(shifted) + position));
  }
}

// 0x464E90 M3D_GetHookPosition (retail words: out, object, hook)
void RenderKit::hook_position(std::uint32_t object, std::uint32_t hook, std::uint32_t out) {
  auto& memory = bridge.memory;
  const std::uint32_t bone = fields::u16_at(memory, hook + kHookBone);
  const std::uint32_t region = region_of(memory, object);
  const std::uint32_t table = fields::u32_at(memory, region + kAnimationTable);
  const std::uint32_t index = fields::u16_at(memory, object + kAnimation);
  if (fields::u32_at(memory, region + regions::kModelTable) == 0) bridge.services.assert_failed(kNoModelTable);
  const std::uint32_t bones = fields::u16_at(memory, region + kBoneCount);
  // Bones count from zero, so an index equal to the count is already past the end.
  if (bone >= bones) bridge.services.assert_failed(kBonePast);
  const std::uint32_t transform = bone_pose(object, table, index, bone, bones);
  geometry.apply_hook_transform(hook, transform, object + kMatrix);
  hook_to_world(object, out);
}

// 0x464D10 M3D_GetPartPosition
// A mirrored object's matrix is unmirrored while the part is placed.
void RenderKit::part_position(std::uint32_t object, std::uint32_t part, std::uint32_t out) {
  auto& memory = bridge.memory;
  const std::uint32_t region = region_of(memory, object);
  const bool mirrored = (guest::read_scalar<std::uint8_t>(memory, object + kDisplayFlags) & kMirrored) != 0;
  // The part number indexes the table left by read_hooks_packet, which must have run for this
  // region; part 3 starts 24 bytes in.
  const std::uint32_t hook = fields::u32_at(memory, region + kHooks) + kHookSize * part;
  const std::uint32_t bone = fields::u16_at(memory, hook + kHookBone);
  const std::uint32_t table = fields::u32_at(memory, region + kAnimationTable);
  const std::uint32_t index = fields::u16_at(memory, object + kAnimation);
  if (mirrored) negate_first_column(memory, object + kMatrix);
  const std::uint32_t transform = bone_pose(object, table, index, bone, fields::u16_at(memory, region + kBoneCount));
  geometry.apply_hook_transform(hook, transform, object + kMatrix);
  hook_to_world(object, out);
  // Negating the column a second time restores the matrix. The flag is read afresh, so it must not
  // change during the calls above, or the two negations would not pair up.
  if ((guest::read_scalar<std::uint8_t>(memory, object + kDisplayFlags) & kMirrored) != 0) {
    negate_first_column(memory, object + kMatrix);
  }
}

}  // namespace plankrun::runtime::renderkit
