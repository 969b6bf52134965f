// The mods overlay: keys of game paths, folders of mods, the load order, and
// the settings it takes from the environment and the overlay settings file.

#include <gtest/gtest.h>

#include <string>

#include "kitdll/files/mods_overlay.h"
#include "platform/environment.h"
#include "tests/kitdll/files/files_environment.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Looks for the line anywhere in the log, so a test need not list the other lines; where order
// matters it is checked separately.
bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

// Gives the key as text, or "(none)" when the function answers length 0. `size` may be made
// smaller to test the limit but must not exceed the buffer's kOverlayKeySize.
std::string key_of(const char* text, std::size_t size = kOverlayKeySize) {
  char buffer[kOverlayKeySize] = "untouched";
  const std::size_t length = pn_overlay_make_key(text, buffer, size);
  return length == 0 ? "(none)" : std::string(buffer, length);
}

TEST(ModsOverlay, KeysAreCanonicalRelativeGamePaths) {
  // Letters become lower case, backslashes become slashes, and empty and "." parts drop out before
  // a leading "data" is looked for, so "./data/x" gives "x". A "..", a drive, a leading separator
  // or a path without a final name refuses the whole text.
  const std::pair<const char*, const char*> cases[] = {
      {"Levels\\Park1\\Sky.PSX", "levels/park1/sky.psx"},
      {"data\\levels\\x.psx", "levels/x.psx"},
      {"levels/x.psx", "levels/x.psx"},
      {"DATA/DATA/x", "data/x"},  // only the first "data" is dropped
      {"a/./b", "a/b"},
      {"./data/x", "x"},
      {"a//b", "a/b"},
      {"levels/data", "levels/data"},
      {"data", "data"},  // a final "data" stays
      {"a/../b", "(none)"},
      {"C:x", "(none)"},
      {"\\abs", "(none)"},
      {"/abs", "(none)"},
      {"levels\\", "(none)"},
      {"a/.", "(none)"},
      {"a/..", "(none)"},
      {"", "(none)"},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(key_of(text), key) << text;
  EXPECT_EQ(key_of(nullptr), "(none)");
  // Three characters and the closing zero just fill a size of 4.
  EXPECT_EQ(key_of("abc", 4), "abc");
  EXPECT_EQ(key_of("abcd", 4), "(none)");  // does not fit in size - 1
  EXPECT_EQ(key_of("abc", 0), "(none)");
}

// A mods folder of a test, with its environment cleared.
class ModsFolder : public ::testing::Test {
 protected:
  // The overlay treats an empty value like none, so settings of the caller's environment do not
  // reach the tests.
  void SetUp() override {
    for (const char* name : {"PLANKRUN_MODS", "PLANKRUN_MOD_TRACE"}) platform::set_env(name, "");
  }

  // A mod with its settings file and the given data files.
  void make_mod(const std::string& folder, const std::string& settings, const std::vector<std::string>& files) {
    testing::write_file(case_ / folder / "mod.ini", settings);
    // The data files lie under the mod's Data folder, which is not part of the key:
    // Data/tricks.bin replaces tricks.bin.
    for (const std::string& file : files) testing::write_file(case_ / folder / "Data" / file, folder);
  }

  // Configures a fresh overlay; what it logged goes to `log`.
  std::uint32_t configure(ModsOverlay& overlay, const char* settings = nullptr) {
    // The count returned is the number of replaced files, not of mods. `log` is overwritten, so it
    // holds the last configure alone.
    CaptureStderr();
    const std::uint32_t count = overlay.configure(case_.path().string(), settings);
    log = GetCapturedStderr();
    return count;
  }

  // Gives the host path that stands in for the game path, or "(none)". The lookup builds the key
  // in the caller's buffer, so game paths may come in any case and with either slash.
  std::string replacement(const ModsOverlay& overlay, const char* game_path) {
    char key[kOverlayKeySize];
    const PnOverlayEntry* entry = overlay.lookup(game_path, key, sizeof key);
    return entry == nullptr ? "(none)" : entry->path;
  }

  testing::FilesCase case_;
  std::string log;
};

TEST_F(ModsFolder, FolderOfModsLoadsInNameOrderAndTheLaterModWins) {
  make_mod("Mods/b_second", "[Mod]\nName=Second\n", {"Levels/Sky.PSX", "Levels/only_b.psx"});
  make_mod("Mods/A_first", "[Mod]\nName=First\n", {"levels/sky.psx", "tricks.bin"});
  make_mod("Mods/c_off", "[Mod]\nEnabled=0\n", {"tricks.bin"});
  // This folder and .git are complete mods on disk, yet they are passed over without a line,
  // unlike the disabled one and the one without mod.ini.
  make_mod("Mods/Music", "[Mod]\n", {"tricks.bin"});
  make_mod("Mods/.git", "[Mod]\n", {"tricks.bin"});
  testing::write_file(case_ / "Mods" / "d_plain" / "readme.txt", "no settings");
  const std::string mods = (case_ / "Mods").string();

  ModsOverlay overlay;
  // The two loaded mods bring two files each, but both have levels/sky.psx, so three keys remain.
  EXPECT_EQ(configure(overlay), 3u);
  EXPECT_EQ(overlay.file_count(), 3u);
  // b_second loads after A_first and takes the shared key. The path keeps the spelling on disk
  // even though the key is lower case.
  EXPECT_EQ(replacement(overlay, "LEVELS\\SKY.psx"), mods + "/b_second/Data/Levels/Sky.PSX");
  EXPECT_EQ(replacement(overlay, "data\\tricks.bin"), mods + "/A_first/Data/tricks.bin");
  EXPECT_EQ(replacement(overlay, "levels/only_b.psx"), mods + "/b_second/Data/Levels/only_b.psx");
  EXPECT_EQ(replacement(overlay, "levels/none.psx"), "(none)");

  char key[kOverlayKeySize];
  const PnOverlayEntry* sky = overlay.lookup("levels/sky.psx", key, sizeof key);
  ASSERT_NE(sky, nullptr);
  // The mod's index counts from 0 in load order, so A_first is 0 and b_second is 1.
  EXPECT_EQ(sky->mod, 1);
  EXPECT_STREQ(key, "levels/sky.psx");

  // A mod's own line counts what it brought, before any overriding, so these lines add up to 4
  // while the summary says 3.
  EXPECT_TRUE(has(log, "game: mods: loaded 'First' (" + mods + "/A_first): 2 files\n"));
  EXPECT_TRUE(has(log, "game: mods: loaded 'Second' (" + mods + "/b_second): 2 files\n"));
  EXPECT_TRUE(has(log, "game: mods: " + mods + "/c_off is disabled (Enabled = 0)\n"));
  EXPECT_TRUE(has(log, "game: mods: " + mods + "/d_plain has no mod.ini; skipped\n"));
  EXPECT_FALSE(has(log, "Music"));
  EXPECT_FALSE(has(log, ".git"));
  EXPECT_TRUE(has(log, "game: mods: 2 mods, 3 files, trace 0\n"));
  EXPECT_LT(log.find("'First'"), log.find("'Second'"));
}

TEST_F(ModsFolder, ListedModsLoadOnceEachWithTheirFolderNameAsDefault) {
  make_mod("one", "[Mod]\n", {"a.psx"});
  make_mod("two", "[Mod]\n", {"A.PSX"});
  const std::string one = (case_ / "one").string();
  const std::string two = (case_ / "two").string();
  // The list holds an empty entry, a missing folder and a repeated one, none of which adds a mod.
  platform::set_env("PLANKRUN_MODS", two + ";;" + one + ";" + (case_ / "missing").string() + ";" + one);

  ModsOverlay overlay;
  // a.psx and A.PSX make the same key, so two mods leave one file.
  EXPECT_EQ(configure(overlay), 1u);
  // The order of the list decides and not the names: "one" is listed after "two" and wins, where
  // name order would have let "two" win.
  EXPECT_EQ(replacement(overlay, "a.psx"), one + "/Data/a.psx");
  EXPECT_TRUE(has(log, "game: mods: PLANKRUN_MODS=" + two + ";;"));
  EXPECT_TRUE(has(log, "game: mods: loaded 'two' (" + two + "): 1 files\n"));
  EXPECT_TRUE(has(log, "game: mods: 2 mods, 1 files, trace 0\n"));
}

TEST_F(ModsFolder, NoneSwitchesModsOffWithoutASummary) {
  make_mod("Mods/m", "[Mod]\n", {"a.psx"});
  // The word is taken in any case, and the log shows it in lower case. The trace variable is set
  // as well, to show that it has no effect once mods are off.
  platform::set_env("PLANKRUN_MODS", "NONE");
  platform::set_env("PLANKRUN_MOD_TRACE", "2");
  ModsOverlay overlay;
  // The Mods folder holds a usable mod, so a count of 0 shows that it was not loaded.
  EXPECT_EQ(configure(overlay), 0u);
  EXPECT_EQ(log, "game: mods: PLANKRUN_MODS=none\n");
  EXPECT_EQ(overlay.trace(), 0);
  // The buffer starts with text, so finding it empty afterwards proves that the lookup cleared it.
  char key[kOverlayKeySize] = "x";
  EXPECT_EQ(overlay.lookup("a.psx", key, sizeof key), nullptr);
  EXPECT_STREQ(key, "");  // an empty table leaves no key
}

TEST_F(ModsFolder, TraceLevelsFromTheEnvironmentAndTheSettingsFile) {
  const std::string settings = (case_ / "plankrun.ini").string();
  struct Case {
    const char* variable;
    const char* setting;
    int level;
  };
  // A non-empty variable beats the settings file, so "0" overrides "2" there. The two read words
  // differently: "yes" is level 1 in the variable and 0 in the file, while "all" is 2 in both.
  const Case cases[] = {
      {"yes", nullptr, 1}, {"", "yes", 0}, {"ALL", nullptr, 2}, {"", "all", 2}, {"2x", nullptr, 2},
      {"0", "2", 0},       {"", "1", 1},   {"", "2", 2},        {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    platform::set_env("PLANKRUN_MOD_TRACE", c.variable);
    // The file is rewritten for each case, so a case without a setting does not see the value of
    // the one before.
    testing::write_file(settings, c.setting ? std::string("[mods]\ntrace=") + c.setting + "\n" : "[mods]\n");
    ModsOverlay overlay;
    configure(overlay, settings.c_str());
    EXPECT_EQ(overlay.trace(), c.level) << c.variable << " / " << (c.setting ? c.setting : "-");
  }
  platform::set_env("PLANKRUN_MOD_TRACE", "yes");
  // Without a settings file the variable alone still sets the level.
  ModsOverlay without_settings;
  configure(without_settings);
  EXPECT_EQ(without_settings.trace(), 1);
}

TEST_F(ModsFolder, SettingsFileNamesTheModsPath) {
  make_mod("elsewhere/m", "[Mod]\nName=Far\n", {"x.psx"});
  make_mod("Mods/near", "[Mod]\n", {"y.psx"});
  const std::string settings = (case_ / "plankrun.ini").string();
  const std::string far = (case_ / "elsewhere").string();
  // The path replaces the default Mods folder, so near's y.psx is not counted below. The folder
  // named is scanned for mods and is not a mod itself; section and setting names match in any
  // case.
  testing::write_file(settings, "[MODS]\nPath=" + far + "\n");
  ModsOverlay overlay;
  EXPECT_EQ(configure(overlay, settings.c_str()), 1u);
  EXPECT_EQ(replacement(overlay, "x.psx"), far + "/m/Data/x.psx");
  EXPECT_TRUE(has(log, "game: mods: [mods] path=" + far + "\n"));
}

TEST_F(ModsFolder, FilesWithoutAUsableKeyAreIgnoredWithALine) {
  // Each part is a legal file name by itself, so the file can exist; it is the joined key that is
  // too long for the table.
  const std::string deep = std::string(100, 'd') + "/" + std::string(70, 'e');  // a key of 171 characters
  make_mod("Mods/m", "[Mod]\n", {"ok.psx", deep});
  ModsOverlay overlay;
  // The mod still loads with its usable file; just the one file is left out.
  EXPECT_EQ(configure(overlay), 1u);
  EXPECT_TRUE(has(log, "game: mods: ignoring " + (case_ / "Mods" / "m" / "Data" / deep).string() +
                             " (not a usable game path)\n"));
}

TEST_F(ModsFolder, MissingModsFolderGivesAnEmptyOverlay) {
  ModsOverlay overlay;
  EXPECT_EQ(configure(overlay), 0u);
  // A missing folder is no error and still gets the summary line, unlike mods switched off with
  // "none".
  EXPECT_EQ(log, "game: mods: 0 mods, 0 files, trace 0\n");
}

}  // namespace
}  // namespace plankrun::kitdll
