// The silent audio table keeps time on the game's virtual clock: voices end
// when their sound would have, loops wrap, paused voices hold their place.

#include <gtest/gtest.h>

#include "kitdll/audio/silent_audio.h"
#include "kitdll/clock/frame_clock.h"

namespace plankrun::kitdll {
namespace {

// A 22050 Hz mono 16-bit sound of 44100 bytes: one second at its own rate.
std::uint32_t one_second_sound() {
  const PnHalSoundDesc desc{{22050, 1, 16}, nullptr, 44100};
  return kSilent.sound_create(&desc);
}

std::uint32_t play(std::uint32_t sound, std::uint8_t flags, std::uint32_t frequency = 0, std::uint32_t at = 0) {
  const PnHalVoiceParams params{0, 0, frequency, flags};
  return kSilent.voice_play(sound, &params, at);
}

TEST(SilentAudio, AOneShotPlaysForOneSecondOfGameClock) {
  const std::uint32_t sound = one_second_sound();
  EXPECT_NE(sound, 0u);
  const std::uint32_t voice = play(sound, 0);
  EXPECT_NE(voice, 0u);
  standalone_advance_clock(500000);
  EXPECT_EQ(kSilent.voice_position(voice), 22050u);
  EXPECT_EQ(kSilent.voice_playing(voice), 1);
  standalone_advance_clock(500000);
  EXPECT_EQ(kSilent.voice_playing(voice), 0);
  EXPECT_EQ(kSilent.voice_position(voice), 44100u);
  standalone_advance_clock(1000000);
  EXPECT_EQ(kSilent.voice_position(voice), 44100u);

  // Twice the rate ends in half the time.
  const std::uint32_t fast = play(sound, 0, 44100);
  standalone_advance_clock(499990);
  EXPECT_EQ(kSilent.voice_playing(fast), 1);
  EXPECT_EQ(kSilent.voice_position(fast), 44099u);
  standalone_advance_clock(20);
  EXPECT_EQ(kSilent.voice_playing(fast), 0);
}

TEST(SilentAudio, ALoopWrapsAndNeverStops) {
  const std::uint32_t voice = play(one_second_sound(), PN_VOICE_LOOP, 0, 40000);
  standalone_advance_clock(250000);  // 11025 bytes on from 40000
  EXPECT_EQ(kSilent.voice_position(voice), 6925u);
  standalone_advance_clock(10 * 1000000);
  EXPECT_EQ(kSilent.voice_playing(voice), 1);
  EXPECT_EQ(kSilent.voice_position(voice), 6925u);
  kSilent.voice_stop(voice);
  EXPECT_EQ(kSilent.voice_playing(voice), 0);
}

TEST(SilentAudio, APausedVoiceResumesWhereItWas) {
  const std::uint32_t voice = play(one_second_sound(), 0);
  standalone_advance_clock(250000);
  kSilent.voice_pause(voice, 1);
  standalone_advance_clock(1000000);
  EXPECT_EQ(kSilent.voice_playing(voice), 1);  // paused counts as playing
  EXPECT_EQ(kSilent.voice_position(voice), 11025u);
  kSilent.voice_pause(voice, 0);
  standalone_advance_clock(250000);
  EXPECT_EQ(kSilent.voice_position(voice), 22050u);

  kSilent.voice_set_position(voice, 100);
  standalone_advance_clock(1000);
  EXPECT_EQ(kSilent.voice_position(voice), 144u);
  const PnHalVoiceParams twice{0, 0, 44100, 0};
  kSilent.voice_update(voice, &twice);  // the position so far at the old rate, then the new
  standalone_advance_clock(1000);
  EXPECT_EQ(kSilent.voice_position(voice), 232u);
}

TEST(SilentAudio, StreamsAcceptEverythingAndHoldNothing) {
  EXPECT_STREQ(kSilent.name, "silent");
  EXPECT_EQ(kSilent.init(), 1);
  const PnHalPcmFormat format{44100, 2, 16};
  EXPECT_EQ(kSilent.stream_open(&format), 0u);
  EXPECT_EQ(kSilent.stream_write(0, "abcd", 4), 4u);
  EXPECT_EQ(kSilent.stream_queued(0), 0u);
  EXPECT_EQ(kSilent.voice_playing(0), 0);         // 0 names no voice
  EXPECT_EQ(kSilent.voice_position(123456), 0u);  // nor does an id never handed out
}

}  // namespace
}  // namespace plankrun::kitdll
