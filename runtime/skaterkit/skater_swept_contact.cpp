// Physics state 5, the swept contact state: one frame of free motion, then
// the move swept against the level (stretched to a fixed reach when short)
// and a probe along the skater's up axis. By what they meet the skater lands,
// stays on the surface with the slope part of gravity and its velocity laid
// along the surface, bounces off a face that looks down, or takes off.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using guest::SLineInfoView;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// Both casts of a frame use this one record, so the up probe overwrites the sweep's answer.
// Whatever needs a hit's body, position or normal has to read it before the next cast.
constexpr std::uint32_t kLine = 0x7FF00D00;             // SLineInfo of the sweep and the up probe
constexpr std::uint32_t kLineNormal = kLine + SLineInfoView::kHitNormal;  // the packed normal words
constexpr std::uint32_t kMove = 0x7FF01100;             // i32[3]
constexpr std::uint32_t kGravityVector = 0x7FF01110;    // i32[3]
constexpr std::uint32_t kSlope = 0x7FF01120;            // i32[3]

constexpr std::uint32_t kHeavyCheat = 12, kFloatCheat = 14;
constexpr std::int32_t kNormalGravity = 9000, kHeavyGravity = 13500;
constexpr std::uint32_t kPointCredit = 10;
constexpr std::uint32_t kAdvancePointTimer = 0x48F720;  // TrickScore_AdvancePointTimer (credit)
constexpr std::uint32_t kMovedText = 0x536DC8;
constexpr std::uint32_t kSpeedStat = 3;
constexpr std::uint32_t kTurnCorrection = 4;
constexpr std::int32_t kSweepReach = 30, kBailSweepReach = 100;  // whole units
constexpr std::int32_t kShortestSweep = 2048;
constexpr std::int32_t kStandOff = 30;                  // units up the hit normal the skater is placed
constexpr std::int32_t kProbeAbove = 70, kProbeBelow = 58;
constexpr std::int32_t kStandDistance = 116;            // farthest up-probe hit the skater stands on
constexpr std::int32_t kLooksDown = 3278;               // normal y of a face the skater bounces off
constexpr std::uint32_t kBounceTurn = 200;
constexpr std::uint32_t kLandAnimation = 5, kTakeOffAnimation = 27, kOtherTakeOffAnimation = 26;
constexpr std::string_view kSweptName = "Skater_UpdateSweptContactState";

}  // namespace

// One object serves one frame of one skater. run() first moves the skater freely, then sweep() and
// up_probe() cast lines and correct position, state and velocity by what they hit. The steps hand
// data on through the guest triples, the shared line record and the face words each cast
// publishes, so their order is fixed.
class SweptContact : SkaterStep {
 public:
  // The state is read before any step can change it: sweep() may switch the skater to state 0, and
  // up_probe() still has to test the state the frame began with.
  SweptContact(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater), line(memory, kLine), entry_state(state()) {}

  void run() {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      views::set_word_at(memory, kMove + i, 0u);
      views::set_word_at(memory, kSlope + i, 0u);
    }
    gravity();
    call(kAdvancePointTimer, {kPointCredit});
    const std::uint32_t animation = f.u16(kCurrentAnimation);
    if (f.u8(rec::kAnimationDone) != 0 && (animation == 36 || animation == 35)) {
      f.set16(rec::kAnimationFrame, static_cast<std::uint32_t>(kit.ping_pong(7, 9, 15)));
    }
    // The sweep starts at the old position, so the free motion has to start there too. The two are
    // compared word for word, with no tolerance.
    if (!at_old_position()) kit.bridge.services.assert_failed(kMovedText);
    // The move is made before slope() or add_gravity() adds to the acceleration, so the gravity of
    // this frame has no part in this frame's move.
    integrate();
    subtract_triple(memory, kMove, f.at(kPosition), f.at(kOldPosition));
    // The limit has 12 fraction bits like the length it is compared with. A stat of 10 gives
    // (1843200 + 71884800) / 280 = 263314, a little over 64 units.
    const std::int32_t limit = wrap_add(wrap_mul(kit.profile_value(skater, kSpeedStat), 184320), 71884800) / 280;
    if (kit.q12_length(kMove) > limit) kit.profile_value(skater, kSpeedStat);
    turn();
    sweep();
    up_probe();
  }

 private:
  bool at_old_position() const {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      if (f.u32(kPosition + i) != f.u32(kOldPosition + i)) return false;
    }
    return true;
  }
  // Only the low byte of the answer counts; the upper bits of the returned word are masked off.
  bool cheat(std::uint32_t number) { return (kit.bridge.engine_value(calls::kCareerGetCheat, {number}) & 0xFF) != 0; }
  std::int32_t up(std::uint32_t axis) const { return f.i32(kUp + 4 * axis); }
  std::uint32_t normal_xy() const { return views::word_at(memory, kLineNormal); }
  std::uint32_t normal_z() const { return views::word_at(memory, kLineNormal + 4); }
  void add_gravity() {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      f.set32(kAcceleration + i, wrap_add(f.i32(kAcceleration + i), views::int_at(memory, kGravityVector + i)));
    }
  }
  // The position write to the hit, 30 units up the skater's up vector.
  void stand_off_hit() {
    // The up vector has 12 fraction bits like the position: a component of 4096 times 30 is
    // 122880, or 30 units. The vector is read as it stands at the call, which on a landing is
    // before stand_on_surface() turns it to the new normal.
    call(calls::kPositionWritePath, {static_cast<std::uint32_t>(wrap_add(line.hit_position(0), wrap_mul(up(0), kStandOff))),
                                     static_cast<std::uint32_t>(wrap_add(line.hit_position(1), wrap_mul(up(1), kStandOff))),
                                     static_cast<std::uint32_t>(wrap_add(line.hit_position(2), wrap_mul(up(2), kStandOff)))});
  }
  // remember_normal() has to come before any stand_on_surface(), because it compares the hit with
  // the normal kept so far, while stand_on_surface() overwrites that normal and sets its time to
  // zero.
  void meet_hit() {
    stand_off_hit();
    if (entry_state != 2) call(calls::kRegisterTrickObject, {line.hit_body()});
    kit.remember_normal(skater, kLine);
    call(calls::kRebuildOrientation);
  }
  // The word belongs to the latest cast_line(), so this answers for the current hit only when
  // asked after a cast and before the next one.
  bool landable() const { return word(kFaceLandable) != 0; }

  void gravity();
  void integrate();
  void turn();
  void sweep();
  void up_probe();
  void slope();

  const SLineInfoView line;
  const std::uint32_t entry_state;
};

void SweptContact::gravity() {
  // The cheats stack. Heavy and float together give 13500 >> 1 = 6750, and the low gravity word
  // then brings that to 6750 >> 2 = 1687. The result goes on the y axis as a positive number,
  // since y grows downwards.
  std::int32_t g = cheat(kHeavyCheat) ? kHeavyGravity : kNormalGravity;
  if (cheat(kFloatCheat)) g >>= 1;
  if (word(kLowGravityCheat) != 0) g >>= 2;
  store_triple(memory, kGravityVector, 0, g, 0);
}

void SweptContact::integrate() {
  const std::int32_t t = views::global_int(memory, kFrameTimeScale);
  const std::int32_t t2 = views::global_int(memory, kFrameTimeSquared);
  for (std::uint32_t i = 0; i < 12; i += 4) {
    // Half the acceleration times the squared time, plus velocity times time, both times with 8
    // fraction bits. With both at 256, an acceleration of 9000 adds 4500 and a velocity of 4096
    // adds one whole unit. The velocity itself is not changed here.
    const std::int32_t a = (wrap_mul(f.i32(kAcceleration + i), t2) >> 8) / 2;
    const std::int32_t v = wrap_mul(f.i32(kVelocity + i), t) >> 8;
    f.set32(kPosition + i, wrap_add(wrap_add(a, v), f.i32(kPosition + i)));
  }
}

void SweptContact::turn() {
  std::int32_t amount = 0;
  // With either word set the correction is skipped and the amount stays 0, but the velocity phase
  // below is still called, with a turn of 0.
  if (f.u32(kFlipFlag) == 0 && f.u32(kTurnHoldWord) == 0) {
    call(calls::kSurfaceCorrection, {kTurnCorrection});
    amount = f.i32(kSurfaceTurnAmount);
  }
  const std::int32_t scaled = wrap_mul(amount, views::global_int(memory, kFrameTimeScale)) >> 8;
  call(calls::kTurnVelocityPhase, {static_cast<std::uint32_t>(scaled), entry_state != 2 ? 1u : 0u, 0});
}

// The sweep of the move; a landing on what it meets still goes on to the up
// probe.
void SweptContact::sweep() {
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    line.set_line_start(axis, f.i32(kOldPosition + 4 * axis));
    line.set_line_end(axis, f.i32(kPosition + 4 * axis));
    // The move is taken again from the current position, because the retail calls of turn() have
    // run since run() stored it.
    views::set_word_at(memory, kMove + 4 * axis,
                       static_cast<std::uint32_t>(wrap_sub(f.i32(kPosition + 4 * axis), f.i32(kOldPosition + 4 * axis))));
  }
  bool still = true;
  for (std::uint32_t i = 0; i < 12; i += 4) still &= views::word_at(memory, kMove + i) == word(kZeroVector + i);
  // A skater that did not move casts nothing here, so the line record holds no new hit and the up
  // probe alone decides the frame.
  if (still) return;

  const std::int32_t reach = f.u32(kTrickInputBlock) != 0 ? kBailSweepReach : kSweepReach;
  const std::int32_t length = kit.q12_length(kMove);
  if (length < wrap_mul(reach, 4096)) {
    // The floor of half a unit keeps the divisor above zero and limits the stretch of tiny moves.
    // With reach 30, a move of 4096 along one axis becomes 30 units, while one of 1024 becomes
    // 1024 * 30 / 2048 = 15 units. The quotient is in whole units, so fractions of the stretched
    // line are dropped.
    const std::int32_t b = length > kShortestSweep ? length : kShortestSweep;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      const std::int32_t m = views::int_at(memory, kMove + 4 * axis);
      const auto stretch = static_cast<std::uint32_t>(checked_divide(wrap_mul(m, reach), b, kSweptName)) << 12;
      line.set_line_end(axis, wrap_add(f.i32(kOldPosition + 4 * axis), static_cast<std::int32_t>(stretch)));
    }
  }
  kit.cast_line(kLine);
  if (line.hit_body() == 0) return;
  // Such a face is passed over: the position stays where the motion left it and the up probe
  // starts from there.
  if (word(kFaceWordBit80) == 0 && word(kFaceFlag40) != 0) return;
  meet_hit();
  if (landable()) {
    call(calls::kLand);
    // State 0 is not final for the frame, as the up probe that follows can still move the skater
    // to state 1.
    kit.state_transition(skater, 0);
    kit.stand_on_surface(skater, kLine);
    kit.animation_request_start(skater, kLandAnimation);
    f.set32(kTakenOff, 0u);
  }
}

void SweptContact::up_probe() {
  // This runs before up() is read for the probe line, since a landing in sweep() may just have
  // turned the skater.
  kit.fru_from_rotation_matrix(skater);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t p = f.i32(kPosition + 4 * axis);
    line.set_line_start(axis, wrap_add(p, wrap_mul(up(axis), kProbeAbove)));
    line.set_line_end(axis, wrap_sub(p, wrap_mul(up(axis), kProbeBelow)));
  }
  kit.cast_line(kLine);
  // With no surface to stay on, full gravity is added and the method returns before slope(), whose
  // normal would have no meaning here.
  if (line.hit_body() == 0 || word(kFaceFlag80Clear) == 0) {
    kit.state_transition(skater, 1);
    call(calls::kTakeOff);
    f.set32(kSpinAngle, 0u);
    f.set32(kHalfTurns, 0u);
    f.set32(kTrickStarted, 0u);
    f.set32(kTakenOff, 1u);
    f.set32(kGroundTrickHold, 0u);
    if (f.u32(kTrickInputBlock) == 0) {
      kit.animation_request_start(skater, f.u32(kAnimationSetChoice) == 0 ? kTakeOffAnimation : kOtherTakeOffAnimation);
    }
    add_gravity();
    return;
  }
  // The line is 70 + 58 = 128 units long for a unit up vector, so a hit can lie beyond 116. Then
  // the position and state are left alone, but slope() still runs on its normal.
  if (line.hit_distance() <= kStandDistance) {
    // The stored value is 0x20 or 0, not 1 or 0: a face word of 0x00200000 shifts down to 0x20.
    f.set32(kSurfaceBit20, (views::word_at(memory, line.hit_face_record() + 12) >> 16) & 0x20);
    meet_hit();
    if (landable()) {
      kit.state_transition(skater, 0);
      kit.stand_on_surface(skater, kLine);
    } else if (line.hit_normal(1) >= kLooksDown) {
      // This undoes the position write of meet_hit() and the frame's move, so the bounce starts
      // from the old position. The branch does not return, so slope() adds its part on top of the
      // full gravity.
      copy_triple(memory, f.at(kPosition), f.at(kOldPosition));
      kit.state_transition(skater, 1);
      f.set32(kTakenOff, 1u);
      add_gravity();
      call(calls::kCollisionResponse, {normal_xy(), normal_z(), kBounceTurn});
      kit.bridge.engine(calls::kSfxGrunt, {skater});
    }
  }
  slope();
}

void SweptContact::slope() {
  copy_triple(memory, kSlope, kGravityVector);
  // Taking out the part along the normal leaves the pull along the surface. A level floor leaves
  // nothing, and an upright wall leaves all 9000 on y.
  kit.remove_normal_component(kSlope, normal_xy(), normal_z());
  for (std::uint32_t i = 0; i < 12; i += 4) {
    const std::int32_t s = views::int_at(memory, kSlope + i);
    f.set32(kAcceleration + i, wrap_add(f.i32(kAcceleration + i), s));
    f.set32(kSlopeForce + i, s);
  }
  f.set32(kGroundNormalXy, normal_xy());
  f.set32(kGroundNormalZ, normal_z());
  // The velocity is both source and destination, so it is replaced in place.
  kit.damp_to_ground_plane(f.at(kVelocity), kLineNormal, f.at(kVelocity));
}

// 0x499710 Skater_UpdateSweptContactState
void SkaterKit::update_swept_contact_state(std::uint32_t skater) { SweptContact(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
