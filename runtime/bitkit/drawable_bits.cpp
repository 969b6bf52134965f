// The classes that give drawable bits their list and draw style: the
// camera-facing flat sprite, the strip between two world points and the
// point-like pixel.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

// 0x405EC0 CFlatBit_Construct
std::uint32_t BitKit::flat_construct(std::uint32_t bit) { return construct_as(bit, kFlatClass); }
// 0x405EF0 CFlatBit_ScalarDelete
std::uint32_t BitKit::flat_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kFlatClass);
}
// 0x405F10 CFlatBit_Destruct
void BitKit::flat_destruct(std::uint32_t bit) { destruct_as(bit, kFlatClass); }

// Unscaled, unrotated, blend bits 32; both scales in one word.
void BitKit::flat_defaults(std::uint32_t bit) {
  auto& memory = bridge.memory;
  views::set_byte_at(memory, bit + flat::kBlendBits, 32);
  views::set_half_at(memory, bit + flat::kUnused90, 1);
  views::set_word_at(memory, bit + flat::kXScale, 0x10001000);
}

// 0x405F30 CLinked2EndedBit_Construct
std::uint32_t BitKit::linked_construct(std::uint32_t bit) { return construct_as(bit, kLinkedClass); }
// 0x405F70 CLinked2EndedBit_ScalarDelete
std::uint32_t BitKit::linked_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kLinkedClass);
}
// 0x405F90 CLinked2EndedBit_Destruct
void BitKit::linked_destruct(std::uint32_t bit) { destruct_as(bit, kLinkedClass); }

// Both ends at the origin, in address order.
void BitKit::linked_defaults(std::uint32_t bit) {
  for (std::uint32_t i = 0; i < 6; ++i) views::set_word_at(bridge.memory, bit + linked::kEndB + 4 * i, 0);
}

// 0x405FB0 CPixel_Construct
std::uint32_t BitKit::pixel_construct(std::uint32_t bit) { return construct_as(bit, kPixelClass); }
// 0x405FD0 CPixel_ScalarDelete
std::uint32_t BitKit::pixel_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kPixelClass);
}
// 0x405FF0 CPixel_Destruct
void BitKit::pixel_destruct(std::uint32_t bit) { destruct_as(bit, kPixelClass); }

}  // namespace plankrun::runtime::bitkit
