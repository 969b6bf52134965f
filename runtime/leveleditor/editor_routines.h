/*
 * Gives the guest addresses of the retail routines as 32-bit compile-time constants and contains
 * no code of its own. The editor's sources pass one as the first argument of engine, engine_value,
 * engine_out or engine_fill_value, followed by the guest words the routine takes. The namespace is
 * reopened several times but remains one scope, so a name can be defined only once in it. Sources
 * that also open the layout namespace need the names to differ between the two, or their use
 * becomes ambiguous.
 */
#pragma once
// The retail routines the park editor reaches by address.

#include <cstdint>

namespace plankrun::runtime::leveleditor::routines {

// The editor's own natives.
inline constexpr std::uint32_t kCommandNothing = 0x433200, kCommandRun = 0x433210, kDiscard = 0x433220,
                               kUnloadPsx = 0x433250, kSave = 0x433260, kLoadBuffer = 0x433280,
                               kSetParkName = 0x432980;
// The constructor takes the record's address, and the value it returns is the record used from
// then on. The destructor does not release the record, so kDelete follows it. A non-zero low byte
// from kEditorUpdate ends the frame loop.
inline constexpr std::uint32_t kEditorConstruct = 0x4334D0, kEditorDestruct = 0x4338E0, kEditorUpdate = 0x433CB0,
                               kEditorDraw = 0x433A40;
// kUpdateMenu runs before an update looks at the request flags. kRefreshBudget follows the
// rebuilding of a region, except when only the theme changes.
inline constexpr std::uint32_t kUpdateMenu = 0x435830, kRefreshBudget = 0x435F20;
inline constexpr std::uint32_t kUiConstruct = 0x435FA0, kUiUpdate = 0x4369D0, kUiDestruct = 0x436520;
// kPieceChar returns the code of the panel's current piece. It is compared with the word at
// kGapPieceCode to recognise the gap piece, and is handed to kCursorSetModel to give the cursor
// the matching model.
inline constexpr std::uint32_t kChangeCategory = 0x436FA0, kSetLibrary = 0x4371F0, kStepPiece = 0x436DA0,
                               kPieceChar = 0x4371D0, kSetLimits = 0x437220;
// Each update sets the target before kCameraUpdate. kCameraLook fills the look record, and the low
// byte of its result tells whether the cursor's label needs setting again.
inline constexpr std::uint32_t kCameraInit = 0x437270, kCameraNothing = 0x4372C0, kCameraSetTarget = 0x4372D0,
                               kCameraUpdate = 0x437310, kCameraLook = 0x437720;
// Construction and kCursorInit are separate steps because the second needs the generator, which is
// loaded only after the cursor exists.
inline constexpr std::uint32_t kCursorConstruct = 0x4377D0, kCursorDestruct = 0x437860, kCursorInit = 0x4378D0,
                               kCursorSetModel = 0x437950, kCursorMoveTo = 0x437CD0, kCursorAnimate = 0x438410,
                               kCursorSetLabel = 0x439110;

// Park generation.
inline constexpr std::uint32_t kNewZeroed = 0x4436A0, kDelete = 0x4436D0;
// kGenSelectVariant takes a theme and a size, and callers pass all ones for the one they do not
// name. kGenFinalizeRegion has to follow it, since it is given the address of the level slot that
// the next steps read.
inline constexpr std::uint32_t kGenInitialize = 0x4397D0, kGenDestruct = 0x439900, kGenInitStatics = 0x4399A0,
                               kGenSelectVariant = 0x43A280, kGenFinalizeRegion = 0x43D400,
                               kGenBuildNodes = 0x43E980, kGenUnloadOutPsx = 0x43BF80, kGenDimFog = 0x43F6C0,
                               kGenSetFlash = 0x43CE60;
inline constexpr std::uint32_t kParseBuffer = 0x43C050, kSerializeBuffer = 0x43C480;

// Resources.
inline constexpr std::uint32_t kLoadResource = 0x449230, kSyncResource = 0x449660;

// The session's frame and its neighbours.
inline constexpr std::uint32_t kFrameTick = 0x4F7CE0, kFrameClock = 0x4F5FF0, kFrameRate = 0x4DAE00,
                               kFlipClear = 0x4304B0, kPolyBufferEnd = 0x466BE0, kActionStates = 0x489A10,
                               kMenuSound = 0x418150, kRenderCleanup = 0x45F3F0, kStubZeroA = 0x4E8740,
                               kPause = 0x4C9300, kDisplayDraw = 0x430510, kPollHost = 0x466C00,
                               kQuitCombo = 0x452D30;
// The session passes 2 to kControlMode on entering its loop and 1 once it is over. kLoadCursors is
// paired with kFreeCursors in the same way.
inline constexpr std::uint32_t kGoalsScreen = 0x45DB40, kStopFade = 0x4C8F30, kControlMode = 0x4E3F80,
                               kLoadCursors = 0x4DBD90, kFreeCursors = 0x4DBE60;
// Fonts are loaded and unloaded by name, and kFontFind gives the address of a loaded one.
// kFontBaseDestruct is for the copy embedded in the editor record, which is not released
// separately.
inline constexpr std::uint32_t kFontConstruct = 0x449CA0, kFontLoad = 0x44ADA0, kFontFind = 0x44B000,
                               kFontUnload = 0x44B0A0, kFontSetRgb = 0x44AB70, kFontBaseDestruct = 0x44A060;
// kPadClearTriggers takes the address of the pad records. The editor calls it where control passes
// between the park and the menus, so one press does not count on both sides.
inline constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390, kClearSourceLookup = 0x48A420,
                               kOptionsNothing = 0x489490, kImageNothing = 0x457120, kBmpImageConstruct = 0x457420,
                               kStubZeroB = 0x4E8960, kPadClearTriggers = 0x489670;

}  // namespace plankrun::runtime::leveleditor::routines

namespace plankrun::runtime::leveleditor::routines {

inline constexpr std::uint32_t kCameraNextQuarter = 0x4372F0, kCameraView = 0x437580, kCameraDirection = 0x437650;
inline constexpr std::uint32_t kRotationFromAngles = 0x4E80E0, kMatrixConvert = 0x4E85A0, kPlaySound = 0x4AD620;

}  // namespace plankrun::runtime::leveleditor::routines

namespace plankrun::runtime::leveleditor::routines {

inline constexpr std::uint32_t kElementConstruct = 0x437840, kElementDestruct = 0x437850;
inline constexpr std::uint32_t kVectorConstruct = 0x500400, kVectorDestruct = 0x50030C;
inline constexpr std::uint32_t kInitObjectRecord = 0x47FDB0, kDestroyObjectRecord = 0x47FE20;
inline constexpr std::uint32_t kMarkEdges = 0x43F1B0, kSetCellFlags = 0x43F400, kMarkGaps = 0x43F5A0;
inline constexpr std::uint32_t kPiecesLeft = 0x435F60, kAddItem = 0x43CC30, kRemoveTop = 0x43CF20,
                               kRemoveItemsAt = 0x43CE00;

}  // namespace plankrun::runtime::leveleditor::routines

namespace plankrun::runtime::leveleditor::routines {

inline constexpr std::uint32_t kSpareNodes = 0x440170, kZoneRoom = 0x43F710, kPlacePiece = 0x43C770,
                               kTurnedId = 0x444450, kColoursMatch = 0x444510, kSetTransparency = 0x43FDA0,
                               kRenderObjects = 0x45F530, kSinQ12 = 0x4F39B0, kCosQ12 = 0x4F3980,
                               kFlagPieces = 0x438E60;

}  // namespace plankrun::runtime::leveleditor::routines

namespace plankrun::runtime::leveleditor::routines {

// kCursorFindItem answers all ones when there is no item, so 0 is a valid result.
inline constexpr std::uint32_t kCursorRotate = 0x437C30, kCursorStep = 0x437D30, kCursorPlace = 0x438610,
                               kCursorFindItem = 0x438360, kCursorTryAddItem = 0x438C50,
                               kCursorMarkGaps = 0x438320, kCursorRemoveSelected = 0x438CE0,
                               kCursorRemoveItemUnder = 0x438DC0;
// kGenSetFog takes the generator and 1 when a menu covers the park or 0 when the park returns. The
// call with 1 is followed by kDimOverlay.
inline constexpr std::uint32_t kGenSetFog = 0x43F5E0, kGenRefreshItemGaps = 0x43CD90, kDimOverlay = 0x466DE0,
                               kMenuPadPoll = 0x46F550;
inline constexpr std::uint32_t kPlaceItem = 0x435BE0, kRemoveItem = 0x435E50;

}  // namespace plankrun::runtime::leveleditor::routines

namespace plankrun::runtime::leveleditor::routines {

// Piece selection, the budget and the panel.
inline constexpr std::uint32_t kUiLayout = 0x436FD0, kUiDraw = 0x4365E0, kMemGetFree = 0x46F2C0;
inline constexpr std::uint32_t kTextWidth = 0x44A4D0, kTextExtent = 0x44A540, kScreenWidthOf = 0x457820,
                               kPromptConstruct = 0x4A1B40, kTextElementConstruct = 0x4AC840,
                               kFlatRectangle = 0x456600, kFlatRectangleOpaque = 0x456790,
                               kInitTerminator = 0x4E8940;

}  // namespace plankrun::runtime::leveleditor::routines

namespace plankrun::runtime::leveleditor::routines {

// The in-editor menus and the frame drawing.
inline constexpr std::uint32_t kMenuWrapperConstruct = 0x472EF0, kMenuListHighlight = 0x470B20,
                               kNameEntryConstruct = 0x471E30, kNameEntrySetPrompt = 0x472A70,
                               kNameEntrySetName = 0x472930, kNameEntryHandleInput = 0x472CC0,
                               kNameEntryGetName = 0x472920;
inline constexpr std::uint32_t kCardScreenDraw = 0x47ACE0, kParkMenuUpdate = 0x432C10,
                               kBeginRenderView = 0x45E8E0, kCursorDraw = 0x4385B0;

}  // namespace plankrun::runtime::leveleditor::routines
