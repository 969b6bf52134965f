// The video library started by the real game process against a stand-in game
// library that records what it is given: the exports bound, the tables and the
// display installed, the frame dump, and the settings' arithmetic as the
// start-up prints it. Runs under a virtual X server (Mesa's software renderer).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"
#include "shared/hal/texture_key_text.h"
#include "tests/spike/spike_process.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

// The match is a plain substring, so an expected text that ends in a newline also proves the line
// ends there, while one that starts in mid-line leaves what precedes it open.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A run of the boot with the video exports, and SDL when `sdl` is set.
struct VideoRun : SpikeRun {
  // PN_VIDEO_SDL is set to an empty value here, and that alone asks for SDL: without it the runs
  // report no window and no audio table. A test may overwrite any of these settings between
  // construction and run(), since they are only entries of the run's environment.
  explicit VideoRun(bool sdl) {
    library = fake_game_library(4);
    env["PN_SPIKE_CALL"] = "boot";
    env["PN_AUDIO"] = "dummy";
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    if (sdl) env["PN_VIDEO_SDL"] = "";
  }
};

// The absent lines matter as much as the present ones: the audio, movie and display calls must not
// happen at all. The frame directory lies in the run's own folder, so its path is built first and
// reused in the expected text.
TEST(VideoStart, WithoutSdlTheTablesAreRecordingOnlyAndFramesAreDumped) {
  VideoRun run(false);
  const std::string frames = (run.dir / "frames").string();
  run.env["PN_VIDEO_DIR"] = frames;
  run.env["FAKE_FRAMES"] = "2";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "kit: fake: platform input none window none realtime 0\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "kit: fake: video table recording\n"));
  EXPECT_TRUE(contains(r.out, "kit: fake: draw output record 1 with a callback\n"));
  EXPECT_FALSE(contains(r.out, "fake: audio table")) << "no audio table without SDL";
  EXPECT_FALSE(contains(r.out, "fake: movie table")) << "no movie table without SDL";
  EXPECT_FALSE(contains(r.out, "fake: display")) << "a 640-wide picture is not announced";
  EXPECT_TRUE(contains(r.out, "video: recorded only (no renderer), frames to " + frames +
                                  "; window none, input scripted only, audio none, clock lockstep\n"))
      << r.out;
  // Counters of the frame, and the walk counters' growth since the last
  // present: the stand-in's counter k grows by k + 1 a frame, so each label
  // shows which place of the draw kit's block it reads (packets 4th, missing
  // texture 5th, oversized 6th, faded 7th, unsupported 2nd).
  EXPECT_TRUE(contains(r.out, "video: frame 0 draws 1 (1 textured, 3 vertices) clears 1 viewports 0 textures +1 ~0 | "
                              "walk: packets 4, no texture 5, oversized 6, faded 7, unsupported 2\n"))
      << r.out;
  // The second frame must show the same numbers as the first, which proves they are differences
  // and not running totals: the counter behind "packets" grows by 4 a frame, so a total would read
  // 8 here.
  EXPECT_TRUE(contains(r.out, "video: frame 1 draws 1 (1 textured, 3 vertices) clears 1 viewports 0 textures +1 ~0 | "
                              "walk: packets 4, no texture 5, oversized 6, faded 7, unsupported 2\n"));
  // The draw stream is written even when it is empty; no picture without a renderer.
  EXPECT_TRUE(std::filesystem::exists(frames + "/frame_00000.pnvh"));
  EXPECT_EQ(std::filesystem::file_size(frames + "/frame_00001.pnvh"), 0u);
  EXPECT_FALSE(std::filesystem::exists(frames + "/frame_00000.pntx"));
}

// Both runs share one VideoRun, so settings made for the first still hold in the second, and only
// PN_VIDEO_NORECORD differs.
TEST(VideoStart, TheDrawStreamIsWrittenWholeAndNoRecordSwitchesTheCallbackOff) {
  VideoRun run(false);
  const std::string frames = (run.dir / "frames").string();
  run.env["PN_VIDEO_DIR"] = frames;
  run.env["FAKE_FRAMES"] = "2";
  run.env["FAKE_STREAM_BYTES"] = "5";
  ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The last frame is the one read, so the stream must be complete after the first frame too: five
  // bytes of value 1, with nothing added before or after.
  EXPECT_EQ(read_file(frames + "/frame_00001.pnvh"), std::string(5, '\x01'));

  run.env["PN_VIDEO_NORECORD"] = "";
  // Without this the first run's frame_00000.pnvh would still be there and the check below that no
  // stream is written would fail.
  std::filesystem::remove_all(frames);
  r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "kit: fake: draw output record 0 without a callback\n")) << r.out;
  EXPECT_FALSE(std::filesystem::exists(frames + "/frame_00000.pnvh"));
}

// Each half gives the start a library that lacks one group of exports and expects exit code 8 with
// that group named on the error output. The platform and audio exports are demanded even though
// this run does not ask for SDL.
TEST(VideoStart, MissingExportsEndTheStartWithItsMessage) {
  VideoRun run(false);
  run.env["PN_VIDEO_DIR"] = (run.dir / "frames").string();
  run.library = fake_game_library(3);
  ProgramResult r = run.run();
  EXPECT_EQ(r.exit_code, 8);
  EXPECT_TRUE(contains(r.err, "video: the standalone DLL has no pn_standalone_set_video_hal / set_draw_output / "
                              "draw_stream\n"))
      << r.err;
  run.library = fake_game_library(5);
  r = run.run();
  EXPECT_EQ(r.exit_code, 8);
  EXPECT_TRUE(contains(r.err, "video: the standalone DLL has no pn_standalone_set_platform / set_audio_hal\n"))
      << r.err;
}

// An SDL library in the given folder that lacks a function: the start ends
// with the name of the library it loads and the first function missing.
TEST(VideoStart, AnSdlLibraryThatCannotBeUsedIsNamedWithWhatItLacks) {
  // The constructor's empty PN_VIDEO_SDL is replaced below by a folder, which the message must
  // repeat as given, closing slash included.
  VideoRun run(true);
  const std::string folder = std::string(SPIKE_SDL_STAND_IN_DIR) + "/";
  run.env["PN_VIDEO_SDL"] = folder;
  const ProgramResult r = run.run();
  EXPECT_EQ(r.exit_code, 8);
  EXPECT_TRUE(contains(r.err, "video: libSDL2-2.0.so.0 from " + folder + ": SDL_InitSubSystem\n")) << r.err;
}

// The video table is still the recording one with SDL, and the summary says "SDL GL (recorded)".
// As no PN_VIDEO_DIR is set, frames are not kept and the draw output is installed with record 0
// and no callback. The window stays hidden because PN_VIDEO_SHOW is not set.
TEST(VideoStart, WithSdlTheWindowRendererInputAudioAndMovieTablesAreInstalled) {
  VideoRun run(true);
  run.env["FAKE_FRAMES"] = "1";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "kit: fake: audio table sdl-audio\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "kit: fake: movie table movie-on-video audio sdl-audio\n"));
  EXPECT_TRUE(contains(r.out, "kit: fake: platform input sdl window sdl realtime 0\n"));
  EXPECT_TRUE(contains(r.out, "kit: fake: video table recording\n"));
  EXPECT_TRUE(contains(r.out, "kit: fake: draw output record 0 without a callback\n"));
  EXPECT_TRUE(contains(r.out, "video: SDL GL (recorded), frames to (not kept); window hidden, input SDL, audio dummy, "
                              "clock lockstep\n"))
      << r.out;
}

// "off" replaces the constructor's "dummy". The movie table must still be installed, only without
// audio, so switching sound off does not take the movies away.
TEST(VideoStart, AudioOffKeepsTheSilentTableAndTheMovieTableGetsNoAudio) {
  VideoRun run(true);
  run.env["PN_AUDIO"] = "off";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(contains(r.out, "fake: audio table")) << r.out;
  EXPECT_TRUE(contains(r.out, "kit: fake: movie table movie-on-video audio none\n"));
  EXPECT_TRUE(contains(r.out, ", audio none, clock lockstep\n"));
}

TEST(VideoStart, TheAspectSetsThePictureWidthHandedToTheGameLibrary) {
  struct Case {
    const char* aspect;
    const char* display;  // null: no display call (a 640-wide picture)
  };
  // For a 480-line picture 16:9 gives 480 x 16 / 9 = 853.3, expected as 854. 1:1 would give 480,
  // less than 640, so the picture stays 640 wide and nothing is announced. 40:9 would give about
  // 2133 but is held at 1708, twice the 16:9 width. "stretch" keeps 640 and passes the flag
  // instead, so it is announced although the width is unchanged.
  for (const Case& c : {Case{"16:9", "kit: fake: display 854 x 480, picture 640, stretch 0\n"}, Case{"1:1", nullptr},
                        Case{"40:9", "kit: fake: display 1708 x 480, picture 640, stretch 0\n"},
                        Case{"stretch", "kit: fake: display 640 x 480, picture 640, stretch 1\n"}}) {
    SCOPED_TRACE(c.aspect);
    VideoRun run(true);
    run.env["PN_ASPECT"] = c.aspect;
    const ProgramResult r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    if (c.display != nullptr) {
      EXPECT_TRUE(contains(r.out, c.display)) << r.out;
    } else {
      EXPECT_FALSE(contains(r.out, "fake: display")) << r.out;
    }
  }
}

TEST(VideoStart, TheRenderTargetFollowsTheInternalResolutionAndSamples) {
  struct Case {
    const char* name;
    const char* value;
    const char* aspect;  // null: unset
    const char* line;
  };
  // "psx" renders 240 lines and four fifths of the picture's width: 640 gives 512, and 854 gives
  // 683.2, expected as 684. "720" sets the height and scales the width with it, 640 x 720 / 480 =
  // 960. In the last case 8 samples are asked for and 4 are reported, so the line shows the count
  // in use and not the request.
  for (const Case& c : {
           Case{"PN_INTERNAL_RESOLUTION", "psx", nullptr, "video: picture 640 x 480, rendered at 512 x 240, 0 samples\n"},
           Case{"PN_INTERNAL_RESOLUTION", "psx", "16:9", "video: picture 854 x 480, rendered at 684 x 240, 0 samples\n"},
           Case{"PN_INTERNAL_RESOLUTION", "720", nullptr, "video: picture 640 x 480, rendered at 960 x 720, 0 samples\n"},
           Case{"PN_MSAA", "8", nullptr, "video: picture 640 x 480, rendered at 640 x 480, 4 samples\n"},
       }) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // A new run for each case gives it a fresh environment, so a setting of one case cannot leak
    // into the next.
    VideoRun run(true);
    run.env[c.name] = c.value;
    if (c.aspect != nullptr) run.env["PN_ASPECT"] = c.aspect;
    const ProgramResult r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, c.line)) << r.out;
  }
}

TEST(VideoStart, WindowSizesBelowTheMinimumAreIgnoredAndFullScreenWithASizeIsExclusive) {
  VideoRun run(true);
  run.env["PN_VIDEO_SHOW"] = "";
  // A shown window would otherwise be paced in real time, as
  // RealTimePacingIsTheDefaultOfAShownWindow checks.
  run.env["PN_PACING"] = "lockstep";
  run.env["PN_WINDOW_SIZE"] = "300x240";
  ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "video: window \"Bowlside2\" 640 x 480\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "vsync the driver's\n"));
  EXPECT_TRUE(contains(r.out, "window shown, input SDL")) << r.out;

  // The second run keeps PN_VIDEO_SHOW and PN_PACING from the first and replaces the rejected size
  // with one that is accepted.
  run.env["PN_WINDOW_SIZE"] = "800x600";
  run.env["PN_WINDOW_MODE"] = "fullscreen";
  run.env["PN_WINDOW_TITLE"] = "Test title";
  r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "video: window \"Test title\" 800 x 600, fullscreen (exclusive)\n")) << r.out;
}

// PN_PACING is left unset on purpose, so the clock follows from the window being shown; with the
// window hidden the same start reports realtime 0.
TEST(VideoStart, RealTimePacingIsTheDefaultOfAShownWindow) {
  VideoRun run(true);
  run.env["PN_VIDEO_SHOW"] = "";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "kit: fake: platform input sdl window sdl realtime 1\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "clock realtime\n"));
}

TEST(VideoStart, PicturesAreDumpedOnlyForTheListedFrames) {
  VideoRun run(true);
  const std::string frames = (run.dir / "frames").string();
  run.env["PN_VIDEO_DIR"] = frames;
  // The list holds frame numbers counted from 0, so with two frames "1" picks the second and last.
  run.env["PN_VIDEO_SHOTS"] = "1";
  run.env["FAKE_FRAMES"] = "2";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(std::filesystem::exists(frames + "/frame_00000.pntx"));
  const std::string picture = read_file(frames + "/frame_00001.pntx");
  // The pixels follow a 48-byte header at four bytes each: 48 + 640 x 480 x 4 = 1228848. This has
  // to stop the test on failure, because the corner pixel is cut out below at an offset that a
  // shorter file would not reach, and substr would throw.
  ASSERT_EQ(picture.size(), 48u + 640u * 480u * 4u);
  EXPECT_EQ(picture.substr(0, 4), "PNTX");
  EXPECT_TRUE(contains(r.out, "unsupported 2 (picture saved)\n")) << r.out;
  // The clear colour fills the corner away from the triangle.
  EXPECT_EQ(picture.substr(48 + (640 * 479 + 639) * 4, 4), std::string("\x30\x20\x10\xff", 4));
}

// A variable that is set but empty means an empty list and not every frame; the draw stream does
// not depend on the list and is still written.
TEST(VideoStart, AnEmptyShotListKeepsNoPictures) {
  VideoRun run(true);
  const std::string frames = (run.dir / "frames").string();
  run.env["PN_VIDEO_DIR"] = frames;
  run.env["PN_VIDEO_SHOTS"] = "";
  run.env["FAKE_FRAMES"] = "1";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::exists(frames + "/frame_00000.pnvh"));
  EXPECT_FALSE(std::filesystem::exists(frames + "/frame_00000.pntx"));
}

TEST(VideoStart, AScreenshotIsTakenAtTheAskedPresentAsA24BitPng) {
  VideoRun run(true);
  const std::filesystem::path shots = run.dir / "shots";
  // The doubled slash must not survive: the path printed in the log is compared below with the one
  // the directory listing gives, which has a single separator.
  run.env["PN_SCREENSHOTS"] = shots.string() + "//";
  // The third frame gives a further present after the one asked for, so finding exactly one file
  // shows the picture is not taken again.
  run.env["PN_SCREENSHOT_AT"] = "2";
  run.env["PN_ASPECT"] = "16:9";
  run.env["FAKE_FRAMES"] = "3";
  const ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The test never creates this folder, so its existence shows that the run did.
  ASSERT_TRUE(std::filesystem::is_directory(shots)) << r.out;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << r.out;
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("Tarnby2_", 0), 0u) << name;
  // The time in the name differs from run to run, so only its length is compared, against a sample
  // of the same pattern.
  EXPECT_EQ(name.size(), std::string("Tarnby2_2026-01-02_03-04-05.png").size()) << name;
  EXPECT_TRUE(contains(r.out, "video: screenshot " + files[0].string() + "\n")) << r.out;
  const std::string png = read_file(files[0]);
  // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Chunk length
  // and type take 8 bytes, so the width starts at 16, the height at 20, and depth and colour type
  // at 24. The width bytes 03 56 are 854 and the height bytes 01 e0 are 480.
  ASSERT_GT(png.size(), 33u);
  // IHDR: the 854 x 480 picture, 8-bit RGB.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\x56\0\0\x01\xe0", 8));
  EXPECT_EQ(png.substr(24, 2), std::string("\x08\x02", 2));
}

TEST(VideoStart, TheDiagnosticsAnnounceThemselvesAndSumUpAtExit) {
  VideoRun run(true);
  const std::string dump = (run.dir / "dump").string();
  run.env["FAKE_FRAMES"] = "3";
  // The folder is given with a closing slash and must be announced without it.
  run.env["PN_TEXTURE_DUMP"] = dump + "/";
  run.env["PN_TEXTURE_DUMP_TAG"] = "census";
  run.env["PN_DIAG"] = "1";
  run.env["PN_DIAG_PROFILE"] = "1";
  run.env["PLANKRUN_LOG_DIR"] = run.dir.path().string();
  ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "texdump: " + dump + ", tag census, 0 keys in the index, walk after 120 presents (the "
                              "DLL cannot walk the store)\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "diag: on (PN_DIAG): scenes, slow frames, scene summaries, driver messages, the light "
                              "profile (profile.txt); every frame is timed, which the times include; the standalone "
                              "DLL has no pn_standalone_scene_words (no scenes)\n"));
  EXPECT_TRUE(contains(r.out, "diag: scene 1: ? | frame 1, "));
  EXPECT_TRUE(contains(r.out, "diag: scene 1 end: ? | frames 1 in "));
  EXPECT_TRUE(contains(r.out, "texdump: at exit: 0 uploads (0 partial), 0 keys in the index (0 new this run, 0 PNG "
                              "failed); "));
  EXPECT_TRUE(std::filesystem::is_directory(dump));

  // A raw profile leaves the light one off.
  const std::string raw = (run.dir / "raw.txt").string();
  // PN_DIAG_PROFILE is still set from the first run, so the raw profile has to win over it: the
  // announcement then goes straight from "driver messages" to the frame timing, with no light
  // profile between them.
  run.env["PN_PROFILE"] = raw;
  r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "driver messages; every frame is timed")) << r.out;
  EXPECT_TRUE(contains(r.out, " samples written to " + raw + "\n")) << r.out;
  EXPECT_TRUE(std::filesystem::exists(raw + ".times"));
}

// The first run has the lamp list but no PN_ATMOSPHERE and serves as the control: the list alone
// must not install a sink.
TEST(VideoStart, WithTheAtmosphereTheSinksAreInstalledAndTheLampListIsRead) {
  VideoRun run(true);
  run.env["FAKE_FRAMES"] = "2";
  const std::uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  const std::string lamps = (run.dir / "lamps.txt").string();
  write_file(lamps, "+" + hal::texture_key_text(pn_hal_texture_key(2, 2, PN_TEXTURE_BGRA8888, white, sizeof white)) +
                        "\n");
  run.env["PN_LIT_TEXTURES"] = lamps;
  ProgramResult r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(contains(r.out, "fake: atmosphere sink")) << "nothing without PN_ATMOSPHERE";

  run.env["PN_ATMOSPHERE"] = "hour=21";
  r = run.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "kit: fake: atmosphere sink set\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "kit: fake: cover sink set\n"));
  EXPECT_TRUE(contains(r.out, "video: cover map of level 1, 2x2 cells of 50\n")) << r.out;
  // The search for a second build line starts one character after the first. The assertion must
  // come before it, since npos + 1 wraps to 0 and would search from the start. Two frames are run
  // so that a rebuild on the second would show.
  const std::size_t built = r.out.find("video: atmosphere program built\n");
  ASSERT_NE(built, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("video: atmosphere program built\n", built + 1), std::string::npos) << "built once";
  EXPECT_TRUE(contains(r.out, "video: lit lamps 1 (level 1)\n")) << "the lamp list named the fake's texture";
}

}  // namespace
}  // namespace plankrun::testing
