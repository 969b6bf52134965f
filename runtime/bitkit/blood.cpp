// The blood container: a non-bit object that owns a row of other objects
// and deletes them when it is reset or destroyed.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kBloodVtable = 0x5184B0;
constexpr std::uint32_t kOwnedObjects = 4;  // guest addresses, 0 = empty slot
constexpr std::uint32_t kOwnedCount = 84;
constexpr std::uint32_t kResetWord = 88;

}  // namespace

// 0x40B350 Blood_Reset
// The count is read again for every slot.
void BitKit::blood_reset(std::uint32_t object) {
  auto& memory = bridge.memory;
  for (std::int32_t i = 0; i < views::int_at(memory, object + kOwnedCount); ++i) {
    const std::uint32_t slot = object + kOwnedObjects + 4 * static_cast<std::uint32_t>(i);
    const std::uint32_t owned = views::word_at(memory, slot);
    if (owned != 0) bridge.virtual_call(owned, kScalarDeleteSlot, {1});
    views::set_word_at(memory, slot, 0);
  }
  views::set_word_at(memory, object + kOwnedCount, 0);
  views::set_word_at(memory, object + kResetWord, 0);
}

// 0x40B300 Blood_Destruct
void BitKit::blood_destruct(std::uint32_t object) {
  views::set_word_at(bridge.memory, object, kBloodVtable);
  blood_reset(object);
  class_destruct(object);
}

// 0x40B2E0 Blood_ScalarDelete
std::uint32_t BitKit::blood_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  blood_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kClassOpDelete, {object});
  return object;
}

}  // namespace plankrun::runtime::bitkit
