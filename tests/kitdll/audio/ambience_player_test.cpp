// The ambience player: the build on its own thread, the hand-over of the
// loops to the audio backend, and the voices it starts, smooths, pauses and
// stops.

#include "kitdll/audio/ambience_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/drawkit/draw_output.h"
#include "runtime/weather_sound/ambience_mix.h"
#include "runtime/weather_sound/loop_synthesis.h"
#include "tests/support/recording_audio.h"
#include "tests/support/temp_dir.h"

// Drives an AmbiencePlayback frame by frame with a Mix and a microsecond clock, against a
// recording audio table, and compares the backend calls and stderr lines with worked values. The
// first frame that finds finished loops creates five sounds; later frames move each layer's level
// towards its target and start, update, pause or stop its voice. The loops, the recorder and the
// environment variables belong to the whole process, so each test puts the loops in a known state
// before its first frame. The last test goes through the installed player instead, with the real
// loops made on a thread.
extern "C" const PnHalAudio* pn_standalone_set_audio_hal(const PnHalAudio* table);

namespace plankrun::kitdll {
namespace {

using runtime::weather_sound::Mix;
using testing::RecordingAudio;

// The player's clock counts microseconds; the default frame step of kSecond / 10 is therefore 100
// ms.
constexpr std::uint64_t kSecond = 1000000;

// Loop i has (i + 1) x 4 samples of value i.
std::vector<std::int16_t> small_loop(int loop) {
  // Samples take two bytes, so the loops are 8, 16, 24, 32 and 40 bytes long, the lengths the
  // create calls report. Different sizes and values reveal loops handed over in the wrong order.
  return std::vector<std::int16_t>(static_cast<std::size_t>(loop + 1) * 4, static_cast<std::int16_t>(loop));
}

// small_loop, but only once the test opens the gate: the test decides when
// the builder thread finishes.
std::atomic<bool> g_gate_open{false};
std::vector<std::int16_t> gated_loop(int loop) {
  while (!g_gate_open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return small_loop(loop);
}

// Puts the process-wide loops back to the state before any build, so that the next audible mix
// starts one. It must not run while a builder thread is still filling them, which is why the tests
// that start a build wait for kLoopsReady before they end.
void reset_loops() {
  AmbienceLoops& loops = ambience_loops();
  loops.build.store(kLoopsNotStarted);
  for (auto& pcm : loops.pcm) pcm.clear();
  loops.build_ms = 0;
}

// The loops as the builder leaves them.
void ready_loops() {
  reset_loops();
  for (int loop = 0; loop < 5; ++loop) ambience_loops().pcm[static_cast<std::size_t>(loop)] = small_loop(loop);
  // Stored last, after all samples are in place: a player that sees kLoopsReady takes them on its
  // next frame, and no build is started.
  ambience_loops().build.store(kLoopsReady);
}

// The argument goes to layer 0, the rain hiss; a test that wants other layers raises them itself.
// audible is set because a mix without it starts no build, and in_level because outside a level
// every target is 0 and the pause flag is ignored.
Mix in_level(float hiss, bool paused = false) {
  Mix mix;
  mix.level[0] = hiss;
  mix.in_level = 1;
  mix.paused = paused ? 1 : 0;
  mix.audible = 1;
  return mix;
}

// GoogleTest makes a new fixture for each test, so the player and its clock start afresh. The
// recorder, the environment and the loops outlive a test and are reset by hand, here and in
// TearDown.
class AmbiencePlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingAudio::reset();
    // The dump and the status line are off unless a test turns them on. The player reads these
    // variables after its construction, so a test can still set them before its first frame.
    unsetenv("PN_AMBIENCE_DUMP");
    unsetenv("PN_AMBIENCE_LOG");
  }
  void TearDown() override { reset_loops(); }

  // One frame `step` microseconds after the last.
  std::string frame(const Mix& mix, std::uint64_t step = kSecond / 10) {
    now += step;
    ::testing::internal::CaptureStderr();
    player.take(&mix, &RecordingAudio::table(), now);
    return ::testing::internal::GetCapturedStderr();
  }

  AmbiencePlayback player{&small_loop};
  std::uint64_t now = kSecond;
};

TEST_F(AmbiencePlayer, TheBuildStartsWithTheFirstAudibleMixAndHandsOverFiveSounds) {
  reset_loops();
  g_gate_open = false;
  // The fixture's player has no gate, so this test uses a player of its own, with a frame helper
  // that shares the fixture's clock.
  AmbiencePlayback gated{&gated_loop};
  const auto gated_frame = [&](const Mix& mix) {
    now += kSecond / 10;
    ::testing::internal::CaptureStderr();
    gated.take(&mix, &RecordingAudio::table(), now);
    return ::testing::internal::GetCapturedStderr();
  };
  Mix quiet = in_level(0);
  quiet.audible = 0;
  for (int i = 0; i < 3; ++i) gated_frame(quiet);
  EXPECT_EQ(ambience_loops().build.load(), kLoopsNotStarted);  // no thread yet
  // Without a mix or without an audio table the player does nothing, not even a call to the
  // backend.
  gated.take(nullptr, &RecordingAudio::table(), now);
  gated.take(&quiet, nullptr, now);
  EXPECT_TRUE(RecordingAudio::calls.empty());

  gated_frame(in_level(0));
  EXPECT_EQ(ambience_loops().build.load(), kLoopsBuilding);
  gated_frame(in_level(0));
  EXPECT_TRUE(RecordingAudio::calls.empty());  // nothing is handed over while the loops are made
  g_gate_open = true;
  // The builder really runs on another thread, so the wait is by wall clock, with a limit that
  // turns a hang into a failed assertion.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ambience_loops().build.load() != kLoopsReady && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(ambience_loops().build.load(), kLoopsReady);

  const std::string log = gated_frame(in_level(0));
  // Each create shows the rate, channels, bits and length in bytes. The lengths add up to 120
  // bytes, which the log line below rounds to 0.0 MB.
  EXPECT_EQ(RecordingAudio::calls, (std::vector<std::string>{"create 32000 2 16 8", "create 32000 2 16 16",
                                                             "create 32000 2 16 24", "create 32000 2 16 32",
                                                             "create 32000 2 16 40"}));
  EXPECT_NE(log.find("ambience: 5 loops made (0.0 MB) in "), std::string::npos) << log;
  EXPECT_NE(log.find(" ms on their own thread\n"), std::string::npos) << log;
  for (const auto& pcm : ambience_loops().pcm) EXPECT_TRUE(pcm.empty());  // released
  // Sound ids start at 1, so layer i holds sound i + 1.
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(gated.layers()[i].sound, i + 1);
}

TEST_F(AmbiencePlayer, AVoiceStartsWhenWantedAndFollowsTheSmoothedLevel) {
  ready_loops();
  frame(in_level(1));  // the hand-over; no time has passed, so the level is still 0
  RecordingAudio::calls.clear();

  // 0.1 s with the 0.8 s constant: 1 - exp(-1/8) = 0.1175, -1860 mB.
  EXPECT_EQ(frame(in_level(1)), "ambience: rain hiss started (voice 1, -1860 mB)\n");
  EXPECT_EQ(RecordingAudio::calls, (std::vector<std::string>{"play 1 -1860 0 0 1"}));
  RecordingAudio::calls.clear();
  frame(in_level(1));
  ASSERT_EQ(RecordingAudio::calls.size(), 1u);
  // rfind with position 0 tests for a prefix. After 0.2 s the level is 1 - exp(-0.25) = 0.221,
  // about -1310 mB, so the volume still starts with a minus sign.
  EXPECT_EQ(RecordingAudio::calls[0].rfind("update 1 -", 0), 0u) << RecordingAudio::calls[0];

  // Once the level has settled, steady sound costs no backend call.
  for (int i = 0; i < 200; ++i) frame(in_level(1));
  RecordingAudio::calls.clear();
  for (int i = 0; i < 20; ++i) frame(in_level(1));
  EXPECT_TRUE(RecordingAudio::calls.empty());
  EXPECT_NEAR(player.layers()[0].volume, 0, 4);  // sent again only on changes of more than 4 mB

  // The effects volume counts squared: half volume is a quarter level, -1204 mB.
  Mix half = in_level(1);
  half.effects = 0.5F;
  // 20 s are 25 time constants, enough for the level to reach 0.25. 2000 x log10(0.25) = -1204;
  // the tolerance of 4 is there because smaller changes are not sent.
  for (int i = 0; i < 200; ++i) frame(half);
  EXPECT_NEAR(player.layers()[0].volume, -1204, 4);
}

TEST_F(AmbiencePlayer, SilenceStopsAVoiceAfterThreeSeconds) {
  ready_loops();
  frame(in_level(1));
  // 10 s, or 12.5 time constants, bring the level practically to 1, the starting value of the
  // decay worked out below.
  for (int i = 0; i < 100; ++i) frame(in_level(1));
  ASSERT_NE(player.layers()[0].voice, 0u);

  // Out of a level every target is 0 and the fast 0.15 s constant applies.
  Mix out;
  int frames = 0;
  std::string log;
  // The limit of 200 frames ends the loop even if the voice never stops. log is overwritten each
  // time and so ends up with the output of the frame that stopped it.
  while (player.layers()[0].voice != 0 && frames < 200) {
    log = frame(out, kSecond / 4);
    ++frames;
  }
  EXPECT_EQ(log, "ambience: rain hiss stopped\n");
  // Each 0.25 s frame keeps 0.189 of the level: below 0.002 (silent) on the
  // fourth, whose 0.25 s already count; 3 s of silence end with frame 15.
  EXPECT_EQ(frames, 3 + 12);
  EXPECT_EQ(RecordingAudio::calls.back(), "stop 1");
  EXPECT_EQ(player.layers()[0].level, 0);
}

TEST_F(AmbiencePlayer, AStallStepsTheSmoothingByAQuarterSecondAtMost) {
  ready_loops();
  frame(in_level(1));
  frame(in_level(1), 60 * kSecond);
  // The minute counts as 0.25 s: 1 - exp(-0.3125) = 0.268. With the full 60 s the level would have
  // jumped to 1.
  EXPECT_NEAR(player.layers()[0].level, 1 - std::exp(-0.25F / 0.8F), 1e-6);
}

TEST_F(AmbiencePlayer, PausingPausesEveryVoiceOnceAndHoldsTheStatusLine) {
  ready_loops();
  setenv("PN_AMBIENCE_LOG", "1", 1);
  Mix two = in_level(1);
  // Layers 0 and 3 are wanted, so the second frame starts voices 1 and 2, numbered in layer order.
  two.level[3] = 1;
  frame(two);
  frame(two);
  RecordingAudio::calls.clear();

  EXPECT_EQ(frame(in_level(1, true)), "ambience: paused\n");
  // The paused mix no longer wants the wind, but its voice exists and is paused with the other
  // one.
  EXPECT_EQ(RecordingAudio::calls, (std::vector<std::string>{"pause 1 1", "pause 2 1"}));
  EXPECT_EQ(frame(in_level(1, true), 2 * kSecond), "");  // no status line while paused
  RecordingAudio::calls.clear();

  const std::string log = frame(two, 2 * kSecond);
  // Resuming is logged before the status line, which is due again after 2 s. In that line a layer
  // without a voice shows a dash.
  EXPECT_EQ(log.rfind("ambience: resumed\nambience: level effects 1.00, rain hiss ", 0), 0u) << log;
  EXPECT_NE(log.find(", rain patter -, rain on the roof -, wind "), std::string::npos) << log;
  EXPECT_NE(log.find(" (wanted 1.00 0.00 0.00 1.00 0.00)\n"), std::string::npos) << log;
  EXPECT_EQ(RecordingAudio::calls[0], "pause 1 0");
  EXPECT_EQ(RecordingAudio::calls[1], "pause 2 0");

  // Out of a level the pause flag does not count.
  Mix out = in_level(1, true);
  out.in_level = 0;
  // The step is only 10 ms, too short for another status line, so an empty log means that no pause
  // was reported.
  EXPECT_EQ(frame(out, kSecond / 100), "");
}

TEST_F(AmbiencePlayer, TheWindLoopPlaysAtItsSnowRate) {
  ready_loops();
  Mix snow = in_level(0);
  snow.level[3] = 1;
  snow.pitch[3] = 0.72F;
  for (int i = 0; i < 300; ++i) frame(snow);
  // 0.72 x 32000 Hz, the rate of the loops, is 23040 Hz. It is voice 1 in the call below although
  // the wind is layer 3, because no other layer has a voice.
  EXPECT_EQ(player.layers()[3].frequency, 23040);
  EXPECT_EQ(RecordingAudio::calls.back().rfind("update 1 0 0 23040 1", 0), 0u) << RecordingAudio::calls.back();
}

TEST_F(AmbiencePlayer, RefusedSoundsStaySilentAndRefusedVoicesAreTriedAgain) {
  ready_loops();
  RecordingAudio::refuse_sounds = true;
  for (int i = 0; i < 5; ++i) frame(in_level(1));
  // The creations are not repeated on later frames, and a layer without a sound never asks for a
  // voice.
  EXPECT_EQ(RecordingAudio::calls.size(), 5u);  // the five creations, and no voice ever

  AmbiencePlayback second{&small_loop};
  ready_loops();
  // The second player needs its sounds accepted and numbered from 1 again, so the recorder is
  // reset before only the voices are refused.
  RecordingAudio::reset();
  RecordingAudio::refuse_voices = true;
  const Mix loud = in_level(1);
  const auto take = [&](std::uint64_t at) {
    ::testing::internal::CaptureStderr();
    second.take(&loud, &RecordingAudio::table(), at);
    return ::testing::internal::GetCapturedStderr();
  };
  // The first take hands over the sounds at level 0. The next two each try to start the hiss,
  // which makes the two play calls counted below.
  take(kSecond);
  take(kSecond + kSecond / 10);
  take(kSecond + 2 * kSecond / 10);
  EXPECT_EQ(std::count_if(RecordingAudio::calls.begin(), RecordingAudio::calls.end(),
                          [](const std::string& call) { return call.rfind("play 1 ", 0) == 0; }),
            2);
  EXPECT_EQ(second.layers()[0].voice, 0u);
  RecordingAudio::refuse_voices = false;
  EXPECT_EQ(take(kSecond + 3 * kSecond / 10).rfind("ambience: rain hiss started (voice 1, ", 0), 0u);
  EXPECT_EQ(second.layers()[0].voice, 1u);
}

TEST_F(AmbiencePlayer, TheDumpWritesEachLoopAsAWaveFile) {
  ready_loops();
  testing::TempDir dir;
  setenv("PN_AMBIENCE_DUMP", dir.path().c_str(), 1);
  frame(in_level(0));
  const std::string wave = testing::read_file(dir / "rain_on_the_roof.wav");
  // Loop 2 has 12 samples of two bytes, 24 bytes after a 44-byte header. The RIFF size leaves out
  // the first 8 bytes of the file: 24 + 36 = 60.
  ASSERT_EQ(wave.size(), 44u + 24u);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wave.substr(36, 4), "data");
  EXPECT_EQ(static_cast<unsigned char>(wave[4]), 24u + 36u);
  // Little-endian: 32000 is 0x7D00, stored as 00 7D. The shift binds tighter than the bitwise or.
  EXPECT_EQ(static_cast<unsigned char>(wave[24]) | static_cast<unsigned char>(wave[25]) << 8, 32000 & 0xFFFF);
  EXPECT_EQ(static_cast<unsigned char>(wave[34]), 16u);
  EXPECT_EQ(wave[44], 2);  // the first sample of loop 2
  for (const char* name : {"rain_hiss.wav", "rain_patter.wav", "wind.wav", "crickets.wav"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  }
  EXPECT_EQ(RecordingAudio::calls.size(), 5u);

  // An empty folder name writes nothing; a folder that does not exist is skipped.
  for (const std::string& folder : {std::string(), (dir / "missing").string()}) {
    // The hand-over before this one emptied the loops, so they are filled again for the new
    // player.
    ready_loops();
    testing::TempDir other;
    setenv("PN_AMBIENCE_DUMP", folder.c_str(), 1);
    AmbiencePlayback fresh{&small_loop};
    RecordingAudio::reset();
    const Mix mix = in_level(0);
    ::testing::internal::CaptureStderr();
    fresh.take(&mix, &RecordingAudio::table(), kSecond);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(RecordingAudio::calls.size(), 5u);  // still played
  }
}

TEST_F(AmbiencePlayer, TheInstalledTablesPlayerMakesTheRealLoopsAndDumpsThem) {
  reset_loops();
  testing::TempDir dir;
  setenv("PN_AMBIENCE_DUMP", dir.path().c_str(), 1);
  pn_standalone_set_audio_hal(&RecordingAudio::table());
  const runtime::drawkit::Ambience player = runtime::drawkit::ambience();
  ASSERT_NE(player, nullptr);

  const Mix mix = in_level(0);
  // This first call only starts the builder thread; the call after the wait creates the sounds and
  // writes the files.
  player(&mix);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ambience_loops().build.load() != kLoopsReady && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(ambience_loops().build.load(), kLoopsReady);
  ::testing::internal::CaptureStderr();
  player(&mix);
  ::testing::internal::GetCapturedStderr();

  std::uint64_t total = 0;
  for (int loop = 0; loop < 5; ++loop) {
    std::string name = runtime::weather_sound::loop_name(loop);
    std::replace(name.begin(), name.end(), ' ', '_');
    const auto size = std::filesystem::file_size(dir / (name + ".wav"));
    // Adding 0.5 before the cast rounds to whole stereo frames, which take 4 bytes each.
    EXPECT_EQ(size, 44 + static_cast<std::uint64_t>(runtime::weather_sound::loop_seconds(loop) * 32000 + 0.5) * 4)
        << name;
    total += size - 44;
  }
  // 8627200 bytes are 2156800 frames, or 67.4 s of sound for the five loops together.
  EXPECT_EQ(total, 8627200u);
  EXPECT_EQ(RecordingAudio::calls.size(), 5u);
}

}  // namespace
}  // namespace plankrun::kitdll
