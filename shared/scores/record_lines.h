#pragma once
// The text rules the two record files share: how a file's bytes become data
// lines and a line becomes fields, how an integer field reads, and how a
// text field is written so that it cannot break a line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::scores::detail {

// The data lines of a record file, as views into `text`: the text is cut at
// every line feed (a final line feed ends the last line), one carriage
// return is dropped from the end of each line, then a UTF-8 byte-order mark
// at the start of a line of at least three bytes; lines that are then empty
// or begin with "#" are left out.
std::vector<std::string_view> data_lines(std::string_view text);

// The line cut at every tab: n tabs give n + 1 fields.
std::vector<std::string_view> split_tabs(std::string_view line);

// The field at `index`, or an empty view when the line has fewer fields or
// the index is negative (a column that the line lacks).
std::string_view field_at(const std::vector<std::string_view>& fields, std::int32_t index);

// The integer rule of the record files: spaces (only the byte 0x20) are
// removed at both ends; what remains must be 1 to 18 characters, an optional
// leading "-" (a lone "-" fails) and decimal digits only.
std::optional<std::int64_t> number(std::string_view text);

// The text with every tab, line feed and carriage return made a space.
std::string clean_text(std::string_view text);

// The whole file as raw bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// One more, stopping at the largest value instead of wrapping.
void count_one(std::int32_t& counter);

}  // namespace plankrun::scores::detail
