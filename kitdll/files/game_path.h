#pragma once
// Retail file names on the host. The retail game wrote Windows paths
// ("\all.pkr" for a file stored as ALL.PKR, "med\Movies"): at the host
// boundary '\' becomes '/', and each component is matched against the file
// system ignoring ASCII case, so they resolve on a case-sensitive file system.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plankrun::kitdll {

// ASCII letters lowered; other bytes kept.
std::string ascii_lower(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Every '\' as '/'.
std::string to_slashes(std::string_view path);

// The folder, a '/' unless it is empty or already ends with '/' or '\', and
// the name.
std::string join_path(std::string_view folder, std::string_view name);

// The path with each existing component spelled as the file system spells it,
// preferring an exact match and otherwise the first of the case-insensitive
// matches in byte order. From the first component that does not exist on, the
// rest is kept as given (a file about to be created).
std::string resolve_case(const std::string& path);

// The host path of a retail path: slashes, then user_path, then resolve_case.
std::string host_file_path(std::string_view retail_path);

// The guest text at the address (a retail path or mode), or nothing when it
// is not readable guest memory.
std::optional<std::string> guest_text(std::uint32_t address);

}  // namespace plankrun::kitdll
