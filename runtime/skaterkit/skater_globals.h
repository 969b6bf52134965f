#pragma once
// Retail globals and routines that several of the skater kit's routines use:
// the clock words, the loaded trick data and its script tables, the cheat-4
// stat flag and game mode 7's player swap, and the retail routines reached by
// address from more than one place.

#include <cstdint>

namespace plankrun::runtime::skaterkit::globals {

inline constexpr std::uint32_t kAnimationClock = 0x5685F4;  // i32: the game's animation clock (retail frames)
inline constexpr std::uint32_t kFrameStep = 0x56865C;       // i32: the frame's length in 1/256 retail frames
inline constexpr std::uint32_t kTrickDataBase = 0x56A894;   // the loaded trick data; 0: not loaded
inline constexpr std::uint32_t kGrindScripts = 0x56A840;    // section 1: s16 script offsets of the grind tricks
inline constexpr std::uint32_t kBailScripts = 0x5685F0;     // section 2: s16 script offsets of the bails
inline constexpr std::uint32_t kFirstPlayerTable = 0x568A50;   // section 3: the first player's trick table
inline constexpr std::uint32_t kSecondPlayerTable = 0x568A4C;  // section 4: the second player's trick table
inline constexpr std::uint32_t kCheatFourFlag = 0x56A890;   // set while cheat 4 is on
inline constexpr std::uint32_t kPlayerSwap = 0x56A854;      // XORed into the player in game mode 7
inline constexpr std::uint32_t kSwapMode = 7;

inline constexpr std::uint32_t kTrickScriptExecute = 0x4BE450;  // TrickScript_Execute
inline constexpr std::uint32_t kSfxPlay = 0x4AD620;             // SFX_PlayX

}  // namespace plankrun::runtime::skaterkit::globals
