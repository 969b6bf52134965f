// The message ring (16 event words with a read cursor) and the point tables
// (16 key and value pairs with a cursor and a count) that carry events and
// points between the game and the transport. The methods work on any ring or
// table whose guest address they are given.

#include <cstdint>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

constexpr std::uint32_t kRingInsert = 0x4DF170;  // the transport's ring routine
constexpr std::uint32_t kRingSize = 140;
constexpr std::uint32_t kRingCursor = 0x00;
constexpr std::uint32_t kRingSlotArea = 0x08;

constexpr std::uint32_t kTableCursor = 0x00;
constexpr std::uint32_t kTableCount = 0x08;
constexpr std::uint32_t kTablePairs = 0x0C;
constexpr std::uint32_t kTablePairCount = 16;
constexpr std::uint32_t kTableFullLog = 0x54A2E8;

std::uint32_t ring_slot(std::uint32_t ring, std::uint32_t index) { return ring + kRingSlotArea + 4 * index; }
std::uint32_t table_pair(std::uint32_t table, std::int32_t index) {
  return table + kTablePairs + 8 * static_cast<std::uint32_t>(index);
}

bool pair_equals(const RetailMemory& memory, std::uint32_t pair, std::uint32_t key, std::uint32_t value) {
  return word(memory, pair) == key && word(memory, pair + 4) == value;
}

void free_pair(RetailMemory& memory, std::uint32_t table, std::uint32_t pair) {
  set_word(memory, pair, 0);
  set_word(memory, pair + 4, 0);
  set_word(memory, table + kTableCount, word(memory, table + kTableCount) - 1);
}

}  // namespace

// 0x4DF250 NetRing_Push: the peer runs the same command point. Nothing is
// queued outside a session or while the peer's skater is being stepped.
std::uint32_t NetGame::ring_push(std::uint32_t event) {
  const auto& memory = bridge.memory;
  if (session_active(memory) && byte(memory, kRemoteUpdate) == 0) bridge.engine(kRingInsert, {event, kMessageRing});
  return 0;
}

// 0x4DF1D0 NetRing_Pop: the next event from the read cursor; a peek (take
// clear) moves the cursor past it too. An empty ring turns the cursor once.
std::uint32_t NetGame::ring_pop(std::uint32_t ring, std::uint32_t take) {
  auto& memory = bridge.memory;
  std::uint32_t cursor = word(memory, ring + kRingCursor);
  std::uint32_t found = 0;
  for (std::uint32_t looked = 0; looked < kRingSlots && found == 0; ++looked) {
    const std::uint32_t slot = ring_slot(ring, cursor);
    found = word(memory, slot);
    if ((take & 0xFF) != 0 && found != 0) set_word(memory, slot, 0);
    cursor = cursor == kRingSlots - 1 ? 0 : cursor + 1;
  }
  set_word(memory, ring + kRingCursor, cursor);
  return found;
}

// 0x4DF220 NetRing_Remove: the first slot holding the event is emptied.
std::uint32_t NetGame::ring_remove(std::uint32_t ring, std::uint32_t event) {
  auto& memory = bridge.memory;
  for (std::uint32_t index = 0; index < kRingSlots; ++index) {
    if (word(memory, ring_slot(ring, index)) == event) {
      set_word(memory, ring_slot(ring, index), 0);
      break;
    }
  }
  return 0;
}

// 0x4DF280 NetRing_Clear: all 140 bytes.
std::uint32_t NetGame::ring_clear(std::uint32_t ring) {
  const std::uint8_t zeros[kRingSize] = {};
  bridge.memory.write(ring, zeros, kRingSize);
  return 0;
}

// 0x4DF300 NetTable_Add: pairs after the first free one are not compared.
std::uint32_t NetGame::table_add(std::uint32_t table, std::uint32_t key, std::uint32_t value) {
  auto& memory = bridge.memory;
  for (std::uint32_t index = 0; index < kTablePairCount; ++index) {
    const std::uint32_t pair = table_pair(table, static_cast<std::int32_t>(index));
    if (pair_equals(memory, pair, key, value)) return 0;
    if (word(memory, pair) == 0) {
      set_word(memory, pair, key);
      set_word(memory, pair + 4, value);
      set_word(memory, table + kTableCount, word(memory, table + kTableCount) + 1);
      return 0;
    }
  }
  bridge.log_line(kTableFullLog);
  return 0;
}

// 0x4DFA00 NetTable_Take: the current pair into the two-word output; the
// cursor stays on it, so a take without remove finds it again.
std::uint32_t NetGame::table_take(std::uint32_t table, std::uint32_t output, std::uint32_t remove) {
  auto& memory = bridge.memory;
  set_word(memory, output, 0);
  set_word(memory, output + 4, 0);
  auto index = static_cast<std::int32_t>(word(memory, table + kTableCursor));
  for (std::uint32_t looked = 0; looked < kTablePairCount; ++looked, ++index) {
    index %= static_cast<std::int32_t>(kTablePairCount);
    const std::uint32_t pair = table_pair(table, index);
    if (word(memory, pair) == 0) continue;
    set_word(memory, output, word(memory, pair));
    set_word(memory, output + 4, word(memory, pair + 4));
    if ((remove & 0xFF) != 0) free_pair(memory, table, pair);
    set_word(memory, table + kTableCursor, static_cast<std::uint32_t>(index));
    return word(memory, table + kTableCount);
  }
  set_word(memory, table + kTableCount, 0);
  set_word(memory, table + kTableCursor, 0);
  return 0;
}

// 0x4DFDA0 NetTable_Remove: the first pair equal to (key, value).
std::uint32_t NetGame::table_remove(std::uint32_t table, std::uint32_t key, std::uint32_t value) {
  auto& memory = bridge.memory;
  for (std::uint32_t index = 0; index < kTablePairCount; ++index) {
    const std::uint32_t pair = table_pair(table, static_cast<std::int32_t>(index));
    if (pair_equals(memory, pair, key, value)) {
      free_pair(memory, table, pair);
      return 1;
    }
  }
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
