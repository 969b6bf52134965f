#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "launcher/texture/job/census_runner.h"
#include "launcher/texture/setup/census.h"
#include "launcher/texture/setup/class_table.h"
#include "shared/process/launcher_environment.h"
#include "tests/launcher/texture_job/census_install.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::run_program;
using plankrun::testing::write_file;
using testing::CensusInstall;

// Counts line ends, so a last line without one is not included.
std::size_t lines_in(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

plankrun::testing::ProgramResult census_through_launcher(const CensusInstall& install) {
  plankrun::testing::ProgramOptions options;
  options.env["STAND_IN_SPIKE_SIDE"] = install.side().string();
  // Leaves room for a full census, in which the lingering run alone takes 15 seconds.
  options.timeout_seconds = 200;
  return run_program(install.launcher().string(), {"--texture-census", "--game", install.game().string()}, options);
}

// Every census run of the install marked done, so a census only merges.
void mark_every_run_done(CensusInstall& install) {
  // Should a census start a run in spite of its mark, that run would crash and show up as a
  // failure instead of passing unnoticed.
  install.set_modes("* crash\n");
  for (const upscale_setup::CensusRun& run : upscale_setup::census()) {
    // The census tells a finished run by this file in the run's folder, which is also how a later
    // pass knows what to skip.
    write_file(install.run_folder(run.name) / "done.txt", "1\n");
  }
}

struct CensusEnd {
  bool ok = false;
  std::vector<std::string> lines;
  std::string error;
  UpscaleProgress progress;
};

// The census of the install, three runs at a time, through the stand-in game
// process (the progress counters cannot be copied, so the caller holds them).
void run_census_with_stand_in(const CensusInstall& install, CensusEnd& end) {
  // The setting outlives this call because the environment object is shared by the process; it is
  // emptied again once the census has returned.
  LauncherEnvironment::instance().apply({{"STAND_IN_SPIKE_SIDE", install.side().string()}});
  end.ok = run_census(install.layout(), install.game(), upscale_setup::chosen_options(), 3,
                      [&](const std::string& line) { end.lines.push_back(line); }, end.progress, end.error);
  LauncherEnvironment::instance().apply({{"STAND_IN_SPIKE_SIDE", ""}});
}

// The whole census through "Bowlside2 --texture-census": a crashed run and a
// run that lingers after its session, then the pass that redoes only the
// crashed run and stamps the census, then one that finds it done.
TEST(CensusThroughTheLauncher, RunsEveryRunRedoesFailuresAndStampsWhenNoneFailed) {
  // With the lower-case name, the package path handed to the game further down must be the file's
  // real spelling, not a fixed "ALL.PKR".
  CensusInstall install(/*lower_case_package=*/true);
  install.set_modes("pc-L3 crash\nmenu-options linger\n");
  const std::filesystem::path dump = install.layout().texture_dump();

  auto first = census_through_launcher(install);
  // A failed run does not fail the whole census: the exit code stays 0, and the failure shows in
  // the output and in the missing stamp.
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("census: 168 runs, 0 done already, 168 to run, "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("census: pc-L3 FAILED in 0 s (exit 134; its log: " +
                           (install.run_folder("pc-L3") / "run.txt").string() + ")\n"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("census: menu-options done in 15 s (ended after session.done)\n"), std::string::npos)
      << first.out;
  // The merge takes in what the 167 good runs found, even though one failed. The second pass
  // raises the total from 168 to 169.
  EXPECT_NE(first.out.find("census: 168 textures in " + dump.string() + ", 1 runs failed\n"), std::string::npos)
      << first.out;
  // No stamp while a run is unfinished, or the next pass would take the whole census as done and
  // never repeat pc-L3.
  EXPECT_FALSE(std::filesystem::exists(dump / "census.done"));
  EXPECT_TRUE(std::filesystem::exists(install.run_folder("pc-L0") / "done.txt"));
  EXPECT_FALSE(std::filesystem::exists(install.run_folder("pc-L3") / "done.txt"));
  EXPECT_NE(read_file(install.run_folder("pc-L3") / "run.txt").find("stand-in game: pc-L3"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(install.root() / "Logs" / "upscale.txt"));

  // What a level run was given.
  const plankrun::layout::Layout layout = install.layout();
  const std::string level = install.recorded("tricks-pc-L1");
  EXPECT_NE(level.find("cwd " + install.game().string() + "\n"), std::string::npos) << level;
  EXPECT_NE(level.find("arg " + layout.static_image().string() + "\narg " +
                       (layout.build() / "plankrun_standalone.so").string() + "\narg -\narg " +
                       (layout.unpacked() / "empty.tsv").string() + "\n"),
            std::string::npos)
      << level;
  EXPECT_NE(level.find("env PLANKRUN_PKR=" + install.package().string() + "\n"), std::string::npos) << level;
  EXPECT_NE(level.find("env PN_SCENARIO_MAPPING_MB=216\n"), std::string::npos) << level;
  // Index 110 has to be the run named tricks-pc-L1; a run added or moved ahead of it in the census
  // shifts the number.
  EXPECT_EQ(read_file(install.run_folder("tricks-pc-L1") / "scenario.txt"),
            upscale_setup::scenario_text(upscale_setup::census()[110]));
  // CensusInstall does not write this file, so the census must have made it before passing its
  // path on.
  EXPECT_TRUE(std::filesystem::is_regular_file(layout.unpacked() / "empty.tsv"));

  install.set_modes("");
  // Deletes the record of a run that is already done. If the second pass started pc-L0 again, the
  // file would come back.
  std::filesystem::remove(install.side() / "pc-L0.txt");
  auto second = census_through_launcher(install);
  ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
  EXPECT_NE(second.out.find("census: 168 runs, 167 done already, 1 to run, "), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("census: pc-L3 done in "), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("census: 169 textures in " + dump.string() + "\n"), std::string::npos) << second.out;
  EXPECT_FALSE(std::filesystem::exists(install.side() / "pc-L0.txt"));
  // The stamp holds the hash of the census, not just a mark. Once it is written the run folders
  // are no longer needed and are gone.
  EXPECT_EQ(read_file(dump / "census.done"), std::to_string(upscale_setup::census_hash()) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dump / "runs"));
  // One line more than the 169 textures.
  EXPECT_EQ(lines_in(read_file(dump / "index.tsv")), 170u);
  EXPECT_TRUE(std::filesystem::exists(dump / "00000000000000aa.png"));

  auto third = census_through_launcher(install);
  EXPECT_EQ(third.exit_code, 0);
  // The output is compared whole: a stamped census says this one line and does not even list its
  // runs.
  EXPECT_EQ(third.out, "census: done already (169 textures in " + dump.string() + ")\n");
}

TEST(CensusThroughTheLauncher, RefusesAnInstallationWithoutTheGameProcessOrPreparedData) {
  CensusInstall install;
  std::filesystem::remove(install.layout().build() / "plankrun_standalone.so");
  auto missing = census_through_launcher(install);
  EXPECT_EQ(missing.exit_code, 1);
  // The same text appears twice, once as the job's own "stopped:" line and once as the launcher's
  // "error:" line. It names both files although just one is missing.
  EXPECT_EQ(missing.out, "stopped: plankrun_spike or plankrun_standalone.so is missing from " +
                             install.layout().build().string() + "\nerror: plankrun_spike or plankrun_standalone.so "
                             "is missing from " + install.layout().build().string() + "\n");

  // Put back so that the missing image is the sole reason for the second refusal.
  write_file(install.layout().build() / "plankrun_standalone.so", "library");
  std::filesystem::remove(install.layout().static_image());
  auto unprepared = census_through_launcher(install);
  EXPECT_EQ(unprepared.exit_code, 1);
  EXPECT_NE(unprepared.out.find("error: the game's files are not prepared yet: start the game once with PLAY, then "
                                "come back\n"),
            std::string::npos)
      << unprepared.out;
}

TEST(CensusRunner, WithEveryRunDoneItOnlyMergesAndStamps) {
  CensusInstall install;
  mark_every_run_done(install);
  CensusEnd end;
  run_census_with_stand_in(install, end);
  ASSERT_TRUE(end.ok) << end.error;
  const std::filesystem::path dump = install.layout().texture_dump();
  const std::vector<std::string> expected{"census: 168 runs, 168 done already, 0 to run, 3 at a time, no window",
                                          "census: 0 textures in " + dump.string()};
  // Exactly two lines, the opening and the total. Runs that were done beforehand count towards the
  // progress, so it ends at 168 without a single start.
  EXPECT_EQ(end.lines, expected);
  EXPECT_EQ(end.progress.done, 168);
  // No game process started: the stand-in records every start beside its modes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.side()), {}), 1);
  EXPECT_EQ(read_file(dump / "census.done"), std::to_string(upscale_setup::census_hash()) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dump / "runs"));
}

// A merged index that cannot be read stops the census before anything is
// merged: the index stays, and every run keeps its rows and pictures (and
// stays done) for the merge of a later Start.
TEST(CensusRunner, AnIndexThatCannotBeReadKeepsItAndTheRunsUnmerged) {
  CensusInstall install;
  mark_every_run_done(install);
  const std::filesystem::path first = install.run_folder(upscale_setup::census()[0].name);
  // A single row in one run's folder, which is the "1 rows" the error text counts.
  const std::string row = "00000000000000aa\t16\t16\t1555\tcutout\tworld\twrap\tno\t0\tfirst\n";
  write_file(first / "index.tsv", row);
  write_file(first / "00000000000000aa.png", "picture");
  const std::filesystem::path dump = install.layout().texture_dump();
  // Writing a file beneath index.tsv makes index.tsv itself a folder, which cannot be read as an
  // index whatever the permissions are.
  write_file(dump / "index.tsv" / "inside", "kept");
  CensusEnd end;
  run_census_with_stand_in(install, end);
  EXPECT_FALSE(end.ok);
  EXPECT_EQ(end.error, "census: cannot read " + (dump / "index.tsv").string() +
                       ": it is a folder; it is left as it is and the runs' 1 rows are not merged (they stay in the "
                       "run folders)");
  // The line with the texture total is missing, because the census stops before the merge.
  const std::vector<std::string> expected{"census: 168 runs, 168 done already, 0 to run, 3 at a time, no window"};
  EXPECT_EQ(end.lines, expected);
  // Nothing has moved on either side: the folder in the index's place, the run's row and picture,
  // and its done mark are as before, so a later census can still merge them.
  EXPECT_EQ(read_file(dump / "index.tsv" / "inside"), "kept");
  EXPECT_EQ(read_file(first / "index.tsv"), row);
  EXPECT_EQ(read_file(first / "00000000000000aa.png"), "picture");
  EXPECT_TRUE(std::filesystem::exists(first / "done.txt"));
  EXPECT_FALSE(std::filesystem::exists(dump / "census.done"));
  EXPECT_FALSE(std::filesystem::exists(dump / "00000000000000aa.png"));
}

TEST(CensusRunner, CancelStopsTheRunningGamesAndMergesNothing) {
  CensusInstall install;
  // Every game hangs, so none can end by itself and it takes the cancel to finish the census.
  install.set_modes("* hang\n");
  LauncherEnvironment::instance().apply({{"STAND_IN_SPIKE_SIDE", install.side().string()}});
  UpscaleProgress progress;
  std::vector<std::string> lines;
  // Cancelled once the first two games have started and said so.
  std::chrono::steady_clock::time_point cancelled;
  // run_census blocks this thread until it ends, so the cancel has to come from another one.
  std::thread canceller([&] {
    const auto started = [&install](const upscale_setup::CensusRun& run) {
      std::ifstream log(install.run_folder(run.name) / "run.txt", std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
      // Waiting for the line end as well keeps a half-written log line from counting as a start.
      return text.starts_with("stand-in game: ") && text.ends_with("\n");
    };
    plankrun::testing::wait_until(
        [&] { return started(upscale_setup::census()[0]) && started(upscale_setup::census()[1]); });
    // Taken before the flag is set, so the measured time covers the whole stop. The test reads it
    // only after the join, which keeps the two threads from touching it at once.
    cancelled = std::chrono::steady_clock::now();
    progress.cancel = true;
  });
  std::string error;
  // Two at a time, which is why the canceller waits for the first two runs of the census and no
  // more.
  const bool ok = run_census(install.layout(), install.game(), upscale_setup::chosen_options(), 2,
                             [&](const std::string& line) { lines.push_back(line); }, progress, error);
  canceller.join();
  LauncherEnvironment::instance().apply({{"STAND_IN_SPIKE_SIDE", ""}});
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "Cancelled. The textures found so far are kept; Start continues where it stopped.");
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(5));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "census: 168 runs, 0 done already, 168 to run, 2 at a time, no window");
  EXPECT_EQ(progress.step, 2);
  EXPECT_EQ(progress.total, 168);
  // Both runs were cut short by the cancel, yet they are counted in the progress.
  EXPECT_EQ(progress.done, 2);
  // No merged index was written and no further run was begun.
  EXPECT_FALSE(std::filesystem::exists(install.layout().texture_dump() / "index.tsv"));
  EXPECT_FALSE(std::filesystem::exists(install.run_folder("pc-L2")));
}

}  // namespace
}  // namespace bowlside2
