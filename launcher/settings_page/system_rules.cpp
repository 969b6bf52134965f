/*
 * Works out what the System tab says about the game folder and its path, and whether a self-update
 * may run. Each answer comes from the arguments and, for the update, the file system.
 */
#include "launcher/settings_page/system_rules.h"

#include <system_error>

#include "launcher/import/game_build.h"

namespace bowlside2 {

std::string shorten_middle(const std::string& text, const std::function<bool(const std::string&)>& fits) {
  if (fits(text)) return text;
  // Empty text starts at 0, since subtracting 1 would wrap round. Ten characters are first tried
  // with n = 9: 3 from the front, 6 from the end.
  for (std::size_t n = text.size() - (text.empty() ? 0 : 1); n >= 4 && n < text.size(); --n) {
    const std::size_t head = (n + 1) / 3;
    const std::string candidate = text.substr(0, head) + "..." + text.substr(text.size() - (n - head));
    if (fits(candidate)) return candidate;
  }
  return "...";
}

GameStatus game_status(const GameCheck& check) {
  if (check.package.empty()) return {check.summary(), false};
  if (build_supported(check.build))
    return {check.unpacked ? "Ready" : "Found, unpacked on first play", true};
  if (check.exe.empty() && check.unpacked) return {"Ready", true};
  return {check.summary(), false};
}

const char* media_text(const GameCheck& check) {
  if (check.music && check.movies) return "  Music and movies found";
  if (check.music) return "  Music found, no movies";
  if (check.movies) return "  Movies found, no music";
  return "  No music or movies";
}

bool can_self_update(const std::filesystem::path& launcher_dir, const std::filesystem::path& root) {
  std::error_code error;
  // Compares the folders themselves, not their spelling; an error counts as a different folder.
  if (!std::filesystem::equivalent(launcher_dir, root, error) || error) return false;
  if (!std::filesystem::is_regular_file(root / "Bowlside2", error)) return false;
  return std::filesystem::is_directory(root / "Build", error);
}

}  // namespace bowlside2
