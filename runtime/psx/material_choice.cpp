// The material choice for a skater model: the distinct texture checksums of
// one model's faces, scored by how many palette entries their textures use.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;
namespace mf = material_field;
namespace rf = region_field;

namespace {

constexpr std::uint32_t kNoRecord = 0x526164;
constexpr std::uint32_t kNoModel = 0x526150;
constexpr std::uint32_t kNoCount = 0x526138;
constexpr std::uint32_t kNoOut = 0x526124;
constexpr std::uint32_t kNoFile = 0x526118;
constexpr std::uint32_t kFaceUnmatched = 0x5260D4;
constexpr std::uint32_t kListFull = 0x526104;
constexpr std::uint32_t kNoScoredMaterial = 0x53831C;
constexpr std::uint32_t kPartOutside = 0x538338;
constexpr std::uint32_t kOtherPlayer = 0x538354;

// Also the room needed at the out address of collect_model_materials, in words, when its count
// starts at 0.
constexpr std::uint32_t kMaxCollected = 32;
constexpr std::uint32_t kSkaterCharacter = 11456;  // word of a skater object
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kPlayerOne = 0x56A858;
constexpr std::uint32_t kPlayerTwo = 0x56A85C;
constexpr std::uint32_t kCustomRecords = 0x568648;  // two record pointers
constexpr std::uint32_t kCustomRecordIndex = 0x56A854;
constexpr std::uint32_t kCustomMaterial = 108;
constexpr std::uint32_t kHeadPart = 16;

}  // namespace

// Adds to list the checksum of each textured face that has a match in the file's texture table,
// once per value. Values already in list on entry take part in the duplicate test and in the
// limit, which lets a caller gather several models into one list.
void PsxSpool::collect_checksums(std::uint32_t record, std::uint32_t model, std::vector<std::uint32_t>& list) {
  auto& m = bridge.memory;
  const std::uint32_t table = views::word_at(m, record + rf::kModelTable);
  // The model count is the word just before the model table.
  const std::uint32_t models = views::word_at(m, table - 4);
  // The walk stays in the file's block and follows only the material words
  // its parse made.
  const PsxFile file = file_view(views::word_at(m, record + rf::kFileBase), "PSX_CollectModelMaterials");
  // The trailing tables begin with one checksum word per model, and the texture table follows.
  // With 3 models its count is at +12 and its first entry at +16.
  const std::uint64_t textures =
      file.offset_of(views::word_at(m, record + rf::kTrailing), 0, "the trailing tables") + 4 * std::uint64_t{models};
  const std::uint32_t texture_count = file.word(textures, "the texture table");
  LinkedMaterials materials(*this, file, textures);
  std::uint32_t f = 0;
  file.walk_faces(file.offset_of(model, 28, "a model record"), [&](std::uint32_t face, std::uint32_t word) {
    // Counted before the untextured faces are left out, so the number in an error text is the
    // face's position in the model.
    const std::uint32_t index = f++;
    if ((word & 1) == 0) return;
    const std::uint32_t material = file.word(face + 16, "a face's material");
    // The word is checked before its checksum is read, because it is followed as an address.
    materials.require(material, [&] {
      char names[64];
      std::snprintf(names, sizeof names, "face %u of the model at 0x%08x's material word", index, model);
      return std::string(names);
    });
    const std::uint32_t checksum = views::word_at(m, material + mf::kChecksum);
    std::uint32_t found = 0;
    for (std::uint32_t i = 0; i < texture_count && found == 0; ++i) {
      const std::uint32_t x = file.word(textures + 4 + 4 * std::uint64_t{i}, "the texture table");
      if (x == 0) continue;
      materials.require(x, [&] { return "texture " + std::to_string(i) + "'s table word"; });
      if (views::word_at(m, x + mf::kChecksum) != checksum) continue;
      // Faces with bit 0x20 must also agree on the window word. As a match has the face's checksum
      // either way, this test decides whether the face counts as matched, not which value is
      // listed.
      if ((word & 0x20) != 0 && views::word_at(m, x + mf::kWindow) != file.word(face + 28, "a face")) continue;
      found = x;
    }
    if (found == 0) {
      assert_failed(kFaceUnmatched);
      return;
    }
    const std::uint32_t value = views::word_at(m, found + mf::kChecksum);
    if (std::find(list.begin(), list.end(), value) != list.end()) return;
    // Once the list is full, each further face with a new checksum is reported and dropped, while
    // the walk goes on.
    if (list.size() < kMaxCollected) {
      list.push_back(value);
    } else {
      assert_failed(kListFull);
    }
  });
}

// The words at out and count are both input and output: what they hold is kept and new checksums
// are appended. A caller starting afresh has to set the count to 0 first.
void PsxSpool::collect_model_materials(std::uint32_t record, std::uint32_t model, std::uint32_t out,
                                       std::uint32_t count) {
  auto& m = bridge.memory;
  bool usable = true;
  // All four are tested before returning, so each null argument gets its own report.
  for (const auto& [word, text] : {std::pair{record, kNoRecord}, {model, kNoModel}, {count, kNoCount}, {out, kNoOut}}) {
    if (word == 0) {
      assert_failed(text);
      usable = false;
    }
  }
  if (!usable) return;  // nothing is read or written through a null address
  if (views::word_at(m, record + rf::kFileBase) == 0) {
    assert_failed(kNoFile);
    return;  // no file to walk
  }
  std::vector<std::uint32_t> list;
  // A count above the limit is read as 32 entries. The list is then full from the start, nothing
  // is appended and the stored count stays as it was.
  const std::uint32_t held = std::min(views::word_at(m, count), kMaxCollected);
  for (std::uint32_t i = 0; i < held; ++i) list.push_back(views::word_at(m, out + 4 * i));
  collect_checksums(record, model, list);
  // Entries below held are already in place. With a count of 5 and two new checksums, entries 5
  // and 6 are written and the count becomes 7.
  for (std::uint32_t i = held; i < list.size(); ++i) views::set_word_at(m, out + 4 * i, list[i]);
  views::set_word_at(m, count, std::max<std::uint32_t>(views::word_at(m, count), static_cast<std::uint32_t>(list.size())));
}

// A checksum without a scene material scores 0, which can't win in select_material_for_model. The
// texture word is noted before the result is asked for.
std::uint32_t PsxSpool::score_material_palette_usage(std::uint32_t checksum) {
  const std::uint32_t material = find_material(checksum);
  if (material == 0) {
    assert_failed(kNoScoredMaterial);
    return 0;
  }
  bridge.services.note("palette_entries", {views::word_at(bridge.memory, material + mf::kTexture)}, {});
  return bridge.services.value("palette_entries", 0);
}

// Returns a material checksum, or 0 when there is nothing to choose. A custom character's value
// comes straight from its record; for others a model of the object's region is picked and its
// materials are scored.
std::uint32_t PsxSpool::select_material_for_model(std::uint32_t object) {
  auto& m = bridge.memory;
  const std::uint32_t character = views::word_at(m, object + kSkaterCharacter);
  if ((views::byte_at(m, kCharacterFlags + kCharacterSize * character) & kCustomCharacter) != 0) {
    std::uint32_t holder = 0;
    // In mode 7 the record is picked by the stored index, whoever the object is. Otherwise the
    // object must be one of the two players, and its place decides the record.
    if (views::global_word(m, kGameMode) == 7) {
      holder = kCustomRecords + 4 * views::global_word(m, kCustomRecordIndex);
    } else if (object == views::global_word(m, kPlayerOne)) {
      holder = kCustomRecords;
    } else if (object == views::global_word(m, kPlayerTwo)) {
      holder = kCustomRecords + 4;
    } else {
      assert_failed(kOtherPlayer);
      return 0;
    }
    // Two reads are needed: holder is the address of a record pointer, and the material word lies
    // inside the record.
    return views::word_at(m, views::word_at(m, holder) + kCustomMaterial);
  }

  const std::uint32_t region = checked_table_index(views::byte_at(m, object + 31), kRegionCount, "the PSX regions",
                                                   "PSX_SelectMaterialForModel");
  const std::uint32_t record = region_record(region);
  if (bridge.services.host != nullptr) {
    bridge.services.note("model_roll", {object, kHeadPart}, {});
  } else {
    bridge.services.note("model_roll", {kHeadPart}, {});
  }
  const std::uint32_t part = bridge.services.value("model_roll", 0);
  const std::uint32_t table = views::word_at(m, record + rf::kModelTable);
  // Valid parts run from 0 to the count less one, so part 16 needs a table of at least 17 models.
  if (part >= views::word_at(m, table - 4)) {
    assert_failed(kPartOutside);
    return 0;  // no model to choose from
  }
  const std::uint32_t model = views::word_at(m, table + 4 * part);
  if (model == 0) {
    assert_failed(kNoModel);
    return 0;
  }
  // collect_checksums opens the file through this word, so it has to be tested first.
  if (views::word_at(m, record + rf::kFileBase) == 0) {
    assert_failed(kNoFile);
    return 0;
  }
  std::vector<std::uint32_t> list;
  collect_checksums(record, model, list);
  std::uint32_t best = 0;
  std::uint32_t chosen = 0;
  for (std::uint32_t checksum : list) {
    const std::uint32_t score = score_material_palette_usage(checksum);
    // The strict comparison keeps the earliest of equal scores: 16, 256, 256 picks the second
    // checksum. If every score is 0, chosen stays 0.
    if (score > best) {
      best = score;
      chosen = checksum;
    }
  }
  return chosen;
}

}  // namespace plankrun::runtime::psx
