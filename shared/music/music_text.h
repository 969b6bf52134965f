#pragma once
// The text rules of the music folders: trimming removes spaces, tabs,
// carriage returns and line feeds from both ends (nothing else counts as
// white space), and lower-casing folds the ASCII capitals only, byte by byte.

#include <string>
#include <string_view>

namespace plankrun::music {

std::string trim(std::string_view text);
std::string lower(std::string_view text);

}  // namespace plankrun::music
