// Explosions: a poly-line effect bit drawn as a horizontal ring of points
// around a centre that widens by a fixed step each frame, fades its colour
// to black as it grows and dies at its final radius; and the break of an
// environment item an explosion hits.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::core {

namespace {

using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;
using views::byte_at;
using views::int_at;
using views::set_byte_at;
using views::set_word_at;
using views::word_at;

constexpr std::uint32_t kExplosionTable = 0x5189EC;  // the explosion class's virtual table

// Explosion fields.
constexpr std::uint32_t kCentre = 16;
constexpr std::uint32_t kPointCount = 64;
constexpr std::uint32_t kPoints = 68;
constexpr std::uint32_t kRingStart = 72;
constexpr std::uint32_t kBaseColour = 84;
constexpr std::uint32_t kFinalRadius = 88;
constexpr std::uint32_t kRadius = 92;
constexpr std::uint32_t kGrowth = 96;
constexpr std::uint32_t kAngle = 100;

// Point records of the poly-line.
constexpr std::uint32_t kPointSize = 16;
constexpr std::uint32_t kPointColour = 12;

constexpr std::uint32_t kPolyLineConstruct = 0x40A740;
constexpr std::uint32_t kPolyLineSetSemiTransparent = 0x40A900;
constexpr std::uint32_t kPolyLineDestruct = 0x40A880;
constexpr std::uint32_t kBitDelete = 0x403DC0;
constexpr std::uint32_t kBitDie = 0x403E40;
constexpr std::uint32_t kShatterItem = 0x4AF0B0;
constexpr std::uint32_t kShatterFace = 0x4AE090;

constexpr std::uint32_t kFullTurn = 4096;

// The environment items and the PSX regions they lie in.
constexpr std::uint32_t kEnvironmentList = 0x56DB28;
constexpr std::uint32_t kItemNext = 32;
constexpr std::uint32_t kItemRegion = 31;
constexpr std::uint32_t kItemModel = 26;
constexpr std::uint32_t kRegionTable = 0x56D428;
constexpr std::uint32_t kRegionSize = 68;
constexpr std::uint32_t kRegionCount = 20;
constexpr std::uint32_t kRegionLoaded = 10;
constexpr std::uint32_t kRegionModels = 20;
constexpr std::uint32_t kRegionNotLoaded = 0x52B9B4;  // the retail assertion text
constexpr std::uint32_t kShattersWhole = 2;           // bit of a model's first half-word
constexpr std::uint32_t kWholeItem = 0xFFFF;

// The radius r along the ring at an angle: k = C or S of it, k x r in 32-bit
// arithmetic, truncated to whole multiples of 4096.
std::int32_t ring_offset(std::int32_t k, std::int32_t r) { return wrap_mul(k, r) / 4096 * 4096; }

}  // namespace

// 0x448990 Exp_Construct
// Every point starts on the centre in the base colour, at a random ring
// angle. The current radius is left as the allocation holds it.
std::uint32_t CoreKit::exp_construct(std::uint32_t object, std::uint32_t centre, std::int32_t final_radius,
                                     std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::int32_t count,
                                     std::int32_t growth) {
  auto& memory = bridge.memory;
  bridge.engine(kPolyLineConstruct, {object, static_cast<std::uint32_t>(count)});
  set_word_at(memory, object, kExplosionTable);
  auto copy_centre = [&](std::uint32_t place) {
    for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, object + place + 4 * k, word_at(memory, centre + 4 * k));
  };
  copy_centre(kCentre);
  set_word_at(memory, object + kGrowth, static_cast<std::uint32_t>(growth));
  set_word_at(memory, object + kFinalRadius, static_cast<std::uint32_t>(final_radius));
  copy_centre(kRingStart);
  const std::uint32_t colour[3] = {c0, c1, c2};
  for (std::uint32_t k = 0; k < 3; ++k) set_byte_at(memory, object + kBaseColour + k, colour[k]);

  const std::int32_t points = int_at(memory, object + kPointCount);
  const std::uint32_t records = word_at(memory, object + kPoints);
  for (std::int32_t i = 0; i < points; ++i) {
    const std::uint32_t point = records + kPointSize * static_cast<std::uint32_t>(i);
    for (std::uint32_t k = 0; k < 3; ++k) set_byte_at(memory, point + kPointColour + k, colour[k]);
    for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, point + 4 * k, word_at(memory, object + kCentre + 4 * k));
  }
  set_word_at(memory, object + kAngle, rnd(kFullTurn));
  bridge.engine(kPolyLineSetSemiTransparent, {object});
  return object;
}

// 0x448AD0 Exp_Move
// The frame that reaches the final radius asks the bit to die and is drawn
// at that radius, fully faded; so is every later frame until the bit is
// swept. The ring's sines and cosines are those of the caller's precision.
void CoreKit::exp_move(std::uint32_t object) {
  constexpr std::string_view kRoutine = "Exp_Move";
  auto& memory = bridge.memory;
  const std::int32_t final_radius = int_at(memory, object + kFinalRadius);
  std::int32_t radius = wrap_add(int_at(memory, object + kRadius), int_at(memory, object + kGrowth));
  set_word_at(memory, object + kRadius, static_cast<std::uint32_t>(radius));
  if (radius >= final_radius) {
    radius = final_radius;
    set_word_at(memory, object + kRadius, static_cast<std::uint32_t>(radius));
    bridge.engine(kBitDie, {object});
  }

  const std::int32_t R = int_at(memory, object + kFinalRadius);
  const std::int32_t r = int_at(memory, object + kRadius);
  const std::uint32_t angle = word_at(memory, object + kAngle);
  const std::int32_t n = int_at(memory, object + kPointCount);
  if (R == 0 || n == 0) throw RetailFailure("division fault in Exp_Move");
  const std::int32_t fade = wrapping_divide(wrap_mul(wrap_sub(R, r), 256), R, kRoutine);
  const std::int32_t step = wrapping_divide(static_cast<std::int32_t>(kFullTurn), n, kRoutine);

  const std::int32_t cx = int_at(memory, object + kCentre);
  const std::int32_t cz = int_at(memory, object + kCentre + 8);
  set_word_at(memory, object + kRingStart, static_cast<std::uint32_t>(wrap_add(cx, ring_offset(angle_cosine(angle), r))));
  set_word_at(memory, object + kRingStart + 8, static_cast<std::uint32_t>(wrap_add(cz, ring_offset(angle_sine(angle), r))));

  const std::uint32_t records = word_at(memory, object + kPoints);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t point = records + kPointSize * static_cast<std::uint32_t>(i);
    for (std::uint32_t k = 0; k < 3; ++k) {
      const auto base = static_cast<std::int32_t>(byte_at(memory, object + kBaseColour + k));
      set_byte_at(memory, point + kPointColour + k, static_cast<std::uint32_t>(wrap_mul(base, fade) >> 8));
    }
    if (i == n - 1) {
      for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, point + 4 * k, word_at(memory, object + kRingStart + 4 * k));
      continue;
    }
    const std::uint32_t at = angle + static_cast<std::uint32_t>(i + 1) * static_cast<std::uint32_t>(step);
    set_word_at(memory, point, static_cast<std::uint32_t>(wrap_add(cx, ring_offset(angle_cosine(at), r))));
    set_word_at(memory, point + 8, static_cast<std::uint32_t>(wrap_add(cz, ring_offset(angle_sine(at), r))));
  }
}

// 0x448AC0 Exp_Destruct
void CoreKit::exp_destruct(std::uint32_t object) {
  set_word_at(bridge.memory, object, kExplosionTable);
  bridge.engine(kPolyLineDestruct, {object});
}

// 0x448AA0 Exp_ScalarDelete
std::uint32_t CoreKit::exp_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  exp_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kBitDelete, {object});
  return object;
}

// 0x448860 Exp_HitEnvItem
// Only an item of the environment list breaks: whole (when asked with
// 0xFFFF) if its model shatters as a whole, else the hit face (when one is
// given). An item in a region that is not loaded is a retail assertion, and
// the break goes on.
void CoreKit::exp_hit_env_item(std::uint32_t item, std::uint32_t face, std::uint32_t whole) {
  constexpr std::string_view kRoutine = "Exp_HitEnvItem";
  if (item == 0) return;
  auto& memory = bridge.memory;
  BoundedLoop walk(kRoutine, "the environment object list", kObjectListLimit);
  std::uint32_t at = views::global_word(memory, kEnvironmentList);
  for (; at != 0 && at != item; at = word_at(memory, at + kItemNext)) walk.step();
  if (at == 0) return;

  const std::uint32_t slot = checked_table_index(byte_at(memory, item + kItemRegion), kRegionCount, "the PSX region table", kRoutine);
  const std::uint32_t region = kRegionTable + kRegionSize * slot;
  if (byte_at(memory, region + kRegionLoaded) == 0) bridge.services.assert_failed(kRegionNotLoaded);
  const std::uint32_t models = word_at(memory, region + kRegionModels);
  const std::uint32_t model = word_at(memory, models + 4 * views::half_at(memory, item + kItemModel));
  if ((views::half_at(memory, model) & kShattersWhole) != 0) {
    if (whole == kWholeItem) bridge.engine(kShatterItem, {item, 1, 1});
  } else if (face != 0) {
    bridge.engine(kShatterFace, {item, face, 1, 1, 1, 1, 1});
  }
}

}  // namespace plankrun::runtime::core
