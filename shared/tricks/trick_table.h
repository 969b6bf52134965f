#pragma once
// The player trick table that the trick input matches button histories
// against, and the trick menus' functions over the binding block.
//
// Player trick table: u16 entries back to back (count n of 1..4, n button
// codes, the source key, the extra word), ended by one 0 word, at most 512
// words in all.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/tricks/trick_database.h"

namespace plankrun::runtime {

inline constexpr std::size_t kPlayerTrickTableWords = 512;

// Count, three button codes, flags, source key. A four-button entry has its
// fourth code overwritten by the flags.
using TrickReturnCombo = std::array<std::uint16_t, 6>;

struct TrickBindResult {
  std::uint8_t kind = 0;          // 0 done, 1 no free special slot or bound already, 2 a special elsewhere
  std::int32_t combination = -1;  // that other combination, -1 for none
  std::string text;               // its glyph letters
};

// The glyph letter of button codes 1..12 at their index.
inline constexpr char kGlyph[] = "\0GHEFJIKLBDCA";

std::vector<TrickReturnCombo> trick_table_return_combos(const TrickDatabase& database, TrickImage image,
                                                        std::uint64_t offset, std::size_t max_entries);

std::vector<std::uint16_t> trick_table_build_for_player(const TrickDatabase& database, TrickImage image,
                                                        std::uint64_t offset, std::span<const std::uint8_t> block);

std::uint16_t trick_menu_category_mask(std::int32_t category);

// The glyph letters of the codes after the count word.
std::string trick_button_glyphs(std::span<const std::uint16_t> words);

// The row indices in ascending order of cost, equal costs in row order.
std::vector<std::uint64_t> trick_menu_sort_by_cost(const TrickDatabase& database,
                                                   std::span<const std::uint16_t> rows);

const TrickRecord* trick_menu_assigned_record(const TrickDatabase& database, std::span<const std::uint8_t> block,
                                              std::uint32_t row_flags, std::int32_t slot);

bool trick_menu_specials_full(std::span<const std::uint8_t> block, bool skip);

TrickBindResult trick_menu_bind(const TrickDatabase& database, std::span<std::uint8_t> block, std::uint32_t row_flags,
                                std::int32_t slot, std::int32_t record_index);

void trick_menu_unbind(const TrickDatabase& database, std::span<std::uint8_t> block, std::uint32_t row_flags,
                       std::int32_t slot);

}  // namespace plankrun::runtime
