#pragma once
// The retail layouts and guest words of the main menu: its window, wheel and
// card window, the entry table, the pads' bytes the menu reads, and the
// retail routines of its frame loops.

#include <cstdint>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend::mainmenu {

// Retail vtable words.
inline constexpr std::uint32_t kWindowVtable = 0x518D78;
inline constexpr std::uint32_t kWheelVtable = 0x518D98;
inline constexpr std::uint32_t kCardVtable = 0x518DB8;

// Virtual slots.
inline constexpr std::uint32_t kSlotDelete = 0, kSlotUpdate = 1, kSlotDraw = 2;

// MainMenuWindow, 872 bytes.
inline constexpr std::uint32_t kWindowSize = 872;
inline constexpr std::uint32_t kWindowFont = 172;
inline constexpr std::uint32_t kWindowMode = 504;  // 1 while the card check runs
inline constexpr std::uint32_t kWindowPrompt1 = 512;
inline constexpr std::uint32_t kWindowTitle = 516;
inline constexpr std::uint32_t kWindowWheel = 520;
inline constexpr std::uint32_t kWindowPromptFont = 524;
inline constexpr std::uint32_t kWindowCard = 860;
inline constexpr std::uint32_t kWindowPrompt2 = 864;
inline constexpr std::uint32_t kWindowPrompt3 = 868;

// MainMenuWheel, 208 bytes.
inline constexpr std::uint32_t kWheelSize = 208;
inline constexpr std::uint32_t kWheelSprite = 172;
inline constexpr std::uint32_t kWheelAngle = 176;   // i32, 4096 a turn
inline constexpr std::uint32_t kWheelTarget = 180;  // i32
inline constexpr std::uint32_t kWheelCount = 184;   // i32, 7
inline constexpr std::uint32_t kWheelLit = 188;     // i32, the highlighted entry as last tinted
inline constexpr std::uint32_t kWheelDimmed = 192;  // byte
inline constexpr std::uint32_t kWheelSource = 196;  // the loaded palette
inline constexpr std::uint32_t kWheelWorking = 200; // the palette given to the sprite
inline constexpr std::uint32_t kWheelSelected = 204;

// CardWindow, 3424 bytes.
inline constexpr std::uint32_t kCardSize = 3424;

// The main menu entry table: per entry the wheel angle, then the answers of
// a first-pad and of a second-pad choice.
inline constexpr std::uint32_t kEntryTable = 0x534504;
inline constexpr std::uint32_t kEntrySize = 12;
inline constexpr std::uint32_t kEntryAnswer1 = 4, kEntryAnswer2 = 8;
inline constexpr std::uint32_t kEntryCount = 7;

// The pads: their records, present words and button bytes.
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
inline constexpr std::uint32_t kPad1Present = 0x56B144, kPad2Present = 0x56B2B0;
inline constexpr std::uint32_t kCross1 = 0x56B029, kCross2 = 0x56B195;  // trigger bytes
inline constexpr std::uint32_t kStart1 = 0x56B0D9, kStart2 = 0x56B245;
inline constexpr std::uint32_t kLeft1 = 0x56B079, kLeft2 = 0x56B1E5;
inline constexpr std::uint32_t kRight1 = 0x56B089, kRight2 = 0x56B1F5;
inline constexpr std::uint32_t kL1Held1 = 0x56B038;

inline constexpr std::uint32_t kCardCheckFlag = 0x52CB3C;  // the start-up card check is still to run
inline constexpr std::uint32_t kSkyColour = 0x56114C;

// Front-end sounds.
inline constexpr std::uint32_t kSoundConfirm = 145, kSoundRefused = 146;

// The retail routines of the menu's frame loops.
inline constexpr std::uint32_t kUpdateMenuSound = 0x418150;  // Front_UpdateMenuSound
inline constexpr std::uint32_t kFlipClear = 0x4304B0;        // Db_FlipClear
inline constexpr std::uint32_t kUpdateActions = 0x489A10;    // Input_UpdateActionStates
inline constexpr std::uint32_t kEmpty8740 = 0x4E8740;        // PsxStub_ReturnZero_004e8740
inline constexpr std::uint32_t kPause = 0x4C9300;
inline constexpr std::uint32_t kDisplayDraw = 0x430510;      // Db_DisplayDraw
inline constexpr std::uint32_t kPollHost = 0x466C00;
inline constexpr std::int32_t kTicksPerFrame = 2;

// Pad_ClearTriggers on the first pad's record, then on the second's.
inline void clear_pad_triggers(ScreenKit& screen) {
  for (const std::uint32_t pad : {kPad1, kPad2}) screen.services.note("pad_clear", {pad}, {});
}

}  // namespace plankrun::runtime::frontend::mainmenu
