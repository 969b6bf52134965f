/*
 * Runs merge_dumps over real folders in a temporary directory and checks what it leaves on disk. A
 * test writes run folders with an index.tsv and pictures named by key, merges them into an output
 * folder, then compares the merged index as exact text and looks at which pictures have moved. The
 * result is the number of rows in the merged index, or -1 with the reason in the error string. The
 * output folder carries over from one merge to the next, and several tests merge twice to show
 * that earlier rows are read back and joined with the new ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "launcher/texture/setup/dump_merge.h"
#include "platform/file_sync.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::upscale_setup {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// Starts each expected index. In the inputs it is optional: several runs below are written without
// it and their rows still count.
const std::string kHeader = std::string(kIndexHeader) + "\n";
// Keys are sixteen lower-case hex digits; the test of dropped rows shows fifteen digits and
// capitals being refused.
const std::string kKey = "00000000000000aa";
const std::string kOther = "00000000000000bb";

// Builds the ten tab-separated fields without a line end, so a test can close the row with LF or
// CR LF or add fields after the tenth. The one size fills both the second and the third field.
std::string row(const std::string& key, const std::string& use, const std::string& wrap, const std::string& mod2x,
                const std::string& is_volatile, const std::string& tag, const std::string& size = "16") {
  return key + "\t" + size + "\t" + size + "\t1555\tcutout\t" + use + "\t" + wrap + "\t" + mod2x + "\t" +
         is_volatile + "\t" + tag;
}

class DumpMerge : public ::testing::Test {
 protected:
  // The index is written byte for byte as given. The picture's text names its run, which is how a
  // test tells whose picture was taken when two runs hold the same key.
  std::filesystem::path run(const std::string& name, const std::string& index, const std::vector<std::string>& pngs) {
    const std::filesystem::path folder = dir_ / name;
    std::filesystem::create_directories(folder);
    write_file(folder / "index.tsv", index);
    for (const std::string& key : pngs) write_file(folder / (key + ".png"), "picture of " + name);
    return folder;
  }
  // Not created here: the merge makes the folder itself when it is missing, and tests that need an
  // earlier index create it first.
  std::filesystem::path out() const { return dir_ / "TextureDump"; }
  std::string merged() const { return read_file(out() / "index.tsv"); }

  TempDir dir_;
};

TEST_F(DumpMerge, CombinesRowsOfOneKeyKeepingTheFirstRunsFieldsAndPicture) {
  // For kKey the runs differ in most fields: world with 2d gives both, no with yes gives both, and
  // 0 with 1 gives 1. The size stays 16 and the tag stays a, from the first run, although b says
  // 32 and b.
  const auto a = run("a", kHeader + row(kKey, "world", "wrap", "no", "0", "a") + "\n" +
                              row(kOther, "unknown", "clamp", "yes", "1", "a") + "\n",
                     {kKey, kOther});
  // For kOther, unknown gives way to b's 2d, while the value odd does not displace clamp or yes.
  // The two line endings are also on trial: a CR before the LF and an empty eleventh field must
  // not reach the merged rows.
  const auto b = run("b", row(kKey, "2d", "wrap", "yes", "1", "b", "32") + "\r\n" +
                              row(kOther, "2d", "odd", "odd", "0", "b") + "\t\n",
                     {kKey, kOther});
  std::string error;
  ASSERT_EQ(merge_dumps({a, b}, out(), error), 2) << error;
  EXPECT_EQ(merged(), kHeader + row(kKey, "both", "wrap", "both", "1", "a") + "\n" +
                          row(kOther, "2d", "clamp", "yes", "1", "a") + "\n");
  EXPECT_EQ(read_file(out() / (kKey + ".png")), "picture of a");
  // The picture is moved out of the run that supplied it, not copied. Run b's duplicate is not
  // needed and stays where it was.
  EXPECT_FALSE(std::filesystem::exists(a / (kKey + ".png")));
  EXPECT_TRUE(std::filesystem::exists(b / (kKey + ".png")));

  // Again over the same folders: the same rows, nothing moved.
  ASSERT_EQ(merge_dumps({a, b}, out(), error), 2) << error;
  // Run a's pictures are in the output folder by now, so its rows must not depend on finding them
  // in the run. Joining both with world or 2d again leaves both, which keeps a repeated merge
  // stable.
  EXPECT_EQ(merged(), kHeader + row(kKey, "both", "wrap", "both", "1", "a") + "\n" +
                          row(kOther, "2d", "clamp", "yes", "1", "a") + "\n");
  EXPECT_TRUE(std::filesystem::exists(b / (kKey + ".png")));
}

TEST_F(DumpMerge, DropsMalformedRowsUnsafeKeysAndRowsWithoutAPicture) {
  // One field short of ten, since the tag is missing.
  const std::string nine = kKey + "\t16\t16\t1555\tcutout\tworld\twrap\tno\t0";
  const std::string short_key = row("0000000000000aa", "world", "wrap", "no", "0", "a");
  // A key becomes part of a picture's file name, so one holding path parts would lead out of the
  // run folder.
  const std::string climbing = row("../../../escape", "world", "wrap", "no", "0", "a");
  const std::string upper = row("00000000000000AA", "world", "wrap", "no", "0", "a");
  // Well formed, but run a is given no pictures, so the row has nothing to stand for.
  const std::string no_picture = row("00000000000000cc", "world", "wrap", "no", "0", "a");
  const auto a = run("a", nine + "\n" + short_key + "\n" + climbing + "\n" + upper + "\n" + no_picture + "\n# c\n\n",
                     {});
  write_file(dir_ / "escape.png", "outside");
  // The same key with its picture present. The merged row must read 2d and clamp as written here;
  // had a's row been joined in before it was dropped, the use would be both and the wrap would be
  // a's.
  const auto b = run("b", row("00000000000000cc", "2d", "clamp", "no", "0", "b") + "\n", {"00000000000000cc"});
  std::string error;
  // A run folder that does not exist is passed over without failing the merge, so the one good row
  // of b still counts.
  ASSERT_EQ(merge_dumps({a, dir_ / "no-such-run", b}, out(), error), 1) << error;
  EXPECT_EQ(merged(), kHeader + row("00000000000000cc", "2d", "clamp", "no", "0", "b") + "\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "escape.png"));
}

// A row's fields past the tenth are dropped and the tenth ends the written
// line, so a carriage return closing it would read as the line's end: the
// row is kept as it reads back, and a second merge writes the same index.
TEST_F(DumpMerge, ARowIsKeptAsItWillReadBack) {
  std::filesystem::create_directories(out());
  // Once the eleventh field is dropped, the tenth ends in two carriage returns right before the
  // line feed. Both must go, since removing one would leave another to be lost on the next read.
  write_file(out() / "index.tsv", kHeader + row(kKey, "world", "wrap", "no", "0", "a\r\r") + "\textra\n");
  std::string error;
  // With no runs the index is still read and written anew. The row is kept although its picture is
  // not in the folder, so rows of an earlier merge are not held to the rule for rows of a run.
  ASSERT_EQ(merge_dumps({}, out(), error), 1) << error;
  const std::string once = merged();
  EXPECT_EQ(once, kHeader + row(kKey, "world", "wrap", "no", "0", "a") + "\n");
  ASSERT_EQ(merge_dumps({}, out(), error), 1) << error;
  EXPECT_EQ(merged(), once);
}

// The first test joins 0 with a later 1 for kKey; here the 1 comes first for the same key.
// Together they show that the flag is an OR over the runs and not the last value seen.
TEST_F(DumpMerge, VolatileStaysSetWhicheverRunSawIt) {
  const auto first = run("a", row(kKey, "world", "wrap", "no", "1", "a") + "\n", {kKey});
  const auto second = run("b", row(kKey, "world", "wrap", "no", "0", "b") + "\n", {kKey});
  std::string error;
  ASSERT_EQ(merge_dumps({first, second}, out(), error), 1);
  EXPECT_EQ(merged(), kHeader + row(kKey, "world", "wrap", "no", "1", "a") + "\n");
}

TEST_F(DumpMerge, KeepsEarlierMergesAndReportsAFolderItCannotWriteIn) {
  std::filesystem::create_directories(out());
  write_file(out() / "index.tsv", kHeader + row(kOther, "world", "wrap", "no", "0", "old") + "\n");
  const auto a = run("a", row(kKey, "2d", "clamp", "no", "0", "a") + "\n" +
                              row(kOther, "2d", "wrap", "no", "0", "a") + "\n",
                     {kKey, kOther});
  std::string error;
  ASSERT_EQ(merge_dumps({a}, out(), error), 2);
  // Rows already in the index come first and new keys follow, so kOther stands ahead of kKey
  // although run a lists them the other way round. The older row also counts as the first run: its
  // tag stays old while world and 2d join to both.
  EXPECT_EQ(merged(), kHeader + row(kOther, "both", "wrap", "no", "0", "old") + "\n" +
                          row(kKey, "2d", "clamp", "no", "0", "a") + "\n");

  // A folder under the temporary file's name makes opening it for writing fail whatever the user's
  // permissions are.
  std::filesystem::create_directories(out() / "index.tsv.tmp");
  EXPECT_EQ(merge_dumps({a}, out(), error), -1);
  EXPECT_EQ(error, "cannot write " + (out() / "index.tsv.tmp").string());

  // Here the output folder itself is a plain file, so nothing can be created beneath it. The
  // failure is reported against the temporary index, as in the case above.
  write_file(dir_ / "file", "x");
  EXPECT_EQ(merge_dumps({a}, dir_ / "file", error), -1);
  EXPECT_EQ(error, "cannot write " + (dir_ / "file" / "index.tsv.tmp").string());
}

// The merged index reaches the disk before it replaces the old one, and the
// folder's entry after; a failed flush leaves the old index whole and names
// the failure.
TEST_F(DumpMerge, TheMergedIndexIsFlushedBeforeItsRenameAndTheFolderAfter) {
  std::filesystem::create_directories(out());
  const std::string old_index = kHeader + row(kOther, "world", "wrap", "no", "0", "old") + "\n";
  write_file(out() / "index.tsv", old_index);
  const auto a = run("a", row(kKey, "2d", "clamp", "no", "0", "a") + "\n", {kKey});
  std::vector<std::string> seen;
  bool allow = false;
  // The callback runs at each sync step and its result decides whether that step succeeds. It
  // notes whether the temporary index still exists: aside means before the rename, placed means
  // after. Holding allow by reference lets one watch refuse the first merge and pass the second.
  plankrun::platform::ScopedSyncWatch watch([&](plankrun::platform::SyncStep step, const std::filesystem::path& path) {
    seen.push_back((step == plankrun::platform::SyncStep::kFile ? "file " : "folder ") + path.filename().string() +
                   " " + (std::filesystem::exists(out() / "index.tsv.tmp") ? "aside" : "placed"));
    return allow;
  });
  std::string error;
  EXPECT_EQ(merge_dumps({a}, out(), error), -1);
  // A refused flush arrives as an I/O error, and the message names the index that was to be
  // replaced, not the temporary file.
  EXPECT_EQ(error, "cannot replace " + (out() / "index.tsv").string() + ": " +
                       std::make_error_code(std::errc::io_error).message());
  EXPECT_EQ(merged(), old_index);
  EXPECT_FALSE(std::filesystem::exists(out() / "index.tsv.tmp"));

  // Forgets the steps of the refused attempt, so the list below holds the second merge alone.
  seen.clear();
  allow = true;
  // The old row and the run's row make 2, so the failed attempt did not cost the run its row.
  ASSERT_EQ(merge_dumps({a}, out(), error), 2) << error;
  EXPECT_EQ(seen, (std::vector<std::string>{"file index.tsv.tmp aside", "folder TextureDump placed"}));
}

// An index there that cannot be read (for root too) is not written over:
// nothing is merged and nothing moved, so the runs can be merged once the
// index is put right.
TEST_F(DumpMerge, AnIndexThatCannotBeReadIsLeftAndTheRunsAreNotMerged) {
  // Three rows over two keys: kKey is in both runs. The message below speaks of 2 rows because it
  // counts them after they are joined by key.
  const std::string a_index = row(kKey, "world", "wrap", "no", "0", "a") + "\n" +
                              row(kOther, "2d", "clamp", "no", "0", "a") + "\n";
  const std::string b_index = row(kKey, "2d", "wrap", "no", "1", "b") + "\n";
  const auto a = run("a", a_index, {kKey, kOther});
  const auto b = run("b", b_index, {kKey});
  const struct {
    const char* what;
    bool folder;
    const char* why;
  } cases[] = {
      {"a folder in its place", true, "it is a folder"},
      {"a link to itself", false, "it cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path output = dir_ / c.what;
    const std::filesystem::path index = output / "index.tsv";
    std::filesystem::create_directories(output);
    if (c.folder) {
      // Writing a file beneath index.tsv turns that name into a folder, and the file inside shows
      // later that it was not emptied or replaced.
      write_file(index / "inside", "the user's");
    } else {
      // A relative link target is resolved from the link's own folder, so this link leads back to
      // itself and opening it fails.
      std::filesystem::create_symlink("index.tsv", index);
    }
    std::string error;
    EXPECT_EQ(merge_dumps({a, b}, output, error), -1);
    EXPECT_EQ(error, "cannot read " + index.string() + ": " + c.why +
                         "; it is left as it is and the runs' 2 rows are not merged (they stay in the run folders)");
    if (c.folder) {
      EXPECT_EQ(read_file(index / "inside"), "the user's");
    } else {
      // Reads the link itself without following it, which is the one way to inspect it, as
      // following it fails.
      EXPECT_EQ(std::filesystem::read_symlink(index), "index.tsv");
    }
    // One entry means that neither a temporary index nor a moved picture was left in the output
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output), {}), 1) << "nothing beside the index";
    EXPECT_EQ(read_file(a / "index.tsv"), a_index);
    EXPECT_EQ(read_file(b / "index.tsv"), b_index);
    EXPECT_EQ(read_file(a / (kKey + ".png")), "picture of a");
    EXPECT_EQ(read_file(a / (kOther + ".png")), "picture of a");
    EXPECT_EQ(read_file(b / (kKey + ".png")), "picture of b");
  }
}

}  // namespace
}  // namespace bowlside2::upscale_setup
