#pragma once
// The skater spool record's layout, its owner's part lists, the retail
// routines it calls and the retail assertion texts it reports.

#include <cstdint>

namespace plankrun::runtime::skaterspool::layout {

constexpr std::int32_t kCharacters = 20;
constexpr std::uint32_t kBuffers = 0;         // a model buffer word per character
constexpr std::uint32_t kPartIndices = 84;    // 19 rows of a word per character
constexpr std::uint32_t kPartRows = 19;
constexpr std::uint32_t kModelEntry = 1604, kManifestEntry = 1608, kThirdEntry = 1612;
constexpr std::uint32_t kLoading = 1616;      // the character whose files are loading
constexpr std::uint32_t kLoaded = 1620;       // a flag word per character
constexpr std::uint32_t kFaceMade = 1700;     // a flag word per character
constexpr std::uint32_t kFaces = 1780;        // a face image per character
constexpr std::uint32_t kCostumes = 1860;     // the costume to load per character
constexpr std::uint32_t kOwner = 1940;

// The owner's part lists.
constexpr std::uint32_t kReferenceList = 2208, kReferenceCount = 2336;
constexpr std::uint32_t kPartList = 2340, kPartCount = 2468, kPartListStride = 132;
constexpr std::uint32_t kManifestMaximum = 32;

constexpr std::int32_t kNearest = 6;   // ring positions preferred for loading
constexpr std::int32_t kKept = 7;      // buffers kept before the far ones are evicted
constexpr std::int32_t kModelLimit = 0x10800;
constexpr std::uint32_t kFaceImageSize = 92, kFaceSide = 64;
constexpr std::uint32_t kNameLimit = 256;

constexpr std::uint32_t kManager = 0x56C580;
constexpr std::uint32_t kSpoolerObject = 0x56DB4C;
constexpr std::uint32_t kChoosingPlayer = 0x56A888;
constexpr std::uint32_t kCharacterRecords = 0x53A3B8, kCharacterSize = 368;
constexpr std::uint32_t kFaceWord = 0x150, kFlagsOffset = 0x15C, kCustomFlag = 0x2;
constexpr std::uint32_t kRegionFileBase = 24;

// Retail routines.
constexpr std::uint32_t kCurrentCharacter = 0x4B0C30, kCurrentCostume = 0x4B0C40;
constexpr std::uint32_t kResourceSlot = 0x4B0C60, kGetCostume = 0x4B0CD0, kSelectModelName = 0x4B1700;
constexpr std::uint32_t kResetSpool = 0x4A6EA0, kCopyPacketTables = 0x4A5080;
constexpr std::uint32_t kParsePartsManifest = 0x4B4940, kBlockSize = 0x46F510;
constexpr std::uint32_t kClassNew = 0x466B70, kBmpImageConstruct = 0x457420;
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390, kPaletteClearLookup = 0x48A420, kOptionsNothingH = 0x489490;
constexpr std::uint32_t kParseEnvironment = 0x4B2450, kAssignModelPartOrder = 0x480CD0;

// Retail assertion texts.
constexpr std::uint32_t kCharacterRange = 0x5372C4;
constexpr std::uint32_t kNoModel = 0x5372FC;
constexpr std::uint32_t kNoModelObject = 0x53730C;
constexpr std::uint32_t kNoSpooler = 0x537318;
constexpr std::uint32_t kModelTooLarge = 0x53732C;
constexpr std::uint32_t kCustomLoaded = 0x53735C;
constexpr std::uint32_t kEntryInUse = 0x537398;
constexpr std::uint32_t kNoBuffer = 0x52CF88;
constexpr std::uint32_t kRegionInUse = 0x526874;
constexpr std::uint32_t kNoReferenceList = 0x535C54, kNoPartList = 0x535C38, kNoReferences = 0x535C28,
                        kNoParts = 0x535C18;

constexpr std::uint32_t word_of(std::uint32_t spool, std::uint32_t table, std::int32_t character) {
  return spool + table + 4 * static_cast<std::uint32_t>(character);
}
constexpr bool in_characters(std::int32_t character) { return character >= 0 && character < kCharacters; }

}  // namespace plankrun::runtime::skaterspool::layout
