#pragma once
// The guest layout of a custom-skater record (128 bytes, four of them in the
// career save image) and the guest words around it.

#include <cstdint>

namespace plankrun::runtime::create::custom_record {

inline constexpr std::uint32_t kRecords = 0x56A488;
inline constexpr std::uint32_t kRecordSize = 128;
inline constexpr std::uint32_t kSlots = 4;

inline constexpr std::uint32_t kName = 0;            // 16 bytes
inline constexpr std::uint32_t kHomeTown = 16;       // 16 bytes
inline constexpr std::uint32_t kNameBytes = 16;
inline constexpr std::uint32_t kPersonalValue = 32;  // byte
inline constexpr std::uint32_t kStatPoints = 33;     // byte: points not yet spent
inline constexpr std::uint32_t kCustomFlag = 34;     // byte
inline constexpr std::uint32_t kBodySize = 35;       // byte
inline constexpr std::uint32_t kStatProfile = 36;    // signed byte, 0..2
inline constexpr std::uint32_t kSelectFlag = 37;     // byte
inline constexpr std::uint32_t kInUse = 38;          // byte
inline constexpr std::uint32_t kColours = 39;        // four colour presets, 0..35
inline constexpr std::uint32_t kColourCount = 4;
inline constexpr std::uint32_t kStatAdjust = 44;     // ten signed words
inline constexpr std::uint32_t kFattenMode = 84;     // word
inline constexpr std::uint32_t kBodyGroupSets = 100; // seven texture-set ids
inline constexpr std::uint32_t kBodyGroups = 7;
inline constexpr std::int8_t kStatProfiles = 3;
inline constexpr std::uint8_t kColourPresets = 36;

// The stat profiles: a pointer per profile to ten signed stat bonus bytes.
inline constexpr std::uint32_t kStatProfileTable = 0x539E10;
// The texture-set manager in use while a record is initialised or randomised; 0 otherwise.
inline constexpr std::uint32_t kManagerWord = 0x56A87C;

inline constexpr std::uint32_t record_address(std::uint32_t slot) { return kRecords + kRecordSize * slot; }

}  // namespace plankrun::runtime::create::custom_record
