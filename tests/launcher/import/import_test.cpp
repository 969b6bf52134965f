/*
 * Checks the import from end to end: a folder or a disc image is turned into a plan of files to
 * copy, and the plan is then run into a destination. The plan fixes each file's source, target and
 * size, so tests can change the files, or the plan itself, between planning and running. A run
 * skips targets that already have the planned size, stops on cancel or failure, and checks the
 * executable's digest. The progress counter and the message carry the outcome back, and the run
 * tests share them through a fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/import/import_plan.h"
#include "tests/support/iso_builder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

namespace iso = plankrun::testing::iso;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

const std::string kExe = "the re-release executable";
const std::string kProtectedExe = "the copy-protected executable";

// The original release gets a digest of 64 zeros, and so do the copy-protected one's 64 ones
// unless a text is given; no file in these tests has such a digest. An executable here is thus the
// re-release, the copy-protected one or unknown.
BuildDigests digests_with(const std::string& rerelease, const std::string& protected_exe = "") {
  return {sha256_bytes(rerelease.data(), rerelease.size()), std::string(64, '0'),
          protected_exe.empty() ? std::string(64, '1') : sha256_bytes(protected_exe.data(), protected_exe.size())};
}

// A plan item reduced to plain values, so that whole plans can be compared and a failure prints
// readable rows.
struct Row {
  std::string source;
  std::string target;
  std::uint64_t size;
  bool top_level;
  bool operator==(const Row&) const = default;
  friend void PrintTo(const Row& row, std::ostream* out) {
    *out << row.source << " -> " << row.target << " (" << row.size << (row.top_level ? ", top level)" : ")");
  }
};

// The executable and the package keep their places, so their order is checked too. The rest is
// sorted by target, since a folder's listing order is not fixed. The lower of 2 and the row count
// keeps the sort's start inside a plan with fewer than two items.
std::vector<Row> rows_of(const ImportPlan& plan) {
  std::vector<Row> rows;
  for (const ImportItem& item : plan.items) rows.push_back({item.source, item.target, item.size, item.top_level});
  // The tree files come in listing order; the two game files lead.
  std::sort(rows.begin() + std::min<std::size_t>(2, rows.size()), rows.end(),
            [](const Row& a, const Row& b) { return a.target < b.target; });
  return rows;
}

// Each file holds its own path as text, so its size is the path's length: "SETUP/DATA/ZALBO2.EXE"
// gives 21. The targets of the game files and the Music and med/Movies folders have one fixed
// spelling, while names below those folders stay as they were found.
TEST(ImportPlan, FolderLayouts) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<Row> rows;
  } cases[] = {
      {"installed game",
       {"Zalbo2.exe", "ALL.PKR", "Music/a.ogg", "Music/sub/b.ogg", "med/Movies/intro.bik"},
       {{"Zalbo2.exe", "Zalbo2.exe", 10, true},
        {"ALL.PKR", "ALL.PKR", 7, true},
        {"Music/a.ogg", "Music/a.ogg", 11, false},
        {"Music/sub/b.ogg", "Music/sub/b.ogg", 15, false},
        {"med/Movies/intro.bik", "med/Movies/intro.bik", 20, false}}},
      {"disc copy in upper case",
       {"SETUP/DATA/ZALBO2.EXE", "SETUP/DATA/ALL.PKR", "SETUP/DATA/MUSIC/T1.OGG", "SETUP/MED/MOVIES/M.BIK"},
       {{"SETUP/DATA/ZALBO2.EXE", "Zalbo2.exe", 21, true},
        {"SETUP/DATA/ALL.PKR", "ALL.PKR", 18, true},
        {"SETUP/DATA/MUSIC/T1.OGG", "Music/T1.OGG", 23, false},
        {"SETUP/MED/MOVIES/M.BIK", "med/Movies/M.BIK", 22, false}}},
      {"data folder",
       {"data/Zalbo2.exe", "data/ALL.PKR"},
       {{"data/Zalbo2.exe", "Zalbo2.exe", 15, true}, {"data/ALL.PKR", "ALL.PKR", 12, true}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& file : c.files) write_file(dir / "src" / file, file);  // each holds its own name
    const ImportPlan plan = plan_import(dir / "src");
    EXPECT_EQ(plan.error, "") << c.what;
    EXPECT_EQ(plan.kind, ImportKind::folder);
    EXPECT_EQ(plan.source, dir / "src");
    EXPECT_EQ(rows_of(plan), c.rows) << c.what;
    // The expected total is summed from the rows, so the plan's own sum is checked against
    // separate figures.
    std::uint64_t total = 0;
    for (const Row& row : c.rows) total += row.size;
    EXPECT_EQ(plan.total_bytes(), total);
  }
}

// The message about the executable names the folder that holds ALL.PKR, which for a disc copy is
// SETUP/data and not the folder that was chosen.
TEST(ImportPlan, UnusableSources) {
  TempDir dir;
  write_file(dir / "no-exe/ALL.PKR", "p");
  write_file(dir / "no-exe/Music/a.ogg", "m");
  write_file(dir / "setup-no-exe/SETUP/data/ALL.PKR", "p");
  std::filesystem::create_directories(dir / "empty");
  // A file is taken for a disc image whatever its extension. 40000 bytes reach past sector 16, so
  // this one is refused for its content and not for being too short.
  write_file(dir / "notes.txt", std::string(40000, 'n'));
  const auto text = [&dir](const char* name) { return (dir / name).string(); };
  struct Case {
    std::filesystem::path source;
    std::string error;
  } cases[] = {
      {dir / "no-exe", "Zalbo2.exe is missing from " + text("no-exe")},
      {dir / "setup-no-exe", "Zalbo2.exe is missing from " + text("setup-no-exe") + "/SETUP/data"},
      {dir / "empty", "no ALL.PKR in " + text("empty") + " (nor in its SETUP/data folder)"},
      {dir / "missing", text("missing") + " does not exist"},
      {dir / "notes.txt", "notes.txt is not an ISO 9660 disc image (no CD001 volume descriptor)"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_import(c.source).error, c.error) << c.source;
}

TEST(ImportPlan, DiscImages) {
  // The last four names are "..", one with a colon, one with a backslash and one with a control
  // character. None of them may appear in the plan, because they could not be used as plain file
  // names in the destination.
  std::vector<iso::File> files = {{"SETUP/data/Zalbo2.exe", "exe"},      {"SETUP/data/ALL.PKR", "pkr!"},
                                  {"SETUP/data/MUSIC/t1.ogg", "1"},      {"SETUP/med/Movies/m.bik", "22"},
                                  {"SETUP/data/MUSIC/..", "dots"},       {"SETUP/data/MUSIC/a:b", "colon"},
                                  {"SETUP/data/MUSIC/back\\slash", "b"}, {"SETUP/data/MUSIC/\x01x", "c"}};
  // Music nested ten levels deep: files down to eight levels below it count.
  std::string folder = "SETUP/data/MUSIC";
  // Adds one file on each level, f1 to f10. f9 and f10 lie too deep and are left out without an
  // error.
  for (int level = 1; level <= 10; ++level) {
    folder += "/d" + std::to_string(level);
    files.push_back({folder + "/f" + std::to_string(level), "f"});
  }
  TempDir dir;
  write_file(dir / "disc.iso", iso::build(files));
  const ImportPlan plan = plan_import(dir / "disc.iso");
  ASSERT_EQ(plan.error, "");
  EXPECT_EQ(plan.kind, ImportKind::disc_image);
  std::vector<Row> expected = {{"SETUP/data/Zalbo2.exe", "Zalbo2.exe", 3, true},
                               {"SETUP/data/ALL.PKR", "ALL.PKR", 4, true},
                               {"SETUP/data/MUSIC/t1.ogg", "Music/t1.ogg", 1, false},
                               {"SETUP/med/Movies/m.bik", "med/Movies/m.bik", 2, false}};
  // The source keeps the disc's "MUSIC" because it is used to find the file again, while the
  // target has the fixed spelling "Music".
  std::string source = "SETUP/data/MUSIC", target = "Music";
  for (int level = 1; level <= 8; ++level) {
    source += "/d" + std::to_string(level);
    target += "/d" + std::to_string(level);
    expected.push_back({source + "/f" + std::to_string(level), target + "/f" + std::to_string(level), 1, false});
  }
  std::sort(expected.begin() + 2, expected.end(), [](const Row& a, const Row& b) { return a.target < b.target; });
  EXPECT_EQ(rows_of(plan), expected);

  // A folder with the executable's name does not pass for it. The check for the executable and the
  // one for the package give different texts.
  struct Case {
    const char* what;
    std::vector<iso::File> files;
    std::string error;
  } broken[] = {
      {"no executable",
       {{"SETUP/data/ALL.PKR", "p"}},
       "the disc image has no SETUP/data/Zalbo2.exe (is it a Zalbo Deck 2 PC disc?)"},
      {"executable as a folder",
       {{"SETUP/data/Zalbo2.exe/x", "p"}, {"SETUP/data/ALL.PKR", "p"}},
       "the disc image has no SETUP/data/Zalbo2.exe (is it a Zalbo Deck 2 PC disc?)"},
      {"no package",
       {{"SETUP/data/Zalbo2.exe", "p"}},
       "the disc image has no SETUP/data/ALL.PKR (is it a Zalbo Deck 2 PC disc?)"},
  };
  for (const Case& c : broken) {
    // The same file is written over for each case, so each plan has to read the image anew.
    write_file(dir / "broken.iso", iso::build(c.files));
    EXPECT_EQ(plan_import(dir / "broken.iso").error, c.error) << c.what;
  }
}

// Folders are told apart by extent, not by name. The walk enters a and lists x.ogg, then passes
// over b, which has the same extent 22, and over loop, which leads back to 21. Without that rule
// x.ogg would be listed twice, and loop would be followed again and again down to the depth limit.
TEST(ImportPlan, ADirectoryReachedTwiceIsWalkedOnce) {
  // Music holds two folders of one extent and a folder that points back at
  // Music itself.
  const auto dir = [](const char* id, std::uint32_t extent) { return iso::directory_record(id, extent, 2048, true); };
  // Every file points to the same three bytes in sector 24, since only names and places matter
  // here.
  const auto file = [](const char* id) { return iso::directory_record(id, 24, 3, false); };
  // The records for the folder itself and its parent are flagged as folders too, and the walk must
  // not enter them.
  const std::string self_parent = iso::directory_record(std::string(1, '\0'), 0, 2048, true) +
                                  iso::directory_record(std::string(1, '\1'), 0, 2048, true);
  iso::Sectors sectors;
  sectors.put(16, iso::volume_descriptor(1, 18, 2048));
  sectors.put(17, iso::volume_descriptor(255, 0, 0));
  sectors.put(18, self_parent + dir("SETUP", 19));
  sectors.put(19, self_parent + dir("data", 20));
  sectors.put(20, self_parent + file("Zalbo2.exe;1") + file("ALL.PKR;1") + dir("Music", 21));
  sectors.put(21, self_parent + dir("a", 22) + dir("b", 22) + dir("loop", 21) + file("t.ogg;1"));
  sectors.put(22, self_parent + file("x.ogg;1"));
  sectors.put(24, "abc");
  TempDir temp;
  write_file(temp / "crafted.iso", sectors.bytes());
  const ImportPlan plan = plan_import(temp / "crafted.iso");
  ASSERT_EQ(plan.error, "");
  EXPECT_EQ(rows_of(plan), (std::vector<Row>{{"SETUP/data/Zalbo2.exe", "Zalbo2.exe", 3, true},
                                             {"SETUP/data/ALL.PKR", "ALL.PKR", 3, true},
                                             {"SETUP/data/Music/a/x.ogg", "Music/a/x.ogg", 3, false},
                                             {"SETUP/data/Music/t.ogg", "Music/t.ogg", 3, false}}));
}

// Gives each test a small installed game in src and an empty dest, with one progress and one
// message that live through all runs of the test.
class ImportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir_ / "src/Zalbo2.exe", kExe);
    write_file(dir_ / "src/ALL.PKR", std::string(3 << 20, 'p') + "end");  // three chunks and a bit
    write_file(dir_ / "src/Music/a.ogg", "music");
    write_file(dir_ / "src/med/Movies/intro.bik", "movie");
  }

  // Clears the cancel flag before each run, since a test may have left it set. Tests of cancelling
  // therefore call run_import directly. The message is not cleared here.
  bool run(const ImportPlan& plan, const BuildDigests& digests) {
    progress_.cancel = false;
    return run_import(plan, dir_ / "dest", progress_, message_, digests);
  }

  TempDir dir_;
  ImportProgress progress_;
  std::string message_;
};

// A file counts as in place when its size matches; its bytes are not compared. Skipped files still
// add to the progress, so a finished run always shows the full total.
TEST_F(ImportRun, CopiesEverythingAndSkipsWhatIsInPlace) {
  const ImportPlan plan = plan_import(dir_ / "src");
  ASSERT_EQ(plan.error, "");
  ASSERT_TRUE(run(plan, digests_with(kExe))) << message_;
  EXPECT_EQ(message_, "");
  EXPECT_EQ(progress_.total, plan.total_bytes());
  EXPECT_EQ(progress_.done, plan.total_bytes());
  for (const char* file : {"Zalbo2.exe", "ALL.PKR", "Music/a.ogg", "med/Movies/intro.bik"}) {
    EXPECT_EQ(read_file(dir_ / "dest" / file), read_file(dir_ / "src" / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "dest" / (std::string(file) + ".part"))) << file;
  }

  // Everything in place: nothing is read again, even with the sources gone.
  write_file(dir_ / "dest/Music/a.ogg", "MUSIC");  // same size, other bytes: kept
  // With this source gone, a run that tried to copy the file again would fail.
  std::filesystem::remove_all(dir_ / "src/Music");
  ASSERT_TRUE(run(plan, digests_with(kExe))) << message_;
  EXPECT_EQ(progress_.done, plan.total_bytes());
  EXPECT_EQ(read_file(dir_ / "dest/Music/a.ogg"), "MUSIC");

  // A file of another size is copied again.
  write_file(dir_ / "src/Music/a.ogg", "music");
  // "short" has five bytes, just like "music", so that file counts as in place. The movie, with 18
  // bytes instead of 5, is the one copied again.
  write_file(dir_ / "dest/Music/a.ogg", "short");
  write_file(dir_ / "dest/med/Movies/intro.bik", "longer than it was");
  ASSERT_TRUE(run(plan, digests_with(kExe))) << message_;
  EXPECT_EQ(read_file(dir_ / "dest/med/Movies/intro.bik"), "movie");

  // The source folder as its own destination: nothing to copy.
  std::string message;
  // Source and target are the same files, so every size matches. Copying would mean writing a file
  // while it is being read.
  ImportProgress progress;
  EXPECT_TRUE(run_import(plan, dir_ / "src", progress, message, digests_with(kExe))) << message;
  EXPECT_EQ(progress.done, plan.total_bytes());
}

// The cancel flag is set before the run starts. The executable is already there and is counted
// with its 25 bytes, then one chunk of ALL.PKR is copied and counted before the flag is acted on:
// 25 + 1048576 = 1048601.
TEST_F(ImportRun, CancelStopsAfterTheCurrentChunkAndTheNextRunResumes) {
  const ImportPlan plan = plan_import(dir_ / "src");
  write_file(dir_ / "dest/Zalbo2.exe", kExe);  // already in place
  progress_.cancel = true;
  EXPECT_FALSE(run_import(plan, dir_ / "dest", progress_, message_, digests_with(kExe)));
  EXPECT_EQ(message_, "cancelled");
  EXPECT_EQ(progress_.done, kExe.size() + (1u << 20));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dest/ALL.PKR"));
  // Resuming works by whole files: the unfinished part is deleted, so the next run copies ALL.PKR
  // from its start.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dest/ALL.PKR.part"));

  // Emptied so that a failure below does not show the old "cancelled".
  message_.clear();
  ASSERT_TRUE(run(plan, digests_with(kExe))) << message_;
  EXPECT_EQ(read_file(dir_ / "dest/ALL.PKR"), read_file(dir_ / "src/ALL.PKR"));
}

TEST_F(ImportRun, ExecutableChecks) {
  // Another digest stops right after the executable is copied.
  const ImportPlan plan = plan_import(dir_ / "src");
  // The executable is checked before the large package is copied, so a wrong game is refused
  // early. The copied executable itself stays in the destination.
  EXPECT_FALSE(run(plan, digests_with("another executable")));
  EXPECT_EQ(message_, build_problem(GameBuild::unrecognised, sha256_bytes(kExe.data(), kExe.size())) + ".");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "dest/Zalbo2.exe"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dest/ALL.PKR"));

  // The copy-protected one: everything is copied, then it is refused.
  write_file(dir_ / "src/Zalbo2.exe", kProtectedExe);
  std::filesystem::remove(dir_ / "dest/Zalbo2.exe");
  // Planned again because a plan holds sizes, and the executable has grown from 25 to 29 bytes.
  const ImportPlan protected_plan = plan_import(dir_ / "src");
  EXPECT_FALSE(run(protected_plan, digests_with(kExe, kProtectedExe)));
  // Here the refusal comes at the end and names the destination, as the files have all been copied
  // there.
  EXPECT_EQ(message_, build_problem(GameBuild::release_2000_protected, "") + " (in " + (dir_ / "dest").string() + ").");
  for (const char* file : {"Zalbo2.exe", "ALL.PKR", "Music/a.ogg", "med/Movies/intro.bik"}) {
    EXPECT_TRUE(std::filesystem::exists(dir_ / "dest" / file)) << file;
  }
}

TEST_F(ImportRun, CopyFailures) {
  ImportPlan plan = plan_import(dir_ / "src");
  // A folder where a file goes cannot be replaced.
  write_file(dir_ / "dest/Music/a.ogg/inside", "x");
  EXPECT_FALSE(run(plan, digests_with(kExe)));
  // The last words are the system's own text for the error.
  EXPECT_EQ(message_, "cannot write " + (dir_ / "dest/Music/a.ogg").string() + ": Is a directory");
  std::filesystem::remove_all(dir_ / "dest/Music");

  // A source that went away after planning.
  std::filesystem::remove(dir_ / "src/Music/a.ogg");
  // The game files are in place from the first run, so this one goes straight on to the file that
  // is gone.
  EXPECT_FALSE(run(plan, digests_with(kExe)));
  EXPECT_EQ(message_,
            "cannot copy " + (dir_ / "src/Music/a.ogg").string() + " to " + (dir_ / "dest/Music/a.ogg").string());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dest/Music/a.ogg.part"));

  // A target that would leave the destination is never written.
  plan.items.back().target = "../outside";
  // Set by hand so that the source in the message is a known text.
  plan.items.back().source = "med/Movies/intro.bik";
  // Put back so that the run gets past this file and reaches the changed last item.
  write_file(dir_ / "src/Music/a.ogg", "music");
  EXPECT_FALSE(run(plan, digests_with(kExe)));
  EXPECT_EQ(message_, "cannot copy med/Movies/intro.bik to ../outside: it would leave " + (dir_ / "dest").string());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "outside"));
}

TEST_F(ImportRun, FromADiscImage) {
  // The package has 5000 bytes, so it is spread over three sectors and the last is only partly
  // used.
  write_file(dir_ / "disc.iso", iso::build({{"SETUP/data/Zalbo2.exe", kExe},
                                            {"SETUP/data/ALL.PKR", std::string(5000, 'p')},
                                            {"SETUP/data/Music/t.ogg", "track"},
                                            {"SETUP/med/Movies/m.bik", "movie"}}));
  ImportPlan plan = plan_import(dir_ / "disc.iso");
  ASSERT_EQ(plan.error, "");
  ASSERT_TRUE(run(plan, digests_with(kExe))) << message_;
  EXPECT_EQ(read_file(dir_ / "dest/ALL.PKR"), std::string(5000, 'p'));
  EXPECT_EQ(read_file(dir_ / "dest/Music/t.ogg"), "track");
  EXPECT_EQ(read_file(dir_ / "dest/med/Movies/m.bik"), "movie");
  EXPECT_EQ(progress_.done, plan.total_bytes());

  // Not in the image. The other files are in place after the first run, so this item is the only
  // one left to copy.
  plan.items.push_back({"SETUP/data/Music/gone.ogg", "Music/gone.ogg", 3, false});
  EXPECT_FALSE(run(plan, digests_with(kExe)));
  EXPECT_EQ(message_, "cannot copy SETUP/data/Music/gone.ogg out of the disc image");

  // Removed so that there is something to copy when the cancel flag is seen.
  std::filesystem::remove(dir_ / "dest/ALL.PKR");
  progress_.cancel = true;
  EXPECT_FALSE(run_import(plan, dir_ / "dest", progress_, message_, digests_with(kExe)));
  EXPECT_EQ(message_, "cancelled");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dest/ALL.PKR"));

  // The plan holds the image's path, not an open file, so an image that goes away between planning
  // and running is reported as one that cannot be opened.
  std::filesystem::remove(dir_ / "disc.iso");
  EXPECT_FALSE(run(plan, digests_with(kExe)));
  EXPECT_EQ(message_, "cannot open " + (dir_ / "disc.iso").string());
}

}  // namespace
}  // namespace bowlside2
