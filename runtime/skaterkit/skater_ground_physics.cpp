// One frame of a skater rolling on the ground: the frame's start (wall hit
// timer, manual, gravity, terrain effects), the integration over the frame
// time, platforms, flip landing and the turn, the probe along the move (a
// floor across the ground, a wall, or a face beyond the move), the fast
// flag, the probe down the up vector (snap, launch, take-off, landing or
// the way into the air), and the forces: gravity or the slope force, the
// velocity kept along the ground plane, and the rolling friction.

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/probe_line.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using Gte = guest::RuntimeGteRegisterFileView;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// Work vectors in guest memory, handed by address to the kit's vector routines. Each stage fills
// them afresh before use, so nothing may be left in them for a later stage.
constexpr std::uint32_t kW1 = 0x7FF00E10;  // i32[3]
constexpr std::uint32_t kW2 = 0x7FF00E20;  // i32[3]

constexpr std::uint32_t kStepAssertionLine = 6399;
constexpr std::uint32_t kMovedText = 0x536DC8;  // the position changed before the step
constexpr std::int32_t kManualFrames = 20;
constexpr std::int32_t kFlipLandingFrames = 5;
constexpr std::int32_t kBaseGravity = 6500;
constexpr std::int32_t kCheatGravity = 9750;
constexpr std::uint32_t kHeavyCheat = 12;
constexpr std::uint32_t kFloatCheat = 14;
constexpr std::int32_t kFaceOffset = 30;          // units off a hit face
// In Q12, where 4096 is 1.0, this is just under one half: normals about 60 degrees or more apart
// count as lying across each other.
constexpr std::int32_t kFloorDot = 2047;          // |hit normal . ground normal| of a floor or wall
// Lower bound of the divisor that stretches a short move, half a unit in Q12; it also keeps that
// divisor from being zero.
constexpr std::int32_t kLeastStretch = 2048;
constexpr std::int32_t kStateTwoNormalTime = 0x19000;
constexpr std::int32_t kProbeLift = 70;           // the down probe's start up the skater
constexpr std::uint32_t kHeldButton = 0xA0;       // button record whose held byte lets a far snap happen
constexpr std::int32_t kSnapBase = 116;
constexpr std::int32_t kStateTwoSnap = 160;
constexpr std::int32_t kStateTwoMargin = 20;
constexpr std::int32_t kDoublingDot = 3799;
constexpr std::int32_t kWallAngleOffset = 1023;
constexpr std::int32_t kWallAngleRestart = 3;
constexpr std::int32_t kWallAngleEnd = -1025;
constexpr std::int32_t kExitDot = 2999;
constexpr std::int32_t kLaunchFrames = 5;

// kBeyondSnap promises a hit whose face may be read; kNoGround covers both no hit and a face that
// does not answer.
enum class Leave { kNoGround, kBeyondSnap };

}  // namespace

// The state of one ground step between its stages.
class GroundStep : SkaterStep {
 public:
  GroundStep(SkaterKit& kit, std::uint32_t skater) : SkaterStep(kit, skater) {}

  // The order matters: the launch in ground_probe needs the speed measured by fast_flag, forces
  // needs the hit kept by ground_probe, and rolling needs the fast flag. The last two change the
  // acceleration after integrate has read it, so they cannot move the skater within the same step.
  void run() {
    start_of_frame();
    integrate();
    move_probe();
    fast_flag();
    ground_probe();
    forces();
    rolling();
  }

 private:
  // --- Guest access.
  std::int32_t global(std::uint32_t address) const { return views::global_int(memory, address); }
  bool sub_ticks() const { return framepacing::pacing().fine_steps; }
  // Turns a count of retail frames into game frames by the time scale in 1/256: at scale 512, 20
  // frames become 40. With fine steps the count is used as it is.
  std::int32_t scaled_frames(std::int32_t frames) const {
    return sub_ticks() ? frames : wrap_mul(global(kFrameTimeScale), frames) >> 8;
  }
  // The subtraction is unsigned and only then read as signed, so the age stays right when the
  // frame counter wraps.
  std::int32_t since_landing() const {
    return static_cast<std::int32_t>(views::global_word(memory, kGameFrame) - f.u32(kLandingFrame));
  }
  void store(std::uint32_t address, std::int32_t x, std::int32_t y, std::int32_t z) const {
    store_triple(memory, address, x, y, z);
  }
  void store_field_vector(std::uint32_t address, std::uint32_t offset) const { copy_triple(memory, address, f.at(offset)); }
  void load_ground_normal() const {
    store(kW2, f.i16(kSurfaceNormal), f.i16(kSurfaceNormal + 2), f.i16(kSurfaceNormal + 4));
  }
  void store_normal(std::uint32_t address, const Hit& hit) const {
    const Normal n = hit.normal();
    store(address, n.x, n.y, n.z);
  }
  // The face words are globals describing the face just probed, so they must be read before
  // another probe is made.
  bool face_answers() const {
    return views::global_word(memory, kFaceLandable) != 0 || views::global_word(memory, kFaceFlag80Clear) != 0 ||
           views::global_word(memory, kFaceFlag40) != 0;
  }
  // The packed normal holds x in the low half and y in the high half of its first word; set16
  // keeps just the low 16 bits, so no masking is needed.
  void write_surface_halves(const Hit& hit) const {
    f.set16(kSurfaceNormal, hit.normal_xy);
    f.set16(kSurfaceNormal + 2, hit.normal_xy >> 16);
    f.set16(kSurfaceNormal + 4, hit.normal_z);
  }

  // --- Calls by address.
  void transition(std::uint32_t to, std::uint32_t tag) { call(calls::kStateTransition, {to, tag}); }
  void animation(std::uint32_t id, std::uint32_t tag) { call(calls::kAnimationRequestStart, {id, tag}); }
  void position_write(std::int32_t x, std::int32_t y, std::int32_t z) { kit.write_position(skater, x, y, z); }
  // The position 30 units off the hit face along its normal.
  void place_off(const Hit& hit) { kit.write_position_off(skater, hit, kFaceOffset); }
  // Compares the stored halves with the hit bit for bit. An equal normal gathers frame time; a
  // different one restarts the time at 0 and replaces the halves. The orientation is rebuilt in
  // both cases.
  void normal_update(const Hit& hit) {
    if (f.u16(kSurfaceNormal) == (hit.normal_xy & 0xFFFF) && f.u16(kSurfaceNormal + 2) == (hit.normal_xy >> 16) &&
        f.u16(kSurfaceNormal + 4) == (hit.normal_z & 0xFFFF)) {
      f.set32(kSameNormalTime, wrap_add(f.i32(kSameNormalTime), global(kFrameTimeWord)));
    } else {
      f.set32(kSameNormalTime, 0u);
      write_surface_halves(hit);
    }
    call(calls::kRebuildOrientation);
  }
  // The first hit arms the timer with 2. When it drops by 1 a frame, a hit in the next frame still
  // finds 1 and, in a custom park, turns the velocity; one frame later it is 0 and a hit arms it
  // again. A hit while it runs does not renew it.
  void wall_repeat() {
    if (f.i32(kWallHitTimer) == 0) {
      f.set32(kWallHitTimer, 2u);
    } else if (views::global_byte(memory, kCustomPark) != 0) {
      call(calls::kTurnVelocityPhase, {2200, 1, 0});
    }
  }
  // Takes k/4096 of the forward part off the acceleration, so forward_part must be filled first
  // and several calls add up. With k 120 and a part of 40960 it is 1200 at time scale 256, and
  // 2400 at 512.
  void friction(std::int32_t k) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t m = kit.math.mul_q12(k, forward_part[i]);
      const std::int32_t s = sub_ticks() ? m : wrap_mul(global(kFrameTimeScale), m) >> 8;
      f.set32(kAcceleration + 4 * i, wrap_sub(f.i32(kAcceleration + 4 * i), s));
    }
  }

  // --- Stages.
  void start_of_frame();
  void integrate();
  void move_probe();
  void floor_across(const Hit& hit);
  void wall(const Hit& hit, bool velocity_gate, std::uint32_t bump_word, bool mark_contact);
  void fast_flag();
  void ground_probe();
  void snap(const Hit& hit);
  void flag_forty_face(const Hit& hit);
  void launch(const Hit& hit);
  void landable_face(const Hit& hit);
  void leave_ground(const Hit& hit, Leave why);
  void forces();
  void rolling();

  // The state before any stage ran. Later stages compare with it because transitions may already
  // have changed what state() returns.
  std::uint32_t entry_state = 0;
  std::uint32_t autokick = 0;
  // Used in the air only; on the ground forces starts from the base value or the record's own
  // gravity vector, so the cheats leave the slope force alone.
  std::int32_t gravity = 0;
  std::int32_t speed = 0;
  std::uint32_t fast = 0;
  // The hit of the probe down the up vector; a body of 0 means that nothing was found, and forces
  // then treats the skater as airborne.
  Hit ground;
  std::int32_t forward_part[3] = {};
};

void GroundStep::start_of_frame() {
  f.set32(kScriptLatch, 0u);
  entry_state = state();
  if (const std::int32_t timer = f.i32(kWallHitTimer); timer != 0) {
    // The result is held at 0 because wall_repeat tests for exactly 0; a negative timer would
    // never let a new hit arm it.
    const std::int32_t left = wrap_sub(timer, sub_ticks() ? global(kWholeFrames) : 1);
    f.set32(kWallHitTimer, left < 0 ? 0 : left);
  }
  if (since_landing() > scaled_frames(kManualFrames) && views::global_word(memory, kRunEnd) != 1) {
    call(calls::kMaybeManual, {15, 1});
  }
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kPreviousPosition + 4 * i, f.i32(kPosition + 4 * i));
  std::uint32_t pad = f.u32(kPadIndex);
  if (views::global_word(memory, core::globals::kGameMode) == globals::kSwapMode) {
    pad ^= views::global_word(memory, globals::kPlayerSwap);
  }
  autokick = views::global_word(memory, kAutokickWords + 4 * pad);
  // Only the low byte of the cheat call's result is the answer. The cheats stack: 9750 is halved
  // to 4875 and then quartered to 1218, while the base goes from 6500 to 3250 and 812.
  gravity = (kit.bridge.engine_value(calls::kCareerGetCheat, {kHeavyCheat}) & 0xFF) != 0 ? kCheatGravity : kBaseGravity;
  if ((kit.bridge.engine_value(calls::kCareerGetCheat, {kFloatCheat}) & 0xFF) != 0) gravity >>= 1;
  if (views::global_word(memory, kLowGravityCheat) != 0) gravity >>= 2;
  if (state() == 0) {
    f.set32(kFlipAngle, 0u);
    f.set32(kWallAngleSum, 0u);
  }
  call(calls::kDoTerrainEffects);
  stamp_assertion(kit.bridge, kStepAssertionLine, kPhysicsFile);
  // The old position must equal the position here, since move_probe takes the difference of the
  // two as this frame's move and wall goes back to it. One report is enough, so the loop ends at
  // the first differing axis.
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (f.i32(kPosition + 4 * i) != f.i32(kOldPosition + 4 * i)) {
      kit.bridge.services.assert_failed(kMovedText);
      break;
    }
  }
}

void GroundStep::integrate() {
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t a = wrap_mul(f.i32(kAcceleration + 4 * i), global(kFrameTimeSquared));
    const std::int32_t v = wrap_mul(f.i32(kVelocity + 4 * i), global(kFrameTimeScale));
    // Distance is v*t + a*t*t/2, both products scaled by 256. The shifts round down while the
    // halving rounds toward zero: -3 gives -1, where another shift would give -2.
    f.set32(kPosition + 4 * i, wrap_add(wrap_add(f.i32(kPosition + 4 * i), v >> 8), (a >> 8) / 2));
  }
  kit.bridge.engine(calls::kPlatformHandleBounce, {skater});
  if (entry_state != 2 && f.u32(kTrickInputBlock) == 0) {
    const std::uint32_t flipped = kit.thiscall_value(calls::kFlipToVelocity, skater);
    // A turn-round during a held ground trick ends that trick, but not within the first 5 frames
    // after a landing. The pending landing is handled before the script flag is cleared and the
    // landing itself is called.
    if (flipped != 0 && state() == 0 && since_landing() > scaled_frames(kFlipLandingFrames) &&
        f.i32(kGroundTrickHold) != 0) {
      call(calls::kLandPending);
      f.set32(kTrickScriptActive, 0u);
      call(calls::kLand);
      animation(5, 6428);
    }
  }
  call(calls::kGroundSurfaceResponse);
}

void GroundStep::move_probe() {
  std::int32_t o[3], m[3], d[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    o[i] = f.i32(kOldPosition + 4 * i);
    m[i] = f.i32(kPosition + 4 * i);
    d[i] = wrap_sub(m[i], o[i]);
  }
  // Without a move there is no direction to probe along.
  if (d[0] == global(kZeroVector) && d[1] == global(kZeroVector + 4) && d[2] == global(kZeroVector + 8)) return;
  store(kW1, d[0], d[1], d[2]);
  const std::int32_t len = kit.q12_length(kW1);
  const std::int32_t reach = f.u32(kTrickInputBlock) == 0 ? 30 : 100;
  std::int32_t e[3] = {m[0], m[1], m[2]};
  // A move shorter than the reach of 30 units, or 100 while trick input is blocked, is probed out
  // to that reach, so a wall is met before the skater touches it. A longer move is probed just to
  // its end.
  if (len < (reach << 12)) {
    const std::int32_t q = len < kLeastStretch + 1 ? kLeastStretch : len;
    for (std::uint32_t i = 0; i < 3; ++i) {
      // Multiplying before dividing keeps the direction, and shifting last keeps the product
      // within 32 bits. A move of 40960 along one axis (10 units) with reach 30 gives 30, then
      // 122880. Below the least length the probe is shorter: a move of 1024 gives 1024 * 30 / 2048
      // = 15 units.
      e[i] = wrap_add(o[i], static_cast<std::int32_t>(static_cast<std::uint32_t>(wrap_mul(d[i], reach) / q) << 12));
    }
  }
  const Hit hit = kit.probe_line(kProbeLine, o, e);
  if (hit.body == 0) return;
  if (!face_answers()) {
    wall(hit, false, 6503, true);
    return;
  }
  // Such a face is left to the probe down the up vector, which has its own handling for flag 0x40.
  if (views::global_word(memory, kFaceFlag40) != 0 && views::global_word(memory, kFaceWordBit80) == 0) return;
  store_normal(kW1, hit);
  load_ground_normal();
  const std::int32_t c = kit.math.dot_q12(kW1, kW2);
  const Normal n = hit.normal();
  if (c >= -kFloorDot && c <= kFloorDot) {
    // The y axis points down, so the normal of a floor has a negative y. It counts as a floor only
    // if its upward part is strictly greater than both sideways parts; a tie is a wall.
    const std::int32_t up = wrap_sub(0, n.y);
    const std::int32_t ax = n.x < 0 ? -n.x : n.x;
    const std::int32_t az = n.z < 0 ? -n.z : n.z;
    if (up > ax && up > az) {
      floor_across(hit);
    } else {
      wall(hit, true, 6618, false);
    }
    return;
  }
  // The probe may have been stretched past the real move, so a face beyond the move is ignored
  // here: a 10 unit move that hits at 18 does nothing. The floor and wall cases above react
  // without this test.
  if (static_cast<std::int32_t>(static_cast<std::uint32_t>(len) >> 12) < hit.distance) return;
  place_off(hit);
  normal_update(hit);
}

// A floor across the current ground: the skater stands on it at once.
void GroundStep::floor_across(const Hit& hit) {
  const Normal n = hit.normal();
  place_off(hit);
  f.set32(kSameNormalTime, 0u);
  write_surface_halves(hit);
  call(calls::kRebuildOrientation);
  // State 2 needs a whole new basis at once: forward loses its part along the new normal and is
  // normalized, up becomes the normal, and right is their cross product. The normal time replaces
  // the 0 written above. This must come before the transition, which would change the state tested
  // here.
  if (state() == 2) {
    write_surface_halves(hit);
    store(f.at(kSurfaceNormalWide), n.x, n.y, n.z);
    f.set32(kSameNormalTime, static_cast<std::uint32_t>(kStateTwoNormalTime));
    kit.remove_normal_component(f.at(kForward), hit.normal_xy, hit.normal_z);
    kit.normalize_fixed12(f.at(kForward));
    store(f.at(kUp), n.x, n.y, n.z);
    kit.gte_cross(f.at(kForward), f.at(kUp), f.at(kRight));
    kit.publish_orientation_basis(skater);
  }
  transition(0, 6591);
}

// A wall met by the move: back to the old position, the collision response
// (turned harder after a bump) and the wall repeat.
void GroundStep::wall(const Hit& hit, bool velocity_gate, std::uint32_t bump_word, bool mark_contact) {
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kPosition + 4 * i, f.i32(kOldPosition + 4 * i));
  std::uint32_t turn = 0;
  if (velocity_gate) store_field_vector(kW1, kVelocity);
  // With the gate the velocity sits in the first work vector, so the normal must go into the
  // second; without it, address 0 stands for no velocity.
  const std::uint32_t normal = velocity_gate ? kW2 : kW1;
  store_normal(normal, hit);
  if (kit.may_bump(skater, velocity_gate ? kW1 : 0, normal)) {
    kit.bump_reaction(skater, bump_word);
    turn = 200;
  }
  if (mark_contact) f.set32(kWallContact, 1u);
  call(calls::kCollisionResponse, {hit.normal_xy, hit.normal_z, turn});
  wall_repeat();
}

void GroundStep::fast_flag() {
  speed = kit.q12_length(f.at(kVelocity));
  const auto stat = static_cast<std::int32_t>(kit.thiscall_value(calls::kProfileValue, skater, {3}));
  // With stat 10 this is (1843200 + 71884800) / 280 = 263314, about 64 units in Q12; the speed
  // must be strictly above it.
  const std::int32_t threshold = wrap_add(wrap_mul(stat, 184320), 71884800) / 280;
  fast = speed > threshold ? 1 : 0;
  f.set32(kFastFlag, fast);
}

void GroundStep::ground_probe() {
  kit.fru_from_rotation_matrix(skater);
  std::int32_t start[3], end[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t up = f.i32(kUp + 4 * i);
    // The line starts 70 units above the position and runs 256 units down the skater's own up
    // vector, so it ends 186 units below the position.
    start[i] = wrap_add(f.i32(kPosition + 4 * i), wrap_mul(kProbeLift, up));
    end[i] = wrap_sub(start[i], static_cast<std::int32_t>(static_cast<std::uint32_t>(up) << 8));
  }
  // With y pointing down, this is a rolling skater who moves downward or whose forward vector does
  // not point down. The option is a global, so it is cleared straight after the probe and cannot
  // affect another one.
  if (state() == 0 && (f.i32(kVelocity + 4) > 0 || f.i32(kForward + 4) <= 0)) {
    views::set_global_word(memory, kQueryOption, 1);
  }
  ground = kit.probe_line(kProbeLine, start, end);
  views::set_global_word(memory, kQueryOption, 0);
  if (ground.body == 0) {
    leave_ground(ground, Leave::kNoGround);
    return;
  }
  // Stored before the face is judged, so the terrain changes even when the skater then leaves the
  // ground; rolling picks its friction from it.
  f.set32(kLandingTerrain, views::global_word(memory, kFaceTerrain));
  if (!face_answers()) {
    leave_ground(ground, Leave::kNoGround);
    return;
  }
  std::int32_t limit;
  if (state() == 2) {
    f.set32(kSnapMargin, static_cast<std::uint32_t>(kStateTwoMargin));
    limit = kStateTwoSnap;
  } else {
    // Distances count from the probe's start, so 116 reaches 46 units below the position, plus the
    // margin. State 2 uses a fixed 160, which is 90 units below.
    limit = wrap_add(f.i32(kSnapMargin), kSnapBase);
  }
  if (ground.distance > limit) {
    if (views::byte_at(memory, f.u32(kPadRecords) + kHeldButton) == 0) {
      leave_ground(ground, Leave::kBeyondSnap);
      return;
    }
    store_normal(kW1, ground);
    load_ground_normal();
    const std::int32_t c = kit.math.dot_q12(kW2, kW1);
    // While the button is held, a face whose normal differs by roughly 22 to 90 degrees gets twice
    // the limit: 116 becomes 232. In state 2 the doubled 320 exceeds the 256 unit probe, so every
    // such hit is within it.
    if (c >= 1 && c <= kDoublingDot) limit <<= 1;
    if (ground.distance > limit) {
      leave_ground(ground, Leave::kBeyondSnap);
      return;
    }
  }
  snap(ground);
  if (views::global_word(memory, kFaceFlag40) != 0) {
    flag_forty_face(ground);
  } else {
    landable_face(ground);
  }
  // A face handler may have sent the skater into the air; state 1 must not take over the normal of
  // the ground just left.
  if (state() != 1) normal_update(ground);
}

void GroundStep::snap(const Hit& hit) {
  f.set32(kSurfaceBit20, (views::word_at(memory, hit.face + 12) >> 16) & 0x20);
  const std::int32_t before[3] = {f.i32(kPosition), f.i32(kPosition + 4), f.i32(kPosition + 8)};
  // The offset runs along the skater's up vector, not along the normal of the face.
  position_write(wrap_add(hit.position[0], wrap_mul(kFaceOffset, f.i32(kUp))),
                 wrap_add(hit.position[1], wrap_mul(kFaceOffset, f.i32(kUp + 4))),
                 wrap_add(hit.position[2], wrap_mul(kFaceOffset, f.i32(kUp + 8))));
  store(kW1, wrap_sub(before[0], f.i32(kPosition)), wrap_sub(before[1], f.i32(kPosition + 4)),
        wrap_sub(before[2], f.i32(kPosition + 8)));
  // The squared Q12 length stays below 4096 only for a shift of less than one unit. The old
  // position is then put back, so a skater at rest does not creep.
  if (kit.math.dot_q12(kW1, kW1) < 4096) {
    for (std::uint32_t i = 0; i < 3; ++i) f.set32(kPosition + 4 * i, before[i]);
  }
}

// A face with flag 0x40: ridden in state 2 (the wall angle sum), a launch,
// or a take-off into state 2.
void GroundStep::flag_forty_face(const Hit& hit) {
  if (state() == 2) {
    store_normal(kW1, hit);
    store_field_vector(kW2, kVelocity);
    kit.normalize_fixed12(kW1);
    kit.normalize_fixed12(kW2);
    const std::int32_t a = wrap_sub(kit.math.acos_ratio_to_angle(kit.math.dot_q12(kW2, kW1)), kWallAngleOffset);
    const std::int32_t sum = f.i32(kWallAngleSum);
    // The sum restarts when the angle is at least 3 in size and opposite in sign to it. From -900,
    // an angle of 5 restarts at 5, 2 gives -898, and -130 gives -1030, which passes the end value
    // and sends the skater into state 1.
    const bool restart = (a >= kWallAngleRestart || a <= -kWallAngleRestart) && ((sum ^ a) < 0);
    f.set32(kWallAngleSum, restart ? a : wrap_add(sum, a));
    if (f.i32(kWallAngleSum) <= kWallAngleEnd) transition(1, 6884);
    return;
  }
  const std::int32_t t = f.i32(kAirRecoveryFrame);
  if (t != 0 && static_cast<std::int32_t>(views::global_word(memory, kGameFrame) - static_cast<std::uint32_t>(t)) >= kLaunchFrames &&
      views::global_word(memory, kFaceWordBit80) == 0 && f.u32(kTrickInputBlock) == 0) {
    launch(hit);
    return;
  }
  // The taken-off flag keeps the animation from being requested again, while the take-off call and
  // the transition below happen regardless.
  if (f.u32(kTakenOff) == 0 && f.u32(kTrickInputBlock) == 0) {
    animation(14, 6850);
    f.set32(kTakenOff, 1u);
  }
  call(calls::kTakeOff);
  f.set32(kSpinAngle, 0u);
  f.set32(kHalfTurns, 0u);
  transition(2, 6857);
}

void GroundStep::launch(const Hit& hit) {
  const Normal n = hit.normal();
  // A quarter of the speed is pushed against the normal's horizontal part, and the vertical
  // velocity is halved. The speed is the one fast_flag measured earlier in this step.
  const std::int32_t q = speed >> 2;
  f.set32(kVelocity, wrap_sub(f.i32(kVelocity), kit.math.mul_q12(n.x, q)));
  f.set32(kVelocity + 8, wrap_sub(f.i32(kVelocity + 8), kit.math.mul_q12(n.z, q)));
  f.set32(kVelocity + 4, f.i32(kVelocity + 4) / 2);
  // Must be tested before the transition, as a launch out of any other state keeps its spin and
  // half turns.
  if (state() == 0) {
    f.set32(kHalfTurns, 0u);
    f.set32(kSpinAngle, 0u);
  }
  transition(1, 6838);
  call(calls::kTakeOff);
  f.set32(kSurfaceBit20, 0u);
  animation(14, 6841);
  f.set32(kTakenOff, 1u);
}

// A face without flag 0x40: the way into the air when it is not landable,
// else a stop, a landing from another state or the steep-face exit.
void GroundStep::landable_face(const Hit& hit) {
  if (views::global_word(memory, kFaceLandable) == 0) {
    call(calls::kExitGroundRecovery);
    return;
  }
  const std::uint32_t now = state();
  if (now == 7) {
    store(f.at(kVelocity), 0, 0, 0);
  } else if (now != 0) {
    call(calls::kAirCollisionRecovery, {hit.normal_xy, hit.normal_z});
    transition(0, 6937);
    f.set32(kImmediateTrickScript, 0u);
    f.set32(kLandingFrame, views::global_word(memory, kGameFrame));
    // Clears only the first byte of each 8-byte record; the rest of the record stays.
    for (std::uint32_t i = 0; i < kTrickHistoryRecords; ++i) f.set8(kTrickHistory + 8 * i, 0);
  } else {
    store_normal(kW1, hit);
    load_ground_normal();
    const std::int32_t c = kit.math.dot_q12(kW2, kW1);
    const std::int32_t facing = kit.math.dot_q12(f.at(kForward), kW1);
    // Heading into the face, not moving downward, with the old and new normals about 43 to 90
    // degrees apart: too sharp a change to roll up, so the skater leaves the ground.
    if (facing < 0 && c > 0 && f.i32(kVelocity + 4) <= 0 && c <= kExitDot) call(calls::kExitGroundRecovery);
  }
  if (entry_state != 2) {
    // Outside a held ground trick the list starts over, so it then holds just the body registered
    // next; during one, the bodies add up.
    if (f.i32(kGroundTrickHold) == 0) f.set32(kTrickObjectCount, 0u);
    call(calls::kRegisterTrickObject, {hit.body});
  }
}

void GroundStep::leave_ground(const Hit& hit, Leave why) {
  if (why == Leave::kBeyondSnap) f.set32(kSurfaceBit20, (views::word_at(memory, hit.face + 12) >> 16) & 0x20);
  call(calls::kExitGroundRecovery);
}

void GroundStep::forces() {
  const std::uint32_t now = state();
  if (now == 1 || ground.body == 0) {
    f.set32(kAcceleration + 4, wrap_add(f.i32(kAcceleration + 4), gravity));
    return;
  }
  if (now == 2) {
    store_field_vector(kW1, kGravity);
  } else {
    store(kW1, 0, kBaseGravity, 0);
  }
  // Only the part along the slope remains. On a level floor with normal (0, -4096, 0) nothing is
  // left; on a 45 degree slope with normal (0, -2896, -2896) about (0, 3250, -3250) is left.
  kit.remove_normal_component(kW1, ground.normal_xy, ground.normal_z);
  for (std::uint32_t i = 0; i < 3; ++i) {
    f.set32(kAcceleration + 4 * i, wrap_add(f.i32(kAcceleration + 4 * i), views::int_at(memory, kW1 + 4 * i)));
  }
  if (now != 2) {
    for (std::uint32_t i = 0; i < 3; ++i) f.set32(kSlopeForce + 4 * i, views::int_at(memory, kW1 + 4 * i));
  }
  f.set32(kGroundNormalXy, ground.normal_xy);
  f.set32(kGroundNormalZ, ground.normal_z);
  // This routine takes the normal packed in two words, unlike the three full words kept in the
  // same work vector elsewhere.
  views::set_word_at(memory, kW2, ground.normal_xy);
  views::set_word_at(memory, kW2 + 4, ground.normal_z);
  kit.damp_to_ground_plane(f.at(kVelocity), kW2, f.at(kVelocity));
}

void GroundStep::rolling() {
  if (state() != 0 || f.u32(kTrickInputBlock) != 0) return;
  const std::uint32_t velocity = f.at(kVelocity);
  // Removes the sideways part of the velocity, so the skater rolls only along forward. The forward
  // part must be measured after this, from the corrected velocity.
  const std::int32_t s = kit.math.dot_q12(velocity, f.at(kRight));
  for (std::uint32_t i = 0; i < 3; ++i) {
    f.set32(kVelocity + 4 * i, wrap_sub(f.i32(kVelocity + 4 * i), kit.math.mul_q12(s, f.i32(kRight + 4 * i))));
  }
  const std::int32_t along = kit.math.dot_q12(velocity, f.at(kForward));
  for (std::uint32_t i = 0; i < 3; ++i) forward_part[i] = kit.math.mul_q12(along, f.i32(kForward + 4 * i));
  if (fast == 0 && autokick != 0) friction(8);
  const std::uint32_t terrain = f.u32(kLandingTerrain);
  // These frictions add up: terrain 5 during a held ground trick takes both its 120 and the
  // trick's own value.
  if (terrain == 5 || terrain == 6) friction(120);
  if (terrain == 3) friction(180);
  if (f.i32(kGroundTrickHold) != 0) friction(f.i32(kGroundTrickFriction));
}

// 0x496550 Skater_DoGroundPhysics
void SkaterKit::do_ground_physics(std::uint32_t skater) { GroundStep(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
