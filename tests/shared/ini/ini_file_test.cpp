/*
 * Pins how text becomes a list of lines, how lookups read that list and how set changes it, all in
 * memory. Parsing keeps each line's raw text next to the section and key found in it, and text()
 * joins the raw lines again with one line break for the whole document. Many tests therefore
 * compare the full output, or parse it a second time, to show that memory and written text agree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "shared/ini/ini_file.h"

namespace bowlside2 {
namespace {

TEST(IniFile, LineBreaksAreDecidedOnceAndWrittenAfterEveryLine) {
  struct Case {
    std::string in;
    const char* newline;
    std::size_t lines;
    std::string out;
  };
  // Mixed input comes out with one kind of break: "a=1\r\nb=2\nc=3" gets "\r\n" after all three
  // lines, including the last, which had none. Text without any line feed also gets "\r\n".
  const std::vector<Case> cases = {
      {"a=1\r\nb=2\r\n", "\r\n", 2, "a=1\r\nb=2\r\n"},
      {"a=1\nb=2\n", "\n", 2, "a=1\nb=2\n"},
      {"a=1\r\nb=2\nc=3", "\r\n", 3, "a=1\r\nb=2\r\nc=3\r\n"},
      {"a=1", "\r\n", 1, "a=1\r\n"},
      {"", "\r\n", 0, ""},
      {"\n", "\n", 1, "\n"},
      {"a=1\n\n", "\n", 2, "a=1\n\n"},
      {"x\ry\n", "\n", 1, "x\ry\n"},        // a carriage return inside a line stays
      {"a\r\r\n", "\r\n", 1, "a\r\r\n"},    // only one trailing carriage return is a line break
      {"a=1\r", "\r\n", 1, "a=1\r\n"},      // no line feed at all
      {"\nX\r\r", "\r\n", 2, "\r\nX\r\r\n"},  // "\n" would make the kept "\r" a line break
  };
  for (const Case& c : cases) {
    const IniFile doc = IniFile::parse(c.in);
    EXPECT_EQ(doc.newline, c.newline) << testing::PrintToString(c.in);
    EXPECT_EQ(doc.lines.size(), c.lines) << testing::PrintToString(c.in);
    EXPECT_EQ(doc.text(), c.out) << testing::PrintToString(c.in);
  }
}

TEST(IniFile, RepeatedSavesKeepEveryLineAsItIs) {
  // The first write may differ from the input, but a second pass must change nothing. "x\r\r"
  // loses one "\r" as a line break and keeps "x\r"; written as "x\r\r\n", it reads back as "x\r"
  // again.
  for (const std::string in : {"\nX\r\r", "a\nb\r\r", "x\r\r", "a\r\nb\r\r", "a\n\r", "\r\r\r\n\r"}) {
    const IniFile first = IniFile::parse(in);
    const IniFile again = IniFile::parse(first.text());
    EXPECT_EQ(again.text(), first.text()) << testing::PrintToString(in);
    ASSERT_EQ(again.lines.size(), first.lines.size()) << testing::PrintToString(in);
    for (std::size_t i = 0; i < first.lines.size(); ++i) {
      EXPECT_EQ(again.lines[i].raw, first.lines[i].raw) << testing::PrintToString(in) << " line " << i;
    }
  }
}

TEST(IniFile, ReadingAndWritingBackKeepsEveryByte) {
  // Uses "\r\n" throughout and ends with it, because a mixed or unfinished text would be evened
  // out on writing.
  const std::string text =
      "; settings\r\n"
      "\r\n"
      "  [ Window ]  \r\n"
      "Width = 640   ; pixels\r\n"
      "\tUnknownKey=x=y\r\n"
      "stray text without equals\r\n"
      "[abc=1\r\n"
      "   \r\n"
      "[Game]\r\n"
      "Name=\xC3\xA9t\xC3\xA9\r\n";
  EXPECT_EQ(IniFile::parse(text).text(), text);
}

TEST(IniFile, ClassifiesHeadersCommentsAndKeyLines) {
  struct Expect {
    bool header;
    const char* section;
    const char* key;
  };
  // A header needs its closing bracket: "[abc=1" has none, so it is a key line with the key
  // "[abc". Text after the bracket is ignored, as in "[Sound] ; note". Comments, lines without an
  // equals sign and "=orphan" all have an empty key but still belong to the section around them.
  const IniFile doc = IniFile::parse(
      "top=0\n"
      "  [ Window ]  \n"
      "# a=1\n"
      "; a=1\n"
      "   ; a=1\n"
      " Key = value \n"
      "=orphan\n"
      "[abc=1\n"
      "no equals\n"
      "[\n"
      "[Sound] ; note\n"
      "[]\n"
      "e=\n");
  const std::vector<Expect> expected = {
      {false, "", "top"},       {true, "Window", ""},  {false, "Window", ""},  {false, "Window", ""},
      {false, "Window", ""},    {false, "Window", "Key"}, {false, "Window", ""}, {false, "Window", "[abc"},
      {false, "Window", ""},    {false, "Window", ""},  {true, "Sound", ""},    {true, "", ""},
      {false, "", "e"},
  };
  ASSERT_EQ(doc.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(doc.lines[i].header, expected[i].header) << "line " << i;
    EXPECT_EQ(doc.lines[i].section, expected[i].section) << "line " << i;
    EXPECT_EQ(doc.lines[i].key, expected[i].key) << "line " << i;
  }
  // Trimming applies to the key and value that are read, not to the stored line.
  EXPECT_EQ(doc.lines[5].raw, " Key = value ");
}

TEST(IniFile, ByteOrderMarkStaysPartOfTheFirstLine) {
  // The mark is not stripped, so the first line does not begin with a bracket and opens no
  // section; the key after it is found under the empty section name.
  const IniFile doc = IniFile::parse("\xEF\xBB\xBF[Window]\r\nA=1\r\n");
  EXPECT_EQ(doc.lines[0].raw, "\xEF\xBB\xBF[Window]");
  EXPECT_FALSE(doc.lines[0].header);
  EXPECT_EQ(doc.get("Window", "A"), std::nullopt);
  EXPECT_EQ(doc.get("", "A"), "1");
  EXPECT_EQ(doc.text(), "\xEF\xBB\xBF[Window]\r\nA=1\r\n");
}

TEST(IniFile, LookupIgnoresCaseAndTakesTheFirstOccurrence) {
  const IniFile doc = IniFile::parse(
      "top = 0\n"
      "[Window]\n"
      " Key = value \n"
      "dup=first\n"
      "dup=second\n"
      "empty=\n"
      "=orphan\n"
      "[Other]\n"
      "only=other\n"
      "[WINDOW]\n"
      "dup=third\n"
      "late=yes\n");
  EXPECT_EQ(doc.get("window", "KEY"), "value");
  EXPECT_EQ(doc.get("", "TOP"), "0");
  // The first match wins within a block and across blocks, so neither "second" nor "third" is
  // returned.
  EXPECT_EQ(doc.get("Window", "dup"), "first");
  EXPECT_EQ(doc.get("Window", "late"), "yes") << "a section's second block is searched too";
  EXPECT_EQ(doc.get("Window", "only"), std::nullopt);
  // An empty key finds nothing, although "=orphan" is stored with an empty key.
  EXPECT_EQ(doc.get("Window", ""), std::nullopt);
  EXPECT_EQ(doc.get("Window", "missing"), std::nullopt);
  EXPECT_EQ(doc.get("Windo", "Key"), std::nullopt);
  // A key that is present with an empty value counts as found; the fallback is for missing keys
  // only.
  EXPECT_EQ(doc.get_string("Window", "empty", "fallback"), "");
  EXPECT_EQ(doc.get_string("Window", "missing", "fallback"), "fallback");
  EXPECT_EQ(doc.get_string("Window", "Key", "fallback"), "value");
}

TEST(IniFile, GetIntReadsALeadingDecimalNumberAndSaturates) {
  struct Case {
    const char* value;
    std::int32_t expected;
  };
  // One sign may stand directly before the digits, and reading stops at the first character that
  // is no digit, so "0x10" gives 0. Without a digit after the sign, as in "- 5" or "--5", the
  // fallback -99 is returned. Numbers beyond 32 bits stop at the nearest limit.
  const std::vector<Case> cases = {
      {" 42", 42},         {"-3", -3},          {"+5", 5},           {"7 frames", 7},
      {"12abc", 12},       {"0x10", 0},         {"", -99},           {"x", -99},
      {"-", -99},          {"- 5", -99},        {"--5", -99},        {"007", 7},
      {"2147483647", INT_MAX},                  {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},     {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},                 {"-99999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    const IniFile doc = IniFile::parse(std::string("[S]\nn=") + c.value + "\n");
    EXPECT_EQ(doc.get_int("s", "N", -99), c.expected) << "value '" << c.value << "'";
  }
  EXPECT_EQ(IniFile::parse("[S]\n").get_int("S", "n", 17), 17);
}

TEST(IniFile, SetRewritesAddsOrAppendsExactlyOneLine) {
  struct Case {
    const char* name;
    std::string in;
    const char* section;
    const char* key;
    const char* value;
    std::string out;
  };
  // A new key goes after the last non-blank line of the last block with that section name, so the
  // blank lines before the next header stay where they are. A new section gets a blank line before
  // it unless the document is empty or already ends in a blank one, and a line of spaces counts as
  // blank. Each "\r" and "\n" in a name or value becomes one space, which is why "1\r\n[KEYBOARD]"
  // has two.
  const std::vector<Case> cases = {
      {"rewrites the key line in place", "[W]\r\nKey = 5 ; five\r\nOther=1\r\n", "W", "Key", "7",
       "[W]\r\nKey=7\r\nOther=1\r\n"},
      {"writes the caller's letter case", "[W]\nkey=5\n", "w", "KEY", "6", "[W]\nKEY=6\n"},
      {"rewrites only the first of two", "[W]\nk=1\nk=2\n", "W", "k", "3", "[W]\nk=3\nk=2\n"},
      {"adds before trailing blank lines", "[A]\na=1\n\n\n[B]\nb=1\n", "A", "n", "2",
       "[A]\na=1\nn=2\n\n\n[B]\nb=1\n"},
      {"adds after a header with only blanks", "[A]\n\n[B]\n", "a", "n", "1", "[A]\nn=1\n\n[B]\n"},
      {"a comment moves the insertion point", "[A]\na=1\n; end\n\n", "A", "n", "1", "[A]\na=1\n; end\nn=1\n\n"},
      {"adds to the last block", "[A]\na=1\n[B]\nb=1\n[a]\nc=1\n\n", "A", "n", "1",
       "[A]\na=1\n[B]\nb=1\n[a]\nc=1\nn=1\n\n"},
      {"new section in an empty document", "", "W", "k", "v", "[W]\r\nk=v\r\n"},
      {"blank line before a new section", "[A]\na=1\n", "B", "b", "2", "[A]\na=1\n\n[B]\nb=2\n"},
      {"no second blank line", "[A]\na=1\n  \n", "B", "b", "2", "[A]\na=1\n  \n[B]\nb=2\n"},
      {"key before the first header", "top=1\n[A]\n", "", "TOP", "2", "TOP=2\n[A]\n"},
      {"empty section gets an empty header", "[A]\na=1\n", "", "x", "1", "[A]\na=1\n\n[]\nx=1\n"},
      {"empty value", "[A]\na=1\n", "A", "a", "", "[A]\na=\n"},
      {"line breaks cannot start new lines", "[A]\n", "A", "k", "1\r\n[KEYBOARD]", "[A]\nk=1  [KEYBOARD]\n"},
      {"line breaks in a new section name", "", "A\nB", "k", "1", "[A B]\r\nk=1\r\n"},
  };
  for (const Case& c : cases) {
    IniFile doc = IniFile::parse(c.in);
    doc.set(c.section, c.key, c.value);
    EXPECT_EQ(doc.text(), c.out) << c.name;

    // The document in memory answers like the text it writes.
    const IniFile reread = IniFile::parse(doc.text());
    // Holds only if set updates the stored section and key along with the raw text.
    EXPECT_EQ(doc.get(c.section, c.key), reread.get(c.section, c.key)) << c.name;
    EXPECT_EQ(doc.sections(), reread.sections()) << c.name;
  }
}

TEST(IniFile, ACarriageReturnInsideAValueReadsAsItIsWritten) {
  // A lone carriage return is kept in the line; the value reads it as the
  // blank that `set` writes for it, so reading, writing and reading again agree.
  for (const std::string text : {"[L]\r\nSkipped=a\rb=0\rc\r\n", "[L]\nSkipped= \ra\rb=0\rc\r \n"}) {
    const IniFile doc = IniFile::parse(text);
    EXPECT_EQ(doc.text(), text) << "the line itself stays as it was";
    const std::optional<std::string> read = doc.get("L", "Skipped");
    // The key ends at the first equals sign, so the later one stays in the value. In the second
    // text the outer carriage returns are trimmed like blanks.
    EXPECT_EQ(read, "a b=0 c");
    IniFile written;
    written.set("L", "Skipped", *read);
    EXPECT_EQ(IniFile::parse(written.text()).get("L", "Skipped"), read);
  }
}

TEST(IniFile, SetKeysAreFoundAgainAndRepeatedSetsStayOneLine) {
  IniFile doc;
  doc.set("Window", "Width", "640");
  doc.set("Sound", "Volume", "80");
  // Finds the existing line in spite of the letter case and rewrites it with the new spelling
  // "width", while the header stays "[Window]".
  doc.set("window", "width", "800");
  // Goes into the Window block, ahead of the blank line before [Sound], and not at the end of the
  // document.
  doc.set("Window", "Height", "480");
  EXPECT_EQ(doc.text(), "[Window]\r\nwidth=800\r\nHeight=480\r\n\r\n[Sound]\r\nVolume=80\r\n");
  EXPECT_EQ(doc.get_int("WINDOW", "WIDTH", 0), 800);
  EXPECT_EQ(doc.get("Sound", "Volume"), "80");
}

TEST(IniFile, SectionsInFirstAppearanceWithoutCaseDuplicates) {
  // The spelling seen first is the one listed, so "[a]" and "[B]" add nothing.
  EXPECT_EQ(IniFile::parse("[A]\n[b]\n[a]\n[B]\n").sections(), (std::vector<std::string>{"A", "b"}));
  // The empty name is listed because of the "[]" header; keys before the first header do not add
  // it, as the next check shows.
  EXPECT_EQ(IniFile::parse("x=1\n[ Two ]\ny=2\n[]\n[two]\n").sections(), (std::vector<std::string>{"Two", ""}));
  EXPECT_TRUE(IniFile::parse("x=1\n").sections().empty());
}

}  // namespace
}  // namespace bowlside2
