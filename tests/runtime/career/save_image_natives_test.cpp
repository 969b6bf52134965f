// The career save image: a fresh image, the live globals copied in and out,
// a loaded image checked and applied, and the trick configuration of the
// career records, through their natives.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tests/runtime/career/career_arena.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Builds, saves, loads and checks the career image, one guest block of 7620 bytes holding version,
// character records, score tables, got-gap words, options and custom skaters. Serializing copies
// live option globals into it and applying copies them back, recomputing derived words on the way.
// Applying a loaded image first checks its version and custom skater flags and resets it when they
// are bad. The fixture runs the option defaults and the capture before each test, because a reset
// takes its option values from the live globals. Random draws and heap blocks are answered by the
// arena's host, which lets the tests fix each outcome.
constexpr std::uint32_t kReset = 0x4138F0, kSerialize = 0x413C10, kApplySerialized = 0x413D60,
                        kRebuildPointers = 0x413ED0, kApplyLoaded = 0x4165D0, kPrepareSave = 0x4166F0,
                        kInitializeTricks = 0x4170D0, kSaveAppearance = 0x4171E0, kLoadAppearance = 0x417260,
                        kApplyUnlocks = 0x4BBD70;
constexpr std::uint32_t kImage = 0x568A68, kTricks = 0x64000000, kInitials = 0x524ED8;
// These two blocks, 512 and 352 bytes, survive a reset. The appearance block ends the image:
// 0x56A6CC + 352 = kImage + 7620.
constexpr std::uint32_t kCustom = 0x56A488, kAppearance = 0x56A6CC;


class SaveImage : public CareerArena {
 protected:
  SaveImage() {
    // A trick file with one trick that character 2's key stream lists.
    TricksBinBuilder builder;
    const std::uint16_t grab = builder.add_trick({1, 12}, "Grab", 50);
    // Character 2 alone lists the trick, so a trick bit in its record can be traced to this
    // stream.
    for (int c = 0; c < 20; ++c) builder.add_character(c == 2 ? std::vector<TrickKey>{{{1, 12}, grab, 0}} : std::vector<TrickKey>{});
    builder.set_section6({{{1, 12}, grab, 0}});
    const std::vector<std::uint8_t> tricks = builder.build();
    for (std::size_t i = 0; i < tricks.size(); ++i) a.put<std::uint8_t>(kTricks + static_cast<std::uint32_t>(i), tricks[i]);
    put_u32(0x56A894, kTricks);

    // Pointers to the initials a score entry may draw; the list ends at the first zero pointer.
    put_u32(kInitials, text("ABC"));
    put_u32(kInitials + 4, text("XYZ"));
    // Character 1 is locked and character 4 gets flag 0x20 below; the score table draw has to
    // reject both.
    for (std::uint32_t c = 0; c < 20; ++c) put_u32(unlocked(c), c == 1 ? 0 : 1);
    put_u32(flags(4), 0x20);
    put_u32(0x52EA98, text("HORSE"));
    call(0x413F70);  // the option defaults and the character table's start-up state
    call(0x417300);
    // Drops what the setup calls recorded, so the tests see their own calls and assertions alone.
    forget_calls();
  }
  // Answers the "rnd" calls from the queue, then 0 for the initials and 2 for the characters.
  void draws(std::deque<std::uint32_t> values) {
    a.host.during = [this, queue = std::move(values)](const SeenCall& call) mutable {
      if (call.name != "rnd") return;
      // The argument is the number of choices: 20 is a character draw, anything else here an
      // initials draw. Character 2 is neither locked nor barred, so the fallback ends a redraw at
      // once.
      std::uint32_t answer = call.args.at(0) == 20 ? 2 : 0;
      if (!queue.empty()) {
        answer = queue.front();
        queue.pop_front();
      }
      a.host.answers["rnd"] = answer;
    };
  }
  // An entry is 8 bytes: three initials, the character byte, then the score. Eight entries make a
  // 64-byte table.
  std::uint32_t score(std::uint32_t table, std::uint32_t entry) const { return u32(0x569EBC + 64 * table + 8 * entry + 4); }
};

TEST_F(SaveImage, AFreshImageKeepsTheCustomSkatersAndFillsTheScoreTables) {
  for (std::uint32_t i = 0; i < 7620; ++i) put_u8(kImage + i, 0xEE);
  for (std::uint32_t i = 0; i < 512; ++i) put_u8(kCustom + i, static_cast<std::uint8_t>(i * 7));
  // The pattern would leave 38 * 7 = 266, stored as 10, in the in-use byte, which has to be 0 or
  // 1.
  put_u8(kCustom + 38, 0);  // no custom skater in use
  for (std::uint32_t i = 0; i < 352; ++i) put_u8(kAppearance + i, static_cast<std::uint8_t>(i * 3));
  const std::string custom = a.bytes(kCustom, 512), appearance = a.bytes(kAppearance, 352);
  a.host.answers["alloc"] = 0x65000000;
  a.host.answers["engine_00466b70"] = 0x66000000;
  a.host.answers["engine_004bb4f0"] = 0x66000000;
  // Trace: of 2 initials draw 1, "XYZ"; of 20 characters draw 1 (locked), 4 (flag 0x20), then 2,
  // which is kept. Later entries use the fallbacks, "ABC" and 2.
  draws({1, 1, 4, 2});  // entry 0: initials 1, then a locked, a barred and a fitting character

  call(kReset);
  EXPECT_EQ(u32(kImage), 0x101500u);
  EXPECT_EQ(a.bytes(kCustom, 512), custom);
  EXPECT_EQ(a.bytes(kAppearance, 352), appearance);
  for (std::uint32_t j = 0; j < 8; ++j) {
    EXPECT_EQ(score(0, j), 40000 - 5000 * j);
    EXPECT_EQ(score(13, j), 300000 - 5000 * j);
  }
  EXPECT_EQ(a.bytes(0x569EBC, 4), std::string("XYZ\x02", 4));
  EXPECT_EQ(a.bytes(0x569EBC + 8, 4), std::string("ABC\x02", 4));
  const std::vector<std::vector<std::uint32_t>> rnd = args_of("rnd");
  EXPECT_EQ(std::vector<std::vector<std::uint32_t>>(rnd.begin(), rnd.begin() + 6),
            (std::vector<Words>{{2}, {20}, {20}, {20}, {2}, {20}}));
  // 14 tables of 8 entries are 112 entries with two draws each, plus the two rejected characters
  // of entry 0.
  EXPECT_EQ(rnd.size(), 2u * 112u + 2u);
  // 0x200 and 0x160 are the sizes of the custom skater and appearance blocks, 512 and 352. Both
  // requests get the same address from the host, so the two frees name it twice.
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{0x200, 0, 1, 0}, {0x160, 0, 1, 0}}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x65000000}, {0x65000000}}));
  EXPECT_EQ(args_of("engine_004bb770"), (std::vector<Words>{{0x66000000, 1}}));
  // The rest of the image as the reset writes it.
  EXPECT_EQ(u32(0x56A23C), 0u);
  EXPECT_EQ(u8(0x56A396), 100);
  EXPECT_EQ(u8(0x56A374), 0);
  EXPECT_EQ(u32(0x56A2E8), 12u);
  EXPECT_EQ(guest_text(0x56A478), "HORSE");
  EXPECT_EQ(guest_text(0x56A408), "AAA");
  EXPECT_EQ(u32(record(2) + 172), 1u);  // character 2's key stream buys its trick
  EXPECT_EQ(u32(record(3) + 52), 1u);
  EXPECT_EQ(u8(0x56A690), 0);  // the section-6 binding of the first slot
  EXPECT_EQ(assertions(), Words{});
}

TEST_F(SaveImage, AnEmptyInitialsListLeavesTheScoreEntriesWithoutInitials) {
  // The second pointer still names "XYZ", so nothing behind the first zero may be used.
  put_u32(kInitials, 0);
  // What lies at guest 0 must not become anybody's initials.
  put_u32(0, 0x00515151);
  call(kReset);
  // One assertion for each of the 112 entries; the scores are filled in regardless, and the
  // initials stay zero.
  EXPECT_EQ(assertions(), Words(112, 0x525030));
  for (std::uint32_t j = 0; j < 8; ++j) EXPECT_EQ(score(0, j), 40000 - 5000 * j);
  EXPECT_EQ(a.bytes(0x569EBC, 3), std::string(3, '\0'));
  EXPECT_EQ(a.bytes(0x569EBC + 8 * 111, 3), std::string(3, '\0'));
}

TEST_F(SaveImage, ABlockTheHeapCouldNotGiveIsNotFreed) {
  for (std::uint32_t i = 0; i < 512; ++i) put_u8(kCustom + i, static_cast<std::uint8_t>(i));
  put_u8(kCustom + 38, 0);
  const std::string custom = a.bytes(kCustom, 512);
  // Without heap blocks the custom skaters must still come through the reset, and address 0 must
  // not be passed to the free routine.
  call(kReset);  // "alloc" answers 0
  EXPECT_EQ(args_of("alloc").size(), 2u);
  EXPECT_TRUE(args_of("mem_delete").empty());
  EXPECT_EQ(a.bytes(kCustom, 512), custom);
}

TEST_F(SaveImage, TheLiveGlobalsGoIntoTheImageAndBack) {
  put_u32(0x55FB3C, 10);
  put_u32(0x55FB40, 4);
  put_u32(0x55FC0C, 3);
  // Player 0's map becomes 3, 1, 2, 0: its first and last entries are swapped.
  put_u32(0x55FC0C + 12, 0);
  put_u32(0x55FC1C + 4, 0);
  put_u8(0x55FAF8, 7);
  put_u8(0x55FB36 + 1, 2);
  call(kSerialize);
  EXPECT_EQ(u32(0x56A2E8), 10u);
  EXPECT_EQ(u32(0x52BE44), 13650u);
  // The derived words follow the new settings: 10 * 1365 = 13650 and 4 * 21 = 84.
  EXPECT_EQ(u32(0x52BE48), 84u);
  EXPECT_EQ(u8(0x56A2D8), 7);
  EXPECT_EQ(u8(0x56A2DD), 2);
  EXPECT_EQ(a.bytes(0x56A478, 11), std::string("HORSE\0\0\0\0\0\0", 11));
  EXPECT_EQ(u32(0x56A474), 5u);
  // Button 3 of player 0's map names button-state record 4 + 0.
  EXPECT_EQ(u32(0x56B154 + 12), 0x56AFF8u + 64);
  // Player 1's block lies 364 bytes on. Its map entries 0 and 1 both name button 0, and the later
  // entry wins: record 4 + 1, at 64 + 16.
  EXPECT_EQ(u32(0x56B154 + 364), 0x56AFF8u + 364 + 64 + 16);

  put_u32(0x56A2E8, 12);
  put_u32(0x56A2EC, 6);
  // Player 1 now has character 5, so that player's bytes below must land at index 5 of the
  // per-character tables; entry 6 keeps its own value.
  put_u8(0x56A2D8 + 1, 5);
  put_u8(0x56A2DC + 1, 3);
  put_u8(0x56A688 + 1, 9);
  call(kApplySerialized);
  EXPECT_EQ(u32(0x52BE44), 16380u);
  EXPECT_EQ(u32(0x52BE48), 126u);
  EXPECT_EQ(u8(0x55FAF9), 5);
  EXPECT_EQ(u8(0x55FAFA + 5), 3);
  EXPECT_EQ(u8(0x55FB0E + 5), 9);
  EXPECT_EQ(u8(0x55FB0E + 6), 6);
  EXPECT_EQ(u8(0x55FB36 + 1), 3);
}

TEST_F(SaveImage, AMapEntryPastTheFourButtonsLeavesThePointers) {
  // Entries 4 to 7 name no button. Used unchecked, they would write beyond the four pointers, and
  // none of them may disturb those either.
  for (std::uint32_t j = 0; j < 4; ++j) put_u32(0x56A3B8 + 4 * j, 4 + j);
  for (std::uint32_t b = 0; b < 4; ++b) put_u32(0x56B154 + 4 * b, 0xABCD0000 + b);
  call(kRebuildPointers);
  for (std::uint32_t b = 0; b < 4; ++b) EXPECT_EQ(u32(0x56B154 + 4 * b), 0xABCD0000 + b);
}

TEST_F(SaveImage, APreparedSaveStoresTheSlotsCharacters) {
  // A stale live selection: the image must take character 2 from the active slot instead of this
  // 7.
  put_u8(0x55FAF8, 7);
  put_u32(0x56C584, 2);
  // A slot is 12 bytes with the character at 0 and the costume at 8, so offset 12 is the second
  // slot's character.
  put_u32(0x56C584 + 8, 1);
  put_u32(0x56C584 + 12, 4);
  call(kPrepareSave);
  EXPECT_EQ(u8(0x56A2D8), 2);
  EXPECT_EQ(u8(0x56A2D9), 4);
  EXPECT_EQ(u8(0x56A2DA), 1);
}

TEST_F(SaveImage, ALockedOrDamagedLoadedSelectionFallsBackToCharacterOrCostumeZero) {
  struct Case {
    std::int8_t character, stored_costume;
    std::uint32_t selected, costume;
  };
  // Character 2 has costumes 0 and 1, so 5 and -1 become 0. Character 1 is locked, while 127 and
  // -3 lie outside the twenty; those three fall back to character 0 with costume 0, even though
  // costume 1 was stored.
  for (const Case& c : std::vector<Case>{{2, 1, 2, 1}, {2, 5, 2, 0}, {2, -1, 2, 0}, {1, 1, 0, 0}, {0x7F, 1, 0, 0}, {-3, 1, 0, 0}}) {
    // Gives each case an image with a valid version, so the load reaches the selection instead of
    // resetting.
    call(kReset);
    // Neither a stored nor an expected character, so the load must have written the slot.
    put_u32(0x56C584, 9);
    put_u32(0x56C5E8 + 4 * 2, 0);
    put_u32(0x53A3B8 + 368 * 2, 0x1000);  // two costumes for character 2
    put_u32(0x53A3B8 + 368 * 2 + 8, 0x1000);
    a.put<std::int8_t>(0x56A2D8, c.character);
    a.put<std::int8_t>(0x56A2DA, c.stored_costume);
    call(kApplyLoaded);
    EXPECT_EQ(u32(0x56C584), c.selected) << int{c.character};
    EXPECT_EQ(u32(0x56C584 + 8), c.costume) << int{c.character};
    EXPECT_LT(u8(0x55FAF8), 20) << int{c.character};
  }
}

TEST_F(SaveImage, ADamagedHorseWordOrInitialsStayWithinTheirFields) {
  call(kReset);
  for (std::uint32_t i = 0; i < 16; ++i) put_u8(0x56A478 + i, 'W');  // no end within the field
  // The stored length is not believed: text and length are both cut to 10.
  put_u32(0x56A474, 200);
  for (std::uint32_t i = 0; i < 4; ++i) put_u8(0x56A408 + i, 'Q');
  put_u32(0x55FCDC, 0x5A5A5A5A);  // the word after the live HORSE text's field
  call(kApplyLoaded);
  EXPECT_EQ(guest_text(0x55FCCC), std::string(10, 'W'));
  EXPECT_EQ(u32(0x55FCC8), 10u);
  // Three letters are kept and the fourth byte becomes the closing zero.
  EXPECT_EQ(guest_text(0x55FC5C), "QQQ");
  EXPECT_EQ(u8(0x55FC5C + 3), 0);
}

TEST_F(SaveImage, ALoadedImageOfAnotherVersionOrWithBadCustomSkatersIsReset) {
  struct Case {
    std::uint32_t version;
    std::uint8_t in_use;
    Words assertions;
    bool reloaded;
  };
  // An older version is caught first and causes a plain reset. With the right version, an in-use
  // byte of 2, neither 0 nor 1, also has the custom skaters reloaded.
  for (const Case& c : std::vector<Case>{{0x101400, 0, {0x525370}, false}, {0x101500, 2, {0x525398}, true}}) {
    forget_calls();
    put_u32(kImage, c.version);
    put_u8(kCustom + 38, c.in_use);
    // Marker bits in the first got-gap word; finding 0 there afterwards proves that the image was
    // rebuilt.
    put_u32(0x56A23C, 0xFFFF);
    call(kApplyLoaded);
    EXPECT_EQ(assertions(), c.assertions);
    EXPECT_EQ(args_of("reload_custom_skaters").size(), c.reloaded ? 1u : 0u);
    EXPECT_EQ(u32(kImage), 0x101500u);
    EXPECT_EQ(u32(0x56A23C), 0u);
  }
}

TEST_F(SaveImage, ACustomSkatersStatsWrapAndItsBindingBlockTravelsWithItsAppearance) {
  put_u32(flags(6), 0x2);
  for (std::uint32_t i = 0; i < 10; ++i) put_u8(0x53A4FC + 368 * 6 + i, 200);
  put_u8(kCustom + 44, 100);  // custom slot 0, stat 0
  call(kInitializeTricks, 6, 0);
  EXPECT_EQ(assertions(), (Words{0x55FE10}));
  // The sum is kept in a byte: 200 + 100 = 300, and 300 - 256 = 44. Stat 1 has nothing added and
  // stays 200.
  EXPECT_EQ(u8(record(6) + 56), 44);
  EXPECT_EQ(u8(record(6) + 57), 200);
  // 1023 is ten set bits, one for each of the ten stats.
  EXPECT_EQ(u32(record(6) + 52), 1023u);

  for (std::uint32_t i = 0; i < 53; ++i) put_u8(record(6) + 204 + i, static_cast<std::uint8_t>(i));
  const std::string block = a.bytes(record(6) + 204, 53);
  // Saving works while the slot's in-use byte is still 0; loading the block back needs that byte
  // set, which the two loads below show.
  call(kSaveAppearance, 0);
  EXPECT_EQ(a.bytes(kAppearance + 4, 53), block);
  // Wiped so that a block found here later can only have come from the appearance.
  for (std::uint32_t i = 0; i < 53; ++i) put_u8(record(6) + 204 + i, 0);
  call(kLoadAppearance, 0);  // not in use: nothing comes back
  EXPECT_EQ(a.bytes(record(6) + 204, 53), std::string(53, '\0'));
  put_u8(kCustom + 38, 1);
  call(kLoadAppearance, 0);
  EXPECT_EQ(a.bytes(record(6) + 204, 53), block);

  // The trick object's routine: the object in the this register, the second register slot unused.
  kitdll::find_native(kApplyUnlocks)->thunk.as<4>()(0x77000000, 0, 2, 0);
  EXPECT_EQ(u32(record(2) + 172), 1u);
}

}  // namespace
}  // namespace plankrun::testing
