#pragma once
// A character's 53-byte trick binding block and the trick fields of its
// 260-byte career record, filled from TRICKS.BIN.
//
// Block bytes 0..29 bind a trick (a TrickRecord index, 255 for none) to each
// builtin_combos entry, 30..42 are further writable slots, 43..47 hold the
// five special tricks and 48 + k the special_combos index that performs
// special slot 43 + k. Compared with integer arguments the bytes read as
// signed 8-bit values, so an empty byte equals -1.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "shared/tricks/retail_image.h"
#include "shared/tricks/trick_database.h"

namespace plankrun::runtime {

inline constexpr std::size_t kTrickBindingBlockSize = 53;
inline constexpr std::size_t kLastButtonSlot = 42;
inline constexpr std::size_t kSpecialSlots = 43;
inline constexpr std::size_t kSpecialCombinations = 48;
inline constexpr std::size_t kSpecialSlotCount = 5;
inline constexpr std::uint8_t kEmptyBinding = 255;

inline constexpr std::uint64_t kCharacterRecordSize = 260;
inline constexpr std::uint64_t kCharacterPoints = 8;
inline constexpr std::uint64_t kCharacterDecks = 52;
inline constexpr std::uint64_t kCharacterStats = 56;
inline constexpr std::uint64_t kCharacterPurchasedBits = 172;
inline constexpr std::uint64_t kCharacterBindingBlock = 204;

// Zeroes the record, stores the stats and the owned decks (1023 with
// `all_decks`, else 1), marks the character's key-stream tricks bought and
// binds them.
void trick_config_initialize_character(const TrickDatabase& database, TrickImage image, const RetailImage& record,
                                       std::int32_t character, std::span<const std::uint8_t, 10> stats,
                                       bool all_decks);

// Marks every trick of the key stream at `offset` that the database holds as
// bought, at no cost.
void trick_apply_unlock_state(const TrickDatabase& database, TrickImage image, std::uint64_t offset,
                              const RetailImage& record);

// Fills the block from the key stream at `offset`: ordinary tricks on their
// button slots, then the specials.
void trick_apply_character_bindings(const TrickDatabase& database, TrickImage image, std::uint64_t offset,
                                    std::span<std::uint8_t> block, std::int32_t character);

// Takes `cost` from the record's points and sets purchased bit `bit`; false
// when the points do not reach the cost.
bool trick_config_consume_points_and_set_bit(const RetailImage& record, const TrickDatabase& database,
                                             std::int32_t bit, std::int32_t cost);

void trick_binding_assign_button(std::span<std::uint8_t> block, const TrickDatabase& database, std::int32_t slot,
                                 std::int32_t record_index);

// Binds record `record_index` as a special on special combination
// `combination`, or with -1 removes the special on it. False when the trick
// is a special already or no special slot is free.
bool trick_binding_assign_special(std::span<std::uint8_t> block, const TrickDatabase& database,
                                  std::int32_t combination, std::int32_t record_index);

// The combination byte of the special slot that holds the record.
std::optional<std::uint8_t> trick_binding_special_assigned(std::span<const std::uint8_t> block,
                                                           std::int32_t record_index);

}  // namespace plankrun::runtime
