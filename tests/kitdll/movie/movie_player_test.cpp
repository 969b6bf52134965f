// The movie seams and services over movies the tests write: starting and
// closing, the movie table's frames on the game clock, the stream with its
// feeding and volume, repeats, the end of an in-game movie and the stand-in
// device.

#include <algorithm>
#include <cmath>

#include "kitdll/arena/guest_arena.h"
#include "tests/kitdll/movie/player_fixture.h"

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using kitdll::standalone_advance_clock;

TEST_F(MoviePlayer, FramesOfAThirtyFrameMovieFollowTheGameClock) {
  make(movie_folder(), "intro.bik", pictures(6, 4, 4));
  ASSERT_EQ(start("MOVIES\\INTRO.BIK"), 1u);
  const std::uint32_t handle = peek_word(kitdll::kMovieHandle);
  EXPECT_NE(handle, 0u);
  // Zeroed first, so that the 1.0 read below must come from creating the surface.
  poke_word(kitdll::kMovieScaleX, 0);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  EXPECT_EQ(MovieTables::taken(), (std::vector<std::string>{"open 6x4 1 2"})) << "no sound, full screen";
  EXPECT_EQ(guest_float(kitdll::kMovieScaleX), 1.0f);
  EXPECT_EQ(guest_float(kitdll::kMovieScaleY), 1.0f);
  EXPECT_EQ(kitdll::movie_overlay_texture(), 77u);

  // The first picture is shown at once, without the clock having moved.
  seam(kitdll::kMovieUpdate);  // 0 ms: frame 1
  EXPECT_EQ(MovieTables::count("lock"), 1);
  const std::uint32_t first = MovieTables::pixels[0];
  EXPECT_EQ(first >> 24, 0xFFu);
  // The clock is advanced in microseconds. At 20 ms the update must lock nothing, because 1/30 s
  // has not passed; the further 14 ms make 34 ms, just past the due time.
  standalone_advance_clock(20000);  // 20 ms: frame 2 is due at 33.3 ms
  seam(kitdll::kMovieUpdate);
  EXPECT_EQ(MovieTables::count("lock"), 1);
  standalone_advance_clock(14000);  // 34 ms
  seam(kitdll::kMovieUpdate);
  EXPECT_EQ(MovieTables::count("lock"), 2);
  EXPECT_EQ(MovieTables::count("unlock"), 2);
  EXPECT_NE(MovieTables::pixels[0], first) << "the second picture";
  // Two of the four pictures have been shown, so the retail stop has not been run yet.
  EXPECT_TRUE(RetailCalls::made.empty());

  seam(kitdll::kDrawFullScreenMovie);
  EXPECT_EQ(MovieTables::taken().back(), "present");
  seam(kitdll::kCloseMovie);
  EXPECT_EQ(MovieTables::taken().back(), "close");
  EXPECT_EQ(peek_word(kitdll::kMovieHandle), 0u);
  EXPECT_EQ(kitdll::movie_overlay_texture(), 0u);
}

// A wait that answers 1 has moved the clock on by 1 ms. At 33 ms frame 2 is still 0.3 ms away, so
// a 34th wait is needed; the call after it finds the frame due, answers 0 and leaves the clock
// alone. The limit of 100 keeps a wait that goes on answering 1 from hanging the test.
TEST_F(MoviePlayer, TheFrameWaitStepsTheClockAMillisecondAtATime) {
  make(movie_folder(), "wait.bik", pictures(4, 2, 3));
  EXPECT_EQ(service("win32_BinkWait"), 0u) << "nothing open";
  ASSERT_EQ(start("WAIT.BIK"), 1u);
  ASSERT_EQ(seam(kitdll::kNextMovieFrame), 1u);  // frame 1 shown; frame 2 due at 33.3 ms
  const std::uint64_t began = kitdll::standalone_clock_micros();
  int waits = 0;
  while (service("win32_BinkWait") == 1 && waits < 100) ++waits;
  EXPECT_EQ(waits, 34);
  EXPECT_EQ(kitdll::standalone_clock_micros() - began, 34000u);
}

TEST_F(MoviePlayer, TheLastFrameOfAnInGameMovieRunsTheRetailStop) {
  make(movie_folder(), "end.bik", pictures(4, 2, 2));
  ASSERT_EQ(start("END.BIK"), 1u);
  seam(kitdll::kMovieUpdate);
  EXPECT_TRUE(RetailCalls::made.empty());
  // 40 ms is past the 33.3 ms at which the second and last picture is due, so this update is the
  // one that ends the movie.
  standalone_advance_clock(40000);
  seam(kitdll::kMovieUpdate);
  ASSERT_EQ(RetailCalls::made.size(), 1u);
  EXPECT_EQ(RetailCalls::made[0].first, kitdll::kStopFmv);
  EXPECT_TRUE(RetailCalls::made[0].second.empty());
}

TEST_F(MoviePlayer, ASecondStartClosesTheFirstWithANewHandle) {
  make(movie_folder(), "one.bik", pictures(4, 2, 3, true));
  make(movie_folder(), "two.bik", pictures(8, 4, 3, true));
  ASSERT_EQ(start("ONE.BIK"), 1u);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  const std::uint32_t first = peek_word(kitdll::kMovieHandle);
  // Clears the record of the first movie's calls, so what is compared next comes from the second
  // start alone.
  MovieTables::reset();
  ASSERT_EQ(start("TWO.BIK"), 1u);
  // The old stream is closed before the old picture, both inside the new start.
  EXPECT_EQ(MovieTables::taken(), (std::vector<std::string>{"stream_close 9", "close"}));
  // The handle counts up and is not reused, so the two movies can be told apart by it.
  EXPECT_EQ(peek_word(kitdll::kMovieHandle), first + 1);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  EXPECT_EQ(MovieTables::taken().back(), "open 8x4 1 2");
}

TEST_F(MoviePlayer, ACreatedStreamIsFedHalfASecondAtTheMovieVolume) {
  // 30 pictures at 30 a second go with 8000 samples of two bytes, 16000 bytes in all.
  make(movie_folder(), "loud.bik", pictures(4, 2, 30, true));  // one second of 8000 Hz mono
  poke_word(0x55FB40, 11);  // the music volume one step down: lround(2000 log10(11/12)) = -76 mB
  ASSERT_EQ(start("LOUD.BIK"), 1u);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  const std::vector<std::string> calls = MovieTables::taken();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "stream_open 8000 1 16");
  EXPECT_EQ(calls[1], "volume 9 -76");
  EXPECT_EQ(calls[2], "open 4x2 1 2");
  // Three writes of 2048 bytes make 6144, still under 8000, so a fourth follows and 8192 bytes are
  // out.
  EXPECT_EQ(MovieTables::written, 4u * 2048) << "1024 frames a write until half a second (8000 bytes) waits";

  // The retail volume: half gives -602 mB, plus the movie offset.
  service("win32_BinkSetVolume", {0, 0x4000});
  // Full volume is 0x8000, so 0x4000 is a half: 2000 log10(0.5) = -602, and -602 - 76 = -678.
  EXPECT_EQ(MovieTables::taken().back(), "volume 9 -678");
  service("win32_BinkSetVolume", {0, 0});
  // Zero has no logarithm and goes straight to the floor of -10000, without the movie offset
  // added.
  EXPECT_EQ(MovieTables::taken().back(), "volume 9 -10000");
  // A value above 0x8000 counts as full volume, which leaves the movie offset by itself.
  service("win32_BinkSetVolume", {0, 0x9000});
  EXPECT_EQ(MovieTables::taken().back(), "volume 9 -76");
  service("win32_BinkSetVolume", {0});
  EXPECT_EQ(MovieTables::taken().back(), "volume 9 -76") << "without a volume nothing changes";
  service("win32_BinkPause", {0, 0x101});
  EXPECT_EQ(MovieTables::taken().back(), "pause 9 1");

  // The service tops the stream up once the table has played some.
  {
    // The queue length is changed under the table's mutex, and the block ends so that the lock is
    // released before the service is called. Zero reads as a stream that has played out.
    std::lock_guard guard(MovieTables::mutex);
    MovieTables::queued = 0;
  }
  service("win32_BinkService");
  // 16000 - 8192 = 7808 bytes are left: three writes of 2048 and a last one of 1664.
  EXPECT_EQ(MovieTables::written, 16000u) << "the rest of the second: 4 more writes, the last one cut";
}

TEST_F(MoviePlayer, AMusicStartOpensTheTrackFileAndNeverVideo) {
  make(music_folder(), "TRACK01.DAT", pictures(4, 2, 3, true));  // a track that also holds pictures
  // The final 1 starts the file as music: the .STR name leads to the .DAT file in the music
  // folder, and a stream is opened but no picture.
  ASSERT_EQ(start("MUSIC\\TRACK01.STR", 1), 1u);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  EXPECT_EQ(MovieTables::taken(), (std::vector<std::string>{"stream_open 8000 1 16", "volume 9 0"}));
  // The answer is still 1 although no picture is locked, so a caller that loops on it goes on
  // while music plays.
  EXPECT_EQ(seam(kitdll::kNextMovieFrame), 1u);
  EXPECT_EQ(MovieTables::count("lock"), 0);
  EXPECT_EQ(kitdll::movie_overlay_texture(), 0u);
}

// With the mode set, a height of 180 repeats and 240 does not; the exact limit between them is not
// tested. A case need not close its movie, because the next start does.
TEST_F(MoviePlayer, ShortMoviesRepeatWhileTheControlModeIsSet) {
  make(movie_folder(), "short.bik", pictures(4, 180, 2));
  make(movie_folder(), "tall.bik", pictures(4, 240, 2));
  struct Case {
    const char* name;
    std::uint32_t mode;
    bool repeats;
  };
  for (const Case c : {Case{"SHORT.BIK", 1, true}, Case{"TALL.BIK", 1, false}, Case{"SHORT.BIK", 0, false}}) {
    poke_word(kitdll::kControlMode, c.mode);
    ASSERT_EQ(start(c.name), 1u);
    std::vector<std::uint32_t> answers;
    // Six calls run a two-picture movie three times over when it repeats. Otherwise the second
    // call, which reaches the last picture, answers 0, and so do the later ones.
    for (int i = 0; i < 6; ++i) answers.push_back(seam(kitdll::kNextMovieFrame));
    const std::vector<std::uint32_t> repeating(6, 1);
    const std::vector<std::uint32_t> ending{1, 0, 0, 0, 0, 0};
    EXPECT_EQ(answers, c.repeats ? repeating : ending) << c.name << " mode " << c.mode;
  }
}

// A Matroska movie plays all its pictures: counted by the container's
// length, the last one answers "no more frames"; of unknown length, the
// movie plays until its decoder runs out.
TEST_F(MoviePlayer, AMatroskaMoviePlaysEveryPictureWithOrWithoutAKnownLength) {
  for (const bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "seekable");
    MovieSpec spec = pictures(32, 16, 60);
    spec.container = "matroska";
    spec.encoder = "libx264";
    spec.streamed = streamed;
    make(movie_folder(), "clip.mkv", spec);
    ASSERT_EQ(start("CLIP.MKV"), 1u);
    ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
    MovieTables::reset();
    // Counts the answers of 1. With a known length the 60th call shows the last picture and
    // answers 0, giving 59; without one the 60th still answers 1 and the 61st finds nothing,
    // giving 60. The lock count is 60 both ways.
    int frames_left = 0;
    while (seam(kitdll::kNextMovieFrame) == 1 && frames_left < 100) ++frames_left;
    EXPECT_EQ(frames_left, streamed ? 60 : 59);
    EXPECT_EQ(MovieTables::count("lock"), 60) << "every picture shown";
    seam(kitdll::kCloseMovie);
  }
}

TEST_F(MoviePlayer, AWindowedMovieIsPresentedIntoThePictureWhileTheControlModeIsSet) {
  // At 240 high the movie does not repeat while the mode is set, as the repeat test shows.
  make(movie_folder(), "window.bik", pictures(4, 240, 3));
  poke_word(kitdll::kControlMode, 1);
  ASSERT_EQ(start("WINDOW.BIK", 0, 1), 1u);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  // The last number is 1 for a windowed movie where the full-screen ones open with 2.
  EXPECT_EQ(MovieTables::taken().front(), "open 4x240 1 1");
  EXPECT_EQ(kitdll::movie_overlay_texture(), 0u) << "a windowed movie is no overlay";
  seam(kitdll::kNextMovieFrame);
  EXPECT_EQ(MovieTables::taken().back(), "present 0 0 640 480");
}

TEST_F(MoviePlayer, AStartThatCannotOpenSaysWhyAndAnswersZero) {
  // The capture has to begin before the start, which writes its reason to stderr.
  CaptureStderr();
  EXPECT_EQ(start("MOVIES\\NONE.BIK"), 0u);
  const std::string line = GetCapturedStderr();
  // The line gives the guest name as it was passed and the host path tried, where the guest's
  // folder is replaced by the movie folder.
  EXPECT_NE(line.find("game: StartBinkMovie(MOVIES\\NONE.BIK): cannot open " + movie_folder().string() + "/NONE.BIK\n"),
            std::string::npos)
      << line;
  EXPECT_EQ(peek_word(kitdll::kMovieHandle), 0u);
  EXPECT_EQ(seam(kitdll::kCreateMovieSurface), 0u) << "nothing open";
  EXPECT_EQ(seam(kitdll::kNextMovieFrame), 0u);
}

TEST_F(MoviePlayer, TheFullScreenSetUpBuildsOneStandInDevice) {
  seam(kitdll::kSetupFullScreenMovie);
  const std::uint32_t device = peek_word(kitdll::kDirect3dDevice);
  ASSERT_NE(device, 0u);
  EXPECT_TRUE(kitdll::arena::heap_owns(device));
  EXPECT_EQ(peek_word(device), device + 4);
  for (std::uint32_t i = 0; i < 49; ++i) EXPECT_EQ(peek_word(device + 4 + 4 * i), kitdll::kStandInDeviceMethod);
  // A second set-up must keep the device it finds and not allocate another.
  seam(kitdll::kSetupFullScreenMovie);
  EXPECT_EQ(peek_word(kitdll::kDirect3dDevice), device);
  EXPECT_EQ(seam(kitdll::kStandInDeviceMethod, {1, 2, 3}), 0u);
  // The test gives the block back itself, since the set-up leaves the device standing.
  kitdll::arena::heap_release(device);
}

TEST_F(MoviePlayer, TheMessageAndSleepServicesAnswerAsTheRetailLayerExpects) {
  struct Case {
    const char* name;
    std::uint32_t result;
  };
  for (const Case c : {Case{"win32_PeekMessageA", 0}, Case{"win32_TranslateMessage", 0},
                       Case{"win32_DispatchMessageA", 0}, Case{"win32_BinkSetPan", 0}, Case{"win32_GetCursorPos", 1}}) {
    EXPECT_EQ(service(c.name, {}), c.result) << c.name;
  }
  poke(kitdll::kMovieActive, "\x01", 1);
  EXPECT_EQ(service("win32_Sleep", {1}), 1u);
  // The length is passed separately because the byte written is itself a zero, which would end a C
  // string.
  poke(kitdll::kMovieActive, "\x00", 1);
  EXPECT_EQ(service("win32_Sleep"), 0u);
  std::uint32_t result = 0;
  // The return value tells whether the name is a movie service at all; the service's own answer
  // goes through result, so an answer of 0 is not mistaken for an unknown name.
  EXPECT_FALSE(kitdll::call_movie_service("win32_CreateWindowExA", {}, result));
}

}  // namespace
}  // namespace plankrun::testing
