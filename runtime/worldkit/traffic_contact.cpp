// A traffic car against the players: the choice of the car's widest box, the
// test of a skater's movement against that box in the car's own frame, the
// roof landing that throws the skater back up with sparks and a gap, and the
// three hit reactions that knock the skater down.

#include <algorithm>
#include <array>

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/call_text.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/traffic_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace traffic;
using Gte = guest::RuntimeGteRegisterFileView;

constexpr std::uint32_t kTranspose = 0x4F53E0;           // Render_TransposeMatrixQ12
constexpr std::uint32_t kVibrate = 0x48FFC0;             // CBrolk__Vibrate
constexpr std::uint32_t kBail = 0x4904D0;                // CBrolk__Bail
constexpr std::uint32_t kApplyGap = 0x48F690;            // Gap_ApplyDefinitionState
constexpr std::uint32_t kOrientationAngles = 0x49C8D0;   // Skater_UpdateOrientationAngles
constexpr std::uint32_t kSetSparkTrajectory = 0x406070;  // Bit_SetSparkTrajectory
constexpr std::uint32_t kSetSparkCone = 0x406090;        // Bit_SetSparkTrajectoryCone
constexpr std::uint32_t kBitNew = 0x403D30;              // CBit_New
constexpr std::uint32_t kLineSpark = 0x40B060;           // CGLineBit_Construct

constexpr std::uint32_t kModelTable = 0x56D43C;  // 68-byte model entries
constexpr std::uint32_t kModelEntrySize = 68;
constexpr std::uint32_t kModelBoxCount = 0x24;   // u16
constexpr std::uint32_t kBoxBounds = 12;         // six i16: x max, x min, y max, y min, z max, z min
constexpr std::uint32_t kBitCount = 0x55F72C;
constexpr std::uint32_t kEffectsBusy = 0x5244CC;
constexpr std::uint32_t kSparkAnchor = 0x56AF28;

// Gap definition words of the roof landings.
constexpr std::uint32_t kRoofGap = 0x52E5A0;
constexpr std::uint32_t kPushingRoofGap = 0x52E2E0;
constexpr std::uint32_t kTallRoofGap = 0x52E2E4;
constexpr std::uint32_t kThrowingRoofGap = 0x52E5A4;

constexpr std::int32_t kReach = 999;             // whole units
constexpr std::int32_t kBoxMargin = 81920;       // 20 units
constexpr std::int32_t kHighRoof = 0x64000;      // 100 units
// Vertical speeds, like positions, carry 12 fraction bits, and y grows downwards. The lift is 30
// units, the push 20, the throw 100 and the knock 22.5. kPushUp is stored already negative; the
// others are subtracted where they are used.
constexpr std::int32_t kRoofLift = 0x1E000;
constexpr std::int32_t kPushUp = -81920;
constexpr std::int32_t kThrowUp = 409600;
constexpr std::int32_t kKnockUp = 92160;
// Compared once before a burst, not for each spark, so a burst that starts at a count of 249 still
// asks for all 20.
constexpr std::int32_t kSparkLimit = 249;
constexpr std::uint32_t kSparks = 20;
constexpr std::uint32_t kSparkSize = 108;
constexpr std::int32_t kNoSound = -1;

// Keeps the bit pattern, so -1 is passed to the engine as 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void WorldKit::car_sound(std::int32_t sound) {
  if (sound != kNoSound) bridge.engine(kPlaySound, {word(sound), kSoundVolume, 0});
}

// 0x412EF0 Traffic_Check
void WorldKit::traffic_check(std::uint32_t car) {
  auto& memory = bridge.memory;
  if (bridge.engine_value(kVideoPlaying, {}) != 0) return;
  const SkaterFields c(memory, car);
  const SkaterFields globals(memory, 0);

  // The box of the largest footprint, the first of equals.
  const std::uint32_t model = kModelTable + kModelEntrySize * c.u8(kModelIndex);
  // The entry's first word points to an array of box pointers, so each box costs two reads.
  const std::uint32_t boxes = globals.u32(model);
  const std::uint32_t count = globals.u16(model + kModelBoxCount);
  std::uint32_t chosen = 0;
  std::int32_t widest = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t bounds = globals.u32(boxes + 4 * i) + kBoxBounds;
    const SkaterFields box(memory, bounds);
    const std::int32_t x = wrap_abs(box.i16(0) - box.i16(2));
    const std::int32_t z = wrap_abs(box.i16(8) - box.i16(10)) & 0xFFFF;
    // Spans of 200 by 600 give 120000. A product past the signed range wraps to a negative number
    // and so loses the comparison below.
    const std::int32_t footprint = wrap_mul(x, z);
    // A zero footprint never beats the starting 0, so a model with no boxes, or only flat ones,
    // leaves `chosen` at 0 and traffic_interaction gives up early.
    if (footprint > widest) {
      widest = footprint;
      chosen = bounds;
    }
  }

  // The transpose of a rotation is its inverse, so it turns world offsets into the car's frame. It
  // is made once and serves both players.
  bridge.engine(kTranspose, {car + kMatrix, kTransposed});
  take_filled(kTransposed, 18, pcplatform::engine_service_name(kTranspose));

  // In a net game only the local skater is tested; the two player slots are not looked at.
  if (globals.u8(kNetGameActive) != 0) {
    const std::uint32_t local = globals.u32(kLocalSkater);
    if (local != 0) traffic_interaction(car, local, kTransposed, chosen);
    return;
  }
  const std::uint32_t one = globals.u32(kPlayerOne);
  if (one != 0) traffic_interaction(car, one, kTransposed, chosen);
  const std::uint32_t two = globals.u32(kPlayerTwo);
  if (two != 0) traffic_interaction(car, two, kTransposed, chosen);
}

// 0x413000 TRG_ProcessTrafficInteraction
void WorldKit::traffic_interaction(std::uint32_t car, std::uint32_t skater, std::uint32_t matrix, std::uint32_t box) {
  auto& memory = bridge.memory;
  const SkaterFields c(memory, car);
  const SkaterFields s(memory, skater);
  // Both outcomes store the car here, so one contact spread over several frames counts once. The
  // same car can hit again only after this field has changed.
  if (s.u32(kLastCarHit) == car) return;
  // A bailing skater in physics state 0 still gets through and can be knocked down again, but the
  // roof landing is closed to him.
  if (s.u32(kBailFlag) != 0 && s.u32(kPhysicsState) != 0) return;
  if (core.crap_distance(car + record::kPosition, skater + kSkaterPosition) > kReach) return;
  // Without a box there is nothing to touch.
  if (box == 0) return;

  // The skater's previous and current offsets in the car's frame (20.12).
  const Gte gte(memory);
  const SkaterFields m(memory, matrix);
  for (std::uint32_t i = 0; i < 9; ++i) gte.set_matrix(Gte::kRotation, i / 3, i % 3, m.i16(2 * i));
  const auto offset = [&](std::uint32_t from) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The fraction is dropped after the subtraction, so the difference is exact before it is cut
      // to whole units for the 16-bit registers.
      gte.set_ir(i, wrap_sub(s.i32(from + 4 * i), c.i32(record::kPosition + 4 * i)) >> 12);
    }
    // Whole units times Q12 matrix entries give 20.12 again: an offset of 10 along an axis with
    // entry 4096 comes out as 40960.
    math.mvmva(0, 3);
    return std::array<std::int32_t, 3>{gte.mac(0), gte.mac(1), gte.mac(2)};
  };
  // Both offsets are taken from the car's current position, so the skater's movement is swept but
  // the car's own is not.
  const std::array<std::int32_t, 3> k = offset(kSkaterPrevious);
  const std::array<std::int32_t, 3> h = offset(kSkaterPosition);
  const SkaterFields bounds(memory, box);
  // Axis pairs of the bounds: x at 0, y at 4, z at 8 (maximum, then minimum).
  for (std::uint32_t axis : {0u, 2u, 1u}) {
    const std::int32_t maximum = bounds.i16(4 * axis) << 12;
    const std::int32_t minimum = bounds.i16(4 * axis + 2) << 12;
    // The span from the previous to the current offset is tested, not just the end point. A skater
    // going from -300 to 300 in one frame still meets a box of -100 to 100. One separated axis is
    // enough to rule out contact.
    if (wrap_add(std::max(h[axis], k[axis]), kBoxMargin) < minimum) return;
    if (maximum < wrap_sub(std::min(h[axis], k[axis]), kBoxMargin)) return;
  }

  const std::uint32_t subtype = c.u16(kSubtype);
  // These two kinds need the skater more than 100 units above the car's origin to count as a
  // landing. At 60 units above, an airborne skater lands on the other kinds but is knocked down by
  // these.
  const std::int32_t margin = subtype == kPushingCar || subtype == kTallCar ? kHighRoof : 0;
  if (s.u32(kBailFlag) == 0 && s.u32(kPhysicsState) == kInTheAir &&
      wrap_sub(c.i32(record::kPosition + 4), s.i32(kSkaterPosition + 4)) > margin) {
    traffic_roof_landing(car, skater);
    return;
  }

  // Knocked down.
  const std::int32_t cx = c.i32(kVelocity), cy = c.i32(kVelocity + 4), cz = c.i32(kVelocity + 8);
  if (subtype == kPushingCar) {
    std::int32_t x = world_divide(wrap_mul(4, cx), 3);
    std::int32_t z = world_divide(wrap_mul(4, cz), 3);
    // Half the car's velocity turned by a right angle is added to four thirds of it, to a random
    // side. With cx 3000 and cz 0 the skater leaves with x 4000 and z -1500 or 1500.
    if (rnd(2) != 0) {
      x = wrap_add(x, cz / 2);
      z = wrap_sub(z, cx / 2);
    } else {
      x = wrap_sub(x, cz / 2);
      z = wrap_add(z, cx / 2);
    }
    s.set32(kSkaterVelocity, x);
    s.set32(kSkaterVelocity + 4, kPushUp);
    s.set32(kSkaterVelocity + 8, z);
    thiscall(kBail, skater, {1, 1});
    car_sound(114);
  } else if (subtype == kThrowingCar) {
    // Thrown against the car's direction at a quarter of its speed.
    s.set32(kSkaterVelocity, wrap_sub(0, cx) >> 2);
    // Rising or falling at 20 units gives the same result, 20 - 100 = -80, which is upwards.
    s.set32(kSkaterVelocity + 4, wrap_sub(wrap_abs(s.i32(kSkaterVelocity + 4)), kThrowUp));
    s.set32(kSkaterVelocity + 8, wrap_sub(0, cz) >> 2);
    thiscall(kBail, skater, {1, 1});
  } else {
    std::int32_t w = 0, v = 0;
    if (wrap_abs(cx) > wrap_abs(cz)) {
      w = wrap_add(cx, cx >> 1);
      // The stronger axis is kept at one and a half times and the weaker one gets a random
      // sideways kick. With cx 4000, w is 6000 and the spread runs from 1500 to 4499, added or
      // subtracted with even odds.
      const std::int32_t spread = wrap_add(static_cast<std::int32_t>(rnd(word(w >> 1))), w >> 2);
      v = rnd(16) < 8 ? wrap_add(cz, spread) : wrap_sub(cz, spread);
    } else {
      v = wrap_add(cz, cz >> 1);
      const std::int32_t spread = wrap_add(static_cast<std::int32_t>(rnd(word(v >> 1))), v >> 2);
      w = rnd(16) < 8 ? wrap_add(cx, spread) : wrap_sub(cx, spread);
    }
    s.set32(kSkaterVelocity, w);
    s.set32(kSkaterVelocity + 4, wrap_sub(cy, kKnockUp));
    s.set32(kSkaterVelocity + 8, v);
    thiscall(kBail, skater, {1, 1});
    car_sound(114);
  }

  // Shared by all three reactions; without it the next frame's check could knock the skater down
  // again.
  s.set32(kLastCarHit, car);
  request_blood_splat(skater, 1, 100);
  thiscall(kVibrate, skater, {12, 1, 255});
  skater_grunt();
  const auto pick = [&](std::int32_t base, std::uint32_t spread) {
    return wrap_add(base, static_cast<std::int32_t>(rnd(spread)));
  };
  // A second sound by kind, picked from a run of neighbours: pick(115, 4) gives 115 to 118. Kind
  // 214 does play one, despite its constant's name, while 218 and 220 add none.
  switch (subtype) {
    case kFirstCar: car_sound(pick(115, 4)); break;
    case kSilentCar: car_sound(pick(125, 4)); break;
    case kPushingCar: car_sound(pick(292, 2)); break;
    case kTallCar: car_sound(120); break;
    case kTwoToneCar: car_sound(pick(261, 4)); break;
    case kThrowingCar:
      car_sound(pick(330, 2));
      car_sound(47);
      break;
    default: break;
  }
}

// A skater coming down on the car's roof bounces back up with a gap, and,
// while the effect bits have room, a burst of line sparks.
void WorldKit::traffic_roof_landing(std::uint32_t car, std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  s.set32(kSkaterVelocity, s.i32(kSkaterVelocity) >> 1);
  // Falling at 40 units becomes 20 - 30 = -10, a bounce upwards. At 60 the result is 0, and a
  // faster fall is only slowed.
  s.set32(kSkaterVelocity + 4, wrap_sub(s.i32(kSkaterVelocity + 4) >> 1, kRoofLift));
  s.set32(kSkaterVelocity + 8, s.i32(kSkaterVelocity + 8) >> 1);
  thiscall(kVibrate, skater, {8, 1, 150});
  skater_grunt();
  const std::uint32_t subtype = core::views::half_at(memory, car + kSubtype);
  if (subtype == kThrowingCar) {
    car_sound(332);
    car_sound(48);
    thiscall(kApplyGap, skater, {globals.u32(kThrowingRoofGap), word(-2000), 0, word(-1)});
  } else {
    car_sound(40);
    // The constants are addresses; the definition itself is the word read from there at the call.
    const std::uint32_t gap = subtype == kPushingCar ? kPushingRoofGap : subtype == kTallCar ? kTallRoofGap : kRoofGap;
    thiscall(kApplyGap, skater, {globals.u32(gap), word(-1000), 0, word(-1)});
  }
  s.set32(kLastCarHit, car);

  // The bounce, gap and hit mark are already done, so a full effect list costs only the sparks.
  if (globals.i32(kBitCount) > kSparkLimit) return;
  // Must come before the trajectory call below, which is handed the skater's angles.
  thiscall(kOrientationAngles, skater);
  const auto spread = [&](std::uint32_t slot) {
    globals.set16(slot, 450);
    globals.set16(slot + 2, 900);
    globals.set16(slot + 4, 0);
  };
  // The trajectory comes from the skater's angles; its slot is filled all the same.
  spread(kSparkTrajectory);
  bridge.engine(kSetSparkTrajectory, {skater + kSkaterAngles});
  spread(kSparkCone);
  bridge.engine(kSetSparkCone, {kSparkCone}, call_text(memory, kSparkCone, 6));
  // Held at 0 while the sparks are made, then set to 1 whatever it was before, so no early return
  // may be added in between.
  globals.set32(kEffectsBusy, 0u);
  for (std::uint32_t i = 0; i < kSparks; ++i) {
    const std::uint32_t bit = bridge.engine_value(kBitNew, {kSparkSize});
    // A failed allocation skips that spark alone and the loop goes on.
    if (bit != 0) thiscall(kLineSpark, bit, {skater, kSparkAnchor, word(-40), 4096, 5});
  }
  globals.set32(kEffectsBusy, 1u);
}

}  // namespace plankrun::runtime::worldkit
