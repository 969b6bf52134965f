// The main program and the screens around the front end, through their
// natives under scripted replay: the calls main makes and their words, the
// movie skip, the logo screen's polls, the message screen's frames and the
// copy of the system font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/native_adaptation.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Runs natives by address against queues of scripted values and checks the log of engine calls
// they leave, with their argument words and the bytes they change. A scripted value serves either
// as a call's answer or as a byte that appears in memory after the call, which is how key presses
// during a movie or a poll are imitated. Queues and logs outlive a single native call, so tests
// that loop over cases empty both before each one.
constexpr std::uint32_t kMain = 0x46A770, kIntroMovies = 0x46A500, kLogoScreen = 0x46A580, kMessageScreen = 0x46A600;
constexpr std::uint32_t kMessageFont = 0x5619E0;

// Each test starts in replay mode, where engine calls are logged and answered from the queues
// instead of running.
class Screens : public KitsArena {
 protected:
  void SetUp() override { replay(); }
  // Values go to the end of the queue, so a second call for the same name extends the script
  // rather than replacing it.
  void script(const std::string& name, std::initializer_list<int> values) {
    auto& queue = a.services.scripted[name];
    queue.insert(queue.end(), values.begin(), values.end());
  }
  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
};

TEST_F(Screens, EveryRoutineOfTheMainProgramHasItsRow) {
  expect_native_rows({
      {0x4674D0, "Skater_LoadBitmap", 0, 2},
      {0x468B00, "FPS_Init", 0, 0},
      {0x468B30, "AnimationClock_Update", 0, 0},
      {0x468CF0, "PlayAway_Init", 0, 0},
      {0x468E90, "Skater_SetupAppearance", 0, 3},
      {0x4691E0, "SkaterObjects_Create", 0, 0},
      {0x469400, "Replay_ApplyLoadedHeaderAndRestart", 0, 0},
      {0x4695A0, "Game_PrepareVideoMasks", 0, 0},
      {0x469700, "Game_ConfigureReplayStreams", 0, 0},
      {0x469900, "Game_PrepareVideoMasksWrapper", 0, 0},
      {0x469910, "Game_Init", 0, 0},
      {0x4699F0, "Game_InputUpdate", 0, 0},
      {0x469D30, "CheckSkatersStop", 0, 0},
      {0x46A250, "Level_Teardown", 0, 0},
      {0x46A500, "IntroMovies", 0, 0},
      {0x46A580, "LogoScreen", 0, 0},
      {0x46A600, "Game_MessageScreen", 0, 2},
      {0x46A770, "main", 0, 0},
  });
  // Three of them are Kit hooks, reached by name with the same thunk.
  for (std::uint32_t address : {0x468B00u, 0x468B30u, 0x469D30u}) {
    const kitdll::Native* row = kitdll::find_native(address);
    // A missing row must stop the test here, because the lines below read through the pointer.
    ASSERT_NE(row, nullptr);
    // The hook table is searched by the row's name, since the address is only the key of the
    // native table. The end of the table means that no hook has that name.
    const auto entry = std::find_if(kitdll::kEntries, kitdll::kEntries + kitdll::kEntryCount,
                                    [row](const kitdll::KitEntry& e) { return std::string(e.name) == row->name; });
    ASSERT_NE(entry, kitdll::kEntries + kitdll::kEntryCount) << row->name;
    EXPECT_EQ(entry->thunk.address(), row->thunk.address()) << row->name;
  }
}

TEST_F(Screens, MainRunsItsSeventeenStepsInOrderAndReturnsZero) {
  constexpr std::uint32_t kFound = 0x41000000, kText = 0x42000000;
  // main reads the text pointer from this word and hands it on as the second argument of the
  // message screen.
  put_u32(0x52EB14, kText);
  script("engine_0044b000", {static_cast<int>(kFound)});
  // One marked byte in the found font is enough to tell later whether its contents reached the
  // message font.
  a.put<std::uint8_t>(kFound + 4, 0x5A);
  EXPECT_EQ(call(kMain), 0u);
  const Names expected = {"engine_004ac0b0", "engine_00413f70", "engine_00458760", "engine_004586f0",
                          "engine_004302c0", "engine_0046f460", "engine_0046a500", "engine_0046a580",
                          "engine_00452ff0", "engine_0044ada0", "engine_0044b000", "engine_0046a600",
                          "engine_0044b0a0", "engine_0047a080", "engine_00458840"};
  // The intro, logo and message routines show up as single entries with none of their own calls
  // between them, because in replay a nested routine is logged and not entered.
  EXPECT_EQ(call_names(), expected);
  EXPECT_EQ(args_of("engine_004586f0"), (std::vector<Words>{{0, 16}}));
  EXPECT_EQ(args_of("engine_004302c0"), (std::vector<Words>{{0, 0, 1, 0}}));
  for (const char* font_call : {"engine_0044ada0", "engine_0044b000", "engine_0044b0a0"}) {
    EXPECT_EQ(args_of(font_call), (std::vector<Words>{{0x5254E0}})) << font_call;
  }
  // The message screen gets the address of the copy, not that of the font which the lookup
  // answered.
  EXPECT_EQ(args_of("engine_0046a600"), (std::vector<Words>{{kMessageFont, kText}}));
  EXPECT_EQ(u8(kMessageFont + 4), 0x5A);  // the found font was copied before the message

  // Init_Restart takes no stack words: the resolver keeps none of main's 0 and 16.
  const kitdll::Native* restart = kitdll::find_native(0x4586F0);
  ASSERT_NE(restart, nullptr);
  Words words = args_of("engine_004586f0").at(0);
  // The call was logged with two words, and trimming them by the row's convention and stack word
  // count must leave nothing to pass on.
  kitdll::adapt_native_words(words, restart->convention, restart->stack_words, false);
  EXPECT_TRUE(words.empty());
}

TEST_F(Screens, ASkipAfterAMovieSuppressesTheLaterMoviesButNeverTheStartupMedia) {
  struct Case {
    const char* what;
    std::initializer_list<int> skip_bytes;  // three values after each movie played
    Words movies;
  };
  // The later movies are dropped when the first of the three values is set, or when the second and
  // third are set together; {0, 1, 0} after every movie therefore changes nothing. In the last row
  // the values after the first movie are all zero and the first value after the second is 1, so
  // two movies play and the third does not.
  const Case cases[] = {
      {"no skip", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD}},
      {"nothing recorded: the bytes were cleared first", {}, {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD}},
      {"the first byte alone", {1, 0, 0}, {0xFFFFFFFF}},
      {"the pair together", {0, 1, 1}, {0xFFFFFFFF}},
      {"0x56B038 alone", {0, 1, 0, 0, 1, 0, 0, 1, 0}, {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD}},
      {"during the second movie", {0, 0, 0, 1, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFE}},
  };
  for (const Case& c : cases) {
    forget_calls();
    a.services.scripted.clear();
    // The skip bytes start out set. In the row without scripted values nothing overwrites them, so
    // all three movies play only if the routine clears the bytes itself before it looks at them.
    for (std::uint32_t address : {0x56B0D8u, 0x56B038u, 0x56B048u}) a.put<std::uint8_t>(address, 1);
    auto& queue = a.services.scripted["engine_00454d10"];
    queue.assign(c.skip_bytes.begin(), c.skip_bytes.end());
    call(kIntroMovies);
    std::vector<Words> played;
    for (std::uint32_t movie : c.movies) played.push_back({movie});
    EXPECT_EQ(args_of("engine_00454d10"), played) << c.what;
    // The startup media call is expected once in each row, including the rows where a skip has cut
    // the movies short.
    EXPECT_EQ(args_of("engine_004e5ec0"), (std::vector<Words>{{0x534420}})) << c.what;
    EXPECT_EQ(call_names().front(), "engine_00489a10") << c.what;
  }
}

TEST_F(Screens, TheLogoScreenPollsAtMostThreeTimesAndLeavesItsBytesClear) {
  struct Case {
    std::initializer_list<int> bytes;  // four values after each poll
    std::size_t polls;
  };
  // What the first poll brings is thrown away: four ones there still lead to a third poll. From
  // the second poll on, one set byte is enough to stop. The last row scripts values for a fourth
  // poll, which must not happen.
  const Case cases[] = {
      {{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 3},  // nothing pressed after the clear: a third poll
      {{0, 0, 0, 0, 0, 0, 1, 0}, 2},              // a byte set on the second poll ends it
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    forget_calls();
    a.services.scripted.clear();
    a.services.scripted["engine_00489a10"].assign(c.bytes.begin(), c.bytes.end());
    call(kLogoScreen);
    EXPECT_EQ(args_of("engine_0044b3a0"), (std::vector<Words>{{0x53442C}}));
    EXPECT_EQ(args_of("engine_00489a10").size(), c.polls);
    // In the second row a byte was set by the very poll that ended the loop, so the bytes must be
    // cleared again on the way out.
    for (std::uint32_t address : {0x56B0D9u, 0x56B029u, 0x56B245u, 0x56B195u}) EXPECT_EQ(u8(address), 0) << address;
  }
}

TEST_F(Screens, TheMessageScreenDrawsTwoFramesWithTheFontItIsGiven) {
  constexpr std::uint32_t kFont = 0x560E58, kText = 0x42000000;
  call(kMessageScreen, kFont, kText);
  EXPECT_EQ(u32(0x56114C), 0x80000000u);
  const Names frame = {"engine_004f7ce0", "engine_004f5ff0", "engine_004dae00", "engine_004304b0",
                       "engine_0044a070", "engine_00430510"};
  // The full log has 15 entries: two opening calls, two frames of six calls each and one closing
  // call.
  Names expected = {"engine_0042fc70", "engine_004d0ec0"};
  for (int k = 0; k < 2; ++k) expected.insert(expected.end(), frame.begin(), frame.end());
  expected.push_back("engine_0044a060");
  EXPECT_EQ(call_names(), expected);
  // Both frames draw the same text with the same font at 256, 105, so nothing may change between
  // them.
  EXPECT_EQ(args_of("engine_0044a070"), (std::vector<Words>(2, Words{kFont, 256, 105, kText, 0})));
  EXPECT_EQ(args_of("engine_0044a060"), (std::vector<Words>{{0x7FF00D80}}));
}

TEST_F(Screens, TheFontCopyKeepsTheClassWordAndTheTwoBytesAtTwentyTwo) {
  constexpr std::uint32_t kSource = 0x41000000;
  for (std::uint32_t k = 0; k < 0x150; ++k) {
    // The pattern is the offset plus one, cut to a byte: offset 0x24 holds 0x25 and offset 0x100
    // holds 1 again. A byte copied from a neighbouring offset would therefore show.
    a.put<std::uint8_t>(kSource + k, static_cast<std::uint8_t>(k + 1));
    a.put<std::uint8_t>(kMessageFont + k, 0xEE);
  }
  kits->core_kit.copy_system_font(kSource);
  for (std::uint32_t k = 0; k < 0x150; ++k) {
    // The copy covers offsets 4 to 0x21 and 0x24 to 0x14A. The last five bytes of the 0x150
    // checked, from 0x14B on, keep the destination's own values.
    const bool kept = k < 4 || k == 0x22 || k == 0x23 || k >= 0x14B;
    EXPECT_EQ(u8(kMessageFont + k), kept ? 0xEE : static_cast<std::uint8_t>(k + 1)) << "offset " << k;
  }
}

}  // namespace
}  // namespace plankrun::testing
