// A power-up's frame: its life counting down (the bob shrinking and the
// blinking of its last second), the players' view distance deciding whether
// it moves and glows, its glow with the colours of its type pulsing in width,
// and its physics: the spin, falling with its ground search and landing,
// floating with a bob of whole units, and its place held in the active view.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/powerup_object_view.h"
#include "runtime/worldkit/powerup_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;
using namespace powerup;

// Retail routines reached by address.
constexpr std::uint32_t kCheckAge = 0x4A8620;           // CPowerUp__CheckAge
constexpr std::uint32_t kDoPhysics = 0x4A8300;          // CPowerUp__DoPhysics
constexpr std::uint32_t kBitNew = 0x403D30;             // CBit_New
constexpr std::uint32_t kGlowConstruct = 0x4056C0;      // CGlow_Construct
constexpr std::uint32_t kGlowCentreRgb = 0x405B20;      // CGlow_SetCentreRGB
constexpr std::uint32_t kGlowRgb = 0x405B50;            // CGlow_SetRGB
constexpr std::uint32_t kGlowFringeRgb = 0x405B90;      // CGlow_SetFringeRGB
constexpr std::uint32_t kGlowRadius = 0x405A70;         // CGlow_SetRadius
constexpr std::uint32_t kGlowRadialRgb = 0x405C40;      // CGlow_SetRadialRGB
constexpr std::uint32_t kGlowFringeWidth = 0x405AA0;    // CGlow_SetFringeWidth
constexpr std::uint32_t kBitSetPos = 0x403EA0;          // CBit_SetPos
constexpr std::uint32_t kGroundHeightAt = 0x4CA140;     // Utils_GetGroundHeight

constexpr std::uint32_t kGlowStateText = 0x5348F4;
constexpr std::uint32_t kNoGlowText = 0x537420;

constexpr std::uint32_t kGlowBitSize = 92;
constexpr std::uint32_t kGlowPoints = 4;
constexpr std::uint32_t kGlowRings = 2;
constexpr std::uint32_t kGlowPointCount = 0x44;  // u32 of the glow
constexpr std::uint32_t kGlowByte3A = 0x3A;
constexpr std::uint32_t kGlowByte52 = 0x52;
// A full circle is 4096, so one pulse takes a little over 27 frames.
constexpr std::uint32_t kGlowPulse = 150;        // phase a frame
constexpr std::uint32_t kStateNoGlow = 0x04;     // of the state byte: must be clear here
constexpr std::int32_t kSearchDepth = 8000;
constexpr std::uint32_t kLastSecond = 60;
// The two limits meet without overlapping: with 59 to 31 frames left the blink is slow, from 30
// down it is fast.
constexpr std::uint32_t kFastBlink = 30;
constexpr std::uint32_t kSlowBlink = 31;

std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }

bool is_letter(std::uint32_t type) { return type == 4 || type == 5 || type == 6 || type == 10 || type == 15; }

}  // namespace

// 0x4A8AC0 Powerup_Update
void WorldKit::powerup_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  // Ageing comes first because it can change the flags read just below, so a blink takes effect in
  // the same frame.
  thiscall(kCheckAge, object);
  std::uint32_t distance = word_at(memory, object + record::kPlayerDistance);
  const std::uint32_t flags = byte_at(memory, object + record::kFlags);
  if (global_word(memory, kPlayerCount) == 1) {
    if ((flags & 0x01) != 0) return;
  } else {
    // With more than one player both bits of 0x41 must be set to skip the frame; 0x01 alone,
    // enough in a one-player game, goes on here.
    if ((flags & 0x41) == 0x41) return;
    // Being near one player is enough, so the second distance is worked out only when the stored
    // one is out of reach. The second skater is the one after the list's head, so the list must
    // hold two whenever the player count is not 1.
    if (distance > fog_scaled_reach(global_word(memory, kViewDistance))) {
      const std::uint32_t second = word_at(memory, global_word(memory, kSkaterList) + record::kNext);
      distance = u(core.crap_distance(second + record::kPosition, object + record::kPosition));
    }
  }
  if (distance <= fog_scaled_reach(global_word(memory, kViewDistance))) {
    // The physics run inside this call, so a power-up out of reach only ages: it neither falls,
    // spins nor bobs until a player comes near.
    powerup_attach_glow(object);
  } else {
    bridge.virtual_call(object, kHideSlot);
  }
}

// 0x4A8620 CPowerUp__CheckAge
void WorldKit::powerup_check_age(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kAge, word_at(memory, object + kAge) + 1);
  const std::uint32_t life = half_at(memory, object + kLife);
  // The unlimited value is a mark, not a count, and must be caught before the countdown below
  // would turn it into an ordinary life. The age above still advances.
  if (life == kUnlimitedLife) return;
  const auto blink = [&](std::uint32_t bit) {
    // Bit 2 changes every two frames and bit 1 every frame, which gives the slow and the fast
    // blink. While the bit is set the hidden flag is cleared; otherwise powerup_kill is called.
    if ((global_word(memory, kFrameCounter) & bit) != 0) {
      set_half_at(memory, object + record::kFlags, half_at(memory, object + record::kFlags) & ~1u);
    } else {
      powerup_kill(object);
    }
  };
  // Stops at 0; one more step would wrap the 16-bit life to 65535.
  if (life != 0) set_half_at(memory, object + kLife, life - 1);
  if (life <= kLastSecond) {
    // The last second: the bob shrinks, and the powerup blinks every second pair of frames.
    const std::uint32_t left = life == 0 ? 0 : life - 1;
    // Uses the life after this frame's countdown: a full bob of 30 with 30 frames left gives 30 *
    // 30 / 60 = 15, and the bob is 0 when the life ends. Multiplying before dividing keeps the
    // small values from being lost.
    set_half_at(memory, object + kBob, (half_at(memory, object + kFullBob) * left / 60) & 0xFFFF);
    if (left >= kSlowBlink) blink(2);
  }
  if (half_at(memory, object + kLife) <= kFastBlink) blink(1);
  // Reads the stored life again, so a life of 1 counts down to 0 and dies in the same frame.
  if (half_at(memory, object + kLife) == 0) bridge.virtual_call(object, kDieSlot);
}

namespace {

// The glow's colour set by the power-up's type: letters blue and black, the
// goal tokens yellow and grey; the dark token's inner colour red. Other
// types keep the black glow without width.
void colour_glow(WorldKit& kit, std::uint32_t glow, std::uint32_t object) {
  auto& memory = kit.bridge.memory;
  const std::uint32_t type = half_at(memory, object + kType);
  const bool token = type == 16 || type == 18;
  // Returning here also leaves the width and swing fields of the power-up as they were.
  if (!is_letter(type) && !token) return;
  // The count comes from the glow itself, so the colouring follows however many points it was
  // built with.
  const std::uint32_t points = word_at(memory, glow + kGlowPointCount);
  for (std::uint32_t i = 0; i < points; ++i) {
    const bool odd = (i & 1) != 0;
    if (token) {
      // Even points get 64, 64, 64 and odd ones 96, 96, 0, so grey and yellow alternate around the
      // glow.
      const std::uint32_t c = odd ? 96 : 64;
      kit.thiscall(kGlowRadialRgb, glow, {i, c, c, odd ? 0u : 64u});
    } else {
      kit.thiscall(kGlowRadialRgb, glow, {i, 0, 0, odd ? 96u : 0u});
    }
  }
  const bool dark = type == 18;
  kit.thiscall(kGlowRgb, glow, {dark ? 32u : 0u, 0, 0});
  kit.thiscall(kGlowFringeRgb, glow, {1, 0, 0, 0});
  // Kept on the power-up rather than in the glow, because the fringe width is worked out from them
  // anew each frame: 60 with a swing of 10 runs from 50 to 70, the dark token's from 7 to 13.
  set_half_at(memory, object + kGlowWidth, dark ? 10 : 60);
  set_half_at(memory, object + kGlowSwing, dark ? 3 : 10);
}

}  // namespace

// Runs each frame the power-up is in reach: it moves the power-up, makes the glow the first time
// and keeps it in the object, then places the glow and sets its pulsing width.
void WorldKit::powerup_attach_glow(std::uint32_t object) {
  auto& memory = bridge.memory;
  if ((byte_at(memory, object + record::kState) & kStateNoGlow) != 0) bridge.services.assert_failed(kGlowStateText);
  // Moved before the glow is placed, so that the glow sits at this frame's position and not at the
  // last one.
  thiscall(kDoPhysics, object);
  if (byte_at(memory, object + kHasModel) == 0) set_global_word(memory, kEffectsBusy, 1);

  if (word_at(memory, object + kGlow) == 0) {
    const std::uint32_t bit = bridge.engine_value(kBitNew, {kGlowBitSize});
    // Without memory nothing is constructed and the field stays 0. The check further down then
    // reports it, and the next frame in reach tries again.
    const std::uint32_t glow = bit != 0 ? thiscall_value(kGlowConstruct, bit, {kGlowPoints, kGlowRings}) : 0;
    set_word_at(memory, object + kGlow, glow);
    if (glow != 0) {
      set_byte_at(memory, glow + kGlowByte52, 1);
      thiscall(kGlowCentreRgb, glow, {0, 0, 0});
      thiscall(kGlowRgb, glow, {0, 0, 0});
      thiscall(kGlowFringeRgb, glow, {1, 0, 0, 0});
      thiscall(kGlowRadius, glow, {0});
      set_byte_at(memory, glow + kGlowByte3A, 1);
      // Must follow the black defaults, which would otherwise wipe out the colours of the type.
      colour_glow(*this, glow, object);
    }
  }

  const std::uint32_t glow = word_at(memory, object + kGlow);
  if (glow == 0) {
    bridge.services.assert_failed(kNoGlowText);
    return;
  }
  thiscall(kBitSetPos, glow, {object + record::kPosition});
  // Taken from the shared frame counter, so all glows pulse in step: frame 10 gives 1500, and
  // frame 28 gives 4200, wrapped to 104.
  const std::uint32_t phase = (global_word(memory, kFrameCounter) * kGlowPulse) & 0xFFF;
  const std::int32_t sine = mathkit::q12::angle_sine(phase, caller_precision());
  // A sine of 4096 is 1, so at 2048 a swing of 10 adds 20480 / 4096 = 5 to the width, and at -2048
  // it takes 5 away.
  const std::int32_t swing = wrap_mul(sine, static_cast<std::int32_t>(half_at(memory, object + kGlowSwing))) / 4096;
  const std::uint32_t width = u(wrap_add(static_cast<std::int32_t>(half_at(memory, object + kGlowWidth)), swing));
  thiscall(kGlowFringeWidth, glow, {0, width});
  thiscall(kGlowFringeWidth, glow, {1, width});
}

// 0x4A8300 CPowerUp__DoPhysics
void WorldKit::powerup_do_physics(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::int32_t step = global_int(memory, kFrameStep);
  for (std::uint32_t i = 0; i < 6; i += 2) {
    // A frame step of 256 counts as one: a spin of 40 turns by 40 at 256 and by 20 at 128.
    const std::int32_t turn = wrap_mul(short_at(memory, object + kSpin + i), step) >> 8;
    set_half_at(memory, object + record::kAngles + i, u(short_at(memory, object + record::kAngles + i) + turn) & 0xFFFF);
  }
  core.vector_mask12(object + record::kAngles);

  // The home position is the real place that falling moves; the drawn position is made from it
  // again, so the bob never adds up from frame to frame.
  const auto home = [&](std::uint32_t i) { return int_at(memory, object + kHome + 4 * i); };
  const auto set_drawn_to_home = [&] {
    for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, object + record::kPosition + 4 * i, u(home(i)));
  };
  if (byte_at(memory, object + kFalling) != 0) {
    const guest::RuntimePowerupObjectView view(memory, object);
    const auto ground = static_cast<std::int32_t>(view.field_d8());
    // The ground field serves two purposes: -1 to -4 counts the misses so far, starting from -1,
    // and another value is taken as the height found. While the search lasts the power-up does not
    // fall.
    const bool searching = byte_at(memory, object + kNoGround) == 0 && ground >= -4 && ground <= -1;
    if (searching) {
      // Odd frames look for the ground below the home position; four misses give up.
      if ((global_word(memory, kFrameCounter) & 1) != 0) {
        const std::uint32_t h = bridge.engine_value(kGroundHeightAt, {object + kHome, 0, u(kSearchDepth)});
        if (h == 0xFFFFFFFF) {
          view.set_field_d8(u(ground - 1));
          // The fourth miss takes the count from -4 to -5 and sets the mark for no ground; from
          // then on the power-up falls without a floor to land on.
          if (ground - 1 <= -5) view.set_field_d3(1);
        } else {
          view.set_field_d8(h);
        }
      }
    } else {
      for (std::uint32_t i = 0; i < 3; ++i) {
        // The home moves by the old velocity before gravity changes it, so new speed shows one
        // frame later.
        set_word_at(memory, object + kHome + 4 * i, u(wrap_add(home(i), int_at(memory, object + kVelocity + 4 * i))));
      }
      const std::int32_t t = wrap_add(int_at(memory, object + kVelocity + 4), int_at(memory, object + kGravity));
      // The drag takes away a fraction set by the shift: 8000 with a shift of 4 loses 500 and
      // leaves 7500. The speed therefore levels off where the loss equals gravity. The mask keeps
      // the shift count below 32, as C++ requires.
      const std::int32_t fall = wrap_sub(t, t >> (byte_at(memory, object + kFallShift) & 31));
      set_word_at(memory, object + kVelocity + 4, u(fall));
      if (byte_at(memory, object + kNoGround) == 0) {
        // Heights grow downwards, so the floor lies above the ground by subtraction: ground at 100
        // units and a landing height of 10 give 90 units, or 368640.
        const std::int32_t floor = wrap_sub(int_at(memory, object + kGroundHeight),
                                            wrap_mul(static_cast<std::int32_t>(byte_at(memory, object + kLandHeight)), 4096));
        // Must also be moving down, so a power-up thrown upwards from below the floor is not
        // stopped at once. Landing ends the fall, and the next frame takes the floating branch.
        if (home(1) > floor && fall > 0) {
          set_word_at(memory, object + kHome + 4, u(floor));
          for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, object + kVelocity + i, 0);
          set_byte_at(memory, object + kFalling, 0);
        }
      }
      set_drawn_to_home();
    }
  } else {
    set_drawn_to_home();
    const std::int32_t sine = mathkit::q12::angle_sine(half_at(memory, object + kBobPhase) & 0xFFF, caller_precision());
    const std::int32_t bob = wrap_mul(sine, static_cast<std::int32_t>(half_at(memory, object + kBob)));
    // Dividing and multiplying by 4096 drops the fraction: a sine of 1000 with a bob of 10 gives
    // 10000, which becomes 2 units, or 8192.
    set_word_at(memory, object + record::kPosition + 4,
                u(wrap_add(int_at(memory, object + record::kPosition + 4), wrap_mul(bob / 4096, 4096))));
    const std::int32_t advance = wrap_mul(static_cast<std::int32_t>(half_at(memory, object + kBobSpeed)), step) >> 8;
    // Kept to 16 bits and cut to 12 only when used; 65536 is a multiple of 4096, so the wrap
    // causes no jump in the bob.
    set_half_at(memory, object + kBobPhase, u(static_cast<std::int32_t>(half_at(memory, object + kBobPhase)) + advance) & 0xFFFF);
  }

  // Held in the active view at its offset in the view's frame.
  if (half_at(memory, object + kViewOffset + 4) != 0) {
    constexpr std::uint32_t kRotation = 0x6A3E10, kVector0 = 0x6A3E58, kMac = 0x6A3EB8;
    const std::uint32_t view = global_word(memory, kActiveView);
    // The rotation and the vector must both be in place before the multiplication, which reads
    // them from these fixed addresses and leaves its result in the three words at kMac.
    for (std::uint32_t i = 0; i < 18; i += 2) set_half_at(memory, kRotation + i, half_at(memory, view + 0x34 + i));
    for (std::uint32_t i = 0; i < 6; i += 2) set_half_at(memory, kVector0 + i, half_at(memory, object + kViewOffset + i));
    math.mvmva(0, 0);
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The view's position is in whole units and the product is added as it stands: 100 units and
      // a product of 8192 give 417792, or 102 units. Writing the home too overrides the falling
      // and bobbing done above.
      const std::int32_t at = wrap_add(wrap_mul(int_at(memory, view + 4 + 4 * i), 4096), int_at(memory, kMac + 4 * i));
      set_word_at(memory, object + record::kPosition + 4 * i, u(at));
      set_word_at(memory, object + kHome + 4 * i, u(at));
    }
  }

  // The ground sprite under the home position, smaller the higher it floats.
  const std::int32_t ground = int_at(memory, object + kGroundHeight);
  set_word_at(memory, object + kGroundPoint, u(home(0)));
  set_word_at(memory, object + kGroundPoint + 4, u(ground));
  set_word_at(memory, object + kGroundPoint + 8, u(home(2)));
  // Measured from the drawn position, so the sprite's size follows the bob, and cut to whole
  // units.
  const std::int32_t height =
      static_cast<std::int16_t>(u(wrap_sub(ground, int_at(memory, object + record::kPosition + 4)) >> 12) & 0xFFFF);
  set_half_at(memory, object + record::kSpriteAge, u(height) & 0xFFFF);
  // At 64 units up the size is 140 - 30 = 110, at 128 it is 80. A height of exactly 0 gives size 0
  // instead of 140.
  set_half_at(memory, object + record::kSpriteSize, height != 0 ? u(140 - height * 60 / 128) & 0xFFFF : 0);
}

}  // namespace plankrun::runtime::worldkit
