// Texts for the message font: accents dropped, signs kept or replaced,
// blanks collapsed and long texts cut.

#include "kitdll/music/font_text.h"

#include <gtest/gtest.h>

#include <string>

namespace plankrun::kitdll {
namespace {

TEST(FontText, ConvertsForTheMessageFont) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 & Cr\xC3\xA8me \xE2\x80\x93 Live\t1", "Cafe AND Creme Live 1"},
      {"\xC3\x80\xC3\x9F\xC3\xBF\xC3\x97\xC3\xB7", "Asyx/"},
      {"\xC3" "A \xC3", "A"},                        // a lead byte without a follower is dropped
      {"\"Quoted\" `back`", "'Quoted' 'back'"},
      {"  many   blanks  ", "many blanks"},
      {"keep ?!:.,-%+'#/$_ signs", "keep ?!:.,-%+'#/$_ signs"},
      {"drop <these> (and) [these] *", "drop these and these"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(font_text(c.in), c.out) << c.in;
}

TEST(FontText, LongTextsAreCutTo33CharactersAndAnEllipsis) {
  const std::string forty = "abcdefghij abcdefghij abcdefghij abcdefg";  // 40 characters
  EXPECT_EQ(font_text(forty), "abcdefghij abcdefghij abcdefghij...");
  const std::string thirty_six(36, 'x');
  EXPECT_EQ(font_text(thirty_six), thirty_six);
  EXPECT_EQ(font_text(std::string(37, 'x')), std::string(33, 'x') + "...");
  // The cut falls after a space: it is removed before the dots.
  EXPECT_EQ(font_text(std::string(32, 'y') + " zzzzzzzz"), std::string(32, 'y') + "...");
}

}  // namespace
}  // namespace plankrun::kitdll
