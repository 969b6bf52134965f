// The skater's lighting: the shade level eased toward the brightness of the
// collision face under the skater (flat or smooth-shaded), turned into the
// factors that scale its copy of the level's lighting record, and the light
// colour flash that steps an RGB colour toward a target and can fade it back
// to black.

#include <algorithm>

#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace skater_object;
namespace gs = guest::skater;

constexpr std::uint32_t kSmoothShaded = 0x800;
constexpr std::uint32_t kTriangle = 0x10;
// The most the shade level can move in one call: from 256 toward 400 it goes 296, 336, 376, 400.
constexpr std::int32_t kShadeEase = 40;
// Factors are applied as a product shifted right by 8, so 256 leaves a value unchanged.
constexpr std::int32_t kNormalShade = 256;
constexpr std::uint32_t kRegionModels = 20;   // of a region record: the model table
constexpr std::uint32_t kRegionColours = 40;  // the colour table, 4 bytes a colour
constexpr std::uint32_t kModelVertices = 0x1C;
// Order is the three colour columns, then the ambient, which here follows a quarter of the shade
// change.
constexpr std::int32_t kCustomParkPercent[4] = {100, 100, 100, 25};

// The mean is truncated to a whole number: 200, 100 and 51 give 117.
std::int32_t brightness(const SkaterFields& colour) { return (colour.u8(0) + colour.u8(1) + colour.u8(2)) / 3; }

// A corner of the shaded face relative to the shaded point, with its brightness.
struct Corner {
  std::int32_t x, z, b;
};

}  // namespace

std::int32_t WorldKit::step_toward(std::int32_t value, std::int32_t target, std::int32_t step) {
  // The sum is done in 64 bits so that a value near the 32-bit limits cannot overflow before it is
  // clamped. The result stops at the target: 250 toward 256 with a step of 40 gives 256.
  const std::int64_t wide = value;
  if (value < target) return static_cast<std::int32_t>(std::min<std::int64_t>(wide + step, target));
  return static_cast<std::int32_t>(std::max<std::int64_t>(wide - step, target));
}

// 0x46D2E0 Skater_Shade
void WorldKit::skater_shade(std::uint32_t skater, std::uint32_t face, std::uint32_t object, std::int32_t x,
                            std::int32_t z) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  const SkaterFields f(memory, face);
  const std::uint32_t flags = f.u16(0);
  if ((flags & kSmoothShaded) == 0) {
    // A flat face carries its colour in the bytes at +8. In a smooth face the same bytes are
    // indices into the region's colour table.
    s.set32(kShadeTarget, brightness(SkaterFields(memory, face + 8)));
  } else {
    const SkaterFields o(memory, object);
    const std::uint32_t region = kRegionRecords + kRegionRecordSize * o.u8(record::kModelSlot);
    const std::uint32_t models = globals.u32(region + kRegionModels);
    const std::uint32_t colours = globals.u32(region + kRegionColours);
    const std::uint32_t model = globals.u32(models + 4 * o.u16(record::kModelIndex));
    const std::uint32_t n = (flags & kTriangle) != 0 ? 3 : 4;
    const SkaterFields table(memory, kShadeCorners);
    for (std::uint32_t k = 0; k < n; ++k) {
      // Face bytes 4 onward index the model's vertices, which are 8 bytes each, and bytes 8 onward
      // index the corner colours.
      const SkaterFields vertex(memory, model + kModelVertices + 8 * f.u8(4 + k));
      const std::uint32_t ox = static_cast<std::uint32_t>(o.i32(record::kPosition) >> 12);
      const std::uint32_t oz = static_cast<std::uint32_t>(o.i32(record::kPosition + 8) >> 12);
      // Subtracting the shaded point puts it at the origin, which the geometry below depends on.
      // The object's position loses its 12 fraction bits first, so x and z must be in whole units.
      // Unsigned arithmetic lets the sums wrap.
      table.set32(12 * k, static_cast<std::uint32_t>(vertex.i16(0)) + ox - static_cast<std::uint32_t>(x));
      table.set32(12 * k + 4, static_cast<std::uint32_t>(vertex.i16(4)) + oz - static_cast<std::uint32_t>(z));
      table.set32(12 * k + 8, brightness(SkaterFields(memory, colours + 4 * f.u8(8 + k))));
    }
    const auto corner = [&](std::uint32_t k) {
      return Corner{table.i32(12 * k), table.i32(12 * k + 4), table.i32(12 * k + 8)};
    };
    if (n == 4) {
      const Corner w1 = corner(1), w2 = corner(2);
      // A quad is split along the diagonal from corner 1 to corner 2, and the sign tells which
      // half holds the point. On the negative side corners 1, 3 and 2 take slots 0, 1 and 2, so
      // the rest handles a plain triangle.
      if (distance_to_line(0, 0, w1.x, w1.z, w2.x, w2.z) < 0) {
        const Corner w3 = corner(3);
        // Slot 1 has to move to slot 0 before corner 3 is written over it.
        for (std::uint32_t i = 0; i < 3; ++i) table.set32(i * 4, table.u32(12 + i * 4));
        table.set32(12, static_cast<std::uint32_t>(w3.x));
        table.set32(16, static_cast<std::uint32_t>(w3.z));
        table.set32(20, static_cast<std::uint32_t>(w3.b));
      }
    }
    const Corner w0 = corner(0), w1 = corner(1), w2 = corner(2);
    // The line from corner 0 through the point is met with the opposite edge. The crossing is
    // written at 0x7FF014A4, the same bytes as the table's fourth corner, so that corner must
    // already have been used and the others are held in locals.
    line_intersection(w0.x, w0.z, 0, 0, w1.x, w1.z, w2.x, w2.z, kCrossing, kCrossing + 4, kCrossingRatio,
                      kCrossingRatio + 4);
    const std::int32_t ix = globals.i32(kCrossing);
    const std::int32_t iz = globals.i32(kCrossing + 4);
    const std::int32_t num = globals.i32(kCrossingRatio);
    const std::int32_t den = globals.i32(kCrossingRatio + 4);
    // Brightness is first interpolated along the edge: 100 and 200 with a ratio of 1 / 5 give 120.
    const std::int32_t at_crossing =
        wrap_add(w1.b, world_divide(wrap_mul(wrap_sub(w2.b, w1.b), num), den));
    const std::int32_t dx = wrap_abs(wrap_sub(ix, w0.x));
    const std::int32_t dz = wrap_abs(wrap_sub(iz, w0.z));
    // Measuring along the longer axis keeps more precision and avoids a zero span; if both are
    // zero the span becomes 1.
    const bool on_x = dx > dz;
    const std::int32_t along = wrap_abs(on_x ? w0.x : w0.z);
    const std::int32_t span = on_x ? dx : (dz == 0 ? 1 : dz);
    // The point is the origin, so corner 0's own coordinate is its distance from the point. With
    // brightness 60 at corner 0, 120 at the crossing, along 30 and span 60, the result is 90.
    s.set32(kShadeTarget, wrap_add(w0.b, world_divide(wrap_mul(wrap_sub(at_crossing, w0.b), along), span)));
  }

  // Doubling maps a brightness of 128 to the normal level of 256, and 255 to 510.
  std::int32_t target = wrap_mul(s.i32(kShadeTarget), 2);
  // In physics state 2 a face can brighten the skater but not darken it below normal.
  if (s.u32(gs::kPhysicsState) == 2 && target <= 255) target = kNormalShade;
  s.set32(kShadeTarget, target);
  const std::int32_t level = step_toward(s.i32(kShadeLevel), target, kShadeEase);
  s.set32(kShadeLevel, level);
  const bool custom = globals.u8(kCustomPark) != 0;
  const std::uint32_t row = kShadePercentages + 16 * globals.u32(kLevelIndex);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::int32_t percent = custom ? kCustomParkPercent[i] : globals.i32(row + 4 * i);
    // The percentage scales the distance from normal, not the level itself. Level 336 at 25
    // percent gives 256 + 80 * 25 / 100 = 276, and level 256 gives 256 at any percentage.
    const std::int32_t scaled = wrap_mul(wrap_sub(level, kNormalShade), percent);
    s.set32(kShadeFactors + 4 * i, wrap_add(world_divide(scaled, 100), kNormalShade));
  }
  // The factors must be stored before this call, since the lighting routine reads them from the
  // record.
  bridge.virtual_call(skater, kShadeLightingSlot);
}

// 0x46D160 Skater_ApplyShadeLighting
void WorldKit::skater_apply_shade_lighting(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  const SkaterFields globals(bridge.memory, 0);
  const std::uint32_t source = s.u32(kLightingSource);
  // Reloading from the source each time keeps the scaling from building up, because the loops
  // below multiply the copy in place.
  for (std::uint32_t i = 0; i < kLightingWords; ++i) s.set32(kLightingCopy + 4 * i, globals.u32(source + 4 * i));
  for (std::uint32_t k = 0; k < 9; ++k) {
    // The nine colours are three rows of three, and k % 3 gives each column its own factor. A
    // colour of 2000 with factor 276 becomes 2156.
    const std::int32_t factor = s.i32(kShadeFactors + 4 * (k % 3));
    s.set16(kLightColours + 2 * k, static_cast<std::uint32_t>(wrap_mul(s.i16(kLightColours + 2 * k), factor) >> 8));
  }
  const std::int32_t ambient = s.i32(kShadeFactors + 12);
  for (std::uint32_t i = 0; i < 3; ++i) {
    s.set32(kAmbient + 4 * i, wrap_mul(s.i32(kAmbient + 4 * i), ambient) >> 8);
  }
}

// 0x46D040 Skater_FadeLightColour
void WorldKit::fade_light_colour(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  bool arrived = true;
  bool lit = false;
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Channels move separately and may arrive on different calls: 250 toward 100 with a step of 60
    // passes 190 and 130. The result lies between two bytes, so it still fits in one.
    const std::int32_t now = step_toward(static_cast<std::int32_t>(s.u8(kFadeColour + i)),
                                         static_cast<std::int32_t>(s.u8(kFadeTarget + i)),
                                         static_cast<std::int32_t>(s.u8(kFadeStep)));
    s.set8(kFadeColour + i, static_cast<std::uint32_t>(now));
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    arrived = arrived && s.u8(kFadeColour + i) == s.u8(kFadeTarget + i);
    lit = lit || s.u8(kFadeColour + i) != 0;
  }
  // Once all three channels have arrived, a non-zero return step turns the target to black and
  // becomes the new step. Clearing it makes the return happen once.
  if (arrived && s.u8(kFadeReturnStep) != 0) {
    for (std::uint32_t i = 0; i < 3; ++i) s.set8(kFadeTarget + i, 0);
    s.set8(kFadeStep, s.u8(kFadeReturnStep));
    s.set8(kFadeReturnStep, 0);
  }
  // The test uses the colours as stepped in this call, so the call that reaches the target still
  // shows the full colour before the return begins.
  if (!lit) {
    s.set32(kLightColour, 0u);
    return;
  }
  s.set16(kLightHalf8C, 0x2000);
  s.set16(kLightHalf8E, 10);
  // The first channel goes in the low byte: 0x10, 0x20, 0x30 pack to 0x02302010.
  s.set32(kLightColour, 0x02000000u + s.u8(kFadeColour) + (s.u8(kFadeColour + 1) << 8) + (s.u8(kFadeColour + 2) << 16));
}

}  // namespace plankrun::runtime::worldkit
