/*
 * Parses the list of all tricks into records, and looks them up by index, source key or button
 * combination. build walks the key entries; for each it takes starting flags from the last button,
 * lets scan_script add the name, cost and flag words, and hands the result to add_or_merge, which
 * keeps one record per source key. scan_script steps through a script with trick_command_size, so
 * that function must know the length of every command a script uses. Irregularities go into the
 * notes, and those that make the data unusable also throw TrickDatabaseFault.
 */
#include "shared/tricks/trick_database.h"

#include "shared/text_format/text_format.h"

namespace plankrun::runtime {

using trick_reads::hex;
using trick_reads::image_u16;
using trick_reads::image_u8;

namespace {

// The order is part of the data format, because binding bytes 0..29 are indexed by position here:
// {1, 10} is entry 6. Moving a row would make stored blocks perform other tricks. The last number
// is the group by which the player table orders its entries.
constexpr std::array<TrickCombo, 30> kBuiltInCombosStorage = {{
    {2, 1, 12, 0, 0x4000, 0}, {2, 4, 12, 0, 0x4000, 0}, {2, 2, 12, 0, 0x4000, 0}, {2, 3, 12, 0, 0x4000, 0},
    {3, 1, 1, 12, 0x800, 0},  {3, 2, 2, 12, 0x800, 0},  {2, 1, 10, 0, 0x300, 3},  {2, 6, 10, 0, 0x300, 2},
    {2, 4, 10, 0, 0x300, 3},  {2, 8, 10, 0, 0x300, 2},  {2, 2, 10, 0, 0x300, 3},  {2, 7, 10, 0, 0x300, 2},
    {2, 3, 10, 0, 0x300, 3},  {2, 5, 10, 0, 0x300, 2},  {2, 1, 9, 0, 0x300, 3},   {2, 6, 9, 0, 0x300, 2},
    {2, 4, 9, 0, 0x300, 3},   {2, 8, 9, 0, 0x300, 2},   {2, 2, 9, 0, 0x300, 3},   {2, 7, 9, 0, 0x300, 2},
    {2, 3, 9, 0, 0x300, 3},   {2, 5, 9, 0, 0x300, 2},   {3, 1, 1, 10, 0x300, 1},  {3, 4, 4, 10, 0x300, 1},
    {3, 2, 2, 10, 0x300, 1},  {3, 3, 3, 10, 0x300, 1},  {3, 1, 1, 9, 0x300, 1},   {3, 4, 4, 9, 0x300, 1},
    {3, 2, 2, 9, 0x300, 1},   {3, 3, 3, 9, 0x300, 1},
}};

// Three blocks of twelve, one per closing button, each over the ordered pairs
// of distinct directions 1..4.
constexpr std::array<TrickCombo, 36> make_special_combos() {
  // An entry's index is block * 12 + i, and special slots store it, so neither array may be
  // reordered. For example 4, 1, 10 is pair 3 under closer 1, hence index 15.
  constexpr std::uint16_t pairs[12][2] = {{1, 4}, {1, 2}, {1, 3}, {4, 1}, {4, 2}, {4, 3},
                                          {2, 1}, {2, 4}, {2, 3}, {3, 1}, {3, 4}, {3, 2}};
  constexpr std::uint16_t closers[3][2] = {{12, 0x800}, {10, 0x200}, {9, 0x100}};
  std::array<TrickCombo, 36> table{};
  for (int block = 0; block < 3; ++block)
    for (int i = 0; i < 12; ++i)
      table[block * 12 + i] = {3, pairs[i][0], pairs[i][1], closers[block][0], closers[block][1], 0};
  return table;
}

constexpr std::array<TrickCombo, 36> kSpecialCombosStorage = make_special_combos();

void note(std::vector<std::string>* notes, std::string text) {
  if (notes) notes->push_back(std::move(text));
}

// Codes must match in number and order. An odd count is only noted; the search still runs and ends
// in -1, as the tables hold two- and three-button entries alone.
std::int32_t find_combination(std::span<const TrickCombo> table, std::span<const std::uint16_t> buttons,
                              const TrickDatabase& database) {
  const std::size_t count = buttons.size();
  if (count < 1 || count > 4)
    database.note(text::format("Unlikely NumButtons (%zu) in trick database combination lookup", count));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TrickCombo& entry = table[i];
    // Equal counts also keep the index 1 + b below within the entry's button slots.
    if (entry[0] != count) continue;
    bool same = true;
    for (std::size_t b = 0; b < count && same; ++b) same = entry[1 + b] == buttons[b];
    if (same) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The category a trick takes from the last button code of its entry.
std::uint16_t category_of_last_button(std::uint16_t code, TrickDatabase& database) {
  // Other codes leave the trick with no category of its own; flags can then still come from script
  // command 88 or the extra word.
  switch (code) {
    case 1:
    case 2: return 0x2000;
    case 9: return 0x100;
    case 10: return 0x200;
    case 12: return 0x800;
    default: database.note("Unrecognized trick type"); return 0;
  }
}

// The NUL-terminated text at `offset`, lower-cased in the image as it is read.
std::string take_name(std::span<std::uint8_t> image, std::uint64_t offset) {
  std::string name;
  for (;; ++offset) {
    std::uint8_t c = image_u8(image, offset);
    if (c == 0) return name;
    // Room is kept for a terminating NUL, so 31 characters pass and a 32nd throws. The limit
    // applies to the raw text, before braces and prefixes are removed.
    if (name.size() + 1 >= 32) throw TrickDatabaseFault("trick name overflows the parse buffer");
    if (c >= 'A' && c <= 'Z') image[offset] = c = static_cast<std::uint8_t>(c - 'A' + 'a');
    name.push_back(static_cast<char>(c));
  }
}

struct ScriptFacts {
  std::string name = "Unknown trick";
  std::uint16_t cost = kDefaultTrickCost;
  int cost_count = 0;
};

// Scans the script at `key` up to its end command, gathering the name, the
// cost and the flag words. A script that runs on longer than the image has
// bytes never ends (a command may step backwards).
ScriptFacts scan_script(std::span<std::uint8_t> image, std::uint64_t key, std::uint16_t& flags,
                        std::vector<std::string>& notes) {
  ScriptFacts facts;
  bool named = false;
  bool named_by_80 = false;
  std::uint64_t pos = key;
  for (std::uint64_t commands = 0;; ++commands) {
    // Commands that move forward take at least one byte each, so a script without backward steps
    // cannot pass this count.
    if (commands > image.size()) throw TrickDatabaseFault("trick script at " + hex(key) + " does not end");
    const std::uint8_t opcode = image_u8(image, pos);
    if (opcode == 7) break;
    // The first command 80 beats any command 11, and without one the first 11 counts. The sequence
    // 11 "a", 80 "b", 80 "c", 11 "d" gives "b".
    if ((opcode == 11 && !named) || (opcode == 80 && !named_by_80)) {
      facts.name = take_name(image, pos + 1);
      // Only flag words met before this command count here: a command 88 that sets 0x800 after the
      // name does not strip its prefix.
      trick_clean_name(facts.name, (flags & 0x800) != 0);
      named = true;
      if (opcode == 80) named_by_80 = true;
    } else if (opcode == 88) {
      // This changes the caller's flags, which build then passes on to the record.
      flags |= image_u16(image, pos + 1);
    } else if (opcode == 81) {
      // The last cost listed wins; the count lets build warn about repeats.
      facts.cost = image_u16(image, pos + 1);
      ++facts.cost_count;
    }
    pos = trick_command_size(image, pos, &notes);
  }
  return facts;
}

}  // namespace

// Both tables have static storage, so these spans stay valid for the whole run.
std::span<const TrickCombo> builtin_combos() { return kBuiltInCombosStorage; }
std::span<const TrickCombo> special_combos() { return kSpecialCombosStorage; }

TrickDatabase TrickDatabase::build(std::span<std::uint8_t> image) {
  TrickDatabase database;
  if (image_u16(image, 10) == 0) {
    database.note("GAllTricks doesn't exist");
    throw TrickDatabaseFault("TRICKS.BIN has no GAllTricks section");
  }
  // A negative offset turns into a huge unsigned one, which the bounded read below rejects.
  std::uint64_t pos = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int16_t>(image_u16(image, 10))});
  for (;;) {
    const std::uint16_t count = image_u16(image, pos);
    if (count == 0) break;
    if (count >= 5) {
      database.note(text::format("Unlikely NumButtons (%d) in All Tricks", static_cast<std::int16_t>(count)));
      throw TrickDatabaseFault("descriptor prefix count is outside 1..4");
    }
    // The count word sits at pos, so button n is at pos + 2n and the last one at pos + 2 * count.
    std::uint16_t flags = category_of_last_button(image_u16(image, pos + 2 * count), database);
    const std::uint16_t key = image_u16(image, pos + 2 * count + 2);
    if (key & 0x8000) throw TrickDatabaseFault("trick script offset is negative");
    const std::uint16_t extra = image_u16(image, pos + 2 * count + 4);
    ScriptFacts facts = scan_script(image, key, flags, database.notes_);
    if (facts.cost_count >= 2)
      database.note(text::format("Warning: Cost listed %d times for %s", facts.cost_count, facts.name.c_str()));
    // For a key already listed, the scanned flags and cost are dropped and the first record's
    // values stay.
    database.add_or_merge(facts.name, flags, facts.cost, key, extra);
    // Count, codes, key and extra word: with two buttons 2 + 4 + 2 + 2 = 10 bytes.
    pos += 2 * count + 6;
  }
  return database;
}

// An empty binding read as -1 ends here in a throw, so callers must test for it first.
const TrickRecord& TrickDatabase::record(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= records_.size()) {
    note(text::format("Out of range index %d", index));
    throw TrickDatabaseFault(text::format("trick record index %d out of range", index));
  }
  return records_[static_cast<std::size_t>(index)];
}

// Returns null without a note, unlike index_by_source. The pointer goes into the records vector
// and may dangle once another trick is added.
const TrickRecord* TrickDatabase::find_by_source(std::uint16_t key) const {
  for (const TrickRecord& record : records_)
    if (record.source_key == key) return &record;
  return nullptr;
}

std::int32_t TrickDatabase::index_by_source(std::uint16_t key) const {
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (records_[i].source_key == key) return static_cast<std::int32_t>(i);
  note("Trick not found");
  return -1;
}

std::int32_t TrickDatabase::find_button_combination(std::span<const std::uint16_t> buttons) const {
  return find_combination(builtin_combos(), buttons, *this);
}

std::int32_t TrickDatabase::find_special_combination(std::span<const std::uint16_t> buttons) const {
  return find_combination(special_combos(), buttons, *this);
}

TrickRecord& TrickDatabase::add_or_merge(std::string_view name, std::uint16_t flags, std::uint16_t cost,
                                         std::uint16_t key, std::uint16_t extra_word) {
  TrickRecord* record = nullptr;
  for (TrickRecord& candidate : records_)
    if (candidate.source_key == key) {
      record = &candidate;
      break;
    }
  if (!record) {
    // With 128 records the highest index is 127, the largest a signed binding byte holds, so no
    // index collides with the empty value 255.
    if (records_.size() >= kMaxTrickRecords) {
      note("Too many tricks in database");
      throw TrickDatabaseFault("trick database is full");
    }
    if (name.size() > kMaxTrickNameLength) {
      note("Name too long");
      throw TrickDatabaseFault("trick name does not fit the record");
    }
    record = &records_.emplace_back(TrickRecord{std::string(name), key, cost, flags, extra_word});
  } else if ((extra_word & kSpecialTrickFlag) && !(record->flags & kSpecialTrickFlag)) {
    // An ordinary trick listed again as special becomes special in both fields. The reverse case
    // changes nothing and raises no note here.
    note("Trick has been listed twice as both ordinary and special");
    record->flags |= kSpecialTrickFlag;
    record->extra_word |= kSpecialTrickFlag;
  }
  // Read from the record after the merge above, so of a duplicate's extra word only the special
  // flag has any effect.
  const std::uint16_t own = record->extra_word;
  if (own & 0x800) record->flags |= 0x800;
  // Must follow the 0x800 step, because 0x4000 replaces 0x800: flags 0x0900 become 0x4100, even
  // when the extra word carries both bits.
  if (own & 0x4000) record->flags = static_cast<std::uint16_t>((record->flags & ~0x4800) | 0x4000);
  if (own & 0x8000) record->flags |= 0x8000;
  if (own & 0x2000) record->flags |= 0x2000;
  if (own & 0x1000) record->flags |= 0x1000;
  if (record->name != name)
    note(text::format("Bad name %s %.*s in duplicate trick", record->name.c_str(), static_cast<int>(name.size()),
                      name.data()));
  return *record;
}

void TrickDatabase::note(std::string text) const { notes_.push_back(std::move(text)); }

// Returns the next command's offset rather than a length. The cases are grouped by total length,
// opcode included.
std::uint64_t trick_command_size(TrickImage image, std::uint64_t offset, std::vector<std::string>* notes) {
  const std::uint8_t opcode = image_u8(image, offset);
  switch (opcode) {
    case 2: case 3: case 7: case 12: case 19: case 20: case 22: case 26: case 28: case 30: case 32: case 34:
    case 44: case 48: case 49: case 50: case 51: case 53: case 59: case 60: case 62: case 70: case 74: case 77:
    case 86: case 87:
      return offset + 1;
    case 82: case 85: case 89:
      return offset + 2;
    case 1: case 9: case 10: case 13: case 14: case 16: case 17: case 18: case 21: case 24: case 25: case 27:
    case 29: case 31: case 33: case 35: case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 45:
    case 46: case 47: case 52: case 54: case 58: case 61: case 63: case 64: case 65: case 66: case 67: case 68:
    case 73: case 75: case 78: case 81: case 83: case 84: case 88:
      return offset + 3;
    case 76:
      return offset + 4;
    case 23: case 55: case 71: case 72:
      return offset + 5;
    case 15: case 43: case 56: case 69:
      return offset + 7;
    case 57: {
      // The word count is signed: at offset 100, a count of 3 gives 109 and a count of -2 gives
      // 99, a step backwards.
      const auto words = static_cast<std::int16_t>(image_u16(image, offset + 1));
      return offset + 3 + static_cast<std::uint64_t>(2 * std::int64_t{words});
    }
    case 11: case 79: case 80: {
      // Command 79 has nine more bytes ahead of its text. Text without a NUL runs until the
      // bounded read throws.
      std::uint64_t pos = offset + (opcode == 79 ? 10 : 1);
      while (image_u8(image, pos) != 0) ++pos;
      return pos + 1;
    }
    default:
      note(notes, text::format("Script Error %d", static_cast<std::int8_t>(opcode)));
      return offset + 1;
  }
}

std::int32_t trick_section_offset(TrickImage image, std::int32_t index) {
  if (index < 0 || index > 6) throw TrickDatabaseFault("TRICKS.BIN has seven sections");
  return static_cast<std::int16_t>(image_u16(image, 2 * static_cast<std::uint64_t>(index)));
}

std::int32_t trick_character_key_stream(TrickImage image, std::int32_t character) {
  // Summed in 64 bits so that a large character number cannot overflow. A negative sum converts to
  // a huge offset and throws in the read.
  const std::int64_t at = std::int64_t{trick_section_offset(image, 0)} + 2 * std::int64_t{character};
  return static_cast<std::int16_t>(image_u16(image, static_cast<std::uint64_t>(at)));
}

// Compacts in place, which works because out never passes in. The prefixes are matched in lower
// case, so the name must be lower-cased first.
void trick_clean_name(std::string& name, bool strip_prefix) {
  std::size_t out = 0;
  for (std::size_t in = 0; in < name.size();) {
    // Position 1 allows for an opening brace: "{fs grind}" becomes "grind". After one removal in
    // is at least 3, so a second prefix stays.
    if (strip_prefix && in <= 1 && name.compare(in, 3, "fs ") == 0) {
      in += 3;
      continue;
    }
    if (strip_prefix && in <= 1 && name.compare(in, 3, "bs ") == 0) {
      in += 3;
      continue;
    }
    const char c = name[in++];
    if (c != '{' && c != '}') name[out++] = c;
  }
  name.resize(out);
}

}  // namespace plankrun::runtime
