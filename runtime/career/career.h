#pragma once
// Career: career rules (goals, gaps, money pickups, medals, level opening, stat
// points, purchased tricks, cheats, character unlocks, option defaults) and the
// career save image. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/career/career_layout.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/skater/skater_manager.h"
#include "shared/tricks/trick_database.h"

namespace plankrun::runtime::career {

class Career {
 public:

  // The trick data that a save-image reset may be built from: a byte image of
  // the trick file. The reset uses it only without a service host (a test
  // harness); the entry thunks pass an empty one.
  struct ResetSource {
    std::vector<std::uint8_t> image;
  };

  Career(flat_memory::RetailMemory& memory, RetailServices& services, skater::SkaterManager* skaters)
      : bridge(memory, services), skaters(skaters) {}

  // Messages and progress texts.
  void message(std::uint32_t text);
  void format_progress(std::uint32_t dest, std::int32_t count, std::int32_t total, std::uint32_t noun);
  void format_trick_progress(std::uint32_t dest, std::int32_t count, std::int32_t total);

  // Goals and medals.
  bool got(std::uint32_t goal);
  bool just_got(std::uint32_t goal);
  std::int32_t level_tapes(std::uint32_t record, std::int32_t level);
  std::int32_t num_level_goals();
  std::int32_t count_money();
  void check_score();
  void give_goal(std::uint32_t goal);
  void check_clear();
  std::int32_t goal_index(std::uint32_t type);
  void give_goal_type(std::uint32_t type);
  bool got_goal_type(std::uint32_t type);
  void give_medal(std::uint32_t level, std::uint32_t bit);
  std::int32_t count_gold_medals(std::uint32_t record);
  std::int32_t count_medals(std::uint32_t record);
  std::int32_t num_levels_with_medals(std::uint32_t record);
  std::uint32_t player() const;

  // Gaps.
  bool gap_active(std::uint32_t gap);
  bool gap_is_goal(std::uint32_t gap);
  bool gap_is_trick(std::uint32_t gap);
  std::int32_t gap_goal_number(std::uint32_t gap);
  std::int32_t gap_trick_number(std::uint32_t gap);
  std::int32_t gap_number(std::uint32_t gap);
  std::uint32_t got_goal_gap(std::uint32_t gap);
  std::uint32_t got_trick_gap(std::uint32_t gap);
  void give_goal_gap(std::uint32_t gap);
  void give_trick_gap(std::uint32_t gap);
  std::uint32_t anyone_got_gap(std::uint32_t gap);
  void give_gap(std::uint32_t gap);
  static std::int32_t count_bits(std::uint32_t word);
  std::int32_t num_goal_gaps_got();
  std::int32_t num_trick_gaps_got();
  void award_goal_gap(std::uint32_t gap);
  void award_trick_gap(std::uint32_t gap);
  void complete_gap(std::uint32_t gap);
  std::int32_t count_gaps();
  bool got_all_gaps();

  // Run start, money and level pickups.
  void count_things();
  std::int32_t money_number(std::int32_t node);
  bool got_money(std::int32_t node);
  void give_money(std::int32_t node, std::int32_t amount);
  void get_level_pickup();

  // Level opening, game completion, stat points and bought tricks.
  std::uint8_t highest_open_level(std::int32_t mode, bool extra);
  bool level_open(std::int32_t level, std::int32_t mode);
  bool level_open_career_mode(std::int32_t level, std::uint32_t record);
  std::int32_t level_needs(std::int32_t level);
  bool game_cleared(std::uint32_t character);
  void clear_game(std::uint32_t character);
  void clear_game_with_everyone();
  std::int32_t point_cost();
  bool buy_point(std::uint32_t stat, std::int32_t price);
  bool sell_point(std::uint32_t stat);
  bool is_trick_purchased(std::uint32_t record, std::uint32_t bit);
  bool consume_points_and_set_bit(std::uint32_t record, std::uint32_t bit, std::int32_t price);

  // Cheats and character unlocks.
  void unlock_cheat(std::uint32_t cheat, std::int32_t character);
  bool cheat_unlocked(std::uint32_t cheat);
  std::uint8_t cheat_state(std::uint32_t cheat);
  std::uint8_t get_cheat(std::uint32_t cheat);
  void set_cheat(std::uint32_t cheat, std::uint8_t state, bool apply);
  void toggle_cheat(std::uint32_t cheat, bool apply);
  std::int32_t new_cheat();
  std::int32_t count_unlocked_cheats();
  std::uint32_t cheat_name(std::int32_t cheat);
  static std::int32_t cheat_type(std::int32_t cheat);
  void unlock_character(std::uint32_t mask);
  bool character_is_unlocked(std::uint32_t mask);
  void apply_cheats();

  // Option defaults and the run-time reset.
  void options_init();
  void reset_controller_defaults(std::uint32_t player);
  void capture_skater_defaults();
  void reset_runtime_state();

  // The career save image.
  void reset_save_image(const ResetSource& source);
  void serialize_live_state();
  void apply_serialized_state();
  void rebuild_career_pointers();
  void apply_loaded_save(const ResetSource& source);
  void prepare_save();
  std::uint32_t rnd(std::uint32_t n);

  // Trick configuration and custom appearance.
  void initialize_trick_config(std::int32_t character, const TrickDatabase& database,
                               std::span<const std::uint8_t> tricks);
  void initialize_trick_config(std::int32_t character, std::uint32_t check);
  void apply_trick_unlock_state(std::uint32_t object, std::int32_t character, bool all);
  void save_custom_appearance(std::int32_t custom);
  void load_custom_appearance(std::int32_t custom);

  pcplatform::PcKit bridge;
  skater::SkaterManager* skaters;  // the roster the career asks for characters and slots

 private:
  template <typename T>
  T get(std::uint32_t address) const {
    return guest::read_scalar<T>(bridge.memory, address);
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(bridge.memory, address, value);
  }
  void check(bool holds, std::uint32_t assertion) {
    if (!holds) bridge.services.assert_failed(assertion);
  }

  // The current level and character, and the current character's record.
  std::int32_t level() const;
  std::uint32_t character() const;
  std::uint32_t current_record() const;
  std::int32_t game_mode() const;
  // The goal word of a record for a level, and its address.
  std::uint32_t goal_word_address(std::uint32_t record, std::uint32_t level) const;
  std::uint16_t goal_word(std::uint32_t record, std::uint32_t level) const;
  bool competition_level(std::uint32_t level) const;
  std::uint32_t count_goal_bits(std::uint32_t record, std::uint16_t bits, bool competition) const;
  // The goal record of a type on the current level, or 0.
  std::uint32_t goal_of_type(std::uint32_t type);
  // Whether the current level has no goal of the type or has it got.
  bool goal_type_done_or_absent(std::uint32_t type);

  std::int32_t gap_remainder(std::uint32_t gap) const;
  // Runs `visit` on each gap definition up to the table's end marker, until
  // it answers true; a table without its marker stops the game as a retail
  // failure of `function`.
  template <typename Visit>
  void for_each_gap(std::string_view function, Visit visit) const;
  // The gap rules' walk and the address of an ordinal's got-gap word.
  std::int32_t gap_ordinal(std::uint32_t gap, int filter, std::uint32_t end_assertion);
  std::uint32_t got_gap_word(std::int32_t ordinal) const;

  // The money word of ordinal k in a record on the current level (0 past the level's words).
  std::uint32_t money_word(std::uint32_t record, std::int32_t ordinal) const;

  // The trick file the game loaded, as a host copy.
  std::vector<std::uint8_t> loaded_tricks() const;
  void size_players(std::uint32_t flag, std::uint32_t kind, std::int32_t factor, bool spare_exempt);
  std::uint32_t copy_string(std::uint32_t destination, std::uint32_t source, std::uint32_t field);
  void copy_horse_word(std::uint32_t destination, std::uint32_t source);
};

template <typename Visit>
void Career::for_each_gap(std::string_view function, Visit visit) const {
  BoundedLoop walk(function, "the gap table", layout::kGapTableLimit);
  for (std::uint32_t gap = get<std::uint32_t>(layout::kGapTable);; gap += layout::kGapRecordSize) {
    walk.step();
    if (get<std::int16_t>(gap + layout::kGapNumber) == -1 || visit(gap)) return;
  }
}

}  // namespace plankrun::runtime::career
