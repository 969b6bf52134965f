#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "launcher/texture/setup/class_table.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::upscale_setup {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

TEST(ClassTable, BuiltInTextIsItsCommentsAndHeader) {
  const std::string& text = class_table_text();
  EXPECT_TRUE(text.starts_with("# ")) << text;
  EXPECT_TRUE(text.ends_with("\n# key\twidth\theight\tclass\tevidence\tcensus\n")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(ClassTable, WritingLeavesAnEqualFileAloneAndReplacesAnyOther) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "Upscaler" / "texture_classes.tsv";
  std::string error;
  ASSERT_TRUE(write_class_table(path, error)) << error;
  EXPECT_EQ(read_file(path), class_table_text());

  const auto old_time = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  std::filesystem::last_write_time(path, old_time);
  ASSERT_TRUE(write_class_table(path, error));
  EXPECT_EQ(std::filesystem::last_write_time(path), old_time);

  std::string edited = class_table_text();
  edited[2] = 'X';  // same size, other bytes
  write_file(path, edited);
  ASSERT_TRUE(write_class_table(path, error));
  EXPECT_EQ(read_file(path), class_table_text());

  write_file(dir / "file", "x");
  EXPECT_FALSE(write_class_table(dir.path() / "file" / "t.tsv", error));
  EXPECT_EQ(error, "cannot write " + (dir.path() / "file" / "t.tsv").string());
}

// The new table goes aside and is renamed into place: the old file is never
// cut short or rewritten where it is (a second name for it keeps its bytes),
// and a table that cannot be written leaves the old one whole.
TEST(ClassTable, WritingPutsAWholeTableInPlaceOfTheOld) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "texture_classes.tsv";
  write_file(path, "the old table\n");
  std::filesystem::create_hard_link(path, dir.path() / "held");
  std::string error;
  ASSERT_TRUE(write_class_table(path, error)) << error;
  EXPECT_EQ(read_file(path), class_table_text());
  EXPECT_EQ(read_file(dir.path() / "held"), "the old table\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "texture_classes.tsv.tmp"));

  write_file(path, "the old table\n");
  std::filesystem::create_directories(dir.path() / "texture_classes.tsv.tmp" / "in the way");
  EXPECT_FALSE(write_class_table(path, error));
  EXPECT_EQ(error, "cannot write " + path.string());
  EXPECT_EQ(read_file(path), "the old table\n");
}

// Only a missing table is written: a table the user put there keeps every
// byte, and something that is no file at the path is reported, not removed.
TEST(ClassTable, WritingWhenMissingNeverReplacesAnExistingTable) {
  TempDir dir;
  const std::string users = class_table_text() + "0123456789abcdef\t8\t8\tworld\tperson\t0\n";
  const struct {
    const char* what;
    bool file_there;
    bool folder_there;
    bool written;
  } cases[] = {
      {"missing", false, false, true},
      {"the user's table", true, false, false},
      {"a folder", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path path = dir.path() / c.what / "texture_classes.tsv";
    if (c.file_there) write_file(path, users);
    if (c.folder_there) std::filesystem::create_directories(path / "inside");
    std::string error;
    const bool ok = write_class_table_if_missing(path, error);
    if (c.folder_there) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, "cannot write " + path.string());
      EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
      continue;
    }
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(read_file(path), c.written ? class_table_text() : users);
  }
}

TEST(ChosenOptions, AreTheLaunchersDefaults) {
  const upscale::Options options = chosen_options();
  EXPECT_EQ(options.scale, 4);
  EXPECT_EQ(options.model_3d, "ultrasharp-4x");
  EXPECT_EQ(options.model_2d, "nearest");
  EXPECT_FALSE(options.alpha_bicubic);
  EXPECT_EQ(options.border, 16);
  EXPECT_EQ(options.min_world, 16);
  EXPECT_EQ(options.batch, 400);
  EXPECT_TRUE(options.keys.empty());
  EXPECT_TRUE(options.true_colour_dir.empty());
}

}  // namespace
}  // namespace bowlside2::upscale_setup
