#pragma once
// Windows private-profile reads and writes (GetPrivateProfileStringA and
// WritePrivateProfileStringA) on this host, with the semantics their callers
// rely on: section and key names match ignoring ASCII case; a missing key or
// section gives the default text (without its trailing blanks); results are
// cut to the caller's buffer size; a write creates the file when it is
// missing and keeps every line it does not change. A null name (nullopt)
// means what a null pointer means to the Windows functions.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plankrun::private_profile {

using Text = std::optional<std::string_view>;

// What a read puts into a buffer of `size` bytes.
struct ProfileRead {
  std::string bytes;        // every byte written, terminating NULs included (empty for size 0)
  std::uint32_t count = 0;  // the result: characters copied, the final NUL not counted
};

// GetPrivateProfileStringA into a buffer of `size` bytes:
// - section and key given: the key's value (trimmed, one pair of enclosing
//   quotes dropped), or the default when the file, the section or the key is
//   missing; cut to size - 1 characters, the count then being size - 1;
// - key null: the section's key names, section null: all section names, each
//   followed by a NUL, the list closed by one more NUL; when they do not fit,
//   the list is cut at size - 2 bytes and closed by two NULs, the count then
//   being size - 2 (a missing section gives the empty list).
ProfileRead read_profile_string(Text section, Text key, Text fallback, std::uint32_t size,
                                const std::filesystem::path& file);

// The same into a caller's buffer; returns the count.
std::uint32_t get_profile_string(Text section, Text key, Text fallback, char* buffer, std::uint32_t size,
                                 const std::filesystem::path& file);

// WritePrivateProfileStringA: sets the key (value given), removes it (value
// null) or removes the whole section (key null). All three null only flush,
// which has nothing to do here. A missing file is created by a set; its
// folder is not. Line breaks inside the texts are written as blanks. False
// when the section is null (with a key or value) or the file cannot be
// written; removing what is not there succeeds without writing.
bool write_profile_string(Text section, Text key, Text value, const std::filesystem::path& file);

}  // namespace plankrun::private_profile
