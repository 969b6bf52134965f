// One frame of a skater in the air: the air thrust cheat, the move over the
// frame time (with the sub-tick correction of the gravity term), platforms,
// the pivot, the ground response or the air spin, the upright correction,
// and the flight line from the old to the new position with its five
// endings: no hit, a landing, a hit recovery, the swept contact entry on a
// suitable wall, or a rebound; then the reverse check of state 3.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/options/pacing_carry.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/probe_line.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// The scratch blocks stand close together: kScratchMatrix is 32 bytes long and ends where kZero
// starts, and kSavedMatrix ends where kWallSide starts, so a longer copy into either would
// overwrite its neighbour.
constexpr std::uint32_t kFlightLine = 0x7FF04800;
constexpr std::uint32_t kSavedMatrix = 0x7FF04930;   // 32 bytes
constexpr std::uint32_t kZero = 0x7FF048F0;          // i32[3]
constexpr std::uint32_t kScratchMatrix = 0x7FF048D0;  // 32 bytes
constexpr std::uint32_t kAngles = 0x7FF048C0;        // i16 x, y, z
constexpr std::uint32_t kPivotArm = 0x7FF04900;      // i32[3]
constexpr std::uint32_t kPivotBefore = 0x7FF04910;   // i32[3]
constexpr std::uint32_t kPivotAfter = 0x7FF04920;    // i32[3]
constexpr std::uint32_t kMotionXz = 0x7FF048A0;      // i32[3]
constexpr std::uint32_t kNormalXz = 0x7FF048B0;      // i32[3]
constexpr std::uint32_t kWallSide = 0x7FF04950;      // i32[3]

constexpr std::uint32_t kFirstAssertionLine = 7587;
constexpr std::uint32_t kSecondAssertionLine = 7594;
constexpr std::uint32_t kContactAssertionLine = 7880;
constexpr std::uint32_t kGroundedText = 0x536E3C;   // state 2 in the air
constexpr std::uint32_t kMovedText = 0x536E10;      // the position changed before the step
constexpr std::uint32_t kInContactText = 0x536DE8;  // a contact entry while in state 5
constexpr std::uint32_t kContactGapText = 0x536DDC;
// 70 x 4096, since lengths carry 12 fraction bits.
constexpr std::uint32_t kPivotHeight = 0x46000;     // 70 units up the skater
// Row 1, column 1 lies 2 x (3 x 1 + 1) = 8 bytes in and holds the y of the up vector. World up is
// -4096 in y, so a value above 0 means the skater's up vector points downwards.
constexpr std::uint32_t kMatrixCentre = kRotationMatrix + 8;  // m11, i16
constexpr std::uint32_t kSlowCheat = 10;
constexpr std::uint32_t kSoundVolume = 0x2000;

// The held byte and the two counters of a pad button record.
struct Button {
  std::uint32_t held;
  std::int32_t count4;
  std::int32_t count8;
};

}  // namespace

// One object serves one skater for one frame. The steps share no members of their own: they pass
// results through the skater's fields, the scratch blocks and the face words that are read after a
// probe, so their order in run matters.
class AirStep : SkaterStep {
 public:
  AirStep(SkaterKit& kit, std::uint32_t skater) : SkaterStep(kit, skater) {}

  // The position check has to come before move, because flight_line later tests the whole path
  // from kOldPosition to kPosition. Whatever move, the platform call and pivot add to the position
  // is therefore covered by that one line.
  void run() {
    if (word(kAirThrustCheat) != 0) air_thrust();
    assertion_points();
    if (f.u32(kBasisRequest) != 0 && f.u32(kGroundResponse) == 0) call(calls::kUpdateAirBasis);
    move();
    kit.bridge.engine(calls::kPlatformHandleBounce, {skater});
    if (f.u32(kPivotAngle) != 0) pivot();
    if (f.u32(kGroundResponse) != 0) {
      call(calls::kGroundSurfaceResponse);
    } else {
      spin();
    }
    if (state() != 2 && f.u32(kGroundResponse) == 0) call(calls::kUprightCorrection);
    // The reverse check is skipped after an accepted swept contact, a rebound, or a landing that
    // turned into a grind.
    if (flight_line()) reverse_check();
  }

 private:
  // Subtracts unsigned and then reads the result as signed, so the age stays right when the frame
  // counter wraps: a stamp of 0xFFFFFFFE and a frame of 3 give 5.
  std::int32_t frames_since(std::uint32_t offset) const {
    return static_cast<std::int32_t>(word(kGameFrame) - f.u32(offset));
  }
  // kPadRecords holds a pointer, and `record` is the byte offset of one button's record behind it.
  // count4 and count8 are named after their offsets in that record.
  Button button(std::uint32_t record) const {
    const std::uint32_t pad = f.u32(kPadRecords) + record;
    return {views::byte_at(memory, pad), views::int_at(memory, pad + 4), views::int_at(memory, pad + 8)};
  }
  void store(std::uint32_t address, std::int32_t x, std::int32_t y, std::int32_t z) const {
    store_triple(memory, address, x, y, z);
  }
  bool cheat(std::uint32_t number) { return (kit.bridge.engine_value(calls::kCareerGetCheat, {number}) & 0xFF) != 0; }
  void sound(std::uint32_t id) { kit.bridge.engine(calls::kSfxPlay, {id, kSoundVolume, 0}); }
  std::uint32_t random(std::uint32_t n) { return kit.bridge.engine_value(calls::kRandom, {n}); }
  // Each probe reuses the kFlightLine block, so an earlier hit's line is gone after the next call.
  Hit probe(const std::int32_t (&start)[3], const std::int32_t (&end)[3]) { return kit.probe_line(kFlightLine, start, end); }
  void position_write(const Hit& hit, std::int32_t distance) { kit.write_position_off(skater, hit, distance); }
  // Keeps the 16-bit and 32-bit copies of the surface normal in step and restarts kSameNormalTime.
  // The packed word has x in its low half and y in its high half, hence the shift by 16.
  void normal_store(const Hit& hit) const {
    const Normal n = hit.normal();
    f.set16(kSurfaceNormal + 2, hit.normal_xy >> 16);
    f.set16(kSurfaceNormal, hit.normal_xy);
    f.set16(kSurfaceNormal + 4, hit.normal_z);
    f.set32(kSurfaceNormalWide + 4, n.y);
    f.set32(kSurfaceNormalWide, n.x);
    f.set32(kSurfaceNormalWide + 8, n.z);
    f.set32(kSameNormalTime, 0u);
  }
  void back_to_old_position() const { copy_triple(memory, f.at(kPosition), f.at(kOldPosition)); }

  void thrust(std::uint32_t axis, std::int32_t percent, bool add);
  void air_thrust();
  void assertion_points();
  void move();
  void pivot();
  void spin();
  bool flight_line();
  bool swept_contact_allowed();
  bool swept_contact_entry(const Hit& hit);
  bool land(const Hit& hit);
  void after_landing(const Hit& hit);
  void rebound(const Hit& hit);
  void reverse_check();

};

void AirStep::thrust(std::uint32_t axis, std::int32_t percent, bool add) {
  // The push is a percentage of gravity's y, spread along a Q12 axis. With a gravity of 1000 and
  // 150 percent, k is 1500, and an axis component of 2048 (one half) gives a push of 750.
  const std::int32_t k = wrap_mul(percent, f.i32(kGravity + 4)) / 100;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t push = wrap_mul(k, f.i32(axis + 4 * i)) >> 12;
    const std::int32_t a = f.i32(kAcceleration + 4 * i);
    f.set32(kAcceleration + 4 * i, add ? wrap_add(a, push) : wrap_sub(a, push));
  }
}

// The basis is refreshed first because the pushes run along up, forward and right. For an upright
// skater the 180 percent push along up outweighs one gravity and leaves 0.8 of it upwards.
void AirStep::air_thrust() {
  call(calls::kUpdateAirBasis);
  if (button(0x30).held != 0) thrust(kUp, 180, true);
  // Stops vertical motion once the button's count4 passes 2. Standing after the up push, it also
  // cancels the y part of that push, while the forward and right pushes below can still add some
  // y.
  if (const Button b = button(0x00); b.held != 0 && b.count4 > 2) {
    f.set32(kAcceleration + 4, 0u);
    f.set32(kVelocity + 4, 0u);
  }
  if (button(0xA0).held != 0) thrust(kForward, 150, false);
  if (button(0xB0).held != 0) thrust(kForward, 150, true);
  if (button(0x40).held != 0) thrust(kRight, 150, true);
  if (button(0x60).held != 0) thrust(kRight, 150, false);
  // Sideways drag, applied whether or not a button is held: the velocity's part along right is
  // found by projection and 1/32 of it is taken away. A sideways component of 3200 loses 100, and
  // one below 32 loses nothing because the division truncates.
  const std::int32_t d = kit.math.dot_q12(f.at(kVelocity), f.at(kRight));
  std::int32_t m[3];
  for (std::uint32_t i = 0; i < 3; ++i) m[i] = kit.math.mul_q12(d, f.i32(kRight + 4 * i));
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, wrap_sub(f.i32(kVelocity + 4 * i), m[i] / 32));
}

void AirStep::assertion_points() {
  stamp_assertion(kit.bridge, kFirstAssertionLine, kPhysicsFile);
  if (state() == 2) kit.bridge.services.assert_failed(kGroundedText);
  kit.bridge.set_string(kAssertionFile, kPhysicsFile);
  views::set_global_word(memory, kAssertionLine, kSecondAssertionLine);
  // A position that already differs from the old one would make the flight line cover more than
  // this frame's move. The break reports the mismatch once, even if several axes differ.
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (f.i32(kPosition + 4 * i) != f.i32(kOldPosition + 4 * i)) {
      kit.bridge.services.assert_failed(kMovedText);
      break;
    }
  }
}

// Displacement is half the acceleration term plus the velocity term, both scaled with 256 as a
// whole frame.
void AirStep::move() {
  std::int32_t d[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t scale = views::global_int(memory, kFrameTimeScale);
    const std::int32_t a = wrap_mul(f.i32(kAcceleration + 4 * i), views::global_int(memory, kFrameTimeSquared)) >> 8;
    const std::int32_t v = wrap_mul(f.i32(kVelocity + 4 * i), scale) >> 8;
    std::int32_t c = 0;
    if (scale >= 1 && scale <= 255 && framepacing::pacing().fine_steps) {
      const std::int64_t g = f.i32(kGravity + 4 * i);
      // With s = scale / 256 this is -g x s x (1 - s) / 2, as 131072 is 2 x 256 x 256. For g =
      // 1000 and scale 128 it gives -125; it would be 0 at scale 256. The product is formed in 64
      // bits so that it can't overflow.
      c = static_cast<std::int32_t>(-(g * scale * (256 - scale) / 131072));
    }
    d[i] = wrap_add(wrap_add(a / 2, v), c);
  }
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kPosition + 4 * i, wrap_add(f.i32(kPosition + 4 * i), d[i]));
}

// The turn about the point 70 units up the skater, kept only when it leaves
// the matrix's centre element at 0 or below.
void AirStep::pivot() {
  // The copy of 32 bytes takes in the translation, which is zeroed next so that convert_vector
  // yields the turned arm alone. A refused turn restores both rotation and translation from it.
  const std::uint32_t matrix = f.at(kRotationMatrix);
  memory.copy(kSavedMatrix, matrix, 32);
  store(kZero, 0, 0, 0);
  kit.math.matrix_set_translation(matrix, kZero);
  kit.math.matrix_set_translation(kScratchMatrix, kZero);
  // The arm is positive although world up is negative y: it is given in the skater's own axes,
  // where the matrix's second column is the up vector.
  store(kPivotArm, 0, kPivotHeight, 0);
  kit.math.convert_vector(matrix, kPivotArm, kPivotBefore);
  views::set_half_at(memory, kAngles + 4, 0);
  views::set_half_at(memory, kAngles + 2, 0);
  // A full turn is 4096 units, so whole turns drop out: 0x1400 becomes 0x400, a quarter turn.
  views::set_half_at(memory, kAngles, (f.u32(kPivotAngle) & 0xFFFF) & 0xFFF);
  kit.math.rotation_from_angles(kAngles, kScratchMatrix);
  // Writing the result over the first operand works because multiply_columns loads that matrix
  // whole before it stores anything.
  kit.multiply_columns(matrix, kScratchMatrix, matrix);
  kit.math.convert_vector(matrix, kPivotArm, kPivotAfter);
  if (f.i16(kMatrixCentre) <= 0) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The arm's end moved from before to after, so adding the difference to the position puts
      // that point back where it was and the skater swings around it.
      const std::int32_t moved = wrap_sub(views::int_at(memory, kPivotBefore + 4 * i), views::int_at(memory, kPivotAfter + 4 * i));
      f.set32(kPosition + 4 * i, wrap_add(f.i32(kPosition + 4 * i), moved));
    }
  } else {
    memory.copy(matrix, kSavedMatrix, 32);
  }
}

// Turns the skater about its own y axis by an amount taken from the turn accumulator, the profile
// value and the chain. Each chain step takes off 9 percent. With t >> 12 = 100 and p = 100 the
// base is 100; a chain of 0 gives a = 10000 and a turn of 100 units, a chain of 5 gives 5500 and
// 55 units.
void AirStep::spin() {
  const std::int32_t t = f.i32(kTurnAccumulator);
  const std::uint32_t count = f.u32(kTrickStackCount);
  const std::int32_t chain =
      count != 0 ? static_cast<std::int32_t>(kit.thiscall_value(calls::kChainValue, f.at(rec::kPanel), {count - 1}))
                 : f.i32(kHalfTurns);
  const auto p = static_cast<std::int32_t>(kit.thiscall_value(calls::kProfileValue, skater, {4}));
  const std::int32_t a =
      wrap_mul(wrap_sub(100, wrap_mul(9, chain)), wrap_mul(wrap_mul(t >> 12, wrap_add(p, 300)), 25) / 10000);
  // Below 100 in size, a / 100 would be 0, so the matrix, the spin angle and the carry are all
  // left untouched.
  if (a >= -99 && a <= 99) return;
  views::set_half_at(memory, kAngles + 4, 0);
  views::set_half_at(memory, kAngles, 0);
  const std::int32_t q = a / 100;
  const std::int32_t v = framepacing::scaled_carry(memory, framepacing::CarrySite::kAirSpin, skater, q);
  const std::int32_t angle = cheat(kSlowCheat) ? q : v;
  // The mask makes a negative turn its positive equivalent: -5 becomes 4091 of 4096.
  views::set_half_at(memory, kAngles + 2, static_cast<std::uint32_t>(angle) & 0xFFF);
  kit.math.rotation_from_angles(kAngles, kScratchMatrix);
  kit.multiply_columns(f.at(kRotationMatrix), kScratchMatrix, f.at(kRotationMatrix));
  const std::int32_t w = cheat(kSlowCheat) ? q : v;
  // Adds the signed, unmasked amount that the matrix was turned by, so the direction is kept for
  // count_spin_wraps. Matrix and spin angle must use the same choice between q and v.
  f.set32(kSpinAngle, wrap_add(f.i32(kSpinAngle), w));
  kit.count_spin_wraps(skater);
}

// The flight line and its endings; false when the step ends without the
// reverse check.
bool AirStep::flight_line() {
  std::int32_t start[3], end[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    start[i] = f.i32(kOldPosition + 4 * i);
    end[i] = f.i32(kPosition + 4 * i);
  }
  Hit hit = probe(start, end);
  // Such a face is queried a second time along the same line with kQueryOption set, and the new
  // hit replaces the first, even if it is empty. The option is a global, so it must go back to 0
  // before other queries run.
  if (hit.body != 0 && word(kFaceFlag40) != 0 && word(kFaceWordBit80) == 0 && state() != 3) {
    views::set_global_word(memory, kQueryOption, 1);
    kit.query_probe_line(kFlightLine);
    hit = kit.take_probe_hit(kFlightLine);
    views::set_global_word(memory, kQueryOption, 0);
  }
  if (hit.body == 0) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      // Gravity joins the acceleration here, after move has already used the old value for this
      // frame.
      f.set32(kAcceleration + 4 * i, wrap_add(f.i32(kAcceleration + 4 * i), f.i32(kGravity + 4 * i)));
    }
    return true;
  }
  if (swept_contact_allowed()) {
    const Normal n = hit.normal();
    // Motion and wall normal are flattened to x and z, so rising or falling speed doesn't affect
    // the angle test. A vector with no horizontal part comes out of normalize_fixed12 as (4096, 0,
    // 0).
    store(kMotionXz, f.i32(kVelocity), 0, f.i32(kVelocity + 8));
    kit.normalize_fixed12(kMotionXz);
    store(kNormalXz, n.x, 0, n.z);
    kit.normalize_fixed12(kNormalXz);
    const std::int32_t k = kit.math.dot_q12(kNormalXz, kMotionXz);
    // In Q12, 3546 is about the cosine of 30 degrees: motion closer than that to the wall's
    // normal, from either side, is a bail. A normal of (4096, 0, 0) with motion (2896, 0, 2896)
    // gives 2896 and passes. A normal y above 3277 (0.8) is a face looking mostly down, and the up
    // vector must still point upwards by more than 1500.
    if (n.y > 3277 || k > 3546 || k < -3546 || f.i32(kUp + 4) >= -1500) {
      back_to_old_position();
      call(calls::kBail, {0, 0});
      return true;
    }
    return swept_contact_entry(hit);
  }
  if (word(kFaceLandable) != 0 || (word(kFaceFlag40) != 0 && state() == 3)) return land(hit);
  rebound(hit);
  return false;
}

// A landable face qualifies when both other face flags are set; otherwise it is left to the
// landing test. The button at 0x00 passes while held, or while its count8 is at most 19, and 41
// frames must lie between two entries. Once this says yes, a bad angle means a bail and no longer
// a landing.
bool AirStep::swept_contact_allowed() {
  if (word(kFaceLandable) != 0 && (word(kFaceFlag40) == 0 || word(kFaceWordBit80) == 0)) return false;
  if (word(kFaceFlag80Clear) == 0) return false;
  if (f.u32(kTrickInputBlock) != 0) return false;
  if (const Button b = button(0x00); b.held == 0 && b.count8 > 19) return false;
  return frames_since(kSweptContactFrame) >= 41;
}

// The entry into the swept contact state on the wall; true when the trick
// input block refuses it (the reverse check still runs).
bool AirStep::swept_contact_entry(const Hit& hit) {
  if (f.u32(kTrickStarted) != 0 && f.u32(kSweptTrickFlag) == 0) {
    call(calls::kBail, {0, 0});
    f.set32(kRefusedContacts, f.u32(kRefusedContacts) + 1);
  } else {
    f.set32(kSweptTrickFlag, 1u);
  }
  // swept_contact_allowed already found this word at 0, so a nonzero value here comes from the
  // bail just above. If the word is still 0, the entry goes on even after that call.
  if (f.u32(kTrickInputBlock) != 0) {
    back_to_old_position();
    return true;
  }
  stamp_assertion(kit.bridge, kContactAssertionLine, kPhysicsFile);
  if (state() == 5) kit.bridge.services.assert_failed(kInContactText);
  call(calls::kStateTransition, {5, 7882});
  call(calls::kApplyGap, {kContactGapText, 500, 1, 0xFFFFFFFF});
  sound(179);
  // Starts the 41-frame wait that swept_contact_allowed checks.
  f.set32(kSweptContactFrame, word(kGameFrame));
  position_write(hit, 30);
  call(calls::kFlipToVelocity);
  // Forward is laid into the wall's plane and brought back to unit length before the cross
  // product. With up set to the wall normal, right then comes out perpendicular to both, and the
  // published matrix is a proper rotation.
  kit.remove_normal_component(f.at(kForward), hit.normal_xy, hit.normal_z);
  kit.normalize_fixed12(f.at(kForward));
  const Normal n = hit.normal();
  store(f.at(kUp), n.x, n.y, n.z);
  kit.gte_cross(f.at(kForward), f.at(kUp), f.at(kRight));
  kit.publish_orientation_basis(skater);
  call(calls::kFlipToVelocity);
  normal_store(hit);
  kit.remove_normal_component(f.at(kVelocity), hit.normal_xy, hit.normal_z);
  store(kWallSide, 0, 0, 0);
  // World up crossed with the wall normal gives a level direction along the wall. The sign of the
  // velocity along it picks the animation, with 0 counted as ahead, and the mirrored flag swaps 35
  // and 36.
  kit.gte_cross(kWorldUp, f.at(kUp), kWallSide);
  kit.publish_orientation_basis(skater);
  f.set32(kTrickScriptActive, 0u);
  const bool mirrored = (f.u32(kAnimationFlags) & 0x02) != 0;
  const bool ahead = kit.math.dot_q12(kWallSide, f.at(kVelocity)) >= 0;
  if (!mirrored) {
    call(calls::kAnimationRequestStart, ahead ? std::vector<std::uint32_t>{36, 7942} : std::vector<std::uint32_t>{35, 7946});
  } else {
    call(calls::kAnimationRequestStart, ahead ? std::vector<std::uint32_t>{35, 7931} : std::vector<std::uint32_t>{36, 7935});
  }
  return false;
}

// The landing path; false when a grind ends the step at once.
bool AirStep::land(const Hit& hit) {
  position_write(hit, 30);
  // A flagged face with trick input open is handed to the recovery call, without the landing
  // cleanup or the change to state 0.
  if (f.u32(kTrickInputBlock) == 0 && word(kFaceFlag40) != 0) {
    call(calls::kAirRecoveryForHit, {kFlightLine});
    after_landing(hit);
    return true;
  }
  f.set32(kTurnAccumulator, 0u);
  f.set32(kGrindTrickScript, 0u);
  // During the first 31 frames of state 3 (ages 0 to 30) a touch doesn't count as a landing:
  // counter, cleanup and transition are skipped, and after_landing alone settles the skater on the
  // face.
  if (!(state() == 3 && frames_since(kStateThreeStart) < 31)) {
    f.set32(kLandingCounter, 1u);
    call(calls::kLandingCleanup);
    // kGrinding is tested right after the cleanup. If it is set, neither state 0 nor the surface
    // normal may be written over the grind.
    if (f.u32(kGrinding) != 0) return false;
    f.set32(kLandingTerrain, word(kFaceTerrain));
    call(calls::kStateTransition, {0, 8150});
    if (f.u32(kTrickInputBlock) == 0) {
      call(calls::kAirCollisionRecovery, {hit.normal_xy, hit.normal_z});
      call(calls::kAirLandingRecovery, {hit.normal_xy, hit.normal_z});
      call(calls::kBailWhenFlipping, {8156});
      call(calls::kMaybeManual, {40, 0});
    }
    f.set32(kLandingFrame, word(kGameFrame));
  }
  after_landing(hit);
  return true;
}

void AirStep::after_landing(const Hit& hit) {
  // Picks bit 21 of the face word: 0x00200000 becomes 0x20.
  f.set32(kSurfaceBit20, (views::word_at(memory, hit.face + 12) >> 16) & 0x20);
  // State 1, which a bail also sets, keeps its velocity and old surface normal; any other state
  // loses the speed into the face and takes the new normal.
  if (state() == 1) return;
  kit.remove_normal_component(f.at(kVelocity), hit.normal_xy, hit.normal_z);
  normal_store(hit);
  call(calls::kRebuildOrientation);
}

void AirStep::rebound(const Hit& hit) {
  const std::uint32_t terrain = word(kFaceTerrain);
  if (terrain == 9) sound(40);
  if (terrain == 7) sound(53);
  if (f.u32(kLandingCounter) != 0) {
    f.set32(kLandingCounter, 10u);
    const std::uint32_t n = random(2);
    // A random value of 0 or 1 becomes -256 or 256, the negative one passed as a wrapped unsigned
    // word.
    call(calls::kTurnVelocityPhase, {n * 512 - 256, 1, 0});
  }
  // The surface normal becomes world up, not the normal of the face that was hit, before the
  // orientation is rebuilt from it.
  f.set16(kSurfaceNormal, 0);
  f.set16(kSurfaceNormal + 2, static_cast<std::uint32_t>(-4096));
  f.set16(kSurfaceNormal + 4, 0);
  store(f.at(kSurfaceNormalWide), 0, -4096, 0);
  f.set32(kSameNormalTime, 0u);
  call(calls::kRebuildOrientation);
  f.set32(kReboundHold, 15u);
  position_write(hit, 1);
  // Written again so that the hold is 15 whatever position_write did to it.
  f.set32(kReboundHold, 15u);
  call(calls::kStateTransition, {1, 8067});
  f.set32(kTakenOff, 1u);
  call(calls::kCollisionResponse, {hit.normal_xy, hit.normal_z, 0});
  const Normal n = hit.normal();
  const std::int32_t push[3] = {n.x, n.y, n.z};
  // Adds a quarter of the unit normal, up to 1024 per axis, which pushes the skater away from the
  // face after the collision response.
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, wrap_add(f.i32(kVelocity + 4 * i), push[i] / 4));
  // A random value of 0 out of three lets the sideways kick through. It shifts x and z by -8192 to
  // 8191 and leaves y alone.
  if (random(3) != 0) return;
  for (const std::uint32_t axis : {0u, 2u}) {
    const std::int32_t v = f.i32(kVelocity + 4 * axis);
    const auto kick = static_cast<std::int32_t>(random(0x4000));
    f.set32(kVelocity + 4 * axis, wrap_sub(wrap_add(v, kick), 0x2000));
  }
}

// A state-3 skater still rising soon after entering the state looks down
// its up vector for a steep face.
void AirStep::reverse_check() {
  // Upwards is negative y, so a velocity of 0 or more means the skater is no longer rising.
  if (f.i32(kVelocity + 4) >= 0 || state() != 3 || frames_since(kStateThreeStart) > 29) return;
  if (f.u32(kTrickInputBlock) != 0) return;
  std::int32_t start[3], end[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    start[i] = f.i32(kPosition + 4 * i);
    // Up is Q12, so a shift by 7 reaches 128 units against the up vector. The shift is done
    // unsigned because the component may be negative.
    end[i] = wrap_sub(start[i], static_cast<std::int32_t>(static_cast<std::uint32_t>(f.i32(kUp + 4 * i)) << 7));
  }
  const Hit hit = probe(start, end);
  if (hit.body == 0 || word(kFaceFlag40) == 0) return;
  call(calls::kAirRecoveryForHit, {kFlightLine});
}

// 0x497F40 Skater_DoPhysicsInAir
void SkaterKit::do_air_physics(std::uint32_t skater) { AirStep(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
