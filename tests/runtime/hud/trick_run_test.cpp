// The scoring run by retail address: take-off, gaps, trick objects, the
// landing with its bonus, commit and special meter, and the bail rollback.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/hud/panel_fixture.h"

namespace plankrun::testing {
namespace {

// Entry points of the scoring run. Commit and rollback take the panel as their object, while
// take-off, gap, object registration and landing take the skater. The commit and bail entries
// called through call get the skater as a plain argument.
constexpr std::uint32_t kCommitForSkater = 0x48D7A0;
constexpr std::uint32_t kBail = 0x48D7B0;
constexpr std::uint32_t kCommit = 0x48E680;
constexpr std::uint32_t kRollback = 0x48E8A0;
constexpr std::uint32_t kTakeOff = 0x48F5F0;
constexpr std::uint32_t kApplyGap = 0x48F690;
constexpr std::uint32_t kLandPending = 0x48F7C0;
constexpr std::uint32_t kRegisterObject = 0x48F800;
constexpr std::uint32_t kLand = 0x48F8F0;

// The game mode is a global address; the constants after it are offsets into the skater record.
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kRunEndFrame = 0x2CC8;
constexpr std::uint32_t kTrickRun = 0x3064;
constexpr std::uint32_t kHalfTurns = 0x306C;
constexpr std::uint32_t kSpinAngle = 0x3068;
constexpr std::uint32_t kGroundHold = 0x2DD4;
// Forty object words from 0x2CE8 end exactly at 0x2D88, where the count lies, so storing a
// forty-first word behind them would destroy the count.
constexpr std::uint32_t kObjects = 0x2CE8;
constexpr std::uint32_t kObjectCount = 0x2D88;
constexpr std::uint32_t kTrickBreak = 0x2C70;
constexpr std::uint32_t kSpecialShown = 0x2F6C;
constexpr std::uint32_t kSpecialMeter = 0x2F70;
constexpr std::uint32_t kTrickGoal = 0x3024;

using Words = std::vector<std::vector<std::uint32_t>>;

class TrickRunTest : public PanelFixture {
 protected:
  // Lays the scoring tables. The words of 2 in the last one leave a stack's sum unchanged, so two
  // entries of 1000 land as 2000 and the expected scores below can be added up by hand.
  TrickRunTest() {
    lay_table(0x536168, {100, 75, 50, 25, 10});
    lay_table(0x53617C, {0, 1, 2, 3, 4, 5});
    lay_table(0x536194, {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    a.put_text(0x536AD0, "Spin bonus");
  }
};

// Take-off needs a run end frame and a state other than 5. It then opens the run and clears what
// the last one left.
TEST_F(TrickRunTest, TakeOffOpensARun) {
  // Physics state 5, or a run end frame of 0, change nothing.
  for (const auto& [state, end] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 9}, {3, 0}}) {
    sset(kPhysicsState, state);
    sset(kRunEndFrame, end);
    call_member(kTakeOff, kSkater);
    EXPECT_EQ(sfield(kTrickRun), 0u);
    EXPECT_TRUE(call_names().empty());
  }
  struct Case {
    std::uint32_t state, mode;
    bool reset_buffers, reset_history;
  };
  // The two resets are independent. The buffers are reset in states 3 and 0 but not in 2; the
  // trick history is reset in modes 4 and 2 but not in 0. The last case needs both.
  for (const Case& c : std::vector<Case>{{3, 0, true, false}, {2, 4, false, true}, {0, 2, true, true}}) {
    forget_calls();
    sset(kPhysicsState, c.state);
    sset(kRunEndFrame, 9);
    put_u32(kGameMode, c.mode);
    // These two words are set beforehand so that their zeros below prove the clearing.
    sset(0x3078, 1);
    sset(0x2C84, 1);
    call_member(kTakeOff, kSkater);
    EXPECT_EQ(sfield(kTrickRun), 1u);
    EXPECT_EQ(sfield(0x3078), 0u);
    EXPECT_EQ(sfield(0x2C84), 0u);
    EXPECT_EQ(sfield(0x2D90), 15u);
    EXPECT_EQ(args_of("trick_reset_buffers").size(), c.reset_buffers ? 1u : 0u) << c.state;
    EXPECT_EQ(args_of("trick_history_reset").size(), c.reset_history ? 1u : 0u) << c.mode;
    EXPECT_EQ(args_of("replay_highlight_start"), (Words{{kSkater}}));
  }
}

// The run flag alone decides whether a gap counts: the first call has none and leaves the stack
// empty.
TEST_F(TrickRunTest, GapsArePushedOnlyDuringARun) {
  a.put_text(kNames, "Big gap");
  call_member(kApplyGap, kSkater, kNames, 100u, 2u, 7u);
  EXPECT_EQ(pfield(kCount), 0u);

  sset(kTrickRun, 1);
  sset(kRunEndFrame, 9);
  sset(kGroundHold, 1);
  a.put<std::uint8_t>(kSkater + 0x2A14 + 8 * 31, 0x55);
  put_u32(kGameMode, 7);
  // Negative points are stored as their absolute value, 100, and the sign survives only as the 0
  // in the entry's word +0x14. With the state laid above, the call also ends the run's clock, by
  // setting the run end frame to 0, and clears byte 31 of the 8-byte slots.
  call_member(kApplyGap, kSkater, kNames, 0xFFFFFF9Cu, 2u, 7u);  // -100
  EXPECT_EQ(pfield(kCount), 1u);
  EXPECT_EQ(efield(0, 0x04), 100);
  EXPECT_EQ(efield(0, 0x14), 0);  // no repeat rule for negative points
  EXPECT_EQ(efield(0, 0x20), 7);
  EXPECT_EQ(sfield(kRunEndFrame), 0u);
  EXPECT_EQ(sfield(0x2F24), 4000u);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x2A14 + 8 * 31), 0);
  // The run end frame is 0 by now, yet the gap still goes onto the stack as entry 1, with the
  // repeat word set because its points are positive.
  call_member(kApplyGap, kSkater, kNames, 50u, 2u, 7u);
  EXPECT_EQ(efield(1, 0x14), 1);
}

// The count keeps rising past 40 while the store position wraps: the new object at count 40 goes
// to index 0, and index 1 keeps 0x1002. A known object changes neither list nor count, and an
// object of 0 is reported.
TEST_F(TrickRunTest, TrickObjectsAreRememberedOnceAndTheFortyFirstOverwritesTheFirst) {
  for (std::uint32_t i = 1; i <= 40; ++i) call_member(kRegisterObject, kSkater, 0x1000u + i);
  call_member(kRegisterObject, kSkater, 0x1005u);  // known: nothing
  EXPECT_EQ(sfield(kObjectCount), 40u);
  call_member(kRegisterObject, kSkater, 0x2000u);
  EXPECT_EQ(sfield(kObjects), 0x2000u);
  EXPECT_EQ(sfield(kObjects + 4), 0x1002u);
  EXPECT_EQ(sfield(kObjectCount), 41u);
  EXPECT_TRUE(assertions().empty());
  call_member(kRegisterObject, kSkater, 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536AA8});
}

// Follows a full landing: the spin bonus is requested first, then the stack is committed, and
// finally the crowd, the objects and the meter use the results.
TEST_F(TrickRunTest, LandingCountsTheSpinCommitsAndFillsTheMeter) {
  lay_entry("Kickflip", 1000, 2);
  lay_entry("Heelflip", 1000, 2);
  sset(kHalfTurns, 1);
  sset(kSpinAngle, 1501);  // one and a half turns: two half turns
  sset(kTrickRun, 1);
  sset(kObjectCount, 2);
  sset(kObjects, 0x7001);
  sset(kObjects + 4, 0x7002);
  pset(0x140, 1000);  // pending: 1000 + the landed value 2000 = 3000
  call_member(kLand, kSkater);
  // The bonus goes out as a gap with 100 points. The call is only recorded here, so no third entry
  // joins the stack and the landed value stays 2000.
  EXPECT_EQ(args_of("gap_apply_definition_state"), (Words{{kSkater, 0x536AD0, 100, 0, 0xFFFFFFFFu}}));
  // The stack is committed into the score and the best combo.
  EXPECT_EQ(pfield(kCount), 0u);
  // The commit leaves the number of tricks, 2, and the landed value in the panel, and copies both
  // to the best combo fields along with the joined trick names. The landed value is added to the
  // pending score, not to the displayed one, which catches up later in the display.
  EXPECT_EQ(a.get<std::uint16_t>(kPanel + 0xA), 2);
  EXPECT_EQ(pfield(0x144), 2000u);
  EXPECT_EQ(pfield(0x140), 3000u);
  EXPECT_EQ(pfield(0x10), 2000u);
  EXPECT_EQ(a.get<std::uint16_t>(kPanel + 0xE), 2);
  EXPECT_EQ(a.memory.cstring(kPanel + 0x14 + 200, 100), "Kickflip + Heelflip");
  // The highlight and the career get the pending total of 3000, unlike the trick objects, which
  // get the landed 2000.
  EXPECT_EQ(args_of("replay_highlight_end"), (Words{{kSkater, 3000}}));
  EXPECT_EQ(args_of("career_score_landed"), (Words{{3000}}));
  // The objects get the skater word +0x2AC, the panel's last landed value.
  EXPECT_EQ(args_of("trick_object_activate"), (Words{{0x7001, kSkater, 2000}, {0x7002, kSkater, 2000}}));
  EXPECT_EQ(sfield(kObjectCount), 0u);
  // 0x2EE000 is 750 in 12-bit fixed point, the full meter. A pending total of 3000 is just enough
  // to fill it, and the shown part then goes back to 0.
  EXPECT_EQ(sfield(kSpecialMeter), 0x2EE000u);
  EXPECT_EQ(sfield(kSpecialShown), 0u);
  for (const std::uint32_t offset : {kTrickBreak, kHalfTurns, kSpinAngle, kTrickRun}) EXPECT_EQ(sfield(offset), 0u);
}

// The meter works in two phases. While it is 0, the pending score is only shown, 2999 << 12, until
// 3000 is reached. Once it is above 0, a fifth of the score is added: 500 / 5 = 100 whole points.
// 0x2E0000 is 736, so 736 + 100 is cut to the limit of 750.
TEST_F(TrickRunTest, SpecialMeterBelowAndAboveItsFill) {
  struct Case {
    std::uint32_t meter, shown, pending, meter_after, shown_after;
  };
  const std::vector<Case> cases = {
      {0, 0, 2999, 0, 2999u << 12},                 // not yet 3000: only shown
      {0x1000, 0, 500, 0x1000 + (100u << 12), 0},   // a meter under way rises by a fifth
      {0x2E0000, 0, 500, 0x2EE000, 0},               // and stops at 750.0
  };
  for (const Case& c : cases) {
    forget_calls();
    sset(kSpecialMeter, c.meter);
    sset(kSpecialShown, c.shown);
    // No stack is laid, so the landing adds nothing and this pending score is exactly what the
    // meter sees.
    pset(0x140, c.pending);
    sset(kTrickBreak, 1);
    call_member(kLand, kSkater);
    EXPECT_EQ(sfield(kSpecialMeter), c.meter_after) << c.pending;
    EXPECT_EQ(sfield(kSpecialShown), c.shown_after) << c.pending;
  }
}

TEST_F(TrickRunTest, AnEmptyLandingStillReportsTheHighlightAndTheCrowd) {
  sset(0x3078, 1);
  call_member(kLand, kSkater);
  EXPECT_TRUE(args_of("gap_apply_definition_state").empty());
  EXPECT_TRUE(args_of("sfx_play").empty());  // the bonus flag was dropped
  EXPECT_EQ(args_of("replay_highlight_end"), (Words{{kSkater, 0}}));
  EXPECT_EQ(args_of("career_score_landed"), (Words{{0}}));
  EXPECT_EQ(a.get<std::uint16_t>(kPanel + 0xA), 0);
}

// Without a ground hold the call does nothing at all. With one it clears the hold and the word
// 0x29E0 and goes through the landing, which shows in the word 0x3048.
TEST_F(TrickRunTest, LandPendingLandsOnlyAGroundTrick) {
  call_member(kLandPending, kSkater);
  EXPECT_TRUE(call_names().empty());
  sset(kGroundHold, 1);
  sset(0x29E0, 5);
  call_member(kLandPending, kSkater);
  EXPECT_EQ(sfield(kGroundHold), 0u);
  EXPECT_EQ(sfield(0x29E0), 0u);
  EXPECT_EQ(sfield(0x3048), 1u);  // landed
}

TEST_F(TrickRunTest, TrickGoalSearchOfTheCommit) {
  // Level records are 428 bytes long, and the number at 0x56A898 picks record 2. Its goals start
  // at +0x70 and take 24 bytes, with the type in the first word and the text address at +8.
  constexpr std::uint32_t kLevel = 0x53C240 + 2 * 428;
  put_u32(0x56A898, 2);
  a.put_text(0x382000, "flip");
  lay_entry("Kickflip", 10, 2);
  lay_entry("Heelflip", 10, 2);
  struct Case {
    std::uint32_t goal_type, text;
    std::vector<std::uint32_t> asserted;
    std::size_t searches, awards;
  };
  const std::vector<Case> cases = {
      {5, 0x382000, {}, 1, 1},        // found in the first entry
      {3, 0x382000, {0x536564}, 0, 0},  // no trick goal on the level
      {5, 0, {0x536544}, 0, 0},       // a goal without its text
  };
  for (const Case& c : cases) {
    forget_calls();
    // The commit empties the stack by its count and leaves the laid entries in memory, so
    // restoring the count is enough to bring both tricks back.
    pset(kCount, 2);
    sset(kTrickGoal, 0x321);
    put_u32(kLevel + 0x70 + 24 * 3, c.goal_type);
    put_u32(kLevel + 0x70 + 24 * 3 + 8, c.text);
    a.host.answers["string_find_nocase"] = 1;
    call_member(kCommit, kPanel);
    EXPECT_EQ(args_of("printf_log").size(), 1u);
    EXPECT_EQ(assertions(), c.asserted);
    // The search stops at the first hit: one search for two entries, and one award. Without a type
    // 5 goal, or with a text address of 0, the problem is reported and no search starts, but the
    // skater's goal word is cleared just the same, so the next commit does not repeat it.
    EXPECT_EQ(args_of("string_find_nocase").size(), c.searches);
    EXPECT_EQ(args_of("career_award_trick_gap").size(), c.awards);
    EXPECT_EQ(sfield(kTrickGoal), 0u);
  }
}

// Commits through the skater's entry point, which finds the panel itself. The goal word at 0x3028
// is awarded and cleared, and the hold at 0x2844 is set to 40, which makes the score display wait
// before it counts up.
TEST_F(TrickRunTest, CommitThroughTheSkaterAndGoalGap) {
  lay_entry("Grind", 10, 2);
  sset(0x3028, 0x456);
  put_u32(0x56A470, 1);
  put_u32(kGameMode, 2);
  pset(0x4, 77);
  call(kCommitForSkater, kSkater);
  EXPECT_EQ(args_of("career_award_goal_gap"), (Words{{0x456}}));
  EXPECT_EQ(sfield(0x3028), 0u);
  EXPECT_EQ(pfield(0x2844), 40u);
  EXPECT_EQ(pfield(0x4), 0u);  // mode 2 restarts the shown score
  EXPECT_EQ(pfield(kCount), 0u);
}

TEST_F(TrickRunTest, BailRollsTheStackBack) {
  struct Case {
    std::uint32_t mode, finished;
    std::size_t removals;
    std::uint32_t fall;
  };
  // The removals depend on the mode: mode 0 takes both tricks out of the history, modes 4 and 2,
  // where take-off resets the history, take none. The fall depends on the effect: it is requested
  // with its zoom only if the text's effect has not finished.
  for (const Case& c : std::vector<Case>{{0, 0, 2, 1}, {4, 1, 0, 0}, {2, 0, 0, 1}}) {
    forget_calls();
    pset(kCount, 0);
    lay_entry("Kickflip", 100, 2, 1);
    lay_entry("Grind", 100, 2);
    put_u32(entry(0) + 0x1C, 1);
    pset(0x14C, 1);
    pset(0x15C, 0);
    pset(0x140, 55);
    put_u32(kGameMode, c.mode);
    a.host.answers["effect_finished"] = c.finished;
    call(kBail, kSkater);
    EXPECT_EQ(pfield(kCount), 0u);
    // A bail loses the stack, not the points landed before it: the pending 55 must survive.
    EXPECT_EQ(pfield(0x140), 55u);
    EXPECT_EQ(pfield(0x14C), 0u);
    EXPECT_EQ(pfield(0x15C), c.fall) << c.mode;
    EXPECT_EQ(args_of("zoom_start").size(), c.fall) << c.mode;
    EXPECT_EQ(args_of("trick_history_remove").size(), c.removals) << c.mode;
    if (c.removals != 0) {
      EXPECT_EQ(args_of("trick_history_remove")[0], (std::vector<std::uint32_t>{kSkater, kNames, 3}));
    }
  }
  // This 16-bit count rises by one per bail and is not reset between the three cases.
  EXPECT_EQ(a.get<std::uint16_t>(kPanel + 0xC), 3);
  // The highlight ends with the lost landed value, negated: 2 x (2 x 100 / 2) / 2.
  forget_calls();
  lay_entry("Ollie", 100, 2);
  call_member(kRollback, kPanel);
  EXPECT_EQ(args_of("replay_highlight_end"), (Words{{kSkater, 0u - 100u}}));
}

// Held points go into the top stack entry from frame time in 12-bit fixed point, and the timer
// adds up the same frame time to find the limit.
TEST_F(TrickRunTest, ThePointTimerCreditsHeldPointsUntilItsLimitBails) {
  namespace fp = runtime::framepacing;
  constexpr std::uint32_t kAdvance = 0x48F720;
  constexpr std::uint32_t kTimer = 0x2F54;
  constexpr std::uint32_t kLimitFactor = 0x2F58;
  constexpr std::uint32_t kFrameTime = 0x56A93C;
  lay_entry("Manual", 10, 2);
  // A 16-bit signed value: it must reach skater_bail sign-extended, as 0xFFFFFFFD.
  a.put<std::int16_t>(kSkater + 0x29F0, -3);  // the ground trick bail kind
  a.put<std::int32_t>(kSkater + 0x50, 777);

  // 30 frames a second: whole points of frame time x rate, the fraction dropped.
  put_u32(kFrameTime, 4096);
  call_member(kAdvance, kSkater, 5u);
  // 4096 is one whole frame, so a rate of 5 raises the entry from 10 to 15.
  EXPECT_EQ(efield(0, 0x04), 15);
  EXPECT_EQ(sfield(kTimer), 4096u);
  // At 60 a frame is half as long: the half points carry to the next frame.
  fp::pacing() = fp::pacing_for_rate(60, false, false);
  put_u32(kFrameTime, 2048);
  call_member(kAdvance, kSkater, 5u);
  // 2048 x 5 is 2.5 points: the first call credits 2 and keeps the half, the second adds it to its
  // own 2.5 and credits 3. Dropping the fraction here would lose a point every two frames.
  EXPECT_EQ(efield(0, 0x04), 17);
  call_member(kAdvance, kSkater, 5u);
  EXPECT_EQ(efield(0, 0x04), 20);
  // The pacing record is shared state, so the default is put back before the limit is tested.
  fp::pacing() = fp::PacingRecord{};

  // Limit ((stat 8 x 113 + 2000) x factor) / 10000 whole frames: (0 + 2000) x 10 / 10000 = 2.
  sset(kLimitFactor, 10);
  // The timer starts at 2.0 frames, exactly the limit. Adding 4095 gives 12287, which is still 2
  // whole frames; the next call reaches 16382, which is 3, and bails.
  sset(kTimer, 2 << 12);
  put_u32(kFrameTime, 4095);
  call_member(kAdvance, kSkater, 1u);  // 2.99 frames: still within
  EXPECT_EQ(efield(0, 0x04), 20);
  EXPECT_TRUE(args_of("skater_bail").empty());
  EXPECT_EQ(args_of("skater_profile_value"), (Words{{kSkater, 8}}));
  call_member(kAdvance, kSkater, 1u);  // past 3 frames: the bail
  EXPECT_EQ(args_of("skater_bail"), (Words{{kSkater, 0xFFFFFFFDu, 0}}));
  // The bail also clears the word that was set to 777, and the entry keeps its 20 points.
  EXPECT_EQ(sfield(0x50), 0u);
  EXPECT_EQ(efield(0, 0x04), 20);
}

}  // namespace
}  // namespace plankrun::testing
