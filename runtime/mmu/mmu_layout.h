#pragma once
// The memory card's guest layouts: the card manager's fields, the directory
// records, the card status words, the save header and the scratch addresses
// the card natives lay their texts and records in.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::mmu {

// Save types; a scan filter of 0 takes all three.
inline constexpr std::uint32_t kCareer = 1, kReplay = 2, kPark = 3;

// The card's one block: the size the scan reports for every file.
inline constexpr std::uint32_t kBlockBytes = 8192;
inline constexpr std::uint32_t kMaxFiles = 15;
inline constexpr std::uint32_t kHeaderBytes = 512;

namespace manager {
inline constexpr std::uint32_t kRecords = 4;
inline constexpr std::uint32_t kRecordBytes = 148;
inline constexpr std::uint32_t kTypes = 2224;
inline constexpr std::uint32_t kDisplayNames = 2344;
inline constexpr std::uint32_t kDisplayNameBytes = 33;
inline constexpr std::uint32_t kFileCount = 2840;
inline constexpr std::uint32_t kCardState = 2844;
inline constexpr std::uint32_t kFreeBlocks = 2848;
inline constexpr std::uint32_t kBufferCount = 2856;
inline constexpr std::uint32_t kBufferAddresses = 2860;
inline constexpr std::uint32_t kBufferSizes = 2876;
inline constexpr std::uint32_t kMaxBuffers = 4;
}  // namespace manager

// The in-game memory-card screen's card manager.
inline constexpr std::uint32_t kScreenManager = 504;

namespace record {
inline constexpr std::uint32_t kNameBytes = 128;
inline constexpr std::uint32_t kSize = 132;
inline constexpr std::uint32_t kNext = 136;
}  // namespace record

namespace header {
inline constexpr std::uint32_t kTitle = 4;
inline constexpr std::uint32_t kTitleBytes = 64;
inline constexpr std::uint32_t kReserved = 68;
inline constexpr std::uint32_t kReservedBytes = 28;
inline constexpr std::uint32_t kPalette = 96;
inline constexpr std::uint32_t kFrames = 128;
inline constexpr std::uint32_t kFrameBytes = 128;
}  // namespace header

// Card status words.
inline constexpr std::uint32_t kOpenCardFile = 0x54B304;
inline constexpr std::uint32_t kCardBusy = 0x6A74BC;
inline constexpr std::uint32_t kCardStateWord = 0x6A74C0;

// A pending park save: its buffer and size, and the park name that stands for
// every display name meanwhile.
inline constexpr std::uint32_t kParkSaveBuffer = 0x6A141C;
inline constexpr std::uint32_t kParkSaveSize = 0x6A1420;
inline constexpr std::uint32_t kCurrentParkName = 0x53D7B4;

// Names and flags that saves and loads leave behind.
inline constexpr std::uint32_t kParkDisplayName = 0x56AB18;  // 64 bytes
inline constexpr std::uint32_t kLastLoadedFile = 0x56AB58;   // 128 bytes
inline constexpr std::uint32_t kLastParkFile = 0x56ABD8;     // 32 bytes
inline constexpr std::uint32_t kCareerFile = 0x56ABF8;       // 256 bytes
inline constexpr std::uint32_t kCareerSaved = 0x56ACF8;
inline constexpr std::uint32_t kCareerLoaded = 0x56ACF9;
inline constexpr std::uint32_t kKeepCareerName = 0x56ACFA;
inline constexpr std::uint32_t kParkLoaded = 0x56ACFB;

// Scratch window.
inline constexpr std::uint32_t kStateReply = 0x7FF00C00;
inline constexpr std::uint32_t kBusyReply = 0x7FF00C20;
inline constexpr std::uint32_t kFindRecord = 0x7FF00C40;
inline constexpr std::uint32_t kFindRecordBytes = 280;
inline constexpr std::uint32_t kFindName = kFindRecord + 20;
inline constexpr std::uint32_t kStatRecord = 0x7FF00D60;
inline constexpr std::uint32_t kStatRecordBytes = 36;
inline constexpr std::uint32_t kStatTime = kStatRecord + 28;
inline constexpr std::uint32_t kScanPattern = 0x7FF00E00;
inline constexpr std::uint32_t kHeaderBuffer = 0x7FF00F00;
inline constexpr std::uint32_t kLabelCopy = 0x7FF01100;
inline constexpr std::uint32_t kTitleText = 0x7FF01180;
inline constexpr std::uint32_t kNewFileName = 0x7FF01200;
inline constexpr std::uint32_t kFileToken = 0x7FF01280;
inline constexpr std::uint32_t kTemporaryName = 0x7FF01300;
inline constexpr std::uint32_t kReplayFailureText = 0x7FF01480;

// The longest texts: the file seams' names and the kit's copies.
inline constexpr std::uint64_t kPathLimit = 256;
inline constexpr std::uint64_t kCopyLimit = 1024;

namespace views {

inline std::uint32_t global_word(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint32_t>(memory, address);
}
inline void set_global_word(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  guest::write_scalar<std::uint32_t>(memory, address, value);
}
inline std::uint8_t global_byte(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint8_t>(memory, address);
}
inline void set_global_byte(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint8_t value) {
  guest::write_scalar<std::uint8_t>(memory, address, value);
}
// The same reads and writes by the name the memory-card screens use for a
// field of a record; `set_byte_at` stores the low byte of the value.
inline std::uint32_t word_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return global_word(memory, address);
}
inline std::uint8_t byte_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return global_byte(memory, address);
}
inline void set_byte_at(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  set_global_byte(memory, address, static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace views

}  // namespace plankrun::runtime::mmu
