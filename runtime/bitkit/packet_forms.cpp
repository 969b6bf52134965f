/*
 * Fills packets field by field at an address the caller has already taken; reserving room and
 * linking into a bucket happen elsewhere. write_draw_mode and write_shaded begin with the tag
 * word, while write_texture_words leaves the tag, colour and XY words to its caller.
 */
#include "runtime/bitkit/packet_forms.h"

#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit::display {

namespace views = core::views;

void write_draw_mode(flat_memory::RetailMemory& memory, std::uint32_t packet) {
  views::set_word_at(memory, packet, views::global_word(memory, kDrawModeTag));
  views::set_word_at(memory, packet + 4, views::global_word(memory, kBitDrawMode));
}

void write_texture_words(flat_memory::RetailMemory& memory, std::uint32_t packet, std::uint32_t texture) {
  views::set_word_at(memory, packet + 12, views::word_at(memory, texture + kTextureUv0));
  views::set_word_at(memory, packet + 20, views::word_at(memory, texture + kTextureUv1));
  views::set_word_at(memory, packet + 28, views::word_at(memory, texture + kTextureUv2));
  // Only the low half of word 9 is written; its high half keeps whatever the buffer held.
  views::set_half_at(memory, packet + 36, views::half_at(memory, texture + kTextureUv3));
}

void write_shaded(flat_memory::RetailMemory& memory, std::uint32_t packet, std::span<const ShadedVertex> vertices) {
  // Two vertices give 4 << 24 = 0x04000000, their data filling offsets 4 to 19.
  views::set_word_at(memory, packet, static_cast<std::uint32_t>(2 * vertices.size()) << 24);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const std::uint32_t at = packet + 4 + 8 * static_cast<std::uint32_t>(i);
    views::set_word_at(memory, at, vertices[i].colour);
    views::set_word_at(memory, at + 4, vertices[i].xy);
  }
}

}  // namespace plankrun::runtime::bitkit::display
