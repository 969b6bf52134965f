// The replay streams over a level: their buffers allocated and freed, each
// configured for recording or playing, stopped and rewound; the start of a
// replay loaded from the card, the animations its playback needs, and the
// body-state clear.

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kBoardOn = 0x46C630;
constexpr std::uint32_t kFrontReplayPlaying = 0x452DE0;
constexpr std::uint32_t kCopyLoadedFileName = 0x47B7D0;
constexpr std::uint32_t kLoadValidatedStream = 0x47B400;
constexpr std::uint32_t kResetExtraAnimations = 0x492B60;
constexpr std::uint32_t kIsKnownAnimation = 0x492C70;
constexpr std::uint32_t kRegisterAnimation = 0x492BA0;
constexpr std::uint32_t kLoadedFileName = 0x7FF01400;
constexpr std::uint32_t kAnimationIds = 300;
constexpr std::uint32_t kFailedLoadEnd = 9;
// As last_frame this leaves the frames-left count at the record's whole frame count.
constexpr std::uint32_t kEndless = 0x7FFFFFFF;
// stop_stream parks the stream pointer on this marker; rewind_stream and configure_stream_state
// put the stream start back.
constexpr std::uint32_t kStopped = 0xDEADBEEF;

constexpr std::uint32_t kNoFirstBuffer = 0x548308;
constexpr std::uint32_t kNoOtherBuffer = 0x5482F4;
constexpr std::uint32_t kNoSkater = 0x54833C;
constexpr std::uint32_t kNoState = 0x54832C;
constexpr std::uint32_t kNoBufferToClear = 0x548314;
constexpr std::uint32_t kNotReplaying = 0x5484D4;
constexpr std::uint32_t kNoOtherStream = 0x5484C0;
constexpr std::uint32_t kPlayersNotStarted = 0x5484E4;

}  // namespace

// Gives the first record a buffer, and the other record one only when the player count is 2.
void VideoKit::allocate_stream_buffers() {
  auto& memory = bridge.memory;
  const auto allocate = [&] {
    bridge.services.note("alloc", {kBufferBytes, 1, 1, 0}, {});
    return bridge.services.value("alloc", 0);
  };
  const std::uint32_t first = allocate();
  set_word_at(memory, kFirstRecord + rec::kBuffer, first);
  if (first == 0) bridge.services.assert_failed(kNoFirstBuffer);
  // This is the place of a recording's header. start_playback later points the field at the buffer
  // start, where a loaded replay has its header.
  set_word_at(memory, kFirstRecord + rec::kHeader, first + kRecordingHeader);
  set_word_at(memory, kFirstRecord + rec::kStreamStart, first + kStreamOffset);
  if (word_at(memory, kPlayerCount) == 2) {
    const std::uint32_t other = allocate();
    if (other == 0) bridge.services.assert_failed(kNoOtherBuffer);
    set_word_at(memory, kOtherRecord + rec::kStreamStart, other + kStreamOffset);
    set_word_at(memory, kOtherRecord + rec::kBuffer, other);
    set_word_at(memory, kOtherRecord + rec::kHeader, other + kRecordingHeader);
  } else {
    // Zeros mark the second stream as absent: free_stream_buffers skips it and start_playback
    // asserts when a replay needs it.
    set_word_at(memory, kOtherRecord + rec::kStreamStart, 0);
    set_word_at(memory, kOtherRecord + rec::kBuffer, 0);
    set_word_at(memory, kOtherRecord + rec::kHeader, 0);
  }
}

// Clearing both pointers afterwards makes a second call free nothing. The header and stream start
// fields keep their old addresses, so they must not be used until allocate_stream_buffers has run
// again.
void VideoKit::free_stream_buffers() {
  auto& memory = bridge.memory;
  for (const std::uint32_t record : {kFirstRecord, kOtherRecord}) {
    const std::uint32_t buffer = word_at(memory, record + rec::kBuffer);
    if (buffer != 0) bridge.services.note("mem_delete", {buffer}, {});
  }
  set_word_at(memory, kFirstRecord + rec::kBuffer, 0);
  set_word_at(memory, kOtherRecord + rec::kBuffer, 0);
}

void VideoKit::clear_playback_state() {
  set_word_at(bridge.memory, kFirstRecord + rec::kState, 0);
  set_word_at(bridge.memory, kOtherRecord + rec::kState, 0);
}

// Puts the skater's record at the start of its stream, for recording or for playing. Recording
// empties the buffer and the frame count, while playing keeps both and takes its length from that
// count or from the frame range. The buffer must have been allocated first.
void VideoKit::configure_stream_state(std::uint32_t skater, std::uint32_t state, std::int32_t first_frame,
                                      std::int32_t last_frame) {
  auto& memory = bridge.memory;
  if (skater == 0) bridge.services.assert_failed(kNoSkater);
  if (state == 0) bridge.services.assert_failed(kNoState);
  set_word_at(memory, kOpenHighlight, 0);
  reset_sound_queue();
  reset_splats();
  reset_trick_objects();

  const std::uint32_t record = record_of(skater);
  set_word_at(memory, record + rec::kState, state);
  if (state == kStateRecording) {
    set_word_at(memory, record + rec::kFrameCount, 0);
    // A recording starts with all 32 bits of the accumulator free; the playing branch below sets
    // 0, as rewind_stream does.
    set_word_at(memory, record + rec::kFreeBits, 32);
    for (std::uint32_t i = 0; i < rec::kHighlightCount; ++i) {
      set_word_at(memory, record + rec::kHighlights + rec::kHighlightBytes * i + 4, 0);
    }
    set_word_at(memory, record + rec::kHighlight, 0);
    const std::uint32_t buffer = word_at(memory, record + rec::kBuffer);
    if (buffer == 0) {
      // Without a buffer there is nothing to clear and nowhere to put the header.
      bridge.services.assert_failed(kNoBufferToClear);
    } else {
      // The clear must come before write_header, because the header lies inside this buffer at
      // +512 and would be wiped.
      memory.write(buffer, std::vector<std::uint8_t>(kBufferBytes, 0));
      write_header(word_at(memory, record + rec::kHeader), word_at(memory, skater + sk::kOwner));
    }
  } else {
    set_word_at(memory, record + rec::kFreeBits, 0);
  }

  set_word_at(memory, record + rec::kPointer, word_at(memory, record + rec::kStreamStart));
  set_word_at(memory, record + rec::kCameraPoint, 0xFFFFFFFF);
  set_word_at(memory, record + rec::kLeftOutPoint, 0xFFFFFFFF);
  set_word_at(memory, record + rec::kAccumulator, 0);
  // Taken after the recording branch has zeroed the frame count, so a new recording begins with 0
  // and a replay with its full length.
  set_word_at(memory, record + rec::kFramesLeft, word_at(memory, record + rec::kFrameCount));
  set_word_at(memory, record + rec::kPreviousPoint, 0xFFFFFFFE);
  set_word_at(memory, record + rec::kLastSwitch, 0);
  set_word_at(memory, record + rec::kBlockedChecks, 0);
  if (static_cast<std::uint32_t>(last_frame) != kEndless) {
    // Both ends count: frames 10 to 19 give 10. The range sets only how many frames are left; the
    // pointer stays at the stream start whatever first_frame is.
    set_word_at(memory, record + rec::kFramesLeft, static_cast<std::uint32_t>(last_frame - first_frame + 1));
  }

  for (const std::uint32_t field : {rec::kPreviousPosition, rec::kOlderPosition}) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) set_word_at(memory, record + field + 4 * axis, 0);
  }
  for (const std::uint32_t field : {rec::kAngles, rec::kPreviousAngles}) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) set_half_at(memory, record + field + 2 * axis, 0);
  }
  for (const std::uint32_t field : {rec::kLastState, rec::kLastAnimation, rec::kLastAnimationFrame, rec::kFlipBase}) {
    set_word_at(memory, record + field, 0);
  }
  // Both clock fields begin at the current tick, so no earlier time is carried over.
  set_word_at(memory, record + rec::kLastClock, word_at(memory, kTickCounter));
  set_word_at(memory, record + rec::kClockTarget, word_at(memory, kTickCounter));
  set_word_at(memory, record + rec::kPaused, 0);

  set_half_at(memory, skater + sk::kAnimation, 0);
  set_half_at(memory, skater + sk::kAnimationFrame, 0);
  set_word_at(memory, skater + sk::kFlipAngle, 0);
  bridge.engine(kBoardOn, {skater});
}

void VideoKit::stop_stream(std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (skater == 0) bridge.services.assert_failed(kNoSkater);
  const std::uint32_t record = record_of(skater);
  set_word_at(memory, record + rec::kState, 0);
  set_word_at(memory, record + rec::kPointer, kStopped);
  set_word_at(memory, record + rec::kFreeBits, 0);
}

// Takes the stream back to its first word. The state is not touched: after stop_stream the record
// stays idle until configure_stream_state sets it.
void VideoKit::rewind_stream(std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (skater == 0) bridge.services.assert_failed(kNoSkater);
  const std::uint32_t record = record_of(skater);
  set_word_at(memory, record + rec::kPointer, word_at(memory, record + rec::kStreamStart));
  set_word_at(memory, record + rec::kFreeBits, 0);
  set_word_at(memory, record + rec::kFramesLeft, word_at(memory, record + rec::kFrameCount));
}

std::uint32_t VideoKit::is_playing() {
  return word_at(bridge.memory, kFirstRecord + rec::kState) == kStatePlaying ? 1 : 0;
}

// Loads a saved replay into the stream buffers and copies its header's values into the replay
// globals and the records. Returns 1 when the load fails and 0 on success. The stream buffers must
// exist and the replay header must hold a positive player count.
std::uint32_t VideoKit::start_playback() {
  auto& memory = bridge.memory;
  if (bridge.engine_value(kFrontReplayPlaying) == 0) bridge.services.assert_failed(kNotReplaying);
  if (short_at(memory, kReplayPlayers) > 1 && word_at(memory, kOtherRecord + rec::kBuffer) == 0) {
    bridge.services.assert_failed(kNoOtherStream);
  }
  bridge.engine(kCopyLoadedFileName, {kLoadedFileName});
  const std::uint32_t loaded = bridge.engine_value(
      kLoadValidatedStream,
      {word_at(memory, kFirstRecord + rec::kBuffer), word_at(memory, kOtherRecord + rec::kBuffer), kLoadedFileName});
  if (loaded == 0) {
    set_word_at(memory, kLevelEnd, kFailedLoadEnd);
    return 1;
  }

  const std::uint32_t first = word_at(memory, kFirstRecord + rec::kBuffer);
  set_word_at(memory, kFirstRecord + rec::kHeader, first);
  set_half_at(memory, kReplayHeader + hdr::kLevel, half_at(memory, first + hdr::kLevel));
  set_half_at(memory, kReplayHeader + hdr::kMode, half_at(memory, first + hdr::kMode));
  for (std::uint32_t i = 0; i < 4; ++i) {
    set_word_at(memory, kReplayHeader + hdr::kColours0 + 4 * i, word_at(memory, first + hdr::kColours0 + 4 * i));
  }
  const auto take_counts = [&](std::uint32_t record, std::uint32_t header) {
    set_word_at(memory, record + rec::kFrameCount, word_at(memory, header + hdr::kFrames));
    // Five entries of 8 bytes make 40, which fills the header from +4 up to the player count at
    // +44.
    memory.copy(record + rec::kHighlights, header + hdr::kHighlights, rec::kHighlightCount * rec::kHighlightBytes);
  };
  take_counts(kFirstRecord, first);
  if (short_at(memory, kReplayPlayers) == 2) take_counts(kOtherRecord, word_at(memory, kOtherRecord + rec::kBuffer));

  set_word_at(memory, kReplayRequest, 0xFFFFFFFF);
  // Negating the count marks the replay as started: 2 becomes -2, which register_animations
  // expects. It must come after the test for two players above, which needs the positive count.
  set_half_at(memory, kReplayPlayers, static_cast<std::uint16_t>(-short_at(memory, kReplayPlayers)));
  return 0;
}

void VideoKit::register_animations() {
  auto& memory = bridge.memory;
  bridge.engine(kResetExtraAnimations);
  // Read unsigned, only 0xFFFE and 0xFFFF pass, which are -2 and -1; zero, a positive count or -3
  // fails the check.
  if (half_at(memory, kReplayPlayers) <= 0xFFFD) bridge.services.assert_failed(kPlayersNotStarted);
  const std::int32_t passes = -short_at(memory, kReplayPlayers);
  for (std::int32_t pass = 0; pass < passes; ++pass) {
    for (std::uint32_t id = 0; id < kAnimationIds; ++id) {
      if (bridge.engine_value(kIsKnownAnimation, {id}) == 0) bridge.engine(kRegisterAnimation, {id});
    }
  }
}

// Zeroes three position vectors of three words in both records, even when only one player's stream
// exists.
void VideoKit::clear_body_state() {
  auto& memory = bridge.memory;
  for (const std::uint32_t record : {kFirstRecord, kOtherRecord}) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      set_word_at(memory, record + rec::kPointPosition + 4 * axis, 0);
      set_word_at(memory, record + rec::kPreviousPosition + 4 * axis, 0);
      set_word_at(memory, record + rec::kOlderPosition + 4 * axis, 0);
    }
  }
}

}  // namespace plankrun::runtime::videokit
