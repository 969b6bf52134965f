#pragma once
// The level generator record and the park globals it shares with the park
// editor: the park grid of cell records, the ten park gap records, the
// high-score table, the marker slots and the start records, one place for
// every offset.

#include <cstdint>

namespace plankrun::runtime::levelgen::layout {

// --- Park globals ---
inline constexpr std::uint32_t kGridWidth = 0x528398;   // W
inline constexpr std::uint32_t kGridHeight = 0x52839C;  // H
inline constexpr std::uint32_t kSizeIndex = 0x5283A0;
inline constexpr std::uint32_t kSizeTable = 0x5283A4;   // rows of {W, H}
inline constexpr std::uint32_t kEditorRows = 0x5614CC;  // the editor's grid row table
inline constexpr std::uint32_t kEditorGaps = 0x5614D0;  // the editor's ten gap records
inline constexpr std::uint32_t kGridRows = 0x5614D4;    // the row table park generation uses
inline constexpr std::uint32_t kGapRecords = 0x5614D8;
inline constexpr std::uint32_t kCellSize = 0x561488;
inline constexpr std::uint32_t kHeightStep = 0x56148C;
inline constexpr std::int32_t kCellUnits = 340;
inline constexpr std::int32_t kStepUnits = 170;
inline constexpr std::uint32_t kParkRegion = 0x5613B8;  // index of the park's region record, -1 none
inline constexpr std::uint32_t kHighScores = 0x56A1FC;  // 8 entries of 8 bytes
inline constexpr std::uint32_t kHighScoreEntries = 8;
inline constexpr std::uint32_t kCurrentColourTable = 0x563A58;

// --- Park cell record (16 bytes) ---
inline constexpr std::uint32_t kCellBytes = 16;
inline constexpr std::uint32_t kCellPieces = 0;      // 5 x i16, -1 empty
inline constexpr std::uint32_t kCellRotations = 10;  // 5 bytes
inline constexpr std::uint32_t kCellStack = 15;      // byte: layers in use
inline constexpr std::uint32_t kCellSlots = 5;

// --- Park gap record (44 bytes, ten of them) ---
inline constexpr std::uint32_t kParkGapBytes = 44;
inline constexpr std::uint32_t kParkGaps = 10;
inline constexpr std::uint32_t kParkGapColumn = 0;  // byte per end
inline constexpr std::uint32_t kParkGapLayer = 2;
inline constexpr std::uint32_t kParkGapRow = 4;
inline constexpr std::uint32_t kParkGapFacing = 6;
inline constexpr std::uint32_t kParkGapEdgeA = 8;
inline constexpr std::uint32_t kParkGapEdgeB = 10;
inline constexpr std::uint32_t kParkGapState = 12;  // 128 free, 129 end 0 placed
inline constexpr std::uint32_t kParkGapName = 13;   // 27 bytes
inline constexpr std::uint32_t kParkGapValue = 40;
inline constexpr std::uint32_t kGapFree = 128;
inline constexpr std::uint32_t kGapHalfPlaced = 129;

// --- Map cells ---
inline constexpr std::uint32_t kMapCellBytes = 20;  // five piece object words

// --- Level generator record (14152 bytes) ---
inline constexpr std::uint32_t kRecordBytes = 14152;
inline constexpr std::uint32_t kFloorTable = 0;
inline constexpr std::uint32_t kSourceName = 4;          // 16 bytes
inline constexpr std::uint32_t kSourceRegion = 20;       // -1 not loaded
inline constexpr std::uint32_t kInputModels = 24;        // 250 x 36 bytes
inline constexpr std::uint32_t kInputModelSlots = 250;
inline constexpr std::uint32_t kInputModelCount = 9024;
inline constexpr std::uint32_t kPieceList = 9028;        // linked through piece object +560
inline constexpr std::uint32_t kPieceMap = 9032;
inline constexpr std::uint32_t kFloorList = 9036;
inline constexpr std::uint32_t kFloorMap = 9040;
inline constexpr std::uint32_t kLevelObjectCount = 9044;
inline constexpr std::uint32_t kPieceObjectCount = 9048;
inline constexpr std::uint32_t kLightsName = 9052;       // 16 bytes
inline constexpr std::uint32_t kLightsRegion = 9068;
inline constexpr std::uint32_t kWorldName = 9072;        // 16 bytes
inline constexpr std::uint32_t kWorldRegion = 9088;
inline constexpr std::uint32_t kWorldObjectCount = 9092;
inline constexpr std::uint32_t kGapList = 9096;          // linked through gap member +12
inline constexpr std::uint32_t kGapMemberCount = 9100;
inline constexpr std::uint32_t kHalfPlacedGap = 9104;
inline constexpr std::uint32_t kFlashSwitch = 9108;      // byte
inline constexpr std::uint32_t kFlashLevel = 9112;
inline constexpr std::uint32_t kFlashStep = 9116;
inline constexpr std::uint32_t kFirstGapObject = 9120;
inline constexpr std::uint32_t kStartList = 9124;        // linked through start record +8
inline constexpr std::uint32_t kStartCount = 9128;
inline constexpr std::uint32_t kUnusedWord = 9132;       // 800, read by nothing
inline constexpr std::uint32_t kZoneWordA = 9136, kZoneWordB = 9140;
inline constexpr std::uint32_t kPolygons = 9144;         // GenPolyList first word
inline constexpr std::uint32_t kTriggerWord = 9156;
inline constexpr std::uint32_t kClearedWord = 9160;
inline constexpr std::uint32_t kUsedMarkerSlots = 13976;
inline constexpr std::uint32_t kMarkerSlots = 13980;     // 8 x 20 bytes
inline constexpr std::uint32_t kMarkerSlotBytes = 20;
inline constexpr std::uint32_t kMarkerSlotCount = 8;
inline constexpr std::uint32_t kFogStart = 14140;
inline constexpr std::uint32_t kFogRange = 14144;
inline constexpr std::uint32_t kPlayBuild = 14148;       // byte

// Marker slot fields.
inline constexpr std::uint32_t kMarkerUsed = 0;  // byte
inline constexpr std::uint32_t kMarkerColumn = 4, kMarkerRow = 8, kMarkerLayer = 12, kMarkerDirection = 16;

// Start record (28 bytes).
inline constexpr std::uint32_t kStartBytes = 28;
inline constexpr std::uint32_t kStartX = 0, kStartZ = 4, kStartNext = 8;

// The links of the record's lists.
inline constexpr std::uint32_t kPieceObjectNext = 560;
inline constexpr std::uint32_t kPieceObjectGap = 564;
inline constexpr std::uint32_t kGapMemberPiece = 4;
inline constexpr std::uint32_t kGapMemberNext = 12;

// --- PSX region records ---
inline constexpr std::uint32_t kRegionRecords = 0x56D428;
inline constexpr std::uint32_t kRegionRecordBytes = 68;
inline constexpr std::uint32_t kRegionRecordCount = 20;
inline constexpr std::uint32_t kRegionColourTable = 40;

// --- Retail routines reached by address ---
inline constexpr std::uint32_t kClearNamedRegion = 0x4B3270;  // PSX_ClearNamedRegion
inline constexpr std::uint32_t kClearRegion = 0x4B32F0;       // PSX_ClearRegion
inline constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390;
inline constexpr std::uint32_t kPsxNothing = 0x4B2440;        // PSX_NothingA
inline constexpr std::uint32_t kClearSourceLookup = 0x48A420; // Palette_ClearSourceLookup
inline constexpr std::uint32_t kOptionsNothing = 0x489490;    // Options_NothingH

}  // namespace plankrun::runtime::levelgen::layout

namespace plankrun::runtime::levelgen::layout {

// --- Park editing ---
inline constexpr std::uint32_t kUniqueMarkerPieces = 0x5613B0;  // two words: the unique marker piece ids
inline constexpr std::uint32_t kRepeatMarkerPiece = 0x5611A8;   // the repeatable marker piece id
inline constexpr std::uint32_t kUniqueMarkers = 2;              // slots 0 and 1; slots 2..7 repeat
inline constexpr std::uint32_t kRepeatMarkerSlots = kMarkerSlotCount - kUniqueMarkers;
inline constexpr std::uint32_t kCompletedGapState = 0x5286FC;   // byte the editor sets
inline constexpr std::uint32_t kPieceMapLayers = 5;
inline constexpr std::uint32_t kGapRecordNumber = 28;           // gap member's gap number
inline constexpr std::uint32_t kFlashOnLevel = 128;
inline constexpr std::int32_t kFlashStepSize = 16;
inline constexpr std::int32_t kFlashTop = 127;

}  // namespace plankrun::runtime::levelgen::layout

namespace plankrun::runtime::levelgen::layout {

// --- Gap members, starts and display flags ---
inline constexpr std::uint32_t kStartPiece = 0x5611AC;      // the start piece id
inline constexpr std::uint32_t kRegionImage = 24;           // region record: the level's PSX image
inline constexpr std::uint32_t kImageModels = 16;           // image + 16 + 36 x objects: the model table
inline constexpr std::uint32_t kImageObjectBytes = 36;
inline constexpr std::uint32_t kGapMemberBytes = 88;
inline constexpr std::uint32_t kGapMemberFirstEnd = 0;      // byte: 1 for end 0
inline constexpr std::uint32_t kGapMemberOther = 8;
inline constexpr std::uint32_t kDisplayHidden = 0x20, kDisplayFloor = 0x02;

}  // namespace plankrun::runtime::levelgen::layout

namespace plankrun::runtime::levelgen::layout {

// --- Region finalisation ---
inline constexpr std::uint32_t kFaceTotal = 0x561198;         // faces the park keeps
inline constexpr std::uint32_t kObjectTotal = 0x5611A4;       // N
inline constexpr std::uint32_t kOutputModelTotal = 0x5614C0;  // piece and floor objects
inline constexpr std::uint32_t kColourTableBytes = 1024;
inline constexpr std::uint32_t kGreyStep = 0x10101;           // byte i in the three low bytes
inline constexpr std::uint32_t kParkImageVersion = 0x20004;
inline constexpr std::uint32_t kChunkEnd = 0xFFFFFFFFu;
inline constexpr std::uint32_t kMaterialUses = 16;            // scene material: u16 use count
inline constexpr std::uint32_t kMaterialUncounted = 0xFFFF;

// Park image: +4 first chunk, +8 N, then N object definitions of 36 bytes,
// the model count, the model table and the model data.
inline constexpr std::uint32_t kImageVersion = 0, kImageFirstChunk = 4, kImageObjectCount = 8;
inline constexpr std::uint32_t kImageDefinitions = 12;
inline constexpr std::uint32_t kImageFixedBytes = 24;  // header, model count, end tag, material count

// PSX object record (76 bytes), as park generation fills it.
inline constexpr std::uint32_t kObjectRecordBytes = 76;
inline constexpr std::uint32_t kObjectRecordClass = 0x519388;
inline constexpr std::uint32_t kPsxRecordFlags = 4, kPsxRecordHalf6 = 6;       // i16
inline constexpr std::uint32_t kPsxRecordX = 8, kPsxRecordY = 12, kPsxRecordZ = 16;  // i32, 20.12
inline constexpr std::uint32_t kPsxRecordAngles = 20;                          // three i16
inline constexpr std::uint32_t kPsxRecordIndex = 26;                           // i16 object index
inline constexpr std::uint32_t kPsxRecordByte28 = 28, kPsxRecordByte29 = 29, kPsxRecordByte30 = 30;
inline constexpr std::uint32_t kPsxRecordRegion = 31;  // byte
inline constexpr std::uint32_t kPsxRecordNext = 32;
inline constexpr std::uint32_t kPsxRecordColour = 36;
inline constexpr std::uint32_t kPsxRecordCopied = 4;   // a world record is copied from here to its end

// Start record and gap member fields the object records fill.
inline constexpr std::uint32_t kStartModelNumber = 12;  // its object index + 1
inline constexpr std::uint32_t kGapMemberRecord = 20;
inline constexpr std::uint32_t kGapMemberModelNumber = 24;

inline constexpr std::uint32_t kZonePacketHeader = 8;           // the blockmap follows it

}  // namespace plankrun::runtime::levelgen::layout

namespace plankrun::runtime::levelgen::layout {

// --- Floor table and piece objects ---
// The floor block piece ids of each layer (five words, low 16 bits used).
inline constexpr std::uint32_t kFloorSingles = 0x5614A8;  // one cell
inline constexpr std::uint32_t kFloorPairs = 0x561490;    // two cells along the row
inline constexpr std::uint32_t kFloorSquares = 0x561174;  // two by two cells
inline constexpr std::uint32_t kMaxNeighbours = 128;

}  // namespace plankrun::runtime::levelgen::layout

namespace plankrun::runtime::levelgen::layout {

// --- Zone grid and zone packet ---
inline constexpr std::uint32_t kZonePacketSize = kZoneWordA;  // u32: the last packet's size
inline constexpr std::uint32_t kZoneRowTable = kZoneWordB;    // u32: the zone grid's row table
inline constexpr std::uint32_t kZoneCells = 20;               // cells across and down
inline constexpr std::uint32_t kZoneCellBytes = 462;          // count byte, spare byte, 230 x u16
inline constexpr std::uint32_t kZoneCellRoom = 230;
inline constexpr std::uint32_t kZoneRowBytes = kZoneCells * kZoneCellBytes;  // 9240
inline constexpr std::uint32_t kZoneRowTableBytes = 4 * kZoneCells;          // 80
inline constexpr std::uint32_t kZoneGridBytes = kZoneCells * kZoneRowBytes;   // 184800
inline constexpr std::uint32_t kZoneChunkTag = 10;
inline constexpr std::uint32_t kZoneHeaderBytes = 28;         // tag, length, bounds, cell counts
inline constexpr std::uint32_t kZoneCellRecordBytes = 16;     // two words, count, the 0 word
inline constexpr std::uint32_t kZoneEmptyPacket = kZoneHeaderBytes + kZoneCells * kZoneCells * kZoneCellRecordBytes;  // 6428

// The world region's objects and models.
inline constexpr std::uint32_t kRegionObjects = 16;     // region record: its 76-byte object records

}  // namespace plankrun::runtime::levelgen::layout

namespace plankrun::runtime::levelgen::layout {

// --- Variants, piece models, rails and fog ---
inline constexpr std::uint32_t kLevelName = 0x6A0548;        // "Ed" + theme + 1
inline constexpr std::uint32_t kModelFileName = 0x7FF00840;  // "SkEd" + theme + 1
inline constexpr std::uint32_t kTriggerFileName = 0x7FF00800;
inline constexpr std::uint32_t kNodePosition = 0x7FF00880;   // three Q12 words of the position decode
inline constexpr std::uint32_t kRecordNameBytes = 16;        // the record's region name fields
inline constexpr std::uint32_t kNameLimit = 256;
inline constexpr std::uint32_t kTheme = 0x5614C8;
inline constexpr std::uint32_t kPaletteCreation = 0x56B700;  // byte: 1 while a play build loads its models
inline constexpr std::uint32_t kObjectPosition = 8;          // three Q12 words
inline constexpr std::uint32_t kTableDefinitions = 8;        // model table: count, then 36-byte definitions
inline constexpr std::uint32_t kTableLimit = 250;            // definitions and models a park theme may have

// The park sky table (16 bytes per theme) and the park fog table (24 bytes
// per size index: three starts, then three ranges).
inline constexpr std::uint32_t kSkyTable = 0x52A4A0;
inline constexpr std::uint32_t kSkyRowBytes = 16;
inline constexpr std::uint32_t kSkyDisplayColour = 0, kSkyColourWord = 8;  // + 4 in the editor
inline constexpr std::uint32_t kFogTable = 0x52A428;
inline constexpr std::uint32_t kFogRowBytes = 24;
inline constexpr std::uint32_t kFogRanges = 12;
inline constexpr std::uint32_t kEditorFogColumn = 2;
inline constexpr std::uint32_t kDisplayColour = 0x563A60;
inline constexpr std::uint32_t kSkyColour = 0x56114C;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kFogChannel = 10;
inline constexpr std::uint32_t kNextPrimitive = 0x560FD0;
inline constexpr std::uint32_t kPrimitiveEnd = 0x568628;
inline constexpr std::uint32_t kPrimitiveMargin = 64;
inline constexpr std::int32_t kFaceBudget = 4000;

// --- Trigger globals and the trigger image ---
inline constexpr std::uint32_t kTrgBlock = 0x56E20C;
inline constexpr std::uint32_t kTrgNodeTable = 0x56E210;
inline constexpr std::uint32_t kTrgNodeCount = 0x56E214;
inline constexpr std::uint32_t kTrgWordA = 0x56E1B4, kTrgWordB = 0x56E208;
inline constexpr std::uint32_t kSelectedRestart = 0x5477EC;
inline constexpr std::uint32_t kTrgMagic = 0x4752545F;  // "_TRG"
inline constexpr std::uint32_t kTrgVersion = 2;
inline constexpr std::uint32_t kTrgHeaderBytes = 12;
inline constexpr std::uint32_t kTrgRailNodeType = 12;   // the node type whose key names a piece model

// Park gap definitions: 44 bytes per park gap; the gap value table.
inline constexpr std::uint32_t kGapDefinitions = 0x5283D0;
inline constexpr std::uint32_t kGapDefinitionBytes = 44;
inline constexpr std::uint32_t kGapDefinitionState = 0, kGapDefinitionValue = 6, kGapDefinitionName = 8;
inline constexpr std::uint32_t kGapValues = 0x5286BC;
inline constexpr std::uint32_t kGapKeyBase = 2700;

// The two pieces a default start stands on top of.
inline constexpr std::uint32_t kTopStartPieceA = 0x5614A4, kTopStartPieceB = 0x561158;

}  // namespace plankrun::runtime::levelgen::layout
