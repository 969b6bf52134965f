// The real game process and game library on the synthetic installation,
// from the boot to the main menu and back out: the static initializers, the
// start-up steps, the intro (no movies: each is skipped), the logo screen,
// the front end's start-up, the main menu held for 600 frames of the virtual
// clock, then a scripted run through the options screen to the quit and the
// closing message. Each step's mark in the output names where a failing
// boot stopped. Runs under a virtual X server for the window's run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/spike/spike_process.h"
#include "tests/support/synthetic_install.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A step of the road and the line that shows it was passed.
struct Step {
  const char* name;
  const char* mark;
};

// The steps of the boot to the main menu, in order.
const std::vector<Step> kBootSteps = {
    {"the static initializers", "boot: static initializers: 2 natives, 27 transcribed, 14 constructor stubs\n"},
    {"the start-up steps up to the main program", "boot: main\n"},
    {"the intro (its three movies skipped)", "StartBinkMovie(INTRO3.BIK): cannot open"},
    {"the logo screen and the front end's start-up into the main menu", "game: front end: next screen\n"},
};

// The same under the runner, whose play settings skip the startup movies
// without opening them (so the intro leaves no line).
const std::vector<Step> kPlaySteps = {kBootSteps[0], kBootSteps[1], kBootSteps[3]};

// The name of the last step whose mark the output holds (marks are looked
// for in order: a step counts only after all before it), or "nothing".
std::string furthest_step(const std::string& output, const std::vector<Step>& steps) {
  std::string reached = "nothing";
  for (const Step& step : steps) {
    if (!contains(output, step.mark)) break;
    reached = step.name;
  }
  return reached;
}

std::string tail(const std::string& text, std::size_t bytes = 3000) {
  return text.size() <= bytes ? text : text.substr(text.size() - bytes);
}

// What no run of the road may print: a fatal stop, a crash, an address
// nothing answers, or a retail assertion (a data word the road reads that
// the installation lacks or holds wrong).
void expect_no_failure_lines(const std::string& all) {
  for (const char* bad : {"FATAL", "CRASH", "unresolved", "game: ASSERT"}) {
    EXPECT_FALSE(contains(all, bad)) << bad << " in the output:\n" << tail(all);
  }
}

// The boot of the game process on the synthetic installation, its data
// folder unpacked beside it.
struct SyntheticRun : SpikeRun {
  SyntheticRun() {
    retail = synthetic_static_image();
    library = built_game_library();
    write_synthetic_data_folder(dir / "data");
    env["PN_SPIKE_CALL"] = "boot";
    env["PN_AUDIO"] = "dummy";
    env["PLANKRUN_DATA_DIR"] = (dir / "data").string();
    env["PLANKRUN_GAME_DIR"] = dir.path().string() + "/";
    env["PLANKRUN_CONFIG_DIR"] = (dir / "config").string();
    env["PLANKRUN_SAVES_DIR"] = (dir / "saves").string();
  }

  // Runs the boot with the input script (poll number, event) when it is not empty.
  ProgramResult boot(const std::string& input_log = "") {
    if (!input_log.empty()) {
      write_file(dir / "input.txt", input_log);
      env["PN_INPUT_LOG"] = (dir / "input.txt").string();
    }
    return run();
  }
};

TEST(SyntheticBoot, TheMainMenuIsReachedAndHeldForSixHundredFrames) {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = "600";
  const ProgramResult r = spike.boot();
  const std::string all = r.out + r.err;
  ASSERT_EQ(furthest_step(all, kBootSteps), kBootSteps.back().name) << "the boot stops after that step:\n" << tail(all);
  EXPECT_TRUE(contains(r.out, "frame limit: 600 frames of Game_FrameTick")) << tail(all);
  EXPECT_EQ(r.exit_code, 0) << tail(all);
  // Still in the main menu: the front end chose no other screen.
  EXPECT_EQ(count(all, "game: front end: next screen\n"), 1u) << tail(all);
  EXPECT_FALSE(contains(all, "game: front end: quit")) << tail(all);
  expect_no_failure_lines(all);
}

// Right turns the wheel to the options entry and Space chooses it; Escape
// backs out of the options screen; the Q key quits from the main menu.
const char* const kOptionsAndQuit =
    "310 key down cd\n316 key up cd\n"
    "340 key down 39\n346 key up 39\n"
    "480 key down 01\n486 key up 01\n"
    "620 key down 10\n626 key up 10\n";

TEST(SyntheticBoot, AScriptedRunOpensTheOptionsBacksOutAndQuits) {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = "3000";
  // After the boot, the wheel entry the main menu kept when it was left.
  spike.env["PN_SPIKE_CALL"] = "boot,peek:533e98";
  const ProgramResult r = spike.boot(kOptionsAndQuit);
  const std::string all = r.out + r.err;
  ASSERT_EQ(furthest_step(all, kBootSteps), kBootSteps.back().name) << "the boot stops after that step:\n" << tail(all);
  // Main menu, options screen, main menu again.
  EXPECT_EQ(count(all, "game: front end: next screen\n"), 3u) << tail(all);
  EXPECT_TRUE(contains(all, "game: front end: quit\n")) << tail(all);
  EXPECT_TRUE(contains(r.out, "boot: main returned 00000000\n")) << "the closing message and shut-down ran\n"
                                                                  << tail(all);
  EXPECT_EQ(r.exit_code, 0) << tail(all);
  // The entry chosen was the options entry (6, whose answer opens the options screen).
  const std::size_t peek = r.out.find("peek 00533e98 = ");
  ASSERT_NE(peek, std::string::npos) << tail(all);
  EXPECT_EQ(r.out.substr(peek + 16 + 6, 2), "06") << r.out.substr(peek, 40);
  expect_no_failure_lines(all);
}

// The picture file of a dumped frame: a 48-byte header, then 640 x 480
// pixels of four bytes.
std::size_t distinct_colours(const std::string& picture) {
  std::vector<std::string> seen;
  for (std::size_t at = 48; at + 4 <= picture.size(); at += 4) {
    const std::string pixel = picture.substr(at, 3);  // the colour without its alpha
    if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
    if (seen.size() > 8) break;
  }
  return seen.size();
}

TEST(SyntheticBoot, TheMainMenuDrawsIntoTheVideoLibrarysWindow) {
  SyntheticRun spike;
  const std::filesystem::path frames = spike.dir / "frames";
  spike.env["PN_SPIKE_FRAMES"] = "600";
  spike.env["PN_VIDEO_SDL"] = "";
  spike.env["PN_VIDEO_DIR"] = frames.string();
  spike.env["PN_VIDEO_SHOTS"] = "250";
  spike.env["PN_DIAG"] = "1";
  spike.env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  const ProgramResult r = spike.boot();
  const std::string all = r.out + r.err;
  ASSERT_EQ(furthest_step(all, kBootSteps), kBootSteps.back().name) << "the boot stops after that step:\n" << tail(all);
  ASSERT_EQ(r.exit_code, 0) << tail(all);
  EXPECT_TRUE(contains(r.out, "video: SDL GL (recorded), frames to " + frames.string())) << tail(all);
  // The main menu's frames draw: the title picture, the wheel, its top and the three prompts.
  const std::size_t line = r.out.find("video: frame 250 draws ");
  ASSERT_NE(line, std::string::npos) << tail(all);
  const int draws = std::atoi(r.out.c_str() + line + std::string("video: frame 250 draws ").size());
  EXPECT_GE(draws, 6) << r.out.substr(line, 200);
  const std::string picture = read_file(frames / "frame_00250.pntx");
  ASSERT_EQ(picture.size(), 48u + 640u * 480u * 4u);
  EXPECT_GT(distinct_colours(picture), 2u) << "the dumped frame is nearly one flat colour";
  // The diagnostics' summary of the scene, with its frame times.
  EXPECT_TRUE(contains(r.out, "diag: scene 1 end: ")) << tail(all);
  EXPECT_TRUE(contains(r.out, "diag:   mean of the played frames: game update ")) << tail(all);
  expect_no_failure_lines(all);
}

// The runner's path: the installation's static image already in place (the
// runner's build digests are placeholders no executable matches) and the
// package in the game folder; --prepare unpacks it, then the play run starts
// the game process under the heartbeat's watch, the script quits from the
// main menu and the run is logged.
class SyntheticRunner : public ::testing::Test {
 protected:
  SyntheticRunner() {
    std::filesystem::create_directories(build());
    std::filesystem::copy_file(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun", build() / "plankrun");
    for (const char* name : {"plankrun_spike", "plankrun_standalone.so", "plankrun_spike_video.so"}) {
      std::filesystem::create_symlink(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/" + name, build() / name);
    }
    write_file(root() / "Data" / "Unpacked" / "zalbo2_static.img", synthetic_static_image());
    write_file(root() / "Data" / "Game" / "ALL.PKR", synthetic_package());
  }
  std::filesystem::path root() const { return dir.path() / "inst"; }
  std::filesystem::path build() const { return root() / "Build"; }

  ProgramResult plankrun(const std::vector<std::string>& args, const std::map<std::string, std::optional<std::string>>& env) {
    ProgramOptions options;
    options.env = env;
    options.env["PLANKRUN_DEBUG"] = std::nullopt;
    options.timeout_seconds = 240;
    return run_program((build() / "plankrun").string(), args, options);
  }

  TempDir dir;
};

TEST_F(SyntheticRunner, PrepareUnpacksThePackageAndPlayRunsTheGameToTheQuit) {
  const ProgramResult prepared = plankrun({"--root", root().string(), "--prepare"}, {});
  ASSERT_EQ(prepared.exit_code, 0) << prepared.out << prepared.err;
  EXPECT_TRUE(contains(prepared.out, "plankrun: ready (")) << prepared.out;
  EXPECT_EQ(read_file(root() / "Data" / "Unpacked" / "data" / kSyntheticDataFolder / "TITLE.FNT").substr(0, 4),
            std::string("\x60\0\0\0", 4));

  write_file(dir / "input.txt", "300 key down 10\n306 key up 10\n");
  const ProgramResult played = plankrun({"--root", root().string()}, {{"PN_INPUT_LOG", (dir / "input.txt").string()},
                                                                      {"PN_AUDIO", "dummy"},
                                                                      {"LIBGL_ALWAYS_SOFTWARE", "1"}});
  EXPECT_EQ(played.exit_code, 0) << played.out << played.err;
  const std::string sessions = read_file(root() / "Logs" / "sessions.txt");
  EXPECT_TRUE(contains(sessions, " | NORMAL QUIT (exit code 0, not a crash) | ")) << sessions;
  std::filesystem::path run;
  for (const auto& entry : std::filesystem::directory_iterator(root() / "Logs" / "runs")) run = entry.path();
  ASSERT_FALSE(run.empty());
  const std::string output = read_file(run / "run.txt");
  EXPECT_EQ(furthest_step(output, kPlaySteps), kPlaySteps.back().name) << tail(output);
  EXPECT_TRUE(contains(output, "game: front end: quit\n")) << tail(output);
  EXPECT_TRUE(contains(output, "boot: main returned 00000000\n")) << tail(output);
  // The video library's event pump raised the heartbeat the runner watched:
  // the run ended without a hang report.
  EXPECT_TRUE(contains(output, "video: SDL GL")) << tail(output);
  EXPECT_FALSE(std::filesystem::exists(run / "watchdog.txt")) << "the heartbeat kept moving";
  expect_no_failure_lines(output);
}

}  // namespace
}  // namespace plankrun::testing
