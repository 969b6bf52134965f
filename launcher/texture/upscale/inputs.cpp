// Reading the dump index and the class table, and the pack's stamp.

#include "launcher/texture/upscale/inputs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shared/hal/texture_key_text.h"
#include "shared/process/text_paths.h"

namespace bowlside2::upscale {

namespace fs = std::filesystem;

namespace {

// The offset basis and prime of 64-bit FNV. Changing either changes the table line of each stamp.
constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Hands each row of `text` (lines at "\n", one "\r" at the end removed, empty
// and "#" lines skipped) whose first field is a key text to `on_row`.
template <typename OnRow>
void for_each_row(std::string_view text, OnRow on_row) {
  // The fields are views into `text`, so `on_row` must copy what it wants to keep beyond the life
  // of that text.
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    // The last line may lack a feed. `npos + 1` would be 0 and start the text over without end,
    // hence the separate case.
    text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = split_tabs(line);
    // `split_tabs` returns at least one field, so `front()` has something to read. A heading row
    // drops out here, unless its first field reads as a key.
    if (plankrun::hal::is_texture_key_text(fields.front())) on_row(fields);
  }
}

// The leading decimal number of a field, as the C library reads it; 0 when
// the field does not start with one (or the number does not fit).
std::int32_t leading_number(std::string_view field) {
  // `strtol` needs a terminating zero, which a view into the middle of a line lacks; the copy
  // keeps it from reading on past the field.
  const std::string text(field);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
}

// The match is exact and case-sensitive; other words fall to 0 without an error.
std::uint8_t alpha_code(std::string_view word) { return word == "cutout" ? 1 : word == "smooth" ? 2 : 0; }

std::uint8_t wrap_code(std::string_view word) {
  return word == "wrap" ? 1 : word == "clamp" ? kWrapClamp : word == "both" ? 3 : 0;
}

bool read_text(const fs::path& path, std::string& text) {
  // Binary mode keeps the bytes as they are on disk, which the hash in `read_classes` needs; the
  // "\r" is removed later, row by row.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  for (std::size_t tab; (tab = line.find('\t', begin)) != std::string_view::npos; begin = tab + 1)
    fields.push_back(line.substr(begin, tab - begin));
  // "a", tab, tab, "b" gives "a", "" and "b", while "a" with one tab after it gives just "a". An
  // empty line still gives one empty field, which callers rely on when they take the first.
  if (begin < line.size() || fields.empty()) fields.push_back(line.substr(begin));
  return fields;
}

bool read_index(const fs::path& path, DumpIndex& rows, std::string& error) {
  std::string text;
  if (!read_text(path, text)) {
    error = "cannot open " + utf8_of(path);
    return false;
  }
  for_each_row(text, [&](const std::vector<std::string_view>& fields) {
    // The last column used is fields[8], so nine fields are needed. An empty ninth column is not
    // returned by `split_tabs`, so such a row counts as eight and is skipped.
    if (fields.size() < 9) return;
    DumpRow row;
    row.width = leading_number(fields[1]);
    row.height = leading_number(fields[2]);
    row.alpha = alpha_code(fields[4]);
    row.wrap = wrap_code(fields[6]);
    row.is_volatile = fields[8] == "1";
    rows[std::string(fields[0])] = row;
  });
  return true;
}

bool read_classes(const fs::path& path, ClassTable& classes, std::uint64_t& table_hash, std::string& error) {
  std::string bytes;
  if (!read_text(path, bytes)) {
    error = "cannot open " + utf8_of(path);
    return false;
  }
  std::uint64_t hash = kFnvBasis;
  // Taken over the whole file before rows are picked, so even an edited "#" line changes the hash.
  // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
  for (char byte : bytes) hash = (hash ^ static_cast<std::uint8_t>(byte)) * kFnvPrime;
  table_hash = hash;

  for_each_row(bytes, [&](const std::vector<std::string_view>& fields) {
    if (fields.size() < 4) return;
    // A row with any other class word is passed over: its key gets no class from it, and keeps the
    // one an earlier row gave.
    if (fields[3] == "world")
      classes[std::string(fields[0])] = Class::world;
    else if (fields[3] == "2d")
      classes[std::string(fields[0])] = Class::two_d;
  });
  // Looks at the whole table, so entries the caller had put in beforehand also count as rows. The
  // hash has been set by now, even when this fails.
  if (classes.empty()) {
    error = "no rows in " + utf8_of(path);
    return false;
  }
  return true;
}

std::string stamp_text(const Options& options, const std::string& tool_text, std::uint64_t table_hash) {
  // Line order and wording are part of the stamp: altering them makes a different stamp from the
  // same options. `batch` and `keys` are left out.
  std::string text = "pipeline 1\n";
  text += "tool " + tool_text + "\n";
  text += "world " + options.model_3d + "\n";
  text += "2d " + options.model_2d + "\n";
  text += "scale " + std::to_string(options.scale) + "\n";
  text += std::string("alpha ") + (options.alpha_bicubic ? "bicubic" : "model") + "\n";
  text += "border " + std::to_string(options.border) + "\n";
  text += "min-world " + std::to_string(options.min_world) + "\n";
  // Sixteen digits and the closing zero. The padding keeps the width fixed, so 0xab is written as
  // 00000000000000ab.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(table_hash));
  text += std::string("table ") + hash + "\n";
  // Records that a true-colour folder is set, not which folder it is or what it holds.
  if (!options.true_colour_dir.empty()) text += "originals true-colour\n";
  return text;
}

}  // namespace bowlside2::upscale

namespace bowlside2 {

std::string upscaler_stamp_name(const std::filesystem::path& program) {
  std::error_code error;
  std::uintmax_t size = 0;
  if (std::filesystem::is_regular_file(program, error)) {
    size = std::filesystem::file_size(program, error);
    // On failure `file_size` returns the largest value of its type, so the size is put back to 0.
    if (error) size = 0;
  }
  return utf8_of(program.filename()) + " " + std::to_string(size);
}

}  // namespace bowlside2
