#pragma once
// The guest layout of the texture-set manager: its table of texture-set
// records and the texture database embedded in it, and the lookup of a record
// by id that the texture-set kit and the custom-skater record check share.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::create::texture_set {

// The manager object.
inline constexpr std::uint32_t kRecords = 4;           // record i at +4 + 68 i
inline constexpr std::uint32_t kRecordSize = 68;
inline constexpr std::int32_t kMaxRecords = 384;
inline constexpr std::uint32_t kRecordCount = 26116;   // signed word
inline constexpr std::uint32_t kDatabase = 26120;      // the embedded texture database
static_assert(kRecords + kRecordSize * kMaxRecords == kRecordCount);

// A texture-set record.
inline constexpr std::uint32_t kId = 0;            // signed word
inline constexpr std::uint32_t kRoot = 4;          // signed word: -1 for a run's root
inline constexpr std::uint32_t kSetName = 8;       // 16 bytes
inline constexpr std::uint32_t kLabel = 24;        // 24 bytes
inline constexpr std::uint32_t kTextures = 48;     // four entry addresses
inline constexpr std::uint32_t kTextureCount = 64; // byte, 1..4
inline constexpr std::uint32_t kVariantFlag = 65;  // byte
inline constexpr std::uint32_t kHidden = 66;       // byte: skipped by the step
inline constexpr std::uint32_t kGroup = 67;        // byte: body group 0..6
inline constexpr std::uint32_t kTextureSlots = 4;
inline constexpr std::uint32_t kSetNameBytes = 16;

// The texture database.
inline constexpr std::uint32_t kDatabaseVtable = 0x518764;
inline constexpr std::uint32_t kEntries = 4;      // 256 entry addresses, sorted by name
inline constexpr std::int32_t kMaxEntries = 256;
inline constexpr std::uint32_t kEntryCount = 1028;  // signed word
inline constexpr std::uint32_t kDatabaseSize = 1032;
static_assert(kEntries + 4 * kMaxEntries == kEntryCount);

// A texture entry (one 28-byte guest block).
inline constexpr std::uint32_t kEntryIndex = 0;
inline constexpr std::uint32_t kEntryName = 8;        // lower case, NUL-terminated
inline constexpr std::uint32_t kEntryNameBytes = 20;  // a name may run on to +27
inline constexpr std::uint32_t kSharedFlag = 24;      // byte; also ends a name at 16 characters
inline constexpr std::uint32_t kEntrySize = 28;
// The entry address a record holds for a texture the database did not have:
// no entry, like 0.
inline constexpr std::uint32_t kBadEntry = 0xFFFFFFF8;

// The retail global that holds the texture-set manager in use.
inline constexpr std::uint32_t kCurrentManager = 0x561CB4;

inline constexpr std::uint32_t record_address(std::uint32_t manager, std::int32_t index) {
  return manager + kRecords + kRecordSize * static_cast<std::uint32_t>(index);
}

// The manager's record count, read as the walks use it: within 0..384.
std::int32_t record_count(const flat_memory::RetailMemory& memory, std::uint32_t manager);

// The index of the first record with that id, -1 when there is none.
std::int32_t index_of_id(const flat_memory::RetailMemory& memory, std::uint32_t manager, std::int32_t id);

}  // namespace plankrun::runtime::create::texture_set
