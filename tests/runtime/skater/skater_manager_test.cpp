// The roster's player slots, costumes and custom characters on a whole guest
// arena.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/skater/skater_manager.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The roster object is called directly here, and its answers are checked against the words it
// leaves in guest memory. Slots are 12 bytes apart, with the character at 0, the custom slot at 4
// and the costume at 8, and the remembered costumes take one word per character. The call log is
// not cleared within a test, so a later check lists the earlier reports too.
constexpr std::uint32_t kSlots = 0x56C584, kRemembered = 0x56C5E8;

std::uint32_t character_record(std::uint32_t c) { return 0x53A3B8 + 368 * c; }

class Roster : public ::testing::Test {
 protected:
  // Keeps the first argument of each logged assert, which the tests compare with the address of
  // its text, in call order.
  Words assertions() const {
    Words out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "assert") out.push_back(call.args.at(0));
    }
    return out;
  }
  void costumes(std::uint32_t c, std::uint32_t flags, std::vector<std::uint32_t> names) {
    a.put(character_record(c) + 0x15C, flags);
    for (std::uint32_t k = 0; k < names.size(); ++k) a.put(character_record(c) + 8 * k, names[k]);
  }

  // The roster is built from this arena's memory and services, and members are built in
  // declaration order, so the arena has to stay first.
  MathArena a;
  runtime::skater::SkaterManager roster{a.memory, a.services};
};

TEST_F(Roster, CostumesAreCountedByTheFlagsAndWrappedOnlyWhenAsked) {
  costumes(1, 0x8, {0, 0x1000, 0x1000, 0x1000});
  costumes(2, 0x10, {0x1000, 0x1000, 0x1000, 0x1000});
  costumes(3, 0, {0x1000, 0, 0x1000, 0x1000});
  EXPECT_EQ(roster.count_costume_names(1), 1);
  EXPECT_EQ(roster.count_costume_names(2), 3);
  EXPECT_EQ(roster.count_costume_names(3), 3);

  a.put<std::int32_t>(kSlots + 12, 2);  // slot 1 holds character 2
  // Character 2 has four names but flag 0x10 counts three, so costume 3 is already past the end
  // and wraps to 0.
  roster.select_costume(1, 3, true);
  EXPECT_EQ(a.get<std::int32_t>(kSlots + 12 + 8), 0);
  roster.select_costume(1, 3, false);
  EXPECT_EQ(a.get<std::int32_t>(kSlots + 12 + 8), 3);
  EXPECT_EQ(a.get<std::int32_t>(kRemembered + 4 * 2), 3);
  EXPECT_EQ(roster.costume_of_slot(1), 3);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Roster, ACharacterBringsItsRememberedCostumeUnlessTheSlotHasItAlready) {
  costumes(4, 0, {0x1000, 0x1000});
  a.put<std::int32_t>(kRemembered + 4 * 4, 1);
  roster.select_character(0, 4);
  // -1 answers for slot 0, which has just been given character 4.
  EXPECT_EQ(roster.select_slot(-1), 4);
  EXPECT_EQ(roster.costume_of_slot(0), 1);
  // The slot's costume is changed by hand while it still holds character 4, so choosing 4 again
  // must not bring back the remembered 1.
  a.put<std::int32_t>(kSlots + 8, 0);
  roster.select_character(0, 4);
  EXPECT_EQ(roster.costume_of_slot(0), 0);
  a.put<std::int32_t>(kRemembered + 4 * 5, 3);  // past character 5's costumes
  costumes(5, 0, {0x1000});
  roster.select_character(0, 5);
  EXPECT_EQ(assertions(), (Words{0x537BB8}));
  // The range is reported, yet the remembered 3 is stored all the same.
  EXPECT_EQ(roster.costume_of_slot(0), 3);
  roster.select_slot(8);
  EXPECT_EQ(assertions(), (Words{0x537BB8, 0x537B88}));
}

TEST_F(Roster, CustomCharactersAreNumberedInTableOrder) {
  for (std::uint32_t c : {3u, 7u, 8u}) costumes(c, 0x2, {0x1000});
  EXPECT_EQ(roster.custom_index(8), 2);
  EXPECT_EQ(roster.map_enabled_index(1), 7);
  roster.select_character(2, 7);
  EXPECT_EQ(a.get<std::int32_t>(kSlots + 24 + 4), 1);
  EXPECT_TRUE(assertions().empty());
  // Only character 3 comes before 5 with flag 0x2, so the count is 1 even though 5 is reported as
  // not custom.
  EXPECT_EQ(roster.custom_index(5), 1);
  EXPECT_EQ(roster.map_enabled_index(3), 0);
  EXPECT_EQ(assertions(), (Words{0x537C30, 0x537C5C}));
  // Custom record 2 belongs to character 8, the third custom one.
  a.put<std::uint8_t>(0x56A488 + 128 * 2 + 34, 1);
  EXPECT_TRUE(roster.custom_with_flag(8));
  EXPECT_FALSE(roster.custom_with_flag(7));
  EXPECT_FALSE(roster.custom_with_flag(5));
}

TEST_F(Roster, TheActiveSlotNamesTheCurrentCharacterAndCostume) {
  a.put<std::uint32_t>(0x56C5E4, 3);
  // Slot 3 starts at 3 * 12 = 36 bytes into the table.
  a.put<std::int32_t>(kSlots + 36, 11);
  a.put<std::int32_t>(kSlots + 36 + 8, 2);
  EXPECT_EQ(roster.current_character(), 11);
  EXPECT_EQ(roster.current_costume(), 2);
}

}  // namespace
}  // namespace plankrun::testing
