#include "shared/ini/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>

#include "shared/whole_file/whole_file.h"

namespace bowlside2 {

namespace {

// Classifies one line read from a file; `current` is the section in force
// and becomes the new name when the line is a header.
IniFile::Line classify(std::string raw, std::string& current) {
  IniFile::Line line;
  const std::string t = trim(raw);
  const std::size_t close = t.find(']');
  if (t.size() >= 2 && t[0] == '[' && close != std::string::npos) {
    current = trim(std::string_view(t).substr(1, close - 1));
    line.header = true;
  } else if (!t.empty() && t[0] != '#' && t[0] != ';') {
    const std::size_t eq = t.find('=');
    if (eq != std::string::npos) line.key = trim(std::string_view(t).substr(0, eq));
  }
  line.section = current;
  line.raw = std::move(raw);
  return line;
}

// A text handed to `set`, with every line break turned into a blank so that
// it stays on its one line.
std::string one_line(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

bool is_blank_line(const IniFile::Line& line) { return trim(line.raw).empty(); }

}  // namespace

IniFile IniFile::parse(std::string_view text) {
  IniFile doc;
  if (text.find("\r\n") != std::string_view::npos) {
    doc.newline = "\r\n";
  } else if (text.find('\n') != std::string_view::npos) {
    doc.newline = "\n";
  } else {
    doc.newline = "\r\n";
  }

  std::string current;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    doc.lines.push_back(classify(std::string(piece), current));
    start = next;
  }
  // A last line read from "...\r\r" without a line feed keeps one carriage
  // return; written with "\n" after it, it would be read back as a "\r\n" line
  // without it. The "\r\n" break keeps that line as it is on every save.
  if (doc.newline == "\n" && !doc.lines.empty() && doc.lines.back().raw.ends_with('\r')) doc.newline = "\r\n";
  return doc;
}

IniFile IniFile::load(const std::filesystem::path& path) {
  std::string reason;
  std::optional<IniFile> doc = read(path, reason);
  return doc ? std::move(*doc) : IniFile{};
}

std::optional<IniFile> IniFile::read(const std::filesystem::path& path, std::string& reason) {
  reason.clear();
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    const int error = errno;
    // Nothing at the path (or no folder to hold it): nothing to keep.
    if (error == ENOENT || error == ENOTDIR) return IniFile{};
    reason = std::generic_category().message(error);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[4096];
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.append(chunk, got);
    if (got == sizeof chunk) continue;
    if (std::ferror(file.get())) {
      // A folder opens but does not read ("Is a directory").
      reason = std::generic_category().message(errno != 0 ? errno : EIO);
      return std::nullopt;
    }
    break;
  }
  return parse(bytes);
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
  for (const Line& line : lines) {
    if (line.header || line.key.empty()) continue;
    if (!equal_nocase(line.section, section) || !equal_nocase(line.key, key)) continue;
    const std::size_t eq = line.raw.find('=');
    return trim(one_line(std::string_view(line.raw).substr(eq + 1)));
  }
  return std::nullopt;
}

std::string IniFile::get_string(std::string_view section, std::string_view key, std::string_view fallback) const {
  std::optional<std::string> value = get(section, key);
  return value ? *value : std::string(fallback);
}

std::int32_t IniFile::get_int(std::string_view section, std::string_view key, std::int32_t fallback) const {
  const std::optional<std::string> value = get(section, key);
  if (!value || value->empty()) return fallback;

  const std::string& s = *value;
  std::size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // Past 2^31 the result is saturated anyway, so the magnitude stops growing there.
  constexpr std::int64_t kCap = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  bool any_digit = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    any_digit = true;
    if (magnitude < kCap) magnitude = magnitude * 10 + (s[i] - '0');
  }
  if (!any_digit) return fallback;

  const std::int64_t number = negative ? -magnitude : magnitude;
  if (number > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (number < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(number);
}

void IniFile::set(std::string_view section_in, std::string_view key_in, std::string_view value_in) {
  const std::string section = one_line(section_in);
  const std::string key = one_line(key_in);
  const std::string key_line = key + "=" + one_line(value_in);

  bool found = false;
  std::size_t after = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    if (!equal_nocase(line.section, section)) continue;
    if (line.header) {
      after = i;
      found = true;
    } else if (!line.key.empty() && equal_nocase(line.key, key)) {
      line.raw = key_line;
      return;
    } else if (found && !is_blank_line(line)) {
      after = i;
    }
  }

  Line entry{key_line, section, key, false};
  if (found) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(entry));
    return;
  }
  if (!lines.empty() && !is_blank_line(lines.back())) {
    lines.push_back(Line{"", lines.back().section, "", false});
  }
  lines.push_back(Line{"[" + section + "]", section, "", true});
  lines.push_back(std::move(entry));
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines) {
    if (!line.header) continue;
    bool seen = false;
    for (const std::string& name : names) seen = seen || equal_nocase(name, line.section);
    if (!seen) names.push_back(line.section);
  }
  return names;
}

std::string IniFile::text() const {
  std::string out;
  for (const Line& line : lines) {
    out += line.raw;
    out += newline;
  }
  return out;
}

namespace {

// Whether an existing file is marked read-only (no owner write permission);
// such a file is never replaced.
bool is_read_only_file(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return false;
  return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

}  // namespace

bool IniFile::save(const std::filesystem::path& path) const {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

  std::filesystem::path temp = path;
  temp += ".new";
  if (!plankrun::files::write_whole_file(temp, text())) return false;
  if (is_read_only_file(path)) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return plankrun::files::replace_with(temp, path);
}

}  // namespace bowlside2
