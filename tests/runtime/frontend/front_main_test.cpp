// The front-end main loop through its native: the main menu's answers, the
// quit before any screen, a scripted run across several screens, the backing
// out of the selection screens, the deck shop's inputs and its way back to
// the editor, the options' exit requests and the credits.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/front_loop_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kFreeCursors = 0x4DBE60, kNetMenu = 0x47CBB0;
constexpr std::uint32_t kEditorArgument = 0x561CB8, kActivePlayer = 0x56A888;
constexpr std::uint32_t kShowCredits = 0x561CDC, kOptionsAgain = 0x561CE0, kGameEndCredits = 0x561CA0;

class FrontMain : public FrontLoopArena {
 protected:
  // Backing out (answer -1) of the screen, with the game mode, the network
  // byte and the network's answer for the mode given by each case.
  struct BackCase {
    std::uint32_t mode, network, uses_net, screen;
  };
  void back_out_of(std::uint32_t screen, const std::vector<BackCase>& cases) {
    for (const BackCase& c : cases) {
      SCOPED_TRACE(c.mode * 10 + c.network);
      a.host.answers[engine(kModeUsesNet)] = c.uses_net;
      EXPECT_EQ(pass(screen, 0xFFFFFFFF, [this, c] {
                  put_u32(kShellMode, c.mode);
                  put_u8(kNetworkByte, c.network);
                }),
                c.screen);
      put_u8(kQuitRequest, 0);
    }
  }
};

TEST_F(FrontMain, MainMenuAnswersChooseTheNextScreenModeAndNetworkByte) {
  struct Case {
    std::uint32_t answer, screen, mode, network;
  };
  // The mode starts at 2 and the network byte at 1 (set in the setup).
  const std::vector<Case> cases = {
      {32, 1, 2, 0}, {33, 10, 1, 0}, {34, 5, 2, 0}, {35, 11, 2, 1}, {38, 2, 2, 1}, {39, 21, 2, 1},
      {40, 1, 3, 0}, {41, 3, 2, 1},  {43, 17, 2, 1}, {36, 0, 2, 1}, {37, 0, 2, 1}, {44, 0, 2, 1},
      {31, 0, 2, 1}, {254, 0, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(pass(0, c.answer, [this] { put_u8(kNetworkByte, 1); }), c.screen);
    EXPECT_EQ(u32(kShellMode), c.mode);
    EXPECT_EQ(u8(kNetworkByte), c.network);
    put_u8(kQuitRequest, 0);
  }
}

TEST_F(FrontMain, AnswerTwoFiftyFiveFreesTheCursorsAndAQuitRequestStopsBeforeAnyScreen) {
  pass(0, 255, {}, {kMainMenu});
  const Names names = call_names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.back(), engine(kFreeCursors));
  EXPECT_EQ(args_of("printf_log").back(), (std::vector<std::uint32_t>{0x52CBA4}));

  forget_calls();
  put_u8(kQuitRequest, 1);
  call(kFrontEndMain);
  EXPECT_TRUE(calls_among({kMainMenu}).empty());
  EXPECT_EQ(call_names().back(), engine(kLoadCursors));  // the start-up ran to its end
}

TEST_F(FrontMain, AScriptedRunFollowsTheQueuedAnswersAcrossScreens) {
  replay();
  // Main menu: single session; the player select; the level select picks
  // level 4 (the network keeps it); the level exits to the level select,
  // which backs out to the player select, which backs out to the main menu;
  // the options ask for the options again; the main menu quits.
  script(engine(kMainMenu), {32, 43, 255});
  script(engine(kPlayerSelect), {7, -1});
  script(engine(kLevelSelect), {4, -1});
  script(engine(0x4DE300), {4});
  script(engine(kLaunchGame), {1});
  script(engine(kOptions), {0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
  call(kFrontEndMain);
  EXPECT_EQ(calls_among({kMainMenu, kPlayerSelect, kLevelSelect, kLaunchGame, kOptions}),
            (Names{engine(kMainMenu), engine(kPlayerSelect), engine(kLevelSelect), engine(kLaunchGame),
                   engine(kLevelSelect), engine(kPlayerSelect), engine(kMainMenu), engine(kOptions),
                   engine(kOptions), engine(kMainMenu)}));
  // Scripted, the player select takes the game mode itself.
  EXPECT_EQ(args_of(engine(kPlayerSelect)).front(), (std::vector<std::uint32_t>{2, kResult}));
  EXPECT_EQ(args_of(engine(kLaunchGame)), (WordLists{{4}}));
  EXPECT_EQ(u32(kChosenLevel), 4u);
}

TEST_F(FrontMain, BackingOutOfThePlayerSelectDependsOnModeAndNetwork) {
  back_out_of(1, {{1, 0, 0, 10}, {2, 0, 0, 0}, {8, 1, 1, 22}, {8, 1, 0, 21}});
  // Live, the player select reads the game mode at the local argument word.
  EXPECT_EQ(args_of(engine(kPlayerSelect)).back(), (std::vector<std::uint32_t>{kArgument, kResult}));
  EXPECT_EQ(u32(kArgument), 8u);
  // A choice in a network mode launches, unless the screen left 3 or 12.
  a.host.answers[engine(kModeUsesNet)] = 1;
  const auto network = [this] {
    put_u32(kShellMode, 8);
    put_u8(kNetworkByte, 1);
  };
  EXPECT_EQ(pass(1, 0, network), 6u);
  put_u8(kQuitRequest, 0);
  a.host.answers[engine(kModeUsesNet)] = 0;
  EXPECT_EQ(pass(1, 0, network), 2u);
}

TEST_F(FrontMain, BackingOutOfTheLevelSelect) {
  back_out_of(2, {{4, 0, 0, 1}, {3, 1, 1, 1}, {5, 1, 1, 21}, {5, 1, 0, 1}});
  // A chosen custom park sets the park byte; on the network the lobby comes first.
  a.host.answers[engine(kModeUsesNet)] = 1;
  EXPECT_EQ(pass(2, 13, [this] { put_u8(kNetworkByte, 1); }), 22u);
  EXPECT_EQ(u32(kChosenLevel), 13u);
  EXPECT_EQ(u8(kCustomPark), 1u);
}

TEST_F(FrontMain, TheDeckShopReadsItsTwoInputsAndLeadsBackToTheEditor) {
  const auto editor = [this] { put_u32(kActivePlayer, 1); };
  EXPECT_EQ(pass(13, 0xFFFFFFFF, editor), 4u);
  EXPECT_EQ(u32(kEditorArgument), 3u);
  EXPECT_EQ(args_of(engine(kDeckShop)), (WordLists{{kResult, kResult}}));
  EXPECT_EQ(texts_of(engine(kDeckShop)), (Names{std::string("\1\0\0\0\1\0\0\0", 8)}));
  EXPECT_EQ(u32(kResult + 4), 1u);
  put_u8(kQuitRequest, 0);
  EXPECT_EQ(pass(13, 2, editor), 14u);
  put_u8(kQuitRequest, 0);
  // From the main menu the shop takes the game mode and returns to the player select.
  EXPECT_EQ(pass(3, 0xFFFFFFFF, [this] { put_u32(kShellMode, 3); }), 1u);
  EXPECT_EQ(texts_of(engine(kDeckShop)).back(), std::string("\3\0\0\0\1\0\0\0", 8));
}

TEST_F(FrontMain, TheOptionsExitRequestsAndTheCredits) {
  // Live: both credits and options again: the options win.
  EXPECT_EQ(pass(17, 0, [this] {
              put_u32(kShowCredits, 3);
              put_u32(kOptionsAgain, 1);
            }),
            17u);
  put_u8(kQuitRequest, 0);
  put_u32(kOptionsAgain, 0);
  EXPECT_EQ(pass(17, 0), 18u);
  put_u8(kQuitRequest, 0);
  // The credits after the game's end lead to the main menu, else to the options.
  EXPECT_EQ(pass(18, 0, [this] { put_u32(kGameEndCredits, 1); }), 0u);
  EXPECT_EQ(u32(kGameEndCredits), 0u);
  EXPECT_EQ(args_of(engine(kCreditsRun)).back(), (std::vector<std::uint32_t>{kArgument}));
  EXPECT_EQ(u32(kArgument), 2u);
  put_u8(kQuitRequest, 0);
  EXPECT_EQ(pass(18, 0), 17u);

  // Scripted: the four exit values follow the options' answer.
  replay();
  constexpr std::uint32_t kKeys = 0x41C2D0, kDisplay = 0x4CE030;
  struct Case {
    std::vector<std::int32_t> exits;
    std::vector<std::uint32_t> then;  // the routines between the two options calls
    bool again;                       // the options run again
  };
  const std::vector<Case> cases = {{{1, 1, 0, 0}, {kKeys}, true},      {{0, 1, 0, 0}, {kDisplay}, true},
                                   {{0, 0, 0, 0}, {}, false},          {{0, 0, 5, 0}, {kCreditsRun}, true},
                                   {{1, 0, 5, 1}, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exits[0] + 2 * c.exits[1] + 4 * c.exits[2] + 8 * c.exits[3]);
    a.services.scripted.clear();
    forget_calls();
    put_u8(kQuitRequest, 0);
    script(engine(kMainMenu), {43, 255});
    script(engine(kOptions), {0});
    script(engine(kOptions), c.exits);
    script(engine(kOptions), {0, 0, 0, 0, 0});
    call(kFrontEndMain);
    Names expected = {engine(kMainMenu), engine(kOptions)};
    for (std::uint32_t routine : c.then) expected.push_back(engine(routine));
    if (c.again) expected.push_back(engine(kOptions));
    expected.push_back(engine(kMainMenu));
    EXPECT_EQ(calls_among({kMainMenu, kOptions, kKeys, kDisplay, kCreditsRun}), expected);
    // Scripted, the credits take their argument itself.
    if (c.then == std::vector<std::uint32_t>{kCreditsRun}) {
      EXPECT_EQ(args_of(engine(kCreditsRun)), (WordLists{{4}}));
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
