/*
 * Turns an INI document into a list of trick sets and back. Reading walks the document's sections,
 * passes over names that the name rule refuses and puts trick names in lower case; writing applies
 * the same name rule and starts from a fixed comment header. A special travels as one value, split
 * at its first colon on reading and joined again on writing.
 */
#include "launcher/tricks/trick_sets.h"

#include <cctype>

#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

constexpr std::string_view kHeader =
    "; Bowlside2's trick sets for Quick Start (Quick Start > Edit Tricks). One section a set: each button "
    "combination names its trick (empty: none),\r\n"
    "; Special1 to Special5 a special's combination and trick. The game's own career and PLAY never read this "
    "file.\r\n";

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower is defined only for EOF and the values of unsigned char, so a negative char has to be
  // converted first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string special_key(std::size_t k) { return "Special" + std::to_string(k + 1); }

// "<combination>: <trick>" as the file holds it; empty when the colon is missing.
TrickSet::Special read_special(std::string_view value) {
  TrickSet::Special special;
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return special;
  const std::string combo = trim(value.substr(0, colon));
  const int index = find_special_combo(combo);
  // A combination the table knows takes the table's spelling; an unknown one keeps its trimmed
  // text.
  special.combo = index >= 0 ? special_trick_combos()[static_cast<std::size_t>(index)].key : combo;
  special.trick = lower(trim(value.substr(colon + 1)));
  return special;
}

std::string special_value(const TrickSet::Special& special) {
  if (!special.combo.empty()) return special.combo + ": " + special.trick;
  // The colon is written even without a combination, because read_special drops a value that has
  // none: the trick "kickflip" alone becomes ": kickflip".
  if (!special.trick.empty()) return ": " + special.trick;
  return "";
}

}  // namespace

bool trick_set_name_valid(std::string_view name) {
  if (name.empty() || name.size() > kMaxTrickSetNameLength) return false;
  if (trim(name) != name) return false;
  if (name.front() == ';' || name.front() == '#') return false;
  // The name becomes a section header, which a bracket or a line break would end early.
  return name.find_first_of("\n\r[]") == std::string_view::npos;
}

std::vector<TrickSet> read_trick_sets(const IniFile& document) {
  std::vector<TrickSet> sets;
  const auto& combos = trick_combos();
  for (const std::string& section : document.sections()) {
    if (!trick_set_name_valid(section)) continue;
    TrickSet set;
    set.name = section;
    for (std::size_t i = 0; i < kOrdinaryComboCount; ++i)
      set.combos[i] = lower(document.get_string(section, combos[i].key, ""));
    for (std::size_t k = 0; k < kTrickSetSpecials; ++k)
      set.specials[k] = read_special(document.get_string(section, special_key(k), ""));
    sets.push_back(std::move(set));
  }
  return sets;
}

IniFile write_trick_sets(const std::vector<TrickSet>& sets) {
  IniFile document = IniFile::parse(kHeader);
  const auto& combos = trick_combos();
  for (const TrickSet& set : sets) {
    if (!trick_set_name_valid(set.name)) continue;
    // Empty tricks are written too, so the file lists each ordinary combination.
    for (std::size_t i = 0; i < kOrdinaryComboCount; ++i) document.set(set.name, combos[i].key, set.combos[i]);
    for (std::size_t k = 0; k < kTrickSetSpecials; ++k)
      document.set(set.name, special_key(k), special_value(set.specials[k]));
  }
  return document;
}

}  // namespace bowlside2
