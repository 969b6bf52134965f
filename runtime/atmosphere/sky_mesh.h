#pragma once
// Mesh: turns sky directions into screen-space triangles for the sky, cloud
// and backdrop passes. Directions are unit vectors with y pointing down.

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/atmosphere/colour_maths.h"
#include "runtime/atmosphere/sky_view.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::atmosphere {

using Vec3 = std::array<float, 3>;

struct Corner {
  Vec3 direction;
  Rgb colour;
};

struct Ring {
  float radius;  // angular radius in degrees
  Rgb colour;
};

// Directions nearer the camera plane than this are not projected.
inline constexpr float kNearDepth = 0.2F;

// A screen-space vertex: depth 0.5, rhw 1, no fog.
PnHalVertex screen_vertex(float x, float y, std::uint32_t colour);
// True when three screen points lie wholly beyond one edge by more than 8.
bool off_screen(const float xs[3], const float ys[3], float width, float height);

struct Mesh {
  const SkyView& view;
  std::vector<PnHalVertex>& vertices;

  float depth(const Vec3& d) const;
  // The screen point of a direction in front of the camera.
  void project(const Vec3& d, float& x, float& y) const;
  // Drops the whole triangle when a corner is nearer than kNearDepth.
  void triangle(const Corner& a, const Corner& b, const Corner& c);
  // Appends a screen triangle unless it lies wholly off the screen.
  void flat(const std::array<float, 2> points[3], const Rgb colours[3]);
};

// A disc of concentric rings around a direction: a fan to the first ring,
// then a band between each ring and the next.
void rings(Mesh& mesh, const Vec3& centre, const Rgb& centre_colour, const Ring* ring_list, int ring_count,
           int segments);

}  // namespace plankrun::runtime::atmosphere
