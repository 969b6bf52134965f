/*
 * Converts between a list of names and one line of text separated by bars.
 */
#include "shared/music/folder_list.h"

#include "shared/music/music_text.h"

namespace plankrun::music {

std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) bar = text.size();
    std::string part = trim(text.substr(start, bar - start));
    if (!part.empty()) parts.push_back(std::move(part));
    // With no bar left, bar is text.size(), so start passes the end and the loop stops.
    start = bar + 1;
  }
  return parts;
}

// Names must hold no bar for split_list to return the same list.
std::string join_list(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += '|';
    text += name;
  }
  return text;
}

}  // namespace plankrun::music
