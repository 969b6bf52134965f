/*
 * Turns the hour and the weather into colour grading, background, fog, sky and cloud values.
 * evaluate starts from neutral values, lets the hour rewrite them if there is one, and then lets
 * the weather scale the result on outdoor levels. That order matters, because the weather
 * multiplies and greys whatever it finds. The background colour passes from step to step in packed
 * form, and the horizon is taken from it. fill_view adds the camera separately, and
 * backdrop_colour reads the finished sky colours.
 */
#include "runtime/atmosphere/lighting.h"

#include <cmath>
#include <type_traits>

#include "runtime/atmosphere/colour_maths.h"
#include "runtime/atmosphere/key_frames.h"
#include "runtime/atmosphere/level_records.h"
#include "runtime/atmosphere/sky_bodies.h"
#include "runtime/atmosphere/weather_look.h"

namespace plankrun::runtime::atmosphere {

// Code that is handed the address of a Lighting can read it as a PnHalAtmosphere only while the
// record comes first in a standard-layout type.
static_assert(std::is_standard_layout_v<Lighting> && offsetof(Lighting, atmosphere) == 0);

namespace {

Rgb rgb_of(const float* c) { return {c[0], c[1], c[2]}; }
void store(float* c, const Rgb& value) {
  for (int k = 0; k < 3; ++k) c[k] = value[static_cast<std::size_t>(k)];
}
Rgb key_rgb(const KeyFrame& key, std::size_t first) {
  return {key.value[first], key.value[first + 1], key.value[first + 2]};
}

// Moves each channel towards the grey y by the amount, within 0..1.
Rgb toward_grey(const Rgb& c, float y, float amount) {
  Rgb out{};
  for (std::size_t k = 0; k < 3; ++k) out[k] = clamp01(c[k] + amount * (y - c[k]));
  return out;
}

// Grades and the first tone values start at 1, since the weather multiplies them. The rest starts
// at 0, including the fog colour for kNoFog and the sky colours.
Lighting start_values(const State& state, std::int32_t level, std::uint32_t clear_colour, std::uint32_t fog_colour,
                      float fog_distance) {
  Lighting l{};
  PnHalAtmosphere& a = l.atmosphere;
  a.revision = static_cast<std::uint32_t>(state.revision);
  for (auto& grade : a.grade) grade[0] = grade[1] = grade[2] = grade[3] = 1;
  for (auto& tone : a.tone) tone[0] = 1;
  if (fog_colour != kNoFog) store(a.fog, unpack(fog_colour));
  a.distance = fog_distance;
  a.level = level;
  l.clear_colour = clear_colour & 0xFFFFFF;
  l.clouds.sun = {0, -1, 0};
  return l;
}

// The hour's colours: grading, saturation, lamps, background, fog, sky and
// clouds.
void apply_hour(const State& state, std::int32_t level, bool fog_given, Lighting& l) {
  PnHalAtmosphere& a = l.atmosphere;
  const LevelInfo info = level_info(level);
  const KeyFrame A = at_hour(state.hour);
  const KeyFrame R = at_hour(info.default_hour);
  const float C = info.indoor ? 0.5F : 1.0F;
  // Halves the distance from 1 indoors and changes nothing outdoors: 1.4 becomes 1.2 and 0.6
  // becomes 0.8 with C at 0.5.
  const auto L = [C](float x) { return 1 + (x - 1) * C; };

  const float lamps = lights_on(state.hour);
  a.lit[0] = lamps;
  a.lit[1] = 1 - lamps;
  a.lit[2] = 0.35F * lamps;
  a.lit[3] = lamps;

  for (std::size_t k = 0; k < 3; ++k) a.grade[0][k] = L(info.tint[k] * A.value[kLight0R + k]);
  a.grade[0][3] = L(A.value[kGamma0]);
  // A power below 1 pulls the factor towards 1, so this grade follows the hour more weakly than
  // the first: 0.5 becomes about 0.68.
  for (std::size_t k = 0; k < 3; ++k) a.grade[2][k] = std::pow(a.grade[0][k], 0.55F);
  a.grade[2][3] = std::pow(a.grade[0][3], 0.6F);

  const Rgb light1 = key_rgb(A, kLight1R);
  const float lA = lum(light1);
  // Compares the hour's second light with that of the level's default hour, so at the default hour
  // the ratio is 1. Dividing by lA below takes the light's own brightness out and lets this
  // limited ratio set it instead.
  const float ratio = std::clamp(lA / lum(key_rgb(R, kLight1R)), 0.05F, 1.6F);
  for (std::size_t k = 0; k < 3; ++k) a.grade[1][k] = L(light1[k] * ratio / lA);
  a.grade[1][3] = L(std::clamp(A.value[kGamma1] / R.value[kGamma1], 0.6F, 2.2F));
  a.tone[1][0] = L(std::clamp(A.value[kSaturation1] / R.value[kSaturation1], 0.3F, 1.6F));

  a.tone[0][0] = a.tone[2][0] = L(A.value[kSaturation0]);
  // Grows as the first grade darkens: 0 at a luminance of 1 or more, 0.07 at 0.7, and the full
  // 0.14 from 0.4 down.
  a.tone[2][1] = 0.14F * clamp01((1 - lum(a.grade[0][0], a.grade[0][1], a.grade[0][2])) / 0.6F);

  const Rgb g1 = rgb_of(a.grade[1]);
  const Rgb clear = unpack(l.clear_colour);
  Rgb background{};
  // A sky_blend of 0 keeps the frame's own colour, tinted by the second grade; 1 replaces it with
  // the hour's background.
  for (std::size_t k = 0; k < 3; ++k) background[k] = lerp(clamp01(clear[k] * g1[k]), A.value[kBackgroundR + k], info.sky_blend);
  l.clear_colour = pack(background);
  if (fog_given) {
    for (std::size_t k = 0; k < 3; ++k) a.fog[k] = lerp(clamp01(a.fog[k] * g1[k]), A.value[kFogR + k], info.sky_blend);
    a.fog[3] = info.indoor ? 0 : clamp01(A.value[kFogAmount]);
  }
  // Leaving here keeps the sky colours at 0 and clouds_on false for indoor levels.
  if (info.indoor) return;

  const Rgb horizon = unpack(l.clear_colour);
  store(a.sky_h, horizon);
  for (std::size_t k = 0; k < 3; ++k) {
    // Takes only the zenith-to-background ratio from the hour and applies it to the level's own
    // horizon. A zenith of 0.3 over a background of 0.6 gives 0.5, so a horizon of 0.4 gets a
    // zenith of 0.2. The floor of 0.02 prevents a division by 0 for a black background.
    const float scale = std::clamp(A.value[kZenithR + k] / std::max(0.02F, A.value[kBackgroundR + k]), 0.2F, 1.3F);
    a.sky_z[k] = clamp01(horizon[k] * scale);
  }
  if (!info.clouds) return;
  const SkyBodies bodies = sky_bodies(state.hour, level);
  l.clouds_on = true;
  l.clouds.coverage = 0.34F;
  l.clouds.lit = key_rgb(A, kCloudR);
  for (std::size_t k = 0; k < 3; ++k) {
    l.clouds.shade[k] = clamp01(0.55F * A.value[kCloudR + k] + 0.25F * A.value[kBackgroundR + k]);
  }
  // The glow starts with the sun 6 degrees below the horizon and is full at 10 degrees above it.
  l.clouds.glow = 0.35F * smoothstep((bodies.sun_elevation + 6) * 0.0625F);
  l.clouds.sun = bodies.sun;
}

// The weather's grey, dim and haze over whatever the hour made.
void apply_weather(const WeatherLook& w, bool fog_given, Lighting& l) {
  PnHalAtmosphere& a = l.atmosphere;
  const float D = 1 - w.dim;
  const float G = 1 + w.glare;
  for (std::size_t k = 0; k < 3; ++k) {
    a.grade[2][k] *= std::sqrt(D) * std::sqrt(G);
    a.grade[0][k] *= G * D;
    // Cloud darkens this grade even when dim is small: with cloud 1 and dim 0.05 the factor is
    // 0.88, not 0.95.
    a.grade[1][k] *= std::min(D, 1 - 0.12F * w.cloud) * std::sqrt(G);
  }
  a.tone[0][0] *= 1 - w.grey;
  a.tone[2][0] *= 1 - 0.5F * w.grey;
  a.tone[1][0] *= 1 - 0.95F * w.cloud;

  const Rgb clear = unpack(l.clear_colour);
  // The grey aimed at is the colour's own luminance after dimming and glare, so full cloud takes
  // away nine tenths of the hue and darkens in the same step.
  l.clear_colour = pack(toward_grey(clear, lum(clear) * D * G, 0.9F * w.cloud));
  if (fog_given) {
    const Rgb fog = rgb_of(a.fog);
    store(a.fog, toward_grey(fog, lum(fog) * D * G, 0.6F * w.cloud));
    // Taking the larger value means that haze can thicken the hour's fog but never thin it.
    a.fog[3] = std::max(a.fog[3], w.haze);
    a.distance *= w.fog_scale;
  }
  const Rgb horizon = rgb_of(a.sky_h);
  const Rgb zenith = rgb_of(a.sky_z);
  // Sky colours still at 0 were not made by the hour and are left alone.
  if (horizon != Rgb{} || zenith != Rgb{}) {
    const Rgb new_horizon = toward_grey(horizon, lum(horizon) * D * G, 0.75F * w.cloud);
    Rgb new_zenith = toward_grey(zenith, lum(zenith) * D * G, 0.75F * w.cloud);
    // Full cloud moves the zenith 80 percent of the way to the new horizon, which flattens the
    // gradient.
    for (std::size_t k = 0; k < 3; ++k) new_zenith[k] = lerp(new_zenith[k], new_horizon[k], 0.8F * w.cloud);
    store(a.sky_h, new_horizon);
    store(a.sky_z, new_zenith);
  }
  if (l.clouds_on) {
    Clouds& c = l.clouds;
    const float y = lum(c.lit) * D;
    // From the hour's 0.34 the coverage reaches its limit of 1 at a cloud value of 0.55.
    c.coverage = clamp01(c.coverage + 1.2F * w.cloud);
    const Rgb lit = toward_grey(c.lit, G * y, 0.8F * w.cloud);
    for (std::size_t k = 0; k < 3; ++k) c.lit[k] = lit[k] * (1 - 0.45F * w.cloud);
    const Rgb shade = toward_grey(c.shade, lum(c.shade) * D * G, 0.8F * w.cloud);
    for (std::size_t k = 0; k < 3; ++k) c.shade[k] = shade[k] * (1 - 0.6F * w.cloud);
    c.glow *= 1 - 0.8F * w.cloud;
  }
}

}  // namespace

Lighting evaluate(const State& state, std::int32_t level, std::uint32_t clear_colour, std::uint32_t fog_colour,
                  float fog_distance) {
  Lighting l = start_values(state, level, clear_colour, fog_colour, fog_distance);
  const bool fog_given = fog_colour != kNoFog;
  // A negative hour keeps the frame's own colours, but the weather below can still change them.
  if (state.hour >= 0) apply_hour(state, level, fog_given, l);
  const WeatherLook w = weather_look(state);
  const bool outdoor = static_cast<std::uint32_t>(level) < kLevels && !level_info(level).indoor;
  if (outdoor && w.cloud > 0) apply_weather(w, fog_given, l);
  return l;
}

bool fill_view(PnHalAtmosphere& record, const std::array<float, 3>& position, const std::array<float, 9>& rotation,
               float focal, float centre_x, float centre_y) {
  std::array<double, 9> r{};
  for (std::size_t k = 0; k < 9; ++k) r[k] = rotation[k];
  const double det = r[0] * (r[4] * r[8] - r[5] * r[7]) + r[1] * (r[5] * r[6] - r[3] * r[8]) +
                     r[2] * (r[3] * r[7] - r[4] * r[6]);
  // Tested before the first write, so a refused call leaves the record as it was. The negated
  // comparison also refuses a focal distance that is NaN.
  if (std::fabs(det) < 1e-9 || !(focal > 0)) return false;
  // The transposed cofactors; divided by the determinant they give the inverse. Unlike a plain
  // transpose, this also holds for a matrix that carries a scale.
  const double inverse[3][3] = {{r[4] * r[8] - r[5] * r[7], r[2] * r[7] - r[1] * r[8], r[1] * r[5] - r[2] * r[4]},
                                {r[5] * r[6] - r[3] * r[8], r[0] * r[8] - r[2] * r[6], r[2] * r[3] - r[0] * r[5]},
                                {r[3] * r[7] - r[4] * r[6], r[1] * r[6] - r[0] * r[7], r[0] * r[4] - r[1] * r[3]}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) record.view_inv[row][col] = static_cast<float>(inverse[row][col] / det);
    record.view_inv[row][3] = 0;
  }
  record.view_pos[0] = position[0];
  record.view_pos[1] = position[1];
  record.view_pos[2] = position[2];
  record.view_pos[3] = 0;
  record.proj[0] = focal;
  record.proj[1] = centre_x;
  record.proj[2] = centre_y;
  record.proj[3] = 0;
  return true;
}

void backdrop_colour(const PnHalAtmosphere& record, float elevation, float out[3]) {
  // 0.698 radians is about 40 degrees; at half of that, 0.349, the two colours mix evenly.
  const float t = smoothstep(elevation / 0.698F);
  for (int k = 0; k < 3; ++k) out[k] = lerp(record.sky_h[k], record.sky_z[k], t);
}

}  // namespace plankrun::runtime::atmosphere
