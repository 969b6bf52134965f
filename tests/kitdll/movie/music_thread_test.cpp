// The media folders and the music thread: folder preference and the base
// fallback, the file names of a start, one music thread at a time, and the
// stop flag ending it with or without closing the player.

#include <chrono>
#include <thread>

#include "kitdll/movie/media_folders.h"
#include "kitdll/music/music_level.h"
#include "platform/environment.h"
#include "platform/process_path.h"
#include "tests/kitdll/movie/player_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace plankrun::testing {
namespace {

using kitdll::movie::directory_of;
using kitdll::movie::kMovieFolders;
using kitdll::movie::kMusicFolders;
using kitdll::movie::media_base;
using kitdll::movie::media_file_name;

TEST(MediaFolders, TheFirstCandidateThatExistsWinsIgnoringCase) {
  TempDir dir;
  const std::string base = dir.path().string() + "/";
  EXPECT_EQ(directory_of(base, kMovieFolders), base) << "none there: the base itself";
  std::filesystem::create_directories(dir / "SETUP/med/Movies");
  EXPECT_EQ(directory_of(base, kMovieFolders), base + "SETUP/med/Movies/");
  std::filesystem::create_directories(dir / "movies");
  EXPECT_EQ(directory_of(base, kMovieFolders), base + "movies/");
  std::filesystem::create_directories(dir / "Med/Movies");
  EXPECT_EQ(directory_of(base, kMovieFolders), base + "Med/Movies/") << "med/Movies before Movies";
  std::filesystem::create_directories(dir / "DATA/MUSIC");
  EXPECT_EQ(directory_of(base, kMusicFolders), base + "DATA/MUSIC/");
}

TEST(MediaFolders, TheBaseIsTheVariableOrTheProgramsFolder) {
  const std::string saved = platform::get_env("PLANKRUN_MEDIA_DIR").value_or("");
  EXPECT_EQ(media_base(), saved + "/");
  platform::set_env("PLANKRUN_MEDIA_DIR", "/games/media/");
  EXPECT_EQ(media_base(), "/games/media/");
  platform::set_env("PLANKRUN_MEDIA_DIR", "");
  EXPECT_EQ(media_base(), platform::executable_path().parent_path().string() + "/");
  platform::set_env("PLANKRUN_MEDIA_DIR", std::string(260, 'm'));
  EXPECT_EQ(media_base(), platform::executable_path().parent_path().string() + "/") << "too long a folder";
  platform::set_env("PLANKRUN_MEDIA_DIR", saved);
}

TEST(MediaFolders, StreamNamesBecomeTheirDataFiles) {
  const std::pair<const char*, const char*> cases[] = {
      {"MUSIC\\TRACK01.STR", "TRACK01.DAT"}, {"INTRO.BIK", "INTRO.BIK"},
      {"movies\\a\\clip.str", "clip.DAT"},   {"X.STRING", "X.DAT"},
      {"NAME.ST", "NAME.ST"},                {"DIR/SUB\\TWO.DOTS.Str", "TWO.DAT"},
      {"data/Music/T.bik", "data/Music/T.bik"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(media_file_name(name), file) << name;
}

// During a level the custom soundtrack picks the song; one that cannot be
// opened is reported to it and skipped from then on.
TEST_F(MoviePlayer, ACustomSongThatCannotBeOpenedIsReportedToTheSoundtrack) {
  commit_guest(0x537000, 0x1000);  // the game's music track table
  kitdll::music_level_running(true);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(start("MUSIC\\LTIX16.STR", 1), 0u);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  kitdll::music_level_running(false);
  const std::string song = broken_song().string();
  EXPECT_NE(err.find("game: StartBinkMovie(MUSIC\\LTIX16.STR): cannot open " + song + "\n"), std::string::npos) << err;
  EXPECT_NE(out.find("music: " + song + " cannot be played; skipped from now on\n"), std::string::npos) << out;
}

class MusicThread : public MoviePlayer {
 protected:
  static std::uint8_t byte_at(std::uint32_t address) {
    std::uint8_t value = 0;
    std::memcpy(&value, test_arena() + address, 1);
    return value;
  }
  static void set_byte(std::uint32_t address, std::uint8_t value) { poke(address, &value, 1); }
  static std::uint8_t shared_byte(std::uint32_t address) {
    return std::atomic_ref<std::uint8_t>(*reinterpret_cast<std::uint8_t*>(test_arena() + address)).load();
  }
  // Waits for the thread to clear the stop flag and then the movie's active
  // byte as it ends.
  static bool thread_ended() {
    return plankrun::testing::wait_until(
        [] { return shared_byte(kitdll::kMusicStopFlag) == 0 && shared_byte(kitdll::kMovieActive) == 0; });
  }
  // Asks for the music thread until one starts: the thread that ended lets
  // go of its place last of all.
  static bool next_thread_starts() {
    return plankrun::testing::wait_until([] { return seam(kitdll::kBeginThread, {0x4E71D0}) == 1; });
  }
  void start_track() {
    make(music_folder(), "LONG.DAT", pictures(4, 2, 300, true));  // ten seconds
    ASSERT_EQ(start("MUSIC\\LONG.STR", 1), 1u);
    ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  }
};

TEST_F(MusicThread, TheStopFlagEndsTheThreadAndClosesThePlayer) {
  start_track();
  set_byte(kitdll::kMovieActive, 1);
  poke_word(kitdll::kMusicClosedWord, 5);
  EXPECT_EQ(seam(kitdll::kBeginThread, {0x4E71D0, 0, 0}), 1u);
  EXPECT_EQ(seam(kitdll::kBeginThread, {0x4E71D0, 0, 0}), 0u) << "one thread at most";
  EXPECT_EQ(seam(kitdll::kBeginThread, {0x401000, 0, 0}), 0u) << "only the stream routine";
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  set_byte(kitdll::kMusicStopFlag, 1);
  ASSERT_TRUE(thread_ended());
  EXPECT_EQ(byte_at(kitdll::kMovieActive), 0);
  EXPECT_EQ(peek_word(kitdll::kMovieHandle), 0u) << "closed";
  EXPECT_EQ(peek_word(kitdll::kMusicClosedWord), 0u);
  EXPECT_EQ(MovieTables::count("stream_close 9"), 1);
  // The thread that ended lets the next one start.
  start_track();
  set_byte(kitdll::kKeepPlayerOpen, 1);
  EXPECT_TRUE(next_thread_starts());
  set_byte(kitdll::kMusicStopFlag, 1);
  ASSERT_TRUE(thread_ended());
  EXPECT_NE(peek_word(kitdll::kMovieHandle), 0u) << "left open for the game";
  set_byte(kitdll::kKeepPlayerOpen, 0);
}

TEST_F(MusicThread, ATrackThatHasPlayedOutEndsTheThreadByItself) {
  make(music_folder(), "BRIEF.DAT", pictures(4, 2, 3, true));
  ASSERT_EQ(start("BRIEF.STR", 1), 1u);
  ASSERT_EQ(seam(kitdll::kCreateMovieSurface), 1u);
  {
    std::lock_guard guard(MovieTables::mutex);
    MovieTables::drains = true;
  }
  // Run on the calling thread, as the retail stream routine: it returns once the sound has ended and drained.
  EXPECT_EQ(seam(kitdll::kStreamThread), 0u);
  EXPECT_EQ(byte_at(kitdll::kMusicStopFlag), 0);
  EXPECT_EQ(peek_word(kitdll::kMovieHandle), 0u);
  EXPECT_EQ(MovieTables::written, 1600u) << "800 sample frames of 16 bits";
  // With nothing open, the body ends at once.
  EXPECT_EQ(seam(kitdll::kStreamThread), 0u);
}

}  // namespace
}  // namespace plankrun::testing
