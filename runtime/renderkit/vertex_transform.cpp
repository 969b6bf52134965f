// RenderKit's vertex transform: each vertex of the current model becomes a
// cache record of screen position, view depth, perspective factor and
// outcode. Extruded vertices sit beside an edge in screen space, shared
// vertices redirect to a record saved by an earlier model of the object, and
// saved vertices are appended to the save area. Single precision throughout,
// whatever the caller's precision.

#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace pipeline;

constexpr char kTransformVertices[] = "M3D_TransformVertices";
constexpr std::uint32_t kCamera = 0x5620E0, kCameraHeight = 8;
constexpr std::uint32_t kHeightLevel = 0x562098, kYFactor = 0x549D60;
constexpr std::uint32_t kExtruded = 0x10, kShared = 0x02, kSaved = 0x01;

// A copy of the guest's view state, taken once per call so that every vertex of the model is
// measured against the same values.
struct Frame {
  float rotation[3][3];
  float translation[3];
  float near, far, projection, centre_x, centre_y;
  ScreenEdges edges;
  std::uint32_t flags;
};

Frame load_frame(const flat_memory::RetailMemory& memory) {
  Frame f{};
  for (int e = 0; e < 9; ++e) f.rotation[e / 3][e % 3] = f32_at(memory, kRotation + 4 * e);
  for (int r = 0; r < 3; ++r) f.translation[r] = f32_at(memory, kTranslation + 4 * r);
  f.near = f32_at(memory, kNear);
  f.far = f32_at(memory, kFar);
  f.projection = f32_at(memory, kProjection);
  f.centre_x = f32_at(memory, kCentreX);
  f.centre_y = f32_at(memory, kCentreY);
  f.edges = screen_edges(memory);
  f.flags = fields::u32_at(memory, kStateFlags);
  return f;
}

// The screen and depth bits. Each test is written so that a not-a-number
// value sets the bits of the "unless" tests and none of the "when" tests.
std::uint32_t outcode(const Frame& f, float x, float y, float z, bool left_when) {
  std::uint32_t code = 0;
  if (left_when ? f.edges.left > x : !(x >= f.edges.left)) code |= kLeft;
  if (!(f.edges.right > x)) code |= kRight;
  if (f.edges.top > y) code |= kTop;
  if (!(f.edges.bottom > y)) code |= kBottom;
  if (!(z >= f.near)) code |= kNearBit;
  if ((f.flags & kBackground) == 0 && !(z < f.far)) code |= kFarBit;
  return code;
}

// A 16-bit integer times a float is exact in double, so the cast is the only rounding.
float rounded_product(double a, float b) { return static_cast<float>(a * static_cast<double>(b)); }

// Places the vertex beside end a, at right angles to the line from a to b. The first two halfwords
// are byte offsets into the 8-byte vertex list, so 24 means record 3. Records are filled in
// ascending order, so both ends must come earlier in the list.
void extrude(flat_memory::RetailMemory& memory, const Frame& f, std::uint32_t vertex, std::uint32_t record) {
  const std::uint32_t a = cached_vertex(memory, fields::u16_at(memory, vertex) / 8);
  const std::uint32_t b = cached_vertex(memory, fields::u16_at(memory, vertex + 2) / 8);
  const auto width = static_cast<float>(fields::i16_at(memory, vertex + 4));
  const float ax = f32_at(memory, a + kX), ay = f32_at(memory, a + kY);
  const float az = f32_at(memory, a + kZ), aq = f32_at(memory, a + kQ);
  const float dx = f32_at(memory, b + kX) - ax;
  const float dy = f32_at(memory, b + kY) - ay;
  const float dx2 = dx * dx, dy2 = dy * dy;
  // Ends at the same screen point make d zero and both quotients not-a-number; `outcode` then sets
  // the right and bottom bits but neither left nor top.
  const float d = std::sqrt(dx2 + dy2);
  // The width shrinks with distance through a's perspective factor. With a = (100, 50), b = (103,
  // 54), width 10 and factor 2, d is 5 and the result is (84, 62). The grouping fixes the order of
  // rounding, so keep it.
  const float x = ((-dy / d) * width) * aq + ax;
  const float y = ((dx / d) * width) * aq + ay;
  set_f32(memory, record + kX, x);
  set_f32(memory, record + kY, y);
  set_f32(memory, record + kZ, az);
  set_f32(memory, record + kQ, aq);
  guest::write_scalar(memory, record + kRedirect, std::uint32_t{0});
  // No view-space position exists here to test for height, so that bit is inherited from a.
  const std::uint32_t code = outcode(f, x, y, az, true) | (fields::u32_at(memory, a + kOutcode) & kAboveHeight);
  guest::write_scalar(memory, record + kOutcode, code);
}

// Expects view-space coordinates, before the background's y factor and the projection. A height
// equal to the threshold, or not-a-number, is not above.
bool above_height(const flat_memory::RetailMemory& memory, float x, float y, float z) {
  const double level = f32_at(memory, kHeightLevel);
  const double camera = fields::i32_at(memory, fields::u32_at(memory, kCamera) + kCameraHeight);
  const float u0 = f32_at(memory, kHeightAxis), u1 = f32_at(memory, kHeightAxis + 4);
  const float u2 = f32_at(memory, kHeightAxis + 8);
  // The camera height is a 32-bit integer that a float may not hold exactly, so the difference is
  // taken in double and rounded once.
  const float h = static_cast<float>(level - camera) + ((u2 * z + u0 * x) + u1 * y);
  return h > f32_at(memory, kCullThreshold);
}

void transform(flat_memory::RetailMemory& memory, const Frame& f, std::uint32_t vertex, std::uint32_t record) {
  const double in[3] = {static_cast<double>(fields::i16_at(memory, vertex)),
                        static_cast<double>(fields::i16_at(memory, vertex + 2)),
                        static_cast<double>(fields::i16_at(memory, vertex + 4))};
  float view[3];
  for (int r = 0; r < 3; ++r) {
    const float p0 = rounded_product(in[0], f.rotation[r][0]);
    const float p1 = rounded_product(in[1], f.rotation[r][1]);
    const float p2 = rounded_product(in[2], f.rotation[r][2]);
    // The second and third products are added first; another grouping can change the last bits of
    // the result.
    view[r] = (p0 + (p1 + p2)) + f.translation[r];
  }
  float x = view[0], y = view[1];
  const float z = view[2];
  set_f32(memory, record + kX, x);
  set_f32(memory, record + kY, y);
  set_f32(memory, record + kZ, z);
  // Must come before y is scaled and projected, since both overwrite the values the test needs.
  const bool above = (f.flags & kHeightTest) != 0 && above_height(memory, x, y, z);
  if (f.flags & kBackground) {
    y = f32_at(memory, kYFactor) * y;
    set_f32(memory, record + kY, y);
  }
  // Cache records are reused between models, so a redirect left by an earlier shared vertex has to
  // be cleared.
  guest::write_scalar(memory, record + kRedirect, std::uint32_t{0});
  // With projection 300 and z 600, q is 0.5, and a view x of 40 around centre 160 lands at 180.
  // The division is not guarded: a zero z gives a non-finite q, and the record is still written
  // with whatever outcode follows.
  const float q = f.projection / z;
  x = x * q + f.centre_x;
  y = y * q + f.centre_y;
  set_f32(memory, record + kX, x);
  set_f32(memory, record + kY, y);
  set_f32(memory, record + kQ, q);
  guest::write_scalar(memory, record + kOutcode, outcode(f, x, y, z, false) | (above ? kAboveHeight : 0));
}

// Appends the whole record, so it must be complete, flags included, before the call. The pointer
// lives in guest memory and carries on from one model to the next.
void save(flat_memory::RetailMemory& memory, std::uint32_t record) {
  const std::uint32_t to = fields::u32_at(memory, kSavePointer);
  // The words behind the save area are live model state.
  if (to < kSaveArea || to > kSaveAreaEnd - kRecordSize) {
    throw RetailFailure(std::string(kTransformVertices) + ": the shared-vertex save area is full (" +
                        std::to_string(kMostVertices) + " records)");
  }
  // The check above leaves room for one full record, so the last one may end exactly at
  // `kSaveAreaEnd`.
  copy_guest(memory, to, record, kRecordSize);
  guest::write_scalar(memory, kSavePointer, to + kRecordSize);
}

}  // namespace

// 0x4D29E0 M3D_TransformVertices
void RenderKit::model_transform_vertices(std::uint32_t vertices, std::int32_t count) {
  // A zero or negative count leaves the cache untouched, and makes the unsigned casts below
  // lossless.
  if (count < 1) return;
  if (static_cast<std::uint32_t>(count) > kMostVertices) {
    throw RetailFailure(std::string(kTransformVertices) + ": a model of " + std::to_string(count) +
                        " vertices is more than the vertex cache holds (" + std::to_string(kMostVertices) + ")");
  }
  auto& memory = bridge.memory;
  const Frame f = load_frame(memory);
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(count); ++k) {
    const std::uint32_t record = kCache + kRecordSize * k;
    const std::uint32_t vertex = vertices + 8 * k;
    const std::int32_t flags = fields::i16_at(memory, vertex + 6);
    fields::set_i32_at(memory, record + kVertexFlags, flags);
    // Extruded wins over shared, and shared over a plain transform. The saved bit is looked at
    // only for transformed vertices.
    if (flags & kExtruded) {
      extrude(memory, f, vertex, record);
    } else if (flags & kShared) {
      // The first two halfwords are read as one number, 8 times the save index: 40 selects record
      // 5 of the save area. Only the flags and the redirect are written, so the record's other
      // fields are stale and readers must follow the redirect.
      const std::int32_t number = fields::i32_at(memory, vertex) >> 3;
      guest::write_scalar(memory, record + kRedirect,
                          static_cast<std::uint32_t>(number) * kRecordSize + kSaveArea);
    } else {
      transform(memory, f, vertex, record);
      if (flags & kSaved) save(memory, record);
    }
  }
}

void RenderKit::model_transform_vertices_entry(std::uint32_t vertices, std::int32_t count, std::uint32_t) {
  model_transform_vertices(vertices, count);
}

}  // namespace plankrun::runtime::renderkit
