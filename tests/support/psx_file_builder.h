#pragma once
// PSX files, named resource tags and part manifests made in code.
//
// A PSX file: u32 0, u32 chunk list offset, i32 item count, the 36-byte item
// records, the model count and model offsets, the model records (28-byte
// head, 8-byte vertices and normals, faces), the chunk list ({type, size,
// data}, ended by 0xFFFFFFFF), then the trailing tables: model checksums,
// texture table, 16- and 256-colour palette tables (9 and 129 words a
// record), texture reference table, relocation list; the texture reference
// records follow the relocation list.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plankrun::testing {

struct PsxVertexSpec {
  std::int16_t x = 0, y = 0, z = 0;
  std::uint8_t flags = 0;  // bit 0 stitch, bit 1 moved, bit 4
};

struct PsxFaceSpec {
  std::uint16_t flags = 0;         // the face word's low half (bit 0 textured)
  std::uint16_t size = 32;         // the size field (the face's byte length)
  std::uint32_t texture = 0;       // +16: texture index of a textured face
  std::uint32_t word8 = 0;         // +8
  std::int16_t half12 = 0;         // +12
  std::int16_t half14 = 1;         // +14
  std::uint8_t byte6 = 0;          // +6 (the third corner); when 0, corners[2]
  std::array<std::uint8_t, 4> corners{};  // +4..+7: the vertex indices
};

struct PsxModelSpec2 {
  std::uint8_t flags = 0x08;
  std::uint16_t half24 = 0;
  std::uint16_t half26 = 0;        // 0xFFFF marks the model
  std::vector<PsxVertexSpec> vertices{};
  std::vector<PsxVertexSpec> normals{};
  std::vector<PsxFaceSpec> faces{};
  std::int32_t radius = 0;                 // +8 (20.12)
  std::array<std::int16_t, 6> bounds{};    // +12: x high, x low, y high, y low, z high, z low (units)
};

struct PsxItemSpec {
  std::uint16_t flags = 0;
  std::uint16_t model = 0;
  std::uint32_t word4 = 0;
  std::uint32_t word32 = 0;
  std::uint32_t word8 = 0, word12 = 0;     // +8, +12 (with +4: the placed position)
};

struct PsxChunkSpec {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data{};
};

struct PsxTextureRefSpec {
  std::uint32_t flags = 0;
  std::uint32_t colours = 16;
  std::uint32_t palette = 0;
  std::uint32_t texture = 0;
  std::uint16_t width = 16, height = 16;
};

struct PsxFileSpec {
  std::vector<PsxItemSpec> items{};
  std::vector<PsxModelSpec2> models{};
  std::vector<PsxChunkSpec> chunks{};
  std::vector<std::uint32_t> model_checksums{};  // default: 0x1000 + model index
  std::vector<std::uint32_t> textures{};         // texture checksums
  std::vector<std::uint32_t> palettes16{};       // palette checksums (colours 0)
  std::vector<std::uint32_t> palettes256{};
  std::vector<PsxTextureRefSpec> references{};
  std::vector<std::uint32_t> relocations{};      // offsets from the file's +8
};

// Where the builder put the parts of a file (file offsets).
struct PsxFileLayout {
  std::uint32_t model_table = 0;
  std::vector<std::uint32_t> models{};
  std::vector<std::uint32_t> faces{};  // first face of each model
  std::uint32_t chunk_list = 0;
  std::vector<std::uint32_t> chunk_data{};
  std::uint32_t trailing = 0;
  std::uint32_t textures = 0;  // the texture count word
  std::uint32_t palettes16 = 0;
  std::uint32_t palettes256 = 0;
  std::uint32_t references = 0;
  std::uint32_t relocations = 0;
};

std::vector<std::uint8_t> build_psx_file(const PsxFileSpec& spec, PsxFileLayout* layout = nullptr);

struct NamedGroupSpec {
  std::string name;  // at most 8 characters, NUL-padded
  std::vector<std::pair<std::uint32_t, std::uint32_t>> items{};  // {word, texture index}
};

// A named resource tag chunk's data: group count, then the groups.
std::vector<std::uint8_t> build_named_tag(const std::vector<NamedGroupSpec>& groups);

// A part manifest's text: one line "<key>part_<part>_<value><end>" per entry.
std::string build_part_manifest(const std::string& key, const std::vector<std::pair<std::string, std::string>>& entries,
                                char end = ' ');

}  // namespace plankrun::testing
