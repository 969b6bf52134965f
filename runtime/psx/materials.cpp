// Scene materials: 44-byte records shared by texture checksum between the
// loaded PSX files, in 512 hash buckets, counted by the regions whose texture
// tables hold them and freed once no region does.

#include <cstdio>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;
namespace mf = material_field;
namespace rf = region_field;

namespace {

constexpr std::uint32_t kPaletteUnused = 0x537DB4;
constexpr std::uint32_t kDecrementRange = 0x52DCE4;
constexpr std::uint32_t kDecrementUnnamed = 0x52DCC8;
constexpr std::uint32_t kDecrementUnparsed = 0x52DC90;
constexpr std::uint32_t kTooManyModels = 0x52DC5C;
constexpr std::uint32_t kTooManyTextures = 0x52DC3C;
constexpr std::uint32_t kUsageTooHigh = 0x52DC24;
constexpr std::uint32_t kUsageZero = 0x52DC04;

constexpr std::uint32_t kPaletteNodeUsage = 4;  // u16 of a palette node

// More materials than the heap can hold: a bucket chain that runs longer loops.
constexpr std::uint64_t kChainLimit = 1u << 22;

// The mask keeps the low bits, which needs a power of two as the bucket count. With 512 buckets,
// checksum 0x12345 goes to bucket 0x145, at byte offset 0x514.
std::uint32_t bucket_of(std::uint32_t checksum) { return kMaterialBuckets + 4 * (checksum & (kMaterialBucketCount - 1)); }

}  // namespace

// Links a new record at the head of its bucket without looking for one with the same checksum, so
// a caller that wants to share must try find_material first. The usage starts at 0, and until it
// is raised free_unused_materials would free the record.
std::uint32_t PsxSpool::alloc_material(std::uint32_t checksum) {
  auto& m = bridge.memory;
  const std::uint32_t block = alloc(kMaterialSize, 0);
  if (block == 0) return 0;  // the heap is full: nothing is linked
  // unlink_material takes the same amount off again; the two must change together or the total
  // drifts.
  views::set_global_word(m, kMaterialBytes, views::global_word(m, kMaterialBytes) + kMaterialAccount);
  const std::uint32_t bucket = bucket_of(checksum);
  const std::uint32_t head = views::word_at(m, bucket);
  views::set_word_at(m, block + mf::kPrevious, 0);
  views::set_word_at(m, block + mf::kNext, head);
  // An empty bucket has no old head, and a write through 0 would land in unrelated memory.
  if (head != 0) views::set_word_at(m, head + mf::kPrevious, block);
  views::set_word_at(m, bucket, block);
  views::set_word_at(m, block + mf::kChecksum, checksum);
  // While this byte is 0, free_unused_materials leaves the palette node word alone; that word
  // isn't filled in here.
  views::set_byte_at(m, block + mf::kSetUp, 0);
  views::set_half_at(m, block + mf::kUsage, 0);
  return block;
}

// Compares full checksums, since different ones can share a bucket. New records go in at the head,
// so the newest match is found first.
std::uint32_t PsxSpool::find_material(std::uint32_t checksum) {
  BoundedLoop loop("PSX_FindSceneMaterial", "the material bucket", kChainLimit);
  for (std::uint32_t at = views::word_at(bridge.memory, bucket_of(checksum)); at != 0;
       at = views::word_at(bridge.memory, at + mf::kNext)) {
    loop.step();
    if (views::word_at(bridge.memory, at + mf::kChecksum) == checksum) return at;
  }
  return 0;
}

// Takes the record out of its bucket and frees it. Usage, palette and texture are not looked at,
// so the caller has to release those first, as free_unused_materials does.
void PsxSpool::unlink_material(std::uint32_t material) {
  auto& m = bridge.memory;
  const std::uint32_t next = views::word_at(m, material + mf::kNext);
  const std::uint32_t previous = views::word_at(m, material + mf::kPrevious);
  if (next != 0) views::set_word_at(m, next + mf::kPrevious, previous);
  if (previous != 0) views::set_word_at(m, previous + mf::kNext, next);
  const std::uint32_t bucket = bucket_of(views::word_at(m, material + mf::kChecksum));
  // A record at the head has no previous one to correct, so the bucket word itself moves on to
  // next.
  if (views::word_at(m, bucket) == material) views::set_word_at(m, bucket, next);
  mem_delete(material);
  views::set_global_word(m, kMaterialBytes, views::global_word(m, kMaterialBytes) - kMaterialAccount);
}

// The position of the walk is kept in two global words, so one walk can run at a time and a second
// begin restarts it.
void PsxSpool::material_iter_begin() {
  views::set_global_word(bridge.memory, kMaterialIterCurrent, views::word_at(bridge.memory, kMaterialBuckets));
  views::set_global_word(bridge.memory, kMaterialIterIndex, 0);
}

// The stored current is the material to hand out next, not the one handed out last. A 0 means the
// bucket is used up and the search moves on to the next filled one.
std::uint32_t PsxSpool::material_iter_next() {
  auto& m = bridge.memory;
  std::uint32_t index = views::global_word(m, kMaterialIterIndex);
  if (index >= kMaterialBucketCount) return 0;
  std::uint32_t current = views::global_word(m, kMaterialIterCurrent);
  while (current == 0) {
    if (++index >= kMaterialBucketCount) {
      // Parking the index at the count makes further calls return 0 until the walk is begun again.
      views::set_global_word(m, kMaterialIterIndex, kMaterialBucketCount);
      return 0;
    }
    current = views::word_at(m, kMaterialBuckets + 4 * index);
  }
  views::set_global_word(m, kMaterialIterIndex, index);
  // The successor is saved before the material is returned, which lets the caller free the
  // returned record. Freeing the saved successor instead would leave the walk on a dead record.
  views::set_global_word(m, kMaterialIterCurrent, views::word_at(m, current + mf::kNext));
  return current;
}

void PsxSpool::free_unused_materials() {
  auto& m = bridge.memory;
  material_iter_begin();
  BoundedLoop loop("PSX_FreeUnusedMaterials", "the material table", kChainLimit);
  while (const std::uint32_t material = material_iter_next()) {
    loop.step();
    if (views::half_at(m, material + mf::kUsage) != 0) continue;
    // A material that was set up holds one use of its palette node, which is given back here.
    if (views::byte_at(m, material + mf::kSetUp) != 0) {
      const std::uint32_t node = views::word_at(m, material + mf::kPaletteNode);
      const std::uint32_t uses = views::half_at(m, node + kPaletteNodeUsage);
      if (uses == 0) assert_failed(kPaletteUnused);
      views::set_half_at(m, node + kPaletteNodeUsage, uses - 1);
    }
    // Must come before unlink_material, which frees the record this word is read from.
    bridge.services.note("texture_release", {views::word_at(m, material + mf::kTexture)}, {});
    unlink_material(material);
  }
}

// Collects the address of each linked record, so that a word from a file can be tested before it
// is followed. It walks the buckets directly and leaves the position of material_iter_next
// untouched.
std::unordered_set<std::uint32_t> PsxSpool::scene_materials(std::string_view routine) {
  std::unordered_set<std::uint32_t> materials;
  BoundedLoop loop(routine, "the material table", kChainLimit);
  for (std::uint32_t bucket = 0; bucket < kMaterialBucketCount; ++bucket) {
    for (std::uint32_t at = views::word_at(bridge.memory, kMaterialBuckets + 4 * bucket); at != 0;
         at = views::word_at(bridge.memory, at + mf::kNext)) {
      loop.step();
      materials.insert(at);
    }
  }
  return materials;
}

// Table words that are not scene materials are left out without an error, unlike in
// decrement_material_usage, which refuses them. Repeated words appear once.
std::unordered_set<std::uint32_t> PsxSpool::file_materials(const PsxFile& file, std::uint64_t textures) {
  const std::uint32_t count = file.word(textures, "the texture table");
  file.require(textures + 4, 4 * std::uint64_t{count}, "the texture table");
  const std::unordered_set<std::uint32_t> scene = scene_materials(file.routine());
  std::unordered_set<std::uint32_t> materials;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t word = file.word(textures + 4 + 4 * std::uint64_t{i}, "the texture table");
    if (scene.contains(word)) materials.insert(word);
  }
  return materials;
}

// Gives an offset within the file, not an address. The model checksums come first, so 5 models put
// the texture table 20 bytes in.
std::uint64_t PsxSpool::region_textures(std::uint32_t record, const PsxFile& file, std::uint32_t models) {
  const std::uint32_t trailing =
      file.offset_of(views::word_at(bridge.memory, record + rf::kTrailing), 0, "the trailing tables");
  return trailing + 4 * std::uint64_t{models};
}

// The caller's text comes first, giving for example "texture 3's table word 0x00000010 is not a
// scene material".
void PsxSpool::refuse_material(const PsxFile& file, std::uint32_t word, const std::string& what) {
  char text[32];
  std::snprintf(text, sizeof text, " 0x%08x", word);
  file.fail(what + text + " is not a scene material");
}

// Takes back one use per entry of the region's texture table, so a material listed twice loses
// two. Nothing is freed here; records that reach 0 wait for free_unused_materials.
void PsxSpool::decrement_material_usage(std::int32_t region) {
  auto& m = bridge.memory;
  // The cast turns a negative region into a large number, so one comparison covers both ends.
  if (static_cast<std::uint32_t>(region) >= kRegionCount) {
    assert_failed(kDecrementRange);
    return;
  }
  const std::uint32_t r = region_record(static_cast<std::uint32_t>(region));
  if (views::byte_at(m, r + rf::kName) == 0) {
    assert_failed(kDecrementUnnamed);
    return;
  }
  const std::uint32_t state = views::byte_at(m, r + rf::kState);
  if (state == 0) {
    assert_failed(kDecrementUnparsed);
    return;  // an unparsed file counted no materials
  }
  // In state 2 the usages are left as they are, and nothing is reported.
  if (state == 2) return;
  const std::uint32_t base = views::word_at(m, r + rf::kFileBase);
  const std::uint32_t items = views::word_at(m, base + 8);
  // The model count follows the item records, so its place depends on the item count.
  const std::uint32_t models = views::word_at(m, base + 12 + kItemRecordSize * items);
  if (models > 9999) assert_failed(kTooManyModels);
  const std::uint32_t table = views::word_at(m, r + rf::kTrailing) + 4 * models;
  const std::uint32_t count = views::word_at(m, table);
  if (count > kMaxTextures) assert_failed(kTooManyTextures);
  // Only the scene materials the parse made are counted down; the file's
  // block is measured for the error alone.
  std::unordered_set<std::uint32_t> scene;
  // Built once for the whole table, as it walks all the buckets; an empty table needs none.
  if (count != 0) scene = scene_materials("PSX_DecrementMaterialUsage");
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t material = views::word_at(m, table + 4 + 4 * i);
    if (!scene.contains(material)) {
      refuse_material(file_view(base, "PSX_DecrementMaterialUsage"), material,
                      "texture " + std::to_string(i) + "'s table word");
    }
    // Read as signed, so a stored 0xFFFF is -1 and not a usage above 9.
    const auto usage = static_cast<std::int16_t>(views::half_at(m, material + mf::kUsage));
    if (usage > 9) assert_failed(kUsageTooHigh);
    if (usage == 0) assert_failed(kUsageZero);
    views::set_half_at(m, material + mf::kUsage, static_cast<std::uint16_t>(usage - 1));
  }
}

}  // namespace plankrun::runtime::psx
