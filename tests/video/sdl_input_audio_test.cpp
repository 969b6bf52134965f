// The input table on SDL's dummy video driver with virtual gamepads, and the
// audio table and its mixer arithmetic on SDL's dummy audio driver.
#include "video/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/wait_until.h"
#include "video/audio_mix.h"
#include "video/sdl_api.h"
#include "video/sdl_audio.h"
#include "video/sdl_window.h"

namespace plankrun::video {
namespace {

// Drives the input and audio tables through their own entries, with virtual pads and a device that
// makes no sound, and checks the rounding and mixing arithmetic on plain arrays. Pads reach the
// input table in three ways: found by init, reported by a direct call to the added and removed
// functions, or passed on by the event pump. Voices advance on an audio callback, so those cases
// wait for a condition and not for a fixed time. Handles for voices and streams are checked for
// reuse after a stop or close.
const PnHalInput& input = pn_hal_sdl_input;
const PnHalAudio& audio = pn_hal_sdl_audio;

// SDL starts here without audio, which leaves that to audio.init. TearDown shuts both tables down
// even if a case never started them, and the pads are detached while SDL is still running.
class SdlTables : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(pn_sdl_load(nullptr, nullptr), 1);
    ASSERT_TRUE(pn_sdl_api.SDL_Init(sdl::kInitVideo | sdl::kInitGamepad | sdl::kInitEvents));
  }
  void TearDown() override {
    input.shutdown();
    audio.shutdown();
    for (sdl::JoystickID id : pads) pn_sdl_api.SDL_DetachVirtualJoystick(id);
    pn_sdl_api.SDL_Quit();
  }
  sdl::JoystickID attach_pad() {
    const sdl::VirtualJoystickDesc desc{0, sdl::kJoystickTypeGamepad, 0, 0, 0, 6, 15, 0, 0, nullptr};
    const sdl::JoystickID id = pn_sdl_api.SDL_AttachVirtualJoystick(&desc);
    EXPECT_NE(id, 0u) << pn_sdl_api.SDL_GetError();
    // TearDown detaches whatever is listed here, so a case that detaches a pad itself has to take
    // it off the list.
    pads.push_back(id);
    return id;
  }
  PnHalInputState poll() {
    PnHalInputState state;
    EXPECT_EQ(input.poll(&state), 1);
    return state;
  }
  std::vector<sdl::JoystickID> pads;
};

TEST_F(SdlTables, PollsBeforeInitOnlyCountAndTheFirstReadyPollCarriesTheNextNumber) {
  for (std::uint32_t expected = 1; expected <= 3; ++expected) {
    const PnHalInputState state = poll();
    EXPECT_EQ(state.sequence, expected);
    EXPECT_EQ(state.pads[0].connected, 0);
  }
  const sdl::JoystickID pad = attach_pad();
  (void)pad;
  EXPECT_EQ(input.init(), 1);
  const PnHalInputState state = poll();
  // The count goes on from the three polls before init and does not start again. The pad was
  // attached before init, which finds it without an arrival event.
  EXPECT_EQ(state.sequence, 4u);
  EXPECT_EQ(state.focused, 0u) << "no window";
  EXPECT_EQ(state.pads[0].connected, 1);
}

TEST_F(SdlTables, PadsKeepTheirSlotsAndAThirdPadIsIgnored) {
  const sdl::JoystickID first = attach_pad();
  const sdl::JoystickID second = attach_pad();
  input.init();
  // The second pad is also opened here directly, only to set its virtual button and axis.
  sdl::Joystick* stick = pn_sdl_api.SDL_OpenJoystick(second);
  ASSERT_NE(stick, nullptr);
  pn_sdl_api.SDL_SetJoystickVirtualButton(stick, PN_PAD_START, true);
  pn_sdl_api.SDL_SetJoystickVirtualAxis(stick, 1, -1234);
  SDL_GameControllerUpdate();
  PnHalInputState state = poll();
  EXPECT_EQ(state.pads[0].connected, 1);
  EXPECT_EQ(state.pads[1].connected, 1);
  // The buttons are a bit mask, with the pad's button number as the bit position.
  EXPECT_EQ(state.pads[1].buttons, 1u << PN_PAD_START);
  EXPECT_EQ(state.pads[1].axes[PN_PAD_LEFT_Y], -1234);
  EXPECT_EQ(state.pads[0].buttons, 0u);

  // The first pad leaves: its slot empties, the second keeps slot 1.
  pn_hal_sdl_input_pad_removed(first);
  state = poll();
  EXPECT_EQ(state.pads[0].connected, 0);
  EXPECT_EQ(state.pads[1].buttons, 1u << PN_PAD_START);
  // The second reported again is not opened twice; a third pad goes to slot 0.
  pn_hal_sdl_input_pad_added(second);
  // Slot 0 is free at this point, so a second opening of the same pad would show up there.
  state = poll();
  EXPECT_EQ(state.pads[0].connected, 0);
  const sdl::JoystickID third = attach_pad();
  pn_hal_sdl_input_pad_added(third);
  const sdl::JoystickID fourth = attach_pad();
  pn_hal_sdl_input_pad_added(fourth);
  state = poll();
  EXPECT_EQ(state.pads[0].connected, 1);
  // The third pad has taken slot 0 and both slots are full, so the fourth finds no place.
  EXPECT_EQ(state.pads[0].buttons, 0u);
  EXPECT_EQ(input.rumble(2, 1, 1, 10), 0) << "only pads 0 and 1";
  pn_sdl_api.SDL_CloseJoystick(stick);
}

TEST_F(SdlTables, APadAttachedWhileReadyArrivesThroughTheEventPump) {
  // The handlers connect the event pump with the input table; the pad is attached after init, so
  // it has to arrive through them.
  pn_hal_sdl_set_pad_handlers(pn_hal_sdl_input_pad_added, pn_hal_sdl_input_pad_removed);
  input.init();
  EXPECT_EQ(poll().pads[0].connected, 0);
  const sdl::JoystickID pad = attach_pad();
  EXPECT_EQ(poll().pads[0].connected, 1) << "the poll's pump passed the arrival on";
  pn_sdl_api.SDL_DetachVirtualJoystick(pad);
  // The pad is gone already, and an id left in the list would be detached a second time.
  pads.clear();
  EXPECT_EQ(poll().pads[0].connected, 0) << "and the departure";
  pn_hal_sdl_set_pad_handlers(nullptr, nullptr);
}

// Adding a half and rounding down would turn -1.5 into -1, so the sign has to be taken into
// account.
TEST(InputRounding, HalvesGoAwayFromZero) {
  EXPECT_EQ(pn_hal_round_half_away(-1.5f), -2);
  EXPECT_EQ(pn_hal_round_half_away(1.5f), 2);
  EXPECT_EQ(pn_hal_round_half_away(0.4f), 0);
  EXPECT_EQ(pn_hal_round_half_away(-0.4f), 0);
}

TEST(AudioMix, GainsFromMillibels) {
  struct Case {
    std::int32_t volume, pan;
    float left, right;
  };
  // A gain is 10 to the power of millibels / 2000, so -2000 gives 0.1. A positive pan lowers the
  // left side and a negative one the right, added to the volume: -5000 and -5000 make -10000,
  // which is silence. A volume above 0 amplifies and is not capped.
  for (const Case& c : {Case{0, 0, 1.0f, 1.0f}, Case{-2000, 0, 0.1f, 0.1f}, Case{0, 2000, 0.1f, 1.0f},
                        Case{-5000, -5000, 0.0031623f, 0.0f}, Case{1000, 0, 3.1622777f, 3.1622777f}}) {
    float left = -1, right = -1;
    pn_hal_audio_gains(c.volume, c.pan, &left, &right);
    EXPECT_NEAR(left, c.left, 1e-6) << c.volume << " " << c.pan;
    EXPECT_NEAR(right, c.right, 1e-6) << c.volume << " " << c.pan;
  }
  float left = -1, right = -1;
  pn_hal_audio_gains(-5000, -5000, &left, &right);
  EXPECT_EQ(right, 0.0f) << "below -9999 is exactly silent";
}

TEST(AudioMix, OneShotsStopAtTheEndAndLoopsWrapOnWholeFrames) {
  const PnHalPcmFormat mono16{22050, 1, 16};
  const std::int16_t samples[5] = {0, 0, 0, 16384, -32768};
  // The position counts bytes. From 6 to the end at 10 there are two 16-bit frames, so two of the
  // four wanted are written.
  std::uint32_t position = 6;
  float out[8] = {};
  EXPECT_EQ(pn_hal_audio_render(&mono16, reinterpret_cast<const std::uint8_t*>(samples), 10, &position, false, 1.0f,
                                0.5f, out, 4),
            2u);
  EXPECT_EQ(position, 10u);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[1], 0.25f);
  EXPECT_EQ(out[2], -1.0f);

  const PnHalPcmFormat stereo8{11025, 2, 8};
  // Eight-bit samples are unsigned around 128, so 255 becomes 127/128 and 0 becomes -1. Four bytes
  // make the loop's two frames, and the wrap comes before the fifth byte.
  const std::uint8_t bytes[5] = {128, 255, 0, 128, 77};  // the fifth byte is no whole frame
  position = 0;
  float wrapped[10] = {};
  EXPECT_EQ(pn_hal_audio_render(&stereo8, bytes, 5, &position, true, 1.0f, 1.0f, wrapped, 5), 5u);
  EXPECT_EQ(position, 2u) << "5 frames of a 2-frame loop end after its first frame";
  const float expected[10] = {0.0f, 127.0f / 128, -1.0f, 0.0f, 0.0f, 127.0f / 128, -1.0f, 0.0f, 0.0f, 127.0f / 128};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(wrapped[i], expected[i]) << i;
}


TEST_F(SdlTables, VoicesPlayOutPauseAndIgnoreStaleHandles) {
  ASSERT_EQ(audio.init(), 1) << pn_sdl_api.SDL_GetError();
  EXPECT_STREQ(pn_hal_sdl_audio_driver(), "dummy");
  const std::int16_t samples[5] = {1000, 2000, 3000, 4000, 5000};
  const PnHalSoundDesc desc{{22050, 1, 16}, samples, 10};
  const std::uint32_t sound = audio.sound_create(&desc);
  ASSERT_EQ(sound, 1u);
  const PnHalVoiceParams params{0, 0, 0, 0};
  // Starting at byte 6 of 10 leaves two frames, so the voice ends soon.
  const std::uint32_t one_shot = audio.voice_play(sound, &params, 6);
  ASSERT_NE(one_shot, 0u);
  // The low byte of a handle is the slot, counted from 1; the bits above it change when the slot
  // is reused.
  EXPECT_EQ(one_shot & 0xFF, 1u);
  EXPECT_TRUE(plankrun::testing::wait_until([&] { return audio.voice_playing(one_shot) == 0; })) << "the callback ran the voice out";
  EXPECT_EQ(audio.voice_position(one_shot), 0u);
  audio.voice_set_position(one_shot, 2);
  EXPECT_EQ(audio.voice_playing(one_shot), 1) << "a new position revives a finished voice";

  const PnHalVoiceParams looping{0, 0, 0, PN_VOICE_LOOP};
  const std::uint32_t loop = audio.voice_play(sound, &looping, 0);
  ASSERT_NE(loop, 0u);
  audio.voice_pause(loop, 1);
  EXPECT_EQ(audio.voice_playing(loop), 1) << "a paused voice is still playing";
  audio.voice_stop(loop);
  EXPECT_EQ(audio.voice_playing(loop), 0);
  // The slot is reused with a new generation: the old handle stays dead.
  const std::uint32_t reused = audio.voice_play(sound, &looping, 4);
  ASSERT_EQ(reused & 0xFF, loop & 0xFF);
  EXPECT_NE(reused, loop);
  // Both calls use the stopped voice's handle and must leave the new voice in that slot alone.
  audio.voice_set_position(loop, 8);
  audio.voice_pause(loop, 1);
  EXPECT_EQ(audio.voice_playing(loop), 0);
  EXPECT_EQ(audio.voice_playing(reused), 1);
  EXPECT_TRUE(plankrun::testing::wait_until([&] { return audio.voice_position(reused) != 4; })) << "the pause went to the old handle";
  audio.voice_stop(0);
  EXPECT_EQ(audio.voice_playing(0x100), 0) << "slot 0 is never valid";

  // A second init starts afresh: empty slots, a device open again.
  ASSERT_EQ(audio.init(), 1);
  EXPECT_EQ(audio.voice_playing(reused), 0);
  EXPECT_EQ(audio.sound_create(&desc), 1u);
}

TEST_F(SdlTables, EightStreamsAtMostAndNothingWithoutInit) {
  const PnHalPcmFormat format{44100, 2, 16};
  EXPECT_EQ(audio.stream_open(&format), 0u) << "before init";
  const PnHalSoundDesc desc{{22050, 1, 8}, nullptr, 4};
  EXPECT_EQ(audio.sound_create(&desc), 0u);
  ASSERT_EQ(audio.init(), 1);
  for (std::uint32_t handle = 1; handle <= 8; ++handle) EXPECT_EQ(audio.stream_open(&format), handle);
  EXPECT_EQ(audio.stream_open(&format), 0u);
  const std::int16_t data[8] = {};
  audio.stream_pause(3, 1);
  // The second pause repeats the first on purpose; the stream must still accept data and hold it.
  audio.stream_pause(3, 1);
  EXPECT_EQ(audio.stream_write(3, data, sizeof data), sizeof data);
  EXPECT_EQ(audio.stream_queued(3), sizeof data) << "a paused stream keeps its data";
  audio.stream_close(3);
  EXPECT_EQ(audio.stream_queued(3), 0u);
  // The other seven streams are still open, so the one that was closed supplies the handle.
  EXPECT_EQ(audio.stream_open(&format), 3u);
}

}  // namespace
}  // namespace plankrun::video
