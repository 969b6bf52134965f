// Shortening a text with "..." until it fits a width, and the retail table
// of loaded fonts.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint64_t kShortenLimit = 4096;  // bytes read of a text to shorten
constexpr std::uint64_t kNameLimit = 256;
constexpr std::uint64_t kSlotNameLimit = 16;
constexpr std::size_t kLongestShortened = 127;

// Retail assertion texts.
constexpr std::uint32_t kAssertTooLong = 0x52BDAC;
constexpr std::uint32_t kAssertTooShort = 0x52BD88;

}  // namespace

bool FontTools::shorten(std::uint32_t font, std::string& text, std::int32_t max_width) {
  if (text.size() > kLongestShortened) bridge.services.assert_failed(kAssertTooLong);
  if (scaled(font, width_sum(font, text)) < max_width) return false;
  bool changed = false;
  // Each pass keeps one character fewer before the "...", until the text
  // followed by a further "..." fits or the text can get no shorter.
  while (scaled(font, width_sum(font, text + "...")) > max_width) {
    const std::size_t length = text.size();
    if (length < 4) bridge.services.assert_failed(kAssertTooShort);
    if (length == 0) break;
    // '.' at length - 4 .. length - 2 and the end at length - 1, never
    // before the first character.
    text.resize(length - 1);
    for (std::size_t back = 2; back <= 4; ++back) {
      if (length >= back) text[length - back] = '.';
    }
    changed = true;
  }
  return changed;
}

void FontTools::ellipsize(std::uint32_t font, std::uint32_t text, std::int32_t max_width) {
  std::string characters = bridge.memory.cstring(text, kShortenLimit);
  const std::size_t original = characters.size();
  if (!shorten(font, characters, max_width)) return;
  // The bytes from the new end to the old terminator are all NULs, as the
  // passes left them.
  characters.resize(original + 1, '\0');
  bridge.memory.write(text, characters.data(), characters.size());
}

void FontTools::ellipsize_text(std::uint32_t font, std::string& text, std::int32_t max_width) {
  shorten(font, text, max_width);
}

std::uint32_t FontTools::is_loaded(std::uint32_t name) {
  const auto& memory = bridge.memory;
  const std::string wanted = memory.cstring(name, kNameLimit);
  for (std::uint32_t slot = 0; slot < font::kTableSize; ++slot) {
    const std::string held = memory.cstring(font::kTableNames + 16 * slot, kSlotNameLimit);
    if (held == wanted && word_at(memory, font::kTableSlots + 4 * slot) != 0) return 1;
  }
  return 0;
}

void FontTools::clear_table() {
  for (std::uint32_t slot = 0; slot < font::kTableSize; ++slot) {
    set_word_at(bridge.memory, font::kTableSlots + 4 * slot, 0);
  }
}

}  // namespace plankrun::runtime::frontend
