// The combinations made from the game's tables and the labels of trick names.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "launcher/tricks/trick_combos.h"

namespace bowlside2 {
namespace {

TEST(TrickCombos, TheOrdinaryTableFollowsTheGamesCombinations) {
  // The position in this table is the slot number that the trick sets and the binding block use,
  // so a changed order would move tricks to other buttons.
  const std::array<const char*, kOrdinaryComboCount> keys = {
      "Up+Grind",       "Right+Grind",      "Down+Grind",      "Left+Grind",      "Up,Up+Grind",   "Down,Down+Grind",
      "Up+Flip",        "UpRight+Flip",     "Right+Flip",      "DownRight+Flip",  "Down+Flip",     "DownLeft+Flip",
      "Left+Flip",      "UpLeft+Flip",      "Up+Grab",         "UpRight+Grab",    "Right+Grab",    "DownRight+Grab",
      "Down+Grab",      "DownLeft+Grab",    "Left+Grab",       "UpLeft+Grab",     "Up,Up+Flip",    "Right,Right+Flip",
      "Down,Down+Flip", "Left,Left+Flip",   "Up,Up+Grab",      "Right,Right+Grab", "Down,Down+Grab", "Left,Left+Grab"};
  // One letter for each slot. With Grind, a single direction is a lip trick (slots 0 to 3) and a
  // doubled one is a grind (slots 4 and 5).
  const std::string pages = "LLLLGGFFFFFFFFBBBBBBBBFFFFBBBB";  // L lip, G grinds, F flip, B grab
  const auto& combos = trick_combos();
  for (std::size_t i = 0; i < kOrdinaryComboCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(combos[i].key, keys[i]);
    const TrickPage page = pages[i] == 'L'   ? TrickPage::lip
                           : pages[i] == 'G' ? TrickPage::grinds
                           : pages[i] == 'F' ? TrickPage::flip
                                             : TrickPage::grab;
    EXPECT_EQ(combos[i].page, page);
  }
  EXPECT_EQ(combos[4].label, "\u2191, \u2191 + Grind");
  EXPECT_EQ(combos[7].label, "\u2197 + Flip");
  EXPECT_EQ(combos[21].label, "\u2196 + Grab");
  // The last button is the code of the closing button: 12 is Grind and 9 is Grab.
  EXPECT_EQ(combos[4].last_button, 12);
  EXPECT_EQ(combos[29].last_button, 9);
}

TEST(TrickCombos, TheSpecialTableRunsGrindFlipGrabWithTwoDifferentDirections) {
  const std::array<const char*, 4> directions = {"Up", "Right", "Down", "Left"};
  const std::array<const char*, 3> closers = {"Grind", "Flip", "Grab"};
  const auto& specials = special_trick_combos();
  std::size_t index = 0;
  for (const char* closer : closers)
    for (const char* first : directions)
      for (const char* second : directions) {
        // A doubled direction is not a special combination, and skipping it does not advance the
        // index. Each closer therefore gets 4 times 3 = 12 entries, and the three closers make 36.
        if (std::string(first) == second) continue;
        SCOPED_TRACE(index);
        EXPECT_EQ(specials[index].key, std::string(first) + "," + second + "+" + closer);
        EXPECT_EQ(specials[index].page, TrickPage::specials);
        ++index;
      }
  EXPECT_EQ(index, kSpecialComboCount);
  EXPECT_EQ(specials[0].label, "\u2191, \u2192 + Grind");
  // The last entry: Left comes last among the first directions and, with Left itself skipped, Down
  // is the last to follow it.
  EXPECT_EQ(specials[35].label, "\u2190, \u2193 + Grab");
}

TEST(TrickCombos, MakeComboUsesAtMostThreeButtonsAndTreatsUnknownCodesAsEmpty) {
  // The first number is how many buttons follow. It is 0 here, so the codes 1, 2 and 3 behind it
  // are not read.
  const std::array<std::uint16_t, 6> empty{0, 1, 2, 3, 0, 0};
  const TrickCombo none = make_combo(empty, TrickPage::grinds);
  EXPECT_EQ(none.key, "");
  EXPECT_EQ(none.label, "");
  EXPECT_EQ(none.last_button, 0);

  // A count of 4 is cut to 3: the codes 1, 2 and 12 give Up, Down and Grind, and the 10 is left
  // out.
  const std::array<std::uint16_t, 6> four{4, 1, 2, 12, 10, 0};
  EXPECT_EQ(make_combo(four, TrickPage::grinds).key, "Up,Down+Grind");

  // Code 13 has no name and adds no text, but the closing button still gives its part of the key
  // and is still the last button.
  const std::array<std::uint16_t, 6> unknown{2, 13, 9, 0, 0, 0};
  const TrickCombo odd = make_combo(unknown, TrickPage::grab);
  EXPECT_EQ(odd.key, "+Grab");
  EXPECT_EQ(odd.last_button, 9);
}

TEST(TrickCombos, LookUpsIgnoreCaseButNotBlanks) {
  EXPECT_EQ(find_trick_combo("up,up+grind"), 4);
  EXPECT_EQ(find_trick_combo("UP+GRIND"), 0);
  EXPECT_EQ(find_trick_combo(" Up+Grind"), -1);
  EXPECT_EQ(find_trick_combo("Up+Ollie"), -1);
  EXPECT_EQ(find_special_combo("Left,Down+Grab"), 35);
  EXPECT_EQ(find_special_combo("up,right+grind"), 0);
  // An ordinary key is not found among the specials: each look-up searches its own table.
  EXPECT_EQ(find_special_combo("Up+Grind"), -1);
}

TEST(TrickLabel, WordsAreShapedByTheirPlace) {
  // The small words to and n are in lower case inside a name but take a capital as its first word.
  // A hyphen starts a new word, and fs and bs become capitals throughout. Blanks in front are
  // removed, so "  n to" still begins with N, while doubled blanks inside and a blank at the end
  // are kept.
  const struct {
    const char* name;
    const char* label;
  } cases[] = {
      {"", ""},
      {"ALPHA-BETA TO GAMMA N DELTA", "Alpha-Beta to Gamma n Delta"},
      {"FS ALPHA", "FS Alpha"},
      {"bs", "BS"},
      {"TO ALPHA", "To Alpha"},
      {"n", "N"},
      {"N", "N"},
      {"A N B", "A n B"},
      {" ALPHA", "Alpha"},
      {"  n to", "N to"},
      {"ALPHA  BETA", "Alpha  Beta"},
      {"ALPHA ", "Alpha "},
      {"x-y-z", "X-Y-Z"},
  };
  // The quotes make blanks at either end visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(trick_label(c.name), c.label) << '"' << c.name << '"';
}

}  // namespace
}  // namespace bowlside2
