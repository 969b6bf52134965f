/*
 * Reads INI-style text into sections of key and value pairs. read_pack_ini loads the whole file
 * and hands its bytes to parse_pack_ini, which goes line by line and keeps the open section in a
 * pointer. Section names and keys are stored in lower case, so lookups must use lower case too;
 * values keep their case.
 */
#include "shared/music/pack_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "shared/music/music_text.h"

namespace plankrun::music {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

PackFile parse_pack_ini(std::string_view bytes) {
  PackFile sections;
  PackSection* current = nullptr;
  bool first_line = true;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view raw = bytes.substr(start, end - start);
    start = end + 1;
    if (first_line && raw.size() > 2 && raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      raw.remove_prefix(kByteOrderMark.size());
    }
    first_line = false;

    const std::string line = trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      const std::string name = lower(trim(std::string_view(line).substr(1, line.size() - 2)));
      // A repeated name reopens its section, and "[]" closes the current one, so keys after it are
      // dropped until the next named header.
      current = name.empty() ? nullptr : &sections[name];
      continue;
    }
    const std::size_t equals = line.find('=');
    // Splitting at the first '=' keeps later ones in the value: "a=b=c" gives "b=c".
    if (equals == std::string::npos || current == nullptr) continue;
    const std::string_view text(line);
    (*current)[lower(trim(text.substr(0, equals)))] = trim(text.substr(equals + 1));
  }
  return sections;
}

PackFile read_pack_ini(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return parse_pack_ini(bytes);
}

}  // namespace plankrun::music
