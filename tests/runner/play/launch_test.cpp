#include <gtest/gtest.h>

#include <map>

#include "platform/process.h"
#include "runner/launch.h"
#include "runner/runner_failure.h"
#include "tests/runner/play/play_fixture.h"

namespace plankrun::runner::testing {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::write_file;

// What the stand-in recorded: its arguments in order, its folder and its
// environment by name.
struct Seen {
  // The first element is the path of the program itself, as in argv.
  std::vector<std::string> arguments;
  std::string folder;
  // Keyed by name, so a comparison with an expected map does not depend on order and also reveals
  // a variable that nobody expected.
  std::map<std::string, std::string> environment;
};

// Replaces the script, runs the game to its end and only then reads the file, so the record is
// complete. A run that does not end with 0 marks the test as failed, but the parsing still goes on
// with whatever was written.
Seen record_run(Installation& install, const Pairs& extra, bool movies = false) {
  const std::filesystem::path file = install.layout().root() / "seen.txt";
  install.script("record " + file.string() + "\nexit 0\n");
  EXPECT_EQ(install.play(extra, kPatientWatch, movies).exit_code, 0u);
  Seen seen;
  for (const std::string& line : lines_of(read_file(file))) {
    if (line.rfind("arg=", 0) == 0) seen.arguments.push_back(line.substr(4));
    else if (line.rfind("cwd=", 0) == 0) seen.folder = line.substr(4);
    else if (line.rfind("env=", 0) == 0) {
      // The search starts behind "env=", whose own equals sign sits at index 3. For "env=A=b=c" it
      // finds index 5, which gives the name A and the value "b=c".
      const std::size_t eq = line.find('=', 4);
      seen.environment[line.substr(4, eq - 4)] = line.substr(eq + 1);
    }
  }
  return seen;
}

TEST(Launch, GameProcessGetsItsFourArgumentsAndRunsInTheGameFolder) {
  Installation install;
  const Seen seen = record_run(install, {});
  const std::filesystem::path own = install.own_folder();
  // Five strings for four arguments, because the program path comes first.
  EXPECT_EQ(seen.arguments,
            (std::vector<std::string>{(own / "plankrun_spike").string(), install.layout().static_image().string(),
                                      (own / "plankrun_standalone.so").string(), "-",
                                      (install.layout().unpacked() / "empty.tsv").string()}));
  EXPECT_EQ(seen.folder, install.game_folder().string());
}

TEST(Launch, DefaultsFillOnlyWhatIsNotDefined) {
  Installation install;
  const layout::Layout& layout = install.layout();
  // Three kinds of launcher values: an empty one, which counts as defined and stays, an ordinary
  // one, which stays too, and a PN_HEARTBEAT, which the runner replaces with a name made from its
  // process id. That id is the test's own, since play runs in this process.
  const Seen seen = record_run(install, {{"PLANKRUN_LOG_DIR", ""}, {"PN_PACING", "virtual"}, {"PN_HEARTBEAT", "stale"}});
  const std::map<std::string, std::string> expected{
      {"PLANKRUN_GAME_DIR", install.game_folder().string() + "/"},
      {"PLANKRUN_DATA_DIR", layout.package_data().string()},
      {"PLANKRUN_PKR", (install.game_folder() / "ALL.PKR").string()},
      {"PLANKRUN_MEDIA_DIR", install.game_folder().string() + "/"},
      {"PLANKRUN_FFMPEG_DIR", install.own_folder().string() + "/"},
      {"PLANKRUN_SETTINGS", layout.ini().string()},
      {"PLANKRUN_SAVES_DIR", layout.saves().string()},
      {"PLANKRUN_CONFIG_DIR", layout.config().string()},
      {"PLANKRUN_MODS", layout.mods().string()},
      {"PLANKRUN_LOG_DIR", ""},  // the launcher's empty value stays
      {"PN_HEARTBEAT", "PlankRunHeartbeat-" + std::to_string(platform::current_process_id())},
      {"PN_VIDEO_SDL", install.own_folder().string() + "/"},
      {"PN_VIDEO_SHOW", "1"},
      {"PN_WINDOW_SCALE", "auto"},
      {"PN_PACING", "virtual"},  // set by the launcher
      {"PN_SPIKE_CALL", "boot"},
      {"PLANKRUN_PLAY_MUSIC", "1"},
      {"PLANKRUN_SESSION_SKIP_MOVIES", "1"},
      {"PN_DISABLE_CONTROLS_MENU", "1"},
      {"FAKE_GAME_SCRIPT", (layout.root().parent_path() / "script.txt").string()},
      {"PATH", "/usr/bin:/bin"},
      {"HOME", "/home/player"},
  };
  // A copy, because seen is const and both operator[] and erase need a map they can change.
  std::map<std::string, std::string> without_input_log = seen.environment;
  // The run folder as it was named while the game ran, before the outcome was added.
  const std::string final_name = install.only_run_folder().filename().string();
  // Drops the 12 characters of "_NORMAL-QUIT": 2025-03-07_21-04-55_NORMAL-QUIT becomes
  // 2025-03-07_21-04-55. The game got its path before the folder was renamed.
  EXPECT_EQ(without_input_log["PLANKRUN_INPUT_LOG"],
            (layout.runs() / final_name.substr(0, final_name.size() - 12) / "input.txt").string());
  // Checked on its own above, because its value holds the start time; the rest can then be
  // compared as a whole.
  without_input_log.erase("PLANKRUN_INPUT_LOG");
  EXPECT_EQ(without_input_log, expected);
  EXPECT_TRUE(std::filesystem::exists(install.only_run_folder() / "run.txt"))
      << "the run folder still gets run.txt when the launcher named another log folder";
}

TEST(Launch, DebugModeAndMoviesChangeTheirDefaults) {
  struct Case {
    Pairs extra;
    bool movies;
    bool debug;
  };
  // Debug mode is off when PLANKRUN_DEBUG is unset, empty or exactly "0". Other text turns it on,
  // even "00" and "no".
  const Case cases[] = {
      {{{"PLANKRUN_DEBUG", "00"}}, false, true},
      {{{"PLANKRUN_DEBUG", "no"}}, true, true},
      {{{"PLANKRUN_DEBUG", "0"}}, false, false},
      {{{"PLANKRUN_DEBUG", ""}}, true, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    // A new installation for each case, so no record or run folder of an earlier case can be read
    // by mistake.
    Installation install;
    const Seen seen = record_run(install, c.extra, c.movies);
    const std::string label = c.extra.empty() ? "(no PLANKRUN_DEBUG)" : "PLANKRUN_DEBUG=" + c.extra[0].second;
    EXPECT_EQ(seen.environment.count("PLANKRUN_SESSION_SKIP_MOVIES"), c.movies ? 0u : 1u) << label;
    if (c.debug) {
      EXPECT_EQ(seen.environment.at("PN_TEXTURE_DUMP"), install.layout().texture_dump().string()) << label;
      EXPECT_EQ(seen.environment.at("PN_TEXTURE_PACK_LOG"), "1") << label;
      EXPECT_EQ(seen.environment.at("PN_DIAG"), "1") << label;
    } else {
      // The counts are 0 or 1, so a sum of 0 means that none of the three is defined.
      EXPECT_EQ(seen.environment.count("PN_TEXTURE_DUMP") + seen.environment.count("PN_TEXTURE_PACK_LOG") +
                    seen.environment.count("PN_DIAG"),
                0u)
          << label;
    }
  }
}

TEST(Launch, MissingGameFilesStopTheRunBeforeAnythingIsWritten) {
  for (const char* missing : {"plankrun_spike", "plankrun_standalone.so"}) {
    Installation install;
    std::filesystem::remove(install.own_folder() / missing);
    try {
      install.play();
      ADD_FAILURE() << "no failure without " << missing;
    } catch (const RunnerFailure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "plankrun_spike and plankrun_standalone.so must be in " + install.own_folder().string());
      EXPECT_EQ(failure.exit_code(), 2);
    }
    // The check for both files has to come before the run folder is made, or a failed start would
    // leave an empty run behind.
    EXPECT_FALSE(std::filesystem::exists(install.layout().runs())) << missing;
  }
}

TEST(Launch, GameProcessThatCannotStartIsReportedWithTheSystemError) {
  Installation install;
  const std::filesystem::path game = install.own_folder() / "plankrun_spike";
  std::filesystem::remove(game);
  write_file(game, "not a program");  // no execute permission
  try {
    install.play();
    ADD_FAILURE() << "started a file that is no program";
  } catch (const RunnerFailure& failure) {
    // 13 is EACCES on Linux, the error for a file without execute permission. The exit code is 1
    // here, against 2 when a game file is missing.
    EXPECT_EQ(std::string(failure.what()), "cannot start " + game.string() + " (error 13)");
    EXPECT_EQ(failure.exit_code(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(install.layout().sessions())) << "no run logs are written";
}

}  // namespace
}  // namespace plankrun::runner::testing
