// The trick catalogue read from a TRICKS.BIN made in code, its fit rules and
// the trick binding block it encodes.

#include <gtest/gtest.h>

#include <string>

#include "launcher/tricks/trick_catalog.h"
#include "tests/launcher/tricks/trick_fixture.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using namespace bowlside2::testing;

// ASSERT macros need a function returning void, so a failed load is recorded with ADD_FAILURE and
// an empty catalogue is returned for the caller to go on with.
TrickCatalog fixture_catalog() {
  std::string error;
  std::optional<TrickCatalog> catalog = TrickCatalog::from_image(fixture_tricks_bin(), error);
  if (!catalog) ADD_FAILURE() << error;
  return catalog.value_or(TrickCatalog{});
}

TEST(TrickCatalog, ListsEveryTrickWithItsLabelKindAndSpecialFlag) {
  const TrickCatalog catalog = fixture_catalog();
  ASSERT_EQ(catalog.tricks.size(), 8u);
  // Names are in lower case whatever the file holds: the fixture stores KICKFLIP and Indy
  // Nosebone. A special keeps its ordinary kind beside the flag, so big spin is both a grind and a
  // special.
  const struct {
    int index;
    const char* name;
    const char* label;
    TrickKind kind;
    bool special;
  } cases[] = {
      {kKickflip, "kickflip", "Kickflip", TrickKind::flip, false},
      {kIndy, "indy nosebone", "Indy Nosebone", TrickKind::grab, false},
      {kNosegrind, "nosegrind", "Nosegrind", TrickKind::grinds, false},
      {kRock, "rock to fakie", "Rock to Fakie", TrickKind::lip, false},
      {kManual, "manual", "Manual", TrickKind::manuals, false},
      {kBigSpin, "big spin", "Big Spin", TrickKind::grinds, true},
      {kSuperFlip, "super flip", "Super Flip", TrickKind::flip, true},
  };
  for (const auto& c : cases) {
    const TrickInfo& info = catalog.tricks[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.label, c.label);
    EXPECT_EQ(info.kind, c.kind) << c.name;
    EXPECT_EQ(info.special, c.special) << c.name;
  }
  // A look-up ignores letter case but takes blanks literally, so a leading or a doubled blank
  // finds nothing.
  EXPECT_EQ(catalog.find_trick("KickFlip"), kKickflip);
  EXPECT_EQ(catalog.find_trick("Rock to Fakie"), kRock);
  EXPECT_EQ(catalog.find_trick(" kickflip"), -1);
  EXPECT_EQ(catalog.find_trick("Indy  Nosebone"), -1);
}

TEST(TrickCatalog, OrdinarySlotsTakeTricksOfTheirPage) {
  const TrickCatalog catalog = fixture_catalog();
  // Slot 0 is on the lip page, 4 on the grinds page, 6 on the flip page and 14 on the grab page.
  // Flip and grab tricks may stand on either of their two pages, while lip tricks and grinds do
  // not trade places. The last row tries the bounds: there are 30 slots and 8 tricks, so 30 and 8
  // are each one too far.
  const struct {
    int slot;
    int trick;
    bool fits;
  } cases[] = {
      {6, kKickflip, true},  {14, kKickflip, true}, {6, kIndy, true},      {14, kIndy, true},
      {0, kRock, true},      {0, kNosegrind, false}, {4, kNosegrind, true}, {4, kRock, false},
      {6, kManual, false},   {0, kManual, false},   {4, kBigSpin, false},  {6, kSuperFlip, false},
      {30, kKickflip, false}, {-1, kKickflip, false}, {6, 8, false},       {6, -1, false},
  };
  for (const auto& c : cases) EXPECT_EQ(catalog.fits(c.slot, c.trick), c.fits) << c.slot << " " << c.trick;
}

TEST(TrickCatalog, SpecialsOnGrindCombinationsAreRailTricks) {
  const TrickCatalog catalog = fixture_catalog();
  // Special combinations come in blocks of twelve: 0 to 11 end in Grind, 12 to 23 in Flip and 24
  // to 35 in Grab. A flip special fits at 12 and at 24 but not at 0, where a grind special
  // belongs. 36 is one past the end.
  const struct {
    int combination;
    int trick;
    bool fits;
  } cases[] = {
      {0, kBigSpin, true},     {12, kBigSpin, false},  {12, kSuperFlip, true}, {24, kSuperFlip, true},
      {0, kSuperFlip, false},  {24, kSuperGrab, true}, {0, kKickflip, false},  {36, kSuperFlip, false},
      {-1, kSuperFlip, false}, {12, 8, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(catalog.fits_special(c.combination, c.trick), c.fits) << c.combination << " " << c.trick;
}

TEST(TrickCatalog, SkaterSetsAreTheTricksANewCareerStartsWith) {
  const TrickCatalog catalog = fixture_catalog();
  ASSERT_EQ(catalog.skater_sets.size(), 20u);
  const TrickSet first = catalog.skater_set(0);
  EXPECT_EQ(first.name, "");
  // Each key entry of the skater is matched to a slot by its buttons: Up with Grind is slot 0 and
  // Right with Flip is slot 8. Slots without an entry stay empty.
  EXPECT_EQ(first.combos[0], "rock to fakie");
  EXPECT_EQ(first.combos[8], "kickflip");
  EXPECT_EQ(first.combos[1], "");
  // Specials fill the set from the front in the order of the skater's entries, here three of five.
  EXPECT_EQ(first.specials[0], (TrickSet::Special{"Up,Right+Grind", "big spin"}));
  EXPECT_EQ(first.specials[1], (TrickSet::Special{"Up,Right+Flip", "super flip"}));
  EXPECT_EQ(first.specials[2], (TrickSet::Special{"Down,Left+Grab", "super grab"}));
  EXPECT_EQ(first.specials[3], TrickSet::Special{});
  EXPECT_EQ(catalog.skater_set(1), TrickSet{});  // a skater without key entries
  // An index outside 0 to 19 gives an empty set, the same answer as for a skater without entries.
  EXPECT_EQ(catalog.skater_set(-1), TrickSet{});
  EXPECT_EQ(catalog.skater_set(20), TrickSet{});
}

TEST(TrickCatalog, UnusableFilesGiveNoCatalogueAndOneSentence) {
  plankrun::testing::TempDir dir;
  std::string error;
  EXPECT_FALSE(TrickCatalog::load(dir / "TRICKS.BIN", error));
  // A missing file has its own sentence, since it is normal before the first start and not a
  // damaged file.
  EXPECT_EQ(error, "TRICKS.BIN is not there yet: the game's files are unpacked the first time the game starts");

  plankrun::testing::write_file(dir / "TRICKS.BIN", "");
  EXPECT_FALSE(TrickCatalog::load(dir / "TRICKS.BIN", error));
  EXPECT_EQ(error, "TRICKS.BIN cannot be read: TRICKS.BIN read at 0xa leaves the image");

  std::vector<std::uint8_t> cut = fixture_tricks_bin();
  // Losing the last 40 bytes makes some later read run off the end. Only the start of the message
  // is compared, because the rest depends on where that read lies.
  cut.resize(cut.size() - 40);
  EXPECT_FALSE(TrickCatalog::from_image(cut, error));
  EXPECT_EQ(error.rfind("TRICKS.BIN cannot be read: ", 0), 0u) << error;

  plankrun::testing::TricksBinBuilder no_tricks;
  // Twenty skaters without a single trick: the file can be read but is still refused as a
  // catalogue.
  for (int c = 0; c < 20; ++c) no_tricks.add_character({});
  EXPECT_FALSE(TrickCatalog::from_image(no_tricks.build(), error));
  EXPECT_EQ(error, "TRICKS.BIN has no tricks");

  const std::vector<std::uint8_t> good = fixture_tricks_bin();
  plankrun::testing::write_file(dir / "TRICKS.BIN", std::string(good.begin(), good.end()));
  // Success leaves the error string as it was, so a caller must go by the result and not by
  // whether the string is empty.
  error = "kept";
  EXPECT_TRUE(TrickCatalog::load(dir / "TRICKS.BIN", error));
  EXPECT_EQ(error, "kept");
}

TEST(TrickBlock, AnEmptySetIsAllNone) {
  const TrickCatalog catalog = fixture_catalog();
  const TrickBlock block = catalog.block(TrickSet{});
  for (std::uint8_t byte : block) EXPECT_EQ(byte, 255);
  // The block has 53 bytes, hence 106 digits, and 255 marks an unused byte.
  EXPECT_EQ(trick_block_hex(block), std::string(106, 'f'));
}

TEST(TrickBlock, OrdinaryTricksAreEncodedOnlyWhereTheyFit) {
  const TrickCatalog catalog = fixture_catalog();
  TrickSet set;
  set.combos[0] = "No Such Trick";
  set.combos[1] = "ROCK TO FAKIE";
  set.combos[4] = "kickflip";  // a flip trick on a grind slot
  set.combos[5] = "manual";   // a manual on a grind slot
  set.combos[12] = "super flip";  // a special on an ordinary slot
  set.combos[29] = "kickflip";
  // Bytes 0 to 29 hold one trick index for each ordinary slot. An unknown name or a trick that
  // does not fit becomes 255 without an error, and the other slots are still encoded. Slot 29 is a
  // grab slot, yet it takes kickflip because flips fit there too.
  const TrickBlock block = catalog.block(set);
  EXPECT_EQ(block[0], 255);
  EXPECT_EQ(block[1], kRock);
  EXPECT_EQ(block[4], 255);
  EXPECT_EQ(block[5], 255);
  EXPECT_EQ(block[12], 255);
  EXPECT_EQ(block[29], kKickflip);
  for (std::size_t i = 30; i < 53; ++i) EXPECT_EQ(block[i], 255) << i;
}

TEST(TrickBlock, SpecialsArePackedAndEachTrickAndCombinationUsedOnce) {
  const TrickCatalog catalog = fixture_catalog();
  TrickSet set;
  set.specials[0] = {"up,right+flip", "Super Flip"};  // combination 12
  set.specials[1] = {"Up,Right+Grind", ""};           // incomplete
  set.specials[2] = {"Up,Right+Grind", "big spin"};   // combination 0
  set.specials[3] = {"Up,Right+Flip", "super grab"};  // combination 12 again
  set.specials[4] = {"", "super grab"};               // no combination
  // Specials lie in five pairs: the trick in bytes 43 to 47 and its combination five bytes later,
  // in 48 to 52. Incomplete entries leave no gap, so the set's third special lands in the second
  // pair, bytes 44 and 49. The fourth is dropped because the first already holds combination 12.
  TrickBlock block = catalog.block(set);
  EXPECT_EQ(block[43], kSuperFlip);
  EXPECT_EQ(block[48], 12);
  EXPECT_EQ(block[44], kBigSpin);
  EXPECT_EQ(block[49], 0);
  for (std::size_t k : {45u, 46u, 47u, 50u, 51u, 52u}) EXPECT_EQ(block[k], 255) << k;

  set.specials[3] = {"Down,Left+Grab", "super flip"};  // the trick again
  set.specials[4] = {"Up,Right+Grind", "super grab"};  // grab special on a grind combination
  // Super flip is already used by the first special and super grab does not fit combination 0, so
  // the third pair stays empty.
  block = catalog.block(set);
  EXPECT_EQ(block[45], 255);
  EXPECT_EQ(block[50], 255);
}

TEST(TrickBlock, HexIsTwoLowerCaseDigitsAByte) {
  TrickBlock block;
  block.fill(255);
  block[0] = 5;
  block[52] = 0xA0;
  const std::string hex = trick_block_hex(block);
  EXPECT_EQ(hex.size(), 106u);
  EXPECT_EQ(hex.substr(0, 4), "05ff");
  // Digits 102 to 105 are bytes 51 and 52, so the check covers the last two bytes of the block.
  EXPECT_EQ(hex.substr(102), "ffa0");
}

}  // namespace
}  // namespace bowlside2
