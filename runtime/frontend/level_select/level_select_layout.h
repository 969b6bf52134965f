#pragma once
// The retail layouts and guest words of the level select screen: its screen
// object, the level table the screen and its widgets read, and the pads'
// trigger bytes.

#include <cstdint>

namespace plankrun::runtime::frontend::levelselect {

// The level select object, 1576 bytes over the Window part.
inline constexpr std::uint32_t kObjectVtable = 0x518A90;
inline constexpr std::uint32_t kObjectSize = 1576;
inline constexpr std::uint32_t kBanner1 = 172, kBanner2 = 176;
inline constexpr std::uint32_t kBannerHomeX = 180;
inline constexpr std::uint32_t kPrompts = 184;  // five prompt windows, 4 bytes apart
inline constexpr std::uint32_t kPromptCount = 5;
inline constexpr std::uint32_t kPrompt1 = 184, kPrompt4 = 196, kPrompt5 = 200;
inline constexpr std::uint32_t kLevelNameWidget = 204;
inline constexpr std::uint32_t kGlobe = 208;
inline constexpr std::uint32_t kVideoWindow = 212;
inline constexpr std::uint32_t kLevelPicture = 216;
inline constexpr std::uint32_t kModeMenu = 220;
inline constexpr std::uint32_t kGoalPrompt = 224;
inline constexpr std::uint32_t kBackground = 228;
inline constexpr std::uint32_t kFontA = 232, kFontB = 564, kFontC = 896, kFontD = 1228;
inline constexpr std::uint32_t kState = 1560;  // 0 browsing, 1 mode menu, 2 park menu
inline constexpr std::uint32_t kParkMenu = 1564;
inline constexpr std::uint32_t kDone = 1568;    // byte
inline constexpr std::uint32_t kResult = 1572;  // i32

inline constexpr std::int32_t kBrowsing = 0, kModeMenuState = 1, kParkMenuState = 2;

// Results.
inline constexpr std::int32_t kBack = -1;
inline constexpr std::int32_t kGoalsScreen = 555;  // never leaves the screen
inline constexpr std::int32_t kCustomPark = 13;
inline constexpr std::int32_t kLastLevel = 13;

// The result slot of the screen and the mode menu's pad slot, in the
// natives' scratch window.
inline constexpr std::uint32_t kResultSlot = 0x7FF004F8;
inline constexpr std::uint32_t kPadSlot = 0x7FF004F0;

// The level table: a 428-byte record per level.
inline constexpr std::uint32_t kLevelRecordSize = 428;
inline constexpr std::uint32_t kLevelNames = 0x53C1F8;      // the name, a C string
inline constexpr std::uint32_t kLevelTexts = 0x53C238;      // the address of the second text
inline constexpr std::uint32_t kLevelCompetition = 0x53C240; // byte: a competition level
inline constexpr std::uint32_t kLevelTurns = 0x53C268;      // i32: the globe's turn to the level
inline constexpr std::uint32_t kLevelMarkers = 0x53C26C;    // i32: the marker height, -1 none

inline constexpr std::uint32_t level_field(std::uint32_t field, std::int32_t level) {
  return field + kLevelRecordSize * static_cast<std::uint32_t>(level);
}

// Guest words.
inline constexpr std::uint32_t kShownLevel = 0x561CE4;
inline constexpr std::uint32_t kFrontMode = 0x561C74;  // 1 career
inline constexpr std::uint32_t kCareerMode = 1;
inline constexpr std::uint32_t kTwoPlayers = 0x561C70; // byte
inline constexpr std::uint32_t kSpooler = 0x56DB4C;    // the player spooler's address
inline constexpr std::uint32_t kScreenHeight = 0x527D54;

// The pads' trigger bytes.
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
inline constexpr std::uint32_t kAccept1 = 0x56B029, kAccept2 = 0x56B195;  // Cross
inline constexpr std::uint32_t kStart1 = 0x56B0D9, kStart2 = 0x56B245;
inline constexpr std::uint32_t kBack1 = 0x56AFF9, kBack2 = 0x56B165;      // Triangle
inline constexpr std::uint32_t kPrevious1 = 0x56B079, kPrevious2 = 0x56B1E5;
inline constexpr std::uint32_t kNext1 = 0x56B089, kNext2 = 0x56B1F5;
inline constexpr std::uint32_t kGoals1 = 0x56B019;  // the first pad only

// Routines of other kits by retail address.
inline constexpr std::uint32_t kClearTriggers = 0x489670;  // Pad_ClearTriggers
inline constexpr std::uint32_t kLevelAvailable = 0x45B8A0; // VideoWindow_LevelAvailable
inline constexpr std::uint32_t kVideoSetNext = 0x45B890;   // VideoWindow_SetNext

// The screen's own widgets, by retail address.
inline constexpr std::uint32_t kBannerConstruct = 0x459DB0;
inline constexpr std::uint32_t kGlobeConstruct = 0x45A1B0, kGlobeSetLevel = 0x45A6B0;
inline constexpr std::uint32_t kNameConstruct = 0x45A6E0, kNameSetLevel = 0x45A9A0, kNameRefresh = 0x45AB50;
inline constexpr std::uint32_t kMenuConstruct = 0x45ABC0, kMenuResult = 0x45B080;

// Sounds.
inline constexpr std::uint32_t kSoundStep = 234, kSoundAccept = 145, kSoundRefused = 146, kSoundBack = 147;

}  // namespace plankrun::runtime::frontend::levelselect
