/*
 * Walks the text once and hands each line to the callback as its own string; a final line feed
 * adds no empty line.
 */
#include "kitdll/script_text/script_lines.h"

namespace plankrun::kitdll {

void for_each_script_line(std::string_view text, const std::function<bool(std::uint32_t, const std::string&)>& line) {
  std::uint32_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view whole = text.substr(start, end - start);
    start = end + 1;
    if (!whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
    // Without a "#" find returns npos, and substr then keeps the whole line.
    if (!line(++number, std::string(whole.substr(0, whole.find('#'))))) return;
  }
}

}  // namespace plankrun::kitdll
