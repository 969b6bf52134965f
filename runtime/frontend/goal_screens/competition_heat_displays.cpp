// The competition's heat displays, redrawn every frame from the counters in
// the competition object: the intro's start sound, player heading and
// scrolling line; the judges' scores coming up one by one with the dropped
// pair fading before the heat score; and the standings table, revealed row
// by row and re-sorted after every cell.

#include <algorithm>
#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/competition/competition.h"
#include "runtime/frontend/goal_screens/competition_screens.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using namespace competition_screens;
using guest::read_scalar;
using guest::write_scalar;

// Text words: each holds the guest address of a retail text.
constexpr std::uint32_t kStandingsTitle = 0x52E67C, kHeatWord = 0x52E680, kTotalCaption = 0x52E684;
constexpr std::uint32_t kNextPlayerFormat = 0x52E688, kJudgingFormat = 0x52E690, kJudgingSubtitle = 0x52E694;
constexpr std::uint32_t kJudgeLabel = 0x52E698, kPlayerUpFormat = 0x52E69C, kPlayerFormat = 0x52E6A0;
constexpr std::uint32_t kScoreWord = 0x52E6A4;

// Sounds.
constexpr std::uint32_t kStartSfx = 344, kTickSound = 52, kHeatScoreSound = 51;

// The start display.
constexpr std::uint32_t kTimerStep = 5, kTimerWrap = 769, kHeadingTurnsGreen = 601;
// The heading's scale is twice the start timer held between these two bounds: it stays at 50 up to
// timer 25, then grows until it reaches 350 at timer 175.
constexpr std::uint32_t kHeadingScaleMin = 50, kHeadingScaleMax = 350;
constexpr std::int32_t kScreenRight = 512;

// The judging display.
constexpr std::uint32_t kJudges = 5, kJudgeFrames = 15;
// Fading starts at counter 76, after the fifth score has appeared at 61, and a fade of 100 is what
// releases the heat score.
constexpr std::int64_t kFadeFrom = 76, kFullFade = 100;
// Five judges less the highest and the lowest; the heat score divides by this, so those two
// indices must differ.
constexpr std::uint32_t kKeptJudges = 3, kHeatScoreScale = 384;

// The marquee.
constexpr std::uint32_t kRowFrames = 20, kFinishedFrom = 161;
constexpr std::uint32_t kHeaderScale = 120, kTableScale = 200;
constexpr std::int32_t kNameWidth = 200;
// The end grey of a dropped heat, the same 22 that the judges' fade reaches (122 - 100).
constexpr std::uint32_t kDimmest = 22, kDimStep = 4;
// Heats are counted from 0, so this is the third one.
constexpr std::uint32_t kLastHeat = 2;

std::uint8_t byte_of(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return read_scalar<std::uint8_t>(memory, address);
}

// A score in tenths of the unsigned 16-bit field.
std::string tenths(std::uint16_t score) { return retail_format("%d.%d", {}, {score / 10, score % 10}); }

// The heat that counts least of three; on a tie the earlier one.
std::uint32_t lowest_heat(std::uint16_t s0, std::uint16_t s1, std::uint16_t s2) {
  // Strict comparisons settle ties: 500, 400, 400 gives heat 1, and three equal scores give heat
  // 0.
  if (s1 < s0) return s2 < s1 ? 2 : 1;
  return s2 < s0 ? 2 : 0;
}

}  // namespace

// Draws one frame of the intro and moves the start timer on by 5. Without an intro line it returns
// before the timer is touched, so the timer stays where it is and no heading is drawn.
void GoalScreens::comp_start_display(std::uint32_t object) {
  auto& memory = screen.memory;
  std::uint32_t t = read_scalar<std::uint32_t>(memory, object + kStartTimer);
  // The timer can rest at 0 over several calls while there is no intro line, so the sound flag,
  // not the timer, keeps the sound from starting again on each of them.
  if (t == 0 && byte_of(memory, field(object, layout::kHeat)) == 0 && byte_of(memory, object + kStartSound) == 0 &&
      byte_of(memory, layout::kReplayByte) == 0) {
    screen.sfx(kStartSfx);
    write_scalar<std::uint8_t>(memory, object + kStartSound, 1);
  }
  const std::uint32_t line = read_scalar<std::uint32_t>(memory, object + kIntroLine);
  if (line == 0) return;

  if (byte_of(memory, field(object, layout::kHumanCount)) >= 2) {
    mess_colour(kPlain);
    mess_scale(std::min(std::max(2 * t, kHeadingScaleMin), kHeadingScaleMax));
    mess_justify(kJustifyCentre);
    const std::uint32_t current = byte_of(memory, field(object, layout::kCurrent));
    const int n = byte_of(memory, record(object, current) + layout::kPlayerIndex) + 1;
    // Counting from 0 in steps of 5, the first value to pass is 605; the colour and the text
    // change together here, and both fall back after the timer wraps.
    const bool up = t >= kHeadingTurnsGreen;
    if (up) mess_colour(kGreen);
    const std::uint32_t format = read_scalar<std::uint32_t>(memory, up ? kPlayerUpFormat : kPlayerFormat);
    mess_line(kCentreX, 120, retail_format(memory.cstring(format, kTextLimit), {}, {n}));
  }
  mess_colour(kPlain);
  mess_scale(kNormalScale);
  mess_justify(kJustifyLeft);
  // The wrap comes after the heading is drawn, so at 770 the heading still uses the old value
  // while the line starts again at the right edge. The last position before that is 512 - 765 =
  // -253.
  if (t >= kTimerWrap) {
    t = 0;
    write_scalar<std::uint32_t>(memory, object + kStartTimer, 0);
  }
  mess_text(kScreenRight - static_cast<std::int32_t>(t), 200, line);
  write_scalar(memory, object + kStartTimer, t + kTimerStep);
}

// Draws the judging from its counter alone, which it reads but doesn't advance. The only state it
// writes is the byte that remembers whether the heat score is already showing.
void GoalScreens::comp_end_game_display(std::uint32_t object) {
  auto& memory = screen.memory;
  auto text = [&](std::uint32_t word) { return memory.cstring(read_scalar<std::uint32_t>(memory, word), kTextLimit); };
  const std::uint32_t current = byte_of(memory, field(object, layout::kCurrent));
  const int heat = byte_of(memory, field(object, layout::kHeat));

  mess_delete_all();
  mess_scale(kNormalScale);
  mess_justify(kJustifyCentre);
  mess_colour(kHighlight);
  mess_line(kCentreX, 40,
            retail_format(text(kJudgingFormat), {},
                          {byte_of(memory, record(object, current) + layout::kPlayerIndex) + 1, heat + 1}));
  mess_text(kCentreX, 70, read_scalar<std::uint32_t>(memory, kJudgingSubtitle));

  mess_colour(kPlain);
  mess_justify(kJustifyLeft);
  const std::uint32_t e = read_scalar<std::uint32_t>(memory, field(object, layout::kJudgingCounter));
  // The counter is widened to 64 bits so that 4 * e - 300 can't wrap: 76 gives 4, 88 gives 52, and
  // 100 or more gives the full 100.
  const std::int64_t fade = e < kFadeFrom ? 0 : std::min<std::int64_t>(4 * std::int64_t{e} - 300, kFullFade);
  // Grey level of the dropped pair, from 122 before the fade down to 22 at its end.
  const auto dim = static_cast<std::uint32_t>(122 - fade);
  const std::uint32_t highest = byte_of(memory, field(object, layout::kHighestJudge));
  const std::uint32_t lowest = byte_of(memory, field(object, layout::kLowestJudge));
  auto points = [&](std::uint32_t i) {
    return read_scalar<std::int16_t>(memory, field(object, layout::kJudgePoints) + 2 * i);
  };
  for (std::uint32_t i = 0; i < kJudges; ++i) {
    const std::int32_t y = 90 + 20 * static_cast<std::int32_t>(i);
    // Equality makes each tick sound on a single counter value, 1, 16, 31, 46 and 61, the same
    // value at which that judge's score first passes the test below. The label is drawn from the
    // start.
    if (e == kJudgeFrames * i + 1) screen.sfx(kTickSound);
    const std::string label = retail_format("%s %d", {text(kJudgeLabel)}, {static_cast<int>(i) + 1});
    if (i == highest || i == lowest) {
      mess_rgb(dim, dim, dim);
    } else {
      mess_colour(kPlain);
    }
    mess_line(150, y, label);
    if (e > kJudgeFrames * i) mess_line(310, y, score_text(points(i)));
  }

  const std::uint32_t shown = field(object, layout::kHeatScoreShown);
  if (fade < kFullFade) {
    // Clearing the byte whenever the fade is incomplete lets the sound play again for the next
    // judging.
    write_scalar<std::uint8_t>(memory, shown, 0);
  } else {
    // Must be tested before the byte is set at the end of this branch, or the sound would never
    // play.
    if (byte_of(memory, shown) == 0) screen.sfx(kHeatScoreSound);
    mess_justify(kJustifyCentre);
    mess_colour(kHighlight);
    std::int32_t sum = 0;
    for (std::uint32_t i = 0; i < kJudges; ++i) {
      if (i != highest && i != lowest) sum += points(i);
    }
    mess_line(200, 195, retail_format("%s %d %s  -  ", {text(kHeatWord), text(kScoreWord)}, {heat + 1}));
    mess_scale(kHeatScoreScale);
    // Integer division drops the remainder: kept points of 800, 810 and 851 add up to 2461 and
    // give 820.
    mess_line(355, 195, score_text(sum / static_cast<std::int32_t>(kKeptJudges)));
    write_scalar<std::uint8_t>(memory, shown, 1);
  }
  mess_scale(kNormalScale);
  prompt_banner();
}

// Draws the standings for the current counter. It also changes the competition: totals of revealed
// rows are stored and the ranking is sorted as the cells are drawn, so the order of the steps in
// the loop matters.
void GoalScreens::comp_marquee_display(std::uint32_t object) {
  auto& memory = screen.memory;
  auto text = [&](std::uint32_t word) { return memory.cstring(read_scalar<std::uint32_t>(memory, word), kTextLimit); };
  const std::uint32_t n = read_scalar<std::uint32_t>(memory, field(object, layout::kMarqueeCounter));
  const std::uint32_t h = byte_of(memory, field(object, layout::kHeat));
  const std::uint32_t cur = byte_of(memory, field(object, layout::kCurrent));
  const std::uint32_t ranking = field(object, layout::kRanking);
  auto ranked = [&](std::uint32_t k) { return static_cast<std::uint32_t>(byte_of(memory, ranking + k)); };
  auto heat_score = [&](std::uint32_t c, std::uint32_t heat) {
    return read_scalar<std::uint16_t>(memory, record(object, c) + layout::kHeatScores + 2 * heat);
  };
  auto own_colour = [&](std::uint32_t c) { mess_colour(c == cur ? kHighlight : kPlain); };

  mess_delete_all();
  mess_scale(kNormalScale);
  mess_justify(kJustifyCentre);
  mess_colour(kHighlight);
  mess_text(kCentreX, 50, read_scalar<std::uint32_t>(memory, kStandingsTitle));
  mess_justify(kJustifyLeft);
  mess_scale(kHeaderScale);
  mess_text(304, 62, read_scalar<std::uint32_t>(memory, kHeatWord));
  mess_line(232, 70, retail_format("    1        2      3        %s", {text(kTotalCaption)}, {}));

  mess_scale(kTableScale);
  for (std::uint32_t k = 0; k < layout::kParticipantCount; ++k) {
    const std::uint32_t c = ranked(k);
    const auto character = static_cast<std::int32_t>(byte_of(memory, record(object, c) + layout::kCharacter));
    std::string name = memory.cstring(skaters->display_name(character), kTextLimit);
    screen.fonts->ellipsize_text(kMessageFont, name, kNameWidth);
    own_colour(c);
    // Names are drawn before the sorting below, so they follow the order the ranking had when this
    // call began.
    mess_line(30, 80 + 14 * static_cast<std::int32_t>(k), name);
  }

  for (std::uint32_t col = 0; col < 3; ++col) {
    const std::int32_t x = 242 + 50 * static_cast<std::int32_t>(col);
    for (std::uint32_t k = 0; k < layout::kParticipantCount; ++k) {
      const std::int32_t y = 80 + 14 * static_cast<std::int32_t>(k);
      // Row k opens at counter 20 * k + 1: row 0 at 1, row 3 at 61.
      const bool revealed = n > kRowFrames * k;
      if (revealed) {
        // This sits inside the column loop, so the sound is sent once per column, three times on
        // the opening frame.
        if (n == kRowFrames * k + 1) screen.sfx(kTickSound);
        const std::uint32_t c = ranked(k);
        // After the first heat the total is that heat's score alone; later ones combine the three
        // heat scores. It has to be stored before the sort so that the sort sees it.
        const std::uint16_t total =
            h == 0 ? heat_score(c, 0) : two_best_total(heat_score(c, 0), heat_score(c, 1), heat_score(c, 2));
        write_scalar(memory, record(object, c) + layout::kTotal, total);
      }
      // Every cell re-sorts, so a competitor may move rows within a frame.
      competition->sort_ranking();

      std::uint32_t dim = 122;
      if (h == kLastHeat && n >= kRowFrames * k) {
        // In the last heat a row's lowest score darkens over its own 20 frames: row 1 at counter
        // 30 has 122 - 4 * 10 = 82, at 39 it has 46, and from 40 on it stays at 22.
        dim = n < kRowFrames * (k + 1) ? 122 - kDimStep * (n % kRowFrames) : kDimmest;
      }
      // Read again because the sort may have put another competitor in this row; the one whose
      // total was just stored can now be elsewhere.
      const std::uint32_t c = ranked(k);
      if (col == lowest_heat(heat_score(c, 0), heat_score(c, 1), heat_score(c, 2))) {
        mess_rgb(dim, dim, dim);
      } else {
        own_colour(c);
      }
      if (col < h) {
        mess_line(x, y, tenths(heat_score(c, col)));
      } else if (col == h) {
        if (revealed) {
          mess_line(x, y, tenths(heat_score(c, col)));
        } else {
          own_colour(c);
          mess_line(x, y, "-");
        }
        // The total belongs to the row, not to this heat, so it drops any dimming. Drawing it only
        // in the current heat's column gives one total per row.
        own_colour(c);
        const auto total = read_scalar<std::uint16_t>(memory, record(object, c) + layout::kTotal);
        // Before its row opens, a later heat shows the total already stored in the record; in the
        // first heat a dash stands in for it.
        mess_line(422, y, revealed || h != 0 ? tenths(total) : "-");
      } else {
        mess_line(x + 20, y, "-");
      }
    }
  }

  const bool finished = n >= kFinishedFrom;
  // Written on every call, so the flag goes back to 0 when the counter starts over.
  write_scalar<std::uint8_t>(memory, field(object, layout::kMarqueeFinished), finished ? 1 : 0);
  mess_scale(kNormalScale);
  if (!finished) return;

  if (byte_of(memory, layout::kReplayByte) != 0) {
    const std::uint32_t r = byte_of(memory, record(object, cur) + layout::kPlayerIndex);
    const std::uint32_t m = byte_of(memory, field(object, layout::kHumanCount));
    // No next player is announced once the last human player has finished the last heat.
    if (!(h >= kLastHeat && r + 1 >= m)) {
      const auto next = static_cast<std::uint8_t>(r + 2);
      // The index counts from 0 and the shown number from 1, hence + 2 for the following player.
      // With two players, index 0 gives 2, and index 1 gives 3, which is past the count and
      // returns to 1.
      const int v = next <= m ? next : 1;
      mess_justify(kJustifyCentre);
      mess_colour(kHighlight);
      mess_line(kCentreX, 198, retail_format(text(kNextPlayerFormat), {}, {v}));
    }
  }
  prompt_banner();
}

}  // namespace plankrun::runtime::frontend
