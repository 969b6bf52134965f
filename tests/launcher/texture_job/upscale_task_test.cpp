/*
 * Calls run_upscale_task in the test process on a temporary layout and checks its result, its
 * error, the lines it reports and the files it leaves. Each test prepares the folders and
 * options_, then picks steps through the three flags of UpscaleSteps: download, census, upscale.
 * Reported lines gather in lines_, and progress_ carries the cancel flag in and the step number
 * out. No test reaches the network or starts a game, because the files are there, the step is off
 * or the run is cancelled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/texture/job/upscale_task.h"
#include "launcher/texture/setup/census.h"
#include "launcher/texture/setup/class_table.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

class UpscaleJob : public ::testing::Test {
 protected:
  bool run(const UpscaleSteps& steps, std::string& error) {
    // Cleared first so that lines_ holds the lines of the latest run only, which the index checks
    // rely on.
    lines_.clear();
    return run_upscale_task(layout(), dir_ / "game", options_, 2,
                            [this](const std::string& line) { lines_.push_back(line); }, progress_, error, steps);
  }
  plankrun::layout::Layout layout() const { return plankrun::layout::Layout(dir_.path()); }

  TempDir dir_;
  // Starts as the launcher's defaults, with ultrasharp-4x for the world; a test that must do
  // without a model file sets "nearest" before run.
  upscale::Options options_ = upscale_setup::chosen_options();
  UpscaleProgress progress_;
  std::vector<std::string> lines_;
};

// With everything there, the download and census steps have nothing to do;
// the upscale step writes the built-in class table, which has no rows here,
// so the pass stops: one line of its own, no texture counted.
TEST_F(UpscaleJob, EverythingThereLeavesTheUpscalePassWhichNeedsAClassTable) {
  options_.model_3d = "nearest";
  // The download step only looks for the program's file here, so any contents do. "nearest" needs
  // no model files.
  write_file(layout().upscaler() / "upscayl-bin", "program");
  std::filesystem::create_directories(layout().texture_dump());
  // The census counts as done when this file holds the hash of the census table; the dump need not
  // hold a single texture.
  write_file(layout().texture_dump() / "census.done", std::to_string(upscale_setup::census_hash()) + "\n");
  write_file(layout().texture_dump() / "index.tsv", "# key\n");
  std::filesystem::create_directories(layout().package_data() / "newtex");

  std::string error;
  // Empty braces leave the step flags at their defaults, under which each step runs, as the lines
  // below show.
  EXPECT_FALSE(run({}, error));
  const std::filesystem::path table = layout().upscaler() / "texture_classes.tsv";
  EXPECT_EQ(error, "no rows in " + table.string());
  ASSERT_EQ(lines_.size(), 6u);
  EXPECT_EQ(lines_[0], "download: the upscaler and the model are there already");
  EXPECT_EQ(lines_[1], "census: done already (0 textures in " + layout().texture_dump().string() + ")");
  EXPECT_EQ(lines_[2], "true colour: reading the 24-bit bitmaps of " + layout().package_data().string());
  EXPECT_EQ(lines_[3], "true colour: 0 written, 0 there already, 0 failed");
  EXPECT_EQ(lines_[4], "upscale: world nearest, 2d nearest, scale 4 into " + layout().upscaled().string());
  // The closing line repeats the returned error behind "stopped: ", so both must change together.
  EXPECT_EQ(lines_[5], "stopped: no rows in " + table.string());
  EXPECT_EQ(read_file(table), upscale_setup::class_table_text());
  EXPECT_EQ(progress_.step, 3);
}

// A class table the user put in the upscaler folder is the one the pass
// reads: it is never replaced by the built-in one (which has no rows here).
TEST_F(UpscaleJob, TheUsersOwnClassTableIsKeptAndUsed) {
  options_.model_3d = "nearest";
  std::filesystem::create_directories(layout().texture_dump());
  write_file(layout().texture_dump() / "index.tsv", "# key\n");
  const std::filesystem::path table = layout().upscaler() / "texture_classes.tsv";
  const std::string users = "# key\twidth\theight\tclass\tevidence\tcensus\n0123456789abcdef\t8\t8\t2d\tperson\t0\n";
  write_file(table, users);

  std::string error;
  // One row in the table is enough to pass the "no rows" check, even though the index lists no
  // texture for it; the pass then finishes with nothing to do.
  EXPECT_TRUE(run({false, false, true}, error)) << error;
  EXPECT_EQ(read_file(table), users);
  ASSERT_FALSE(lines_.empty());
  EXPECT_TRUE(lines_.back().starts_with("finished in ")) << lines_.back();
}

TEST_F(UpscaleJob, OnlyTheUpscaleStepStartsNoDownloadAndNoCensus) {
  // The newtex folder is there as in the first test, but with a true colour folder set and only
  // the last step on, its bitmaps are not read: the first line is already the upscale step's.
  options_.true_colour_dir = dir_ / "elsewhere";
  std::filesystem::create_directories(layout().package_data() / "newtex");
  std::string error;
  // Neither a dump nor the upscaler is there, so the run has to fail; what counts is how far it
  // got and that it fetched no model.
  EXPECT_FALSE(run({false, false, true}, error));
  ASSERT_FALSE(lines_.empty());
  EXPECT_TRUE(lines_[0].starts_with("upscale: world ultrasharp-4x, 2d nearest, scale 4 into ")) << lines_[0];
  EXPECT_FALSE(std::filesystem::exists(layout().upscaler() / "models"));
}

TEST_F(UpscaleJob, ACancelBeforeADownloadStopsTheStep) {
  // Set before the call, so the task must not clear the flag when it starts. The empty upscaler
  // folder leaves something to download, and the cancel has to be seen before that begins.
  progress_.cancel = true;
  std::string error;
  EXPECT_FALSE(run({true, false, false}, error));
  EXPECT_EQ(error, "Cancelled. Start continues where it stopped.");
  EXPECT_EQ(lines_.back(), "stopped: " + error);
  const std::string job_log = read_file(layout().logs() / "upscale.txt");
  EXPECT_TRUE(job_log.ends_with(" stopped: " + error + "\n")) << job_log;
}

}  // namespace
}  // namespace bowlside2
