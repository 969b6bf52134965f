#pragma once
// The custom park buffer: the flat byte block a custom park leaves and enters
// the game as (park files, memory card saves, network peers). Pieces are
// stored by their theme-independent piece list position, so one buffer loads
// under any theme.
//
// Layout (little-endian): version, size index, theme; one 8-byte entry per
// grid cell, row after row; ten 36-byte gap entries; eight 8-byte high-score
// entries. Version 20005 is written; 20004 and 20005 are read.
//
// This codec works on host bytes only. `parse` refuses, with a reason, a
// buffer that is too short for its own grid or whose fields the park could
// not hold, and reads nothing outside the bytes it is given.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plankrun::runtime::levelgen::park_buffer {

inline constexpr std::uint32_t kVersion = 20005;
inline constexpr std::uint32_t kOldVersion = 20004;
inline constexpr std::uint32_t kHeaderBytes = 12;
inline constexpr std::uint32_t kCellEntryBytes = 8;
inline constexpr std::uint32_t kGapEntryBytes = 36;
inline constexpr std::uint32_t kGapEntries = 10;
inline constexpr std::uint32_t kScoreEntryBytes = 8;
inline constexpr std::uint32_t kScoreEntries = 8;
inline constexpr std::uint32_t kSlots = 5;
inline constexpr std::uint32_t kSizeRows = 5;     // size indexes 0..4
inline constexpr std::uint32_t kThemes = 4;       // themes 0..3
inline constexpr std::uint32_t kMostCells = 900;  // W x H
inline constexpr std::uint32_t kMostRows = 60;    // H
inline constexpr std::uint32_t kMostLayer = 4;    // gap end heights 0..4
inline constexpr std::uint32_t kMostGapValue = 15;
inline constexpr std::uint8_t kEmptySlot = 255;
inline constexpr std::uint8_t kGapFree = 128;
inline constexpr std::uint8_t kGapHalfPlaced = 129;
inline constexpr std::size_t kNameChars = 24;     // a written name, without its NUL
inline constexpr std::size_t kOldNameChars = 25;  // a version-20004 name

// Cell entry: piece list positions of the five stack slots, their rotations
// (0..3) and the stack height.
struct Cell {
  std::array<std::uint8_t, kSlots> positions{};
  std::array<std::uint8_t, kSlots> rotations{};
  std::uint8_t height = 0;
  bool operator==(const Cell&) const = default;
};

// Gap entry, by the park gap record's fields: per end (0, 1) the grid x,
// height, grid z, facing (0..3) and two four-bit fields; the state byte; the
// name; the value word.
struct Gap {
  std::array<std::uint8_t, 2> column{}, layer{}, row{}, facing{}, edge_a{}, edge_b{};
  std::uint8_t state = kGapFree;
  std::string name;
  std::uint32_t value = 0;
  bool operator==(const Gap&) const = default;
};

// High-score entry: four bytes of initials (three letters and a NUL), score.
struct Score {
  std::array<std::uint8_t, 4> initials{};
  std::uint32_t score = 0;
  bool operator==(const Score&) const = default;
};

struct Park {
  std::uint32_t version = kVersion;
  std::uint32_t size_index = 0;
  std::uint32_t theme = 0;
  std::vector<Cell> cells;
  std::array<Gap, kGapEntries> gaps{};
  std::array<Score, kScoreEntries> scores{};
  bool operator==(const Park&) const = default;
};

// What the buffer is checked against: the park size table's rows {W, H} and
// the number of positions of the piece list before its end mark.
struct Limits {
  std::array<std::array<std::uint32_t, 2>, kSizeRows> sizes{};
  std::uint32_t list_length = 0;
};

struct Parsed {
  Park park;
  std::string refusal;  // empty when the buffer was read
  // Version 20005 entries whose initials were not three characters long: they
  // load as "AAA" with score 0, and the buffer is to be mended to match.
  std::vector<std::uint32_t> repaired_scores;
};

// The bytes of a buffer's content for a grid of `cells` cells.
constexpr std::uint64_t content_bytes(std::uint64_t cells) {
  return kHeaderBytes + kCellEntryBytes * cells + kGapEntryBytes * kGapEntries + kScoreEntryBytes * kScoreEntries;
}
// The block the writer allocates: (8N + 552) & ~127, and 128 bytes more
// where that would not hold the content (N = 10 modulo 16).
std::uint32_t block_bytes(std::uint32_t cells);

// Whether the initials are exactly three characters long.
bool initials_valid(const std::array<std::uint8_t, 4>& initials);

// The number of cells the header's size index names, or a refusal.
struct Header {
  std::uint32_t version = 0, size_index = 0, theme = 0;
  std::uint64_t cells = 0;
  std::string refusal;
};
Header parse_header(std::span<const std::uint8_t> bytes, const Limits& limits);

Parsed parse(std::span<const std::uint8_t> bytes, const Limits& limits);

// Writes the park as a version-20005 buffer into `out` (at least
// content_bytes of the park's cells). Byte 5 of each cell entry and the bytes
// after each name's NUL are left as `out` holds them; names are cut to 24
// characters.
void serialize_into(const Park& park, std::span<std::uint8_t> out);
std::vector<std::uint8_t> serialize(const Park& park);

}  // namespace plankrun::runtime::levelgen::park_buffer
