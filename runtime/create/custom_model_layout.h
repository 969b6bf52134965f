#pragma once
// The guest layouts of the custom skater's model: the skater object and its
// part database, the PSX region records and models they work on, the texture
// spooler and its entries, and the scratch areas the custom-model natives
// hand to retail code. One place for the offsets, read by the create kits and
// the create-object kit alike.

#include <cstdint>

#include "runtime/psx/psx_layout.h"

namespace plankrun::runtime::create::model {

// Guest vtable words.
inline constexpr std::uint32_t kClassVtable = 0x5184B4;  // the common base, after destruction
inline constexpr std::uint32_t kSkaterVtable = 0x518770;
inline constexpr std::uint32_t kPartDatabaseVtable = 0x51876C;
inline constexpr std::uint32_t kTextureDatabaseVtable = 0x518764;
inline constexpr std::uint32_t kTextureManagerVtable = 0x518768;
inline constexpr std::uint32_t kSpoolerVtable = 0x518774;
inline constexpr std::uint32_t kStitcherVtable = 0x518778;
inline constexpr std::uint32_t kDefinitionVtable = 0x518848;

// The custom skater object (796 bytes).
namespace skater {
inline constexpr std::uint32_t kSize = 796;
inline constexpr std::uint32_t kUseSpooler = 4;
inline constexpr std::uint32_t kDirty = 8;
inline constexpr std::uint32_t kFattenMode = 12;
inline constexpr std::uint32_t kDefinitionIndex = 24;
inline constexpr std::uint32_t kPartOrder = 28;  // 19 words
inline constexpr std::uint32_t kTextureVariant = 104;
inline constexpr std::uint32_t kBoardChecksum = 108;
inline constexpr std::uint32_t kGroupSelection = 112;  // 4 words
inline constexpr std::uint32_t kPreviewVariant = 128;
inline constexpr std::uint32_t kRegion = 132;
inline constexpr std::uint32_t kTextureBuffer = 136;
inline constexpr std::uint32_t kHsvTables = 140;  // 9 words
inline constexpr std::uint32_t kPaletteHandles = 320;  // 9 words
inline constexpr std::uint32_t kColourShifts = 356;    // 9 x 16 bytes
inline constexpr std::uint32_t kSecondPalette = 500;
inline constexpr std::uint32_t kSecondMaterial = 504;
inline constexpr std::uint32_t kMaterialChecksums = 508;  // 32 words
inline constexpr std::uint32_t kMaterialCount = 636;
inline constexpr std::uint32_t kPartDatabase = 640;
inline constexpr std::uint32_t kCustomSlot = 644;
inline constexpr std::uint32_t kTextureNames = 648;  // 9 x 16 bytes
inline constexpr std::uint32_t kColours = 792;
}  // namespace skater

inline constexpr std::uint32_t kPartSlots = 19;
inline constexpr std::uint32_t kTextureSlots = 9;
inline constexpr std::uint32_t kTextureNameSize = 16;
inline constexpr std::uint32_t kTextureBufferSize = 0x9000;
inline constexpr std::uint32_t kHsvTableSize = 4096;
inline constexpr std::uint32_t kMaterialListLimit = 32;
inline constexpr std::uint32_t kBoardPart = 16;  // the part-order word of the board's model

// The part database (8332 bytes) and its 52-byte part records.
namespace database {
inline constexpr std::uint32_t kSize = 8332;
inline constexpr std::uint32_t kParts = 4;
inline constexpr std::uint32_t kPartSize = 52;
inline constexpr std::uint32_t kPartCount = 6244;
inline constexpr std::uint32_t kTextureTable = 6248;  // row r, group g at + 64 r + 16 g
inline constexpr std::uint32_t kGroupTextureCount = 7272;  // 4 words
inline constexpr std::uint32_t kDefinitionRegion = 7288;
inline constexpr std::uint32_t kPartLimit = 120;
inline constexpr std::uint32_t kGroups = 4;
inline constexpr std::uint32_t kRowsPerGroup = 16;
inline constexpr std::uint32_t kChecksumsPerPart = 5;
}  // namespace database

namespace part {
inline constexpr std::uint32_t kName = 0;  // 16 bytes
inline constexpr std::uint32_t kTextureRow = 16;
inline constexpr std::uint32_t kAnimationSlot = 20;
inline constexpr std::uint32_t kGroup = 24;
inline constexpr std::uint32_t kChecksums = 28;  // 5 words
inline constexpr std::uint32_t kChecksumCount = 48;
}  // namespace part

inline constexpr std::uint32_t part_record(std::uint32_t database, std::uint32_t i) {
  return database + database::kParts + database::kPartSize * i;
}
inline constexpr std::uint32_t texture_row(std::uint32_t database, std::uint32_t row, std::uint32_t group) {
  return database + database::kTextureTable + 64 * row + 16 * group;
}

// The PSX region table (the PSX spool's layout), under the names this code uses.
namespace region {
inline constexpr std::uint32_t kTable = psx::kRegionTable;
inline constexpr std::uint32_t kSize = psx::kRegionSize;
inline constexpr std::uint32_t kCount = psx::kRegionCount;
inline constexpr std::uint32_t kName = psx::region_field::kName;
inline constexpr std::uint32_t kWord16 = psx::region_field::kItems;
inline constexpr std::uint32_t kModelTable = psx::region_field::kModelTable;
inline constexpr std::uint32_t kFileBlock = psx::region_field::kFileBase;
inline constexpr std::uint32_t kWord28 = psx::region_field::kAnimation;
inline constexpr std::uint32_t kWord32 = psx::region_field::kHierarchy;
inline constexpr std::uint32_t kModelCount = psx::region_field::kMarkedModels;  // u16: the region's models
inline constexpr std::uint32_t kByte63 = psx::region_field::kSkaterByteB;
}  // namespace region

inline constexpr std::uint32_t region_record(std::uint32_t slot) { return psx::region_record(slot); }
// Whether a region word names one of the table's slots (-1: no region).
inline constexpr bool has_region(std::int32_t slot) { return slot >= 0 && slot < static_cast<std::int32_t>(region::kCount); }

// Scene material fields.
inline constexpr std::uint32_t kMaterialUseCount = psx::material_field::kUsage;  // u16
inline constexpr std::uint32_t kMaterialChecksum = psx::material_field::kChecksum;

// A PSX model record: a 28-byte header, then 8-byte vertices and normals
// {i16 x, y, z, u16 pad}, then the faces.
namespace psx_model {
inline constexpr std::uint32_t kFlags = 0;
inline constexpr std::uint32_t kHidden = 0x20;  // in the flags byte
inline constexpr std::uint32_t kVertexCount = 2;
inline constexpr std::uint32_t kNormalCount = 4;
inline constexpr std::uint32_t kFaceCount = 6;
inline constexpr std::uint32_t kVertices = 28;
inline constexpr std::uint32_t kEntrySize = 8;
inline constexpr std::uint32_t kPad = 6;  // seam flags in its low byte
inline constexpr std::uint32_t kSeamVertex = 0x01;
inline constexpr std::uint32_t kSeamReference = 0x02;
inline constexpr std::uint32_t kFaceLength = 2;  // u16, low 2 bits masked off
inline constexpr std::uint32_t kFaceLengthMask = ~std::uint32_t{3};
}  // namespace psx_model

// The part map: 8-byte entries {source model, destination slot or -1}; every
// lookup scans at most 120 of them.
inline constexpr std::uint32_t kMapEntries = 120;

// The texture spooler (2868 bytes) and its 44-byte entries.
namespace spooler {
inline constexpr std::uint32_t kTextureSpooler = 0x5601D0;
inline constexpr std::uint32_t kSize = 2868;
inline constexpr std::uint32_t kBusy = 4;
inline constexpr std::uint32_t kSlots = 8;
inline constexpr std::uint32_t kSlotCount = 64;
inline constexpr std::uint32_t kEntrySize = 44;
inline constexpr std::uint32_t kCurrent = 2824;
}  // namespace spooler

namespace spool_entry {
inline constexpr std::uint32_t kChecksum = 0;
inline constexpr std::uint32_t kFileName = 4;  // 16 bytes
inline constexpr std::uint32_t kFileNameSize = 16;
inline constexpr std::uint32_t kHandle = 20;
inline constexpr std::uint32_t kTextureSlot = 24;
inline constexpr std::uint32_t kState = 28;  // 0 pending, else free
inline constexpr std::uint32_t kExtraA = 32;  // the request's flag
inline constexpr std::uint32_t kExtraB = 36;  // the request's texture-set id
inline constexpr std::uint32_t kSkater = 40;
inline constexpr std::uint32_t kFree = 1;
}  // namespace spool_entry

inline constexpr std::uint32_t spool_slot(std::uint32_t spooler, std::uint32_t i) {
  return spooler + spooler::kSlots + spooler::kEntrySize * i;
}

// Scratch areas of the natives' window.
namespace scratch {
inline constexpr std::uint32_t kTextureName = 0x7FF01900;
inline constexpr std::uint32_t kRegionName = 0x7FF01A00;
inline constexpr std::uint32_t kDefinitionBuffers = 0x7FF01B00;  // 4 words
inline constexpr std::uint32_t kSavedSubDir = 0x7FF01C00;
inline constexpr std::uint32_t kFirstCount = 0x7FF01DF0, kFirstList = 0x7FF01E00;
inline constexpr std::uint32_t kSecondCount = 0x7FF01DF4, kSecondList = 0x7FF01F00;
inline constexpr std::uint32_t kThirdCount = 0x7FF01DF8, kThirdList = 0x7FF02000;
inline constexpr std::uint32_t kManifestNames = 0x7FF02800;
inline constexpr std::uint32_t kManifestTextures = 0x7FF02A00;
inline constexpr std::uint32_t kAnimationCount = 0x7FF02C00;
inline constexpr std::uint32_t kPartMap = 0x7FF03000;
inline constexpr std::uint32_t kSeamStarts = 0x7FF03400;
}  // namespace scratch

// Guest words of the custom-skater code.
inline constexpr std::uint32_t kManagerWord = 0x56A87C;        // the texture-set manager of a build in progress
inline constexpr std::uint32_t kFrontEndManager = 0x561CB4;    // the front end's texture-set manager
inline constexpr std::uint32_t kPlayerSpooler = 0x56DB4C;      // the player spooler object's word
inline constexpr std::uint32_t kCustomRecords = 0x56A488;      // 4 x 128-byte custom-skater records
inline constexpr std::uint32_t kCustomRecordSize = 128;
inline constexpr std::uint32_t kDefaultTextureName = 0x526218;
inline constexpr std::uint32_t kTextureFolder = 0x526330;

inline constexpr std::uint32_t custom_record(std::uint32_t slot) { return kCustomRecords + kCustomRecordSize * slot; }

inline constexpr std::uint64_t kNameLimit = 256;

// The retail part names whose materials the texture slots dress: slots 0 and
// 1 share one part; the own-texture searches exclude a neighbour's textures.
namespace slot_part {
inline constexpr std::uint32_t k01 = 0x525FD8;
inline constexpr std::uint32_t k2 = 0x525FC8;
inline constexpr std::uint32_t k3 = 0x525F94;
inline constexpr std::uint32_t k4 = 0x525F84;
inline constexpr std::uint32_t k5 = 0x525F78;
inline constexpr std::uint32_t k6 = 0x525F64;
inline constexpr std::uint32_t k6Neighbour = 0x525F70;
inline constexpr std::uint32_t k7 = 0x525F58;
inline constexpr std::uint32_t k8 = 0x525F4C;
// Slot 2's second material: the part k6Neighbour without the neighbour below.
inline constexpr std::uint32_t kSecondNeighbour = 0x5264D8;
}  // namespace slot_part

}  // namespace plankrun::runtime::create::model
