#pragma once
// The retail globals of the two CLUT slot pools, the palette source-lookup
// list and the palette cache list, and the fields of their records.

#include <cstdint>

namespace plankrun::runtime::renderkit::palettes {

// Slot pools: counts, free flags (1 = free), transparency flags per slot and
// the CLUT-area position of each pool. The tables hold 256 entries each.
constexpr std::uint32_t kCount16 = 0x535FAC, kCount256 = 0x535FB0;  // i32
constexpr std::uint32_t kFree16 = 0x56B3F4, kFree256 = 0x56B2F4;
constexpr std::uint32_t kKeyed16 = 0x56B4F8, kKeyed256 = 0x56B5F8;
constexpr std::uint32_t kColumn16 = 0x56B6F8, kRow16 = 0x56B4F4;
constexpr std::uint32_t kColumn256 = 0x56B6FC, kRow256 = 0x56B2EC;
constexpr std::uint32_t kSlotTable = 256;

// Retail assertion texts of the pools.
constexpr std::uint32_t kNoFree16Assert = 0x53603C, kNoFree256Assert = 0x536084;
constexpr std::uint32_t kFree16Assert = 0x53605C;

// The source-lookup list: head and the bytes accounted to its nodes.
constexpr std::uint32_t kLookupHead = 0x56B2F0;
constexpr std::uint32_t kLookupBytes = 0x56B704;
constexpr std::uint32_t kNodeSize = 24, kNodeAccounted = 28;
// Node fields.
constexpr std::uint32_t kNodeClut = 0;    // u16
constexpr std::uint32_t kNodeSlot = 2;    // byte
constexpr std::uint32_t kNodeKind = 3;    // byte: bit 0 16 colours, bit 1 256 colours
constexpr std::uint32_t kNodeUses = 4;    // i16
constexpr std::uint32_t kNodeReady = 6;   // byte
constexpr std::uint32_t kNodeSpare = 7;   // byte
constexpr std::uint32_t kNodeKey = 8;
constexpr std::uint32_t kNodeRecord = 12;  // palette cache record
constexpr std::uint32_t kNodeNext = 16, kNodePrevious = 20;
constexpr std::uint32_t kKind16 = 1, kKind256 = 2;

// The palette cache list.
constexpr std::uint32_t kCacheHead = 0x6A0524, kCacheTail = 0x6A0528, kCacheCount = 0x6A0518;
constexpr std::uint32_t kRecordSize = 24;
// Record fields.
constexpr std::uint32_t kRecordKey = 0, kRecordCount = 4, kRecordDevice = 8, kRecordSource = 12;
constexpr std::uint32_t kRecordNext = 16, kRecordPrevious = 20;

// The scratch rectangle {x, y, width, height} handed to the CLUT stubs.
constexpr std::uint32_t kScratchRectangle = 0x7FF01600;

// The CLUT identifier of row `row` at area column `column`.
constexpr std::uint16_t clut_id(std::uint32_t row, std::uint32_t column) {
  return static_cast<std::uint16_t>((row << 6) | ((column >> 4) & 0x3F));
}

}  // namespace plankrun::runtime::renderkit::palettes
