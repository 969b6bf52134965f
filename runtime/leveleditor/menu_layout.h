#pragma once
// The in-editor menus and the frame drawing: the editor record's menu
// fields, the pad and render globals they touch, the retail label words and
// the scratch words where menus are built.

#include <cstdint>

namespace plankrun::runtime::leveleditor::menu_layout {

// Row values: a caption row, and the choice of a menu backed out of.
inline constexpr std::uint32_t kCaption = 0xFFFFFFFFu;
inline constexpr std::int32_t kBackedOut = -1;
// The delete slot's word that also frees the object's memory.
inline constexpr std::uint32_t kFreeToo = 1;

// --- Editor record ---
inline constexpr std::uint32_t kPreviousMenuState = 0x18C;
inline constexpr std::uint32_t kWrapperBytes = 656, kNameEntryBytes = 884;

// Editor modes.
inline constexpr std::uint32_t kModePieces = 0, kModeGaps = 1, kModeMenus = 2, kModeGapMenus = 3, kModeAdjustGap = 4,
                               kModeNoPad = 5;

// Menu states.
inline constexpr std::uint32_t kNoMenu = 0, kMainMenu = 1, kSaveState = 2, kLoadFileState = 3, kDeleteFileState = 4,
                               kLeaveState = 5, kThemeMenu = 6, kSizeMenu = 7, kSizeQuestion = 8,
                               kLoadBuiltInState = 11, kQuitQuestion = 12, kGapMenu = 13, kGapNameEntry = 14,
                               kGapPoints = 15, kGapKinds = 16, kGapAdjust = 17;

// --- The panel layouts the modes choose ---
inline constexpr std::uint32_t kLayoutEditing = 1, kLayoutMenus = 0, kLayoutAdjust = 2, kLayoutMessage = 3;

// --- Pad 0 ---
inline constexpr std::uint32_t kStartTrigger = 0x56B0D9, kCrossTrigger = 0x56B029, kTriangleTrigger = 0x56AFF9;
inline constexpr std::uint32_t kPadStatus = 0x56B144;

// --- Front end and display globals ---
inline constexpr std::uint32_t kDimLevel = 0x56A924;
inline constexpr std::uint32_t kPlayParkRequest = 0x561CA8, kTwoPlayerRequest = 0x561C70;

// --- Gap records (fields beyond the ends) ---
inline constexpr std::uint32_t kGapNameField = 13, kGapPointsIndex = 40;
inline constexpr std::uint32_t kGapNameBytes = kGapPointsIndex - kGapNameField;  // up to the points word
inline constexpr std::uint32_t kPointsValues = 0x5286BC, kKindValues = 0x5286FC;
inline constexpr std::uint32_t kPointsRows = 16, kKindRows = 4;
inline constexpr std::uint32_t kNoAdjustGapText = 0x52A5FC, kUnknownKindText = 0x52A55C;

// --- Retail texts and formats ---
inline constexpr std::uint32_t kBlankLabel = 0x55FE10;
inline constexpr std::uint32_t kWrapperFontName = 0x5287A4;
inline constexpr std::uint32_t kGapCaptionFormat = 0x52A5A0, kPointsRowFormat = 0x525764, kPointsLineFormat = 0x52A56C;
// Pointer words of the retail label table.
inline constexpr std::uint32_t kMainMenuLabels[9] = {0x52E834, 0x52E838, 0x52E840, 0x52E844, 0x52E848,
                                                     0x52E84C, 0x52E404, 0x52E850, 0x52E854};
inline constexpr std::uint32_t kMainMenuValues[9] = {2, 4, 7, 6, 1, 3, 9, 8, 0};
inline constexpr std::uint32_t kThemeLabels[4] = {0x52E86C, 0x52E870, 0x52E874, 0x52E878};
inline constexpr std::uint32_t kSizeLabels[5] = {0x52E858, 0x52E85C, 0x52E860, 0x52E864, 0x52E868};
inline constexpr std::uint32_t kYesLabel = 0x52E410, kNoLabel = 0x52E414;
inline constexpr std::uint32_t kSizeQuestionLabel = 0x52E884, kQuitQuestionLabel = 0x52E87C;
inline constexpr std::uint32_t kGapMenuLabels[5] = {0x52E890, 0x52E894, 0x52E898, 0x52E89C, 0x52E88C};
inline constexpr std::uint32_t kGapMenuValues[5] = {0, 1, 3, 2, 4};
inline constexpr std::uint32_t kKindLabelWords[4] = {0x52E8A0, 0x52E8A4, 0x52E8A8, 0x52E8AC};
inline constexpr std::uint32_t kNamePromptLabel = 0x52E8B0;
inline constexpr std::uint32_t kPointsTitleLabel = 0x52E8B4, kPointsLineLabel = 0x52E8B8, kKindLineFormat = 0x52E8BC;
inline constexpr std::uint32_t kNoPadLabels[2] = {0x52E8C0, 0x52E8C4};

// --- Scratch words where menus are built ---
inline constexpr std::uint32_t kRowLabels = 0x7FF00D00, kRowValues = 0x7FF00D40, kMaxRows = 16;
inline constexpr std::uint32_t kPointsTexts = 0x7FF00D80, kPointsTextBytes = 16;
inline constexpr std::uint32_t kGapCaption = 0x7FF00F10, kGapCaptionBytes = 48;
inline constexpr std::uint32_t kGapLineText = 0x7FF00EA0, kGapLineBytes = 64;
inline constexpr std::uint32_t kUnknownKindLabel = 0x7FF00F40;

// --- The frame drawing's render globals ---
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4, kOrderingTableStart = 136;
inline constexpr std::uint32_t kRetailView = 0x55F7C8;
inline constexpr std::uint32_t kParkFaceColour = 0x5050B4, kPlainFaceColour = 0xFF7070;
inline constexpr std::uint32_t kObjectListFlag = 0x562108, kFarPlane = 0x563B38, kCursorDepth = 0x5620AC,
                               kCursorDepthBias = 0x51890C;
inline constexpr float kFarPlaneDistance = 2000.0f;
inline constexpr std::uint32_t kGeneratorExtraList = 0x23A0;
inline constexpr std::uint32_t kEditorView = 1024;

}  // namespace plankrun::runtime::leveleditor::menu_layout
