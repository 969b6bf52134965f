#pragma once
// The layouts of the twelve console primitive kinds in the ordering tables:
// where each keeps its float depth, its texture record, and the x, y,
// colour and texel bytes of its vertices. Quads list their corners in fan
// order; the line strips end on their first point.

#include <array>
#include <cstdint>

namespace plankrun::runtime::drawkit {

struct Layout {
  std::uint8_t code;
  std::uint8_t vertices;
  std::uint8_t prim;     // PN_PRIM_ code of the draw
  std::uint8_t depth;    // offset of the f32 depth
  std::uint8_t texture;  // offset of the texture record pointer; 0 untextured
  std::uint8_t check_extent;
  std::uint8_t polygon;  // counts as a polygon
  std::array<std::uint8_t, 5> xy;      // offsets of i16 x then i16 y
  std::array<std::uint8_t, 5> colour;  // offsets of bytes r, g, b
  std::array<std::uint8_t, 5> uv;      // offsets of bytes u, v
};
static_assert(sizeof(Layout) == 22);

inline constexpr std::size_t kLayoutCount = 12;

// clang-format off
inline constexpr std::array<Layout, kLayoutCount> kLayouts{{
    {0x20, 3, 0, 20, 0,  1, 1, {8, 12, 16},        {4, 4, 4},         {}},
    {0x24, 3, 0, 32, 36, 1, 1, {8, 16, 24},        {4, 4, 4},         {12, 20, 28}},
    {0x28, 4, 2, 24, 0,  1, 1, {8, 12, 20, 16},    {4, 4, 4, 4},      {}},
    {0x2C, 4, 2, 40, 44, 1, 1, {8, 16, 32, 24},    {4, 4, 4, 4},      {12, 20, 36, 28}},
    {0x30, 3, 0, 28, 0,  1, 1, {8, 16, 24},        {4, 12, 20},       {}},
    {0x34, 3, 0, 40, 44, 1, 1, {8, 20, 32},        {4, 16, 28},       {12, 24, 36}},
    {0x38, 4, 2, 36, 0,  1, 1, {8, 16, 32, 24},    {4, 12, 28, 20},   {}},
    {0x3C, 4, 2, 52, 56, 1, 1, {8, 20, 44, 32},    {4, 16, 40, 28},   {12, 24, 48, 36}},
    {0x40, 2, 3, 16, 0,  0, 0, {8, 12},            {4, 4},            {}},
    {0x48, 4, 4, 24, 0,  0, 0, {8, 12, 16, 8},     {4, 4, 4, 4},      {}},
    {0x4C, 5, 4, 28, 0,  0, 0, {8, 12, 20, 16, 8}, {4, 4, 4, 4, 4},   {}},
    {0x50, 2, 3, 20, 0,  0, 0, {8, 16},            {4, 12},           {}},
}};
// clang-format on

// The kinds whose outline closes on its first point.
inline constexpr int kLineStripKind = 9;
inline constexpr int kClosedLineStripKind = 10;

// The kind of a console code (its bits 2-6), or -1.
constexpr int layout_kind(std::uint32_t code) {
  for (std::size_t kind = 0; kind < kLayoutCount; ++kind) {
    if (kLayouts[kind].code == (code & 0x7C)) return static_cast<int>(kind);
  }
  return -1;
}

}  // namespace plankrun::runtime::drawkit
