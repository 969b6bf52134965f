#pragma once
// A settings file kept as its list of lines, exactly as read. Only the lines a
// caller sets change; comments, blank lines, unknown keys, their order and
// their spacing survive a load-change-save cycle byte for byte.
//
// Every line written here is a plain section header "[name]" or a plain key
// line "key=value", the two forms the game's own settings reader accepts.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/ini/text.h"

namespace bowlside2 {

class IniFile {
 public:
  struct Line {
    std::string raw;      // the line as read, without its line break; what is written back
    std::string section;  // the section it belongs to (a header: the one it opens)
    std::string key;      // trimmed key of a key line, else empty
    bool header = false;  // a section header line
  };

  std::vector<Line> lines;
  std::string newline = "\r\n";  // written after every line: "\r\n" or "\n"

  // A document from text. The line break is "\r\n" when the text holds one
  // anywhere, else "\n" when it holds a line feed, else "\r\n"; "\r\n" too
  // when the last line keeps a carriage return at its end (it ended in
  // "\r\r"), which "\n" would turn into a line break.
  static IniFile parse(std::string_view text);

  // A document from a file read as raw bytes. A missing or unreadable file
  // gives the empty document.
  static IniFile load(const std::filesystem::path& path);

  // The same for a caller that writes the file back: nothing when the file
  // exists but cannot be read (a folder in its place, no permission, a read
  // error), with the system's reason in `reason`, so that the file is not
  // written over. A missing file gives the empty document.
  static std::optional<IniFile> read(const std::filesystem::path& path, std::string& reason);

  // The trimmed value of the first line in file order with this section and
  // key (both compared ignoring ASCII case), or nothing. A carriage return
  // inside the value reads as a blank, as `set` writes it.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;

  // The value, or `fallback` when the key is absent (an empty value is kept).
  std::string get_string(std::string_view section, std::string_view key, std::string_view fallback) const;

  // The value read as a decimal integer (leading blanks and one sign allowed,
  // stopping at the first non-digit, saturating at the 32-bit limits), or
  // `fallback` when the key is absent or no digit starts the value.
  std::int32_t get_int(std::string_view section, std::string_view key, std::int32_t fallback) const;

  // Gives the key this value: rewrites the first line of the key as
  // "key=value", or adds that line after the last non-blank line of the
  // section's last block, or adds the section at the end of the document.
  // Line breaks inside the texts become blanks so that no other line can be
  // made by a value.
  void set(std::string_view section, std::string_view key, std::string_view value);

  // Section names in order of first appearance; a name that differs from an
  // earlier one only in letter case is left out.
  std::vector<std::string> sections() const;

  // Every line followed by `newline`.
  std::string text() const;

  // Writes `text()` to "<path>.new" and moves it onto `path`, creating the
  // folder first. False when the file could not be written or moved; the
  // previous file then stays as it was.
  bool save(const std::filesystem::path& path) const;
};

}  // namespace bowlside2
