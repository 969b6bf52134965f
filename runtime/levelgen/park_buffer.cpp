// The custom park buffer's reader and writer on host bytes.

#include "runtime/levelgen/park_buffer.h"

#include <algorithm>
#include <cstring>

namespace plankrun::runtime::levelgen::park_buffer {

namespace {

constexpr std::uint32_t kGapsAt = kHeaderBytes;  // plus 8N
// The name starts one byte later in the current format because its facings and state take two
// bytes, which moves the value to byte 10. In the old format they share byte 8 and the value is
// byte 9.
constexpr std::uint32_t kNameAt = 11, kOldNameAt = 10;

// Low byte first: 0x34 followed by 0x12 gives 0x1234. Nothing is bounds checked in these helpers,
// so callers must have established the length.
std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
// Keeps the low 16 bits and drops the rest, so 0x12345 is stored as 0x45, 0x23. put32 depends on
// this for its lower half.
void put16(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  put16(b, at, v);
  put16(b, at + 2, v >> 16);
}

// The text from `at` up to its NUL, at most `chars` characters.
std::string name_at(std::span<const std::uint8_t> b, std::size_t at, std::size_t chars) {
  // A text that fills all its characters needs no NUL; it simply ends at the limit.
  std::string out;
  for (std::size_t i = 0; i < chars && b[at + i] != 0; ++i) out.push_back(static_cast<char>(b[at + i]));
  return out;
}

// The ends of a gap the park holds: both for a complete gap, the first for a
// gap with only one end placed, none for a free slot.
std::uint32_t placed_ends(std::uint8_t state) {
  // Any state other than free or half placed counts as two ends, so an unfamiliar state gets the
  // full check.
  if (state == kGapFree) return 0;
  return state == kGapHalfPlaced ? 1 : 2;
}

// Decodes one entry of either format without judging it; check_gap does that afterwards.
Gap read_gap(std::span<const std::uint8_t> e, bool old) {
  Gap g;
  for (int end = 0; end < 2; ++end) {
    g.column[end] = e[0 + end];
    g.layer[end] = e[2 + end];
    g.row[end] = e[4 + end];
  }
  // Four 4-bit edges, with the two for the first end in the low byte. For example, 0x4321 gives
  // edge_a = {1, 3} and edge_b = {2, 4}.
  const std::uint32_t edges = u16(e, 6);
  g.edge_a = {static_cast<std::uint8_t>(edges & 15), static_cast<std::uint8_t>(edges >> 8 & 15)};
  g.edge_b = {static_cast<std::uint8_t>(edges >> 4 & 15), static_cast<std::uint8_t>(edges >> 12 & 15)};
  // Two bits of facing for each end, then the state from bit 4 up: 0x16 gives facings 2 and 1 and
  // state 1. The state has 4 bits in the old format and 8 in the current one, where the top 4 bits
  // of the word are ignored.
  const std::uint32_t facings = old ? e[8] : u16(e, 8);
  g.facing = {static_cast<std::uint8_t>(facings & 3), static_cast<std::uint8_t>(facings >> 2 & 3)};
  g.state = static_cast<std::uint8_t>(old ? facings >> 4 & 15 : facings >> 4 & 255);
  g.value = old ? e[9] : e[10];
  g.name = old ? name_at(e, kOldNameAt, kOldNameChars) : name_at(e, kNameAt, kNameChars);
  return g;
}

// Returns the first problem found, or an empty string for a good gap. Coordinates of ends that are
// not placed are left unchecked and may hold anything, but the value is checked even for a free
// slot.
std::string check_gap(const Gap& g, std::uint32_t n, std::uint32_t w, std::uint32_t h) {
  for (std::uint32_t end = 0; end < placed_ends(g.state); ++end) {
    if (g.column[end] >= w || g.row[end] >= h) {
      return "gap " + std::to_string(n) + " has an end at (" + std::to_string(g.column[end]) + ", " +
             std::to_string(g.row[end]) + ") outside the " + std::to_string(w) + " x " + std::to_string(h) + " grid";
    }
    if (g.layer[end] > kMostLayer) {
      return "gap " + std::to_string(n) + " has an end at height " + std::to_string(g.layer[end]) +
             ", above the top layer " + std::to_string(kMostLayer);
    }
  }
  if (g.value > kMostGapValue) {
    return "gap " + std::to_string(n) + " has the value " + std::to_string(g.value) + ", above " +
           std::to_string(kMostGapValue);
  }
  return {};
}

}  // namespace

// Rounds the sum down to a multiple of 128, then adds one step if that cut below the content. With
// 8-byte cells, 100 of them give 1352, which is cut to 1280. The rounding removes at most 127
// bytes, so one step makes up for it.
std::uint32_t block_bytes(std::uint32_t cells) {
  std::uint32_t size = (kCellEntryBytes * cells + 552) & ~127u;
  if (size < content_bytes(cells)) size += 128;
  return size;
}

// Three characters that are not NUL, followed by a NUL.
bool initials_valid(const std::array<std::uint8_t, 4>& initials) {
  return initials[0] != 0 && initials[1] != 0 && initials[2] != 0 && initials[3] == 0;
}

// A nonempty refusal means the other fields must not be relied on. The tests are chained so that
// the size index is proved to be in range before it selects a row of the size limits.
Header parse_header(std::span<const std::uint8_t> bytes, const Limits& limits) {
  Header h;
  if (bytes.size() < kHeaderBytes) {
    h.refusal = "the buffer ends after " + std::to_string(bytes.size()) + " bytes, inside its " +
                std::to_string(kHeaderBytes) + "-byte header";
    return h;
  }
  h.version = u32(bytes, 0);
  h.size_index = u32(bytes, 4);
  h.theme = u32(bytes, 8);
  if (h.version != kVersion && h.version != kOldVersion) {
    h.refusal = "version " + std::to_string(h.version) + " is not a park version this game reads";
  } else if (h.size_index >= kSizeRows) {
    h.refusal = "the park size index " + std::to_string(h.size_index) + " is outside 0..4";
  } else if (h.theme >= kThemes) {
    h.refusal = "the theme " + std::to_string(h.theme) + " is outside 0..3";
  } else {
    // The product is formed in 64 bits, so two 32-bit dimensions cannot overflow the
    // multiplication.
    const std::uint64_t w = limits.sizes[h.size_index][0], rows = limits.sizes[h.size_index][1];
    h.cells = w * rows;
    // The row count has its own limit, since a narrow and very tall grid could pass on its cell
    // count alone.
    if (h.cells > kMostCells || rows > kMostRows) {
      h.refusal = "the park size " + std::to_string(h.size_index) + " is " + std::to_string(w) + " x " +
                  std::to_string(rows) + " cells, more than the park can hold";
    }
  }
  return h;
}

namespace {

// Fills the park as it reads, so a refusal in the middle leaves it partly filled; parse then
// replaces it with an empty one.
void parse_into(std::span<const std::uint8_t> bytes, const Limits& limits, Parsed& out) {
  const Header header = parse_header(bytes, limits);
  if (!header.refusal.empty()) {
    out.refusal = header.refusal;
    return;
  }
  // This one length check covers the unchecked reads of the cells, gaps and scores below. Extra
  // bytes at the end are accepted.
  const std::uint64_t need = content_bytes(header.cells);
  if (bytes.size() < need) {
    out.refusal = "the buffer ends after " + std::to_string(bytes.size()) + " bytes, short of the " +
                  std::to_string(need) + " bytes of its grid";
    return;
  }
  Park& park = out.park;
  park.version = header.version;
  park.size_index = header.size_index;
  park.theme = header.theme;
  const bool old = header.version == kOldVersion;
  park.cells.resize(header.cells);
  for (std::uint32_t j = 0; j < header.cells; ++j) {
    const auto e = bytes.subspan(kHeaderBytes + kCellEntryBytes * j, kCellEntryBytes);
    // The low 3 bits are the stack height, followed by 2 bits of rotation for each slot. For
    // example, 0x2A gives height 2 and rotation 1 for slots 0 and 1.
    const std::uint32_t bits = u16(e, 6);
    Cell& cell = park.cells[j];
    cell.height = static_cast<std::uint8_t>(bits & 7);
    if (cell.height > kSlots) {
      out.refusal = "cell " + std::to_string(j) + " has a stack of " + std::to_string(cell.height) + " pieces, above " +
                    std::to_string(kSlots);
      return;
    }
    for (std::uint32_t k = 0; k < kSlots; ++k) {
      cell.positions[k] = e[k];
      cell.rotations[k] = static_cast<std::uint8_t>(bits >> (3 + 2 * k) & 3);
      // Slots above the stack height are checked too, so each one must be either the empty mark or
      // a position within the piece list.
      if (e[k] != kEmptySlot && e[k] >= limits.list_length) {
        out.refusal = "cell " + std::to_string(j) + " holds the piece list position " + std::to_string(e[k]) +
                      ", at or past the list's end " + std::to_string(limits.list_length);
        return;
      }
    }
  }
  const std::uint64_t gaps_at = kGapsAt + kCellEntryBytes * header.cells;
  const std::uint32_t w = limits.sizes[header.size_index][0], h = limits.sizes[header.size_index][1];
  for (std::uint32_t n = 0; n < kGapEntries; ++n) {
    park.gaps[n] = read_gap(bytes.subspan(gaps_at + kGapEntryBytes * n, kGapEntryBytes), old);
    out.refusal = check_gap(park.gaps[n], n, w, h);
    if (!out.refusal.empty()) return;
  }
  const std::uint64_t scores_at = gaps_at + kGapEntryBytes * kGapEntries;
  for (std::uint32_t k = 0; k < kScoreEntries; ++k) {
    Score& s = park.scores[k];
    std::memcpy(s.initials.data(), bytes.data() + scores_at + kScoreEntryBytes * k, 4);
    s.score = u32(bytes, scores_at + kScoreEntryBytes * k + 4);
    // Bad initials do not refuse the park: the entry becomes AAA with score 0 and its index is
    // recorded for the caller. Scores of the old version are kept as read.
    if (!old && !initials_valid(s.initials)) {
      s = Score{{'A', 'A', 'A', 0}, 0};
      out.repaired_scores.push_back(k);
    }
  }
}

}  // namespace

// A refused buffer gives no park.
Parsed parse(std::span<const std::uint8_t> bytes, const Limits& limits) {
  Parsed out;
  parse_into(bytes, limits, out);
  if (!out.refusal.empty()) out.park = Park{};
  return out;
}

// The output is in the current format even if the park was read from the old one. The span must
// hold at least content_bytes for the park's cells, and bytes that are not written keep their
// contents.
void serialize_into(const Park& park, std::span<std::uint8_t> out) {
  put32(out, 0, kVersion);
  put32(out, 4, park.size_index);
  put32(out, 8, park.theme);
  for (std::size_t j = 0; j < park.cells.size(); ++j) {
    const auto e = out.subspan(kHeaderBytes + kCellEntryBytes * j, kCellEntryBytes);
    const Cell& cell = park.cells[j];
    std::uint32_t rotations = 0;
    for (std::uint32_t k = 0; k < kSlots; ++k) {
      e[k] = cell.positions[k];
      // Rotations are not masked, so a value above 3 would spill into the next slot's bits.
      rotations |= static_cast<std::uint32_t>(cell.rotations[k]) << (2 * k);
    }
    // The inverse of the reader's unpacking: height 2 with rotation 1 in slots 0 and 1 is 5 << 3 |
    // 2, or 0x2A.
    put16(e, 6, rotations << 3 | cell.height);
  }
  const std::size_t gaps_at = kGapsAt + kCellEntryBytes * park.cells.size();
  for (std::uint32_t n = 0; n < kGapEntries; ++n) {
    const auto e = out.subspan(gaps_at + kGapEntryBytes * n, kGapEntryBytes);
    const Gap& g = park.gaps[n];
    for (int end = 0; end < 2; ++end) {
      e[0 + end] = g.column[end];
      e[2 + end] = g.layer[end];
      e[4 + end] = g.row[end];
    }
    put16(e, 6, (g.edge_a[0] & 15u) | (g.edge_b[0] & 15u) << 4 | (g.edge_a[1] & 15u) << 8 | (g.edge_b[1] & 15u) << 12);
    // The state needs no mask: its 8 bits end at bit 11 of the word.
    put16(e, 8, (g.facing[0] & 3u) | (g.facing[1] & 3u) << 2 | static_cast<std::uint32_t>(g.state) << 4);
    e[10] = static_cast<std::uint8_t>(g.value);
    // Longer names are cut to kNameChars, and the NUL goes right after the last character kept.
    // Bytes behind it are not touched.
    const std::size_t chars = std::min(g.name.size(), kNameChars);
    std::memcpy(e.data() + kNameAt, g.name.data(), chars);
    e[kNameAt + chars] = 0;
  }
  const std::size_t scores_at = gaps_at + kGapEntryBytes * kGapEntries;
  for (std::uint32_t k = 0; k < kScoreEntries; ++k) {
    std::memcpy(out.data() + scores_at + kScoreEntryBytes * k, park.scores[k].initials.data(), 4);
    put32(out, scores_at + kScoreEntryBytes * k + 4, park.scores[k].score);
  }
}

std::vector<std::uint8_t> serialize(const Park& park) {
  // Starting from zeros gives the bytes behind each short name a fixed value, so equal parks
  // produce equal buffers. The size is that of the content, without the rounding of block_bytes.
  std::vector<std::uint8_t> out(content_bytes(park.cells.size()), 0);
  serialize_into(park, out);
  return out;
}

}  // namespace plankrun::runtime::levelgen::park_buffer
