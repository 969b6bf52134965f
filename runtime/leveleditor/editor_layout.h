#pragma once
// The park editor's guest records and the globals it shares with the front
// end, the render stage and park generation: one place for every offset and
// retail address the editor kit uses.

#include <cstdint>

namespace plankrun::runtime::leveleditor::layout {

// --- Park state and the editor maps ---
inline constexpr std::uint32_t kParkState = 0x5614BC;  // 0 none, 1 new park, 2 in force, 3 loaded buffer waits
inline constexpr std::uint32_t kRowTable = 0x5614CC;   // its first word: the cell grid
inline constexpr std::uint32_t kGapBlock = 0x5614D0;
inline constexpr std::uint32_t kRowTableBytes = 240;
inline constexpr std::uint32_t kCellGridBytes = 14400;
inline constexpr std::uint32_t kGapBlockBytes = 440;
inline constexpr std::uint32_t kMapsHeap = 1;
inline constexpr std::uint32_t kMapsAllocatedText = 0x528754;  // assertion: maps allocated twice
inline constexpr std::uint32_t kMapsFreedText = 0x528790;      // assertion: maps freed twice

// --- Park name ---
inline constexpr std::uint32_t kParkNameText = 0x53D7B4;
inline constexpr std::uint32_t kDefaultNameFlag = 0x561450;   // byte
inline constexpr std::uint32_t kDefaultNameFormat = 0x52EB20;  // word: address of the format
inline constexpr std::uint32_t kNameFormat = 0x5256DC;         // the format of a given name
inline constexpr std::uint32_t kCardParkByte = 0x56ACFB;
inline constexpr std::uint32_t kParkNameLimit = 63;            // characters before the NUL
inline constexpr std::uint32_t kDefaultParkName = 0x52EB24;    // word: address of the default name

// --- Shading of the generated park's objects ---
inline constexpr std::uint32_t kShadeState = 0x561170;  // byte
inline constexpr std::uint32_t kCustomParkFlag = 0x5614C4;  // byte
inline constexpr std::uint32_t kLevelSlots = 0x56D438;  // 68-byte records
inline constexpr std::uint32_t kLevelSlotBytes = 68;
inline constexpr std::uint32_t kModelTableIndex = 0x5611A4;
inline constexpr std::uint32_t kParkObjectCount = 0x5614C0;
inline constexpr std::uint32_t kObjectBytes = 76;
inline constexpr std::uint32_t kObjectModel = 26;  // u16
inline constexpr std::uint32_t kObjectShadeA = 28, kObjectShadeB = 30;
inline constexpr std::uint8_t kShadeOn = 0x81, kShadeOff = 0x7F;

// --- The park's size and theme (park generation's words) ---
inline constexpr std::uint32_t kParkTheme = 0x5614C8;
inline constexpr std::uint32_t kParkSize = 0x5283A0;
inline constexpr std::uint32_t kSizeTable = 0x5283A4;  // 8-byte rows {columns, rows}
inline constexpr std::int32_t kParkSizes = 5;
inline constexpr std::uint32_t kLevelSlotWord = 0x5613B8;
inline constexpr std::uint32_t kParkLevelSlot = 0x5613BC;  // the slot built for play

// --- Park buffers ---
inline constexpr std::uint32_t kGeneratorBytes = 14152;
inline constexpr std::uint32_t kParkBufferBytes = 7680;
inline constexpr std::uint32_t kDiscardGenerator = 0x7FF00920;
inline constexpr std::uint32_t kParsedSize = 0x7FF00930;
inline constexpr std::uint32_t kParsedTheme = 0x7FF00934;

// --- Editor command table ---
inline constexpr std::uint32_t kCommandNothingSlot = 0, kCommandRunSlot = 12, kCommandDiscardSlot = 16,
                               kCommandUnloadSlot = 20, kCommandSaveSlot = 24;

// --- Editor record (476 bytes) ---
inline constexpr std::uint32_t kEditorBytes = 476;
inline constexpr std::uint32_t kEditorClass = 0x518908;
inline constexpr std::uint32_t kThemeRequest = 0x004;
inline constexpr std::uint32_t kSizeRequest = 0x008;
inline constexpr std::uint32_t kRebuildFlag = 0x00C, kClearFlag = 0x00D, kRethemeFlag = 0x00E;
inline constexpr std::uint32_t kParkLoadBlock = 0x018, kParkSaveBlock = 0x01C;
inline constexpr std::uint32_t kSaveRequest = 0x02E;
inline constexpr std::uint32_t kMenuWrapper = 0x030, kNameEntry = 0x034;
inline constexpr std::uint32_t kEditorFont = 0x038;
inline constexpr std::uint32_t kPanelImage = 0x184;
inline constexpr std::uint32_t kMenuState = 0x188;
inline constexpr std::uint32_t kParkMenu = 0x190;
inline constexpr std::uint32_t kEditorMode = 0x194;
inline constexpr std::uint32_t kPendingGap = 0x19C;
inline constexpr std::uint32_t kPanel = 0x1A8;
inline constexpr std::uint32_t kGenerator = 0x1AC;
inline constexpr std::uint32_t kLevelSlotHead = 0x1B0;
inline constexpr std::uint32_t kCamera = 0x1B4;
inline constexpr std::uint32_t kCursor = 0x1B8;
inline constexpr std::uint32_t kViewRecord = 0x1BC;  // seven i16 words
inline constexpr std::uint32_t kStubWord = 0x1D0;
inline constexpr std::uint32_t kLevelSlot = 0x1D4;
inline constexpr std::uint32_t kInputHold = 0x1D8;
inline constexpr std::int32_t kMenuLeave = 5;

inline constexpr std::uint32_t kPanelBytes = 1112, kCameraBytes = 76, kCursorBytes = 5616, kImageBytes = 92;
inline constexpr std::uint32_t kCursorColumn = 0x270, kCursorLevel = 0x274, kCursorRow = 0x278;
inline constexpr std::uint32_t kCursorTargetX = 0x2AC, kCursorTargetZ = 0x2B0;

// Editor font fields.
inline constexpr std::uint32_t kFontAlignX = 4, kFontAlignY = 8, kFontWord12 = 12, kFontWord16 = 16, kFontByte33 = 33,
                               kFontOffsetX = 36, kFontOffsetY = 40, kFontScale = 48;

// --- Session globals ---
inline constexpr std::uint32_t kFrameTickWord = 0x56E31C;
inline constexpr std::uint32_t kFrameStamp = 0x568624;
inline constexpr std::uint32_t kFaceColourOverride = 0x564384;
inline constexpr std::uint32_t kEditorLoadingFlag = 0x561CA9;
inline constexpr std::uint32_t kGapPieceCode = 0x56116C;
inline constexpr std::uint32_t kBudgetExhausted = 0x5611B8;
inline constexpr std::uint32_t kLookRecord = 0x7FF00E80;  // a word, then an i16
inline constexpr std::uint32_t kLookBytes = 6;
inline constexpr std::uint32_t kScreenWidth = 0x29DA394, kScreenHeight = 0x29DA398, kDisplayHeight = 0x527D54;
inline constexpr std::uint32_t kRenderWordA = 0x564368, kRenderWordB = 0x56436A, kRenderView = 0x563A38;
inline constexpr std::uint32_t kRenderViewDefault = 0x533FA8;
inline constexpr std::uint32_t kPadRecords = 0x56AFF8;
inline constexpr std::uint32_t kFontNames[3] = {0x5287A4, 0x5254E0, 0x52544C};
inline constexpr std::uint32_t kFontNameLimit = 32;
inline constexpr std::uint32_t kPanelImageName = 0x52A524;
inline constexpr std::uint32_t kStartText = 0x52A530, kBuiltText = 0x52A4E0, kNoSlotText = 0x52A4F0;
inline constexpr std::uint32_t kMisalignedCopyText = 0x534BD8;

}  // namespace plankrun::runtime::leveleditor::layout

namespace plankrun::runtime::leveleditor::layout {

// --- Camera record (76 bytes) ---
inline constexpr std::uint32_t kCameraPreset = 0x00, kCameraTurnShown = 0x04, kCameraTurnTarget = 0x08,
                               kCameraYaw = 0x0C, kCameraPitch = 0x1C, kCameraTarget = 0x2C, kCameraState = 0x3C,
                               kCameraAdjusting = 0x40, kCameraAdjusted = 0x41, kCameraLookX = 0x44,
                               kCameraLookZ = 0x48;
inline constexpr std::int32_t kCameraSteady = 1, kCameraTurning = 2;
inline constexpr std::uint32_t kCameraPresets = 4;
inline constexpr std::int32_t kQuarterTurn = 1024, kTurnStep = 128;
inline constexpr std::int32_t kPitchMin = 128, kPitchMax = 1024, kAdjustStep = 32;
inline constexpr std::uint32_t kViewMatrix = 0x55F7FC, kViewPosition = 0x55F7CC;
inline constexpr std::uint32_t kViewAngles = 0x7FF00A40, kViewOffset = 0x7FF00A50, kLookMatrix = 0x7FF00A60,
                               kLookPosition = 0x7FF00A80;
inline constexpr std::uint32_t kMatrixBytes = 32, kVectorBytes = 12;
inline constexpr std::uint32_t kAdjustButton = 0x56B0E8, kTurnButton = 0x56B009;
inline constexpr std::uint32_t kLeftHeld = 0x56B078, kRightHeld = 0x56B088, kUpHeld = 0x56B098, kDownHeld = 0x56B0A8;
inline constexpr std::uint32_t kGridColumns = 0x528398, kGridRows = 0x52839C, kCellSize = 0x561488;
inline constexpr std::uint32_t kTurnSound = 151, kSoundVolume = 8192;

}  // namespace plankrun::runtime::leveleditor::layout

namespace plankrun::runtime::leveleditor::layout {

// --- Editor input ---
inline constexpr std::uint32_t kSavedMode = 0x198, kSelectedGap = 0x1A0, kSelectedEnd = 0x1A4;
inline constexpr std::uint32_t kPanelMessage = 0x434;  // the panel's requested message kind
inline constexpr std::int32_t kMenuGaps = 13;
inline constexpr std::uint32_t kModePieces = 0, kModeGaps = 1, kModeGapMenus = 3;
inline constexpr std::uint32_t kHoldFrames = 4;
inline constexpr std::uint32_t kGapIndexWord = 0x7FF00F00;
// Pad 0's button records: held byte, then the trigger byte.
inline constexpr std::uint32_t kTriangle = 0x56AFF8, kCircle = 0x56B018, kCross = 0x56B028, kL1 = 0x56B038,
                               kL2 = 0x56B048, kR1 = 0x56B058, kR2 = 0x56B068, kLeft = 0x56B078,
                               kRight = 0x56B088, kUp = 0x56B098, kDown = 0x56B0A8, kSelect = 0x56B0E8;
inline constexpr std::uint32_t kSoundRotate = 151, kSoundChoose = 144, kSoundPlaced = 234, kSoundRefused = 146,
                               kSoundRemoved = 396, kSoundGapChanged = 287;
inline constexpr std::uint32_t kBadModeText = 0x52A620, kNoGapPieceText = 0x52A574;
// Gap record fields beyond the ends' cells (end 0; end 1 at the next byte).
inline constexpr std::uint32_t kGapSide = 6, kGapExtensionA = 8, kGapExtensionB = 10, kGapState = 12;
inline constexpr std::uint8_t kGapFree = 0x80;

}  // namespace plankrun::runtime::leveleditor::layout
