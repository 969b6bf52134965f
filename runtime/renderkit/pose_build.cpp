// RenderKit's built pose: every linked bone of an object whose links can be
// adjusted at run time is its animation pose combined with the link's
// adjustment (extra rotation and offset), parents' adjustments carried down
// the link chain through a stack of five transforms. Bones no link covers are
// refreshed from the animation pose for animations without key steps.

#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/animated_layout.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using namespace animated;

namespace {

constexpr char kBuildPose[] = "M3D_BuildPose";
constexpr std::uint32_t kStackFull = 0x533DF0;

constexpr std::uint32_t kAdjusted = 0x7FF01DC0, kSourceCopy = 0x7FF01DE0;
// A stack entry holds a transform in its first 24 bytes and the number of the link that pushed it
// in the last four.
constexpr std::uint32_t kStack = 0x7FF01E00, kStackEntry = 28, kStackLink = 24, kStackDepth = 5;
// An adjustment is six 16-bit values, three angles and then, from byte 6, three offsets. It is
// found by the link's number, not by its bone.
constexpr std::uint32_t kLinkSize = 12, kParentIndex = 10, kAdjustmentSize = 12, kOffsets = 6;
constexpr std::int16_t kUnset = -32768;  // m[0][0] of a bone no link has set

}  // namespace

// 0x465300 M3D_BuildPose
void RenderKit::build_pose(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t flags = fields::u16_at(memory, object + kFlags);
  const std::uint32_t pose = fields::u32_at(memory, object + kPose);
  const std::uint32_t links = fields::u32_at(memory, object + kLinks);
  const std::uint32_t adjustments = fields::u32_at(memory, object + kAdjustments);
  if ((flags & kBuiltPose) == 0 || pose == 0 || adjustments == 0) return;

  const std::uint32_t region = regions::record(guest::read_scalar<std::uint8_t>(memory, object + kRegion));
  const std::uint32_t bones = fields::u16_at(memory, region + kBoneCount);
  const std::uint32_t table = fields::u32_at(memory, region + kAnimationTable);
  // Marks the first halfword of all bones so that the closing loop can tell which ones no link has
  // written.
  for (std::uint32_t j = 0; j < bones; ++j) guest::write_scalar(memory, pose + kBoneSize * j, kUnset);

  // The number of links is kept in the halfword just before the first link.
  const std::uint32_t count = fields::u16_at(memory, links - 2);
  const std::uint32_t source = anim_pose(object);
  const auto bone_of = [&](std::uint32_t base, std::uint32_t k) { return base + kBoneSize * k; };
  const auto entry = [](std::int32_t e) { return kStack + kStackEntry * static_cast<std::uint32_t>(e); };

  std::int32_t top = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t link = links + kLinkSize * i;
    const std::uint32_t k = checked_table_index(fields::u16_at(memory, link), bones, "the pose", kBuildPose);
    const std::uint32_t parent_index = fields::u16_at(memory, link + kParentIndex);  // -1 reads 65535
    while (top >= 0 && fields::u32_at(memory, entry(top) + kStackLink) > parent_index) --top;
    // Entries with a link number above the parent's have been popped, so the top is the parent or
    // an earlier adjusted link. With 0, 1 and 2 stacked, a link whose parent is 1 pops 2. This
    // relies on parents being listed before their children.
    const bool parented = top >= 0;

    const std::uint32_t adjustment = adjustments + kAdjustmentSize * i;
    bool zero = true;
    for (std::uint32_t h = 0; h < 6; ++h) zero = zero && fields::i16_at(memory, adjustment + 2 * h) == 0;
    // An unadjusted link pushes nothing: it moves exactly as the entry above it does, so its
    // children can use that same entry.
    if (zero) {
      if (parented) {
        geometry.compose_transforms(bone_of(pose, k), entry(top), bone_of(source, k));
      } else {
        memory.copy(bone_of(pose, k), bone_of(source, k), kBoneSize);
      }
      continue;
    }

    geometry.rotation_from_angles(adjustment, kAdjusted);
    for (std::uint32_t a = 0; a < 3; ++a) guest::write_scalar(memory, kAdjusted + kBoneTranslation + 2 * a, std::int16_t{0});
    // The offsets are added to a copy, which leaves the animation pose untouched; it is needed
    // unchanged for the stack entry below. The sums are stored as 16 bits and wrap.
    memory.copy(kSourceCopy, bone_of(source, k), kBoneSize);
    for (std::uint32_t a = 0; a < 3; ++a) {
      const std::uint32_t t = kSourceCopy + kBoneTranslation + 2 * a;
      guest::write_scalar(memory, t, static_cast<std::int16_t>(fields::i16_at(memory, t) +
                                                               fields::i16_at(memory, adjustment + kOffsets + 2 * a)));
    }
    geometry.compose_transforms(kAdjusted, kAdjusted, kSourceCopy);
    if (parented) {
      geometry.compose_transforms(kAdjusted, entry(top), kAdjusted);
      // Entries 0 to 4 exist, so with top at 4 the push is refused before anything is written past
      // the stack.
      if (top + 1 >= static_cast<std::int32_t>(kStackDepth)) {
        bridge.services.assert_failed(kStackFull);
        throw RetailFailure("a sixth nested adjusted link is past the pose stack of five in " +
                            std::string(kBuildPose));
      }
    }
    ++top;
    // Combining the adjusted bone with the transpose of its animation pose leaves the change
    // between the two, which is what a child's own animation pose must be combined with.
    geometry.compose_with_transpose(entry(top), kAdjusted, bone_of(source, k));
    guest::write_scalar(memory, entry(top) + kStackLink, i);
    memory.copy(bone_of(pose, k), kAdjusted, kBoneSize);
  }

  // For a table word above 0xFFFF the uncovered bones are not refreshed and keep the mark.
  if (fields::u32_at(memory, entry_word(table, fields::u16_at(memory, object + kAnimation))) > 0xFFFF) return;
  for (std::uint32_t j = 0; j < bones; ++j) {
    if (fields::i16_at(memory, bone_of(pose, j)) == kUnset) memory.copy(bone_of(pose, j), bone_of(source, j), kBoneSize);
  }
}

}  // namespace plankrun::runtime::renderkit
