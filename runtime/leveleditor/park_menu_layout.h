#pragma once
// The park menu record, the retail texts and words it passes on, and the
// routines it and the editor's park save and load reach by address.

#include <cstdint>

namespace plankrun::runtime::leveleditor::park_menu {

// --- The park menu record (324 bytes, zero-filled by its allocator) ---
inline constexpr std::uint32_t kRecordBytes = 324;
inline constexpr std::uint32_t kClass = 0x518850, kBaseClass = 0x5184B4;
inline constexpr std::uint32_t kConfirmWidget = 4;
inline constexpr std::uint32_t kQuestionRows = 8;  // four text addresses
inline constexpr std::uint32_t kQuestionText = 24, kQuestionTextBytes = 64;
inline constexpr std::uint32_t kStep = 88, kSource = 92, kResult = 100, kPadNumber = 104, kParkBuffer = 108,
                               kListWidget = 116, kTextBuffer = 120, kRowTexts = 124;
inline constexpr std::uint32_t kRows = 50;

inline constexpr std::uint32_t kSourceBuiltIn = 0, kSourceFiles = 4;
inline constexpr std::uint32_t kStepLoad = 0, kStepPickDelete = 1, kStepConfirm = 2;
inline constexpr std::uint32_t kRunning = 0, kDone = 1, kBackedOut = 2;

// --- The widgets (menu wrappers) ---
inline constexpr std::uint32_t kWidgetPad = 12, kWidgetFlag = 13, kWidgetList = 4;
inline constexpr std::uint32_t kSlotDelete = 0, kSlotStep = 1, kSlotFinished = 2, kSlotChoice = 3;
inline constexpr std::uint32_t kListSlotDraw = 3;

// --- Retail texts and words ---
inline constexpr std::uint32_t kLabelsName = 0x528814;
inline constexpr std::uint32_t kMissingLabel = 0x5252F0;  // an empty text
inline constexpr std::uint32_t kParkFileFormat = 0x5287DC;
inline constexpr std::uint32_t kQuestionFormat = 0x528810;
inline constexpr std::uint32_t kQuestionIds = 0x528714;
inline constexpr std::uint32_t kQuestionRow0 = 0x52E404, kQuestionRow2 = 0x52E410, kQuestionRow3 = 0x52E414;
inline constexpr std::uint32_t kLoadingLog = 0x5287CC, kLoadLog = 0x5287C0, kByNameLog = 0x5287E8;
inline constexpr std::uint32_t kFileNameScratch = 0x7FF00900;
inline constexpr std::uint32_t kRowIds = 0x7FF00A00;
inline constexpr char kByNamePrefix[] = "park";  // the built-in parks' file names: "park%d.prk"

// The largest built-in park a park buffer takes.
inline constexpr std::uint32_t kParkBytes = 7680;

// --- Routines by address ---
inline constexpr std::uint32_t kOpenResource = 0x449030;       // FileIO_OpenResource
inline constexpr std::uint32_t kParkListLoad = 0x4DC3A0;       // NetMenu_ParkListLoad
inline constexpr std::uint32_t kSetCustomLevel = 0x4DE180;     // NetGame_SetCustomLevel
inline constexpr std::uint32_t kLoadCustomLevel = 0x4F6140;    // ZDSTUB_LoadCustomLevel
inline constexpr std::uint32_t kDeleteCustomLevel = 0x4F6400;  // ZDSTUB_DeleteCustomLevel
inline constexpr std::uint32_t kClassDelete = 0x466BB0;        // CClass_OpDelete
inline constexpr std::uint32_t kConstruct = 0x4329D0, kProcess = 0x432C60, kSetMode = 0x433090;

}  // namespace plankrun::runtime::leveleditor::park_menu

namespace plankrun::runtime::leveleditor::park_storage {

// --- Editor record fields of the park save and load (the menu states and
// the editor modes are the in-editor menus') ---
inline constexpr std::uint32_t kLoadedSize = 0x010, kLoadedTheme = 0x014;
inline constexpr std::uint32_t kFileBufferBytes = 7680, kBuiltInBufferBytes = 8192;

// The park's high-score table: 8 entries of initials, a NUL and a score word.
inline constexpr std::uint32_t kHighScores = 0x56A1FC, kHighScoreEntries = 8, kHighScoreBytes = 8;
inline constexpr std::uint32_t kSavedName = 0x7FF00EE0, kSavedNameBytes = 32, kNameTextLimit = 64;

// --- Routines by address ---
inline constexpr std::uint32_t kSetupParkSave = 0x47A480;        // Mmu_SetupParkSaveBuffer
inline constexpr std::uint32_t kUpdateScreen = 0x47AC60;         // Mmu_UpdateScreen
inline constexpr std::uint32_t kFinalizeScreen = 0x47AE10;       // Mmu_FinalizeIngameScreen
inline constexpr std::uint32_t kCopyParkName = 0x47B850;         // Mmu_CopyParkName
inline constexpr std::uint32_t kScreenSaved = 1, kScreenBackedOut = 2;

}  // namespace plankrun::runtime::leveleditor::park_storage
