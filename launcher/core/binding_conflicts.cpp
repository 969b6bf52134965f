/*
 * Chooses the key names to write for each action so that the game's reader ends with the wanted
 * set, and reports the bindings for which that fails. The planner tries the combinations of slot
 * values, simulates the reader on each and keeps the cheapest one that matches. The conflict check
 * and the writer share this planner and the filler pool, so what is checked is what gets written.
 * The writer does not stop at a conflict: a caller that needs an exact read-back must first get an
 * empty conflict list.
 */
#include "launcher/core/binding_conflicts.h"

#include <algorithm>

#include "launcher/core/key_bindings.h"
#include "launcher/core/key_codes.h"
#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

// Above any score a plan can reach (three fillers and three differing slots would be 303), so the
// first matching plan is taken.
constexpr std::int32_t kNoPlanScore = 0x100000;
// Outweighs the at most 3 points for slots that differ from the plain text, so a plan with fewer
// fillers wins whatever its text looks like.
constexpr std::int32_t kFillerCost = 100;
constexpr std::int32_t kHighestReportedButton = 11;

bool contains(const std::vector<std::uint8_t>& keys, std::int32_t code) {
  return std::find(keys.begin(), keys.end(), code) != keys.end();
}

// The actions the game reads after `action`: they still hold their default
// chords while it reads `action`.
std::vector<std::size_t> read_after(const RetailTables& tables, std::size_t action) {
  const auto at = std::find(tables.read_order.begin(), tables.read_order.end(), action);
  // An action missing from the read order gets no later actions, so no default chord restricts it.
  if (at == tables.read_order.end()) return {};
  return {at + 1, tables.read_order.end()};
}

// True when no later action holds a default key of this name in a slot other
// than `slot`, so the game takes `code` in `slot`.
bool allowed_at(const RetailTables& tables, const std::vector<std::size_t>& later, std::uint8_t code,
                std::size_t slot) {
  for (const std::size_t l : later) {
    for (std::size_t t = 0; t < kSlotCount; ++t) {
      const std::uint8_t other = tables.defaults.keys[l][t];
      // Names are compared, not codes, so two codes with the same name block each other. If a
      // later action has the key as its default in slot 1, this action may take it in slot 1 but
      // not in slot 0 or 2.
      if (t != slot && other != 0 && equal_nocase(tables.key_names[other], tables.key_names[code])) return false;
    }
  }
  return true;
}

// The value slot `slot` would hold in the plainest text of the wanted keys.
std::int32_t preferred(const Chord& defaults, const std::vector<std::uint8_t>& wanted, std::size_t slot) {
  // Wanted keys fill the slots in order, then the last one repeats over a default that must be
  // displaced. Wanted {30} over defaults {44, 57, 0} gives 30, 30, keep. `wanted` must not be
  // empty, because of back().
  if (slot < wanted.size()) return wanted[slot];
  return defaults[slot] != 0 ? wanted.back() : kKeepDefault;
}

struct Outcome {
  std::vector<std::uint8_t> keys;  // the keys the game ends up with
  std::int32_t fillers = 0;
};

// What the game reads from a plan: slots in order, a default of 0 ends the
// chord, fillers are counted.
Outcome outcome_of(const SlotPlan& plan, const Chord& defaults) {
  Outcome outcome;
  for (std::size_t s = 0; s < kSlotCount; ++s) {
    const std::int32_t value = plan[s] == kKeepDefault ? defaults[s] : plan[s];
    // Later slots are lost from here on: the plan {30, keep, 31} over a default of 0 in slot 1
    // yields only 30.
    if (value == 0) break;
    if (value == kFiller) {
      ++outcome.fillers;
    } else if (!contains(outcome.keys, value)) {
      outcome.keys.push_back(static_cast<std::uint8_t>(value));
    }
  }
  return outcome;
}

// Takes copies, so that sorting leaves the callers' lists in their order. Repeats count: {30, 30}
// does not equal {30}, so both lists must hold distinct keys.
bool same_set(std::vector<std::uint8_t> a, std::vector<std::uint8_t> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

void add_pad_conflicts(const Bindings& bindings, std::vector<Conflict>& conflicts) {
  for (std::size_t q = 0; q < kPadActionCount; ++q) {
    const std::int32_t button = bindings.pad[q];
    const std::string label(kActions[q].label);
    // -1 passes as unbound; 12 is the first number reported.
    if (button < -1 || button > kHighestReportedButton) {
      conflicts.push_back({label + " has a pad button the standalone does not report", q, q});
    }
    // Starting after q reports each pair once; three actions on one button give three conflicts.
    for (std::size_t r = q + 1; r < kPadActionCount; ++r) {
      if (button != -1 && bindings.pad[r] == button) {
        conflicts.push_back(
            {pad_button_name(button) + " is bound to both " + label + " and " + std::string(kActions[r].label), q, r});
      }
    }
  }
}

// Keys that cannot be read back by name, or that are on two actions.
void add_key_conflicts(const Bindings& bindings, const RetailTables& tables, std::vector<Conflict>& conflicts) {
  for (std::size_t a = 0; a < kActionCount; ++a) {
    // A key repeated in two slots of one chord counts once and is no conflict.
    const std::vector<std::uint8_t> keys = distinct_keys(bindings.keys[a]);
    const std::string label(kActions[a].label);
    if (keys.empty()) {
      conflicts.push_back({label + " has no key (the game keeps its default key in an empty binding)", a, a});
      continue;
    }
    for (const std::uint8_t k : keys) {
      const std::string shown = key_label(tables.key_names[k]);
      if (!key_bindable(tables, k)) {
        conflicts.push_back({"the game cannot read back the key " + shown + " of " + label, a, a});
      }
      for (std::size_t b = a + 1; b < kActionCount; ++b) {
        if (contains(distinct_keys(bindings.keys[b]), k)) {
          conflicts.push_back({shown + " is bound to both " + label + " and " + std::string(kActions[b].label), a, b});
        }
      }
    }
  }
}

// Actions the game's reader cannot take as wanted, and a filler shortage.
void add_plan_conflicts(const Bindings& bindings, const RetailTables& tables, std::vector<Conflict>& conflicts) {
  std::size_t fillers = 0;
  for (std::size_t a = 0; a < kActionCount; ++a) {
    const auto plan = plan_slots(tables, a, distinct_keys(bindings.keys[a]));
    // This runs only after the key checks found nothing, so each chord has a key here and a
    // missing plan means that no slot arrangement works.
    if (!plan) {
      conflicts.push_back({"the game's reader cannot take these keys for " + std::string(kActions[a].label) +
                               " (one of them is a default key of an action it reads later); move it to that "
                               "action or pick another",
                           a, a});
      continue;
    }
    fillers += static_cast<std::size_t>(std::count(plan->begin(), plan->end(), kFiller));
  }
  // The fillers are summed over all actions because the writer gives out each pool key only once.
  if (fillers > filler_pool(tables).size()) {
    conflicts.push_back({"too many bindings need a filler key; bind fewer keys", 0, 0});
  }
}

// The [KEYBOARD] text of one action under its plan; fillers are taken from
// the pool in turn.
std::string planned_text(const RetailTables& tables, const SlotPlan& plan, const Chord& defaults,
                         const std::vector<std::uint8_t>& wanted, const std::vector<std::uint8_t>& pool,
                         std::size_t& next_filler) {
  std::size_t slots = kSlotCount;
  // Trailing slots that keep an empty default are left out: the plan {30, keep, keep} over
  // defaults {44, 0, 0} writes one name. Slot 1 is dropped only together with slot 2, since a name
  // in slot 2 needs the one before it.
  if (plan[2] == kKeepDefault && defaults[2] == 0) {
    slots = plan[1] == kKeepDefault && defaults[1] == 0 ? 1 : 2;
  }
  std::string text;
  for (std::size_t s = 0; s < slots; ++s) {
    if (s > 0) text += ',';
    if (plan[s] == kKeepDefault) {
      // The name of code 0 is the placeholder that leaves the default in place.
      text += tables.key_names[0];
    } else if (plan[s] == kFiller) {
      // Only when the pool ran out, which the conflict check reports first.
      text += tables.key_names[next_filler < pool.size() ? pool[next_filler++] : wanted.front()];
    } else {
      text += tables.key_names[static_cast<std::uint8_t>(plan[s])];
    }
  }
  return text;
}

}  // namespace

std::optional<SlotPlan> plan_slots(const RetailTables& tables, std::size_t action,
                                   const std::vector<std::uint8_t>& wanted) {
  if (wanted.empty() || action >= kActionCount) return std::nullopt;
  const std::vector<std::size_t> later = read_after(tables, action);
  const Chord& defaults = tables.defaults.keys[action];

  std::array<std::vector<std::int32_t>, kSlotCount> candidates;
  for (std::size_t s = 0; s < kSlotCount; ++s) {
    for (const std::uint8_t k : wanted) {
      if (allowed_at(tables, later, k, s)) candidates[s].push_back(k);
    }
    // A default that is not wanted is no candidate, as keeping it would add its key to the chord.
    if (defaults[s] == 0 || contains(wanted, defaults[s])) candidates[s].push_back(kKeepDefault);
    // A filler is possible in any slot, so no candidate list is empty and the loops below run.
    candidates[s].push_back(kFiller);
  }

  std::optional<SlotPlan> best;
  std::int32_t best_score = kNoPlanScore;
  // With three wanted keys a slot has at most five candidates, so at most 125 plans are tried.
  for (const std::int32_t c0 : candidates[0]) {
    for (const std::int32_t c1 : candidates[1]) {
      for (const std::int32_t c2 : candidates[2]) {
        const SlotPlan plan = {c0, c1, c2};
        const Outcome outcome = outcome_of(plan, defaults);
        if (!same_set(outcome.keys, wanted)) continue;
        // Example: wanted {30}, own defaults {44, 0, 0}, and a later action with 30 as its default
        // in slot 1. Only slot 1 may take 30, so the best plan is {filler, 30, keep}: 100 for the
        // filler and 1 each for slots 0 and 1, which differ from the plain text, giving 102.
        std::int32_t score = kFillerCost * outcome.fillers;
        for (std::size_t s = 0; s < kSlotCount; ++s) {
          if (plan[s] != preferred(defaults, wanted, s)) ++score;
        }
        // Strictly less, so a tie keeps the plan found first and the same input gives the same
        // text.
        if (score < best_score) {
          best_score = score;
          best = plan;
        }
      }
    }
  }
  return best;
}

std::vector<std::uint8_t> filler_pool(const RetailTables& tables) {
  std::vector<std::uint8_t> defaults;
  for (const Chord& chord : tables.defaults.keys) defaults.insert(defaults.end(), chord.begin(), chord.end());
  std::vector<std::uint8_t> pool;
  // Starts at 1 because 0 stands for an empty slot.
  for (std::uint32_t code = 1; code < kKeyCodeCount; ++code) {
    const auto key = static_cast<std::uint8_t>(code);
    if (key_bindable(tables, key) && !producible(key) && !contains(defaults, key)) pool.push_back(key);
  }
  return pool;
}

std::vector<Conflict> find_conflicts(const Bindings& bindings, const RetailTables& tables) {
  std::vector<Conflict> conflicts;
  add_key_conflicts(bindings, tables, conflicts);
  // Skipped after a key conflict: an empty chord, for one, has no plan either and would be
  // reported twice. The pad checks are independent and run in any case.
  if (conflicts.empty()) add_plan_conflicts(bindings, tables, conflicts);
  add_pad_conflicts(bindings, conflicts);
  return conflicts;
}

void write_bindings(IniFile& document, const Bindings& bindings, const RetailTables& tables) {
  const std::vector<std::uint8_t> pool = filler_pool(tables);
  // Carried through all the actions, so that two of them do not share a filler while the pool
  // lasts.
  std::size_t next_filler = 0;
  for (std::size_t a = 0; a < kActionCount; ++a) {
    const Chord& chord = bindings.keys[a];
    const std::vector<std::uint8_t> wanted = distinct_keys(chord);
    const auto plan = plan_slots(tables, a, wanted);
    std::string text;
    if (plan) {
      text = planned_text(tables, *plan, tables.defaults.keys[a], wanted, pool, next_filler);
    } else if (wanted.empty()) {
      text = chord_text(tables, Chord{});
    } else {
      // Written although a conflict stands: the wanted keys, the last repeated.
      const Chord padded = {wanted[0], wanted[std::min<std::size_t>(1, wanted.size() - 1)],
                            wanted[std::min<std::size_t>(2, wanted.size() - 1)]};
      text = chord_text(tables, padded);
    }
    document.set(kKeyboardSection, kActions[a].key, text);
  }
  for (std::size_t q = 0; q < kPadActionCount; ++q) {
    document.set(kJoypadSection, kActions[q].key, std::to_string(bindings.pad[q]));
  }
}

}  // namespace bowlside2
