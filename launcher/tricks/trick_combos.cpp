/*
 * Builds the two combination tables from the game's records, finds combinations by key and shapes
 * trick names into labels. The first call for a table converts its records through `build_table`
 * and `make_combo` under a mutex; later calls return the same static array. The lookups go through
 * those accessors, so they build the table themselves when needed.
 */
#include "launcher/tricks/trick_combos.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include "shared/ini/text.h"
#include "shared/tricks/trick_database.h"

namespace bowlside2 {

namespace {

constexpr std::uint16_t kLipKindBit = 0x4000;

// Keeps every code a valid index into `kButtonKeys` and `kButtonLabels`.
std::uint16_t known_code(std::uint16_t code) { return code < kTrickButtonCodes ? code : 0; }

// The page of an ordinary combination: by its last button, else by its kind.
TrickPage ordinary_page(std::span<const std::uint16_t, 6> record) {
  // The count sits in word 0 and the codes follow from word 1, so `record[count]` is the last
  // button: {2, 3, 10, ...} ends in code 10 and goes on the flip page.
  const std::uint16_t count = record[0];
  if (count >= 1 && count <= 3) {
    const std::uint16_t last = known_code(record[count]);
    if (last == kButtonFlip) return TrickPage::flip;
    if (last == kButtonGrab) return TrickPage::grab;
  }
  // Reached for a count of 0 or above 3 as well as for other last buttons; only the kind mask
  // decides then.
  return (record[4] & kLipKindBit) ? TrickPage::lip : TrickPage::grinds;
}

template <std::size_t N>
std::array<TrickCombo, N> build_table(std::span<const plankrun::runtime::TrickCombo> records, bool special) {
  std::array<TrickCombo, N> table{};
  // Surplus records are ignored, and missing ones leave default entries with an empty key.
  const std::size_t count = std::min(records.size(), N);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint16_t, 6> record(records[i]);
    table[i] = make_combo(record, special ? TrickPage::specials : ordinary_page(record));
  }
  return table;
}

// Built once on first use; a failed build is tried again by the next call.
template <typename Table, typename Build>
const Table& once(std::optional<Table>& slot, std::mutex& mutex, Build build) {
  // The lock covers both the check and the build, so two threads cannot build at once. The
  // returned reference outlives the lock because the slot is static in the callers and is not
  // reset once filled.
  std::lock_guard<std::mutex> lock(mutex);
  if (!slot) slot = build();
  return *slot;
}

template <std::size_t N>
int find_in(const std::array<TrickCombo, N>& table, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (equal_nocase(table[i].key, key)) return static_cast<int>(i);
  return -1;
}

// One word of a trick label; `placed` tells whether a word is already in the label.
std::string label_word(std::string word, bool placed) {
  // The cast to unsigned char is needed because `tolower` is undefined for negative values other
  // than EOF.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word.empty()) return word;
  if (word == "fs" || word == "bs") return word == "fs" ? "FS" : "BS";
  // Only a later word stays small: a leading "TO" becomes "To".
  if (placed && (word == "to" || word == "n")) return word;
  // Capitalises the first letter and any letter after a hyphen, so "one-foot" gives "One-Foot".
  for (std::size_t i = 0; i < word.size(); ++i)
    if (i == 0 || word[i - 1] == '-') word[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
  return word;
}

}  // namespace

TrickCombo make_combo(std::span<const std::uint16_t, 6> record, TrickPage page) {
  TrickCombo combo;
  combo.page = page;
  // A count above 3 is cut to 3, since only three words of the record are codes.
  const std::size_t used = std::min<std::size_t>(record[0], 3);
  for (std::size_t b = 0; b < used; ++b) {
    const std::uint16_t code = known_code(record[1 + b]);
    if (b > 0) {
      // The last button is joined with a plus, earlier ones with commas. An unknown code adds an
      // empty word but keeps its separator: codes 99, 9 give the key "+Grab".
      const bool last = b + 1 == used;
      combo.key += last ? "+" : ",";
      combo.label += last ? " + " : ", ";
    }
    combo.key += kButtonKeys[code];
    combo.label += kButtonLabels[code];
    combo.last_button = code;
  }
  return combo;
}

const std::array<TrickCombo, kOrdinaryComboCount>& trick_combos() {
  static std::optional<std::array<TrickCombo, kOrdinaryComboCount>> table;
  static std::mutex mutex;
  return once(table, mutex, [] { return build_table<kOrdinaryComboCount>(plankrun::runtime::builtin_combos(), false); });
}

const std::array<TrickCombo, kSpecialComboCount>& special_trick_combos() {
  static std::optional<std::array<TrickCombo, kSpecialComboCount>> table;
  static std::mutex mutex;
  return once(table, mutex, [] { return build_table<kSpecialComboCount>(plankrun::runtime::special_combos(), true); });
}

int find_trick_combo(std::string_view key) { return find_in(trick_combos(), key); }

int find_special_combo(std::string_view key) { return find_in(special_trick_combos(), key); }

std::string trick_label(std::string_view name) {
  std::string label;
  std::size_t start = 0;
  bool placed = false;
  for (;;) {
    const std::size_t space = name.find(' ', start);
    const std::string_view word = name.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
    const std::string shaped = label_word(std::string(word), placed);
    // An empty word comes from a leading, doubled or trailing space. It is skipped while the label
    // is empty and otherwise adds just its space, so " BS  AIR" gives "BS  Air" with both inner
    // spaces.
    if (!shaped.empty() || !label.empty()) {
      if (placed) label += ' ';
      label += shaped;
      placed = true;
    }
    if (space == std::string_view::npos) break;
    // After a trailing space `start` equals the name's length, which `substr` still accepts,
    // giving one last empty word.
    start = space + 1;
  }
  return label;
}

}  // namespace bowlside2
