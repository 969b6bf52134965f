/*
 * Decides whether a texture key counts as a lamp and derives a light colour from texture pixels.
 * parse_list turns text into signed overrides, which is_lamp lays over the built-in table.
 * lamp_colour works separately on raw pixels: texel_bytes gives the stride and texel decodes each
 * one into a common float form. Nothing here keeps state between calls.
 */
#include "video/lit_texture_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "shared/hal/pn_hal.h"
#include "shared/hal/texture_key_text.h"

namespace plankrun::video::lamps {

namespace {

// Must stay in ascending order, because built_in uses a binary search; a key inserted out of place
// could hide itself or others.
constexpr std::array<std::uint64_t, 26> kBuiltIn = {
    0x16210b89d4536f52ull, 0x16cecb9c6807cef4ull, 0x22f9ef3860b61b51ull, 0x31ab1788a5158e7dull,
    0x3c53d4f0416a19c2ull, 0x5979839bdc7a5d8bull, 0x6e59c4e2eafb14e2ull, 0x7138a0523db5f304ull,
    0x7f012eadc3a2fbc2ull, 0x8cd4e83645adb181ull, 0x93ff4b79753e26f7ull, 0x95095ee657cc6480ull,
    0x9e818f1cf38af25bull, 0xa6fb3418e24ac33aull, 0xb4bf4a0d154725feull, 0xbd46657ecba30269ull,
    0xbf2ba13f00e33771ull, 0xc96fe940fc4117d7ull, 0xd38cd8e14d9d9b6bull, 0xd684c99241fe8855ull,
    0xdb1255c82933c3f4ull, 0xe2f67677b0ade7a3ull, 0xec0cb7429dd7c72cull, 0xf115c6517dd00a02ull,
    0xfbfef832ceffa5a8ull, 0xfe9e7640ccd32ccfull};

bool is_space(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

struct Texel {
  float red, green, blue;
  bool opaque_half;  // alpha at least half
};

// Expects a format for which texel_bytes is not 0; whatever is not matched by a test is decoded as
// RGB565.
Texel texel(std::uint32_t format, const std::uint8_t* p) {
  if (format == PN_TEXTURE_BGRA8888) return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f >= 0.5f};
  std::uint16_t w = 0;
  // Copied with memcpy because the byte pointer need not be aligned for a 16-bit read.
  std::memcpy(&w, p, 2);
  if (format == PN_TEXTURE_ARGB1555) {
    return {((w >> 10) & 31) / 31.0f, ((w >> 5) & 31) / 31.0f, (w & 31) / 31.0f, (w & 0x8000) != 0};
  }
  if (format == PN_TEXTURE_ARGB4444) {
    // Alpha has 4 bits here: 8 / 15 = 0.533 counts as opaque, 7 / 15 = 0.467 does not.
    return {((w >> 8) & 15) / 15.0f, ((w >> 4) & 15) / 15.0f, (w & 15) / 15.0f, (w >> 12) / 15.0f >= 0.5f};
  }
  // This format has no alpha bits, so the texel is opaque.
  return {(w >> 11) / 31.0f, ((w >> 5) & 63) / 63.0f, (w & 31) / 31.0f, true};
}

}  // namespace

std::vector<Override> parse_list(std::string_view text) {
  std::vector<Override> pairs;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_space(text[at])) ++at;
    if (at >= text.size()) break;
    const char sign = text[at];
    // A sign and 16 digits take 17 characters, so an entry that ends exactly at the end of the
    // text still fits.
    if ((sign == '+' || sign == '-') && at + 17 <= text.size()) {
      const std::optional<std::uint64_t> key = hal::texture_key_of_text(text.substr(at + 1, 16));
      // A 17th hexadecimal digit voids the entry, while other text after the key is accepted. The
      // size test comes first so that text[at + 17] is not read past the end.
      const bool exact = at + 17 == text.size() || std::isxdigit(static_cast<unsigned char>(text[at + 17])) == 0;
      // Once the list is full, later entries are dropped, even those that would have overridden an
      // earlier one.
      if (key && exact && pairs.size() < kMaxOverrides) pairs.push_back({*key, sign == '+'});
    }
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return pairs;
}

bool built_in(std::uint64_t key) { return std::binary_search(kBuiltIn.begin(), kBuiltIn.end(), key); }

bool is_lamp(std::uint64_t key, const std::vector<Override>& overrides) {
  bool lamp = built_in(key);
  for (const Override& o : overrides) {
    // No break here: the loop runs on so that the last matching entry decides. "+K" followed by
    // "-K" gives false.
    if (o.key == key) lamp = o.lit;
  }
  return lamp;
}

int texel_bytes(std::uint32_t format) {
  if (format == PN_TEXTURE_BGRA8888) return 4;
  // The range test relies on the 16-bit formats having consecutive values from ARGB1555 to RGB565.
  if (format >= PN_TEXTURE_ARGB1555 && format <= PN_TEXTURE_RGB565) return 2;
  return 0;
}

std::array<float, 3> lamp_colour(std::uint32_t format, const void* pixels, int width, int height) {
  const int bytes = texel_bytes(format);
  double sum[3] = {0, 0, 0};
  std::size_t bright = 0;
  if (bytes != 0 && pixels != nullptr && width > 0 && height > 0) {
    const auto* p = static_cast<const std::uint8_t*>(pixels);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
      const Texel t = texel(format, p + i * static_cast<std::size_t>(bytes));
      // The weights favour green: pure green reaches 0.587 and is skipped, while yellow reaches
      // 0.299 + 0.587 = 0.886 and counts.
      if (!t.opaque_half || 0.299f * t.red + 0.587f * t.green + 0.114f * t.blue < 0.6f) continue;
      sum[0] += t.red;
      sum[1] += t.green;
      sum[2] += t.blue;
      ++bright;
    }
  }
  // Also the answer for a null pointer, an empty size or an unsupported format, and it keeps the
  // division below from having a zero divisor.
  if (bright == 0) return {1.0f, 0.8f, 0.5f};
  return {static_cast<float>(sum[0] / bright), static_cast<float>(sum[1] / bright),
          static_cast<float>(sum[2] / bright)};
}

}  // namespace plankrun::video::lamps
