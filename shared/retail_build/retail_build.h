#pragma once
// The retail build the natives target. Every program that recognises that
// build (the runner, the game process, the launcher) reads these values from
// here and nowhere else.

#include <cstdint>

namespace plankrun::retail_build {

// Guest address at which the retail executable's image is laid.
inline constexpr std::uint32_t kImageBase = 0x400000;

// Size of image in the optional header of the targeted build.
inline constexpr std::uint32_t kSizeOfImage = 0x25DE000;

// Link time stamp in the file header of the targeted build. The real value
// comes from the user's own retail executable, which is not known here: this
// placeholder matches no real file, so a real executable (and an image written
// from one) is recognised only once the real value is set here.
inline constexpr std::uint32_t kTimeStamp = 0x3A1B2C3D;

}  // namespace plankrun::retail_build
