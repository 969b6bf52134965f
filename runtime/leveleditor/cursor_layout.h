/*
 * Names the byte offsets, sizes, flag bits and absolute addresses through which the editor code
 * reads and writes guest memory, in place of C++ structs. An offset counts from the start of its
 * own record, so numbers from different groups must not be mixed. The cursor record opens with its
 * elements, and each element opens with an object record, so the cursor's address is also that of
 * element 0 and of its object. The sizes and offsets depend on one another and have to change
 * together.
 */
#pragma once
// The placement cursor's record and its elements, and the park generation
// records it reads: the in-model records, the cell map, the stack map and
// the piece objects.

#include <cstdint>

namespace plankrun::runtime::leveleditor::cursor_layout {

// --- Cursor record (5616 bytes) ---
inline constexpr std::uint32_t kElementBytes = 148, kElements = 4;
// The elements fill the first 4 * 148 = 592 = 0x250 bytes, so the cursor's own fields begin here.
inline constexpr std::uint32_t kPiece = 0x250, kRotation = 0x254;
inline constexpr std::uint32_t kAnchorColumn = 0x258, kAnchorLevel = 0x25C, kAnchorRow = 0x260;
inline constexpr std::uint32_t kFootWidth = 0x264, kFootHeight = 0x268, kFootDepth = 0x26C;
inline constexpr std::uint32_t kTargetColumn = 0x270, kTargetLevel = 0x274, kTargetRow = 0x278;
inline constexpr std::uint32_t kModelWidth = 0x27C, kModelHeight = 0x280, kModelDepth = 0x284, kModelTop = 0x288;
inline constexpr std::uint32_t kAngleFrom = 0x28C, kAngleTo = 0x290;
inline constexpr std::uint32_t kCentreXFrom = 0x294, kCentreZFrom = 0x298, kCentreXTo = 0x29C, kCentreZTo = 0x2A0;
inline constexpr std::uint32_t kStep = 0x2A4, kRefresh = 0x2A8;
inline constexpr std::uint32_t kCellXShown = 0x2AC, kCellZShown = 0x2B0, kCellXFrom = 0x2B4, kCellZFrom = 0x2B8,
                               kCellXTo = 0x2BC, kCellZTo = 0x2C0;
inline constexpr std::uint32_t kAngleShown = 0x2CC, kCentreXShown = 0x2D0, kTopY = 0x2D4, kCentreZShown = 0x2D8;
inline constexpr std::uint32_t kGenerator = 0x2DC, kLookXY = 0x2E0, kLookZ = 0x2E4, kInitWord = 0x2E8;
inline constexpr std::uint32_t kIndicatorShown = 0x2EC, kIndicatorBlocks = 0x2F0;
// A row is 8 * 0x4C = 0x260 bytes, and 0x2F0 + 8 * 0x260 = 5616, which is exactly the end of the
// record.
inline constexpr std::uint32_t kBlockRowBytes = 0x260, kBlockBytes = 0x4C, kBlockSide = 8, kBlockCount = 64;
// The step at which a move has arrived. cursor_animate divides by it with a shift of 2, so this
// value and that shift belong together.
inline constexpr std::uint32_t kAtRest = 4;
inline constexpr std::int32_t kTurnBase = 4096, kQuarter = 1024;

// --- Cursor element (148 bytes): a PSX object record, then the element ---
inline constexpr std::uint32_t kObjectFlagsA = 0x04, kObjectFlagsB = 0x06, kObjectAngles = 0x14, kObjectModel = 0x1A,
                               kObjectShadeA = 0x1C, kObjectShadeMid = 0x1D, kObjectShadeB = 0x1E,
                               kObjectSlot = 0x1F, kObjectNext = 0x20, kObjectWord24 = 0x24;
inline constexpr std::uint32_t kObjectWord24Value = 0xFF00;
// Follows the 76-byte object record. Added to the cursor's address it reads element 0, which is
// how the held piece is found.
inline constexpr std::uint32_t kElPiece = 0x4C, kElRotation = 0x50;
inline constexpr std::uint32_t kElBoxColumn = 0x54, kElBoxLevel = 0x58, kElBoxRow = 0x5C, kElBoxWidth = 0x60,
                               kElBoxHeight = 0x64, kElBoxDepth = 0x68;
inline constexpr std::uint32_t kElLocalX = 0x6C, kElLocalLevel = 0x70, kElLocalZ = 0x74;
inline constexpr std::uint32_t kElSizeX = 0x78, kElHeight = 0x7C, kElSizeZ = 0x80, kElTop = 0x84;
inline constexpr std::uint32_t kElWorldX = 0x88, kElWorldY = 0x8C, kElWorldZ = 0x90;
// Marks an element as empty; cursor_animate skips such elements.
inline constexpr std::uint32_t kNoPiece = 0xFFFFFFFFu;

// --- Park generation's records ---
inline constexpr std::uint32_t kInModels = 24, kInModelBytes = 36;
inline constexpr std::uint32_t kInModelFlags = 9, kInModelSizes = 10, kInModelDx = 14, kInModelDz = 18;
inline constexpr std::uint32_t kTwoCell = 0x08, kTall = 0x10, kNoItem = 0x20, kShowsBase = 0x40;
inline constexpr std::uint32_t kGeneratorSlot = 20, kStackMap = 9032;
// The word at kCellMap points to a table of row pointers, and each row is an array of cells.
inline constexpr std::uint32_t kCellMap = 0x5614D4, kGapTable = 0x5614D8;
// The height is the last byte of a cell, while the five level codes are halfwords in bytes 0 to 9.
inline constexpr std::uint32_t kCellBytes = 16, kCellHeight = 15, kStackBytes = 20, kStackSlots = 5;
inline constexpr std::uint32_t kPieceColumn = 5, kPieceLevel = 6, kPieceRow = 7, kPieceInModel = 548,
                               kPieceFlags = 552, kPieceItem = 564;
inline constexpr std::uint32_t kGapBytes = 44, kGaps = 10, kGapKind = 12;
inline constexpr std::uint32_t kLevelHeight = 0x56148C;
inline constexpr std::uint32_t kSupportOne = 0x5614B8, kSupportTwo = 0x5614A0, kSupportFour = 0x561184;
inline constexpr std::uint32_t kBaseBlockModel = 0x5614A8;
inline constexpr std::uint32_t kRemovedLevel = 0x7FF00950;
inline constexpr std::uint32_t kScaleFactor = 0x518910;

// Retail assertion texts.
inline constexpr std::uint32_t kOutsideText = 0x52A750, kRowText = 0x52A730, kNoCellsText = 0x52A7A8,
                               kLargeText = 0x52A7BC;

}  // namespace plankrun::runtime::leveleditor::cursor_layout

namespace plankrun::runtime::leveleditor::cursor_layout {

// The limit is tested with a greater-than, so a count of 5 still lets a piece through and 6 does
// not.
inline constexpr std::uint32_t kCountedPieceCode = 0x5611A8, kCountedPieces = 13976, kCountedLimit = 5;
inline constexpr std::uint32_t kTopLevel = 4;
inline constexpr std::uint32_t kInModelCode = 8, kInModelModel = 4, kPieceRotation = 12;
// The yaw is the second halfword of the angles at 0x14.
inline constexpr std::uint32_t kObjectX = 8, kObjectY = 12, kObjectZ = 16, kObjectYaw = 22;
inline constexpr std::uint32_t kBaseFaceColour = 128;
inline constexpr std::uint32_t kNoPieceText = 0x52A788;

}  // namespace plankrun::runtime::leveleditor::cursor_layout
