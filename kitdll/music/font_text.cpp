/*
 * Converts UTF-8 text for the message font in three passes: characters are mapped or dropped,
 * spaces are collapsed, and the result is cut to length. Spacing comes second because the mapping
 * can itself leave neighbouring spaces, from tabs or dropped characters.
 */
#include "kitdll/music/font_text.h"

#include <cstdint>

namespace plankrun::kitdll {

namespace {

// U+00C0 .. U+00FF by the low six bits of their second UTF-8 byte.
constexpr std::string_view kLatinLetters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kKeptSigns = " ?!:.,-%+'#/$_";
constexpr unsigned char kLatinLead = 0xC3;
constexpr std::size_t kLongest = 36;
// Leaves room for the three dots: 33 + 3 = 36, which is kLongest.
constexpr std::size_t kCutLength = 33;

bool is_letter_or_digit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_follower(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Each byte (or accented letter) as the font can show it.
std::string font_characters(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == kLatinLead) {
      if (i + 1 < text.size() && is_follower(static_cast<unsigned char>(text[i + 1]))) {
        // The low six bits index the table: U+00E9 is C3 A9, and A9 & 3F is 41, which gives 'e'.
        out += kLatinLetters[static_cast<unsigned char>(text[i + 1]) & 0x3F];
        ++i;
      }
    } else if (c >= 0x80) {
      // Lead and follower bytes are dropped one by one, so a longer UTF-8 character vanishes
      // whole.
      continue;
    } else if (is_letter_or_digit(c) || kKeptSigns.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += ' ';
    } else if (c == '"' || c == '`') {
      out += '\'';
    } else if (c == '&') {
      out += "AND";
    }
  }
  return out;
}

// No leading or trailing spaces, no two spaces in a row.
std::string single_spaced(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string font_text(std::string_view utf8_text) {
  std::string text = single_spaced(font_characters(utf8_text));
  if (text.size() > kLongest) {
    // Spaces at the cut are removed first, so the dots follow the last word directly.
    text.resize(kCutLength);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += "...";
  }
  return text;
}

}  // namespace plankrun::kitdll
