#pragma once
// The replay frame's shared coding: the retail width and class-code tables
// (read from the retail data at every use), the scratch points of the
// collision re-run and the animations that hide the board.

#include <cstdint>

namespace plankrun::runtime::videokit::frame {

// Seven 32-bit widths per kind, and the class codes and code lengths the
// three kinds share.
inline constexpr std::uint32_t kPositionWidths = 0x5481AC;
inline constexpr std::uint32_t kAngleWidths = 0x5481C8;
inline constexpr std::uint32_t kFlipWidths = 0x5481E4;
inline constexpr std::uint32_t kClassCodes = 0x548200;
inline constexpr std::uint32_t kCodeLengths = 0x54821C;
inline constexpr std::uint32_t kClasses = 7;

// A frame's cars: 20 bits per coordinate (x >> 12), 16 per angle.
inline constexpr std::int32_t kCarCoordinateBits = 20;
inline constexpr std::int32_t kCarAngleBits = 16;

// The free room the writer keeps for the frame it is about to write.
inline constexpr std::uint32_t kFrameRoom = 536;

// Most ticks one frame carries.
inline constexpr std::int32_t kMostTicks = 15;

// Flip turns left that playback keeps while a recorded flip runs.
inline constexpr std::uint32_t kReplayFlipTurns = 1000;

// Whether the board is hidden in this frame of this animation.
constexpr bool board_hidden(std::uint32_t animation, std::int32_t frame) {
  switch (animation) {
    case 44: case 46: case 54: case 55: case 136: case 138: case 177: case 203: return true;
    case 137: return frame > 21;
    case 204: return frame < 38;
    case 206: return frame < 36;
    case 207: return frame <= 25;
    default: return false;
  }
}

}  // namespace plankrun::runtime::videokit::frame
