/*
 * Builds the static image from a table of moves. Zeroed buffers, one per canonical section, are
 * filled by the copies and then the literals, and the finished buffers become the parts of the
 * image. A copy is accepted only when its source and its destination each lie whole within one
 * section, so it cannot straddle two neighbours. Pointers are shifted in the copied bytes, leaving
 * the executable's own data untouched.
 */
#include "runner/original_2000_rebuild.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "runner/runner_failure.h"
#include "shared/retail_build/retail_build.h"
#include "shared/static_image/data_sections.h"
#include "shared/static_image/static_image_writer.h"

namespace plankrun::runner {

namespace {

using static_image::Part;

// Ends are compared in 64 bits, so a range near the top of the address space cannot wrap. With
// start 0x1000 and size 0x10, address 0x100C fits for length 4 but not for 5.
bool holds(std::uint32_t start, std::uint32_t size, std::uint32_t address, std::uint32_t length) {
  return start <= address &&
         static_cast<std::uint64_t>(address) + length <= static_cast<std::uint64_t>(start) + size;
}

std::optional<std::size_t> section_holding(std::span<const original_2000::Section> sections, std::uint32_t address,
                                           std::uint32_t length) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (holds(sections[i].address, sections[i].size, address, length)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> block_holding(const std::vector<Part>& blocks, std::uint32_t address,
                                         std::uint32_t length) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (holds(blocks[i].address, blocks[i].size, address, length)) return i;
  }
  return std::nullopt;
}

// Reads byte by byte, because a copy's destination may put these words at an unaligned address.
std::uint32_t load_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void store_u32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Moves every pointer into the 2000 image that the copied bytes hold to where
// its target lies in the re-release: each word 4-byte aligned in the source
// executable whose value lies in [image base, limit) gets the delta of the
// last breakpoint at or below it.
void shift_pointers(std::uint8_t* copied, std::uint32_t source, std::uint32_t length, std::uint64_t limit,
                    std::span<const original_2000::Breakpoint> breakpoints) {
  // The first offset is the distance to the next aligned source address: source 0x1002 starts at
  // 2, 0x1000 at 0. With length 10 from 0x1000, offsets 0 and 4 are read and the last two bytes
  // stay as copied.
  for (std::uint64_t k = (4 - source % 4) % 4; k + 4 <= length; k += 4) {
    const std::uint32_t word = load_u32(copied + k);
    if (word < retail_build::kImageBase || word >= limit) continue;
    // Finds the first breakpoint beyond the word, so the one before it applies: with starts 0x1000
    // and 0x2000, word 0x1FFF takes the first delta and 0x2000 the second. A word below the first
    // breakpoint stays as it is. The breakpoints must be sorted by start.
    const auto after = std::upper_bound(breakpoints.begin(), breakpoints.end(), word,
                                        [](std::uint32_t w, const original_2000::Breakpoint& b) { return w < b.start; });
    if (after == breakpoints.begin()) continue;
    // The sum is taken modulo 2^32, so a negative delta moves the pointer down.
    store_u32(copied + k, word + static_cast<std::uint32_t>(std::prev(after)->delta));
  }
}

[[noreturn]] void writes_outside() {
  throw RunnerFailure("the original 2000 recipe writes outside the canonical sections", kExitBadInput);
}

}  // namespace

std::vector<std::uint8_t> rebuild_original_2000(static_image::ByteView file, const static_image::NtHeaders& nt,
                                                const Recipe& recipe) {
  const std::vector<Part> sources = static_image::data_sections(file, nt);
  const std::uint64_t limit = static_cast<std::uint64_t>(retail_build::kImageBase) + nt.size_of_image;

  std::vector<std::vector<std::uint8_t>> buffers;
  for (const original_2000::Section& section : recipe.sections) buffers.emplace_back(section.size, 0);
  auto destination_of = [&](std::uint32_t address, std::uint32_t length) {
    const std::optional<std::size_t> section = section_holding(recipe.sections, address, length);
    if (!section) writes_outside();
    return buffers[*section].data() + (address - recipe.sections[*section].address);
  };

  for (const original_2000::Copy& copy : recipe.copies) {
    std::uint8_t* out = destination_of(copy.destination, copy.length);
    const std::optional<std::size_t> block = block_holding(sources, copy.source, copy.length);
    if (!block) throw RunnerFailure("the original 2000 recipe reads outside Zalbo2.exe's data", kExitBadInput);
    if (copy.length > 0) std::memcpy(out, sources[*block].data + (copy.source - sources[*block].address), copy.length);
    shift_pointers(out, copy.source, copy.length, limit, recipe.breakpoints);
  }
  // Literals come after the copies, so they win where both write, and their bytes are not taken
  // for pointers.
  for (const original_2000::Literal& literal : recipe.literals) {
    std::uint8_t* out = destination_of(literal.destination, literal.length);
    if (static_cast<std::uint64_t>(literal.offset) + literal.length > recipe.literal_bytes.size()) {
      throw RunnerFailure("the original 2000 recipe's literal bytes are too short", kExitBadInput);
    }
    if (literal.length > 0) std::memcpy(out, recipe.literal_bytes.data() + literal.offset, literal.length);
  }

  std::vector<Part> parts;
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    // The parts only point into the buffers, which must stay alive until the image is made.
    parts.push_back({recipe.sections[i].address, buffers[i].data(), recipe.sections[i].size});
  }
  return static_image::static_image_of(parts);
}

}  // namespace plankrun::runner
