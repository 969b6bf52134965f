// The skater's turning animations from the turn input: the target frame
// grows with the turn (faster with the stick pushed far or a button held),
// the frame steps toward it by 1, 3 or 5 a whole frame, and the turn's end
// returns to the plain animations.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_mul;

constexpr std::uint32_t kTurnMirror = 0x3148;      // i32: the heading's turn input
constexpr std::uint32_t kStickHorizontal = 0x31A2;  // i8
constexpr std::uint32_t kAnimationFrame = rec::kAnimationFrame;  // i16
constexpr std::uint32_t kFastButton = 0xB0;        // button record whose held byte speeds the turn
// For the same turn input the larger divisor halves the target frame: 184320 * 22 gives frame 22
// with kSlowDivisor and 11 with kFastDivisor.
constexpr std::int32_t kFastDivisor = 0x5A000;
constexpr std::int32_t kSlowDivisor = 0x2D000;
constexpr std::int32_t kFirstSetCap = 22;
constexpr std::uint32_t kAnimationRequestRange = 0x490450;
constexpr std::uint32_t kAnimationRequestFull = 0x490480;
constexpr std::uint32_t kAnimationCompletionCheck = 0x496280;

bool turning_animation(std::uint32_t id) { return id == 0 || (id >= 6 && id <= 10); }

// One turn of the second set. The sign of k matches that of the turn, so the target frame comes
// out positive; `matching` is the first-set animation that this row takes over from.
struct SecondSetRow {
  std::int32_t k;
  std::int32_t cap;
  std::uint32_t matching;
  std::uint32_t animation;
  std::uint32_t word;
};
// By mirrored, then turning left (t < 0).
constexpr SecondSetRow kSecondSet[2][2] = {{{12, 12, 7, 10, 4429}, {-15, 15, 6, 9, 4413}},
                                           {{15, 15, 6, 9, 4392}, {-12, 12, 7, 10, 4376}}};

}  // namespace

// The frame toward the target f, then the range request at the frame.
void SkaterKit::heading_frame_step(std::uint32_t skater, std::uint32_t animation, std::uint32_t word, std::int32_t f) {
  const SkaterFields s(bridge.memory, skater);
  std::int32_t g = s.i16(kAnimationFrame);
  // With fine steps, the frame moves only when a whole frame has passed, which keeps the turning
  // speed per whole frame. The request below is still made.
  const bool hold = framepacing::pacing().fine_steps && core::views::global_int(bridge.memory, kWholeFrames) == 0;
  if (!hold) {
    const std::int32_t d = f - g;
    if (d != 0) {
      const std::int32_t size = d < 0 ? -d : d;
      // The step is never larger than the distance, so the target is not overshot. From 0 to 22
      // the frames run 5, 10, 13, 16, 19, 20, 21, 22.
      const std::int32_t step = size < 4 ? 1 : size < 13 ? 3 : 5;
      g = d > 0 ? g + step : g - step;
    }
  }
  s.set16(kAnimationFrame, static_cast<std::uint32_t>(g));
  const auto g2 = static_cast<std::uint32_t>(s.i16(kAnimationFrame));
  // Start and end are the same frame, so the request asks for that single pose.
  bridge.engine(kAnimationRequestRange, {skater, animation, g2, g2, word});
}

// 0x492F20 Skater_UpdateHeading
void SkaterKit::update_heading(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const bool fast = s.i8(kStickHorizontal) > 30 || core::views::byte_at(memory, s.u32(kPadRecords) + kFastButton) != 0;
  const std::int32_t divisor = fast ? kFastDivisor : kSlowDivisor;
  const bool mirrored = (s.u32(kAnimationFlags) & 0x02) != 0;

  std::int32_t t = s.i32(kTurnMirror);
  if (t != 0 && s.u32(kAnimationSetChoice) == 0 && turning_animation(s.u16(kCurrentAnimation))) {
    const std::uint32_t current = s.u16(kCurrentAnimation);
    std::int32_t f;
    std::uint32_t animation;
    std::uint32_t word;
    if (t < 0) {
      // The negative factor makes a left turn's target positive, so both directions share the cap
      // and the stepping below.
      f = wrap_mul(t, -22) / divisor;
      animation = mirrored ? 7 : 6;
      word = mirrored ? 4308 : 4331;
    } else {
      f = wrap_mul(t, 22) / divisor;
      animation = mirrored ? 6 : 7;
      word = mirrored ? 4318 : 4340;
    }
    if (f > kFirstSetCap) f = kFirstSetCap;
    // A change of direction starts the new animation from its first frame.
    if (animation != current) s.set16(kAnimationFrame, 0);
    // The extra frame is added only below the target, so it cannot carry the animation past it.
    if (t > 0 && mirrored && f > s.i16(kAnimationFrame)) s.set16(kAnimationFrame, static_cast<std::uint32_t>(s.i16(kAnimationFrame) + 1));
    heading_frame_step(skater, animation, word, f);
  }

  // Read again, because the request above hands control to engine code working on the same guest
  // memory.
  t = s.i32(kTurnMirror);
  if (t != 0 && s.u32(kAnimationSetChoice) != 0 && turning_animation(s.u16(kCurrentAnimation))) {
    const std::uint32_t current = s.u16(kCurrentAnimation);
    const SecondSetRow& row = kSecondSet[mirrored ? 1 : 0][t < 0 ? 1 : 0];
    std::int32_t f = wrap_mul(t, row.k) / divisor;
    if (f >= row.cap) f = row.cap;
    // Coming from the matching first-set animation, the frame jumps straight to the target, and
    // the step below then finds no distance left. Other animations start from frame 0 instead.
    if (current == row.matching) {
      s.set16(kCurrentAnimation, row.animation);
      s.set16(kAnimationFrame, static_cast<std::uint32_t>(f));
    }
    if (s.u16(kCurrentAnimation) != row.animation) s.set16(kAnimationFrame, 0);
    heading_frame_step(skater, row.animation, row.word, f);
    // The completion check runs only once the turn has reached its last frame.
    if (s.i16(kAnimationFrame) == row.cap) thiscall(kAnimationCompletionCheck, skater);
  }

  if (s.i32(kTurnMirror) != 0) return;
  const std::uint32_t current = s.u16(kCurrentAnimation);
  // The end of a turn depends on the set it was in: 9 and 10 go through frames 19 to 26 of
  // animation 8, while 6 and 7 go straight to animation 0. Other animations are left alone.
  if (current == 9 || current == 10) {
    bridge.engine(kAnimationRequestFull, {skater, 8, 19, 26, 19, 4450});
  } else if (current == 6 || current == 7) {
    bridge.engine(calls::kAnimationRequestStart, {skater, 0, 4444});
  }
}

}  // namespace plankrun::runtime::skaterkit
