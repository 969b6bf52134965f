// Playing a replay: each playing skater's next frame in place of the physics,
// the effects the recording does not carry, the step to the next highlight or
// to the front end's replay screen at a stream's end; fast-forwarding both
// streams; and the pause and frame stepping the player controls.

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kCameraTrigger = 0x411FC0;
constexpr std::uint32_t kSetSparkTrajectory = 0x406070;
constexpr std::uint32_t kSetSparkCone = 0x406090;
constexpr std::uint32_t kBitNew = 0x403D30;
constexpr std::uint32_t kLineBitConstruct = 0x40B060;
constexpr std::uint32_t kProbeGround = 0x46D7A0;
constexpr std::uint32_t kFadeLightColour = 0x46D040;
constexpr std::uint32_t kHandleBounce = 0x4A12D0;
constexpr std::uint32_t kHandleWater = 0x46E080;
constexpr std::uint32_t kSwitchOnVideoScreen = 0x44E9C0;
constexpr std::uint32_t kClearInputFlags = 0x480FD0;
constexpr std::uint32_t kQuickAi = 0x481110;
constexpr std::uint32_t kObjectAi = 0x480FF0;

// Sparks of a grind replayed: the trajectory angles, the cone and the velocity.
constexpr std::uint32_t kSparkAngles = 0x7FF01640;
constexpr std::uint32_t kSparkCone = 0x7FF01650;
constexpr std::uint32_t kSparkVelocity = 0x7FF01660;
constexpr std::uint32_t kEffectsBusy = 0x5244CC;
constexpr std::uint32_t kBitCount = 0x55F72C;
constexpr std::uint32_t kMostBits = 249;
constexpr std::uint32_t kSparks = 9;
constexpr std::uint32_t kSparkBitBytes = 108;
constexpr std::uint32_t kGrindState = 4;

// The object lists the fast-forward runs.
constexpr std::uint32_t kObjectList = 0x55F6BC;
constexpr std::uint32_t kQuickList = 0x56AF40;

// Pads: two 364-byte records of 16-byte button states (held +0, trigger +1).
constexpr std::uint32_t kPads = 0x56AFF8;
constexpr std::uint32_t kPadBytes = 364;
constexpr std::uint32_t kButtonBytes = 16;

constexpr std::uint32_t kNoSkaterAssert = 0x54833C;
constexpr std::uint32_t kStreamEndLog = 0x5484A0;

bool grind_animation(std::uint32_t animation) {
  switch (animation) {
    case 40: case 41: case 42: case 57: case 58: case 65: case 66: case 68: case 71: case 72: case 139: case 140:
      return true;
    default:
      return false;
  }
}

// True for front-end status 20 to 22, during which the end of a stream and the stepping controls
// are left alone.
bool front_end_holds(const flat_memory::RetailMemory& memory) {
  const std::uint32_t status = word_at(memory, kFrontStatus);
  return status >= 20 && status <= 22;
}

// Address of a button's state: button 2 of pad 1 lies 364 + 32 = 396 bytes past kPads.
std::uint32_t button(std::uint32_t pad, std::uint32_t index) { return kPads + kPadBytes * pad + kButtonBytes * index; }

}  // namespace

// Applies one recorded frame in timed mode and then adds the effects. When no frames are left the
// call handles the end of the stream instead, and no frame is applied.
void VideoKit::playback(std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (skater == 0) bridge.services.assert_failed(kNoSkaterAssert);
  bridge.engine(kCameraTrigger, {skater});
  const std::uint32_t record = record_of(skater);
  if (word_at(memory, record + rec::kFramesLeft) == 0) {
    end_of_stream(record, skater);
    return;
  }
  apply_frame(skater, 1);
  replay_effects(record, skater);
}

// Must follow apply_frame, because it works from the position, state, animation and angles that
// call has just decoded.
void VideoKit::replay_effects(std::uint32_t record, std::uint32_t skater) {
  auto& memory = bridge.memory;
  // Sparks need the grind state, a grind animation and a bit count no higher than 249. The count
  // is tested once for the whole batch.
  if (word_at(memory, skater + sk::kPhysicsState) == kGrindState && grind_animation(half_at(memory, skater + sk::kAnimation)) &&
      word_at(memory, kBitCount) <= kMostBits) {
    memory.copy(kSparkAngles, record + rec::kAngles, 6);
    bridge.engine(kSetSparkTrajectory, {kSparkAngles});
    set_half_at(memory, kSparkCone, 450);
    set_half_at(memory, kSparkCone + 2, 900);
    set_half_at(memory, kSparkCone + 4, 0);
    bridge.engine(kSetSparkCone, {kSparkCone});
    // Held at 0 while the sparks are made and set to 1 afterwards.
    set_word_at(memory, kEffectsBusy, 0);
    set_word_at(memory, kSparkVelocity, 0);
    set_word_at(memory, kSparkVelocity + 4, 102400);
    set_word_at(memory, kSparkVelocity + 8, 0);
    for (std::uint32_t i = 0; i < kSparks; ++i) {
      const std::uint32_t bit = bridge.engine_value(kBitNew, {kSparkBitBytes});
      // A spark whose allocation returns 0 is skipped and the loop goes on. The fourth argument is
      // -40 as a signed number.
      if (bit != 0) bridge.engine(kLineBitConstruct, {bit, skater, kSparkVelocity, 0xFFFFFFD8u, 0x1000, 5});
    }
    set_word_at(memory, kEffectsBusy, 1);
  }

  const std::int32_t y = int_at(memory, skater + sk::kPosition + 4);
  const std::int32_t difference =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(y) - word_at(memory, skater + sk::kProbedHeight));
  // The ground is probed again only when the state is not 0 or the height has moved by more than
  // 64 since the last probe: a change of 64 does not probe, 65 does. Otherwise only the X and Z of
  // the receiving point follow the skater.
  if (word_at(memory, skater + sk::kPhysicsState) != 0 || difference > 64 || difference < -64) {
    set_word_at(memory, skater + sk::kProbedHeight, static_cast<std::uint32_t>(y));
    bridge.engine(kProbeGround, {skater});
  } else {
    set_word_at(memory, skater + sk::kReceiveX, word_at(memory, skater + sk::kPosition));
    set_word_at(memory, skater + sk::kReceiveZ, word_at(memory, skater + sk::kPosition + 8));
  }
  bridge.engine(kFadeLightColour, {skater});
  // The same test as in rerun_collision: an all-zero older position means there is no motion yet,
  // so no bounce is handled.
  if (word_at(memory, record + rec::kOlderPosition) != 0 || word_at(memory, record + rec::kOlderPosition + 4) != 0 ||
      word_at(memory, record + rec::kOlderPosition + 8) != 0) {
    bridge.engine(kHandleBounce, {skater});
  }
  bridge.engine(kHandleWater, {skater});
}

// Moves on to the next highlight if there is one. Failing that, it resets the skater's input and
// brings up the video screen, unless the front end holds.
void VideoKit::end_of_stream(std::uint32_t record, std::uint32_t skater) {
  auto& memory = bridge.memory;
  bridge.log_line(kStreamEndLog);
  const std::uint32_t highlight = word_at(memory, record + rec::kHighlight);
  // The highlight number counts from 1, so used as an index it points at the entry after the
  // present one. Number 5 has no successor, and 0 takes no part.
  if (highlight >= 1 && highlight <= 4) {
    const std::uint32_t next = record + rec::kHighlights + rec::kHighlightBytes * highlight;
    // A weight of 0 marks the end of the list that prepare_highlights packed.
    if (word_at(memory, next + 4) != 0) {
      set_word_at(memory, record + rec::kFramesLeft, static_cast<std::uint32_t>(short_at(memory, next + 2) - short_at(memory, next) + 1));
      set_word_at(memory, kReplayRequest, word_at(memory, kReplayRequest) + 1);
      set_word_at(memory, record + rec::kHighlight, highlight + 1);
      advance_highlight();
      return;
    }
  }
  if (front_end_holds(memory)) return;
  reset_skater_input(skater);
  // With two players only the first player's stream brings the screen up, so it is not switched on
  // once for each.
  if (word_at(memory, kPlayerCount) == 1 || skater == word_at(memory, kFirstPlayer)) bridge.engine(kSwitchOnVideoScreen);
}

// Runs frames through without waiting or rebuilding the matrix. Both skaters advance in the same
// pass, which keeps their streams level, and the object lists run after them in each pass. A count
// of zero or less does nothing.
void VideoKit::advance_frames(std::int32_t frames) {
  auto& memory = bridge.memory;
  const std::uint32_t first = word_at(memory, kFirstPlayer);
  const std::uint32_t second = word_at(memory, kSecondPlayer);
  set_word_at(memory, kFastForward, 1);
  for (std::int32_t i = 0; i < frames; ++i) {
    bridge.engine(kClearInputFlags, {word_at(memory, kObjectList)});
    bridge.engine(kClearInputFlags, {word_at(memory, kQuickList)});
    // Any mode other than 1 also moves the clock target up to the present tick.
    apply_frame(first, -1);
    if (second != 0) apply_frame(second, -1);
    bridge.engine(kQuickAi, {kQuickList});
    bridge.engine(kObjectAi, {kObjectList});
  }
  set_word_at(memory, kFastForward, 0);
}

// Skips the frames before the highlight numbered by kReplayRequest. Entries are read from the
// first record, and both streams are advanced by the same amount.
void VideoKit::advance_highlight() {
  auto& memory = bridge.memory;
  const auto n = static_cast<std::int32_t>(word_at(memory, kReplayRequest));
  // Only a highlight number of 1 or more names entries to skip between.
  if (n <= 0) return;
  const std::uint32_t entries = kFirstRecord + rec::kHighlights;
  if (n == 1) {
    const std::int32_t start = short_at(memory, entries);
    // A start of 50 skips 49 frames. A start of 0 gives -1, for which advance_frames runs no
    // passes.
    if (start != 1) advance_frames(start - 1);
    return;
  }
  const auto index = static_cast<std::uint32_t>(n);
  const std::int32_t start = short_at(memory, entries + rec::kHighlightBytes * (index - 1));
  const std::int32_t end = short_at(memory, entries + rec::kHighlightBytes * (index - 2) + 2);
  // The skip is measured from the end of the entry before: an end of 180 and a start of 300 skip
  // 118 frames.
  advance_frames(start - end - 2);
}

// Only the first record is consulted, and its pause flag counts only while that record is playing.
std::uint32_t VideoKit::is_paused() {
  const auto& memory = bridge.memory;
  return word_at(memory, kFirstRecord + rec::kState) == kStatePlaying && word_at(memory, kFirstRecord + rec::kPaused) != 0
             ? 1
             : 0;
}

// Works by holding kGameplayPause at 1 and dropping it to 0 for the single calls that should let
// the game advance.
void VideoKit::handle_stepping() {
  auto& memory = bridge.memory;
  if (byte_at(memory, kReplayPausedByte) != 0) {
    // The front end's replay pause is up: any of these presses answers it.
    static constexpr std::uint32_t kAnswers[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 15};
    for (std::uint32_t pad = 0; pad < 2; ++pad) {
      for (const std::uint32_t b : kAnswers) {
        if (byte_at(memory, button(pad, b) + 1) != 0) {
          // Any listed press is passed on as a trigger of button 3 on the same pad. One is enough,
          // so the search stops, but the other pad is still looked at.
          set_byte_at(memory, button(pad, 3) + 1, 1);
          break;
        }
      }
    }
    return;
  }
  if (word_at(memory, kFirstRecord + rec::kState) != kStatePlaying || front_end_holds(memory)) return;

  const bool two_players = word_at(memory, kPlayerCount) == 2;
  const auto pressed = [&](std::uint32_t b, std::uint32_t field) {
    // The field picks held (0) or trigger (1). The second pad counts only in a two-player game.
    return byte_at(memory, button(0, b) + field) != 0 || (two_players && byte_at(memory, button(1, b) + field) != 0);
  };
  const std::uint32_t paused_flag = kFirstRecord + rec::kPaused;
  if (pressed(1, 1)) {
    // The trigger is cleared on both pads, so the same press cannot toggle the pause twice.
    set_byte_at(memory, button(0, 1) + 1, 0);
    set_byte_at(memory, button(1, 1) + 1, 0);
    const std::uint32_t paused = word_at(memory, paused_flag) == 0 ? 1 : 0;
    set_word_at(memory, paused_flag, paused);
    set_word_at(memory, kGameplayPause, paused);
    // On release gameplay is already running again, so the stepping below must not set the pause
    // back.
    if (paused == 0) return;
  } else if (word_at(memory, paused_flag) == 0) {
    return;
  }

  // Puts the pause back after a call that let a step through.
  set_word_at(memory, kGameplayPause, 1);
  const std::uint32_t counter = word_at(memory, kStepCounter);
  // A step is let through when the counter is 0, and the counter is then loaded with the period. A
  // period of 6 therefore runs one call in seven, and a period of 1 every second call.
  const auto step = [&](std::uint32_t period) {
    if (counter != 0) {
      set_word_at(memory, kStepCounter, counter - 1);
    } else {
      set_word_at(memory, kStepCounter, period);
      set_word_at(memory, kGameplayPause, 0);
    }
  };
  // Button 2 wins if both are held.
  if (pressed(2, 0)) {
    step(6);
  } else if (pressed(0, 0)) {
    step(1);
  } else {
    // With neither button held the counter is cleared, so the next press steps at once.
    set_word_at(memory, kStepCounter, 0);
  }
}

}  // namespace plankrun::runtime::videokit
