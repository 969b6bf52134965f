/*
 * Gives the offsets, addresses and sizes through which the panel code reaches its guest record and
 * the retail tables. Offsets are added to the panel's base address, while table and global
 * addresses are used as they stand. Several positions come as a current value and a target:
 * ui_layout sets the strip's and meter's targets, and ui_draw reads the current values. The loops
 * over widgets and the walks over tables depend on the spacing given here, so a changed offset or
 * record size must be matched by its neighbours.
 */
#pragma once
// The editor panel's guest record (1112 bytes) with the selection words it
// holds, the retail piece and category tables the selection walks, the
// budget tables, and the panel's widgets and texts.

#include <cstdint>

namespace plankrun::runtime::leveleditor::panel_layout {

// --- Panel record: strip, layout and texts ---
inline constexpr std::uint32_t kPanelY = 0x000, kPanelTargetY = 0x004, kPanelHeight = 0x008, kPanelTop = 0x00C,
                               kLayoutMode = 0x010;
// The two texts are adjacent 40-byte buffers: 0x014 + 40 is 0x03C, and the second ends at 0x064,
// where the x words begin. A longer text would run into what follows.
inline constexpr std::uint32_t kCategoryText1 = 0x014, kCategoryText2 = 0x03C;
inline constexpr std::uint32_t kCategoryText1X = 0x064, kCategoryText2X = 0x068, kCategoryText1Y = 0x06C,
                               kCategoryText2Y = 0x070;
inline constexpr std::uint32_t kPieceText1 = 0x074, kPieceText2 = 0x09C;
// Here the x words and y words are not adjacent, unlike those of the category texts: 0x11C and
// 0x120 lie between them.
inline constexpr std::uint32_t kPieceText1X = 0x114, kPieceText2X = 0x118, kPieceText1Y = 0x124,
                               kPieceText2Y = 0x128;
inline constexpr std::uint32_t kStripTextBytes = 40;
inline constexpr std::uint32_t kLeftImage = 0x134, kLeftImageX = 0x138, kRightImage = 0x13C, kRightImageX = 0x140;
// The title word directly follows the seven prompt words, as 0x144 + 4 x 7 is 0x160. Loops that
// run up to and including kPromptCount rely on this to reach the title.
inline constexpr std::uint32_t kPrompts = 0x144, kPromptCount = 7, kTitle = 0x160;

// --- Selection words ---
inline constexpr std::uint32_t kTheme = 0x164, kSize = 0x168, kCategory = 0x16C, kPiece = 0x170,
                               kPieceCount = 0x174, kCategoryCount = 0x178, kFirstPiece = 0x17C,
                               kCategoryPieces = 0x180;

// --- Fonts, meter and message box ---
inline constexpr std::uint32_t kPanelFont = 0x184, kPromptFont = 0x2D0;
// The meter words start where the prompt font ends; each font takes 332 bytes, from 0x184 to 0x2D0
// and from there to 0x41C.
inline constexpr std::uint32_t kMeterX = 0x41C, kMeterTargetX = 0x420, kMeterBlink = 0x424;
inline constexpr std::uint32_t kPieceTotal = 0x428, kZoneTotal = 0x42C;
// kShownItem is the record's last word: 0x454 + 4 is 1112, the record size.
inline constexpr std::uint32_t kShownKind = 0x430, kRequestedKind = 0x434, kMessageWanted = 0x438,
                               kRequestedItem = 0x43C, kMessageState = 0x440, kBoxX = 0x444, kBoxTargetX = 0x448,
                               kMessageWidth = 0x44C, kMessageHeight = 0x450, kShownItem = 0x454;
inline constexpr std::int32_t kMessageShown = 0, kMessageLeaving = 1, kMessageIdle = 2;
// kGapMessage is the kind for which ui_draw adds the second line. kLastMessage repeats the highest
// kind and must follow it if a kind is added.
inline constexpr std::int32_t kGapMessage = 3, kFullMessage = 4, kLastMessage = 4;
// kBoxAway is a position and also a marker: ui_draw compares the box's x with it for equality, so
// a box at rest out of view must be at exactly 520.
inline constexpr std::int32_t kBoxAway = 520, kScreenCentre = 256;

// --- Retail piece and category tables ---
inline constexpr std::uint32_t kPieceRecords = 0x528820, kPieceBytes = 37, kPieceName = 4, kPieceFlags = 36;
// The last byte of a 34-byte category record is at 33, just as a piece record's flags are the last
// of its 37 bytes.
inline constexpr std::uint32_t kCategoryRecords = 0x529E38, kCategoryBytes = 34, kCategoryName = 1,
                               kCategoryLast = 33;
// kTableEnd is looked for in a record's first byte, so no real record may begin with 0xFF.
inline constexpr std::uint8_t kTableEnd = 0xFF, kNotInLargestPark = 0x80;
inline constexpr std::int32_t kLargestPark = 4;
inline constexpr std::uint32_t kPiecePosition = 0x52A6A0, kCategoryPosition = 0x52A6D4, kNameFormat = 0x5256DC;
inline constexpr std::uint32_t kNoSelectableText = 0x52A6B0, kNoCandidateText = 0x52A6E4;

// --- Budget ---
inline constexpr std::uint32_t kPieceBudgets = 0x518854, kZoneTable = 0x518868, kReserveTable = 0x5188B8;
inline constexpr std::uint32_t kLimitsText = 0x52A710;
inline constexpr std::int32_t kZoneWords = 4000, kHeapMargin = 25400, kShortMargin = 20001;
inline constexpr std::uint32_t kBudgetHeap = 1;

// --- Widgets and texts ---
inline constexpr std::uint32_t kFontFile = 0x52A688, kSideBitmap = 0x52A678, kPromptText = 0x5252F0;
inline constexpr std::uint32_t kTitleString = 0x52E8F4, kMessageStrings = 0x52E8F8;
inline constexpr std::uint32_t kMessageLine1 = 0x5613C0, kMessageLine2 = 0x56145C;
inline constexpr std::uint32_t kGapName = 13;  // in a gap record
inline constexpr std::uint32_t kUsedLabel = 0x52A698, kFreeLabel = 0x52A694;
inline constexpr std::uint32_t kImageBytes = 92, kPromptBytes = 176, kTitleBytes = 48;
// The anchors are single neighbouring bytes in an image and must be written as bytes, whereas
// kHomeY is a whole word, at the same offset in prompts and title.
inline constexpr std::uint32_t kImageAnchorX = 10, kImageAnchorY = 11, kHomeY = 12;
inline constexpr std::uint32_t kScreenWidthWord = 0x527D50, kScreenHeightWord = 0x527D54;
inline constexpr std::uint32_t kNameLimit = 32, kTitleLimit = 64, kStripLimit = 256, kLabelLimit = 32,
                               kMessageLimit = 128;

// --- Meter and primitive buffer ---
inline constexpr std::int32_t kMeterTop = 55, kMeterBottom = 214, kMeterSpan = 159, kMeterWidth = 6;
// The node budget is a constant, while the piece and zone totals are read from the panel record.
inline constexpr std::int32_t kNodeTotal = 2240;
inline constexpr std::uint32_t kNextPrimitive = 0x560FD0, kPrimitiveEnd = 0x568628, kDisplayBuffer = 0x560FD4,
                               kTableAllocation = 132;
// The band's 28 bytes hold its colour and code in bytes 4 to 7 and four corners of 4 bytes each
// from byte 8. kMinusOneFloat is the bit pattern of -1.0f, written as a word.
inline constexpr std::uint32_t kBandBytes = 28, kTerminatorBytes = 16, kMinusOneFloat = 0xBF800000;

}  // namespace plankrun::runtime::leveleditor::panel_layout
