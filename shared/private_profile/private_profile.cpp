/*
 * Each call reads the whole file into a document and answers from it or edits it; a write that
 * changes something stores the document's full text back, and nothing is kept between calls. A
 * null section or key turns a read into a list of names, and a null key or value turns a write
 * into a removal.
 */
#include "shared/private_profile/private_profile.h"

#include <cstring>
#include <vector>

#include "shared/private_profile/profile_document.h"

namespace plankrun::private_profile {

namespace {

ProfileDocument load(const std::filesystem::path& file) {
  // A file that gives no bytes is read as an empty document, so a lookup in it ends at the
  // fallback or an empty list.
  const auto bytes = read_profile_file(file);
  return ProfileDocument::parse(bytes ? *bytes : std::string());
}

std::string without_trailing_blanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// Cuts the text to size - 1 bytes and adds a NUL that count leaves out: "hello" with size 4 gives
// "hel" and count 3.
ProfileRead one_text(const std::string& text, std::uint32_t size) {
  ProfileRead read;
  if (size == 0) return read;
  read.count = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), size - 1));
  read.bytes = text.substr(0, read.count) + '\0';
  return read;
}

// The names "ab" and "c" make 6 bytes, a NUL after each and one more to close the list; size 6
// gives count 5. Size 5 keeps the first 3 bytes and closes with two NULs, count 3.
ProfileRead name_list(const std::vector<std::string>& names, std::uint32_t size) {
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  list += '\0';
  ProfileRead read;
  if (list.size() <= size) {
    read.count = static_cast<std::uint32_t>(list.size() - 1);
    read.bytes = list;
  } else if (size >= 2) {
    read.count = size - 2;
    read.bytes = list.substr(0, size - 2) + std::string(2, '\0');
  } else {
    read.bytes = std::string(size, '\0');
  }
  return read;
}

}  // namespace

ProfileRead read_profile_string(Text section, Text key, Text fallback, std::uint32_t size,
                                const std::filesystem::path& file) {
  const ProfileDocument document = load(file);
  if (!section) return name_list(document.section_names(), size);
  if (!key) return name_list(document.key_names(*section).value_or(std::vector<std::string>{}), size);
  if (auto value = document.value(*section, *key)) return one_text(*value, size);
  return one_text(without_trailing_blanks(fallback.value_or("")), size);
}

std::uint32_t get_profile_string(Text section, Text key, Text fallback, char* buffer, std::uint32_t size,
                                 const std::filesystem::path& file) {
  const ProfileRead read = read_profile_string(section, key, fallback, size, file);
  // The bytes never outnumber `size`, and a size of 0 leaves the buffer untouched.
  if (!read.bytes.empty()) std::memcpy(buffer, read.bytes.data(), read.bytes.size());
  return read.count;
}

bool write_profile_string(Text section, Text key, Text value, const std::filesystem::path& file) {
  if (!section) return !key && !value;
  const auto bytes = read_profile_file(file);
  std::error_code error;
  // A file that is there but cannot be read is never replaced by a new one.
  if (!bytes && std::filesystem::exists(file, error)) return false;
  ProfileDocument document = ProfileDocument::parse(bytes ? *bytes : std::string());
  if (!key) {
    // When nothing is removed the call succeeds without rewriting the file.
    if (!document.remove_section(*section)) return true;
  } else if (!value) {
    if (!document.remove_key(*section, *key)) return true;
  } else {
    document.set(*section, *key, *value);
  }
  return write_profile_file(file, document.text());
}

}  // namespace plankrun::private_profile
