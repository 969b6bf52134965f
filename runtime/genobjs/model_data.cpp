// The model data of a piece object: its input model's data copied, turned to
// the piece's rotation, with the faces hidden-face removal found covered
// dropped (a playable build) or kept without their transparency bits (the
// editor), the theme's face classes filled in and a shade per vertex slot lit
// by the park lights.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/genobjs/model_faces.h"
#include "runtime/guest/hex_text.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::genobjs {

namespace {

namespace views = core::views;
using namespace layout;
using worldkit::wrap16;

constexpr char kCreateData[] = "LevelGen_LoadModelDescriptor";
constexpr std::uint32_t kTransparencyBits = kFaceTransparencyOn | kFaceTransparencyOff;
constexpr std::uint32_t kClassMask = 0x1E00;  // bits 9-12 of the face word
constexpr std::uint32_t kMostDataBytes = 0xFFFF;

// The bytes before the faces: the header, the vertices and the normals, by
// the piece object's counts.
std::uint32_t head_bytes(const flat_memory::RetailMemory& memory, std::uint32_t piece) {
  return kModelHeaderBytes +
         kVertexBytes * (views::half_at(memory, piece + kObjVertices) + views::half_at(memory, piece + kObjNormals));
}

// visit(face, covered) for each face of the piece object's input model, in
// order, past the bytes the piece object counts before the faces.
template <typename Visit>
void each_model_face(const flat_memory::RetailMemory& memory, std::uint32_t piece, Visit visit) {
  const std::uint32_t model = views::word_at(memory, piece + kObjInModel);
  const std::uint32_t data = views::word_at(memory, model + kInData);
  for_each_covered_face(memory, data + head_bytes(memory, piece), views::half_at(memory, data + kModelFaces),
                        views::word_at(memory, model + kInInfos), views::word_at(memory, piece + kObjFirstNode),
                        [&](std::uint32_t face, std::uint32_t covering) { visit(face, covering != 0); });
}

// (x, z) turned by `turn` quarter turns in 16-bit arithmetic; unchanged for
// a turn above 3.
void turn_xz(std::int32_t& x, std::int32_t& z, std::uint32_t turn) {
  const std::int32_t ox = x, oz = z;
  switch (turn) {
    case 1: x = wrap16(-oz); z = ox; break;
    case 2: x = wrap16(-ox); z = wrap16(-oz); break;
    case 3: x = oz; z = wrap16(-ox); break;
    default: break;
  }
}

// The x and z bounds of the model data turned with it.
void turn_bounds(flat_memory::RetailMemory& memory, std::uint32_t data, std::uint32_t turn) {
  const std::int32_t x_max = views::short_at(memory, data + kModelMaxX), x_min = views::short_at(memory, data + kModelMinX);
  const std::int32_t z_max = views::short_at(memory, data + kModelMaxZ), z_min = views::short_at(memory, data + kModelMinZ);
  std::int32_t bounds[4] = {x_max, x_min, z_max, z_min};  // new x+, x-, z+, z-
  switch (turn) {
    case 1: bounds[0] = -z_min, bounds[1] = -z_max, bounds[2] = x_max, bounds[3] = x_min; break;
    case 2: bounds[0] = -x_min, bounds[1] = -x_max, bounds[2] = -z_min, bounds[3] = -z_max; break;
    case 3: bounds[0] = z_max, bounds[1] = z_min, bounds[2] = -x_min, bounds[3] = -x_max; break;
    default: return;
  }
  const std::uint32_t at[4] = {kModelMaxX, kModelMinX, kModelMaxZ, kModelMinZ};
  for (int k = 0; k < 4; ++k) views::set_half_at(memory, data + at[k], static_cast<std::uint32_t>(bounds[k]));
}

}  // namespace

// 0x440920 EditorOutModel_SetModelDataSize. A size past the 16 bits of its
// field stops the game: the park image is laid out by these sizes, and a
// wrapped one would have the writer run over the next piece's data.
std::uint32_t GenObjs::out_data_size(std::uint32_t piece, std::uint8_t drop) {
  auto& memory = bridge.memory;
  std::uint32_t faces = 0;
  std::uint64_t size = head_bytes(memory, piece);
  each_model_face(memory, piece, [&](std::uint32_t face, bool covered) {
    if (drop != 0 && covered) return;
    ++faces;
    size += views::half_at(memory, face + kFaceLength);
  });
  if (size > kMostDataBytes) {
    throw RetailFailure("the model data of the piece object at 0x" + guest::hex(piece) + " takes " +
                        std::to_string(size) + " bytes, more than its 16-bit size holds, in "
                        "EditorOutModel_SetModelDataSize");
  }
  views::set_half_at(memory, piece + kObjFaces, faces);
  views::set_half_at(memory, piece + kObjDataSize, static_cast<std::uint32_t>(size));
  return static_cast<std::uint32_t>(size);
}

// 0x4409E0 LevelGen_LoadModelDescriptor. A face shorter than the 16 bytes
// whose fields are written stops the game rather than have those writes land
// in the next face or past the destination.
std::uint32_t GenObjs::out_create_data(std::uint32_t piece, std::uint32_t destination, std::uint8_t drop) {
  auto& memory = bridge.memory;
  const std::uint32_t model = views::word_at(memory, piece + kObjInModel);
  const std::uint32_t source = views::word_at(memory, model + kInData);
  views::set_word_at(memory, piece + kObjModelData, destination);
  const std::uint32_t head = head_bytes(memory, piece);
  mem_copy(destination, source, head);

  const std::uint32_t turn = views::byte_at(memory, piece + kObjRotation);
  turn_bounds(memory, destination, turn);
  const std::uint32_t points = views::half_at(memory, piece + kObjVertices) + views::half_at(memory, piece + kObjNormals);
  for (std::uint32_t k = 0; k < points; ++k) {
    const std::uint32_t at = destination + kModelHeaderBytes + kVertexBytes * k;
    std::int32_t x = views::short_at(memory, at), z = views::short_at(memory, at + 4);
    turn_xz(x, z, turn);
    views::set_half_at(memory, at, static_cast<std::uint32_t>(x));
    views::set_half_at(memory, at + 4, static_cast<std::uint32_t>(z));
  }

  const std::uint32_t theme = views::global_word(memory, kTheme);
  std::uint32_t lights = views::global_word(memory, kLightCount);
  if (lights > kMaxLights) lights = kMaxLights;  // the light area holds eight
  const std::int32_t strength = views::global_int(memory, kLightStrength);
  const std::uint32_t falloff = views::global_word(memory, kFalloffTableWord);
  const std::uint32_t shades = views::global_word(memory, kShadeTableWord);
  const std::int32_t piece_x = views::short_at(memory, piece + kObjWorldX);
  const std::int32_t piece_z = views::short_at(memory, piece + kObjWorldZ);
  const guest::RuntimeGteRegisterFileView registers(memory);

  // The shade of a vertex of the written model data: the falloff of every
  // light at its distance, summed and clamped, through the shade table.
  const auto shade_of = [&](std::uint32_t vertex) {
    const std::uint32_t at = destination + kModelHeaderBytes + kVertexBytes * vertex;
    const std::int32_t vx = views::short_at(memory, at), vz = views::short_at(memory, at + 4);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < lights; ++i) {
      const std::int32_t lx = views::int_at(memory, kLightPositions + 12 * i);
      const std::int32_t lz = views::int_at(memory, kLightPositions + 12 * i + 8);
      registers.set_ir(0, wrap16(worldkit::wrap_sub(piece_x + vx, lx)));
      registers.set_ir(1, 0);
      registers.set_ir(2, wrap16(worldkit::wrap_sub(piece_z + vz, lz)));
      math.sqr0();
      const std::int32_t s = worldkit::wrap_add(worldkit::wrap_add(registers.mac(0), registers.mac(1)), registers.mac(2));
      std::int32_t index = static_cast<std::int32_t>(kFalloffTop);
      if (s != 0) {
        const std::int32_t q = checked_divide(worldkit::wrap_mul(strength, 1024), s, kCreateData);
        // A negative strength or a wrapped square sum would index before the table.
        index = q < 0 ? 0 : (q < index ? q : index);
      }
      sum += views::byte_at(memory, falloff + static_cast<std::uint32_t>(index));
    }
    if (sum > kShadeTop) sum = kShadeTop;
    return views::byte_at(memory, shades + sum);
  };

  std::uint32_t w = destination + head;
  each_model_face(memory, piece, [&](std::uint32_t face, bool covered) {
    if (covered && drop != 0) return;
    const std::uint32_t length = views::half_at(memory, face + kFaceLength);
    if (length < kFaceBytes) {
      throw RetailFailure("a face of " + std::to_string(length) + " bytes at 0x" + guest::hex(face) +
                          " is shorter than the 16 bytes of a face in " + kCreateData);
    }
    mem_copy(w, face, length);
    std::uint32_t flags = views::half_at(memory, w + kFaceFlags);
    if (covered) flags &= ~kTransparencyBits;
    flags |= kFaceWritten;
    views::set_half_at(memory, w + kFaceFlags, flags);

    const std::uint32_t word = views::half_at(memory, w + kFaceWordB);
    const std::uint32_t face_class = (word & kClassMask) >> kFaceClassShift;
    for (const FaceClassRow& row : kFaceClassRows) {
      if (row.face_class != face_class) continue;
      const std::uint32_t themed = views::byte_at(memory, row.row + theme);
      views::set_half_at(memory, w + kFaceWordB, (themed << kFaceClassShift) | (word & ~kClassMask));
    }

    const std::uint32_t slots = (flags & kFaceTriangle) != 0 ? 3 : 4;
    for (std::uint32_t k = 0; k < slots; ++k) {
      views::set_byte_at(memory, w + kFaceShades + k, shade_of(views::byte_at(memory, w + kFaceIndices + k)));
    }
    w += length;
  });

  views::set_half_at(memory, destination + kModelFaces, views::half_at(memory, piece + kObjFaces));
  const std::uint32_t kind = views::byte_at(memory, model + kInKind);
  std::uint32_t display = views::half_at(memory, destination + kModelFlags);
  if ((kind & kKindRaisedModel) != 0) display |= kModelSidesRaised;
  if (drop != 0 && (kind & kKindDropHides) != 0) display |= kModelHidden;
  views::set_half_at(memory, destination + kModelFlags, display);
  return views::half_at(memory, piece + kObjDataSize);
}

}  // namespace plankrun::runtime::genobjs
