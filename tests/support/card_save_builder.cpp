/*
 * Assembles a memory-card save as one byte vector: a 512-byte header filled in place at set
 * offsets, then the buffers appended behind it. Header bytes that no step writes keep the zeros of
 * the initial fill.
 */
#include "tests/support/card_save_builder.h"

#include <algorithm>
#include <cstring>

namespace plankrun::testing {

std::vector<std::uint8_t> card_icon_bytes(std::uint8_t first, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

std::vector<std::uint8_t> build_card_save(const CardSaveSpec& spec) {
  std::vector<std::uint8_t> file(512, 0);
  file[0] = 'S';
  file[1] = 'C';
  file[2] = static_cast<std::uint8_t>(0x10 + spec.frames);
  file[3] = spec.blocks;
  // A title over 64 bytes is cut, so it cannot run on towards the palette at 96.
  std::memcpy(file.data() + 4, spec.title.data(), std::min<std::size_t>(spec.title.size(), 64));
  const auto palette = card_icon_bytes(0xA0, 32);
  std::copy(palette.begin(), palette.end(), file.begin() + 96);
  const auto first = card_icon_bytes(0x10, 128);
  // The header has three 128-byte frame slots whatever the frame count; below 2 frames the second
  // slot repeats the first, as the third does for any count.
  const auto second = spec.frames < 2 ? first : card_icon_bytes(0x20, 128);
  std::copy(first.begin(), first.end(), file.begin() + 128);
  std::copy(second.begin(), second.end(), file.begin() + 256);
  std::copy(first.begin(), first.end(), file.begin() + 384);
  for (const auto& buffer : spec.buffers) file.insert(file.end(), buffer.begin(), buffer.end());
  return file;
}

}  // namespace plankrun::testing
