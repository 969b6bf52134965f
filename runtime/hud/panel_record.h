/*
 * Maps guest memory for the panel code as plain numbers, with no C++ object behind them: a method
 * adds an offset to a skater or panel address and reads or writes the sum through the panel's
 * accessors. There are three kinds of base: the panel's start, the skater's start, and absolute
 * guest addresses. A routine gets from skater to panel by adding kSkaterPanel, and back by reading
 * the word at kSkater. Field widths stand only in the comments, so the caller must pick the
 * matching byte, half or word accessor.
 */
#pragma once
// The HUD panel record inside the gameplay skater record (panel = skater +
// 0x168), the skater fields the panel routines read, and the guest globals
// and retail texts of the HUD.

#include <cstdint>

namespace plankrun::runtime::hud::record {

// Panel record fields (offsets from the panel's start).
inline constexpr std::uint32_t kSkater = 0x0;             // u32 guest address of the owning skater
// display_score moves points here from kPendingScore in steps, and sets it back to 0 once it
// passes 0x70000000.
inline constexpr std::uint32_t kDisplayedScore = 0x4;     // i32
inline constexpr std::uint32_t kPlayerIndex = 0x8;        // u16
// The u16 fields lie two to a word and need the half accessors: a word write here would cover 0xA
// to 0xD and destroy the bail count at 0xC.
inline constexpr std::uint32_t kLandedTrickTotal = 0xA;   // u16
inline constexpr std::uint32_t kBailCount = 0xC;          // u16
inline constexpr std::uint32_t kBestComboCount = 0xE;     // u16
// Replaced only by a strictly greater landed value, together with kBestComboCount and
// kBestComboLines, so the three describe the same combo.
inline constexpr std::uint32_t kBestLandedValue = 0x10;   // u32
// Three lines of 100 bytes fill 0x14 to 0x13F, so a line written past its end in the last slot
// would run into kPendingScore at 0x140.
inline constexpr std::uint32_t kBestComboLines = 0x14;    // 3 lines of 100 bytes
inline constexpr std::uint32_t kPendingScore = 0x140;     // u32
inline constexpr std::uint32_t kLastLandedValue = 0x144;  // u32
inline constexpr std::uint32_t kWord148 = 0x148;          // u32, cleared when a new stack begins
inline constexpr std::uint32_t kStackTextShown = 0x14C;   // u32
// Set by rollback_stack and cleared by commit_landed_stack; while it is nonzero,
// display_trick_points keeps showing the last stored points instead of a new sum.
inline constexpr std::uint32_t kFallRequest = 0x15C;     // u32
inline constexpr std::uint32_t kMessageNumber = 0x160;    // u32
// The three font records follow one another, 0x14C bytes apart, and the third ends where
// kTrickFallEffect begins.
inline constexpr std::uint32_t kTimerFont = 0x164;        // font record
inline constexpr std::uint32_t kTrickFont = 0x2B0;        // font record
inline constexpr std::uint32_t kScoreFont = 0x3FC;        // font record
inline constexpr std::uint32_t kTrickFallEffect = 0x548;  // falling-text effect
inline constexpr std::uint32_t kTrickZoomEffect = 0x66C;  // zoom-text effect
// Holds the guest address of an effect, compared with panel + kTrickFallEffect to learn whether
// the trick text is falling.
inline constexpr std::uint32_t kActiveTrickEffect = 0x688;
inline constexpr std::uint32_t kMessageFallEffect = 0x68C;
// Entry i starts at kStack + 40 * i, so entry 3 is at 0x828. All 200 entries take 8000 bytes and
// end exactly at kStackCount, which an entry with index 200 would overwrite.
inline constexpr std::uint32_t kStack = 0x7B0;            // 200 entries of 40 bytes
// The newest entry is at count - 1. Landing and bail empty the stack by zeroing this count and
// leave the old entries in place, so entries at or above it must not be read.
inline constexpr std::uint32_t kStackCount = 0x26F0;      // i32
inline constexpr std::uint32_t kTextLines = 0x26F4;       // 3 lines of 100 bytes
inline constexpr std::uint32_t kShownHalfTurns = 0x2820;  // i32
inline constexpr std::uint32_t kExpiryStamp = 0x2824;     // u32
inline constexpr std::uint32_t kSkateLetters = 0x282C;    // 5 bytes
inline constexpr std::uint32_t kCollectibleCount = 0x2834;
// Frames a landed total stays up before it counts into the score: display_trick_points lowers it,
// and display_score waits for 0.
inline constexpr std::uint32_t kLandedHold = 0x2844;      // i32

inline constexpr std::uint32_t kStackCapacity = 200;
inline constexpr std::uint32_t kEntrySize = 40;
// The size includes the NUL, which leaves 99 characters of text.
inline constexpr std::uint32_t kLineSize = 100;
inline constexpr std::uint32_t kLineCount = 3;

// Stack entry fields.
inline constexpr std::uint32_t kEntryName = 0x00;
inline constexpr std::uint32_t kEntryPoints = 0x04;
inline constexpr std::uint32_t kEntryDisplayFrames = 0x08;
inline constexpr std::uint32_t kEntryHalfTurns = 0x0C;
// Zero in the newest entry means the trick is still open, and land then gives no spin bonus.
inline constexpr std::uint32_t kEntryKind = 0x10;
inline constexpr std::uint32_t kEntryRepeatFlag = 0x14;
inline constexpr std::uint32_t kEntryRepeatCount = 0x18;
inline constexpr std::uint32_t kEntrySwitchFlag = 0x1C;
inline constexpr std::uint32_t kEntryTag = 0x20;
inline constexpr std::uint32_t kEntryExpiry = 0x24;

inline constexpr std::uint32_t kEntryDisplayFramesPushed = 18;


// Skater record fields the panel routines read or write.
inline constexpr std::uint32_t kSkaterNext = 0x20;
inline constexpr std::uint32_t kSkaterVelocityY = 0x50;
inline constexpr std::uint32_t kSkaterObjectWord = 0x2AC;   // handed to trick objects
inline constexpr std::uint32_t kSkaterImmediateScript = 0x29E0;
inline constexpr std::uint32_t kSkaterGroundBailKind = 0x29F0;  // i16
// The ring spans 256 bytes; erasing it clears the code byte of each record and leaves the other
// seven as they were.
inline constexpr std::uint32_t kSkaterHistoryRing = 0x2A14;     // 32 records of 8 bytes, code byte first
inline constexpr std::uint32_t kSkaterTrickBreak = 0x2C70;
inline constexpr std::uint32_t kSkaterTrickFlag = 0x2C74;
inline constexpr std::uint32_t kSkaterScriptFlag59 = 0x2C80;
inline constexpr std::uint32_t kSkaterFlipFlag = 0x2C88;
inline constexpr std::uint32_t kSkaterReboundHold = 0x2CBC;
inline constexpr std::uint32_t kSkaterRunEndFrame = 0x2CC8;
// The 40 words end exactly at kSkaterTrickObjectCount, so a slot index of 40 would overwrite the
// count.
inline constexpr std::uint32_t kSkaterTrickObjects = 0x2CE8;     // 40 u32
// May exceed 40, because it counts registrations and not filled slots; readers clamp it before
// they walk the array.
inline constexpr std::uint32_t kSkaterTrickObjectCount = 0x2D88;
inline constexpr std::uint32_t kSkaterSteerCount = 0x2D90;
inline constexpr std::uint32_t kSkaterGroundBalance = 0x2F24;
// Progress towards a full meter in Q12, with 0xFFFFFFFF as the mark that hides the bar.
inline constexpr std::uint32_t kSkaterSpecialShown = 0x2F6C;
inline constexpr std::uint32_t kSkaterSpecialMeter = 0x2F70;
inline constexpr std::uint32_t kSkaterLandingCount = 0x3048;
inline constexpr std::uint32_t kSkaterTrickRun = 0x3064;
inline constexpr std::uint32_t kSkaterWallContact = 0x3074;
inline constexpr std::uint32_t kSkaterWord31FC = 0x31FC;
inline constexpr std::uint32_t kSkaterFlagsD8 = 0xD8;
inline constexpr std::uint32_t kSkaterStance = 0x163;      // byte
inline constexpr std::uint32_t kSkaterPanel = 0x168;
inline constexpr std::uint32_t kSkaterPadIndex = 0x2CC4;
inline constexpr std::uint32_t kSkaterSpinCountHold = 0x2C84;
inline constexpr std::uint32_t kSkaterGroundTrickHold = 0x2DD4;
inline constexpr std::uint32_t kSkaterTrickGoal = 0x3024;
inline constexpr std::uint32_t kSkaterGoalGap = 0x3028;
// Signed, in 4096ths of a half turn.
inline constexpr std::uint32_t kSkaterSpinAngle = 0x3068;
inline constexpr std::uint32_t kSkaterHalfTurns = 0x306C;
inline constexpr std::uint32_t kSkaterLandingBonus = 0x3078;
inline constexpr std::uint32_t kSkaterLandingPenalty = 0x307C;
inline constexpr std::uint32_t kSkaterPhysicsState = 0x30B8;
inline constexpr std::uint32_t kSkaterWord30C0 = 0x30C0;
inline constexpr std::uint32_t kSkaterPointsBoost = 0x314C;

// Guest globals.
inline constexpr std::uint32_t kSkaterListHead = 0x56A960;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kScreenLayout = 0x56A928;
inline constexpr std::uint32_t kFrameClock = 0x56E320;
inline constexpr std::uint32_t kTenfoldPoints = 0x56B760;
// The word at this address is itself a text address, so reaching the characters takes two reads.
inline constexpr std::uint32_t kBonusLabelText = 0x52E32C;    // u32 text address
inline constexpr std::uint32_t kPenaltyLabelText = 0x52E330;  // u32 text address
inline constexpr std::uint32_t kNetGameByte = 0x6A3B21;
inline constexpr std::uint32_t kRemotePlayerId = 0x6A3D2C;
inline constexpr std::uint32_t kPanelPrepareWord = 0x56A89C;
inline constexpr std::uint32_t kMessageFontWord = 0x56B738;
inline constexpr std::uint32_t kSharedMessageFont = 0x5619E0;
inline constexpr std::uint32_t kSpriteSlots = 0x56B744;  // 4 u32 slots
inline constexpr std::uint32_t kCurrentLevel = 0x56A898;
// A record is found at table + level * 428, so level 2 starts at 0x53C598.
inline constexpr std::uint32_t kLevelTable = 0x53C240;  // 13 records of 428 bytes
inline constexpr std::uint32_t kLevelRecordSize = 428;
inline constexpr std::uint32_t kLevelGoals = 0x70;      // 10 goal records of 24 bytes
inline constexpr std::uint32_t kGoalRecordSize = 24;
inline constexpr std::uint32_t kGoalCount = 10;
inline constexpr std::uint32_t kGoalText = 8;           // u32 text address
inline constexpr std::uint32_t kTrickTextEnable = 0x56A470;
inline constexpr std::uint32_t kTrickObjectsActive = 0x56DB84;
inline constexpr std::uint32_t kTrickObjectsActive2 = 0x56DB80;
inline constexpr std::uint32_t kLandingBonusName = 0x536AD0;
inline constexpr std::uint32_t kTrickGoalLogText = 0x536590;

// Retail tables.
inline constexpr std::uint32_t kRepeatPercentTable = 0x536168;   // 5 words
inline constexpr std::uint32_t kHalfTurnBonusTable = 0x53617C;   // 6 words
inline constexpr std::uint32_t kLandedMultiplierTable = 0x536194;  // 15 words

// Retail names.
inline constexpr std::uint32_t kTimerFontName = 0x536254;
inline constexpr std::uint32_t kScoreFontName = 0x536248;
inline constexpr std::uint32_t kTrickFontName = 0x5254E0;
inline constexpr std::uint32_t kMessageFontName = 0x5287A4;
inline constexpr std::uint32_t kSpriteNames[4] = {0x536204, 0x5361F8, 0x5361EC, 0x5361DC};

// Retail assertion texts.
inline constexpr std::uint32_t kAssertSlotFilled = 0x536214;
inline constexpr std::uint32_t kAssertSlotEmpty = 0x536260;
inline constexpr std::uint32_t kAssertPlayerNumber = 0x5363FC;
inline constexpr std::uint32_t kAssertNegativeRepeat = 0x536350;
inline constexpr std::uint32_t kAssertStackFull = 0x536528;
inline constexpr std::uint32_t kAssertPointsNotPositive = 0x536510;
inline constexpr std::uint32_t kAssertShowEmpty = 0x5364EC;
inline constexpr std::uint32_t kAssertRefreshEmpty = 0x5364B0;
inline constexpr std::uint32_t kAssertLineTooLong = 0x536498;
inline constexpr std::uint32_t kAssertLineFull = 0x53647C;
inline constexpr std::uint32_t kAssertNoObject = 0x536AA8;
inline constexpr std::uint32_t kAssertNoTrickGoal = 0x536564;
inline constexpr std::uint32_t kAssertNoGoalText = 0x536544;

}  // namespace plankrun::runtime::hud::record
