// The trick stack text by retail address: the narrow and wide layouts, lines
// moving up, the "... + " line, degrees, the landing label, the text scale
// and the 99-character cut, with widths of 10 pixels a character.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/hud/panel_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRefreshText = 0x48DDC0;
constexpr std::uint32_t kShowStackText = 0x48E320;
constexpr std::uint32_t kScreenLayout = 0x56A928;
constexpr std::uint32_t kPlayerCount = 0x533F3C;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kHalfTurns = 0x306C;

class TrickTextTest : public PanelFixture {
 protected:
  std::vector<std::string> lines() const { return {line(0), line(1), line(2)}; }
  void narrow() { put_u32(kScreenLayout, 1); }  // player 0, layout 1: kind 2
  void label(const std::string& text) {
    a.put_text(0x381F00, text);
    put_u32(0x52E32C, 0x381F00);
    sset(0x3078, 1);
  }
};

using Lines = std::vector<std::string>;

TEST_F(TrickTextTest, NarrowLayoutUsesTwoLinesOf220Pixels) {
  narrow();
  for (const char* name : {"Kickflip", "Heelflip", "Grind"}) lay_entry(name, 10, 2);
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "Kickflip +", "Heelflip + Grind"}));
  EXPECT_TRUE(assertions().empty());

  // An older trick that fits no line any more: the top line starts "... + ".
  pset(kCount, 0);
  for (const char* name : {"Frontside Boardslide", "Kickflip", "Heelflip", "Grind"}) lay_entry(name, 10, 2);
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "... + Kickflip +", "Heelflip + Grind"}));
}

TEST_F(TrickTextTest, WideLayoutUsesThreeLinesOf480Pixels) {
  std::vector<std::string> names;
  for (char c = 'a'; c < 'h'; ++c) names.emplace_back(20, c);
  for (const std::string& name : names) lay_entry(name, 10, 2);
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"... + " + names[1] + " + " + names[2] + " +", names[3] + " + " + names[4] + " +",
                            names[5] + " + " + names[6]}));
}

TEST_F(TrickTextTest, FirstEntryOfAChainShowsItsDegrees) {
  narrow();
  lay_entry("Kickflip", 10, 1, 2);
  lay_entry("Grind", 10, 2, 1);  // kind 2: never a prefix
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "", "360 Kickflip + Grind"}));
}

TEST_F(TrickTextTest, TheLandingLabelLeadsTheText) {
  label("Perfect");
  lay_entry("Ollie", 10, 2);
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "", "~Perfect] Ollie"}));
  // The wide budget loses the width of the label and " ... + ".
  EXPECT_EQ(args_of("font_text_width").size(), 2u);

  narrow();
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "~Perfect]", "Ollie"}));

  sset(0x3078, 0);
  sset(0x307C, 1);
  a.put_text(0x381E00, "Sloppy");
  put_u32(0x52E330, 0x381E00);
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "|Sloppy]", "Ollie"}));
}

TEST_F(TrickTextTest, TextScaleFollowsThePlayersAndMode) {
  lay_entry("Ollie", 10, 2);
  struct Case {
    std::uint32_t players, mode, scale;
  };
  for (const Case& c : std::vector<Case>{{1, 0, 0xBC0}, {2, 7, 0xBC0}, {2, 0, 0x940}}) {
    put_u32(kPlayerCount, c.players);
    put_u32(kGameMode, c.mode);
    call_member(kRefreshText, kPanel);
    EXPECT_EQ(pfield(0x2E0), c.scale) << c.players << " " << c.mode;
  }
}

TEST_F(TrickTextTest, OpenTopEntryTakesTheSkatersHalfTurns) {
  struct Case {
    std::uint32_t skater_half_turns, physics_state, earlier_half_turns;
    std::int32_t top_after;
  };
  const std::vector<Case> cases = {
      {3, 0, 0, 3},  // in the air: refreshed
      {1, 2, 0, 0},  // on the ground with nothing counted: kept
      {1, 2, 1, 1},  // something counted: refreshed
      {2, 2, 0, 2},  // more than one: refreshed
  };
  for (const Case& c : cases) {
    pset(kCount, 0);
    lay_entry("Grind", 10, 2, static_cast<std::int32_t>(c.earlier_half_turns));
    lay_entry("Ollie", 10, 0);
    sset(kHalfTurns, c.skater_half_turns);
    sset(0x30B8, c.physics_state);
    call_member(kRefreshText, kPanel);
    EXPECT_EQ(efield(1, 0x0C), c.top_after) << c.skater_half_turns << " " << c.physics_state;
  }
}

TEST_F(TrickTextTest, NoLineGoesPast99Characters) {
  pset(0x2820, 0x7777);  // the field behind line 2
  pixels_per_character = 1;
  lay_entry(std::string(300, 'x'), 10, 2);
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(line(2), std::string(99, 'x'));
  EXPECT_EQ(pfield(0x2820), 0x7777u);

  // Too wide for any line: the name moves up a line, cut the same way.
  pixels_per_character = 10;
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", std::string(99, 'x'), ""}));
  EXPECT_EQ(pfield(0x2820), 0x7777u);
}

TEST_F(TrickTextTest, EmptyStackShowsNothing) {
  a.put_text(kPanel + kLines, "old");
  call_member(kShowStackText, kPanel);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5364EC});
  EXPECT_EQ(pfield(0x14C), 1u);
  EXPECT_TRUE(args_of("effect_init").empty());
  call_member(kRefreshText, kPanel);
  EXPECT_EQ(lines(), (Lines{"", "", ""}));
}

}  // namespace
}  // namespace plankrun::testing
