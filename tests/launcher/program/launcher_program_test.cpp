// The real Bowlside2 run as a program from an installation of its own:
// picture mode's window sizes, and "--play" with a stand-in runner that
// records what it was started with.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "launcher/core/settings_file.h"
#include "shared/scores/writer.h"
#include "shared/stats/writer.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::write_file;

// GoogleTest builds the fixture anew for each test, so settings, logs and pictures that one test
// leaves behind cannot reach the next. Within one test every run shares the same installation, and
// what the launcher saves in one run is there for the following one.
class LauncherProgram : public ::testing::Test {
 protected:
  LauncherProgram() {
    fs::copy_file(BOWLSIDE2_PROGRAM, launcher());
    // Left empty: a test that needs a runner or an old release puts its own `plankrun` here.
    fs::create_directories(dir / "Build");
  }

  fs::path launcher() const { return dir / "Bowlside2"; }

  // The size of a BMP file's picture; 0, 0 when it cannot be read.
  static std::pair<int, int> picture_size(const fs::path& bmp) {
    // A missing file gives null as well, so a size check also proves that the picture was written:
    // 0, 0 matches no expected size.
    SDL_Surface* surface = SDL_LoadBMP(bmp.string().c_str());
    if (!surface) return {0, 0};
    const std::pair<int, int> size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
  }

  // How many pixels of the picture are the accent colour (the last session's rows, new records).
  static int accent_pixels(const fs::path& bmp) {
    // -1 keeps an unreadable picture apart from one without a single accent pixel, which counts 0.
    SDL_Surface* loaded = SDL_LoadBMP(bmp.string().c_str());
    if (!loaded) return -1;
    // RGBA32 fixes the byte order in memory to red, green, blue, alpha on any machine, so p[0] to
    // p[2] below hold whatever format the file had.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return -1;
    int count = 0;
    for (int y = 0; y < surface->h; ++y) {
      // Rows are stepped by `pitch`, in bytes, since a surface may pad its rows beyond 4 * w.
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        const Uint8* p = row + 4 * x;
        // Each channel may be up to 11 off: (238, 102, 23) counts, (239, 102, 23) does not. The
        // bytes are promoted to int first, so a darker channel gives a negative difference and not
        // a wrapped one.
        if (std::abs(p[0] - 227) < 12 && std::abs(p[1] - 102) < 12 && std::abs(p[2] - 23) < 12) ++count;
      }
    }
    SDL_FreeSurface(surface);
    return count;
  }

  // Game data as the page tests need it: two files of four characters each and an empty folder.
  // The same three entries are enough for "--play" to start the runner in the test below.
  void usable_game() {
    write_file(dir / "Data" / "Game" / "ALL.PKR", "PKR2");
    write_file(dir / "Data" / "Unpacked" / "zalbo2_static.img", "PNSD");
    fs::create_directories(dir / "Data" / "Unpacked" / "data");
  }

  // `options` is a copy, so the caller can change one variable and pass the same object again, as
  // the play test does.
  plankrun::testing::ProgramResult run(std::vector<std::string> arguments,
                                       plankrun::testing::ProgramOptions options = {}) {
    // Set after the caller's values: a timeout or audio driver chosen by a test would be
    // overwritten here.
    options.timeout_seconds = 60;
    options.env["SDL_AUDIODRIVER"] = "dummy";
    return plankrun::testing::run_program(launcher().string(), arguments, options);
  }

  // Declared last, yet ready for the constructor's body, which copies the launcher into it:
  // members are initialised before the body runs.
  plankrun::testing::TempDir dir;
};

// Four runs share one installation and its settings file, and each saves a picture of its own. No
// run is given --no-update-check, so picture mode alone has to hold back the check that the
// settings ask for.
TEST_F(LauncherProgram, PictureModeSavesOneFrameAtTheWindowSize) {
  // Neither console mode nor a release check may start in picture mode.
  write_file(dir / "Config" / "Bowlside2.ini", "[Launcher]\r\nStartInConsole=1\r\nCheckForUpdates=1\r\n");
  // `size` holds the extra arguments and `pixels` the expected picture. 0,0 gives the same window
  // as no size at all; of 800,600 only the width is raised, to 880, while the height of 600
  // stands.
  const struct {
    std::vector<std::string> size;
    std::pair<int, int> pixels;
  } cases[] = {
      {{}, {1060, 780}},
      {{"--size", "900,650"}, {900, 650}},
      {{"--size", "0,0"}, {1060, 780}},
      {{"--size", "800,600"}, {880, 600}},  // the smallest window
  };
  int index = 0;
  for (const auto& c : cases) {
    const fs::path bmp = dir / ("shot" + std::to_string(index++) + ".bmp");
    std::vector<std::string> arguments = {"--screenshot", bmp.string()};
    // An empty `size` adds nothing, so the first case runs without --size.
    arguments.insert(arguments.end(), c.size.begin(), c.size.end());
    const plankrun::testing::ProgramResult result = run(arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(picture_size(bmp), c.pixels) << index;
  }
  EXPECT_FALSE(fs::exists(dir / "Data" / "Update")) << "no release check ran";
}

// Two runs with the same runner. The first finds no settings file and is given a texture pack from
// outside; the second finds version 2 settings and no pack from outside.
TEST_F(LauncherProgram, PlayStartsTheRunnerWithTheGameAndItsEnvironment) {
  write_file(dir / "Data" / "Game" / "ALL.PKR", "PKR2");
  write_file(dir / "Data" / "Unpacked" / "zalbo2_static.img", "PNSD");
  fs::create_directories(dir / "Data" / "Unpacked" / "data");
  // An upscaled pack is ready: settings older than version 2 switch it on.
  write_file(dir / "Data" / "Upscaled" / "0123456789abcdef.png", "picture");
  write_file(dir / "Data" / "Upscaled" / "stamp.txt", "stamp");
  const fs::path record = dir / "record.txt";
  // The braces gather all the output into one redirection: a line for each argument in order, then
  // the working folder, then the two variables. The single quotes keep a path with spaces in one
  // piece.
  write_file(dir / "Build" / "plankrun",
             "#!/bin/sh\n{ for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; printf 'cwd=%s\\n' \"$(pwd)\"; "
             "printf 'pack=%s\\n' \"$PN_TEXTURE_PACK\"; printf 'mode=%s\\n' \"$PN_WINDOW_MODE\"; } > '" +
                 record.string() + "'\n");
  // The file is started as a program, so it needs the execute bit besides its first line.
  fs::permissions(dir / "Build" / "plankrun", fs::perms::owner_all);
  const fs::path ini = dir / "Config" / "Bowlside2.ini";
  const fs::path game = dir / "Data" / "Game";
  // Compared as a whole with the record, so an extra argument, another order or another working
  // folder fails the test.
  const std::string arguments = "arg=--root\narg=" + dir.path().string() + "\narg=--game-dir\narg=" + game.string() +
                                "\ncwd=" + game.string() + "\n";

  plankrun::testing::ProgramOptions options;
  // This value has to reach the runner unchanged although the launcher has a pack of its own
  // ready.
  options.env["PN_TEXTURE_PACK"] = "/test/pack";
  plankrun::testing::ProgramResult result =
      run({"--play", "--no-update-check", "--screenshot", (dir / "after.bmp").string()}, options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Stops here when there is no record, as the comparison below would say less about the cause.
  ASSERT_TRUE(fs::exists(record)) << "the runner was not started";
  // No settings were written before this run, so fullscreen is what the launcher passes by
  // default.
  EXPECT_EQ(read_file(record), arguments + "pack=/test/pack\nmode=fullscreen\n");
  // The test has not written this file yet: what is read here was saved by the launcher during the
  // run. GameDir is empty in it although the runner was given the full path.
  bowlside2::Settings saved = bowlside2::read_settings(bowlside2::IniFile::load(ini));
  EXPECT_EQ(saved.GameDir, "") << "the default game folder is stored as empty";
  EXPECT_TRUE(saved.UpscaledTextures);
  // The fallback of 0 makes a missing key fail as well.
  EXPECT_EQ(bowlside2::IniFile::load(ini).get_int("Launcher", "SettingsVersion", 0), 2);
  EXPECT_TRUE(fs::exists(dir / "after.bmp")) << "the window came back after the game";

  // Version 2 settings keep the pack off; without the override the pack list is the launcher's own.
  write_file(ini, "[Graphics]\r\nUpscaledTextures=0\r\n[Launcher]\r\nSettingsVersion=2\r\n");
  // Without this, the first run's record could pass for the second's if the runner did not start.
  fs::remove(record);
  options.env["PN_TEXTURE_PACK"] = std::nullopt;
  result = run({"--play", "--no-update-check", "--screenshot", (dir / "again.bmp").string()}, options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The pictures still lie in Data/Upscaled, so the empty pack comes from the setting. The script
  // prints an unset and an empty variable alike.
  EXPECT_EQ(read_file(record), arguments + "pack=\nmode=fullscreen\n");
  saved = bowlside2::read_settings(bowlside2::IniFile::load(ini));
  // The settings were at version 2 already, so the step that switches the pack on does not run
  // again and the user's choice outlives the run.
  EXPECT_FALSE(saved.UpscaledTextures);
}

TEST_F(LauncherProgram, FilesThatCannotBeReadAreLeftAsTheyAreAndPlayWaits) {
  usable_game();
  const fs::path record = dir / "record.txt";
  // The runner only leaves a mark: whether the file exists tells whether Play went ahead.
  write_file(dir / "Build" / "plankrun", "#!/bin/sh\necho started > '" + record.string() + "'\n");
  fs::permissions(dir / "Build" / "plankrun", fs::perms::owner_all);
  // A link that leads to itself and folders in the files' places: no one, root included, reads them.
  const fs::path config = dir / "Config";
  // A folder with something in it can neither be overwritten by renaming a file onto it nor
  // removed by a plain delete, and `inside` shows afterwards that it was left alone.
  fs::create_directories(config / "TrickSets.ini" / "inside");
  fs::create_directories(config / "Presets.ini" / "inside");
  // The target is relative to the link's own folder, so the link names itself and opening it fails
  // however often it is followed.
  fs::create_symlink("Bowlside2.ini", config / "Bowlside2.ini");

  const plankrun::testing::ProgramResult result =
      run({"--play", "--no-update-check", "--screenshot", (dir / "after.bmp").string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(fs::exists(record)) << "Play waits for the settings it cannot save";
  // is_symlink looks at the link itself; a check that follows it would only run into the loop.
  EXPECT_TRUE(fs::is_symlink(config / "Bowlside2.ini"));
  EXPECT_EQ(fs::read_symlink(config / "Bowlside2.ini"), "Bowlside2.ini");
  EXPECT_TRUE(fs::is_directory(config / "TrickSets.ini" / "inside"));
  EXPECT_TRUE(fs::is_directory(config / "Presets.ini" / "inside"));
  // A set, since a directory is listed in no particular order. A temporary or backup file beside
  // the three would show up as a fourth name.
  std::set<fs::path> names;
  for (const auto& entry : fs::directory_iterator(config)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<fs::path>{"Bowlside2.ini", "Presets.ini", "TrickSets.ini"})) << "nothing written aside";
}

TEST_F(LauncherProgram, TheCrashPageRaisesTheCardAndMakesTheReportZip) {
  write_file(dir / "Data" / "Game" / "ALL.PKR", "PKR2");
  write_file(dir / "Data" / "Unpacked" / "zalbo2_static.img", "PNSD");
  fs::create_directories(dir / "Data" / "Unpacked" / "data");
  // The run folder's name is also the report's: the test expects Logs/reports to hold this name
  // with .zip added. Nothing is clicked, so opening the page has to be enough to make it.
  const std::string run_name = "2026-01-01_12-00-00_CRASH-3221225477";
  write_file(dir / "Logs" / "runs" / run_name / "game.log", "the run's log\n");
  const fs::path bmp = dir / "crash.bmp";
  const plankrun::testing::ProgramResult result =
      run({"--page", "crash", "--no-update-check", "--screenshot", bmp.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "Logs" / "reports" / (run_name + ".zip")));
  EXPECT_EQ(picture_size(bmp), std::make_pair(1060, 780));
}

TEST_F(LauncherProgram, EverySettingsTabDrawsItsOwnPage) {
  write_file(dir / "Data" / "Game" / "ALL.PKR", "PKR2");
  write_file(dir / "Data" / "Unpacked" / "zalbo2_static.img", "PNSD");
  fs::create_directories(dir / "Data" / "Unpacked" / "data");
  std::set<std::string> pictures;
  // These are the names that --page takes for the settings tabs.
  for (const char* tab : {"display", "graphics", "audio", "controls", "gameplay", "system", "advanced"}) {
    SCOPED_TRACE(tab);
    const fs::path bmp = dir / (std::string(tab) + ".bmp");
    const plankrun::testing::ProgramResult result =
        run({"--page", tab, "--no-update-check", "--screenshot", bmp.string()});
    // Ends the test at the first tab that fails, as the count at the end means nothing with a
    // picture missing.
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(picture_size(bmp), std::make_pair(1060, 780));
    // Whole files are compared byte for byte. If two tabs drew the same page, the set would keep
    // one of the two pictures and end with six.
    pictures.insert(read_file(bmp));
  }
  EXPECT_EQ(pictures.size(), 7u) << "each tab draws a page of its own";
}

// Accent pixels are judged by comparison, since a page may use the colour elsewhere too: each half
// takes one picture as its measure and expects clearly more in the next.
TEST_F(LauncherProgram, TheSessionAndStatsPagesShowTheirRecordsInTheAccentColour) {
  usable_game();
  namespace scores = plankrun::scores;
  const fs::path file = dir / "Saves" / "highscores.tsv";
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(scores::append(file, scores::make_record(scores::Mode::single, 0, 0, "ABC", 9000, 1767355200)));
  ASSERT_TRUE(scores::append(file, scores::make_record(scores::Mode::single, 1, 0, "ABC", 4000, 1767355300)));
  const fs::path before = dir / "before.bmp";
  ASSERT_EQ(run({"--page", "scores", "--no-update-check", "--screenshot", before.string()}).exit_code, 0);
  const int baseline = accent_pixels(before);  // no run of this launcher's session yet
  // An unreadable picture would give -1 and lower the bar below to 49.
  ASSERT_GE(baseline, 0);

  // An unreadable line is skipped; the last readable record is the last run's.
  std::string text = read_file(file);
  // Added by hand between good records, so the reader has to get past it to reach the XYZ record
  // appended next.
  text += "not\ta\trecord\n";
  write_file(file, text);
  ASSERT_TRUE(scores::append(file, scores::make_record(scores::Mode::single, 2, 0, "XYZ", 100, 1767355400)));
  const fs::path session = dir / "session.bmp";
  const plankrun::testing::ProgramResult shown =
      run({"--page", "session", "--no-update-check", "--screenshot", session.string()});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_GT(accent_pixels(session), baseline + 50) << "the session line and its board row";

  plankrun::stats::Visit visit;
  visit.number = 1;
  visit.date = "2026-01-02 12:00:00";
  visit.mode = "free";
  visit.level = 0;
  visit.level_name = "Quarry Yard";
  visit.millis = 65000;
  // The same object is appended twice, so both visits carry session 7.
  visit.counters = {{"session", 7}, {"tricks", 12}, {"bails", 3}};
  const fs::path stats_file = dir / "Saves" / "stats.tsv";
  ASSERT_TRUE(plankrun::stats::append(stats_file, visit));
  const fs::path plain = dir / "plain.bmp";
  // The measure for the second half: the page with a visit that set no record.
  ASSERT_EQ(run({"--page", "stats", "--no-update-check", "--screenshot", plain.string()}).exit_code, 0);
  // Only the number and the record differ from the first visit.
  visit.number = 2;
  visit.records = {{"top_speed", 420, ""}};
  ASSERT_TRUE(plankrun::stats::append(stats_file, visit));
  const fs::path stats = dir / "stats.bmp";
  const plankrun::testing::ProgramResult drawn =
      run({"--page", "stats", "--no-update-check", "--screenshot", stats.string()});
  EXPECT_EQ(drawn.exit_code, 0) << drawn.err;
  EXPECT_GT(accent_pixels(stats), accent_pixels(plain) + 20) << "the session's new record";
}

// Opening the editor has to work without the list: the page is drawn at full size, and neither the
// sets' file nor the setting that names a set is filled in.
TEST_F(LauncherProgram, TheTrickEditorWithoutTheGamesTrickListMakesNoSet) {
  usable_game();
  const fs::path bmp = dir / "tricks.bmp";
  const plankrun::testing::ProgramResult result =
      run({"--page", "tricks", "--no-update-check", "--screenshot", bmp.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(picture_size(bmp), std::make_pair(1060, 780));
  EXPECT_FALSE(fs::exists(dir / "Config" / "TrickSets.ini")) << "no set was made or saved";
  const bowlside2::Settings saved = bowlside2::read_settings(bowlside2::IniFile::load(dir / "Config" / "Bowlside2.ini"));
  EXPECT_TRUE(saved.QuickTrickSet.empty());
}

}  // namespace

// An update cut off between renaming the old Build aside and the new one into
// place: the launcher's start-up, also when no release check may run, puts
// the old release back before anything else, logs it and marks the update as
// not finished.
TEST_F(LauncherProgram, TheStartUpPutsBackAnUpdateThatWasCutOff) {
  write_file(dir / "Build" / "plankrun", "old runner");
  // Moves the whole folder, so no Build is left: the state between the two renames. The new
  // runner, licence, launcher and readme below still wait under their temporary names.
  fs::rename(dir / "Build", dir / "Build.update-old");
  write_file(dir / "Build.update-new" / "plankrun", "new runner");
  write_file(dir / "Licenses" / "LICENSE.txt", "old licence");
  write_file(dir / "Licenses.update-new" / "LICENSE.txt", "new licence");
  write_file(dir / "Bowlside2.update-new", "new launcher");
  write_file(dir / "README.md.update-new", "new readme");
  write_file(dir / "Data" / "Update" / "apply.sh", "the script");

  const plankrun::testing::ProgramResult result = run({"--screenshot", (dir / "shot.bmp").string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Searched for and not compared whole, as other text may stand around it. The same sentence has
  // to appear on standard error, after the program's name, and in the log.
  const char* line =
      "The update was cut off before the new launcher was in place: the old release is back in place.\n";
  EXPECT_NE(result.err.find(std::string("Bowlside2: ") + line), std::string::npos) << result.err;
  EXPECT_NE(read_file(dir / "Logs" / "update.txt").find(line), std::string::npos);
  EXPECT_EQ(read_file(dir / "Build" / "plankrun"), "old runner");
  EXPECT_EQ(read_file(dir / "Licenses" / "LICENSE.txt"), "old licence");
  // Nothing may remain under a temporary name: the old folder has gone back to its place and the
  // new pieces are deleted.
  for (const char* name :
       {"Build.update-old", "Build.update-new", "Licenses.update-new", "Bowlside2.update-new", "README.md.update-new"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_EQ(read_file(dir / "Data" / "Update" / "failed.txt"), "failed\n");
  // The staged update's own folder is kept; only the failure mark is added to it.
  EXPECT_EQ(read_file(dir / "Data" / "Update" / "apply.sh"), "the script");
}
