// The timing diagnostic driven frame by frame: the switch, scenes from the
// scene words, slow frames, scene summaries and percentiles, paused frames,
// and the timing record the recording table hands it.
#include "video/standalone_diag.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "video/diag_profiler.h"
#include "video/diag_scenes.h"
#include "video/recording.h"
#include "video/recording_reports.h"

namespace plankrun::kitdll::diag {
namespace {

// The scene words the tests' source hands out. Tests change them between frames to move to another
// scene or to pause, and SetUp puts the defaults back so that no test inherits a scene.
SceneWords g_words;
// Writes ten words, so the buffer passed in must have room for ten.
std::uint32_t scene_words(std::uint32_t* words) {
  std::copy(g_words.words, g_words.words + 10, words);
  return words[9];
}

// Word 1 marks a running level; words 2, 3 and 4 are its number, mode and player count. The other
// words keep their defaults, so a test can add a demo, replay or pause on top.
SceneWords level(std::uint32_t number, std::uint32_t mode, std::uint32_t players = 1) {
  SceneWords s;
  s.words[1] = 1;
  s.words[2] = number;
  s.words[3] = mode;
  s.words[4] = players;
  return s;
}

Frame of(double ms) {
  Frame f;
  f.frame_ms = ms;
  return f;
}

// A final newline adds no empty line: "a\nb\n" gives two, because after the second newline the
// position equals the size. Text without a final newline still yields its last line, as substr
// stops at the end of the text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Switches the diagnostic on before each test and off after it, with the profiler off. The
// diagnostic is global state, so a test that left it running would leak its scene and frame
// numbers into the next.
class Diag : public ::testing::Test {
 protected:
  // The variables must be set before start, which reads the switch. Its opening line is captured
  // and dropped, so that run returns only what the frames print.
  void SetUp() override {
    sampler_reset();
    setenv("PN_DIAG", "1", 1);
    setenv("PN_DIAG_PROFILE", "0", 1);
    g_words = SceneWords{};
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(start(scene_words));
    ::testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    ::testing::internal::CaptureStdout();
    // After a run with `end` set this is the second at_exit in a row, so at_exit must accept a
    // call with no scene left to end.
    at_exit();
    ::testing::internal::GetCapturedStdout();
    unsetenv("PN_DIAG");
    unsetenv("PN_DIAG_PROFILE");
  }
  // The output of the frames, then of the scene's end when `end` is set.
  std::string run(const std::vector<double>& frames, bool end = true) {
    ::testing::internal::CaptureStdout();
    // Each frame carries only its total time; the other parts of the record keep their defaults,
    // which is why the slow frame lines show 0.00 for them.
    for (const double ms : frames) frame(of(ms));
    if (end) at_exit();
    return ::testing::internal::GetCapturedStdout();
  }
};

// The switch is compared as text, not as a number: "0" is off but "00" is on. Unset and empty are
// off too.
TEST(DiagSwitch, OnlyASetNonZeroTextSwitchesItOn) {
  setenv("PN_DIAG_PROFILE", "0", 1);
  struct Case {
    const char* value;  // null: unset
    bool on;
  };
  for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"00", true}, Case{"1", true}}) {
    if (c.value != nullptr) {
      setenv("PN_DIAG", c.value, 1);
    } else {
      unsetenv("PN_DIAG");
    }
    ::testing::internal::CaptureStdout();
    // Without a scene words function the diagnostic still starts, but frames have no scene to name
    // and scene() stays "?".
    EXPECT_EQ(start(PnSceneWordsFn{nullptr}), c.on) << (c.value != nullptr ? c.value : "unset");
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (c.on) {
      EXPECT_EQ(out, "diag: on (PN_DIAG): scenes, slow frames, scene summaries, driver messages; every frame is "
                     "timed, which the times include; the standalone DLL has no pn_standalone_scene_words (no "
                     "scenes)\n");
      ::testing::internal::CaptureStdout();
      frame(of(5.0));
      EXPECT_EQ(scene(), "?");
      at_exit();
      ::testing::internal::GetCapturedStdout();
    }
    // Holds in both branches: a refused start leaves it off, and at_exit has switched it off again
    // after an accepted one.
    EXPECT_FALSE(on());
  }
  unsetenv("PN_DIAG");
  unsetenv("PN_DIAG_PROFILE");
}

// Checks the naming rules without any frames. A known mode gets its name and an unknown one its
// number, a demo or replay takes the place of the mode, and the player count shows only above one.
TEST(DiagScenes, TheWordsNameTheScene) {
  SceneWords loading, front_end, demo = level(3, 1), replay = level(13, 2);
  loading.words[0] = 7;
  front_end.words[0] = 2;
  demo.words[5] = 1;
  replay.words[6] = 2;
  struct Case {
    SceneWords words;
    int kind;
    const char* name;
  };
  const Case cases[] = {
      {SceneWords{}, kMenu, "menu"},
      {loading, kLoading, "loading"},
      {front_end, kMenu, "menu"},
      {level(14, 2), kLevel, "Unknown level free skate"},
      {level(0, 4), kLevel, "level 0 mode 4"},
      {level(12, 3, 1), kLevel, "level 12 single"},
      {level(5, 1, 2), kLevel, "level 5 career (2 players)"},
      {demo, kLevel, "level 3 demo"},
      {replay, kLevel, "Custom park replay"},
  };
  for (const Case& c : cases) {
    const Scene scene = scene_of(c.words);
    EXPECT_EQ(scene.kind, c.kind) << c.name;
    EXPECT_EQ(scene.name, c.name);
  }
}

// A percentile is one of the stored values, at the rank rounded up: of ten values, 0.5 picks the
// fifth, while 0.95 gives rank 9.5 and so the tenth. No values give 0.
TEST(DiagScenes, PercentilesOfTheStoredTimes) {
  std::vector<double> values;
  EXPECT_EQ(percentile(values, 0.5), 0.0);
  for (int i = 1; i <= 10; ++i) values.push_back(i);
  EXPECT_EQ(percentile(values, 0.5), 5.0);
  EXPECT_EQ(percentile(values, 0.95), 10.0);
  EXPECT_EQ(percentile(values, 0.99), 10.0);
  SceneFrames frames;
  // Added from longest to shortest, so the figures hold only if the times are sorted first. The
  // times 40, 36 .. 4 sum to 220 ms; eight lie over 8.8, six over 16.7 and two over 33. The paused
  // second counts in the total but not in the median or the longest.
  for (int i = 10; i >= 1; --i) frames.add(i * 4.0, true);
  frames.add(1000.0, false);
  EXPECT_EQ(frames_text(frames),
            "frames 11 in 1.2 s (played 0.2 s, paused 1.0 s) | played frames: median 20.00, p95 40.00, p99 40.00, "
            "longest 40.00 ms; over 8.8 ms 8, over 16.7 ms 6, over 33 ms 2");
}

// Covers both limits for a slow frame: a fixed 16.667 ms while the ring holds fewer than eight
// times, then twice the ring's median.
TEST_F(Diag, AFrameIsSlowAboveTwiceTheMedianOnceTheRingHoldsEight) {
  // The scene's first frame (not in the ring), seven of 10 ms, then 17 ms with
  // seven in the ring: slow against 16.667 ms.
  std::string out = run({10, 10, 10, 10, 10, 10, 10, 10, 17}, false);
  EXPECT_NE(out.find("diag: scene 1: menu | frame 1, "), std::string::npos) << out;
  EXPECT_NE(out.find("diag: slow frame 9 (") , std::string::npos) << out;
  EXPECT_NE(out.find(": 17.00 ms (median 10.00) | "), std::string::npos);
  // Now eight and more in the ring: the limit is twice the median, 20 ms.
  out = run({19, 21});
  // The 17 ms frame was the ring's eighth time, so 19 ms is now measured against 20 ms and passes,
  // though it would have been slow against the fixed limit.
  EXPECT_EQ(out.find("slow frame 10 "), std::string::npos) << out;
  EXPECT_NE(out.find("diag: slow frame 11 ("), std::string::npos) << out;
  EXPECT_NE(out.find(": 21.00 ms (median 10.00) | game update 0.00 (frame limiter wait 0.00), game drawing 0.00 | "
                     "video calls 0.00 (textures 0.00: 0 made, 0 updated; 0 draws), present 0.00 (swap 0.00) | "
                     "longest call none 0.00 ms | mip chains 0 (0.0 ms), pack pictures 0 (0.0 ms), shaders 0 (0.0 ms), "
                     "driver messages 0 | before: 10.0 10.0 10.0 10.0 10.0 10.0 10.0 17.0 19.0\n"),
            std::string::npos)
      << out;
  // Eleven frames ran but ten are counted, as the scene's first stays out: seven of 10 ms, then
  // 17, 19 and 21, together 127 ms.
  EXPECT_NE(out.find("diag: scene 1 end: menu | frames 10 in 0.1 s (played 0.1 s, paused 0.0 s) | played frames: "
                     "median 10.00, p95 21.00, p99 21.00, longest 21.00 ms; over 8.8 ms 10, over 16.7 ms 3, over 33 "
                     "ms 0\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("diag:   in the scene: first frame 10.00 ms, 2 slow frames (2 shown); textures 0 made"),
            std::string::npos);
  EXPECT_NE(out.find("diag:   mean of the played frames: "), std::string::npos);
  EXPECT_NE(out.find("diag:   memory: at the start process "), std::string::npos);
}

// With nothing in the ring a first frame is held against 16.667 ms, so 20 ms is slow and 12 ms is
// not. Only the slow one brings detail lines after the scene's end.
TEST_F(Diag, AScenesFirstFrameIsJudgedAloneAndAOneFrameSceneEndsBare) {
  std::string out = run({20});
  std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.size(), 5u) << out;
  EXPECT_EQ(lines[0].rfind("diag: scene 1: menu | frame 1, ", 0), 0u);
  EXPECT_NE(lines[0].find(" | first frame 20.00 ms | process "), std::string::npos);
  EXPECT_EQ(lines[1].rfind("diag: slow frame 1 (0.0 s into scene 1, menu) (the scene's first): 20.00 ms (median "
                           "0.00) | ",
                           0),
            0u)
      << lines[1];
  EXPECT_NE(lines[1].find("| before: -"), std::string::npos);
  // The slow first frame is not in the statistics, but it brings the detail
  // lines (without means: nothing was played).
  EXPECT_EQ(lines[2], "diag: scene 1 end: menu | frames 0 in 0.0 s (played 0.0 s, paused 0.0 s) | played frames: "
                      "median 0.00, p95 0.00, p99 0.00, longest 0.00 ms; over 8.8 ms 0, over 16.7 ms 0, over 33 ms 0");
  EXPECT_EQ(lines[3].rfind("diag:   in the scene: first frame 20.00 ms, 1 slow frames (1 shown); ", 0), 0u);
  EXPECT_EQ(lines[4].rfind("diag:   memory: at the start process ", 0), 0u);

  // The run above ended the diagnostic, so it is started afresh here; scene numbers begin at 1
  // again.
  sampler_reset();
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(start(scene_words));
  ::testing::internal::GetCapturedStdout();
  lines = lines_of(run({12}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("diag: scene 1 end: menu | frames 0 in 0.0 s ", 0), 0u);
}

// All 62 frames of 25 ms are slow, the first against 16.667 ms and later ones against 20 ms. The
// last two are still counted in the summary, only their lines are held back.
TEST_F(Diag, OnlyTheFirstSixtySlowFramesOfASceneArePrinted) {
  std::vector<double> frames{10};
  for (int i = 0; i < 62; ++i) frames.insert(frames.end(), {10, 10, 10, 25});  // the median stays 10 ms
  const std::string out = run(frames);
  EXPECT_EQ(count_of(out, "diag: slow frame "), 60u);
  EXPECT_NE(out.find("first frame 10.00 ms, 62 slow frames (60 shown)"), std::string::npos) << out;
}

// The 50 ms frames would pass either limit, but being paused they print nothing. They still count
// in the scene's frames: one played frame of 10 ms and two paused make 3 frames and 110 ms.
TEST_F(Diag, PausedLevelFramesAreNeverSlowAndCountAsPaused) {
  g_words = level(2, 2);
  std::string out = run({10, 10}, false);
  EXPECT_NE(out.find("diag: scene 1: level 2 free skate | "), std::string::npos) << out;
  g_words.words[8] = 1;  // paused: the same scene
  out = run({50, 50});
  EXPECT_EQ(out.find("slow frame"), std::string::npos) << out;
  EXPECT_NE(out.find("diag: scene 1 end: level 2 free skate | frames 3 in 0.1 s (played 0.0 s, paused 0.1 s) | "
                     "played frames: median 10.00"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("mean of the played"), std::string::npos);
}

// The change is noticed at the next frame, which first ends the old scene and then opens the new
// one. Frame numbers run on across scenes, so the loading scene opens at frame 3.
TEST_F(Diag, ANewSceneEndsTheLastOne) {
  std::string out = run({10, 10}, false);
  g_words.words[0] = 7;
  out = run({12, 10, 10});
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.size(), 3u) << out;
  EXPECT_EQ(lines[0].rfind("diag: scene 1 end: menu | frames 1 in 0.0 s", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("diag: scene 2: loading | frame 3, ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("diag: scene 2 end: loading | frames 2 in 0.0 s", 0), 0u) << lines[2];
}

// A clock and a limiter wait total that move only when the test moves them, so the times in the
// report are exact. The clock ticks 1000 times a second; the wait is in microseconds.
std::int64_t g_ms = 0;
std::int64_t test_now() { return g_ms; }
std::uint64_t g_wait_us = 0;
std::uint64_t limiter_wait() { return g_wait_us; }

// A record spans two presents, so the first one only sets the starting point. Of the 30 ms between
// them 6 are limiter wait and none drawing, which leaves 24 for the game update.
TEST_F(Diag, TheRecordingTableHandsOverEachPresentedFrame) {
  video::RecordingSettings settings;
  settings.split = true;
  settings.limiter_wait_us = limiter_wait;
  video::recording_configure(settings);
  video::recording_set_clock(video::RecordingClock{test_now, 1000});
  g_ms = 1000;
  // The wait total starts above zero, so a report that used the total instead of the growth would
  // show 6.50 rather than 6.00.
  g_wait_us = 500;
  ::testing::internal::CaptureStdout();
  video::kRecording.present();  // no present ended before: no record
  EXPECT_EQ(frame_number(), 0u);
  g_ms += 30;  // 6 ms of limiter wait, no draws
  g_wait_us += 6000;
  video::kRecording.present();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The recording table's settings and clock are global too; without these two lines later tests
  // would run on the fake clock.
  video::recording_configure(video::RecordingSettings{});
  video::recording_set_clock(video::RecordingClock{});
  EXPECT_EQ(frame_number(), 1u);
  EXPECT_NE(out.find("(the scene's first): 30.00 ms (median 0.00) | game update 24.00 (frame limiter wait 6.00), "
                     "game drawing 0.00 | video calls 0.00"),
            std::string::npos)
      << out;
}

TEST_F(Diag, TheFrameRateReportNamesTheScene) {
  g_words = level(13, 3, 2);
  ::testing::internal::CaptureStdout();
  // The new scene words take effect only with a frame, so one must run before the report can name
  // the scene.
  frame(of(10));
  video::print_frame_reports(video::FrameWindow{30, 0.5, 0.016, 0.017, 60, 1000, 0}, video::SplitWindow{});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" ms in swap | scene Custom park single (2 players)\nvideo: frame split "), std::string::npos)
      << out;
}

}  // namespace
}  // namespace plankrun::kitdll::diag
