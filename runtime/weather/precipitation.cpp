/*
 * Builds one frame of rain or snow as screen triangles appended to the caller's vertices. Each
 * particle's traits are hashed from its index, so nothing is kept between frames and the clock
 * alone drives its fall. A particle is placed in the box round the camera, tested against the
 * cover, faded by distance, projected and drawn as a streak of two triangles or a flake of four;
 * rain also draws rings where drops have just landed. The box sizes and counts in box_for repeat
 * literals in rain and snow, so they must change together.
 */
#include "runtime/weather/precipitation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/atmosphere/colour_maths.h"

namespace plankrun::runtime::weather {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kNothing = 1e9F;
// Points at this depth or nearer are not drawn; this also discards those behind the camera, whose
// projection has no meaning.
constexpr float kNearest = 40;

// Each particle owns eight hash inputs. A slot numbered 8 would repeat slot 0 of the next
// particle.
enum Slot : std::uint32_t { kX, kZ, kPhase, kSpeed, kSize, kSwayRate, kSwayPhase };

float random(std::uint32_t particle, std::uint32_t slot) {
  std::uint32_t n = 0x9E3779B9U + 8 * particle + slot;
  n ^= n >> 16;
  n *= 0x7FEB352DU;
  n ^= n >> 15;
  n *= 0x846CA68BU;
  // The result has 24 bits, which a float holds exactly, so it stays below 1.
  return static_cast<float>((n >> 8) ^ (n >> 24)) * (1.0F / 16777216.0F);
}

using atmosphere::clamp01;
// t * t * (3 - 2 t) of a t already in 0..1.
float smooth(float t) { return atmosphere::smoothstep(t); }
float wrap(float v, float side) {
  const float w = std::fmod(v, side);
  // fmod keeps the sign of its input: -2200 in a side of 3600 becomes 1400.
  return w < 0 ? w + side : w;
}
// Only the upper end is limited, which is why alpha_byte turns negative opacity away first.
std::uint32_t channel(float c) { return static_cast<std::uint32_t>(std::min(1.0F, c) * 255 + 0.5F); }
std::uint32_t rgb(float r, float g, float b) { return channel(r) << 16 | channel(g) << 8 | channel(b); }
std::uint32_t alpha_byte(float opacity) { return opacity < 0 ? 0 : channel(opacity) << 24; }

struct Projected {
  float x, y, z, rhw, w;
};

Projected project(const Camera& c, float px, float py, float pz) {
  const float d[3] = {px - c.position[0], py - c.position[1], pz - c.position[2]};
  const auto row = [&](int r) { return c.rotation[3 * r] * d[0] + c.rotation[3 * r + 1] * d[1] + c.rotation[3 * r + 2] * d[2]; };
  const float w = row(2);
  return {row(0) * c.projection_distance / w + c.centre_x + c.x_offset, row(1) * c.projection_distance / w + c.centre_y,
          std::min(c.depth_scale / w, 0.99F), c.projection_distance / w, w};
}

PnHalVertex vertex(float x, float y, float z, float rhw, std::uint32_t colour) {
  return {x, y, std::min(z, 0.995F), rhw, colour, 0xFF000000U, 0, 0};
}

void triangle(std::vector<PnHalVertex>& vertices, const PnHalVertex& a, const PnHalVertex& b, const PnHalVertex& c) {
  vertices.insert(vertices.end(), {a, b, c});
}

// The particle's lattice place in the box round the camera, and its phase.
struct Lattice {
  float x, z, phase;
};
Lattice place(std::uint32_t i, const Camera& c, float half, float height, float speed, double time) {
  const float side = 2 * half;
  // The fraction of the fall completed. The random offset spreads particles over the height; at
  // speed 900 a fall of 1500 takes 1.67 seconds.
  float e = std::fmod(static_cast<float>(speed * time / height) + random(i, kPhase), 1.0F);
  if (e < 0) e += 1;
  // Moves the particle's fixed place by whole sides until it lies in the box, so the camera's
  // motion does not drag it along. With half 1800, place 1000 and camera 5000, the wrap gives 1400
  // and x is 4600, which is 1000 + 3600.
  return {c.position[0] - half + wrap(random(i, kX) * side - c.position[0] + half, side),
          c.position[2] - half + wrap(random(i, kZ) * side - c.position[2] + half, side), e};
}

float distance_fade(const Camera& c, float x, float z, float half) {
  const float dist = std::hypot(x - c.position[0], z - c.position[2]);
  // Full strength up to 60% of the half width, nothing at its edge, which hides the jump of a
  // particle that wraps to the other side.
  const float q = std::clamp((dist / half - 0.6F) / 0.4F, 0.0F, 1.0F);
  return 1 - smooth(q);
}

bool on_screen(const Projected& p, const Camera& c, float margin) {
  return p.x > -margin && p.x < c.width + margin && p.y > -margin && p.y < c.height + margin;
}

void splash(std::vector<PnHalVertex>& vertices, const Camera& c, float cx, float cy, float cz, float radius,
            std::uint32_t colour, bool& drawn) {
  Projected outer[8], inner[8];
  for (int j = 0; j < 8; ++j) {
    const float angle = static_cast<float>(j) * 2 * kPi / 8;
    outer[j] = project(c, cx + radius * std::cos(angle), cy, cz + radius * std::sin(angle));
    inner[j] = project(c, cx + 0.78F * radius * std::cos(angle), cy, cz + 0.78F * radius * std::sin(angle));
    // All points are tested before a triangle is appended, so a ring partly too near is left out
    // whole.
    if (outer[j].w <= kNearest || inner[j].w <= kNearest) return;
  }
  // Depth values grow toward the camera, so the factor draws the ring slightly nearer than its
  // surface. At project's cap of 0.99 it gives 0.994, still under vertex's cap.
  const auto v = [&](const Projected& p) { return vertex(p.x, p.y, 1.004F * p.z, p.rhw, colour); };
  for (int k = 1; k <= 8; ++k) {
    const int a = k - 1;
    const int b = k % 8;
    triangle(vertices, v(outer[a]), v(outer[b]), v(inner[a]));
    triangle(vertices, v(outer[b]), v(inner[b]), v(inner[a]));
  }
  drawn = true;
}

void rain(const Precipitation& p, const Camera& c, const Cover* cover, std::vector<PnHalVertex>& vertices) {
  const float i = clamp01(p.intensity);
  const float wind = std::clamp(p.wind, -1.0F, 1.0F) * 0.45F;
  // The square keeps light rain sparse: intensity 0.5 gives 1725 drops, 1 gives 6000.
  const auto count = static_cast<std::int32_t>(5700 * i * i + 300);
  vertices.reserve(vertices.size() + static_cast<std::size_t>(count) * 6);
  const float fall_length = std::sqrt(wind * wind + 1);
  // The unit direction of the fall in x and y: wind is the sideways drift for each unit fallen.
  const float fall[2] = {wind / fall_length, 1 / fall_length};
  const float a = 0.28F + 0.72F * clamp01(p.daylight);
  const std::uint32_t streak_colour = rgb(0.78F * a, 0.84F * a, 0.95F * a);
  const std::uint32_t splash_colour = rgb(0.80F * a, 0.86F * a, 0.95F * a);
  const float base = std::min(0.85F, 0.25F + 0.35F * i);
  const float least_half_width = 0.55F * c.height / 480;
  const float top = c.position[1] - 1100;
  int splashes = 0;
  for (std::int32_t n = 0; n < count; ++n) {
    const auto index = static_cast<std::uint32_t>(n);
    const float speed = (0.9F + 0.2F * random(index, kSpeed)) * 900;
    const Lattice l = place(index, c, 1800, 1500, speed, p.time);
    const float ux = l.x + wind * l.phase * 1500;
    const float uy = top + l.phase * 1500;
    const float length = 90 + 60 * random(index, kSize);
    float lx = ux + length * fall[0];
    float ly = uy + length * fall[1];
    // The search starts at the top of the box, not at the drop, so it finds the first roof on the
    // way down. A drop already past that surface gets no streak.
    const float s = cover != nullptr ? cover->surface_below(ux, top, l.z) : kNothing;
    const float dist = std::hypot(ux - c.position[0], l.z - c.position[2]);
    const float fade = distance_fade(c, ux, l.z, 1800);
    if (fade <= 0) continue;
    if (s > uy) {
      if (ly > s) {
        // Cuts the streak where it meets the surface, stepping back along its slope so that it
        // keeps its direction.
        const float back = (ly - s) / fall[1];
        lx -= back * fall[0];
        ly = s;
      }
      const Projected up = project(c, ux, uy, l.z);
      const Projected low = project(c, lx, ly, l.z);
      if (up.w > kNearest && low.w > kNearest && (on_screen(up, c, 64) || on_screen(low, c, 64))) {
        const float hw = std::max(0.55F * c.projection_distance / up.w, least_half_width);
        const float dx = low.x - up.x;
        const float dy = low.y - up.y;
        const float len = std::hypot(dx, dy);
        // The widening direction is at right angles to the streak. Seen nearly end on, the streak
        // has no usable direction, so it is widened sideways instead of dividing by almost
        // nothing.
        const float sx = len < 0.25F ? -1.0F : -dy / len;
        const float sy = len < 0.25F ? 0.0F : dx / len;
        const float t = std::clamp((up.w - 60) / 260, 0.0F, 1.0F);
        // The upper corners carry no alpha, so the streak grows from clear to this opacity at its
        // lower end. Streaks also fade out between depths 320 and 60.
        const std::uint32_t lower = streak_colour | alpha_byte(fade * base * smooth(t));
        const PnHalVertex u1 = vertex(up.x + hw * sx, up.y + hw * sy, up.z, up.rhw, streak_colour);
        const PnHalVertex u2 = vertex(up.x - hw * sx, up.y - hw * sy, up.z, up.rhw, streak_colour);
        const PnHalVertex l1 = vertex(low.x + hw * sx, low.y + hw * sy, low.z, low.rhw, lower);
        const PnHalVertex l2 = vertex(low.x - hw * sx, low.y - hw * sy, low.z, low.rhw, lower);
        triangle(vertices, u1, u2, l1);
        triangle(vertices, u2, l2, l1);
      }
    }
    if (cover == nullptr || !(s < kNothing) || n % 4 != 0 || !(dist < 1400) || splashes >= 420) continue;
    if (!(s > top && s < top + 1500)) continue;
    // The phase passed since the drop met the surface; a negative value means it has already
    // restarted at the top. With s 1200 under the top and phase 0.85, since is 0.05, or 75 units,
    // and at speed 900 the age is 0.083 seconds.
    float since = std::fmod(l.phase - (s - top) / 1500, 1.0F);
    if (since < 0) since += 1;
    const float age = since * 1500 / speed;
    if (age >= 0.22F) continue;
    const float u = std::clamp((dist / 1400 - 0.5F) * 2, 0.0F, 1.0F);
    const float opacity = (1 - smooth(u)) * (1 - age / 0.22F) * 0.22F;
    if (opacity <= 0.01F) continue;
    bool drawn = false;
    // The ring's x is on the slanted path at the surface's height, not at the drop's present
    // place. Two units less y lifts it off the surface.
    splash(vertices, c, l.x + wind * (s - top), s - 2, l.z, 5 + 34 * age / 0.22F, splash_colour | alpha_byte(opacity),
           drawn);
    splashes += drawn;
  }
}

void snow(const Precipitation& p, const Camera& c, const Cover* cover, std::vector<PnHalVertex>& vertices) {
  const float i = clamp01(p.intensity);
  const float wind = std::clamp(p.wind, -1.0F, 1.0F) * 0.35F;
  const auto count = static_cast<std::int32_t>(3800 * i * i + 200);
  vertices.reserve(vertices.size() + static_cast<std::size_t>(count) * 12);
  const float a = p.daylight < 0 ? 0.45F : 0.45F + 0.55F * std::min(p.daylight, 1.0F);
  const std::uint32_t colour = rgb(0.93F * a, 0.95F * a, a);
  const float speed_factor = 0.8F + 0.4F * i;
  const float size_factor = 0.8F + 0.5F * i;
  const float least_half_size = 1.1F * c.height / 480;
  const float top = c.position[1] - 900;
  for (std::int32_t n = 0; n < count; ++n) {
    const auto index = static_cast<std::uint32_t>(n);
    const float speed = (95 + 70 * random(index, kSpeed)) * speed_factor;
    const Lattice l = place(index, c, 1600, 1300, speed, p.time);
    const float angle = static_cast<float>(((0.25F + 0.25F * random(index, kSwayRate)) * p.time + random(index, kSwayPhase)) * 2 * kPi);
    // Sways up to 34 units each way; z turns at 0.83 of the rate, so the path does not close into
    // a plain circle.
    const float fx = l.x + wind * l.phase * 1300 + 34 * std::sin(angle);
    const float fy = top + l.phase * 1300;
    const float fz = l.z + 34 * std::cos(0.83F * angle);
    const float s = cover != nullptr ? cover->surface_below(fx, top, fz) : kNothing;
    if (s <= fy) continue;
    // Flakes fade over the last 120 units above their surface instead of vanishing on it.
    const float edge = s < kNothing ? smooth(std::clamp((s - fy) / 120, 0.0F, 1.0F)) : 1.0F;
    const float fade = distance_fade(c, fx, fz, 1600);
    if (fade <= 0) continue;
    const Projected f = project(c, fx, fy, fz);
    if (!(f.w > kNearest) || !on_screen(f, c, 16)) continue;
    const float opacity = fade * 0.95F * edge * smooth(std::clamp((f.w - 40) / 200, 0.0F, 1.0F));
    if (opacity < 0.02F) continue;
    const float half = std::max(size_factor * (3 + 3.5F * random(index, kSize)) * c.projection_distance / f.w, least_half_size);
    // Only the centre has alpha; the four outer corners are clear, which gives a diamond with soft
    // edges.
    const PnHalVertex centre = vertex(f.x, f.y, f.z, f.rhw, colour | alpha_byte(opacity));
    const PnHalVertex right = vertex(f.x + half, f.y, f.z, f.rhw, colour);
    const PnHalVertex down = vertex(f.x, f.y + half, f.z, f.rhw, colour);
    const PnHalVertex left = vertex(f.x - half, f.y, f.z, f.rhw, colour);
    const PnHalVertex up = vertex(f.x, f.y - half, f.z, f.rhw, colour);
    triangle(vertices, centre, right, down);
    triangle(vertices, centre, down, left);
    triangle(vertices, centre, left, up);
    triangle(vertices, centre, up, right);
  }
}

}  // namespace

PrecipitationBox box_for(const Precipitation& precipitation) {
  const float i = clamp01(precipitation.intensity);
  if (precipitation.kind == 2) return {1600, 900, 1300, static_cast<std::int32_t>(3800 * i * i + 200)};
  return {1800, 1100, 1500, static_cast<std::int32_t>(5700 * i * i + 300)};
}

void build_precipitation(const Precipitation& precipitation, const Camera& camera, const Cover* cover,
                         std::vector<PnHalVertex>& vertices) {
  // Written as a negation so that a distance that is not a number is refused too.
  if (!(camera.projection_distance > 0)) return;
  // A map not yet valid counts as none: particles fall everywhere and no rings appear.
  const Cover* usable = cover != nullptr && cover->valid != 0 ? cover : nullptr;
  if (precipitation.kind == 1) rain(precipitation, camera, usable, vertices);
  if (precipitation.kind == 2) snow(precipitation, camera, usable, vertices);
}

}  // namespace plankrun::runtime::weather
