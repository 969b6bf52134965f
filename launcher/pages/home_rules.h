#pragma once
// The rules behind Home's two columns that need no window: the initials'
// characters and their console editing, a run's value, the best run of a
// level on the mode buttons and the last-run card's fields.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/scores/record.h"

namespace bowlside2 {

struct Settings;

// The letters a console edit steps through, the space last.
inline constexpr std::string_view kInitialsAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

// The initials field's character filter: a-z become capitals, A-Z and the
// space pass, anything else gives 0 (refused).
char initials_char(unsigned int c);

// What fired this frame while a console initials letter is edited.
struct InitialsKeys {
  bool next = false;    // up
  bool previous = false;  // down
  bool right = false;
  bool left = false;
  bool finish = false;  // A/B, Enter or Escape
};

// One frame of console initials editing: the first key that fired acts on
// the letter at `cursor` (or moves or ends the cursor), then the typed
// characters are written from the cursor on. Returns the initials to store.
std::string edit_initials(const std::string& initials, std::int32_t& cursor, const InitialsKeys& keys,
                          std::string_view typed);

// The value of one run: the judged total of a competition, the time of a
// speed run ("-" when unknown), else the score with thousands separators.
std::string run_value(const plankrun::scores::Record& record);

// The best run of the chosen Quick Start level on a board for its mode
// button; empty when the level is shuffled or has no run on that board.
std::string best_on_level(const std::vector<plankrun::scores::Record>& scores, const Settings& settings,
                          std::int32_t board);

// The Goals Speed Run button's best text from the all-goals and cash bests.
std::string speed_run_best(const std::string& all_goals, const std::string& cash);

// The "played ..." field of a sessions line; empty when it has none.
std::string played_field(std::string_view line);

// The last-run card's word for a record's mode.
std::string_view run_kind_word(plankrun::scores::Mode mode);

}  // namespace bowlside2
