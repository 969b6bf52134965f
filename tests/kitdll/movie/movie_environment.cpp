// The environment of the movie test program, read once by the player, so set
// before main: the movie log on and the media folders.

#include "tests/kitdll/movie/movie_environment.h"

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

}  // namespace plankrun::testing
