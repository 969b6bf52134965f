#pragma once
// The level preview video window in guest memory (332 bytes): its window
// part, then the fields its construction lays out and its update, drawing
// and level switch read.

#include <cstdint>

namespace plankrun::runtime::frontend::video_window {

inline constexpr std::uint32_t kSize = 332, kVtable = 0x518B30;
// The level shown and the one asked for next (-1 none), the switch state
// and its count-down.
inline constexpr std::uint32_t kShown = 172, kRequested = 176, kState = 180, kCountDown = 184;
// The texture area the movie picture lies in, and its size.
inline constexpr std::uint32_t kImageX = 188, kImageY = 192, kMovieWidth = 196, kMovieHeight = 200;
// The textured quad, one still picture per level record, the picture's
// offset in the window, and the byte set until the first movie start.
inline constexpr std::uint32_t kQuad = 204, kStills = 208, kOffsetX = 320, kOffsetY = 324, kFirstStart = 328;

}  // namespace plankrun::runtime::frontend::video_window
