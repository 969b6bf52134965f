// Animation files: loaded into a region by name, then compacted in place so
// that only the animations the game uses stay; and the strip of a model file
// down to what a placed model needs after set-up.

#include <array>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;
namespace rf = region_field;

namespace {

constexpr std::uint32_t kRegionHasFile = 0x526874;
constexpr std::uint32_t kNoLists = 0x538220;
constexpr std::uint32_t kFirstListIndex = 0x5381F8;
constexpr std::uint32_t kSecondListIndex = 0x5381C0;
constexpr std::uint32_t kEntryMisplaced = 0x538190;
constexpr std::uint32_t kChunksPastHierarchy = 0x538164;
constexpr std::uint32_t kNoEndWord = 0x537270;
constexpr std::uint32_t kTrailingMoved = 0x538140;
constexpr std::uint32_t kRgbsSize = 0x53725C;
constexpr std::uint32_t kStripWithTextureRefs = 0x538100;

constexpr std::uint32_t kSkaterLists = 0x5365AC;
constexpr std::uint32_t kOtherLists = 0x533F2C;
constexpr std::uint32_t kReplayRunning = 0x56B8D4;  // u16
constexpr std::uint32_t kListEnd = 0xFFFF;
constexpr std::uint32_t kAnimationSlots = 512;
constexpr std::uint32_t kAnimationEntry = 8;
constexpr std::uint32_t kCompacted = 2;

// Longer than any list of 512 indexes with its silent values.
constexpr std::uint64_t kListLimit = 1u << 20;

// The cast lets one upper bound cover both ends: region -1 becomes 0xFFFFFFFF and is out of range.
std::uint32_t region_index(std::int32_t region, const char* routine) {
  return checked_table_index(static_cast<std::uint32_t>(region), kRegionCount, "the PSX regions", routine);
}

}  // namespace

// Returns the region's number, or -1 when no slot is free or the file doesn't open. A name that
// already has a region isn't loaded again, and build_animation_tables returns early for it once it
// is compacted.
std::int32_t PsxSpool::load_animation_resource(std::uint32_t name, std::uint32_t skater) {
  auto& m = bridge.memory;
  std::int32_t region = find_region_by_name(name);
  if (region < 0) {
    region = init_free_slot();
    if (region < 0) return -1;
    const std::uint32_t r = region_record(static_cast<std::uint32_t>(region));
    const std::string text = m.cstring(name, kNameLimit);
    set_region_name(static_cast<std::uint32_t>(region), text);
    if (views::word_at(m, r + rf::kFileBase) != 0) assert_failed(kRegionHasFile);
    const std::uint32_t file = open_load_text(text + ".psx");
    if (file == 0) {
      views::set_byte_at(m, r + rf::kName, 0);  // the region is given back
      return -1;
    }
    // parse_environment receives just the region number, so the file's address must be in the
    // record before the call.
    views::set_word_at(m, r + rf::kFileBase, file);
    parse_environment(static_cast<std::uint32_t>(region));
  }
  std::uint32_t lists = kOtherLists;
  if (skater != 0) {
    if (views::global_half(m, kReplayRunning) == 0) bridge.services.note("trickscript_init", {}, {});
    lists = kSkaterLists;
  }
  build_animation_tables(region, lists);
  // Marks the region so that a later call leaves the file alone. The compaction overwrites the
  // file it reads, so it can't be run twice on the same data.
  views::set_byte_at(m, region_record(static_cast<std::uint32_t>(region)) + rf::kState, kCompacted);
  return region;
}

// Packs the file towards its front: a chunk header at 12, the count at 20, the entries at 24, then
// the data of the used animations and the hierarchy data. An unused animation keeps its entry,
// zeroed, so the numbers of the others don't change.
void PsxSpool::build_animation_tables(std::int32_t region, std::uint32_t lists) {
  auto& m = bridge.memory;
  if (lists == 0) {
    assert_failed(kNoLists);
    return;
  }
  const std::uint32_t index = region_index(region, "PSX_BuildAnimationTables");
  const std::uint32_t r = region_record(index);
  if (views::byte_at(m, r + rf::kState) == kCompacted) return;

  // An animation file keeps no materials.
  decrement_material_usage(region);
  // Frees what the line above has just released, so the usage counts must drop first.
  free_unused_materials();
  bridge.services.note("palette_clear", {}, {});

  PsxFile file = file_view(views::word_at(m, r + rf::kFileBase), "PSX_BuildAnimationTables");
  const std::uint32_t data = file.offset_of(views::word_at(m, r + rf::kAnimation), 4, "the animation chunk");
  const std::uint32_t hierarchy = file.offset_of(views::word_at(m, r + rf::kHierarchy), 0, "the hierarchy data");
  if (data < 8) file.fail("the animation chunk has no chunk header");
  if (hierarchy < 8) file.fail("the hierarchy data has no chunk header");
  const std::uint32_t n = file.word(data, "the animation count");
  file.require(data + 4, std::uint64_t{kAnimationEntry} * n, "the animation entries");
  const std::uint32_t hierarchy_size = file.word(hierarchy - 4, "the hierarchy size");
  file.require(hierarchy, hierarchy_size / 4 * 4, "the hierarchy data");

  // Copied out because the new header and entries may be written over the old ones; old_offset
  // reads this copy throughout.
  const std::vector<std::uint8_t> entries = m.bytes(file.address(data + 4), std::uint64_t{kAnimationEntry} * n);
  const std::uint32_t type = file.word(data - 8, "the animation chunk's type word");
  const std::uint32_t size = file.word(data - 4, "the animation chunk's size word");
  file.set_word(12, type, "the compacted header");
  file.set_word(16, size, "the compacted header");
  file.set_word(20, n, "the compacted header");
  // The record points at the count, with the type and size words in the 8 bytes before it, the
  // same arrangement as in the original chunk.
  views::set_word_at(m, r + rf::kAnimation, file.address(20));
  file.require(24, entries.size(), "the compacted entries");
  m.write(file.address(24), entries.data(), entries.size());

  std::array<bool, kAnimationSlots> used{};
  // Shared by both lists: the second begins right after the end word of the first.
  std::uint32_t at = lists;
  for (std::uint32_t text : {kFirstListIndex, kSecondListIndex}) {
    BoundedLoop loop("PSX_BuildAnimationTables", "a used-animation list", kListLimit);
    for (;; at += 2) {
      loop.step();
      const std::uint32_t value = views::half_at(m, at);
      if (value == kListEnd) break;
      // Values below 512 mark an animation. Those from 512 to 0x7FFF are reported and skipped, and
      // those from 0x8000 to 0xFFFE are skipped silently. The list 3, 0x8001, 600, 0xFFFF
      // therefore marks 3 and reports 600.
      if (value >= kAnimationSlots) {
        if (value < 0x8000) assert_failed(text);
        continue;
      }
      used[value] = true;
    }
    at += 2;
  }

  // Puts an entry's first word together from its little-endian bytes: 10 02 00 00 in hex gives
  // 0x210. The offset counts from the animation count's word.
  const auto old_offset = [&](std::uint32_t i) {
    std::uint32_t word = 0;
    for (int b = 3; b >= 0; --b) word = (word << 8) | entries[kAnimationEntry * i + static_cast<std::uint32_t>(b)];
    return word;
  };
  // h walks the old data and d the packed data, both starting just behind their entries. With n =
  // 2, h starts at data + 20 and d at 40.
  std::uint64_t h = data + 4 + std::uint64_t{kAnimationEntry} * n;
  std::uint64_t d = 24 + std::uint64_t{kAnimationEntry} * n;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (data + std::uint64_t{old_offset(i)} != h) assert_failed(kEntryMisplaced);
    // An animation has no length of its own: it ends where the next one starts, and the last ends
    // at the hierarchy data. Entries out of order would give a negative length, which the check
    // below stops.
    const std::uint64_t end = i + 1 < n ? data + std::uint64_t{old_offset(i + 1)} : hierarchy;
    if (end < h || end > hierarchy) {
      file.fail("animation " + std::to_string(i) + "'s data does not lie between its start and the hierarchy data");
    }
    const std::uint64_t entry = 24 + std::uint64_t{kAnimationEntry} * i;
    if (i < kAnimationSlots && used[i]) {
      // Stored relative to the count at 20. With three animations of 100, 60 and 40 bytes, of
      // which 0 and 2 are used, d starts at 48: entry 0 gets 28, entry 1 gets 0, and entry 2 gets
      // 148 - 20 = 128.
      file.set_word(entry, static_cast<std::uint32_t>(d - 20), "a compacted entry");
      m.copy(file.address(static_cast<std::uint32_t>(d)), file.address(static_cast<std::uint32_t>(h)), end - h);
      d += end - h;
    } else {
      file.set_word(entry, 0, "a compacted entry");
      file.set_word(entry + 4, 0, "a compacted entry");
    }
    h = end;
  }
  // Rounds up to a whole word, so 186 becomes 188.
  d = (d + 3) & ~std::uint64_t{3};
  // Read out in full before writing, since the new place may overlap the old one. The size is cut
  // down to whole words: 30 bytes move as 28.
  const std::vector<std::uint8_t> tree = m.bytes(file.address(hierarchy), hierarchy_size / 4 * 4);
  file.require(d, tree.size(), "the moved hierarchy data");
  m.write(file.address(static_cast<std::uint32_t>(d)), tree.data(), tree.size());
  views::set_word_at(m, r + rf::kHierarchy, file.address(static_cast<std::uint32_t>(d)));
}

// Rebuilds the chunk list at its old start with at most the RGBs chunk, then the end word, the
// model checksums and the texture table. The chunks in between are given up, and the record's
// pointers to the moved parts are set anew.
void PsxSpool::strip_anim(std::int32_t region) {
  auto& m = bridge.memory;
  const std::uint32_t index = region_index(region, "Spool_StripAnim");
  const std::uint32_t r = region_record(index);
  PsxFile file = file_view(views::word_at(m, r + rf::kFileBase), "Spool_StripAnim");
  std::uint32_t c = file.word(4, "the chunk list offset");
  if (file.address(c) >= views::word_at(m, r + rf::kHierarchy)) assert_failed(kChunksPastHierarchy);
  const std::uint32_t trailing = file.offset_of(views::word_at(m, r + rf::kTrailing), 0, "the trailing tables");
  if (trailing < 4 || file.word(trailing - 4, "the chunk list's end word") != kChunkListEnd) assert_failed(kNoEndWord);
  if (file.trailing_offset() != trailing) assert_failed(kTrailingMoved);

  const std::uint32_t items = file.word(8, "the item count");
  // The model count follows the item records, which start at offset 12.
  const std::uint32_t models = file.word(12 + std::uint64_t{kItemRecordSize} * items, "the model count");
  // Every model keeps its checksum: the model questions and the release of
  // the file's materials find the texture table behind one checksum per
  // model, marked or not. (A file whose models are all marked keeps exactly
  // its marked models' checksums.)
  const TrailingTables t = read_trailing_tables(file, trailing, models);
  const std::vector<std::uint8_t> checksums = m.bytes(file.address(trailing), 4 * std::uint64_t{models});
  // One word for the texture count and one per texture. Both tables are copied before the list is
  // rewritten, because the writes below may reach them.
  const std::vector<std::uint8_t> textures = m.bytes(file.address(t.textures), 4 + 4 * std::uint64_t{t.texture_count});

  if (const std::uint32_t rgbs = views::word_at(m, r + rf::kRgbs); rgbs != 0) {
    const std::uint32_t at = file.offset_of(rgbs, 0, "the RGBs chunk");
    if (at < 8) file.fail("the RGBs chunk has no chunk header");
    const std::uint32_t size = file.word(at - 4, "the RGBs chunk's size word");
    // Allows 1 to 256 whole words of colours; 1027 / 4 still gives 256.
    if (size < 4 || size > 1027) assert_failed(kRgbsSize);
    const std::uint32_t type = file.word(at - 8, "the RGBs chunk's type word");
    const std::vector<std::uint8_t> colours = m.bytes(file.address(at), size / 4 * 4);
    file.set_word(c, type, "the stripped chunk list");
    file.set_word(c + 4, size, "the stripped chunk list");
    file.require(c + 8, colours.size(), "the stripped chunk list");
    m.write(file.address(c + 8), colours.data(), colours.size());
    views::set_word_at(m, r + rf::kRgbs, file.address(c + 8));
    // Moves past the 8 byte header and the colours. With c = 200 and 1024 bytes of colours, they
    // lie at 208, the end word goes to 1232 and the tables start at 1236.
    c += 8 + static_cast<std::uint32_t>(colours.size());
  }
  file.set_word(c, kChunkListEnd, "the stripped chunk list");
  // The tables again follow the end word directly, which is the arrangement checked at the top of
  // this method.
  views::set_word_at(m, r + rf::kTrailing, file.address(c + 4));
  file.require(c + 4, std::uint64_t{checksums.size()} + textures.size(), "the stripped trailing tables");
  m.write(file.address(c + 4), checksums.data(), checksums.size());
  m.write(file.address(c + 4 + static_cast<std::uint32_t>(checksums.size())), textures.data(), textures.size());
  if (views::byte_at(m, r + rf::kTextureRefs) != 0) assert_failed(kStripWithTextureRefs);
}

}  // namespace plankrun::runtime::psx
