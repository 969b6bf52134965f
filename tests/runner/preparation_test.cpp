/*
 * Checks the preparation of an installation: the static image is read from the executable, then
 * the package is unpacked, and a step whose output is present and whose stamp still matches is
 * skipped. The fixture builds a small installation in a temporary folder. A test changes files in
 * it, calls prepare_once and learns from the printed lines which steps ran, or from the "exit"
 * text how the preparation failed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "runner/build_recognition.h"
#include "runner/preparation.h"
#include "runner/runner_failure.h"
#include "runner/stamp.h"
#include "tests/runner/test_builds.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::runner {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// An installation with a game folder holding a re-release-like executable and
// a small package, prepared in this test program with builds that know the
// executable.
class Preparation : public ::testing::Test {
 protected:
  // The members declared at the end of the class are already built when this body runs, so dir and
  // exe_bytes can be used here.
  Preparation() {
    write_file(exe(), exe_bytes);
    write_file(pkr(), plankrun::testing::build_pkr2({{"levels/park", {plankrun::testing::pkr2_raw("a.bin", "AAA")}}}));
  }

  fs::path root() const { return dir / "inst"; }
  fs::path game() const { return root() / "Data" / "Game"; }
  fs::path exe() const { return game() / "Zalbo2.exe"; }
  fs::path pkr() const { return game() / "ALL.PKR"; }
  fs::path unpacked() const { return root() / "Data" / "Unpacked"; }
  fs::path image() const { return unpacked() / "zalbo2_static.img"; }
  fs::path data() const { return unpacked() / "data"; }

  // Runs the preparation; returns what it printed, or "exit <code>: <message>".
  std::string prepare_once(bool force = false) {
    CommandLine line;
    line.root = root().string();
    line.prepare = true;
    line.force = force;
    ::testing::internal::CaptureStdout();
    try {
      // The second argument lies outside the installation, so the game files can be found through
      // line.root alone.
      prepare(line, dir / "elsewhere" / "Build", builds);
    } catch (const RunnerFailure& failure) {
      ::testing::internal::GetCapturedStdout();
      // The capture must be ended on this path too, since GoogleTest allows one at a time. Its
      // text is dropped, so a failure result does not tell which steps had printed before.
      return "exit " + std::to_string(failure.exit_code()) + ": " + failure.what();
    }
    return ::testing::internal::GetCapturedStdout();
  }

  // Moves the write time by whole seconds, which shows even on file systems with coarse times, and
  // leaves the contents as they are.
  static void touch(const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5)); }

  std::string reading_line() const { return "plankrun: reading the static data of " + exe().string() + " ...\n"; }
  std::string unpacking_line() const {
    return "plankrun: unpacking " + pkr().string() + " (once; a few hundred megabytes) ...\n";
  }

  std::string no_exe_failure() const {
    return "exit 2: Zalbo2.exe not found in " + game().string() +
           " (the first run reads the game's static data from it; --game-dir DIR names the install)";
  }

  // The order of these three members matters: builds is made from exe_bytes and must come after
  // it.
  TempDir dir;
  const std::string exe_bytes = testing::rerelease_like_pe();
  const KnownBuilds builds = testing::builds_with_rerelease(exe_bytes);
};

TEST_F(Preparation, FirstRunWritesTheImageTheDataAndTheirStamps) {
  EXPECT_EQ(prepare_once(), reading_line() + unpacking_line());

  // The expected image comes straight from recognise_build. The name "x" differs from the real
  // path, which is no obstacle, as the name is not part of the image.
  const std::vector<std::uint8_t> expected = recognise_build("x", plankrun::testing::to_bytes(exe_bytes), builds);
  EXPECT_EQ(read_file(image()), plankrun::testing::to_string(expected));
  EXPECT_EQ(read_file(unpacked() / "static.stamp"), stamp_of(exe()));
  EXPECT_EQ(read_file(data() / "levels" / "park" / "a.bin"), "AAA");
  EXPECT_EQ(read_file(unpacked() / "data.stamp"), stamp_of(pkr()));
  EXPECT_EQ(read_file(unpacked() / "empty.tsv"), "");
  // No partly unpacked folder may remain beside the finished one.
  EXPECT_FALSE(fs::exists(unpacked() / "data.part"));
  for (const char* folder : {"Config", "Saves", "Mods", "Logs"}) EXPECT_TRUE(fs::is_directory(root() / folder)) << folder;
}

TEST_F(Preparation, StampsDecideWhatIsRedone) {
  ASSERT_EQ(prepare_once(), reading_line() + unpacking_line());
  // Mark both outputs, so that a step that runs again shows.
  write_file(image(), "old image");
  // An extra file in the data folder disappears when the package is unpacked again, because the
  // old folder does not survive that step.
  write_file(data() / "marker", "");
  fs::remove(unpacked() / "empty.tsv");

  // The stamps describe the sources, not the outputs, so the altered image goes unnoticed. The
  // missing empty.tsv is written again even though both steps are skipped.
  EXPECT_EQ(prepare_once(), "");
  EXPECT_EQ(read_file(image()), "old image");
  EXPECT_TRUE(fs::exists(data() / "marker"));
  EXPECT_TRUE(fs::exists(unpacked() / "empty.tsv"));

  // The bytes are unchanged, so the new write time alone makes the stamp differ. The package's
  // stamp still matches, and its step stays skipped.
  touch(exe());
  EXPECT_EQ(prepare_once(), reading_line());
  EXPECT_NE(read_file(image()), "old image");
  EXPECT_TRUE(fs::exists(data() / "marker"));

  touch(pkr());
  EXPECT_EQ(prepare_once(), unpacking_line());
  EXPECT_FALSE(fs::exists(data() / "marker"));

  // Both outputs were renewed above, so they are marked again to show that force redoes the steps
  // while the stamps match.
  write_file(image(), "old image");
  write_file(data() / "marker", "");
  EXPECT_EQ(prepare_once(true), reading_line() + unpacking_line());
  EXPECT_NE(read_file(image()), "old image");
  EXPECT_FALSE(fs::exists(data() / "marker"));
}

TEST_F(Preparation, AMissingStampOrDataFolderRedoesItsStep) {
  ASSERT_EQ(prepare_once(), reading_line() + unpacking_line());
  // Removes one thing at a time; the run that follows restores it, so the next case starts from a
  // complete state.
  fs::remove(unpacked() / "static.stamp");
  EXPECT_EQ(prepare_once(), reading_line());
  // data.stamp is still there and still matches; the missing folder alone causes the unpacking.
  // The image is treated the same way below.
  fs::remove_all(data());
  EXPECT_EQ(prepare_once(), unpacking_line());
  fs::remove(image());
  EXPECT_EQ(prepare_once(), reading_line());
}

TEST_F(Preparation, TheExecutableIsNeededOnlyUntilTheImageExists) {
  ASSERT_EQ(prepare_once(), reading_line() + unpacking_line());
  fs::remove(exe());
  EXPECT_EQ(prepare_once(), "");
  EXPECT_EQ(prepare_once(true), no_exe_failure());  // --force needs the executable again

  // The failed forced run left the image in place: this plain run gets past the static step and
  // stops at the package, which is needed even when its data is already unpacked.
  fs::remove(pkr());
  EXPECT_EQ(prepare_once(), "exit 2: ALL.PKR not found in " + game().string() + " (--game-dir DIR names the install)");
}

TEST_F(Preparation, NoExecutableAndNoImageStopsBeforeThePackage) {
  fs::remove(exe());
  EXPECT_EQ(prepare_once(), no_exe_failure());
  // The static step comes first, and its failure ends the preparation before anything is unpacked
  // or empty.tsv is written.
  EXPECT_FALSE(fs::exists(data()));
  EXPECT_FALSE(fs::exists(unpacked() / "empty.tsv"));
}

TEST_F(Preparation, NamesInOtherLetterCaseKeepTheirCase) {
  // The files are found whatever the case of their names, and the messages show the names as they
  // are on disk.
  fs::rename(exe(), game() / "zalbo2.EXE");
  fs::rename(pkr(), game() / "all.pkr");
  EXPECT_EQ(prepare_once(), "plankrun: reading the static data of " + (game() / "zalbo2.EXE").string() +
                                " ...\nplankrun: unpacking " + (game() / "all.pkr").string() +
                                " (once; a few hundred megabytes) ...\n");
}

TEST_F(Preparation, ARefusedExecutableWritesNothing) {
  write_file(exe(), exe_bytes + "changed");
  const std::string result = prepare_once();
  // Searching from position 8 skips the colon within "exit 2: " and finds the one after "can use";
  // the digests behind it are left out of the comparison.
  EXPECT_EQ(result.substr(0, result.find(':', 8)), "exit 2: " + exe().string() + " is not a build the natives can use");
  EXPECT_FALSE(fs::exists(image()));
  EXPECT_FALSE(fs::exists(unpacked() / "static.stamp"));
}

TEST_F(Preparation, AnImageThatCannotBeWrittenLeavesNoStamp) {
  fs::create_directories(image());  // a folder where the image belongs
  // Something inside the folder keeps it from being removed or replaced as an empty one, so the
  // write has to fail.
  fs::create_directories(image() / "inside");
  fs::remove(unpacked() / "static.stamp");
  // The image path is no regular file, so the static step runs, and fails.
  EXPECT_EQ(prepare_once(), "exit 1: cannot write " + image().string());
  // A stamp left here would let a later run take the image for finished.
  EXPECT_FALSE(fs::exists(unpacked() / "static.stamp"));
}

}  // namespace
}  // namespace plankrun::runner
