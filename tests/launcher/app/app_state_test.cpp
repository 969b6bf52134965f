// The App record's persistence: the game folder taken into use, the
// unsaved-change tests, the save with its bindings gate, the game folder
// stored alone, the trick sets file and the catalogue's retry.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <system_error>
#include <vector>

#include "launcher/core/binding_conflicts.h"
#include "launcher/core/quick_start_names.h"
#include "launcher/core/settings_file.h"
#include "launcher/main/play_text.h"
#include "tests/launcher/app/app_fixture.h"
#include "tests/launcher/app/held_files.h"
#include "tests/launcher/tricks/trick_fixture.h"
#include "tests/support/permission_bits.h"

namespace bowlside2::testing {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::write_file;

// Checks how the App's settings, bindings and trick sets reach their files and come back. Each has
// a saved copy beside the working one; a difference between the two makes it dirty, and save()
// writes it and brings the copies level. A file that cannot be read is left as it is and the
// change stays dirty, whereas a failed write counts as saved. The last tests cover the catalogue's
// retry clock, the display modes and the play texts. kJump is the row of bindings.keys that JUMP
// in [KEYBOARD] fills.
constexpr std::size_t kJump = 0;

TEST(AppGame, LoadingAFolderReadsItsCheckTablesAndBindings) {
  Installation install;
  App& app = install.app;
  write_file(app.layout.ini(), "[KEYBOARD]\r\nJUMP=Q\r\n");
  install.prepare_data();
  app.load_game(app.layout.game());
  // The key tables come from the static image the fixture wrote. Without them the bindings checks
  // below mean nothing, so the test stops here and shows the reason.
  ASSERT_TRUE(app.retail_tables) << app.tables_error;
  EXPECT_TRUE(game_usable(app.game_check));
  EXPECT_EQ(app.bindings.keys[kJump][0], 0x10);  // Q
  EXPECT_EQ(app.saved_bindings, app.bindings);
  EXPECT_FALSE(app.bindings_dirty());

  app.load_game(install.dir / "elsewhere");
  EXPECT_FALSE(game_usable(app.game_check));
  // A folder that fails the check still becomes game_dir; load_game does not fall back to the one
  // before.
  EXPECT_EQ(app.game_dir, install.dir / "elsewhere");
}

// The package is needed in every case. Without an executable, prepared data makes the folder
// usable; with one, its build has to be supported, even where prepared data exists.
TEST(AppGame, UsableFoldersNeedThePackageAndAPlayableBuildOrPreparedData) {
  GameCheck check;
  EXPECT_FALSE(game_usable(check));
  check.package = "ALL.PKR";
  EXPECT_FALSE(game_usable(check));  // no executable, no prepared data
  check.unpacked = true;
  EXPECT_TRUE(game_usable(check));
  check.exe = "Zalbo2.exe";
  check.build = GameBuild::unrecognised;
  EXPECT_FALSE(game_usable(check));  // an executable that is not a supported build
  check.build = GameBuild::release_2000;
  // Prepared data is taken away to show that a supported executable and the package are enough by
  // themselves.
  check.unpacked = false;
  EXPECT_TRUE(game_usable(check));
  check.build = GameBuild::release_2000_protected;
  EXPECT_FALSE(game_usable(check));
}

TEST(AppSave, SettingsAreWrittenWhenTheyDifferAndCommentsSurvive) {
  Installation install;
  App& app = install.app;
  write_file(app.layout.ini(), "; my own note\r\n[Window]\r\nFrameRate=60\r\n");
  app.ini = IniFile::load(app.layout.ini());
  // Both copies start from the file, so the later edit to FrameRate is the only difference between
  // them.
  app.settings = app.saved_settings = read_settings(app.ini);
  EXPECT_FALSE(app.settings_dirty());
  app.settings.FrameRate = 120;
  EXPECT_TRUE(app.settings_dirty());
  EXPECT_TRUE(app.save(false));
  EXPECT_FALSE(app.settings_dirty());
  const std::string text = read_file(app.layout.ini());
  // rfind with position 0 tests only the start of the text, so the note must still be the first
  // line.
  EXPECT_EQ(text.rfind("; my own note\r\n", 0), 0u);
  EXPECT_NE(text.find("FrameRate=120\r\n"), std::string::npos);

  // With the file gone, save(false) shows that it goes by the two copies and not by whether the
  // file exists.
  std::filesystem::remove(app.layout.ini());
  EXPECT_TRUE(app.save(false));  // nothing changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(app.layout.ini()));
  EXPECT_TRUE(app.save(true));   // forced: written all the same
  EXPECT_NE(read_file(app.layout.ini()).find("FrameRate=120"), std::string::npos);
}

TEST(AppSave, ConflictingBindingsAreHeldBackUntilFixed) {
  Installation install;
  App& app = install.app;
  app.load_game(app.layout.game());
  ASSERT_TRUE(app.retail_tables);
  const Bindings good = app.bindings;
  app.bindings.keys[kJump] = {0, 0, 0};  // Ollie without a key: the game would keep its default
  EXPECT_FALSE(app.save(false));
  EXPECT_EQ(app.status, "Bindings not saved until the conflicts are fixed.");
  EXPECT_TRUE(app.status_error);
  // The conflict holds back the bindings alone; no file appears here because the settings had no
  // change to write either.
  EXPECT_FALSE(std::filesystem::exists(app.layout.ini())) << "the settings were not dirty";

  app.bindings = good;
  std::uint8_t unused = 0;  // a key the game reads back and no action holds
  // Code 0 means no key, so the search starts at 1. It takes the first code that no chord in the
  // loaded bindings holds and that key_bindable accepts, which makes the new binding free of
  // conflicts whatever the tables contain.
  for (int code = 1; code < 256 && unused == 0; ++code) {
    bool held = false;
    for (const Chord& chord : good.keys)
      for (std::uint8_t key : chord) held = held || key == code;
    if (!held && key_bindable(*app.retail_tables, static_cast<std::uint8_t>(code))) unused = static_cast<std::uint8_t>(code);
  }
  ASSERT_NE(unused, 0);
  app.bindings.keys[kJump][0] = unused;
  // Guards the save below: if the chosen key did clash, the failure shows here and not as a
  // refused save.
  ASSERT_TRUE(find_conflicts(app.bindings, *app.retail_tables).empty());
  EXPECT_TRUE(app.save(false));
  EXPECT_EQ(app.status, "");
  EXPECT_FALSE(app.status_error);
  EXPECT_EQ(app.saved_bindings, app.bindings);
  EXPECT_NE(read_file(app.layout.ini()).find("[KEYBOARD]"), std::string::npos);
}

TEST(AppSave, UnwritableFilesAreReportedAndCountAsSaved) {
  Installation install;
  App& app = install.app;
  // A folder where the file is written aside (a folder in the file's own
  // place is a file that cannot be read, which is never written over).
  std::filesystem::create_directories(app.layout.config() / "TrickSets.ini.new" / "inside");
  // The text is first written to a file with ".new" added to its name, and a folder that is not
  // empty in that place makes this step fail.
  app.trick_sets.push_back(TrickSet{"Alpha", {}, {}});
  EXPECT_FALSE(app.save(false));
  EXPECT_EQ(app.status, "Cannot write " + (app.layout.config() / "TrickSets.ini").string());
  // The copies are level although nothing reached the disk, so a later save(false) does not try
  // again until the sets change.
  EXPECT_EQ(app.saved_trick_sets, app.trick_sets);

  std::filesystem::remove_all(app.layout.config() / "TrickSets.ini.new");
  // A fresh edit makes the sets dirty again; without it the save would have nothing to write.
  app.trick_sets[0].combos[0] = "kickflip";
  EXPECT_TRUE(app.save(false));
  EXPECT_EQ(read_trick_sets(IniFile::load(app.trick_sets_file())), app.trick_sets);

  std::filesystem::create_directories(app.layout.config() / "Bowlside2.ini.new" / "inside");
  app.settings.FrameRate = 30;
  EXPECT_FALSE(app.save(false));
  EXPECT_EQ(app.status, "Cannot write " + app.layout.ini().string());
  EXPECT_FALSE(app.settings_dirty());
}

TEST(AppSave, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
  // One way for the settings file to be unreadable. `make` creates it, `error` is the code the
  // status must report, and `state` is compared with held_state after the refused saves to prove
  // the path was not touched.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    int error;
    std::string state;  // what the path holds, before and after
  };
  const std::vector<Case> cases = {
      {"a folder in its place", [](const auto& ini) { std::filesystem::create_directories(ini / "inside"); }, EISDIR,
       "folder: inside"},
      {"a link that leads to itself", [](const auto& ini) { std::filesystem::create_symlink(ini.filename(), ini); },
       ELOOP, "link to Bowlside2.ini"},
      {"no permission to read, only to write",
       [](const auto& ini) {
         write_file(ini, "; mine\r\n[KEYBOARD]\r\nJUMP=Q\r\n[JOYPAD]\r\nPAUSE=9\r\n");
         std::filesystem::permissions(ini, std::filesystem::perms::owner_write);  // writable, not readable
       },
       EACCES, "file: ; mine\r\n[KEYBOARD]\r\nJUMP=Q\r\n[JOYPAD]\r\nPAUSE=9\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new installation for each case, so no file, status or unsaved change carries over from the
    // last one.
    Installation install;
    plankrun::testing::PermissionBitsApply bits;  // root too is refused the file without permission
    App& app = install.app;
    const std::filesystem::path ini = app.layout.ini();
    std::filesystem::create_directories(ini.parent_path());
    c.make(ini);

    app.settings.FrameRate = 30;
    EXPECT_FALSE(app.save(false));
    EXPECT_EQ(app.status, cannot_read(ini, c.error));
    EXPECT_TRUE(app.status_error);
    EXPECT_TRUE(app.settings_dirty()) << "the change stays unsaved";
    app.status = "Something else.";
    // Neither a forced save nor save_settings_only gets past an unreadable file, and neither
    // repeats the message: the status put in above must survive both.
    EXPECT_FALSE(app.save(true));
    app.settings.GameDir = "elsewhere";
    app.save_settings_only();
    EXPECT_EQ(app.status, "Something else.") << "said once";
    EXPECT_EQ(app.saved_settings.GameDir, "");
    EXPECT_FALSE(std::filesystem::exists(app.layout.config() / "Bowlside2.ini.new"));
    // Reading is allowed again only so that held_state can compare the contents.
    if (c.error == EACCES) std::filesystem::permissions(ini, std::filesystem::perms::owner_all);
    EXPECT_EQ(held_state(ini), c.state);

    // Once it reads again the changes go into it, and a new fault is told again.
    std::filesystem::remove_all(ini);
    write_file(ini, "; mine\r\n[KEYBOARD]\r\nJUMP=Q\r\n");
    // Both changes made while the file was unreadable, FrameRate and GameDir, go out in this one
    // save.
    EXPECT_TRUE(app.save(false));
    EXPECT_FALSE(app.settings_dirty());
    const std::string text = read_file(ini);
    // JUMP=Q is still there: the app never loaded this binding, and saving the settings does not
    // replace it with its own.
    EXPECT_EQ(text.rfind("; mine\r\n[KEYBOARD]\r\nJUMP=Q\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("FrameRate=30\r\n"), std::string::npos);
    EXPECT_NE(text.find("GameDir=elsewhere\r\n"), std::string::npos);
    std::filesystem::remove(ini);
    c.make(ini);
    app.settings.FrameRate = 60;
    // The good save in between ended the silence, so the same fault sets the status once more.
    EXPECT_FALSE(app.save(false));
    EXPECT_EQ(app.status, cannot_read(ini, c.error));
  }
}

// A settings file that could not be read at start holds settings the
// launcher never saw: once it reads, they come back and only the change made
// meanwhile goes over them (the defaults the launcher held are not written).
TEST(AppSave, ASettingsFileThatCouldNotBeReadAtStartKeepsItsOwnSettings) {
  Installation install;
  App& app = install.app;
  const std::filesystem::path ini = app.layout.ini();
  std::filesystem::create_directories(ini / "inside");
  // Tells save() that the app holds defaults and not the file's values, so it has to read the file
  // before it writes.
  app.settings_unread = true;  // as the start leaves it
  app.settings.VSync = 1;
  EXPECT_FALSE(app.save(false));
  EXPECT_EQ(held_state(ini), "folder: inside");

  std::filesystem::remove_all(ini);
  // FrameRate and VSync both differ from what the app holds, but only VSync was edited. The join
  // must therefore take 120 from the file and keep the app's 1 over the file's 0.
  write_file(ini, "; mine\r\n[Window]\r\nFrameRate=120\r\nVSync=0\r\n[Game]\r\nUnknownKey=kept\r\n");
  EXPECT_TRUE(app.save(false));
  EXPECT_FALSE(app.settings_dirty());
  // The file's value comes into the running app as well, not just into the file written back.
  EXPECT_EQ(app.settings.FrameRate, 120);
  EXPECT_EQ(app.settings.VSync, 1);
  const IniFile written = IniFile::load(ini);
  EXPECT_EQ(written.get_int("Window", "FrameRate", 0), 120);
  EXPECT_EQ(written.get_int("Window", "VSync", 0), 1);
  EXPECT_EQ(written.get_string("Game", "UnknownKey", ""), "kept");
  EXPECT_EQ(read_file(ini).rfind("; mine\r\n[Window]\r\n", 0), 0u);
}

TEST(AppSave, TrickSetsOfAFileThatCouldNotBeReadWaitAndJoinItsOwn) {
  Installation install;
  App& app = install.app;
  const std::filesystem::path file = app.trick_sets_file();
  std::filesystem::create_directories(file / "inside");
  app.trick_sets_unread = true;  // as the start leaves it
  TrickSet mine{"Mine", {}, {}};
  mine.combos[0] = "kickflip";
  app.trick_sets.push_back(mine);
  EXPECT_FALSE(app.save(false));
  EXPECT_EQ(app.status, cannot_read(file, EISDIR));
  EXPECT_TRUE(app.trick_sets_dirty());
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));

  std::filesystem::remove_all(file);
  TrickSet theirs{"Theirs", {}, {}};
  theirs.combos[1] = "heelflip";
  // Has the name of the app's own set in other letters, and a different slot filled, so a replaced
  // set can be told from a merged one.
  TrickSet old_mine{"MINE", {}, {}};
  old_mine.combos[2] = "impossible";
  ASSERT_TRUE(write_trick_sets({theirs, old_mine}).save(file));
  EXPECT_TRUE(app.save(false));
  // The file's order is kept and "Mine" takes the place of "MINE" as a whole: slot 2 with
  // "impossible" is gone, not joined to slot 0.
  const std::vector<TrickSet> joined{theirs, mine};
  EXPECT_EQ(app.trick_sets, joined) << "the file's own sets, the one of the same name replaced";
  EXPECT_EQ(app.saved_trick_sets, joined);
  EXPECT_EQ(read_trick_sets(IniFile::load(file)), joined);
  // Cleared once joined; the next save compares with the saved sets again and does not join a
  // second time.
  EXPECT_FALSE(app.trick_sets_unread);
}

TEST(AppSave, TheGameFolderIsStoredAloneAndTheDefaultOneAsEmpty) {
  Installation install;
  App& app = install.app;
  EXPECT_EQ(app.stored_game_dir(app.layout.game()), "");
  // The "." part shows that paths are compared by the folder they lead to, not by their spelling.
  EXPECT_EQ(app.stored_game_dir(app.layout.root() / "Data" / "." / "Game"), "");
  const std::filesystem::path other = install.dir / "My Game";
  EXPECT_EQ(app.stored_game_dir(other), other.string());

  app.settings.FrameRate = 30;  // an unsaved edit that must stay unsaved
  app.settings.GameDir = app.stored_game_dir(other);
  app.save_settings_only();
  const Settings stored = read_settings(IniFile::load(app.layout.ini()));
  EXPECT_EQ(stored.GameDir, other.string());
  // 60 is the value from the saved copy. Only GameDir moves from the working settings into the
  // file, so the edit to 30 stays dirty.
  EXPECT_EQ(stored.FrameRate, 60);
  EXPECT_TRUE(app.settings_dirty());
  EXPECT_EQ(app.saved_settings.GameDir, other.string());
}

// The time the app sees in the next test. It is global and keeps its value, so the test sets it
// before its first request.
std::uint64_t g_clock_ms = 0;

TEST(AppCatalog, AMissingFileIsTriedAgainOnlyAfterThreeSeconds) {
  Installation install;
  App& app = install.app;
  app.interface_clock_ms = [] { return g_clock_ms; };
  g_clock_ms = 0;  // a first attempt at clock 0 still counts as made
  EXPECT_EQ(app.tricks_catalog(), nullptr);
  EXPECT_EQ(app.catalog_error,
            "TRICKS.BIN is not there yet: the game's files are unpacked the first time the game starts");
  const std::vector<std::uint8_t> bytes = fixture_tricks_bin();
  install.prepare_data();
  write_file(app.layout.package_data() / "TRICKS.BIN", std::string(bytes.begin(), bytes.end()));
  // The file is there now, but the failed attempt at 0 still blocks a new one.
  EXPECT_EQ(app.tricks_catalog(), nullptr) << "asked again within 3 s: the disk is not read";
  g_clock_ms = 3000;
  EXPECT_EQ(app.tricks_catalog(), nullptr) << "3000 ms is not more than 3 s";
  // More than 3000 ms after the first attempt, even if that one is counted from 1 and not from 0.
  g_clock_ms = 3002;
  ASSERT_NE(app.tricks_catalog(), nullptr);
  EXPECT_EQ(app.tricks_catalog()->tricks.size(), 8u);

  app.load_game(app.layout.game());  // another folder: loaded afresh on the next request
  EXPECT_FALSE(app.catalog.has_value());
  // 0 stands for no attempt yet, so the next request reads the new folder at once without the
  // three-second wait.
  EXPECT_EQ(app.catalog_attempt_ms, 0u);
}

TEST(AppDisplayModes, EachSizeOnceAndNoneBelow640By480) {
  // The list comes out by width, then height, so 1280x720 stands before 1280x1024. 639x480 falls
  // to its width and 800x479 to its height; 640x480 itself stays.
  EXPECT_EQ(usable_display_modes({{1920, 1080}, {1280, 720}, {1920, 1080}, {640, 480}, {639, 480}, {800, 479},
                                   {1280, 1024}}),
            (std::vector<std::pair<int, int>>{{640, 480}, {1280, 720}, {1280, 1024}, {1920, 1080}}));
  EXPECT_TRUE(usable_display_modes({{320, 200}}).empty());

  App app;  // no display here: SDL reports no modes
  app.refresh_display_modes();
  EXPECT_TRUE(app.display_modes.empty());
  EXPECT_FALSE(app.custom_resolution) << "no set resolution is never custom";
  app.settings.ResolutionX = 1280;
  app.settings.ResolutionY = 720;
  app.refresh_display_modes();
  EXPECT_TRUE(app.custom_resolution) << "without modes any chosen resolution is custom";
}

TEST(AppPlayText, TheShuffleTextNamesWhatWasDrawn) {
  Settings drawn;
  EXPECT_EQ(shuffle_text(drawn), "");
  drawn.ShuffleLevel = drawn.ShuffleSkater = drawn.ShuffleTimeOfDay = drawn.ShuffleWeather = true;
  drawn.QuickLevel = 2;
  // Looks count from 0 for Style A, so 3 is Style D.
  drawn.QuickSkater = 19;
  drawn.QuickLook = 3;
  drawn.TimeOfDay = 4;
  drawn.Weather = 2;
  EXPECT_EQ(shuffle_text(drawn), std::string(kLevelNames[2]) + ", " + std::string(kSkaterNames[19]) +
                                     " (Style D), Night, Rainy");
  // QuickLevel is still 2 and TimeOfDay still 4, but a value is named only while its shuffle is
  // on.
  drawn.ShuffleLevel = drawn.ShuffleTimeOfDay = false;
  drawn.QuickSkater = 1;
  drawn.QuickLook = 0;
  EXPECT_EQ(shuffle_text(drawn), std::string(kSkaterNames[1]) + " (Style A), Rainy");

  EnvironmentPairs environment = {{"PN_A", "1"}, {"PN_TEXTURE_PACK", "/x|/y"}};
  // An empty override keeps the pack list already there; any other text replaces the whole list,
  // both "/x" and "/y".
  replace_texture_pack(environment, "");
  EXPECT_EQ(environment[1].second, "/x|/y");
  replace_texture_pack(environment, "/mine");
  EXPECT_EQ(environment, (EnvironmentPairs{{"PN_A", "1"}, {"PN_TEXTURE_PACK", "/mine"}}));
}

}  // namespace
}  // namespace bowlside2::testing
