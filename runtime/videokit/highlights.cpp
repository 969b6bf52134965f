// Replay highlights: the five heaviest moments of a run per stream, weighted
// by the trick's value and the height dropped, then ordered by time with
// close moments merged before they are offered.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

constexpr std::uint32_t kOpenStart = 0x56E448;
constexpr std::uint32_t kOpenEnd = 0x56E444;
constexpr std::uint32_t kStartHeight = 0x56E330;
constexpr std::uint32_t kEndHeight = 0x56E334;
constexpr std::int32_t kLatestEnd = 3599;
constexpr std::int32_t kMergeGap = 15;

// Stored as two halfwords and a word: start at +0, end at +2 and weight at +4. A weight of 0 marks
// an empty entry.
struct Entry {
  std::int16_t start = 0;
  std::int16_t end = 0;
  std::int32_t weight = 0;
};

std::uint32_t entry_address(std::uint32_t record, std::uint32_t i) {
  return record + rec::kHighlights + rec::kHighlightBytes * i;
}

Entry read_entry(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return {static_cast<std::int16_t>(short_at(memory, address)), static_cast<std::int16_t>(short_at(memory, address + 2)),
          int_at(memory, address + 4)};
}

void write_entry(flat_memory::RetailMemory& memory, std::uint32_t address, const Entry& entry) {
  set_half_at(memory, address, static_cast<std::uint16_t>(entry.start));
  set_half_at(memory, address + 2, static_cast<std::uint16_t>(entry.end));
  set_word_at(memory, address + 4, static_cast<std::uint32_t>(entry.weight));
}

}  // namespace

// Notes the frame count and height where a moment begins. The open highlight is one set of globals
// shared by the skaters, so a start made while one is open is ignored and the earlier start
// stands.
void VideoKit::highlight_start(std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (word_at(memory, kOpenHighlight) != 0) return;
  set_word_at(memory, kOpenStart, word_at(memory, record_of(skater) + rec::kFrameCount));
  set_word_at(memory, kOpenHighlight, 1);
  set_word_at(memory, kStartHeight, word_at(memory, skater + sk::kPosition + 4));
}

// Closes the open moment, weighs it and inserts it into this skater's list, which is kept heaviest
// first. The start frame and height must come from an earlier highlight_start.
void VideoKit::highlight_end(std::uint32_t skater, std::int32_t value) {
  auto& memory = bridge.memory;
  const std::uint32_t record = record_of(skater);
  set_word_at(memory, kOpenEnd, word_at(memory, record + rec::kFrameCount));
  set_word_at(memory, kOpenHighlight, 0);
  set_word_at(memory, kEndHeight, word_at(memory, skater + sk::kPosition + 4));

  const std::uint32_t drop_bits = word_at(memory, kEndHeight) - word_at(memory, kStartHeight);
  const auto signed_drop = static_cast<std::int32_t>(drop_bits);
  // The height change counts by size alone, so a climb weighs as much as a drop.
  const std::int32_t drop = signed_drop < 0 ? static_cast<std::int32_t>(0u - drop_bits) : signed_drop;
  const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::int32_t weight =
      value != 0 ? static_cast<std::int32_t>(magnitude + static_cast<std::uint32_t>(drop >> 13))
                 : static_cast<std::int32_t>(static_cast<std::uint32_t>(drop) * 2) >> 12;

  // An equal weight goes behind the entries already there. A weight of 0 also passes the empty
  // entries, so it finds no slot and is not stored.
  std::uint32_t slot = 0;
  while (slot < rec::kHighlightCount && int_at(memory, entry_address(record, slot) + 4) >= weight) ++slot;
  if (slot == rec::kHighlightCount) return;
  // Shifting from the back keeps each entry from being overwritten before it is copied; the
  // lightest one falls off the end.
  for (std::uint32_t i = rec::kHighlightCount - 1; i > slot; --i) {
    write_entry(memory, entry_address(record, i), read_entry(memory, entry_address(record, i - 1)));
  }

  // The moment is widened to lead in 15 frames early, but not before frame 0: 100 becomes 85 and
  // 10 becomes 0.
  const std::int32_t opened = int_at(memory, kOpenStart) - kMergeGap;
  const std::int32_t start = opened > 0 ? opened : 0;
  set_word_at(memory, kOpenStart, static_cast<std::uint32_t>(start));
  const std::int32_t end = std::min(int_at(memory, kOpenEnd) + (value < 0 ? 30 : 8), kLatestEnd);
  set_word_at(memory, kOpenEnd, static_cast<std::uint32_t>(end));
  write_entry(memory, entry_address(record, slot),
              {static_cast<std::int16_t>(start), static_cast<std::int16_t>(end), weight});
}

// Turns the first record's list from weight order into time order, with close moments joined and
// empty entries at the end. end_of_stream and advance_highlight step through it by index and need
// that order.
void VideoKit::prepare_highlights() {
  auto& memory = bridge.memory;
  const std::uint32_t record = kFirstRecord;
  const std::uint32_t frames = word_at(memory, record + rec::kFrameCount);

  std::array<Entry, rec::kHighlightCount> taken{};
  std::uint32_t count = 0;
  for (std::uint32_t round = 0; round < rec::kHighlightCount; ++round) {
    std::uint32_t best = rec::kHighlightCount;
    Entry best_entry;
    for (std::uint32_t i = 0; i < rec::kHighlightCount; ++i) {
      const std::uint32_t address = entry_address(record, i);
      Entry entry = read_entry(memory, address);
      // An end past the recording is pulled back to its last frame: with 300 frames, 307 becomes
      // 299.
      if (static_cast<std::uint32_t>(static_cast<std::int32_t>(entry.end)) >= frames) {
        entry.end = static_cast<std::int16_t>(frames - 1);
        set_half_at(memory, address + 2, static_cast<std::uint16_t>(entry.end));
      }
      // Each round takes the earliest start left. The strict comparison leaves equal starts in
      // weight order.
      if (entry.weight != 0 && (best == rec::kHighlightCount || entry.start < best_entry.start)) {
        best = i;
        best_entry = entry;
      }
    }
    if (best == rec::kHighlightCount) continue;
    taken[count++] = best_entry;
    // Clearing the weight keeps later rounds from taking the same entry again.
    set_word_at(memory, entry_address(record, best) + 4, 0);
  }

  // Working from the back lets a chain of close moments collapse into its first one. Moments 100
  // to 140 and 150 to 180 join, as 140 + 15 reaches 150, giving 100 to 180 with the weights added.
  for (std::uint32_t k = rec::kHighlightCount - 1; k-- > 0;) {
    Entry& first = taken[k];
    Entry& next = taken[k + 1];
    if (first.start < next.start && first.end + kMergeGap >= next.start) {
      first.end = std::max(first.end, next.end);
      first.weight += next.weight;
      next = Entry{};
    }
  }

  for (std::uint32_t i = 0; i < rec::kHighlightCount; ++i) write_entry(memory, entry_address(record, i), Entry{});
  std::uint32_t slot = 0;
  // Merging leaves holes in the array, so only entries with weight are written, packed from the
  // first slot.
  for (const Entry& entry : taken) {
    if (entry.weight != 0) write_entry(memory, entry_address(record, slot++), entry);
  }
}

}  // namespace plankrun::runtime::videokit
