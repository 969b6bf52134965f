// The push of a grounded skater: the two ending animations chained first,
// then the push cooldown, the push start from the push button or the
// player's controller word, and the push along the forward axis during the
// push frames of the push animations, up to the speed limit.

#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_count.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kPlaybackSpeed = rec::kPlaybackSpeed;  // 16.16
constexpr std::uint32_t kSpeedLimit = 0x2DC8;
constexpr std::uint32_t kHighSpeed = 0x2DD8;
constexpr std::uint32_t kBrakeMode = 0x2DF8;
constexpr std::uint32_t kSharpTurn = 0x2E78;
constexpr std::uint32_t kTurned = 0x2E7C;
constexpr std::uint32_t kPushCooldown = 0x2F2C;
constexpr std::uint32_t kPushSoundPending = 0x30A8;
constexpr std::uint32_t kPushSoundId = 0x30AC;
constexpr std::uint32_t kFlatVelocity = 0x7FF01700;  // i32[3]
constexpr std::uint32_t kPushButton = 0x10;          // record 1's held byte
constexpr std::uint32_t kGameMode = 0x533F38;

constexpr std::uint32_t kRequestStartDefaultEnd = 0x490420;
// 1.25 in 16.16: 0x14000 / 0x10000.
constexpr std::uint32_t kPushPlayback = 0x14000;
constexpr std::int32_t kCooldownFrames = 20;
constexpr std::int32_t kAgainstPush = -0x4CC;
constexpr std::uint32_t kPushSound = 34;
constexpr std::uint32_t kPushVolume = 0x2000;
constexpr std::uint32_t kSpeedStat = 3;

}  // namespace

// run() keeps a fixed order: ending animations first, then, in state 0, the cooldown, the slope
// test and the push. The helpers read the skater record afresh on every call, so a push_start()
// halfway through run() already affects the animation tests and the speed limit further down.
class AccelerationUpdate : SkaterStep {
 public:
  AccelerationUpdate(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater) {}

  void run();

 private:
  std::int32_t animation() const { return static_cast<std::int32_t>(f.u16(kCurrentAnimation)); }
  std::int32_t frame() const { return f.i16(rec::kAnimationFrame); }
  bool idle() const {
    const std::int32_t a = animation();
    return a == 0 || a == 5 || a == 6 || a == 7;
  }
  bool button_held() const { return views::byte_at(memory, f.u32(rec::kPadRecord) + kPushButton) != 0; }
  bool below_limit(std::int32_t speed) const { return speed < f.i32(kSpeedLimit) && state() != 2; }
  // Stores the acceleration instead of adding to it, so two pushes in one run leave the value of
  // the last one. The sign is reversed: k = 8 with a forward component of 4096 gives -32768.
  void push_along_forward(std::int32_t k) const {
    store_triple(memory, f.at(kAcceleration), -wrap_mul(k, f.i32(kForward)), -wrap_mul(k, f.i32(kForward + 4)),
                 -wrap_mul(k, f.i32(kForward + 8)));
  }
  void push_start(std::int32_t base, std::uint32_t line, bool sound_first);
  void push_frames(std::int32_t speed);

};

// With p = 110 and base = 170 the limit is 280 * 184320 / 280 = 184320; a base of 220 raises it by
// about 32914. The product wraps once p + base exceeds 11650.
void AccelerationUpdate::push_start(std::int32_t base, std::uint32_t line, bool sound_first) {
  const auto p = static_cast<std::int32_t>(kit.thiscall_value(calls::kProfileValue, skater, {kSpeedStat}));
  f.set32(kPushCooldown, kCooldownFrames);
  // Both paths end with the flag set; sound_first has it set before the animation request runs as
  // well.
  if (sound_first) f.set32(kPushSoundPending, 1u);
  f.set32(kSpeedLimit, wrap_mul(wrap_add(p, base), 0x2D000) / 280);
  kit.thiscall(kRequestStartDefaultEnd, skater, {1, 0, line});
  f.set32(kPlaybackSpeed, kPushPlayback);
  f.set32(kPushSoundPending, 1u);
}

// The push frames 11..15 of the push animations 2 and 3.
void AccelerationUpdate::push_frames(std::int32_t speed) {
  if ((animation() == 2 || animation() == 3) && frame() >= 11 && frame() <= 15 && below_limit(speed)) {
    push_along_forward(button_held() ? 8 : 4);
  }
}

void AccelerationUpdate::run() {
  std::uint32_t player = f.u32(rec::kPlayerIndex);
  if (views::global_word(memory, kGameMode) == globals::kSwapMode) {
    // With a swap word of 1, player 0 reads controller word 1 and player 1 reads word 0.
    player ^= views::global_word(memory, globals::kPlayerSwap);
  }
  const bool automatic = views::global_word(memory, kAutokickWords + 4 * player) != 0;
  if (f.u32(rec::kManual) != 0 || f.u32(kBrakeMode) != 0) return;
  // Comes before the state test, so a finished animation is chained in other states too. Animation
  // 2 has no follow-up here.
  if (f.u8(rec::kAnimationDone) != 0) {
    if (animation() == 94 || animation() == 3) {
      kit.thiscall(calls::kAnimationRequestStart, skater, {0, 0x2537});
    } else if (animation() == 1) {
      kit.thiscall(calls::kAnimationRequestStart, skater, {3, 0x2531});
      f.set32(kPlaybackSpeed, kPushPlayback);
    }
  }
  if (state() != 0) return;
  if (f.i32(kPushCooldown) > 0) {
    const auto n = static_cast<std::int32_t>(
        framepacing::frame_count_step([&] { return views::global_word(memory, kWholeFrames); }));
    const std::int32_t left = wrap_sub(f.i32(kPushCooldown), n);
    // Clamped because the start test below asks for exactly 0: 2 left minus 3 frames gives -1,
    // stored as 0.
    f.set32(kPushCooldown, left < 0 ? 0 : left);
  }
  const std::int32_t v = kit.speed(skater);
  // The normal component is taken off a scratch copy, so the skater's own velocity keeps it. p is
  // negative when the slope force opposes this flattened motion.
  copy_triple(memory, kFlatVelocity, f.at(kVelocity));
  kit.remove_normal_component(kFlatVelocity, f.u32(kGroundNormalXy), f.u32(kGroundNormalZ));
  const std::int32_t p = kit.math.dot_q12(f.at(kSlopeForce), kFlatVelocity);

  if (automatic || button_held()) {
    // ActionStep sets both flags, at the same record offsets. A sharp turn in progress blocks this
    // block's pushes, but not the player's start and push_frames() at the end of run().
    if (!(f.u32(kSharpTurn) != 0 && f.u32(kTurned) != 0)) {
      if (f.i32(kPushCooldown) == 0) {
        // Already fast enough: the cooldown is armed again without a push, so the next try comes
        // after another 20 frames. With a limit of 184320, fast enough means a speed above 92160
        // while the slope is not opposing.
        if ((p >= kAgainstPush && v > f.i32(kSpeedLimit) / 2) || f.u32(kHighSpeed) != 0 || animation() == 94) {
          f.set32(kPushCooldown, kCooldownFrames);
        } else if (state() == 0 && idle()) {
          push_start(170, 0x2570, true);
        }
      }
      const std::int32_t x = kit.speed(skater);
      if (animation() == 2 || animation() == 3) {
        // Frame 11 is the first push frame. Clearing the flag keeps the sound to one play per
        // push_start().
        if (frame() >= 11 && f.u32(kPushSoundPending) != 0) {
          f.set32(kPushSoundId, kPushSound);
          kit.bridge.engine(calls::kSfxPlay, {kPushSound, kPushVolume, 0});
          f.set32(kPushSoundPending, 0u);
        }
        push_frames(x);
      } else if (animation() == 94) {
        if (frame() >= 16 && frame() <= 19 && below_limit(x)) push_along_forward(8);
      } else if ((x > 20000 || f.i32(kForward + 4) <= 499) && below_limit(x)) {
        push_along_forward(1);
      }
    }
  }
  if (automatic) return;
  // This start does not look at the cooldown, so a held button can push again as soon as the
  // skater is idle.
  if (p >= kAgainstPush && button_held() && f.u32(kHighSpeed) == 0 && state() == 0 && idle()) {
    push_start(220, 0x25E5, false);
  }
  // Runs with the button up too, where it pushes with k = 4 in place of 8.
  push_frames(kit.speed(skater));
}

void SkaterKit::update_acceleration(std::uint32_t skater) { AccelerationUpdate(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
