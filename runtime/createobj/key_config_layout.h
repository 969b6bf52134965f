#pragma once
// The key configuration screen's guest layout: the KeyConfig window's
// fields, the retail row table of the bindings, the first pad's button
// records and the menu mouse state it reads.
#include <cstdint>

namespace plankrun::runtime::createobj::keyconfig {

// The KeyConfig object (a retail Window of 1092 bytes).
inline constexpr std::uint32_t kObjectSize = 1092;
inline constexpr std::uint32_t kVtable = 0x518744;
inline constexpr std::uint32_t kDeviceCopy = 176;    // device choice at the last row refresh
inline constexpr std::uint32_t kButtonNow = 180;     // joystick button held this frame, -1 none
inline constexpr std::uint32_t kButtonBefore = 184;  // ... and the frame before
inline constexpr std::uint32_t kCursor = 188;        // 0 label, 1 and 2 the key columns
inline constexpr std::uint32_t kBlink = 192;         // 0..19
inline constexpr std::uint32_t kResetPrompt = 196;
inline constexpr std::uint32_t kPie = 200;
inline constexpr std::uint32_t kDone = 252;  // byte
inline constexpr std::uint32_t kRowFont = 256;
inline constexpr std::uint32_t kBackground = 592;
inline constexpr std::uint32_t kPromptFont = 596;
inline constexpr std::uint32_t kList = 928;
inline constexpr std::uint32_t kRows = 932;  // 15 MenuRow words
inline constexpr std::uint32_t kProperties = 1056;
inline constexpr std::uint32_t kFirstArrow = 1060, kSecondArrow = 1064;

// The retail row table: 15 rows of 20 bytes.
inline constexpr std::uint32_t kRowCount = 15;
inline constexpr std::uint32_t kRowTable = 0x5600A4, kRowSize = 20;
inline constexpr std::uint32_t kRowLabel = 0, kRowChoices = 4, kRowKeys = 8, kRowButton = 12;
// Rows whose first key cannot be changed.
inline constexpr std::uint32_t kFixedFirstKeyRow = 11;

inline constexpr std::uint32_t kDeviceChoice = 0x5600A0;  // 0 keyboard, else joystick
inline constexpr std::uint32_t kRowText = 0x560088;
inline constexpr std::uint32_t kPlaceholder = 0x5252F0;
inline constexpr std::uint32_t kNoButtonText = 0x525988;

// The first and second pad records: 16-byte button records, +0 held, +1 trigger.
inline constexpr std::uint32_t kFirstPad = 0x56AFF8, kSecondPad = 0x56B164;
inline constexpr std::uint32_t kButtonRecordSize = 16;
inline constexpr std::uint32_t kBack = 0, kAccept = 3, kLeft = 8, kRight = 9, kUp = 10, kDown = 11, kAlsoAccept = 14;
constexpr std::uint32_t held_byte(std::uint32_t record) { return kFirstPad + kButtonRecordSize * record; }
constexpr std::uint32_t trigger_byte(std::uint32_t record) { return held_byte(record) + 1; }

inline constexpr std::uint32_t kMouseClicked = 0x6A13FC;  // byte
inline constexpr std::uint32_t kHoverPicking = 0x6A13FE;  // byte
inline constexpr std::uint32_t kPickedColumn = 0x6A1410;

// The loop's result word in the natives' scratch window.
inline constexpr std::uint32_t kResultWord = 0x7FF01AC0;

// Sounds.
inline constexpr std::uint32_t kSoundChange = 144, kSoundAccept = 145, kSoundRefused = 146, kSoundBack = 147;

}  // namespace plankrun::runtime::createobj::keyconfig
