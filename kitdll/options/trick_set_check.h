#pragma once
// The quick start's check of the launcher's trick set against player one's
// trick table, once the level has run for 60 polls: how many of the set's
// tricks the game's own table holds with the set's buttons.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "kitdll/options/game_options.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kTrickFileBytes = 33168;
inline constexpr std::size_t kTrickTableWords = 512;

// A button combination: the count n and the n button codes.
using Combo = std::vector<std::uint16_t>;

// What the check needs of the trick database: the source key of each trick
// record, read from a trick file image, and the game's button combinations.
struct TrickData {
  std::vector<std::uint16_t> source_keys;  // one per record
  std::vector<Combo> combos;               // the 30 ordinary combinations
  std::vector<Combo> special_combos;
};

// Builds the trick data from a trick file image; throws std::exception when
// the image is malformed.
using TrickDataBuilder = std::function<TrickData(const std::vector<std::uint8_t>& image)>;

// The trick database's builder; until it is connected the check reports that
// the table cannot be checked.
void connect_trick_data(TrickDataBuilder builder);

struct TrickSetCount {
  std::int32_t matched = 0;
  std::int32_t counted = 0;
};

// Counts the bound tricks of the 53-byte binding block and those of them
// found in the 512-word player trick table with the same buttons and source key.
TrickSetCount count_trick_set(const TrickData& data, std::span<const std::uint8_t, kQuickTricksBytes> bindings,
                              std::span<const std::uint16_t, kTrickTableWords> table);

// Reads the trick file image and player one's table from the game and prints
// the result line (or why it cannot be checked).
void check_trick_set(const GameOptions& options);

}  // namespace plankrun::kitdll
