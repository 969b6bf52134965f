/*
 * Turns the name the game gives for a movie or track into a path on disk. media_path lets the
 * custom soundtrack change a music name first, shortens the result with media_file_name and
 * appends it to the folder that directory_of found under media_base. Both folders are settled at
 * the first lookup, so changing PLANKRUN_MEDIA_DIR later has no effect.
 */
#include "kitdll/movie/media_folders.h"

#include <algorithm>
#include <cctype>

#include "kitdll/files/game_path.h"
#include "kitdll/music/standalone_music.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process_path.h"

namespace plankrun::kitdll::movie {

namespace {

constexpr std::size_t kLongestBase = 259;

std::string with_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

const std::string& folder_of(bool music) {
  static const std::string movies = directory_of(media_base(), kMovieFolders);
  static const std::string tracks = directory_of(media_base(), kMusicFolders);
  return music ? tracks : movies;
}

}  // namespace

std::string media_base() {
  const std::optional<std::string> variable = platform::get_env("PLANKRUN_MEDIA_DIR");
  if (variable && !variable->empty() && variable->size() <= kLongestBase) return with_slash(*variable);
  return with_slash(platform::executable_path().parent_path().string());
}

std::string directory_of(const std::string& base, std::span<const char* const> candidates) {
  for (const char* candidate : candidates) {
    const std::string folder = resolve_case(base + candidate);
    if (platform::file_status(folder)) return folder + "/";
  }
  return base;
}

std::string media_file_name(const std::string& name) {
  const std::size_t backslash = name.rfind('\\');
  std::string base = backslash == std::string::npos ? name : name.substr(backslash + 1);
  std::string upper = base;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // The test ignores case but the new ending is upper case: "med\intro.str" gives "intro.DAT", and
  // resolve_case settles the case on disk.
  if (upper.find(".STR") != std::string::npos) base = base.substr(0, base.find('.')) + ".DAT";
  return base;
}

MediaFile media_path(const std::string& name, bool music) {
  std::string asked = name;
  if (music) {
    const music::MusicChoice choice = music_choice(name);
    // The user's own song skips the folder and name rules; a substituted game track only changes
    // the name and still passes through them.
    if (choice.replace && !choice.game_track) return {choice.path, true};
    if (choice.replace) asked = choice.path;
  }
  return {resolve_case(folder_of(music) + media_file_name(asked)), false};
}

}  // namespace plankrun::kitdll::movie
