// The career loading checklist through its native: the heading, the goal
// lines with their money texts and marks in both frames, the prompts of each
// type, the sprites and font left for the goals screen, and the scripted
// form's tick word and mapping call.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

namespace loading = runtime::frontend::loading;
using WordLists = std::vector<std::vector<std::uint32_t>>;

// Lays out one level's goals in guest memory, runs the checklist routine on it and checks the
// recorded calls along with the words it leaves behind. The host's answers decide which goals are
// got and whether allocations succeed, so each test sets them before the call. Most checks compare
// whole argument lists, which makes both the order and the number of calls matter.
constexpr std::uint32_t kChecklist = 0x415B30;
constexpr std::uint32_t kLevel = 5;
constexpr std::uint32_t kGoals = 0x53C2B0 + 428 * kLevel;
constexpr std::uint32_t kFont = 0x7FF02000, kText = 0x7FF01E00;

// Goals are records of 24 bytes with the money at +12, the ordinary text at +16 and the checklist
// text at +20, which wins when both are set, as for goal 3. Goal i is worth 100 * i except goal 4,
// whose -40 tests the sign. Both sprites get the same address, so only their second draw word
// tells the mark from the background.
class CareerChecklist : public GoalArena {
 protected:
  CareerChecklist() {
    put_u32(0x56A898, kLevel);
    put_text(0x53C1F8 + 428 * kLevel, "Downhill");
    put_text(0x20004000, "Collect the letters");
    put_text(0x20004100, "Ordinary text");
    put_text(0x20004200, "Checklist text");
    for (std::uint32_t i = 0; i < 10; ++i) {
      put_u32(kGoals + 24 * i + 16, 0x20004000);
      put_u32(kGoals + 24 * i + 12, 100 * i);
    }
    put_u32(kGoals + 24 * 2 + 16, 0x20004100);  // no checklist text: the ordinary one
    put_u32(kGoals + 24 * 3 + 20, 0x20004200);
    put_u32(kGoals + 24 * 3 + 16, 0x20004100);
    put_u32(kGoals + 24 * 4 + 12, static_cast<std::uint32_t>(-40));
    put_u32(0x527D54, 240);
    put_u32(0x560FD4, 0x20005000);
    put_u32(0x20005000 + 132, 0x20006000);
    put_u32(0x20005000 + 136, 0x20007000);
    a.host.answers["crt_new"] = 0x30000000;
    a.host.answers[engine(0x4D74A0)] = 0x30000000;
    a.host.answers["operator_new"] = 0x20010000;
    a.host.answers[engine(0x4A1B40)] = 0x20010000;
    // Goals 1 and 6 are got.
    a.host.during = [&](const SeenCall& seen) {
      if (seen.name == engine(0x414030)) a.host.answers[seen.name] = seen.args[0] == 1 || seen.args[0] == 6;
    };
  }
};

TEST_F(CareerChecklist, TheGoalsAreListedWithTheirMoneyAndMarksInBothFrames) {
  call(kChecklist, 0);
  const auto draws = args_of(engine(0x44A070));
  const auto texts = texts_of(engine(0x44A070));
  // Each frame makes 21 draws: the heading, then a text and a money draw for each of ten goals.
  // Goal i has its text at index 1 + 2 * i and its money at 2 + 2 * i, with y at 60 + 16 * i, so
  // goal 9 is drawn at 204. Heading and money share one buffer, so their texts are compared as
  // recorded at each call.
  ASSERT_EQ(draws.size(), 42u);
  for (int frame = 0; frame < 2; ++frame) {
    const std::size_t at = 21 * static_cast<std::size_t>(frame);
    EXPECT_EQ(draws[at], (std::vector<std::uint32_t>{kFont, 256, 45, kText, 0}));
    EXPECT_EQ(texts[at], "Downhill Checklist");
    EXPECT_EQ(draws[at + 1], (std::vector<std::uint32_t>{kFont, 130, 60, 0x20004000, 0}));
    EXPECT_EQ(texts[at + 2], "$0");
    EXPECT_EQ(draws[at + 2], (std::vector<std::uint32_t>{kFont, 422, 60, kText, 0}));
    EXPECT_EQ(texts[at + 5], "Ordinary text");
    EXPECT_EQ(texts[at + 7], "Checklist text");
    EXPECT_EQ(texts[at + 10], "$-40");
    EXPECT_EQ(draws[at + 19], (std::vector<std::uint32_t>{kFont, 130, 204, 0x20004000, 0}));
    EXPECT_EQ(texts[at + 20], "$900");
  }
  // The marks of goals 1 and 6 in each frame, then the background.
  const WordLists quads = args_of(engine(0x4D7990));
  // The last two words are float bits: 0x42E60000 is 115. A mark sits 15 left of its goal's text
  // and 10 above it, so goal 1 at y 76 gives 66.
  const std::vector<std::uint32_t> mark1 = {0x30000000, 0x20006000, 0x42E60000, 0x42840000};   // y 66
  const std::vector<std::uint32_t> mark6 = {0x30000000, 0x20006000, 0x42E60000, 0x43120000};   // y 146
  const std::vector<std::uint32_t> background = {0x30000000, 0x20007000, 0, 0};
  EXPECT_EQ(quads, (WordLists{mark1, mark6, background, mark1, mark6, background}));
  EXPECT_EQ(count_of(engine(0x414030)), 20);
  EXPECT_EQ(count_of(engine(0x430510)), 2);
  EXPECT_EQ(u32(kFont + 4), 1u);
}

TEST_F(CareerChecklist, ThePromptsFollowTheType) {
  struct Case {
    std::uint32_t type;
    WordLists prompts;  // key, x
    bool back, confirm;
  };
  const std::vector<Case> cases = {{2, {{0x5252E4, 234}}, true, false},
                                   {1, {{0x5252D8, 234}}, false, true},
                                   {7, {{0x5252E4, 164}, {0x5252D8, 306}}, true, true}};
  for (const Case& c : cases) {
    // The 9 shows that a prompt the type does not use leaves its word untouched, not cleared.
    put_u32(loading::kBackPrompt, 9);
    put_u32(loading::kConfirmPrompt, 9);
    forget_calls();
    call(kChecklist, c.type);
    WordLists prompts;
    for (const auto& words : args_of(engine(0x4A1B40))) {
      // Words 1 and 4 are compared with themselves here, so this line checks the other six; the
      // key and x are checked after the loop.
      EXPECT_EQ(words, (std::vector<std::uint32_t>{0x20010000, words[1], 0x5252F0, kFont, words[4], 220,
                                                   0xFFFFFFFF, 260}));
      prompts.push_back({words[1], words[4]});
    }
    EXPECT_EQ(prompts, c.prompts) << c.type;
    EXPECT_EQ(u32(loading::kBackPrompt), c.back ? 0x20010000u : 9u) << c.type;
    EXPECT_EQ(u32(loading::kConfirmPrompt), c.confirm ? 0x20010000u : 9u) << c.type;
  }
}

TEST_F(CareerChecklist, TheSpritesTheFontAndTheFlagStayForTheGoalsScreen) {
  call(kChecklist, 0);
  // With this flag set, the goals screen draws the goals itself and, once the prompts are gone,
  // ends the font left at kFont.
  EXPECT_EQ(u8(loading::kChecklistFlag), 1u);
  EXPECT_EQ(u32(loading::kBackground), 0x30000000u);
  EXPECT_EQ(u32(loading::kCheckMark), 0x30000000u);
  EXPECT_EQ(args_of(engine(0x448DD0)), (WordLists{{0x525304, 1}, {0x5252F4, 1}}));
  EXPECT_EQ(args_of(engine(0x4D74A0)), (WordLists{{0x30000000, 0, 0x525304, 1}, {0x30000000, 0, 0x5252F4, 0}}));
  EXPECT_EQ(args_of(engine(0x44ADA0)), (WordLists{{0x525310}}));
  EXPECT_EQ(args_of(engine(0x44ABB0)), (WordLists{{kFont, 2}}));
  // Neither unloaded nor ended: its prompts still draw with it.
  EXPECT_EQ(count_of(engine(0x44B0A0)), 0);
  EXPECT_EQ(count_of(engine(0x44A060)), 0);
  EXPECT_EQ(u32(kFont + 8), 3u);
  EXPECT_EQ(u32(kFont + 48), 2048u);
  EXPECT_EQ(u32(kFont + 20), 128u);
}

// The constructors' answers from the fixture stay nonzero, so a stored 0 can only come from the
// failed allocation. That 0 must also keep the sprites from being drawn.
TEST_F(CareerChecklist, ASpriteOrPromptThatCannotBeMadeIsNeitherDrawnNorKept) {
  a.host.answers["crt_new"] = 0;
  a.host.answers["operator_new"] = 0;
  call(kChecklist, 0);
  EXPECT_EQ(u32(loading::kBackground), 0u);
  EXPECT_EQ(u32(loading::kCheckMark), 0u);
  EXPECT_EQ(u32(loading::kBackPrompt), 0u);
  EXPECT_EQ(count_of(engine(0x448DD0)), 0);
  EXPECT_EQ(count_of(engine(0x4A1B40)), 0);
  EXPECT_EQ(count_of(engine(0x4D7990)), 0);
}

// In a replay no host answers, so results come from the script. The tick word ends up with the
// last scripted value, 502, and the mapping call is logged with kFont + 4, where the live run
// shows kFont.
TEST_F(CareerChecklist, WithoutAHostTheTickWordAndTheMappingCallAreScripted) {
  replay();
  script(engine(0x4F7CE0), {500, 502});
  call(kChecklist, 0);
  EXPECT_EQ(u32(0x56E31C), 502u);
  EXPECT_EQ(args_of(engine(0x44ABB0)), (WordLists{{kFont + 4, 2}}));
}

}  // namespace
}  // namespace plankrun::testing
