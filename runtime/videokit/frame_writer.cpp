// Writing one replay frame per skater per game frame: the traffic cars, the
// position as a second-difference residual, the orientation as 12-bit angle
// deltas, physics state, animation, flag, flip, ticks and the frame's events;
// residuals and deltas in width classes chosen per frame from the retail
// tables. A stream stops itself before a frame could overrun its area.

#include <algorithm>

#include "runtime/videokit/frame_coding.h"
#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kMatrixAngles = 0x4657C0;

constexpr std::uint32_t kNoSkaterAssert = 0x54833C;
constexpr std::uint32_t kNoStreamAssert = 0x54834C;
constexpr std::uint32_t kPositionWideAssert = 0x54842C;
constexpr std::uint32_t kStateAssert = 0x548404;
constexpr std::uint32_t kAnimationAssert = 0x5483F4;
constexpr std::uint32_t kAnimationFrameAssert = 0x5483E4;
constexpr std::uint32_t kFlipWideAssert = 0x5483D0;
constexpr std::uint32_t kStreamFullLog = 0x548444;

}  // namespace

// Returns the first class wide enough, so the widths must rise through the table for that to be
// the narrowest fit. The last class is returned without being compared, which leaves callers to
// notice a value too wide even for it.
std::uint32_t VideoKit::choose_class(std::uint32_t widths, std::uint32_t needed) const {
  for (std::uint32_t i = 0; i + 1 < frame::kClasses; ++i) {
    if (int_at(bridge.memory, widths + 4 * i) >= static_cast<std::int32_t>(needed)) return i;
  }
  return frame::kClasses - 1;
}

// Writes the class code and returns the matching width, so the caller can write its values
// straight after. One code covers a whole group, such as the three position residuals.
std::int32_t VideoKit::write_class(std::uint32_t record, std::uint32_t widths, std::uint32_t chosen) {
  auto& memory = bridge.memory;
  write_bits(record, word_at(memory, frame::kClassCodes + 4 * chosen), int_at(memory, frame::kCodeLengths + 4 * chosen));
  return int_at(memory, widths + 4 * chosen);
}

// Checks the skater and the stream's buffer before write_frame, which tests only for room.
void VideoKit::write_frame_checked(std::uint32_t skater) {
  if (skater == 0) bridge.services.assert_failed(kNoSkaterAssert);
  // A stream without a buffer has nowhere to take the frame: it would be
  // written from guest address 0.
  if (word_at(bridge.memory, record_of(skater) + rec::kStreamStart) == 0) {
    bridge.services.assert_failed(kNoStreamAssert);
    return;
  }
  write_frame(skater);
}

// Packs one frame in the field order apply_frame reads back. Each prediction kept in the record
// must be updated here exactly as the reader updates it, because a single difference would carry
// into all later frames of the stream.
void VideoKit::write_frame(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const std::uint32_t tick = word_at(memory, kTickCounter);
  const std::uint32_t record = record_of(skater);
  // Room is checked once, before the first bit, so a frame is written whole or not at all. The
  // frame count is raised only after this test and therefore counts written frames.
  if (word_at(memory, record + rec::kPointer) + frame::kFrameRoom >= word_at(memory, record + rec::kStreamStart) + kStreamArea) {
    bridge.log_line(kStreamFullLog);
    reset_skater_input(skater);
    return;
  }
  set_word_at(memory, record + rec::kFrameCount, word_at(memory, record + rec::kFrameCount) + 1);

  for (std::uint32_t k = 0; k < rec::kCars; ++k) {
    const std::uint32_t position = record + rec::kCarPositions + 16 * k;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      // The arithmetic shift keeps the sign, and the low 12 bits are lost. A car takes 3 * 20 + 3
      // * 16 = 108 bits, with no width class.
      write_bits(record, static_cast<std::uint32_t>(int_at(memory, position + 4 * axis) >> 12), frame::kCarCoordinateBits);
    }
    const std::uint32_t angles = record + rec::kCarAngles + 8 * k;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      write_bits(record, static_cast<std::uint32_t>(short_at(memory, angles + 2 * axis)), frame::kCarAngleBits);
    }
  }

  // Position: what the last two frames' motion does not predict.
  std::int32_t residuals[3];
  std::uint32_t needed = 0;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::uint32_t unit = static_cast<std::uint32_t>(int_at(memory, skater + sk::kPosition + 4 * axis) >> 12);
    const std::uint32_t previous = word_at(memory, record + rec::kPreviousPosition + 4 * axis);
    const std::uint32_t older = word_at(memory, record + rec::kOlderPosition + 4 * axis);
    // With older 100, previous 110 and a present unit of 121 the residual is 121 - 220 + 100 = 1.
    // Steady motion gives 0, so the residual is small unless the speed changes.
    residuals[axis] = static_cast<std::int32_t>(unit - 2 * previous + older);
    set_word_at(memory, record + rec::kOlderPosition + 4 * axis, previous);
    set_word_at(memory, record + rec::kPreviousPosition + 4 * axis, unit);
    // The widest of the three residuals sets the width for all of them, since they share one class
    // code.
    needed = std::max(needed, bits_needed(residuals[axis]));
  }
  // choose_class falls back to the last class without a comparison, so a residual that does not
  // fit even there is caught here.
  if (static_cast<std::int32_t>(needed) > int_at(memory, frame::kPositionWidths + 4 * (frame::kClasses - 1))) {
    bridge.services.assert_failed(kPositionWideAssert);
  }
  const std::int32_t position_width =
      write_class(record, frame::kPositionWidths, choose_class(frame::kPositionWidths, needed));
  for (const std::int32_t r : residuals) write_bits(record, static_cast<std::uint32_t>(r), position_width);

  // Orientation: 12-bit angles, each coded as its turn since the last frame.
  matrix_to_angles(skater + sk::kMatrix, record + rec::kAngles);
  std::int32_t deltas[3];
  needed = 0;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    // The masked angle is stored back, so the copy kept for the next frame's delta is the same
    // 12-bit value the reader will hold.
    const std::uint32_t angle = half_at(memory, record + rec::kAngles + 2 * axis) & 0xFFFu;
    set_half_at(memory, record + rec::kAngles + 2 * axis, static_cast<std::uint16_t>(angle));
    std::int32_t d = static_cast<std::int32_t>((angle - half_at(memory, record + rec::kPreviousAngles + 2 * axis)) & 0xFFFu);
    // Takes the shorter way round. From 10 to 4090 the masked difference is 4080, which becomes
    // -16; from 4090 to 10 it is 16 and stays.
    if (d >= 0x800) d -= 0x1000;
    deltas[axis] = d;
    needed = std::max(needed, bits_needed(d));
  }
  memory.copy(record + rec::kPreviousAngles, record + rec::kAngles, 8);
  const std::int32_t angle_width = write_class(record, frame::kAngleWidths, choose_class(frame::kAngleWidths, needed));
  for (const std::int32_t d : deltas) write_bits(record, static_cast<std::uint32_t>(d), angle_width);

  // A 0 bit when the value is the last one written, else a 1 bit and the
  // value; either way it becomes the last.
  const auto write_if_changed = [&](std::uint32_t value, std::uint32_t last, std::int32_t bits) {
    if (value == word_at(memory, record + last)) {
      write_bits(record, 0, 1);
    } else {
      // The flag goes in the lowest bit because the reader takes it first: value 5 in 4 bits is
      // written as 11 in 5 bits.
      write_bits(record, 2 * value + 1, bits + 1);
    }
    set_word_at(memory, record + last, value);
  };
  const std::uint32_t state = word_at(memory, skater + sk::kPhysicsState);
  // The state gets 4 bits and the animation below gets 8, hence the limits of 16 and 256.
  if (static_cast<std::int32_t>(state) >= 16) bridge.services.assert_failed(kStateAssert);
  write_if_changed(state, rec::kLastState, 4);
  const std::uint32_t animation = half_at(memory, skater + sk::kAnimation);
  if (animation >= 256) bridge.services.assert_failed(kAnimationAssert);
  write_if_changed(animation, rec::kLastAnimation, 8);

  const std::int32_t animation_frame = short_at(memory, skater + sk::kAnimationFrame);
  if (animation_frame >= 256) bridge.services.assert_failed(kAnimationFrameAssert);
  const std::uint32_t advance =
      static_cast<std::uint32_t>(animation_frame) - word_at(memory, record + rec::kLastAnimationFrame);
  // The unsigned test also sends a step backwards to the long form. Frame 12 after 10 is written
  // as 4 in 3 bits; frame 9 after 10 wraps to a huge advance and is written whole as 19 in 9 bits.
  if (advance < 4) {
    write_bits(record, 2 * advance, 3);
  } else {
    write_bits(record, 2 * static_cast<std::uint32_t>(animation_frame) + 1, 9);
  }
  set_word_at(memory, record + rec::kLastAnimationFrame, static_cast<std::uint32_t>(animation_frame));

  write_bits(record, (word_at(memory, skater + sk::kFlags) >> 1) & 1, 1);

  if (word_at(memory, skater + sk::kFlipTurns) != 0) {
    write_bits(record, 1, 1);
    const std::uint32_t angle = word_at(memory, skater + sk::kFlipAngle);
    // The prediction is the last angle plus the last residual: base 100 and step 5 predict 105, so
    // an angle of 108 leaves 3.
    const auto residual =
        static_cast<std::int32_t>(angle - (word_at(memory, record + rec::kFlipStep) + word_at(memory, record + rec::kFlipBase)));
    // A residual of zero asks for 0 bits directly, without calling bits_needed.
    const std::uint32_t flip_needed = residual == 0 ? 0 : bits_needed(residual);
    const std::uint32_t flip_class = choose_class(frame::kFlipWidths, flip_needed);
    // For flips the last class itself counts as too wide, unlike positions, which may use it.
    if (flip_class == frame::kClasses - 1) bridge.services.assert_failed(kFlipWideAssert);
    // The class code still reaches the stream before the residual, because write_class runs as an
    // argument, ahead of the body of write_bits.
    write_bits(record, static_cast<std::uint32_t>(residual), write_class(record, frame::kFlipWidths, flip_class));
    set_word_at(memory, record + rec::kFlipBase, angle);
    set_word_at(memory, record + rec::kFlipStep, static_cast<std::uint32_t>(residual));
  } else {
    write_bits(record, 0, 1);
    // With no flip running the prediction is cleared, so the next flip starts from zero on both
    // sides.
    set_word_at(memory, record + rec::kFlipBase, 0);
    set_word_at(memory, record + rec::kFlipStep, 0);
  }

  // Ticks since the last frame; a longer gap is carried into later frames.
  const std::uint32_t last_clock = word_at(memory, record + rec::kLastClock);
  // With the last clock at 100 and the tick at 140, this frame carries 15 and the clock moves to
  // 115. A frame at tick 141 then carries 15 of the remaining 26, and one at 142 carries the last
  // 12.
  auto ticks = static_cast<std::int32_t>(tick - last_clock);
  if (ticks > frame::kMostTicks) {
    ticks = frame::kMostTicks;
    set_word_at(memory, record + rec::kLastClock, last_clock + frame::kMostTicks);
  } else {
    set_word_at(memory, record + rec::kLastClock, tick);
  }
  write_bits(record, static_cast<std::uint32_t>(ticks), 4);

  // These two fields end the frame, in the order the reader plays them.
  write_sound_field(record);
  write_events_field(record, skater);
}

// Fills three 16-bit angles at out from the matrix. The caller masks them to 12 bits.
void VideoKit::matrix_to_angles(std::uint32_t matrix, std::uint32_t out) {
  auto& memory = bridge.memory;
  // The middle halfword of each row changes sign before the angles are taken, the counterpart of
  // what apply_frame does after rebuilding the matrix. The change is made in place, in the matrix
  // passed in.
  for (const std::uint32_t entry : {2u, 8u, 14u}) {
    set_half_at(memory, matrix + entry, static_cast<std::uint16_t>(0u - half_at(memory, matrix + entry)));
  }
  bridge.engine(kMatrixAngles, {out, matrix});
  // Six bytes cover the three 16-bit angles.
  take_filled(out, 6, pcplatform::engine_service_name(kMatrixAngles));
}

void VideoKit::take_filled(std::uint32_t address, std::uint32_t size, const std::string& name) {
  core.take_filled(address, size, name);
}

}  // namespace plankrun::runtime::videokit
