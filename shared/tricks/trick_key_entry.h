#pragma once
// One key entry of a key stream, read with the bounded reads.

#include <array>
#include <cstdint>
#include <span>

#include "shared/tricks/trick_image_reads.h"

namespace plankrun::runtime {

struct TrickKeyEntry {
  std::array<std::uint16_t, 4> buttons{};
  std::uint16_t count = 0;
  std::uint16_t source_key = 0;
  std::uint16_t extra_word = 0;

  std::span<const std::uint16_t> button_span() const { return {buttons.data(), count}; }
  bool special() const { return (extra_word & 0x8000) != 0; }
};

// The entry at `offset`, which is advanced past it. A count outside 1..4
// throws "key stream entry at 0x.. has N buttons".
TrickKeyEntry read_key_entry(TrickImage image, std::uint64_t& offset);

}  // namespace plankrun::runtime
