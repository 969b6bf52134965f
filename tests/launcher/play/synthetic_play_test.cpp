// The user's road on the synthetic installation: the launcher's window with
// its screens, the installation's Config/Bowlside2.ini setting the Quick
// Start to the synthetic level, Home's Single Session button pressed from
// the keyboard, the runner and the game process started by the launcher's
// Play and run under the virtual clock with a scripted input until the
// session's two minutes end it, its end-of-run screens left through the quit
// question; then the launcher's Stats and High Scores pages reading the
// run's records back, in the window (the texts they draw: the run's level,
// skater, points and tricks) and from the launcher program's
// "--page ... --screenshot". Runs under a virtual X server of its own.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/core/settings_file.h"
#include "launcher/main/app.h"
#include "launcher/screens/install_screens.h"
#include "platform/shared_memory.h"
#include "shared/heartbeat/heartbeat.h"
#include "shared/scores/reader.h"
#include "shared/scores/summaries.h"
#include "shared/stats/reader.h"
#include "tests/launcher/play/synthetic_play_install.h"
#include "tests/launcher/window/window_fixture.h"
#include "tests/spike/session_keys.h"
#include "tests/spike/skater_path.h"
#include "tests/spike/synthetic_road.h"
#include "tests/spike/watch_lines.h"
#include "tests/spike/whole_run_points.h"
#include "tests/support/process_tree.h"
#include "tests/support/run_environment.h"
#include "tests/support/run_program.h"
#include "tests/support/synthetic_level_image.h"

namespace bowlside2::testing {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::contains;
using plankrun::testing::read_file;
using plankrun::testing::tail;
using plankrun::testing::first_poll_of;
using plankrun::testing::value_at;
using plankrun::testing::watched;
using plankrun::testing::write_file;

// Guest words the runs watch: the in-run screen (0 while skating), the level
// loop's end code (0 while it runs), the high-score row the run took (-1
// none) and the animation clock (60 ticks a second).
constexpr std::uint32_t kFrontStatus = 0x561BFC;
constexpr std::uint32_t kLevelExit = 0x56A8D0;
constexpr std::uint32_t kInitialsRow = 0x52BF34;
constexpr std::uint32_t kAnimationClock = 0x5685F4;
constexpr const char* kWatches = "561bfc,56a8d0,52bf34,5685f4";

// In-run screens: the session's result, the end-of-run menu, the quit question.
constexpr std::uint32_t kEndRunResult = 13, kEndRunMenu = 14, kQuitGameConfirm = 17;

// Two minutes of the animation clock.
constexpr std::uint32_t kTwoMinutes = 120 * 60;

// A limit past the session's end and the keys that leave it: a run whose
// keys miss shows as its line.
constexpr const char* kFrameLimit = "9000";

// The skating, the whole road of the level under one script: the ollie
// where the skater stands, the push up the ramp and back over the rail, the
// turn about, the ollie onto the rail's end and its grind, the kickflip off
// the ramp's top. Its keys are placed from the skater's first ground step,
// poll 50 on the synthetic level (the level roads' whole-run case finds it
// and plays the same script); the run needs autokick off.
constexpr std::uint32_t kFirstGroundStep = 50;
std::string skating() {
  return plankrun::testing::input_script(plankrun::testing::whole_run_script(kFirstGroundStep));
}

// The first line of `text` that begins with `start`; empty when none does.
std::string line_starting(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start)) return line;
  }
  return {};
}

// The in-run screens a run showed, one "poll: status" a line.
std::string screens_text(const std::map<std::uint32_t, std::uint32_t>& screens) {
  std::string text;
  for (const auto& [poll, status] : screens) text += std::to_string(poll) + ": " + std::to_string(status) + "\n";
  return text;
}

class SyntheticPlay : public LauncherWindow {
 protected:
  void SetUp() override {
    install = std::make_unique<plankrun::testing::SyntheticPlayInstall>(BOWLSIDE2_PROGRAM, PLANKRUN_STAGE_BUILD_DIR);
    // What a user of the launcher would not set, but the run needs: the
    // virtual clock, no sound device, the scripted input, the frame limit
    // and the watched words. The launcher passes its own environment on;
    // Play sets none of these. Set before the launcher's first Play reads it.
    // No other run variable of the test's own environment reaches them.
    script = install->dir.path() / "input.txt";
    write_file(script, "");
    plankrun::testing::unset_stray_run_variables();
    setenv("PN_PACING", "virtual", 1);
    setenv("PN_AUDIO", "dummy", 1);
    setenv("PN_INPUT_LOG", script.c_str(), 1);
    setenv("PN_SPIKE_FRAMES", kFrameLimit, 1);
    setenv("PN_WINDOW_SCALE", "1", 1);  // the game's window at 640 x 480 (the virtual display is larger)
    setenv("PN_WATCH_WORDS", kWatches, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The Quick Start as the Home page saves it: the synthetic level, the
    // first skater; a window, not the full screen, at 30 frames a second;
    // autokick off (the script pushes).
    write_file(install->ini(), "[Window]\r\nWindowed=1\r\nFrameRate=30\r\n[Game]\r\nQuickLevel=" +
                                   std::to_string(plankrun::testing::kSyntheticLevelIndex) +
                                   "\r\nQuickSkater=0\r\nInitials=ABC\r\nAutokick=0\r\n[Launcher]\r\nSettingsVersion=2\r\n"
                                   "CheckForUpdates=0\r\n");
    // The record pages before any run, drawn by the launcher program.
    blank_stats = page_picture("stats", "stats-before.bmp");
    blank_scores = page_picture("scores", "scores-before.bmp");

    LauncherWindow::SetUp();
    SDL_SetWindowSize(window, 1060, 780);
    // The launcher's start on this installation, as its program makes it.
    app->layout = plankrun::layout::Layout(install->root());
    app->ini = IniFile::load(app->layout.ini());
    app->settings = read_settings(app->ini);
    app->saved_settings = app->settings;
    app->updates_allowed = false;
    install_screens(*app);
    // The record pages' text, as the interface logs what they draw, kept
    // from their last frame.
    for (const auto& [hook, text] : {std::pair{&app->hooks.pages.stats_page, &stats_text},
                                     std::pair{&app->hooks.pages.scores_page, &scores_text}}) {
      *hook = [draw = *hook, text = text](App& drawn) {
        ImGui::LogToBuffer();
        draw(drawn);
        *text = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
      };
    }
    app->load_game(app->layout.game());
    ASSERT_TRUE(game_usable(app->game_check)) << "the prepared installation is usable";
    app->screen = 1;
  }

  // The launcher program's picture of a page: `--page NAME --screenshot`.
  std::string page_picture(const char* page, const char* file) {
    const fs::path bmp = install->dir.path() / file;
    plankrun::testing::ProgramOptions options;
    options.env["SDL_AUDIODRIVER"] = "dummy";
    options.timeout_seconds = 60;
    const plankrun::testing::ProgramResult r = plankrun::testing::run_program(
        install->launcher().string(), {"--page", page, "--no-update-check", "--screenshot", bmp.string()}, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return fs::exists(bmp) ? read_file(bmp) : std::string();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      drain_events(*app, loop);
      loop_iteration(*app, loop);
    }
  }

  // A key pressed and let go, with frames between.
  void tap(SDL_Scancode code) {
    key(code);
    frames(2);
    key(code, 0, false);
    frames(2);
  }

  // Home's Single Session button (the modes column's third row), pressed
  // from the keyboard: Tab takes the focus into the page, the arrows move it
  // to the modes column and along it, Space presses. Then the frames go on
  // until the launcher has the window back.
  void play_single_session(const std::string& input) {
    write_file(script, input);
    app->section = 0;
    frames(3);
    const HomeNav& nav = app->home_nav;
    for (int step = 0; step < 40 && !(nav.focus_column == 1 && nav.focus_row == 2); ++step) {
      if (nav.focus_column < 0) {
        tap(SDL_SCANCODE_TAB);
      } else if (ImGui::IsAnyItemActive()) {
        tap(SDL_SCANCODE_ESCAPE);  // Tab went into a text field: out of it, the focus kept
      } else if (nav.focus_column == 0 && nav.focus_row == 0) {
        tap(SDL_SCANCODE_DOWN);  // the initials row leads nowhere sideways
      } else {
        tap(nav.focus_column == 0 ? SDL_SCANCODE_RIGHT : nav.focus_row < 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP);
      }
    }
    ASSERT_EQ(nav.focus_column, 1) << "the keys never reached the modes column";
    ASSERT_EQ(nav.focus_row, 2) << "the keys never reached Single Session";
    key(SDL_SCANCODE_SPACE);
    frames(2);
    key(SDL_SCANCODE_SPACE, 0, false);
    frames(1);
    ASSERT_EQ(app->task.kind, Task::play) << "the Single Session button started no Play";
    ASSERT_EQ(app->last_mode, 1);
    // A loaded machine plays slowly; only a run where nothing moves for
    // minutes on end is given up. What moved is looked at once a second, not
    // at every frame: it reads the whole process table.
    std::string moved = progress();
    auto last_move = std::chrono::steady_clock::now();
    auto last_look = last_move;
    while (app->task.kind == Task::play && std::chrono::steady_clock::now() - last_move < kStillLimit) {
      frames(1);
      const auto now = std::chrono::steady_clock::now();
      if (now - last_look < std::chrono::seconds(1)) continue;
      last_look = now;
      if (std::string seen = progress(); seen != moved) {
        moved = std::move(seen);
        last_move = now;
      }
    }
    ASSERT_EQ(app->task.kind, Task::none) << "the game stood still for " << kStillLimit.count() << " minutes";
  }

  // What moves while a Play runs: the launcher's log of it, the game's
  // output of the newest run and the game's pumps of its window's events
  // (every frame, also while no output comes).
  std::string progress() {
    const std::vector<std::string> log = app->task.log_lines();
    const fs::path run = install->last_run();
    std::error_code error;
    const std::uintmax_t output = run.empty() ? 0 : fs::file_size(run / "run.txt", error);
    return std::to_string(log.size()) + " " + (log.empty() ? "" : log.back()) + " " +
           std::to_string(error ? 0 : output) + " " + std::to_string(game_pumps());
  }

  // The pump count of the game's heartbeat, which the runner, a child of
  // this process, names by its own process id; 0 while there is none.
  static std::uint32_t game_pumps() {
    for (const pid_t child : plankrun::testing::children_of(getpid())) {
      const plankrun::platform::SharedMemory beat = plankrun::platform::SharedMemory::open(
          plankrun::heartbeat::heartbeat_name(static_cast<std::uint32_t>(child)), plankrun::heartbeat::kSize);
      if (beat.valid()) return plankrun::heartbeat::read_pump_count(beat.data());
    }
    return 0;
  }
  static constexpr std::chrono::minutes kStillLimit{5};

  // The game's output of the last run.
  std::string last_output() const {
    const fs::path run = install->last_run();
    return run.empty() ? std::string() : read_file(run / "run.txt");
  }

  std::unique_ptr<plankrun::testing::SyntheticPlayInstall> install;
  fs::path script;
  std::string blank_stats, blank_scores;
  std::string stats_text, scores_text;  // the pages' text in their last frame
};

TEST_F(SyntheticPlay, ASingleSessionFromHomeEndsByItsClockAndTheRecordPagesShowTheRun) {
  ASSERT_FALSE(blank_stats.empty());
  ASSERT_FALSE(blank_scores.empty());

  // A first run with the skating alone, to the frame limit: where the result
  // screen shows and whether the run took a high-score row (the runs are the
  // same up to the first key that differs).
  play_single_session(skating());
  const std::string first = last_output();
  ASSERT_TRUE(contains(first, "options: quick start: single session, level 0, skater 0")) << tail(first);
  const auto first_screens = watched(first, kFrontStatus);
  const std::uint32_t result = first_poll_of(first_screens, kEndRunResult);
  ASSERT_GT(result, 0u) << "no result screen; the screens seen:\n" << screens_text(first_screens) << tail(first);
  // The words read below were logged: a word never seen reads 0.
  ASSERT_EQ(plankrun::testing::never_logged(first, {kInitialsRow, kAnimationClock}), std::vector<std::uint32_t>{});
  const bool placed = value_at(watched(first, kInitialsRow), result) != 0xFFFFFFFF;
  // The first run only finds the screens: its records go, so that the
  // record pages show the run alone.
  for (const char* file : {"highscores.tsv", "stats.tsv"}) fs::remove(install->saves() / file);

  // The run as the user plays it: the skating, the session's end, its screens left.
  play_single_session(skating() + plankrun::testing::leave_the_session(result, placed));
  EXPECT_EQ(app->task.exit_code, 0);
  EXPECT_TRUE(app->task.ok);
  EXPECT_FALSE(app->status_error) << app->status;
  for (const std::string& line : app->task.log_lines())
    EXPECT_FALSE(contains(line, "plankrun: unpacking")) << "the prepared installation was unpacked again: " << line;

  const fs::path run = install->last_run();
  ASSERT_FALSE(run.empty());
  const std::string output = read_file(run / "run.txt");
  EXPECT_TRUE(contains(read_file(run / "result.txt"), "NORMAL QUIT (exit code 0, not a crash)"))
      << read_file(run / "result.txt");
  EXPECT_TRUE(contains(read_file(install->root() / "Logs" / "sessions.txt"), " | NORMAL QUIT (exit code 0, not a crash) | "));
  plankrun::testing::expect_no_failure_lines(output);
  // The game ended from within the level by the quick start's quit, before the frame limit.
  EXPECT_TRUE(contains(output, plankrun::testing::kQuitLine)) << tail(output);
  EXPECT_FALSE(contains(output, "frame limit:")) << tail(output);
  const auto exits = watched(output, kLevelExit);
  ASSERT_FALSE(exits.empty()) << tail(output);
  EXPECT_EQ(exits.rbegin()->second, 0u) << "the level loop was left before the quit";
  // The session's clock ended it: two minutes of the animation clock had
  // passed when its result screen showed, the keys reached the quit question.
  const auto screens = watched(output, kFrontStatus);
  EXPECT_EQ(first_poll_of(screens, kEndRunResult), result);
  EXPECT_GT(value_at(watched(output, kAnimationClock), result), kTwoMinutes);
  EXPECT_GT(first_poll_of(screens, kEndRunMenu), result);
  EXPECT_GT(first_poll_of(screens, kQuitGameConfirm), first_poll_of(screens, kEndRunMenu));

  // The Stats page reads the run's visit back from Saves/stats.tsv.
  app->page = "stats";
  frames(3);
  EXPECT_EQ(app->section, 3);
  ASSERT_FALSE(app->visits.empty()) << "no visit on the Stats page";
  const plankrun::stats::Visit& visit = app->visits.back();
  EXPECT_EQ(visit.mode, "single");
  EXPECT_EQ(visit.level, plankrun::testing::kSyntheticLevelIndex);
  EXPECT_GE(visit.millis, 120000);
  // The visit holds the grind and the trick the script lands.
  for (const char* name : {"nosegrind", "kickflip"}) {
    const auto landed = std::find_if(visit.tricks.begin(), visit.tricks.end(),
                                     [&](const plankrun::stats::Trick& t) { return t.name == name && t.count >= 1; });
    EXPECT_NE(landed, visit.tricks.end()) << name << " is not among the visit's tricks";
  }
  // What the page shows of it: the last session's line with the two tricks
  // landed, the level played, the grind's combo as the visit's biggest (its
  // points and its trick; the kickflip, landed on its own, made a smaller
  // one) and the lifetime's tricks.
  const std::string level(plankrun::scores::level_name_of(plankrun::testing::kSyntheticLevelIndex));
  const std::string skater(plankrun::scores::skater_name_of(0));
  const std::string grind_points = plankrun::scores::thousands(plankrun::testing::kWholeRunGrindPoints);
  for (const std::string& shown : {std::string(" skating, 1 visit, 2 tricks landed, 0 bails\n"),
                                   "\nPlayed: " + level + "\n",
                                   "\nNew record  Biggest combo: " + grind_points + " points (1 trick: nosegrind)\n",
                                   std::string("\n| Tricks landed | 2 |\n")}) {
    EXPECT_TRUE(contains(stats_text, shown)) << "not on the Stats page: " << shown << "\nthe page:\n" << stats_text;
  }
  EXPECT_NE(page_picture("stats", "stats-after.bmp"), blank_stats) << "the launcher's Stats page shows the visit";

  // The High Scores page: the run's single-session line among the records
  // the scores file gained since this Play started, when the run scored (a
  // run of no points is no record, and the game says so).
  const std::uint64_t before = app->scores_before_play;
  app->page = "scores";
  frames(3);
  EXPECT_EQ(app->section, 2);
  std::vector<plankrun::scores::Record> singles;
  std::size_t lines = 0;
  for (const plankrun::scores::Record& record : app->scores) {
    if (record.index < before) continue;
    ++lines;
    if (record.mode == plankrun::scores::Mode::single) singles.push_back(record);
  }
  std::printf("the run's records: %zu visits in the file, %zu score lines of the run\n", app->visits.size(), lines);
  // The run scored: the grind's and the kickflip's points.
  ASSERT_EQ(singles.size(), 1u) << tail(output);
  const plankrun::scores::Record& single = singles[0];
  EXPECT_EQ(single.level, plankrun::testing::kSyntheticLevelIndex);
  EXPECT_EQ(single.skater, 0);
  EXPECT_GT(single.score, 0);
  EXPECT_TRUE(contains(output, "scores: recorded single " + single.level_name + " " + std::to_string(single.score)))
      << tail(output);
  EXPECT_EQ(single.score, plankrun::testing::kWholeRunScore) << "the grind's and the kickflip's points";
  // What the page shows of the run: this session's run and combo lines,
  // with the level, the points, the initials and the skater, and the
  // level's row of the board.
  const std::string score = plankrun::scores::thousands(plankrun::testing::kWholeRunScore);
  EXPECT_EQ(line_starting(scores_text, "Run: "), "Run: " + score + " on " + level + "  -  #1 of 1  -  ABC, " + skater)
      << scores_text;
  EXPECT_EQ(line_starting(scores_text, "Combo: "),
            "Combo: " + grind_points + " (1 trick) on " + level + "  -  #1 of 1  -  ABC, " + skater)
      << scores_text;
  const std::string row = line_starting(scores_text, "| 1 | ");
  EXPECT_EQ(row.rfind("| 1 | " + level + " | ABC | " + score + " | " + skater + " | ", 0), 0u) << scores_text;
  EXPECT_TRUE(row.ends_with(" | New |")) << scores_text;
  EXPECT_NE(page_picture("scores", "scores-after.bmp"), blank_scores) << "the High Scores page shows the run";
}

}  // namespace
}  // namespace bowlside2::testing
