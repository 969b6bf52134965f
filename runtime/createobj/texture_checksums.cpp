// Texture checksums: the distinct material checksums a model's faces use,
// those of a named part, a part's largest or smallest texture, the texture
// that belongs to one part and none of its neighbours, the checksum of each
// of the nine texture slots and the board's texture.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

constexpr std::uint32_t kTrailingTables = 0x4B20F0;  // PSX_FindTrailingTables
constexpr std::uint32_t kFindMaterial = 0x4B2030;    // PSX_FindSceneMaterial
constexpr std::uint32_t kScorePalette = 0x4B4E00;    // PSX_ScoreMaterialPaletteUsage
constexpr std::uint32_t kBoardLog = 0x526280;

// Scene material fields.
constexpr std::uint32_t kLeft = 0, kTop = 1, kRight = 10, kBottom = 11, kVariant = 12, kKey = kMaterialChecksum;
// Face fields.
constexpr std::uint32_t kFaceMaterial = 16, kFaceVariant = 28, kFaceMatchesVariant = 0x20;
constexpr std::uint64_t kPartNameLimit = 33;

constexpr std::uint32_t kAssertWrongRegion = 0x526170, kAssertNoRegion = 0x526164, kAssertNoModel = 0x526150;
constexpr std::uint32_t kAssertNoCount = 0x526138, kAssertNoList = 0x526124, kAssertNoFile = 0x526118;
constexpr std::uint32_t kAssertNoTableEntry = 0x5260D4, kAssertListFull = 0x526104;
constexpr std::uint32_t kAssertNoDefinition = 0x5263FC, kAssertPartCount = 0x5261CC;
constexpr std::uint32_t kAssertNoneNamed = 0x526424, kAssertMissingMaterial = 0x526410;
constexpr std::uint32_t kAssertNoDatabase = 0x5262C4, kAssertNoOwn = 0x52649C;
constexpr std::uint32_t kAssertNoCandidate = 0x526470, kAssertManyCandidates = 0x526438;
constexpr std::uint32_t kAssertBoard = 0x55FE10, kAssertNullModel = 0x5262B8, kAssertNoBoard = 0x526298;

// The list is copied out of guest memory, so a caller can loop over it while engine calls or later
// collections run. The count is read as signed: a negative one gives an empty list, and one above
// the limit is cut to it.
std::vector<std::uint32_t> list_of(const flat_memory::RetailMemory& memory, std::uint32_t list, std::uint32_t count) {
  std::vector<std::uint32_t> out;
  const std::int32_t n = std::min(int_at(memory, count), static_cast<std::int32_t>(kMaterialListLimit));
  for (std::int32_t i = 0; i < n; ++i) out.push_back(word_at(memory, list + 4 * static_cast<std::uint32_t>(i)));
  return out;
}

bool holds(const std::vector<std::uint32_t>& list, std::uint32_t checksum) {
  return std::find(list.begin(), list.end(), checksum) != list.end();
}

// The texel area of a scene material; a span of 256 texels counts as 0.
std::uint32_t texel_area(const flat_memory::RetailMemory& memory, std::uint32_t material) {
  // Both edges are inclusive, hence the + 1. Left 0 and right 63 give 64, and with a height of 32
  // the area is 2048. Left 0 and right 255 give 256, which the mask turns into 0, and then the
  // whole area is 0.
  const std::uint32_t width = (byte_at(memory, material + kRight) - byte_at(memory, material + kLeft) + 1) & 0xFF;
  const std::uint32_t height = (byte_at(memory, material + kBottom) - byte_at(memory, material + kTop) + 1) & 0xFF;
  return width * height;
}

}  // namespace

// Walks the model's faces, looks up each face's material in the region file's material table, and
// appends checksums not yet in the list. The count is not reset here: callers either zero it first
// or use that to merge several models into one list.
void CreateObjKit::collect_checksums(std::uint32_t db, std::uint32_t r, std::uint32_t m, std::uint32_t list,
                                     std::uint32_t count) {
  auto& memory = bridge.memory;
  // `db` serves only this check, that `r` is the region the database was defined from.
  if (r != region_record(word_at(memory, db + database::kDefinitionRegion))) {
    bridge.services.assert_failed(kAssertWrongRegion);
  }
  if (r == 0) bridge.services.assert_failed(kAssertNoRegion);
  if (m == 0) bridge.services.assert_failed(kAssertNoModel);
  if (count == 0) bridge.services.assert_failed(kAssertNoCount);
  if (list == 0) bridge.services.assert_failed(kAssertNoList);
  const std::uint32_t file = word_at(memory, r + region::kFileBlock);
  if (file == 0) bridge.services.assert_failed(kAssertNoFile);
  const std::uint32_t tables = bridge.engine_value(kTrailingTables, {file});
  // The word just before the model table holds the file's model count. The trailing tables begin
  // with one word per model, then the material count, then the material addresses. With 19 models
  // the count is at tables + 76 and the first address at tables + 80.
  const std::uint32_t file_models = word_at(memory, word_at(memory, r + region::kModelTable) - 4);
  const std::uint32_t materials_at = tables + 4 * file_models;
  const std::uint32_t materials = word_at(memory, materials_at);

  // Faces start behind the vertex and normal entries, which have the same size: 40 vertices and 38
  // normals put the first face where entry 78 would be.
  std::uint32_t face = m + psx_model::kVertices +
                       psx_model::kEntrySize * (half_at(memory, m + psx_model::kVertexCount) +
                                                half_at(memory, m + psx_model::kNormalCount));
  const std::uint32_t faces = half_at(memory, m + psx_model::kFaceCount);
  for (std::uint32_t f = 0; f < faces; ++f) {
    const std::uint32_t flags = byte_at(memory, face);
    // The face holds the address of its material, not an index, so this must run on a model whose
    // material references are already resolved.
    const std::uint32_t key = word_at(memory, word_at(memory, face + kFaceMaterial) + kKey);
    const std::uint32_t variant = word_at(memory, face + kFaceVariant);
    bool matched = false;
    std::uint32_t checksum = 0;
    // The first entry with the same key ends the search. The variant is compared only if the
    // face's flag asks for it. The checksum is the key itself, so the search only decides whether
    // the face counts, not which value it adds.
    for (std::uint32_t e = 0; e < materials && !matched; ++e) {
      const std::uint32_t material = word_at(memory, materials_at + 4 + 4 * e);
      if (word_at(memory, material + kKey) != key) continue;
      if ((flags & kFaceMatchesVariant) != 0 && word_at(memory, material + kVariant) != variant) continue;
      matched = true;
      checksum = key;
    }
    // A face without a table entry adds nothing, and the walk goes on with the next face.
    if (!matched) {
      bridge.services.assert_failed(kAssertNoTableEntry);
    } else if (!holds(list_of(memory, list, count), checksum)) {
      const std::int32_t n = int_at(memory, count);
      if (n >= static_cast<std::int32_t>(kMaterialListLimit)) {
        bridge.services.assert_failed(kAssertListFull);  // a full list stores no more
      } else {
        // The count is also the index of the next free entry: with 3 stored, the word goes to list
        // + 12 and the count becomes 4.
        set_word_at(memory, list + 4 * static_cast<std::uint32_t>(n), checksum);
        set_word_at(memory, count, static_cast<std::uint32_t>(n + 1));
      }
    }
    // Faces vary in length, so each one's own masked length leads to the next. Every path through
    // the loop must reach this step; a `continue` of the outer loop would read the same face
    // again.
    face += half_at(memory, face + psx_model::kFaceLength) & psx_model::kFaceLengthMask;
  }
}

// Model i and part record i are paired by index alone. All visible models whose part has the
// wanted name add to the same list, and the count must be set by the caller beforehand.
void CreateObjKit::collect_named(std::uint32_t db, std::uint32_t r, std::uint32_t name, std::uint32_t list,
                                 std::uint32_t count) {
  auto& memory = bridge.memory;
  const std::string wanted = memory.cstring(name, kPartNameLimit);
  const std::uint32_t models = std::min(half_at(memory, r + region::kModelCount), database::kPartLimit);
  const std::uint32_t table = word_at(memory, r + region::kModelTable);
  for (std::uint32_t i = 0; i < models; ++i) {
    const std::uint32_t m = word_at(memory, table + 4 * i);
    if ((byte_at(memory, m + psx_model::kFlags) & psx_model::kHidden) != 0) continue;
    // The comparison is exact, including case, and both names are read with the same length limit.
    if (memory.cstring(part_record(db, i) + part::kName, kPartNameLimit) != wanted) continue;
    collect_checksums(db, r, m, list, count);
  }
}

std::uint32_t CreateObjKit::checked_definition_region(std::uint32_t db) {
  const std::uint32_t r = region_record(word_at(bridge.memory, db + database::kDefinitionRegion));
  if (r == 0) bridge.services.assert_failed(kAssertNoDefinition);
  // The two counts have to agree because collect_named uses one index for both the models and the
  // part records.
  if (word_at(bridge.memory, db + database::kPartCount) != half_at(bridge.memory, r + region::kModelCount)) {
    bridge.services.assert_failed(kAssertPartCount);
  }
  return r;
}

// Starts the list over before collecting, as collect_named only appends. The result is the new
// count, with 0 meaning that no checksum was found for that name.
std::uint32_t CreateObjKit::collect_fresh(std::uint32_t db, std::uint32_t r, std::uint32_t name, std::uint32_t list,
                                          std::uint32_t count) {
  set_word_at(bridge.memory, count, 0);
  collect_named(db, r, name, list, count);
  return word_at(bridge.memory, count);
}

// Collects the named part's checksums into the first scratch list, finds the scene material of
// each and compares their texel areas. Both extremes are tracked in one pass, and `largest` only
// picks which one is returned.
std::uint32_t CreateObjKit::select_material_checksum(std::uint32_t k, std::uint32_t name, std::uint32_t largest) {
  const std::uint32_t db = word_at(bridge.memory, k + skater::kPartDatabase);
  const std::uint32_t r = checked_definition_region(db);
  if (collect_fresh(db, r, name, scratch::kFirstList, scratch::kFirstCount) == 0) {
    bridge.services.assert_failed(kAssertNoneNamed);
    return 0;
  }
  // The start values let the first material found set the smallest. Strict comparisons keep the
  // earlier of two equals: areas 2048, 1024, 2048 give the first as largest and the second as
  // smallest. An area of 0, as for a span of 256 texels, never becomes the largest but does become
  // the smallest.
  std::uint32_t big = 0, big_area = 0, small = 0, small_area = 0xFFFFFFFF;
  for (std::uint32_t checksum : list_of(bridge.memory, scratch::kFirstList, scratch::kFirstCount)) {
    const std::uint32_t material = bridge.engine_value(kFindMaterial, {checksum});
    if (material == 0) {
      bridge.services.assert_failed(kAssertMissingMaterial);
      continue;
    }
    const std::uint32_t area = texel_area(bridge.memory, material);
    if (area > big_area) big_area = area, big = checksum;
    if (area < small_area) small_area = area, small = checksum;
  }
  // Only the low byte of `largest` counts. If no material was found for any checksum, both results
  // are still 0.
  return (largest & 0xFF) != 0 ? big : small;
}

// Collects the checksums of the named part and of one or two neighbours into three scratch lists,
// then looks for the one that only the named part has. A result of 0 means none was found.
std::uint32_t CreateObjKit::find_material_checksum(std::uint32_t k, std::uint32_t name, std::uint32_t neighbour,
                                                   std::uint32_t second) {
  auto& memory = bridge.memory;
  const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
  if (db == 0) bridge.services.assert_failed(kAssertNoDatabase);
  const std::uint32_t r = checked_definition_region(db);
  // Both counts are cleared up front because collect_named appends, and because the third list is
  // read below even when there is no second neighbour. An old count there would exclude checksums
  // wrongly.
  set_word_at(memory, scratch::kSecondCount, 0);
  set_word_at(memory, scratch::kThirdCount, 0);
  const std::uint32_t own = collect_fresh(db, r, name, scratch::kFirstList, scratch::kFirstCount);
  if (own == 0) {
    bridge.services.assert_failed(kAssertNoOwn);
    return 0;
  }
  // A part with a single checksum gets it without any comparison, even if a neighbour uses it too.
  if (own == 1) return word_at(memory, scratch::kFirstList);
  collect_named(db, r, neighbour, scratch::kSecondList, scratch::kSecondCount);
  if (second != 0) collect_named(db, r, second, scratch::kThirdList, scratch::kThirdCount);
  const std::vector<std::uint32_t> others = list_of(memory, scratch::kSecondList, scratch::kSecondCount);
  const std::vector<std::uint32_t> thirds = list_of(memory, scratch::kThirdList, scratch::kThirdCount);
  std::uint32_t found = 0, candidates = 0;
  for (std::uint32_t checksum : list_of(memory, scratch::kFirstList, scratch::kFirstCount)) {
    if (checksum == 0 || holds(others, checksum) || holds(thirds, checksum)) continue;
    // The last candidate wins. With own checksums A, B, C, a neighbour holding A and a second one
    // holding C, only B is left. Without the second neighbour, B and C both remain and C is
    // returned.
    found = checksum;
    ++candidates;
  }
  if (candidates == 0) bridge.services.assert_failed(kAssertNoCandidate);
  if (candidates > 1) bridge.services.assert_failed(kAssertManyCandidates);
  return found;
}

// Slots 0 and 1 share one part and are told apart by size, the larger texture going to slot 0.
// Slots 2 to 8 take the texture their part does not share with the neighbour named beside it.
// `flag` matters only for slot 3, where it adds a second part to exclude.
std::uint32_t CreateObjKit::select_slot_checksum(std::uint32_t k, std::uint32_t slot, std::uint32_t flag) {
  if (word_at(bridge.memory, k + skater::kPartDatabase) == 0) bridge.services.assert_failed(kAssertNoDatabase);
  switch (slot) {
    case 0: return select_material_checksum(k, slot_part::k01, 1);
    case 1: return select_material_checksum(k, slot_part::k01, 0);
    case 2: return find_material_checksum(k, slot_part::k2, slot_part::k3, 0);
    case 3: return find_material_checksum(k, slot_part::k3, slot_part::k2, flag != 0 ? slot_part::k4 : 0);
    case 4: return find_material_checksum(k, slot_part::k4, slot_part::k5, 0);
    case 5: return find_material_checksum(k, slot_part::k5, slot_part::k4, 0);
    case 6: return find_material_checksum(k, slot_part::k6, slot_part::k6Neighbour, 0);
    case 7: return find_material_checksum(k, slot_part::k7, slot_part::k6, 0);
    case 8: return find_material_checksum(k, slot_part::k8, slot_part::k7, 0);
    default: return 0;
  }
}

// Does two jobs in one walk over the skater's models: it merges all their checksums into the
// caller's list, and it stores the best-scoring checksum of the board part in the skater. The
// caller's count is not zeroed here, so existing entries stay.
void CreateObjKit::find_board_checksum(std::uint32_t k, std::uint32_t list, std::uint32_t count) {
  auto& memory = bridge.memory;
  if (list == 0) bridge.services.assert_failed(kAssertBoard);
  if (count == 0) bridge.services.assert_failed(kAssertBoard);
  const std::int32_t slot = int_at(memory, k + skater::kRegion);
  // The slot is checked as a signed number before it is turned into a region address.
  if (!has_region(slot)) {
    bridge.services.assert_failed(kAssertBoard);  // no region, no model to search
    return;
  }
  const std::uint32_t table = word_at(memory, region_record(static_cast<std::uint32_t>(slot)) + region::kModelTable);
  if (table == 0) {
    bridge.services.assert_failed(kAssertBoard);
    return;
  }
  const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
  // The models come from the skater's region, but collect_checksums gets the definition region: it
  // insists on that one and searches the material table of that region's file.
  const std::uint32_t definition = region_record(word_at(memory, db + database::kDefinitionRegion));
  std::int32_t best = 0;
  for (std::uint32_t i = 0; i < kPartSlots; ++i) {
    const std::uint32_t m = word_at(memory, table + 4 * i);
    if (m == 0) {
      bridge.services.assert_failed(kAssertNullModel);
      continue;
    }
    collect_checksums(db, definition, m, list, count);
    if (word_at(memory, k + skater::kPartOrder + 4 * i) != kBoardPart) continue;
    // The board's checksums are collected a second time into scratch, because in the caller's list
    // they are mixed with those of the other parts.
    set_word_at(memory, scratch::kFirstCount, 0);
    collect_checksums(db, definition, m, scratch::kFirstList, scratch::kFirstCount);
    for (std::uint32_t checksum : list_of(memory, scratch::kFirstList, scratch::kFirstCount)) {
      const std::int32_t score = static_cast<std::int32_t>(bridge.engine_value(kScorePalette, {checksum}));
      // A score must be above 0 to count, and a tie keeps the earlier checksum: scores 0, 40, 40
      // store the second one. If none scores, the skater's field is left as it was.
      if (score > best) {
        best = score;
        set_word_at(memory, k + skater::kBoardChecksum, checksum);
      }
    }
  }
  // The field is not reset in this method, so this check notices a miss only if the field held -1
  // before the call.
  if (int_at(memory, k + skater::kBoardChecksum) == -1) bridge.services.assert_failed(kAssertNoBoard);
  bridge.log_line(kBoardLog);
}

}  // namespace plankrun::runtime::createobj
