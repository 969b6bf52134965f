// The environment of the movie test program, read once by the player, so set
// before main: the movie log on, the media folders and a custom soundtrack.

#include "tests/kitdll/movie/movie_environment.h"

#include <fstream>
#include <string>

#include "platform/environment.h"
#include "platform/process.h"

namespace plankrun::testing {

namespace {

struct MediaRoot {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("plankrun-movie-test-" + std::to_string(platform::current_process_id()));
  MediaRoot() {
    std::filesystem::create_directories(path / "MED" / "movies");
    std::filesystem::create_directories(path / "Music");
    platform::set_env("PLANKRUN_MEDIA_DIR", path.string());
    platform::set_env("PN_MOVIE_LOG", "1");
    // A custom soundtrack of one song that is no movie file.
    std::filesystem::create_directories(path / "Songs" / "Pack");
    std::ofstream(path / "Songs" / "Pack" / "broken.bik") << "not a movie";
    platform::set_env("PN_CUSTOM_MUSIC", "1");
    platform::set_env("PN_MUSIC_DIR", (path / "Songs").string());
    platform::set_env("PN_MUSIC_NOW_PLAYING", "0");
  }
  ~MediaRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const MediaRoot g_root;

}  // namespace

const std::filesystem::path& media_root() { return g_root.path; }
std::filesystem::path movie_folder() { return g_root.path / "MED" / "movies"; }
std::filesystem::path music_folder() { return g_root.path / "Music"; }
std::filesystem::path broken_song() { return g_root.path / "Songs" / "Pack" / "broken.bik"; }

}  // namespace plankrun::testing
