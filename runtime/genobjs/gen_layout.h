#pragma once
// The guest records and globals of the generated-objects kit, one place for
// every offset: the piece tables, polygon points, polygons and polygon lists,
// model data and its faces, input models and model infos with their pool,
// piece objects and output nodes with their pool, the park lights and shading
// tables, gap members and the start record fields the markers use.

#include <cstdint>

namespace plankrun::runtime::genobjs::layout {

// --- Piece tables (retail data) ---
inline constexpr std::uint32_t kPieceRecords = 0x528820;  // rows of 37 bytes
inline constexpr std::uint32_t kPieceRecordBytes = 37;
inline constexpr std::uint32_t kPieceName = 4;    // 32-byte text
inline constexpr std::uint32_t kPieceKind = 36;   // kind bits
inline constexpr std::uint32_t kPieceList = 0x52A0C0;  // base ids; 255 empty, 254 end
inline constexpr std::uint32_t kTurnTable = 0x529E18;  // rows of 5 bytes
inline constexpr std::uint32_t kTurnRowBytes = 5;
inline constexpr std::uint32_t kCategories = 0x529E38;  // rows of 34 bytes
inline constexpr std::uint32_t kCategoryRowBytes = 34;
inline constexpr std::uint32_t kCategorySelected = 33;
inline constexpr std::uint32_t kTableEnd = 255;      // ends a column, the turn and category tables
inline constexpr std::uint32_t kListEmpty = 255;     // an empty piece list position
inline constexpr std::uint32_t kListEnd = 254;       // ends the piece list

// Piece kind bits.
inline constexpr std::uint32_t kKindNoFaces = 0x01;    // no model infos for the input model
inline constexpr std::uint32_t kKindFullHeight = 0x10; // keeps its height in steps

// --- Theme and park globals ---
inline constexpr std::uint32_t kTheme = 0x5614C8;
inline constexpr std::uint32_t kThemePieceCount = 0x56118C;
inline constexpr std::uint32_t kCurrentShade = 0x561170;  // byte
inline constexpr std::uint32_t kGridWidth = 0x528398;     // W
inline constexpr std::uint32_t kGridHeight = 0x52839C;    // H
inline constexpr std::uint32_t kSizeIndex = 0x5283A0;
inline constexpr std::uint32_t kCellSize = 0x561488;      // 340
inline constexpr std::uint32_t kHeightStep = 0x56148C;    // 170
inline constexpr std::uint32_t kModelMarkWord = 0x533944; // a 16-bit value copied into built models

// The three layer piece tables of five words each.
inline constexpr std::uint32_t kLayerTableA = 0x5614A8;
inline constexpr std::uint32_t kLayerTableB = 0x561490;
inline constexpr std::uint32_t kLayerTableC = 0x561174;
inline constexpr std::uint32_t kLayers = 5;

// The theme piece words: after a theme is selected each word holds the
// theme's id of its base piece.
struct ThemeSlot {
  std::uint32_t base_id;
  std::uint32_t word;
};
inline constexpr ThemeSlot kSlots[24] = {
    {21, 0x5614A8},  {36, 0x5614AC},  {36, 0x5614B0},  {36, 0x5614B4},  {36, 0x5614B8},   // layer table A
    {23, 0x561490},  {43, 0x561494},  {43, 0x561498},  {43, 0x56149C},  {43, 0x5614A0},   // layer table B
    {118, 0x561174}, {42, 0x561178},  {42, 0x56117C},  {42, 0x561180},  {42, 0x561184},   // layer table C
    {34, 0x5611A0},  {114, 0x5611B4},
    {114, 0x5613B0}, {115, 0x5613B4},  // the two unique marker pieces
    {148, 0x56116C},
    {116, 0x5611A8},  // the repeatable marker piece
    {84, 0x5611AC},   // the start piece
    {133, 0x5614A4}, {35, 0x561158}};

// --- GenPoint (24 bytes) ---
inline constexpr std::uint32_t kPointBytes = 24;
inline constexpr std::uint32_t kPointX = 0, kPointY = 2, kPointZ = 4;
inline constexpr std::uint32_t kPointNext = 8;
inline constexpr std::uint32_t kPointOwner = 12;
inline constexpr std::uint32_t kPointAttribute = 16;
inline constexpr std::uint32_t kPointMark = 20;  // byte

// --- GenPoly (28 bytes) ---
inline constexpr std::uint32_t kPolyBytes = 28;
inline constexpr std::uint32_t kPolyMinX = 0, kPolyMinY = 2, kPolyMinZ = 4;
inline constexpr std::uint32_t kPolyMaxX = 6, kPolyMaxY = 8, kPolyMaxZ = 10;
inline constexpr std::uint32_t kPolyHead = 12;
inline constexpr std::uint32_t kPolyNext = 16;
inline constexpr std::uint32_t kPolyClosed = 20;  // byte
inline constexpr std::uint32_t kPolyCount = 24;

// --- GenPolyList (12 bytes) ---
inline constexpr std::uint32_t kListBytes = 12;
inline constexpr std::uint32_t kListFirst = 0;
inline constexpr std::uint32_t kListNewest = 4;
inline constexpr std::uint32_t kListStamp = 8;
inline constexpr std::uint32_t kFrameTick = 0x56E31C;
inline constexpr std::uint32_t kLoadingTick = 0x45D760;  // LoadingScreen_Tick

// --- Model data ---
inline constexpr std::uint32_t kModelFlags = 0;     // u16 display flags
inline constexpr std::uint32_t kModelVertices = 2;  // u16 counts
inline constexpr std::uint32_t kModelNormals = 4;
inline constexpr std::uint32_t kModelFaces = 6;
inline constexpr std::uint32_t kModelWord = 8;
inline constexpr std::uint32_t kModelMaxX = 12, kModelMinX = 14, kModelMaxY = 16, kModelMinY = 18;
inline constexpr std::uint32_t kModelMaxZ = 20, kModelMinZ = 22;
inline constexpr std::uint32_t kModelMark = 24;     // i16: the retail mark word
inline constexpr std::uint32_t kModelTail = 26;     // i16: -1
inline constexpr std::uint32_t kModelHeaderBytes = 28;
inline constexpr std::uint32_t kVertexBytes = 8;    // x, y, z, a word
inline constexpr std::uint32_t kModelHidden = 0x20; // display flag bit 5

// Face record.
inline constexpr std::uint32_t kFaceFlags = 0;     // u16
inline constexpr std::uint32_t kFaceLength = 2;    // u16, header included
inline constexpr std::uint32_t kFaceIndices = 4;   // four bytes
inline constexpr std::uint32_t kFaceShades = 8;
inline constexpr std::uint32_t kFaceWordA = 12;
inline constexpr std::uint32_t kFaceWordB = 14;
inline constexpr std::uint32_t kFaceBytes = 16;    // the faces park generation builds
inline constexpr std::uint32_t kFaceTransparencyOn = 0x40;
inline constexpr std::uint32_t kFaceTransparencyOff = 0x80;

// --- Input model (36 bytes) ---
inline constexpr std::uint32_t kInModelBytes = 36;
inline constexpr std::uint32_t kInInfos = 0;
inline constexpr std::uint32_t kInData = 4;
inline constexpr std::uint32_t kInPiece = 8;      // byte
inline constexpr std::uint32_t kInKind = 9;       // byte
inline constexpr std::uint32_t kInCellsX = 10;    // byte
inline constexpr std::uint32_t kInHeight = 11;    // byte
inline constexpr std::uint32_t kInCellsZ = 12;    // byte
inline constexpr std::uint32_t kInCeiling = 13;   // byte
inline constexpr std::uint32_t kInLowX = 14;      // i16, the negated smallest x
inline constexpr std::uint32_t kInHighX = 16;
inline constexpr std::uint32_t kInHighZ = 18;
inline constexpr std::uint32_t kInLowZ = 20;      // i16, the negated smallest z
inline constexpr std::uint32_t kInHighY = 22;
inline constexpr std::uint32_t kInPosition = 24;  // three i16
inline constexpr std::uint32_t kInPolygons = 32;  // GenPolyList block

// --- Model info (44 bytes) and its pool ---
inline constexpr std::uint32_t kInfoBytes = 44;
inline constexpr std::uint32_t kInfoPlane = 0;    // byte: bit 0 z-plane, bit 1 kept winding
inline constexpr std::uint32_t kInfoCount = 2;    // byte: 3 or 4
inline constexpr std::uint32_t kInfoNext = 4;
inline constexpr std::uint32_t kInfoFace = 8;
inline constexpr std::uint32_t kInfoPoints = 12;  // five (X, Y, Z) i16 triples
inline constexpr std::uint32_t kInfoPool = 0x5611BC;       // 100 block words
inline constexpr std::uint32_t kInfoBlockCount = 0x528810;
inline constexpr std::uint32_t kInfoPoolBlocks = 100;
inline constexpr std::uint32_t kInfosPerBlock = 100;
inline constexpr std::uint32_t kInfoBlockBytes = 4 + kInfosPerBlock * kInfoBytes;  // 4404

// --- Piece object (568 bytes) ---
inline constexpr std::uint32_t kPieceObjectBytes = 568;
inline constexpr std::uint32_t kObjRemove = 0;       // byte
inline constexpr std::uint32_t kObjState = 1;        // byte: 1 new, 2 next to an edit, 0 done
inline constexpr std::uint32_t kObjShowNodes = 2;    // byte
inline constexpr std::uint32_t kObjNeighbourCount = 3;
inline constexpr std::uint32_t kObjFarCount = 4;
inline constexpr std::uint32_t kObjColumn = 5;
inline constexpr std::uint32_t kObjLayer = 6;
inline constexpr std::uint32_t kObjRow = 7;
inline constexpr std::uint32_t kObjCellsX = 8;       // signed byte
inline constexpr std::uint32_t kObjHeight = 9;
inline constexpr std::uint32_t kObjCellsZ = 10;      // signed byte
inline constexpr std::uint32_t kObjReach = 11;
inline constexpr std::uint32_t kObjRotation = 12;
inline constexpr std::uint32_t kObjLayerPiece = 13;
inline constexpr std::uint32_t kObjDataSize = 14;    // u16
inline constexpr std::uint32_t kObjVertices = 16;    // u16
inline constexpr std::uint32_t kObjNormals = 18;     // u16
inline constexpr std::uint32_t kObjFaces = 20;       // u16
inline constexpr std::uint32_t kObjNeighbours = 24;  // 128 words
inline constexpr std::uint32_t kObjFirstNode = 536;
inline constexpr std::uint32_t kObjWorldX = 540, kObjWorldY = 542, kObjWorldZ = 544;  // i16
inline constexpr std::uint32_t kObjInModel = 548;
inline constexpr std::uint32_t kObjModelData = 552;
inline constexpr std::uint32_t kObjPsxObject = 556;
inline constexpr std::uint32_t kObjNext = 560;
inline constexpr std::uint32_t kObjGapMember = 564;

// --- Output node (16 bytes) and its pool ---
inline constexpr std::uint32_t kNodeBytes = 16;
inline constexpr std::uint32_t kNodeArea = 0;      // i32
inline constexpr std::uint32_t kNodeVisible = 4;   // byte
inline constexpr std::uint32_t kNodeFacing = 5;    // byte
inline constexpr std::uint32_t kNodeInfo = 8;
inline constexpr std::uint32_t kNodeNext = 12;
inline constexpr std::int32_t kNodeFree = -9999;
inline constexpr std::int32_t kNodeTaken = -8888;
inline constexpr std::uint32_t kNodePoolWord = 0x561454;
inline constexpr std::uint32_t kNodeCursor = 0x561458;
inline constexpr std::uint32_t kNodesTaken = 0x5614E4;
inline constexpr std::uint32_t kPoolNodes = 2240;
inline constexpr std::uint32_t kNodeBudget = 2200;  // the editor's share of the pool

// PSX object record fields the fog and the gap curtain write.
inline constexpr std::uint32_t kPsxObjectFogFlag = 4;   // i16
inline constexpr std::uint32_t kPsxObjectX = 8, kPsxObjectY = 12, kPsxObjectZ = 16;
inline constexpr std::uint32_t kPsxObjectFog = 36;      // u32: bytes (level / 4, level / 4, level, 0)

// --- Park lights and shading tables ---
inline constexpr std::uint32_t kLightTable = 0x52A190;  // 32-byte rows, theme * 5 + size
inline constexpr std::uint32_t kLightRowBytes = 32;
inline constexpr std::uint32_t kLightCells = 16;        // eight (column, row) byte pairs
inline constexpr std::uint32_t kLightCount = 0x561168;
inline constexpr std::uint32_t kShadeSlope = 0x561160;
inline constexpr std::uint32_t kLightStrength = 0x56119C;
inline constexpr std::uint32_t kFalloffScale = 0x561194;
inline constexpr std::uint32_t kLightPositions = 0x561350;  // i32 triples
inline constexpr std::uint32_t kLightDirections = 0x5613F0; // i32 triples
inline constexpr std::uint32_t kMaxLights = 8;
inline constexpr std::int32_t kLightHeight = -1000;
inline constexpr std::uint32_t kFalloffTableWord = 0x5614DC;
inline constexpr std::uint32_t kShadeTableWord = 0x5614E0;
inline constexpr std::uint32_t kFalloffEntries = 1024;
inline constexpr std::uint32_t kShadeEntries = 256;

// --- Gap member (88 bytes) ---
inline constexpr std::uint32_t kGapMemberBytes = 88;
inline constexpr std::uint32_t kGapFirstEnd = 0;     // byte
inline constexpr std::uint32_t kGapPiece = 4;
inline constexpr std::uint32_t kGapOther = 8;
inline constexpr std::uint32_t kGapNext = 12;
inline constexpr std::uint32_t kGapModel = 16;
inline constexpr std::uint32_t kGapPsxObject = 20;
inline constexpr std::uint32_t kGapModelNumber = 24;
inline constexpr std::uint32_t kGapIndex = 28;
inline constexpr std::uint32_t kGapX0 = 32, kGapZ0 = 36, kGapX1 = 40, kGapZ1 = 44;
inline constexpr std::uint32_t kGapDX = 48, kGapDZ = 52;
inline constexpr std::uint32_t kGapActive = 56;      // byte
inline constexpr std::uint32_t kGapVisible = 57;     // byte
inline constexpr std::uint32_t kGapModelSize = 60;
inline constexpr std::uint32_t kGapHeaderSize = 64;
inline constexpr std::uint32_t kGapVertexBytes = 68;
inline constexpr std::uint32_t kGapNormalCount = 72;
inline constexpr std::uint32_t kGapVertexCount = 76;
inline constexpr std::uint32_t kGapSide = 80;
inline constexpr std::uint32_t kGapFootY = 84;

// The curtain: 7 x 7 vertices, 72 normals, 72 faces.
inline constexpr std::uint32_t kCurtainBytes = 2148;
inline constexpr std::uint32_t kCurtainSide = 7;
inline constexpr std::uint32_t kCurtainVertices = 49;
inline constexpr std::uint32_t kCurtainFaces = 72;
inline constexpr std::uint32_t kCurtainVertexAndNormalBytes = 968;
inline constexpr std::uint32_t kCurtainFlags = 0x418;
inline constexpr std::int32_t kCurtainRowStep = -680;
inline constexpr std::int32_t kCurtainTop = -4080;

// Start record fields of the start marker.
inline constexpr std::uint32_t kStartModelSize = 16;
inline constexpr std::uint32_t kStartHeaderSize = 20;
inline constexpr std::uint32_t kStartVertexBytes = 24;
inline constexpr std::uint32_t kMarkerBytes = 84;
inline constexpr std::uint32_t kMarkerVertexAndNormalBytes = 40;
inline constexpr std::uint32_t kMarkerFlags = 0x38;

}  // namespace plankrun::runtime::genobjs::layout

namespace plankrun::runtime::genobjs::layout {

// --- Face point (24 bytes) and the face point pool ---
inline constexpr std::uint32_t kFacePointBytes = 24;
inline constexpr std::uint32_t kFaceU = 0, kFaceV = 4, kFaceW = 8;  // i32
inline constexpr std::uint32_t kFaceState = 12;                     // byte
inline constexpr std::uint32_t kFaceNext = 16;
inline constexpr std::uint32_t kFaceCross = 20;
inline constexpr std::uint8_t kFaceOutside = 0, kFaceInside = 1, kFaceMade = 2;
inline constexpr std::uint32_t kFacePool = 0x5611B0;
inline constexpr std::uint32_t kFaceNextFree = 0x561164;
inline constexpr std::uint32_t kFaceCount = 0x561190;
inline constexpr std::uint32_t kFaceOverflow = 0x56115C;  // byte
inline constexpr std::uint32_t kFacePoolBytes = 1152;
inline constexpr std::uint32_t kFacePoolPoints = kFacePoolBytes / kFacePointBytes;  // 48
inline constexpr std::int32_t kFaceOverflowCount = 39;  // more out than this sets the flag

}  // namespace plankrun::runtime::genobjs::layout

namespace plankrun::runtime::genobjs::layout {

// --- Model data writer ---
inline constexpr std::uint32_t kFaceWritten = 0x0800;     // face flag set on every face written
inline constexpr std::uint32_t kFaceTriangle = 0x10;      // face flag: three vertices
inline constexpr std::uint32_t kFaceClassShift = 9;       // face word +14, bits 9-12
inline constexpr std::uint32_t kModelSidesRaised = 0x0200; // display flag for pieces of kind bit 3
inline constexpr std::uint32_t kKindRaisedModel = 0x08;  // kind bit 3: the model data gets kModelSidesRaised
inline constexpr std::uint32_t kKindDropHides = 0x20;    // kind bit 5: a playable build hides the model
inline constexpr std::uint32_t kFalloffTop = 1023;        // the falloff index of a vertex on a light
inline constexpr std::uint32_t kShadeTop = 255;

// The theme rows of the theme-dependent face classes: byte t of a row is the
// class theme t uses.
struct FaceClassRow {
  std::uint32_t face_class;
  std::uint32_t row;
};
inline constexpr FaceClassRow kFaceClassRows[] = {{1, 0x52A410}, {4, 0x52A414}, {5, 0x52A420},
                                                  {6, 0x52A41C}, {8, 0x52A418}, {14, 0x52A424}};

}  // namespace plankrun::runtime::genobjs::layout
