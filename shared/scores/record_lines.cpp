/*
 * Provides the low-level text handling for record files: fetching bytes, cutting them into lines
 * and fields, and reading integers. data_lines, split_tabs and field_at return views and copy no
 * text, so the buffer they were cut from must stay alive and unchanged while the views are in use.
 * Problems are reported through empty results, not exceptions of their own.
 */
#include "shared/scores/record_lines.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace plankrun::scores::detail {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::vector<std::string_view> data_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without a line feed this lands one past the size, which ends the loop. The
    // text "a", CR, LF, LF, "b" yields "a" and "b".
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The mark has to go before the "#" test, or a comment line behind it would pass as data. The
    // test runs on every line, not just the first.
    if (line.size() >= kByteOrderMark.size() && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      line.remove_prefix(kByteOrderMark.size());
    }
    if (line.empty() || line.front() == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      // An empty rest still counts as a field: "a", tab gives "a" and "", and an empty line gives
      // one empty field.
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

std::string_view field_at(const std::vector<std::string_view>& fields, std::int32_t index) {
  // The sign is tested first, because a negative index cast to an unsigned type would become huge.
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
  return fields[static_cast<std::size_t>(index)];
}

std::optional<std::int64_t> number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The length is measured with the sign and any leading zeros, so a negative number has at most
  // 17 digits.
  if (text.empty() || text.size() > 18) return std::nullopt;
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // At most 18 digits, so the value always fits in 63 bits.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string clean_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Swapping byte for byte keeps the length and leaves the text a single field on a single line.
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::error_code error;
  // Opening a directory as a stream can succeed on some platforms, so it is ruled out beforehand.
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

void count_one(std::int32_t& counter) {
  // Overflow of a signed integer is undefined behaviour, hence the test before the increment.
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

}  // namespace plankrun::scores::detail
