// The career shop: stat points bought and sold with the spending cash (or a
// custom skater's free points), and bought tricks.

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

constexpr std::int32_t kStats = 10;
constexpr std::int8_t kMostPoints = 10;
constexpr std::int8_t kMostFreePoints = 4;  // a custom skater sells no further

// Retail assertion texts.
constexpr std::uint32_t kStatRange = 0x5252AC;
constexpr std::uint32_t kNoRecord = 0x52506C;
constexpr std::uint32_t kTrickBitRange = 0x52531C;
constexpr std::uint32_t kBuyTrickBitRange = 0x525330;

constexpr std::uint32_t custom_record(std::uint32_t slot) { return kCustomSkaters + kCustomRecordSize * slot; }

}  // namespace

// The price follows from how many points the character has beyond the base stats of the skater at
// enabled index 0, which need not be the current character. Six points above that base cost 6 * 50
// - 200 = 100, and each further point adds 50.
std::int32_t Career::point_cost() {
  const std::uint32_t c = character();
  const std::uint32_t base_character = static_cast<std::uint32_t>(skaters->map_enabled_index(0));
  const std::uint32_t record = career_record(c);
  std::int32_t bought = 0, base = 0;
  for (std::uint32_t i = 0; i < kStats; ++i) {
    bought += get<std::int8_t>(record + kRecordStatPoints + i);
    base += get<std::uint8_t>(kCharacterBaseStats + kCharacterStride * base_character + i);
  }
  // Unspent free points count as bought, so moving a point between the pool and a stat leaves a
  // custom skater's price unchanged.
  if ((get<std::uint32_t>(character_flags(c)) & kCustomSkaterFlag) != 0) {
    const std::uint32_t slot = static_cast<std::uint32_t>(skaters->custom_index(static_cast<std::int32_t>(c)));
    bought += get<std::int8_t>(custom_record(slot) + kCustomFreePoints);
  }
  return (bought - base) * 50 - 200;
}

// Every refusal comes before the first write, so false means that nothing has changed. The price
// is the caller's, and this method does not compare it with point_cost().
bool Career::buy_point(std::uint32_t stat, std::int32_t price) {
  check(stat <= 9, kStatRange);
  const std::uint32_t c = character();
  const std::uint32_t points = career_record(c) + kRecordStatPoints + stat;
  const std::int8_t have = get<std::int8_t>(points);
  if (have >= kMostPoints) return false;
  // These skaters pay with one free point and the price is ignored. The counter records per stat
  // how many points were bought this way, and sell_point() takes it down again.
  if (skaters->custom_with_flag(static_cast<std::int32_t>(c))) {
    const std::uint32_t custom = custom_record(static_cast<std::uint32_t>(skaters->custom_index(static_cast<std::int32_t>(c))));
    const std::int8_t free = get<std::int8_t>(custom + kCustomFreePoints);
    if (free < 1) return false;
    put<std::int8_t>(custom + kCustomFreePoints, static_cast<std::int8_t>(free - 1));
    const std::uint32_t counter = custom + kCustomBoughtCounters + 4 * stat;
    put<std::uint32_t>(counter, get<std::uint32_t>(counter) + 1);
    put<std::int8_t>(points, static_cast<std::int8_t>(have + 1));
    return true;
  }
  const std::uint32_t cash = career_record(c) + kRecordSpendingCash;
  // Cash equal to the price is enough and leaves 0.
  if (get<std::int32_t>(cash) < price) return false;
  put<std::int8_t>(points, static_cast<std::int8_t>(have + 1));
  put<std::int32_t>(cash, get<std::int32_t>(cash) - price);
  return true;
}

// Mirrors buy_point(): the point goes back to the free pool or is turned into spending cash. A
// stat at 0 has nothing to sell.
bool Career::sell_point(std::uint32_t stat) {
  check(stat <= 9, kStatRange);
  const std::uint32_t c = character();
  const std::uint32_t points = career_record(c) + kRecordStatPoints + stat;
  const std::int8_t have = get<std::int8_t>(points);
  if (have <= 0) return false;
  if (skaters->custom_with_flag(static_cast<std::int32_t>(c))) {
    const std::uint32_t custom = custom_record(static_cast<std::uint32_t>(skaters->custom_index(static_cast<std::int32_t>(c))));
    const std::int8_t free = get<std::int8_t>(custom + kCustomFreePoints);
    // The test is made before the point is added: a pool of 4 still takes one and becomes 5, and a
    // pool of 5 refuses.
    if (free > kMostFreePoints) return false;
    put<std::int8_t>(custom + kCustomFreePoints, static_cast<std::int8_t>(free + 1));
    const std::uint32_t counter = custom + kCustomBoughtCounters + 4 * stat;
    put<std::uint32_t>(counter, get<std::uint32_t>(counter) - 1);
    put<std::int8_t>(points, static_cast<std::int8_t>(have - 1));
    return true;
  }
  // The stat must drop before point_cost() runs, because that method sums the stored points. With
  // 7 points above the base, the sale leaves 6 and refunds 100, the price at which the seventh was
  // bought; asking first would give 150.
  put<std::int8_t>(points, static_cast<std::int8_t>(have - 1));
  // The refund is the price after the sale: what the point cost when bought.
  const std::uint32_t cash = career_record(c) + kRecordSpendingCash;
  put<std::int32_t>(cash, get<std::int32_t>(cash) + point_cost());
  return true;
}

// Purchased tricks are one bit each in four words of the record: bit 70 is bit 6 of the third
// word, 8 bytes in.
bool Career::is_trick_purchased(std::uint32_t record, std::uint32_t bit) {
  check(record != 0, kNoRecord);
  check(bit <= 127, kTrickBitRange);
  if (bit > 127) return false;  // past the four purchased-trick words
  return (get<std::uint32_t>(record + kRecordPurchasedTricks + 4 * (bit / 32)) >> (bit % 32) & 1) != 0;
}

// Pays for a trick and marks it as purchased. It does not ask whether the bit is already set, so a
// repeated call charges again; is_trick_purchased() answers that beforehand.
bool Career::consume_points_and_set_bit(std::uint32_t record, std::uint32_t bit, std::int32_t price) {
  check(record != 0, kNoRecord);
  check(bit <= 127, kBuyTrickBitRange);
  const std::uint32_t cash = record + kRecordSpendingCash;
  if (get<std::int32_t>(cash) < price) return false;
  put<std::int32_t>(cash, get<std::int32_t>(cash) - price);
  // Keeps the write inside the four words, as a larger number would reach other memory. The price
  // has already been taken at this point.
  if (bit <= 127) {
    const std::uint32_t word = record + kRecordPurchasedTricks + 4 * (bit / 32);
    put<std::uint32_t>(word, get<std::uint32_t>(word) | 1u << (bit % 32));
  }
  return true;
}

}  // namespace plankrun::runtime::career
