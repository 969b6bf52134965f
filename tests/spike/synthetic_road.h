#pragma once
// The steps of a road the real game process runs on the synthetic
// installation, each with the output line that shows it was passed, and the
// checks every such run shares.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/spike/spike_process.h"
#include "tests/support/run_environment.h"
#include "tests/support/synthetic_install.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A step of the road and the line that shows it was passed.
struct Step {
  const char* name;
  const char* mark;
};

// The name of the last step whose mark the output holds (marks are looked
// for in order: a step counts only after all before it), or "nothing".
inline std::string furthest_step(const std::string& output, const std::vector<Step>& steps) {
  std::string reached = "nothing";
  for (const Step& step : steps) {
    if (!contains(output, step.mark)) break;
    reached = step.name;
  }
  return reached;
}

inline std::string tail(const std::string& text, std::size_t bytes = 3000) {
  return text.size() <= bytes ? text : text.substr(text.size() - bytes);
}

// What no run of the road may print: a fatal stop, a crash, an address
// nothing answers, or a retail assertion (a data word the road reads that
// the installation lacks or holds wrong).
inline void expect_no_failure_lines(const std::string& all) {
  for (const char* bad : {"FATAL", "CRASH", "unresolved", "game: ASSERT"}) {
    const std::size_t at = all.find(bad);
    EXPECT_EQ(at, std::string::npos) << bad << " in the output, first here:\n"
                                     << all.substr(at < 1500 ? 0 : at - 1500, 3000);
  }
}

// The steps of the boot to the main menu, in order.
inline const std::vector<Step> kBootSteps = {
    {"the static initializers", "boot: static initializers: 2 natives, 27 transcribed, 14 constructor stubs\n"},
    {"the start-up steps up to the main program", "boot: main\n"},
    {"the intro (its three movies skipped)", "StartBinkMovie(INTRO3.BIK): cannot open"},
    {"the logo screen and the front end's start-up into the main menu", "game: front end: next screen\n"},
};

// The boot of the game process on the synthetic installation, its data
// folder unpacked beside it.
struct SyntheticRun : SpikeRun {
  SyntheticRun() {
    retail = synthetic_static_image();
    library = built_game_library();
    write_synthetic_data_folder(dir / "data");
    env["PN_SPIKE_CALL"] = "boot";
    env["PN_AUDIO"] = "dummy";
    env["PLANKRUN_DATA_DIR"] = (dir / "data").string();
    env["PLANKRUN_GAME_DIR"] = dir.path().string() + "/";
    env["PLANKRUN_CONFIG_DIR"] = (dir / "config").string();
    env["PLANKRUN_SAVES_DIR"] = (dir / "saves").string();
  }

  // Runs the boot with the input script (poll number, event) when it is not
  // empty. Only what the run sets steers it: no stray run variable of the
  // test's own environment reaches the game.
  ProgramResult boot(const std::string& input_log = "") {
    if (!input_log.empty()) {
      write_file(dir / "input.txt", input_log);
      env["PN_INPUT_LOG"] = (dir / "input.txt").string();
    }
    remove_stray_run_variables(env);
    return run();
  }
};

}  // namespace plankrun::testing
