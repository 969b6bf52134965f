#pragma once
// Lamp textures: which uploads are lamps (26 built-in texture keys, changed
// by the user's lamp-texture list of "+key" and "-key" lines), and the colour
// a lamp texture gives its light (the mean of its bright texels).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plankrun::video::lamps {

inline constexpr std::size_t kMaxOverrides = 512;

struct Override {
  std::uint64_t key = 0;
  bool lit = false;
};

// The pairs of a lamp-texture list, in file order, at most 512. Each line may
// start with tabs, blanks, carriage returns or line feeds; a line that then
// holds "+" or "-" and exactly 16 hexadecimal digits (either case) gives one
// pair, anything else on a line is ignored.
std::vector<Override> parse_list(std::string_view text);

// True for the 26 built-in lamp texture keys.
bool built_in(std::uint64_t key);

// Whether a texture with this key is a lamp: the built-in answer, replaced by
// the sign of the last override of the same key.
bool is_lamp(std::uint64_t key, const std::vector<Override>& overrides);

// The bytes one texel takes in a direct HAL format (1 to 4), 0 for others.
int texel_bytes(std::uint32_t format);

// The mean red, green and blue (0..1) of the bright texels of a tightly packed
// upload in format 1 to 4: alpha at least half and luminance at least 0.6.
// (1.0, 0.8, 0.5) when none is bright or the format is another one.
std::array<float, 3> lamp_colour(std::uint32_t format, const void* pixels, int width, int height);

}  // namespace plankrun::video::lamps
