// Trick tips by retail address: the show's spacing, option, level and seen
// rules with its two titles, the update's gate, start tip, clocks and
// counter rules (across runs, through the tips' reset), and the sliding
// display with its countdown.

#include <gtest/gtest.h>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kDisplay = 0x4C4420, kUpdate = 0x4C4620, kShow = 0x4C4950, kReset = 0x4C4570;
constexpr std::uint32_t kState = 0x56DB98;
// Tip state is one block of guest memory at kState, and these are offsets into it. kTitle and the
// three words at kLines hold pointers to text, and a title of 0 means that no tip is on screen.
constexpr std::uint32_t kTipClock = kState + 0x58, kSpacedAt = kState + 0x5C, kIdle = kState + 0x60,
                        kTitle = kState + 0x90, kLines = kState + 0x94, kCountdown = kState + 0xA0,
                        kRule = kState + 0xD8, kHold = kState + 0x10C;
constexpr std::uint32_t kRecords = 0x518B98, kTitles = 0x52E290, kOption = 0x56A46C, kRemembered = 0x56A40C,
                        kSeen = 0x56A414, kLevelMasks = 0x53C288, kLevel = 0x56A898, kGameMode = 0x533F38,
                        kHighestLevel = 0x55FD78, kPaused = 0x561990, kSkaterList = 0x56A960;
// Counter k is the 32-bit word at kCounters + 4 * k inside the skater, and the rule counter
// matching it is the word at kRule + 4 * k.
constexpr std::uint32_t kSkater = 0x380000, kCounters = kSkater + 0x302C;
constexpr std::uint32_t kFirstTitle = 0x5A0000, kSecondTitle = 0x5A0100;

// Routing show and reset lets the update's calls by address run the real natives, so a test can
// check both which tip was asked for, through the recorded calls, and what came of it, through
// guest memory. An ask is not yet a tip on screen: show may still refuse it.
class TrickTips : public TriggerArena {
 protected:
  TrickTips() {
    route({kShow, kReset});
    runtime::framepacing::pacing() = runtime::framepacing::PacingRecord();
    for (std::uint32_t n = 0; n < 22; ++n) {
      put_u32(kRecords + 20 * n, 1);  // offered by the rules only
      for (std::uint32_t i = 0; i < 3; ++i) put_u32(kRecords + 20 * n + 8 + 4 * i, 0x5B0000 + 0x100 * n + i);
    }
    put_u32(kTitles, kFirstTitle);
    put_u32(kTitles + 4, kSecondTitle);
    put_u32(kOption, 1);
    put_u32(kLevel, 2);
    put_u32(kGameMode, 1);
    put_u32(kSkaterList, kSkater);
    const char name[] = "tips";
    for (std::uint32_t i = 0; i < sizeof name; ++i) a.put<char>(0x541954 + i, name[i]);
  }
  // The pacing record is shared by the whole process, so fine steps switched on by one test would
  // otherwise change the clocks of the next.
  ~TrickTips() override { runtime::framepacing::pacing() = runtime::framepacing::PacingRecord(); }

  void show(std::int32_t n) { method(kShow, kState, static_cast<std::uint32_t>(n)); }
  std::vector<std::uint32_t> shown() const {
    std::vector<std::uint32_t> tips;
    // Argument 0 is the tip state and argument 1 the tip number, so an ask for tip -1 appears as
    // 0xFFFFFFFF.
    for (const auto& args : args_of(engine_call(kShow))) tips.push_back(args.at(1));
    return tips;
  }
  // `frames` updates past the start tip, counter k rising in each.
  void rise(std::uint32_t k, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The counter goes up before the update, so each update sees it exactly one higher than the
      // last one did. It is left at its new value, and a later rise goes on from there.
      put_u32(kCounters + 4 * k, u32(kCounters + 4 * k) + 1);
      call(kUpdate);
    }
  }
};

TEST_F(TrickTips, RowsAnswerAtTheirAddresses) {
  expect_native_rows({{kDisplay, "TrickTips_Display", 0, 0},
                      {kUpdate, "TrickTips_Update", 0, 0},
                      {kShow, "TrickTips_Show", 2, 1}});
}

TEST_F(TrickTips, ATipPassesTheSpacingOnceSixHundredTicksAfterTheLastAndRefusalsStillMoveIt) {
  struct Step {
    std::uint32_t clock;
    std::int32_t tip;
    std::uint32_t option;
    std::uint32_t title, spaced_at;
  };
  // Spacing is measured from the last ask that passed it: 600 - 0 passes, 1000 - 600 = 400 does
  // not, 1200 - 600 passes again. Clock 0 passes without any distance. A spacing refusal leaves
  // the stored time alone, while a refusal by the option or the seen rule moves it.
  const std::vector<Step> steps{
      {0, 4, 1, kFirstTitle, 0},   // the start tip: clock 0
      {500, 5, 1, 0, 0},           // too soon
      {600, 6, 0, 0, 600},         // the option is off: refused, yet the spacing moves
      {1000, 6, 1, 0, 600},        // too soon after the refused one
      {1200, 6, 1, kFirstTitle, 1200},
      {1800, 6, 1, kSecondTitle, 1800},
      {2400, 6, 1, 0, 2400},       // the third ask shows nothing
  };
  for (const Step& s : steps) {
    // Clearing the title makes the check below show what this step did, not what an earlier step
    // left.
    put_u32(kTitle, 0);
    put_u32(kTipClock, s.clock);
    put_u32(kOption, s.option);
    show(s.tip);
    EXPECT_EQ(u32(kTitle), s.title) << "clock " << s.clock;
    EXPECT_EQ(u32(kSpacedAt), s.spaced_at) << "clock " << s.clock;
  }
  EXPECT_EQ(u32(kLines + 4), 0x5B0601u);
  EXPECT_EQ(u32(kCountdown), 200u);
  // Tip 5 failed the spacing and left no bit. Tip 6 got its bit at clock 1200 and not at 600, or
  // its first showing would have used the second title.
  EXPECT_EQ(u32(kRemembered), (1u << 4) | (1u << 6));
  // The second bank marks a tip shown under both titles. Tip 4 was shown once, so it has a bit in
  // the first bank alone.
  EXPECT_EQ(u32(kSeen), 1u << 6);
  EXPECT_EQ(u32(0x568638), 344u);
  EXPECT_EQ(a.get<char>(0x56881C), 't');
}

TEST_F(TrickTips, LevelMasksNegativeAndOutOfTableTipsShowNothing) {
  // Each level has a 428-byte stride to its mask, where bit n bars tip n. The fixture's level is
  // 2, hence the factor.
  put_u32(kLevelMasks + 428 * 2, 1u << 9);
  show(9);
  EXPECT_EQ(u32(kTitle), 0u);
  EXPECT_EQ(u32(kRemembered), 0u) << "masked on the level";
  show(-1);
  EXPECT_EQ(u32(kTitle), 0u);
  // 5000 - 4000 is over 600, so the spacing would let these tips through. The stored time staying
  // at 4000 shows that the range check comes first.
  put_u32(kTipClock, 5000);
  put_u32(kSpacedAt, 4000);
  // The table ends at tip 21. With 32 tips to a word, tip 40 would fall in the second word of the
  // first bank, and tip 70 in the word after it, which is already kSeen.
  for (const std::int32_t n : {22, 40, 70}) {
    forget_calls();
    show(n);
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x541974})) << n;
    EXPECT_EQ(u32(kSpacedAt), 4000u) << n;
    EXPECT_EQ(u32(kRemembered + 4), 0u) << n;
    EXPECT_EQ(u32(kSeen), 0u) << "no bank past the two: " << n;
  }
}

TEST_F(TrickTips, TheUpdateRunsOnlyInTheCareersFirstLevelsOutsideReplays) {
  struct Case {
    const char* what;
    std::uint32_t replay_flag, playing, paused, mode;
    std::int32_t highest;
  };
  // Each case breaks one condition and leaves the others met. Since a refused update writes
  // neither the skater nor the clock, the cases can share one state.
  for (const Case& c : {Case{"replay level", 1, 0, 0, 1, 0}, Case{"playback", 0, 1, 0, 1, 0},
                        Case{"paused", 0, 0, 1, 1, 0}, Case{"not career", 0, 0, 0, 2, 0},
                        Case{"past level 3", 0, 0, 0, 1, 4}}) {
    forget_calls();
    a.host.answers[engine_call(0x419420)] = c.replay_flag;
    a.host.answers[engine_call(0x4CDE70)] = c.playing;
    a.put<std::uint8_t>(kPaused, static_cast<std::uint8_t>(c.paused));
    put_u32(kGameMode, c.mode);
    put_u32(kHighestLevel, static_cast<std::uint32_t>(c.highest));
    call(kUpdate);
    EXPECT_EQ(u32(kState + 0x64), 0u) << c.what;
    EXPECT_EQ(u32(kTipClock), 0u) << c.what;
  }
}

TEST_F(TrickTips, TheFirstUpdateOffersTheFirstAutomaticTipNotYetAskedFor) {
  // Tips 1 and 3 become automatic, and tip 1 is already remembered, so the search must pass over
  // it and end at 3.
  put_u32(kRecords + 20 * 1, 0);
  put_u32(kRecords + 20 * 3, 0);
  put_u32(kRemembered, 1u << 1);
  call(kUpdate);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(u32(kTitle), kFirstTitle);
  // The update keeps the head of the skater list as the skater whose counters it watches.
  EXPECT_EQ(u32(kState + 0x64), kSkater);
  EXPECT_EQ(u32(kTipClock), 1u);

  // Fine steps: the clocks advance by the frame's ticks once running.
  runtime::framepacing::pacing().fine_steps = true;
  // With fine steps on, this word gives the ticks of the frame: 1 + 2 = 3.
  put_u32(0x56A940, 2);
  call(kUpdate);
  EXPECT_EQ(u32(kTipClock), 3u);
  EXPECT_EQ(u32(kIdle), 3u);

  forget_calls();
  // A clock of 0 is what marks the start, so putting it back makes the update look for a start tip
  // again.
  put_u32(kTipClock, 0);
  put_u32(kRemembered, 0xFFFFFFFF);
  call(kUpdate);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{0xFFFFFFFF})) << "none left";
}

TEST_F(TrickTips, AButtonHeld151TicksAsksForTip1) {
  call(kUpdate);  // the start tip
  forget_calls();
  a.put<std::uint8_t>(0x56B204, 1);
  // The limit is passed, not reached: 150 held ticks leave the count standing, and the next one
  // asks and sets it back to 0.
  for (int i = 0; i < 150; ++i) call(kUpdate);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(u32(kHold), 150u);
  a.put<std::uint8_t>(0x56B204, 0);
  call(kUpdate);
  EXPECT_EQ(u32(kHold), 0u) << "one frame released restarts the count";
  // A different button byte from the one above feeds the same count.
  a.put<std::uint8_t>(0x56B098, 1);
  for (int i = 0; i < 151; ++i) call(kUpdate);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(u32(kHold), 0u);
}

TEST_F(TrickTips, CounterRulesAskForTheirTips) {
  call(kUpdate);
  forget_calls();
  rise(5, 4);
  EXPECT_TRUE(shown().empty());
  // The fifth rise of counter 5 asks for tip 2 and clears its rule counter, so the next ask needs
  // five more. Counter 3 does the same for tip 5 after three.
  rise(5, 1);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(u32(kRule + 4 * 5), 0u);
  forget_calls();
  rise(3, 3);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{5}));
  forget_calls();
  rise(0, 3);
  rise(1, 3);
  rise(9, 2);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(u32(kRule), 0u);
  EXPECT_EQ(u32(kRule + 4), 0u);
  // Two rises stay stored here, unlike those of counters 0 and 1, which end at 0 without an ask.
  EXPECT_EQ(u32(kRule + 4 * 9), 2u);

  // Counter 4 keeps the idle clock at 0; otherwise it wraps after 600.
  rise(4, 1);
  EXPECT_EQ(u32(kIdle), 0u);
  EXPECT_EQ(u32(kRule + 4 * 4), 1u);
  put_u32(kIdle, 600);
  call(kUpdate);
  EXPECT_EQ(u32(kIdle), 0u);
}

TEST_F(TrickTips, WithoutAWatchedSkaterNoCounterRises) {
  // The counters a skater read at guest 0 would have rise every frame.
  put_u32(kSkaterList, 0);
  call(kUpdate);  // the start tip
  forget_calls();
  // Five frames are enough for counters 3 and 5 to reach their limits of three and five, so an ask
  // would show if address 0 were taken for a skater.
  for (std::uint32_t i = 1; i <= 5; ++i) {
    for (const std::uint32_t k : {3u, 4u, 5u}) put_u32(0x302C + 4 * k, i);
    call(kUpdate);
  }
  EXPECT_TRUE(shown().empty());
  for (const std::uint32_t k : {3u, 4u, 5u}) EXPECT_EQ(u32(kRule + 4 * k), 0u) << k;
}

TEST_F(TrickTips, Counter10AsksForTip3OnlyWhileRuleCounter11IsTwoOrLessAcrossRuns) {
  std::vector<std::uint32_t> asked;
  for (int run = 0; run < 4; ++run) {
    call(kReset);
    // Counter 10 starts each run from 0, while counter 11 keeps its value in the skater and rises
    // by one a run.
    put_u32(kCounters + 4 * 10, 0);
    call(kUpdate);  // the start tip
    forget_calls();
    rise(10, 3);
    asked.push_back(static_cast<std::uint32_t>(shown().size()));
    rise(11, 1);  // one vertical lock a run, counted on from the last run's value
  }
  // Rule counter 11 stands at 0, 1, 2 and 3 when counter 10 makes its third rise, so the fourth
  // run is the one refused.
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{1, 1, 1, 0}));
  EXPECT_EQ(u32(kRule + 4 * 11), 4u);
  // The refused run clears rule counter 10 too, so the rises do not pile up towards a later ask.
  EXPECT_EQ(u32(kRule + 4 * 10), 0u);
}

TEST_F(TrickTips, TheDisplaySlidesTheTipInAndOut) {
  call(kDisplay);
  EXPECT_TRUE(call_names().empty()) << "no tip, nothing drawn";
  struct Case {
    std::int32_t countdown;
    std::uint32_t x;
  };
  // x is a signed 16-bit value moving 40 a tick around its resting place of 20. Above 190 it is 20
  // - 40 * (countdown - 190), so 200 gives -380, seen as 65156. Below 10 it is 20 - 40 * (10 -
  // countdown), so 9 gives -20, seen as 65516.
  for (const Case& c : {Case{200, 65156}, Case{195, 65356}, Case{190, 20}, Case{100, 20}, Case{9, 65516},
                        Case{1, 65196}}) {
    forget_calls();
    put_u32(kTitle, kFirstTitle);
    put_u32(kLines, 0x5B0000);
    // A null line is skipped but keeps its row: the lines sit at 110, 120 and 130, and the third
    // is still drawn at 130.
    put_u32(kLines + 4, 0);
    put_u32(kLines + 8, 0x5B0002);
    put_u32(kCountdown, static_cast<std::uint32_t>(c.countdown));
    a.host.answers[engine_call(0x473500)] = 110;
    call(kDisplay);
    EXPECT_EQ(args_of(engine_call(0x4735B0)),
              (Calls{{c.x, 100, kFirstTitle, 0}, {c.x, 110, 0x5B0000, 0}, {c.x, 130, 0x5B0002, 0}}))
        << c.countdown;
    EXPECT_EQ(args_of(engine_call(0x473580)), (Calls{{128, 128, 0, 0}}));
    EXPECT_EQ(args_of(engine_call(0x4734F0)), (Calls{{220}}));
    EXPECT_EQ(args_of(engine_call(0x4734B0)), (Calls{{1}}));
    // The countdown drops after drawing, so the position comes from the value before the step.
    EXPECT_EQ(a.i32(kCountdown), c.countdown - 1);
  }
  // The last case went from 1 to 0, which clears the title and the lines together.
  EXPECT_EQ(u32(kTitle), 0u) << "cleared at exactly 0";
  EXPECT_EQ(u32(kLines + 8), 0u);

  // A step of two ticks passes 0 by: the tip ends all the same.
  runtime::framepacing::pacing().fine_steps = true;
  put_u32(0x56A940, 2);
  put_u32(kTitle, kFirstTitle);
  put_u32(kCountdown, 1);
  call(kDisplay);
  EXPECT_EQ(a.i32(kCountdown), -1);
  EXPECT_EQ(u32(kTitle), 0u);
}

}  // namespace
}  // namespace plankrun::testing
