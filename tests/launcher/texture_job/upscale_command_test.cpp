/*
 * Runs the launcher program as a child process and checks its texture upscaling mode from the
 * outside: exit code, console text and the files left behind. The fixture gives each test a
 * temporary folder with a copy of the program, a one-texture dump and a class table. A test builds
 * its arguments, most often through own_files, and hands them to run. Exit code 2 goes with a
 * refused command line, 1 with a pass or window that fails, 0 with a finished pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/texture/png.h"
#include "tests/support/folder_files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::run_program;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// Serves as both the picture's file name and the key in the index and class table; the three must
// agree for the pass to find the texture.
constexpr const char* kKey = "0123456789abcdef";

// The launcher program copied into an installation root of its own, with a
// dump of one 2D texture and a class table naming it.
class UpscaleMode : public ::testing::Test {
 protected:
  // The program is copied because its Logs and Data folders are looked for beside it, under
  // root(). Run from the build folder it would leave them there and tests would see each other's
  // files.
  void SetUp() override {
    std::filesystem::create_directories(root());
    std::filesystem::copy_file(BOWLSIDE2_PATH, root() / "Bowlside2");
    std::filesystem::create_directories(dir_ / "dump");
    write_file(dir_ / "dump" / "index.tsv", std::string("# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n") +
                                                kKey + "\t2\t2\t1555\tnone\t2d\tclamp\tno\t0\tpc-L0\n");
    std::string error;
    png::Image picture(2, 2);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(40 + i);
    // A fatal failure here ends SetUp before the table is written, and GoogleTest then skips the
    // test body.
    ASSERT_TRUE(png::write(dir_ / "dump" / (std::string(kKey) + ".png"), picture, true, error)) << error;
    write_file(dir_ / "table.tsv", std::string("# key\twidth\theight\tclass\tevidence\tcensus\n") + kKey +
                                       "\t2\t2\t2d\tdrawn\t1\n");
  }

  plankrun::testing::ProgramResult run(std::vector<std::string> arguments) const {
    return run_program((root() / "Bowlside2").string(), arguments);
  }
  // Names the dump, table and output folder explicitly, so the defaults under root()/Data stay out
  // of play; the caller's options follow them.
  std::vector<std::string> own_files(std::vector<std::string> more) const {
    std::vector<std::string> all{"--upscale-textures", "--dump", (dir_ / "dump").string(), "--table",
                                 (dir_ / "table.tsv").string(), "--out", (dir_ / "out").string()};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }
  std::filesystem::path root() const { return dir_ / "install"; }

  TempDir dir_;
};

TEST_F(UpscaleMode, CommandLinesItDoesNotTakeGiveTheUsage) {
  // An option without its value, an option this mode does not have, and a stray word. In the last
  // the mode switch is not the first argument, yet the usage is still this mode's.
  const std::vector<std::vector<std::string>> refused{
      {"--upscale-textures", "--scale"},
      {"--upscale-textures", "--game", "/games"},
      {"--model3d", "nearest", "--upscale-textures", "extra"},
  };
  for (const auto& arguments : refused) {
    const auto result = run(arguments);
    EXPECT_EQ(result.exit_code, 2) << arguments.back();
    EXPECT_TRUE(result.out.starts_with("Bowlside2 --upscale-textures [options]\n  --model3d NAME ")) << result.out;
    EXPECT_TRUE(result.out.ends_with("\nProgress goes to the console and to Logs/upscale.txt.\n")) << result.out;
    // Start, end and line count together fix the shape of the usage without repeating each
    // option's text. A new option line changes the 12.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 12);
  }
  // A refused command line must be turned away before the log is opened.
  EXPECT_FALSE(std::filesystem::exists(root() / "Logs"));
}

TEST_F(UpscaleMode, WithoutATextureModeTheWindowIsAsked) {
  // Without a display the window cannot be opened: SDL's start fails.
  plankrun::testing::ProgramOptions headless;
  // SDL_VIDEODRIVER is in the list because it can select a driver that needs no display, with
  // which SDL's start would succeed.
  headless.env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
  headless.timeout_seconds = 60;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--page", "setup"}}) {
    const auto result = run_program((root() / "Bowlside2").string(), arguments, headless);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    // The system's libraries may print their own lines first.
    const std::size_t last_line = result.err.rfind('\n', result.err.size() >= 2 ? result.err.size() - 2 : 0);
    // The search starts at size - 2 to step over the final line end. For "a\nb\n" (size 4) it
    // starts at 2, finds the line end at 1 and leaves "b\n". With no earlier line end the whole
    // text is the last line.
    const std::string last = result.err.substr(last_line == std::string::npos ? 0 : last_line + 1);
    EXPECT_EQ(last.rfind("Bowlside2: SDL_Init: ", 0), 0u) << result.err;
  }
}

TEST_F(UpscaleMode, RunsThePassWithTheChosenKeysAndLogsIt) {
  // Only the middle line counts, as "1 keys" below shows: the comment and the too short "abcde"
  // are passed over, and the blanks and carriage return after the key are dropped.
  write_file(dir_ / "keys.txt", std::string("# wanted\n") + kKey + "  \r\nabcde\n");
  // "Bicubic" with a capital is accepted but does not select bicubic alpha: the settings line
  // below still says "alpha model".
  const auto result = run(own_files({"--model3d", "nearest", "--scale", "2", "--alpha", "Bicubic", "--keys",
                                     (dir_ / "keys.txt").string()}));
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string settings = "upscale: dump " + (dir_ / "dump").string() + ", out " + (dir_ / "out").string() +
                               ", world nearest, 2d nearest, scale 2, alpha model, 1 keys\n";
  EXPECT_TRUE(result.out.starts_with(settings)) << result.out;
  png::Image upscaled;
  std::string error;
  ASSERT_TRUE(png::read(dir_ / "out" / (std::string(kKey) + ".png"), upscaled, error)) << error;
  // The 2 pixel wide picture at scale 2 gives 4.
  EXPECT_EQ(upscaled.width, 4);
  const std::string job_log = read_file(root() / "Logs" / "upscale.txt");
  // The log line has 20 characters in front of the text the console gets; they vary between runs
  // and are skipped.
  EXPECT_EQ(job_log.substr(20, settings.size()), settings) << job_log;
  EXPECT_FALSE(std::filesystem::exists(root() / "Data" / "Upscaler" / "texture_classes.tsv"));
}

TEST_F(UpscaleMode, FailuresOfThePassEndWithOne) {
  const auto scale = run(own_files({"--model3d", "nearest", "--scale", "3"}));
  // Scale 3 passes the command line, which would give 2, and is refused by the pass itself. The
  // line end before "error: " shows that the settings line came first.
  EXPECT_EQ(scale.exit_code, 1) << scale.out;
  EXPECT_NE(scale.out.find("\nerror: "), std::string::npos) << scale.out;

  // The default table is written when missing; the built-in one has no rows.
  std::filesystem::create_directories(root() / "Data" / "TextureDump");
  // A header alone makes an index without textures, enough for the run to get as far as its class
  // table.
  write_file(root() / "Data" / "TextureDump" / "index.tsv", "# key\n");
  const auto defaults = run({"--upscale-textures"});
  EXPECT_EQ(defaults.exit_code, 1) << defaults.out;
  const std::filesystem::path table = root() / "Data" / "Upscaler" / "texture_classes.tsv";
  EXPECT_TRUE(std::filesystem::is_regular_file(table));
  EXPECT_NE(defaults.out.find("error: no rows in " + table.string() + "\n"), std::string::npos) << defaults.out;
}

// "--out" at a folder of the user's own pictures (key-named, no upscale
// stamp): the pass refuses it with one line and leaves every file as it was.
TEST_F(UpscaleMode, AFolderOfTheUsersOwnPicturesIsRefusedAndLeftAsItIs) {
  const std::filesystem::path pack = dir_ / "pack";
  std::filesystem::create_directories(pack);
  // This copy has the very name the pass would write for the texture, so an overwrite would show
  // in the comparison at the end.
  std::filesystem::copy_file(dir_ / "dump" / (std::string(kKey) + ".png"), pack / (std::string(kKey) + ".png"));
  write_file(pack / "fedcba9876543210.png", "the user's own picture");
  write_file(pack / "readme.txt", "my pack");
  const auto before = plankrun::testing::folder_files(pack);

  // own_files is not used here since it sets an "--out" of its own.
  const auto result = run({"--upscale-textures", "--dump", (dir_ / "dump").string(), "--table",
                           (dir_ / "table.tsv").string(), "--out", pack.string(), "--model3d", "nearest"});
  EXPECT_EQ(result.exit_code, 1);
  // Comparing the whole output proves that nothing follows the refusal. No scale was given, so the
  // default of 4 appears.
  EXPECT_EQ(result.out, "upscale: dump " + (dir_ / "dump").string() + ", out " + pack.string() +
                            ", world nearest, 2d nearest, scale 4, alpha model\n"
                            "error: the folder " + pack.string() +
                            " holds texture pictures but no upscale stamp, so no upscale made them: nothing in it "
                            "was changed; move them away or upscale into an empty folder\n");
  EXPECT_EQ(plankrun::testing::folder_files(pack), before);
}

}  // namespace
}  // namespace bowlside2
