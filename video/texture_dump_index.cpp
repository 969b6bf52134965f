/*
 * Reads the dump's index text into a map of rows and writes such a map back as text. Reading cuts
 * the text into lines and tab-separated fields, checks the key and turns words into small codes;
 * writing turns the codes back into words. Both directions must pass the same word pairs in the
 * same order, or the flag bits change meaning on a round trip. A word that is not recognised falls
 * back to a default and does not drop its line.
 */
#include "video/texture_dump_index.h"


#include "shared/hal/texture_key_text.h"

namespace plankrun::video::texdump {

namespace {

// The position is the format number minus one; format_of and format_text both rely on this order.
constexpr const char* kFormats[] = {"argb8888", "argb1555", "argb4444", "rgb565"};

std::uint32_t format_of(std::string_view text) {
  for (std::uint32_t i = 0; i < 4; ++i)
    if (text == kFormats[i]) return i + 1;
  return 0;
}

hal::texture::Alpha alpha_of(std::string_view text) {
  if (text == "cutout") return hal::texture::Alpha::cutout;
  if (text == "smooth") return hal::texture::Alpha::smooth;
  return hal::texture::Alpha::opaque;
}

const char* alpha_text(hal::texture::Alpha alpha) {
  switch (alpha) {
    case hal::texture::Alpha::opaque: return "opaque";
    case hal::texture::Alpha::cutout: return "cutout";
    default: return "smooth";
  }
}

// Reverses parse_bits. "unknown" matches none of the words tested there, so it reads back as 0.
const char* bits_text(std::uint8_t bits, const char* first, const char* second) {
  switch (bits) {
    case 1: return first;
    case 2: return second;
    case 3: return "both";
    default: return "unknown";
  }
}

// `atoi` of a field that need not be NUL-terminated: optional blanks and
// sign, then digits; the value saturates instead of overflowing.
std::int32_t number_of(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Once past the 32-bit maximum the value is pinned to 2147483648, and pinned again after each
    // further digit, so the 64-bit product cannot overflow. That number is one above the maximum
    // because its negative is the lowest 32-bit value; without a minus sign it is lowered by one
    // below.
    if (value > 0x7FFFFFFF) value = 0x80000000LL;
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  return static_cast<std::int32_t>(value);
}

// Expects text already checked as lower-case hexadecimal, since other characters would give
// meaningless digits. "1f" gives 1, then 16 | 15 = 31.
std::uint64_t key_of(std::string_view text) {
  std::uint64_t key = 0;
  for (char c : text) key = key << 4 | static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  return key;
}

}  // namespace

const char* format_text(std::uint32_t format) {
  // Row format 0 is written as "other", which format_of turns back into 0.
  return format >= 1 && format <= 4 ? kFormats[format - 1] : "other";
}

std::uint8_t parse_bits(std::string_view text, std::string_view first, std::string_view second) {
  if (text == "both") return 3;
  if (text == first) return 1;
  if (text == second) return 2;
  return 0;
}

std::string tag_text(std::string_view tag) {
  std::string text(tag);
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

Rows parse_index(std::string_view text, std::size_t* dropped) {
  Rows rows;
  std::size_t bad = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // With no line feed left, `end` is npos and the rest of the text is taken, so an unterminated
    // last line still counts.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    // Made anew for each line, so fields missing from a short line stay empty and give zeros and
    // defaults. Text after a tenth tab is ignored.
    std::string_view fields[10];
    for (std::size_t f = 0; f < 10 && !line.empty(); ++f) {
      const std::size_t tab = line.find('\t');
      fields[f] = line.substr(0, tab);
      line = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
    }
    // Has to come before key_of, which does no checking itself.
    if (!hal::is_texture_key_text(fields[0])) {
      ++bad;
      continue;
    }
    Row row;
    row.width = number_of(fields[1]);
    row.height = number_of(fields[2]);
    row.format = format_of(fields[3]);
    row.alpha = alpha_of(fields[4]);
    row.use = parse_bits(fields[5], "world", "2d");
    row.wrap = parse_bits(fields[6], "wrap", "clamp");
    row.mod2x = parse_bits(fields[7], "yes", "no");
    row.is_volatile = fields[8] == "1";
    row.tag = tag_text(fields[9]);
    // Replaces the whole row, so nothing from an earlier line with the same key is merged in.
    rows[key_of(fields[0])] = std::move(row);
  }
  if (dropped != nullptr) *dropped = bad;
  return rows;
}

std::string index_text(const Rows& rows) {
  // The header begins with "#", so parse_index skips it when the file is read again.
  std::string text = kIndexHeader;
  for (const auto& [key, row] : rows) {
    text += hal::texture_key_text(key);
    text += '\t' + std::to_string(row.width) + '\t' + std::to_string(row.height) + '\t';
    text += format_text(row.format);
    text += '\t';
    text += alpha_text(row.alpha);
    text += '\t';
    text += bits_text(row.use, "world", "2d");
    text += '\t';
    text += bits_text(row.wrap, "wrap", "clamp");
    text += '\t';
    text += bits_text(row.mod2x, "yes", "no");
    text += row.is_volatile ? "\t1\t" : "\t0\t";
    // Written as it is: a tag must already have passed through tag_text, or a tab or line feed in
    // it would break the row apart.
    text += row.tag;
    text += '\n';
  }
  return text;
}

}  // namespace plankrun::video::texdump
