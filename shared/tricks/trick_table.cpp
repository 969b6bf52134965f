/*
 * Builds the word table of one player's tricks and serves the menus that show, bind and unbind
 * tricks in the binding block. For the table, trick_table_return_combos first resolves the
 * player's list against the database, then category_pass writes generic and bound tricks for one
 * flag mask at a time, with the specials between the passes. The menu functions choose by the
 * row's special flag between a button slot, indexed directly, and a special slot, found by its
 * combination byte. Trick data comes from the database, which also collects the notes.
 */
#include "shared/tricks/trick_table.h"

#include "shared/text_format/text_format.h"
#include "shared/tricks/trick_bindings.h"

namespace plankrun::runtime {
namespace {

// Turns the empty byte 255 into -1, while record indices 0..127 keep their value.
std::int32_t signed_byte(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

bool special_row(std::uint32_t flags) { return (flags & kSpecialTrickFlag) != 0; }

// The highest index used is 48 + 4 = 52, so after this test the fixed slots can be read without
// further checks.
void require_block(std::span<const std::uint8_t> block) {
  if (block.size() < kTrickBindingBlockSize) throw TrickDatabaseFault("binding block is too small");
}

void append_combination(std::vector<std::uint16_t>& out, const TrickCombo& combo) {
  // Copies the count and its codes but not the mask and group: {2, 1, 12, 0, 0x4000, 0} adds 2, 1,
  // 12.
  out.insert(out.end(), combo.begin(), combo.begin() + 1 + combo[0]);
}

void append_record(std::vector<std::uint16_t>& out, const TrickRecord& record) {
  out.push_back(record.source_key);
  out.push_back(record.extra_word);
}

// Generic tricks of the mask, then the tricks bound on button slots of the
// mask, by combination group 0..3.
void category_pass(const TrickDatabase& database, std::span<const TrickReturnCombo> combos,
                   std::span<const std::uint8_t> block, std::uint16_t mask, std::vector<std::uint16_t>& out) {
  for (const TrickReturnCombo& combo : combos) {
    const std::uint16_t flags = combo[4];
    const std::uint16_t count = combo[0];
    // Specials are left out because the table builder writes them from the block's special slots.
    if ((flags & kSpecialTrickFlag) || !(flags & mask)) continue;
    // A combination that has a button slot is decided by the block in the second loop. If that
    // slot is empty, the generic trick is not written in its place.
    if (database.find_button_combination({combo.data() + 1, count}) != -1) continue;
    const TrickRecord* record = database.find_by_source(combo[5]);
    if (!record) {
      database.note("Generic trick not found");
      throw TrickDatabaseFault("generic trick is not in the database");
    }
    out.insert(out.end(), combo.begin(), combo.begin() + 1 + count);
    append_record(out, *record);
  }
  const std::span<const TrickCombo> table = builtin_combos();
  // The group order puts doubled directions (group 1) ahead of single ones (groups 2 and 3), so 1,
  // 1, 10 is written before 1, 10, with which it ends.
  for (std::uint16_t group = 0; group <= 3; ++group)
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (!(table[i][4] & mask) || table[i][5] != group || block[i] == kEmptyBinding) continue;
      append_combination(out, table[i]);
      append_record(out, database.record(signed_byte(block[i])));
    }
}

}  // namespace

std::vector<TrickReturnCombo> trick_table_return_combos(const TrickDatabase& database, TrickImage image,
                                                        std::uint64_t offset, std::size_t max_entries) {
  std::vector<TrickReturnCombo> combos;
  for (;;) {
    const std::uint16_t count = trick_reads::image_u16(image, offset);
    if (count == 0) break;
    // Tested after the end word, so a list of exactly max_entries tricks is accepted.
    if (combos.size() >= max_entries) {
      database.note("Too many player tricks");
      throw TrickDatabaseFault("player trick list overflows the return-combo buffer");
    }
    if (count > 4) {
      database.note(text::format("Unlikely NumButtons (%d) in trick list", static_cast<std::int16_t>(count)));
      throw TrickDatabaseFault("player trick entry has a bad button count");
    }
    TrickReturnCombo combo{};
    combo[0] = count;
    for (std::uint16_t i = 0; i < count; ++i) {
      if (count == 4) database.note("Too many buttons");
      combo[1 + i] = trick_reads::image_u16(image, offset + 2 + 2 * i);
    }
    const std::uint16_t key = trick_reads::image_u16(image, offset + 2 * count + 2);
    const TrickRecord* record = database.find_by_source(key);
    if (!record) throw TrickDatabaseFault("player trick names a record the database does not hold");
    // The flags come from the database record, not from the list's own extra word, which is not
    // read.
    combo[4] = record->flags;
    combo[5] = key;
    combos.push_back(combo);
    offset += 2 * count + 6;
  }
  return combos;
}

std::vector<std::uint16_t> trick_table_build_for_player(const TrickDatabase& database, TrickImage image,
                                                        std::uint64_t offset, std::span<const std::uint8_t> block) {
  require_block(block);
  const std::vector<TrickReturnCombo> combos = trick_table_return_combos(database, image, offset, 256);
  std::vector<std::uint16_t> out;
  // The order of the passes is the order of the table. A generic trick whose flags meet several
  // masks is written once in each such pass: 0x1800 appears under both 0x1000 and 0x800.
  category_pass(database, combos, block, 0x1000, out);
  category_pass(database, combos, block, 0x800, out);
  for (std::size_t k = 0; k < kSpecialSlotCount; ++k) {
    // The combination byte has no meaning while the slot is empty, so it is not checked then.
    if (block[kSpecialSlots + k] == kEmptyBinding) continue;
    const std::int32_t combination = signed_byte(block[kSpecialCombinations + k]);
    if (combination > 49) database.note("Unlikely key combo index");
    if (combination < 0 || combination >= 36)
      throw TrickDatabaseFault("special combination index is outside the table");
    append_combination(out, special_combos()[static_cast<std::size_t>(combination)]);
    append_record(out, database.record(signed_byte(block[kSpecialSlots + k])));
  }
  // 0x300 takes the 0x100 and 0x200 categories in one pass, keeping their entries in common group
  // order.
  for (std::uint16_t mask : {0x2000, 0x4000, 0x300}) category_pass(database, combos, block, mask, out);
  // The end word counts toward the limit, leaving 511 words for entries. It cannot be taken for an
  // entry, whose count is at least 1.
  out.push_back(0);
  if (out.size() > kPlayerTrickTableWords) {
    database.note("Trick table is too big, must be 512 shorts or less");
    throw TrickDatabaseFault("player trick table does not fit its 0x400-byte buffer");
  }
  return out;
}

// Categories 6 and 7 separate the two halves of mask 0x300, and 10 selects the specials. The 0 for
// other categories matches no flags.
std::uint16_t trick_menu_category_mask(std::int32_t category) {
  switch (category) {
    case 6: return 0x200;
    case 7: return 0x100;
    case 8: return 0x800;
    case 9: return 0x4000;
    case 10: return 0x8000;
    default: return 0;
  }
}

std::string trick_button_glyphs(std::span<const std::uint16_t> words) {
  std::string text;
  if (words.empty()) return text;
  // Bounded by the count word and by the span, so a short span is not overrun. The words 3, 4, 1,
  // 10 give "FGD"; codes outside 1..12 are skipped.
  for (std::size_t i = 0; i < words[0] && i + 1 < words.size(); ++i) {
    const std::uint16_t code = words[i + 1];
    if (code >= 1 && code <= 12) text.push_back(kGlyph[code]);
  }
  return text;
}

std::vector<std::uint64_t> trick_menu_sort_by_cost(const TrickDatabase& database,
                                                   std::span<const std::uint16_t> rows) {
  // An insertion sort in which <= places a row behind equal costs. Costs 500, 100, 500 give the
  // order 1, 0, 2.
  std::vector<std::uint64_t> order;
  std::vector<std::uint16_t> costs;  // the costs of `order`, in its order
  for (std::uint64_t row = 0; row < rows.size(); ++row) {
    const TrickRecord* record = database.find_by_source(rows[row]);
    if (!record) throw TrickDatabaseFault("trick menu row names a record the database does not hold");
    std::size_t at = 0;
    while (at < costs.size() && costs[at] <= record->cost) ++at;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), row);
    costs.insert(costs.begin() + static_cast<std::ptrdiff_t>(at), record->cost);
  }
  return order;
}

// For a special row, slot is a combination index searched for among the five special slots;
// otherwise it is the block byte itself. Null means nothing is bound there.
const TrickRecord* trick_menu_assigned_record(const TrickDatabase& database, std::span<const std::uint8_t> block,
                                              std::uint32_t row_flags, std::int32_t slot) {
  require_block(block);
  if (special_row(row_flags)) {
    for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
      if (block[kSpecialCombinations + k] == static_cast<std::uint8_t>(slot) &&
          block[kSpecialSlots + k] != kEmptyBinding)
        return &database.record(signed_byte(block[kSpecialSlots + k]));
    return nullptr;
  }
  if (slot < 0 || static_cast<std::size_t>(slot) >= block.size())
    throw TrickDatabaseFault("combination slot is outside the binding block");
  const std::uint8_t bound = block[static_cast<std::size_t>(slot)];
  if (bound == kEmptyBinding) return nullptr;
  return &database.record(signed_byte(bound));
}

bool trick_menu_specials_full(std::span<const std::uint8_t> block, bool skip) {
  // With skip set the block is not looked at, so its size does not matter.
  if (skip) return false;
  if (block.size() <= kSpecialCombinations + kSpecialSlotCount - 1)
    throw TrickDatabaseFault("binding block is too small");
  for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
    if (block[kSpecialSlots + k] == kEmptyBinding) return false;
  return true;
}

TrickBindResult trick_menu_bind(const TrickDatabase& database, std::span<std::uint8_t> block, std::uint32_t row_flags,
                                std::int32_t slot, std::int32_t record_index) {
  // The cast makes a negative slot a large number, so one comparison covers both ends. The note
  // does not stop the call.
  if (static_cast<std::uint32_t>(slot) > kLastButtonSlot) database.note("button index out of range");
  if (!special_row(row_flags)) {
    trick_binding_assign_button(block, database, slot, record_index);
    return {};
  }
  const std::optional<std::uint8_t> bound = trick_binding_special_assigned(block, record_index);
  // A special may sit on one combination only. If it is on another, the block is left as it is and
  // the result names that combination for the caller to show.
  if (bound && *bound != static_cast<std::uint8_t>(slot)) {
    if (*bound == kEmptyBinding) database.note("special trick bound to an empty combination");
    TrickBindResult result{2, signed_byte(*bound), {}};
    if (result.combination >= 0 && result.combination < 36) {
      const TrickCombo& combo = special_combos()[static_cast<std::size_t>(result.combination)];
      // Four words are the count and the three codes; the mask and group stay out of the text.
      result.text = trick_button_glyphs({combo.data(), 4});
    }
    return result;
  }
  if (!trick_binding_assign_special(block, database, slot, record_index)) return {1, -1, {}};
  return {};
}

void trick_menu_unbind(const TrickDatabase& database, std::span<std::uint8_t> block, std::uint32_t row_flags,
                       std::int32_t slot) {
  if (static_cast<std::uint32_t>(slot) > kLastButtonSlot) database.note("button index out of range");
  if (!special_row(row_flags)) {
    trick_binding_assign_button(block, database, slot, kEmptyBinding);
    return;
  }
  // Nothing is returned, so a refused removal reaches the caller only through the database's
  // notes.
  if (!trick_binding_assign_special(block, database, slot, kEmptyBinding))
    database.note("Special trick should have been removed");
}

}  // namespace plankrun::runtime
