#pragma once
// The button combinations of a trick set, made from the game's own two
// combination tables: the 30 ordinary slots of the trick binding block and
// the 36 combinations a special can sit on. Each carries the key by which it
// is written in TrickSets.ini, the label the editor shows and the editor page
// that lists it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bowlside2 {

inline constexpr std::size_t kTrickButtonCodes = 13;  // codes 0..12; any other code counts as 0

// By button code: the word of a key and the label of the editor (UTF-8).
inline constexpr std::array<std::string_view, kTrickButtonCodes> kButtonKeys = {
    "", "Up", "Down", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight", "Grab", "Flip", "Ollie", "Grind"};
inline constexpr std::array<std::string_view, kTrickButtonCodes> kButtonLabels = {
    "",     "\u2191", "\u2193", "\u2190", "\u2192", "\u2196", "\u2197",
    "\u2199", "\u2198", "Grab", "Flip", "Ollie", "Grind"};

inline constexpr std::uint16_t kButtonGrab = 9;
inline constexpr std::uint16_t kButtonFlip = 10;
inline constexpr std::uint16_t kButtonGrind = 12;

// The pages of the trick editor.
enum class TrickPage : std::int32_t { flip = 0, grab = 1, lip = 2, grinds = 3, specials = 4 };
inline constexpr std::array<std::string_view, 5> kTrickPageNames = {"Flip tricks", "Grab tricks", "Lip tricks",
                                                                    "Grinds", "Specials"};

inline constexpr std::size_t kOrdinaryComboCount = 30;
inline constexpr std::size_t kSpecialComboCount = 36;

struct TrickCombo {
  std::string key;    // e.g. "Up,Up+Grind"
  std::string label;  // e.g. "↑, ↑ + Grind"
  TrickPage page = TrickPage::grinds;
  std::int32_t last_button = 0;  // code of the last button; 0 for an empty combination
};

// One combination from a game record (button count, three codes, kind mask,
// one further word) on the given page.
TrickCombo make_combo(std::span<const std::uint16_t, 6> record, TrickPage page);

// The 30 ordinary combinations; the index is the slot of the binding block.
const std::array<TrickCombo, kOrdinaryComboCount>& trick_combos();

// The 36 special combinations; the index is what bytes 48..52 of the block hold.
const std::array<TrickCombo, kSpecialComboCount>& special_trick_combos();

// The index of the first combination whose key equals the text ignoring ASCII
// case (no trimming), or -1.
int find_trick_combo(std::string_view key);
int find_special_combo(std::string_view key);

// The display label of a trick's stored name: each word capitalised (also
// after a '-'), "FS" and "BS" in capitals, "to" and "n" kept small after the
// first word; inner and trailing spaces kept, leading ones dropped.
std::string trick_label(std::string_view name);

}  // namespace bowlside2
