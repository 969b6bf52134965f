// The fix-ups after a parse: vertex and normal flags, face words, the model
// flags and the region's plain flag and marked-model count, and the item
// chain of the environment.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psxenvkit/psx_env_kit.h"

namespace plankrun::runtime::psxenvkit {

namespace views = core::views;
namespace rf = psx::region_field;
using psx::PsxFile;

namespace {

constexpr std::uint32_t kModelWithoutBit3 = 0x533D10;
constexpr std::uint32_t kDefaultHalf = 0x533944;
// The stride between records in the region's item array, used for both the addresses and the chain
// links.
constexpr std::uint32_t kItemSize = 76;
constexpr std::uint32_t kPlainVertexLimit = 100;

}  // namespace

// Checks the region and opens its file for finalize_file, which does the rewriting.
void PsxEnvKit::finalize_environment(std::uint32_t region) {
  const std::uint32_t index =
      checked_table_index(region, psx::kRegionCount, "the PSX regions", "PSX_FinalizeEnvironment");
  const std::uint32_t base = views::word_at(bridge.memory, psx::region_record(index) + rf::kFileBase);
  finalize_file(index, spool.file_view(base, "PSX_FinalizeEnvironment"));
}

// Rewrites the parsed file in place, model by model, and then links the items. It must run once
// per parse: face halves are multiplied by 8 and a face bit is toggled, so a second pass would
// scale again and flip the bit back.
void PsxEnvKit::finalize_file(std::uint32_t region, const PsxFile& source) {
  auto& m = bridge.memory;
  PsxFile file = source;
  const std::uint32_t r = psx::region_record(region);
  const std::uint32_t table = file.offset_of(views::word_at(m, r + rf::kModelTable), 0, "the model table");
  // The model count is the word just before the table, so an offset below 4 leaves no room for it.
  if (table < 4) file.fail("the model table has no count before it");
  const std::uint32_t models = file.word(table - 4, "the model count");
  file.require(table, 4 * std::uint64_t{models}, "the model table");

  std::uint32_t marked = 0;
  // Runs on from model to model and is not reset, so the limit test below sees the stitched
  // vertices of earlier models too.
  std::uint32_t stitches = 0;
  bool plain = true;
  psx::LinkedMaterials materials(spool, file, spool.region_textures(r, file, models));
  for (std::uint32_t i = 0; i < models; ++i) {
    const std::uint32_t model = file.offset_of(file.word(table + 4 * i, "the model table"), 28, "a model record");
    std::uint32_t flags = file.byte(model, "a model's flags");
    if ((flags & 0x08) == 0) bridge.services.assert_failed(kModelWithoutBit3);
    // 0xFFFF stands for a value not given and is replaced by the game's default half.
    if (file.half(model + 24, "a model record") == 0xFFFF) {
      file.set_half(model + 24, views::global_half(m, kDefaultHalf), "a model record");
    }
    const std::uint32_t vertices = file.half(model + 2, "a model's vertex count");
    const std::uint32_t normals = file.half(model + 4, "a model's normal count");
    const std::uint32_t faces = file.half(model + 6, "a model's face count");
    // Normals follow the vertices directly, 8 bytes each, so one check covers both loops below.
    file.require(model + 28, 8 * (std::uint64_t{vertices} + normals), "a model's vertices and normals");
    for (std::uint32_t v = 0; v < vertices; ++v) {
      const std::uint32_t at = model + 28 + 8 * v;
      const std::uint32_t bits = file.byte(at + 6, "a vertex");
      if ((bits & 0x02) != 0) {
        // The second half is sign-extended before scaling: 0xFFFE is -2, becomes -16 and is stored
        // as 0xFFF0.
        file.set_half(at, static_cast<std::uint32_t>(static_cast<std::int16_t>(file.half(at + 2, "a vertex"))) * 8, "a vertex");
        file.set_half(at + 2, 0, "a vertex");
      }
      if ((bits & 0x10) != 0) file.set_byte(model + 1, file.byte(model + 1, "a model record") | 1, "a model record");
      stitches += bits & 1;
    }
    // Equality means one normal for each vertex followed by one for each face, as with 8 vertices,
    // 6 faces and 14 normals. Only then does normal v belong to vertex v. The copy takes the
    // vertex's scaled half, so the loop above must have finished.
    if (vertices + faces == normals) {
      for (std::uint32_t v = 0; v < vertices; ++v) {
        const std::uint32_t vertex = model + 28 + 8 * v;
        const std::uint32_t normal = model + 28 + 8 * (vertices + v);
        const std::uint32_t bits = file.byte(vertex + 6, "a vertex");
        std::uint32_t normal_bits = file.byte(normal + 6, "a normal");
        if ((bits & 0x01) != 0) normal_bits |= 0x01;
        if ((bits & 0x02) != 0) {
          normal_bits |= 0x02;
          file.set_half(normal, file.half(vertex, "a vertex"), "a normal");
          file.set_half(normal + 2, 0, "a normal");
        }
        file.set_byte(normal + 6, normal_bits, "a normal");
      }
    }

    std::uint32_t or_mask = 0;
    // The AND mask starts full, so a model without faces passes the test of bit 0 below and gets
    // flag 0x10; its empty OR mask also gives it 0x20.
    std::uint32_t and_mask = 0xFF;
    std::uint32_t f = 0;
    file.walk_faces(model, [&](std::uint32_t face, std::uint32_t word) {
      const std::uint32_t index = f++;
      file.require(face, 16, "a face record");
      file.set_half(face + 12, static_cast<std::uint32_t>(static_cast<std::int16_t>(file.half(face + 12, "a face"))) * 8, "a face");
      // Bit 0x80 is toggled unless 0x40 is set: 0x03 becomes 0x83, 0x80 becomes 0, and 0x40 stays.
      // The tests and masks below use the changed word.
      if ((word & 0x40) == 0) word ^= 0x80;
      file.set_word(face, word, "a face");
      if ((word & 0x800) == 0) file.set_word(face + 8, file.word(face + 8, "a face") & 0xFFFFFF, "a face");
      // The three bits 0x20, 0x02 and 0x01 must be set together; 0x21 is not enough. Such a face
      // takes its window word from its material.
      if ((word & 0x23) == 0x23) {
        // The material word the parse linked; a face it did not link (one
        // that a write into an overlapping record brought into the walk or
        // made textured) holds another.
        const std::uint32_t material = file.word(face + 16, "a face's material");
        materials.require(material, [&] {
          return "face " + std::to_string(index) + " of model " + std::to_string(i) + "'s material word";
        });
        file.set_word(face + 28, views::word_at(m, material + psx::material_field::kWindow), "a face");
      }
      if ((word & 0x10) != 0) file.set_byte(face + 7, file.byte(face + 6, "a face"), "a face");
      or_mask |= word & 0xFFFF;
      and_mask &= file.byte(face + 14, "a face");
    });
    // Flag 0x10 needs bit 0 of byte 14 in every face. Flag 0x20 needs each face to have come in
    // with 0x80 set and 0x40 clear, since the toggle then leaves neither. A single face is enough
    // for 0x40 or 0x04.
    if ((and_mask & 1) != 0) flags |= 0x10;
    if ((or_mask & 0xC0) == 0) flags |= 0x20;
    if ((or_mask & 0x1000) != 0) flags |= 0x40;
    if ((or_mask & 0x04) != 0) flags |= 0x04;
    // Stored before the item loop, which reads these flags back from the file.
    file.set_byte(model, flags, "a model's flags");
    if (file.half(model + 26, "a model record") == 0xFFFF) ++marked;
    // One model can take the region's plain mark away. Bit 0x04 may have been set just above, so
    // the test must follow. With 95 vertices and 6 stitches so far, 101 exceeds 100 and the region
    // is not plain.
    if ((flags & 0x05) != 0 || vertices + stitches > kPlainVertexLimit) plain = false;
  }
  views::set_byte_at(m, r + rf::kPlain, plain ? 1 : 0);
  views::set_half_at(m, r + rf::kMarkedModels, marked);

  const std::uint32_t first = views::word_at(m, r + rf::kItems);
  if (first == 0) return;
  // The array's length is the word before its first item.
  const std::uint32_t items = views::word_at(m, first - 4);
  for (std::uint32_t j = 0; j < items; ++j) {
    const std::uint32_t item = first + kItemSize * j;
    // Each item points to the next and the last holds 0: with 3 items the links are first + 76,
    // first + 152 and 0.
    views::set_word_at(m, item + 32, j + 1 < items ? item + kItemSize : 0);
    views::set_byte_at(m, item + 31, region);
    const std::uint32_t which = views::half_at(m, item + 26);
    // The model number is checked before it indexes the table.
    if (which >= models) file.fail("item " + std::to_string(j) + " names model " + std::to_string(which) + " of " + std::to_string(models));
    const std::uint32_t model = file.offset_of(file.word(table + 4 * which, "the model table"), 1, "a model record");
    const std::uint32_t model_flags = file.byte(model, "a model's flags");
    // The model's flags are ORed into its items, leaving their other bits: 0x10 sets bit 0x20 of
    // byte 4, and 0x20 sets bit 0x10 of byte 5.
    if ((model_flags & 0x10) != 0) views::set_byte_at(m, item + 4, views::byte_at(m, item + 4) | 0x20);
    if ((model_flags & 0x20) != 0) views::set_byte_at(m, item + 5, views::byte_at(m, item + 5) | 0x10);
  }
}

}  // namespace plankrun::runtime::psxenvkit
