// A skater's eleven stats: the deck stats and boosts worked out when a run
// starts, and each stat's value built afresh on every query from the base
// stats, boosts, the stance, the cheats and the tag game.

#include <bit>

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kCheatFourFlag;
namespace rec = guest::skater;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kFindTrickConfig = 0x416050;  // TrickConfig_FindByCharacter
constexpr std::uint32_t kGetCheat = 0x416980;         // Career_GetCheat
constexpr std::uint32_t kTagStatModifier = 0x4B8410;  // Tag_StatModifier

// Character records: 368 bytes each; flags byte, base stats and eight decks.
constexpr std::uint32_t kCharacterSize = 368;
constexpr std::uint32_t kCharacterCount = 20;
// The flags, base stats and decks are fields of one 368-byte record: the decks fill its first 256
// bytes, the base stats start at +256 and the flags byte is at +280. These addresses must move
// together.
constexpr std::uint32_t kCharacterFlags = 0x53A514;
constexpr std::uint32_t kCustomSkaterFlag = 2;
constexpr std::uint32_t kBaseStats = 0x53A4FC;
constexpr std::uint32_t kCharacterDecks = 0x53A3FC;
// Indexed with the full deck number, not the number less 8, so the first entry reached through it
// is deck 8, at +256.
constexpr std::uint32_t kSharedDecks = 0x53BF78;  // decks 8..19 of custom skaters
constexpr std::uint32_t kDeckSize = 32;
constexpr std::uint32_t kCareerDeckBits = 52;     // word of the career record: the bought decks
constexpr std::uint32_t kCareerStats = 56;        // signed stat bytes of the career record

constexpr std::uint32_t kPlayerDeckBytes = 0x56A2E0;  // + player
constexpr std::uint32_t kHandicaps = 0x56A2F0;        // + 4 x player, i32
constexpr std::uint32_t kStatOverride = 0x56B7F4;
constexpr std::uint32_t kStatShown = 0x56B78C;        // + stat
constexpr std::uint32_t kSwitchWeights = 0x536884;
constexpr std::uint32_t kTemporaryBoosts = 0x5368AC;
constexpr std::uint32_t kCaps = 0x5368D4;
constexpr std::uint32_t kCheatFourAdditions = 0x5368FC;
constexpr std::uint32_t kCheatFourCaps = 0x536924;

constexpr std::uint32_t kBadCharacterText = 0x52CF24;
constexpr std::uint32_t kBadDeckText = 0x52CF10;
constexpr std::uint32_t kNoDeckText = 0x536A84;
constexpr std::uint32_t kStatsLogText = 0x536A4C;
constexpr std::uint32_t kBadStatText = 0x536A90;

constexpr std::uint32_t kStatCount = 11;
constexpr std::uint32_t kStanceStat = 6;
constexpr std::uint32_t kTagGame = 9;
constexpr std::uint32_t kTemporaryBoostCheat = 6;
constexpr std::uint32_t kStatFourCheat = 12;

std::int32_t stat_table(const flat_memory::RetailMemory& memory, std::uint32_t table, std::uint32_t stat) {
  return views::int_at(memory, table + 4 * stat);
}

}  // namespace

// 0x48F090 Skater_DeckRecord
// A custom skater's decks 8 and up lie in the shared deck table.
std::uint32_t SkaterKit::deck_record(std::uint32_t character, std::uint32_t deck) {
  auto& memory = bridge.memory;
  if (character >= kCharacterCount) bridge.services.assert_failed(kBadCharacterText);
  if ((views::byte_at(memory, kCharacterFlags + kCharacterSize * character) & kCustomSkaterFlag) != 0) {
    if (deck >= 20) bridge.services.assert_failed(kBadDeckText);
    if (static_cast<std::int32_t>(deck) > 7) return kSharedDecks + kDeckSize * deck;
  } else if (deck >= 8) {
    bridge.services.assert_failed(kBadDeckText);
  }
  return kCharacterDecks + kCharacterSize * character + kDeckSize * deck;
}

// 0x48F1D0 Skater_InitStats
void SkaterKit::init_stats(std::uint32_t skater) {
  // The boosts written here feed profile_value in one-player games, so this has to run before
  // stats are queried for a run.
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t player = f.u32(rec::kPlayerIndex);
  // Deck stats A to C start at a floor of 1, which the deck's words can only raise. D is copied
  // from the player's byte with no floor.
  f.set8(rec::kDeckStatC, 1);
  f.set8(rec::kDeckStatB, 1);
  f.set8(rec::kDeckStatA, 1);
  f.set8(rec::kDeckStatD, views::byte_at(memory, kPlayerDeckBytes + player));

  std::uint32_t decks = 0;  // the bought decks: one lookup for each of the 20 bits
  for (std::uint32_t bit = 0; bit < 20; ++bit) {
    const std::uint32_t career = bridge.engine_value(kFindTrickConfig, {player});
    decks += (views::word_at(memory, career + kCareerDeckBits) >> bit) & 1;
  }
  if (decks == 0) bridge.services.assert_failed(kNoDeckText);
  // The number of bought decks picks the record, not which bits are set: three set bits give deck
  // index 2.
  const std::uint32_t deck = deck_record(player, decks - 1);
  const std::uint32_t pairs[3][2] = {{rec::kDeckStatA, 12}, {rec::kDeckStatB, 16}, {rec::kDeckStatC, 20}};
  for (const auto& pair : pairs) {
    const std::int32_t word = views::int_at(memory, deck + pair[1]);
    // The word is compared at full width, but only its low byte is stored, and that byte is read
    // back as signed.
    if (word > f.i8(pair[0])) f.set8(pair[0], static_cast<std::uint32_t>(word));
  }
  bridge.log_line(kStatsLogText);

  // Cleared first because the steps below add to what is there; without this, a second run would
  // stack its boosts on the first.
  for (std::uint32_t stat = 0; stat < 10; ++stat) f.set16(rec::kStatBoosts + 2 * stat, 0);
  const auto boost = [&](std::uint32_t stat, std::int32_t amount) {
    f.set16(rec::kStatBoosts + 2 * stat, static_cast<std::uint32_t>(f.i16(rec::kStatBoosts + 2 * stat) + amount));
  };
  // The thresholds add up, alternating between two stats: B at 4 gives stat 3 a boost of 20 and
  // stat 0 a boost of 10, and B at 5 gives both 20.
  const std::int32_t b = f.i8(rec::kDeckStatB);
  if (b >= 2) boost(3, 10);
  if (b >= 3) boost(0, 10);
  if (b >= 4) boost(3, 10);
  if (b >= 5) boost(0, 10);
  const std::int32_t a = f.i8(rec::kDeckStatA);
  if (a >= 2) boost(2, 10);
  if (a >= 3) boost(1, 10);
  if (a >= 4) boost(2, 10);
  if (a >= 5) boost(1, 10);
  const std::int32_t c = f.i8(rec::kDeckStatC);
  // Set outright rather than added: C at 1 gives 0 and C at 3 gives 10.
  if (c >= 1) f.set16(rec::kStatBoosts + 2 * 5, static_cast<std::uint32_t>(5 * (c - 1)));
}

// 0x48F3A0 Skater_ProfileValue
std::int32_t SkaterKit::profile_value(std::uint32_t skater, std::uint32_t stat) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const auto cheat_on = [&](std::uint32_t cheat) { return (bridge.engine_value(kGetCheat, {cheat}) & 0xFF) != 0; };
  if (stat >= kStatCount) bridge.services.assert_failed(kBadStatText);
  const std::uint32_t character = f.u32(rec::kCharacter);
  const std::uint32_t career = bridge.engine_value(kFindTrickConfig, {character});

  std::int32_t v;
  if (views::global_word(memory, core::globals::kPlayerCount) == 1) {
    // One player: ten per career point plus the run's boost, so a career stat of 7 with a boost of
    // 20 gives 90. The stat byte is signed.
    const auto career_stat = static_cast<std::int8_t>(views::byte_at(memory, career + kCareerStats + stat));
    v = wrap_add(wrap_mul(10, career_stat), f.i16(rec::kStatBoosts + 2 * stat));
  } else {
    const std::int32_t base = static_cast<std::int32_t>(views::byte_at(memory, kBaseStats + kCharacterSize * character + stat));
    const std::int32_t handicap = views::int_at(memory, kHandicaps + 4 * f.u32(rec::kPlayerIndex));
    // With any other player count the career stats and deck boosts play no part. Base 5 with
    // handicap 1 gives 80, and a low or negative sum ends at the floor of 30.
    v = wrap_add(wrap_mul(10, wrap_add(base, handicap)), 20);
    if (v < 31) v = 30;
  }
  // A nonzero override replaces the value built so far, boosts included, but the later steps still
  // apply to it.
  if (const std::int32_t override = views::global_int(memory, kStatOverride); override != 0) {
    v = wrap_mul(10, override);
  }
  // The cheat is looked up only when the meter is at 4095 or below. The bonus is 30 percent of the
  // stat's table entry, cut toward zero: an entry of 50 adds 15.
  if (f.u32(rec::kMeterB) > 4095 || cheat_on(kTemporaryBoostCheat)) {
    v = wrap_add(v, wrap_mul(stat_table(memory, kTemporaryBoosts, stat), 30) / 100);
  }
  // Capped before the switch penalty and the cheat addition, so the latter can still lift the
  // result past this cap.
  if (const std::int32_t cap = stat_table(memory, kCaps, stat); v > cap) v = cap;

  const bool cheat_four = views::global_word(memory, kCheatFourFlag) != 0;
  // The stance stat skips the switch penalty, which is what ends the recursion below after one
  // level.
  if (stat == kStanceStat) {
    if (v > 100) v = 100;
    if (cheat_four) v = 100;
  } else {
    const std::uint32_t mirrored = (f.u32(rec::kClassWord) >> 1) & 1;
    if (mirrored != f.u8(rec::kNaturalStance)) {  // riding switch
      // A full query, so the stance value already carries its own boosts, cheats and any tag
      // change.
      const std::int32_t w = profile_value(skater, kStanceStat);
      // A stance value of 100 keeps all of v and 0 keeps half. The weight then sets what
      // percentage of that loss applies: v 80, stance 60 and weight 50 give scaled 64, so v
      // becomes 72.
      const std::int32_t scaled = wrap_mul(wrap_mul(wrap_add(w, 100), v), 50) / 10000;
      v = wrap_add(v, wrap_mul(wrap_sub(scaled, v), stat_table(memory, kSwitchWeights, stat)) / 100);
    }
    if (cheat_four) {
      v = wrap_add(v, stat_table(memory, kCheatFourAdditions, stat));
      // This addition has its own cap table, applied after the penalty.
      if (const std::int32_t cap = stat_table(memory, kCheatFourCaps, stat); v >= cap) v = cap;
    }
  }
  // Written on each query, so reading a stat has a side effect; a switch query also writes the
  // stance stat's byte.
  views::set_global_byte(memory, kStatShown + stat, 10);
  if (views::global_word(memory, core::globals::kGameMode) == kTagGame) {
    // The tag game gets the finished value and its answer replaces it, with no cap applied
    // afterwards.
    v = static_cast<std::int32_t>(
        bridge.engine_value(kTagStatModifier, {skater, stat, static_cast<std::uint32_t>(v)}));
  }
  // Tested last, so 250 overrides the caps and the tag result alike.
  if (stat == 4 && cheat_on(kStatFourCheat)) return 250;
  return v;
}

}  // namespace plankrun::runtime::skaterkit
