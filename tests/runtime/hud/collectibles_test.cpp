// Letters, tapes and counted collectibles, and the steals and out-of-bounds
// messages, by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/hud/hud_fixture.h"

namespace plankrun::testing {
namespace {

// Each test here writes the game state it needs into emulated memory, runs one routine by its
// address, and checks the memory and the host calls it leaves behind. The fixture records host
// calls until forget_calls clears them, so loops clear the record to judge each call alone, or let
// it build up to count calls over a whole sequence. Values set in a.host.answers decide what the
// host functions return to the routine. The helpers lay out the per-level goal and message tables
// that the counting and out-of-bounds routines read.
constexpr std::uint32_t kLetterCollected = 0x48D7C0;
constexpr std::uint32_t kTapeCollected = 0x48D830;
constexpr std::uint32_t kCollectibleCounted = 0x48D8A0;
constexpr std::uint32_t kStealsMessage = 0x48E950;
constexpr std::uint32_t kOutOfBounds = 0x48E9C0;

// These three are offsets into the panel at kPanel, while the constants below are absolute
// addresses.
constexpr std::uint32_t kLetters = 0x282C, kCollectibleCount = 0x2834, kMessageNumber = 0x160;
constexpr std::uint32_t kLettersTimer = 0x56B75C, kTapesTimer = 0x56B758;
constexpr std::uint32_t kCurrentLevel = 0x56A898;
// The two addresses lie 0x24 = 36 bytes apart, so a text at kText may take 35 characters and its
// terminator before it reaches the font word.
constexpr std::uint32_t kText = 0x56B714, kMessageFontWord = 0x56B738;
constexpr std::uint32_t kGoalName = 0x3C9000;

using Words = std::vector<std::vector<std::uint32_t>>;

class CollectiblesTest : public HudFixture {
 protected:
  // Goal record `goal` of level `level` with its total and name.
  void lay_goal(std::uint32_t level, std::uint32_t goal, std::uint32_t total, const std::string& name) {
    // Levels are 0x1AC bytes apart and goals 24 bytes apart. Goal 6 of level 2 is at 0x53C240 +
    // 0x358 + 0x70 + 0x90 = 0x53C698, with its total at 0x53C69C.
    const std::uint32_t record = 0x53C240 + 0x1AC * level + 0x70 + 24 * goal;
    put_u32(record + 4, total);
    // Each call reuses the same name buffer, so a second goal laid in one test would replace the
    // name of the first.
    put_u32(record + 8, kGoalName);
    a.put_text(kGoalName, name);
  }
  // Gives the level a table of `count` message pointers ended by a zero word. The pointers only
  // need to be non-zero, since no text is laid behind them.
  void lay_messages(std::uint32_t level, std::uint32_t count) {
    constexpr std::uint32_t kTable = 0x3C8000;
    put_u32(0x53C3A0 + 0x1AC * level, kTable);
    for (std::uint32_t i = 0; i < count; ++i) put_u32(kTable + 4 * i, 0x3C8100 + i);
    put_u32(kTable + 4 * count, 0);
  }
};

TEST_F(CollectiblesTest, TheFifthLetterGivesTheGoalOnce) {
  std::vector<std::uint32_t> results;
  // Letter 4 comes first to show that the goal depends on all five flags being set and not on
  // which letter completes them.
  for (const std::uint32_t letter : {4u, 0u, 1u, 2u, 3u}) {
    put_u32(kLettersTimer, 3);
    results.push_back(call(kLetterCollected, letter));
    EXPECT_EQ(u32(kLettersTimer), 40u);
  }
  EXPECT_EQ(results, (std::vector<std::uint32_t>{0, 0, 0, 0, 1}));
  // The calls were not cleared inside the loop, so one entry proves that the first four letters
  // gave nothing.
  EXPECT_EQ(args_of("career_give_goal_type"), (Words{{1}}));
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(u8(kPanel + kLetters + i), 1) << i;

  // Index 7 marks nothing and still reports the full word.
  forget_calls();
  // This byte follows the five letter flags, and its odd value would reveal a write just past
  // them.
  a.put<std::uint8_t>(kPanel + kLetters + 5, 0xEE);
  put_u32(kLettersTimer, 3);
  EXPECT_EQ(call(kLetterCollected, 7), 1u);
  EXPECT_EQ(u32(kLettersTimer), 40u);
  EXPECT_EQ(u8(kPanel + kLetters + 5), 0xEE);
  // The record was cleared above, so this is a second award: a call with the full word gives the
  // goal again even when no new letter was marked.
  EXPECT_EQ(args_of("career_give_goal_type"), (Words{{1}}));

  // With a letter missing, index 7 reports 0.
  forget_calls();
  a.put<std::uint8_t>(kPanel + kLetters + 2, 0);
  EXPECT_EQ(call(kLetterCollected, 7), 0u);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(CollectiblesTest, ATapeRestartsItsTimerAndGivesItsGoal) {
  // Goal 3 passes quietly. Goal 5 is above the limit of 4 and raises an assertion, yet its timer
  // is still restarted and its goal still given.
  for (const std::uint32_t goal : {3u, 5u}) {
    forget_calls();
    put_u32(kTapesTimer, 0);
    call(kTapeCollected, goal);
    EXPECT_EQ(u32(kTapesTimer), 40u);
    EXPECT_EQ(args_of("career_give_goal"), (Words{{goal}}));
    EXPECT_EQ(assertions(), goal > 4 ? std::vector<std::uint32_t>{0x536440} : std::vector<std::uint32_t>{});
  }
}

TEST_F(CollectiblesTest, TheCountGoalShowsTheCountUntilItIsGiven) {
  put_u32(kCurrentLevel, 2);
  put_u32(kGameMode, 1);
  lay_goal(2, 6, 5, "Gold tapes");
  // The host answers with goal 6, which must match the record laid above for the total 5 and the
  // name to be found.
  a.host.answers["career_goal_index"] = 6;
  for (std::uint32_t pick = 1; pick <= 4; ++pick) {
    forget_calls();
    call(kCollectibleCounted);
    const std::string message = std::to_string(pick) + " OF 5 Gold tapes";
    EXPECT_EQ(pfield(kCollectibleCount), pick);
    EXPECT_EQ(a.memory.cstring(kText, 36), message);
    EXPECT_EQ(call_names(), (std::vector<std::string>{"career_goal_index", "mess_delete_by_text", "mess_add_message"}));
    EXPECT_EQ(args_of("career_goal_index"), (Words{{4}}));
    EXPECT_EQ(args_of("mess_add_message"), (Words{{kText, 0x534EC8, 1, 0, 0}}));
    // The text passed for deletion is the new message itself, and the call order above puts the
    // deletion before the addition.
    EXPECT_EQ(texts_of("mess_delete_by_text"), (std::vector<std::string>{message}));
    EXPECT_EQ(texts_of("mess_add_message"), (std::vector<std::string>{message}));
  }
  forget_calls();
  call(kCollectibleCounted);
  // The fifth pick reaches the total of 5, so the count becomes 99 instead of 5 and the goal is
  // given with no message shown.
  EXPECT_EQ(pfield(kCollectibleCount), 99u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"career_goal_index", "career_give_goal_type"}));
  EXPECT_EQ(args_of("career_give_goal_type"), (Words{{4}}));

  // Outside the career or without a count goal nothing changes.
  for (const auto& [mode, index] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 6}, {1, 0xFFFFFFFF}}) {
    forget_calls();
    put_u32(kGameMode, mode);
    a.host.answers["career_goal_index"] = index;
    call(kCollectibleCounted);
    EXPECT_EQ(pfield(kCollectibleCount), 99u);
    EXPECT_EQ(call_names(), mode == 1 ? std::vector<std::string>{"career_goal_index"} : std::vector<std::string>{});
  }
}

TEST_F(CollectiblesTest, ALongCountMessageIsCutToItsBuffer) {
  put_u32(kGameMode, 1);
  lay_goal(0, 0, 5, "Very long names of collectible things");
  // This marker sits directly behind the 36-byte text buffer and must survive the overlong
  // message.
  put_u32(kMessageFontWord, 0x12345678);
  call(kCollectibleCounted);
  // Keeping 35 characters leaves "1 OF 5 Very long names of collectib", and the terminator takes
  // the last byte.
  const std::string cut = std::string("1 OF 5 Very long names of collectible things").substr(0, 35);
  EXPECT_EQ(a.memory.cstring(kText, 36), cut);
  EXPECT_EQ(u32(kMessageFontWord), 0x12345678u);
  EXPECT_EQ(texts_of("mess_add_message"), (std::vector<std::string>{cut}));
}

TEST_F(CollectiblesTest, TheStealsMessageIsPlacedByKindAndPad) {
  a.put_text(0x3C9100, "P1 steals");
  a.put_text(0x3C9200, "P2 steals");
  put_u32(0x52E5B4, 0x3C9100);
  put_u32(0x52E5B8, 0x3C9200);
  // The offsets follow index + 2 * layout, giving kinds 3, 7, 4 and 8 for the four rows. 0xFF80
  // and 0xFFC4 are -128 and -60 as 16-bit values, handed on zero-extended. Kind 8 is out of range,
  // so it asserts and the message is added without offsets. The text depends on the pad alone.
  struct Case {
    std::uint32_t index, layout, pad;
    std::uint32_t text, dx, dy;
    std::vector<std::uint32_t> asserted;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 0x3C9200, 0xFF80, 0, {}},
      {1, 3, 0, 0x3C9100, 0xFF80, 0xFFC4, {}},
      {0, 2, 0, 0x3C9100, 0, 60, {}},
      {0, 4, 0, 0x3C9100, 0, 0, {0x536304}},
  };
  for (const Case& c : cases) {
    forget_calls();
    a.put<std::uint16_t>(kPanel + 8, static_cast<std::uint16_t>(c.index));
    put_u32(kLayout, c.layout);
    sset(0x2CC4, c.pad);
    call_member(kStealsMessage, kPanel);
    EXPECT_EQ(args_of("mess_add_message"), (Words{{c.text, 0x534F68, 0, c.dx, c.dy}})) << c.index << c.layout;
    EXPECT_EQ(texts_of("mess_add_message")[0], c.pad != 0 ? "P2 steals" : "P1 steals");
    EXPECT_EQ(assertions(), c.asserted);
  }
}

TEST_F(CollectiblesTest, OutOfBoundsPicksOneOfTheLevelsMessages) {
  struct Case {
    std::uint32_t level, players, mode;
    std::uint8_t park;
    std::uint32_t count;
  };
  // The table holds two messages, and the expected range grows only with two players outside mode
  // 7: to 4 when the park byte is set, whatever the level, and otherwise to 3 on levels 7 and 9.
  const std::vector<Case> cases = {
      {3, 1, 0, 0, 2}, {7, 1, 0, 1, 2}, {7, 2, 0, 0, 3}, {9, 2, 0, 0, 3},
      {7, 2, 0, 1, 4}, {3, 2, 0, 1, 4}, {3, 2, 0, 0, 2}, {7, 2, 7, 1, 2},
  };
  a.host.answers["rnd"] = 1;
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kCurrentLevel, c.level);
    lay_messages(c.level, 2);
    put_u32(kPlayerCount, c.players);
    put_u32(kGameMode, c.mode);
    a.put<std::uint8_t>(0x5614C4, c.park);
    pset(kMessageNumber, 0);
    call_member(kOutOfBounds, kPanel);
    EXPECT_EQ(args_of("rnd"), (Words{{c.count}})) << c.level << c.players << c.mode << int(c.park);
    // Message numbers start at 1, so a random answer of 1 is stored as 2.
    EXPECT_EQ(pfield(kMessageNumber), 2u);
    EXPECT_EQ(args_of("effect_init"), (Words{{kPanel + 0x68C}}));
    EXPECT_EQ(args_of("falling_set_blood"), (Words{{kPanel + 0x68C, 0}}));
  }
}

}  // namespace
}  // namespace plankrun::testing
