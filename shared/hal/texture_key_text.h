#pragma once
// The text form of a texture key (pn_hal_texture_key): exactly 16 lower-case
// hexadecimal digits, most significant first, padded with zeros. Texture-pack
// and texture-dump files are named by it followed by ".png", and the dump
// index and the class table start their rows with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plankrun::hal {

inline std::string texture_key_text(std::uint64_t key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, key >>= 4) text[static_cast<std::size_t>(i)] = kDigits[key & 0xF];
  return text;
}

// True when `text` is a key text: 16 characters, each of "0"-"9" or "a"-"f"
// (an upper-case digit does not count).
inline bool is_texture_key_text(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The key that 16 hexadecimal digits of either case stand for (the
// lamp-texture list takes both cases; a picture name must pass
// is_texture_key_text first); nothing for any other text.
inline std::optional<std::uint64_t> texture_key_of_text(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t key = 0;
  for (char c : text) {
    std::uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint64_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    key = key << 4 | digit;
  }
  return key;
}

}  // namespace plankrun::hal
