/*
 * Appends the sky's glow, sun, moon, stars and shooting star to a vertex list. build_sky works out
 * the body directions once and hands them to the drawing steps, which fade with elevation and add
 * nothing once their fade reaches 0. The moon relies on its own order, dark disc before lit part.
 * Cloud is applied last, as a darkening of the vertices this call added. Random values come from a
 * fixed seed or from the time, so equal inputs give an equal sky and nothing is kept between
 * frames but the star list.
 */
#include "runtime/atmosphere/sky_dome.h"

#include <cmath>
#include <numbers>

#include "runtime/atmosphere/level_records.h"
#include "runtime/atmosphere/sky_bodies.h"
#include "runtime/atmosphere/sky_mesh.h"
#include "runtime/atmosphere/weather_look.h"

namespace plankrun::runtime::atmosphere {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180;

// The small xorshift generator of the stars and the shooting stars.
struct Random {
  std::uint32_t x;
  // A state of 0 would stay 0 for good, so the seed must not be 0. The top 24 bits fit a float
  // exactly, which keeps the result below 1.
  float next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<float>(x >> 8) * (1.0F / 16777216.0F);
  }
};

// Both angles are in radians; the minus is there because y points down.
Vec3 direction_at(float azimuth, float elevation) {
  return {std::cos(azimuth) * std::cos(elevation), -std::sin(elevation), std::sin(azimuth) * std::cos(elevation)};
}

Rgb scaled(const Rgb& c, float k) { return {c[0] * k, c[1] * k, c[2] * k}; }

void twilight_glow(Mesh& mesh, const SkyBodies& bodies) {
  const float e = bodies.sun_elevation;
  // The glow rises while the sun climbs from -10 to 0 degrees, is full up to 4, and is gone at 22.
  const float w = smoothstep((e + 10) / 10) * smoothstep((22 - e) / 18);
  if (w == 0) return;
  const float s = smoothstep(e / 14);
  const Rgb glow = scaled({0.46F - 0.06F * s, 0.19F + 0.05F * s, 0.06F + 0.06F * s}, w);
  const float sun_azimuth = std::atan2(bodies.sun[2], bodies.sun[0]);
  constexpr float kElevations[5] = {-2, 0, 5, 12, 22};
  constexpr float kWeights[5] = {0.55F, 1, 0.7F, 0.32F, 0};
  // Columns 0 to 18 span 90 degrees to each side of the sun. The squared cosine reaches 0 at both
  // ends and the top row weighs 0, so the band has no visible edge there.
  const auto corner = [&](int column, int row) {
    const float relative = static_cast<float>(10 * column - 90) * kDegree;
    const float fade = std::cos(relative) * std::cos(relative) * kWeights[row];
    return Corner{direction_at(sun_azimuth + relative, kElevations[row] * kDegree), scaled(glow, fade)};
  };
  for (int i = 0; i < 18; ++i) {
    for (int row = 0; row < 4; ++row) {
      const Corner c1 = corner(i, row);
      const Corner c2 = corner(i + 1, row);
      const Corner c3 = corner(i + 1, row + 1);
      const Corner c4 = corner(i, row + 1);
      mesh.triangle(c1, c2, c3);
      mesh.triangle(c1, c3, c4);
    }
  }
}

void sun_disc(Mesh& mesh, const SkyBodies& bodies) {
  const float e = bodies.sun_elevation;
  // The disc fades in between -2.5 and 1.5 degrees of elevation.
  const float v = smoothstep((e + 2.5F) * 0.25F);
  if (v == 0) return;
  const float t = smoothstep(e / 25);
  const Rgb c = scaled({1, 0.55F + 0.41F * t, 0.25F + 0.6F * t}, v);
  // The outermost ring has no colour, so the glow runs out to nothing at 30.
  const Ring ring_list[4] = {{2.3F, c}, {5, scaled(c, 0.5F)}, {13, scaled(c, 0.14F)}, {30, {}}};
  rings(mesh, bodies.sun, c, ring_list, 4, 28);
}

// The sky direction of a point (x, y) of the moon's unit face.
Vec3 face_point(const Vec3& centre, const Vec3& x_axis, const Vec3& y_axis, float x, float y) {
  // The distance from the face's centre becomes an angle, with 3.6 degrees at the rim: (1, 0) lies
  // 3.6 degrees from the centre along x_axis.
  const float rho = 3.6F * kDegree * std::sqrt(x * x + y * y);
  const float phi = std::atan2(y, x);
  Vec3 d{};
  for (std::size_t k = 0; k < 3; ++k) {
    d[k] = centre[k] * std::cos(rho) + (x_axis[k] * std::cos(phi) + y_axis[k] * std::sin(phi)) * std::sin(rho);
  }
  return d;
}

void moon(Mesh& mesh, const State& state, const SkyBodies& bodies, double unix_time) {
  // Nothing is drawn while the sun is at or above the horizon; with the sun at -10 degrees the
  // moon stands at 5 and both factors are 1.
  const float q = smoothstep(-bodies.sun_elevation / 10) * smoothstep((bodies.moon_elevation + 3) * 0.25F);
  if (q == 0) return;
  const float p = state.moon_full ? 0.5F : moon_phase(unix_time);
  const Vec3& centre = bodies.moon;
  const Rgb dark = scaled({0.0644F, 0.0651F, 0.0616F}, q);
  const Ring disc[1] = {{3.6F, dark}};
  // The faint full disc goes in first so that the lit part comes after it in the list.
  rings(mesh, centre, dark, disc, 1, 32);

  // The moon never stands higher than 31 degrees, so this length can't be 0. The axes built from
  // it are a horizontal one and one at right angles to it and to the moon's direction.
  const float horizontal = std::sqrt(centre[2] * centre[2] + centre[0] * centre[0]);
  const Vec3 x_axis{-centre[2] / horizontal, 0, centre[0] / horizontal};
  const Vec3 y_axis{centre[1] * x_axis[2] - centre[2] * x_axis[1], centre[2] * x_axis[0] - centre[0] * x_axis[2],
                    centre[0] * x_axis[1] - centre[1] * x_axis[0]};
  const Rgb lit = scaled({0.874F, 0.8835F, 0.836F}, q);
  const float terminator = std::cos(2 * kPi * p);
  // Gives the lit stretch of the face at height y. At phase 0 both ends are h, so nothing is lit;
  // at 0.25 it runs from 0 to h, at 0.5 from -h to h, and at 0.75 from -h to 0.
  const auto span = [&](float y, float& from, float& to) {
    const float h = std::sqrt(std::max(0.0F, 1 - y * y));
    from = p < 0.5F ? h * terminator : -h;
    to = p < 0.5F ? h : -h * terminator;
  };
  for (int j = 0; j < 24; ++j) {
    const float y0 = 2.0F * static_cast<float>(j) / 24 - 1;
    const float y1 = 2.0F * static_cast<float>(j + 1) / 24 - 1;
    float a0, b0, a1, b1;
    span(y0, a0, b0);
    span(y1, a1, b1);
    const Corner c00{face_point(centre, x_axis, y_axis, a0, y0), lit};
    const Corner c10{face_point(centre, x_axis, y_axis, b0, y0), lit};
    const Corner c11{face_point(centre, x_axis, y_axis, b1, y1), lit};
    const Corner c01{face_point(centre, x_axis, y_axis, a1, y1), lit};
    mesh.triangle(c00, c10, c11);
    mesh.triangle(c00, c11, c01);
  }
  // 0 at new moon and 1 at full, so the halo grows with the lit part.
  const float f = 0.5F - 0.5F * terminator;
  const Rgb halo = scaled({0.92F, 0.93F, 0.88F}, q * f * 0.16F);
  const Ring halo_rings[2] = {{3.78F, halo}, {16.2F, {}}};
  rings(mesh, centre, halo, halo_rings, 2, 28);
}

void star_field(Mesh& mesh, float hour, float visibility) {
  // The field turns 15 degrees an hour, a full circle in a day, so it passes midnight without a
  // jump.
  const float theta = (hour - 23.5F) * 15 * kDegree;
  const float ct = std::cos(theta);
  const float st = std::sin(theta);
  for (const Star& star : stars()) {
    const auto& [x, y, z] = star.direction;
    const float x1 = x * ct + z * st;
    const float z1 = z * ct - x * st;
    // Tilts the field by 40 degrees, which puts the point it turns about at an elevation of 50
    // degrees.
    const float y2 = 0.76604444F * y - 0.6427876F * z1;
    const float z2 = 0.6427876F * y + 0.76604444F * z1;
    const float height = std::asin(std::clamp(y2, -1.0F, 1.0F)) / kDegree;
    // Stars fade in between 1 degree below the horizon and 12 above.
    const float fade = smoothstep((height + 1) / 13);
    if (fade == 0) continue;
    const Vec3 d{x1, -y2, z2};
    if (mesh.depth(d) < kNearDepth) continue;
    float sx, sy;
    mesh.project(d, sx, sy);
    // The margin of 6 exceeds the largest star radius, 3.9 at brightness 1, so a star partly in
    // view is kept.
    if (sx < -6 || sx > mesh.view.width + 6 || sy < -6 || sy > mesh.view.height + 6) continue;
    const float r = 1.5F + 2.4F * star.brightness * star.brightness;
    const Rgb centre = scaled({star.colour[0], star.colour[1], star.colour[2]}, fade * star.brightness * visibility);
    const std::array<float, 2> tips[4] = {{sx - r, sy}, {sx, sy - r}, {sx + r, sy}, {sx, sy + r}};
    const Rgb colours[3] = {centre, {}, {}};
    // Four triangles around the centre make a diamond whose colour falls to black at the tips.
    for (int k = 0; k < 4; ++k) {
      const std::array<float, 2> points[3] = {{sx, sy}, tips[k], tips[(k + 1) % 4]};
      mesh.flat(points, colours);
    }
  }
}

void shooting_star(Mesh& mesh, double seconds) {
  const double window = std::floor(seconds / 28);
  // Time is cut into windows of 28 seconds and the window's number seeds the generator. Each frame
  // in a window therefore draws the same values and continues the same streak; changing the order
  // of the draws changes the streaks.
  const auto n = static_cast<std::uint32_t>(static_cast<std::int64_t>(window));
  Random random{(n * 0x9E3779B1U) ^ 0x9E3779B9U};
  random.next();
  // About six windows in ten have a streak. It starts 4 to 24 seconds in and lasts 0.8, so it ends
  // before its window does.
  if (!(random.next() < 0.6F)) return;
  const float start = 4 + 20 * random.next();
  const auto local = static_cast<float>(seconds - 28 * window) - start;
  if (!(local >= 0 && local < 0.8F)) return;
  const float azimuth = 2 * kPi * random.next();
  const float elevation = 25 + 35 * random.next();
  const float sign = random.next() < 0.5F ? -1.0F : 1.0F;
  const float drop = sign * (6 + 6 * random.next());
  const float sweep = 20 + 10 * random.next();
  const float tau = local / 0.8F;
  const float b = std::sin(kPi * tau);
  const auto at = [&](float g) {
    return direction_at(azimuth + sweep * g * kDegree, (elevation - 0.6F * drop * g) * kDegree);
  };
  for (int k = 0; k < 8; ++k) {
    // The trail is eight pieces covering 0.35 of the path. The limit at 0 shrinks pieces that
    // would reach back before the start to nothing.
    const Vec3 head = at(std::max(0.0F, tau - 0.04375F * static_cast<float>(k)));
    const Vec3 tail = at(std::max(0.0F, tau - 0.04375F * static_cast<float>(k + 1)));
    const float side_length = std::sqrt(head[2] * head[2] + head[0] * head[0]);
    // A horizontal offset of about 0.35 degrees at right angles to the head's direction. The path
    // stays below 68 degrees of elevation, so side_length can't be 0.
    const Vec3 side{head[2] / side_length * 0.0061086523F, 0, -head[0] / side_length * 0.0061086523F};
    const Rgb head_colour = scaled({0.9F, 0.95F, 1.0F}, (1 - 0.125F * static_cast<float>(k)) * b);
    const Rgb tail_colour = scaled({0.9F, 0.95F, 1.0F}, (1 - 0.125F * static_cast<float>(k + 1)) * b);
    const Corner h0{{head[0] - side[0], head[1], head[2] - side[2]}, head_colour};
    const Corner h1{{head[0] + side[0], head[1], head[2] + side[2]}, head_colour};
    const Corner t0{{tail[0] - side[0], tail[1], tail[2] - side[2]}, tail_colour};
    const Corner t1{{tail[0] + side[0], tail[1], tail[2] + side[2]}, tail_colour};
    mesh.triangle(h0, h1, t1);
    mesh.triangle(h0, t1, t0);
  }
}

std::uint32_t veiled(std::uint32_t colour, float k) {
  std::uint32_t out = colour & 0xFF000000U;
  for (const int shift : {16, 8, 0}) {
    const auto channel = static_cast<float>((colour >> shift) & 0xFF);
    // Adding 0.5 rounds to the nearest step. k must stay within 0..1, or a channel could spill
    // into the next one.
    out |= static_cast<std::uint32_t>(channel * k + 0.5F) << shift;
  }
  return out;
}

}  // namespace

const std::array<Star, kStarCount>& stars() {
  // Built on the first call and shared afterwards. A band star draws two more random numbers than
  // the others, so a change to one star's draws alters the stars after it.
  static const std::array<Star, kStarCount> list = [] {
    std::array<Star, kStarCount> made{};
    Random random{0x57A25EEDU};
    constexpr Vec3 kN{0.3522082F, 0.7547319F, 0.5534701F};
    constexpr Vec3 kB{0.405197F, -0.65603334F, 0.63673824F};
    constexpr Vec3 kC{-0.8436615F, 0, 0.5368754F};
    for (Star& star : made) {
      const float a = random.next();
      const float b = random.next();
      const float c = random.next();
      const bool band = a < 0.38F;
      if (!band) {
        // An even height together with an even angle spreads these stars evenly over the sphere.
        const float y = 2 * b - 1;
        const float rho = std::sqrt(std::max(0.0F, 1 - y * y));
        star.direction = {rho * std::cos(2 * kPi * c), y, rho * std::sin(2 * kPi * c)};
      } else {
        const float d = random.next();
        const float e = random.next();
        // The sum of three draws gathers around 0 and stays within 0.42 either way, which crowds
        // the band stars along the circle through kB and kC.
        const float o = (c + d + e - 1.5F) * 0.28F;
        const float psi = 2 * kPi * b;
        Vec3 v{};
        for (std::size_t k = 0; k < 3; ++k) v[k] = o * kN[k] + std::sin(psi) * kB[k] + std::cos(psi) * kC[k];
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        star.direction = {v[0] / length, v[1] / length, v[2] / length};
      }
      const float g = random.next();
      // The twelfth power keeps most stars near 0.2: a draw of 0.5 adds almost nothing, and 0.9
      // gives about 0.43.
      star.brightness = (0.2F + 0.8F * std::pow(g, 12.0F)) * (band ? 0.75F : 1.0F);
      const float t = random.next();
      star.colour = {0.82F + 0.18F * t, 0.9F + 0.05F * t, 1 - 0.22F * t};
    }
    return made;
  }();
  return list;
}

void build_sky(const State& state, std::int32_t level, const SkyView& view, double seconds, double unix_time,
               std::vector<PnHalVertex>& vertices) {
  if (!state.enabled || static_cast<std::uint32_t>(level) >= kLevels || state.hour < 0 || level_info(level).indoor) {
    return;
  }
  const SkyBodies bodies = sky_bodies(state.hour, level);
  // Vertices already in the list lie before this index and escape the darkening below.
  const std::size_t first = vertices.size();
  Mesh mesh{view, vertices};
  twilight_glow(mesh, bodies);
  sun_disc(mesh, bodies);
  moon(mesh, state, bodies, unix_time);
  if (bodies.stars > 0) star_field(mesh, state.hour, bodies.stars);
  if (state.rare && bodies.stars > 0.85F) shooting_star(mesh, seconds);
  // Full cloud still leaves 3 percent of the brightness.
  const float k = 1 - 0.97F * weather_look(state).cloud;
  if (k < 1) {
    for (std::size_t v = first; v < vertices.size(); ++v) vertices[v].color = veiled(vertices[v].color, k);
  }
}

}  // namespace plankrun::runtime::atmosphere
