#include "shared/private_profile/profile_document.h"

#include <fstream>
#include <system_error>

#include "shared/ini/text.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::private_profile {

namespace {

using bowlside2::equal_nocase;
using bowlside2::trim;

// Lines this document writes never hold a line break of their own, so that a
// value cannot make another line.
std::string one_line(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

std::string unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

ProfileDocument::Line ProfileDocument::classify(std::string raw, std::string brk, bool in_section) {
  Line line;
  line.raw = std::move(raw);
  line.brk = std::move(brk);
  const std::string content = trim(line.raw);
  if (!content.empty() && content.front() == '[') {
    line.header = true;
    const std::size_t close = content.find(']');
    line.name = trim(std::string_view(content).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  const std::size_t equals = content.find('=');
  if (in_section && equals != std::string::npos && content.front() != ';') {
    line.key_line = true;
    line.name = trim(std::string_view(content).substr(0, equals));
  }
  return line;
}

ProfileDocument ProfileDocument::parse(std::string_view text) {
  ProfileDocument document;
  const std::size_t first_feed = text.find('\n');
  if (first_feed != std::string_view::npos) document.newline_ = first_feed > 0 && text[first_feed - 1] == '\r' ? "\r\n" : "\n";

  bool in_section = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t feed = text.find('\n', at);
    std::string_view raw = text.substr(at, feed == std::string_view::npos ? std::string_view::npos : feed - at);
    std::string brk;
    if (feed != std::string_view::npos) {
      brk = "\n";
      if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
        brk = "\r\n";
      }
    }
    Line line = classify(std::string(raw), std::move(brk), in_section);
    in_section = in_section || line.header;
    document.lines_.push_back(std::move(line));
    at = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  return document;
}

std::optional<std::pair<std::size_t, std::size_t>> ProfileDocument::section_range(std::string_view section) const {
  for (std::size_t begin = 0; begin < lines_.size(); ++begin) {
    if (!lines_[begin].header || !equal_nocase(lines_[begin].name, section)) continue;
    std::size_t end = begin + 1;
    while (end < lines_.size() && !lines_[end].header) ++end;
    return std::make_pair(begin, end);
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileDocument::key_line(std::string_view section, std::string_view key) const {
  const auto range = section_range(section);
  if (!range) return std::nullopt;
  for (std::size_t i = range->first + 1; i < range->second; ++i) {
    if (lines_[i].key_line && equal_nocase(lines_[i].name, key)) return i;
  }
  return std::nullopt;
}

std::vector<std::string> ProfileDocument::section_names() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.header) names.push_back(line.name);
  }
  return names;
}

std::optional<std::vector<std::string>> ProfileDocument::key_names(std::string_view section) const {
  const auto range = section_range(section);
  if (!range) return std::nullopt;
  std::vector<std::string> names;
  for (std::size_t i = range->first + 1; i < range->second; ++i) {
    if (lines_[i].key_line) names.push_back(lines_[i].name);
  }
  return names;
}

std::optional<std::string> ProfileDocument::value(std::string_view section, std::string_view key) const {
  const auto at = key_line(section, key);
  if (!at) return std::nullopt;
  const std::string& raw = lines_[*at].raw;
  return unquoted(trim(std::string_view(raw).substr(raw.find('=') + 1)));
}

void ProfileDocument::insert_line(std::size_t at, std::string raw, bool in_section) {
  if (at > 0 && lines_[at - 1].brk.empty()) lines_[at - 1].brk = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), classify(std::move(raw), newline_, in_section));
}

void ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  if (const auto at = key_line(section, key)) {
    lines_[*at].raw = lines_[*at].name + "=" + one_line(value);
    return;
  }
  const std::string line = one_line(key) + "=" + one_line(value);
  if (const auto range = section_range(section)) {
    std::size_t last = range->second;
    while (last > range->first + 1 && trim(lines_[last - 1].raw).empty()) --last;
    insert_line(last, line, true);
    return;
  }
  insert_line(lines_.size(), "[" + one_line(section) + "]", false);
  insert_line(lines_.size(), line, true);
}

bool ProfileDocument::remove_key(std::string_view section, std::string_view key) {
  const auto at = key_line(section, key);
  if (!at) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool ProfileDocument::remove_section(std::string_view section) {
  const auto range = section_range(section);
  if (!range) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->first),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->second));
  return true;
}

std::string ProfileDocument::text() const {
  std::string text;
  for (const Line& line : lines_) text += line.raw + line.brk;
  return text;
}

std::optional<std::string> read_profile_file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool write_profile_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  if (!files::write_whole_file(temporary, bytes)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return files::replace_with(temporary, path);
}

}  // namespace plankrun::private_profile
