// The network player summary panel through its natives at their retail
// addresses: the panel as built and torn down, the players' names and the
// blinking label of this machine's player, the level line, whether Back may
// leave, and the opening and closing around a match with the career stash.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/runtime/frontend/net_lobby/net_lobby_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;

// The panel address is a free place chosen by the tests. The pointer word is where opening stores
// the panel, and the update and the closing look for it there.
constexpr std::uint32_t kPanel = 0x20500000, kPointer = 0x56AF20;
constexpr std::uint32_t kBackMarker = 0x56AFF9, kLeaveRequest = 0x6A1417;
constexpr const char* kIsGuestCall = "engine_004de060";
constexpr const char* kStash = "engine_004de320";

class NetSummaryTest : public NetLobbyArena {
 protected:
  NetSummaryTest() {
    text_word(0x52EAF8, "NETWORK MATCH");
    text_word(0x52EAF4, "PLAYER");
    // These texts stand at the fixed addresses themselves, and the first prompt is later expected
    // to receive 0x52D878 as its argument.
    a.put_text(0x52D878, "KEY_A");
    a.put_text(0x52D868, "KEY_B");
    a.put_text(0x52DF4C, "VS.BMP");
  }
  // The calls made while building are forgotten before returning, so a test that counts draws or
  // deletes sees only what its own call caused.
  std::uint32_t panel() {
    method(0x47F250, kPanel);
    forget();
    return kPanel;
  }
  // Host and guest are two separate answers of the engine. Both can be false, in which case
  // neither player is taken as this machine's.
  void roles(bool host, bool guest) {
    a.host.answers[kIsHostCall] = host ? 1 : 0;
    a.host.answers[kIsGuestCall] = guest ? 1 : 0;
  }
  void play_type(std::uint32_t type) { put_u32(kPlayType, type); }
  // The result keeps the order of the calls and any repeats, so comparing it with a list checks
  // sequence and number at once, while other engine calls in between do not matter.
  Names calls_among(const std::set<std::string>& wanted) const {
    Names out;
    for (const SeenCall& call : a.host.seen) {
      if (wanted.count(call.name) != 0) out.push_back(call.name);
    }
    return out;
  }
};

TEST_F(NetSummaryTest, ThePanelIsBuiltWithItsFontsStylePromptsVersusImageAndFaces) {
  EXPECT_EQ(method(0x47F250, kPanel), kPanel);
  EXPECT_EQ(u32(kPanel), 0x519368u);
  EXPECT_EQ(byte(kPanel + 172), 0);
  // Both fonts lie inside the panel, 332 bytes apart, and the second ends at 840, where the
  // pointer to the allocated style is kept.
  const std::uint32_t name_font = kPanel + 176, prompt_font = kPanel + 508;
  EXPECT_EQ(a.i32s(name_font + 4, 2), (std::vector<int>{1, 1}));
  EXPECT_EQ(a.i32(name_font + 48), 2048);
  EXPECT_EQ(colour(name_font), (std::vector<int>{255, 99, 44}));
  EXPECT_EQ(a.i32s(prompt_font + 4, 4), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(a.i32(prompt_font + 48), 2400);
  EXPECT_EQ(colour(prompt_font), (std::vector<int>{200, 200, 200}));
  const std::uint32_t style = u32(kPanel + 840);
  ASSERT_NE(style, 0u);
  EXPECT_EQ(a.i32s(style + 8, 3), (std::vector<int>{0, 3, 0}));
  EXPECT_EQ(colour(style + 4), (std::vector<int>{255, 96, 32}));
  EXPECT_EQ(a.i32s(style + 336, 2), (std::vector<int>{2048, 2048}));
  // Children: two prompts, the versus image, the two faces.
  EXPECT_EQ(a.i32(kPanel + 168), 5);
  const auto prompts = args_of("prompt_window_construct");
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].at(1), 0x52D878u);
  EXPECT_EQ(prompts[0].at(2), 0x5316B8u);
  EXPECT_EQ(prompts[1].at(2), 0x5318E0u);
  EXPECT_EQ(static_cast<int>(prompts[1].at(4)), 272);
  EXPECT_EQ(prompts[0].at(3), prompt_font);
  for (const auto& [player, x] : {std::pair{0u, 108}, std::pair{1u, 364}}) {
    const std::uint32_t face = u32(kPanel + 848 + 4 * player);
    ASSERT_NE(face, 0u);
    // Each face is recorded twice: in its own word at 848 or 852, and in the child table at +40 as
    // child 3 or 4, after the two prompts and the versus image. Both must name the same block,
    // because the tear-down releases it through the child table.
    EXPECT_EQ(u32(kPanel + 40 + 4 * (3 + player)), face);
    EXPECT_EQ(a.i32(face + 8), x);
    EXPECT_EQ(a.i32(face + 12), 110);
  }
  // The ready byte answers through the panel's own entry.
  EXPECT_EQ(method(0x47F830, kPanel), 0u);
  // A 3 is answered as 1, so the byte counts as set for any value other than 0 and is not handed
  // back as it is.
  a.put<std::uint8_t>(kPanel + 172, 3);
  EXPECT_EQ(method(0x47F830, kPanel), 1u);
}

TEST_F(NetSummaryTest, TheTearDownReleasesTheStyleFontsAndChildren) {
  panel();
  // The pointer is read before the tear-down, while the panel is still whole, for comparing with
  // the blocks destroyed and freed.
  const std::uint32_t style = u32(kPanel + 840);
  method(0x47F770, kPanel, 1);
  EXPECT_EQ(count("font_unload"), 1);
  const auto fonts = args_of("font_destroy");
  ASSERT_EQ(fonts.size(), 3u);  // the style's font copy, then the panel's two fonts
  EXPECT_EQ(fonts[0], Words{style + 4});
  // The fonts go in the reverse of their order in the panel, the one at 508 before the one at 176.
  EXPECT_EQ((std::vector<Words>{fonts[1], fonts[2]}), (std::vector<Words>{{kPanel + 508}, {kPanel + 176}}));
  const auto freed = args_of("operator_delete");
  ASSERT_FALSE(freed.empty());
  EXPECT_EQ(freed.front(), Words{style});
  // With argument 1 the panel's own block is freed too, and it must come last, since the style and
  // the children are reached through it.
  EXPECT_EQ(freed.back(), Words{kPanel});
  // One delete for each child.
  std::set<std::uint32_t> deleted;
  for (const SeenCall& call : a.host.seen) {
    if (call.name.rfind("vcall_", 0) == 0) deleted.insert(call.args.at(0));
  }
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(deleted.count(u32(kPanel + 40 + 4 * i)), 1u) << i;
}

TEST_F(NetSummaryTest, ThisMachinesLabelBlinksAndTheOtherIsAlwaysShown) {
  panel();
  struct Case {
    bool host;
    std::uint32_t player, tick;
    bool shown;
  };
  // The label runs on a cycle of 120 ticks: hidden from 0 to 30, shown from 31 to 119 and hidden
  // again at 120. The host's own player is 0 and the guest's is 1. The other player's label shows
  // at tick 10, when the own one is hidden.
  const std::vector<Case> cases = {
      {true, 0, 0, false},  {true, 0, 30, false}, {true, 0, 31, true},  {true, 0, 119, true},
      {true, 0, 120, false}, {true, 1, 10, true}, {false, 1, 10, false}, {false, 1, 45, true},
      {false, 0, 10, true},
  };
  for (const Case& c : cases) {
    forget();
    roles(c.host, !c.host);
    put_u32(kTick, c.tick);
    EXPECT_EQ(method(0x47F840, kPanel, c.player), 0u);
    const auto lines = drawn();
    const int x = c.player == 1 ? 374 : 118;
    // The name is drawn first in either phase, so a hidden label leaves one line and not none.
    ASSERT_EQ(lines.size(), c.shown ? 2u : 1u) << c.host << c.player << c.tick;
    EXPECT_EQ(lines[0].x, x);
    EXPECT_EQ(lines[0].y, 90);
    if (c.shown) {
      EXPECT_EQ(lines[1], (Drawn{x, 180, c.player == 1 ? "PLAYER 2" : "PLAYER 1"}));
    }
  }
}

TEST_F(NetSummaryTest, APlayerIsNamedByTheCharacterOrTheCustomSkater) {
  panel();
  roles(false, false);
  // Player slot 1 holds character 3 ("BETA"): a character name.
  method(0x47F840, kPanel, 1);
  EXPECT_EQ(drawn()[0].text, "BETA");
  // Marked as a custom skater (value 2 of its flag byte): the custom skater's name.
  forget();
  // Character records are 368 bytes apart, so this is the flag byte of character 3. The slots are
  // 12 bytes apart with the custom skater's number at +4, and the custom names are 128 bytes
  // apart, so skater 2 is found at +256.
  a.put<std::uint8_t>(0x53A514 + 368 * 3, 2);
  put_u32(0x56C584 + 12 * 1 + 4, 2);  // slot 1's custom skater: 2
  a.put_text(0x56A488 + 128 * 2, "HOMEMADE");
  method(0x47F840, kPanel, 1);
  EXPECT_EQ(drawn()[0].text, "HOMEMADE");
  EXPECT_EQ(u32(0x56C5E4), 1u);  // the player's slot stays the active one
}

TEST_F(NetSummaryTest, TheLevelLineShowsASecondTextOfTwoOrMoreCharacters) {
  panel();
  roles(false, false);
  put_u32(kLevel, 4);
  a.put_text(0x53C1F8 + 428 * 4, "SCHOOL");
  for (const auto& [second, line] : {std::pair{std::string(), std::string("SCHOOL")},
                                     std::pair{std::string("B"), std::string("SCHOOL")},
                                     std::pair{std::string("II"), std::string("SCHOOL, II")}}) {
    forget();
    // The second text is a pointer in the level record, 64 bytes after the name. The empty case
    // stores 0 there, so it also covers a level with no second text at all.
    put_u32(0x53C238 + 428 * 4, second.empty() ? 0 : text(second));
    method(0x47F930, kPanel);
    const auto lines = drawn();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Drawn{256, 56, "NETWORK MATCH"}));
    EXPECT_EQ(lines[1], (Drawn{256, 70, line})) << second;
    EXPECT_EQ(count("engine_004de060"), 2);  // both players drawn
  }
}

TEST_F(NetSummaryTest, BackLeavesOnlyWhenThePeerIsGoneOrNotReady) {
  struct Case {
    std::uint32_t play_type;
    bool lost, active;
    int remote;
    std::uint32_t answer;
  };
  // Play type 0 or 8 never lets Back leave here, even with the link lost. For types 5 and 9 a lost
  // link or an inactive session is enough. In a live session remote state 5 still allows it, while
  // 6 and 7 count as ready and hold the player in.
  const std::vector<Case> cases = {
      {0, true, true, 5, 0},  {5, true, true, 7, 1},  {5, false, true, 5, 1}, {5, false, true, 7, 0},
      {8, false, true, 0, 0}, {9, false, false, 7, 1}, {9, false, true, 6, 0},
  };
  for (const Case& c : cases) {
    play_type(c.play_type);
    a.put<std::uint8_t>(kLinkLost, c.lost ? 1 : 0);
    a.put<std::uint8_t>(kSessionActive, c.active ? 1 : 0);
    a.put<std::int32_t>(kRemoteState, c.remote);
    // Cleared for each case, so that a marker left by an earlier one cannot pass for this answer.
    a.put<std::uint8_t>(kBackMarker, 0);
    EXPECT_EQ(call(0x47FAD0), c.answer) << c.play_type << c.lost << c.active << c.remote;
    EXPECT_EQ(byte(kBackMarker), c.answer) << c.play_type << c.lost << c.active << c.remote;
  }
}

TEST_F(NetSummaryTest, WithoutASessionOpeningBuildsNothingButStillStashesTheCareer) {
  // Play type 5 or game mode 7 is enough for the stash, whatever the other one holds; type 0 with
  // mode 1 does neither.
  for (const auto& [type, mode, stashes] : {std::tuple{5u, 0u, 1}, std::tuple{0u, 7u, 1}, std::tuple{0u, 1u, 0}}) {
    forget();
    play_type(type);
    put_u32(kGameMode, mode);
    put_u32(kPointer, 0);
    call(0x47FB20);
    EXPECT_EQ(count(kStash), stashes) << type << mode;
    EXPECT_EQ(u32(kPointer), 0u);
    EXPECT_EQ(byte(kLeaveRequest), 0);
    EXPECT_EQ(count("operator_new"), 0);
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x535AD4}}));
  }
  // The update does nothing either.
  forget();
  call(0x47FC00);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(NetSummaryTest, InASessionOpeningWaitsBuildsThePanelAndLoadsTheGuestsPark) {
  a.put<std::uint8_t>(kSessionActive, 1);
  play_type(5);
  roles(false, true);
  struct Case {
    std::uint8_t back;
    int local, remote;
    bool waits, leaves;
  };
  // The wait runs only with no Back marker and a local state of 6; at 5 it is passed over. Leaving
  // is asked for when the marker is set, or when the remote state is still 5 after the wait. The
  // panel is built in all four cases, also when the player is about to leave.
  for (const Case& c : {Case{0, 6, 6, true, false}, Case{0, 5, 6, false, false}, Case{1, 6, 6, false, true},
                        Case{0, 6, 5, true, true}}) {
    forget();
    a.put<std::uint8_t>(kBackMarker, c.back);
    a.put<std::uint8_t>(kLeaveRequest, 0);
    a.put<std::int32_t>(kLocalState, c.local);
    a.put<std::int32_t>(kRemoteState, c.remote);
    call(0x47FB20);
    const std::uint32_t built = u32(kPointer);
    ASSERT_NE(built, 0u);
    EXPECT_EQ(u32(built), 0x519368u);
    const Names expected_waits = c.waits ? Names{"engine_004dfe50", "engine_004dffb0"} : Names{};
    EXPECT_EQ(calls_among({"engine_004dfe50", "engine_004dffb0"}), expected_waits) << int(c.back) << c.local;
    EXPECT_EQ(byte(kLeaveRequest), c.leaves ? 1 : 0);
    // Leaving skips both the loading of the park and the career stash, so nothing is put aside for
    // a match that will not start.
    EXPECT_EQ(count("engine_004de2b0"), c.leaves ? 0 : 1);
    EXPECT_EQ(count(kStash), c.leaves ? 0 : 1);
  }
  // Each frame: the network driver, then the panel.
  forget();
  call(0x47FC00);
  EXPECT_EQ(engine_calls().front(), "engine_004e02d0");
  EXPECT_FALSE(drawn().empty());
  // A panel that cannot be allocated leaves the pointer 0 and the update runs the driver alone.
  refuse(864);
  forget();
  a.put<std::uint8_t>(kBackMarker, 0);
  call(0x47FB20);
  EXPECT_EQ(u32(kPointer), 0u);
  forget();
  call(0x47FC00);
  EXPECT_EQ(engine_calls(), Names{"engine_004e02d0"});
}

TEST_F(NetSummaryTest, ClosingDeletesThePanelAndOnFlagOneRestoresTheMatch) {
  // The flag is taken as a byte: 0x100 has a low byte of 0 and restores nothing, just like 0. Flag
  // 1 also needs a network play type or game mode 7, so type 0 with mode 0 restores nothing
  // either.
  for (const auto& [flag, type, restores] : {std::tuple{0u, 5u, false}, std::tuple{1u, 5u, true},
                                             std::tuple{0x100u, 5u, false}, std::tuple{1u, 0u, false}}) {
    forget();
    play_type(type);
    put_u32(kGameMode, 0);
    put_u32(kPointer, panel());
    call(0x47FC20, flag);
    EXPECT_EQ(u32(kPointer), 0u);
    // The panel is freed whatever the flag and play type say; only the three restoring calls
    // depend on them, and those must come in the listed order.
    EXPECT_EQ(args_of("operator_delete").back(), Words{kPanel}) << flag;
    const Names expected = restores ? Names{"engine_004de420", "engine_004de9c0", "engine_004de270"} : Names{};
    EXPECT_EQ(calls_among({"engine_004de420", "engine_004de9c0", "engine_004de270"}), expected) << flag << type;
  }
  // Game mode 7 restores too, with no panel to delete.
  forget();
  play_type(0);
  put_u32(kGameMode, 7);
  put_u32(kPointer, 0);
  call(0x47FC20, 1);
  EXPECT_EQ(count("operator_delete"), 0);
  EXPECT_EQ(count("engine_004de420"), 1);
}

}  // namespace
}  // namespace plankrun::testing
