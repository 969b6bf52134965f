/*
 * Drives the engine's music routines by guest address, and two of them through the audio_game
 * object, then checks the guest words they leave and the host calls they make. State is passed
 * through arena memory: a test writes flags, a track table and volumes there, makes the call, and
 * reads the same addresses back. The fixture begins with a nonzero stream handle, successful opens
 * and no present track, so a test adds just what its case needs. No stream thread runs, so a
 * thread's answers come from the scripted sleep polls. Recorded calls pile up until forget_calls,
 * which matters wherever a count is checked twice in one test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The active and paused flags are single bytes two apart. They go through put_byte, because a
// 32-bit write at kActive would also overwrite kPausedByte.
constexpr std::uint32_t kActive = 0x6A6CE0, kPausedByte = 0x6A6CE2, kHandle = 0x6A6CE4, kStreamWord = 0x6A6D08;
constexpr std::uint32_t kStopFlag = 0x54B0A8;
constexpr std::uint32_t kGroup = 0x56B888, kIndex = 0x56B88C, kEnabled = 0x56B884, kMusicPaused = 0x56B880;
constexpr std::uint32_t kCountdown = 0x56B878, kFade = 0x56B898, kLevel = 0x53778C, kOption = 0x52BE48;
constexpr std::uint32_t kTrackTable = 0x53770C, kFrontend = 0x56A880, kLevelIndex = 0x56A898;
constexpr char kOpen[] = "engine_004e6590";
constexpr char kSurface[] = "engine_004e6020";
constexpr char kClose[] = "engine_004e6da0";
constexpr char kThread[] = "engine_00501e57";
constexpr char kSleep[] = "win32_Sleep";
constexpr char kVolume[] = "win32_BinkSetVolume";

// Turns a negative argument into its guest word: w(-1) is 0xFFFFFFFF, used both for an absent
// track and for a backward step.
std::uint32_t w(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// An open stream whose host answers the "Sleep" polls from `sleeps` (then 0),
// music file names "mus" + number + ".x", and a track table with no tracks.
struct MusicStream : KitsArena {
  // pacing() hands out a shared record by reference. The copy taken here is put back in the
  // destructor, so the fade test can switch fine_steps on without changing later tests.
  MusicStream() : saved_(runtime::framepacing::pacing()) {
    put_u32(kHandle, 0x77);
    a.put_text(0x54B2FC, "mus");
    a.put_text(0x54B230, ".x");
    // -1 marks a track as absent. There are 32 entries of four bytes, and present() later
    // overwrites a range of them.
    for (std::uint32_t t = 0; t < 32; ++t) put_u32(kTrackTable + 4 * t, w(-1));
    a.host.answers[kOpen] = 1;
    a.host.answers[kSurface] = 1;
    // The hook sets the answer to the very poll being made, so the scripted values depend on the
    // host running the hook before it reads its answer.
    a.host.during = [this](const SeenCall& seen) {
      if (seen.name != kSleep) return;
      a.host.answers[kSleep] = sleeps.empty() ? 0 : sleeps.front();
      if (!sleeps.empty()) sleeps.pop_front();
    };
  }
  ~MusicStream() override { runtime::framepacing::pacing() = saved_; }

  std::uint8_t byte(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  void put_byte(std::uint32_t address, std::uint8_t value) { a.put<std::uint8_t>(address, value); }
  // The texts of the open calls: the music files started.
  std::vector<std::string> opened() const {
    // Lists the attempts in call order, so a file whose open is answered with failure is listed
    // too.
    std::vector<std::string> names;
    for (const SeenCall& seen : a.host.seen) {
      if (seen.name == kOpen) names.push_back(seen.text);
    }
    return names;
  }
  Words volumes() const {
    Words out;
    // The first argument is the stream handle and the second the volume.
    for (const Words& args : args_of(kVolume)) out.push_back(args.at(1));
    return out;
  }
  // Both ends are included: present(16, 31) fills sixteen entries.
  void present(std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t t = first; t <= last; ++t) put_u32(kTrackTable + 4 * t, 40);
  }

  std::deque<std::uint32_t> sleeps;

 private:
  runtime::framepacing::PacingRecord saved_;
};

TEST_F(MusicStream, StoppingARunningStreamWaitsForItsThread) {
  put_byte(kActive, 1);
  // A nonzero answer means the thread is still running, so 1, 1, 0 gives exactly three polls of 10
  // each.
  sleeps = {1, 1, 0};
  call(0x4E7370);
  EXPECT_EQ(args_of(kSleep), (std::vector<Words>{{10}, {10}, {10}}));
  EXPECT_EQ(byte(kStopFlag), 1u);  // the thread clears it as it ends
  EXPECT_EQ(byte(kActive), 0u);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x54B298}}));
  EXPECT_TRUE(args_of(kClose).empty());
}

TEST_F(MusicStream, AStreamThreadThatNeverEndsIsGivenUpAfter500Polls) {
  put_byte(kActive, 1);
  // The fixture's hook would answer 0 as soon as its queue is empty and end the wait at the first
  // poll. Removing it lets the fixed answer 1 stand for the whole wait.
  a.host.during = nullptr;
  a.host.answers[kSleep] = 1;
  ::testing::internal::CaptureStderr();
  call(0x4E7370);
  const std::string error = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(args_of(kSleep).size(), 500u);
  EXPECT_EQ(args_of(kClose).size(), 1u);
  EXPECT_EQ(byte(kActive), 0u);
  // After giving up, the stop routine closes the stream and clears the flag itself. In the normal
  // stop above it does neither.
  EXPECT_EQ(byte(kStopFlag), 0u);
  EXPECT_NE(error.find("did not stop"), std::string::npos) << error;
}

TEST_F(MusicStream, StoppingAPausedStreamClosesItWithoutWaiting) {
  put_byte(kActive, 1);
  put_byte(kPausedByte, 1);
  put_u32(kStreamWord, 9);
  kits->audio_game.stop_fmv();
  EXPECT_EQ(call_names(), (std::vector<std::string>{kClose, "printf_log"}));
  // OR-ing the three bytes gives 0 only if each of them is 0.
  EXPECT_EQ(byte(kActive) | byte(kPausedByte) | byte(kStopFlag), 0u);
  EXPECT_EQ(u32(kStreamWord), 0u);
  // Nothing active: a movie stop still closes, a music stop does nothing.
  forget_calls();
  call(0x4E7370);
  kits->audio_game.stop_fmv();
  EXPECT_EQ(call_names(), (std::vector<std::string>{kClose}));
}

TEST_F(MusicStream, PausingKeepsTheStreamOpenAndResumingStartsANewThread) {
  put_byte(kActive, 1);
  sleeps = {0};
  // The request 0x101 reaches the host as a plain 1.
  call(0x4E6E70, 0x101);
  EXPECT_EQ(args_of("win32_BinkPause"), (std::vector<Words>{{0x77, 1}}));
  EXPECT_EQ(byte(kPausedByte), 1u);
  EXPECT_EQ(byte(kActive), 1u);
  call(0x4E6E70, 1);  // already paused
  // Still the one poll from the first pause: a repeated pause returns before it waits for the
  // thread.
  EXPECT_EQ(args_of(kSleep).size(), 1u);
  forget_calls();
  // With no real thread to clear the stop flag, the test sets it by hand to show that resuming
  // clears it.
  put_byte(kStopFlag, 1);
  call(0x4E6E70, 0);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"win32_BinkPause", kThread, "engine_004f7ce0"}));
  EXPECT_EQ(args_of(kThread), (std::vector<Words>{{0x4E71D0, 0, 0}}));
  EXPECT_EQ(byte(kPausedByte) | byte(kStopFlag), 0u);
  forget_calls();
  put_u32(kHandle, 0);
  call(0x4E6E70, 1);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(MusicStream, AMusicStartOpensTheNamedFileAndItsThread) {
  // Nothing has been written at 0x500000 yet, so "song.x" can only come from the text argument.
  // The address is merely passed on to the open call.
  EXPECT_EQ(kits->audio_game.start_music_text("song.x", 0x500000), 1u);
  EXPECT_EQ(args_of(kOpen), (std::vector<Words>{{0x500000, 1, 0}}));
  EXPECT_EQ(opened(), (std::vector<std::string>{"song.x"}));
  EXPECT_EQ(args_of(kThread).size(), 1u);
  a.host.answers[kOpen] = 0x100;  // low byte 0: not opened
  EXPECT_EQ(kits->audio_game.start_music_text("song.x", 0x500000), 0u);
  a.host.answers[kOpen] = 1;
  // Here the open succeeds and the next step fails, so the opened stream has to be closed again
  // and no thread may start.
  a.host.answers[kSurface] = 0;
  forget_calls();
  EXPECT_EQ(kits->audio_game.start_music_text("song.x", 0x500000), 0u);
  EXPECT_EQ(args_of(kClose).size(), 1u);
  EXPECT_TRUE(args_of(kThread).empty());
  EXPECT_EQ(byte(kActive), 0u);
  // By address: the guest name is the text.
  a.host.answers[kSurface] = 1;
  a.put_text(0x500000, "other.x");
  EXPECT_EQ(call(0x4E7260, 0x500000), 1u);
  EXPECT_EQ(opened().back(), "other.x");
}

TEST_F(MusicStream, TheStreamVolumeIsTheSumTimes64Centred) {
  // (255 + 255) * 64 = 32640. With a zero handle, further down, no second volume call is made.
  call(0x4E72D0, 255, 255);
  EXPECT_EQ(args_of(kVolume), (std::vector<Words>{{0x77, 32640}}));
  EXPECT_EQ(args_of("win32_BinkSetPan"), (std::vector<Words>{{0x77, 0x8000}}));
  put_u32(kHandle, 0);
  call(0x4E72D0, 255, 255);
  EXPECT_EQ(args_of(kVolume).size(), 1u);
}

TEST_F(MusicStream, NextWithMusicOnRotatesThroughThePresentTracks16To31) {
  put_u32(kOption, 200);
  present(16, 31);
  // A track number is group * 8 + index, so group 3, index 7 is track 31. One step forward wraps
  // to 16 (group 2, index 0), and one step back from there returns to 31.
  put_u32(kGroup, 3);
  put_u32(kIndex, 7);
  call(0x4ABCB0, 1);
  EXPECT_EQ(opened(), (std::vector<std::string>{"mus16.x"}));
  EXPECT_EQ(u32(kGroup), 2u);
  EXPECT_EQ(u32(kIndex), 0u);
  EXPECT_EQ(call(0x4AC010), 1u);
  call(0x4ABCB0, w(-1));
  EXPECT_EQ(opened().back(), "mus31.x");
  EXPECT_EQ(u32(kGroup), 3u);
  EXPECT_EQ(u32(kIndex), 7u);
  // No present track at all: nothing plays.
  for (std::uint32_t t = 16; t < 32; ++t) put_u32(kTrackTable + 4 * t, w(-1));
  forget_calls();
  // With sixteen absent entries the search has to stop after a lap instead of looping for a
  // present one.
  call(0x4ABCB0, 1);
  EXPECT_TRUE(opened().empty());
}

TEST_F(MusicStream, NextWithMusicOffPlaysTheLevelsTrackAtTheEffectVolume) {
  present(0, 10);
  put_u32(0x52BE44, 0x3FFF);
  put_u32(kLevel, 255);
  put_u32(kLevelIndex, 3);
  call(0x4ABCB0, 1);
  EXPECT_EQ(opened(), (std::vector<std::string>{"mus03.x"}));
  EXPECT_EQ(volumes().back(), 32640u);
  forget_calls();
  // Tracks 0 to 10 are present, so level 12 has none. The volume is still set, but no file is
  // opened and no assertion is raised.
  put_u32(kLevelIndex, 12);
  call(0x4ABCB0, 1);
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(volumes(), (Words{32640}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(MusicStream, PlayRecordsTheTrackAndWaitsWhileTheFileLayerIsBusy) {
  call(0x4ABA90);  // reset: enabled
  present(16, 16);
  // While this word is set, play returns 0, raises the word at 0x56B890 and stores the group and
  // index. The same call succeeds once the word is 0, and then lowers 0x56B890 again.
  put_u32(0x5615D0, 1);
  EXPECT_EQ(call(0x4ABB00, 2, 0), 0u);
  EXPECT_EQ(u32(0x56B890), 1u);
  EXPECT_EQ(a.i32s(0x5616F0, 2), (std::vector<int>{2, 0}));
  put_u32(0x5615D0, 0);
  put_u32(kCountdown, 0);
  EXPECT_EQ(call(0x4ABB00, 2, 0), 1u);
  EXPECT_EQ(u32(0x56B890), 0u);
  EXPECT_EQ(u32(0x56B894), 1u);
  EXPECT_EQ(u32(kCountdown), 30u);
  EXPECT_TRUE(assertions().empty());
  // Groups 0 to 3 of eight tracks fill the table of 32. Group 4 would begin at entry 32, past its
  // end, and raises an assertion.
  call(0x4ABB00, 4, 0);
  EXPECT_EQ(assertions().front(), 0x5377ECu);
}

TEST_F(MusicStream, SetPausedPausesTheStreamOnlyOnChange) {
  call(0x4ABE20, 1);
  call(0x4ABE20, 1);
  EXPECT_EQ(args_of("win32_BinkPause").size(), 1u);
  call(0x4ABE20, 0x100);  // only the low byte
  EXPECT_EQ(u32(kMusicPaused), 0u);
}

TEST_F(MusicStream, TheFadeStepsByThreeOrByGameTicksWithFramePacing) {
  put_u32(kOption, 255);
  call(0x4AB9C0);
  for (int i = 0; i < 3; ++i) call(0x4AB9E0);
  EXPECT_EQ(volumes(), (Words{252 * 128, 249 * 128, 246 * 128}));
  // A full step of 3 from level 2 would go below zero, so the level stops at 0.
  put_u32(kLevel, 2);
  call(0x4AB9E0);
  EXPECT_EQ(u32(kLevel), 0u);

  runtime::framepacing::pacing().fine_steps = true;
  call(0x4AB9C0);
  forget_calls();
  // The first call takes a full step, 255 to 252. Tick 101 then takes 1 and tick 102 takes 2, so
  // two ticks cost the usual 3. A repeated tick takes nothing.
  for (const std::uint32_t tick : {100u, 101u, 102u, 102u}) {
    put_u32(0x56E31C, tick);
    call(0x4AB9E0);
  }
  EXPECT_EQ(volumes(), (Words{252 * 128, 251 * 128, 249 * 128, 249 * 128}));
}

TEST_F(MusicStream, UpdateWaitsOutTheCountdownThenMovesOnFromAnEndedOrWrongTrack) {
  call(0x4ABA90);
  put_u32(kOption, 200);
  present(16, 31);
  // The first update uses up the last count and starts nothing, although no stream is active.
  put_u32(kCountdown, 1);
  call(0x4ABE50);
  EXPECT_TRUE(opened().empty());
  put_byte(kActive, 1);
  put_u32(kGroup, 2);
  call(0x4ABE50);  // a rotation track that still plays
  EXPECT_TRUE(opened().empty());
  put_u32(kGroup, 0);
  put_u32(kIndex, 3);
  sleeps = {0};
  call(0x4ABE50);  // a level track with the music on: the wrong kind
  EXPECT_EQ(opened(), (std::vector<std::string>{"mus16.x"}));
  EXPECT_EQ(u32(kFrontend), 0u);
}

TEST_F(MusicStream, RestoringTheCurrentTrackOnlyMovesItsPosition) {
  put_u32(kGroup, 2);
  put_u32(kIndex, 1);
  // The record holds group, index and position. The first two match the current track, so just the
  // position, 777, is stored and the stream is left alone.
  a.put_i32s(0x500000, {2, 1, 777});
  call(0x4ABF80, 0x500000);
  EXPECT_EQ(u32(0x56B868), 777u);
  EXPECT_TRUE(opened().empty());
  // Index 2 differs from the current 1, so a file is opened: 2 * 8 + 2 = 18.
  a.put_i32s(0x500000, {2, 2, 5});
  call(0x4ABF80, 0x500000);
  EXPECT_EQ(opened(), (std::vector<std::string>{"mus18.x"}));
  call(0x4ABF10, 0);
  EXPECT_EQ(assertions(), (Words{0x5377D4, 0x537814}));
}

TEST_F(MusicStream, XADoneTellsWhetherTheStreamHasEnded) {
  // The answer is the reverse of the active byte: 1 while it is 0, and 0 once it is set.
  EXPECT_EQ(call(0x4E73E0), 1u);
  put_byte(kActive, 1);
  EXPECT_EQ(call(0x4E73E0), 0u);
}

}  // namespace
}  // namespace plankrun::testing
