// The real Bowlside2 run as a program from an installation of its own:
// picture mode's window sizes, and "--play" with a stand-in runner that
// records what it was started with.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "launcher/core/settings_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::write_file;

class LauncherProgram : public ::testing::Test {
 protected:
  LauncherProgram() {
    fs::copy_file(BOWLSIDE2_PROGRAM, launcher());
    fs::create_directories(dir / "Build");
  }

  fs::path launcher() const { return dir / "Bowlside2"; }

  // The size of a BMP file's picture; 0, 0 when it cannot be read.
  static std::pair<int, int> picture_size(const fs::path& bmp) {
    SDL_Surface* surface = SDL_LoadBMP(bmp.string().c_str());
    if (!surface) return {0, 0};
    const std::pair<int, int> size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
  }

  plankrun::testing::ProgramResult run(std::vector<std::string> arguments,
                                       plankrun::testing::ProgramOptions options = {}) {
    options.timeout_seconds = 60;
    options.env["SDL_AUDIODRIVER"] = "dummy";
    return plankrun::testing::run_program(launcher().string(), arguments, options);
  }

  plankrun::testing::TempDir dir;
};

TEST_F(LauncherProgram, PictureModeSavesOneFrameAtTheWindowSize) {
  // Neither console mode nor a release check may start in picture mode.
  write_file(dir / "Config" / "Bowlside2.ini", "[Launcher]\r\nStartInConsole=1\r\nCheckForUpdates=1\r\n");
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
    arguments.insert(arguments.end(), c.size.begin(), c.size.end());
    const plankrun::testing::ProgramResult result = run(arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(picture_size(bmp), c.pixels) << index;
  }
  EXPECT_FALSE(fs::exists(dir / "Data" / "Update")) << "no release check ran";
}

TEST_F(LauncherProgram, PlayStartsTheRunnerWithTheGameAndItsEnvironment) {
  write_file(dir / "Data" / "Game" / "ALL.PKR", "PKR2");
  write_file(dir / "Data" / "Unpacked" / "zalbo2_static.img", "PNSD");
  fs::create_directories(dir / "Data" / "Unpacked" / "data");
  // An upscaled pack is ready: settings older than version 2 switch it on.
  write_file(dir / "Data" / "Upscaled" / "0123456789abcdef.png", "picture");
  write_file(dir / "Data" / "Upscaled" / "stamp.txt", "stamp");
  const fs::path record = dir / "record.txt";
  write_file(dir / "Build" / "plankrun",
             "#!/bin/sh\n{ for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; printf 'cwd=%s\\n' \"$(pwd)\"; "
             "printf 'pack=%s\\n' \"$PN_TEXTURE_PACK\"; printf 'mode=%s\\n' \"$PN_WINDOW_MODE\"; } > '" +
                 record.string() + "'\n");
  fs::permissions(dir / "Build" / "plankrun", fs::perms::owner_all);
  const fs::path ini = dir / "Config" / "Bowlside2.ini";
  const fs::path game = dir / "Data" / "Game";
  const std::string arguments = "arg=--root\narg=" + dir.path().string() + "\narg=--game-dir\narg=" + game.string() +
                                "\ncwd=" + game.string() + "\n";

  plankrun::testing::ProgramOptions options;
  options.env["PN_TEXTURE_PACK"] = "/test/pack";
  plankrun::testing::ProgramResult result =
      run({"--play", "--no-update-check", "--screenshot", (dir / "after.bmp").string()}, options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  ASSERT_TRUE(fs::exists(record)) << "the runner was not started";
  EXPECT_EQ(read_file(record), arguments + "pack=/test/pack\nmode=fullscreen\n");
  bowlside2::Settings saved = bowlside2::read_settings(bowlside2::IniFile::load(ini));
  EXPECT_EQ(saved.GameDir, "") << "the default game folder is stored as empty";
  EXPECT_TRUE(saved.UpscaledTextures);
  EXPECT_EQ(bowlside2::IniFile::load(ini).get_int("Launcher", "SettingsVersion", 0), 2);
  EXPECT_TRUE(fs::exists(dir / "after.bmp")) << "the window came back after the game";

  // Version 2 settings keep the pack off; without the override the pack list is the launcher's own.
  write_file(ini, "[Graphics]\r\nUpscaledTextures=0\r\n[Launcher]\r\nSettingsVersion=2\r\n");
  fs::remove(record);
  options.env["PN_TEXTURE_PACK"] = std::nullopt;
  result = run({"--play", "--no-update-check", "--screenshot", (dir / "again.bmp").string()}, options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(read_file(record), arguments + "pack=\nmode=fullscreen\n");
  saved = bowlside2::read_settings(bowlside2::IniFile::load(ini));
  EXPECT_FALSE(saved.UpscaledTextures);
}

TEST_F(LauncherProgram, TheCrashPageRaisesTheCardAndMakesTheReportZip) {
  write_file(dir / "Data" / "Game" / "ALL.PKR", "PKR2");
  write_file(dir / "Data" / "Unpacked" / "zalbo2_static.img", "PNSD");
  fs::create_directories(dir / "Data" / "Unpacked" / "data");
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
  for (const char* tab : {"display", "graphics", "audio", "controls", "gameplay", "system", "advanced"}) {
    SCOPED_TRACE(tab);
    const fs::path bmp = dir / (std::string(tab) + ".bmp");
    const plankrun::testing::ProgramResult result =
        run({"--page", tab, "--no-update-check", "--screenshot", bmp.string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(picture_size(bmp), std::make_pair(1060, 780));
    pictures.insert(read_file(bmp));
  }
  EXPECT_EQ(pictures.size(), 7u) << "each tab draws a page of its own";
}

}  // namespace
