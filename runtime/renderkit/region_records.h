#pragma once
// The render kit's view of the loaded PSX region records (20 records of 68
// bytes) and of the frame counters the render views keep.

#include <cstdint>

namespace plankrun::runtime::renderkit::regions {

constexpr std::uint32_t kRecords = 0x56D428;
constexpr std::uint32_t kRecordSize = 68;

constexpr std::uint32_t kLoaded = 10;        // byte: 0 while the region's models are not present
constexpr std::uint32_t kObjectBase = 16;    // u32: 76-byte object records
constexpr std::uint32_t kModelTable = 20;    // u32: model-record addresses by model number
constexpr std::uint32_t kPaletteTable = 40;  // u32: colours by palette number
constexpr std::uint32_t kWibbleList = 44;    // u32 packet list, 0 = none
constexpr std::uint32_t kPulseList = 48;     // u32 record list, 0 = none

constexpr std::uint32_t record(std::uint32_t region) { return kRecords + kRecordSize * region; }

// Region words that name no region.
constexpr bool is_none(std::uint32_t region) { return region == 0xFFFFFFFF || region == 255; }

// The game frame at the last render view start and at the one before it.
constexpr std::uint32_t kViewFrame = 0x563AF0;
constexpr std::uint32_t kPreviousViewFrame = 0x564374;

}  // namespace plankrun::runtime::renderkit::regions
