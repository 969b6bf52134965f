// RenderKit's tweened animation: key-framed animations store a pose every
// s frames and the frames between are tweened into the shared tween buffer
// (30 bone transforms at 0x567CB0); past the last key the line through the
// last two keys continues. Also the pose source of one bone for the hooks.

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

// Turns an object's frame number into bone transforms by picking two stored keys and a Q12 weight
// between them. interpolate_animation_pose fills the buffer for the whole skeleton, while
// bone_pose answers the address of one bone and tweens it only when the pose is neither built nor
// stored frame by frame. Both take the key spacing from the high half of the animation's entry
// word, plus one, and pass it to tween_animation_buffer, which reads the time and animation number
// from the object itself. A result lasts until the next tween writes over the same bones.
constexpr char kTween[] = "M3D_TweenAnimationBuffer";
constexpr char kInterpolate[] = "M3D_InterpolateAnimationPose";
constexpr std::uint32_t kTooManyBones = 0x533DD0;
constexpr std::uint32_t kVectorBytes = 6;  // three i16

}  // namespace

// 0x465110 M3D_TweenAnimationBuffer
// `vectors` counts three-i16 vectors (four per bone transform).
void RenderKit::tween_animation_buffer(std::int32_t vectors, std::int32_t step, std::uint32_t table,
                                       std::uint32_t object, std::uint32_t bone, std::int32_t bones) {
  auto& memory = bridge.memory;
  const std::int32_t time = fields::i16_at(memory, object + kTime);
  const std::uint32_t index = fields::u16_at(memory, object + kAnimation);
  const auto frames = static_cast<std::int32_t>(fields::u16_at(memory, entry_word(table, index)));
  const std::uint32_t data = table + fields::u32_at(memory, entry_offset(table, index));

  // Splits the time into a key frame and the frames past it: with step 4, time 10 gives rest 2,
  // key 8 and next 12.
  const std::int32_t rest = time - checked_divide(time, step, kTween) * step;
  const std::int32_t key = time - rest;
  const std::int32_t next = key + step;
  std::int32_t from = 0, to = 0, fraction = 0;
  if (next < frames) {
    // Both keys are stored, so the weight is the share of the step in Q12: rest 2 of step 4 gives
    // 8192 / 4 = 2048, halfway.
    from = key, to = next, fraction = checked_divide(rest << 12, step, kTween);
  } else if (guest::read_scalar<std::uint8_t>(memory, object + kLoops) == 1) {
    // A looping animation blends its last key into frame 0 over the frames that remain: with 11
    // frames and key 8, time 10 gives 8192 / 3 = 2730.
    from = key, to = 0, fraction = checked_divide(rest << 12, frames - key, kTween);
  } else if (key != 0) {
    // Starting one key earlier pushes the weight past 4096: time 10 between keys 4 and 8 gives 6 *
    // 4096 / 4 = 6144, one and a half. With key 0 there is no earlier key, so all three values
    // stay 0 and the first key is copied.
    const std::int32_t before = key - step > 0 ? key - step : 0;
    from = before, to = key, fraction = checked_divide((time - before) << 12, key - before, kTween);
  }
  const auto times_bones = [bones](std::int32_t k) {  // 32-bit, as retail multiplies
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(bones));
  };
  // Both frames are multiples of the step, so this yields the index of the key's first bone: frame
  // 8, step 4 and 15 bones give 30, the start of key 2.
  const std::int32_t from_key = checked_divide(times_bones(from), step, kTween);
  const std::int32_t to_key = checked_divide(times_bones(to), step, kTween);
  const auto key_vectors = [&](std::int32_t k) {
    return data + (static_cast<std::uint32_t>(k) + bone) * kBoneSize;
  };
  const std::uint32_t source = key_vectors(from_key), target = key_vectors(to_key);
  const std::uint32_t out = kTweenBuffer + kBoneSize * bone;
  // Tested before the first write, and in 64 bits so that a huge bone number cannot wrap back into
  // range.
  if (vectors > 0 && std::uint64_t{bone} * kBoneSize + std::uint64_t(vectors) * kVectorBytes >
                         std::uint64_t{kTweenBones} * kBoneSize) {
    throw RetailFailure("bone " + std::to_string(bone) + " with " + std::to_string(vectors) +
                        " vectors is past the 30 bones of the tween buffer in " + kTween);
  }

  const Gte registers(memory);
  if (fraction == 0) {
    for (std::int32_t k = 0; k < vectors; ++k) memory.copy(out + 6 * k, source + 6 * k, kVectorBytes);
    return;
  }
  registers.set16(Gte::kIr0, fraction);
  for (std::int32_t k = 0; k < vectors; ++k) {
    const std::uint32_t a = source + 6 * k, b = target + 6 * k;
    for (std::uint32_t c = 0; c < 3; ++c) {
      const std::int32_t v = fields::i16_at(memory, a + 2 * c);
      // GPL adds IR0 * IR to the MAC base and overwrites both, so they are loaded again for each
      // vector while IR0 keeps the weight. From 100 to 200, weight 2048 gives 150 and weight 6144
      // gives 250.
      registers.set32(Gte::kMac + 4 * c, v);
      registers.set_ir(c, fields::i16_at(memory, b + 2 * c) - v);
    }
    geometry.math.interpolate_gpl12();
    for (std::uint32_t c = 0; c < 3; ++c) {
      guest::write_scalar(memory, out + 6 * k + 2 * c, static_cast<std::int16_t>(registers.mac(c)));
    }
  }
}

// 0x465060 M3D_InterpolateAnimationPose
void RenderKit::interpolate_animation_pose(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t region = regions::record(guest::read_scalar<std::uint8_t>(memory, object + kRegion));
  const std::uint32_t table = fields::u32_at(memory, region + kAnimationTable);
  const std::uint32_t word = fields::u32_at(memory, entry_word(table, fields::u16_at(memory, object + kAnimation)));
  // A high half of 0 means each frame is stored, so the buffer keeps its old content; 3 would mean
  // a key every fourth frame.
  if ((word >> 16) == 0) return;
  const std::uint32_t bones = fields::u16_at(memory, region + kBoneCount);
  if (bones > kTweenBones) {
    bridge.services.assert_failed(kTooManyBones);
    throw RetailFailure("a pose of " + std::to_string(bones) + " bones is past the 30 of the tween buffer in " +
                        kInterpolate);
  }
  tween_animation_buffer(static_cast<std::int32_t>(4 * bones), static_cast<std::int32_t>(word >> 16) + 1, table,
                         object, 0, static_cast<std::int32_t>(bones));
}

// The pose source of the hook positions: the built pose, the decompressed
// pose or one tweened bone.
std::uint32_t RenderKit::bone_pose(std::uint32_t object, std::uint32_t table, std::uint32_t index,
                                   std::uint32_t bone, std::uint32_t bones) {
  auto& memory = bridge.memory;
  if ((guest::read_scalar<std::uint8_t>(memory, object + kFlags) & kBuiltPose) != 0) {
    return fields::u32_at(memory, object + kPose) + kBoneSize * bone;
  }
  const std::uint32_t word = fields::u32_at(memory, entry_word(table, index));
  if (word < 0x10000) return anim_pose(object) + kBoneSize * bone;
  // Four vectors make one bone, written at its usual place in the buffer. The tween reads the
  // animation number from the object again, so `index` has to match it.
  tween_animation_buffer(4, static_cast<std::int32_t>(word >> 16) + 1, table, object, bone,
                         static_cast<std::int32_t>(bones));
  return kTweenBuffer + kBoneSize * bone;
}

}  // namespace plankrun::runtime::renderkit
