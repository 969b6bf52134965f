#pragma once
// The gameplay skater record's grind fields, shared by the rail search, the
// grind start and the rail step, and the scratch words of the grind code.
// The rail direction always points against the travel direction between
// these routines.

#include <cstdint>

#include "runtime/guest/gameplay_skater_record.h"

namespace plankrun::runtime::skaterkit::grind {

namespace rec = guest::skater;

// The grind request and the grind trick.
inline constexpr std::uint32_t kBalanceExitScript = rec::kExitScript;  // u32
inline constexpr std::uint32_t kGrindTrickScript = rec::kGrindScript;  // u32: script of a queued grind request
inline constexpr std::uint32_t kGrindRequestExtended = 0x29E4;        // u32: 0 lets a fresh request start
inline constexpr std::uint32_t kStartedTrickCode = 0x2A0C;            // u32
inline constexpr std::uint32_t kStartedTrickFrame = 0x2A10;           // u32
inline constexpr std::uint32_t kGrindRequestFrame = 0x2BE0;           // i32: game frame of the request
inline constexpr std::uint32_t kTrickStarted = rec::kScriptActive;    // u32

// The grind side flags that the grind trick scripts test.
inline constexpr std::uint32_t kGrindAligned = 0x2BE8;      // u32: 1 when the board lies along the rail
inline constexpr std::uint32_t kGrindFacing = 0x2BEC;       // u32
inline constexpr std::uint32_t kApproachSide = 0x2BF0;      // u32: side of the rail the skater came from
inline constexpr std::uint32_t kSideMismatch = 0x2BF4;      // u32
inline constexpr std::uint32_t kStanceFlag = 0x2BF8;        // u32: the stance mirror bit
inline constexpr std::uint32_t kLedgeSide = 0x2BFC;         // u32: 0, 1 or 2
inline constexpr std::uint32_t kRailSign = 0x2C00;          // i32: -1 or +1
inline constexpr std::uint32_t kLedgeSideFlag = 0x2C04;     // u32
inline constexpr std::uint32_t kScriptLatch = rec::kFlipHold;  // u32: toggles facing and stance
inline constexpr std::uint32_t kGrindVariant = rec::kGrindVariant;  // u32
inline constexpr std::uint32_t kFacingToggleA = 0x2C78;     // u32
inline constexpr std::uint32_t kFacingToggleB = 0x2C7C;     // u32
inline constexpr std::uint32_t kScriptSlots = 0x2C94;       // u32[9]
inline constexpr std::uint32_t kScriptSlotCount = 9;
inline constexpr std::uint32_t kGrindStartCleared = 0x2DE0;  // u32

// The rail under the skater.
inline constexpr std::uint32_t kPreviousPosition = 0x2E18;  // i32[3]
inline constexpr std::uint32_t kGrindStartCount = 0x2E88;   // u32
inline constexpr std::uint32_t kRailTypeWord = rec::kRailSurface;  // u32 0..3: the grind sounds
inline constexpr std::uint32_t kGrinding = rec::kPositionWriteHold;  // u32: 1 until the skater leaves the rail
inline constexpr std::uint32_t kRailFound = rec::kWord2E94;  // u32
inline constexpr std::uint32_t kRepeatRailNode = 0x2E98;    // u32: start node of the last counted rail
inline constexpr std::uint32_t kGrindStartNode = 0x2E9C;    // u32: start node of the found rail
inline constexpr std::uint32_t kGrindNode = 0x2EA0;         // u32: start node of the current segment
inline constexpr std::uint32_t kContact = 0x2EA8;           // i32[3]: the grind contact point
inline constexpr std::uint32_t kRailDirection = 0x2EB4;     // i32[3], Q12 unit
inline constexpr std::uint32_t kSideFlagsRail = 0x2EC8;     // u32: rail the side flags were worked out for
inline constexpr std::uint32_t kGrindEntry = 0x2ECC;        // i32[3]
inline constexpr std::uint32_t kFacingSign = 0x2ED8;        // i32: +1 or -1
inline constexpr std::uint32_t kRailFrameStamp = 0x2EDC;    // u32
inline constexpr std::uint32_t kGrindStartPosition = 0x2EE0;  // i32[3]
inline constexpr std::uint32_t kBalanceInputArmed = 0x2EEC;  // u32
inline constexpr std::uint32_t kRailBalance = 0x2EF0;       // i32: the lean
inline constexpr std::uint32_t kRailBalanceRate = 0x2EF4;   // i32
inline constexpr std::uint32_t kRepeatPenalty = 0x2EFC;     // i32, Q12 regrinds of this rail
inline constexpr std::uint32_t kRailBailCount = 0x3038;     // u32
inline constexpr std::uint32_t kGrindStatCount = 0x304C;    // u32
inline constexpr std::uint32_t kGrindTotalCount = 0x3070;   // u32

// The skater stands this far (25 units) above the rail.
inline constexpr std::int32_t kRailLift = 102400;

// The stat that sets the rail balance's drift.
inline constexpr std::uint32_t kRailBalanceStat = 7;

// Scratch: a level node's decoded position and the unit vector of `unit_of`.
inline constexpr std::uint32_t kDecoded = 0x7FF00C00;
inline constexpr std::uint32_t kUnitScratch = 0x7FF01210;

}  // namespace plankrun::runtime::skaterkit::grind
