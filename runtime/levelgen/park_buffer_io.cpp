// The custom park buffer between guest memory and the park: the writer, the
// reader with its refusals and its repair of high-score initials, and the
// re-mapping of the grid's piece ids when the theme changes.

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/park_buffer.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace pb = park_buffer;
using namespace layout;

// Retail log and assertion texts.
constexpr std::uint32_t kOldVersionLog[4] = {0x52ACB8, 0x52AC7C, 0x52AD20, 0x52AD04};
constexpr std::uint32_t kRefusedLog[3] = {0x52AD38, 0x52AD20, 0x52AD04};
constexpr std::uint32_t kRefusedText = 0x52ACE4;

constexpr std::uint32_t kLoadSize = 0, kLoadTheme = 4;
constexpr std::uint32_t kNameBytes = 27;  // a gap record's name field
constexpr std::uint32_t kScoreBytes = 8;

// The first cell record: the grid's cells are consecutive from the address
// in the row table's first entry.
std::uint32_t first_cell(flat_memory::RetailMemory& memory) {
  return views::word_at(memory, views::global_word(memory, kGridRows));
}
std::uint32_t gap_record(flat_memory::RetailMemory& memory, std::uint32_t n) {
  return views::global_word(memory, kGapRecords) + kParkGapBytes * n;
}

// The park size table and the piece list's length, which buffers are
// checked against. Positions are bytes, so the list is looked at no further
// than 255 positions.
pb::Limits park_limits(flat_memory::RetailMemory& memory) {
  pb::Limits limits;
  for (std::uint32_t k = 0; k < pb::kSizeRows; ++k) {
    limits.sizes[k] = {views::word_at(memory, kSizeTable + 8 * k), views::word_at(memory, kSizeTable + 8 * k + 4)};
  }
  while (limits.list_length < pb::kEmptySlot &&
         views::byte_at(memory, genobjs::layout::kPieceList + limits.list_length) != genobjs::layout::kListEnd) {
    ++limits.list_length;
  }
  return limits;
}

// The cells of the current grid.
std::uint32_t grid_cells(flat_memory::RetailMemory& memory) {
  return views::global_word(memory, kGridWidth) * views::global_word(memory, kGridHeight);
}

}  // namespace

// 0x43C480 CustomPark_SerializeBuffer. A gap with only its first end placed
// is stored, and afterwards held, as a free slot.
std::uint32_t LevelGen::serialize_buffer(std::uint32_t out) {
  auto& memory = bridge.memory;
  const std::uint32_t cells = grid_cells(memory);
  const std::uint32_t size = pb::block_bytes(cells);
  const std::uint32_t buffer = gen_objs->alloc_block(size, 1, "custom park buffer", "CustomPark_SerializeBuffer");
  views::set_word_at(memory, out, buffer);

  pb::Park park;
  park.size_index = views::global_word(memory, kSizeIndex);
  park.theme = views::global_word(memory, genobjs::layout::kTheme);
  park.cells.resize(cells);
  const std::uint32_t cell0 = first_cell(memory);
  for (std::uint32_t j = 0; j < cells; ++j) {
    const std::uint32_t cell = cell0 + kCellBytes * j;
    pb::Cell& entry = park.cells[j];
    for (std::uint32_t k = 0; k < kCellSlots; ++k) {
      const std::int16_t id = static_cast<std::int16_t>(views::half_at(memory, cell + kCellPieces + 2 * k));
      entry.positions[k] =
          id == -1 ? pb::kEmptySlot
                   : static_cast<std::uint8_t>(gen_objs->piece_list_index(static_cast<std::uint32_t>(std::int32_t{id})));
      entry.rotations[k] = views::byte_at(memory, cell + kCellRotations + k);
    }
    entry.height = views::byte_at(memory, cell + kCellStack);
  }
  for (std::uint32_t n = 0; n < kParkGaps; ++n) {
    const std::uint32_t gap = gap_record(memory, n);
    if (views::byte_at(memory, gap + kParkGapState) == kGapHalfPlaced) {
      views::set_byte_at(memory, gap + kParkGapState, kGapFree);
    }
    pb::Gap& g = park.gaps[n];
    for (std::uint32_t end = 0; end < 2; ++end) {
      g.column[end] = views::byte_at(memory, gap + kParkGapColumn + end);
      g.layer[end] = views::byte_at(memory, gap + kParkGapLayer + end);
      g.row[end] = views::byte_at(memory, gap + kParkGapRow + end);
      g.facing[end] = views::byte_at(memory, gap + kParkGapFacing + end);
      g.edge_a[end] = views::byte_at(memory, gap + kParkGapEdgeA + end);
      g.edge_b[end] = views::byte_at(memory, gap + kParkGapEdgeB + end);
    }
    g.state = views::byte_at(memory, gap + kParkGapState);
    // A name is read within its field; one longer than an entry holds is cut.
    const std::vector<std::uint8_t> name = memory.bytes(gap + kParkGapName, kNameBytes);
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i) g.name.push_back(static_cast<char>(name[i]));
    g.value = views::word_at(memory, gap + kParkGapValue);
  }
  for (std::uint32_t k = 0; k < kHighScoreEntries; ++k) {
    const std::vector<std::uint8_t> entry = memory.bytes(kHighScores + kScoreBytes * k, 4);
    std::copy(entry.begin(), entry.end(), park.scores[k].initials.begin());
    park.scores[k].score = views::word_at(memory, kHighScores + kScoreBytes * k + 4);
  }

  // The block as the heap left it, so the bytes the buffer does not use stay so.
  const std::uint64_t content = pb::content_bytes(cells);
  std::vector<std::uint8_t> bytes = memory.bytes(buffer, content);
  pb::serialize_into(park, bytes);
  memory.write(buffer, bytes);
  return size;
}

// 0x43C050 CustomPark_ParseBuffer. The buffer is read no further than its
// header until the header names a grid the park can hold, and no further
// than that grid's content then.
void LevelGen::parse_buffer(std::uint32_t buffer, std::uint32_t load_result) {
  auto& memory = bridge.memory;
  const pb::Limits limits = park_limits(memory);
  const std::vector<std::uint8_t> head = memory.bytes(buffer, pb::kHeaderBytes);
  const pb::Header header = pb::parse_header(head, limits);
  const pb::Parsed parsed =
      header.refusal.empty() ? pb::parse(memory.bytes(buffer, pb::content_bytes(header.cells)), limits)
                             : pb::Parsed{{}, header.refusal, {}};
  if (!parsed.refusal.empty()) {
    for (const std::uint32_t text : kRefusedLog) log(text);
    views::set_word_at(memory, load_result + kLoadTheme, views::global_word(memory, genobjs::layout::kTheme));
    bridge.services.assert_failed(kRefusedText);
    std::fprintf(stderr, "kits: the custom park buffer at 0x%08x is not loaded: %s\n", buffer,
                 parsed.refusal.c_str());
    return;
  }
  const pb::Park& park = parsed.park;
  if (park.version == pb::kOldVersion) {
    for (const std::uint32_t text : kOldVersionLog) log(text);
  }
  views::set_word_at(memory, load_result + kLoadSize, park.size_index);
  views::set_word_at(memory, load_result + kLoadTheme, park.theme);

  const std::uint32_t cell0 = first_cell(memory);
  for (std::uint32_t j = 0; j < park.cells.size(); ++j) {
    const std::uint32_t cell = cell0 + kCellBytes * j;
    const pb::Cell& entry = park.cells[j];
    views::set_byte_at(memory, cell + kCellStack, entry.height);
    for (std::uint32_t k = 0; k < kCellSlots; ++k) {
      const std::int32_t id = entry.positions[k] == pb::kEmptySlot ? -1 : gen_objs->piece_translate(entry.positions[k]);
      views::set_half_at(memory, cell + kCellPieces + 2 * k, static_cast<std::uint16_t>(id));
      views::set_byte_at(memory, cell + kCellRotations + k, entry.rotations[k]);
    }
  }
  for (std::uint32_t n = 0; n < kParkGaps; ++n) {
    const std::uint32_t gap = gap_record(memory, n);
    const pb::Gap& g = park.gaps[n];
    for (std::uint32_t end = 0; end < 2; ++end) {
      views::set_byte_at(memory, gap + kParkGapColumn + end, g.column[end]);
      views::set_byte_at(memory, gap + kParkGapLayer + end, g.layer[end]);
      views::set_byte_at(memory, gap + kParkGapRow + end, g.row[end]);
      views::set_byte_at(memory, gap + kParkGapFacing + end, g.facing[end]);
      views::set_byte_at(memory, gap + kParkGapEdgeA + end, g.edge_a[end]);
      views::set_byte_at(memory, gap + kParkGapEdgeB + end, g.edge_b[end]);
    }
    views::set_byte_at(memory, gap + kParkGapState, g.state);
    put_string(gap + kParkGapName, g.name);
    views::set_word_at(memory, gap + kParkGapValue, g.value);
  }
  const std::uint64_t scores_at = pb::content_bytes(park.cells.size()) - pb::kScoreEntryBytes * pb::kScoreEntries;
  for (const std::uint32_t k : parsed.repaired_scores) {
    const std::uint32_t entry = buffer + static_cast<std::uint32_t>(scores_at) + pb::kScoreEntryBytes * k;
    put_string(entry, "AAA");
    views::set_word_at(memory, entry + 4, 0);
  }
  for (std::uint32_t k = 0; k < kHighScoreEntries; ++k) {
    const pb::Score& s = park.scores[k];
    memory.write(kHighScores + kScoreBytes * k, s.initials.data(), s.initials.size());
    views::set_word_at(memory, kHighScores + kScoreBytes * k + 4, s.score);
  }
}

// 0x43C6B0 LevelGen_TranslateReferences. A stack height above the five
// slots counts as five.
void LevelGen::translate_references(std::uint32_t theme) {
  auto& memory = bridge.memory;
  const std::uint32_t cells = grid_cells(memory);
  const std::uint32_t cell0 = first_cell(memory);
  const auto each_slot = [&](auto&& remap) {
    for (std::uint32_t j = 0; j < cells; ++j) {
      const std::uint32_t cell = cell0 + kCellBytes * j;
      const std::uint32_t height = std::min<std::uint32_t>(views::byte_at(memory, cell + kCellStack), kCellSlots);
      for (std::uint32_t k = 0; k < height; ++k) {
        const std::uint32_t at = cell + kCellPieces + 2 * k;
        const std::int16_t id = static_cast<std::int16_t>(views::half_at(memory, at));
        if (id != -1) views::set_half_at(memory, at, static_cast<std::uint16_t>(remap(std::int32_t{id})));
      }
    }
  };
  each_slot([&](std::int32_t id) { return static_cast<std::int32_t>(gen_objs->piece_list_index(static_cast<std::uint32_t>(id))); });
  gen_objs->pieces_setup(theme);
  each_slot([&](std::int32_t index) { return gen_objs->piece_translate(static_cast<std::uint32_t>(index)); });
}

}  // namespace plankrun::runtime::levelgen
