#pragma once
// The one-line form of a list of music folder names: the names separated by
// vertical bars. The launcher stores the folders the user switched off this
// way (the setting `MusicFoldersOff`) and hands the text to the game, which
// splits it again.

#include <string>
#include <string_view>
#include <vector>

namespace plankrun::music {

// The parts of the text between vertical bars, each trimmed, empty parts left
// out, in their order.
std::vector<std::string> split_list(std::string_view text);

// The names in list order, each preceded by "|" when the text built so far is
// not empty; an empty list gives the empty text.
std::string join_list(const std::vector<std::string>& names);

}  // namespace plankrun::music
