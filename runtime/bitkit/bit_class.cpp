// The class pattern shared by every bit class: construction from the base
// level up, destruction from the class down with the vtable word stepping
// down the chain, and the scalar delete that frees the block after it.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

std::uint32_t BitKit::construct_as(std::uint32_t bit, const BitClass& type) {
  if (type.base == nullptr) {
    bit_construct(bit);
    return bit;
  }
  construct_as(bit, *type.base);
  views::set_word_at(bridge.memory, bit + bit::kVtable, type.vtable);
  if (type.fields != nullptr) (this->*type.fields)(bit);
  if (type.list != 0) attach_to(bit, type.list);
  return bit;
}

void BitKit::destruct_as(std::uint32_t bit, const BitClass& type) {
  for (const BitClass* level = &type; level != nullptr; level = level->base) {
    if (level->base == nullptr) {
      bit_destruct(bit);
      return;
    }
    views::set_word_at(bridge.memory, bit + bit::kVtable, level->vtable);
    if (level->list != 0) delete_from(bit, level->list);
  }
}

std::uint32_t BitKit::scalar_delete_as(std::uint32_t bit, std::uint32_t flags, const BitClass& type) {
  destruct_as(bit, type);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

}  // namespace plankrun::runtime::bitkit
