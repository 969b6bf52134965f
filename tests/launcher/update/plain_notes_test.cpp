#include "launcher/update/plain_notes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace bowlside2::update {
namespace {

TEST(PlainNotes, MarkdownBecomesPlainText) {
  struct Case {
    std::string markdown;
    std::string plain;
  } cases[] = {
      {"## Fixes\n* one\n\n\n**two**", "Fixes\n- one\n\ntwo"},
      {"text\n# Heading\nmore", "text\n\nHeading\nmore"},
      {"text\n\n### Heading", "text\n\nHeading"},
      {"\n\n> quoted\n>> deeper", "quoted\ndeeper"},
      {"+ plus\n*not a bullet", "- plus\n*not a bullet"},
      {"  indented `code` ~~gone~~ __under__\t ", "  indented code gone under"},
      {"see [the page](https://x.example/a) and ![logo](pic.png)!", "see the page and logo!"},
      {"[a](b)[c](d) [unclosed](x", "ac [unclosed](x"},
      {"smile \xF0\x9F\x98\x80 and \xE2\x9C\x93 tick", "smile  and  tick"},
      {"\xE2\x80\x98single\xE2\x80\x99 \xE2\x80\x9C"
       "double\xE2\x80\x9D a\xE2\x80\x93"
       "b\xE2\x80\x94"
       "c"
       "\xE2\x80\xA6 \xE2\x80\xA2"
       "dot",
       "'single' \"double\" a-b-c... - dot"},
      {"caf\xC3\xA9 stays", "caf\xC3\xA9 stays"},
      {"cut \xE2\x80", "cut"},
      {"line\r\nnext\r\n\r\n", "line\nnext"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plain_notes(c.markdown, 6000), c.plain) << c.markdown;
}

// A lead byte without its continuation bytes stands alone: it keeps neither
// the character after it nor the line break, and a dropped lead takes
// nothing with it.
TEST(PlainNotes, BrokenSequencesEndAtTheFirstByteThatCannotContinueThem) {
  struct Case {
    std::string markdown;
    std::string plain;
  } cases[] = {
      {"a\xD9\xF0\x9F\x98\x80" "b", "a\xD9" "b"},
      {"x\xC3\nnext line", "x\xC3\nnext line"},
      {"\xE2 tail", " tail"},
      {"a\xF0\x9F\x98" "b", "ab"},
      {"\xE2\x80\x94\x80 dash", "-\x80 dash"},
  };
  for (const Case& c : cases) EXPECT_EQ(plain_notes(c.markdown, 6000), c.plain) << c.markdown;
}

// Quote markers go in one pass: a description's worth of them is read at once.
TEST(PlainNotes, ALongRunOfQuoteMarkersIsReadInLinearTime) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(plain_notes(std::string(1 << 20, '>') + "> text", 6000), "text");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(PlainNotes, LongNotesAreCutAtALineEnd) {
  const std::string line(99, 'x');  // 100 bytes with its line feed
  std::string exact;
  for (int i = 0; i < 60; ++i) exact += line + "\n";
  exact.pop_back();
  exact += "x";  // 6000 bytes, no final line feed
  ASSERT_EQ(exact.size(), 6000u);
  EXPECT_EQ(plain_notes(exact, 6000), exact);

  const std::string longer = exact + "y";
  const std::string cut = plain_notes(longer, 6000);
  EXPECT_EQ(cut, exact.substr(0, 5899) + "\n...");
  EXPECT_EQ(plain_notes(std::string(30, 'z'), 10), std::string(10, 'z') + "\n...");
}

}  // namespace
}  // namespace bowlside2::update
