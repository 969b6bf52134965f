// The in-run shell's drawing through Front_Display and its HORSE natives:
// the yes/no menu's place per status, the blinking pad warning, the menu
// delay, the result table's slide, the high-score table's pulse and digits,
// the HORSE message's zoom and fall, and the HORSE turn's outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/shell/inrun_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kDrawText = 0x4739E0, kSetScale = 0x4734F0, kSetRgb = 0x473580;
constexpr std::uint32_t kHorseMessage = 0x44E630;
// Both are arrays of 32-bit words, one per table row, so the fifth row is found 16 bytes in.
constexpr std::uint32_t kSlideOffsets = 0x561918, kSlideX = 0x561710;

class InRunDisplay : public InRunArena {
 protected:
  // Filters the recorded text calls by their first argument, x, and answers their y values in
  // drawing order. An empty list means that nothing was drawn in that column.
  std::vector<std::uint32_t> drawn_at_x(std::uint32_t x) const {
    std::vector<std::uint32_t> ys;
    for (const auto& args : args_of(engine_call(kDrawText))) {
      if (args.at(0) == x) ys.push_back(args.at(1));
    }
    return ys;
  }
  std::vector<std::uint32_t> scales() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of(engine_call(kSetScale))) out.push_back(args.at(0));
    return out;
  }
};

TEST_F(InRunDisplay, TheYesNoMenuIsPlacedByItsQuestion) {
  // Building the menu anew and zeroing its y word at +16 means the value read back must come from
  // this draw, not from the case before.
  for (auto [status, y] : {std::pair{3u, 135u}, std::pair{5u, 143u}, std::pair{6u, 130u}, std::pair{7u, 130u},
                           std::pair{12u, 130u}, std::pair{17u, 130u}}) {
    SCOPED_TRACE(status);
    yes_no(true);
    put_u32(0x660000 + 16, 0);
    put_u32(kStatus, status);
    draw();
    EXPECT_EQ(u32(0x660000 + 16), y);
  }
}

TEST_F(InRunDisplay, ThePadWarningBlinksWithTheGameTime) {
  put_u32(kStatus, 4);
  // The line shows when time / 10 is odd: hidden for 0 to 9, shown for 10 to 19, hidden again at
  // 20.
  for (auto [time, shown] : {std::pair{0, false}, std::pair{9, false}, std::pair{10, true}, std::pair{19, true},
                             std::pair{20, false}}) {
    SCOPED_TRACE(time);
    forget_calls();
    put_u32(0x56A8D4, static_cast<std::uint32_t>(time));
    draw();
    // Comparing the whole list also demands that the warning is the single text in the centre
    // column.
    EXPECT_EQ(drawn_at_x(256) == std::vector<std::uint32_t>{184}, shown);
    EXPECT_EQ(u32(0x537B3C), 1u);  // the paused picture
  }
}

TEST_F(InRunDisplay, TheEndRunMenuWaitsForTheMenuDelay) {
  put_u32(0x56865C, 256);  // delay 10
  menu_of(0x561C20, 0x640000, {0x52E534});
  put_u32(kStatus, 14);
  // The frame count must exceed the delay, not just reach it: 10 draws nothing, 11 draws the menu.
  // A nonzero leave byte suppresses it even after the delay.
  for (auto [frames, leave, drawn] : {std::tuple{10u, 0u, false}, std::tuple{11u, 0u, true},
                                      std::tuple{11u, 1u, false}}) {
    SCOPED_TRACE(frames * 10 + leave);
    forget_calls();
    put_u32(kFrames, frames);
    put_u8(0x561BF0, leave);
    draw();
    EXPECT_EQ(!drawn_at_x(256).empty(), drawn);
  }
}

TEST_F(InRunDisplay, TheMusicMenusLinesShowTheLevelsAndTheTrackPlaying) {
  put_text(0x52A56C, "%s %d");
  put_text(0x52C6BC, "%s OFF");
  // The low byte of the word's address times 16 keeps the texts apart: 0xCC gives 0x701CC0 and
  // 0xD0 gives 0x701D00, 64 bytes further.
  for (auto [word, text] : {std::pair{0x52E5CCu, "SOUND"}, std::pair{0x52E5D0u, "MUSIC"}, std::pair{0x52E5D4u, "TRACK"}}) {
    put_text(0x701000 + (word & 0xFF) * 0x10, text);
    put_u32(word, 0x701000 + (word & 0xFF) * 0x10);
  }
  put_u32(0x5618C4, 7);
  put_u32(0x561994, 10);
  put_u32(kStatus, 47);
  struct Case {
    std::int32_t track;
    std::uint32_t option;
    bool custom_music;
    const char* line;
  };
  // A number appears only if the track is positive, the option word is nonzero and custom music is
  // off. The other four rows break one of these conditions at a time.
  for (const Case& c : {Case{4, 1, false, "TRACK 4"}, Case{0, 1, false, "TRACK OFF"}, Case{-1, 1, false, "TRACK OFF"},
                        Case{4, 0, false, "TRACK OFF"}, Case{4, 1, true, "TRACK OFF"}}) {
    SCOPED_TRACE(c.line + std::to_string(c.track) + std::to_string(c.option) + std::to_string(c.custom_music));
    // The track comes from an engine call, not from memory. Minus one travels as 0xFFFFFFFF and
    // must be read as signed to count as no track.
    a.host.answers[engine_call(0x4AC010)] = static_cast<std::uint32_t>(c.track);
    put_u32(0x56A2EC, c.option);
    // Host options are global state; the arena's destructor resets them, so the last case does not
    // reach later tests.
    runtime::host_options().custom_music_active = c.custom_music;
    draw();
    EXPECT_EQ(text_at(0x5616C0), "SOUND 7");
    EXPECT_EQ(text_at(0x56175C), "MUSIC 10");
    EXPECT_EQ(text_at(0x561734), c.line);
  }
}

TEST_F(InRunDisplay, TheTimeLimitTitleIsDrawnBeforeTheMenuDelayAndTheMenuAfterIt) {
  put_text(0x702000, "TIME LIMIT");
  put_u32(0x52E4A8, 0x702000);
  menu_of(0x561C38, 0x640000, {0x52E500, 0x52E504});
  put_u32(0x56865C, 256);  // delay 10
  put_u32(kStatus, 51);
  for (auto [frames, menu_drawn] : {std::pair{10u, false}, std::pair{11u, true}}) {
    SCOPED_TRACE(frames);
    forget_calls();
    put_u32(kFrames, frames);
    draw();
    const auto texts = texts_of(engine_call(kDrawText));
    // The title is expected exactly once on both sides of the delay, while the menu is recognised
    // by the text of its second entry, which text_word derives from the word's address.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "TIME LIMIT"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "T" + std::to_string(0x52E504)), menu_drawn ? 1 : 0);
    const auto scale = scales();
    EXPECT_NE(std::find(scale.begin(), scale.end(), 384u), scale.end());
  }
}

TEST_F(InRunDisplay, TheVersusVerdictPulsesWithTheTicksExceptForARemotePlayer) {
  put_u32(kPlayers, 2);
  put_u32(kStatus, 13);
  put_u32(kGameMode, 8);
  put_u32(kSecondSkater, 0x608000);
  put_u32(0x608000 + 0x2CDC, 4);  // the second player wins
  put_text(0x525898, "%s %d");
  for (std::uint32_t word : {0x52E29Cu, 0x52E2A0u, 0x52EAF4u}) text_word(word);
  // The colour and scale last set before the verdict line of the panel at x.
  auto verdict_style = [&](std::uint32_t x) {
    // Colour and scale are separate calls made before the text call, so the walk keeps the latest
    // of both until it meets the verdict. The y of 64 tells that line from other texts in the same
    // panel.
    std::vector<std::uint32_t> rgb, scale;
    for (const SeenCall& seen : a.host.seen) {
      if (seen.name == engine_call(kSetRgb)) rgb.assign(seen.args.begin(), seen.args.begin() + 3);
      if (seen.name == engine_call(kSetScale)) scale = seen.args;
      if (seen.name == engine_call(kDrawText) && seen.args.at(0) == x && seen.args.at(1) == 64) {
        return std::pair{rgb, scale.at(0)};
      }
    }
    // A missing line is reported without ending the test, and the scale of 0 returned next cannot
    // equal an expected value.
    ADD_FAILURE() << "no verdict line at x " << x;
    return std::pair{rgb, 0u};
  };
  struct Case {
    std::uint32_t tick, m;
  };
  // The pulse m is a triangle wave over 30 ticks: twice the distance to the nearer end. Tick 10
  // gives 20, tick 15 peaks at 30, tick 29 is back to 2. At tick 10 the first panel is therefore
  // {52, 32, 138} at scale 296.
  for (const Case& c : {Case{0, 0}, Case{10, 20}, Case{15, 30}, Case{20, 20}, Case{29, 2}, Case{30, 0}}) {
    SCOPED_TRACE(c.tick);
    forget_calls();
    put_u32(kTick, c.tick);
    draw();
    // The first panel is red, the second blue; the pulse adds m to red and takes it off blue.
    EXPECT_EQ(verdict_style(128), (std::pair{std::vector<std::uint32_t>{32 + c.m, 32, 128 - c.m + 30}, 2 * c.m + 256}));
    EXPECT_EQ(verdict_style(384), (std::pair{std::vector<std::uint32_t>{128 + c.m, 32, 32 - c.m + 30}, 2 * c.m + 256}));
  }
  // The value is nonzero as a word but its low byte is 0, so the pulse must still run: at tick 10,
  // 2 * 20 + 256 = 296.
  a.host.answers[engine_call(0x4DE010)] = 0x100;  // only the low byte counts
  forget_calls();
  put_u32(kTick, 10);
  draw();
  EXPECT_EQ(verdict_style(128).second, 296u);
  // With a nonzero low byte the pulse is gone although the tick is still 10: plain panel colours,
  // without the 30 added to blue, and a fixed scale of 224.
  a.host.answers[engine_call(0x4DE010)] = 1;
  forget_calls();
  draw();
  EXPECT_EQ(verdict_style(128), (std::pair{std::vector<std::uint32_t>{32, 32, 128}, 224u}));
  EXPECT_EQ(verdict_style(384), (std::pair{std::vector<std::uint32_t>{128, 32, 32}, 224u}));
}

TEST_F(InRunDisplay, TheTagResultIsTheTagGamesScoreBoxes) {
  put_u32(kPlayers, 2);
  put_u32(kStatus, 13);
  put_u32(kGameMode, 9);
  put_u32(kSecondSkater, 0x608000);
  draw();
  EXPECT_EQ(args_of(engine_call(0x4B8EF0)).size(), 1u);
  // Same status and players, another mode: the score boxes depend on mode 9. Recorded calls pile
  // up, so they are dropped before the second draw.
  put_u32(kGameMode, 8);
  forget_calls();
  draw();
  EXPECT_TRUE(args_of(engine_call(0x4B8EF0)).empty());
}

TEST_F(InRunDisplay, TheResultTableSlidesToRestFromFrame11) {
  // The slide advances with each draw and keeps its position in guest memory, so it needs a known
  // start before frames are counted.
  call(0x44E3F0);  // the score slide's reset
  put_u32(kStatus, 13);
  std::vector<std::int32_t> offsets, xs, last_offsets, last_xs;
  // One draw is one step. Index f - 1 holds the state after frame f, so index 10 below is frame
  // 11.
  for (int f = 1; f <= 12; ++f) {
    draw();
    offsets.push_back(static_cast<std::int32_t>(u32(kSlideOffsets)));
    xs.push_back(static_cast<std::int32_t>(u32(kSlideX)));
    last_offsets.push_back(static_cast<std::int32_t>(u32(kSlideOffsets + 16)));
    last_xs.push_back(static_cast<std::int32_t>(u32(kSlideX + 16)));
  }
  // The first row moves 30 a frame: -190 + 9 * 30 = 80. The next step would give 110 but stops at
  // 90.
  EXPECT_EQ(offsets[0], -190);
  EXPECT_EQ(offsets[9], 80);
  EXPECT_EQ(offsets[10], 90);
  // While sliding, x is 512 minus the offset: 512 + 190 = 702 and 512 - 80 = 432. At rest it
  // becomes 410, not the 422 that this formula would give.
  EXPECT_EQ(xs[0], 702);
  EXPECT_EQ(xs[9], 432);
  EXPECT_EQ(xs[10], 410);
  // The fifth row reaches 80 at index 5, four frames before the first row, and rests at index 6.
  EXPECT_EQ(last_offsets[5], 80);
  EXPECT_EQ(last_offsets[6], 90);
  EXPECT_EQ(last_xs[6], 410);
}

TEST_F(InRunDisplay, TheEditedInitialPulsesAndTheScoreIsDrawnDigitByDigit) {
  // The pulse word is put back to 16 for both ranks because a draw lowers it to 8. With the same
  // pulse, the scale still differs by rank: 346 for rank 0 and 304 for rank 7.
  for (auto [rank, scale] : {std::pair{0u, 346u}, std::pair{7u, 304u}}) {
    SCOPED_TRACE(rank);
    forget_calls();
    put_u32(0x52BF34, rank);
    put_u32(0x561BF4, 0);
    put_u32(0x56BB3C, 16);
    put_u32(kStatus, 46);
    draw();
    EXPECT_EQ(u32(0x56BB3C), 8u);
    bool found = false;
    for (std::uint32_t s : scales()) found = found || s == scale;
    EXPECT_TRUE(found);
  }
  // Entry 0's score 1234567: seven digits, the last at the x word + 12.
  call(0x44E3F0);
  put_u32(0x569EBC + 4, 1234567);
  put_u32(0x52BF34, 0xFFFFFFFF);
  forget_calls();
  draw();
  const auto x = u32(kSlideX);
  std::vector<std::uint32_t> digit_xs;
  std::string digits;
  for (const SeenCall& seen : a.host.seen) {
    // Single digits at y 59 belong to this score; the length and range checks leave out names and
    // other texts on the same line.
    if (seen.name != engine_call(kDrawText) || seen.args.at(1) != 59 || seen.text.size() != 1) continue;
    if (seen.text[0] < '0' || seen.text[0] > '9') continue;
    digit_xs.push_back(seen.args.at(0));
    digits += seen.text;
  }
  // The units are drawn first and later digits go left by 18, so 1234567 is recorded reversed and
  // the seventh digit lies 6 * 18 = 108 before the first.
  EXPECT_EQ(digits, "7654321");
  // A hard assertion, because front and back of an empty list would be undefined.
  ASSERT_EQ(digit_xs.size(), 7u);
  EXPECT_EQ(digit_xs.front(), x + 12);
  EXPECT_EQ(digit_xs.back(), x + 12 - 108);
}

TEST_F(InRunDisplay, TheHorseMessageZoomsInAndThenFalls) {
  constexpr std::uint32_t kCounter = 0x561B2C, kTop = 0x690000, kBottom = 0x690100;
  put_text(kTop, "top");
  put_text(kBottom, "bottom");
  struct Case {
    std::int32_t counter;
    std::uint32_t falling, done, played;
    std::int32_t after;
    WordLists scales;
    std::vector<std::uint32_t> sounds;
    bool red;
  };
  // The counter grows by 32 up to 512, and the two lines take it as their scale, capped at 384 and
  // 512. From 480 it reaches 512, giving 384 and 512, and the sound plays; from 0 both lines get
  // 32. A message already marked as played stays silent, and one that is done draws nothing.
  for (const Case& c : {Case{480, 0, 0, 0, 512, {{384}, {512}}, {386}, true},
                        Case{0, 0, 0, 0, 32, {{32}, {32}}, {}, false},
                        Case{512, 0, 0, 1, 512, {{384}, {512}}, {}, true},
                        Case{512, 1, 1, 0, 512, {}, {}, false}}) {
    SCOPED_TRACE(c.counter);
    forget_calls();
    put_u32(kCounter, static_cast<std::uint32_t>(c.counter));
    put_u32(0x561BE8, c.falling);
    put_u8(0x561BE4, c.done);
    put_u32(0x561730, c.played);
    // The last argument is the sound id, which is why 386 turns up in the first case's sounds.
    call(kHorseMessage, kTop, kBottom, kCounter, 386);
    EXPECT_EQ(static_cast<std::int32_t>(u32(kCounter)), c.after);
    EXPECT_EQ(args_of(engine_call(kSetScale)), c.scales);
    EXPECT_EQ(sound_ids(), c.sounds);
    EXPECT_EQ(!args_of(engine_call(kSetRgb)).empty(), c.red);
  }
  // Falling: the hold word until the effect finishes, then the done byte.
  put_u32(0x561BE8, 1);
  put_u8(0x561BE4, 0);
  put_u32(0x568650, 0);
  forget_calls();
  // The effect has not reported its end yet, so the hold word becomes 45 and the done byte stays
  // clear. The bottom text is passed to the effect before the top one.
  call(kHorseMessage, kTop, kBottom, kCounter, 386);
  EXPECT_EQ(u32(0x568650), 45u);
  EXPECT_EQ(texts_of(engine_call(0x44A070)), (std::vector<std::string>{"bottom", "top"}));
  put_u32(0x568650, 0);
  // Once the effect answers 1, the done byte is set and the hold word is not written again;
  // zeroing it just before makes that visible.
  a.host.answers[engine_call(0x4B9DE0)] = 1;
  call(kHorseMessage, kTop, kBottom, kCounter, 386);
  EXPECT_EQ(u8(0x561BE4), 1u);
  EXPECT_EQ(u32(0x568650), 0u);
}

TEST_F(InRunDisplay, TheHorseWordEntryOpensWithItsDelayAndFreezesTheRun) {
  std::uint32_t next = 0x6A0000;
  // The arena's fixed operator_new answer would put all blocks at one address. The hook hands out
  // successive ones instead, rounded up to 16 bytes: the first, of 884 bytes, takes 896, so the
  // next starts at 0x6A0380.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name != "operator_new") return;
    a.host.answers["operator_new"] = next;
    next += (seen.args.at(0) + 15) & ~15u;
  };
  put_u32(0x527D54, 240);
  text_word(0x52E4FC);
  put_text(0x56A478, "SKATE");
  call(0x44E7E0);
  EXPECT_EQ(u32(kStatus), 43u);
  // The first allocation is the word entry itself, so its address is that of the first block and
  // its size is the 884 checked below.
  EXPECT_EQ(u32(0x561BF8), 0x6A0000u);
  EXPECT_EQ(u32(0x6A0000 + 172), 30u);
  EXPECT_EQ(u32(kGamePaused), 1u);
  EXPECT_EQ(args_of("operator_new").front(), (std::vector<std::uint32_t>{884}));
  ASSERT_FALSE(assertions().empty());
  EXPECT_EQ(assertions().back(), 0x52C754u);  // the shared step finds no yes/no menu
  // Neither of these two assertions may fire on the first opening; the second opening, made with
  // the entry still held, must raise both.
  for (std::uint32_t text : assertions()) EXPECT_TRUE(text != 0x52C854 && text != 0x526874);
  // Again: both assertions, and an exhausted heap stops with the routine's name.
  a.host.during = nullptr;
  a.host.answers["operator_new"] = 0;
  forget_calls();
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { shell().print_horse_letters(); }),
            "operator new gave no block for the word entry in Front_PrintHorseLetters");
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52C854, 0x526874}));
}

TEST_F(InRunDisplay, TheTwoPlayerVerdictAndTheVersusTie) {
  put_u32(kPlayers, 2);
  put_u32(kStatus, 13);
  // Both words point to one bare "%d", so a score line is just its number and can be compared
  // directly.
  put_u32(0x52E4F4, 0x52C000);
  put_u32(0x52E4F8, 0x52C000);
  put_text(0x52C000, "%d");
  for (std::uint32_t word : {0x52E4CCu, 0x52E4C8u, 0x52E4E4u, 0x52E4C4u}) text_word(word);
  struct Case {
    std::uint32_t second;  // the second skater word
    std::uint32_t a, b;
    std::uint32_t verdict;
  };
  // The scores at +0x16C decide: 9 to 3 and 3 to 9 give the two winners' texts, 5 to 5 the tie.
  // With no second skater the result is also a tie, here at zero.
  for (const Case& c : {Case{0x608000, 9, 3, 0x52E4CC}, Case{0x608000, 3, 9, 0x52E4C8},
                        Case{0x608000, 5, 5, 0x52E4E4}, Case{0, 0, 0, 0x52E4E4}}) {
    SCOPED_TRACE(c.a * 10 + c.b);
    forget_calls();
    put_u32(kSecondSkater, c.second);
    put_u32(kSkater + 0x16C, c.a);
    put_u32(0x608000 + 0x16C, c.b);
    draw();
    const auto texts = texts_of(engine_call(kDrawText));
    // The index below counts back three from the end; with fewer texts the unsigned subtraction
    // would wrap.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 3], std::to_string(c.a));
    EXPECT_EQ(texts.back(), "T" + std::to_string(c.verdict));
  }
  // Versus with equal scores: the tie line and neither panel has a winner's or loser's line.
  put_u32(kGameMode, 8);
  // Versus reads another score, at +0x2CDC, which neither skater has been given so far, so the two
  // are equal.
  put_u32(kSecondSkater, 0x608000);
  for (std::uint32_t word : {0x52E29Cu, 0x52E2A0u}) text_word(word);
  forget_calls();
  draw();
  const auto texts = texts_of(engine_call(kDrawText));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "T" + std::to_string(0x52E4C4)), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "T" + std::to_string(0x52E29C)), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "T" + std::to_string(0x52E2A0)), 0);
  // A higher versus score for the second player: one winner's and one loser's line.
  put_u32(0x608000 + 0x2CDC, 4);
  forget_calls();
  draw();
  const auto decided = texts_of(engine_call(kDrawText));
  EXPECT_EQ(std::count(decided.begin(), decided.end(), "T" + std::to_string(0x52E29C)), 1);
  EXPECT_EQ(std::count(decided.begin(), decided.end(), "T" + std::to_string(0x52E2A0)), 1);
}

class HorseOutcome : public InRunDisplay {
 protected:
  // Puts up a finished two-player HORSE game, mode 7 in the result status, so that a single
  // display call works out the outcome of the turn that the test describes.
  HorseOutcome() {
    for (std::uint32_t word : {0x52E4D8u, 0x52E4DCu, 0x52E5DCu}) text_word(word);
    for (std::uint32_t word : {0x52E4E8u, 0x52E4ECu, 0x52E4F0u}) put_u32(word, 0x52C000), put_text(0x52C000, "%d");
    put_u32(kPlayers, 2);
    put_u32(kGameMode, 7);
    put_u32(kStatus, 13);
  }
  // A turn: the set flag, the target, the player, the letters and the score.
  void turn(std::uint32_t set, std::uint32_t target, std::uint32_t player, std::uint32_t letters,
            std::uint32_t score) {
    put_u32(0x568680, set);
    put_u32(0x568660, target);
    put_u32(0x56A854, player);
    put_u32(0x568A60 + 4 * player, letters);
    // The score goes to the first skater whichever player's turn it is.
    put_u32(kSkater + 0x2A8, score);
    // Twice: the outcome is recomputed alike every frame, from a target the
    // setting turn has already written.
    for (int frame = 0; frame < 2; ++frame) {
      // Dropping the first frame's calls means that top_text reads the second, repeated frame.
      forget_calls();
      call(0x44CA60);
    }
  }
  // The upper message line is the text at y 152. The answer is empty if none was drawn, which
  // cannot match an expected text.
  std::string top_text() const {
    for (const auto& call : a.host.seen) {
      if (call.name == engine_call(kDrawText) && call.args.at(1) == 152) return call.text;
    }
    return {};
  }
};

TEST_F(HorseOutcome, TheTurnsOutcomeAndTheNextTurnsWords) {
  struct Case {
    std::uint32_t set, target, player, score;
    std::uint32_t next_set, next_target, next_player, next_letters;
  };
  // Five is the number of letters that completes the word. The cases start from 2 letters, so even
  // the miss, which makes 3, does not finish it.
  put_u32(0x56A474, 5);
  put_text(0x56A478, "HORSE");
  put_u32(0x56E208, 3);
  for (const Case& c : {Case{0, 0, 0, 0, 0, 0, 1, 2},         // nothing set: the turn passes
                        Case{0, 0, 1, 700, 1, 700, 0, 2},     // a score is set
                        Case{1, 500, 0, 500, 1, 500, 1, 2},   // matched
                        Case{1, 500, 0, 900, 1, 900, 1, 2},   // beaten: the other must match more
                        Case{1, 500, 1, 100, 0, 500, 0, 3}}) {  // missed: a letter
    SCOPED_TRACE(c.score);
    turn(c.set, c.target, c.player, 2, c.score);
    // The outcome goes to separate copies and the turn's own words stay as set, except the target.
    // A score of 100 against 500 clears the set flag, keeps the target and hands over to player 0.
    EXPECT_EQ(u32(0x561998), c.next_set);
    EXPECT_EQ(u32(0x561758), c.next_target);
    EXPECT_EQ(u32(0x561774), c.next_player);
    // The letter copy is indexed by the player whose turn it was, not by the next one.
    EXPECT_EQ(u32(0x56174C + 4 * c.player), c.next_letters);
    EXPECT_EQ(u32(0x568A60 + 4 * c.player), 2u);  // the state itself keeps its letters
  }
}

TEST_F(HorseOutcome, TheCompletedWordsArticleAndTheRestartWrap) {
  put_u32(0x56A474, 5);
  put_u32(0x56E208, 3);
  // The choice follows the first letter and its case: capital O takes one text, while H and
  // lowercase o take the other.
  for (auto [word, article] : {std::pair{"HORSE", 0x52E4DCu}, std::pair{"OLLIE", 0x52E4D8u},
                               std::pair{"ollie", 0x52E4DCu}}) {
    SCOPED_TRACE(word);
    put_text(0x56A478, word);
    // The draw moves the message counter on, so it is zeroed for each word.
    put_u32(0x561B2C, 0);
    // Four letters and a miss, 100 under 500, make five: the word is complete, and the set copy
    // becomes 2 rather than 0.
    turn(1, 500, 0, 4, 100);
    EXPECT_EQ(u32(0x561998), 2u);
    EXPECT_EQ(u32(0x561774), 0u);  // the player copy stays
    EXPECT_EQ(top_text(), "T" + std::to_string(article));
  }
  // A letter that does not complete the word: the restart index wraps.
  put_text(0x56A478, "HORSE");
  // The index goes up by one and returns to 0 at the count of 3 set above: 1 gives 2, 2 gives 0.
  // An index already past the count, such as 5, also ends at 0.
  for (auto [index, next] : {std::pair{0u, 1u}, std::pair{1u, 2u}, std::pair{2u, 0u}, std::pair{5u, 0u}}) {
    SCOPED_TRACE(index);
    put_u32(0x56867C, index);
    turn(1, 500, 0, 1, 100);
    EXPECT_EQ(u32(0x561938), next);
    // With two of five letters the game goes on, and the word that makes the HORSE message fall is
    // set.
    EXPECT_EQ(u32(0x561BE8), 1u);
  }
}

}  // namespace
}  // namespace plankrun::testing
