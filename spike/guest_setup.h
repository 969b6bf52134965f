#pragma once
// Laying out the guest arena at start-up: the reservation and committed span,
// the retail data, an optional session image and saved heap regions. Each
// step prints its lines to standard output and its failure to standard error.

#include <cstdint>
#include <string>
#include <vector>

#include "spike/guest_arena.h"
#include "spike/retail_data.h"

namespace plankrun::spike {

// Exit codes of the start-up steps.
inline constexpr int kExitRejected = 2;
inline constexpr int kExitArena = 3;
inline constexpr int kExitSessionImage = 4;

// Reserves the arena (unless it already is) and commits the committed span;
// prints the layout line. 0, or kExitArena.
int prepare_arena(GuestArena& arena);

// Copies every block that has data to its guest address and prints the
// section lines (executable form) and the summary line.
void lay_retail_data(GuestArena& arena, const RetailData& data);

// Lays the session image at `path` over the retail data section. 0, or
// kExitSessionImage when the file is empty, unreadable or too large.
int lay_session_image(GuestArena& arena, const std::string& path);

struct HeapRegion {
  std::uint32_t address = 0;
  std::uint32_t size = 0;
  const std::uint8_t* bytes = nullptr;  // inside the file buffer
};

// The records of a heap regions file, up to the first that does not fit.
std::vector<HeapRegion> read_heap_regions(const std::vector<std::uint8_t>& file);

// Places every region of the file at `path` at its guest address, printing a
// line per region and the count; a refusal is reported and skipped.
void place_heap_regions(GuestArena& arena, const std::string& path);

}  // namespace plankrun::spike
