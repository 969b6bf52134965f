// The appearance routines of the front end's 3-D previews: their default
// lights, the face texture of a character, the colour chunk of a model file,
// the face material of a skater model and its bitmap, and the check whether a
// replay or a career competition level runs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;

// The 52-byte light record: directions, colours (column i = light i), the
// back colour.
constexpr std::uint32_t kLightRecordSize = 52;
constexpr std::uint32_t kLight1Colour[] = {22, 28, 34}, kLight2Colour[] = {24, 30, 36};
constexpr std::uint32_t kLight2Direction = 12, kBackColour = 40;
constexpr std::int16_t kLight2Way[] = {-4017, 0, -799};

// Model-file chunks: a tag, a data length, the data; the end tag closes the run.
constexpr std::uint32_t kEndTag = 0xFFFFFFFF, kRgbsTag = 0x73424752, kChunkHeader = 8;

// Skater model objects: the region index and the 19 body-part ids.
constexpr std::uint32_t kObjectRegion = 31, kBodyParts = 336, kBodyPartCount = 19, kFacePart = 16;

// Retail data.
constexpr std::uint32_t kDefaultLights = 0x53DC1C;
constexpr std::uint32_t kSelectorCharacter = 0x55FAF8, kSelectorEntry = 0x55FB36, kSelectorSlot = 0x55FB38;
constexpr std::uint32_t kFaceEntries = 0x55FAFA, kFaceSlots = 0x55FB0E;
constexpr std::uint32_t kCharacters = 0x53A514, kCharacterSize = 368, kCustomSkater = 2;
constexpr std::uint32_t kRegionRecords = 0x56D428, kRegionRecordSize = 68, kRegionModels = 20;
constexpr std::uint32_t kPlayerSpooler = 0x56DB4C;
constexpr std::uint32_t kReplayByte = 0x560080, kLevelIndex = 0x561C90, kLevels = 0x53C240, kLevelSize = 428;
constexpr std::uint32_t kGameMode = 0x533F38, kCareerMode = 1;
constexpr std::uint32_t kAssertNoRecord = 0x525690, kAssertBodyPart = 0x5256BC, kAssertNoMaterial = 0x5256E0;

// Scratch words: the material list and its count, the face file name.
constexpr std::uint32_t kMaterials = 0x7FF0C000, kMaterialCount = 0x7FF0C400, kMaterialLimit = 256;
constexpr std::uint32_t kFileName = 0x7FF0D000;
constexpr std::uint64_t kNameLimit = 64;

// Retail routines.
constexpr std::uint32_t kCollectMaterials = 0x4B4AD0;  // PSX_CollectModelMaterials
constexpr std::uint32_t kScoreMaterial = 0x4B4E00;     // PSX_ScoreMaterialPaletteUsage
constexpr std::uint32_t kTextureSetEntry = 0x4547F0;   // Player_GetTextureSetEntry
constexpr std::uint32_t kSpoolPending = 0x4B5300;      // PlayerSpool_ProcessPending
constexpr std::uint32_t kSpoolFinalize = 0x4B5350;     // PlayerSpool_Finalize
constexpr std::uint32_t kLoadBitmap = 0x4674D0;        // Skater_LoadBitmap

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The face file of a texture name: its third character made 'g' (a shorter
// name first padded with NULs), cut at its first NUL.
std::string face_file_name(std::string name) {
  if (name.size() < 3) name.resize(3, '\0');
  name[2] = 'g';
  return name.substr(0, name.find('\0'));
}

}  // namespace

void SkaterWindowHelpers::light_defaults(std::uint32_t record) {
  auto& memory = screen.memory;
  // A missing record is reported and left alone: nothing is written at 0.
  if (record == 0) return screen.services.assert_failed(kAssertNoRecord);
  for (std::uint32_t at = 0; at < kLightRecordSize; at += 4) {
    set_word_at(memory, record + at, word_at(memory, kDefaultLights + at));
  }
  for (const std::uint32_t at : kLight1Colour) set_half_at(memory, record + at, word(short_at(memory, record + at) / 2));
  for (const std::uint32_t at : kLight2Colour) set_half_at(memory, record + at, word(short_at(memory, record + at) * 2));
  for (std::uint32_t i = 0; i < 3; ++i) set_half_at(memory, record + kLight2Direction + 2 * i, word(kLight2Way[i]));
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t at = record + kBackColour + 4 * i;
    set_word_at(memory, at, word(wrap_mul(int_at(memory, at), 3) / 2));
  }
}

std::pair<std::uint32_t, std::uint32_t> SkaterWindowHelpers::face_indices(std::uint32_t character,
                                                                          std::uint32_t selector) {
  const auto& memory = screen.memory;
  if (byte_at(memory, kSelectorCharacter + selector) == (character & 0xFF)) {
    return {byte_at(memory, kSelectorEntry + selector), byte_at(memory, kSelectorSlot + selector)};
  }
  return {byte_at(memory, kFaceEntries + character), byte_at(memory, kFaceSlots + character)};
}

void SkaterWindowHelpers::colour_indices(std::uint32_t character, std::uint32_t selector, std::uint32_t entry_out,
                                         std::uint32_t slot_out) {
  const auto [entry, slot] = face_indices(character, selector);
  set_word_at(screen.memory, entry_out, entry);
  set_word_at(screen.memory, slot_out, slot);
}

std::uint32_t SkaterWindowHelpers::find_rgbs_chunk(std::uint32_t first) {
  const auto& memory = screen.memory;
  std::uint64_t p = first;
  try {
    // A run that would walk past the top of guest memory, or leave it, ends
    // as one without a colour chunk.
    while (p + kChunkHeader <= 0x100000000ull) {
      const auto at = static_cast<std::uint32_t>(p);
      const std::uint32_t tag = word_at(memory, at);
      if (tag == kEndTag) return 0;
      const std::uint32_t length = word_at(memory, at + 4);
      if (tag == kRgbsTag) return at + kChunkHeader;
      p += kChunkHeader + std::uint64_t{length};
    }
  } catch (const MemoryFault&) {
  }
  return 0;
}

std::uint32_t SkaterWindowHelpers::busiest_material(std::uint32_t character, std::uint32_t object) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  if ((byte_at(memory, kCharacters + kCharacterSize * character) & kCustomSkater) != 0) return 0;
  const std::uint32_t record = kRegionRecords + kRegionRecordSize * byte_at(memory, object + kObjectRegion);
  const std::uint32_t models = word_at(memory, record + kRegionModels);
  const std::int32_t count = int_at(memory, models - 4);
  std::int32_t part = kBodyPartCount;
  for (std::uint32_t i = 0; i < kBodyPartCount; ++i) {
    if (byte_at(memory, object + kBodyParts + i) == kFacePart) {
      part = static_cast<std::int32_t>(i);
      break;
    }
  }
  // No model of that index: reported, and nothing past the table is read.
  if (part >= count) {
    services.assert_failed(kAssertBodyPart);
    return 0;
  }
  const std::uint32_t model = word_at(memory, models + 4 * word(part));

  std::vector<std::uint32_t> materials;
  if (services.host != nullptr) {
    memory.ensure_region(kMaterials, kMaterialCount + 4 - kMaterials, kMaterialCount + 4 - kMaterials);
    set_word_at(memory, kMaterialCount, 0);
    screen.engine(kCollectMaterials, {record, model, kMaterials, kMaterialCount});
    // The list holds at most 256 words; a larger count reads no further.
    const std::uint32_t n = std::min(word_at(memory, kMaterialCount), kMaterialLimit);
    for (std::uint32_t i = 0; i < n; ++i) materials.push_back(word_at(memory, kMaterials + 4 * i));
  } else {
    screen.engine(kCollectMaterials, {record, model});
    const std::string name = engine_name(kCollectMaterials);
    const std::uint32_t n = std::min(services.value(name, 0), kMaterialLimit);
    for (std::uint32_t i = 0; i < n; ++i) materials.push_back(services.value(name, 0));
  }

  std::int32_t best = 0;
  std::uint32_t result = 0;
  for (const std::uint32_t material : materials) {
    const auto score = static_cast<std::int32_t>(screen.engine_value(kScoreMaterial, {material}));
    if (score > best) {
      best = score;
      result = material;
    }
  }
  return result;
}

void SkaterWindowHelpers::load_face_bitmap(std::uint32_t material, std::uint32_t character, std::uint32_t selector) {
  auto& memory = screen.memory;
  if (material == 0) return screen.services.assert_failed(kAssertNoMaterial);
  const auto [entry, slot] = face_indices(character, selector);
  const std::uint32_t entry_address = screen.engine_value(kTextureSetEntry, {slot, entry});
  const std::string file = face_file_name(memory.cstring(word_at(memory, entry_address), kNameLimit));
  const std::uint32_t spooler = word_at(memory, kPlayerSpooler);
  screen.engine(kSpoolPending, {spooler});
  if (screen.services.host != nullptr) {
    memory.ensure_region(kFileName, file.size() + 1, file.size() + 1);
    screen.write_string(kFileName, file);
    screen.engine(kLoadBitmap, {material, kFileName}, file);
  } else {
    screen.engine(kLoadBitmap, {material}, file);
  }
  screen.engine(kSpoolFinalize, {spooler});
}

std::uint32_t SkaterWindowHelpers::in_replay_career() {
  const auto& memory = screen.memory;
  if (byte_at(memory, kReplayByte) != 0) return 1;
  const std::uint32_t level = word_at(memory, kLevelIndex);
  if (byte_at(memory, kLevels + kLevelSize * level) == 0) return 0;
  return word_at(memory, kGameMode) == kCareerMode ? 1 : 0;
}

}  // namespace plankrun::runtime::frontend
