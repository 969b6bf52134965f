#pragma once
// The guest arena as the game process owns it: one reservation covering every
// 32-bit guest address, committed piecewise, with the record of what the game
// process committed itself.
//
// Host-side access (peek, poke, test scripts, the host check) goes through the
// checked operations here: they never touch host memory outside the
// reservation, and an address that is not committed answers "no" instead of
// faulting. Memory the game library committed on its own (its scratch area,
// its guest heap) is found by asking the system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/memory.h"

namespace plankrun::spike {

class GuestArena {
 public:
  GuestArena() = default;
  GuestArena(const GuestArena&) = delete;
  GuestArena& operator=(const GuestArena&) = delete;
  ~GuestArena();

  // Reserves the arena at a 4 GiB-aligned host address, or where the system
  // chooses when no aligned place is free. False (with the system error in
  // `error`) when nothing can be reserved.
  bool reserve(unsigned long* error);

  // Adopts an existing reservation of kArenaReservation bytes (tests), which
  // the arena does not release.
  void adopt(std::byte* base);

  std::byte* base() const { return base_; }
  bool reserved() const { return base_ != nullptr; }

  // Commits [address, address + size) read-write. The span must lie inside
  // the reservation. False on refusal, with the system error in `error`.
  bool commit(std::uint64_t address, std::uint64_t size, unsigned long* error = nullptr);

  // True when every byte of the span was committed by this arena.
  bool committed_here(std::uint64_t address, std::uint64_t size) const;

  // True when every byte of the span can be read (committed by anyone).
  bool readable(std::uint64_t address, std::uint64_t size) const;

  // Checked copies; false (nothing written) when the span is not all committed.
  bool read(std::uint64_t address, void* to, std::uint64_t size) const;
  bool write(std::uint64_t address, const void* from, std::uint64_t size);

  std::optional<std::uint32_t> read_u32(std::uint64_t address) const;
  std::optional<std::uint8_t> read_u8(std::uint64_t address) const;
  bool write_u32(std::uint64_t address, std::uint32_t value);

  // The NUL-terminated text at `address`, or nothing when it runs into memory
  // that is not committed or has no NUL within `max` bytes.
  std::optional<std::string> read_text(std::uint64_t address, std::uint64_t max) const;

  // Unchecked host pointer of a guest address inside the reservation.
  std::byte* host(std::uint64_t address) const { return base_ + address; }

 private:
  bool inside(std::uint64_t address, std::uint64_t size) const;

  std::byte* base_ = nullptr;
  bool owned_ = false;
  platform::CommittedRanges committed_;  // guest addresses
};

}  // namespace plankrun::spike
