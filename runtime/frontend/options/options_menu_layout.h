#pragma once
// The guest layout of the options menu (2560 bytes): a window with two
// private fonts, four menu lists and their item tables, two style blocks,
// sprites, four button prompts, the permanent cheats page, the 3-D preview
// set-up and one slot per page object; and the page ids of its pages.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::frontend::options_menu {

inline constexpr std::uint32_t kSize = 2560;
inline constexpr std::uint32_t kVtable = 0x5193C4;

inline constexpr std::uint32_t kCurrentX = 32, kCurrentY = 36;  // of the window part
inline constexpr std::uint32_t kBackground = 172;
inline constexpr std::uint32_t kSmallSprite = 176;  // 64 x 64, on the gaps and scores pages
inline constexpr std::uint32_t kFont1 = 180, kFont2 = 512;
inline constexpr std::uint32_t kMainList = 844, kDisplayList = 848, kMoviesList = 852, kSavedList = 856;
inline constexpr std::uint32_t kPropertiesA = 860, kPropertiesB = 864;
// The item tables of the four lists, 96 words each, in list order.
inline constexpr std::uint32_t kItemTables[] = {868, 1252, 1636, 2020};
inline constexpr std::uint32_t kLists[] = {kMainList, kDisplayList, kMoviesList, kSavedList};
inline constexpr std::uint32_t kTableSlots = 96;
inline constexpr std::uint32_t kUpArrow = 2404, kDownArrow = 2408;
inline constexpr std::uint32_t kPage = 2412, kRequestedPage = 2416;
inline constexpr std::uint32_t kStepper6 = 2420, kStepper7 = 2424;
inline constexpr std::uint32_t kGapsSlot = 2428, kScoresSlot = 2432, kMovieListSlot = 2436, kSoundSlot = 2440,
                               kCardSlot = 2444, kReplaySlot = 2448, kControlsSlot = 2452;
inline constexpr std::uint32_t kView1 = 2456, kView2 = 2460, kView3 = 2464;
inline constexpr std::uint32_t kCheatsPage = 2468;
inline constexpr std::uint32_t kPrompts[] = {2472, 2476, 2480, 2484};
inline constexpr std::uint32_t kViewRecord = 2488;
inline constexpr std::uint32_t kLight = 2508;

// The value word of a stepper row (1 or 2).
inline constexpr std::uint32_t kStepperValue = 16;
// The hidden word and the home y of a screen element.
inline constexpr std::uint32_t kHidden = 20, kHomeY = 12;

// Page ids.
namespace page {
inline constexpr std::uint32_t kMain = 20, kCheats = 21, kDisplay = 22, kMovies = 23, kGaps = 24, kScores = 25,
                               kMovieList = 26, kSound = 27, kSaved = 28, kCard = 29, kReplay = 30, kControls = 31;
}  // namespace page

// Request words and bytes that outlive a visit.
inline constexpr std::uint32_t kKeyConfigRequest = 0x5601CC;  // byte
inline constexpr std::uint32_t kDisplayRequest = 0x5601CD;    // byte
inline constexpr std::uint32_t kCreditsRequest = 0x561CDC;
inline constexpr std::uint32_t kCardReturn = 0x561CE0;
inline constexpr std::uint32_t kFrontExit = 0x561CBD;  // byte
inline constexpr std::uint32_t kDisplayOptions[] = {0x55FCC0, 0x55FCC4};

// Retail routines the options screen calls by address.
inline constexpr std::uint32_t kPadClearTriggers = 0x489670;
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
inline constexpr std::uint32_t kCheatsRefresh = 0x489240, kCheatsStore = 0x4892A0;

// Edge bytes (the trigger byte of a button record) of the two pads.
inline constexpr std::uint32_t kConfirmEdges[] = {0x56B029, 0x56B195};
inline constexpr std::uint32_t kBackEdges[] = {0x56AFF9, 0x56B165};
inline constexpr std::uint32_t kLeftEdges[] = {0x56B079, 0x56B1E5};
inline constexpr std::uint32_t kRightEdges[] = {0x56B089, 0x56B1F5};

// An edge of either pad; the edge cleared on both.
inline bool either(const flat_memory::RetailMemory& memory, const std::uint32_t (&edges)[2]) {
  return core::views::global_byte(memory, edges[0]) != 0 || core::views::global_byte(memory, edges[1]) != 0;
}
inline void clear_both(flat_memory::RetailMemory& memory, const std::uint32_t (&edges)[2]) {
  core::views::set_global_byte(memory, edges[0], 0);
  core::views::set_global_byte(memory, edges[1], 0);
}

// Front-end sounds.
inline constexpr std::uint32_t kSoundConfirm = 145, kSoundRefused = 146, kSoundBack = 147, kSoundNavigate = 287;

}  // namespace plankrun::runtime::frontend::options_menu
