// RenderKit's model lists: a small retail class object that owns up to
// twelve model objects and deletes those it still holds when it is
// destroyed.

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

constexpr std::uint32_t kListVtable = 0x51884C, kBaseVtable = 0x5184B4;
constexpr std::uint32_t kSlots = 4, kSlotCount = 12, kCount = 52, kCleared = 60;
constexpr std::uint32_t kDeletingDestructor = 0;
constexpr std::uint32_t kClassDelete = 0x466BB0;  // CClass_OpDelete

}  // namespace

// 0x431190 ModelList_Construct
std::uint32_t RenderKit::model_list_construct(std::uint32_t list) {
  auto& memory = bridge.memory;
  guest::write_scalar(memory, list, kListVtable);
  for (std::uint32_t i = 0; i < kSlotCount; ++i) guest::write_scalar(memory, list + kSlots + 4 * i, std::uint32_t{0});
  guest::write_scalar(memory, list + kCount, std::uint32_t{0});
  guest::write_scalar(memory, list + kCleared, std::uint32_t{0});
  return list;
}

// 0x4311D0 ModelList_Destruct
// The count is read again before every slot; a count above the twelve slots
// walks only the slots.
void RenderKit::model_list_destruct(std::uint32_t list) {
  auto& memory = bridge.memory;
  guest::write_scalar(memory, list, kListVtable);
  for (std::int32_t i = 0; i < fields::i32_at(memory, list + kCount) && i < static_cast<std::int32_t>(kSlotCount);
       ++i) {
    const std::uint32_t slot = list + kSlots + 4 * static_cast<std::uint32_t>(i);
    const std::uint32_t model = fields::u32_at(memory, slot);
    if (model != 0) bridge.virtual_call(model, kDeletingDestructor, {1});
    guest::write_scalar(memory, slot, std::uint32_t{0});
  }
  guest::write_scalar(memory, list + kCount, std::uint32_t{0});
  guest::write_scalar(memory, list, kBaseVtable);
}

// 0x4311B0 ModelList_ScalarDelete
std::uint32_t RenderKit::model_list_scalar_delete(std::uint32_t list, std::uint32_t flags) {
  model_list_destruct(list);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {list});
  return list;
}

}  // namespace plankrun::runtime::renderkit
