#pragma once
// A private-profile settings file as the Windows profile functions see it: a
// list of lines, each a section header "[name]", a key line "key=value", a
// comment (first non-blank character ';') or anything else. Lookups match
// section and key names ignoring ASCII case, and the first match in file
// order wins. Edits change only the lines they touch, so every other line
// keeps its bytes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::private_profile {

class ProfileDocument {
 public:
  // A document from the file's bytes. The line break of new lines is the
  // first one the text uses ("\r\n" or "\n"), "\r\n" when it has none.
  static ProfileDocument parse(std::string_view text);

  // Section names in file order (each as written, trimmed), duplicates in
  // letter case included as the file has them.
  std::vector<std::string> section_names() const;

  // The key names of the first section of that name, in file order; nothing
  // when there is no such section.
  std::optional<std::vector<std::string>> key_names(std::string_view section) const;

  // The value of the first key line of that name in the first section of that
  // name: trimmed, and without one pair of enclosing quotes (both ' or both ").
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Rewrites the key's line as "key=value" (the key as the file spells it), or
  // adds "key=value" after the section's last non-blank line, or adds the
  // section with the key at the end.
  void set(std::string_view section, std::string_view key, std::string_view value);

  // Removes the key's line; false when there was none.
  bool remove_key(std::string_view section, std::string_view key);

  // Removes the section's header and every line up to the next header; false
  // when there was none.
  bool remove_section(std::string_view section);

  // The whole document with its line breaks.
  std::string text() const;

 private:
  struct Line {
    std::string raw;        // the line as read, without its line break
    std::string brk;        // its line break as read ("\r\n", "\n"; "" for a last line without one)
    bool header = false;    // "[name]"
    bool key_line = false;  // "key=value" inside a section
    std::string name;       // the trimmed section name or key
  };

  // [begin, end) of the first section of that name, begin being its header;
  // nothing when absent.
  std::optional<std::pair<std::size_t, std::size_t>> section_range(std::string_view section) const;
  std::optional<std::size_t> key_line(std::string_view section, std::string_view key) const;

  static Line classify(std::string raw, std::string brk, bool in_section);
  // Inserts a new line at `at`, first giving a preceding last line its break.
  void insert_line(std::size_t at, std::string raw, bool in_section);

  std::vector<Line> lines_;
  std::string newline_ = "\r\n";  // the break of lines this document adds
};

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> read_profile_file(const std::filesystem::path& path);

// Writes the bytes to "<path>.tmp" and moves that onto the file, so that a
// failed write leaves the previous file whole. False on failure.
bool write_profile_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace plankrun::private_profile
