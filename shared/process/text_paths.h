#pragma once
// Conversion between the launcher's UTF-8 texts and file-system paths. Paths
// here are UTF-8 bytes; both directions replace every byte sequence that is
// not valid UTF-8 with U+FFFD, so what comes out is always valid UTF-8.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bowlside2 {

// The path named by a UTF-8 text; empty text gives an empty path.
std::filesystem::path path_from_utf8(std::string_view text);

// The path's text as UTF-8; an empty path gives "".
std::string utf8_of(const std::filesystem::path& path);

// The text with invalid UTF-8 (stray continuation bytes, truncated, overlong
// or surrogate encodings, values above U+10FFFF) replaced: each run of bytes
// that belong to no valid sequence becomes one U+FFFD.
std::string valid_utf8(std::string_view text);

// Appends the code point in UTF-8: one byte below 0x80, two below 0x800,
// three up to 0xFFFF (surrogate values too, each on its own), four above.
void append_utf8(std::string& text, std::uint32_t code_point);

}  // namespace bowlside2
