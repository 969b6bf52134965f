#pragma once
// The create-a-skater editor's screen object (996 bytes) and the guest words
// its run, pages and preview share.

#include <cstdint>

namespace plankrun::runtime::frontend::createeditor {

inline constexpr std::uint32_t kScreenSize = 996, kVtable = 0x5187A8;
inline constexpr std::uint32_t kBackground = 172, kNameFont = 176, kPromptFont = 508;
inline constexpr std::uint32_t kPrompts = 840, kPromptCount = 6;  // six prompt windows, 4 apart
inline constexpr std::uint32_t kSkater = 864, kPreview = 868, kAnimation = 872, kPage = 876, kSinglePage = 880;
inline constexpr std::uint32_t kView = 884, kLight = 904, kSpoolerBusy = 956, kSpoolerWasBusy = 960;
inline constexpr std::uint32_t kStatPage = 964, kNameText = 968, kTitle = 972, kPersonalPage = 976,
                               kTrickMenu = 980, kAppearancePage = 984, kBodyApplied = 988, kStatSetApplied = 992;

// The pages, in the order the editor walks them.
inline constexpr std::uint32_t kPersonal = 0, kAppearance = 1, kStats = 2, kTricks = 3;

// Guest words.
inline constexpr std::uint32_t kEditedSlot = 0x56A888;      // the player slot being edited
inline constexpr std::uint32_t kSinglePageWord = 0x56A878;  // set by the front end before the call

// The appearance page's list and texture words the preview reads.
inline constexpr std::uint32_t kAppearanceList = 208;
inline constexpr std::uint32_t kAppearanceVariant = 176, kAppearanceGroup0 = 180, kAppearanceGroup1 = 188,
                               kAppearanceGroup4 = 196, kAppearanceGroup5 = 200, kAppearanceGroup6 = 204;

// Retail routines the editor and its pages are reached through.
inline constexpr std::uint32_t kPersonalPoll = 0x4293B0, kAppearancePoll = 0x42A9B0, kStatPoll = 0x4B6180,
                               kTrickUpdate = 0x4C3D30;
inline constexpr std::uint32_t kPersonalHighlightFirst = 0x429CD0, kStatHighlightFirst = 0x4B6BF0,
                               kTrickHighlightFirst = 0x4C29D0, kPersonalIsTyping = 0x429CE0;
inline constexpr std::uint32_t kAppearanceRefresh = 0x42B4D0, kAppearanceReadColours = 0x42B880,
                               kAppearanceLoadPreset = 0x42BA00, kAppearanceCamera = 0x42AE30,
                               kAppearanceConstruct = 0x429E00;
inline constexpr std::uint32_t kStatResetSliders = 0x4B6C00, kTrickConstruct = 0x4C0430;
inline constexpr std::uint32_t kApplyBodyScale = 0x422E30, kAssignPartOrder = 0x421460,
                               kResetTextureNames = 0x421410;
inline constexpr std::uint32_t kSpoolTextures = 0x422B10;  // non-zero when the texture spooler is idle
inline constexpr std::uint32_t kResetSpool = 0x423BD0;

}  // namespace plankrun::runtime::frontend::createeditor
