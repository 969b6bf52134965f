#pragma once
// The two text helpers used for every key, section and file name in the
// launcher: ASCII case-insensitive comparison and blank trimming.

#include <string>
#include <string_view>

namespace bowlside2 {

// True when both texts have the same length and match byte for byte once the
// ASCII capitals A to Z are folded to lower case. No other byte is folded.
bool equal_nocase(std::string_view a, std::string_view b);

// The text without its leading and trailing white space (blank, tab, line
// feed, vertical tab, form feed, carriage return). Bytes from 0x80 up are
// never white space.
std::string trim(std::string_view text);

// One of the six white-space bytes `trim` removes.
bool is_blank(char c);

}  // namespace bowlside2
