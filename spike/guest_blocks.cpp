/*
 * Takes blocks from the library's guest heap and keeps their addresses until release hands them
 * back. Text goes through take_bytes and bytes through take, which records a block before filling
 * it, so an exception during the fill still leaves it to be released.
 */
#include "spike/guest_blocks.h"

#include <string>

namespace plankrun::spike {

std::uint32_t GuestBlocks::take(std::size_t size) {
  const std::uint32_t block = library_.guest_alloc(static_cast<std::uint32_t>(size));
  if (block == 0) throw GuestHeapFull{size};
  blocks_.push_back(block);
  const std::vector<std::uint8_t> zeros(size, 0);
  arena_.write(block, zeros.data(), size);
  return block;
}

std::uint32_t GuestBlocks::take_bytes(const void* data, std::size_t size) {
  const std::uint32_t block = take(size);
  arena_.write(block, data, size);
  return block;
}

std::uint32_t GuestBlocks::take_text(std::string_view text) {
  // A string_view need not end in a NUL, so the copy supplies one.
  const std::string terminated(text);
  return take_bytes(terminated.c_str(), terminated.size() + 1);
}

void GuestBlocks::release() {
  while (!blocks_.empty()) {
    library_.guest_free(blocks_.back());
    blocks_.pop_back();
  }
}

}  // namespace plankrun::spike
