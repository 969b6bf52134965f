#pragma once
// The guest words, retail routines, texts and record layout of the rail kit.

#include <cstdint>

namespace plankrun::runtime::rail::layout {

// Level trigger nodes.
inline constexpr std::uint32_t kNodeTable = 0x56E210;   // u32: address of the node address array
inline constexpr std::uint32_t kNodeCount = 0x56E214;   // i32
inline constexpr std::uint32_t kLevel = 0x56A898;       // u32: index of the current level
inline constexpr std::uint32_t kPlayerCount = 0x533F3C; // 1 or 2
inline constexpr std::uint32_t kCustomLevel = 0x5614C4; // u8: non-zero in a generated park
inline constexpr std::uint32_t kFreeRailNode = 10, kTakenRailNode = 11;

// The rail list and the rail node lookup.
inline constexpr std::uint32_t kRailHead = 0x56B860;
inline constexpr std::uint32_t kLookupBlock = 0x56B858;
inline constexpr std::uint32_t kLookupCount = 0x56B85C;
inline constexpr std::uint32_t kLookupBytes = 8000;
inline constexpr std::uint32_t kLookupEntries = kLookupBytes / 4;  // the null entry and 1999 rail nodes

// Collision switches read by the zone broad phase.
inline constexpr std::uint32_t kCollisionSwitchA = 0x567C7C;
inline constexpr std::uint32_t kCollisionSwitchB = 0x567C78;

// Scratch: the decoded position, the normalised segment direction and the
// break probes' line record.
inline constexpr std::uint32_t kDecoded = 0x7FF00C00;
inline constexpr std::uint32_t kDirection = 0x7FF00C20;
inline constexpr std::uint32_t kProbeLine = 0x7FF00D00;

// Retail routines reached by address.
inline constexpr std::uint32_t kGetNodeLinks = 0x4C8550;       // TRG_GetNodeLinks
inline constexpr std::uint32_t kDecodeNodePosition = 0x4C8650; // TRG_DecodeNodePosition
inline constexpr std::uint32_t kAllocLoadedBuffer = 0x46F490;  // FileIO_AllocLoadedBuffer
inline constexpr std::uint32_t kMemDelete = 0x46F4D0;          // Mem_Delete
inline constexpr std::uint32_t kClassNew = 0x466B70;           // CClass_OpNew
inline constexpr std::uint32_t kClassDelete = 0x466BB0;        // CClass_OpDelete
inline constexpr std::uint32_t kRailDestruct = 0x4AAF10;       // CRail_destruct, slot 0 of the rail table

// CRail.
inline constexpr std::uint32_t kRailSize = 40;
inline constexpr std::uint32_t kRailTable = 0x5196A4;
inline constexpr std::uint32_t kBaseTable = 0x5184B4;
inline constexpr std::uint32_t kState = 0x04, kType = 0x05, kStart = 0x06, kBoxMin = 0x08, kBoxMax = 0x14,
                               kPrevious = 0x20, kNext = 0x24;

// Retail assertion texts.
inline constexpr std::uint32_t kLinkNodeAssert = 0x5375D0, kLinkIndexAssert = 0x5375BC,
                               kLinkValueAssert = 0x537588, kNodeRangeAssert = 0x537604,
                               kLookupMissAssert = 0x537618, kLookupFullAssert = 0x53762C,
                               kNoNodesAssert = 0x53768C, kNodeZeroAssert = 0x537660,
                               kWalkEntryAssert = 0x53764C, kStartRangeAssert = 0x5376C8,
                               kStartTypeAssert = 0x5376A4;

}  // namespace plankrun::runtime::rail::layout
