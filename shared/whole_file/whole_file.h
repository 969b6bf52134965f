#pragma once
// Reading and writing whole files, and putting a finished file in place of another, for
// every writer that must never leave half a file where a reader looks.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plankrun::files {

// The whole file as raw bytes; nothing when it is a folder or cannot be
// opened or read to its end.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes `bytes` as the whole content of the file (created or truncated).
// False when it cannot be opened or written, including a failure that shows
// only when the last bytes are flushed on closing.
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// Appends `bytes` to the file (created when missing); false as above.
bool append_to_file(const std::filesystem::path& path, std::string_view bytes);

// Renames the finished `temporary` onto `target`, replacing it. When the
// rename fails the temporary is removed and the target is left as it was.
bool replace_with(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace plankrun::files
