// The competition's result displays: the standings completed and placed, the
// podium heading with the medal won or the player's place below the podium,
// the prize of the medal tiers newly reached counting up and paid once, and
// the final ceremony with the character's medals.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/career/career.h"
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
constexpr std::uint32_t kPlaceHeadings = 0x52E660;  // first, second, third place
constexpr std::uint32_t kOffPodiumHeading = 0x52E66C;
constexpr std::uint32_t kPodiumLabels = 0x52E670;   // three
constexpr std::uint32_t kPrizeCaption = 0x52E68C;
constexpr std::uint32_t kAllGoldsTexts[] = {0x52E63C, 0x52E640, 0x52E644, 0x52E648, 0x52E64C};
// Screen rows, matched by index with the texts above, so both arrays must keep the same length.
constexpr std::int32_t kAllGoldsRows[] = {40, 60, 80, 180, 200};
constexpr std::uint32_t kCeremonyTexts[] = {0x52E650, 0x52E654, 0x52E658, 0x52E65C};
constexpr std::int32_t kCeremonyRows[] = {40, 60, 80, 180};
constexpr std::uint32_t kLiftedTexts[] = {0x52E2EC, 0x52E2F0, 0x52E2F4};
constexpr std::int32_t kLiftedRows[] = {155, 175, 195};
// Assertion texts of an empty medal slot, slots +264, +268, +272.
constexpr std::uint32_t kEmptySlot[] = {0x525840, 0x525834, 0x525828};
constexpr std::uint32_t kPrizeBelowOne = 0x5258B4;

// Guest words.
constexpr std::uint32_t kMedalsRegion = 0x56DCAD, kRegionMissing = 255;
constexpr std::uint32_t kCompetitionMasks = 0x55FE1C, kMaskWords = 3;
constexpr std::uint32_t kCeremonyWord = 0x561B74;
constexpr std::uint32_t kCeremonyLevel = 7;
constexpr std::uint32_t kCareerRecords = 0x568A6C;
constexpr std::uint32_t kCareerCash = 4, kSpendingCash = 8;
constexpr std::uint32_t kLevelPrizes = 0x14;  // gold, silver and bronze prizes, u32 each
constexpr std::uint32_t kMedalAwarded = 0x31E8;
constexpr std::uint32_t kCareerMode = 1;

// Sounds.
constexpr std::uint32_t kCheerSound = 222, kMedalSound = 48, kOffPodiumSound = 47, kTickSound = 52;

// The results display.
constexpr std::uint32_t kPodiumPlaces = 3;
constexpr std::uint32_t kPodiumScale = 160, kPlaceScale = 384;
constexpr std::int32_t kPlaceNameWidth = 480;
constexpr std::uint32_t kLiftFrom = 181;
constexpr std::int32_t kLift = 0x5000;

// Medal objects.
constexpr std::uint32_t kMedalUpdateSlot = 3;
constexpr std::uint32_t kMedalY = 0x0C, kMedalRates = 0xEA, kMedalBase = 0xE0, kMedalAge = 0xFC;
// Consecutive on purpose of the arithmetic in comp_results_display, where kGold plus a place of 0,
// 1 or 2 gives the medal kind.
constexpr std::int32_t kGold = 10, kSilver = 11, kBronze = 12;
constexpr std::int32_t kSlotX[] = {-30, 0, 30};

// The prize figure: six columns from hundred thousands to units.
struct Column {
  std::uint32_t from;  // the frame its digit comes up
  std::int32_t x;
  std::int32_t threshold;  // drawn only for a prize above it
};
// Ordered from left to right, with the count falling by 20 per column, so the units settle first
// at 20 and the hundred thousands last at 120. The threshold of -1 marks the units, which are
// drawn for any prize.
constexpr Column kColumns[] = {{120, 196, 99999}, {100, 216, 9999}, {80, 236, 999},
                               {60, 276, 99},     {40, 296, 9},     {20, 316, -1}};
constexpr std::uint32_t kDigitFrames = 20, kLastTick = 129, kPopFrames = 5;
// Keeps the colour in a byte: 122 plus a remainder of at most 133 reaches 255 and no more.
constexpr std::uint32_t kColourCycle = 134;

// The character of the first player's skater, whose career the medals and
// prizes go to.
std::uint32_t player_character(const flat_memory::RetailMemory& memory) {
  const std::uint32_t skater = read_scalar<std::uint32_t>(memory, layout::kPlayerOne);
  return read_scalar<std::uint32_t>(memory, skater + layout::kSkaterCharacter);
}

// The medals held on a level: bit 0 gold, bit 1 silver, bit 2 bronze.
std::uint32_t medals_held(const flat_memory::RetailMemory& memory, std::uint32_t character, std::uint32_t level) {
  const auto goal_word = read_scalar<std::uint16_t>(
      memory, layout::kCareerGoalWords + layout::kCareerRecordSize * character + 2 * level);
  // The shift binds tighter than the mask, so the three medal bits are moved down first and then
  // cut out. A result of 5 means gold and bronze are held but not silver.
  return goal_word >> layout::kGoldBit & 7u;
}

}  // namespace

// Called repeatedly while the results are shown, so the one-time steps are guarded by stored
// state: the heat byte for the scoring, the sound byte for the sounds and the medal slot for the
// award. The standings are settled first because the heading, the medal kind and the prize all
// follow from the place.
void GoalScreens::comp_results_display(std::uint32_t object) {
  auto& memory = screen.memory;
  auto byte_at = [&](std::uint32_t address) { return read_scalar<std::uint8_t>(memory, address); };
  auto text_of = [&](std::uint32_t word) { return read_scalar<std::uint32_t>(memory, word); };
  auto name_of = [&](std::uint32_t c) {
    const auto character = static_cast<std::int32_t>(byte_at(record(object, c) + layout::kCharacter));
    return memory.cstring(skaters->display_name(character), kTextLimit);
  };
  mess_delete_all();

  // A competition left early has its remaining heats scored for everyone.
  const std::uint32_t heat = field(object, layout::kHeat);
  // Entered with heat 1, this scores heats 1 and 2 and leaves the byte at 3. Later calls then skip
  // the loop, so no participant is scored again.
  while (byte_at(heat) <= 2) {
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(layout::kParticipantCount); ++c) competition->ai_score(c);
    write_scalar(memory, heat, static_cast<std::uint8_t>(byte_at(heat) + 1));
    for (std::uint32_t c = 0; c < layout::kParticipantCount; ++c) {
      const std::uint32_t scores = record(object, c) + layout::kHeatScores;
      // Totals are computed afresh from the three stored 16-bit scores after each heat, and the
      // sort below must wait for them.
      write_scalar(memory, record(object, c) + layout::kTotal,
                   two_best_total(read_scalar<std::uint16_t>(memory, scores), read_scalar<std::uint16_t>(memory, scores + 2),
                                  read_scalar<std::uint16_t>(memory, scores + 4)));
    }
  }
  competition->sort_ranking();
  const std::uint32_t ranking = field(object, layout::kRanking);
  // Inverts the ranking table, which maps rank to participant, into a place kept in each record.
  // If the ranking begins 3, 0, then participant 3 gets place 0 and participant 0 gets place 1.
  for (std::uint32_t p = 0; p < layout::kParticipantCount; ++p) {
    write_scalar(memory, record(object, byte_at(ranking + p)) + layout::kPlace, static_cast<std::uint8_t>(p));
  }
  const std::uint32_t player = byte_at(layout::kReplayByte) != 0 ? byte_at(field(object, layout::kCurrent)) : 0;
  const std::uint32_t place = byte_at(record(object, player) + layout::kPlace);

  mess_scale(kNormalScale);
  mess_colour(kPlain);
  // Without the region nothing is drawn and no medal is created, but the scores and places above
  // are already settled.
  if (byte_at(kMedalsRegion) == kRegionMissing) return;

  const std::uint32_t sound = field(object, layout::kResultsSound);
  if (place < kPodiumPlaces) {
    mess_text(kCentreX, 40, text_of(kPlaceHeadings + 4 * place));
    // Called on each pass, yet it awards only while the first medal slot is empty. Place 1, the
    // second rank, gives kind 11, silver.
    comp_win_lose_display(object, static_cast<std::uint32_t>(kGold) + place);
    if (byte_at(sound) == 0) {
      screen.sfx(kCheerSound);
      screen.sfx(kMedalSound);
      write_scalar<std::uint8_t>(memory, sound, 1);
    }
  } else {
    if (byte_at(sound) == 0) {
      screen.sfx(kOffPodiumSound);
      write_scalar<std::uint8_t>(memory, sound, 1);
    }
    mess_text(kCentreX, 40, text_of(kOffPodiumHeading));
    mess_colour(kHighlight);
    mess_scale(kPodiumScale);
    for (std::uint32_t i = 0; i < kPodiumPlaces; ++i) {
      mess_line(kCentreX, 60 + 10 * static_cast<std::int32_t>(i),
                retail_format("%s: %s", {name_of(byte_at(ranking + i)),
                                         memory.cstring(text_of(kPodiumLabels + 4 * i), kTextLimit)},
                              {}));
    }
    mess_colour(kPlain);
    // Places count from 0 and this branch starts at place 3, so the smallest number shown is 4 and
    // the ending fits throughout a field of this size.
    const std::string place_text = retail_format("%dth", {}, {static_cast<int>(place) + 1});
    mess_scale(kPlaceScale);
    std::string name = name_of(0);
    // The name is shortened in place, so this has to come before it is drawn.
    screen.fonts->ellipsize_text(kMessageFont, name, kPlaceNameWidth);
    mess_line(kCentreX, 120, name);
    mess_line(kCentreX, 150, place_text);
  }

  const bool banner_allowed = byte_at(object + kClosingFade) == 0;
  const std::uint32_t medal = read_scalar<std::uint32_t>(memory, object + kMedalSlots);
  // Off the podium there is normally no medal object, so the level words, the prize and the
  // ceremony below are passed over and only the prompt may appear.
  if (medal == 0) {
    if (competition->medal_display_done() && banner_allowed) prompt_banner();
    return;
  }
  screen.menus->vcall_item("medal_update", medal, kMedalUpdateSlot);

  const std::uint32_t level = read_scalar<std::uint32_t>(memory, layout::kCurrentLevel);
  write_scalar(memory, object + kMedalLevelBit,
               medals_held(memory, player_character(memory), level) != 0 ? 1u << (level & 31) : 0u);

  // The competition levels in level order, one mask word each. The words
  // end where the competition object begins, so a fourth level is left out.
  std::uint32_t masks = 0;
  // Levels whose first table byte is zero are skipped and do not use up a word. Competition levels
  // 2, 5 and 7 would give the masks 0x04, 0x20 and 0x80.
  for (std::uint32_t l = 0; l < layout::kLevelCount && masks < kMaskWords; ++l) {
    if (byte_at(layout::kLevelTable + layout::kLevelRecordSize * l) == 0) continue;
    write_scalar(memory, kCompetitionMasks + 4 * masks, 1u << l);
    ++masks;
  }

  const auto prize = read_scalar<std::int32_t>(memory, object + kPrize);
  const std::uint32_t ceremony = read_scalar<std::uint32_t>(memory, kCeremonyWord);
  // The zero test matters: comp_prize_money_display asserts on a prize below one, and a medal that
  // repeats an earlier result has a prize of zero.
  if (prize != 0 && ceremony == 0) comp_prize_money_display(object, prize);
  mess_scale(kNormalScale);
  mess_colour(kPlain);
  // On this level the medal passes through three states: held at age zero until the counter
  // reaches 181, then the ceremony word is set with its sounds, and from the next call on the
  // medal is lifted and the extra lines appear. The delay of one call comes from the word having
  // been read above.
  if (level == kCeremonyLevel) {
    if (ceremony != 0) {
      write_scalar<std::uint16_t>(memory, medal + kMedalRates, 2);
      write_scalar<std::uint16_t>(memory, medal + kMedalRates + 2, 2);
      write_scalar(memory, medal + kMedalY, read_scalar<std::int32_t>(memory, medal + kMedalBase) - kLift);
      for (std::uint32_t i = 0; i < 3; ++i) mess_text(kCentreX, kLiftedRows[i], text_of(kLiftedTexts[i]));
    } else if (read_scalar<std::uint32_t>(memory, field(object, layout::kResultsCounter)) >= kLiftFrom) {
      write_scalar<std::uint32_t>(memory, kCeremonyWord, 1);
      screen.sfx(kCheerSound);
      screen.sfx(kMedalSound);
    } else {
      write_scalar<std::uint32_t>(memory, medal + kMedalAge, 0);
    }
  }
  if (competition->medal_display_done() && banner_allowed) prompt_banner();
}

// Awards the medal, and in career mode its prize, exactly when slot 0 is empty. The new object's
// address then fills that slot, which turns later calls away until the medals are destroyed.
void GoalScreens::comp_win_lose_display(std::uint32_t object, std::uint32_t kind) {
  auto& memory = screen.memory;
  if (read_scalar<std::uint32_t>(memory, object + kMedalSlots) != 0) return;
  // A new medal opens a new payment; comp_prize_money_display sets the byte again once it has
  // paid.
  write_scalar<std::uint8_t>(memory, object + kPrizePaid, 0);
  if (read_scalar<std::uint32_t>(memory, layout::kGameMode) == kCareerMode) {
    const std::uint32_t skater = read_scalar<std::uint32_t>(memory, layout::kPlayerOne);
    const std::uint32_t level = read_scalar<std::uint32_t>(memory, layout::kCurrentLevel);
    // The medals held must be read before give_medal records the new one, or the medal just won
    // would count as held already and reduce its own prize.
    const std::uint32_t held = medals_held(memory, player_character(memory), level);
    const bool gold = (held & 1) != 0, silver = (held & 2) != 0, bronze = (held & 4) != 0;
    const std::uint32_t prizes = layout::kLevelTable + layout::kLevelRecordSize * level + kLevelPrizes;
    auto tier = [&](std::uint32_t i) { return read_scalar<std::uint32_t>(memory, prizes + 4 * i); };
    // Each tier newly reached pays once; a better medal held before pays nothing.
    std::uint32_t prize = 0;
    const auto k = static_cast<std::int32_t>(kind);
    // Gold with nothing held pays all three tiers, and gold over a bronze pays gold and silver.
    // Gold over a silver pays the gold tier alone, even if bronze was never won, because the
    // bronze test sits inside the silver one.
    if (k == kGold && !gold) {
      prize += tier(0);
      if (!silver) {
        prize += tier(1);
        if (!bronze) prize += tier(2);
      }
    } else if (k == kSilver && !gold && !silver) {
      prize += tier(1);
      if (!bronze) prize += tier(2);
    } else if (k == kBronze && !gold && !silver && !bronze) {
      prize += tier(2);
    }
    write_scalar(memory, object + kPrize, prize);
    write_scalar<std::uint32_t>(memory, skater + kMedalAwarded, 1);
    career->give_medal(level, kind);
  }
  write_scalar(memory, object + kMedalSlots,
               medal_create(static_cast<std::int32_t>(kind), 0, -5, 140, 2048, 10));
}

void GoalScreens::comp_prize_money_display(std::uint32_t object, std::int32_t prize) {
  auto& memory = screen.memory;
  if (prize < 1) screen.services.assert_failed(kPrizeBelowOne);
  char digits[16];
  // Pads the prize with zeros so that each character lines up with a column: 1500 becomes 001500.
  // Only six characters are read, so the figure is right for prizes up to 999999.
  std::snprintf(digits, sizeof digits, "%6.6d", prize);
  const std::uint32_t e = read_scalar<std::uint32_t>(memory, field(object, layout::kResultsCounter));

  mess_scale(kPodiumScale);
  mess_colour(kPlain);
  mess_text(kCentreX, 160, read_scalar<std::uint32_t>(memory, kPrizeCaption));
  mess_scale(kNormalScale);
  mess_line(176, 180, "$");
  // A tick falls on counts 20, 40, 60, 80, 100 and 120, the same counts at which the columns
  // settle. The counter must land on these exactly; a step that does not divide 20 would miss
  // some.
  if (e >= 1 && e <= kLastTick && e % kDigitFrames == 0) screen.sfx(kTickSound);

  for (std::uint32_t i = 0; i < 6; ++i) {
    const Column& column = kColumns[i];
    std::string digit;
    // Until its count comes, a column shows a fresh random digit on every call. The columns right
    // of a settled one have settled before it, so the tint set below never reaches a digit that is
    // still changing.
    if (e < column.from) {
      digit = retail_format("%d", {}, {static_cast<int>(rnd(10))});
    } else {
      digit = std::string(1, digits[i]);
      mess_rgb(122 + e % kColourCycle, 122, 122);
      // The digit pops from 256 to 496 and back over ten frames.
      const std::int64_t f = column.from, t = e;
      // For the units column, from is 20, so pop is 704 and shrink is 1696. Count 20 gives 960 -
      // 704 = 256, count 25 gives 496, count 28 gives 1696 - 1344 = 352, and count 30 is back at
      // 256.
      const std::int64_t pop = 48 * f - 256, shrink = 48 * (f + 10) + 256;
      std::int64_t scale = kNormalScale;
      if (t <= f + kPopFrames) {
        scale = 48 * t - pop;
      } else if (t <= f + 2 * kPopFrames) {
        scale = shrink - 48 * t;
      }
      mess_scale(static_cast<std::uint32_t>(scale));
    }
    // Leaves out leading zeros while the remaining digits keep their fixed columns. For 1500 the
    // first two columns are dropped and 1, 5, 0, 0 are drawn from x 236 on.
    if (column.threshold < 0 || prize > column.threshold) mess_line(column.x, 180, digit);
    mess_scale(kNormalScale);
  }
  if (prize >= 1000) mess_line(kCentreX, 186, ",");

  // The money is added on the first call, whatever the counter says, so leaving before the digits
  // settle does not lose it. Both cash words rise by the same amount.
  if (read_scalar<std::uint8_t>(memory, object + kPrizePaid) == 0) {
    const std::uint32_t career_record = kCareerRecords + layout::kCareerRecordSize * player_character(memory);
    for (std::uint32_t at : {kCareerCash, kSpendingCash}) {
      write_scalar(memory, career_record + at, read_scalar<std::int32_t>(memory, career_record + at) + prize);
    }
    write_scalar<std::uint8_t>(memory, object + kPrizePaid, 1);
  }
}

// Shows either the all-golds texts with three gold medals or the ordinary texts with the medals
// the character holds. Slots are filled only when empty, so repeated calls keep the same objects
// and just update them.
void GoalScreens::comp_medals_display(std::uint32_t object) {
  auto& memory = screen.memory;
  auto slot = [&](std::uint32_t i) { return object + kMedalSlots + 4 * i; };
  mess_delete_all();
  mess_scale(kNormalScale);
  mess_colour(kPlain);
  mess_justify(kJustifyCentre);

  if (competition->all_golds_won()) {
    for (std::uint32_t i = 0; i < 5; ++i) {
      mess_text(kCentreX, kAllGoldsRows[i], read_scalar<std::uint32_t>(memory, kAllGoldsTexts[i]));
    }
    // An empty first slot identifies the first call. The test has to stand before the loop that
    // fills the slot, otherwise the sounds would not play.
    if (read_scalar<std::uint32_t>(memory, slot(0)) == 0) {
      screen.sfx(kCheerSound);
      screen.sfx(kMedalSound);
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
      if (read_scalar<std::uint32_t>(memory, slot(i)) == 0) {
        write_scalar(memory, slot(i), medal_create(kGold, kSlotX[i], 5, 140, 1536, 3));
      }
    }
  } else {
    for (std::uint32_t i = 0; i < 4; ++i) {
      mess_text(kCentreX, kCeremonyRows[i], read_scalar<std::uint32_t>(memory, kCeremonyTexts[i]));
    }
    const std::uint32_t character = player_character(memory);
    std::vector<std::int32_t> kinds;
    // Takes the best medal of each level, in level order. A level with both gold and bronze adds
    // one gold, and a level without a medal adds nothing.
    for (std::uint32_t l = 0; l < layout::kLevelCount; ++l) {
      const std::uint32_t held = medals_held(memory, character, l);
      if ((held & 1) != 0) {
        kinds.push_back(kGold);
      } else if ((held & 2) != 0) {
        kinds.push_back(kSilver);
      } else if ((held & 4) != 0) {
        kinds.push_back(kBronze);
      }
    }
    // Makes sure that three entries can be indexed below. Gold on one level and bronze on a later
    // one give 10, 12, 0, while entries past the third are kept but not shown.
    kinds.resize(std::max<std::size_t>(kinds.size(), 3), 0);
    for (std::uint32_t i = 0; i < 3; ++i) {
      if (read_scalar<std::uint32_t>(memory, slot(i)) == 0) {
        write_scalar(memory, slot(i), medal_create(kinds[i], kSlotX[i], 5, 140, 1280, 5));
      }
    }
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Each slot has its own assertion text, so the text tells which of the three stayed empty
    // after the creation above.
    if (read_scalar<std::uint32_t>(memory, slot(i)) == 0) screen.services.assert_failed(kEmptySlot[i]);
  }
  // An empty slot has nothing to update.
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t medal = read_scalar<std::uint32_t>(memory, slot(i));
    if (medal != 0) screen.menus->vcall_item("medal_update", medal, kMedalUpdateSlot);
  }
  // The prompt waits for the medals to finish and stays away during the closing flash, when the
  // end logic no longer looks at the buttons.
  if (competition->medal_display_done() && read_scalar<std::uint8_t>(memory, object + kClosingFade) == 0) {
    prompt_banner();
  }
}

}  // namespace plankrun::runtime::frontend
