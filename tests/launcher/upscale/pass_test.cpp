#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "launcher/texture/upscale/model_runner.h"
#include "shared/process/text_paths.h"
#include "tests/launcher/upscale/pass_runner.h"
#include "tests/launcher/upscale/upscaler_fixture.h"
#include "tests/support/folder_files.h"
#include "tests/support/permission_bits.h"

namespace bowlside2::upscale {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::write_file;
using testing::DumpFixture;
using testing::filled;
using testing::key;
using testing::run_pass;
using Lines = std::vector<std::string>;

// Each of these errors comes before the first log line and before the pack folder is made.
TEST(UpscalePass, BadScaleOrInputsStopBeforeThePackIsTouched) {
  DumpFixture dump;
  Options options;
  options.scale = 3;
  testing::PassRun pass = run_pass(dump, options);
  EXPECT_EQ(pass.report.failed, 1);
  EXPECT_EQ(pass.report.errors, Lines{"scale must be 2 or 4"});
  EXPECT_TRUE(pass.report.stopped);
  EXPECT_TRUE(pass.log.empty());
  EXPECT_FALSE(fs::exists(dump.out()));

  // The index holds only its header too, but that counts as an empty index, so the class table
  // gives the error.
  pass = run_pass(dump, Options{});  // a class table of comments only
  EXPECT_EQ(pass.report.errors, Lines{"no rows in " + utf8_of(dump.table())});
  // Now both inputs are bad and the index is the one named, because it is read first.
  fs::remove(dump.dump() / "index.tsv");
  pass = run_pass(dump, Options{});
  EXPECT_EQ(pass.report.failed, 1);
  EXPECT_EQ(pass.report.errors, Lines{"cannot open " + utf8_of(dump.dump() / "index.tsv")});
  EXPECT_FALSE(fs::exists(dump.out()));
}

// Pack pictures carry the same names as dumped ones, so a pass into the dump folder would
// overwrite its own sources. The added "." spells the same folder differently, which a plain
// comparison of the path texts would miss.
TEST(UpscalePass, RefusesToMakeThePackInTheDumpFolder) {
  DumpFixture dump;
  dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
  const Report report = upscale::run(dump.dump(), dump.table(), dump.dump() / "." , Options{}, "t", {},
                                     [](const std::string&) {}, nullptr, {});
  EXPECT_EQ(report.failed, 1);
  EXPECT_EQ(report.errors, Lines{"the upscaled pack cannot be made in the texture dump folder itself (" +
                                 utf8_of(dump.dump() / ".") + ")"});
  EXPECT_TRUE(fs::exists(dump.dump() / (key(1) + ".png")));
  EXPECT_FALSE(fs::exists(dump.dump() / "stamp.txt"));
}

// The shorter side decides: 8 by 64 is under the limit of 16, while 16 by 16 is not. That leaves
// keys 2, 3 and 4 to upscale, and keys 5 and 6 count as not dumped.
TEST(UpscalePass, ClassifiesEveryRowAndCountsIt) {
  DumpFixture dump;
  dump.add(key(1), filled(8, 64, 1, 1, 1), "world");  // under min_world
  dump.add(key(2), filled(8, 8, 1, 1, 1), "2d");      // 2D textures are never too small
  dump.add(key(3), filled(16, 16, 1, 1, 1), "world");
  dump.add(key(4), filled(16, 16, 1, 1, 1), "world");
  dump.add_class(key(5), "world");                    // no index row
  dump.add_rows(key(6), 16, 16, "2d");                // no picture
  // An empty pack folder without a stamp is accepted.
  fs::create_directories(dump.out());
  Options options;
  options.model_3d = "nearest";
  testing::PassRun first = run_pass(dump, options);
  EXPECT_EQ(first.log.front(), "6 in the table: 3 to upscale, 0 done before, 1 world under 16 px, 2 not dumped, 0 left out");
  EXPECT_EQ(first.report.written, 3);

  // Leaves the pictures of keys 2 and 3, the two that the next run reports as removed.
  fs::remove(dump.out() / (key(4) + ".png"));
  options.model_2d = "none";
  // The key that is not in the table is not counted, so three remain. Key 2 is left out by the
  // "none" model, yet its old picture still goes, because the stamp changed.
  options.keys = {key(2), key(3), key(4), "ffffffffffffffff"};
  testing::PassRun second = run_pass(dump, options);  // another stamp: the pack starts afresh
  EXPECT_EQ(second.report.in_table, 3);
  EXPECT_EQ(second.report.left_out, 1);
  EXPECT_EQ(second.report.to_upscale, 2);
  // The last line is compared with itself, which leaves its text open but still fixes the number
  // of lines at four.
  EXPECT_EQ(second.log, (Lines{"removed 2 textures of another stamp",
                               "3 in the table: 2 to upscale, 0 done before, 0 world under 16 px, 0 not dumped, 1 left out",
                               "world (nearest): 2 of 2, 0 failed so far", second.log.back()}));
}

// A picture belongs to the pack if it lies directly in the folder and is named with 16 lower-case
// hex digits and ".png". Other names and subfolders are left alone when the stamp changes.
TEST(UpscalePass, TheSameStampKeepsThePicturesAnotherRemovesOnlyKeyPictures) {
  DumpFixture dump;
  dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
  dump.add(key(2), filled(2, 2, 1, 2, 3), "2d");
  const testing::PassRun first = run_pass(dump, Options{});
  EXPECT_EQ(first.report.written, 2);
  const std::string stamp = read_file(dump.out() / "stamp.txt");

  const testing::PassRun again = run_pass(dump, Options{});
  EXPECT_EQ(again.report.done_before, 2);
  EXPECT_EQ(again.report.to_upscale, 0);
  EXPECT_EQ(again.log, (Lines{"2 in the table: 0 to upscale, 2 done before, 0 world under 16 px, 0 not dumped, 0 left out",
                              "written 0 (0 MB), failed 0"}));

  for (const char* name : {"notes.png", "ABCDEF0123456789.png", "0123456789abcdef.PNG", "0123456789abcdef.png.tmp"})
    write_file(dump.out() / name, "kept");
  fs::create_directories(dump.out() / "sub");
  write_file(dump.out() / "sub" / "0123456789abcdee.png", "kept");
  // This key is in neither table but has the right form of name, so it goes with the two made
  // before: 3 removed.
  write_file(dump.out() / "0123456789abcdef.png", "a picture of another stamp");
  Options options;
  options.border = 8;
  const testing::PassRun changed = run_pass(dump, options);
  EXPECT_EQ(changed.log.front(), "removed 3 textures of another stamp");
  EXPECT_EQ(changed.report.written, 2);
  EXPECT_FALSE(fs::exists(dump.out() / "0123456789abcdef.png"));
  for (const char* name : {"notes.png", "ABCDEF0123456789.png", "0123456789abcdef.PNG", "0123456789abcdef.png.tmp",
                           "sub/0123456789abcdee.png"})
    EXPECT_EQ(read_file(dump.out() / name), "kept") << name;
  EXPECT_NE(read_file(dump.out() / "stamp.txt"), stamp);
  EXPECT_NE(read_file(dump.out() / "stamp.txt").find("border 8\n"), std::string::npos);
}

// Pictures go only from a folder an upscale stamped: a folder with key-named
// pictures and no stamp, a stamp of another kind or one that cannot be read
// is refused with one line, and nothing in it changes.
TEST(UpscalePass, RefusesAFolderNoUpscaleMadeAndLeavesItAsItIs) {
  using Text = std::function<std::string(const fs::path& out)>;
  const std::string kept = "the user's own pack, keep it";
  const Text pictures = [](const fs::path& out) {
    return "the folder " + utf8_of(out) +
           " holds texture pictures but no upscale stamp, so no upscale made them: nothing in it was changed; "
           "move them away or upscale into an empty folder";
  };
  const Text foreign = [](const fs::path& out) {
    return "the folder " + utf8_of(out) +
           " holds a stamp.txt that is not an upscale stamp, so no upscale made it: nothing in it was changed; "
           "upscale into an empty folder";
  };
  const Text unreadable = [](const fs::path& out) {
    return "the upscale stamp " + utf8_of(out / "stamp.txt") + " cannot be read, so it is not known what made " +
           utf8_of(out) + ": nothing in it was changed; make the stamp readable or upscale into an empty folder";
  };
  // "lay" prepares the pack folder before the pass, and "refusal" builds the expected error from
  // its path.
  struct Case {
    const char* what;
    std::function<void(const fs::path& out)> lay;
    Text refusal;  // none: the pass goes on
  };
  const auto picture = [&](const fs::path& out) { write_file(out / (key(1) + ".png"), kept); };
  const std::vector<Case> cases{
      {"key pictures, no stamp", picture, pictures},
      {"an empty stamp",
       [&](const fs::path& out) {
         picture(out);
         write_file(out / "stamp.txt", "");
       },
       foreign},
      {"a true-colour stamp, no pictures",
       [](const fs::path& out) { write_file(out / "stamp.txt", "true-colour 1\nbitmaps 4\n"); }, foreign},
      {"a stamp that cannot be read",
       [&](const fs::path& out) {
         picture(out);
         // A folder in the stamp's place exists but cannot be read as a file, which tells it apart
         // from a missing stamp.
         fs::create_directories(out / "stamp.txt");
       },
       unreadable},
      {"only other files", [&](const fs::path& out) { write_file(out / "notes.png", kept); }, {}},
  };
  for (const Case& c : cases) {
    DumpFixture dump;
    dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
    fs::create_directories(dump.out());
    c.lay(dump.out());
    // Taken after the set-up and compared after the pass, so a file added, changed or removed by a
    // refused pass would show.
    const auto before = plankrun::testing::folder_files(dump.out());
    const testing::PassRun pass = run_pass(dump, Options{});
    if (!c.refusal) {
      EXPECT_EQ(pass.report.failed, 0) << c.what;
      EXPECT_EQ(pass.report.written, 1) << c.what;
      EXPECT_EQ(read_file(dump.out() / "notes.png"), kept) << c.what;
      continue;
    }
    EXPECT_EQ(pass.report.errors, Lines{c.refusal(dump.out())}) << c.what;
    EXPECT_EQ(pass.report.failed, 1) << c.what;
    EXPECT_TRUE(pass.report.stopped) << c.what;
    EXPECT_TRUE(pass.log.empty()) << c.what;
    EXPECT_EQ(plankrun::testing::folder_files(dump.out()), before) << c.what;
  }
}

// The stamp is put in place whole and its write is checked: when it cannot
// be written the pass stops, and the stamp there before is left whole.
TEST(UpscalePass, AStampThatCannotBeWrittenStopsThePass) {
  DumpFixture dump;
  dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
  ASSERT_EQ(run_pass(dump, Options{}).report.written, 1);
  const std::string stamp = read_file(dump.out() / "stamp.txt");
  // A folder under this name makes opening the temporary file fail, while the stamp itself could
  // still be replaced.
  fs::create_directories(dump.out() / "stamp.txt.tmp");  // where the new stamp is written first
  Options options;
  options.border = 8;
  const testing::PassRun pass = run_pass(dump, options);
  EXPECT_EQ(pass.report.errors, Lines{"cannot write " + utf8_of(dump.out() / "stamp.txt")});
  EXPECT_TRUE(pass.report.stopped);
  EXPECT_EQ(pass.report.written, 0);
  // The old pictures go before the new stamp is written. In the other order, a pass broken off in
  // between would leave old pictures under a stamp that claims them as new.
  EXPECT_EQ(pass.log, Lines{"removed 1 textures of another stamp"});
  EXPECT_EQ(read_file(dump.out() / "stamp.txt"), stamp);
}

// A picture of another stamp that cannot be removed would pass as made under
// the new stamp: the pass stops with one line naming it, the old stamp stays
// and nothing in the folder changes. A picture in a read-only folder (root
// too is held to its bits) and a folder named as a picture that holds a file
// (which no user can remove, while the stamp could still be written).
TEST(UpscalePass, APictureOfAnotherStampThatCannotBeRemovedStopsThePass) {
  // "lay" returns the path that the error must name, and "undo" gives back what the case took
  // away.
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path& out)> lay;  // gives the picture that stays
    std::function<void(const fs::path& out)> undo;
  };
  const std::vector<Case> cases{
      {"a picture in a read-only folder",
       [](const fs::path& out) {
         // Without the write bit the folder can still be listed and its files read, but no entry
         // can be removed.
         fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
         return out / (key(1) + ".png");
       },
       [](const fs::path& out) { fs::permissions(out, fs::perms::owner_all); }},
      {"a folder named as a picture, holding a file",
       [](const fs::path& out) {
         // With the first picture gone, the folder is the one key-named entry left. A plain remove
         // fails on a folder that is not empty.
         fs::remove(out / (key(1) + ".png"));
         write_file(out / (key(2) + ".png") / "notes.txt", "the user's notes");
         return out / (key(2) + ".png");
       },
       [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    DumpFixture dump;
    dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
    ASSERT_EQ(run_pass(dump, Options{}).report.written, 1) << c.what;
    const std::string stamp = read_file(dump.out() / "stamp.txt");
    const fs::path stays = c.lay(dump.out());
    const auto before = plankrun::testing::folder_files(dump.out());
    Options options;
    options.border = 8;
    testing::PassRun pass;
    {
      plankrun::testing::PermissionBitsApply bits;
      pass = run_pass(dump, options);
    }
    // Comes before the checks, so the folder is writable again whatever they find.
    c.undo(dump.out());
    EXPECT_EQ(pass.report.errors, Lines{"cannot remove " + utf8_of(stays)}) << c.what;
    EXPECT_EQ(pass.report.failed, 1) << c.what;
    EXPECT_TRUE(pass.report.stopped) << c.what;
    EXPECT_EQ(pass.report.written, 0) << c.what;
    // The line that counts removed textures is missing too, since the removal itself failed.
    EXPECT_TRUE(pass.log.empty()) << c.what;
    EXPECT_EQ(read_file(dump.out() / "stamp.txt"), stamp) << c.what;
    EXPECT_TRUE(fs::exists(stays)) << c.what;
    EXPECT_EQ(plankrun::testing::folder_files(dump.out()), before) << c.what;
  }
}

// Key 0 is the only 2D texture and stands first in both files, yet its batch comes last. The
// default batch of 400 splits the 1000 world textures into 400, 400 and 200.
TEST(UpscalePass, BatchesWorldTexturesBeforeTwoDimensionalOnes) {
  DumpFixture dump;
  // Both files are built in memory and written once, since adding 1001 rows through the fixture
  // would rewrite them for each row.
  std::string index, table;
  for (unsigned k = 0; k < 1001; ++k) {
    index += key(k) + "\t1\t1\targb1555\topaque\tworld\twrap\tno\t0\tt\n";
    table += key(k) + "\t1\t1\t" + (k == 0 ? "2d" : "world") + "\n";
  }
  write_file(dump.dump() / "index.tsv", index);
  write_file(dump.table(), table);
  std::string error;
  for (unsigned k = 0; k < 1001; ++k)
    ASSERT_TRUE(png::write(dump.dump() / (key(k) + ".png"), filled(1, 1, 5, 5, 5), false, error));
  Options options;
  options.model_3d = "nearest";
  // Lets the 1 by 1 world textures through, which the default of 16 would skip.
  options.min_world = 1;
  std::vector<std::pair<int, int>> progress;
  const testing::PassRun pass =
      run_pass(dump, options, {}, nullptr, [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(pass.report.written, 1001);
  EXPECT_EQ(pass.log, (Lines{"1001 in the table: 1001 to upscale, 0 done before, 0 world under 1 px, 0 not dumped, 0 left out",
                             "world (nearest): 400 of 1000, 0 failed so far", "world (nearest): 800 of 1000, 0 failed so far",
                             "world (nearest): 1000 of 1000, 0 failed so far", "2d (nearest): 1 of 1, 0 failed so far",
                             "written 1001 (0 MB), failed 0"}));
  // Progress starts with a call at 0 and then follows each batch. It counts over both classes,
  // while the log lines count within one.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 1001}, {400, 1001}, {800, 1001}, {1000, 1001}, {1001, 1001}}));
}

// A batch of 0 is raised to 1; taken as it stands it would never move forward through the list.
TEST(UpscalePass, ABatchSizeBelowOneRunsOneTextureABatch) {
  DumpFixture dump;
  dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
  dump.add(key(2), filled(2, 2, 1, 2, 3), "2d");
  Options options;
  options.batch = 0;
  const testing::PassRun pass = run_pass(dump, options);
  EXPECT_EQ(pass.log, (Lines{"2 in the table: 2 to upscale, 0 done before, 0 world under 16 px, 0 not dumped, 0 left out",
                             "2d (nearest): 1 of 2, 0 failed so far", "2d (nearest): 2 of 2, 0 failed so far",
                             "written 2 (0 MB), failed 0"}));
}

// The inputs are still read and counted, so the log holds the count line and the closing line with
// nothing between them.
TEST(UpscalePass, ACancelAlreadySetRunsNoBatch) {
  DumpFixture dump;
  dump.add(key(1), filled(2, 2, 1, 2, 3), "2d");
  const std::atomic<bool> cancel{true};
  const testing::PassRun pass = run_pass(dump, Options{}, {}, &cancel);
  EXPECT_TRUE(pass.report.cancelled);
  EXPECT_EQ(pass.report.written, 0);
  EXPECT_EQ(pass.log.size(), 2u);
  EXPECT_EQ(pass.log.back(), "written 0 (0 MB), failed 0, cancelled");
}

TEST(UpscalePass, KeepsTheFirstTwentyFailureTexts) {
  DumpFixture dump;
  for (unsigned k = 0; k < 25; ++k) {
    dump.add(key(k), filled(2, 2, 1, 2, 3), "2d");
    // Replaces the good picture with text but leaves the rows, so the texture is chosen for
    // upscaling and fails when it is read.
    write_file(dump.dump() / (key(k) + ".png"), "not a picture");
  }
  const testing::PassRun pass = run_pass(dump, Options{});
  EXPECT_EQ(pass.report.failed, 25);
  // The count goes on to 25 while the texts stop at 20. They keep the order of the keys, so the
  // last one kept is key 19.
  ASSERT_EQ(pass.report.errors.size(), 20u);
  EXPECT_EQ(pass.report.errors.front().rfind(key(0) + ": ", 0), 0u);
  EXPECT_EQ(pass.report.errors.back().rfind(key(19) + ": ", 0), 0u);
  EXPECT_EQ(pass.log.back(), "written 0 (0 MB), failed 25");
}

TEST(UpscalePass, CancelStopsAHungUpscaler) {
  DumpFixture dump;
  testing::StandInUpscaler upscaler;
  upscaler.set_modes({"hang"});
  // The class must be "world" and the side at least 16, otherwise the model program would not be
  // started.
  dump.add(key(1), filled(16, 16, 1, 2, 3), "world");
  std::atomic<bool> cancel{false};
  std::thread setter([&] {
    upscaler.wait_until_waiting();
    cancel = true;
  });
  const testing::PassRun pass =
      run_pass(dump, Options{}, upscaler_model_runner(upscaler.program(), upscaler.models(), &cancel), &cancel);
  setter.join();
  EXPECT_TRUE(pass.report.cancelled);
  EXPECT_EQ(pass.report.failed, 0);
  EXPECT_EQ(pass.report.written, 0);
  EXPECT_EQ(pass.log.back(), "written 0 (0 MB), failed 0, cancelled");
  // The working folder inside the pack must be gone after a cancel too.
  EXPECT_FALSE(fs::exists(dump.out() / ".work"));
}

}  // namespace
}  // namespace bowlside2::upscale
