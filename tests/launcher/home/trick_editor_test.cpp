// The trick editor's set commands: free names, the rename check, the set
// that is current after a delete, and "My tricks" made when the editor
// opens with the game's trick list there (and not without it).

#include <gtest/gtest.h>

#include "launcher/pages/record_pages.h"
#include "launcher/pages/trick_set_rules.h"
#include "tests/launcher/screens/screens_fixture.h"
#include "tests/launcher/tricks/trick_fixture.h"

namespace bowlside2::testing {
namespace {

// Builds sets that carry a name and are otherwise default. They keep the order of the list, so a
// test can address a set by its index.
std::vector<TrickSet> named(std::initializer_list<const char*> names) {
  std::vector<TrickSet> sets;
  for (const char* name : names) {
    TrickSet set;
    set.name = name;
    sets.push_back(set);
  }
  return sets;
}

// A name may have 40 characters, so cutting the base to 34 bytes leaves six for a space and a
// number. 40 x's and " copy" make 45 bytes, cut to 34 x's, or 36 bytes once " 2" is added. The cut
// comes before the trim: in the last case 34 bytes are kept, and losing the two leading spaces
// leaves 32.
TEST(TrickSetNames, AFreeNameCutsTheBaseAndCountsOn) {
  const std::string forty(40, 'x');
  const std::string cut(34, 'x');
  const struct {
    std::vector<TrickSet> sets;
    std::string base;
    std::string name;
  } cases[] = {
      {{}, "My tricks", "My tricks"},
      {named({"my TRICKS"}), "My tricks", "My tricks 2"},
      {named({"My tricks", "My tricks 2"}), "My tricks", "My tricks 3"},
      {named({"A copy"}), "A copy", "A copy 2"},
      {{}, forty + " copy", cut},
      {named({cut.c_str()}), forty + " copy", cut + " 2"},
      // the first 34 bytes are "  spaced " and 25 letters
      {{}, "  spaced " + std::string(30, 'y') + "   z", "spaced " + std::string(25, 'y')},
  };
  for (const auto& c : cases) EXPECT_EQ(unused_trick_set_name(c.sets, c.base), c.name) << c.base;
}

TEST(TrickSetNames, RenameTrimsAndRefusesTakenAndInvalidNames) {
  const std::string rule = "1 to 40 characters, no [ or ], not starting with ; or #.";
  const struct {
    const char* text;
    std::optional<std::string> error;
    const char* stored;
  } cases[] = {
      {"  Beta  ", std::nullopt, "Beta"},
      {"alpha", std::nullopt, "alpha"},  // its own name in other letter case
      {"gamma", "Another set has that name.", "Alpha"},
      {"[x]", rule, "Alpha"},
      {"   ", rule, "Alpha"},
      {"#note", rule, "Alpha"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, because a rename that succeeds changes the list. Index 0 is the set
    // being renamed and "Gamma" is the name it can clash with.
    std::vector<TrickSet> sets = named({"Alpha", "Gamma"});
    EXPECT_EQ(rename_trick_set(sets, 0, c.text), c.error) << c.text;
    // A refused rename must leave the old name in place.
    EXPECT_EQ(sets[0].name, c.stored) << c.text;
  }
}

TEST(TrickSetNames, DeleteMakesTheNextSetCurrentElseTheLast) {
  // The return value is the name of the set to make current. Deleting index 1 moves C into that
  // place, so C is next; deleting index 1 again leaves nothing after it, so the choice falls back
  // to A.
  std::vector<TrickSet> sets = named({"A", "B", "C"});
  EXPECT_EQ(delete_trick_set(sets, 1), "C");
  EXPECT_EQ(delete_trick_set(sets, 1), "A") << "the last one removed: the new last set";
  EXPECT_EQ(delete_trick_set(sets, 0), "") << "none left";
  EXPECT_TRUE(sets.empty());
  EXPECT_FALSE(find_trick_set(named({"A"}), "").has_value()) << "an empty name is no set";
  // The lookup ignores letter case and gives an index, here 1 for "b".
  EXPECT_EQ(find_trick_set(named({"A", "b"}), "B"), std::optional<std::size_t>(1));
}

class TrickEditor : public Screens {};

TEST_F(TrickEditor, OpeningTheEditorMakesMyTricksFromTheSkaterOnlyWithTheTrickList) {
  on_main_screen();
  app->page = "tricks";
  frames(2);
  EXPECT_EQ(app->section, 4);
  EXPECT_TRUE(app->trick_sets.empty()) << "no trick list yet: no set";
  EXPECT_TRUE(app->settings.QuickTrickSet.empty());

  const std::vector<std::uint8_t> bytes = fixture_tricks_bin();
  plankrun::testing::write_file(app->layout.package_data() / "TRICKS.BIN", std::string(bytes.begin(), bytes.end()));
  // The first look came before the file was written, so the test clock has to move on before the
  // catalogue looks again.
  g_test_clock_ms += 3001;  // past the catalogue's retry
  app->settings.QuickSkater = 0;
  app->page = "tricks";
  frames(2);
  ASSERT_EQ(app->trick_sets.size(), 1u);
  EXPECT_EQ(app->trick_sets[0].name, "My tricks");
  EXPECT_EQ(app->settings.QuickTrickSet, "My tricks");
  TrickSet own = app->tricks_catalog()->skater_set(0);
  // Given the editor's name first, so that the comparison is about the tricks.
  own.name = "My tricks";
  EXPECT_EQ(app->trick_sets[0], own) << "the skater's own tricks";

  // The wanted name is taken, so the free-name rule gives "My tricks 2", and the new set also
  // becomes the current one in the settings.
  new_trick_set(*app, 1, "My tricks");
  ASSERT_EQ(app->trick_sets.size(), 2u);
  EXPECT_EQ(app->settings.QuickTrickSet, "My tricks 2");
  frames(1);
}

}  // namespace
}  // namespace bowlside2::testing
