// The PRE archives' creation, loading, unloading and entry lookups.
//
// An archive buffer: an i32 entry count, then per entry its name and NUL
// brought up to a multiple of 4 bytes, a u32 data size and the data brought
// up to a multiple of 4 bytes.

#include <cstdio>
#include <string>

#include "runtime/bridge/faults.h"
#include "runtime/pre/pre_record.h"
#include "runtime/resourcekit/resource_kit.h"

namespace plankrun::runtime::resourcekit {

namespace routine = fileio::routine;
namespace pre_texts = pre::texts;

namespace {

std::uint32_t round_up_4(std::uint32_t n) { return (n + 3) & ~std::uint32_t{3}; }

}  // namespace

std::uint32_t ResourceKit::find_entry_text(std::uint32_t buffer, const std::string& name,
                                           std::uint32_t size_destination) {
  const auto count = static_cast<std::int32_t>(word(buffer));
  std::uint64_t entry = std::uint64_t{buffer} + 4;
  for (std::int32_t i = 0; i < count; ++i) {
    // An entry count larger than the buffer walks off guest memory: that is
    // a corrupt archive, not a wrapped address.
    if (entry + 8 > 0x100000000ull) {
      char where[16];
      std::snprintf(where, sizeof where, "0x%08x", buffer);
      throw MemoryFault(std::string("PRE archive at ") + where + ": entry " + std::to_string(i) +
                        " lies past the end of guest memory");
    }
    const auto p = static_cast<std::uint32_t>(entry);
    const std::string entry_name = text(p);
    const std::uint32_t q = p + (static_cast<std::uint32_t>(entry_name.size()) & ~std::uint32_t{3}) + 4;
    const std::uint32_t size = word(q);
    if (entry_name == name) {
      set_word(size_destination, size);
      return q + 4;
    }
    entry = std::uint64_t{q} + 4 + round_up_4(size);
    if (size > 0xFFFFFFFCu) entry = 0x100000000ull;
  }
  return 0;
}

std::uint32_t ResourceKit::find_entry_in_buffer(std::uint32_t buffer, std::uint32_t name,
                                                std::uint32_t size_destination) {
  return find_entry_text(buffer, text(name), size_destination);
}

std::uint32_t ResourceKit::find_embedded(std::uint32_t self, std::uint32_t name, std::uint32_t size_destination) {
  std::string lowered = text(name);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::uint32_t slot = 0; slot < pre::kSlots; ++slot) {
    const std::uint32_t buffer = word(pre::slot_word(self, slot));
    if (buffer == 0) continue;
    if (const std::uint32_t data = find_entry_text(buffer, lowered, size_destination); data != 0) return data;
  }
  return 0;
}

void ResourceKit::create_manager() {
  if (word(fileio::layer::kPreManager) != 0) bridge.services.assert_failed(pre_texts::kManagerExists);
  std::uint32_t manager = bridge.engine_value(routine::kClassNew, {pre::kRecordSize});
  if (manager != 0) manager = initialize_manager(manager);
  set_word(fileio::layer::kPreManager, manager);
}

std::uint32_t ResourceKit::initialize_manager(std::uint32_t self) {
  set_word(self, pre::kClass);
  const std::string free_text = text(pre::kFreeSlotText);
  for (std::uint32_t slot = 0; slot < pre::kSlots; ++slot) {
    set_word(pre::slot_word(self, slot), 0);
    fileio::write_field(bridge.memory, pre::slot_name(self, slot), pre::kNameField, free_text);
  }
  return self;
}

void ResourceKit::load_into_slot(std::uint32_t self, std::uint32_t file_name, std::uint32_t heap) {
  const std::uint32_t slot = pre::first_free_slot(bridge.memory, self);
  if (slot == pre::kSlots) {
    // A full manager refuses the archive: no buffer, nothing written past its record.
    bridge.services.assert_failed(pre_texts::kFull);
    return;
  }
  const std::uint32_t size = open_resource(file_name);
  const std::uint32_t buffer = bridge.engine_value(routine::kAllocLoadedBuffer, {size, heap, 1, 0});
  set_word(pre::slot_word(self, slot), buffer);
  if (buffer != 0) {
    load_resource(buffer);
  } else {
    bridge.services.note("printf_log", {pre_texts::kLoadFailed, file_name}, {});
  }
  // The slot name: the retail format with the file name, cut to its field.
  const std::string slot_text = pcplatform::crt::format(text(pre_texts::kSlotFormat), {text(file_name)}, {});
  fileio::write_field(bridge.memory, pre::slot_name(self, slot), pre::kNameField, slot_text);
}

void ResourceKit::load(std::uint32_t self, std::uint32_t file_name, std::uint32_t heap) {
  load_into_slot(self, file_name, heap);
  sync_resource();
}

void ResourceKit::unload(std::uint32_t self, std::uint32_t name) {
  const std::string wanted = text(name);
  for (std::uint32_t slot = 0; slot < pre::kSlots; ++slot) {
    if (fileio::field_text(bridge.memory, pre::slot_name(self, slot), pre::kNameField) != wanted) continue;
    fileio::write_field(bridge.memory, pre::slot_name(self, slot), pre::kNameField, text(pre::kFreeSlotText));
    const std::uint32_t buffer = word(pre::slot_word(self, slot));
    if (buffer != 0) bridge.engine(routine::kMemDelete, {buffer});
    set_word(pre::slot_word(self, slot), 0);
    return;
  }
  bridge.services.assert_failed(pre_texts::kNotRegistered);
}

}  // namespace plankrun::runtime::resourcekit
