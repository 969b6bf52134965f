// The runner program end to end: a copy of the staged plankrun in the Build
// folder of an installation, with the stand-in game process beside it, run
// as a separate process on a prepared static image and an empty package.

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/static_image/static_image_writer.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plankrun {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

class PlayProgram : public ::testing::Test {
 protected:
  PlayProgram() {
    fs::create_directories(build());
    fs::copy_file(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun", build() / "plankrun");
    fs::create_symlink(FAKE_GAME_PATH, build() / "plankrun_spike");
    write_file(build() / "plankrun_standalone.so", "library");
    write_file(root() / "Data" / "Unpacked" / "zalbo2_static.img",
               testing::to_string(static_image::static_image_of({})));
    write_file(root() / "Data" / "Game" / "ALL.PKR", testing::build_pkr2({}));
  }

  fs::path root() const { return dir.path() / "inst"; }
  fs::path build() const { return root() / "Build"; }

  // Runs the runner without --root: it finds the installation above its Build folder.
  testing::ProgramResult play(const std::string& script) {
    write_file(dir.path() / "script.txt", script);
    testing::ProgramOptions options;
    options.env["FAKE_GAME_SCRIPT"] = (dir.path() / "script.txt").string();
    options.env["PLANKRUN_DEBUG"] = std::nullopt;
    return testing::run_program((build() / "plankrun").string(), {}, options);
  }

  std::string sessions_line() const {
    std::string text = read_file(root() / "Logs" / "sessions.txt");
    return text.substr(0, text.find('\n'));
  }

  // The run folder's name from the sessions line's fourth field.
  static std::string folder_of(const std::string& line) {
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) at = line.find(" | ", at) + 3;
    const std::string folder = line.substr(at, line.find(" | ", at) - at);
    EXPECT_EQ(folder.substr(0, 12), "folder runs/");
    return folder.substr(12);
  }

  testing::TempDir dir;
};

TEST_F(PlayProgram, NormalQuitEndsWithTheGamesCodeAndLeavesTheSessionsLine) {
  const testing::ProgramResult result = play("out hello from the game\nexit 0\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "plankrun: unpacking " + (root() / "Data" / "Game" / "ALL.PKR").string() +
                            " (once; a few hundred megabytes) ...\n")
      << "nothing of the game reaches the runner's output";
  EXPECT_EQ(result.err, "");
  const std::string line = sessions_line();
  EXPECT_NE(line.find(" | NORMAL QUIT (exit code 0, not a crash) | played "), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 11), " | no error");
  const std::string folder = folder_of(line);
  EXPECT_EQ(read_file(root() / "Logs" / "runs" / folder / "run.txt"), "hello from the game\n");
}

TEST_F(PlayProgram, CrashEndsWithTheGamesCodeAndReportsOnStandardError) {
  play("exit 0\n");  // prepares once, so the crash run prints nothing else
  const testing::ProgramResult result = play("out loading\nout CRASH c0000005 at 0x1 (x +0), y 0x2\nout   detail\nexit 192\n");
  EXPECT_EQ(result.exit_code, 192);
  EXPECT_EQ(result.out, "");
  const std::string line = sessions_line();
  EXPECT_EQ(line.substr(line.size() - 38), " | CRASH c0000005 at 0x1 (x +0), y 0x2");
  const std::string folder = folder_of(line);
  EXPECT_EQ(folder.substr(folder.size() - 15), "_CRASH-000000C0");
  EXPECT_EQ(result.err, "plankrun: Bowlside2 stopped (exit code 192).\n\nCRASH c0000005 at 0x1 (x +0), y 0x2\n\n"
                        "The full output is in:\n" +
                            (root() / "Logs" / "runs" / folder / "run.txt").string() +
                            "\n\nEvery run is listed in:\n" + (root() / "Logs" / "sessions.txt").string() + "\n");
}

}  // namespace
}  // namespace plankrun
