#pragma once
// Guest heap blocks that a host command takes for its calls, filled from the
// host and released together, last taken first.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "spike/game_library.h"
#include "spike/guest_arena.h"

namespace plankrun::spike {

inline constexpr int kExitGuestHeapFull = 10;

// Thrown when the guest heap cannot give a block; the game process then ends
// with kExitGuestHeapFull.
struct GuestHeapFull {
  std::size_t size;
};

class GuestBlocks {
 public:
  GuestBlocks(const GameLibrary& library, GuestArena& arena) : library_(library), arena_(arena) {}
  GuestBlocks(const GuestBlocks&) = delete;
  GuestBlocks& operator=(const GuestBlocks&) = delete;
  ~GuestBlocks() { release(); }

  // A zeroed block of `size` bytes.
  std::uint32_t take(std::size_t size);
  // A block holding the bytes.
  std::uint32_t take_bytes(const void* data, std::size_t size);
  // A block holding the text and its terminating NUL.
  std::uint32_t take_text(std::string_view text);

  // Releases every block, last taken first.
  void release();

 private:
  const GameLibrary& library_;
  GuestArena& arena_;
  std::vector<std::uint32_t> blocks_;
};

}  // namespace plankrun::spike
