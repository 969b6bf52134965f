#pragma once
// The texts the game drew, read back from the resolver's watch lines of the
// font draw and of each glyph draw (PN_RESOLVER_WATCH of kFontDraw and
// kGlyphDraw): for each text its font, its position and the glyph images
// put on the screen at its line (a font that draws each glyph twice, the
// second time lower, has only the first kept), by poll.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace plankrun::testing {

inline constexpr std::uint32_t kFontDraw = 0x44A070, kGlyphDraw = 0x457160;

struct TextDraw {
  std::uint32_t font, x, y;
  std::vector<std::uint32_t> glyphs;
};

using TextDraws = std::map<std::uint32_t, std::vector<TextDraw>>;

inline TextDraws text_draws(const std::string& output) {
  TextDraws draws;
  std::istringstream lines(output);
  TextDraw* open = nullptr;
  for (std::string line; std::getline(lines, line);) {
    unsigned routine = 0, object = 0, x = 0, y = 0, poll = 0;
    const std::size_t at = line.find("watch: ");
    if (at == std::string::npos) continue;
    if (std::sscanf(line.c_str() + at, "watch: %x(%x, %x, %x", &routine, &object, &x, &y) != 4) continue;
    const std::size_t poll_at = line.rfind("[poll ");
    if (poll_at == std::string::npos || std::sscanf(line.c_str() + poll_at, "[poll %u]", &poll) != 1) continue;
    if (routine == kFontDraw) {
      draws[poll].push_back({object, x, y, {}});
      open = &draws[poll].back();
    } else if (routine == kGlyphDraw && open != nullptr && y == open->y) {
      open->glyphs.push_back(object);
    }
  }
  return draws;
}

// The texts a font drew at a poll.
inline std::vector<TextDraw> drawn_with(const TextDraws& draws, std::uint32_t poll, std::uint32_t font) {
  std::vector<TextDraw> texts;
  const auto it = draws.find(poll);
  if (it == draws.end()) return texts;
  for (const TextDraw& draw : it->second) {
    if (draw.font == font) texts.push_back(draw);
  }
  return texts;
}

// The polls at which a font drew, with the texts it drew there.
inline TextDraws drawn_with(const TextDraws& draws, std::uint32_t font) {
  TextDraws texts;
  for (const auto& [poll, all] : draws) {
    std::vector<TextDraw> mine = drawn_with(draws, poll, font);
    if (!mine.empty()) texts[poll] = std::move(mine);
  }
  return texts;
}

// Whether the glyphs spell the text: one glyph for each character but the
// blanks, the same image exactly where the character is the same.
inline bool spells(const std::vector<std::uint32_t>& glyphs, const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c != ' ') shown.push_back(c);
  }
  if (glyphs.size() != shown.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = 0; j < shown.size(); ++j) {
      if ((glyphs[i] == glyphs[j]) != (shown[i] == shown[j])) return false;
    }
  }
  return true;
}

// Whether one of the texts spells the text.
inline bool any_spells(const std::vector<TextDraw>& texts, const std::string& text) {
  return std::any_of(texts.begin(), texts.end(), [&](const TextDraw& d) { return spells(d.glyphs, text); });
}

}  // namespace plankrun::testing
