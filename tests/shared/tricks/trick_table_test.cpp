// The player trick table and the trick menus.

#include "shared/tricks/trick_table.h"

#include <gtest/gtest.h>

#include "shared/tricks/trick_bindings.h"
#include "tests/support/fault_text.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::runtime {
namespace {

using testing::fault_text;
using testing::TricksBinBuilder;
using Words = std::vector<std::uint16_t>;

// Checks the word layout of the player trick table and the way the trick menus sort, bind and
// unbind. Tricks and characters go into the builder first; finish then makes the image and the
// database from it, and has to run before a call that reads either. A binding block byte holds a
// record index, counted in add_trick order, and 255 marks a free slot. Bad input raises
// TrickDatabaseFault, in some cases after a line in the database's notes.
struct Fixture {
  TricksBinBuilder builder;
  std::vector<std::uint8_t> image;
  TrickDatabase database;

  void finish() {
    image = builder.build();
    database = TrickDatabase::build(image);
  }
  Words table(std::span<const std::uint8_t> block) {
    return trick_table_build_for_player(database, image, builder.character_stream_offset(0), block);
  }
};

std::vector<std::uint8_t> empty_block() { return std::vector<std::uint8_t>(kTrickBindingBlockSize, 255); }

// An entry is the button count, the buttons, the trick's key and a flags word, and a single 0 ends
// the table. The stream runs twirl, hop, odd, ledge, but the passes decide the order; inside the
// 0x1000 pass odd stays ahead of ledge as in the stream.
TEST(PlayerTrickTable, GenericTricksComeInPassOrder) {
  Fixture f;
  const std::uint16_t ledge = f.builder.add_trick({5, 12}, "ledge", 1, 0x1000);      // 0x1800
  const std::uint16_t hop = f.builder.add_trick({6, 1}, "hop", 1);                   // 0x2000
  const std::uint16_t twirl = f.builder.add_trick({11, 9}, "twirl", 1);              // 0x100
  const std::uint16_t odd = f.builder.add_trick({3, 3, 3, 11}, "odd", 1, 0x1000);   // 0x1000
  f.builder.add_character({{{11, 9}, twirl, 0}, {{6, 1}, hop, 0}, {{3, 3, 3, 11}, odd, 0x1000}, {{5, 12}, ledge, 0x1000}});
  f.finish();
  const Words expected = {4, 3, 3, 3, 0x1000, odd, 0x1000,  // 0x1000 pass: the fourth button is the flags word
                          2, 5, 12, ledge, 0x1000,
                          2, 5, 12, ledge, 0x1000,          // 0x800 pass
                          2, 6, 1, hop, 0,                  // 0x2000
                          2, 11, 9, twirl, 0,               // 0x300
                          0};
  EXPECT_EQ(f.table(empty_block()), expected);
}

TEST(PlayerTrickTable, BoundTricksFollowTheirGroupsAndSpecialsTheirCombination) {
  Fixture f;
  const std::uint16_t a = f.builder.add_trick({1, 10}, "a", 1);
  const std::uint16_t b = f.builder.add_trick({6, 10}, "b", 1);
  const std::uint16_t c = f.builder.add_trick({1, 1, 9}, "c", 1);
  const std::uint16_t s = f.builder.add_trick({1, 4, 12}, "s", 1, 0x8000);
  f.builder.add_character({});
  f.finish();
  std::vector<std::uint8_t> block = empty_block();
  // Slots 6, 7 and 26 bind a, b and c. A special takes two bytes: its record in 43 and, five bytes
  // on, its combination index in 48.
  block[6] = 0;
  block[7] = 1;
  block[26] = 2;
  block[43] = 3;
  block[48] = 0;
  const Words expected = {3, 1, 4, 12, s, 0x8000,  // specials after the 0x800 pass
                          3, 1, 1, 9, c, 0,        // 0x300: group 1, then 2, then 3
                          2, 6, 10, b, 0,
                          2, 1, 10, a, 0,
                          0};
  EXPECT_EQ(f.table(block), expected);

  // Index 40 is refused without a note and 60 with one, so the two limits differ. The check for
  // empty notes has to come before the second call.
  block[48] = 40;
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { f.table(block); }), "special combination index is outside the table");
  EXPECT_TRUE(f.database.notes().empty());
  block[48] = 60;
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { f.table(block); }), "special combination index is outside the table");
  EXPECT_EQ(f.database.notes(), std::vector<std::string>{"Unlikely key combo index"});
}

TEST(PlayerTrickTable, HoldsAtMost512Words) {
  for (int three_button : {1, 2}) {
    Fixture f;
    const std::uint16_t key = f.builder.add_trick({5, 12}, "ledge", 1);
    // A two-button entry takes 5 words, a three-button one 6, and the closing 0 one more. One
    // three-button trick gives 101 * 5 + 6 + 1 = 512, an exact fit; two give 100 * 5 + 12 + 1 =
    // 513.
    std::vector<testing::TrickKey> stream(static_cast<std::size_t>(102 - three_button), {{5, 12}, key, 0});
    for (int i = 0; i < three_button; ++i) stream.push_back({{5, 5, 12}, key, 0});
    f.builder.add_character(stream);
    f.finish();
    if (three_button == 1) {
      EXPECT_EQ(f.table(empty_block()).size(), 512u);
    } else {
      EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { f.table(empty_block()); }),
                "player trick table does not fit its 0x400-byte buffer");
      EXPECT_EQ(f.database.notes().back(), "Trick table is too big, must be 512 shorts or less");
    }
  }
}

TEST(PlayerTrickTable, FaultsOfBadStreams) {
  Fixture f;
  const std::uint16_t key = f.builder.add_trick({5, 12}, "ledge", 1);
  f.builder.add_character({{{5, 12}, 0x123, 0}});
  f.builder.add_character({{{1, 2, 3, 4, 5}, key, 0}});
  f.finish();
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { f.table(empty_block()); }),
            "player trick names a record the database does not hold");
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] {
              trick_table_return_combos(f.database, f.image, f.builder.character_stream_offset(1), 4);
            }),
            "player trick entry has a bad button count");
  EXPECT_EQ(f.database.notes().back(), "Unlikely NumButtons (5) in trick list");
  // Character 0's stream still names the unknown key, yet the block's size is what gets reported,
  // so the size is checked before the stream's keys.
  const std::vector<std::uint8_t> short_block(52, 255);
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { f.table(short_block); }), "binding block is too small");
}

TEST(TrickMenus, GlyphsMasksAndCostOrder) {
  // The first word is the button count, so the glyphs start at the second: 1 is G, 4 is F, 12 is
  // A. Cut to two words, the count still says 3, but the text ends with the span.
  const std::uint16_t words[] = {3, 1, 4, 12};
  EXPECT_EQ(trick_button_glyphs(words), "GFA");
  EXPECT_EQ(trick_button_glyphs({words, 2}), "G");
  EXPECT_EQ(trick_menu_category_mask(9), 0x4000);
  EXPECT_EQ(trick_menu_category_mask(11), 0);

  Fixture f;
  const std::uint16_t keys[] = {f.builder.add_trick({1, 12}, "a", 200), f.builder.add_trick({2, 12}, "b", 100),
                                f.builder.add_trick({3, 12}, "c", 200), f.builder.add_trick({4, 12}, "d", 50)};
  f.finish();
  // The result holds row positions, cheapest first: 50, 100, 200, 200. Rows 0 and 2 tie and keep
  // their input order.
  EXPECT_EQ(trick_menu_sort_by_cost(f.database, keys), (std::vector<std::uint64_t>{3, 1, 0, 2}));
  const std::uint16_t unknown[] = {1};
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_menu_sort_by_cost(f.database, unknown); }),
            "trick menu row names a record the database does not hold");
}

TEST(TrickMenus, BindAndUnbind) {
  Fixture f;
  f.builder.add_trick({1, 12}, "a", 1);
  f.builder.add_trick({2, 12}, "b", 1, 0x8000);
  f.finish();
  std::vector<std::uint8_t> block = empty_block();
  EXPECT_EQ(trick_menu_bind(f.database, block, 0, 6, 0).kind, 0);
  EXPECT_EQ(trick_menu_assigned_record(f.database, block, 0, 6), &f.database.record(0));
  EXPECT_EQ(trick_menu_bind(f.database, block, 0x8000, 13, 1).kind, 0);
  EXPECT_EQ(trick_menu_assigned_record(f.database, block, 0x8000, 13), &f.database.record(1));
  // Record 1 already sits on combination 13, so asking for 35 gives kind 2 with the present
  // combination and its text. The old binding stays: byte 48 still holds 13 at the end.
  const TrickBindResult elsewhere = trick_menu_bind(f.database, block, 0x8000, 35, 1);
  EXPECT_EQ(elsewhere.kind, 2);
  EXPECT_EQ(elsewhere.combination, 13);
  EXPECT_EQ(elsewhere.text, "GHD");
  EXPECT_FALSE(trick_menu_specials_full(block, false));
  // Fills slots 44 to 46 beside the bound 43. This database has two tricks, so the check goes by
  // taken slots and does not need the records to exist.
  for (int r = 2; r < 5; ++r) block[kSpecialSlots + static_cast<std::size_t>(r) - 1] = static_cast<std::uint8_t>(r);
  EXPECT_FALSE(trick_menu_specials_full(block, false));  // four bound
  block[47] = 9;
  EXPECT_TRUE(trick_menu_specials_full(block, false));
  EXPECT_FALSE(trick_menu_specials_full(block, true));

  trick_menu_unbind(f.database, block, 0, 6);
  EXPECT_EQ(trick_menu_assigned_record(f.database, block, 0, 6), nullptr);
  trick_menu_unbind(f.database, block, 0x8000, 13);
  EXPECT_EQ(block[43], 255);
  EXPECT_EQ(block[48], 13);  // the unbind stores the record value 255 on the combination
  EXPECT_EQ(f.database.notes().back(), "Bad trick index 255");
  // Slot 53 is one past the block's last byte, 52.
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_menu_assigned_record(f.database, block, 0, 53); }),
            "combination slot is outside the binding block");
}

}  // namespace
}  // namespace plankrun::runtime
