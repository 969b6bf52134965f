// The movie player in the real game process with the real game library: a
// test script starts a movie by its guest name, shows its frames and closes
// it, the library loading FFmpeg by name; the library itself never links
// FFmpeg.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/spike/spike_process.h"
#include "tests/support/movie/movie_builder.h"

namespace plankrun::testing {
namespace {

const std::string kGameLibrary = std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so";

TEST(MovieProgram, TheGameLibraryNeedsNoFfmpegLibrary) {
  const ProgramResult r = run_program("/usr/bin/readelf", {"-d", kGameLibrary});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("(NEEDED)"), std::string::npos) << r.out;
  for (const char* library : {"libavutil", "libavcodec", "libavformat"}) {
    EXPECT_EQ(r.out.find(library), std::string::npos) << library << "\n" << r.out;
  }
}

TEST(MovieProgram, AScriptPlaysAMovieFromTheMediaFolder) {
  SpikeRun spike;
  spike.library = kGameLibrary;
  std::filesystem::create_directories(spike.dir / "Movies");
  MovieSpec spec;
  spec.width = 16;
  spec.height = 8;
  spec.frames = 2;
  write_movie(spike.dir / "Movies" / "Logo.bik", spec);
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // "MOVIES\LOGO.BIK" at a scratch address, then start, create, two frames and close.
  write_file(script,
             "bytes 0x7FF09000 4D4F564945535C4C4F474F2E42494B00\n"
             "call s=0x4E6590 c 0x7FF09000 0 0\n"
             "val start s\n"
             "val handle [0x6A6CE4]\n"
             "call c=0x4E6020 c\n"
             "val surface c\n"
             "call f1=0x4E6890 c\n"
             "call f2=0x4E6890 c\n"
             "val first f1\n"
             "val last f2\n"
             "call 0x4E6DA0 c\n"
             "val closed [0x6A6CE4]\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  spike.env["PLANKRUN_MEDIA_DIR"] = spike.dir.path().string();
  spike.env["PN_MOVIE_LOG"] = "1";
  const ProgramResult r = spike.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(read_file(out),
            "val start 00000001\nval handle 00000001\nval surface 00000001\nval first 00000001\nval last 00000000\n"
            "val closed 00000000\nend\n");
  EXPECT_NE(r.err.find("movie: start " + (spike.dir / "Movies" / "Logo.bik").string() + " (movie, handle 1"),
            std::string::npos)
      << r.err;
}

// The game process ends while the music thread still polls its stop flag in
// guest memory, many times over: every run ends as its script does, none with
// the crash report of a thread that read the arena after it was gone.
TEST(MovieProgram, AProcessThatEndsWhileTheMusicThreadRunsExitsCleanly) {
  TempDir media;
  std::filesystem::create_directories(media / "Music");
  MovieSpec track;
  track.sound = MovieSound::s16;
  track.samples = 8000 * 60;  // a minute: it plays on past every run's end
  write_movie(media / "Music" / "LONG.DAT", track);
  // "MUSIC\LONG.STR" at a scratch address, the track started and its surface
  // made, then the retail thread starter given the stream routine.
  const std::string script =
      "bytes 0x7FF09000 4D555349435C4C4F4E472E53545200\n"
      "call s=0x4E6590 c 0x7FF09000 1 0\n"
      "call c=0x4E6020 c\n"
      "call t=0x501E57 c 0x4E71D0 0 0\n"
      "val start s\n"
      "val thread t\n";
  constexpr int kRuns = 400;  // a run that exits as the thread wakes fails about 1 in 40 without the arena kept
  constexpr int kAtOnce = 6;
  std::atomic<int> next{0};
  std::atomic<int> started{0};
  std::mutex guard;
  std::vector<std::string> failures;
  const auto runs = [&] {
    SpikeRun spike;
    spike.library = kGameLibrary;
    const std::string script_path = (spike.dir / "script.txt").string();
    const std::string out = (spike.dir / "out.txt").string();
    write_file(script_path, script);
    spike.env["PN_ORACLE_SCRIPT"] = script_path;
    spike.env["PN_ORACLE_OUT"] = out;
    spike.env["PLANKRUN_MEDIA_DIR"] = media.path().string();
    spike.env["PN_MOVIE_LOG"] = "1";
    while (next.fetch_add(1) < kRuns) {
      const ProgramResult r = spike.run();
      if (r.err.find("movie: music thread starts (stop flag 0)\n") != std::string::npos) started.fetch_add(1);
      const bool ran = r.exit_code == 0 && read_file(out) == "val start 00000001\nval thread 00000001\nend\n" &&
                       r.err.find("music thread ends") == std::string::npos;
      if (!ran) {
        std::lock_guard lock(guard);
        failures.push_back("exit " + std::to_string(r.exit_code) + "\n" + r.out + r.err);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < kAtOnce; ++i) workers.emplace_back(runs);
  for (std::thread& worker : workers) worker.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kRuns << " runs failed; the first:\n"
                                << (failures.empty() ? "" : failures.front());
  EXPECT_GT(started.load(), 0) << "the music thread ran in none of the runs";
}

}  // namespace
}  // namespace plankrun::testing
