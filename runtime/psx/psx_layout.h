#pragma once
// The guest layout of the PSX spool: the region table, the spool queue, the
// scene material buckets, the environment list and the globals the spool
// routines share, at their retail addresses, and the retail routines of other
// kits that they reach by address.

#include <cstdint>

namespace plankrun::runtime::psx {

// --- Region records: 20 of 68 bytes ---
inline constexpr std::uint32_t kRegionTable = 0x56D428;
inline constexpr std::uint32_t kRegionSize = 68;
inline constexpr std::uint32_t kRegionCount = 20;
inline constexpr std::uint32_t kRegionNameSize = 9;  // 8 characters and a NUL

constexpr std::uint32_t region_record(std::uint32_t region) { return kRegionTable + kRegionSize * region; }

// Field offsets of a region record.
namespace region_field {
inline constexpr std::uint32_t kName = 0;
inline constexpr std::uint32_t kHasAnimation = 9;   // byte
inline constexpr std::uint32_t kState = 10;         // byte: 0 free or loaded, 1 parsed, 2 animation compacted
inline constexpr std::uint32_t kKeep = 11;          // byte
inline constexpr std::uint32_t kTrailing = 12;      // trailing tables
inline constexpr std::uint32_t kItems = 16;         // first environment item
inline constexpr std::uint32_t kModelTable = 20;    // first model table entry
inline constexpr std::uint32_t kFileBase = 24;
inline constexpr std::uint32_t kAnimation = 28;
inline constexpr std::uint32_t kHierarchy = 32;
inline constexpr std::uint32_t kHooks = 36;
inline constexpr std::uint32_t kRgbs = 40;
inline constexpr std::uint32_t kChunk6 = 44;
inline constexpr std::uint32_t kChunk7 = 48;
inline constexpr std::uint32_t kMarkedModels = 56;  // u16
inline constexpr std::uint32_t kPlain = 58;         // byte
inline constexpr std::uint32_t kPalettesRead = 59;  // byte
inline constexpr std::uint32_t kTextureRefs = 60;   // byte
inline constexpr std::uint32_t kHeap = 61;          // byte
inline constexpr std::uint32_t kSkaterByteA = 62;
inline constexpr std::uint32_t kSkaterByteB = 63;
inline constexpr std::uint32_t kFileSize = 64;
}  // namespace region_field

inline constexpr std::uint32_t kRegionImages = 0x56D978;  // u32 per region: saved 30000-byte image
inline constexpr std::uint32_t kRegionImageSize = 30000;

// --- Environments ---
inline constexpr std::uint32_t kEnvironmentSlots = 0x537C80;  // two i32 region indexes, -1 empty
inline constexpr std::uint32_t kEnvironmentList = 0x56DB28;   // first item of the newest environment
inline constexpr std::uint32_t kNextEnvironmentSlot = 0x56DB2C;
inline constexpr std::uint32_t kEnvironmentChunk6 = 0x56DB20;    // u32 per slot
inline constexpr std::uint32_t kLastChunk6 = 0x56DB1C;           // the last type-6 chunk's type word
inline constexpr std::uint32_t kEnvironmentTrailing = 0x56D41C;  // u32 per slot

// --- Spool queue: 20 entries of 17 bytes ---
inline constexpr std::uint32_t kQueue = 0x56D9C8;
inline constexpr std::uint32_t kQueueEntrySize = 17;
inline constexpr std::uint32_t kQueueCount = 20;
inline constexpr std::uint32_t kQueueNameSize = 13;
namespace queue_field {
inline constexpr std::uint32_t kName = 0;
inline constexpr std::uint32_t kValid = 13;
inline constexpr std::uint32_t kLoadType = 14;
inline constexpr std::uint32_t kRegion = 15;
inline constexpr std::uint32_t kTextureRefs = 16;
}  // namespace queue_field
constexpr std::uint32_t queue_entry(std::uint32_t index) { return kQueue + kQueueEntrySize * index; }

inline constexpr std::uint32_t kQueueRead = 0x56DB30;
inline constexpr std::uint32_t kQueueWrite = 0x56DB34;
inline constexpr std::uint32_t kSpoolerState = 0x56DB48;
inline constexpr std::uint32_t kNamedResources = 0x56DB38;
inline constexpr std::uint32_t kQueueSuffix = 0x53802C;  // the file suffix text ('.' first)
inline constexpr std::uint32_t kFileReadState = 0x5615D0;

// Load types of a queue entry.
inline constexpr std::uint32_t kLoadAndParse = 0;
inline constexpr std::uint32_t kLoadEnvironment = 1;
inline constexpr std::uint32_t kLoadOnly = 2;

// --- Scene materials ---
inline constexpr std::uint32_t kMaterialBuckets = 0x56CC18;  // 512 heads
inline constexpr std::uint32_t kMaterialBucketCount = 512;
inline constexpr std::uint32_t kMaterialIterCurrent = 0x56D418;
inline constexpr std::uint32_t kMaterialIterIndex = 0x56D424;
inline constexpr std::uint32_t kMaterialBytes = 0x56DB44;
inline constexpr std::uint32_t kMaterialSize = 44;
inline constexpr std::uint32_t kMaterialAccount = 48;  // bytes counted per material
namespace material_field {
inline constexpr std::uint32_t kPaletteId = 2;   // i16
inline constexpr std::uint32_t kCorner1 = 4;
inline constexpr std::uint32_t kPageBits = 6;    // u16
inline constexpr std::uint32_t kCorner2 = 8;
inline constexpr std::uint32_t kCorner3 = 10;
inline constexpr std::uint32_t kWindow = 12;
inline constexpr std::uint32_t kUsage = 16;      // i16, -1 not counted
inline constexpr std::uint32_t kSetUp = 18;      // byte
inline constexpr std::uint32_t kSpecial = 19;    // byte
inline constexpr std::uint32_t kTexture = 20;
inline constexpr std::uint32_t kChecksum = 24;
inline constexpr std::uint32_t kPaletteNode = 28;
inline constexpr std::uint32_t kField32 = 32;    // i16
inline constexpr std::uint32_t kFlags = 34;      // u16
inline constexpr std::uint32_t kNext = 36;
inline constexpr std::uint32_t kPrevious = 40;
}  // namespace material_field

// --- Globals shared with the file parse ---
inline constexpr std::uint32_t kChecksumOffset = 0x56DB3C;
inline constexpr std::uint32_t kGreyTextures = 0x56DB40;  // byte
inline constexpr std::uint32_t kBitsPalettesA = 0x56AF58;
inline constexpr std::uint32_t kBitsPalettesB = 0x56AF5C;
inline constexpr std::uint32_t kGreyCheat = 13;

// --- Characters and players ---
inline constexpr std::uint32_t kCharacterFlags = 0x53A514;  // byte per 368-byte character record
inline constexpr std::uint32_t kCharacterSize = 368;
inline constexpr std::uint32_t kCustomCharacter = 0x2;

// Scratch window area where a host-built file name is laid for the file loader.
inline constexpr std::uint32_t kLoadNameScratch = 0x7FF08800;
// The longest guest name the loaders read, NUL included.
inline constexpr std::uint64_t kNameLimit = 256;

// --- Retail routines of other kits reached by address ---
inline constexpr std::uint32_t kFileOpenLoad = 0x448DD0;        // FileIO_OpenLoad (name, heap)
inline constexpr std::uint32_t kMemGetBlockSize = 0x46F510;     // Mem_GetBlockSize (block)
inline constexpr std::uint32_t kAllocObjectStorage = 0x47FD70;  // TRG_AllocObjectStorage2 (size)
inline constexpr std::uint32_t kInitObjectRecord = 0x47FDB0;    // PSX_InitObjectRecord
inline constexpr std::uint32_t kObjectRecordDestructor = 0x47FE20;
inline constexpr std::uint32_t kVectorConstructor = 0x500400;
inline constexpr std::uint32_t kPrepareTextureWib = 0x464A80;   // M3D_PrepareTextureWib (data)
inline constexpr std::uint32_t kLoadZoneBlockmap = 0x4667E0;    // M3D_LoadZoneBlockmap (slot, data)
inline constexpr std::uint32_t kPaletteFindNode = 0x48A400;     // Palette_FindSourceLookupNode (key)
inline constexpr std::uint32_t kPaletteClear = 0x48A420;        // Palette_ClearSourceLookup
inline constexpr std::uint32_t kPaletteCreate = 0x48A7E0;       // Palette_CreateFromPsxColors (key, colours, kind)
inline constexpr std::uint32_t kPaletteConvert = 0x4DA680;      // Palette_ConvertColors (key, colours, count)
inline constexpr std::uint32_t kCareerGetCheat = 0x416980;      // Career_GetCheat (cheat)

}  // namespace plankrun::runtime::psx
