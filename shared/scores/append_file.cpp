/*
 * Supplies the checks and the write for adding a block to the end of a record file. A caller can
 * learn whether the file already has content and whether its last line is unfinished, from the
 * file itself or from content in memory, and then pass the assembled bytes to append_bytes.
 */
#include "shared/scores/append_file.h"

#include <cstdio>
#include <system_error>

#include "shared/scores/record_lines.h"

namespace plankrun::scores::detail {

bool has_content(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return false;
  const auto size = std::filesystem::file_size(path, error);
  return !error && size != 0;
}

std::optional<std::string> existing_content(const std::filesystem::path& path) {
  if (!has_content(path)) return std::nullopt;
  // A file that has a size but cannot be read gives an empty string, not nothing, so it still
  // counts as existing.
  return read_whole_file(path).value_or(std::string());
}

std::string_view file_line_end_needed(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return "";
  int last = EOF;
  // Seeking to one byte before the end fails on an empty file; last then stays EOF and no line
  // feed is asked for.
  if (std::fseek(file, -1, SEEK_END) == 0) last = std::fgetc(file);
  std::fclose(file);
  return last != EOF && last != '\n' ? "\n" : "";
}

std::string_view line_end_needed(std::string_view content) {
  return !content.empty() && content.back() != '\n' ? "\n" : "";
}

bool append_bytes(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  const auto fail = [error](const char* text) {
    if (error != nullptr) *error = text;
    return false;
  };
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return fail("cannot open the file for appending");
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  // Closed even after a failed write, so the handle is not leaked; closing can itself report a
  // write error.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return fail("the write failed");
  return true;
}

}  // namespace plankrun::scores::detail
