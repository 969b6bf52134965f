// RenderKit's segmented models: an object whose model is a set of parts,
// each part a PSX model posed by its own bone transform. The full form lights
// lit parts, takes the fast path where the region allows it and turns the
// joints; the super-item form (the player drawn in front of the scene)
// submits every part unlit through the geometry state.

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/renderkit/animated_layout.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using namespace animated;
using Gte = guest::RuntimeGteRegisterFileView;
using m3d::detail::load_matrix_register;

namespace {

// Both values are handed to assert_failed: the first when the region's loaded byte is zero, the
// second when the object's model index is not zero.
constexpr std::uint32_t kNotLoaded = 0x533984, kModelIndexSet = 0x53394C;

constexpr std::uint32_t kCurrentCamera = 0x5620E0;
constexpr std::uint32_t kCameraPosition = 4, kCameraMatrix = 116;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr std::uint32_t kLevelLighting = 0x53DB80, kLightingSize = 52;
// These offsets serve both an object's lighting record and a row of the level table: light matrix
// at 0, colour matrix at 20, background colour at 40.
constexpr std::uint32_t kLightingColour = 20, kLightingBackground = 40;

// Model-state words.
constexpr std::uint32_t kFastFlag = 0x563AE0, kMirrorFlag = 0x563B08, kStateWord = 0x563A48;
constexpr std::uint32_t kObjectView = 0x563B10, kPalette = 0x563A58, kPaletteCopy = 0x563A84;
constexpr std::uint32_t kPartHidden = 0x563AF4, kPartBone = 0x564340;

// Scratch records.
constexpr std::uint32_t kViewScratch = 0x7FF01710, kViewPosition = 0x7FF01724, kViewRecord = 32;
// Nine 16-bit matrix entries make the 18 bytes that go along with the lighting call.
constexpr std::uint32_t kObjectLight = 0x7FF01754, kLightBytes = 18;

constexpr std::uint32_t kGetPose = 0x430920;               // Animation_GetDecompressedPose
constexpr std::uint32_t kSubmitGeometryPackets = 0x4D11D0;  // M3D_SubmitGeometryPackets
constexpr std::uint32_t kSetGeometryState = 0x461B10;       // M3D_SetGeometryState
constexpr std::uint32_t kSuperFast = 0x461B50;              // RenderModelInSuperFast

constexpr std::uint32_t kFirstPart = 0x2, kTransformOnly = 0x4, kMarkedPart = 0x100;
// The fast-path mask joins three object flags, 0x0800, 0x0400 and 0x0080, so an always-lit object
// never takes that path.
constexpr std::uint32_t kAlwaysLit = 0x0080, kNoFastPath = 0x0C80;
constexpr std::uint8_t kModelLit = 0x04, kModelHidden = 0x20;
constexpr std::uint32_t kVertexSize = 8, kModelVertices = 28;

// What the two forms share: the object's region, flags and pose source.
struct Segmented {
  std::uint32_t object, region, flags;
  bool mirrored, mapped;
};

// Fills the record and publishes the fast-path word that render_model reads back later. The word
// is written before the loaded check, and the mirrored bit is read after it.
Segmented begin(flat_memory::RetailMemory& memory, RetailServices& services, std::uint32_t object) {
  Segmented s{object, regions::record(guest::read_scalar<std::uint8_t>(memory, object + kRegion)),
              fields::u16_at(memory, object + kFlags), false, fields::u32_at(memory, object + kPartMapped) != 0};
  // The region must allow the fast path and the object must carry none of the three blocking
  // flags; either one alone decides against it.
  const bool fast = guest::read_scalar<std::uint8_t>(memory, s.region + kFastPath) != 0 && (s.flags & kNoFastPath) == 0;
  guest::write_scalar(memory, kFastFlag, std::uint32_t{fast});
  if (guest::read_scalar<std::uint8_t>(memory, s.region + kLoaded) == 0) services.assert_failed(kNotLoaded);
  s.mirrored = (guest::read_scalar<std::uint8_t>(memory, object + kDisplayFlags) & kMirrored) != 0;
  return s;
}

// IR = the object's whole-unit offset from the camera (16 bits each), turned
// by the rotation register into the view position at the scratch record.
void view_position(RenderKit& kit, std::uint32_t object, std::uint32_t camera) {
  // The caller must have loaded the camera matrix into the rotation register. The result lands 20
  // bytes into the view record, right behind its matrix, so one 32-byte copy carries both.
  auto& memory = kit.bridge.memory;
  const Gte registers(memory);
  for (std::uint32_t a = 0; a < 3; ++a) {
    // The shift is unsigned, yet the low 16 bits match those of a signed one: -4096 is 0xFFFFF000,
    // which gives 0x000FFFFF, whose low half is -1. The camera position is already in whole units
    // and is not shifted.
    const std::uint32_t world = fields::u32_at(memory, object + kPosition + 4 * a) >> 12;
    registers.set_ir(a, static_cast<std::int32_t>(world - fields::u32_at(memory, camera + kCameraPosition + 4 * a)));
  }
  kit.geometry.math.rtir();
  for (std::uint32_t a = 0; a < 3; ++a) fields::set_i32_at(memory, kViewPosition + 4 * a, registers.mac(a));
  guest::write_scalar(memory, kStateWord, std::uint32_t{0});
}

// Loads the rotation register from `rotation`, then turns each column of the
// matrix at `columns` through it; the results stay in the registers.
void turn_columns(RenderKit& kit, std::uint32_t rotation, std::uint32_t columns) {
  // The rotation register still holds `rotation` on return, so a matrix the caller had loaded
  // there is gone.
  auto& memory = kit.bridge.memory;
  load_matrix_register(memory, Gte::kRotation, rotation);
  const Gte registers(memory);
  for (std::uint32_t c = 0; c < 3; ++c) {
    // Entries are 16 bits in rows of three, so row 2 of column 1 sits at 6 * 2 + 2 * 1 = 14 bytes.
    for (std::uint32_t r = 0; r < 3; ++r) registers.set_ir(r, fields::i16_at(memory, columns + 6 * r + 2 * c));
    kit.geometry.math.rtir();
  }
}

std::uint32_t pose_of(RenderKit& kit, const Segmented& s) {
  // An object flagged as having a built pose supplies its own pointer; otherwise the engine is
  // asked for one. The callers do this once, ahead of their part loops, so the parts share one
  // pose.
  if ((s.flags & kBuiltPose) != 0) return fields::u32_at(kit.bridge.memory, s.object + kPose);
  return kit.bridge.engine_value(kGetPose, {s.object});
}

// Part i's bone transform: its mapped pose slot or the i-th.
std::uint32_t part_bone(const flat_memory::RetailMemory& memory, const Segmented& s, std::uint32_t pose,
                        std::uint32_t i) {
  const std::uint32_t slot = s.mapped ? guest::read_scalar<std::uint8_t>(memory, s.object + kPartSlots + i) : i;
  return pose + kBoneSize * slot;
}

bool hidden_in_mask(const flat_memory::RetailMemory& memory, std::uint32_t object, std::uint32_t i) {
  // The mask is a single word and the modulo keeps the shift below 32, so part 33 reads bit 1, the
  // same as part 1.
  return ((fields::u32_at(memory, object + kHiddenParts) >> (i % 32)) & 1) != 0;
}

void set_palette(flat_memory::RetailMemory& memory, std::uint32_t region) {
  const std::uint32_t palette = fields::u32_at(memory, region + regions::kPaletteTable);
  guest::write_scalar(memory, kPalette, palette);
  guest::write_scalar(memory, kPaletteCopy, palette);
}

}  // namespace

// 0x4610F0 M3D_RenderModel
void RenderKit::render_model(std::uint32_t object) {
  // Prepares the view and light matrices once, then walks the parts: bone, lighting, submission,
  // joint. A mirrored object's own matrix is flipped in place for the duration and flipped back at
  // the end.
  auto& memory = bridge.memory;
  const Segmented s = begin(memory, bridge.services, object);
  const std::uint32_t matrix = object + kMatrix;
  guest::write_scalar(memory, kMirrorFlag, std::int16_t{0});
  if (s.mirrored) {
    guest::write_scalar(memory, kMirrorFlag, std::int16_t{1});
    // This has to precede the view product, the light product and the part turns, since all of
    // them read the object's matrix.
    negate_first_column(memory, matrix);
  }
  const std::uint32_t camera = fields::u32_at(memory, kCurrentCamera);
  load_matrix_register(memory, Gte::kRotation, camera + kCameraMatrix);
  // The product and view_position both use the camera matrix just loaded, so nothing may reload
  // the rotation register between them.
  geometry.multiply_by_rotation(matrix, kViewScratch);
  view_position(*this, object, camera);
  memory.copy(kObjectView, kViewScratch, kViewRecord);

  if (fields::u16_at(memory, object + kModelIndex) != 0) bridge.services.assert_failed(kModelIndexSet);
  const std::uint32_t parts = fields::u16_at(memory, s.region + kBoneCount);
  const std::uint32_t models = fields::u32_at(memory, s.region + regions::kModelTable);
  const std::uint32_t pose = pose_of(*this, s);

  const std::uint32_t lighting = fields::u32_at(memory, object + kLighting);
  // Overwrites the camera matrix in the rotation register, so it must follow view_position.
  load_matrix_register(memory, Gte::kRotation, lighting);
  geometry.multiply_by_rotation(matrix, kObjectLight);
  // The sign bit stops the part submissions, while bits 24 to 30 ask for the joint step.
  // 0x81000000 therefore submits nothing but still turns the joints.
  const std::int32_t submission = fields::i32_at(memory, object + kPartWord);
  set_palette(memory, s.region);
  const bool fast = fields::u32_at(memory, kFastFlag) == 1;
  const std::uint32_t level = fields::u32_at(memory, kLevel);
  const Gte registers(memory);

  for (std::uint32_t i = 0; i < parts; ++i) {
    const std::uint32_t model = fields::u32_at(memory, models + 4 * i);
    const bool hidden = hidden_in_mask(memory, object, i);
    // Hidden parts are not skipped: the word is published here and the submission below carries a
    // transform-only flag.
    guest::write_scalar(memory, kPartHidden, std::uint32_t{hidden});
    const std::uint32_t bone = part_bone(memory, s, pose, i);
    turn_columns(*this, matrix, bone);
    memory.copy(kPartBone, bone, kBoneSize);

    if ((s.flags & kAlwaysLit) != 0 || (guest::read_scalar<std::uint8_t>(memory, model) & kModelLit) != 0) {
      load_matrix_register(memory, Gte::kLightColour, lighting + kLightingColour);
      geometry.set_background_colour(lighting + kLightingBackground);
      // Levels from 10 up, except 13, replace the object's colours with their own table row and
      // also load a light matrix. Level 10 reads the row 520 bytes into the table; levels 9 and 13
      // keep the object's lighting. The override must come second to win.
      if (level >= 10 && level != 13) {
        const std::uint32_t row = kLevelLighting + kLightingSize * level;
        load_matrix_register(memory, Gte::kLight, row);
        load_matrix_register(memory, Gte::kLightColour, row + kLightingColour);
        geometry.set_background_colour(row + kLightingBackground);
      }
      // The normals follow the 28-byte header and the 8-byte vertices, so a model with 10 vertices
      // has them at offset 108.
      const std::uint32_t normals = model + kModelVertices + kVertexSize * fields::u16_at(memory, model + 2);
      bridge.engine(kSubmitGeometryPackets, {normals, fields::u16_at(memory, model + 4), kObjectLight, i == 0},
                    bytes_text(kObjectLight, kLightBytes));
    }
    if (submission >= 0) {
      // The two marked part numbers count only for objects with mapped parts.
      const bool marked = s.mapped && (i == fields::u32_at(memory, object + kMarkedPartA) ||
                                       i == fields::u32_at(memory, object + kMarkedPartB));
      // The bits combine freely: a hidden, unmarked first part is sent with 0x2 | 0x4 = 0x6.
      const std::uint32_t part_flags =
          (marked ? kMarkedPart : 0) | (i == 0 ? kFirstPart : 0) | (hidden ? kTransformOnly : 0);
      bridge.engine(fast ? kSuperFast : kSetGeometryState, {model, part_flags});
    }
    const bool joint = (static_cast<std::uint32_t>(submission) & 0x7F000000) != 0 ||
                       guest::read_scalar<std::uint8_t>(memory, object + kJointFlag) != 0;
    if (!hidden && joint) {
      // Puts the bone's translation in IR, then has the object's matrix loaded again and applied
      // to it, so this step does not depend on what the submission left in the rotation register.
      for (std::uint32_t a = 0; a < 3; ++a) registers.set_ir(a, fields::i16_at(memory, bone + kBoneTranslation + 2 * a));
      geometry.load_rotation_and_rotate(matrix);
    }
  }
  // A second negation restores the object's matrix; without it the next draw would start from a
  // flipped one.
  if ((guest::read_scalar<std::uint8_t>(memory, object + kDisplayFlags) & kMirrored) != 0) {
    negate_first_column(memory, matrix);
  }
}

// 0x4604F0 RenderSuperItemShadow
void RenderKit::render_super_item(std::uint32_t object) {
  // Shares the setup of render_model but has no per-part lighting, fast path or joint step.
  auto& memory = bridge.memory;
  const Segmented s = begin(memory, bridge.services, object);
  const std::uint32_t matrix = object + kMatrix;
  if (s.mirrored) negate_first_column(memory, matrix);
  guest::write_scalar(memory, kMirrorFlag, std::int16_t{s.mirrored});
  const std::uint32_t camera = fields::u32_at(memory, kCurrentCamera);
  load_matrix_register(memory, Gte::kRotation, camera + kCameraMatrix);
  geometry.multiply_by_rotation(matrix, kViewScratch);
  view_position(*this, object, camera);

  if (fields::u16_at(memory, object + kModelIndex) != 0) bridge.services.assert_failed(kModelIndexSet);
  const std::uint32_t parts = fields::u16_at(memory, s.region + kBoneCount);
  const std::uint32_t models = fields::u32_at(memory, s.region + regions::kModelTable);
  const std::uint32_t pose = pose_of(*this, s);
  // Loads the object's lighting matrix over the camera's, so it must stay after view_position.
  turn_columns(*this, fields::u32_at(memory, object + kLighting), matrix);
  set_palette(memory, s.region);
  const std::int32_t submission = fields::i32_at(memory, object + kPartWord);

  for (std::uint32_t i = 0; i < parts; ++i) {
    bool hidden = hidden_in_mask(memory, object, i);
    guest::write_scalar(memory, kPartHidden, std::uint32_t{hidden});
    const std::uint32_t model = fields::u32_at(memory, models + 4 * i);
    const std::uint32_t bone = part_bone(memory, s, pose, i);
    // A part is hidden by either the object's mask or its model's own bit; the second case has to
    // correct the word already written above.
    if ((guest::read_scalar<std::uint8_t>(memory, model) & kModelHidden) != 0) {
      hidden = true;
      guest::write_scalar(memory, kPartHidden, std::uint32_t{1});
    }
    turn_columns(*this, matrix, bone);
    memory.copy(kPartBone, bone, kBoneSize);
    // The view record is copied afresh for each part here, where render_model copies it once
    // before its loop.
    memory.copy(kObjectView, kViewScratch, kViewRecord);
    if (submission >= 0) {
      // This call is used even when the fast-path word is set. A negative part word suppresses it
      // for the whole object.
      bridge.engine(kSetGeometryState, {model, (i == 0 ? kFirstPart : 0) | (hidden ? kTransformOnly : 0)});
    }
  }
  // Undoes the in-place flip made at the start.
  if (s.mirrored) negate_first_column(memory, matrix);
}

}  // namespace plankrun::runtime::renderkit
