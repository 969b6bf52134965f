/*
 * Gives the fixed guest addresses, field offsets and table sizes through which the trick screen's
 * methods reach guest memory. A field is found by adding its offset to a record's base address,
 * and an array element by adding a stride times the index as well. The screen, menu and panel
 * records are laid out without overlap, so changing one size or offset moves the meaning of those
 * after it. The menu record holds its own trick table, so table offsets are added to kMenuTable
 * there.
 */
#pragma once
// The guest records of the trick screen, its trick menu and trick panel, and
// the retail words they read.

#include <cstdint>

namespace plankrun::runtime::frontend::trickscreen {

// Front-end words.
inline constexpr std::uint32_t kCurrentPlayer = 0x56A888;
inline constexpr std::uint32_t kSkyColour = 0x56114C;
// The two pad records are adjacent: 0x56AFF8 + 364 = 0x56B164.
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164, kPadSize = 364;
inline constexpr std::uint32_t kCustomSkater = 0x568648;
// Both words belong to the same 368-byte character entry, with the flags four bytes after the
// availability word.
inline constexpr std::uint32_t kCharacterFlags = 0x53A514, kCharacterAvailable = 0x53A510, kCharacterStride = 368;
inline constexpr std::uint32_t kCharacterCount = 20;
inline constexpr std::uint32_t kDisplayWidth = 0x29DA394, kDisplayHeight = 0x29DA398;
inline constexpr std::uint32_t kFrontHeight = 0x527D54;
// Holds the address of the buffer record, not the record itself.
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
inline constexpr std::uint32_t kViewObject = 0x55F7C8;

// Career records and the binding block.
inline constexpr std::uint32_t kCareerRecords = 0x568A6C, kCareerStride = 260;
// The block sits inside the career record: 204 + 53 = 257, within the 260-byte stride. Character
// 2's block is at 0x568A6C + 520 + 204 = 0x568D40.
inline constexpr std::uint32_t kCareerPoints = 8, kCareerBlock = 204;
inline constexpr std::uint32_t kCostumeBlock = 0x56A690;  // character 0 in costume 2
inline constexpr std::uint32_t kBlockSize = 53;
// The special slots fill the end of the block as two parallel runs of five bytes: records at 43 to
// 47 and combinations at 48 to 52. Bytes 0 to 42 remain, one for each of the 43 normal
// combinations.
inline constexpr std::uint32_t kSpecialRecords = 43, kSpecialCombos = 48, kSpecialCount = 5;
inline constexpr std::uint32_t kEmpty = 255;

// Combination tables: 12-byte entries, a u16 count then the button codes.
inline constexpr std::uint32_t kNormalCombos = 0x540CB8, kSpecialComboTable = 0x540E30, kComboStride = 12;
inline constexpr std::uint32_t kNormalComboCount = 43;

// The guest trick table (trick manager object).
inline constexpr std::uint32_t kTableRecords = 4, kRecordSize = 40, kTableCount = 5124;
// Four halfwords follow the 32-byte name and fill the 40-byte record exactly.
inline constexpr std::uint32_t kTrickKey = 32, kTrickCost = 34, kTrickFlags = 36, kTrickExtra = 38;
// 128 records of 40 bytes after the leading 4 bytes end at 5124, which is where the count word
// lies. A record at index 128 would overwrite the count.
inline constexpr std::uint32_t kTableLimit = 128;

// Screen elements and windows.
inline constexpr std::uint32_t kHomeY = 12, kHidden = 20, kCurrentX = 32, kCurrentY = 36;
// The id's meaning depends on the list: a combination number in combination rows, a trick key in
// trick rows.
inline constexpr std::uint32_t kItemId = 8, kKeyCode = 4, kListCentre = 436;

// The TrickScreen record (600 bytes).
inline constexpr std::uint32_t kScreenSize = 600, kScreenVtable = 0x519830;
// The font object takes 332 bytes: 176 + 332 = 508, where the title word begins.
inline constexpr std::uint32_t kScreenBackground = 172, kScreenFont = 176, kScreenTitle = 508, kScreenMenu = 512;
inline constexpr std::uint32_t kAnimRegion = 516, kModelRegion = 520, kPreview = 524, kView = 528, kLight = 548;

// The TrickMenu record (8,536 bytes).
inline constexpr std::uint32_t kMenuSize = 8536, kMenuVtable = 0x519850;
// The six fonts run from 172 to 172 + 6 * 332 = 2164, the offset of kCategoryList.
inline constexpr std::uint32_t kMenuFonts = 172, kFontSize = 332, kMenuFontCount = 6;
inline constexpr std::uint32_t kCategoryList = 2164, kCategoryItems = 2168;
inline constexpr std::uint32_t kComboList = 2552, kComboRows = 2556;
inline constexpr std::uint32_t kTrickList = 2940, kTrickRows = 2944;
// Each list word is followed by 96 row words, or 384 bytes: 2168 + 384 = 2552, 2556 + 384 = 2940
// and 2944 + 384 = 3328. Changing this count means moving the offsets after it.
inline constexpr std::uint32_t kRowSlots = 96;
inline constexpr std::uint32_t kProperties = 3328;
inline constexpr std::uint32_t kBuyDialog = 3352, kWarningBox = 3356, kArrowA = 3360, kArrowB = 3364;
inline constexpr std::uint32_t kMenuPanel = 3368, kHeaderA = 3372, kHeaderB = 3376, kPrompts = 3380;
inline constexpr std::uint32_t kMenuTable = 3396, kMenuMode = 8528, kMenuBlock = 8532;
// 3396 + 5124 = 8520, eight bytes before the mode word.
inline constexpr std::uint32_t kMenuTableCount = kMenuTable + kTableCount;

inline constexpr std::uint32_t menu_font(std::uint32_t k) { return kMenuFonts + kFontSize * k; }
inline constexpr std::uint32_t menu_properties(std::uint32_t k) { return kProperties + 4 * k; }

// The TrickPanel record (220 bytes).
inline constexpr std::uint32_t kPanelSize = 220, kPanelVtable = 0x519870;
inline constexpr std::uint32_t kPanelCounter = 172, kPanelPointsLabel = 176, kPanelCount = 180;
inline constexpr std::uint32_t kPanelCountLabel = 184, kPanelMessage = 188, kPanelMessageLabel = 192;
// Three timer words and then three state words: 196 + 12 = 208, and 208 + 12 = 220, the panel's
// size.
inline constexpr std::uint32_t kPanelTimers = 196, kPanelStates = 208, kPanelSlots = 3;

// Menu modes.
inline constexpr std::uint32_t kModeCategories = 0, kModeCombos = 1, kModeTricks = 2, kModeBuy = 3, kModeWarning = 4;

// Button-state records of the pad.
inline constexpr std::uint32_t kButtonBack = 0, kButtonClear = 1, kButtonAccept = 3, kButtonLog = 4;
inline constexpr std::uint32_t kButtonUp = 10, kButtonDown = 11;

// Sounds.
inline constexpr std::uint32_t kSoundMove = 144, kSoundAccept = 145, kSoundRefused = 146, kSoundCancel = 147;

// Category list ids.
inline constexpr std::int32_t kCategoryDone = 11;
// bind_selected tests this bit of a category mask to decide whether a refused binding is reported
// to the player.
inline constexpr std::uint32_t kSpecialMask = 0x8000;

// Retail assertion texts.
inline constexpr std::uint32_t kAssertRecordIndex = 0x54146C, kAssertKeyMissing = 0x541254;
inline constexpr std::uint32_t kAssertNoMask = 0x5418A8, kAssertSlotId = 0x54188C, kAssertRowKey = 0x55FE10;
inline constexpr std::uint32_t kAssertTrickData = 0x5417FC, kAssertTooManyRows = 0x541860;
inline constexpr std::uint32_t kAssertBadIndex = 0x52531C, kAssertSpecialLeft = 0x5418DC;
inline constexpr std::uint32_t kAssertMode = 0x5345D8, kAssertCategoryId = 0x541874, kAssertDialogLeft = 0x5265B8;
inline constexpr std::uint32_t kAssertNoCombo = 0x5417D4;

}  // namespace plankrun::runtime::frontend::trickscreen
