/*
 * Works out which bindings the game will use from its settings document, and edits bindings for
 * the controls page. The reader checks the keyboard and pad sections in turn, and a problem in
 * either one discards both in favour of the defaults. The editing functions take a key or button
 * away from its previous holder before storing it. Chords hold key codes with 0 for an empty slot,
 * and the key name table in the retail tables translates between codes and text.
 */
#include "launcher/core/key_bindings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "launcher/core/key_codes.h"
#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

constexpr std::string_view kResetSuffix = "; the game resets every binding to its defaults when it reads this.";
constexpr std::string_view kPadProblem =
    "Bowlside2.ini [JOYPAD]:a button is used twice or out of range; the game resets every binding to its "
    "defaults when it reads this.";

// The reader accepts this whole range, which is wider than the twelve buttons that have names
// below; -1 stands for no button.
constexpr std::int32_t kLowestPadValue = -1;
constexpr std::int32_t kHighestPadValue = 32;

// The index is the button number as stored in [JOYPAD].
constexpr std::array<std::string_view, 12> kPadButtonNames = {
    "X / Square", "A / Cross", "B / Circle",    "LB / L1", "Y / Triangle", "RB / R1",
    "LT / L2",    "RT / R2",   "Back / Select", "Start",   "L3",           "R3"};

// SDL gamepad buttons 0..10 (south, east, west, north, back, guide, start,
// left stick, right stick, left shoulder, right shoulder).
constexpr std::array<std::int32_t, 11> kPadButtonOfSdl = {1, 2, 0, 4, 8, -1, 9, 10, 11, 3, 5};

const std::string& placeholder(const RetailTables& tables) { return tables.key_names[0]; }

// The three slot names of a [KEYBOARD] value: its non-empty pieces between
// commas, the placeholder for each slot without one.
std::array<std::string, kSlotCount> slot_names(const RetailTables& tables, std::string_view value) {
  std::array<std::string, kSlotCount> names;
  names.fill(placeholder(tables));
  std::size_t filled = 0;
  std::size_t start = 0;
  // Empty pieces use up no slot: "A,,B" puts A in slot 0 and B in slot 1. Pieces left over once
  // the slots are full are ignored.
  while (start <= value.size() && filled < kSlotCount) {
    std::size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view piece = value.substr(start, comma - start);
    if (!piece.empty()) names[filled++] = std::string(piece);
    start = comma + 1;
  }
  return names;
}

// The game's reading of [KEYBOARD] into the working chords, or the problem
// that stops it.
std::optional<std::string> read_keyboard(const IniFile& document, const RetailTables& tables,
                                         std::array<Chord, kActionCount>& chords) {
  // The order matters: a key is compared with the other actions' chords as they stand at that
  // moment, which means new keys for actions already read and defaults for those still to come.
  for (const std::size_t a : tables.read_order) {
    const std::string_view action = kActions[a].key;
    // An action missing from the document is read as the text of its default chord, so it goes
    // through the same checks as a written one.
    const std::string value =
        document.get(kKeyboardSection, action).value_or(chord_text(tables, chords[a]));
    const auto names = slot_names(tables, value);
    for (std::size_t s = 0; s < kSlotCount; ++s) {
      const std::string& name = names[s];
      // Nothing is stored for an empty slot, so the working chord keeps the code it already had
      // there.
      if (equal_nocase(name, placeholder(tables))) continue;
      for (const std::size_t b : tables.read_order) {
        if (b == a) continue;
        for (std::size_t t = 0; t < kSlotCount; ++t) {
          if (t != s && equal_nocase(tables.key_names[chords[b][t]], name)) {
            return "the key " + name + " of " + std::string(action) + " is also a key of " +
                   std::string(kActions[b].key);
          }
        }
      }
      const auto code = key_code_of(tables, name);
      // Returning here leaves the chords partly overwritten, so the caller must not use them after
      // a problem.
      if (!code) {
        return "the key name \"" + name + "\" of " + std::string(action) + " is not one the game knows";
      }
      chords[a][s] = *code;
    }
  }
  return std::nullopt;
}

// What the game keeps of a chord it read: its keys up to the first empty
// slot, without those the standalone never reports, each once, from slot 0.
Chord usable_chord(const Chord& read) {
  Chord kept{};
  std::size_t filled = 0;
  for (const std::uint8_t code : read) {
    // A zero ends the chord, while a key that cannot be reported is only skipped and later keys
    // move up. If 30 and 48 can be reported, {30, 0, 48} keeps just 30 and {30, 30, 48} becomes
    // {30, 48, 0}.
    if (code == 0) break;
    if (!producible(code)) continue;
    if (std::find(kept.begin(), kept.begin() + filled, code) == kept.begin() + filled) kept[filled++] = code;
  }
  return kept;
}

// The [JOYPAD] buttons, or nothing when the game would refuse them.
std::optional<std::array<std::int32_t, kPadActionCount>> read_joypad(const IniFile& document,
                                                                     const RetailTables& tables) {
  std::array<std::int32_t, kPadActionCount> pad{};
  for (std::size_t q = 0; q < kPadActionCount; ++q) {
    // The default goes through the same range and duplicate tests as a written button, so a
    // written button can clash with another action's default.
    pad[q] = document.get_int(kJoypadSection, kActions[q].key, tables.defaults.pad[q]);
    if (pad[q] < kLowestPadValue || pad[q] > kHighestPadValue) return std::nullopt;
    // Looking back at earlier actions is enough to compare each pair once; -1 may repeat, as
    // several actions can be without a button.
    for (std::size_t r = 0; r < q; ++r) {
      if (pad[q] != -1 && pad[r] == pad[q]) return std::nullopt;
    }
  }
  return pad;
}

void note(std::vector<std::string>* problems, std::string text) {
  if (problems) problems->push_back(std::move(text));
}

// The chord filled from slot 0 with its distinct keys, the rest empty.
Chord compacted(const Chord& chord) {
  Chord out{};
  const std::vector<std::uint8_t> keys = distinct_keys(chord);
  // The distinct keys are never more than the slots they came from, so the copy fits.
  std::copy(keys.begin(), keys.end(), out.begin());
  return out;
}

}  // namespace

Bindings read_bindings(const IniFile& document, const RetailTables& tables, std::vector<std::string>* problems) {
  Bindings result = tables.defaults;
  std::array<Chord, kActionCount> chords = tables.defaults.keys;
  const auto keyboard_problem = read_keyboard(document, tables, chords);
  if (keyboard_problem) {
    note(problems, "Bowlside2.ini [KEYBOARD]: " + *keyboard_problem + std::string(kResetSuffix));
  } else {
    for (std::size_t a = 0; a < kActionCount; ++a) result.keys[a] = usable_chord(chords[a]);
  }

  // The pad section is read even after a keyboard problem, so that one call can report both.
  const auto pad = read_joypad(document, tables);
  if (!pad) {
    note(problems, std::string(kPadProblem));
    return tables.defaults;
  }
  // Valid pad buttons are dropped too, because a keyboard problem resets every binding.
  if (keyboard_problem) return tables.defaults;
  result.pad = *pad;
  return result;
}

std::string chord_text(const RetailTables& tables, const Chord& chord) {
  if (chord[0] == 0) return placeholder(tables);
  std::string text = tables.key_names[chord[0]];
  for (std::size_t s = 1; s < kSlotCount && chord[s] != 0; ++s) {
    // A key whose name is empty text leaves no leading comma.
    if (!text.empty()) text += ',';
    text += tables.key_names[chord[s]];
  }
  return text.empty() ? placeholder(tables) : text;
}

std::vector<std::uint8_t> distinct_keys(const Chord& chord) {
  std::vector<std::uint8_t> keys;
  for (const std::uint8_t code : chord) {
    if (code != 0 && std::find(keys.begin(), keys.end(), code) == keys.end()) keys.push_back(code);
  }
  return keys;
}

void assign_key(Bindings& bindings, std::size_t action, std::size_t slot, std::uint8_t code) {
  if (action >= kActionCount || slot >= kSlotCount) return;
  // Zero marks an empty slot and may occur many times, so only a real key is taken from its other
  // holders.
  if (code != 0) {
    for (std::size_t a = 0; a < kActionCount; ++a) {
      for (std::size_t s = 0; s < kSlotCount; ++s) {
        if (bindings.keys[a][s] == code && !(a == action && s == slot)) bindings.keys[a][s] = 0;
      }
    }
  }
  bindings.keys[action][slot] = code;
  // Closing up comes after storing, so a key can land in a lower slot than asked: binding 48 to
  // slot 2 of {30, 0, 0} gives {30, 0, 48}, then {30, 48, 0}.
  for (Chord& chord : bindings.keys) chord = compacted(chord);
}

void assign_pad(Bindings& bindings, std::size_t action, std::int32_t button) {
  if (action >= kPadActionCount) return;
  if (button != -1) {
    for (std::size_t q = 0; q < kPadActionCount; ++q) {
      if (q != action && bindings.pad[q] == button) bindings.pad[q] = -1;
    }
  }
  // The number is stored unchecked; callers must keep to -1 to 32, the range the reader accepts.
  bindings.pad[action] = button;
}

std::string pad_button_name(std::int32_t button) {
  if (button == -1) return "None";
  // Buttons 12 to 32 can be read from the document but have no name here.
  if (button < 0 || button >= static_cast<std::int32_t>(kPadButtonNames.size())) return "(unknown)";
  return std::string(kPadButtonNames[static_cast<std::size_t>(button)]);
}

std::int32_t pad_button_from_sdl(std::int32_t sdl_button) {
  if (sdl_button < 0 || sdl_button >= static_cast<std::int32_t>(kPadButtonOfSdl.size())) return -1;
  // SDL button 0 (south) gives 1, "A / Cross"; the guide button gives -1.
  return kPadButtonOfSdl[static_cast<std::size_t>(sdl_button)];
}

}  // namespace bowlside2
