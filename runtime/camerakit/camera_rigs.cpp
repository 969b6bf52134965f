// Camera rigs: a viewpoint placed at a distance behind an anchor object along
// the rig's rotated view axis, its output position, orientation and matrix,
// and the blend of two rigs into a third.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/quaternion_math.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;

namespace {

constexpr std::uint32_t kRigVtable = 0x5184DC;
constexpr std::uint32_t kBlendFractionText = 0x524C8C;  // the retail assertion on a fraction of 4096 or more
constexpr std::uint32_t kFrameStep = 0x56865C;

// Rig fields.
constexpr std::uint32_t kTracksPosition = 0x04, kAnchor = 0x08, kAnchorPosition = 0x0C, kTracksOrientation = 0x18;
constexpr std::uint32_t kOrientation = 0x1C, kOffset = 0x30, kDistance = 0x3C, kSecond = 0x40, kOwner = 0x64;
constexpr std::uint32_t kTarget = 0x68, kOutOrientation = 0x74, kOutPosition = 0x88, kOutMatrix = 0x94;

// Anchor (skater) fields.
constexpr std::uint32_t kSkaterPosition = 8, kSkaterRotation = 0x2E58;

// The rigs' scratch: the view offset and its rotated form, a quaternion, the
// composition, a matrix; the blend's differences and results.
constexpr std::uint32_t kViewOffset = kScratch + 0x10, kRotated = kScratch + 0x20;
constexpr std::uint32_t kWorkQuaternion = 0x7FF01400, kComposed = 0x7FF01420, kWorkMatrix = 0x7FF01500;
constexpr std::uint32_t kFractionSlot = 14, kShiftSlot = 15;

void set_int(flat_memory::RetailMemory& memory, std::uint32_t at, std::int32_t value) {
  views::set_word_at(memory, at, word(value));
}

}  // namespace

void CameraKit::rig_clear(std::uint32_t rig) {
  auto& memory = bridge.memory;
  static constexpr std::uint32_t kZeroed[] = {0x0C, 0x10, 0x14, 0x20, 0x24, 0x28, 0x30, 0x34, 0x38, 0x44, 0x48, 0x4C,
                                              0x54, 0x58, 0x5C, 0x68, 0x6C, 0x70, 0x78, 0x7C, 0x80, 0x88, 0x8C, 0x90};
  for (const std::uint32_t at : kZeroed) views::set_word_at(memory, rig + at, 0);
  for (const std::uint32_t q : {kOrientation, kSecond, kOutOrientation}) views::set_word_at(memory, rig + q + 16, kOne);
  for (const std::uint32_t q : {kOrientation, kSecond, kOutOrientation}) mark_live(memory, rig + q);
  views::set_word_at(memory, rig, kRigVtable);
}

// 0x4117F0 CameraRig_Construct
void CameraKit::rig_construct(std::uint32_t rig) { rig_clear(rig); }

// 0x4118A0 CameraRig_ConstructFromRecord
std::uint32_t CameraKit::rig_construct_from_record(std::uint32_t rig, std::uint32_t record) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  rig_clear(rig);
  const auto half = [&](std::uint32_t at) {
    return static_cast<std::int32_t>(static_cast<std::int16_t>(views::half_at(memory, record + at)));
  };
  const Quad raw{half(0), half(2), half(4), half(6)};
  write_quad(memory, rig + kOrientation, raw);
  write_quad(memory, rig + kOrientation, normalised(raw, math));
  views::set_half_at(memory, rig + kDistance, views::half_at(memory, record + 8));
  for (std::uint32_t i = 0; i < 3; ++i) set_int(memory, rig + kOffset + 4 * i, shl(half(10 + 2 * i), 12));
  return rig;
}

// 0x4119E0 CameraRig_Destruct
void CameraKit::rig_destruct(std::uint32_t rig) {
  for (const std::uint32_t at : {kOutOrientation, kSecond, kOrientation, 0u}) {
    views::set_word_at(bridge.memory, rig + at, kBaseVtable);
  }
}

// 0x411880 CameraRig_ScalarDelete
std::uint32_t CameraKit::rig_scalar_delete(std::uint32_t rig, std::uint32_t flags) {
  rig_destruct(rig);
  if ((flags & 1) != 0) core.class_delete(rig);
  return rig;
}

// Copies the anchor object's position into the rig when the rig tracks it.
void CameraKit::rig_refresh_anchor(std::uint32_t rig) {
  auto& memory = bridge.memory;
  if (views::byte_at(memory, rig + kTracksPosition) == 0) return;
  copy_vector(rig + kAnchorPosition, views::word_at(memory, rig + kAnchor) + kSkaterPosition);
}

// 0x411A00 CameraRig_Update
// The rig's own orientation is never changed; the output orientation is the
// tracked one only while the rig owns it.
void CameraKit::rig_update(std::uint32_t rig) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const auto distance = static_cast<std::int16_t>(views::half_at(memory, rig + kDistance));
  set_int(memory, kViewOffset, 0);
  set_int(memory, kViewOffset + 4, 0);
  set_int(memory, kViewOffset + 8, sub(0, shl(distance, 12)));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kRotated + 4 * i, 0);
  quaternion_construct(kWorkQuaternion, 0, 0, 0, kOne);
  Quad q{};
  if (views::byte_at(memory, rig + kTracksOrientation) != 0) {
    from_matrix(views::word_at(memory, rig + kAnchor) + kSkaterRotation, kWorkQuaternion);
    compose(kComposed, rig + kOrientation, kWorkQuaternion);
    q = read_quad(memory, kComposed);
  } else {
    q = read_quad(memory, rig + kOrientation);
  }
  write_quad(memory, kWorkQuaternion, q);
  const Quad unit = normalised(q, math);
  write_quad(memory, kWorkQuaternion, unit);
  to_matrix(kWorkQuaternion, kWorkMatrix);
  math.convert_vector(kWorkMatrix, kViewOffset, kRotated);
  rig_refresh_anchor(rig);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t anchor = views::int_at(memory, rig + kAnchorPosition + 4 * i);
    set_int(memory, rig + kOutPosition + 4 * i, add(anchor, views::int_at(memory, kRotated + 4 * i)) >> 12);
  }
  write_quad(memory, rig + kOutOrientation, {0, 0, 0, kOne});
  if (views::word_at(memory, rig + kOwner) == views::word_at(memory, rig + kAnchor)) {
    write_quad(memory, rig + kOutOrientation, unit);
  }
}

// 0x411C00 CameraRig_BuildMatrix
void CameraKit::rig_build_matrix(std::uint32_t rig) {
  to_matrix(rig + kOutOrientation, rig + kOutMatrix);
  copy_vector(kViewOffset, rig + kOutPosition);
  math.matrix_set_translation(rig + kOutMatrix, kViewOffset);
}

// a + ((b - a) x t) >> 12 per axis into `out`, through the scratch vectors
// from `work` on (difference, product, shifted, sum).
void CameraKit::rig_lerp_vector(std::uint32_t out, std::uint32_t a, std::uint32_t b, std::uint32_t t,
                                std::uint32_t work) {
  const std::uint32_t fraction = constant(kFractionSlot, t);
  const std::uint32_t shift = constant(kShiftSlot, 12);
  core.vector_subtract_out(work, b, a);
  core.vector_mul_out(work + 0x10, work, fraction);
  core.vector_shift_right_out(work + 0x20, work + 0x10, shift);
  core.vector_add_out(work + 0x30, a, work + 0x20);
  copy_vector(out, work + 0x30);
}

// 0x411CE0 CameraRig_Blend
// The orientation runs from B's (fraction 0) towards A's, the reverse of the
// position, offset and distance, and its fraction is scaled by the frame step.
void CameraKit::rig_blend(std::uint32_t a, std::uint32_t b, std::uint32_t t, std::uint32_t out) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  if (t >= 4096) bridge.services.assert_failed(kBlendFractionText);
  rig_refresh_anchor(a);
  rig_refresh_anchor(b);
  views::set_word_at(memory, out + kAnchor, views::word_at(memory, b + kAnchor));
  rig_lerp_vector(out + kAnchorPosition, a + kAnchorPosition, b + kAnchorPosition, t, kScratch + 0x10);
  const std::uint32_t step = views::word_at(memory, kFrameStep);
  slerp(copy_quaternion(b + kOrientation), copy_quaternion(a + kOrientation), (t * step) >> 8, out + kOrientation);
  rig_lerp_vector(out + kOffset, a + kOffset, b + kOffset, t, kScratch + 0x50);
  const auto da = static_cast<std::int16_t>(views::half_at(memory, a + kDistance));
  const auto db = static_cast<std::int16_t>(views::half_at(memory, b + kDistance));
  const std::int32_t distance = add(da, mul(sub(db, da), static_cast<std::int32_t>(t)) >> 12);
  views::set_half_at(memory, out + kDistance, word(distance) & 0xFFFF);
  views::set_byte_at(memory, out + kTracksOrientation, views::byte_at(memory, b + kTracksOrientation));
  views::set_word_at(memory, out + kOwner, views::word_at(memory, b + kOwner));
}

// 0x411C50 CameraRig_CopyMatrix
void CameraKit::rig_copy_matrix(std::uint32_t rig, std::uint32_t out) {
  auto& memory = bridge.memory;
  for (std::uint32_t at = 0; at < 32; at += 4) {
    views::set_word_at(memory, out + at, views::word_at(memory, rig + kOutMatrix + at));
  }
}

// 0x411C70 CameraRig_GetPosition
void CameraKit::rig_get_position(std::uint32_t rig, std::uint32_t out) { copy_vector(out, rig + kOutPosition); }

// 0x411CA0 CameraRig_GetTarget
void CameraKit::rig_get_target(std::uint32_t rig, std::uint32_t out) { copy_vector(out, rig + kTarget); }

}  // namespace plankrun::runtime::camerakit
