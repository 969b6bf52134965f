#pragma once
// The guest words, retail tables and retail texts the HUD drawing reads: the
// primitive buffer and ordering table it writes packets into, the HUD's
// 240-line screen height, the clocks and game words of the displays, the
// timers and slides of the letters and tapes, the replay instruction words
// and the assertion texts of the drawing routines.

#include <cstdint>

namespace plankrun::runtime::hud::words {

// The primitive buffer and ordering table.
inline constexpr std::uint32_t kNextPrimitive = 0x560FD0;   // u32: next free byte of the primitive buffer
inline constexpr std::uint32_t kPrimitiveEnd = 0x568628;    // u32: end of the primitive buffer
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4;   // u32: the current display buffer record
inline constexpr std::uint32_t kTableAllocation = 0x84;     // display buffer record: ordering-table allocation
inline constexpr std::uint32_t kEntryStride = 8;            // bytes per ordering-table entry

// The HUD's screen height word: 240 lines, halved for split screens.
inline constexpr std::uint32_t kHudHeight = 0x527D54;

// Game state words.
inline constexpr std::uint32_t kHudEnable = 0x533F9C;       // 0: no HUD at all
inline constexpr std::uint32_t kReplayState = 0x56E5D8;     // first replay stream: 2 = playing back
inline constexpr std::uint32_t kGameFrameCounter = 0x5685F4;
inline constexpr std::uint32_t kFrameTimeScale = 0x56865C;  // 256 = one 30-a-second frame
inline constexpr std::uint32_t kWholeFrames = 0x56A940;     // whole frames elapsed this display frame
inline constexpr std::uint32_t kGamePause = 0x561C04;
inline constexpr std::uint32_t kFrontEndStatus = 0x561BFC;
inline constexpr std::uint32_t kLevelEvent = 0x56DB64;        // 2: the tag run has ended
inline constexpr std::uint32_t kLevelEventPlayer = 0x56DB5C;  // the skater of the tag run
inline constexpr std::uint32_t kClockOverride = 0x29DA3A4;    // byte: the run end frame holds the frames left
inline constexpr std::uint32_t kScoreDrawn = 0x537B3C;
inline constexpr std::uint32_t kScoreSprites[2] = {0x56B73C, 0x56B710};  // u32 sprite objects
inline constexpr std::uint32_t kBeepMark = 0x56B740;
inline constexpr std::uint32_t kHorseWords = 0x568A60;
inline constexpr std::uint32_t kMultiplierBase = 0x5361CC;  // the landed multiplier table's entry for 7 tricks
inline constexpr std::uint32_t kLevelMessageBlock = 0x56A8E0;
inline constexpr std::uint32_t kLevelMessages = 0x160;      // level record: u32 address of its message table
inline constexpr std::uint32_t kBalanceIconBlock = 0x56B7EC;
inline constexpr std::uint32_t kParkBuilt = 0x5614C4;       // byte

// Letters, tapes and collectibles.
inline constexpr std::uint32_t kLettersTimer = 0x56B75C;
inline constexpr std::uint32_t kTapesTimer = 0x56B758;
inline constexpr std::uint32_t kLetterColumnX = 0x5361D8;
inline constexpr std::uint32_t kTapeX = 0x5361D4;
inline constexpr std::uint32_t kLetterTexts = 0x5194E4;     // five 4-byte strings
inline constexpr std::uint32_t kLetterTextSize = 4;
inline constexpr std::uint32_t kLetterCount = 5;
inline constexpr std::uint32_t kCollectibleText = 0x56B714;  // 36 bytes; the message font word follows
inline constexpr std::uint32_t kCollectibleTextSize = 36;
inline constexpr std::uint32_t kCountStepTable = 0x534EC8;
inline constexpr std::uint32_t kStealsStepTable = 0x534F68;
inline constexpr std::uint32_t kStealsTexts[2] = {0x52E5B4, 0x52E5B8};  // u32 text addresses, first and second pad

// Replay instructions.
inline constexpr std::uint32_t kReplayPaused = 0x561990;     // byte
inline constexpr std::uint32_t kReplayTextTime = 0x5361D0;   // i32, -1 until computed
inline constexpr std::uint32_t kReplayStreamMode = 0x56E628;   // first stream +0x50
inline constexpr std::uint32_t kReplayStreamFrame = 0x56E5F8;  // first stream +0x20
inline constexpr std::uint32_t kReplayStreamStart = 0x56E5FC;  // first stream +0x24
inline constexpr std::uint32_t kReplayTexts[2] = {0x52E5E8, 0x52E5E4};  // u32 text addresses, lower line first

// Skater fields of the displays.
inline constexpr std::uint32_t kSkaterMessageNumber = 0x2C8;  // panel +0x160
inline constexpr std::uint32_t kSkaterGraffitiScore = 0x2CDC;
inline constexpr std::uint32_t kSkaterLandingFrame = 0x2D98;
inline constexpr std::uint32_t kSkaterFallDistance = 0x2F38;
inline constexpr std::uint32_t kSkaterDropLimit = 0x2F3C;
inline constexpr std::uint32_t kSkaterFloorDistance = 0x2F40;
inline constexpr std::uint32_t kSkaterGroundResponse = 0x30C4;
inline constexpr std::uint32_t kSkaterSwitchFlag = 0x314C;
inline constexpr std::uint32_t kSkaterNollie = 0x31F4;

// Panel field of the trick points display.
inline constexpr std::uint32_t kShownPoints = 0x154;

// Packet words.
inline constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0 after the corners

// Retail assertion texts.
inline constexpr std::uint32_t kAssertNoFrame = 0x536278;
inline constexpr std::uint32_t kAssertNoPacket = 0x536284;
inline constexpr std::uint32_t kAssertNoOutputX = 0x536334;
inline constexpr std::uint32_t kAssertNoOutputY = 0x536318;
inline constexpr std::uint32_t kAssertKind = 0x536304;
inline constexpr std::uint32_t kAssertObsoleteMode = 0x5363AC;
inline constexpr std::uint32_t kAssertHoldWithStack = 0x5362D4;
inline constexpr std::uint32_t kAssertSumWithPending = 0x5362AC;
inline constexpr std::uint32_t kAssertUnknownEffect = 0x536380;
inline constexpr std::uint32_t kAssertNoEffect = 0x53639C;
inline constexpr std::uint32_t kAssertNoSprite = 0x536290;
inline constexpr std::uint32_t kAssertTapeIndex = 0x536440;
inline constexpr std::uint32_t kAssertPlayerIndex = 0x5363EC;
inline constexpr std::uint32_t kAssertDisplayKind = 0x5363D4;

}  // namespace plankrun::runtime::hud::words
