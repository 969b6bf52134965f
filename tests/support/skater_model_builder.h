#pragma once
// Skater model files made in code, in the layout the roster spool's
// compaction reads: u32 0, u32 chunk list offset, u32 object count n, n
// object records of 36 bytes, the first table's word count k and the model
// data up to the chunk list; the chunk list ({u32 tag, u32 size, payload},
// ended by 0xFFFFFFFF), then the trailing tables: k words; a count and that
// many words; a count and 9-word records; a count and 129-word records; a
// count and the guest addresses of the texture records; the texture records
// (u32 first word, colour count, two words, a size word of width and height
// halves, then the pixel words).

#include <cstdint>
#include <vector>

namespace plankrun::testing {

inline constexpr std::uint32_t kRgbsTag = 0x73424752;  // "RGBs"

struct SkaterModelChunk {
  std::uint32_t tag = 0;
  std::vector<std::uint8_t> payload{};
  std::uint32_t size = 0xFFFFFFFF;  // the size word; default: the payload's size
};

struct SkaterModelTexture {
  std::uint32_t colours = 16;
  std::uint16_t width = 8, height = 8;
};

struct SkaterModelSpec {
  std::uint32_t objects = 1;
  std::uint32_t model_words = 3;  // words of model data between the first table's count and the chunk list
  std::vector<SkaterModelChunk> chunks{};
  std::vector<std::uint32_t> table1{};  // k is its size
  std::vector<std::uint32_t> table2{};
  std::uint32_t table3 = 0;  // records of 9 words
  std::uint32_t table4 = 0;  // records of 129 words
  std::vector<SkaterModelTexture> textures{};
  bool end_word = true;  // the chunk list's 0xFFFFFFFF
};

struct SkaterModel {
  std::vector<std::uint8_t> bytes;
  std::uint32_t chunk_list = 0;  // file offsets
  std::uint32_t trailing = 0;    // after the end word
  std::uint32_t rgbs = 0;        // the first "RGBs" chunk's payload, 0 when none
  std::uint32_t texture_table = 0;
};

// The file as laid at guest address `base` (the texture table holds guest
// addresses). Every table word is distinct, so a moved word shows.
SkaterModel build_skater_model(const SkaterModelSpec& spec, std::uint32_t base);

}  // namespace plankrun::testing
