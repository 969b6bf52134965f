// The move of one frame by physics state: the pending gaps that the state
// cancels, the ground gap of a manual and the rail gap completed, the flip
// cancel word, then the state's routines, with the upside-down bail of a
// grounded skater.

#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;

constexpr std::uint32_t kPendingGaps = 0x2F74;       // u32[20]: non-zero while a gap is pending
// The 20 slots of four bytes fill 80 bytes, which is 0x50, so the indices start right where the
// slots end: slot 3 lies at 0x2F80 and its index at 0x2FD0.
constexpr std::uint32_t kPendingGapIndex = 0x50;     // the gap index beside its slot
constexpr std::uint32_t kPendingGapCount = 20;
constexpr std::uint32_t kRailGapNode = 0x301C;
constexpr std::uint32_t kGroundGapNode = 0x3020;
// The list holds 0x2EFC, which is kRailTime, so a grounded frame without a manual also restarts
// the rail time.
constexpr std::uint32_t kClearedOnGround[] = {0x2EF0, 0x2EF4, 0x2EF8, 0x2EFC, 0x2E88};
constexpr std::uint32_t kRailTime = 0x2EFC;
constexpr std::uint32_t kTiltWord = kSameNormalTime;
constexpr std::uint32_t kUpsideDownStamp = 0x2D98;
constexpr std::uint32_t kStateThreeStamp = 0x2DA0;
constexpr std::uint32_t kCameraShake = 0x504;
constexpr std::uint32_t kMirroredFlipAnimation = 130;

constexpr std::uint32_t kGapTable = 0x56DD58;        // address of the 44-byte gap definitions
constexpr std::uint32_t kGapRecordSize = 44;
constexpr std::uint32_t kGapScore = 6;               // i16
constexpr std::uint32_t kGapName = 8;

// The gap flag bits each state cancels.
constexpr std::uint32_t kGroundMask = 1;
constexpr std::uint32_t kManualMask = 16;
constexpr std::uint32_t kAirMask = 32;
constexpr std::uint32_t kRailMask = 2;
constexpr std::uint32_t kContactMask = 4;

constexpr std::uint32_t kCompleteDefinition = 0x414C50;
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;
constexpr std::uint32_t kGroundPreparation = 0x49DAD0;
constexpr std::uint32_t kGroundedBounceRecovery = 0x49D9C0;
constexpr std::uint32_t kDoGroundPhysics = 0x496550;
constexpr std::uint32_t kGroundPostCollision = 0x495CC0;
constexpr std::uint32_t kDoAirPhysics = 0x497F40;
constexpr std::uint32_t kRailPhysics = 0x494210;
constexpr std::uint32_t kSweptContact = 0x499710;
constexpr std::uint32_t kEnterFootplant = 0x4993F0;
constexpr std::uint32_t kSpecialBasis = 0x4995D0;

constexpr std::uint32_t kGapSound = 161;
constexpr std::uint32_t kGapVolume = 8192;
constexpr std::uint32_t kUpsideDownBail = 20;
constexpr std::int32_t kUpsideDownY = 1001;
constexpr std::int32_t kTiltLimit = 20480;
constexpr std::int32_t kUpsideDownGrace = 6;
constexpr std::int32_t kStateThreeFrames = 26;

}  // namespace

// Lives for one call and adds no fields of its own, so what lasts from frame to frame is in the
// skater record. The state is asked for afresh at each decision, because a routine called before
// may have changed it.
class PhysicsDispatcher : SkaterStep {
 public:
  PhysicsDispatcher(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater) {}

  // Cancelling comes first, so a pending gap that the current state forbids is gone before a gap
  // is completed or the skater moves.
  void run() {
    cancel_pending_gaps(cancel_mask());
    if (state() == 0) ground_gap();
    if (state() == 4) rail_gap();
    if (f.i16(kCurrentAnimation) != static_cast<std::int32_t>(kMirroredFlipAnimation)) {
      f.set32(rec::kFlipCancel, 0u);
    }
    run_state();
  }

 private:
  void gap_sound() { kit.bridge.engine(calls::kSfxPlay, {kGapSound, kGapVolume, 0}); }
  void run_links(std::uint32_t node) {
    const std::uint32_t links = kit.bridge.engine_value(kGetNodeLinks, {node});
    kit.bridge.engine(kExecuteCommandList, {links});
  }

  std::uint32_t cancel_mask();
  void cancel_pending_gaps(std::uint32_t mask);
  void complete_gap(std::uint32_t slot, bool with_sound);
  void ground_gap();
  void rail_gap();
  void run_state();
  void upside_down_test();

};

// Gives the gap flag bits to cancel this frame: state 1 without a bail gives 32, and a bail sets
// all bits whatever the state. State 4 also adds the frame time to the rail time, so a second call
// in the same frame would count it twice.
std::uint32_t PhysicsDispatcher::cancel_mask() {
  const bool bailing = f.u32(rec::kBailFlag) != 0;
  const std::uint32_t mask = bailing ? 0xFFFFFFFFu : 0u;
  switch (state()) {
    case 0:
      return mask | (f.u32(rec::kManual) != 0 ? kManualMask : kGroundMask);
    case 1:
    case 2:
      return mask | kAirMask;
    case 4:
      f.set32(kRailTime, wrap_add(f.i32(kRailTime), views::global_int(memory, kFrameTimeWord)));
      return bailing ? mask : kRailMask;
    case 5:
      return bailing ? mask : kContactMask;
    default:
      return mask;
  }
}

// Walks all 20 slots, since an empty one may lie between used ones. One shared flag bit is enough
// to cancel; a definition whose flags are zero stays pending even through a bail.
void PhysicsDispatcher::cancel_pending_gaps(std::uint32_t mask) {
  for (std::uint32_t i = 0; i < kPendingGapCount; ++i) {
    const std::uint32_t slot = kPendingGaps + 4 * i;
    if (f.u32(slot) == 0) continue;
    const std::uint32_t definition = word(kGapTable) + kGapRecordSize * f.u32(slot + kPendingGapIndex);
    if ((mask & views::half_at(memory, definition)) != 0) f.set32(slot, 0u);
  }
}

// The slot must be non-zero, as its value is used as the address of the gap record; both callers
// test it first and clear it themselves afterwards. The signed 16-bit score is passed negated, so
// a stored -250 is given as 250.
void PhysicsDispatcher::complete_gap(std::uint32_t slot, bool with_sound) {
  const std::uint32_t gap = f.u32(slot);
  const auto score = static_cast<std::int16_t>(views::half_at(memory, gap + kGapScore));
  call(calls::kApplyGap, {gap + kGapName, static_cast<std::uint32_t>(-static_cast<std::int32_t>(score)), 2,
                          0xFFFFFFFFu});
  kit.bridge.engine(kCompleteDefinition, {f.u32(slot)});
  if (with_sound) gap_sound();
}

// Completes the gap only during a manual, but empties both slots in either case, so a rail gap
// does not outlast a frame begun on the ground. The sound is held back from complete_gap so that
// it follows the node's commands.
void PhysicsDispatcher::ground_gap() {
  if (f.u32(rec::kManual) != 0 && f.u32(rec::kGroundGapSlot) != 0) {
    if (f.u32(rec::kWord3064) == 0) call(calls::kTakeOff);
    complete_gap(rec::kGroundGapSlot, false);
    run_links(f.u32(kGroundGapNode));
    gap_sound();
  }
  f.set32(rec::kGroundGapSlot, 0u);
  f.set32(rec::kRailGapSlot, 0u);
}

void PhysicsDispatcher::rail_gap() {
  if (f.u32(rec::kRailGapSlot) == 0) return;
  complete_gap(rec::kRailGapSlot, true);
  // The node is read and the slot emptied before the links run, so the commands already find no
  // rail gap waiting.
  const std::uint32_t node = f.u32(kRailGapNode);
  f.set32(rec::kRailGapSlot, 0u);
  run_links(node);
}

// States 0, 4, 5 and 8 clear kGroundResponse and state 2 sets it; the others leave it as found.
// The frame's bookkeeping reads it later and counts a fall in state 1 only while it is zero.
void PhysicsDispatcher::run_state() {
  switch (state()) {
    case 0:
      f.set32(kGroundResponse, 0u);
      if (f.u32(rec::kManual) == 0) {
        for (const std::uint32_t offset : kClearedOnGround) f.set32(offset, 0u);
      }
      f.set32(rec::kWord2EC8, 0u);
      call(kGroundPreparation);
      call(kDoGroundPhysics);
      call(kGroundPostCollision);
      call(kGroundedBounceRecovery);
      upside_down_test();
      return;
    case 1:
      call(kDoAirPhysics);
      return;
    case 2:
      f.set32(kGroundResponse, 1u);
      call(kDoGroundPhysics);
      return;
    case 3:
      call(kDoAirPhysics);
      // The state is tested again because the air physics may have left state 3. The unsigned
      // difference stays right when the clock wraps: 5 minus a stamp of 0xFFFFFFFB gives 10.
      if (state() == 3 && static_cast<std::int32_t>(word(kGameFrame) - f.u32(kStateThreeStamp)) >= kStateThreeFrames) {
        call(calls::kStateTransition, {1, 11250});
      }
      return;
    case 4:
      f.set32(kGroundResponse, 0u);
      call(kRailPhysics);
      return;
    case 5:
      f.set32(kGroundResponse, 0u);
      f.set32(rec::kWord2EC8, 0u);
      call(kSweptContact);
      return;
    case 6:
      call(kEnterFootplant);
      call(kDoAirPhysics);
      return;
    case 7:
      call(kGroundPreparation);
      call(kDoGroundPhysics);
      call(kGroundPostCollision);
      // Puts the skater back at the old position, so the state keeps what the ground routines did
      // to other fields but not their movement.
      copy_triple(memory, f.at(kPosition), f.at(kOldPosition));
      call(kGroundedBounceRecovery);
      return;
    case 8:
      f.set32(kGroundResponse, 0u);
      call(kSpecialBasis);
      return;
    default:
      return;
  }
}

// Y grows downward, so an up vector with y of 1001 or more points below the horizon. A tilt word
// above 20480 bails at once; otherwise the grace time must have run out.
void PhysicsDispatcher::upside_down_test() {
  if (state() != 0 || f.i32(kUp + 4) < kUpsideDownY) return;
  if (f.i32(kTiltWord) <= kTiltLimit) {
    const auto elapsed = static_cast<std::int32_t>(word(kGameFrame) - f.u32(kUpsideDownStamp));
    // With fine steps the limit is 6 clock units; otherwise it follows the frame time scale, so
    // 256 gives 6 and 512 gives 12.
    const std::int32_t limit = framepacing::pacing().fine_steps
                                   ? kUpsideDownGrace
                                   : wrap_mul(views::global_int(memory, kFrameTimeScale), kUpsideDownGrace) >> 8;
    if (elapsed >= limit) return;
  }
  views::set_global_word(memory, f.u32(rec::kCamera) + kCameraShake, 25);
  call(calls::kStateTransition, {1, 11169});
  // Negative y is upward, so this drops a rise and keeps a fall.
  if (f.i32(kVelocity + 4) < 0) f.set32(kVelocity + 4, 0u);
  call(calls::kBail, {kUpsideDownBail, 0});
  f.set32(kBasisRequest, 40u);
}

void SkaterKit::physics_dispatcher(std::uint32_t skater) { PhysicsDispatcher(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
