// The guest fonts through their natives at their retail addresses: the glyph
// map of every mapping kind, the colour escapes, the width, top and depth of
// a text, fixed advances, shortening with "..." and the loaded-font table.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/text/font_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Checks how a character code becomes a glyph and how glyph records add up to text measurements.
// Mapping a font fills a table of one byte per code, and widths, tops and depths follow from the
// records it leads to, scaled by the word at +0x30. Most tests build their font with make_font()
// and then change single glyphs or words to make the sums distinct. The last test leaves fonts
// aside and works on the global table of loaded ones.
constexpr std::uint32_t kGlyphIndex = 0x44A620, kSetRgb = 0x44AB70, kSetEffect = 0x44AB90, kGetEffect = 0x44ABA0,
                        kCharAdvance = 0x44AAA0, kTextWidth = 0x44A4D0, kTextTop = 0x44A570,
                        kTextHeight = 0x44A5C0, kTextExtent = 0x44A540, kApplyEscape = 0x44A8E0,
                        kEllipsize = 0x44ABE0, kIsLoaded = 0x44AF90, kClearTable = 0x44AD80;
constexpr std::uint32_t kBadMapping = 0x52BD58;
// The names start 0x20 bytes after the slots, which leaves room for eight slot words. A slot and
// its name share an index, with 4 bytes for the slot and 16 for the name.
constexpr std::uint32_t kSlots = 0x56161C, kNames = 0x56163C;

TEST(FontRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // Rows with 0 in the third column are reached by call() without an object, as for Font_IsLoaded,
  // and those with 2 by method().
  expect_native_rows({
      {0x44A070, "Font_Draw", 2, 4},        {0x44A4D0, "Font_TextWidth", 2, 1},
      {0x44A540, "Font_TextExtent", 2, 1},  {0x44A570, "Font_TextTop", 2, 1},
      {0x44A5C0, "Font_TextHeight", 2, 1},  {0x44A620, "Font_GlyphIndex", 2, 1},
      {0x44A860, "Font_EscapeClass", 0, 1}, {0x44A8E0, "Font_ApplyEscape", 2, 1},
      {0x44AAA0, "Font_CharAdvance", 2, 1}, {0x44AB70, "Font_SetRgb", 2, 3},
      {0x44AB90, "Font_SetEffect", 2, 1},   {0x44ABA0, "Font_GetEffect", 2, 0},
      {0x44ABB0, "Font_SetMapping", 2, 1},  {0x44ABE0, "Font_Ellipsize", 2, 2},
      {0x44AD30, "Font_FreeGlyphs", 2, 0},  {0x44AD80, "Font_ClearTable", 0, 0},
      {0x44AF90, "Font_IsLoaded", 0, 1},
  });
}

class FontMetrics : public FontArena {};

TEST_F(FontMetrics, EachMappingKindGivesItsGlyphsAndTheFallbackRecord) {
  struct Case {
    std::uint32_t kind;
    std::int32_t count;
    int character;
    std::uint32_t glyph;
  };
  // The fallback is the record at index count, so ',' gives 40 in a font of 40 glyphs. The value
  // 255 marks codes without a glyph: the escapes, and the space under kinds 0 to 2. Kind 0 folds
  // case, so 'a' and 'A' share glyph 0, while kind 2 places 'a' at 49 and 'z' at 49 + 25 = 74.
  const Case cases[] = {
      {0, 40, 'A', 0},   {0, 40, 'a', 0},   {0, 40, 'z', 25},  {0, 40, '0', 26},  {0, 40, '9', 35},
      {0, 40, '?', 36},  {0, 40, ',', 40}, {0, 40, '-', 40}, {0, 40, '_', 40}, {0, 40, ' ', 255},
      {0, 40, '[', 255}, {0, 40, '~', 255}, {0, 40, 200, 40},  {0, 40, 0x80, 40}, {2, 75, 'a', 49},
      {2, 75, 'z', 74},  {2, 75, 'Z', 25},  {2, 75, '_', 48},  {2, 75, '$', 47},  {1, 11, '0', 0},
      {1, 11, '9', 9},   {1, 11, ':', 10},  {1, 11, 'A', 11},  {1, 11, ' ', 255}, {1, 11, '}', 255},
      {5, 40, 'A', 40},  {5, 40, ' ', 40},  {5, 40, '|', 255},
  };
  for (const Case& c : cases) {
    make_font(kFont, c.count, c.kind);
    EXPECT_EQ(method(kGlyphIndex, kFont, c.character), c.glyph) << "kind " << c.kind << " code " << c.character;
    // The map holds the same glyph.
    EXPECT_EQ(a.get<std::uint8_t>(kFont + 0x4B + static_cast<std::uint32_t>(c.character)), c.glyph);
    // make_font() forgets the assertions of the mapping itself, so the one seen for kind 5 comes
    // from the single lookup above, and it is reported even for the escape '|'.
    EXPECT_EQ(assertions(), c.kind <= 2 ? Words{} : Words{kBadMapping}) << c.kind;
    forget_calls();
  }
}

TEST_F(FontMetrics, AnUnknownKindReportsItsAssertionForEveryCode) {
  // The count is set by hand since make_font() is not used here; it is the index of the fallback
  // glyph.
  put_u32(kFont + 0x38, 40);
  method(0x44ABB0, kFont, 7);
  EXPECT_EQ(u32(kFont + 0x44), 7u);
  // The parentheses matter: this is 256 copies of one address, one for each code mapped, where
  // braces would make a list of two words.
  EXPECT_EQ(assertions(), Words(256, kBadMapping));
}

TEST_F(FontMetrics, WidthsCountGlyphsSpacingAndSpacesButNotEscapes) {
  make_font(kFont, 40, 0);
  set_glyph(1, 12, 12, 9);  // 'B'
  struct Case {
    const char* text;
    std::int32_t scale;
    std::int32_t width;
  };
  // "A B" is 14 + 10 + 16 = 40, so a space measures 10 here although drawing advances it by 7.5.
  // The brackets add nothing, half the scale gives 20, and code 0x80 has the fallback's width of
  // 14.
  const Case cases[] = {{"A B", 4096, 40}, {"[A]", 4096, 14}, {"", 4096, 0}, {"A B", 2048, 20}, {"\x80", 4096, 14}};
  for (const Case& c : cases) {
    a.put<std::int32_t>(kFont + 0x30, c.scale);
    a.put_text(kText, c.text);
    EXPECT_EQ(static_cast<std::int32_t>(method(kTextWidth, kFont, kText)), c.width) << c.text;
  }
  a.put<std::int32_t>(kFont + 0x30, 4096);
  // The host text is five characters long with a NUL inside. Measuring stops at the NUL, so the
  // second 'B' does not count.
  EXPECT_EQ(kits->font_tools.text_width_of(kFont, std::string("A B\0B", 5)), 40);
}

TEST_F(FontMetrics, TopAndDepthTakeTheLargestAndNeverGoBelowZero) {
  make_font(kFont, 40, 0);
  set_glyph(0, 10, 14, 9);  // 'A': 5 below the baseline
  set_glyph(1, 10, 3, 11);  // 'B': its height is less than its ascent
  a.put_text(kText, "A B");
  // The top is the largest ascent, 11 from 'B', and the depth the largest height below the
  // baseline, 14 - 9 = 5 from 'A'. The extent is their sum, 16, although no single glyph is that
  // tall.
  EXPECT_EQ(method(kTextTop, kFont, kText), 11u);
  EXPECT_EQ(method(kTextHeight, kFont, kText), 5u);
  EXPECT_EQ(method(kTextExtent, kFont, kText), 16u);
  a.put_text(kText, "B");
  // For 'B' alone the depth would be 3 - 11 = -8, which is held at 0.
  EXPECT_EQ(method(kTextHeight, kFont, kText), 0u);
  a.put_text(kText, " [");
  EXPECT_EQ(method(kTextTop, kFont, kText), 0u);
  a.put<std::int32_t>(kFont + 0x30, 8192);
  a.put_text(kText, "A");
  // At twice the scale 'A' measures 2 x (9 + 5) = 28.
  EXPECT_EQ(method(kTextExtent, kFont, kText), 28u);
}

TEST_F(FontMetrics, FixedAdvancesUseGlyphZeroOrTheColonGlyph) {
  make_font(kFont, 11, 1);
  set_glyph(10, 6, 12, 9);
  EXPECT_EQ(method(kCharAdvance, kFont, ':'), 10u);  // 6 + spacing 4
  EXPECT_EQ(method(kCharAdvance, kFont, '7'), 14u);
  EXPECT_EQ(method(kCharAdvance, kFont, '['), 0u);
  // The kind is overwritten without mapping again, so the assertion comes from the advance
  // routine's own check of the kind, not from building the table.
  a.put<std::int32_t>(kFont + 0x44, 3);
  EXPECT_EQ(method(kCharAdvance, kFont, '7'), 0u);
  EXPECT_EQ(assertions(), Words{kBadMapping});
}

TEST_F(FontMetrics, EscapesSaveOneColourAndRestoreIt) {
  make_font(kFont, 40, 0);
  method(kSetRgb, kFont, 10, 20, 30);
  method(kApplyEscape, kFont, '[');
  EXPECT_EQ(colour(kFont), (std::vector<int>{0, 128, 255}));
  method(kApplyEscape, kFont, '>');
  EXPECT_EQ(colour(kFont), (std::vector<int>{10, 20, 30}));
  // Nested: the inner escape overwrites the one save slot.
  method(kApplyEscape, kFont, '[');
  // At this point the save slot held (10, 20, 30) and now takes (0, 128, 255), so both closing
  // escapes below return to the latter and the first colour is lost.
  method(kApplyEscape, kFont, '~');
  EXPECT_EQ(colour(kFont), (std::vector<int>{64, 128, 64}));
  method(kApplyEscape, kFont, ']');
  EXPECT_EQ(colour(kFont), (std::vector<int>{0, 128, 255}));
  method(kApplyEscape, kFont, '^');
  EXPECT_EQ(colour(kFont), (std::vector<int>{0, 128, 255}));
  EXPECT_TRUE(assertions().empty());
  // A character that is no escape is reported and leaves the colour alone.
  method(kApplyEscape, kFont, 'A');
  EXPECT_EQ(assertions(), Words{0x52BD74});
  EXPECT_EQ(colour(kFont), (std::vector<int>{0, 128, 255}));
  method(kSetEffect, kFont, 0x20009000);
  EXPECT_EQ(method(kGetEffect, kFont), 0x20009000u);
}

TEST_F(FontMetrics, ShorteningKeepsOneCharacterFewerEachPassUntilItFits) {
  make_font(kFont, 40, 0);  // every glyph 14 wide with spacing, '.' included
  struct Case {
    const char* text;
    std::int32_t max;
    const char* shortened;
    Words asserts;
  };
  // Seven letters measure 7 x 14 = 98, so a text has to be narrower than the maximum to stay
  // whole. The results are not the longest that would fit: "ABC..." measures 84, yet 98 yields
  // "A...".
  const Case cases[] = {
      {"ABCDEFG", 99, "ABCDEFG", {}},   // below the maximum: unchanged
      {"ABCDEFG", 98, "A...", {}},      // exactly the maximum: still shortened
      {"ABCDEFGHIJ", 112, "AB...", {}},
      {"A", 0, "", {0x52BD88, 0x52BD88}},  // down to the empty text, no write before it
      {"", -1, "", {0x52BD88}},
  };
  for (const Case& c : cases) {
    // Writing the longer text first leaves 'x' bytes behind the terminator, so a result that lost
    // its end would not be hidden by zeros.
    a.put_text(kText, std::string(c.text) + std::string(8, 'x'));
    a.put_text(kText, c.text);
    method(kEllipsize, kFont, kText, static_cast<std::uint32_t>(c.max));
    EXPECT_EQ(a.memory.cstring(kText, 64), c.shortened) << c.text << " " << c.max;
    // The assertions are compared before the host version runs, so they belong to the guest
    // routine alone.
    EXPECT_EQ(assertions(), c.asserts) << c.text << " " << c.max;
    std::string host = c.text;
    kits->font_tools.ellipsize_text(kFont, host, c.max);
    EXPECT_EQ(host, c.shortened);
    forget_calls();
  }
  // The old end stays terminated: the bytes after the new end are NULs.
  a.put_text(kText, "ABCDEFGxx");
  a.put_text(kText, "ABCDEFG");
  method(kEllipsize, kFont, kText, 98);
  EXPECT_EQ(a.bytes(kText, 9), std::string("A...\0\0\0\0x", 9));
  a.put_text(kText, std::string(128, 'A'));
  forget_calls();
  method(kEllipsize, kFont, kText, 100000);
  // At 128 x 14 = 1792 the text is far below the maximum, so this assertion is about its length
  // and not its width.
  EXPECT_EQ(assertions(), Words{0x52BDAC});
}

TEST_F(FontMetrics, ALoadedFontIsFoundByItsExactNameInASlotInUse) {
  a.put_text(kNames + 16 * 3, "menu.fnt");
  put_u32(kSlots + 4 * 3, 0x20005000);
  // A name alone does not count as loaded; the slot word with the same index must be non-zero too.
  a.put_text(kNames + 16 * 5, "held.fnt");  // its slot word is 0
  struct Case {
    const char* name;
    std::uint32_t loaded;
  };
  const Case cases[] = {{"menu.fnt", 1}, {"MENU.FNT", 0}, {"menu.fn", 0}, {"held.fnt", 0}, {"", 0}};
  for (const Case& c : cases) {
    a.put_text(kText, c.name);
    EXPECT_EQ(call(kIsLoaded, kText), c.loaded) << c.name;
  }
  // Clearing resets the slot words, which is enough to make the lookup fail while the old name is
  // still in the table.
  call(kClearTable);
  a.put_text(kText, "menu.fnt");
  EXPECT_EQ(call(kIsLoaded, kText), 0u);
  EXPECT_EQ(a.memory.cstring(kNames + 16 * 3, 16), "menu.fnt");  // names stay
}

}  // namespace
}  // namespace plankrun::testing
