/*
 * Joins folder names into one "|"-separated line; empty names at the front add no separator.
 */
#include "launcher/core/music_folder_list.h"

namespace plankrun::music {

std::string join_list(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += '|';
    text += name;
  }
  return text;
}

}  // namespace plankrun::music
