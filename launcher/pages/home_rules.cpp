/*
 * Plain functions that turn score records, settings and text into the strings Home shows, plus one
 * frame of initials editing. They touch no window and keep no state; the editing cursor belongs to
 * the caller and is passed by reference. best_on_level builds on run_value, and its results feed
 * speed_run_best.
 */
#include "launcher/pages/home_rules.h"

#include <cstdio>

#include "launcher/core/settings.h"
#include "launcher/pages/scores_rules.h"
#include "shared/scores/line_format.h"
#include "shared/scores/summaries.h"

namespace bowlside2 {

namespace scores = plankrun::scores;

char initials_char(unsigned int c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || c == ' ') return static_cast<char>(c);
  return 0;
}

std::string edit_initials(const std::string& initials, std::int32_t& cursor, const InitialsKeys& keys,
                          std::string_view typed) {
  // Initials that are not exactly three characters start over as "AAA", so the cursor positions 0
  // to 2 are valid indexes.
  std::string work = initials.size() == 3 ? initials : std::string("AAA");
  if (cursor < 0 || cursor > 2) return work;
  const std::size_t count = kInitialsAlphabet.size();
  std::size_t letter = kInitialsAlphabet.find(work[static_cast<std::size_t>(cursor)]);
  if (letter == std::string_view::npos) letter = 0;
  if (keys.next) {
    work[static_cast<std::size_t>(cursor)] = kInitialsAlphabet[(letter + 1) % count];
  } else if (keys.previous) {
    // Adding count - 1 steps back without going below zero: from A, (0 + 26) % 27 is 26, the
    // space.
    work[static_cast<std::size_t>(cursor)] = kInitialsAlphabet[(letter + count - 1) % count];
  } else if (keys.right) {
    if (cursor < 2) ++cursor;
  } else if (keys.left) {
    if (cursor > 0) --cursor;
  } else if (keys.finish) {
    cursor = -1;
  }
  // Refused characters do not move the cursor. The third letter ends the edit with -1, and so does
  // the finish key above, after which the rest of the typed text is dropped.
  for (const char c : typed) {
    if (cursor < 0) break;
    const char accepted = initials_char(static_cast<unsigned char>(c));
    if (accepted == 0) continue;
    work[static_cast<std::size_t>(cursor)] = accepted;
    cursor = cursor == 2 ? -1 : cursor + 1;
  }
  return work;
}

std::string run_value(const scores::Record& record) {
  switch (record.mode) {
    case scores::Mode::competition:
      return scores::judged_text(record.judged);
    case scores::Mode::speedrun:
    case scores::Mode::speedrun_cash: {
      if (record.time_ms < 0) return "-";
      const auto ms = static_cast<unsigned long long>(record.time_ms);
      char text[48];
      // Hundredths are cut, not rounded: 83456 ms reads "1:23.45".
      std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", ms / 60000u, (ms / 1000u) % 60u, (ms / 10u) % 100u);
      return text;
    }
    default:
      return scores::thousands(record.score);
  }
}

std::string best_on_level(const std::vector<scores::Record>& records, const Settings& settings, std::int32_t board) {
  if (settings.ShuffleLevel) return {};
  // The limit of 1 leaves at most one record, so an empty result means no run on that board.
  const std::vector<scores::Record> top =
      scores::best(records, settings.QuickLevel, static_cast<scores::Board>(board), 1);
  if (top.empty()) return {};
  const scores::Record& run = top.front();
  std::string text;
  if (board == static_cast<std::int32_t>(scores::Board::competition)) {
    const std::string medal = medal_text(run.medal);
    // "-" is how medal_text says there is no medal; it is left off the button.
    if (medal != "-") text = medal + ' ';
    text += scores::judged_text(run.judged);
  } else {
    text = run_value(run);
  }
  std::string initials = run.initials;
  while (!initials.empty() && initials.back() == ' ') initials.pop_back();
  if (!initials.empty()) text += "  " + initials;
  return text;
}

// With both bests it reads like "1:23.45   100% 2:10.00"; the cash best alone keeps its "100% "
// mark.
std::string speed_run_best(const std::string& all_goals, const std::string& cash) {
  if (cash.empty()) return all_goals;
  return (all_goals.empty() ? std::string() : all_goals + "   ") + "100% " + cash;
}

std::string played_field(std::string_view line) {
  const std::size_t marker = line.find("| played ");
  if (marker == std::string_view::npos) return {};
  // Skips only the bar and the space, so the word "played" stays: "a | played 5 min | b" gives
  // "played 5 min". Without a closing bar, find returns npos and substr takes the rest of the
  // line.
  const std::string_view rest = line.substr(marker + 2);
  return std::string(rest.substr(0, rest.find(" |")));
}

std::string_view run_kind_word(scores::Mode mode) {
  switch (mode) {
    case scores::Mode::career: return "Career run";
    case scores::Mode::speedrun: return "Speed run";
    case scores::Mode::speedrun_cash: return "Speed run (100%)";
    case scores::Mode::competition: return "Competition";
    case scores::Mode::combo: return "Best combo";
    default: return "Single session";
  }
}

}  // namespace bowlside2
