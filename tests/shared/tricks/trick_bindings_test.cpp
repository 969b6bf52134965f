// Characters' binding blocks and trick records filled from TRICKS.BIN.

#include "shared/tricks/trick_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fault_text.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::runtime {
namespace {

using testing::fault_text;
using testing::TricksBinBuilder;

// The tests hand both to the functions under test, so the database must come from this same image.
struct Fixture {
  std::vector<std::uint8_t> image;
  TrickDatabase database;
};

// Two ordinary tricks on (1, 12) and (2, 2, 9), one special on (1, 4, 12).
Fixture example_character() {
  TricksBinBuilder builder;
  // The returned key ties the character's list to the trick: the same value is given to
  // add_character below.
  const std::uint16_t grab = builder.add_trick({1, 12}, "grab", 50);
  const std::uint16_t slide = builder.add_trick({2, 2, 9}, "slide", 60);
  const std::uint16_t spin = builder.add_trick({1, 4, 12}, "spin", 70, 0x8000);
  builder.add_character({{{1, 12}, grab, 0}, {{2, 2, 9}, slide, 0}, {{1, 4, 12}, spin, 0x8000}});
  Fixture fixture{builder.build(), {}};
  // Building lower-cases names inside the image, so it runs on the fixture's own copy after that
  // is in place.
  fixture.database = TrickDatabase::build(fixture.image);
  return fixture;
}

TEST(TrickBindings, InitialisingACharacterBindsAndBuysItsTricks) {
  Fixture fixture = example_character();
  // The 0xAA fill makes a byte that was never written stand out, such as record[0], which must
  // become 0.
  std::vector<std::uint8_t> record(kCharacterRecordSize, 0xAA);
  const std::uint8_t stats[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  trick_config_initialize_character(fixture.database, fixture.image, RetailImage(record), 0,
                                    std::span<const std::uint8_t, 10>(stats), true);

  std::vector<std::uint8_t> block(record.begin() + kCharacterBindingBlock, record.end() - 3);
  // 255 marks a slot with nothing bound. The tricks are numbered in the order they were added:
  // grab 0 sits in slot 0, slide 1 in slot 28. The special, spin 2, takes two bytes, 43 and 48.
  std::vector<std::uint8_t> expected(kTrickBindingBlockSize, 255);
  expected[0] = 0;
  expected[28] = 1;
  expected[43] = 2;
  expected[48] = 0;
  EXPECT_EQ(block, expected);
  const RetailImage view(record);
  // One bit for each of the three tricks, set by its number.
  EXPECT_EQ(view.read_u32(kCharacterPurchasedBits), 0b111u);
  EXPECT_EQ(view.read_i32(kCharacterPoints), 0);
  EXPECT_EQ(view.read_u32(kCharacterDecks), 1023u);
  EXPECT_EQ(record[kCharacterStats + 9], 10);
  EXPECT_EQ(record[0], 0);
  EXPECT_TRUE(fixture.database.notes().empty());
}

TEST(TrickBindings, NegativePointsBuyNothing) {
  Fixture fixture = example_character();
  std::vector<std::uint8_t> record(kCharacterRecordSize, 0);
  // The field is written unsigned but holds a signed number; the test above reads it back with
  // read_i32.
  RetailImage(record).write_u32(kCharacterPoints, static_cast<std::uint32_t>(-5));
  trick_apply_unlock_state(fixture.database, fixture.image,
                           static_cast<std::uint64_t>(trick_character_key_stream(fixture.image, 0)), RetailImage(record));
  EXPECT_EQ(RetailImage(record).read_u32(kCharacterPurchasedBits), 0u);
  // Eleven bytes are too few for the fields read here. The fault is a std::out_of_range from the
  // record view, not a TrickDatabaseFault.
  std::vector<std::uint8_t> short_record(11, 0);
  EXPECT_EQ(fault_text<std::out_of_range>([&] {
              trick_config_consume_points_and_set_bit(RetailImage(short_record), fixture.database, 1, 0);
            }),
            "retail image read");
}

TEST(TrickBindings, ButtonSlotsAndSpecials) {
  // An empty database is enough, because these calls use it to collect notes.
  TrickDatabase database;
  std::vector<std::uint8_t> block(kTrickBindingBlockSize, 255);
  // Slot 45 is beyond the assignable ones: the call notes it but still stores the value. Slot 53
  // is outside the block and faults.
  trick_binding_assign_button(block, database, 45, 7);
  EXPECT_EQ(block[45], 7);
  EXPECT_EQ(database.notes(), std::vector<std::string>{"Assignable trick out of range"});
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_binding_assign_button(block, database, 53, 7); }),
            "binding slot is outside the block");

  std::fill(block.begin(), block.end(), 255);
  // The third argument is the combination and the fourth the trick; looking up trick 9 below gives
  // back combination 3.
  EXPECT_TRUE(trick_binding_assign_special(block, database, 3, 9));
  EXPECT_FALSE(trick_binding_assign_special(block, database, 4, 9));  // bound already: keeps its slot
  EXPECT_EQ(trick_binding_special_assigned(block, 9), std::optional<std::uint8_t>(3));
  const std::vector<std::uint8_t> before = block;
  EXPECT_TRUE(trick_binding_assign_special(block, database, 20, -1));  // nothing on 20
  EXPECT_EQ(block, before);
  // A trick of -1 clears whatever is bound to the combination.
  EXPECT_TRUE(trick_binding_assign_special(block, database, 3, -1));
  EXPECT_EQ(trick_binding_special_assigned(block, 9), std::nullopt);
  // Clearing combination 3 left all the special slots free, so exactly five fit.
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(trick_binding_assign_special(block, database, r, r));
  EXPECT_FALSE(trick_binding_assign_special(block, database, 10, 11));  // all five slots taken

  // One byte short of slot 52, the last one a block must hold.
  std::vector<std::uint8_t> short_block(52, 255);
  EXPECT_EQ(fault_text<TrickDatabaseFault>([&] { trick_binding_special_assigned(short_block, 0); }),
            "binding block is too small");
}

TEST(TrickBindings, MissingTricksAndBadStreams) {
  TricksBinBuilder builder;
  const std::uint16_t grab = builder.add_trick({1, 12}, "grab", 50);
  // The keys 0x200 and 0x300 belong to no trick in the database, one listed as ordinary and one as
  // special. The valid entry comes last, to show that the missing ones do not stop the list.
  builder.add_character({{{4, 12}, 0x200, 0}, {{1, 4, 12}, 0x300, 0x8000}, {{1, 12}, grab, 0}});
  builder.add_character({{{1, 2, 3, 4, 5}, grab, 0}});
  std::vector<std::uint8_t> image = builder.build();
  const TrickDatabase database = TrickDatabase::build(image);
  // Starts at 0, so the 255s checked below must have been written by the call.
  std::vector<std::uint8_t> block(kTrickBindingBlockSize, 0);
  trick_apply_character_bindings(database, image, builder.character_stream_offset(0), block, 0);
  EXPECT_EQ(block[1], 255);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[43], 255);
  // The whole list is compared, so an extra, missing or reordered lookup breaks this test. The
  // notes grow although the database is const.
  const std::vector<std::string> notes = {
      "Trick exists in skater 0's trick list but not in the database", "Trick not found", "Bad trick index -1",
      "Trick exists in skater 0's trick list but not in the database",
      "Trick exists in skater 0's trick list but not in the database",
      "Trick exists in skater 0's trick list but not in the database", "Trick not found"};
  EXPECT_EQ(database.notes(), notes);

  // The second character's list opens with an entry of five buttons. Its offset comes from the
  // builder, so the expected text follows the image's layout.
  const std::uint64_t bad = builder.character_stream_offset(1);
  EXPECT_EQ(fault_text<TrickDatabaseFault>(
                [&] { trick_apply_character_bindings(database, image, bad, block, 1); }),
            "key stream entry at " + trick_reads::hex(bad) + " has 5 buttons");
}

}  // namespace
}  // namespace plankrun::runtime
