#pragma once
// The kits over a whole guest arena with a competition under way: player 1's
// skater record, a competition level with its judge thresholds and the score
// scale the set-up writes, and helpers for participants and judges. The
// screen texts' helpers come along for the competition displays.

#include <cstdint>
#include <deque>
#include <vector>

#include "tests/runtime/frontend/framework/screen_text_arena.h"

namespace plankrun::testing {

class CompetitionArena : public ScreenTextArena {
 protected:
  static constexpr std::uint32_t kSkater = 0x60000000, kSecondSkater = 0x60010000;
  static constexpr std::uint32_t kObject = 0x55FE28;

  CompetitionArena() {
    put_u32(0x56A858, kSkater);
    put_u32(0x56A85C, kSecondSkater);
    put_u32(0x56A898, 1);
    scale({975, 920, 870, 820, 520});
  }

  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  void put_u8(std::uint32_t address, std::uint8_t value) { a.put(address, value); }
  void put_u16(std::uint32_t address, std::uint16_t value) { a.put(address, value); }

  static std::uint32_t participant(std::uint32_t k) { return kObject + 4 + 20 * k; }
  static std::uint32_t judge(std::uint32_t j) { return kObject + 184 + 8 * j; }
  static std::uint32_t heat_score(std::uint32_t k, std::uint32_t heat) { return participant(k) + 10 + 2 * heat; }
  static std::uint32_t level_record(std::uint32_t level) { return 0x53C240 + 428 * level; }

  void scale(std::vector<std::uint16_t> points) {
    for (std::size_t i = 0; i < points.size(); ++i) put_u16(0x525774 + 2 * static_cast<std::uint32_t>(i), points[i]);
  }
  void thresholds(std::uint32_t level, std::uint32_t t1, std::uint32_t t2, std::uint32_t t3) {
    put_u32(level_record(level) + 8, t1);
    put_u32(level_record(level) + 12, t2);
    put_u32(level_record(level) + 16, t3);
  }
  void run(std::uint32_t score, std::uint16_t bails) {
    put_u32(kSkater + 0x16C, score);
    put_u16(kSkater + 0x174, bails);
  }
  void human(std::uint32_t k) { put_u8(participant(k) + 4, 1); }
  // Judge j's favourite and disliked participants with their bonus and penalty.
  void bias(std::uint32_t j, std::uint8_t favourite, std::uint8_t bonus, std::uint8_t disliked, std::uint8_t penalty) {
    put_u8(judge(j) + 4, favourite);
    put_u8(judge(j) + 5, bonus);
    put_u8(judge(j) + 6, disliked);
    put_u8(judge(j) + 7, penalty);
  }
  // No judge favours or dislikes anyone of participants 0..6.
  void no_bias() {
    for (std::uint32_t j = 0; j < 5; ++j) bias(j, 7, 0, 7, 0);
  }

  // Scripted replay with these answers of "rand", front first.
  // Earlier calls are forgotten.
  void rands(std::deque<std::int32_t> values) {
    replay();
    forget_calls();
    a.services.scripted["rand"] = std::move(values);
  }
  std::vector<std::uint32_t> rand_bounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("rand")) out.push_back(args.at(0));
    return out;
  }
  std::vector<int> judge_points() const { return a.i16s(kObject + 224, 5); }
};

}  // namespace plankrun::testing
