// The custom-skater records, by retail address: defaults, the random looks
// in the game's order of draws, colours and the save screen's slot copy.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "tests/runtime/create/create_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::vector<std::uint32_t>>;
// Drives the natives that fill, randomize, recolour and copy the four custom skater records.
// Texture sets are committed to a manager, random numbers come from a scripted queue, and the
// results are read back from the records and from the character blocks that hold the stats. Slot s
// belongs to character 16 + s, so most checks look in both places. Init and randomize also leave
// the global manager word at 0x56A87C cleared when they return.
constexpr std::uint32_t kTrickManager = 0x00610000;
constexpr std::uint32_t kBonusRows = 0x00620000;  // profile p's ten bonus bytes at + 16 p
constexpr std::uint32_t kFirstCustom = 16;       // characters 16..19 are the custom ones

std::uint32_t record(std::uint32_t slot) { return 0x56A488 + 128 * slot; }
// Character blocks are 260 bytes long, with one byte per stat from + 56 on.
std::uint32_t stat(std::uint32_t character, std::uint32_t i) { return 0x568A6C + 260 * character + 56 + i; }

// A root of -1 marks a set that stands by itself; otherwise it is the id of the set this one is a
// variant of.
struct Set {
  std::int32_t id, root;
  std::uint8_t group, hidden = 0;
};

class CustomSkatersTest : public CreateArena {
 protected:
  CustomSkatersTest() {
    for (std::uint32_t c = kFirstCustom; c < 20; ++c) a.put<std::uint8_t>(0x53A514 + 368 * c, 0x02);
    for (std::uint32_t p = 0; p < 3; ++p) put_u32(0x539E10 + 4 * p, kBonusRows + 16 * p);
    // This replaces the callback set by the base fixture, so the bump heap does not answer "alloc"
    // in these tests. Each "rnd" call logs its limit and takes the next queued draw, or 0 once the
    // queue is empty.
    a.host.during = [this](const SeenCall& call) {
      if (call.name != "rnd") return;
      rnd_limits.push_back(call.args.at(0));
      a.host.answers["rnd"] = draws.empty() ? 0 : draws.front();
      if (!draws.empty()) draws.pop_front();
    };
    kits->custom_skaters.default_home_town = "Testville";
  }
  // Sets are committed in list order. The byte at 64 is set to 1 for each, and the group goes to
  // the byte at 67.
  void table(const std::vector<Set>& sets) {
    for (const Set& s : sets) {
      runtime::create::TextureSets::Record r;
      r.put32(0, static_cast<std::uint32_t>(s.id));
      r.put32(4, static_cast<std::uint32_t>(s.root));
      r.put8(64, 1);
      r.put8(66, s.hidden);
      r.put8(67, s.group);
      kits->texture_sets.commit_record(kManager, r);
    }
  }
  std::vector<int> sets_of(std::uint32_t slot) const { return a.i32s(record(slot) + 100, 7); }
  std::vector<int> bytes(std::uint32_t address, int count) const {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(u8(address + static_cast<std::uint32_t>(i)));
    return out;
  }

  std::deque<std::uint32_t> draws;
  std::vector<std::uint32_t> rnd_limits;
};

TEST_F(CustomSkatersTest, NativesSitAtTheirRetailAddresses) {
  expect_native_rows({{0x422F20, "CustomSkater_Init", 0, 3},
                      {0x423370, "CustomSkater_Randomize", 0, 3},
                      {0x422640, "CustomSkater_SaveColours", 2, 1},
                      {0x422690, "CustomSkater_LoadColours", 2, 1},
                      {0x42EF50, "CustomSave_CopySlot", 2, 2},
                      {0x42EF30, "CustomSave_CommitImage", 2, 0}});
}

TEST_F(CustomSkatersTest, InitWritesTheDefaultsAndRefundsStatsOverTen) {
  table({{0, -1, 0}});
  const std::uint32_t c = kFirstCustom + 2;
  // The filler shows which bytes the defaults leave alone.
  a.memory.write(record(2), std::vector<std::uint8_t>(128, 0xCC));
  // 9 + 3 makes 12, two above ten, and those two points are given back. With no stat above ten, as
  // in the next test, nothing is asserted.
  a.put<std::uint8_t>(stat(c, 4), 9);
  a.put<std::uint8_t>(kBonusRows + 16 + 4, 3);  // profile 1: +3 on stat 4
  a.put<std::uint8_t>(0x55FAF9, c);             // player 1 plays the character
  call(0x422F20, 2, kManager, kTrickManager);
  EXPECT_EQ(text_at(record(2)), "Skater C");
  EXPECT_EQ(text_at(record(2) + 16), "Testville");
  EXPECT_EQ(bytes(record(2) + 32, 7), (std::vector<int>{18, 7, 1, 100, 0, 0, 0}));  // stat points 5 + 2 refunded
  EXPECT_EQ(u8(record(2) + 43), 0xCC);  // not written
  EXPECT_EQ(i32(record(2) + 44 + 16), -2);
  EXPECT_EQ(i32(record(2) + 44 + 12), 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526544, 0x526544}));
  EXPECT_EQ(args_of("trick_init"), (Words{{c, kTrickManager}}));
  // The live character's equipment: its own bytes and those of the player who plays it.
  EXPECT_EQ(bytes(0x55FAFA + c, 1), std::vector<int>{0});
  EXPECT_EQ(bytes(0x55FB0E + c, 1), std::vector<int>{static_cast<int>(c)});
  EXPECT_EQ(bytes(0x55FB22 + c, 1), std::vector<int>{1});
  EXPECT_EQ(bytes(0x55FB37, 1), std::vector<int>{0});
  EXPECT_EQ(bytes(0x55FB39, 1), std::vector<int>{static_cast<int>(c)});
  EXPECT_EQ(bytes(0x55FB3B, 1), std::vector<int>{1});
  EXPECT_EQ(u32(0x56A87C), 0u);
}

TEST_F(CustomSkatersTest, InitWithoutStatsOverTenKeepsFivePoints) {
  table({{0, -1, 0}});
  call(0x422F20, 2, kManager, kTrickManager);
  EXPECT_EQ(u8(record(2) + 33), 5);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(CustomSkatersTest, RandomizeDrawsInTheGamesOrder) {
  // Group 0: roots 0 and 2, variant 1 of 0; group 1: root 3 with variant 4, root 5;
  // group 4: 6; group 5: 7, 8; group 6: 9. No sets of groups 2 and 3.
  table({{0, -1, 0}, {1, 0, 0}, {2, -1, 0}, {3, -1, 1}, {4, 3, 1}, {5, -1, 1},
         {6, -1, 4}, {7, -1, 5}, {8, -1, 5}, {9, -1, 6}});
  for (std::uint32_t i = 0; i < 10; ++i) {
    // Base stats 0 to 9 each gain the 2 of profile 2, so the highest ends at 11.
    a.put<std::uint8_t>(0x53A4FC + 368 * (kFirstCustom + 1) + i, static_cast<std::uint8_t>(i));
    a.put<std::uint8_t>(kBonusRows + 32 + i, 2);
  }
  // One number for each of the 15 limits below. The first, 1 out of 2, is the select flag; the
  // second, 2 out of 3, picks the stat profile; the last three, out of 36, are the colours, of
  // which 20 fills two bytes. Adding or moving a draw shifts every later result.
  draws = {1, 2, 1, 1, 5, 0, 0, 9, 1, 1, 0, 1, 7, 20, 35};
  call(0x423370, 1, kManager, kTrickManager);
  EXPECT_EQ(rnd_limits, (std::vector<std::uint32_t>{2, 3, 3, 10, 10, 10, 10, 10, 10, 10, 10, 20, 36, 36, 36}));
  EXPECT_EQ(u8(record(1) + 37), 1);  // select flag
  EXPECT_EQ(u8(record(1) + 36), 2);  // stat profile
  // The third word gets 4, the variant of the root 3 chosen in the second; the fourth is -1
  // because it has no set.
  EXPECT_EQ(sets_of(1), (std::vector<int>{2, 3, 4, -1, 6, 8, 9}));
  EXPECT_EQ(bytes(record(1) + 39, 4), (std::vector<int>{7, 20, 20, 35}));
  EXPECT_EQ(bytes(stat(kFirstCustom + 1, 0), 10), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));  // no cap
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(u32(0x56A87C), 0u);

  // Slot 0 draws no select flag.
  rnd_limits.clear();
  // The queue is used up, so this run draws only zeros. Its first limit is 3, that of the stat
  // profile.
  call(0x423370, 0, kManager, kTrickManager);
  EXPECT_EQ(rnd_limits.front(), 3u);
  EXPECT_EQ(u8(record(0) + 37), 0);
}

TEST_F(CustomSkatersTest, TheManagerWordGuardsTheRecordWork) {
  table({{0, -1, 0}});
  // A nonzero word on entry is itself reported, together with the two null managers. The seven
  // equal assertions after them match the seven set words of the record.
  put_u32(0x56A87C, 0x1234);
  call(0x423370, 0, 0, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5265E0, 0x5265CC, 0x5265B8, 0x52652C, 0x52652C, 0x52652C,
                                                      0x52652C, 0x52652C, 0x52652C, 0x52652C}));
  EXPECT_EQ(sets_of(0), std::vector<int>(7, 0));  // no table to look in
  // A fifth slot writes nothing beyond the four records.
  forget_calls();
  // Slot 4 would start right after the fourth record, so the filler there reveals a stray write.
  a.memory.write(record(4), std::vector<std::uint8_t>(16, 0xCC));
  call(0x422F20, 4, kManager, kTrickManager);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52659C, 0x526584}));
  EXPECT_EQ(bytes(record(4), 2), (std::vector<int>{0xCC, 0xCC}));
  EXPECT_EQ(u32(0x56A87C), 0u);
}

TEST_F(CustomSkatersTest, ColoursMoveBetweenTheObjectAndTheRecord) {
  constexpr std::uint32_t kSkater = 0x00640000;
  a.memory.write(kSkater + 792, std::vector<std::uint8_t>{1, 2, 3, 4});
  put_u32(kSkater + 12, 77);
  method(0x422640, kSkater, 3);
  EXPECT_EQ(bytes(record(3) + 39, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(u32(record(3) + 84), 77u);
  // New values make sure that the load reads the record and not what the object already held.
  a.memory.write(record(3) + 39, std::vector<std::uint8_t>{9, 8, 7, 6});
  put_u32(record(3) + 84, 5);
  method(0x422690, kSkater, 3);
  EXPECT_EQ(bytes(kSkater + 792, 4), (std::vector<int>{9, 8, 7, 6}));
  EXPECT_EQ(u32(kSkater + 12), 5u);
}

TEST_F(CustomSkatersTest, CopySlotIntoTheLoadedImage) {
  constexpr std::uint32_t kSave = 0x00640000, kImage = 0x00650000;
  // The save object keeps the address of its loaded image here.
  put_u32(kSave + 1996, kImage);
  // Different fillers for the image and the three live areas show where each byte came from. The
  // image covers the 7620 bytes from 0x568A68, in which the character blocks, the records and the
  // 88-byte rows all lie.
  a.memory.write(kImage, std::vector<std::uint8_t>(7620, 0x11));
  a.memory.write(record(1), std::vector<std::uint8_t>(128, 0xA1));
  a.memory.write(0x56A6CC + 88, std::vector<std::uint8_t>(88, 0xB1));
  a.memory.write(0x568A6C + 260 * (kFirstCustom + 1), std::vector<std::uint8_t>(260, 0xC1));
  method(0x42EF50, kSave, 1, 3);
  // The image got slot 1's live data as slot 3, then became the live image.
  EXPECT_EQ(a.memory.bytes(record(3), 128), std::vector<std::uint8_t>(128, 0xA1));
  EXPECT_EQ(a.memory.bytes(0x56A6CC + 88 * 3, 88), std::vector<std::uint8_t>(88, 0xB1));
  EXPECT_EQ(a.memory.bytes(0x568A6C + 260 * (kFirstCustom + 3), 260), std::vector<std::uint8_t>(260, 0xC1));
  // Slot 1 now holds the image's filler: its live data survives only in slot 3.
  EXPECT_EQ(a.memory.bytes(record(1), 128), std::vector<std::uint8_t>(128, 0x11));
  EXPECT_EQ(bytes(0x55FB0E + kFirstCustom + 3, 1), std::vector<int>{static_cast<int>(kFirstCustom + 3)});

  // A slot past the four copies nothing; the commit takes the image whole.
  a.memory.write(kImage, std::vector<std::uint8_t>(7620, 0x22));
  method(0x42EF50, kSave, 4, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x527CDC}));
  // The refused copy did not commit either, as the live bytes are still those of the earlier
  // image.
  EXPECT_EQ(a.memory.bytes(0x568A68, 4), std::vector<std::uint8_t>(4, 0x11));
  method(0x42EF30, kSave);
  EXPECT_EQ(a.memory.bytes(0x568A68, 7620), std::vector<std::uint8_t>(7620, 0x22));
}

}  // namespace
}  // namespace plankrun::testing
