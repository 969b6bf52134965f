#pragma once
// The text form of a texture key (pn_hal_texture_key): exactly 16 lower-case
// hexadecimal digits, most significant first, padded with zeros. Texture-pack
// and texture-dump files are named by it followed by ".png", and the dump
// index and the class table start their rows with it.

#include <cstdint>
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

}  // namespace plankrun::hal
