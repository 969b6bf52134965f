// The create texture spooler's request slots and the framed text box's
// word-wrapping layout, through the natives at their retail addresses and
// the layout's measuring form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/createobj/custom_model_arena.h"

namespace plankrun::testing {
namespace {

// Exercises two separate things: a table of 64 texture requests in guest memory, and a text layout
// that splits a string into at most eight lines. The spooler tests add requests through the native
// and read the 44-byte entries directly, where a state word of 0 means pending and 1 means free.
// The layout tests run mostly through a host form that takes a measuring function, and once
// through the native, which asks the text width service instead.
constexpr std::uint32_t kAdd = 0x424780, kCompact = 0x424870, kFindFree = 0x4248E0;
constexpr std::uint32_t kLayout = 0x425CA0, kNextWord = 0x425F20;
constexpr std::uint32_t kSpooler = 0x5601D0;

class SpoolTest : public CustomModelArena {
 protected:
  SpoolTest() {
    // A zeroed entry would count as pending, so all 64 must be marked free before the first
    // request.
    for (std::uint32_t i = 0; i < 64; ++i) put_u32(entry(i) + 28, 1);
  }
  // The table starts 8 bytes into the spooler. In an entry the checksum is at 0, the name at 4,
  // the slot at 24, the state at 28 and the set at 36.
  static std::uint32_t entry(std::uint32_t i) { return kSpooler + 8 + 44 * i; }
  void add(std::uint32_t checksum, const std::string& name, std::uint32_t slot, std::uint32_t set = 0) {
    method(kAdd, kSpooler, checksum, build.text(name), slot, set, 1u, 0x5000u);
  }
};

TEST_F(SpoolTest, RequestsAreRenamedWhilePendingAndCompactedInOrder) {
  EXPECT_EQ(method(kFindFree, kSpooler), 0u);
  add(0xAA, "first.bmp", 2, 7);
  add(0xBB, "second.bmp", 3);
  add(0xAA, "renamed.bmp", 2, 9);  // same checksum and slot: only the name changes
  EXPECT_EQ(method(kFindFree, kSpooler), 2u);
  EXPECT_EQ(text_at(entry(0) + 4), "renamed.bmp");
  // The set stays 7 although the repeated request passed 9, and no third entry was used.
  EXPECT_EQ(u32(entry(0) + 36), 7u);
  EXPECT_EQ(u32(entry(0) + 32), 1u);
  EXPECT_EQ(u32(entry(0) + 40), 0x5000u);
  add(0xAA, "other-slot.bmp", 4);
  put_u32(entry(0) + 28, 1);  // the first one is taken
  method(kCompact, kSpooler);
  // Entry 0 was free, so the two pending entries behind it moved down one place in their old
  // order, leaving index 2 free.
  EXPECT_EQ(u32(entry(0)), 0xBBu);
  EXPECT_EQ(u32(entry(1) + 24), 4u);
  EXPECT_EQ(u32(entry(2) + 28), 1u);
  EXPECT_EQ(u32(entry(63) + 28), 1u);
}

TEST_F(SpoolTest, AFullSpoolerDropsTheRequestAndLongNamesAreCut) {
  // The checksums 1 to 64 all differ, so no request merges with an earlier one and the table
  // really fills up.
  for (std::uint32_t i = 0; i < 64; ++i) add(i + 1, "t" + std::to_string(i), 0);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindFree, kSpooler)), -1);
  add(0x999, "dropped", 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526754}));
  EXPECT_EQ(u32(entry(63)), 64u);
  put_u32(entry(5) + 28, 1);
  add(0x77, "a_very_long_texture_name.bmp", 1);
  // Entry 5 was the one freed, yet the new request is at the end: the entries behind the gap moved
  // down first, which keeps the requests in order of arrival.
  const std::uint32_t taken = entry(63);
  // Fifteen characters and the terminator fill the 16 bytes kept for a name.
  EXPECT_EQ(text_at(taken + 4), "a_very_long_tex");
  EXPECT_EQ(u32(taken + 24), 1u);  // the slot and state words after the name field are intact
  EXPECT_EQ(u32(taken + 28), 0u);
}

TEST_F(SpoolTest, NextWordStopsAtSpacesAndAmpersands) {
  struct Case {
    const char* text;
    const char* word;
    std::uint32_t advance;
  };
  // A space is consumed with the word, but an ampersand is left for the caller, which needs to see
  // it to break the line. A leading space gives an empty word and still advances by one.
  for (const Case& c : {Case{"ab cd", "ab", 3}, Case{"ab&cd", "ab", 2}, Case{"ab", "ab", 2}, Case{" x", "", 1}}) {
    const std::uint32_t text = build.text(c.text), buffer = build.reserve(32);
    EXPECT_EQ(call(kNextWord, text, buffer), text + c.advance) << c.text;
    EXPECT_EQ(text_at(buffer), c.word) << c.text;
  }
}

class LayoutTest : public CustomModelArena {
 protected:
  // Lays the text out with 10 pixels a character.
  std::vector<std::string> lay_out(const std::string& text) {
    // The box has 20 bytes ahead of its lines, then eight lines of 128 bytes, and the line count
    // at 20 + 1024 = 1044.
    box = build.reserve(1048);
    kits->create_spool.layout(box, build.text(text),
                              [](const std::string& s) { return static_cast<std::int32_t>(10 * s.size()); });
    std::vector<std::string> lines;
    for (std::uint32_t k = 0; k < u32(box + 1044); ++k) lines.push_back(text_at(box + 20 + 128 * k));
    return lines;
  }
  std::uint32_t box = 0;
};

TEST_F(LayoutTest, WordsWrapAt500PixelsAndAmpersandsBreak) {
  const std::string fifty(50, 'w'), fortynine(49, 'w'), wide(60, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A wrap drops the space it replaces, while spaces inside a line are kept. A word wider than the
  // limit, such as 60 characters or 600 pixels, gets a line to itself with no empty line before
  // it.
  const std::vector<Case> cases = {
      {"", {""}},
      {"one&two", {"one", "two"}},
      {"one&&two", {"one", "", "two"}},
      {"one&", {"one", ""}},
      {"a  b", {"a  b"}},
      {fifty, {fifty}},
      {fortynine + " x", {fortynine, "x"}},  // 51 characters: 510 pixels
      {wide + " y", {wide, "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lay_out(c.text), c.lines) << c.text;
  EXPECT_TRUE(assertions().empty());
}

TEST_F(LayoutTest, ANinthLineIsReportedAndNothingIsWrittenPastTheEighth) {
  const std::vector<std::string> lines = lay_out("1&2&3&4&5&6&7&8&9&10");
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  // A ninth line would start at 20 + 8 * 128 = 1044, which is the count word itself, so storing it
  // would destroy the count.
  EXPECT_EQ(u32(box + 1044), 8u);
  EXPECT_FALSE(assertions().empty());
  for (std::uint32_t text : assertions()) EXPECT_EQ(text, 0x526A50u);
}

TEST_F(LayoutTest, TheNativeMeasuresWithTheTextWidthServiceWithoutAHost) {
  replay();
  // The first answer lets "ab" stay; the second, 600, is over the 500 pixel limit and pushes "cd"
  // to the next line.
  a.services.scripted["text_width"] = {100, 600};
  box = build.reserve(1048);
  method(kLayout, box, build.text("ab cd"));
  EXPECT_EQ(u32(box + 1044), 2u);
  EXPECT_EQ(text_at(box + 20), "ab");
  EXPECT_EQ(text_at(box + 148), "cd");
  std::vector<std::string> measured;
  for (const auto& c : a.services.calls) {
    if (c.name == "text_width") measured.push_back(c.text);
  }
  // The whole joined line is measured rather than a sum of word widths, and the word that wrapped
  // is measured again alone.
  EXPECT_EQ(measured, (std::vector<std::string>{"ab", "ab cd", "cd"}));
}

}  // namespace
}  // namespace plankrun::testing
