/*
 * Serialises archives and fonts by appending to a string, with words in the host's byte order.
 * Archive entries stay aligned because padding is measured from the start of the whole string.
 */
#include "tests/support/pre_builder.h"

#include <cstring>

namespace plankrun::testing {

namespace {

void put_word(std::string& out, std::uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

void pad_to_4(std::string& out) {
  while (out.size() % 4 != 0) out.push_back('\0');
}

}  // namespace

std::string pre_archive_with_count(std::int32_t count, const std::vector<PreEntry>& entries) {
  std::string out;
  put_word(out, static_cast<std::uint32_t>(count));
  for (const PreEntry& entry : entries) {
    out += entry.name;
    // The NUL counts towards the padding: "abc" takes 4 bytes, "abcd" takes 8.
    out.push_back('\0');
    pad_to_4(out);
    // The size is that of the data before padding.
    put_word(out, static_cast<std::uint32_t>(entry.data.size()));
    out += entry.data;
    pad_to_4(out);
  }
  return out;
}

std::string pre_archive(const std::vector<PreEntry>& entries) {
  return pre_archive_with_count(static_cast<std::int32_t>(entries.size()), entries);
}

std::string font_file(const std::vector<FontGlyph>& glyphs) {
  std::string out;
  put_word(out, static_cast<std::uint32_t>(glyphs.size()));
  for (const FontGlyph& g : glyphs) {
    put_word(out, g.row_units);
    put_word(out, g.height);
    put_word(out, g.top);
    put_word(out, g.width);
  }
  for (int i = 0; i < 32; ++i) out.push_back(static_cast<char>(0xA0 + i));
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    // Only the height's low byte counts here, though the record keeps the whole word. A 3 by 5
    // glyph has 15 units, rounded up to 16, so 32 bytes.
    const std::uint32_t units = glyphs[k].row_units * (glyphs[k].height & 0xFF);
    out.append(2 * (units + (units & 1)), static_cast<char>(k + 1));
  }
  return out;
}

}  // namespace plankrun::testing
