// The set-up of a line query: the answer fields cleared, the line's bounds
// and its length in whole units, the line matrix that turns world
// directions into the frame in which the line runs along +Z (loaded into the
// coprocessor's rotation registers for the walk), and a fresh query
// generation that lets the walk test each object once.

#include <algorithm>
#include <array>
#include <cstdio>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/mathkit/q12_matrix_view.h"

namespace plankrun::runtime::collision {

namespace {

using Gte = guest::RuntimeGteRegisterFileView;
using Line = guest::SLineInfoView;
using Matrix = guest::RuntimeQ12MatrixView;
using mathkit::gte::low16;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_shl;
using mathkit::gte::wrap_sub;

constexpr char kInitCollisionQuery[] = "M3D_InitCollisionQuery";
constexpr char kAdvanceGeneration[] = "M3D_AdvanceCollisionQueryGeneration";
constexpr std::int32_t kOne = 4096;

// Element i (row-major) of the matrix record receives value i, truncated to
// 16 bits; a tenth value faults on the element index.
template <std::size_t N>
void write_elements(const Matrix& matrix, const std::array<std::int32_t, N>& values) {
  std::uint32_t i = 0;
  for (std::int32_t value : values) matrix.set_element(i++, value);
}

// The leading-bit count of the coprocessor, read back from its register.
std::int32_t leading_bits(mathkit::MathKit& math, std::uint32_t value) {
  math.leading_zero_count(value);
  return Gte(math.bridge.memory).get32(Gte::kLzcr);
}

// A whole-unit step of one axis: the Q12 difference shifted down, kept as a
// signed 16-bit number.
std::int32_t unit_step(std::int32_t from, std::int32_t to) { return low16(wrap_sub(to, from) >> 12); }

void report_unmeasurable_line() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr,
               "collision: a line query too long to measure (its squared length in units reaches 2^31) "
               "is answered with no hit\n");
}

}  // namespace

// 0x4624D0 M3D_InitCollisionQuery
void CollisionKit::init_collision_query(std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const Line line(memory, line_address);
  const Matrix line_matrix(memory, line.query_matrix());

  const std::int32_t sx = line.line_start(0), sy = line.line_start(1), sz = line.line_start(2);
  line.set_hit_distance(Line::kNoHit);
  line.set_hit_parameter(Line::kNoHit);
  const std::int32_t ex = line.line_end(0), ez = line.line_end(2), ey = line.line_end(1);
  line.set_hit_body(0);
  line.set_hit_face_record(0);
  line.set_hit_model_index(Line::kNoModel);
  line.set_query_mask_mode(0);
  line.set_vertical_query(0);

  const std::int32_t dx = unit_step(sx, ex), dz = unit_step(sz, ez), dy = unit_step(sy, ey);
  const std::int32_t q = wrap_add(dx * dx, dz * dz);

  if (q == 0) {
    // A vertical line: the frame swaps y and z, the sign following the step.
    std::int32_t g = kOne;
    if (dy < 0) {
      line.set_line_length(-dy);
      g = -kOne;
    } else {
      line.set_line_length(dy);
      line.set_vertical_query(1);
    }
    write_elements(line_matrix, std::array<std::int32_t, 9>{kOne, 0, 0, 0, 0, -g, 0, g, 0});
  } else {
    // The yaw turns the line's horizontal direction onto +Z. The square is
    // normalised by an even shift so that its root keeps 15 or 16 bits.
    const std::int32_t k = leading_bits(math, static_cast<std::uint32_t>(q)) - 1;
    const std::uint32_t x = static_cast<std::uint32_t>(q) << (k & 0x1E);
    const auto r = static_cast<std::int32_t>(mathkit::q12::floor_sqrt_unsigned(x));
    const std::int32_t v = wrap_mul(r, kOne);
    const std::int32_t h = k >> 1;
    const std::int32_t c = checked_divide(wrap_shl(dz, h + 12), r, kInitCollisionQuery);
    const std::int32_t s = checked_divide(wrap_shl(dx, h + 12), r, kInitCollisionQuery);
    const std::array<std::array<std::int32_t, 3>, 3> yaw = {{{c, 0, -s}, {0, kOne, 0}, {s, 0, c}}};
    write_elements(Matrix(memory, globals::kYawMatrix),
                   std::array<std::int32_t, 9>{c, 0, -s, 0, kOne, 0, s, 0, c});

    // The pitch lifts it from the horizontal onto the line.
    const std::int32_t total = wrap_add(q, dy * dy);
    const std::int32_t k2 = leading_bits(math, static_cast<std::uint32_t>(total)) - 1;
    const std::int32_t b = k2 >> 1;
    const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) << (k2 & 0x1E));
    const std::int32_t root = y > 0 ? mathkit::q12::floor_sqrt(y) : 0;

    std::int32_t p = kOne, m = 0;
    if (root == 0) {
      // A line this long has no measurable length: the retail divisions
      // would divide by zero. Length 0 makes both walks return at once, and
      // the level pitch leaves the yaw as the line matrix.
      report_unmeasurable_line();
      line.set_line_length(0);
    } else {
      line.set_line_length(root >> b);
      m = checked_divide(wrap_shl(dy, b + 12), root, kInitCollisionQuery);
      p = checked_divide(v, wrap_shl(root, h - b), kInitCollisionQuery);
    }
    write_elements(line_matrix, std::array<std::int32_t, 9>{kOne, 0, 0, 0, p, -m, 0, m, p});

    // line matrix = pitch x yaw, column by column through the coprocessor.
    const Gte registers(memory);
    m3d::detail::load_matrix_register(memory, Gte::kRotation, line_matrix.address);
    for (std::uint32_t j = 0; j < 3; ++j) {
      m3d::detail::set_triple(registers, Gte::kIr, yaw[0][j], yaw[1][j], yaw[2][j]);
      math.rtir();
      for (std::uint32_t i = 0; i < 3; ++i) line_matrix.set_at(i, j, registers.ir(i));
    }
  }
  m3d::detail::load_matrix_register(memory, Gte::kRotation, line_matrix.address);

  const std::array<std::int32_t, 3> start = {sx, sy, sz}, end = {ex, ey, ez};
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    views::set_line_low(line, axis, std::min(start[axis], end[axis]));
    views::set_line_high(line, axis, std::max(start[axis], end[axis]));
  }

  advance_query_generation();
  line.set_generation(core::views::global_half(memory, globals::kQueryGeneration));
}

// 0x462490 M3D_AdvanceCollisionQueryGeneration
// Generation 0 is never handed out, so an object stamp of 0 never matches
// the running query; on the wrap to 1 the stamps of the environment and
// linked lists are cleared (objects only in the blockmap keep theirs).
void CollisionKit::advance_query_generation() {
  auto& memory = bridge.memory;
  const std::uint32_t next = (core::views::global_half(memory, globals::kQueryGeneration) + 1) & 0xFFFF;
  core::views::set_global_half(memory, globals::kQueryGeneration, next);
  if (next != 0) return;

  core::views::set_global_half(memory, globals::kQueryGeneration, 1);
  for (std::uint32_t head : {globals::kEnvironmentObjects, globals::kLinkedObjects}) {
    BoundedLoop loop(kAdvanceGeneration, "the object list", kObjectListLimit);
    for (std::uint32_t object = core::views::global_word(memory, head); object != 0;) {
      loop.step();
      const guest::RuntimeCollisionObjectView view(memory, object);
      view.set_stamp(0);
      object = view.next();
    }
  }
}

}  // namespace plankrun::runtime::collision
