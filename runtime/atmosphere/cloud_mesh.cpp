/*
 * Builds the cloud dome in two passes. The first gives each grid point a direction, a screen
 * position and a noise-driven colour with opacity; the second joins neighbouring points into
 * triangles, dropping those that cannot show. Wind and time act only through the drift that slides
 * the noise pattern.
 */
#include "runtime/atmosphere/cloud_mesh.h"

#include <array>
#include <cmath>
#include <numbers>

#include "runtime/atmosphere/colour_maths.h"
#include "runtime/atmosphere/sky_mesh.h"

namespace plankrun::runtime::atmosphere {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRings = 19;
constexpr int kSectors = 120;
// Degrees above the horizon, packed closer near it, where the pattern changes fastest. The first
// ring dips below the horizon and the last is the zenith, where all sectors meet in one point.
constexpr std::array<float, kRings> kRingElevation{-3, 0,  1,  2,  3.5F, 5,  7,  9.5F, 12.5F, 16,
                                                   20, 25, 31, 38, 46,   55, 65, 77,   90};

// Lattice coordinates are multiplied by these steps, so adding a step reaches the next lattice
// line: (i + 1) * k equals i * k + k even when it wraps.
constexpr std::uint32_t kStepX = 0xD8163841U;
constexpr std::uint32_t kStepY = 0x8DA6B343U;

// The screen position is filled in only for a visible point.
struct Point {
  float x, y;
  bool visible;
  std::uint32_t colour;  // 0xAARRGGBB
};

std::uint32_t hash(std::uint32_t w) {
  w ^= w >> 15;
  w *= 0x2C1B3C6DU;
  w ^= w >> 12;
  w *= 0x297A2D39U;
  w ^= w >> 15;
  return w;
}

float lattice(std::uint32_t x, std::uint32_t y) {
  return static_cast<float>(hash(x ^ y ^ 0x2545F491U) & 0xFFFF) / 65535.0F;
}

// One octave of value noise.
float value_noise(float p0, float p1) {
  const float fi = std::floor(p0);
  const float fj = std::floor(p1);
  // Goes through a signed integer because converting a negative float straight to unsigned is
  // undefined.
  const auto X = static_cast<std::uint32_t>(static_cast<std::int32_t>(fi)) * kStepX;
  const auto Y = static_cast<std::uint32_t>(static_cast<std::int32_t>(fj)) * kStepY;
  // The smoothed weights are flat at the lattice lines, so neighbouring cells meet without a
  // crease.
  const float sj = smoothstep(p1 - fj);
  const float si = smoothstep(p0 - fi);
  const float left = lerp(lattice(X, Y), lattice(X, Y + kStepY), sj);
  const float right = lerp(lattice(X + kStepX, Y), lattice(X + kStepX, Y + kStepY), sj);
  return lerp(left, right, si);
}

float noise(float p0, float p1) {
  float sum = 0;
  float amplitude = 0.5F;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * value_noise(p0, p1);
    amplitude *= 0.5F;
    p0 = p0 * 2.03F - 9.7F;
    p1 = p1 * 2.03F + 17.1F;
  }
  // The four amplitudes add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by it brings the
  // sum back to 0..1.
  return sum / 0.9375F;
}

std::uint32_t byte_of(float value) { return static_cast<std::uint32_t>(clamp01(value) * 255.0F + 0.5F); }

// The colour and opacity of a dome point at direction (ca ce, -se, sa ce).
std::uint32_t point_colour(const Clouds& clouds, float ca, float sa, float ce, float se, float drift) {
  float density = 0;
  float alpha = 0;
  float glow_term = 0;
  if (se > -0.06F) {
    const float h = std::max(0.0F, se);
    // Dividing by the height spreads the pattern over a flat layer, so it shrinks toward the
    // horizon; the floor of 0.06 keeps the division finite there.
    const float lift = std::max(0.06F, h);
    const float n = noise(sa * ce / lift * 1.6F + 0.37F * drift, ca * ce / lift * 1.6F + drift);
    const float cov = clouds.coverage;
    // Coverage sets the noise level where clouds begin: at 0.5, noise of 0.5 gives density 0 and
    // 0.85 gives full density. Opacity starts 0.12 earlier, which leaves thin edges.
    const float m = n - (1 - cov);
    density = clamp01(m / 0.35F);
    const float o1 = clamp01((m + 0.12F) / 0.3F);
    const float o2 = clamp01(h / 0.22F);
    const float o3 = clamp01(h / 0.035F);
    // Near the horizon the opacity follows the coverage instead of the noise, and fades to its
    // square: at height 0 and coverage 0.5 it is 0.775 * 0.5 * 0.25, about 0.1.
    alpha = (0.55F + 0.45F * cov) * clamp01(lerp(cov, smoothstep(o1), smoothstep(o2))) *
            lerp(cov * cov, 1, smoothstep(o3));
    // Below the horizon clouds show only when coverage is above 0.6; at 0.8 half the opacity is
    // left.
    if (se < 0) alpha *= smoothstep((cov - 0.6F) / 0.4F);
    const float s = ca * ce * clouds.sun[0] - se * clouds.sun[1] + sa * ce * clouds.sun[2];
    // The fourth power gathers the glow around the sun. The sign test matters because an even
    // power would also light the opposite side.
    const float g = s > 0 ? s * s * s * s : 0;
    glow_term = (1 - 0.6F * density) * g * clouds.glow;
  }
  Rgb colour{};
  for (std::size_t k = 0; k < 3; ++k) {
    const float base = clamp01(lerp(clouds.lit[k], clouds.shade[k], 0.75F * density));
    colour[k] = clamp01(base + clouds.lit[k] * glow_term);
  }
  return byte_of(alpha) << 24 | pack(colour);
}

void join(const Point& a, const Point& b, const Point& c, const SkyView& view, std::vector<PnHalVertex>& vertices) {
  // A triangle with a corner too near or behind the camera is dropped whole, not clipped.
  if (!a.visible || !b.visible || !c.visible) return;
  if ((a.colour | b.colour | c.colour) >> 24 == 0) return;
  const float xs[3] = {a.x, b.x, c.x};
  const float ys[3] = {a.y, b.y, c.y};
  if (off_screen(xs, ys, view.width, view.height)) return;
  for (const Point* p : {&a, &b, &c}) vertices.push_back(screen_vertex(p->x, p->y, p->colour));
}

}  // namespace

void build_clouds(const Clouds& clouds, const SkyView& view, double seconds, float wind,
                  std::vector<PnHalVertex>& vertices) {
  if (!(clouds.coverage > 0) || !(view.focal > 0) || !(view.width > 0) || !(view.height > 0)) return;
  const float speed = std::fabs(wind) > 1 ? 0.024F : 0.004F + 0.02F * std::fabs(wind);
  // The remainder is taken in double, before narrowing, so a long-running clock does not lose its
  // fine steps in a float.
  const float drift = static_cast<float>(std::fmod(seconds, 100000.0)) * speed;

  // Kept between calls to spare an allocation, and therefore reset in full on the next line.
  thread_local std::vector<Point> grid(kRings * kSectors);
  std::fill(grid.begin(), grid.end(), Point{});
  // Mesh needs a vertex list, but only its depth and projection are used here.
  std::vector<PnHalVertex> scratch;
  const Mesh mesh{view, scratch};
  bool any_opaque = false;
  for (int r = 0; r < kRings; ++r) {
    const float e = kRingElevation[static_cast<std::size_t>(r)] * kPi / 180;
    const float ce = std::cos(e);
    const float se = std::sin(e);
    for (int c = 0; c < kSectors; ++c) {
      const float a = 2 * kPi * static_cast<float>(c) / kSectors;
      const float ca = std::cos(a);
      const float sa = std::sin(a);
      const Vec3 d{ca * ce, -se, sa * ce};
      Point& p = grid[static_cast<std::size_t>(r * kSectors + c)];
      p.visible = mesh.depth(d) >= kNearDepth;
      if (p.visible) mesh.project(d, p.x, p.y);
      p.colour = point_colour(clouds, ca, sa, ce, se, drift);
      any_opaque = any_opaque || (p.colour >> 24) != 0;
    }
  }
  if (!any_opaque) return;
  const auto at = [&](int r, int c) -> const Point& {
    // The remainder closes the dome: column 120 is column 0 again.
    return grid[static_cast<std::size_t>(r * kSectors + c % kSectors)];
  };
  for (int r = 0; r < kRings - 1; ++r) {
    for (int c = 0; c < kSectors; ++c) {
      join(at(r, c), at(r, c + 1), at(r + 1, c + 1), view, vertices);
      // Left out below the zenith, where two of its corners would coincide.
      if (r < kRings - 2) join(at(r, c), at(r + 1, c + 1), at(r + 1, c), view, vertices);
    }
  }
}

}  // namespace plankrun::runtime::atmosphere
