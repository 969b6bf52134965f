#pragma once
// Competition: competitions: heats, judging, ranking and medals. Its methods,
// one per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::competition {

class Competition {
 public:
  Competition(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // A number in [0, n) from the camera's own generator (the service "rand"),
  // which leaves the game's shared sequence alone.
  std::int32_t rand(std::int32_t n);

  // 0x419460 Competition_AllMedalsWon: a medal on each of the three
  // competition levels for the current character.
  bool all_medals_won();
  // 0x419500 Competition_AllGoldsWon: gold on all three.
  bool all_golds_won();
  // 0x419880 Competition_AssignHeatOrder: the computers take the places
  // 0 .. 7 - humans in random order; humans stay unplaced (255).
  void assign_heat_order();
  // 0x419910 Competition_JudgeScore: the five judges' points for competitor
  // a's run and its heat score (the mean of the three middle judges).
  // Throws std::domain_error where the retail scale divides by zero.
  void judge_score(std::int32_t a);
  // 0x419CC0 Competition_AiScore: a computer competitor's heat score from
  // its place, a spread and the judges' bias.
  void ai_score(std::int32_t a);
  // 0x419F90 Competition_MedalDisplayDone: no medal object, or the first
  // one is 40 frames old.
  bool medal_display_done();
  // 0x419FB0 Competition_NextHuman: on to the next human competitor; false
  // when none is left (the current competitor goes back to 0).
  // Callers pass the competition object, the one retail competition, which is not read.
  bool next_human(std::uint32_t competition = 0);
  // 0x41AEE0 Competition_SortRanking: the ranking best-first by total, one
  // swap per unordered pair.
  void sort_ranking();
  // 0x4B8410 Tag_StatModifier: a runner's stat lowered by the chaser's
  // counted score in the tag game.
  std::int32_t tag_stat_modifier(std::uint32_t skater, std::int32_t kind, std::int32_t value);

  pcplatform::PcKit bridge;

 private:
  // Competition levels with a medal bit of `mask` for the current character.
  std::uint32_t count_medal_levels(std::uint32_t mask);
};

}  // namespace plankrun::runtime::competition
