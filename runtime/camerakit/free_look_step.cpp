// Free look, the camera's per-frame step: stick to targets through a dead
// zone and a square curve, targets eased in by a per-tick share scaled to the
// frame's length, then a hold that runs down before the spring step ends.

#include "runtime/camerakit/free_look_step.h"

#include <algorithm>

#include "runtime/bridge/scalar_views.h"
#include "runtime/options/free_look.h"

namespace plankrun::runtime::freelook {

namespace views = core::views;

namespace {

// Camera object fields and gameplay words the step reads.
constexpr std::uint32_t kPlayer = 0xC8, kTracked = 0x3A4, kMode = 0x504, kTick = 0x510;
constexpr std::uint32_t kFrameStep = 0x56865C, kReplayState = 0x56E5D8, kRunEnd = 0x568658;
constexpr std::int32_t kReplayPlaying = 2;

constexpr std::int32_t kOne = 65536;             // 1.0 in 16.16
constexpr std::int32_t kEaseShare = 0x6000;      // 0.375 of the remaining offset per tick
constexpr std::int32_t kDeadZone = 8000;
constexpr std::int32_t kFullDeflection = 32767;
constexpr std::int32_t kHold = 4096;

bool any_look(const Look& look) { return look.yaw != 0 || look.pitch != 0 || look.distance != 0; }

// Covers both players' entries. A step that is still nonzero keeps the flag on after the offsets
// reach zero, so free look stays active until the hold has run out.
void recompute_active(FreeLookState& s) {
  s.active = false;
  for (const Look& look : s.look) {
    if (any_look(look) || look.step != 0) s.active = true;
  }
}

// Whether the camera may look away from its follow direction now.
bool allowed(const FreeLookState& s, const flat_memory::RetailMemory& memory, std::uint32_t camera,
             std::int32_t player) {
  // A fixed look skips the conditions on mode, tick, player and replay.
  if (s.fixed) return true;
  const std::int32_t mode = views::int_at(memory, camera + kMode);
  return views::word_at(memory, camera + kTracked) != 0 && (mode == 1 || mode == 2 || mode == 25) &&
         views::int_at(memory, camera + kTick) >= 12 && player == 0 &&
         views::global_int(memory, kReplayState) != kReplayPlaying && views::global_int(memory, kRunEnd) != 1;
}

// Moves `current` toward `target` by the eased share of the difference, at
// least one unit.
void ease(std::int32_t& current, std::int32_t target, std::int32_t frame_step) {
  const std::int32_t d = target - current;
  // Within one unit the target is taken exactly, so the offset can settle at zero.
  if (d >= -1 && d <= 1) {
    current = target;
    return;
  }
  const std::int64_t t = static_cast<std::int64_t>(d) * frame_share(kEaseShare, frame_step);
  // A share below one unit would truncate to no movement. Over a full tick a difference of 2 gives
  // 0.75 and moves by 1, while 100 gives 37.5 and moves by 37.
  if (t > -kOne && t < kOne) {
    current += d > 0 ? 1 : -1;
  } else {
    current += static_cast<std::int32_t>(t / kOne);
  }
}

struct Targets {
  std::int32_t yaw = 0;
  std::int32_t pitch = 0;
};

// Full deflection to positive x at sensitivity 5 gives a yaw of -1365. Positive y gives a pitch of
// 512 and negative y gives -256, and sensitivity 10 doubles these before the clamp.
Targets targets_of(const FreeLookState& s, const Stick& stick) {
  const std::int64_t x = stick.x, y = stick.y;
  const std::int64_t m = isqrt(x * x + y * y);
  std::int64_t xs = 0, ys = 0;
  // Also keeps m above zero for the divisions below.
  if (m > kDeadZone) {
    const std::int64_t c = std::min<std::int64_t>(m, kFullDeflection);
    // Rescales so that the output starts from zero at the edge of the dead zone instead of
    // jumping; the next line squares it. A magnitude of 20383, half of the remaining travel, gives
    // r = 16382 and q = 8190, a quarter of the full output.
    const std::int64_t r = (kFullDeflection * (c - kDeadZone)) / (kFullDeflection - kDeadZone);
    const std::int64_t q = (r * r) / kFullDeflection;
    xs = (x * q) / m;
    ys = (y * q) / m;
  }
  const std::int64_t sensitivity = std::clamp(s.sensitivity, 1, 10);
  std::int64_t yaw = -(xs * sensitivity * 1365) / 163835;
  if (s.invert_x) yaw = -yaw;
  std::int64_t pitch = (ys * sensitivity * (ys >= 0 ? 512 : 256)) / 163835;
  if (s.invert_y) pitch = -pitch;
  // Clamped after the inversion, so the limits hold for the final direction: an inverted 512
  // becomes -384.
  pitch = std::clamp<std::int64_t>(pitch, -384, 768);
  return {static_cast<std::int32_t>(yaw), static_cast<std::int32_t>(pitch)};
}

}  // namespace

// Builds the root from bit 30 down and rounds down, so 10 gives 3. Zero and negative values give
// 0.
std::int32_t isqrt(std::int64_t value) {
  std::int64_t root = 0;
  for (std::int64_t bit = std::int64_t{1} << 30; bit > 0; bit >>= 1) {
    if ((root + bit) * (root + bit) <= value) root += bit;
  }
  return static_cast<std::int32_t>(root);
}

// Gives the part of an offset to remove in a frame of frame_step units, where 256 is one tick, so
// that several short frames add up to about the same as a long one. A share of 24576 over 128
// units gives 13726, and two such frames remove about 24576 in total.
std::int32_t frame_share(std::int32_t share, std::int32_t frame_step) {
  if (frame_step <= 0 || share <= 0) return 0;
  // A frame of one tick or longer gets the plain share, so long frames don't ease further than one
  // tick would.
  if (static_cast<std::uint32_t>(frame_step) > 255 || static_cast<std::uint32_t>(share) > 65535) {
    return std::min(share, kOne);
  }
  // The 2nd, 4th, ... 256th roots of the part that remains after one tick.
  std::int64_t roots[8];
  std::int64_t root = kOne - share;
  for (std::int64_t& r : roots) {
    root = isqrt(root * kOne);
    r = root;
  }
  // Each set bit multiplies in its own root: bit 7 is half a tick and uses the square root, and
  // bit 0 uses the 256th root.
  std::int64_t m = (frame_step & 0x80) != 0 ? roots[0] : kOne;
  for (int bit = 6; bit >= 0; --bit) {
    if ((frame_step & (1 << bit)) != 0) m = (m * roots[7 - bit]) >> 16;
  }
  return static_cast<std::int32_t>(kOne - m);
}

// Moves one player's look toward the stick's targets and derives the step value for this frame. An
// offset that is still nonzero refills the hold, so the run-down begins once the look is back at
// the centre.
void step(const flat_memory::RetailMemory& memory, std::uint32_t camera) {
  FreeLookState& s = state();
  const std::int32_t player = static_cast<std::int16_t>(views::half_at(memory, camera + kPlayer));
  if (!s.enabled || player < 0 || player > 1) return;
  const auto p = static_cast<std::size_t>(player);
  Look& look = s.look[p];
  const std::int32_t f = views::global_int(memory, kFrameStep);
  const bool may_look = allowed(s, memory, camera, player);
  if (s.fixed) {
    look = may_look ? s.fixed_look : Look{};
  } else {
    if (s.fresh[p]) {
      Targets target = targets_of(s, s.stick[p]);
      if (any_look(look) || target.yaw != 0 || target.pitch != 0) {
        // When looking is not allowed the target becomes zero, so the view eases back instead of
        // jumping.
        if (!may_look) target = {};
        if (f > 0) {
          ease(look.yaw, target.yaw, f);
          ease(look.pitch, target.pitch, f);
        }
      }
    }
    std::int32_t a = 0;
    if (any_look(look)) {
      s.settle[p] = kHold;
      a = kHold;
    } else {
      a = s.settle[p];
      if (f > 0 && a > 0) {
        // The hold loses f units per frame, so 4096 lasts 16 ticks of 256.
        a = std::max(a - f, 0);
        s.settle[p] = a;
      }
    }
    if (a <= 0) {
      look.step = 0;
    } else {
      // The lower bound keeps the division below away from zero when the frame step is 0 or
      // negative.
      const std::int32_t g = std::clamp(f, 1, 256);
      // The share falls with the hold, from 14848 at 4096 down to 4976 near the end.
      const std::int32_t k = (((std::min(a, kHold) * 617) >> 8) & 0x7FF0) + 4976;
      const std::int32_t t = frame_share(k, g);
      // Spreads the share over g units and rounds up: a full hold with g = 256 gives 14848 * 16 /
      // 256 = 928.
      look.step = (((t & ~15) * 16) + g - 1) / g;
    }
  }
  // Cleared on the fixed path too, so a stick sample is used for one step at most.
  s.fresh[p] = false;
  recompute_active(s);
}

// Clears one player's look, hold and pending sample at once, without easing. The active flag is
// worked out again because the other player's look may still need it.
void reset(std::int32_t player) {
  FreeLookState& s = state();
  if (!s.enabled || player < 0 || player > 1) return;
  const auto p = static_cast<std::size_t>(player);
  s.look[p] = Look{};
  s.settle[p] = 0;
  s.fresh[p] = false;
  recompute_active(s);
}

}  // namespace plankrun::runtime::freelook
