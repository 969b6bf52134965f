// Named resource tags: a chunk of some PSX files listing named groups of
// texture references, registered on a list (newest first) and looked up by
// group name.
//
// A tag: u32 group count n, then n groups of {8-byte NUL-padded name, u32
// item count k, k items of {u32, u32 texture index}}.

#include <string>
#include <unordered_set>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;

namespace {

constexpr std::uint32_t kTagFileHasObjects = 0x538004;
constexpr std::uint32_t kManyGroups = 0x537FD8;
constexpr std::uint32_t kManyItems = 0x537FA8;

constexpr std::uint32_t kGroupNameSize = 8;
constexpr std::uint32_t kGroupHead = 12;
constexpr std::uint32_t kGroupItem = 8;

// More tags than the heap holds: a list that runs longer loops.
constexpr std::uint64_t kListLimit = 1u << 20;

}  // namespace

void PsxSpool::parse_named_resource_tag(std::uint32_t file, std::uint32_t tag) {
  register_named_resource_tag(file_view(file, "BITS_ParseNamedResourceTag"), tag);
}

void PsxSpool::register_named_resource_tag(const PsxFile& file, std::uint32_t tag) {
  auto& m = bridge.memory;
  const std::uint32_t items = file.word(8, "the item count");
  const std::uint64_t model_count_at = 12 + std::uint64_t{kItemRecordSize} * items;
  const std::uint32_t models = file.word(model_count_at, "the model count");
  if (items != 0 || models != 0) assert_failed(kTagFileHasObjects);
  // Without models the texture table opens the trailing tables; a file that
  // has models keeps their checksums in front of it, and those are skipped
  // rather than taken for materials.
  const std::uint32_t trailing = file.trailing_offset();
  file.require(trailing, 4 * std::uint64_t{models}, "the model checksum table");
  const std::uint32_t textures = trailing + 4 * models;
  const std::uint32_t texture_count = file.word(textures, "the texture table");

  const std::uint32_t node = alloc(8, 0);
  if (node != 0) {
    views::set_word_at(m, node + 4, views::global_word(m, kNamedResources));
    views::set_word_at(m, node, tag);
    views::set_global_word(m, kNamedResources, node);
  }

  std::unordered_set<std::uint32_t> materials;  // read at the first item
  std::uint64_t at = file.offset_of(tag, 4, "the named resource tag");
  const std::uint32_t groups = file.word(at, "the tag's group count");
  if (groups >= 200) assert_failed(kManyGroups);
  at += 4;
  for (std::uint32_t g = 0; g < groups; ++g) {
    const std::uint32_t items = file.word(at + kGroupNameSize, "a tag group's item count");
    if (items >= 1000) assert_failed(kManyItems);
    file.require(at + kGroupHead, std::uint64_t{kGroupItem} * items, "a tag group's items");
    for (std::uint32_t i = 0; i < items; ++i) {
      const std::uint64_t item = at + kGroupHead + std::uint64_t{kGroupItem} * i;
      const std::uint32_t texture = file.word(item + 4, "a tag item's texture index");
      if (texture >= texture_count) {
        file.fail("tag item " + std::to_string(i) + " names texture " + std::to_string(texture) + " of " +
                  std::to_string(texture_count));
      }
      const std::uint32_t material = file.word(textures + 4 + 4 * std::uint64_t{texture}, "the texture table");
      // The parse made each word of the table a scene material; a table it
      // did not parse (a malformed chunk list that moved the tables, or a
      // file never parsed) holds other words, which are not followed.
      if (materials.empty()) materials = scene_materials("BITS_ParseNamedResourceTag");
      if (!materials.contains(material)) {
        refuse_material(file, material,
                        "tag item " + std::to_string(i) + " names texture " + std::to_string(texture) +
                            ", whose table word");
      }
      file.set_word(item + 4, material, "a tag item");
      views::set_byte_at(m, material + 6, views::byte_at(m, material + 6) | 0x20);
      for (std::uint32_t b : {4u, 9u, 10u, 11u}) views::set_byte_at(m, material + b, views::byte_at(m, material + b) + 1);
    }
    at += kGroupHead + std::uint64_t{kGroupItem} * items;
  }
}

std::uint32_t PsxSpool::find_named_resource(std::uint32_t name) {
  auto& m = bridge.memory;
  // No name (a name word of 0) names no group; its text would be read at
  // guest address 0 once any tag is listed.
  if (name == 0) return 0;
  const auto matches = [&](std::uint32_t group) {
    for (std::uint32_t j = 0; j < kGroupNameSize; ++j) {
      const std::uint32_t a = views::byte_at(m, name + j) & ~0x20u;
      const std::uint32_t b = views::byte_at(m, group + j) & ~0x20u;
      if (a != b) return false;
      if (a == 0) return true;
    }
    return true;
  };
  BoundedLoop loop("BITS_FindNamedResource", "the named resource list", kListLimit);
  for (std::uint32_t node = views::global_word(m, kNamedResources); node != 0; node = views::word_at(m, node + 4)) {
    loop.step();
    std::uint32_t group = views::word_at(m, node);
    const std::uint32_t groups = views::word_at(m, group);
    group += 4;
    for (std::uint32_t g = 0; g < groups; ++g) {
      if (matches(group)) return group + kGroupHead;
      group += kGroupHead + kGroupItem * views::word_at(m, group + kGroupNameSize);
    }
  }
  return 0;
}

}  // namespace plankrun::runtime::psx
