#pragma once
// The texture dump's index, "index.tsv": one row per texture key with what the
// dump learned about its use. The reader takes any text (a truncated or
// hand-edited index too) and keeps only the lines whose key field is a key
// text; the writer gives the whole file, header first, rows in key order.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "video/texture_convert.h"

namespace plankrun::video::texdump {

// The two-flag sets of a row: bit 0 the first word ("world", "wrap", "yes"),
// bit 1 the second ("2d", "clamp", "no"); 3 is "both", 0 "unknown".
struct Row {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t format = 0;  // HAL texture format 1..4; 0 when the index named none of them
  hal::texture::Alpha alpha = hal::texture::Alpha::opaque;
  std::uint8_t use = 0;      // 1 world, 2 flat
  std::uint8_t wrap = 0;     // 1 wrap, 2 clamp
  std::uint8_t mod2x = 0;    // 1 modulate-2x, 2 without
  bool is_volatile = false;  // some texture id showed this key and another one
  std::string tag;           // the run that first wrote the row
  bool seen = false;         // uploaded in this run (never written)
};

using Rows = std::map<std::uint64_t, Row>;

inline constexpr char kIndexHeader[] = "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n";

// "argb8888", "argb1555", "argb4444", "rgb565", anything else "other".
const char* format_text(std::uint32_t format);
// 3 for "both", 1 for `first`, 2 for `second`, else 0.
std::uint8_t parse_bits(std::string_view text, std::string_view first, std::string_view second);

// A tag as the files keep it: a tab, carriage return or line feed in it
// becomes a space, so that it stays one field of one line.
std::string tag_text(std::string_view tag);

// The rows of an index text: empty lines and lines beginning with "#" are
// skipped, a line whose key field is not 16 lower-case hexadecimal digits is
// dropped, missing fields are empty, and a key given twice keeps its later
// line. `dropped` (when given) counts the dropped lines.
Rows parse_index(std::string_view text, std::size_t* dropped = nullptr);

// The whole index file: the header, then one line a row in ascending key order.
std::string index_text(const Rows& rows);

}  // namespace plankrun::video::texdump
