// Playing one replay frame back into the game: the cars' slots, the skater's
// position, velocity and orientation rebuilt from the predictions the writer
// used, its state, animation, flag and flip, the wait for the recorded time,
// the frame's sounds and events, the collision line of the frame's motion
// and the board shown or hidden.

#include "runtime/bridge/retail_checks.h"
#include "runtime/videokit/frame_coding.h"
#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kFruFromMatrix = 0x49C7D0;
constexpr std::uint32_t kBuildTransform = 0x461BF0;
constexpr std::uint32_t kSleep = 0x4F6550;
constexpr std::uint32_t kInitCollisionQuery = 0x4624D0;
constexpr std::uint32_t kResetCollisionFlags = 0x4C4B80;
constexpr std::uint32_t kZoneBroadphase = 0x4660B0;
constexpr std::uint32_t kResetExecutedFlags = 0x4C4BA0;
constexpr std::uint32_t kLineToSphere = 0x464200;
constexpr std::uint32_t kBoardOff = 0x46C5F0;
constexpr std::uint32_t kBoardOn = 0x46C630;

// The collision re-run's line record and points in the scratch window.
constexpr std::uint32_t kLineRecord = 0x7FF01500;
// Byte 0x88 of the line record, set to 1 once the query has been initialised.
constexpr std::uint32_t kLineReady = 0x7FF01588;
// The three sphere points lie 16 bytes apart, and rerun_collision fills the first 12 bytes of
// each.
constexpr std::uint32_t kSphereStart = 0x7FF01600;
constexpr std::uint32_t kSphereEnd = 0x7FF01610;
constexpr std::uint32_t kSphereOut = 0x7FF01620;
constexpr std::uint32_t kQueryingSkater = 0x56A954;
constexpr std::uint32_t kSphereList = 0x56B830;

constexpr char kApplyFrame[] = "Replay_ApplySkaterFrame";

}  // namespace

// The class arrives as a run of 1 flags closed by a 0, so 0 picks class 0 and 110 picks class 2.
// Six 1s pick class 6 with no closing 0 read. The codes write_class takes from the table must keep
// this shape, or the fields after them are read from the wrong bit.
std::int32_t VideoKit::read_class_width(std::uint32_t record, std::uint32_t widths) {
  std::uint32_t chosen = 0;
  while (chosen + 1 < frame::kClasses && read_flag(record) != 0) ++chosen;
  return int_at(bridge.memory, widths + 4 * chosen);
}

// Reads the fields in exactly the order write_frame wrote them, because one field read at the
// wrong width shifts all that follow. Mode 1 is timed playback, which also rebuilds the matrix and
// waits for the clock. advance_frames passes -1, which skips both but still consumes the bits and
// keeps the predictions up to date.
void VideoKit::apply_frame(std::uint32_t skater, std::int32_t mode) {
  auto& memory = bridge.memory;
  const std::uint32_t record = record_of(skater);
  // The count drops without a test for zero here; playback makes that test before it calls.
  set_word_at(memory, record + rec::kFramesLeft, word_at(memory, record + rec::kFramesLeft) - 1);

  for (std::uint32_t k = 0; k < rec::kCars; ++k) {
    const std::uint32_t position = record + rec::kCarPositions + 16 * k;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      // Twenty bits shifted up by 12 fill the whole word, so the sign comes back without
      // extension: 0xFFFFF becomes 0xFFFFF000, which is -4096.
      set_word_at(memory, position + 4 * axis, read_bits(record, frame::kCarCoordinateBits) << 12);
    }
    const std::uint32_t angles = record + rec::kCarAngles + 8 * k;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      set_half_at(memory, angles + 2 * axis, static_cast<std::uint16_t>(read_bits(record, frame::kCarAngleBits)));
    }
  }

  // This must run before the new position is stored, because the velocity below is the new
  // position minus this copy.
  memory.copy(skater + sk::kPreviousPosition, skater + sk::kPosition, 12);
  const std::int32_t position_width = read_class_width(record, frame::kPositionWidths);
  std::uint32_t units[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const auto residual = static_cast<std::uint32_t>(read_signed_bits(record, position_width));
    // The prediction repeats the last step: with older 100 and previous 110 it is 120, and a
    // residual of 1 gives 121. Unsigned arithmetic lets negative values wrap correctly.
    units[axis] = residual + 2 * word_at(memory, record + rec::kPreviousPosition + 4 * axis) -
                  word_at(memory, record + rec::kOlderPosition + 4 * axis);
  }
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    set_word_at(memory, record + rec::kOlderPosition + 4 * axis, word_at(memory, record + rec::kPreviousPosition + 4 * axis));
    set_word_at(memory, record + rec::kPreviousPosition + 4 * axis, units[axis]);
    set_word_at(memory, skater + sk::kPosition + 4 * axis, units[axis] << 12);
    // Velocity is not in the stream; it is the distance moved since the position saved above.
    // Decoded positions are multiples of 4096, as the writer dropped the low 12 bits.
    set_word_at(memory, skater + sk::kVelocity + 4 * axis,
          (units[axis] << 12) - word_at(memory, skater + sk::kPreviousPosition + 4 * axis));
  }

  const std::int32_t angle_width = read_class_width(record, frame::kAngleWidths);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const auto delta = static_cast<std::uint32_t>(read_signed_bits(record, angle_width));
    // The mask wraps the turn inside 12 bits: a previous angle of 10 with a delta of -16 gives
    // 4090.
    const std::uint32_t angle = (half_at(memory, record + rec::kPreviousAngles + 2 * axis) + delta) & 0xFFFu;
    set_half_at(memory, record + rec::kAngles + 2 * axis, static_cast<std::uint16_t>(angle));
  }
  memory.copy(record + rec::kPreviousAngles, record + rec::kAngles, 8);
  if (mode == 1) {
    math.rotation_from_angles_again(record + rec::kAngles, skater + sk::kMatrix);
    // Byte offsets 2, 8 and 14 are the middle halfword of each group of three. matrix_to_angles
    // negates the same entries before it takes the angles, so the sign is turned back here, ahead
    // of the engine calls that use the skater.
    for (const std::uint32_t entry : {2u, 8u, 14u}) {
      const std::uint32_t address = skater + sk::kMatrix + entry;
      set_half_at(memory, address, static_cast<std::uint16_t>(0u - half_at(memory, address)));
    }
    bridge.engine(kFruFromMatrix, {skater});
    bridge.engine(kBuildTransform, {skater});
  }

  // A 0 flag means the value has not changed, so the skater's own field is left as it stands. The
  // animation on the next line works the same way.
  if (read_flag(record) != 0) set_word_at(memory, skater + sk::kPhysicsState, read_bits(record, 4));
  if (read_flag(record) != 0) set_half_at(memory, skater + sk::kAnimation, static_cast<std::uint16_t>(read_bits(record, 8)));
  set_word_at(memory, record + rec::kLastAnimation, half_at(memory, skater + sk::kAnimation));
  std::uint16_t animation_frame;
  if (read_flag(record) != 0) {
    animation_frame = static_cast<std::uint16_t>(read_bits(record, 8));
  } else {
    // The short form holds an advance of 0 to 3 from the last frame number: 2 after frame 10 gives
    // 12.
    animation_frame = static_cast<std::uint16_t>(read_bits(record, 2) + word_at(memory, record + rec::kLastAnimationFrame));
  }
  set_half_at(memory, skater + sk::kAnimationFrame, animation_frame);
  // Sign-extended to match the writer, which stores its own last frame number from a signed 16-bit
  // read.
  set_word_at(memory, record + rec::kLastAnimationFrame,
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(animation_frame))));

  const std::uint32_t flags = word_at(memory, skater + sk::kFlags);
  // Only bit 1 of the flags is recorded; the other bits keep their present values.
  set_word_at(memory, skater + sk::kFlags, read_flag(record) != 0 ? flags | 2u : flags & ~2u);

  if (read_flag(record) != 0) {
    set_word_at(memory, skater + sk::kFlipTurns, frame::kReplayFlipTurns);
    const std::int32_t flip_width = read_class_width(record, frame::kFlipWidths);
    if (flip_width != 0) {
      const auto residual = static_cast<std::uint32_t>(read_signed_bits(record, flip_width));
      // Base 100, step 5 and residual 3 give angle 108. The step kept for the next frame is the
      // residual, 3, and not the whole turn of 8, just as write_frame keeps it.
      const std::uint32_t angle = residual + word_at(memory, record + rec::kFlipStep) + word_at(memory, record + rec::kFlipBase);
      set_word_at(memory, skater + sk::kFlipAngle, angle);
      set_word_at(memory, record + rec::kFlipBase, angle);
      set_word_at(memory, record + rec::kFlipStep, residual);
    }
  } else {
    for (const std::uint32_t field : {rec::kFlipBase, rec::kFlipStep}) set_word_at(memory, record + field, 0);
    set_word_at(memory, skater + sk::kFlipAngle, 0);
    set_word_at(memory, skater + sk::kFlipTurns, 0);
  }

  // The 4-bit tick count is added to the previous target, not to the present time, so a late frame
  // does not push back the ones after it.
  const std::uint32_t target = word_at(memory, record + rec::kClockTarget) + read_bits(record, 4);
  set_word_at(memory, record + rec::kClockTarget, target);
  if (mode == 1) {
    const std::string sleep = pcplatform::engine_service_name(kSleep);
    while (word_at(memory, kTickCounter) < target) {
      const std::uint32_t before = word_at(memory, kTickCounter);
      bridge.engine(kSleep, {0});
      // The new tick count is taken from the service result and stored by hand. A sleep that
      // leaves it unchanged is reported through stalled_loop, since the wait could not end by
      // itself.
      const std::uint32_t after = bridge.services.value(sleep, static_cast<std::int32_t>(before));
      set_word_at(memory, kTickCounter, after);
      if (after == before) stalled_loop(kApplyFrame, "the clock never moved");
    }
  }

  // The sound and event fields close the frame in this order. They are read in fast-forward too,
  // or the next frame would start at the wrong bit.
  play_sound_field(record);
  play_events_field(record, skater);
  rerun_collision(record, skater);

  // Uses the animation and frame number just decoded, so it has to follow them. One of the two
  // board calls is made for every frame applied.
  const std::uint32_t animation = half_at(memory, skater + sk::kAnimation);
  const std::int32_t shown_frame = short_at(memory, skater + sk::kAnimationFrame);
  bridge.engine(frame::board_hidden(animation, shown_frame) ? kBoardOff : kBoardOn, {skater});

  // After an untimed frame the target restarts at the present tick, so the next timed frame waits
  // only for its own ticks and not for those skipped.
  if (mode != 1) set_word_at(memory, record + rec::kClockTarget, word_at(memory, kTickCounter));
}

// Sends the line from the last position to the present one through the zone query, then tests the
// same line against the object list. It relies on apply_frame having already shifted the position
// history, so kPreviousPosition holds the present frame here.
void VideoKit::rerun_collision(std::uint32_t record, std::uint32_t skater) {
  auto& memory = bridge.memory;
  std::uint32_t older[3], current[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    // The history is kept in units of 4096, so it is scaled back to world coordinates.
    older[axis] = word_at(memory, record + rec::kOlderPosition + 4 * axis) << 12;
    current[axis] = word_at(memory, record + rec::kPreviousPosition + 4 * axis) << 12;
  }
  // The first frame after a set-up has no motion to re-run.
  if (word_at(memory, record + rec::kOlderPosition) == 0 && word_at(memory, record + rec::kOlderPosition + 4) == 0 &&
      word_at(memory, record + rec::kOlderPosition + 8) == 0) {
    return;
  }
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    set_word_at(memory, kLineRecord + 4 * axis, older[axis]);
    set_word_at(memory, kLineRecord + 12 + 4 * axis, current[axis]);
  }
  bridge.engine(kInitCollisionQuery, {kLineRecord});
  set_byte_at(memory, kLineReady, 1);

  // Owner 0 gives 1 and owner 1 gives 2, a separate bit for each.
  const std::uint32_t mask = word_at(memory, skater + sk::kOwner) + 1;
  bridge.engine(kResetCollisionFlags, {mask});
  // The skater is named only for the length of the broadphase call and cleared straight after.
  set_word_at(memory, kQueryingSkater, skater);
  bridge.engine(kZoneBroadphase, {kLineRecord, 1});
  set_word_at(memory, kQueryingSkater, 0);
  bridge.engine(kResetExecutedFlags, {mask});

  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    set_word_at(memory, kSphereStart + 4 * axis, older[axis]);
    set_word_at(memory, kSphereEnd + 4 * axis, current[axis]);
    set_word_at(memory, kSphereOut + 4 * axis, 0);
  }
  const std::uint32_t object = bridge.engine_value(
      kLineToSphere, {kSphereStart, kSphereEnd, kSphereOut, word_at(memory, kSphereList), 0, 0x1000});
  // A zero result means there is no object to call.
  if (object != 0) bridge.virtual_call(object, 2);
}

}  // namespace plankrun::runtime::videokit
