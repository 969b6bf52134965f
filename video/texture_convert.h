#pragma once
// Expands a texture in one of the four direct HAL formats into RGBA8 and
// classifies its alpha (the texture dump writes both).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plankrun::hal::texture {

enum class Alpha : std::uint32_t {
  opaque = 0,  // every pixel fully opaque
  cutout = 1,  // some pixels fully transparent, none in between
  smooth = 2,  // some alpha strictly between transparent and opaque
};

// RGBA8 bytes (red, green, blue, alpha; rows top first, unpadded) of a tightly
// packed texture of format 1 to 4. Empty when the format is another one, the
// picture is empty or `bytes` does not cover it; `alpha` is then opaque.
std::vector<std::uint8_t> to_rgba8(std::int32_t width, std::int32_t height, std::uint32_t format,
                                   const void* pixels, std::size_t bytes, Alpha& alpha);

}  // namespace plankrun::hal::texture
