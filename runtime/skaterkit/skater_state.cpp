// Physics state transitions and the skater's animation requests: the basis
// kept in step with the state entered, pending stance flips and half turns
// applied before an animation starts, and the small animation routines of the
// same family (cycling start, ping-pong frame, saved pose, trick buffer,
// panel number).

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kAnimationClock;
namespace rec = guest::skater;

constexpr std::uint32_t kAnimationStart = 0x480730;    // Animation_Start (this-call)
constexpr std::uint32_t kPanelSetPlayer = 0x48D660;    // Panel_SetPlayerNumber
constexpr std::uint32_t kPlayerModels = 0x56D434;      // 68-byte records; +16 the animation table
constexpr std::uint32_t kPlayerModelSize = 68;
constexpr std::uint32_t kBadAnimationText = 0x535BA4;  // retail assertion text

constexpr std::int32_t kPushScale = 13000;
constexpr std::uint32_t kRollAnimation = 35;
constexpr std::uint32_t kMirrorAnimation = 130;
constexpr std::int32_t kMirrorFrame = 16;
constexpr std::uint32_t kNormalSpeed = 0x10000;

// Matrix entry (row, column) of the rotation matrix record.
std::uint32_t matrix_entry(std::uint32_t row, std::uint32_t column) {
  return rec::kRotationMatrix + 2 * (3 * row + column);
}

void copy_vector(const SkaterFields& f, std::uint32_t from, std::uint32_t to) {
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(to + 4 * i, f.u32(from + 4 * i));
}

// A basis vector turned half a turn: each component's low 16 bits negated as
// a 16-bit value, stored in its matrix column and, sign-extended, back.
void negate_into_column(const SkaterFields& f, std::uint32_t vector, std::uint32_t column) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto negated = static_cast<std::int16_t>(-static_cast<std::int16_t>(f.u16(vector + 4 * i)));
    f.set16(matrix_entry(i, column), static_cast<std::uint16_t>(negated));
    f.set32(vector + 4 * i, static_cast<std::int32_t>(negated));
  }
}

}  // namespace

// 0x4900B0 CBrolk__StateTransition
void SkaterKit::state_transition(std::uint32_t skater, std::int32_t state, std::uint32_t) {
  const SkaterFields f(bridge.memory, skater);
  const std::int32_t current = f.i32(rec::kPhysicsState);
  if (state != current && ((state == 1 && current != 2) || (state == 2 && current != 1))) {
    f.set32(rec::kStateEntries, f.i32(rec::kStateEntries) + 1);
  }
  if (state == 2 && current != 2) {  // the push vector: forward x 13000, x and z negated
    copy_vector(f, rec::kForward, rec::kPushVector);
    f.set32(rec::kPushVector + 0, -math.mul_q12(f.i32(rec::kPushVector + 0), kPushScale));
    f.set32(rec::kPushVector + 4, math.mul_q12(f.i32(rec::kPushVector + 4), kPushScale));
    f.set32(rec::kPushVector + 8, -math.mul_q12(f.i32(rec::kPushVector + 8), kPushScale));
  }
  if (state == 1 && current == 5) {  // a quarter roll about forward, by stance and animation
    const bool mirrored = (f.u32(rec::kClassWord) & rec::kMirrorBit) != 0;
    const bool rolling = f.u16(rec::kAnimationId) == kRollAnimation;
    const std::int32_t old_right[3] = {f.i32(rec::kRight), f.i32(rec::kRight + 4), f.i32(rec::kRight + 8)};
    if (mirrored == rolling) {
      negate_vector(f.at(rec::kUp), f.at(rec::kRight));
      for (std::uint32_t i = 0; i < 3; ++i) f.set32(rec::kUp + 4 * i, old_right[i]);
    } else {
      copy_vector(f, rec::kUp, rec::kRight);
      for (std::uint32_t i = 0; i < 3; ++i) f.set32(rec::kUp + 4 * i, -old_right[i]);
    }
  }
  publish_orientation_basis(skater);
  f.set32(rec::kPreviousState, current);
  f.set32(rec::kPhysicsState, state);
}

// 0x4902E0 CBrolk__MaybeFlipAnimationTransition
void SkaterKit::flip_animation_transition(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  const auto toggle_mirror = [&] { f.set32(rec::kClassWord, f.u32(rec::kClassWord) ^ rec::kMirrorBit); };
  if (f.u16(rec::kAnimationId) == kMirrorAnimation && f.i16(rec::kAnimationFrame) >= kMirrorFrame) {
    f.set32(rec::kFlipCancel, 0u);
    toggle_mirror();
  }
  if (f.u32(rec::kPendingMirrorFlip) != 0) {
    f.set32(rec::kPendingMirrorFlip, 0u);
    f.set32(rec::kFlipHold, 0u);
    toggle_mirror();
  }
  if (f.u32(rec::kPendingHalfTurn) != 0) {  // half a turn about up: forward and right negated
    f.set32(rec::kPendingHalfTurn, 0u);
    f.set32(rec::kFlipHold, 0u);
    negate_into_column(f, rec::kForward, 2);
    negate_into_column(f, rec::kRight, 0);
  }
}

void SkaterKit::request_animation(std::uint32_t skater, std::uint32_t id, std::int32_t start, std::int32_t end,
                                  std::int32_t other_end) {
  flip_animation_transition(skater);
  SkaterFields(bridge.memory, skater).set32(rec::kPlaybackSpeed, kNormalSpeed);
  thiscall(kAnimationStart, skater,
           {id, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end),
            static_cast<std::uint32_t>(other_end)});
}

// 0x4903F0 Animation_RequestStart
void SkaterKit::animation_request_start(std::uint32_t skater, std::uint32_t id, std::uint32_t) {
  request_animation(skater, id, 0, -1, -1);
}

// 0x490420 Animation_RequestStartDefaultEnd
void SkaterKit::animation_request_start_default_end(std::uint32_t skater, std::uint32_t id, std::int32_t start,
                                                    std::uint32_t) {
  request_animation(skater, id, start, -1, -1);
}

// 0x490450 Animation_RequestRange
void SkaterKit::animation_request_range(std::uint32_t skater, std::uint32_t id, std::int32_t start, std::int32_t end,
                                        std::uint32_t) {
  request_animation(skater, id, start, end, -1);
}

// 0x490480 Animation_RequestFull
void SkaterKit::animation_request_full(std::uint32_t skater, std::uint32_t id, std::int32_t start, std::int32_t end,
                                       std::int32_t other_end, std::uint32_t) {
  request_animation(skater, id, start, end, other_end);
}

// 0x480890 Animation_Cycle
// An id outside the model's animation table is reported and its entry read anyway.
void SkaterKit::animation_cycle(std::uint32_t object, std::uint32_t id, std::uint32_t step) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, object);
  f.set16(rec::kAnimationId, id);
  const std::uint32_t model = kPlayerModels + kPlayerModelSize * f.u8(rec::kModelSlot);
  const std::uint32_t table = core::views::word_at(memory, model + 16);
  if (id >= core::views::word_at(memory, table)) bridge.services.assert_failed(kBadAnimationText);
  f.set8(rec::kAnimationStep, step);
  f.set8(rec::kFrameCount, core::views::byte_at(memory, table + 8 + 8 * id));
  f.set8(rec::kPlaybackMode, 1);
  f.set16(rec::kAnimationFrame, 0);
  f.set16(rec::kFrameFraction, 0);
  f.set8(rec::kAnimationDone, 0);
}

// 0x48EB70 Animation_PingPong
// A frame from low to high and back on the animation clock. A rate of 0 or
// above 60, or low equal to high, has no divisor and stops the game.
std::int32_t SkaterKit::ping_pong(std::int32_t low, std::int32_t high, std::int32_t rate) {
  constexpr std::string_view kFault = "division fault in Animation_PingPong";
  const std::int32_t span = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low));
  const std::int32_t period = static_cast<std::int32_t>(2u * static_cast<std::uint32_t>(span));
  const std::int32_t divisor = guarded_divide(60, rate, kFault);
  const std::int32_t ticks = guarded_divide(core::views::global_int(bridge.memory, kAnimationClock), divisor, kFault);
  const std::int32_t t = static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) -
                                                   static_cast<std::uint32_t>(guarded_divide(ticks, period, kFault)) *
                                                       static_cast<std::uint32_t>(period));
  const std::uint32_t offset = t <= span ? static_cast<std::uint32_t>(t)
                                         : static_cast<std::uint32_t>(period) - static_cast<std::uint32_t>(t);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + offset);
}

// 0x48F590 Skater_RestoreSavedPose
void SkaterKit::restore_saved_pose(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  for (std::uint32_t i = 0; i < 8; ++i) f.set32(rec::kRotationMatrix + 4 * i, f.u32(rec::kSavedPose + 4 * i));
  copy_vector(f, rec::kSavedPosition, rec::kPosition);
}

// 0x4904C0 CBrolk__ResetTrickBuffers
void SkaterKit::reset_trick_buffers(std::uint32_t skater) {
  SkaterFields(bridge.memory, skater).set32(rec::kTrickBuffer, 0u);
}

// 0x48F5D0 Skater_SetPanelNumber
void SkaterKit::set_panel_number(std::uint32_t skater, std::uint32_t player_number) {
  bridge.engine(kPanelSetPlayer, {player_number, skater});
}

}  // namespace plankrun::runtime::skaterkit
