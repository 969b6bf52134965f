/*
 * Lays out a model file front to back in one growing byte vector and notes the offsets of its
 * parts as it reaches them. Words whose value depends on a later position are first written as 0
 * and patched once that position is known. The filler words carry a high digit for their part of
 * the file plus a running number, and one serial runs on through the last two record tables and
 * the textures.
 */
#include "tests/support/skater_model_builder.h"

#include <cstdint>
#include <vector>

namespace plankrun::testing {

namespace {

void put(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void set(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The pixel words of a texture: ((w * h >> s) + 4) >> 2 words hold the size
// word and the pixels, s = 1 for 16 colours.
std::uint32_t pixel_words(const SkaterModelTexture& texture) {
  // An 8 x 8 texture of 16 colours gives 64 >> 1 = 32, then 36 >> 2 = 9, less the size word 8
  // words. Any other colour count takes a byte a pixel, here 16 words. Tiny textures with m below
  // 2 get none.
  const std::int32_t pixels = std::int32_t{texture.width} * std::int32_t{texture.height};
  const std::int32_t m = ((pixels >> (texture.colours == 16 ? 1 : 0)) + 4) >> 2;
  return m >= 2 ? static_cast<std::uint32_t>(m - 1) : 0;
}

}  // namespace

SkaterModel build_skater_model(const SkaterModelSpec& spec, std::uint32_t base) {
  SkaterModel model;
  std::vector<std::uint8_t>& out = model.bytes;
  std::uint32_t serial = 0x1000;
  put(out, 0);
  put(out, 0);  // the chunk list offset, set below
  put(out, spec.objects);
  for (std::uint32_t i = 0; i < 9 * spec.objects; ++i) put(out, 0xA0000000 + i);
  put(out, static_cast<std::uint32_t>(spec.table1.size()));
  for (std::uint32_t i = 0; i < spec.model_words; ++i) put(out, 0xB0000000 + i);

  model.chunk_list = static_cast<std::uint32_t>(out.size());
  set(out, 4, model.chunk_list);
  for (const SkaterModelChunk& chunk : spec.chunks) {
    put(out, chunk.tag);
    // A size given in the spec is written as it is, while the payload still goes out whole, so the
    // two can disagree. The zero padding after a payload is not counted: 5 bytes have size 5 and
    // three zeros.
    put(out, chunk.size == 0xFFFFFFFF ? static_cast<std::uint32_t>(chunk.payload.size()) : chunk.size);
    if (chunk.tag == kRgbsTag && model.rgbs == 0) model.rgbs = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), chunk.payload.begin(), chunk.payload.end());
    while (out.size() % 4 != 0) out.push_back(0);
  }
  // Without the end word another word takes its place, so the offsets after it stay the same.
  put(out, spec.end_word ? 0xFFFFFFFF : 0x12345678);
  model.trailing = static_cast<std::uint32_t>(out.size());

  for (const std::uint32_t word : spec.table1) put(out, word);
  put(out, static_cast<std::uint32_t>(spec.table2.size()));
  for (const std::uint32_t word : spec.table2) put(out, word);
  put(out, spec.table3);
  for (std::uint32_t i = 0; i < 9 * spec.table3; ++i) put(out, 0xC0000000 + serial++);
  put(out, spec.table4);
  for (std::uint32_t i = 0; i < 129 * spec.table4; ++i) put(out, 0xD0000000 + serial++);

  model.texture_table = static_cast<std::uint32_t>(out.size());
  put(out, static_cast<std::uint32_t>(spec.textures.size()));
  const std::size_t addresses = out.size();
  // One slot per texture must exist before the first record, as the records differ in length. With
  // two textures the first record starts 12 bytes after the table's start, and its slot gets base
  // plus that offset.
  for (std::size_t i = 0; i < spec.textures.size(); ++i) put(out, 0);
  for (std::size_t i = 0; i < spec.textures.size(); ++i) {
    const SkaterModelTexture& texture = spec.textures[i];
    set(out, addresses + 4 * i, base + static_cast<std::uint32_t>(out.size()));
    put(out, 0xE0000000 + serial++);
    put(out, texture.colours);
    put(out, 0xE1000000 + serial++);
    put(out, 0xE2000000 + serial++);
    put(out, std::uint32_t{texture.width} | std::uint32_t{texture.height} << 16);
    for (std::uint32_t w = 0; w < pixel_words(texture); ++w) put(out, 0xF0000000 + serial++);
  }
  return model;
}

}  // namespace plankrun::testing
