// The trick database over TRICKS.BIN images made by the fixture builder.

#include "shared/tricks/trick_database.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fault_text.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::runtime {
namespace {

using testing::fault_text;
using testing::named_trick_script;
using testing::script_text;
using testing::script_word;
using testing::TricksBinBuilder;

// Joins script pieces in order into one script, as the parser reads commands one after another.
std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Looks for the exact text anywhere in the notes; order and repeats are not checked.
bool has_note(const TrickDatabase& database, const std::string& text) {
  return std::find(database.notes().begin(), database.notes().end(), text) != database.notes().end();
}

TEST(TrickDatabase, ASectionFiveOffsetOfZeroIsNoDatabase) {
  TricksBinBuilder builder;
  builder.add_trick({1, 12}, "kickflip", 100);
  std::vector<std::uint8_t> image = builder.build();
  // Section offsets are 16-bit words at the start of the image, so that of section 5 is at byte 5
  // * 2 = 10.
  testing::put_u16(image, 10, 0);
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { TrickDatabase::build(image); }),
            "TRICKS.BIN has no GAllTricks section");
}

TEST(TrickDatabase, RecordsTakeNameCostAndCategoryFromTheScript) {
  TricksBinBuilder builder;
  // An empty script leaves the defaults in place: the name "Unknown trick" and a cost of 123.
  const std::uint16_t unknown = builder.add_script({});
  builder.add_all_tricks_entry({{3, 9}, unknown, 0});
  // Opcode 11 carries the name and 81 the cost. The second cost wins, and the note gives the name
  // already in lower case.
  const std::uint16_t twice = builder.add_script(
      concat({script_text(11, "Double"), script_word(81, 200), script_word(81, 300)}));
  builder.add_all_tricks_entry({{1, 10}, twice, 0});
  const std::uint16_t braces = builder.add_script(concat({script_text(11, "{BIG} Spin"), script_text(80, "{MC} TWIST")}));
  builder.add_all_tricks_entry({{4, 2}, braces, 0});
  std::vector<std::uint8_t> image = builder.build();
  const TrickDatabase database = TrickDatabase::build(image);

  ASSERT_EQ(database.records().size(), 3u);
  const TrickRecord& first = database.record(0);
  EXPECT_EQ(first.name, "Unknown trick");
  EXPECT_EQ(first.cost, 123);
  // The category follows from the last button: 9 gives 0x100 here, 10 gives 0x200 and 2 gives
  // 0x2000.
  EXPECT_EQ(first.flags, 0x100);
  EXPECT_EQ(database.record(1).cost, 300);
  EXPECT_EQ(database.record(1).flags, 0x200);
  EXPECT_TRUE(has_note(database, "Warning: Cost listed 2 times for double"));
  EXPECT_EQ(database.record(2).name, "mc twist");  // opcode 80 replaces the opcode-11 name
  EXPECT_EQ(database.record(2).flags, 0x2000);
  // The names are lower-cased in the image itself.
  EXPECT_EQ(image[braces + 2], 'b');
  EXPECT_EQ(database.index_by_source(twice), 1);
  // No trick has the key 1; a miss returns -1 and adds a note.
  EXPECT_EQ(database.index_by_source(1), -1);
  EXPECT_TRUE(has_note(database, "Trick not found"));
}

TEST(TrickDatabase, PrefixesAreStrippedOnlyFromSkateTricksAtTheirStart) {
  struct Case {
    // Set by opcode 88 ahead of the name, because the flags have to be known when the name is
    // cleaned.
    std::uint16_t flags_before_name;
    std::string name;
    std::string expected;
  };
  // "FS " or "BS " goes if it starts at the first or second character: "xFS Lip" loses it, "ab FS
  // Tail" does not. In "{FS} Ollie" a brace follows the letters instead of a space, so they stay
  // and only the braces go.
  const Case cases[] = {
      {0x800, "FS Nosegrind", "nosegrind"}, {0x800, "BS Smith", "smith"},   {0x800, "xFS Lip", "xlip"},
      {0x800, "ab FS Tail", "ab fs tail"},  {0, "FS Nosegrind", "fs nosegrind"}, {0x800, "{FS} Ollie", "fs ollie"},
  };
  for (const Case& c : cases) {
    TricksBinBuilder builder;
    const std::uint16_t key = builder.add_script(concat({script_word(88, c.flags_before_name), script_text(11, c.name)}));
    builder.add_all_tricks_entry({{3, 11}, key, 0});
    std::vector<std::uint8_t> image = builder.build();
    EXPECT_EQ(TrickDatabase::build(image).record(0).name, c.expected) << c.name;
  }
  std::string name = "fs {x}";
  // Called directly with the flag true, the cleaning strips the prefix and removes the braces as
  // well.
  trick_clean_name(name, true);
  EXPECT_EQ(name, "x");
}

TEST(TrickDatabase, DuplicateKeysMergeAndTheExtraWordAdjustsFlags) {
  TricksBinBuilder builder;
  const std::uint16_t key = builder.add_trick({1, 12}, "Grab", 10);
  // The same key as the entry above, so this adds to record 0 instead of making a new one. Three
  // entries therefore give two records.
  builder.add_all_tricks_entry({{2, 9}, key, 0x8000});
  builder.add_trick({2, 12}, "Stall", 10, 0x4000);
  std::vector<std::uint8_t> image = builder.build();
  const TrickDatabase database = TrickDatabase::build(image);

  ASSERT_EQ(database.records().size(), 2u);
  // 0x800 from button 12 of the first entry, together with the extra word 0x8000 of the second.
  EXPECT_EQ(database.record(0).flags, 0x8800);  // 0x100 of the second entry is lost
  EXPECT_EQ(database.record(0).extra_word, 0x8000);
  EXPECT_TRUE(has_note(database, "Trick has been listed twice as both ordinary and special"));
  EXPECT_EQ(database.record(1).flags, 0x4000);  // 0x4000 clears the 0x800 of button 12
}

TEST(TrickDatabase, HoldsAtMost128Tricks) {
  for (int count : {128, 129}) {
    TricksBinBuilder builder;
    // The buttons are all the same; each trick has a script of its own, and so its own key, which
    // keeps the entries from merging.
    for (int i = 0; i < count; ++i) builder.add_trick({1, 12}, "t" + std::to_string(i), 1);
    std::vector<std::uint8_t> image = builder.build();
    if (count == 128) {
      EXPECT_EQ(TrickDatabase::build(image).records().size(), 128u);
    } else {
      EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { TrickDatabase::build(image); }), "trick database is full");
    }
  }
}

TEST(TrickDatabase, FaultsOfMalformedLists) {
  struct Case {
    std::vector<std::uint8_t> script;
    // The combination written in front of the key; its count must be 1 to 4.
    std::vector<std::uint16_t> buttons;
    std::uint16_t key;  // 0: the script's own
    std::string fault;
  };
  // Read as a signed 16-bit number, 0x8001 is negative. 0x7000 is positive but lies past the end
  // of this small image. In the last script the count after opcode 57 is 0xFFFE, or -2, and the
  // size 3 + 2 * -2 = -1 moves the reader backwards.
  const Case cases[] = {
      {{}, {1, 2, 3, 4, 5}, 0, "descriptor prefix count is outside 1..4"},
      {{}, {1, 12}, 0x8001, "trick script offset is negative"},
      {script_text(11, std::string(32, 'a')), {1, 12}, 0, "trick name overflows the parse buffer"},
      {{}, {1, 12}, 0x7000, "TRICKS.BIN read at 0x7000 leaves the image"},
      {{57, 0xFE, 0xFF}, {1, 12}, 0, ""},  // steps back one byte each command: never ends
  };
  for (const Case& c : cases) {
    TricksBinBuilder builder;
    const std::uint16_t key = builder.add_script(c.script);
    builder.add_all_tricks_entry({c.buttons, c.key ? c.key : key, 0});
    std::vector<std::uint8_t> image = builder.build();
    // The text of the endless script names its own offset, known only after the builder has placed
    // it, so the table leaves it empty.
    const std::string expected = c.fault.empty() ? "trick script at " + trick_reads::hex(key) + " does not end" : c.fault;
    EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { TrickDatabase::build(image); }), expected);
  }
  TrickDatabase database;
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { database.record(0); }), "trick record index 0 out of range");
  // The fault is thrown after a note with a different text has been added.
  EXPECT_EQ(database.notes().back(), "Out of range index 0");
}

TEST(TrickDatabase, EveryTruncationOfAnImageFaultsInsideIt) {
  TricksBinBuilder builder;
  builder.add_trick({1, 12}, "Kickflip", 100);
  builder.add_trick({2, 2, 10}, "Heelflip", 200, 0x800);
  const std::vector<std::uint8_t> whole = builder.build();
  // build reads up to the end of the list of all tricks, section 6 starts after it
  for (std::size_t size = 0; size < builder.section_offset(6); ++size) {
    // A fresh copy for each length, since building writes into the image.
    std::vector<std::uint8_t> image(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const std::string fault = fault_text<TrickDatabaseFault>([&] { TrickDatabase::build(image); });
    // The text "(no fault)" means that the call returned normally.
    EXPECT_NE(fault, "(no fault)") << size;
  }
  // The uncut image builds, so the faults above come from the cuts alone.
  std::vector<std::uint8_t> image = whole;
  EXPECT_EQ(TrickDatabase::build(image).records().size(), 2u);
}

TEST(TrickCommandSize, FollowsTheLengthTable) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint64_t end;
  };
  // Text commands run through their terminating NUL: opcode 11 takes 1 + 2 + 1 = 4 bytes, and 79
  // has nine bytes before its text, 1 + 9 + 1 + 1 = 12. Opcode 57 holds a 16-bit count of two-byte
  // words: 1 + 2 + 2 * 2 = 7.
  const Case cases[] = {
      {{7}, 1},           {{82, 0}, 2},   {{29, 0, 0}, 3},      {{76, 0, 0, 0}, 4},
      {{23, 0, 0, 0, 0}, 5}, {{15, 0, 0, 0, 0, 0, 0}, 7},     {{57, 2, 0, 1, 0, 2, 0}, 7},
      {{11, 'a', 'b', 0}, 4},  {{79, 1, 2, 3, 4, 5, 6, 7, 8, 9, 'x', 0}, 12},
  };
  // The start is 0, so the end offset equals the size. The cast prints the opcode as a number
  // instead of a character.
  for (const Case& c : cases) EXPECT_EQ(trick_command_size(c.bytes, 0), c.end) << int(c.bytes[0]);

  std::vector<std::string> notes;
  const std::vector<std::uint8_t> unknown = {0xFD};
  // 0xFD is -3 as a signed byte, the number in the note. Its size of 1 lets the parser go on with
  // the next byte.
  EXPECT_EQ(trick_command_size(unknown, 0, &notes), 1u);
  EXPECT_EQ(notes, std::vector<std::string>{"Script Error -3"});
  const std::vector<std::uint8_t> empty;
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_command_size(empty, 0); }),
            "TRICKS.BIN read at 0x0 leaves the image");
  // The text has no NUL, so the search for it reads at offset 2, the first byte past the end.
  const std::vector<std::uint8_t> open_text = {80, 'a'};
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_command_size(open_text, 0); }),
            "TRICKS.BIN read at 0x2 leaves the image");
}

TEST(TrickDatabase, UnknownOpcodesInAScriptAreNotedAndSkipped) {
  TricksBinBuilder builder;
  // The unknown byte comes before the name, so the name is found only if the parser goes on after
  // it.
  const std::uint16_t key = builder.add_script(concat({{0xFD}, named_trick_script("Late", 5)}));
  builder.add_all_tricks_entry({{1, 12}, key, 0});
  std::vector<std::uint8_t> image = builder.build();
  const TrickDatabase database = TrickDatabase::build(image);
  EXPECT_TRUE(has_note(database, "Script Error -3"));
  EXPECT_EQ(database.record(0).name, "late");
}

TEST(TrickDatabase, CombinationLookUpsAndSections) {
  TrickDatabase database;
  const std::uint16_t twice_down[] = {2, 2, 10};
  // The trailing 0 counts as part of the combination, so nothing matches and the result is -1.
  const std::uint16_t padded[] = {1, 12, 0};
  const std::uint16_t special[] = {3, 2, 9};
  EXPECT_EQ(database.find_button_combination(twice_down), 24);
  EXPECT_EQ(database.find_button_combination(padded), -1);
  EXPECT_EQ(database.find_special_combination(special), 35);
  EXPECT_EQ(builtin_combos().size(), 30u);
  EXPECT_EQ(special_combos()[13], (TrickCombo{3, 1, 2, 10, 0x200, 0}));

  TricksBinBuilder builder;
  // Two characters, so that asking for number 1 shows the index is used.
  builder.add_character({});
  builder.add_character({});
  const std::vector<std::uint8_t> image = builder.build();
  EXPECT_EQ(trick_section_offset(image, 5), static_cast<std::int32_t>(builder.section_offset(5)));
  EXPECT_EQ(trick_character_key_stream(image, 1), static_cast<std::int32_t>(builder.character_stream_offset(1)));
  // Sections are numbered 0 to 6, so 7 is the first number out of range.
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_section_offset(image, 7); }), "TRICKS.BIN has seven sections");
}

}  // namespace
}  // namespace plankrun::runtime
