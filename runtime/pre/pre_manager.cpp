/*
 * Keeps a fixed table of named guest buffers inside a manager record. Registration puts a buffer
 * and its name in the first free slot, lookup walks the slots from the front, and destruction
 * releases the buffers still held. A global guest word gives the destroy and dump entry points
 * their manager.
 */
#include "runtime/pre/pre_manager.h"

#include <string>

#include "runtime/pre/pre_record.h"

namespace plankrun::runtime::pre {

using fileio::set_word;
using fileio::word_at;

void PreManager::destroy_global() {
  const std::uint32_t manager = word_at(bridge.memory, fileio::layer::kPreManager);
  if (manager == 0) {
    bridge.services.assert_failed(texts::kNoManager);
  } else if (word_at(bridge.memory, manager) == kClass) {
    // The record's first word picks the path: kClass is handled here directly, while another table
    // goes through its own slot 0. Both pass 1, which asks for the record to be freed too.
    scalar_delete(manager, 1);
  } else {
    bridge.virtual_call(manager, 0, {1});
  }
  set_word(bridge.memory, fileio::layer::kPreManager, 0);
}

std::uint32_t PreManager::scalar_delete(std::uint32_t self, std::uint32_t flags) {
  destruct(self);
  // Bit 0 decides: flags 1 frees the record after destruction, flags 2 would only destruct it.
  if ((flags & 1) != 0) bridge.engine(fileio::routine::kClassDelete, {self});
  return self;
}

void PreManager::destruct(std::uint32_t self) {
  set_word(bridge.memory, self, kClass);
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    const std::uint32_t buffer = word_at(bridge.memory, slot_word(self, slot));
    // The slot word keeps its old value, so destruct must run only once per record.
    if (buffer != 0) bridge.services.note("mem_delete", {buffer}, {});
  }
  set_word(bridge.memory, self, kBaseClass);
}

void PreManager::register_buffer(std::uint32_t self, std::uint32_t buffer, std::uint32_t name) {
  if (buffer == 0) bridge.services.assert_failed(texts::kNoBuffer);
  if (name == 0) {
    // A buffer without a name cannot be found or unloaded again: it is refused.
    bridge.services.assert_failed(texts::kNoName);
    return;
  }
  if (find(self, name) == 1) bridge.services.assert_failed(texts::kAlreadyRegistered);
  const std::uint32_t slot = first_free_slot(bridge.memory, self);
  if (slot == kSlots) {
    // A full manager refuses the buffer: nothing is written past its record.
    bridge.services.assert_failed(texts::kFull);
    return;
  }
  set_word(bridge.memory, slot_word(self, slot), buffer);
  fileio::write_field(bridge.memory, slot_name(self, slot), kNameField, bridge.memory.cstring(name, kLongNameLimit));
}

std::uint32_t PreManager::find(std::uint32_t self, std::uint32_t name) {
  const std::string wanted = bridge.memory.cstring(name, kLongNameLimit);
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    // The first empty slot ends the search, so used slots must stay contiguous from slot 0.
    if (word_at(bridge.memory, slot_word(self, slot)) == 0) return 0;
    if (fileio::field_text(bridge.memory, slot_name(self, slot), kNameField) == wanted) return 1;
  }
  return 0;
}

void PreManager::dump(std::uint32_t self) {
  for (std::uint32_t line : texts::kDump) bridge.log_line(line);
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    if (word_at(bridge.memory, slot_word(self, slot)) != 0) {
      bridge.log_line(texts::kDumpSlot);
      // One used slot is enough: the line is logged once, not per buffer.
      break;
    }
  }
  bridge.log_line(texts::kDumpEnd);
}

void PreManager::dump_global() { dump(word_at(bridge.memory, fileio::layer::kPreManager)); }

}  // namespace plankrun::runtime::pre
