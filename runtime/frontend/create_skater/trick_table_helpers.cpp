// The trick screens' layer over the guest trick table: the table read into a
// host trick database for each call, the binding block copied out and back,
// the database's notes turned into retail assertions, and the natives of the
// trick menu that bind, unbind, look up, sort and test tricks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "shared/tricks/trick_table.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::word_at;
using namespace trickscreen;

// Equals the length of the name field, which ends where the key halfword at offset 32 begins. The
// texts read by done_text share the limit.
constexpr std::uint64_t kNameLimit = 32;
// The two are read differently: kDoneFormat is the address of the text itself, while kDoneName is
// the address of a word that points to the text.
constexpr std::uint32_t kDoneFormat = 0x541830, kDoneName = 0x52E444;
constexpr std::uint32_t kGlyphWords = 7;
constexpr std::uint32_t kItemSetColumn = 9;
// 0x92 is 146, the same sound number as kSoundRefused in the layout header.
constexpr std::uint32_t kSpecialSoundRefused = 0x92;

// The index of a database record (its records are the guest records in order).
std::int32_t index_of(const TrickDatabase& database, const TrickRecord* record) {
  return static_cast<std::int32_t>(record - database.records().data());
}

}  // namespace

// Asks for the region on each call, so a caller need not know whether an earlier one already set
// it up.
std::uint32_t TrickScreens::scratch() {
  screen.memory.ensure_region(kScratchLine, kScratchLineSize, kScratchLineSize);
  return kScratchLine;
}

std::uint32_t TrickScreens::scratch_text(const std::string& text) { return screen.scratch_line(text); }

std::uint32_t TrickScreens::character_record(std::int32_t character) {
  return kCareerRecords + kCareerStride * static_cast<std::uint32_t>(character);
}

// Character 0 in costume 2 has a block of its own; every other pairing uses the block inside the
// character's career record. Character 0 in costume 1 gets 0x568A6C + 204 = 0x568B38.
std::uint32_t TrickScreens::current_block() {
  if (skaters->current_character() != 0 || skaters->current_costume() != 2)
    return character_record(skaters->current_character()) + kCareerBlock;
  return kCostumeBlock;
}

std::int32_t TrickScreens::table_count(std::uint32_t table) {
  return core::views::int_at(screen.memory, table + kTableCount);
}

// Valid indexes run from 0 to the count less one, so an index equal to the count is asserted.
// Index 2 gives table + 4 + 80.
std::uint32_t TrickScreens::record_at(std::uint32_t table, std::int32_t index) {
  if (index < 0 || index >= table_count(table)) screen.services.assert_failed(kAssertRecordIndex);
  return table + kTableRecords + kRecordSize * static_cast<std::uint32_t>(index);
}

// Scans in table order, so the first record with the key wins. Just the low 16 bits of `key` are
// compared, as the stored key is a halfword. A missing key is an ordinary result here, reported as
// 0.
std::uint32_t TrickScreens::find_by_source(std::uint32_t table, std::uint32_t key) {
  const std::int32_t count = table_count(table);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t record = table + kTableRecords + kRecordSize * static_cast<std::uint32_t>(i);
    if (half_at(screen.memory, record + kTrickKey) == (key & 0xFFFF)) return record;
  }
  return 0;
}

// Makes the same scan as find_by_source but returns the position, and treats a missing key as an
// assertion failure. Callers that can meet an unknown key should test it with find_by_source
// first.
std::int32_t TrickScreens::index_by_source(std::uint32_t table, std::uint32_t key) {
  const std::int32_t count = table_count(table);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t record = table + kTableRecords + kRecordSize * static_cast<std::uint32_t>(i);
    if (half_at(screen.memory, record + kTrickKey) == (key & 0xFFFF)) return i;
  }
  screen.services.assert_failed(kAssertKeyMissing);
  return -1;
}

// Builds a fresh host copy on each call, so later changes to the guest table do not show in it. A
// count of zero or less gives an empty database.
TrickDatabase TrickScreens::database_view(std::uint32_t table) {
  TrickDatabase database;
  const std::int32_t count = std::min<std::int32_t>(table_count(table), kTableLimit);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t record = table + kTableRecords + kRecordSize * static_cast<std::uint32_t>(i);
    const std::vector<std::uint8_t> bytes = screen.memory.bytes(record, kRecordSize);
    // Halfwords are stored low byte first: the bytes 0x34, 0x12 give 0x1234.
    const auto half = [&bytes](std::size_t at) {
      return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    };
    // A name that fills all 32 bytes has no terminator, so the search stops at the field's end and
    // does not run into the key.
    const auto end = std::find(bytes.begin(), bytes.begin() + kNameLimit, 0);
    // The argument order is flags, cost, key, extra, while memory holds key, cost, flags, extra.
    // Records go in by guest order because index_of turns a host position back into a guest record
    // number.
    database.add_or_merge(std::string(bytes.begin(), end), half(kTrickFlags), half(kTrickCost), half(kTrickKey),
                          half(kTrickExtra));
  }
  return database;
}

// Returns a copy: edits reach the guest only when the caller passes the bytes to write_block.
std::vector<std::uint8_t> TrickScreens::read_block(std::uint32_t address) {
  return screen.memory.bytes(address, kBlockSize);
}

void TrickScreens::write_block(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
  // The cap keeps a vector longer than 53 bytes from spilling past the block; a shorter one leaves
  // the remaining bytes as they were.
  screen.memory.write(address, bytes.data(), std::min<std::size_t>(bytes.size(), kBlockSize));
}

std::uint32_t TrickScreens::pad_edges_value(std::uint32_t repeat) {
  screen.services.note("pad_edges", {global_word(screen.memory, kCurrentPlayer), 0, repeat}, {});
  return screen.services.value("pad_edges", -1);
}

void TrickScreens::set_column(std::uint32_t item, const std::string& text, std::int32_t column, std::int32_t x,
                              std::uint32_t properties) {
  // An item's first word is its vtable address, which tells a plain row from any other kind of
  // item. Rows go to the host helper directly, without a virtual call.
  if (word_at(screen.memory, item) == menu_vtable::kRow) {
    screen.menus->row_set_column_from(item, text, column, x, properties);
    return;
  }
  // Any other item sets its column through slot 9 of its own vtable.
  screen.menus->vcall("item_set_column", kItemSetColumn, item,
                      {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(x), properties}, text);
}

// `first` is the number of notes taken before an operation, so earlier notes are not raised twice.
// With 2 notes before and 3 after, just the note at index 2 is looked at.
void TrickScreens::report_assertions(const TrickDatabase& database, std::size_t first) {
  const std::vector<std::string>& notes = database.notes();
  for (std::size_t i = first; i < notes.size(); ++i) {
    // The search starts at position 0 and so matches a prefix, letting the rest of the note vary,
    // while the other note must match in full. Rewording either text in the trick database would
    // silence its assertion here.
    if (notes[i].rfind("Bad trick index", 0) == 0) {
      screen.services.assert_failed(kAssertBadIndex);
    } else if (notes[i] == "Special trick should have been removed") {
      screen.services.assert_failed(kAssertSpecialLeft);
    }
  }
}

std::string TrickScreens::done_text() {
  std::string text = screen.memory.cstring(kDoneFormat, kNameLimit);
  // Replaces the first marker and no later one; a format without a marker is returned unchanged.
  if (const std::size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, text_of_word(kDoneName, kNameLimit));
  return text;
}

std::string TrickScreens::text_of_word(std::uint32_t word, std::uint64_t limit) {
  return screen.memory.cstring(global_word(screen.memory, word), limit);
}

std::uint32_t TrickScreens::category_mask(std::int32_t category) {
  const std::uint32_t mask = trick_menu_category_mask(category);
  // A zero mask stands for a category that has none, so it is asserted here before a bind or a
  // lookup can use it.
  if (mask == 0) screen.services.assert_failed(kAssertNoMask);
  return mask;
}

std::int32_t TrickScreens::highlighted_id(std::uint32_t list) {
  return static_cast<std::int32_t>(screen.menus->list_highlighted_id(list));
}

std::uint32_t TrickScreens::highlighted_mask(std::uint32_t menu) {
  return category_mask(highlighted_id(word_at(screen.memory, menu + kCategoryList)));
}

// An entry is a count halfword followed by the codes, and the host function takes the same shape.
// A count of 2 reads the codes at offsets 2 and 4. Copying stops after seven codes, which bounds
// the read whatever the count says.
void TrickScreens::button_glyphs(std::uint32_t entry, std::uint32_t destination) {
  const std::uint32_t count = half_at(screen.memory, entry);
  std::vector<std::uint16_t> words{static_cast<std::uint16_t>(count)};
  for (std::uint32_t i = 0; i < std::min(count, kGlyphWords); ++i)
    words.push_back(static_cast<std::uint16_t>(half_at(screen.memory, entry + 2 + 2 * i)));
  screen.write_string(destination, trick_button_glyphs(words));
}

// Tests each requirement bit in turn and refuses at the first one not met; flags with none of the
// tested bits return 1. The bits of `flags` and those of the character words are different sets:
// 0x80, 0x40 and 0x20 here look for characters marked 0x100, 0x80 and 0x40.
std::uint32_t TrickScreens::requirements_met(std::int32_t character, std::uint32_t flags) {
  auto& memory = screen.memory;
  const auto flag_word = [&memory](std::int32_t c) {
    return global_word(memory, kCharacterFlags + kCharacterStride * static_cast<std::uint32_t>(c));
  };
  const auto available = [&memory](std::int32_t c) {
    return global_word(memory, kCharacterAvailable + kCharacterStride * static_cast<std::uint32_t>(c)) != 0;
  };
  // Needs both bits together: flags 0x88 demand that the given character itself is marked 0x100,
  // while 0x80 alone goes on to the availability test below.
  if ((flags & 0x88) == 0x88 && (flag_word(character) & 0x100) == 0) return 0;
  std::int32_t a = -1, b = -1, d = -1;
  // Each match overwrites the one before, so the highest-numbered character with a mark is the one
  // tested. An index left at -1 means that no character has the mark.
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(kCharacterCount); ++c) {
    const std::uint32_t word = flag_word(c);
    if ((word & 0x100) != 0) a = c;
    if ((word & 0x80) != 0) b = c;
    if ((word & 0x40) != 0) d = c;
  }
  // A requirement with no matching character is passed over, and the index test also keeps -1 from
  // being used to form an address.
  if ((flags & 0x80) != 0 && a >= 0 && !available(a)) return 0;
  if ((flags & 0x40) != 0 && b >= 0 && !available(b)) return 0;
  if ((flags & 0x20) != 0 && d >= 0 && !available(d)) return 0;
  // This bit works the other way round: it refuses when character 0 has flag 0x08 set.
  if ((flags & 0x10) != 0 && (flag_word(0) & 0x08) != 0) return 0;
  return 1;
}

// Looks the binding up in host copies of the table and block, then turns the found record's index
// into a guest address. The host pointer itself could not be returned, because the database is
// gone when the method ends.
std::uint32_t TrickScreens::assigned_record(std::uint32_t menu) {
  auto& memory = screen.memory;
  // Keeps the id's low byte as a signed number, so an id of -1 stays -1.
  const auto slot = static_cast<std::int8_t>(screen.menus->list_highlighted_id(word_at(memory, menu + kComboList)));
  const std::uint32_t mask = highlighted_mask(menu);
  const TrickDatabase database = database_view(menu + kMenuTable);
  const std::vector<std::uint8_t> block = read_block(word_at(memory, menu + kMenuBlock));
  const TrickRecord* record = trick_menu_assigned_record(database, block, mask, slot);
  if (record == nullptr) return 0;
  return menu + kMenuTable + kTableRecords + kRecordSize * static_cast<std::uint32_t>(index_of(database, record));
}

// Whether the highlighted combination already has a trick is passed along with the block, so the
// answer depends on the current highlight as well as on the slots in use.
std::uint32_t TrickScreens::specials_full(std::uint32_t menu) {
  const std::vector<std::uint8_t> block = read_block(word_at(screen.memory, menu + kMenuBlock));
  const bool skip = assigned_record(menu) != 0;
  return trick_menu_specials_full(block, skip) ? 1 : 0;
}

void TrickScreens::sort_by_cost(std::uint32_t menu, std::int32_t rows) {
  auto& memory = screen.memory;
  // Without this exit a negative count would turn into a huge unsigned size for the two vectors
  // below.
  if (rows <= 0) return;
  const auto n = static_cast<std::uint32_t>(rows);
  std::vector<std::uint32_t> items(n);
  std::vector<std::uint16_t> keys(n);
  // All row addresses are gathered before any slot is rewritten, so that reordering in place
  // cannot lose a row.
  for (std::uint32_t i = 0; i < n; ++i) {
    items[i] = word_at(memory, menu + kTrickRows + 4 * i);
    keys[i] = static_cast<std::uint16_t>(word_at(memory, items[i] + kItemId));
    // The sort looks up costs by key, so each row's key must belong to a record in the menu's
    // table.
    if (find_by_source(menu + kMenuTable, keys[i]) == 0) screen.services.assert_failed(kAssertRowKey);
  }
  const std::vector<std::uint64_t> order = trick_menu_sort_by_cost(database_view(menu + kMenuTable), keys);
  // order[i] is the old position of the row that moves to place i: an order of 2, 0, 1 puts the
  // third row first. The row items stay where they are; just their addresses in the slots move.
  for (std::uint32_t i = 0; i < n; ++i) core::views::set_word_at(memory, menu + kTrickRows + 4 * i, items[order[i]]);
}

void TrickScreens::highlight_first(std::uint32_t menu) {
  for (const std::uint32_t field : {kCategoryList, kComboList, kTrickList}) {
    // A list word of 0 means that list does not exist at the moment, so it is skipped.
    if (const std::uint32_t list = word_at(screen.memory, menu + field); list != 0)
      screen.menus->list_highlight_first(list);
  }
}

// Finds the highlighted combination's row, binds the trick in a host copy of the block, stores the
// block and then reports the outcome. The scan passes over empty slots and does not stop at a
// match, so a second row with the same id would be bound again.
void TrickScreens::bind_selected(std::uint32_t menu, std::int32_t record_index) {
  auto& memory = screen.memory;
  const std::uint32_t wanted = screen.menus->list_highlighted_id(word_at(memory, menu + kComboList));
  for (std::uint32_t k = 0; k < kRowSlots; ++k) {
    const std::uint32_t row = word_at(memory, menu + kComboRows + 4 * k);
    if (row == 0 || word_at(memory, row + kItemId) != wanted) continue;
    const std::uint32_t mask = highlighted_mask(menu);
    const auto id = static_cast<std::int32_t>(word_at(memory, row + kItemId));
    // Normal combinations are numbered 0 to 42. The comparison is signed, so a negative id does
    // not trigger the assertion.
    if (id >= static_cast<std::int32_t>(kNormalComboCount)) screen.services.assert_failed(kAssertSlotId);
    const TrickDatabase database = database_view(menu + kMenuTable);
    // Counted before the bind so that report_assertions raises just the notes this bind adds.
    const std::size_t notes = database.notes().size();
    std::vector<std::uint8_t> block = read_block(word_at(memory, menu + kMenuBlock));
    const TrickBindResult result = trick_menu_bind(database, block, mask, id, record_index);
    // trick_menu_bind changed the host copy alone, so without this write the guest would keep the
    // old binding. It comes before the assertions are raised.
    write_block(word_at(memory, menu + kMenuBlock), block);
    report_assertions(database, notes);
    // Refusals are shown for special categories alone; for the others the work on this row is
    // finished.
    if ((mask & kSpecialMask) == 0) continue;
    const std::uint32_t panel = word_at(memory, menu + kMenuPanel);
    if (result.kind == 1) {
      screen.sfx(kSpecialSoundRefused);
      if (panel != 0) panel_show_message(panel, 1, 0);
    } else if (result.kind == 2) {
      // Result 2 names a combination, which must be a real one: a negative number or the empty
      // marker 255 is asserted.
      if (result.combination < 0 || result.combination == static_cast<std::int32_t>(kEmpty))
        screen.services.assert_failed(kAssertRowKey);
      screen.sfx(kSpecialSoundRefused);
      // The panel takes a guest address, so the host string is first copied into the scratch line.
      const std::uint32_t text = scratch_text(result.text);
      if (panel != 0) panel_show_message(panel, 2, text);
    }
  }
}

// Follows the same steps as bind_selected, including storing the block before raising assertions,
// but plays no sound and shows no panel message.
void TrickScreens::unbind_selected(std::uint32_t menu) {
  auto& memory = screen.memory;
  const std::uint32_t wanted = screen.menus->list_highlighted_id(word_at(memory, menu + kComboList));
  for (std::uint32_t k = 0; k < kRowSlots; ++k) {
    const std::uint32_t row = word_at(memory, menu + kComboRows + 4 * k);
    if (row == 0 || word_at(memory, row + kItemId) != wanted) continue;
    const std::uint32_t mask = highlighted_mask(menu);
    const auto id = static_cast<std::int32_t>(word_at(memory, row + kItemId));
    if (id >= static_cast<std::int32_t>(kNormalComboCount)) screen.services.assert_failed(kAssertSlotId);
    const TrickDatabase database = database_view(menu + kMenuTable);
    const std::size_t notes = database.notes().size();
    std::vector<std::uint8_t> block = read_block(word_at(memory, menu + kMenuBlock));
    trick_menu_unbind(database, block, mask, id);
    write_block(word_at(memory, menu + kMenuBlock), block);
    report_assertions(database, notes);
  }
}

}  // namespace plankrun::runtime::frontend
