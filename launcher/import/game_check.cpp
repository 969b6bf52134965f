/*
 * Gathers what a game folder and a separate unpacked folder contain, then condenses the result
 * into one status line. Entries of the game folder are looked up ignoring case, and lookup errors
 * are not reported: what cannot be read counts as absent.
 */
#include "launcher/import/game_check.h"

#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

constexpr std::string_view kOriginalMark = " (original 2000 release)";

}  // namespace

std::filesystem::path find_child(const std::filesystem::path& folder, std::string_view name) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return {};
  // An error while listing ends the listing: what was not listed is absent.
  for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    if (equal_nocase(it->path().filename().string(), name)) return it->path();
  }
  return {};
}

GameCheck check_game_folder(const std::filesystem::path& game_folder, const std::filesystem::path& unpacked_folder,
                            bool hash, const BuildDigests& digests) {
  GameCheck check;
  std::error_code ignored;
  // The unpacked folder is not examined in this case either, so the summary reports ALL.PKR as
  // missing.
  if (!std::filesystem::is_directory(game_folder, ignored)) return check;

  check.exe = find_child(game_folder, "Zalbo2.exe");
  check.package = find_child(game_folder, "ALL.PKR");
  if (!check.exe.empty()) {
    if (hash) {
      check.sha256 = sha256_file(check.exe, {});
      check.build = build_of_sha256(check.sha256, digests);
    } else {
      // An assumed build, which lets `summary` pass its support check while `sha256` stays empty.
      check.build = GameBuild::value_rerelease;
    }
  }
  check.unpacked = std::filesystem::is_regular_file(unpacked_folder / "zalbo2_static.img", ignored) &&
                   std::filesystem::is_directory(unpacked_folder / "data", ignored);
  const std::filesystem::path music = find_child(game_folder, "Music");
  check.music = !music.empty() && std::filesystem::is_directory(music, ignored);
  const std::filesystem::path med = find_child(game_folder, "med");
  // The lookup also comes back empty when "med" is a file, since it cannot be listed.
  check.movies = !med.empty() && !find_child(med, "Movies").empty();
  return check;
}

// The order decides which problem is named. A missing package outweighs everything, even unpacked
// data. Unpacked data makes up for a missing executable, but not for one of an unsupported build,
// which is refused before `unpacked` is looked at again.
std::string GameCheck::summary() const {
  if (package.empty()) return "ALL.PKR is missing";
  if (exe.empty())
    return unpacked ? "ready (Zalbo2.exe is gone, but its data was already read)" : "Zalbo2.exe is missing";
  if (!build_supported(build)) return build_problem(build, sha256);
  const std::string mark = build == GameBuild::release_2000 ? std::string(kOriginalMark) : std::string();
  if (unpacked) return "ready" + mark;
  return "found" + mark + "; the game data is unpacked on the first run (about 200 MB, once)";
}

}  // namespace bowlside2
