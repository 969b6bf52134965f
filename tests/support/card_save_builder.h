#pragma once
// Card save files for the memory-card tests and fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

// The made-up icon bytes of the tests: `size` bytes counting up from `first`
// (palettes from 0xA0, first frames from 0x10, second frames from 0x20).
std::vector<std::uint8_t> card_icon_bytes(std::uint8_t first, std::size_t size);

// A card save file: the header ('S', 'C', 0x10 + frames, blocks, the title in
// its 64-byte field, zero reserved bytes, palette and frames as laid by
// card_icon_bytes) and the buffers one after the other.
struct CardSaveSpec {
  std::string title{};
  std::vector<std::vector<std::uint8_t>> buffers{};
  std::uint8_t frames = 2;
  std::uint8_t blocks = 1;
};
std::vector<std::uint8_t> build_card_save(const CardSaveSpec& spec);

}  // namespace plankrun::testing
