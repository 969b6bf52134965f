#pragma once
// The line rules of the host's script files (the input log, the scenario):
// lines end at a line feed, a carriage return before it is dropped, and
// everything from the first "#" of a line is a comment.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::kitdll {

// A file's bytes as the text the line rules read.
inline std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Calls `line` with each line's number (from 1) and its text without the
// comment, until it returns false.
void for_each_script_line(std::string_view text, const std::function<bool(std::uint32_t, const std::string&)>& line);

}  // namespace plankrun::kitdll
