// The trick names, level message, stance and balance icons, letters and
// tapes and the replay instructions by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "tests/runtime/hud/hud_fixture.h"

namespace plankrun::testing {
namespace {

// Each test here sets panel, skater and global fields in emulated memory, runs one drawing routine
// by its address, and compares the recorded font, sprite and message calls with what should appear
// on screen. The fixture class prepares the sprite slots, the frame-time scale and the font scale
// that the routines read, and the tests change only what their case needs. Fields keep their
// values from one case to the next, so a case must set again whatever an earlier one or the
// routine itself may have changed. Several routines also update timers, flags or the active
// effect, which the tests check after the call.
constexpr std::uint32_t kTapes = 0x48B8E0;
constexpr std::uint32_t kSwitchIcon = 0x48BEF0;
constexpr std::uint32_t kBalanceIcon = 0x48C0B0;
constexpr std::uint32_t kLevelMessage = 0x48C8D0;
constexpr std::uint32_t kReplayText = 0x48CA00;
constexpr std::uint32_t kTrickNames = 0x48CD80;

constexpr std::uint32_t kTrickFont = 0x2B0, kFall = 0x548, kZoom = 0x66C, kActive = 0x688, kFallRequest = 0x15C;
constexpr std::uint32_t kMessageFall = 0x68C;
constexpr std::uint32_t kPhysicsState = 0x30B8, kSwitchFlag = 0x314C, kNollie = 0x31F4;
constexpr std::uint32_t kLevelTableMessages = 0x53C3A0;
constexpr std::uint32_t kMessages = 0x3C8000;  // a level's message table
constexpr std::uint32_t kSprites = 0x3C0000;   // sprite k at kSprites + 0x100 k
constexpr std::uint32_t kLettersTimer = 0x56B75C, kTapesTimer = 0x56B758, kLetterX = 0x5361D8, kTapeX = 0x5361D4;

using Words = std::vector<std::vector<std::uint32_t>>;

class HudElementsTest : public HudFixture {
 protected:
  // The sprites are 0x100 bytes apart, so an address in a sprite_draw call tells which slot was
  // drawn. 256 is the neutral frame-time scale, because the routines multiply by it and shift
  // right by 8. The last value is the font scale that a single player's texts keep.
  HudElementsTest() {
    for (std::uint32_t k = 0; k < 4; ++k) put_u32(kSpriteSlots + 4 * k, kSprites + 0x100 * k);
    put_u32(0x56865C, 256);
    pset(0x2B0 + 0x30, 0x1000);
  }
  void set_line(std::uint32_t line, const std::string& text) { a.put_text(kPanel + 0x26F4 + 100 * line, text); }
  // Lays the message table of level 0 as pointers ended by a zero word. The texts start 0x100
  // bytes behind the table and are 0x40 bytes apart, so each must fit in 64 bytes with its
  // terminator.
  void lay_messages(const std::vector<std::string>& texts) {
    put_u32(kLevelTableMessages, kMessages);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::uint32_t text = kMessages + 0x100 + 0x40 * static_cast<std::uint32_t>(i);
      a.put_text(text, texts[i]);
      put_u32(kMessages + 4 * static_cast<std::uint32_t>(i), text);
    }
    put_u32(kMessages + 4 * static_cast<std::uint32_t>(texts.size()), 0);
  }
};

TEST_F(HudElementsTest, TrickNamesDrawTheLinesFromTheBottomUp) {
  a.host.answers["font_text_extent"] = 12;
  struct Case {
    std::uint32_t players, mode;
    std::vector<std::string> lines;  // lines 0, 1, 2
    std::vector<std::uint32_t> ys;    // in drawing order
  };
  // The first drawn line sits at the given y of 205 and each later one moves up by a fixed step:
  // 17, or 15 with two players outside mode 7. An empty line takes no space, so in the third row
  // "top" is at 190, one step above "bottom".
  const std::vector<Case> cases = {
      {1, 0, {"Ollie", "", ""}, {205}},
      {1, 0, {"top", "middle", "bottom"}, {205, 188, 171}},
      {2, 0, {"top", "", "bottom"}, {205, 190}},
      {2, 7, {"top", "middle", ""}, {205, 188}},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kPlayerCount, c.players);
    put_u32(kGameMode, c.mode);
    for (std::uint32_t i = 0; i < 3; ++i) set_line(i, c.lines[i]);
    pset(kActive, kPanel + kZoom);
    call_member(kTrickNames, kPanel, kSkater, 256, 205);
    std::vector<std::string> drawn;
    for (std::uint32_t i = 3; i-- > 0;) {
      if (!c.lines[i].empty() || i == 0) drawn.push_back(c.lines[i]);
    }
    EXPECT_EQ(texts_of("font_draw"), drawn) << c.lines[0] << c.players;
    std::vector<std::uint32_t> ys;
    // The arguments of font_draw are the font, x and y, so index 2 is the height.
    for (const auto& args : args_of("font_draw")) ys.push_back(args[2]);
    EXPECT_EQ(ys, c.ys) << c.lines[0] << c.players;
    // The effect is bound to the font before drawing and unbound with the same pair afterwards.
    EXPECT_EQ(args_of("effect_bind"), (Words{{kPanel + kZoom, kPanel + kTrickFont}}));
    EXPECT_EQ(args_of("effect_unbind"), (Words{{kPanel + kZoom, kPanel + kTrickFont}}));
    EXPECT_EQ(pfield(kTrickFont + 4), 1u);
  }
}

TEST_F(HudElementsTest, TrickNamesWithoutAnEffectDrawNothing) {
  struct Case {
    std::uint32_t active;
    std::vector<std::uint32_t> asserted;
  };
  // With no active effect the colour and clip are still set but no text follows. A pointer that is
  // neither the zoom nor the fall raises an assertion as well and is not drawn either.
  for (const Case& c : std::vector<Case>{{0, {}}, {0x12345678, {0x536380}}}) {
    forget_calls();
    pset(kActive, c.active);
    call_member(kTrickNames, kPanel, kSkater, 256, 205);
    std::vector<std::string> expected = {"font_set_rgb", "falling_clear_clip"};
    if (!c.asserted.empty()) expected.push_back("assert");
    EXPECT_EQ(call_names(), expected);
    EXPECT_EQ(assertions(), c.asserted);
  }
  forget_calls();
  // Replay state 2 leaves the routine before its first call, even though a valid zoom is active.
  put_u32(kReplayState, 2);
  pset(kActive, kPanel + kZoom);
  call_member(kTrickNames, kPanel, kSkater, 256, 205);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(HudElementsTest, AFinishedZoomWithAFallRequestStartsTheFallAndAFinishedFallEndsTheText) {
  struct Case {
    std::uint32_t active, finished, fall_request, players, layout;
    std::uint32_t active_after;
    std::vector<std::string> tail;  // the calls after "effect_unbind"
  };
  const std::uint32_t zoom = kPanel + kZoom, fall = kPanel + kFall;
  // The zoom gives way to the fall only when it is finished and a fall is requested, so either
  // condition alone leaves it active. The row with two players and layout 1 also sets the blood
  // flag on the new fall. A fall stays active until it reports its end, and then the active effect
  // becomes 0.
  const std::vector<Case> cases = {
      {zoom, 0, 1, 1, 0, zoom, {"effect_finished"}},
      {zoom, 1, 0, 1, 0, zoom, {"effect_finished"}},
      {zoom, 1, 1, 1, 0, fall, {"effect_finished", "effect_init", "falling_set_scale"}},
      {zoom, 1, 1, 2, 1, fall, {"effect_finished", "effect_init", "falling_set_blood", "falling_set_scale"}},
      {fall, 0, 0, 1, 0, fall, {"effect_finished", "falling_clear_clip_for"}},
      {fall, 1, 0, 1, 0, 0, {"effect_finished", "falling_clear_clip_for"}},
  };
  for (const Case& c : cases) {
    forget_calls();
    pset(kActive, c.active);
    pset(kFallRequest, c.fall_request);
    put_u32(kPlayerCount, c.players);
    put_u32(kLayout, c.layout);
    a.host.answers["effect_finished"] = c.finished;
    call_member(kTrickNames, kPanel, kSkater, 256, 205);
    const std::vector<std::string> names = call_names();
    // Only calls after effect_unbind are compared, since that is where the change of effect is
    // decided, and the drawing calls before it are covered by another test.
    std::vector<std::string> tail;
    bool after = false;
    for (const std::string& name : names) {
      if (after) tail.push_back(name);
      if (name == "effect_unbind") after = true;
    }
    EXPECT_EQ(tail, c.tail) << c.active << c.finished << c.fall_request;
    EXPECT_EQ(pfield(kActive), c.active_after) << c.active << c.finished << c.fall_request;
    // Starting the fall uses up the request, so it cannot start another one later. The fall takes
    // over the font scale, here the 0x1000 set by the fixture.
    if (c.active_after == fall && c.active == zoom) {
      EXPECT_EQ(pfield(kFallRequest), 0u);
      EXPECT_EQ(args_of("falling_set_scale"), (Words{{fall, 0x1000}}));
    }
    if (c.active == fall) {
      // The clip is chosen by index + 2 * layout, and the index is left at 0 in this test.
      EXPECT_EQ(args_of("falling_clear_clip_for"), (Words{{2 * c.layout}}));
    }
  }
}

TEST_F(HudElementsTest, TheLevelMessageShowsItsTextAtTheKindsOffsetsUntilItsFallEnds) {
  // The table has three texts and message numbers start at 1, so number 2 selects "Too far" and
  // number 5 lies beyond the end.
  lay_messages({"Out of bounds", "Too far", "Nope"});
  struct Case {
    std::uint32_t number, index, layout, players;
    std::string text;
    std::uint32_t x, y, scale;
  };
  // The kind is index + 2 * layout, so index 1 with layout 3 gives 7. Kind 4 moves y from 80 to
  // 140 and kind 7 moves it from 80 to 20. Two players shrink the font scale from 0x1000 to 0xC00.
  const std::vector<Case> cases = {
      {2, 0, 0, 1, "Too far", 256, 80, 0x1000},
      {1, 0, 2, 2, "Out of bounds", 256, 140, 0xC00},   // kind 4: half the height minus 60 lower
      {3, 1, 1, 2, "Nope", 0xFF80 + 256, 80, 0xC00},    // kind 3: x is 0xFF80 zero-extended
      {3, 1, 3, 2, "Nope", 0xFF80 + 256, 20, 0xC00},    // kind 7: y is -60 sign-extended
      {5, 0, 0, 1, "", 256, 80, 0x1000},                // past the table's end: the empty text
  };
  for (const Case& c : cases) {
    forget_calls();
    sset(0x2C8, c.number);
    a.put<std::uint16_t>(kPanel + 8, static_cast<std::uint16_t>(c.index));
    put_u32(kLayout, c.layout);
    put_u32(kPlayerCount, c.players);
    // While the fall is unfinished the message number must stay, so that the next frame draws the
    // message again.
    a.host.answers["effect_finished"] = 0;
    call(kLevelMessage, kSkater, 256, 80);
    EXPECT_EQ(texts_of("font_draw"), (std::vector<std::string>{c.text})) << c.number << c.layout;
    EXPECT_EQ(args_of("font_draw")[0], (std::vector<std::uint32_t>{kPanel + kTrickFont, c.x, c.y}))
        << c.number << c.layout;
    EXPECT_EQ(pfield(kTrickFont + 0x30), c.scale);
    EXPECT_EQ(args_of("effect_update"), (Words{{kPanel + kMessageFall}}));
    EXPECT_EQ(args_of("falling_clear_clip_for"), (Words{{c.index + 2 * c.layout}}));
    EXPECT_EQ(sfield(0x2C8), c.number);
  }
  a.host.answers["effect_finished"] = 1;
  call(kLevelMessage, kSkater, 256, 80);
  // The end of the fall clears the number, and with number 0 the routine has nothing to show.
  EXPECT_EQ(sfield(0x2C8), 0u);
}

TEST_F(HudElementsTest, TheLevelMessageIsSkippedWhenBlockedPausedOrUnset) {
  lay_messages({"Out of bounds"});
  struct Case {
    std::uint32_t block, pause, number;
  };
  // Each row has just one reason to skip: the block word, the pause word, or a message number of
  // 0.
  for (const Case& c : std::vector<Case>{{1, 0, 1}, {0, 1, 1}, {0, 0, 0}}) {
    forget_calls();
    put_u32(0x56A8E0, c.block);
    put_u32(0x561C04, c.pause);
    sset(0x2C8, c.number);
    call(kLevelMessage, kSkater, 256, 80);
    EXPECT_TRUE(call_names().empty()) << c.block << c.pause << c.number;
  }
  // A kind above 7 is reported and drawn without offsets.
  put_u32(0x56A8E0, 0);
  put_u32(0x561C04, 0);
  sset(0x2C8, 1);
  // Layout 4 with index 0 makes kind 8, the first value past the range.
  put_u32(kLayout, 4);
  call(kLevelMessage, kSkater, 256, 80);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536304}));
  EXPECT_EQ(args_of("font_draw")[0], (std::vector<std::uint32_t>{kPanel + kTrickFont, 256, 80}));
}

TEST_F(HudElementsTest, TheStanceIconShowsSwitchAndNollieStances) {
  struct Case {
    std::uint32_t state, since, stance, mirrored, nollie, switch_before;
    std::vector<std::uint32_t> drawn;  // sprite slots
    std::uint32_t switch_after;
  };
  // The stance is refreshed only in state 0 and only when more than 15 frames have passed, so 16
  // refreshes and 15 does not. The flag at kSwitchFlag then picks the sprite: without nollie, 1
  // draws slot 0 and 0 draws nothing. With nollie, a set flag draws slot 2 and becomes 2, while 0
  // draws slot 1.
  const std::vector<Case> cases = {
      {0, 16, 1, 0, 0, 0, {0}, 1},   // refreshed: the stance differs from the mirror bit
      {0, 16, 1, 1, 0, 1, {}, 0},    // refreshed: the same stance
      {0, 15, 1, 0, 0, 0, {}, 0},    // not yet refreshed
      {1, 99, 1, 0, 0, 0, {}, 0},    // in the air: not refreshed
      {0, 16, 1, 0, 1, 0, {2}, 2},   // nollie and switch
      {2, 99, 0, 0, 1, 2, {2}, 2},   // the next frame draws slot 2 again
      {2, 99, 0, 0, 1, 0, {1}, 0},   // nollie
  };
  for (const Case& c : cases) {
    forget_calls();
    sset(kPhysicsState, c.state);
    put_u32(0x5685F4, 1000);
    // The skater stores a past time, so the routine finds the elapsed frames by subtracting it
    // from the clock of 1000 set above.
    sset(0x2D98, 1000 - c.since);
    a.put<std::uint8_t>(kSkater + 0x163, static_cast<std::uint8_t>(c.stance));
    // The mirror flag is bit 1. Bit 2 is set in every row to show that neighbouring bits do not
    // affect the comparison with the stance.
    a.put<std::uint8_t>(kSkater + 0xD8, static_cast<std::uint8_t>(c.mirrored << 1 | 0x4));
    sset(kNollie, c.nollie);
    sset(kSwitchFlag, c.switch_before);
    call(kSwitchIcon, kSkater, 430, 5);
    Words expected;
    for (const std::uint32_t slot : c.drawn) expected.push_back({kSprites + 0x100 * slot, 430, 5, 0});
    EXPECT_EQ(args_of("sprite_draw"), expected) << c.state << c.since << c.nollie << c.switch_before;
    EXPECT_EQ(sfield(kSwitchFlag), c.switch_after) << c.state << c.since << c.nollie << c.switch_before;
  }
  // Frame pacing keeps the 15-frame threshold whatever the frame-time scale.
  put_u32(0x56865C, 128);
  a.put<std::uint8_t>(kSkater + 0x163, 1);
  a.put<std::uint8_t>(kSkater + 0xD8, 0);
  sset(kPhysicsState, 0);
  sset(kNollie, 0);
  sset(kSwitchFlag, 0);
  // Ten frames lie between the scaled limit of 7 and the full limit of 15, so the same input gives
  // opposite results with fine_steps off and on.
  sset(0x2D98, 1000 - 10);
  call(kSwitchIcon, kSkater, 430, 5);
  EXPECT_EQ(sfield(kSwitchFlag), 1u);  // 10 > (128 x 15) >> 8 = 7
  sset(kSwitchFlag, 0);
  runtime::framepacing::pacing().fine_steps = true;
  call(kSwitchIcon, kSkater, 430, 5);
  EXPECT_EQ(sfield(kSwitchFlag), 0u);
}

TEST_F(HudElementsTest, AnEmptySpriteSlotIsReportedAndStillDrawn) {
  put_u32(kSpriteSlots, 0);
  sset(kSwitchFlag, 1);
  // State 1 prevents a stance refresh, so the flag set above survives and selects the empty slot
  // 0.
  sset(kPhysicsState, 1);
  call(kSwitchIcon, kSkater, 430, 5);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536290}));
  EXPECT_EQ(args_of("sprite_draw"), (Words{{0, 430, 5, 0}}));
}

TEST_F(HudElementsTest, TheBalanceIconDrawsOneOrderingEntryOnWhenTheDropIsTooHigh) {
  std::vector<std::uint32_t> allocation_at_draw;
  // The word at kBuffer + 0x84 is changed only while the sprite is drawn, so it has to be read
  // from inside the call. A check after the routine returns would see only the restored value.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "sprite_draw") allocation_at_draw.push_back(u32(kBuffer + 0x84));
  };
  struct Case {
    std::uint32_t state, response, cheat, block;
    std::int32_t drop_units;  // drop height minus the drop limit
    bool drawn;
    bool cheat_asked;
  };
  // State and response are tested before the cheat is asked for, so the last two combinations with
  // cheat_asked false never reach the host. The block word and the drop stop the icon only after
  // that question. Only the low byte of the answer counts: 0x100 still draws, while 1 hides the
  // icon.
  const std::vector<Case> cases = {
      {1, 0, 0, 0, 1, true, true},   {1, 0, 0, 0, 0, false, true}, {1, 0, 0x100, 0, 1, true, true},
      {1, 0, 1, 0, 1, false, true},  {1, 0, 0, 1, 1, false, true}, {0, 0, 0, 0, 1, false, false},
      {1, 1, 0, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    forget_calls();
    allocation_at_draw.clear();
    sset(kPhysicsState, c.state);
    sset(0x30C4, c.response);
    put_u32(0x56B7EC, c.block);
    a.host.answers["career_get_cheat"] = c.cheat;
    // (fall distance + floor distance) >> 12 against the drop limit 20.
    sset(0x2F38, 0x8000);
    // The 0xFFF fills the fraction that the shift drops. With drop_units 0 the sum is 0x14FFF,
    // which gives 20 and does not exceed the limit. With 1 it is 0x15FFF, which gives 21 and
    // draws.
    sset(0x2F40, static_cast<std::uint32_t>((20 - 8 + c.drop_units) << 12) + 0xFFF);
    sset(0x2F3C, 20);
    call(kBalanceIcon, kSkater, 200, 80);
    EXPECT_EQ(args_of("career_get_cheat"), c.cheat_asked ? Words{{14}} : Words{}) << c.state << c.cheat;
    EXPECT_EQ(allocation_at_draw,
              c.drawn ? std::vector<std::uint32_t>{kTable + 8} : std::vector<std::uint32_t>{})
        << c.state << c.cheat << c.drop_units;
    // The pointer is raised by 8 bytes for the draw and must be back at kTable afterwards, whether
    // or not anything was drawn.
    EXPECT_EQ(u32(kBuffer + 0x84), kTable);
    if (c.drawn) {
      EXPECT_EQ(args_of("sprite_draw"), (Words{{kSprites + 0x300, 200, 80, 0}}));
    }
  }
}

TEST_F(HudElementsTest, LettersAndTapesSlideAndCountDown) {
  struct Case {
    std::int32_t timer, x;
    std::int32_t letter_x, tape_x;
  };
  // Above 11 both slide in by 4 a call, from 490 to 486, until they reach their stops. From 10
  // down the tape's position comes from its timer as 511 - 4 * timer, giving 471 and then 475. The
  // letters start to leave one step later, at 9, going from 470 to 486.
  const std::vector<Case> cases = {
      {10, 470, 470, 511 - 40},  // the letters wait at 10; the tape slides out from 10
      {9, 470, 486, 511 - 36},
      {12, 490, 486, 486},       // sliding in
      {12, 483, 479, 479},
      {12, 482, 482, 478},       // the letters stop at 483, the tape at 482
      {11, 470, 470, 470},
  };
  for (const Case& c : cases) {
    put_u32(kLettersTimer, static_cast<std::uint32_t>(c.timer));
    put_u32(kTapesTimer, static_cast<std::uint32_t>(c.timer));
    put_u32(kLetterX, static_cast<std::uint32_t>(c.x));
    put_u32(kTapeX, static_cast<std::uint32_t>(c.x));
    call(kTapes);
    EXPECT_EQ(a.i32(kLetterX), c.letter_x) << c.timer << " " << c.x;
    EXPECT_EQ(a.i32(kTapeX), c.tape_x) << c.timer << " " << c.x;
    EXPECT_EQ(a.i32(kLettersTimer), c.timer - 1);
    EXPECT_EQ(a.i32(kTapesTimer), c.timer - 1);
  }
  // At the high frame rates the timers run by the whole frames elapsed.
  runtime::framepacing::pacing().fine_steps = true;
  // Two whole frames have elapsed, so one call takes the letters' timer from 30 to 28. The tape's
  // timer is already 0 and must not go below it.
  put_u32(0x56A940, 2);
  put_u32(kLettersTimer, 30);
  put_u32(kTapesTimer, 0);
  call(kTapes);
  EXPECT_EQ(u32(kLettersTimer), 28u);
  EXPECT_EQ(u32(kTapesTimer), 0u);
}

TEST_F(HudElementsTest, CollectedLettersAreDrawnInTheirRowsWithACyclingColour) {
  // The letter strings are 4 bytes apart, each one character with its terminator, so the address
  // in a draw call tells which letter was meant.
  for (std::uint32_t i = 0; i < 5; ++i) a.put_text(0x5194E4 + 4 * i, std::string(1, "SKATE"[i]));
  // Leaving out letters 1 and 3 shows that a missing letter keeps its row empty and the others do
  // not close up.
  for (const std::uint32_t i : {0u, 2u, 4u}) a.put<std::uint8_t>(kPanel + 0x282C + i, 1);
  put_u32(kLettersTimer, 20);
  put_u32(kLetterX, 500);
  put_u32(kFrameClock, 20 * 0x10000 + 3);
  call(kTapes);
  EXPECT_EQ(args_of("mess_set_rgb"), (Words{{0x10000 | 36, 100, 100, 0}}));
  EXPECT_EQ(args_of("mess_set_justify"), (Words{{1}}));
  EXPECT_EQ(args_of("mess_set_scale"), (Words{{255}}));
  // Rows are 25 apart from 80, so letters 0, 2 and 4 land at 80, 130 and 180. The x of 500 has
  // already moved to 496, because the slide happens before the draw.
  EXPECT_EQ(args_of("mess_draw_panel_text"),
            (Words{{496, 80, 0x5194E4, 0}, {496, 130, 0x5194EC, 0}, {496, 180, 0x5194F4, 0}}));
  EXPECT_EQ(texts_of("mess_draw_panel_text"), (std::vector<std::string>{"S", "A", "E"}));

  // Two skaters: neither letters nor tapes are drawn or timed.
  forget_calls();
  // A non-zero word here stands for a second skater. The letters' timer still holds the 19 left by
  // the first call, which shows that this call did not count it down.
  sset(0x20, 0x310000);
  put_u32(kTapesTimer, 20);
  call(kTapes);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(u32(kLettersTimer), 19u);
  EXPECT_EQ(u32(kTapesTimer), 20u);
}

TEST_F(HudElementsTest, ReplayInstructionsShowForTheirTimeDuringPlayback) {
  a.put_text(0x3C9000, "Press X");
  a.put_text(0x3C9100, "Press O");
  put_u32(0x52E5E8, 0x3C9000);
  put_u32(0x52E5E4, 0x3C9100);
  put_u32(kReplayState, 2);
  struct Case {
    std::int32_t time;
    std::uint32_t scale;
    bool pacing;
    std::uint32_t stream_mode, frame, start;
    bool shown;
    std::int32_t time_after;
  };
  // A time of -1 is filled in on the first call as 90 * scale >> 8, so 512 gives 180, but
  // fine_steps keeps it at 90. A time already set is not scaled again. Stream mode 1 shows the
  // text, mode 0 shows it while frame - start is below the time, so 89 passes and 90 does not, and
  // mode 2 hides it.
  const std::vector<Case> cases = {
      {-1, 256, false, 1, 0, 0, true, 90},  {-1, 512, false, 1, 0, 0, true, 180},
      {-1, 512, true, 1, 0, 0, true, 90},   {90, 512, false, 0, 189, 100, true, 90},
      {90, 256, false, 0, 190, 100, false, 90}, {90, 256, false, 2, 0, 0, false, 90},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x5361D0, static_cast<std::uint32_t>(c.time));
    put_u32(0x56865C, c.scale);
    runtime::framepacing::pacing().fine_steps = c.pacing;
    put_u32(0x56E628, c.stream_mode);
    put_u32(0x56E5F8, c.frame);
    put_u32(0x56E5FC, c.start);
    call(kReplayText);
    EXPECT_EQ(a.i32(0x5361D0), c.time_after) << c.time << " " << c.scale;
    if (!c.shown) {
      EXPECT_TRUE(call_names().empty()) << c.stream_mode << " " << c.frame;
      continue;
    }
    EXPECT_EQ(call_names(), (std::vector<std::string>{"mess_set_rgb", "mess_set_scale", "mess_set_justify",
                                                      "mess_draw_panel_text", "mess_draw_panel_text"}));
    // The two pointers are drawn from the lower line up: the text at 0x52E5E8 goes to y 220 first
    // and the one at 0x52E5E4 to y 210.
    EXPECT_EQ(args_of("mess_draw_panel_text"), (Words{{256, 220, 0x3C9000, 0}, {256, 210, 0x3C9100, 0}}));
    EXPECT_EQ(texts_of("mess_draw_panel_text"), (std::vector<std::string>{"Press X", "Press O"}));
    EXPECT_EQ(args_of("mess_set_scale"), (Words{{188}}));
  }
  // Paused, on a front-end screen, or not playing back: nothing.
  put_u32(0x56E628, 1);
  for (const auto& [paused, status, state] : std::vector<std::tuple<int, int, int>>{
           {1, 0, 2}, {0, 15, 2}, {0, 20, 2}, {0, 21, 2}, {0, 22, 2}, {0, 0, 1}}) {
    forget_calls();
    a.put<std::uint8_t>(0x561990, static_cast<std::uint8_t>(paused));
    put_u32(0x561BFC, static_cast<std::uint32_t>(status));
    put_u32(kReplayState, static_cast<std::uint32_t>(state));
    call(kReplayText);
    EXPECT_TRUE(call_names().empty()) << paused << status << state;
  }
}

}  // namespace
}  // namespace plankrun::testing
