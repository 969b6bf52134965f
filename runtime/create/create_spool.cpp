// The request slots of the create texture spooler: adding a texture request,
// compacting the pending ones to the front and finding a free slot.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/create_spool.h"
#include "runtime/create/custom_model_layout.h"

namespace plankrun::runtime::create {

namespace {

using core::views::word_at;
using core::views::set_word_at;
using namespace model;

constexpr std::uint32_t kAssertFull = 0x526754;

// Only state 0 counts as pending. Every other value, not just the free mark, makes the entry
// available for reuse.
bool pending(const flat_memory::RetailMemory& memory, std::uint32_t entry) {
  return word_at(memory, entry + spool_entry::kState) == 0;
}

}  // namespace

void CreateSpool::compact(std::uint32_t spooler) {
  std::uint32_t next = 0;
  for (std::uint32_t i = 0; i < spooler::kSlotCount; ++i) {
    const std::uint32_t entry = spool_slot(spooler, i);
    if (!pending(bridge.memory, entry)) continue;
    // The target index is never above the source index, so a copy cannot overwrite a pending entry
    // that is still to be visited. With entries 1 and 3 pending, 1 moves to 0 and 3 moves to 1.
    if (next != i) bridge.memory.copy(spool_slot(spooler, next), entry, spooler::kEntrySize);
    ++next;
  }
  // Also marks the old places of moved entries, which would otherwise still read as pending
  // duplicates. In the example above, entries 2 and up become free.
  for (std::uint32_t i = next; i < spooler::kSlotCount; ++i) {
    set_word_at(bridge.memory, spool_slot(spooler, i) + spool_entry::kState, spool_entry::kFree);
  }
}

std::int32_t CreateSpool::find_free(std::uint32_t spooler) {
  // Compaction moves entries, so an entry address obtained before this call may afterwards belong
  // to another request.
  compact(spooler);
  for (std::uint32_t i = 0; i < spooler::kSlotCount; ++i) {
    if (!pending(bridge.memory, spool_slot(spooler, i))) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void CreateSpool::add(std::uint32_t spooler, std::uint32_t checksum, std::uint32_t name, std::uint32_t slot,
                      std::uint32_t set_id, std::uint32_t flag, std::uint32_t skater) {
  std::uint32_t entry = 0;
  // Looks for a pending request with the same checksum and texture slot before taking a new entry.
  // On a match only the file name is replaced below; the set id, flag and skater of the first
  // request stay.
  for (std::uint32_t i = 0; i < spooler::kSlotCount && entry == 0; ++i) {
    const std::uint32_t candidate = spool_slot(spooler, i);
    if (pending(bridge.memory, candidate) && word_at(bridge.memory, candidate + spool_entry::kChecksum) == checksum &&
        word_at(bridge.memory, candidate + spool_entry::kTextureSlot) == slot) {
      entry = candidate;
    }
  }
  if (entry == 0) {
    const std::int32_t free = find_free(spooler);
    if (free < 0) {
      bridge.services.assert_failed(kAssertFull);
      return;
    }
    entry = spool_slot(spooler, static_cast<std::uint32_t>(free));
    set_word_at(bridge.memory, entry + spool_entry::kChecksum, checksum);
    set_word_at(bridge.memory, entry + spool_entry::kTextureSlot, slot);
    set_word_at(bridge.memory, entry + spool_entry::kExtraB, set_id);
    set_word_at(bridge.memory, entry + spool_entry::kExtraA, flag);
    // State 0 is what makes the entry pending, so later calls to add and compact will see it.
    set_word_at(bridge.memory, entry + spool_entry::kState, 0);
    set_word_at(bridge.memory, entry + spool_entry::kSkater, skater);
  }
  // The name field holds 15 characters and its NUL: a longer name is cut
  // rather than run into the entry's handle and slot words.
  std::string file_name = bridge.memory.cstring(name, kNameLimit);
  if (file_name.size() >= spool_entry::kFileNameSize) file_name.resize(spool_entry::kFileNameSize - 1);
  bridge.set_string(entry + spool_entry::kFileName, file_name);
}

}  // namespace plankrun::runtime::create
