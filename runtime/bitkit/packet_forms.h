#pragma once
// The writers of the packet forms the class displays build, one per form:
// the draw-mode packet from the bits' template and the shaded packets
// (lines, triangles, quadrilaterals: a colour and an XY word per vertex).
// Linking, with the depth word, is the display pass's bucket_link.

#include <cstdint>
#include <span>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::bitkit::display {

// A vertex of a shaded packet: its colour word and its XY word.
struct ShadedVertex {
  std::uint32_t colour;
  std::uint32_t xy;
};

// The XY word of a screen point: x in the low half, y in the high half.
constexpr std::uint32_t screen_xy(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint32_t>(x) & 0xFFFFu) | static_cast<std::uint32_t>(y) << 16;
}

// Word 0 from the draw-mode tag word, word 1 the bits' draw-mode template.
void write_draw_mode(flat_memory::RetailMemory& memory, std::uint32_t packet);

// The texture words of a textured packet from its texture record: words 3,
// 5 and 7 the record's words at +0, +4 and +8, the low half of word 9 its
// half-word at +10. The caller writes the XY words between them.
void write_texture_words(flat_memory::RetailMemory& memory, std::uint32_t packet, std::uint32_t texture);

// Tag (2 x vertices) << 24, then colour and XY of each vertex.
void write_shaded(flat_memory::RetailMemory& memory, std::uint32_t packet, std::span<const ShadedVertex> vertices);

}  // namespace plankrun::runtime::bitkit::display
