// The end-of-run result: the one-player table sliding in with the score, the
// level's best score and a third value, then the run's summary; or, with two
// players, the tag score boxes, the versus panels with a winner and a loser,
// the HORSE outcome, or two score lines and a verdict.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/inrun_words.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_half;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_global_word;
using core::views::word_at;
using namespace inrun;

namespace retail {
constexpr std::uint32_t kBannerStyle = 0x4DC0C0;    // NetMenu_BannerStyle
constexpr std::uint32_t kTagScoreBoxes = 0x4B8EF0;  // Tag_DrawScoreBoxes
constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;  // NetGame_IsRemotePlayer
}  // namespace retail

constexpr std::uint32_t kSkaterList = 0x56A960;
// Two rows of five 32-bit positions. Labels move up to 90 and values move down to 410, by 30 a
// call.
constexpr std::uint32_t kSlideOffsets = 0x561918, kSlideX = 0x561710, kSlideStep = 30;
constexpr std::int32_t kOffsetRest = 90, kXRest = 410;
// A level's best score is the first word of its 64-byte table; a custom park has one table of its
// own.
constexpr std::uint32_t kParkBest = 0x56A200, kLevelBest = 0x569EC0, kTableSize = 64;
constexpr std::uint32_t kScoreText = 0x561B30, kBestText = 0x5616FC, kThirdText = 0x5619CC;
// The best text ends at 0x5616FC + 20 = 0x561710, exactly where kSlideX begins, so a longer text
// would overwrite the sliding positions.
constexpr std::uint32_t kShortTextSize = 20;
constexpr std::uint32_t kSummaryText = 0x5619A4, kSummarySize = 40;  // up to the third value text
constexpr std::uint32_t kThirdFormat = 0x52C73C;
constexpr std::uint32_t kScoresShown = 0x568618;

// Gameplay skater record words.
constexpr std::uint32_t kScore = 0x16C, kThird = 0x172, kFirstCount = 0x176, kSecondCount = 0x178;
// Three texts 100 bytes apart inside the skater record, drawn straight from there.
constexpr std::uint32_t kRecordTexts[] = {0x17C, 0x1E0, 0x244};
constexpr std::uint32_t kPlayerNumber = 0x2CC4, kVersusScore = 0x2CDC, kVersusCount = 0x2CE0;

// The versus records per player: wins, losses, streak, best.
constexpr std::uint32_t kVersusFirst[] = {0x56B7DC, 0x56B79C, 0x56B7B0, 0x56B7A4};
// The second player's words lie 4 bytes above or below the first's, depending on the field, so no
// single offset could replace the two lists.
constexpr std::uint32_t kVersusSecond[] = {0x56B7E0, 0x56B798, 0x56B7B4, 0x56B7A0};

constexpr std::uint32_t kHeaderFormat = 0x525898;
constexpr std::uint32_t kPanelLabels[] = {0x52E490, 0x52E494, 0x52E498, 0x52E49C, 0x52E4A0, 0x52E4A4};
// Rows are 17 apart, with one row left empty after the second: this game's score and count stand
// above the four running tallies.
constexpr std::int32_t kPanelRows[] = {0, 17, 51, 68, 85, 102};

constexpr std::uint32_t kHorseMode = 7, kVersusMode = 8, kTagMode = 9;

std::string decimal(std::int32_t value) { return retail_format("%d", {}, {value}); }

}  // namespace

// Draws one frame and moves the slide by one step, so it has to be called again and again to bring
// the table in. The starting positions must be set beforehand, as nothing here resets them.
void FrontScreens::display_statistics() {
  auto& memory = screen.memory;
  auto word = [&](std::uint32_t address) { return global_word(memory, address); };
  screen.engine(retail::kBannerStyle);
  mess_scale(256);
  set_global_word(memory, kScoresShown, 0);
  const std::uint32_t mode = word(shell::kGameMode);
  const bool one_player = word(shell::kPlayers) == 1;
  mess_rgb(182, 132, 36);
  mess_text(256, 40, str(one_player ? 0x52E574 : mode == kHorseMode ? 0x52E4BC : 0x52E4C0));
  mess_rgb(122, 122, 122);
  mess_scale(256);

  if (one_player) {
    mess_justify(1);
    for (std::uint32_t i = 0; i < 5; ++i) {
      const std::uint32_t at = kSlideOffsets + 4 * i;
      const std::int32_t moved = global_int(memory, at) + static_cast<std::int32_t>(kSlideStep);
      // Clamped so the last step lands exactly on the rest position, which the equality test
      // further down needs: 80 + 30 = 110 is stored as 90.
      set_global_word(memory, at, static_cast<std::uint32_t>(moved > kOffsetRest ? kOffsetRest : moved));
    }
    auto offset = [&](std::uint32_t i) { return global_int(memory, kSlideOffsets + 4 * i); };
    // Level 3, for example, reads 0x569EC0 + 64 * 3 = 0x569F80.
    const std::uint32_t best =
        global_byte(memory, shell::kCustomPark) != 0 ? kParkBest : kLevelBest + kTableSize * word(shell::kLevel);
    mess_text(offset(0), 60, str(0x52E578));
    mess_text(offset(1), 78, str(0x52E57C));
    // The third line uses position 3. Positions 2 and 4 move along with the others but have no
    // line here, and the value column skips them too.
    mess_text(offset(3), 96, str(0x52E584));
    mess_justify(0);
    const std::uint32_t skater = word(kSkaterList);
    mess_justify(2);
    for (std::uint32_t i = 0; i < 5; ++i) {
      const std::uint32_t at = kSlideX + 4 * i;
      const std::int32_t moved = global_int(memory, at) - static_cast<std::int32_t>(kSlideStep);
      // The same clamp in the other direction: 425 - 30 = 395 is stored as 410.
      set_global_word(memory, at, static_cast<std::uint32_t>(moved < kXRest ? kXRest : moved));
    }
    auto x = [&](std::uint32_t i) { return global_int(memory, kSlideX + 4 * i); };
    // mess_text takes the address of a text in guest memory, so the number is written to its
    // buffer before it is drawn. A 32-bit decimal needs at most 11 characters and fits.
    write_fitted(kScoreText, decimal(int_at(memory, skater + kScore)), kShortTextSize);
    mess_text(x(0), 60, kScoreText);
    write_fitted(kBestText, decimal(global_int(memory, best)), kShortTextSize);
    mess_text(x(1), 78, kBestText);
    write_fitted(kThirdText, retail_format(memory.cstring(kThirdFormat, 16), {}, {static_cast<int>(half_at(memory, skater + kThird))}),
                 kShortTextSize);
    mess_text(x(3), 96, kThirdText);
    // The summary waits for the first label to come to rest. Until then each call ends here with
    // just the three table lines drawn.
    if (offset(0) != kOffsetRest) return;
    mess_justify(0);
    const std::uint32_t second_count = word_at(memory, skater + kSecondCount);
    // With a zero second count two fixed lines stand in for the summary, and the first count and
    // the three record texts are not read.
    if (second_count == 0) {
      mess_scale(220);
      mess_text(256, 115, str(0x52E58C));
      mess_scale(256);
      mess_text(256, 140, str(0x52E590));
      return;
    }
    const std::uint32_t first_count = half_at(memory, skater + kFirstCount);
    // A first count of exactly 1 has its own format; 0, 2 and above share the other. Both formats
    // are handed the two counts in the same order.
    const std::string format = memory.cstring(str(first_count == 1 ? 0x52E598 : 0x52E594), 128);
    write_fitted(kSummaryText,
                 retail_format(format, {}, {static_cast<int>(first_count), static_cast<int>(second_count)}),
                 kSummarySize);
    mess_scale(220);
    mess_text(256, 115, kSummaryText);
    mess_scale(188);
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The three lines fall at 138, 152 and 166.
      mess_text(256, 138 + 14 * static_cast<std::int32_t>(i), skater + kRecordTexts[i]);
    }
    return;
  }

  mess_scale(256);
  const std::uint32_t first = word(kFirstSkater), second = word(kSecondSkater);
  const std::int32_t a = int_at(memory, first + kScore);
  // With no second skater record the other score counts as 0.
  const std::int32_t b = second != 0 ? int_at(memory, second + kScore) : 0;
  if (mode == kTagMode) {
    screen.engine(retail::kTagScoreBoxes);
  } else if (mode == kVersusMode) {
    const std::int32_t versus_a = int_at(memory, first + kVersusScore);
    const std::int32_t versus_b = int_at(memory, second + kVersusScore);
    // The flags stay -1 on a tie, which makes print_go_back leave out its verdict line. Otherwise
    // the higher score gets 1 and the other 0.
    std::int32_t flag_a = -1, flag_b = -1;
    if (versus_a == versus_b) {
      mess_text(256, 64, str(0x52E4C4));
    } else {
      flag_a = versus_a > versus_b ? 1 : 0;
      flag_b = 1 - flag_a;
    }
    // The tallies are passed as addresses and read at the moment of the call. Green is 32 for both
    // panels while red and blue trade places, 32 and 128 against 128 and 32.
    auto panel = [&](std::uint32_t player, std::int32_t x, std::uint32_t red, std::uint32_t blue,
                     const std::uint32_t (&versus)[4], std::int32_t flag) {
      print_go_back(player, x, 86, red, 32, blue, word(versus[0]), word(versus[1]), word(versus[2]), word(versus[3]),
                    flag);
    };
    panel(first, 30, 32, 128, kVersusFirst, flag_a);
    panel(second, 286, 128, 32, kVersusSecond, flag_b);
  } else if (mode == kHorseMode) {
    display_horse_game();
  } else {
    // These are the one-player table's buffers used again: kBestText holds the second player's
    // score here, not a best score.
    write_fitted(kScoreText, retail_format(memory.cstring(str(0x52E4F4), 64), {}, {a}), kShortTextSize);
    write_fitted(kBestText, retail_format(memory.cstring(str(0x52E4F8), 64), {}, {b}), kShortTextSize);
    mess_text(256, 75, kScoreText);
    mess_text(256, 99, kBestText);
    mess_text(256, 123, str(a > b ? 0x52E4CC : a < b ? 0x52E4C8 : 0x52E4E4));
  }
}

// Draws one player's panel from the top down: header, verdict, labels, values. Colour, scale and
// justification are shared drawing state, so they are set again wherever the verdict may have
// changed them.
void FrontScreens::print_go_back(std::uint32_t player, std::int32_t x, std::int32_t y, std::uint32_t red,
                                 std::uint32_t green, std::uint32_t blue, std::uint32_t wins, std::uint32_t losses,
                                 std::uint32_t streak, std::uint32_t best, std::int32_t flag) {
  auto& memory = screen.memory;
  // A triangle wave off the tick counter that rises to 30 and falls back over 30 ticks. Tick 10
  // gives l = 20 and m = 20, tick 15 gives the peak of 30, and tick 20 gives l = 40 and m = 20
  // again.
  const std::uint32_t l = (2 * global_word(memory, kTickCounter)) % 60;
  const std::uint32_t m = l <= 30 ? l : 60 - l;
  mess_justify(0);
  // The stored player number starts at 0, so 1 is added for the header.
  const std::string header =
      retail_format(memory.cstring(kHeaderFormat, 16), {memory.cstring(str(0x52EAF4), 64)},
                    {int_at(memory, player + kPlayerNumber) + 1});
  mess_scale(224);
  mess_rgb(red, green, blue);
  mess_line(x + 98, y - 70, header);
  // As unsigned, a flag of -1 becomes 0xFFFFFFFF and fails, so this one test lets through just 0
  // and 1.
  if (static_cast<std::uint32_t>(flag) < 2) {
    // Only the low byte of the answer counts. A remote player's verdict stays steady, while a
    // local one pulses.
    if ((screen.engine_value(retail::kIsRemotePlayer, {player}) & 0xFF) != 0) {
      mess_scale(224);
      mess_rgb(red, green, blue);
    } else {
      // Red grows as blue fades. In the first panel red goes from 32 to 62 while blue goes from
      // 158 to 128. Adding 30 keeps the unsigned blue from dropping below its base value, since m
      // is at most 30.
      mess_rgb(red + m, green, blue - m + 30);
      mess_scale(2 * m + 256);
    }
    mess_text(x + 98, y - 22, str(flag == 1 ? 0x52E29C : 0x52E2A0));
  }
  // Puts back the plain scale and colour, so the pulse does not spread to the table.
  mess_scale(224);
  mess_rgb(red, green, blue);
  mess_justify(1);
  for (std::uint32_t i = 0; i < 6; ++i) mess_text(x + 20, y + kPanelRows[i], str(kPanelLabels[i]));
  mess_justify(2);
  // Must stay in the order of kPanelLabels and kPanelRows. Best comes ahead of wins, losses and
  // streak here, although it is the last tally among the parameters.
  const std::uint32_t values[] = {word_at(memory, player + kVersusScore), word_at(memory, player + kVersusCount),
                                  best, wins, losses, streak};
  for (std::uint32_t i = 0; i < 6; ++i) {
    mess_line(x + 156, y + kPanelRows[i], decimal(static_cast<std::int32_t>(values[i])));
  }
}

}  // namespace plankrun::runtime::frontend
