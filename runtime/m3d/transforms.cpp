// M3dKit's transforms on the coprocessor: collision model vertices into the
// frame of a line query with a side code per vertex, a hook point through a
// pose and an object matrix, the per-axis scaling of an object's matrix, and
// the composition of two short transform records, plain or with a transpose.

#include "runtime/m3d/clipped_vertex_view.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::m3d {

using Gte = guest::RuntimeGteRegisterFileView;
using Matrix = guest::RuntimeQ12MatrixView;
using Vertex = guest::RuntimeClippedVertexView;
using detail::load_matrix_register;
using detail::set_triple;
using mathkit::gte::low16;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_sub;
namespace fields = mathkit::fields;

namespace {

// The side code of a query-frame point, from the full 32-bit values.
std::uint32_t outcode(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t limit) {
  std::uint32_t code = 0;
  if (z < 0) code |= Vertex::kZBelow;
  if (y < 0) code |= Vertex::kYBelow;
  if (x < 0) code |= Vertex::kXBelow;
  if (z > limit) code |= Vertex::kZBeyond;
  if (y > 0) code |= Vertex::kYAbove;
  if (x > 0) code |= Vertex::kXAbove;
  return code;
}

// Vertex slot `index` of the model plus the position words (read afresh).
struct Point {
  std::int32_t x, y, z;
};
Point offset_vertex(flat_memory::RetailMemory& memory, const guest::RuntimePsxModelView& model, std::uint32_t index,
                    std::uint32_t position) {
  const std::uint32_t v = model.vertex(index);
  Point p;
  p.x = wrap_add(fields::i16_at(memory, v + 0), fields::i32_at(memory, position + 0));
  p.y = wrap_add(fields::i16_at(memory, v + 2), fields::i32_at(memory, position + 4));
  p.z = wrap_add(fields::i16_at(memory, v + 4), fields::i32_at(memory, position + 8));
  return p;
}

// Element offsets of a short transform record.
constexpr std::uint32_t element(std::uint32_t row, std::uint32_t column) { return 2 * (3 * row + column); }
constexpr std::uint32_t kTx = kShortTransformTranslation;

// Rotates vec0, vec1 and vec2 by the rotation register in turn and keeps each
// result (IR1..IR3) as one row.
void rotate_vectors(mathkit::MathKit& math, const Gte& registers, std::int32_t (&rows)[3][3]) {
  math.rtv0();
  for (std::uint32_t i = 0; i < 3; ++i) rows[0][i] = registers.ir(i);
  math.rtv1();
  for (std::uint32_t i = 0; i < 3; ++i) rows[1][i] = registers.ir(i);
  math.rtv2();
  for (std::uint32_t i = 0; i < 3; ++i) rows[2][i] = registers.ir(i);
}

}  // namespace

// 0x4F4B00 Collision_TransformLinkedModelVertices
// The caller has loaded light colour with the query frame's rotation and
// translation with its offset. Each vertex is read one slot ahead of its
// store, so the six bytes after the last vertex are read too (kept as retail
// had it).
std::uint32_t M3dKit::transform_vertices(std::uint32_t model, std::uint32_t out, std::int32_t limit,
                                         std::uint32_t position) {
  auto& memory = bridge.memory;
  const guest::RuntimePsxModelView psx(memory, model);
  const std::uint32_t count = psx.vertex_count();
  std::uint32_t result = Vertex::kAllSides;
  if (count == 0) return result;

  const Gte registers(memory);
  Point next = offset_vertex(memory, psx, 0, position);
  for (std::uint32_t i = 0; i < count; ++i) {
    set_triple(registers, Gte::kIr, next.x, next.y, next.z);
    math.lcirtr();
    const std::int32_t x = registers.mac(0), y = registers.mac(1), z = registers.mac(2);
    next = offset_vertex(memory, psx, i + 1, position);
    const std::uint32_t code = outcode(x, y, z, limit);
    const Vertex record = Vertex::in_buffer(memory, out, i);
    record.set_x(x);
    record.set_z(z);
    record.set_outcode(code);
    record.set_y(y);
    result &= code;
  }
  return result;
}

// 0x4F5160 M3D_ApplyHookTransform
// The point ends in mac and ir; vec0, rotation, translation, background and
// light stay as loaded.
void M3dKit::apply_hook_transform(std::uint32_t offset, std::uint32_t pose, std::uint32_t matrix) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  set_triple(registers, Gte::kVec0, fields::i16_at(memory, offset + 0), fields::i16_at(memory, offset + 2),
             fields::i16_at(memory, offset + 4));
  load_rotation_and_translation(pose);
  const Matrix m(memory, matrix);
  detail::set_words(registers, Gte::kBackground, m.translation(0), m.translation(1), m.translation(2));
  math.rt();
  load_matrix_register(memory, Gte::kLight, matrix);
  math.llirbk();
}

// 0x4F5540 Collision_ScaleLinkedObjectMatrix
// Column c (the object's local axis c) times its axis scale; the translation
// is untouched, ir0 is left at the z scale.
void M3dKit::scale_object_matrix(std::uint32_t object, std::uint32_t matrix) {
  auto& memory = bridge.memory;
  const Matrix m(memory, matrix);
  const guest::RuntimeCollisionObjectView o(memory, object);
  std::int32_t elements[9];
  for (std::uint32_t i = 0; i < 9; ++i) elements[i] = m.element(i);
  const std::int32_t scales[3] = {o.scale(0), o.scale(1), o.scale(2)};

  const Gte registers(memory);
  std::int32_t result[3][3];  // [column][row]
  for (std::uint32_t c = 0; c < 3; ++c) {
    set_triple(registers, Gte::kIr, elements[c], elements[3 + c], elements[6 + c]);
    registers.set16(Gte::kIr0, scales[c]);
    math.interpolate_gpf12();
    for (std::uint32_t r = 0; r < 3; ++r) result[c][r] = registers.ir(r);
  }
  for (std::uint32_t c = 0; c < 3; ++c) {
    for (std::uint32_t r = 0; r < 3; ++r) m.set_at(r, c, result[c][r]);
  }
}

// 0x4F5A70 Transform_ComposeQ12
// out = b x a-transposed element by element, translation = a's rotation of
// b's translation plus a's; every read comes before the first write, so out
// may be a or b.
void M3dKit::compose_transforms(std::uint32_t out, std::uint32_t a, std::uint32_t b) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  load_rotation_and_translation(a);

  // Rows of b into vec0, vec1, vec2, in the retail load order.
  struct Load {
    std::uint32_t source, target;
  };
  static constexpr Load kRows[9] = {
      {element(1, 2), Gte::kVec1 + 4}, {element(0, 0), Gte::kVec0 + 0}, {element(2, 0), Gte::kVec2 + 0},
      {element(2, 1), Gte::kVec2 + 2}, {element(0, 1), Gte::kVec0 + 2}, {element(0, 2), Gte::kVec0 + 4},
      {element(1, 0), Gte::kVec1 + 0}, {element(1, 1), Gte::kVec1 + 2}, {element(2, 2), Gte::kVec2 + 4}};
  for (const Load& load : kRows) registers.set16(load.target, fields::i16_at(memory, b + load.source));
  const std::int32_t bt[3] = {fields::i16_at(memory, b + kTx), fields::i16_at(memory, b + kTx + 2),
                              fields::i16_at(memory, b + kTx + 4)};

  std::int32_t rows[3][3];
  rotate_vectors(math, registers, rows);
  set_triple(registers, Gte::kIr, bt[0], bt[1], bt[2]);
  math.rtirtr();
  const std::int32_t t[3] = {registers.ir(0), registers.ir(1), registers.ir(2)};

  struct Store {
    std::uint32_t offset;
    std::int32_t value;
  };
  const Store stores[12] = {{element(0, 0), rows[0][0]}, {element(1, 0), rows[1][0]}, {element(1, 1), rows[1][1]},
                            {element(1, 2), rows[1][2]}, {element(2, 0), rows[2][0]}, {element(2, 1), rows[2][1]},
                            {element(0, 1), rows[0][1]}, {element(2, 2), rows[2][2]}, {kTx + 4, t[2]},
                            {element(0, 2), rows[0][2]}, {kTx + 0, t[0]},             {kTx + 2, t[1]}};
  for (const Store& store : stores) fields::set_i16_at(memory, out + store.offset, store.value);
}

// 0x4F5CA0 Transform_ComposeWithTransposeQ12
// out = (a x b) transposed element by element, translation = a's minus out's
// rotation of b's translation, wrapping in 16 bits; out may be a or b.
void M3dKit::compose_with_transpose(std::uint32_t out, std::uint32_t a, std::uint32_t b) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  load_matrix_register(memory, Gte::kRotation, a);

  // Columns of b into vec0, vec1, vec2, in the retail load order.
  struct Load {
    std::uint32_t source, target;
  };
  static constexpr Load kColumns[9] = {
      {element(1, 1), Gte::kVec1 + 2}, {element(2, 1), Gte::kVec1 + 4}, {element(0, 0), Gte::kVec0 + 0},
      {element(1, 0), Gte::kVec0 + 2}, {element(2, 0), Gte::kVec0 + 4}, {element(0, 1), Gte::kVec1 + 0},
      {element(0, 2), Gte::kVec2 + 0}, {element(1, 2), Gte::kVec2 + 2}, {element(2, 2), Gte::kVec2 + 4}};
  for (const Load& load : kColumns) registers.set16(load.target, fields::i16_at(memory, b + load.source));

  std::int32_t rows[3][3];
  rotate_vectors(math, registers, rows);
  struct Store {
    std::uint32_t row, column;
  };
  static constexpr Store kStores[9] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {0, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (const Store& store : kStores) {
    fields::set_i16_at(memory, out + element(store.row, store.column), rows[store.row][store.column]);
  }

  load_matrix_register(memory, Gte::kRotation, out);
  set_triple(registers, Gte::kIr, fields::i16_at(memory, b + kTx), fields::i16_at(memory, b + kTx + 2),
             fields::i16_at(memory, b + kTx + 4));
  math.rtir();
  const std::int32_t at[3] = {fields::i16_at(memory, a + kTx), fields::i16_at(memory, a + kTx + 2),
                              fields::i16_at(memory, a + kTx + 4)};
  fields::set_i16_at(memory, out + kTx + 0, low16(wrap_sub(at[0], registers.ir(0))));
  fields::set_i16_at(memory, out + kTx + 4, low16(wrap_sub(at[2], registers.ir(2))));
  fields::set_i16_at(memory, out + kTx + 2, low16(wrap_sub(at[1], registers.ir(1))));
}

}  // namespace plankrun::runtime::m3d
