#pragma once
// The guest words of the front-end loop and of the level launch it runs:
// the screen word and its companions, the shell database, the shell loop
// sound, and the scratch words the screen calls pass.

#include <cstdint>

namespace plankrun::runtime::frontend::loop {

inline constexpr std::uint32_t kScreen = 0x561C78;        // the screen the next pass runs
inline constexpr std::uint32_t kShellMode = 0x561C74;     // game mode chosen in the front end
inline constexpr std::uint32_t kNetworkByte = 0x561C70;   // byte: the main menu's network choice
inline constexpr std::uint32_t kRelaunch = 0x561C98;      // 1: the same launch again
inline constexpr std::uint32_t kActivePlayer = 0x56A888;
inline constexpr std::uint32_t kDatabase = 0x561CB4;      // the shell database object, or 0
inline constexpr std::uint32_t kEditorArgument = 0x561CB8;
inline constexpr std::uint32_t kEditorEntry = 0x56A878;
inline constexpr std::uint32_t kMultiMode = 0x561C6C;
inline constexpr std::uint32_t kQuitRequest = 0x561CBD;   // byte
inline constexpr std::uint32_t kQuitCombination = 0x561CBC;  // byte
inline constexpr std::uint32_t kSavedCharacters = 0x561C88;  // two words
inline constexpr std::uint32_t kGameEndCredits = 0x561CA0;
inline constexpr std::uint32_t kFrontEndActive = 0x56A880;  // 0 while a level runs
inline constexpr std::uint32_t kFirstLevel = 0x56A8A8;      // minus one: the first chosen level
inline constexpr std::uint32_t kPreManager = 0x56B834;
inline constexpr std::uint32_t kParkTest = 0x561CA8;        // byte: park test play, larger display setup
inline constexpr std::uint32_t kEditorMaps = 0x5614BC;      // non-zero: the park editor's maps exist
inline constexpr std::uint32_t kLevelExit = 0x561B9C;       // the level's exit action

// The shell loop sound.
inline constexpr std::uint32_t kSoundLevel = 0x561C84;
inline constexpr std::uint32_t kSoundTarget = 0x561C94;
inline constexpr std::uint32_t kSoundVoice = 0x52CB38;  // -1: none
inline constexpr std::uint32_t kSoundFull = 0x3FFF;
inline constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;

// The park name and its default format.
inline constexpr std::uint32_t kParkName = 0x53D7B4;
inline constexpr std::uint32_t kParkNameFormat = 0x52EB20;  // text word
inline constexpr std::uint32_t kFrontendBank = 0x52CE64;    // text

// Scratch words of the screen calls.
inline constexpr std::uint32_t kResult = 0x7FF00400;    // a screen's answer
inline constexpr std::uint32_t kSecondInput = 0x7FF00404;
inline constexpr std::uint32_t kUnlockFlags = 0x7FF00480;  // four bytes kept across a level
inline constexpr std::uint32_t kArgument = 0x7FF004C0;  // a screen's input, live

// The values of the front-end screen word.
namespace screen_value {
inline constexpr std::uint32_t kMainMenu = 0, kPlayerSelect = 1, kLevelSelect = 2, kDeckShop = 3, kCreateEditor = 4,
                               kParkEditor = 5, kLaunch = 6, kMultiSelect = 9, kCareerSelect = 10,
                               kCreateSelect = 11, kEditorFromSelect = 12, kDeckShopFromEditor = 13,
                               kCreateSave = 14, kStatEdit = 15, kTrickScreen = 16, kOptions = 17, kCredits = 18,
                               kHandicap = 19, kDisplayMenu = 20, kNetLobby = 21, kNetLobbyAgain = 22,
                               kKeyConfiguration = 23;
}  // namespace screen_value

// The names of levels 0 to 9 (retail texts) for the level name buffer; the
// later levels share one text and the custom park takes none.
inline constexpr std::uint32_t kLevelNames[10] = {0x52CC14, 0x52CC0C, 0x52CC08, 0x52CC04, 0x52CBFC,
                                                  0x52CBF8, 0x52CBF0, 0x52CBE4, 0x52CBDC, 0x52CBD4};
inline constexpr std::uint32_t kLaterLevelName = 0x55FE10;

inline constexpr std::uint32_t kBack = 0xFFFFFFFF;  // a screen's answer when the player backed out
inline constexpr std::uint32_t kCustomParkLevel = 13;

// Retail routines called from several of the loop's steps.
inline constexpr std::uint32_t kDbReset = 0x4301B0;          // Db_Reset
inline constexpr std::uint32_t kClearOTag = 0x4302C0;        // HiRes_ClearOTag
inline constexpr std::uint32_t kModeUsesNet = 0x4DE150;      // NetGame_ModeUsesNet
inline constexpr std::uint32_t kFreeCursors = 0x4DBE60;      // Mouse_FreeCursors
inline constexpr std::uint32_t kSelectCharacterChecked = 0x4B18D0;  // SkaterManager_SelectCharacterChecked
inline constexpr std::uint32_t kSelectManagerSlot = 0x4B18A0;       // Skater_SelectManagerSlot
inline constexpr std::uint32_t kOpenFrontendVab = 0x4AD020;  // Audio_OpenFrontendVab
inline constexpr std::uint32_t kStopVoice = 0x4AD9F0;        // SFX_StopVoice
inline constexpr std::uint32_t kPreCreateManager = 0x4A8EE0; // PRE_CreateManager
inline constexpr std::uint32_t kPreLoad = 0x4A90F0;          // PRE_Load
inline constexpr std::uint32_t kPreUnload = 0x4A9330;        // PRE_Unload
inline constexpr std::uint32_t kPreDestroy = 0x4A8F90;       // PRE_DestroyGlobal
inline constexpr std::uint32_t kEditorMapsAlloc = 0x4326A0;  // EditorMaps_Alloc
inline constexpr std::uint32_t kLoadingStart = 0x45D830;     // LoadingScreen_Start
inline constexpr std::uint32_t kEditorNothingA = 0x432840;   // EditorGlobal_NothingA
inline constexpr std::uint32_t kEditorCommand = 0x432860;    // EditorGlobal_Command
inline constexpr std::uint32_t kEditorNothingB = 0x432850;   // EditorGlobal_NothingB
inline constexpr std::uint32_t kResetSkaterInput = 0x4CBF30; // Replay_ResetSkaterInput

// Text limits of the names passed with the calls.
inline constexpr std::uint64_t kNameLimit = 32;
inline constexpr std::uint64_t kFormatLimit = 64;

}  // namespace plankrun::runtime::frontend::loop
