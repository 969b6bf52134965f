#pragma once
// The words of the object scripts that the run loop, the skip and the
// command set share, and the class-table lookup of a scripted object.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::worldkit {

namespace script {

inline constexpr std::uint32_t kEndOfScript = 0x4100;
inline constexpr std::uint32_t kCloseBlock = 0x4120;
inline constexpr std::uint32_t kCommandBit = 0x4000;
inline constexpr std::uint32_t kVariableBit = 0x2000;  // field and variable words
// The openers the skip counts (0x4122 and 0x4123 are not counted).
inline constexpr std::uint32_t kFirstCountedOpener = 0x4112;
inline constexpr std::uint32_t kLastCountedOpener = 0x4116;

// The natives' scratch slots of the object scripts.
inline constexpr std::uint32_t kScratchPosition = 0x7FF016C0;  // i32 x3
inline constexpr std::uint32_t kScratchScript = 0x7FF016D0;    // eight words at most
inline constexpr std::uint32_t kScratchScriptEnd = 0x7FF016DE; // the eighth word: the result's place
inline constexpr std::uint32_t kScratchShort = 0x7FF016E0;     // i16 x3
inline constexpr std::uint32_t kScratchEye = 0x7FF016F0;       // i32 x3

}  // namespace script

// The source file the baddy module's assertions name.
extern const std::string kBaddyFile;

// The address in entry `entry` (a byte offset) of the object's class table.
std::uint32_t class_entry(const flat_memory::RetailMemory& memory, std::uint32_t object, std::uint32_t entry);

// Bytes [first, last) of guest memory, as the text of a call that reads them.
std::string guest_bytes(const flat_memory::RetailMemory& memory, std::uint32_t first, std::uint32_t last);

}  // namespace plankrun::runtime::worldkit
