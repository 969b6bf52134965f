#pragma once
// The PRE manager record in guest memory (324 bytes): the class word, 16 slot
// words (an archive buffer, or 0 when free) and 16 slot names of 16 bytes.
// Shared by the kits that register, search, load and unload archives.

#include <cstdint>

#include "runtime/fileio/file_layer.h"

namespace plankrun::runtime::pre {

inline constexpr std::uint32_t kRecordSize = 324;
inline constexpr std::uint32_t kSlots = 16;
inline constexpr std::uint32_t kNameField = 16;
inline constexpr std::uint32_t kClass = 0x5196A0;      // the retail PRE manager class
inline constexpr std::uint32_t kBaseClass = 0x5184B4;  // its retail base class
inline constexpr std::uint32_t kFreeSlotText = 0x55FE10;
inline constexpr std::uint32_t kScalarDelete = 0x4A9060;
// The longest archive name read by the registration and the search.
inline constexpr std::uint64_t kLongNameLimit = 1024;

// The retail assertion and log texts of the archives.
namespace texts {
inline constexpr std::uint32_t kManagerExists = 0x537438;
inline constexpr std::uint32_t kNoManager = 0x53746C;
inline constexpr std::uint32_t kLoadFailed = 0x537488;
inline constexpr std::uint32_t kFull = 0x5374A4;
inline constexpr std::uint32_t kAlreadyRegistered = 0x5374BC;
inline constexpr std::uint32_t kNoBuffer = 0x5374D8;
inline constexpr std::uint32_t kNoName = 0x5269A0;
inline constexpr std::uint32_t kNotRegistered = 0x5374E8;
inline constexpr std::uint32_t kSlotFormat = 0x5256DC;
inline constexpr std::uint32_t kDump[3] = {0x537564, 0x537550, 0x537534};
inline constexpr std::uint32_t kDumpSlot = 0x537500;
inline constexpr std::uint32_t kDumpEnd = 0x53751C;
}  // namespace texts

constexpr std::uint32_t slot_word(std::uint32_t manager, std::uint32_t slot) { return manager + 4 + 4 * slot; }
constexpr std::uint32_t slot_name(std::uint32_t manager, std::uint32_t slot) { return manager + 68 + 16 * slot; }

// The first slot whose word is 0, or kSlots when every slot is in use.
inline std::uint32_t first_free_slot(const flat_memory::RetailMemory& memory, std::uint32_t manager) {
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    if (fileio::word_at(memory, slot_word(manager, slot)) == 0) return slot;
  }
  return kSlots;
}

}  // namespace plankrun::runtime::pre
