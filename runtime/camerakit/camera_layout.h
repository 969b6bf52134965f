#pragma once
// Guest addresses and constants the camera kit's files share.

#include <cstdint>

namespace plankrun::runtime::camerakit::layout {

inline constexpr std::uint32_t kQuaternionVtable = 0x5184D8;  // a live quaternion object
inline constexpr std::uint32_t kBaseVtable = 0x5184B4;        // the retail base class, after destruction
inline constexpr std::int32_t kOne = 4096;                    // 1.0 in Q12

// The camera's slots of the natives' scratch window, 16 bytes apart.
inline constexpr std::uint32_t kScratch = 0x7FF01200;
inline constexpr std::uint32_t kScratchSlot = 16;

// The camera object list's head word.
inline constexpr std::uint32_t kCameraList = 0x55FA38;

// Three words of retail data: the axis that follows each axis.
inline constexpr std::uint32_t kNextAxis = 0x53757C;

}  // namespace plankrun::runtime::camerakit::layout
