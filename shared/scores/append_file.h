#pragma once
// The append step both record files share: what comes before a new block
// (nothing, a line feed, or the header of a new file) and the one write.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plankrun::scores::detail {

// The file's content when it exists and is not empty; nothing when it is
// missing, empty or its status or size cannot be read.
std::optional<std::string> existing_content(const std::filesystem::path& path);

// "\n" when the content does not end in a line feed, else "".
std::string_view line_end_needed(std::string_view content);

// True when the file exists with a size above 0 (both readable).
bool has_content(const std::filesystem::path& path);

// "\n" when the file's last byte can be read and is not a line feed, else "".
std::string_view file_line_end_needed(const std::filesystem::path& path);

// Opens the file for appending and writes `bytes` in one write, flushed.
// False with "cannot open the file for appending" or "the write failed".
bool append_bytes(const std::filesystem::path& path, std::string_view bytes, std::string* error);

}  // namespace plankrun::scores::detail
