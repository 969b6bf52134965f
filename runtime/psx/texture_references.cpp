// Texture set-up of a parsed file: each texture reference record gives its
// scene material a texture record, its palette and its texture window.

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

constexpr std::uint32_t kPalettesNotRead = 0x537EA8;
constexpr std::uint32_t kBadColourCount = 0x537E80;
constexpr std::uint32_t kSpecialMismatch = 0x537E30;
constexpr std::uint32_t kNoTextureRefFlag = 0x537ED8;
constexpr std::uint32_t kClearPalettesNotRead = 0x537EBC;

// Materials with either checksum are marked special even when bit 0 of their reference record is
// clear.
constexpr std::uint32_t kSpecialChecksumA = 0xA61814C4;
constexpr std::uint32_t kSpecialChecksumB = 0x68B7B136;
constexpr std::uint32_t kReferenceSize = 20;  // the record's head before its pixels

std::uint32_t region_index(std::int32_t region, const char* routine) {
  // A negative region becomes a large unsigned value and fails the same check as one past the
  // table.
  return checked_table_index(static_cast<std::uint32_t>(region), kRegionCount, "the PSX regions", routine);
}

std::string reference_names(std::uint32_t reference, std::uint32_t texture) {
  return "texture reference " + std::to_string(reference) + " names texture " + std::to_string(texture);
}

}  // namespace

// The model count sits right after the item records, so the item count must be read first to find
// it. The sum is done in 64 bits so that a huge count cannot wrap round to a small offset. The
// record's trailing pointer is a memory address and is turned into a file offset before the tables
// are read.
TrailingTables PsxSpool::region_tables(std::uint32_t region, const PsxFile& file) {
  const std::uint32_t items = file.word(8, "the item count");
  const std::uint32_t models = file.word(12 + std::uint64_t{kItemRecordSize} * items, "the model count");
  const std::uint32_t trailing = views::word_at(bridge.memory, region_record(region) + rf::kTrailing);
  return read_trailing_tables(file, file.offset_of(trailing, 0, "the trailing tables"), models);
}

// Resolves the region to its file and leaves the work to set_up_texture_references, which a caller
// already holding a file view can use directly.
void PsxSpool::load_texture_references(std::int32_t region, std::uint32_t flags) {
  const std::uint32_t index = region_index(region, "PSX_LoadTextureReferences");
  const std::uint32_t base = views::word_at(bridge.memory, region_record(index) + rf::kFileBase);
  PsxFile file = file_view(base, "PSX_LoadTextureReferences");
  set_up_texture_references(index, flags, file);
}

// Walks the reference records and fills the material each one names. A record is passed over when
// its table word is 0, when its palette is not registered or when its material is already set up,
// so running it again leaves finished materials unchanged. The region's palettes must have been
// read first, since the lookup by checksum depends on them.
void PsxSpool::set_up_texture_references(std::uint32_t region, std::uint32_t flags, PsxFile& file) {
  auto& m = bridge.memory;
  if (views::byte_at(m, region_record(region) + rf::kPalettesRead) == 0) assert_failed(kPalettesNotRead);
  const TrailingTables t = region_tables(region, file);
  LinkedMaterials materials(*this, file, t.textures);
  for (std::uint32_t i = 0; i < t.reference_count; ++i) {
    // The table starts with its count, so the offset of record 2 is at 4 + 4 * 2 = 12 bytes in.
    const std::uint32_t at = file.word(t.references + 4 + 4 * std::uint64_t{i}, "the texture reference table");
    file.require(at, kReferenceSize, "a texture reference record");
    const std::uint32_t reference = file.address(at);
    const std::uint32_t colours = file.word(at + 4, "a texture reference's colour count");
    if (colours != 16 && colours != 256) assert_failed(kBadColourCount);
    const std::uint32_t texture = file.word(at + 12, "a texture reference's texture index");
    // An index outside the texture table stops the set-up, whereas clear_texture_references skips
    // such a record.
    if (texture >= t.texture_count) {
      file.fail(reference_names(i, texture) + " of " + std::to_string(t.texture_count));
    }
    const std::uint32_t material = file.word(t.textures + 4 + 4 * std::uint64_t{texture}, "the texture table");
    if (material == 0) continue;
    // The material address comes from a word in the file, so it is put to this check before any of
    // its fields is read or written.
    materials.require(material, [&] { return reference_names(i, texture) + ", whose table word"; });

    const std::uint32_t palette = file.word(at + 8, "a texture reference's palette checksum");
    bridge.services.note("palette_find_node", {palette + views::global_word(m, kChecksumOffset)}, {});
    const std::uint32_t node = bridge.services.value("palette_find_node", 0);
    if (node == 0) continue;  // no registered palette: nothing to set up from

    const std::uint32_t reference_flags = file.word(at, "a texture reference's flags");
    // Several records can name one texture. The first sets it up; the later ones stop here, so the
    // palette count is raised once for the material.
    if (views::byte_at(m, material + mf::kSetUp) != 0) {
      if ((reference_flags & 1) != 0 && views::byte_at(m, material + mf::kSpecial) == 0) {
        assert_failed(kSpecialMismatch);
      }
      continue;
    }
    bridge.services.note("career_get_cheat", {kGreyCheat}, {});
    // The grey setting reaches the host only while the cheat is on; otherwise 0 is passed.
    const std::uint32_t grey = bridge.services.value("career_get_cheat", 0) != 0 ? views::global_byte(m, kGreyTextures) : 0;
    bridge.services.note("texture_prepare", {reference, palette, material, grey}, {});
    if (colours == 16 || colours == 256) {
      views::set_half_at(m, material + mf::kField32, 0);
      views::set_half_at(m, material + mf::kFlags, flags);
    }
    // The count at node + 4 goes up by one for the material that now refers to the node; the half
    // at its start is copied as the palette id.
    views::set_half_at(m, node + 4, views::half_at(m, node + 4) + 1);
    views::set_word_at(m, material + mf::kPaletteNode, node);
    views::set_half_at(m, material + mf::kPaletteId, views::half_at(m, node));

    const std::uint32_t width = file.half(at + 16, "a texture reference's width");
    const std::uint32_t height = file.half(at + 18, "a texture reference's height");
    // Sizes become last-pixel coordinates in 8 bits: 64 gives 63, and 256 gives 255, which still
    // fits.
    const std::uint8_t right = static_cast<std::uint8_t>(width - 1);
    const std::uint8_t bottom = static_cast<std::uint8_t>(height - 1);
    const std::uint8_t corners[12] = {0, 0, 0, 0, right, 0, 0, 0, 0, bottom, right, bottom};
    // Four coordinate pairs are written, at offsets 0, 4, 8 and 10: top left, top right, bottom
    // left and bottom right. Bytes 2, 3, 6 and 7 are not written; their zeros in the array are
    // padding.
    for (std::uint32_t c : {0u, 1u, 4u, 5u, 8u, 9u, 10u, 11u}) views::set_byte_at(m, material + c, corners[c]);
    // The bits do not overlap, so adding works as an OR: 256 colours with both flag bits set give
    // 0x80 + 0x800 + 0x10 = 0x890.
    std::uint32_t page = colours == 256 ? 0x80 : 0;
    if ((flags & 0x200) != 0) page += 0x800;
    if ((flags & 0x100) != 0) page += 0x10;
    views::set_half_at(m, material + mf::kPageBits, page);
    // A PlayStation texture window command, with masks in steps of 8 pixels. Width 64 gives 24 and
    // height 32 gives 28, so the word is 0xE2000000 | 24 | 28 << 5 = 0xE2000398. A size of 256
    // gives mask 0. finalize_file copies this word into textured faces, so it has to be here
    // before that runs.
    const std::uint32_t window = 0xE2000000u | (((0u - width) >> 3) & 31) | ((((0u - height) >> 3) & 31) << 5);
    views::set_word_at(m, material + mf::kWindow, window);
    views::set_byte_at(m, material + mf::kSetUp, 1);
    const std::uint32_t checksum = views::word_at(m, material + mf::kChecksum);
    const bool special = (reference_flags & 1) != 0 || checksum == kSpecialChecksumA || checksum == kSpecialChecksumB;
    views::set_byte_at(m, material + mf::kSpecial, special ? 1 : 0);
  }
}

// Drops the set-up mark of each material named by the region's records, so that the next
// set_up_texture_references fills it again. The corners, page bits and window keep their values
// until then.
void PsxSpool::clear_texture_references(std::int32_t region) {
  auto& m = bridge.memory;
  const std::uint32_t index = region_index(region, "PSX_ClearTextureReferences");
  const std::uint32_t r = region_record(index);
  if (views::byte_at(m, r + rf::kTextureRefs) == 0) assert_failed(kNoTextureRefFlag);
  if (views::byte_at(m, r + rf::kPalettesRead) == 0) assert_failed(kClearPalettesNotRead);
  PsxFile file = file_view(views::word_at(m, r + rf::kFileBase), "PSX_ClearTextureReferences");
  const TrailingTables t = region_tables(index, file);
  LinkedMaterials materials(*this, file, t.textures);
  // Counts down without going below zero in unsigned arithmetic: 3 records visit 2, 1, 0, and 0
  // records end at once.
  for (std::uint32_t i = t.reference_count; i-- > 0;) {
    const std::uint32_t at = file.word(t.references + 4 + 4 * std::uint64_t{i}, "the texture reference table");
    const std::uint32_t texture = file.word(at + 12, "a texture reference's texture index");
    if (texture >= t.texture_count) continue;
    const std::uint32_t material = file.word(t.textures + 4 + 4 * std::uint64_t{texture}, "the texture table");
    if (material == 0) continue;
    materials.require(material, [&] { return reference_names(i, texture) + ", whose table word"; });
    views::set_byte_at(m, material + mf::kSetUp, 0);
  }
}

}  // namespace plankrun::runtime::psx
