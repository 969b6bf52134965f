// Trick set names and the file TrickSets.ini: reading, writing and the round trip.

#include <gtest/gtest.h>

#include <string>

#include "launcher/tricks/trick_sets.h"

namespace bowlside2 {
namespace {

TEST(TrickSetNames, FollowTheSectionNameRules) {
  // A name becomes the text between the brackets of a section line. Brackets and line breaks are
  // therefore refused even in the middle, while a semicolon or a hash is refused at the start and
  // accepted later on. The longest name is 40 characters.
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"", false},         {std::string(41, 'a'), false}, {std::string(40, 'a'), true}, {" Alpha", false},
      {"Alpha ", false},   {";Alpha", false},             {"#Alpha", false},            {"Al[pha", false},
      {"Al]pha", false},   {"Al\npha", false},            {"Al\rpha", false},           {"Alpha;", true},
      {"Al#pha", true},    {"Alpha Beta", true},
  };
  for (const auto& c : cases) EXPECT_EQ(trick_set_name_valid(c.name), c.valid) << '"' << c.name << '"';
}

TEST(TrickSetsFile, ReadingKeepsWhatItCannotPlaceAndLowerCasesTricks) {
  const IniFile document = IniFile::parse(
      "[Alpha]\r\n"
      "up+grind=Rock To Fakie\r\n"
      "Left,Left+Grab=  Indy  \r\n"
      "Special1=up,right+grind: Some Trick\r\n"
      "Special3=Nowhere: X\r\n"
      "Special4=No colon here\r\n"
      "Special5=: X\r\n"
      "Extra=ignored\r\n"
      "[Al[pha]\r\n"
      "[;Comment]\r\n"
      "Up+Grind=never read\r\n"
      "[ALPHA]\r\n"
      "Right+Grind=Second Section\r\n"
      "[Beta]\r\n");
  const std::vector<TrickSet> sets = read_trick_sets(document);
  // Two sets from five sections: the names with a bracket or a leading semicolon are refused by
  // the name rules, and ALPHA is the same section as Alpha, so it adds no set of its own.
  ASSERT_EQ(sets.size(), 2u);
  const TrickSet& alpha = sets[0];
  EXPECT_EQ(alpha.name, "Alpha");
  EXPECT_EQ(alpha.combos[0], "rock to fakie");
  EXPECT_EQ(alpha.combos[1], "second section");  // the look-up reads both spellings of the name
  EXPECT_EQ(alpha.combos[29], "indy");
  EXPECT_EQ(alpha.combos[2], "");
  // A combination found in the table takes the table's spelling. One that is not found, such as
  // Nowhere below, is kept as written.
  EXPECT_EQ(alpha.specials[0], (TrickSet::Special{"Up,Right+Grind", "some trick"}));
  EXPECT_EQ(alpha.specials[1], TrickSet::Special{});
  EXPECT_EQ(alpha.specials[2], (TrickSet::Special{"Nowhere", "x"}));
  // Without a colon the value cannot be split into combination and trick, so the special stays
  // empty.
  EXPECT_EQ(alpha.specials[3], TrickSet::Special{});
  EXPECT_EQ(alpha.specials[4], (TrickSet::Special{"", "x"}));
  EXPECT_EQ(sets[1].name, "Beta");
  EXPECT_EQ(sets[1], (TrickSet{"Beta", {}, {}}));
}

TEST(TrickSetsFile, WritingGivesTheWholeFileInTableOrder) {
  TrickSet alpha;
  alpha.name = "Alpha";
  alpha.combos[0] = "rock to fakie";
  alpha.specials[0] = {"Up,Right+Grind", "big spin"};
  alpha.specials[4] = {"", "x"};
  TrickSet invalid;
  // Breaks the name rules, so the writer leaves this set out, which the line count below confirms.
  invalid.name = "[bad]";
  const std::string text = write_trick_sets({alpha, invalid}).text();

  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    // Must stop the test here: going on with npos would wrap start round to 1 and the loop would
    // not end.
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Two comment lines, a blank one, the section line, 30 combinations and 5 specials make 39.
  ASSERT_EQ(lines.size(), 39u);
  EXPECT_EQ(lines[0].rfind("; Bowlside2's trick sets for Quick Start (Quick Start > Edit Tricks).", 0), 0u);
  EXPECT_EQ(lines[1],
            "; Special1 to Special5 a special's combination and trick. The game's own career and PLAY never read "
            "this file.");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "[Alpha]");
  EXPECT_EQ(lines[4], "Up+Grind=rock to fakie");
  // Empty slots are written too, with nothing after the equals sign.
  EXPECT_EQ(lines[5], "Right+Grind=");
  EXPECT_EQ(lines[33], "Left,Left+Grab=");
  EXPECT_EQ(lines[34], "Special1=Up,Right+Grind: big spin");
  EXPECT_EQ(lines[35], "Special2=");
  // A trick without a combination keeps its colon, which lets the reader above get the half-filled
  // special back.
  EXPECT_EQ(lines[38], "Special5=: x");
}

TEST(TrickSetsFile, ARoundTripGivesTheSameSetsSaveForLetterCase) {
  TrickSet first;
  first.name = "Mixed Case";
  first.combos[3] = "Big Air";
  first.combos[17] = "indy";
  first.specials[0] = {"up,down+flip", "Spin"};
  first.specials[1] = {"Nowhere", "thing"};
  TrickSet second;
  second.name = "Empty";
  const std::vector<TrickSet> back = read_trick_sets(IniFile::parse(write_trick_sets({first, second}).text()));
  ASSERT_EQ(back.size(), 2u);
  TrickSet expected = first;
  // Reading puts tricks in lower case and gives known combinations the table's spelling, so these
  // are the two fields that come back changed.
  expected.combos[3] = "big air";
  expected.specials[0] = {"Up,Down+Flip", "spin"};
  EXPECT_EQ(back[0], expected);
  // A set without tricks survives because its section line and empty keys are still written.
  EXPECT_EQ(back[1], second);
}

TEST(TrickSetsFile, EqualityCountsLetterCase) {
  TrickSet a;
  a.name = "A";
  a.combos[0] = "kickflip";
  TrickSet b = a;
  EXPECT_EQ(a, b);
  // Comparison is stricter than the look-ups, which ignore letter case: two sets that bind the
  // same tricks can still be unequal.
  b.combos[0] = "Kickflip";
  EXPECT_NE(a, b);
  b = a;
  // The trick of the last special alone is enough to make the sets differ.
  b.specials[4].trick = "x";
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace bowlside2
