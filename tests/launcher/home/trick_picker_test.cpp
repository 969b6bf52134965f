// The trick picker's list and the specials' fitting rule, on the small
// TRICKS.BIN fixture.

#include "launcher/pages/trick_picker.h"

#include <gtest/gtest.h>

#include "launcher/tricks/trick_combos.h"
#include "tests/launcher/tricks/trick_fixture.h"

namespace bowlside2::testing {
namespace {

// A value-returning helper cannot use the ASSERT macros, so a failed load is recorded and an empty
// catalogue returned. A caller that indexes into the tricks has to check first that they are
// there.
TrickCatalog fixture_catalog() {
  std::string error;
  std::optional<TrickCatalog> catalog = TrickCatalog::from_image(fixture_tricks_bin(), error);
  EXPECT_TRUE(catalog.has_value()) << error;
  return catalog.value_or(TrickCatalog{});
}

TEST(TrickPicker, GroupsInTheKindsOrderSortedByLabelAndSearchedInAnyCase) {
  const TrickCatalog catalog = fixture_catalog();
  ASSERT_EQ(catalog.tricks.size(), 8u);
  const auto everything = [](int) { return true; };
  // The groups come out in the order of this list, so naming grab first must put the grab group
  // first.
  const std::array<TrickKind, 2> grab_first = {TrickKind::grab, TrickKind::flip};
  std::vector<PickerGroup> groups = picker_groups(catalog, everything, grab_first, "");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].kind, TrickKind::grab);
  EXPECT_EQ(groups[1].kind, TrickKind::flip);
  // A group holds indices into the catalogue, not labels, so each pair of neighbours is looked up
  // before it is compared. Equal labels may stand side by side.
  for (const PickerGroup& group : groups)
    for (std::size_t i = 1; i < group.tricks.size(); ++i)
      EXPECT_LE(catalog.tricks[static_cast<std::size_t>(group.tricks[i - 1])].label,
                catalog.tricks[static_cast<std::size_t>(group.tricks[i])].label);

  // The search ignores case, and a kind without a match gets no group at all instead of an empty
  // one.
  groups = picker_groups(catalog, everything, grab_first, "FLIP");
  ASSERT_EQ(groups.size(), 1u) << "no grab trick is called flip";
  ASSERT_FALSE(groups[0].tricks.empty());
  EXPECT_EQ(catalog.tricks[static_cast<std::size_t>(groups[0].tricks[0])].label, "Kickflip")
      << "sorted by label: the first listed match";
  EXPECT_TRUE(picker_groups(catalog, everything, grab_first, "zzz").empty()) << "No trick matches.";

  // The slot's filter decides: no special on an ordinary slot.
  const auto ordinary = [&](int trick) { return catalog.fits(6, trick); };
  // The filter receives a catalogue index, so it can ask the catalogue whether that trick fits
  // slot 6.
  for (const PickerGroup& group : picker_groups(catalog, ordinary, grab_first, ""))
    for (const int trick : group.tricks) EXPECT_FALSE(catalog.tricks[static_cast<std::size_t>(trick)].special);
}

TEST(TrickPicker, ASpecialKeepsOnlyATrickThatFitsItsNewCombination) {
  const TrickCatalog catalog = fixture_catalog();
  const int big_spin = catalog.find_trick("big spin");
  ASSERT_GE(big_spin, 0);
  // Both combinations are searched for instead of being fixed by number, so the test does not
  // depend on the table's order. -1 means none found yet, which also makes the loop keep the first
  // match.
  int grind_combo = -1;
  int flip_combo = -1;
  for (std::size_t i = 0; i < kSpecialComboCount; ++i) {
    const TrickCombo& combo = special_trick_combos()[i];
    // A last button of Grind is not enough here: the combination must also accept this very trick,
    // or the "it fits" step below would have no ground.
    if (grind_combo < 0 && combo.last_button == kButtonGrind && catalog.fits_special(static_cast<int>(i), big_spin))
      grind_combo = static_cast<int>(i);
    if (flip_combo < 0 && combo.last_button == kButtonFlip) flip_combo = static_cast<int>(i);
  }
  ASSERT_GE(grind_combo, 0);
  ASSERT_GE(flip_combo, 0);

  // A special stores the combination's key and the trick's name as text, not as indices, which is
  // why a name that matches no trick can occur at all.
  TrickSet::Special special{special_trick_combos()[static_cast<std::size_t>(grind_combo)].key, "big spin"};
  keep_special_fitting(special, catalog);
  EXPECT_EQ(special.trick, "big spin") << "it fits";
  special.combo = special_trick_combos()[static_cast<std::size_t>(flip_combo)].key;
  keep_special_fitting(special, catalog);
  EXPECT_EQ(special.trick, "") << "a grind special does not fit a combination ending in Flip";

  // The combination is still the one ending in Flip, so an unknown name survives where a known
  // trick that does not fit was cleared.
  special.trick = "no such trick";
  keep_special_fitting(special, catalog);
  EXPECT_EQ(special.trick, "no such trick") << "a text naming no trick stays";
  // The unknown name is still there at this point, which shows that an empty combination clears
  // the trick whatever its text.
  special.combo.clear();
  keep_special_fitting(special, catalog);
  EXPECT_EQ(special.trick, "") << "no buttons, no trick";
}

}  // namespace
}  // namespace bowlside2::testing
