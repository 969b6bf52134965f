/*
 * Turns sky directions into screen triangles and appends them to the mesh's vertex list. rings
 * builds a disc out of Corners and hands them to Mesh::triangle, which projects them and passes
 * the points to flat for the off-screen test and the colour packing. Triangles are kept or dropped
 * whole, with no clipping, and each kept one adds three vertices.
 */
#include "runtime/atmosphere/sky_mesh.h"

#include <cmath>
#include <numbers>

namespace plankrun::runtime::atmosphere {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float dot(const float* row, const Vec3& d) { return row[0] * d[0] + row[1] * d[1] + row[2] * d[2]; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Divides by the length unchecked, so the vector must not be zero; rings picks its auxiliary axis
// to meet this.
Vec3 normalised(const Vec3& v) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / length, v[1] / length, v[2] / length};
}

}  // namespace

PnHalVertex screen_vertex(float x, float y, std::uint32_t colour) {
  return {x, y, 0.5F, 1.0F, colour, 0xFF000000U, 0, 0};
}

bool off_screen(const float xs[3], const float ys[3], float width, float height) {
  const auto all = [](const float* v, auto beyond) { return beyond(v[0]) && beyond(v[1]) && beyond(v[2]); };
  return all(xs, [](float x) { return x < -8; }) || all(xs, [width](float x) { return x > width + 8; }) ||
         all(ys, [](float y) { return y < -8; }) || all(ys, [height](float y) { return y > height + 8; });
}

float Mesh::depth(const Vec3& d) const { return dot(&view.rotation[6], d); }

void Mesh::project(const Vec3& d, float& x, float& y) const {
  const float z = depth(d);
  x = dot(&view.rotation[0], d) * view.focal / z + view.centre_x;
  y = dot(&view.rotation[3], d) * view.focal / z + view.centre_y;
}

void Mesh::triangle(const Corner& a, const Corner& b, const Corner& c) {
  const Corner* corners[3] = {&a, &b, &c};
  std::array<float, 2> points[3];
  Rgb colours[3];
  for (int k = 0; k < 3; ++k) {
    // This test comes before project, which divides by the depth. Returning here leaves no partial
    // triangle, as vertices are appended only in flat.
    if (depth(corners[k]->direction) < kNearDepth) return;
    project(corners[k]->direction, points[k][0], points[k][1]);
    colours[k] = corners[k]->colour;
  }
  flat(points, colours);
}

void Mesh::flat(const std::array<float, 2> points[3], const Rgb colours[3]) {
  const float xs[3] = {points[0][0], points[1][0], points[2][0]};
  const float ys[3] = {points[0][1], points[1][1], points[2][1]};
  if (off_screen(xs, ys, view.width, view.height)) return;
  for (int k = 0; k < 3; ++k) vertices.push_back(screen_vertex(xs[k], ys[k], 0xFF000000U | pack(colours[k])));
}

void rings(Mesh& mesh, const Vec3& centre, const Rgb& centre_colour, const Ring* ring_list, int ring_count,
           int segments) {
  // An axis nearly parallel to the centre would give a cross product close to zero, so steep
  // centres use x in place of y. For centre {0, 1, 0} this gives u = {0, 0, 1} and v = {1, 0, 0}.
  const Vec3 auxiliary = std::fabs(centre[1]) >= 0.9F ? Vec3{1, 0, 0} : Vec3{0, -1, 0};
  const Vec3 u = normalised(cross(auxiliary, centre));
  const Vec3 v = cross(centre, u);
  const auto point = [&](const Ring& ring, int k) {
    const float rho = ring.radius * kPi / 180;
    // The modulo makes point(segments) the same as point(0), so the last segment closes on the
    // first without a gap.
    const float phi = 2 * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
    Vec3 p{};
    for (std::size_t i = 0; i < 3; ++i) {
      p[i] = centre[i] * std::cos(rho) + (u[i] * std::cos(phi) + v[i] * std::sin(phi)) * std::sin(rho);
    }
    return Corner{p, ring.colour};
  };
  for (int k = 0; k < segments; ++k) {
    mesh.triangle({centre, centre_colour}, point(ring_list[0], k), point(ring_list[0], k + 1));
    for (int r = 1; r < ring_count; ++r) {
      const Corner a = point(ring_list[r - 1], k);
      const Corner b = point(ring_list[r - 1], k + 1);
      const Corner c = point(ring_list[r], k);
      const Corner d = point(ring_list[r], k + 1);
      mesh.triangle(a, b, d);
      mesh.triangle(a, d, c);
    }
  }
}

}  // namespace plankrun::runtime::atmosphere
