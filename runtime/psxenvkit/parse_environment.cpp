// The parse of a loaded PSX file in place: items, model table, scene
// materials, face materials, palettes, texture references, the fix-ups and
// the chunk list, in that order.

#include <cstdio>
#include <string>
#include <utility>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psxenvkit/psx_env_kit.h"

namespace plankrun::runtime::psxenvkit {

namespace views = core::views;
namespace rf = psx::region_field;
using psx::PsxFile;

namespace {

// Guest addresses handed to assert_failed, one for each check that this file raises that way.
constexpr std::uint32_t kEnvironmentWithoutItems = 0x537DE8;
constexpr std::uint32_t kTooManyTextures = 0x52DC3C;
constexpr std::uint32_t kFaceWithoutLength = 0x537DD4;

constexpr std::uint32_t kChunkWibble = 6;
constexpr std::uint32_t kChunk7 = 7;
constexpr std::uint32_t kChunkBlockmap = 10;
constexpr std::uint32_t kChunkAnimation = 42;
constexpr std::uint32_t kChunkAnimationB = 44;
constexpr std::uint32_t kChunkTag = 69;
// The four characters are read as a little-endian word, so the first is the low byte: 0x48 'H',
// 0x49 'I', 0x45 'E', 0x52 'R'.
constexpr std::uint32_t kChunkHierarchy = 0x52454948;  // "HIER"
constexpr std::uint32_t kChunkRgbs = 0x73424752;       // "RGBs"

constexpr std::uint16_t kUncounted = 0xFFFF;  // a material usage of -1

}  // namespace

std::uint32_t PsxEnvKit::call(std::uint32_t address, std::vector<std::uint32_t> words) {
  return bridge.engine_value(address, std::move(words));
}

// Rewrites the file where it lies, so it may run only once on a loaded copy: a second pass would
// add the base to the model table again and take material addresses for checksums.
void PsxEnvKit::parse_environment(std::uint32_t region) {
  auto& m = bridge.memory;
  const std::uint32_t index =
      checked_table_index(region, psx::kRegionCount, "the PSX regions", "PSX_ParseEnvironment");
  const std::uint32_t r = psx::region_record(index);
  PsxFile file = spool.file_view(views::word_at(m, r + rf::kFileBase), "PSX_ParseEnvironment");

  // Items.
  views::set_global_word(m, psx::kLastChunk6, 0);
  // Read as signed, so a count word of 0xFFFFFFFF is refused as -1 instead of passing as a huge
  // count.
  const auto items = static_cast<std::int32_t>(file.word(8, "the item count"));
  if (items < 0) file.fail("the item count " + std::to_string(items) + " is negative");
  const auto item_count = static_cast<std::uint32_t>(items);
  // The product is taken in 64 bits because a large count times 36 would wrap in 32 and slip
  // through the bounds check.
  file.require(12, std::uint64_t{psx::kItemRecordSize} * item_count, "the item records");
  if (item_count > 0) {
    build_object_table(r, file, item_count);
  } else {
    // The read counter is reduced modulo the queue size to find the current entry; a file without
    // items raises the assertion only when that entry loads an environment.
    const std::uint32_t read = views::global_word(m, psx::kQueueRead);
    const std::uint32_t entry = psx::queue_entry(read % psx::kQueueCount);
    if (views::byte_at(m, entry + psx::queue_field::kLoadType) == psx::kLoadEnvironment) {
      bridge.services.assert_failed(kEnvironmentWithoutItems);
    }
  }

  // The model table becomes guest addresses.
  const std::uint32_t table_count = 12 + psx::kItemRecordSize * item_count;
  // With two items the model count is at 12 + 36 * 2 = 84 and the table starts at 88.
  const std::uint32_t models = file.word(table_count, "the model count");
  file.require(table_count + 4, 4 * std::uint64_t{models}, "the model table");
  for (std::uint32_t i = 0; i < models; ++i) {
    const std::uint32_t at = table_count + 4 + 4 * i;
    // Each entry changes from a file offset to a guest address, the form link_face_materials
    // expects when it converts it back.
    file.set_word(at, file.word(at, "the model table") + file.base(), "the model table");
  }
  views::set_word_at(m, r + rf::kModelTable, file.address(table_count + 4));

  // Texture checksums become shared scene materials.
  const std::uint32_t trailing = file.trailing_offset();
  views::set_word_at(m, r + rf::kTrailing, file.address(trailing));
  const psx::TrailingTables tables = psx::read_trailing_tables(file, trailing, models);
  if (tables.texture_count > psx::kMaxTextures) bridge.services.assert_failed(kTooManyTextures);
  const std::uint32_t offset = views::global_word(m, psx::kChecksumOffset);
  for (std::uint32_t i = 0; i < tables.texture_count; ++i) {
    const std::uint32_t at = tables.textures + 4 + 4 * i;
    const std::uint32_t checksum = file.word(at, "the texture table") + offset;
    // An existing material is looked up first, so equal checksums share one; a new one is
    // allocated only when none is found.
    std::uint32_t material = spool.find_material(checksum);
    if (material == 0) material = spool.alloc_material(checksum);
    if (material == 0) {
      char text[96];
      std::snprintf(text, sizeof text, "the retail heap has no room for the scene material of checksum 0x%08x", checksum);
      file.fail(text);
    }
    const std::uint32_t usage = views::half_at(m, material + psx::material_field::kUsage);
    // Usage rises once for each texture table entry, not for each face. The value 0xFFFF is left
    // alone, as adding one would wrap the 16-bit field to 0.
    if (usage != kUncounted) views::set_half_at(m, material + psx::material_field::kUsage, usage + 1);
    // The checksum is replaced by the material's address, which link_face_materials copies into
    // the faces, so this loop has to finish first.
    file.set_word(at, material, "the texture table");
  }
  link_face_materials(file, tables, file.address(table_count + 4), models);

  // Comes after the usage counts are raised, so the materials this file refers to are already
  // counted.
  spool.free_unused_materials();
  bridge.engine(psx::kPaletteClear);
  const std::string name = m.cstring(r + rf::kName, psx::kRegionNameSize + 1);
  const std::uint32_t bits = name == "bits" ? 1 : 0;
  // While these are set, read_palettes leaves the colours of the region named exactly "bits"
  // ungreyed; both are cleared again once the texture references are set up.
  views::set_global_word(m, psx::kBitsPalettesA, bits);
  views::set_global_word(m, psx::kBitsPalettesB, bits);

  // Palettes.
  read_palettes(file.address(tables.palettes16 + 4), file.address(tables.palettes16 + 8), tables.palette16_count,
                psx::kPalette16Words, 16, 8, 1);
  // The grey word count is half the colour count, since one word holds two 16-bit colours: 128
  // words for 256 colours, 8 for 16.
  read_palettes(file.address(tables.palettes256 + 4), file.address(tables.palettes256 + 8), tables.palette256_count,
                psx::kPalette256Words, 256, 128, 2);
  views::set_byte_at(m, r + rf::kPalettesRead, 1);
  spool.set_up_texture_references(index, 0, file);
  views::set_global_word(m, psx::kBitsPalettesA, 0);
  views::set_global_word(m, psx::kBitsPalettesB, 0);

  finalize_file(index, file);

  // The chunks.
  views::set_byte_at(m, r + rf::kHasAnimation, 0);
  // Cleared beforehand because the walk writes a field only when its chunk is present. The
  // animation address is not cleared, so the flag above tells whether this file supplied it.
  for (std::uint32_t field : {rf::kChunk6, rf::kChunk7, rf::kRgbs}) views::set_word_at(m, r + field, 0);
  file.walk_chunks([&](std::uint32_t type, std::uint32_t data_offset, std::uint32_t) {
    const std::uint32_t data = file.address(data_offset);
    switch (type) {
      case kChunkWibble:
        views::set_word_at(m, r + rf::kChunk6, data);
        bridge.engine(psx::kPrepareTextureWib, {data});
        // Keeps the address eight bytes before the chunk's data. With several such chunks the last
        // one wins, and with none the 0 set at the start of the parse remains.
        views::set_global_word(m, psx::kLastChunk6, data - 8);
        break;
      case kChunk7:
        views::set_word_at(m, r + rf::kChunk7, data);
        break;
      case kChunkBlockmap:
        bridge.engine(psx::kLoadZoneBlockmap, {static_cast<std::uint32_t>(spool.env_index(static_cast<std::int32_t>(index))), data});
        break;
      case kChunkAnimation:
      case kChunkAnimationB:
        views::set_word_at(m, r + rf::kAnimation, data);
        views::set_byte_at(m, r + rf::kHasAnimation, 1);
        break;
      case kChunkTag:
        spool.register_named_resource_tag(file, data);
        break;
      case kChunkHierarchy:
        views::set_word_at(m, r + rf::kHierarchy, data);
        break;
      case kChunkRgbs:
        views::set_word_at(m, r + rf::kRgbs, data);
        break;
      default:
        break;
    }
  });
  // Set last, so the state becomes 1 only after every earlier step has run.
  views::set_byte_at(m, r + rf::kState, 1);
}

// Replaces the texture index in each textured face with the material address from the rewritten
// texture table. The index is lost, so the faces cannot be linked twice.
void PsxEnvKit::link_face_materials(PsxFile& file, const psx::TrailingTables& tables, std::uint32_t table,
                                    std::uint32_t models) {
  for (std::uint32_t i = 0; i < models; ++i) {
    // The table holds guest addresses by now, so the entry is turned back into a file offset, with
    // 28 bytes required there.
    const std::uint32_t model = file.offset_of(file.word(table - file.base() + 4 * i, "the model table"), 28, "a model record");
    const bool whole = file.walk_faces(model, [&](std::uint32_t face, std::uint32_t word) {
      // Bit 0 marks a textured face; without it the word at +16 is left untouched.
      if ((word & 1) == 0) return;
      file.require(face, 20, "a textured face");
      const std::uint32_t texture = file.word(face + 16, "a face's texture index");
      // Valid indices end at count - 1: with 5 textures, index 5 is refused before it can read
      // past the table.
      if (texture >= tables.texture_count) {
        file.fail("a face of model " + std::to_string(i) + " names texture " + std::to_string(texture) + " of " +
                  std::to_string(tables.texture_count));
      }
      file.set_word(face + 16, file.word(tables.textures + 4 + 4 * texture, "the texture table"), "a face");
    });
    if (!whole) bridge.services.assert_failed(kFaceWithoutLength);
  }
}

void PsxEnvKit::read_palettes(std::uint32_t checksums, std::uint32_t colours_at, std::uint32_t count,
                              std::uint32_t stride, std::uint32_t colours, std::uint32_t grey_words,
                              std::uint32_t kind) {
  auto& m = bridge.memory;
  // Both cursors step by a whole palette record in the loop header, so the continue below still
  // moves on to the next one.
  for (std::uint32_t i = 0; i < count; ++i, checksums += 4 * stride, colours_at += 4 * stride) {
    if (views::global_word(m, psx::kBitsPalettesB) == 0 && bridge.engine_value(psx::kCareerGetCheat, {psx::kGreyCheat}) != 0 &&
        views::global_byte(m, psx::kGreyTextures) != 0) {
      // Overwrites the file's own colours before they are registered or converted. Each half,
      // 0x4210, has 16 in all three five-bit channels, a mid grey.
      for (std::uint32_t w = 0; w < grey_words; ++w) views::set_word_at(m, colours_at + 4 * w, 0x42104210);
    }
    // The same offset is added to the texture checksums in parse_environment, which keeps both
    // kinds of key shifted alike.
    const std::uint32_t key = views::word_at(m, checksums) + views::global_word(m, psx::kChecksumOffset);
    // A key that already has a node keeps it, so a repeated palette is neither created nor
    // converted again.
    if (bridge.engine_value(psx::kPaletteFindNode, {key}) != 0) continue;
    const std::uint32_t node = bridge.engine_value(psx::kPaletteCreate, {key, colours_at, kind});
    const std::uint32_t converted = bridge.engine_value(psx::kPaletteConvert, {key, colours_at, colours});
    // A node of 0 means there is no record to fill, and storing anyway would write to guest
    // address 12.
    if (node != 0) views::set_word_at(m, node + 12, converted);
  }
}

}  // namespace plankrun::runtime::psxenvkit
