// RenderKit's model state: the float view constants, the float model
// transform of the camera or object path and the addresses of one model's
// arrays, before its vertices are transformed and its faces submitted. The
// arithmetic is single precision whatever the caller's precision.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/x87.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;

// Prepares one model for drawing by filling fixed guest words and then running the vertex and face
// stages. Flags and view constants go first, then a rotation and translation from either the
// camera or the object path, then the addresses of the model's arrays. The later stages are handed
// little or nothing as arguments and depend on these words, so the order matters. Each model
// overwrites the words of the one before, so models must be submitted one at a time.
constexpr std::uint32_t kFlags = 0x57E884;
constexpr std::uint32_t kView = 0x563A38, kCamera = 0x5620E0;
constexpr std::uint32_t kProjection = 0x5808A8, kCentreX = 0x5808A0, kCentreY = 0x5808A4, kNear = 0x58089C;
constexpr std::uint32_t kFaceCounter = 0x59D338, kFar = 0x59D33C, kNearOverFar = 0x580898;
constexpr std::uint32_t kFarScale = 0x549D98;
constexpr std::uint32_t kRotation = 0x56E84C, kTranslation = 0x58F318, kHeightAxis = 0x57E878;
constexpr std::uint32_t kSavePointer = 0x59D330, kSaveArea = 0x58F328;
constexpr std::uint32_t kModel = 0x56E870, kVertices = 0x59D334, kNormals = 0x59D328, kFaces = 0x58F310;
constexpr std::uint32_t kFlatColourWord = 0x59D32C, kFlatLevel = 0x563A5C;
using pcplatform::screen::kSoftwareRenderer;
constexpr std::uint32_t kStateMatrix = 0x563A18, kStateTranslation = 0x563AF8;
constexpr std::uint32_t kObjectMatrix = 0x563B10, kObjectTranslation = 0x563B24;
constexpr std::uint32_t kPartMatrix = 0x564340, kPartTranslation = 0x564352;
constexpr std::uint32_t kCameraMatrix = 116;

// These bits have the same values as the model state flags in model_pipeline.h, where kHeight is
// called kHeightTest, and the two sets must stay equal.
constexpr std::uint32_t kObjectPath = 0x01, kResetSaves = 0x02, kTransformOnly = 0x04, kFlatColour = 0x08;
constexpr std::uint32_t kBackground = 0x10, kHeight = 0x40;

using Matrix = float[3][3];

void load_matrix(const flat_memory::RetailMemory& memory, std::uint32_t address, float divisor, Matrix& m) {
  for (int r = 0; r < 3; ++r) {
    // Entries are signed 16-bit fixed point stored row by row, so row 1, column 2 is 10 bytes in.
    // The divisor sets the scale: 4096 becomes 1.0 when divided by 4096, but 0.0625 when divided
    // by 65536.
    for (int c = 0; c < 3; ++c) m[r][c] = static_cast<float>(fields::i16_at(memory, address + 2 * (3 * r + c))) / divisor;
  }
}

void put_float(flat_memory::RetailMemory& memory, std::uint32_t address, float value) {
  guest::write_scalar(memory, address, value);
}

// Double holds any 32-bit integer exactly, whereas a float would already round 16777217 to
// 16777216 before the multiplication.
float product(float m, std::int32_t t) { return static_cast<float>(static_cast<double>(m) * static_cast<double>(t)); }

void camera_transform(flat_memory::RetailMemory& memory, std::uint32_t flags) {
  Matrix state;
  load_matrix(memory, kStateMatrix, 4096.0f, state);
  for (int e = 0; e < 9; ++e) put_float(memory, kRotation + 4 * e, state[e / 3][e % 3]);
  Matrix m;
  // The translation is turned by the camera record's own matrix, not by the state matrix that
  // supplies the rotation.
  load_matrix(memory, fields::u32_at(memory, kCamera) + kCameraMatrix, 4096.0f, m);
  std::int32_t t[3];
  for (int k = 0; k < 3; ++k) t[k] = fields::i32_at(memory, kStateTranslation + 4 * k);
  for (int r = 0; r < 3; ++r) {
    // The brackets fix the order of the additions. Float sums depend on it, so regrouping them can
    // change the last bits.
    put_float(memory, kTranslation + 4 * r, product(m[r][0], t[0]) + (product(m[r][1], t[1]) + product(m[r][2], t[2])));
  }
  if (flags & kHeight) {
    // The height axis is the negated second column of the camera matrix.
    for (int r = 0; r < 3; ++r) put_float(memory, kHeightAxis + 4 * r, -m[r][1]);
  }
  guest::write_scalar(memory, kSavePointer, kSaveArea);
}

void object_transform(flat_memory::RetailMemory& memory, std::uint32_t flags) {
  Matrix a, b;
  load_matrix(memory, kObjectMatrix, 4096.0f, a);
  // Dividing by 65536 instead of 4096 builds a further 1/16 into the part's matrix, the same
  // factor its translation gets below.
  load_matrix(memory, kPartMatrix, 65536.0f, b);
  float t2[3];
  for (int k = 0; k < 3; ++k) t2[k] = static_cast<float>(fields::i16_at(memory, kPartTranslation + 2 * k)) / 16.0f;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // This is the object matrix times the part matrix, so a vertex is turned by the part first
      // and then by the object.
      put_float(memory, kRotation + 4 * (3 * r + c), a[r][1] * b[1][c] + (a[r][2] * b[2][c] + a[r][0] * b[0][c]));
    }
    const float turned = a[r][0] * t2[0] + (a[r][1] * t2[1] + a[r][2] * t2[2]);
    const std::int32_t t1 = fields::i32_at(memory, kObjectTranslation + 4 * r);
    // Rows 0 and 2 add the integer in double precision, row 1 as a float.
    const float moved = r == 1 ? static_cast<float>(t1) + turned
                               : static_cast<float>(static_cast<double>(t1) + static_cast<double>(turned));
    put_float(memory, kTranslation + 4 * r, moved);
  }
  // Without the flag the pointer keeps its place, so vertices saved by earlier parts of an object
  // stay in the area. The camera path resets it every time.
  if (flags & kResetSaves) guest::write_scalar(memory, kSavePointer, kSaveArea);
}

}  // namespace

// 0x4D14D0 M3D_SubmitModelState
void RenderKit::model_submit_state(std::uint32_t model, std::uint32_t flags) {
  auto& memory = bridge.memory;
  guest::write_scalar(memory, kFlags, flags);
  const std::uint32_t view = fields::u32_at(memory, kView);
  const auto view_float = [&memory, view](std::uint32_t offset) {
    return static_cast<float>(fields::u16_at(memory, view + offset));
  };
  put_float(memory, kProjection, view_float(14));
  put_float(memory, kCentreX, view_float(16));
  put_float(memory, kCentreY, view_float(18));
  const float near = view_float(8);
  put_float(memory, kNear, near);
  guest::write_scalar(memory, kFaceCounter, std::uint32_t{0});
  const float far = view_float(10) * guest::read_scalar<float>(memory, kFarScale);
  put_float(memory, kFar, far);
  put_float(memory, kNearOverFar, near / far);
  const std::int32_t renderer = fields::i32_at(memory, kSoftwareRenderer);
  // Background models end here under the software renderer (1) or none (negative).
  if ((flags & kBackground) && (renderer == 1 || renderer < 0)) return;

  if (flags & kObjectPath) {
    object_transform(memory, flags);
  } else {
    camera_transform(memory, flags);
  }
  const std::uint32_t vertex_count = fields::u16_at(memory, model + 2);
  const std::uint32_t vertices = model + 28;
  // The arrays follow a 28-byte header, with 8 bytes per vertex and per normal. For a model at
  // 0x1000 with 10 vertices and 6 normals, the vertices start at 0x101C, the normals at 0x106C and
  // the faces at 0x109C.
  const std::uint32_t normals = vertices + 8 * vertex_count;
  guest::write_scalar(memory, kModel, model);
  guest::write_scalar(memory, kVertices, vertices);
  guest::write_scalar(memory, kNormals, normals);
  guest::write_scalar(memory, kFaces, normals + 8 * fields::u16_at(memory, model + 4));
  model_transform_vertices(vertices, static_cast<std::int32_t>(vertex_count));
  if (flags & kTransformOnly) return;
  if (flags & kFlatColour) {
    // A level of 12 gives 122.4, truncated to 122 or 0x7A, and the word 0xFF7A7A7A. The result
    // must stay within 0 to 255, since a larger one would spill into the next channel.
    const auto c =
        static_cast<std::uint32_t>(mathkit::x87::truncate(guest::read_scalar<float>(memory, kFlatLevel) * 10.2f));
    guest::write_scalar(memory, kFlatColourWord, 0xFF000000u | c << 16 | c << 8 | c);
  }
  model_submit_faces();
}

}  // namespace plankrun::runtime::renderkit
