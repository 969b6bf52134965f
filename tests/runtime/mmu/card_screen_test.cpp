// The in-game memory-card screen by retail address: its result, update and
// flags with and without a screen, and its end with a career or replay load,
// applied or not.

#include <string>
#include <vector>

#include "tests/runtime/mmu/card_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

class CardScreen : public CardFixture {
 protected:
  static constexpr std::uint32_t kScreen = 0x680000;
  static constexpr std::uint32_t kTable = 0x6A0000;
  static constexpr std::uint32_t kReceive = 0x690000;
  static constexpr std::uint32_t kTargets = 0x6B0000;

  CardScreen() {
    put_u32(kScreen, kTable);
    // The screen's own virtual table, of targets no retail routine holds.
    for (std::uint32_t slot = 0; slot < 3; ++slot) put_u32(kTable + 4 * slot, kTargets + 0x10 * slot);
    put_u32(0x56AD00, kScreen);
    put_u32(0x535100, 5);   // cancel state
    put_u32(0x535104, 14);  // completion state
  }
  // A replay header of `players` players on `level`, characters 3 and 19.
  void put_replay_header(std::int16_t players, std::uint16_t level) {
    put_u32(0x56AD08, kReceive);
    put_u32(kReceive, 1234);
    a.put<std::int16_t>(kReceive + 44, players);
    a.put<std::uint8_t>(kReceive + 46, 3);
    a.put<std::uint8_t>(kReceive + 47, 19);
    a.put<std::uint16_t>(kReceive + 50, level);
    a.memory.write(kReceive + 128, Bytes(256, 0x5A));
  }
};

TEST_F(CardScreen, EndingACareerLoadCopiesTheImageAndAppliesItWhenAsked) {
  for (const std::uint8_t apply : {0, 1}) {
    folder.seen.clear();
    put_u32(0x56AD00, kScreen);
    put_u32(0x56AD04, kReceive);
    a.put<std::uint8_t>(0x5350FC, apply);
    a.put<std::uint8_t>(0x56ACFA, 1);
    EXPECT_EQ(call(0x47AE10, 1), 14u);
    EXPECT_EQ(folder.calls("vcall_006b0000").at(0).args, (Words{kScreen, 1}));
    EXPECT_EQ(folder.calls("mem_copy").at(0).args, (Words{0x568A68, kReceive, 7620}));
    EXPECT_EQ(folder.calls("engine_004165d0").size(), apply);
    EXPECT_EQ(folder.calls("mem_delete").at(0).args, (Words{kReceive}));
    EXPECT_EQ(u32(0x56AD00), 0u);
    EXPECT_EQ(u32(0x56AD04), 0u);
    EXPECT_EQ(a.get<std::uint8_t>(0x5350FC), 1);
    EXPECT_EQ(a.get<std::uint8_t>(0x56ACFA), 0);
  }
  // Given up: nothing copied, the buffer freed, the cancel state.
  folder.seen.clear();
  put_u32(0x56AD00, kScreen);
  put_u32(0x56AD04, kReceive);
  EXPECT_EQ(call(0x47AE10, 2), 5u);
  EXPECT_TRUE(folder.calls("mem_copy").empty());
  EXPECT_EQ(folder.calls("mem_delete").size(), 1u);
}

TEST_F(CardScreen, AReplayHeaderIsUsedOnlyWhenThisGameCanPlayIt) {
  struct Case {
    std::int16_t players;
    std::uint16_t level;
    std::uint32_t state;
  };
  for (const Case& c : {Case{2, 13, 14}, Case{1, 0, 14}, Case{3, 1, 5}, Case{0, 1, 5}, Case{1, 14, 5}}) {
    folder.seen.clear();
    put_u32(0x56AD00, kScreen);
    put_u32(0x56E5F8, 0);
    put_replay_header(c.players, c.level);
    EXPECT_EQ(call(0x47AE10, 1), c.state) << c.players << " " << c.level;
    const bool used = c.state == 14;
    EXPECT_EQ(u32(0x56E5F8), used ? 1234u : 0u);
    EXPECT_EQ(folder.calls("printf_log").size(), used ? 14u : 0u);
    EXPECT_EQ(folder.calls("mem_delete").size(), 1u);
    if (used) {
      EXPECT_EQ(a.get<std::int16_t>(0x56B8D4), c.players);
      EXPECT_EQ(a.get<std::uint8_t>(0x56B8D7), 19);
      EXPECT_EQ(a.memory.bytes(0x56B928, 256), Bytes(256, 0x5A));
    }
  }
  // A character beyond the roster in a used slot.
  put_u32(0x56AD00, kScreen);
  put_replay_header(2, 1);
  a.put<std::uint8_t>(kReceive + 47, 20);
  EXPECT_EQ(call(0x47AE10, 1), 5u);
}

TEST_F(CardScreen, ACustomPlayerMustBringAUsableCustomSkater) {
  a.put<std::uint8_t>(0x53A514 + 368 * 19, 0x2);  // the second player's character is a custom skater
  struct Case {
    std::uint32_t offset;
    std::uint8_t value;
    std::uint32_t state;
  };
  // Slot 1's record lies at +384: a name that fills its field, a colour
  // preset past the last, a stat profile past the third; or a usable one.
  for (const Case& c : {Case{384 + 15, 'x', 5}, Case{384 + 40, 36, 5}, Case{384 + 36, 0xFF, 5},
                        Case{384 + 42, 35, 14}}) {
    put_u32(0x56AD00, kScreen);
    put_replay_header(2, 1);
    a.memory.write(kReceive + 384, Bytes(128, 0));
    a.memory.write(kReceive + 384, Bytes(15, 'x'));
    a.put<std::uint8_t>(kReceive + c.offset, c.value);
    EXPECT_EQ(call(0x47AE10, 1), c.state) << c.offset;
  }
  // With a texture-set table in use (one set, id 0), each of the record's
  // seven texture sets must be in it: group 6's set 0 is, set 1 is not.
  constexpr std::uint32_t kTextureSets = 0x00650000;
  put_u32(0x561CB4, kTextureSets);
  put_u32(kTextureSets + 26116, 1);
  put_u32(kTextureSets + 4, 0);
  for (const Case& c : {Case{384 + 124, 0, 14}, Case{384 + 124, 1, 5}}) {
    put_u32(0x56AD00, kScreen);
    put_replay_header(2, 1);
    a.memory.write(kReceive + 384, Bytes(128, 0));
    a.put<std::uint8_t>(kReceive + c.offset, c.value);
    EXPECT_EQ(call(0x47AE10, 1), c.state) << "texture set " << int(c.value);
  }
}

TEST_F(CardScreen, UpdateReportsTheResultFromBeforeTheFrame) {
  put_u32(kScreen + 3492, 2);
  put_u32(kScreen + 3524, 1);
  EXPECT_EQ(call(0x47AC60), 1u);
  EXPECT_EQ(folder.calls("vcall_006b0010").at(0).args, (Words{kScreen}));
  call(0x47ACE0);
  EXPECT_EQ(folder.calls("vcall_006b0020").size(), 1u);

  // A back press outside the busy states gives up, with its sound.
  put_u32(kScreen + 3492, 0);
  put_u32(0x56A888, 1);
  a.put<std::uint8_t>(0x56AFF9 + 364, 1);
  EXPECT_EQ(method(0x479F90, kScreen), 2u);
  EXPECT_EQ(folder.calls("sfx").at(0).args, (Words{176, 0x2000, 0}));
  EXPECT_EQ(a.get<std::uint8_t>(0x56AFF9 + 364), 0);
  put_u32(kScreen + 3492, 5);
  EXPECT_EQ(method(0x479F90, kScreen), 0u);

  put_u32(kScreen + 3532, 0x0C);
  EXPECT_EQ(call(0x47AD50), 1u);
  EXPECT_EQ(call(0x47ADB0), 1u);
  put_u32(kScreen + 3532, 0x08);
  EXPECT_EQ(method(0x479F40, kScreen), 0u);
  EXPECT_EQ(method(0x479F20, kScreen), 1u);
}

TEST_F(CardScreen, WithoutAScreenNothingRunsAndTheOwnerIsToldItEnded) {
  put_u32(0x56AD00, 0);
  EXPECT_EQ(call(0x47AC40), 0u);
  EXPECT_EQ(call(0x47AC60), 2u);
  call(0x47ACE0);
  EXPECT_EQ(call(0x47AD50), 0u);
  EXPECT_EQ(call(0x47ADB0), 0u);
  EXPECT_EQ(card_assertions(), (Words{0x535650, 0x534590, 0x534590, 0x534590}));
  EXPECT_EQ(call(0x47AE10, 3), 5u);
  EXPECT_EQ(card_assertions().back(), 0x535694u);
  for (const CardCall& c : folder.seen) EXPECT_EQ(c.name.rfind("vcall_", 0), std::string::npos) << c.name;
}

}  // namespace
}  // namespace plankrun::testing
