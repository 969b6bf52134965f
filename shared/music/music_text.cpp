/*
 * Trims and lower-cases text by byte value, without using the locale.
 */
#include "shared/music/music_text.h"

namespace plankrun::music {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && is_blank(text[first])) ++first;
  while (end > first && is_blank(text[end - 1])) --end;
  return std::string(text.substr(first, end - first));
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so they pass through unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

}  // namespace plankrun::music
