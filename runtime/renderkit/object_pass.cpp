// RenderKit's object pass: one list of world objects becomes model
// submissions for the current view. Each object is culled or drawn, its
// level of detail picked by its view depth, its matrices, lights, depth
// biases and face-flag modifier set in the model state, and it is submitted
// through the segmented-model, fast, rotated or plain path.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/level_of_detail.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/model_state_defaults.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/renderkit/scene_objects.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace scene;
using m3d::detail::Gte;
using m3d::detail::load_matrix_register;

constexpr char kRenderObjects[] = "M3D_RenderObjects";
constexpr std::uint32_t kRenderModel = 0x4610F0;  // M3D_RenderModel

constexpr std::uint32_t kNearNormals = 0x5620E8, kSideNormals = 0x5620C0;
constexpr std::uint32_t kFarPlaneD = 0x563A96, kNearPlaneD = 0x563A9E;  // i16
constexpr std::uint32_t kOtherList = 0x55F6BC, kViewNumber = 0x55FA3C, kEnvironmentList = 0x56DB28;
constexpr std::uint32_t kEnvironmentRegions[2] = {0x537C80, 0x537C84};
constexpr std::uint32_t kEnvironmentFlags = 0x800, kHeightFlag = 0x40, kBoneFlag = 0x80, kUnlimitedFlag = 0x400;

constexpr std::uint32_t kPacketMode = 0x56437C, kDefaultPacketMode = 0x564380;
constexpr std::uint32_t kModelIndexWord = 0x563A78, kOverrideWord = 0x563A74, kSecondPass = 0x563A8C;
constexpr std::uint32_t kMovieModel = 0x563A4C, kFastPath = 0x563AE0, kScratchFiller = 0x7FF01760;
constexpr std::uint32_t kWaterTerm = 0x5620B6, kWaterObject = 0x56A960, kWaterHeights[2] = {0x533F90, 0x533F94};
constexpr std::uint32_t kTintMark = 0x533908, kLevel = 0x56A898;
constexpr std::uint32_t kEditorHeight = 0x562108, kHeightLevel = 0x562098, kEditorLevel = 0x5620AC;
constexpr std::uint32_t kRaisedDepth = 0x5620A8, kEditorDepth = 0x563B38;
// The three biases in force lie apart in memory, but their defaults are consecutive halfwords, so
// the default of bias i is at kDefaultBiases + 2 * i.
constexpr std::uint32_t kBiases[3] = {0x563A64, 0x563A7C, 0x563A88}, kDefaultBiases = 0x564368;
constexpr std::uint32_t kBiasOrder[3] = {0, 2, 1};  // +28 -> bias 1, +30 -> bias 2, +29 -> bias 3
constexpr std::uint32_t kFastVertices = 100;

// Model record fields and flags.
constexpr std::uint32_t kModelVertices = 2, kModelNormals = 4, kModelRadius = 8;
// These bits belong to byte 0 of the model record and the next three to byte 1. kModelLit and
// kModelPacketMode have the same value, so the byte that is read decides which one is meant.
constexpr std::uint8_t kModelLit = 0x04, kModelHidden = 0x20;
constexpr std::uint8_t kModelNotFast = 0x01, kModelMovie = 0x02, kModelPacketMode = 0x04;  // byte +1

std::uint32_t u8(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint8_t>(memory, address);
}


// The face-flag modifier of an object's flags (see the face submission).
std::uint32_t face_modifier(flat_memory::RetailMemory& memory, std::uint32_t object, std::uint32_t flags) {
  std::uint32_t modifier = 0xFFFF0000u;
  if (flags & kAlwaysLit) {
    // With kAlwaysLit set the object's colour is not copied to kOverrideWord, whether or not
    // kOverrideColour is set too. Only the branch below writes that word.
    modifier = (flags & kOverrideColour) ? 0xFFFF000Cu : 0xFFF70004u;
  } else if (flags & kOverrideColour) {
    modifier = 0xFFFB0008u;
    guest::write_scalar(memory, kOverrideWord, fields::u32_at(memory, object + kOverride));
  }
  // Takes bits 7 and 8 of the object's blend field and adds bit 6. The low half holds at most 0xC
  // here, so the addition never carries: blend bits of 0x100 turn 0xFFFF0000 into 0xFFFF0140.
  if (flags & kBlendFaces) modifier += (fields::u32_at(memory, object + kBlendBits) & 0x180) + 0x40;
  return modifier;
}

// The object's view-space position: the camera's rotation of its offset from
// the camera, through the coprocessor while the offset fits 16 bits, else
// with exact 64-bit products.
struct ViewPosition {
  // Object minus camera along the world axes, in whole units without fraction bits.
  std::int32_t offset[3];
  // The offset after the camera's rotation. Element 2 is the depth that picks the level of detail,
  // and all three become the translation of a turned object.
  std::int32_t view[3];
};

// Besides its result this leaves the camera's rotation in the coprocessor registers, which
// object_view_matrix counts on for an object that is not rotated. The offset is also written to
// kCameraOffset.
ViewPosition object_view_position(RenderKit& kit, std::uint32_t object) {
  auto& memory = kit.bridge.memory;
  const Gte registers(memory);
  const std::uint32_t camera = fields::u32_at(memory, kCamera);
  kit.load_camera_rotation();
  // The offset is already relative to the camera, so the translation must be zero or rtv0 would
  // add a leftover one to the rotated vector.
  m3d::detail::set_words(registers, Gte::kTranslation, 0, 0, 0);
  ViewPosition p{};
  bool wide = false;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    // Object positions have 12 fraction bits and the camera's have none, so only the object's is
    // shifted: 409600 is 100 units, less a camera at 40 gives 60. The unsigned subtraction wraps
    // where a signed one would be undefined.
    const std::int32_t d = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(fields::i32_at(memory, object + kPosition + 4 * axis) >> 12) -
        static_cast<std::uint32_t>(fields::i32_at(memory, camera + kCameraPosition + 4 * axis)));
    p.offset[axis] = d;
    fields::set_i32_at(memory, kCameraOffset + 4 * axis, d);
    // One unsigned comparison tests both ends of the signed 16-bit range. An offset of -32768
    // becomes 0 and fits, while 32768 becomes 0x10000 and is marked wide.
    wide = wide || static_cast<std::uint32_t>(d) + 0x8000u >= 0x10000u;
  }
  m3d::detail::set_triple(registers, Gte::kVec0, p.offset[0], p.offset[1], p.offset[2]);
  kit.geometry.math.rtv0();
  for (std::uint32_t r = 0; r < 3; ++r) p.view[r] = registers.mac(r);
  // The coprocessor has run in either case, so its result registers are written the same way. For
  // a wide offset only the returned view values are replaced.
  if (wide) {
    for (std::uint32_t r = 0; r < 3; ++r) {
      std::int64_t sum = 0;
      for (std::uint32_t c = 0; c < 3; ++c) {
        sum += static_cast<std::int64_t>(registers.matrix(Gte::kRotation, r, c)) * p.offset[c];
      }
      // Matrix entries have 12 fraction bits, so 4096 stands for 1 and an offset of 40000 along
      // that axis comes back as 40000. The shift is applied once to the sum, so the fractions of
      // the three products add up before they are dropped.
      p.view[r] = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum >> 12)));
    }
  }
  return p;
}

// Loads the object's own lighting record, with the light matrix at 0, the light colours at 20 and
// the background colour at 40, then sends the model's normals through the geometry code. For a
// rotated object kObjectMatrix must already hold its rotation, so object_view_matrix has to run
// first.
void load_lights(RenderKit& kit, std::uint32_t object, std::uint32_t model, bool rotated) {
  auto& memory = kit.bridge.memory;
  const std::uint32_t lighting = fields::u32_at(memory, object + kLighting);
  if (rotated) {
    // This replaces the view rotation in the registers. The view matrix itself is still held in
    // kStateMatrix, where object_view_matrix copied it.
    load_matrix_register(memory, Gte::kRotation, lighting);
    kit.geometry.multiply_by_rotation(kObjectMatrix, Gte::kAddress + Gte::kLight);
  } else {
    load_matrix_register(memory, Gte::kLight, lighting);
  }
  load_matrix_register(memory, Gte::kLightColour, lighting + 20);
  kit.geometry.set_background_colour(lighting + 40);
  const std::uint32_t vertices = fields::u16_at(memory, model + kModelVertices);
  // The normals follow a 28-byte header and 8 bytes for each vertex, so a model of 100 vertices
  // has them at offset 828.
  kit.submit_geometry_packets(model + 28 + 8 * vertices,
                              static_cast<std::int32_t>(fields::u16_at(memory, model + kModelNormals)), 0, 0);
}

}  // namespace

// 0x45F530 M3D_RenderObjects
void RenderKit::render_objects(std::uint32_t list) {
  if (list == 0) return;
  auto& memory = bridge.memory;
  const Gte registers(memory);
  for (std::uint32_t i = 0; i < 9; ++i) {
    registers.set16(Gte::kLight + 2 * i, fields::i16_at(memory, kNearNormals + 2 * i));
    registers.set16(Gte::kLightColour + 2 * i, fields::i16_at(memory, kSideNormals + 2 * i));
  }
  registers.set32(Gte::kBackground + 8, 0);
  registers.set32(Gte::kBackground, fields::i16_at(memory, kFarPlaneD) >> 1);
  registers.set32(Gte::kBackground + 4, fields::i16_at(memory, kNearPlaneD) >> 1);
  // The list in kOtherList is culled with mask 1 whatever the view number is. For other lists a
  // nonzero view number selects 64.
  const std::uint32_t mask = list == fields::u32_at(memory, kOtherList) ? 1
                             : fields::u32_at(memory, kViewNumber) != 0 ? 64
                                                                        : 1;
  geometry.cull_objects_to_view(list, mask);
  const bool environment = list == fields::u32_at(memory, kEnvironmentList);
  if (environment) {
    for (std::uint32_t region : kEnvironmentRegions) apply_texture_wib(fields::u32_at(memory, region));
  }
  reset_model_state(memory);
  // The packet mode in force after the reset becomes the default that render_list_object puts back
  // at the start of each object, and that submit_object_list ends with.
  memory.copy(kDefaultPacketMode, kPacketMode, 4);
  const std::uint32_t base_flags = environment ? kEnvironmentFlags : 0;

  BoundedLoop walk(kRenderObjects, "the object list", kObjectListLimit);
  for (std::uint32_t object = list; object != 0; object = fields::u32_at(memory, object + kNext)) {
    walk.step();
    render_list_object(object, base_flags);
  }
}

// Draws one object of the list or leaves early: when it is culled, its region is not loaded, its
// model is hidden or no level of detail applies. Segmented objects branch off before the model
// table is read. The rest get their position, level of detail, matrices and lights in that order,
// since each step uses what the ones before it left in memory or in the registers.
void RenderKit::render_list_object(std::uint32_t object, std::uint32_t base_flags) {
  auto& memory = bridge.memory;
  // Done before the early returns, so a mode of 1 set by the previous object's model is undone
  // even when this object is not drawn.
  guest::write_scalar(memory, kPacketMode, fields::u32_at(memory, kDefaultPacketMode));
  const std::uint32_t region = region_of(u8(memory, object + kRegion));
  const std::uint32_t flags = fields::u16_at(memory, object + kObjectFlags);
  if ((flags & kCulled) || u8(memory, region + kRegionLoaded) == 0) return;
  // The flags start again from the list's base value for each object, and later steps only add
  // bits to them.
  guest::write_scalar(memory, kRenderFlags, base_flags);
  const std::uint32_t model_index = fields::u16_at(memory, object + kModelIndex);
  guest::write_scalar(memory, kModelIndexWord, model_index);
  const std::uint32_t modifier = face_modifier(memory, object, flags);
  guest::write_scalar(memory, kModifier, modifier);
  guest::write_scalar(memory, kSecondPass, (flags >> 3) & 1);

  if (flags & kSegmented) {
    render_segmented_object(object, flags, modifier);
    return;
  }
  const std::uint32_t models = fields::u32_at(memory, region + kRegionModels);
  std::uint32_t model = fields::u32_at(memory, models + 4 * model_index);
  // This test and the two below look at the model from the region's table, before level_of_detail
  // may replace it. The replacement's own hidden, movie and packet-mode bits are not looked at.
  if (u8(memory, model) & kModelHidden) return;
  if (u8(memory, model + 1) & kModelMovie) guest::write_scalar(memory, kMovieModel, std::uint32_t{1});
  if (u8(memory, model + 1) & kModelPacketMode) guest::write_scalar(memory, kPacketMode, std::uint32_t{1});
  if (u8(memory, kEditorHeight) & 1) {
    guest::write_scalar(memory, kHeightLevel, fields::u32_at(memory, kEditorLevel));
    guest::write_scalar(memory, kRenderFlags, fields::u32_at(memory, kRenderFlags) | kHeightFlag);
    guest::write_scalar(memory, kRaisedDepth, fields::u32_at(memory, kEditorDepth));
  }

  // Must come before object_view_matrix, which does not load the camera rotation itself when the
  // object has no angles.
  const ViewPosition position = object_view_position(*this, object);
  for (std::uint32_t axis = 0; axis < 3; ++axis) fields::set_i32_at(memory, kStateOffset + 4 * axis, position.offset[axis]);
  guest::write_scalar(memory, kStateOffset + 12, fields::u32_at(memory, kScratchFiller));
  const std::int32_t depth = position.view[2];

  model = level_of_detail(memory, models, model, depth);
  // No model at this depth means that nothing is drawn.
  if (model == 0) return;
  const bool rotated = object_rotated(object);
  const std::uint32_t view = fields::u32_at(memory, pipeline::kView);
  // Read before the far limit may be replaced below. The saved value serves the fast-path test and
  // is written back after the submission.
  const std::uint32_t far = fields::u16_at(memory, view + 10);
  // The fast path needs at most 100 vertices, no model bit against it, no special lighting or
  // colour, and a nearest point beyond a tenth of the far limit. With far 20000, depth 2600 and a
  // radius of 500 units, 2600 - 500 = 2100 exceeds 2000 and passes. The comparison is signed, so
  // an object behind the camera fails.
  const bool fast = fields::u16_at(memory, model + kModelVertices) <= kFastVertices &&
                    (u8(memory, model + 1) & kModelNotFast) == 0 && (flags & (kOverrideColour | kAlwaysLit)) == 0 &&
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(depth) -
                                              static_cast<std::uint32_t>(fields::i32_at(memory, model + kModelRadius) >> 12)) >
                        static_cast<std::int32_t>(far / 10);
  guest::write_scalar(memory, kFastPath, std::uint32_t{fast && !rotated ? 1u : 0u});
  object_view_matrix(object, rotated);
  const std::uint32_t palettes = fields::u32_at(memory, region + kRegionPalettes);
  guest::write_scalar(memory, kRegionPalette, palettes);
  guest::write_scalar(memory, kPaletteTable, palettes);
  // The always-lit flag brings in the lights even for a model without its lit bit.
  if ((u8(memory, model) & kModelLit) || (flags & kAlwaysLit)) load_lights(*this, object, model, rotated);

  const bool unlimited = (flags & kNoFarLimit) != 0;
  // The far limit sits in the view record that all objects of the pass share, so it is changed
  // just for this one submission. The fast-path test above has already used the real limit.
  if (unlimited) {
    fields::set_i16_at(memory, kFlip, 0);
    fields::set_i16_at(memory, kFogStartInForce, kNoFarLimitFogStart);
    fields::set_i16_at(memory, view + 10, kNoFarLimitFogStart);
    guest::write_scalar(memory, kRenderFlags, fields::u32_at(memory, kRenderFlags) | kUnlimitedFlag);
  }
  submit_list_object(object, model, rotated || (flags & kScaled), position.view);
  if (unlimited) {
    // Without these three writes each later object would be drawn with the limit lifted too.
    memory.copy(kFogStartInForce, kFogStart, 2);
    fields::set_i16_at(memory, kFlip, 0);
    fields::set_i16_at(memory, view + 10, static_cast<std::int32_t>(far));
  }
}

// Hands a segmented object to the engine's model renderer, and a second time with a tint when
// kSecondPass is 1. For the second rendering the object record itself is altered, so its flags and
// segment byte are saved and put back afterwards.
void RenderKit::render_segmented_object(std::uint32_t object, std::uint32_t flags, std::uint32_t modifier) {
  auto& memory = bridge.memory;
  const std::uint32_t camera = fields::u32_at(memory, kCamera);
  const std::uint32_t water =
      fields::u32_at(memory, object == fields::u32_at(memory, kWaterObject) ? kWaterHeights[0] : kWaterHeights[1]);
  fields::set_i16_at(memory, kWaterTerm, static_cast<std::int32_t>((water >> 12) - fields::u16_at(memory, camera + 8)));
  if (fields::u32_at(memory, object + kBoneSlots) != 0) {
    guest::write_scalar(memory, kRenderFlags, fields::u32_at(memory, kRenderFlags) | kBoneFlag);
  }
  bridge.engine(kRenderModel, {object});
  // Reads the word again instead of testing the flags, so a change made to it during the first
  // rendering counts.
  if (fields::u32_at(memory, kSecondPass) != 1) return;
  // The tinted second rendering, unlit and in the override colour.
  fields::set_i16_at(memory, object + kObjectFlags, static_cast<std::int32_t>(flags | kOverrideColour));
  guest::write_scalar(memory, object + kOverride, fields::u32_at(memory, kLevel) != 0 ? 0x222020u : 0xA0D08u);
  guest::write_scalar(memory, kTintMark, std::uint32_t{0});
  // face_modifier copies the colour only for objects that already had the override flag, so it
  // must be set by hand here.
  guest::write_scalar(memory, kOverrideWord, fields::u32_at(memory, object + kOverride));
  // Clears bits 18 and 3, then sets bit 3. A plain 0xFFFF0000 becomes 0xFFFB0008, the value
  // face_modifier gives an object with just an override colour.
  guest::write_scalar(memory, kModifier, (modifier & 0xFFFBFFF7u) | 8);
  // The segment byte is held at 0 during the tinted rendering only.
  const std::uint32_t segment_flag = u8(memory, object + kSegmentFlag);
  guest::write_scalar(memory, object + kSegmentFlag, std::uint8_t{0});
  bridge.engine(kRenderModel, {object});
  guest::write_scalar(memory, object + kSegmentFlag, static_cast<std::uint8_t>(segment_flag));
  guest::write_scalar(memory, kTintMark, std::uint32_t{0xFFFF});
  fields::set_i16_at(memory, object + kObjectFlags, static_cast<std::int32_t>(flags));
}

// Sets the object's depth biases and, where needed, its translation, submits the model and then
// takes the biases back. It relies on kFastPath and on the matrices and lights prepared by
// render_list_object.
void RenderKit::submit_list_object(std::uint32_t object, std::uint32_t model, bool turned,
                                   const std::int32_t (&view)[3]) {
  auto& memory = bridge.memory;
  bool biased = false;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t b = guest::read_scalar<std::int8_t>(memory, object + kBiasBytes + kBiasOrder[i]);
    biased = biased || b != 0;
  }
  if (biased) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t b = guest::read_scalar<std::int8_t>(memory, object + kBiasBytes + kBiasOrder[i]);
      // Bias bytes are signed and scaled by 32, so 5 gives 160 and -3 gives -96. The extremes are
      // -4096 and 4064, which fit 16 bits. A zero byte leaves the default in place.
      if (b != 0) fields::set_i16_at(memory, kBiases[i], b * 32);
    }
  }
  // Only a rotated or scaled object off the fast path gets its view position as the translation.
  // For the others the registers are left as they are.
  if (fields::u32_at(memory, kFastPath) != 1 && turned) {
    m3d::detail::set_words(Gte(memory), Gte::kTranslation, view[0], view[1], view[2]);
  }
  // The fast, rotated and plain entries share one submission; the fast-path
  // word and the translation registers set the paths apart.
  submit_state_geometry(model);
  if (biased) {
    // All three are put back, including those that were not changed, so the next object starts
    // from the defaults.
    for (std::uint32_t i = 0; i < 3; ++i) memory.copy(kBiases[i], kDefaultBiases + 2 * i, 2);
  }
}

}  // namespace plankrun::runtime::renderkit
