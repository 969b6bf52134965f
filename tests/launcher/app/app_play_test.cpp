// Play: what the runner is started with, what is saved first, and the
// status the frame shows when the game has ended.

#include <gtest/gtest.h>

#include "launcher/core/settings_file.h"
#include "tests/launcher/app/app_fixture.h"
#include "tests/launcher/tricks/trick_fixture.h"

namespace bowlside2::testing {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::write_file;

// Starts the game through the App with a shell script in the runner's place, then checks what the
// script saw and what the frame made of its end. The fixture sets up prepared data, one trick set
// and the main screen; play() starts the task, waits for its worker and runs one frame, so the
// results have settled before the checks. The script rewrites its record on each run, and the two
// helpers pick arguments, folder and environment out of it by line prefix. A test installs a
// runner before play() unless it wants the missing-program error.
std::vector<std::string> recorded_lines(const std::string& record, const std::string& prefix) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < record.size();) {
    std::size_t end = record.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = record.size();
    const std::string line = record.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    start = end + 1;
  }
  return lines;
}

// The "=" in the search keeps a longer name with the same beginning from matching. "(unset)" tells
// a variable that is absent from one set to nothing.
std::string recorded_env(const std::string& record, const std::string& name) {
  for (const std::string& entry : recorded_lines(record, "env="))
    if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
  return "(unset)";
}

class AppPlay : public ::testing::Test {
 protected:
  AppPlay() {
    install.prepare_data();
    const std::vector<std::uint8_t> bytes = fixture_tricks_bin();
    write_file(app.layout.package_data() / "TRICKS.BIN", std::string(bytes.begin(), bytes.end()));
    app.load_game(app.layout.game());
    app.screen = 1;
    TrickSet set;
    set.name = "Mine";
    set.combos[8] = "kickflip";
    app.trick_sets = app.saved_trick_sets = {set};
    // Differs in case from the set's name "Mine"; the quick start below still finds the set.
    app.settings.QuickTrickSet = "MINE";
  }

  void play(std::int32_t mode) {
    app.start_play(mode);
    // Checked before finish_task, because the frame that reacts to the end sets the kind back to
    // none.
    ASSERT_EQ(app.task.kind, Task::play);
    install.finish_task();
  }

  // Declared first so that the context exists before the app and is destroyed after it.
  InterfaceContext interface;
  Installation install;
  App& app = install.app;
};

TEST_F(AppPlay, ACareerStartSavesFirstAndSendsNoTrickBlock) {
  install.install_runner(0);
  // A marker: a career start leaves it alone, while a quick start without a shuffle empties it.
  app.last_shuffle = "from before";
  play(-1);
  const std::string record = install.recorded();
  EXPECT_EQ(recorded_lines(record, "arg="),
            (std::vector<std::string>{"--root", app.layout.root().string(), "--game-dir", app.layout.game().string()}));
  EXPECT_EQ(recorded_lines(record, "cwd="), std::vector<std::string>{app.layout.game().string()});
  EXPECT_EQ(recorded_env(record, "PN_QUICK_TRICKS"), "(unset)");
  EXPECT_EQ(recorded_env(record, "PN_SCORES_FILE"), app.layout.scores().string());
  EXPECT_EQ(recorded_env(record, "PN_SCREENSHOTS"), app.layout.screenshots().string());
  EXPECT_TRUE(std::filesystem::exists(app.layout.ini())) << "Play saves the settings first";
  EXPECT_EQ(app.last_shuffle, "from before");
  EXPECT_EQ(app.last_mode, -1);
  EXPECT_EQ(app.scores_before_play, 0u);
  EXPECT_TRUE(app.task.game_started);
  EXPECT_EQ(app.task.kind, Task::none);
  EXPECT_EQ(app.status, "");
  EXPECT_FALSE(app.status_error);
  EXPECT_EQ(app.task.log_lines(), std::vector<std::string>{"runner says hello"});
}

TEST_F(AppPlay, AQuickStartSendsTheChosenSetAsItsBlock) {
  install.install_runner(0);
  app.settings.PlayMovies = true;
  app.settings.Windowed = true;
  app.console = true;  // the game opens full screen on a TV; the setting stays
  app.texture_pack_override = "/my/pack";
  play(0);
  const std::string record = install.recorded();
  EXPECT_EQ(recorded_lines(record, "arg=").back(), "--movies");
  // Two hex digits for each slot, with "ff" for an empty one: 106 digits make 53 slots, and slot 8
  // begins at digit 8 * 2 = 16.
  std::string expected(106, 'f');
  expected.replace(16, 2, "00");  // slot 8 holds trick 0
  EXPECT_EQ(recorded_env(record, "PN_QUICK_TRICKS"), expected);
  EXPECT_EQ(recorded_env(record, "PN_TEXTURE_PACK"), "/my/pack");
  EXPECT_EQ(recorded_env(record, "PN_WINDOW_MODE"), "fullscreen");
  // Full screen goes only into the runner's environment; the saved file keeps Windowed.
  EXPECT_TRUE(read_settings(IniFile::load(app.layout.ini())).Windowed);
  EXPECT_EQ(app.last_shuffle, "") << "no shuffle is on";
  EXPECT_EQ(app.last_mode, 0);
}

TEST_F(AppPlay, FailuresReachTheStatus) {
  play(-1);  // no runner installed
  EXPECT_EQ(app.task.exit_code, -1);
  EXPECT_EQ(app.status, "The game program (plankrun) is missing from " + app.layout.build().string() +
                            ". Reinstall Bowlside2 to restore it.");
  EXPECT_TRUE(app.status_error);

  install.install_runner(5);
  play(-1);
  EXPECT_EQ(app.task.exit_code, 5);
  EXPECT_FALSE(app.task.ok);
  EXPECT_EQ(app.task.error, "");
  EXPECT_EQ(app.status, "The game stopped unexpectedly (0x00000005). See System > Open logs.");
  EXPECT_TRUE(app.status_error);
}

TEST_F(AppPlay, NewBestsSinceTheStartRaiseTheBadgeAndBindingsAreReadAgain) {
  install.install_runner(0);
  // The record was not there when the game started, so it counts as a new best; its cash mode also
  // sets badge_cash.
  app.hooks.load_scores = [](App& self) {
    plankrun::scores::Record record;
    record.mode = plankrun::scores::Mode::speedrun_cash;
    record.time_ms = 1000;
    record.index = 0;
    self.scores = {record};
  };
  std::string crash_line;
  app.hooks.note_crash = [&crash_line](App&, const std::string& line) { crash_line = line; };
  // The session is taken from the last line with text: the older line and the blank one at the end
  // are passed over.
  write_file(app.layout.sessions(), "older line\r\n2026-01-01 10:00:00 | ok | played 1 min | folder runs\\x\n\n");
  play(-1);
  EXPECT_EQ(app.last_session, "2026-01-01 10:00:00 | ok | played 1 min | folder runs\\x");
  EXPECT_EQ(crash_line, app.last_session);
  EXPECT_TRUE(app.new_best_badge);
  EXPECT_EQ(app.badge_tab, 1);
  EXPECT_TRUE(app.badge_cash);
  EXPECT_TRUE(app.focus_reset);

  write_file(app.layout.ini(), "[KEYBOARD]\r\nJUMP=W\r\n");  // the game changed its bindings
  play(-1);
  // 0x11 is the keyboard scan code of W. Reading the file again also updates the saved copy, so
  // the bindings do not look edited.
  EXPECT_EQ(app.bindings.keys[0][0], 0x11);
  EXPECT_EQ(app.saved_bindings, app.bindings);
}

}  // namespace
}  // namespace bowlside2::testing
