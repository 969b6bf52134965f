#pragma once
// The System tab's rules that need no window: a path shortened in the
// middle, the game folder's status line, and whether this launcher may
// replace itself with a release.

#include <filesystem>
#include <functional>
#include <string>

#include "launcher/import/game_check.h"

namespace bowlside2 {

// The text itself when it fits; else, for n from its length - 1 down to 4,
// the first (n + 1) / 3 characters, "..." and the last n - (n + 1) / 3, the
// first that fits; else "...".
std::string shorten_middle(const std::string& text, const std::function<bool(const std::string&)>& fits);

struct GameStatus {
  std::string text;
  bool good = false;
};

// The game folder's status: "Ready", "Found, unpacked on first play" or the
// check's summary, and whether it is shown as good.
GameStatus game_status(const GameCheck& check);

// "  Music and movies found" and its three siblings.
const char* media_text(const GameCheck& check);

// Whether a launcher in `launcher_dir` may replace itself: it is the install
// root, "Bowlside2" there is a regular file and the root's Build is a folder.
bool can_self_update(const std::filesystem::path& launcher_dir, const std::filesystem::path& root);

}  // namespace bowlside2
