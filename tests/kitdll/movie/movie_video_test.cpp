// A movie through the whole chain: the real game process with the real game
// library and the video library (SDL window, OpenGL on Mesa's software
// renderer, SDL's dummy audio driver) under a virtual X server. A test script
// starts a movie with sound, shows a frame full screen and closes it; the
// movie table and the sound stream are the video library's own.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"
#include "tests/support/movie/movie_builder.h"

namespace plankrun::testing {
namespace {

TEST(MovieVideo, AMovieWithSoundPlaysOnTheVideoLibrarysTables) {
  SpikeRun spike;
  spike.library = std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so";
  std::filesystem::create_directories(spike.dir / "med" / "Movies");
  MovieSpec spec;
  spec.width = 32;
  spec.height = 16;
  spec.frames = 3;
  spec.sound = MovieSound::s16;
  spec.channels = 2;
  spec.sample_rate = 22050;
  spec.samples = 2205;
  write_movie(spike.dir / "med" / "Movies" / "INTRO.BIK", spec);
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // "INTRO.BIK" at a scratch address; start, create, set up full screen, two frames drawn, close.
  write_file(script,
             "bytes 0x7FF09000 494E54524F2E42494B00\n"
             "call s=0x4E6590 c 0x7FF09000 0 0\n"
             "val start s\n"
             "call c=0x4E6020 c\n"
             "val surface c\n"
             "call 0x4E5720 c\n"
             "call f1=0x4E6890 c\n"
             "call 0x4E5A80 c\n"
             "call f2=0x4E6890 c\n"
             "call 0x4E5A80 c\n"
             "val frames f1\n"
             "val more f2\n"
             "call 0x4E6DA0 c\n"
             "val closed [0x6A6CE4]\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  spike.env["PLANKRUN_MEDIA_DIR"] = spike.dir.path().string();
  spike.env["PN_MOVIE_LOG"] = "1";
  spike.env["PN_VIDEO_SDL"] = "";
  spike.env["PN_AUDIO"] = "dummy";
  spike.env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  const ProgramResult r = spike.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(read_file(out),
            "val start 00000001\nval surface 00000001\nval frames 00000001\nval more 00000001\nval closed 00000000\nend\n");
  for (const std::string& line : {"movie: start " + (spike.dir / "med" / "Movies" / "INTRO.BIK").string() + " (movie",
                                 std::string("movie: stream "), std::string(" opened (22050 Hz, 2 channels)"),
                                 std::string("movie: full screen movie: a stand-in Direct3D device at "),
                                 std::string("movie: close (handle 1, stream ")}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  }
  EXPECT_EQ(r.err.find("movie: stream 0 opened"), std::string::npos) << "the video library's audio table made a stream";
}

}  // namespace
}  // namespace plankrun::testing
