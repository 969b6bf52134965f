#pragma once
// The one-line form of a list of custom-music folder names, as the setting
// `MusicFoldersOff` stores it.

#include <string>
#include <vector>

namespace plankrun::music {

// The names in list order, each preceded by "|" when the text built so far is
// not empty; an empty list gives the empty text.
std::string join_list(const std::vector<std::string>& names);

}  // namespace plankrun::music
