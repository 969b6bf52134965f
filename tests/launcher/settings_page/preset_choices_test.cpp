// The presets bar's rules: the preview's precedence, saving, replacing and
// renaming a preset, the refused names, deleting, and writing the file.

#include "launcher/settings_page/preset_choices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "launcher/core/presets.h"
#include "launcher/main/app.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

TEST(PresetChoices, PreviewIsOwnThenBuiltInThenCustom) {
  Settings s = default_settings();
  std::vector<CustomPreset> presets;
  // The default settings equal the built-in "Enhanced" preset, so a fresh start already has a
  // name.
  EXPECT_EQ(current_preset_name(s, presets, false), "Enhanced");

  apply_preset(s, 1, false);
  EXPECT_EQ(current_preset_name(s, presets, false), "Original PC");
  EXPECT_EQ(s.FrameRate, 30);

  presets.push_back({"Mine", s});
  EXPECT_EQ(current_preset_name(s, presets, false), "Mine") << "an own preset equal to a built-in one wins";
  EXPECT_EQ(own_preset_match(s, presets), 0);

  Settings enhanced = default_settings();
  apply_preset(enhanced, 0, false);
  // The comparison goes by the row a value shows, not the raw number: 900 and the preset's own
  // distance both land in the last fog row.
  enhanced.FogDistance = 900;  // still the "Off (no fog)" row
  EXPECT_EQ(current_preset_name(enhanced, presets, false), "Enhanced");
  // 500 is the upper bound of the row before, so the settings now differ from the preset, and from
  // "Mine" as well.
  enhanced.FogDistance = 500;
  EXPECT_EQ(current_preset_name(enhanced, presets, false), "Custom (not saved)");
  EXPECT_EQ(own_preset_match(enhanced, presets), -1);
}

TEST(PresetChoices, RefusedNamesNeverReachTheList) {
  std::vector<CustomPreset> presets;
  const Settings s = default_settings();
  // Built-in names are refused in any letter case, and so are blank names, characters with a
  // meaning in INI files, a name of 33 characters and a line break.
  for (const char* name : {"enhanced", "ORIGINAL PC", "Original PlayStation", "", "   ", "a[b", "x]", "#note",
                           ";c", "123456789012345678901234567890123", "two\nlines"}) {
    EXPECT_FALSE(save_preset(presets, name, s)) << name;
  }
  EXPECT_TRUE(presets.empty());
}

TEST(PresetChoices, SavingANameAgainReplacesAndRenamesInPlace) {
  std::vector<CustomPreset> presets;
  Settings s = default_settings();
  ASSERT_TRUE(save_preset(presets, "  Night  ", s));
  ASSERT_TRUE(save_preset(presets, "Other", s));
  // Stops the test here on a wrong size, since the lines below index into the list.
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].name, "Night") << "blanks around the name are trimmed";

  s.FrameRate = 120;
  // Names match without regard to case, so this overwrites the entry at index 0 and leaves the
  // order alone instead of adding a third.
  ASSERT_TRUE(save_preset(presets, "NIGHT", s));
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].name, "NIGHT") << "the name as typed now";
  EXPECT_EQ(presets[0].settings.FrameRate, 120);
  EXPECT_EQ(presets[1].name, "Other");

  delete_preset(presets, "night");
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].name, "Other");
  // Deleting a name that is not in the list changes nothing.
  delete_preset(presets, "missing");
  EXPECT_EQ(presets.size(), 1u);
}

TEST(PresetChoices, WritingTheFileAndItsFailure) {
  plankrun::testing::TempDir dir;
  App app;
  app.layout = plankrun::layout::Layout(dir.path());
  ASSERT_TRUE(save_preset(app.presets, "Night", default_settings()));
  ASSERT_TRUE(write_presets_file(app)) << app.status;
  // Reads the file back from disk, so the check does not rest on the list still held in the app.
  const std::vector<CustomPreset> back = read_presets(IniFile::load(app.presets_file()));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, "Night");

  // A Config "folder" that is a file cannot hold the presets.
  App blocked;
  blocked.layout = plankrun::layout::Layout(dir.path() / "other");
  std::filesystem::create_directories(dir.path() / "other");
  // The path that should be the parent folder becomes a regular file, so neither the folder nor
  // the file in it can be created. Its own parent has to exist first, hence the call above.
  plankrun::testing::write_file(blocked.presets_file().parent_path(), "not a folder");
  blocked.presets = app.presets;
  EXPECT_FALSE(write_presets_file(blocked));
  EXPECT_TRUE(blocked.status_error);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(blocked.status.rfind("Cannot write ", 0), 0u) << blocked.status;
  EXPECT_NE(blocked.status.find("Presets.ini"), std::string::npos) << blocked.status;
}

TEST(PresetChoices, AFileThatCouldNotBeReadIsLeftAndJoinedOnceItReads) {
  plankrun::testing::TempDir dir;
  App app;
  app.layout = plankrun::layout::Layout(dir.path());
  const std::filesystem::path file = app.presets_file();
  std::filesystem::create_directories(file / "inside");  // a folder in the file's place stops root too
  app.presets_unread = true;                             // as the start leaves it
  Settings night = default_settings();
  night.FrameRate = 120;
  // Saving to the list in memory works while the file is unreadable; only the write to disk is
  // held back.
  ASSERT_TRUE(save_preset(app.presets, "Night", night));
  EXPECT_FALSE(write_presets_file(app));
  EXPECT_TRUE(app.status_error);
  // The reason comes from the system's own error text, so the expected string is built the same
  // way instead of being spelled out.
  EXPECT_EQ(app.status, "Cannot read " + file.string() + ": " + std::generic_category().message(EISDIR) +
                            ". Its changes stay unsaved until it can be read.");
  // A failed read must block the write, or presets the app has never seen would be lost.
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));

  std::filesystem::remove_all(file);
  Settings day = default_settings();
  day.MSAA = 8;
  // The file now holds "Day" and a "NIGHT" with the default frame rate, while memory holds "Night"
  // at 120.
  ASSERT_TRUE(write_presets({{"Day", day}, {"NIGHT", day}}).save(file));
  // With the unread flag still set, the write first reads the file and joins the two lists. The
  // file's entries come first, and memory wins where names match without regard to case, so
  // "Night" keeps its 120.
  ASSERT_TRUE(write_presets_file(app)) << app.status;
  const std::vector<CustomPreset> back = read_presets(IniFile::load(file));
  ASSERT_EQ(back.size(), 2u) << "the file's own preset, the one of the same name replaced";
  EXPECT_EQ(back[0].name, "Day");
  EXPECT_EQ(back[0].settings.MSAA, 8);
  EXPECT_EQ(back[1].name, "Night");
  EXPECT_EQ(back[1].settings.FrameRate, 120);
  // The joined list also replaces the one in memory, and the flag drops because the file has now
  // been read.
  EXPECT_EQ(app.presets.size(), 2u);
  EXPECT_FALSE(app.presets_unread);
}

}  // namespace
}  // namespace bowlside2
