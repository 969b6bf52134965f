// The appearance page through its natives at their retail addresses: the
// variant row wrapping round its three variants, the texture rows stepping
// and re-applying their body groups, the relabelled group-1 row, the preview
// camera and view for a 640 x 480 screen, a colour row's swatch 0 clearing
// its part's shift, the name presets and the dump.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/create_pages_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Entry points of the page's routines. The tests call them through method(), with kPage as the
// object they work on, so a call runs the native registered at that address.
constexpr std::uint32_t kConstruct = 0x429E00, kDelete = 0x42A0F0, kPoll = 0x42A9B0, kUpdate = 0x42AAB0,
                        kCamera = 0x42AE30, kDraw = 0x42B070, kRefresh = 0x42B4D0, kReadColours = 0x42B880,
                        kLoadPreset = 0x42BA00, kDump = 0x42BCF0, kPartVisible = 0x42B910, kTextureFlag = 0x42B960;
constexpr std::uint32_t kPage = 0x20100000, kSkater = 0x20108000;
// Records are 68 bytes apart from kTable + 4 and entries 32 bytes apart from kEntries. The two
// areas are 0x80000 bytes apart, so the ten sets used here cannot run into the entries.
constexpr std::uint32_t kTable = 0x20400000, kEntries = 0x20480000;
constexpr std::uint32_t kCameraRecord = 0x20109000, kView = 0x20109100;

// A texture-set record: its number is its position.
struct Set {
  // Position of the parent record in kSets, or -1 for a root. Positions count, so inserting a set
  // shifts this number and the set numbers the tests expect.
  std::int32_t parent;
  const char* short_name;
  const char* display;
  std::uint8_t group;
  char variant;  // the eighth character of its first texture's name
  // Written to byte 65 of the record. Only the three bodies set it.
  std::uint8_t part_flag = 0;
  // Written to byte 24 of the set's entry. Only the shirt, set 3, has a value other than 0.
  std::uint8_t frame = 0;
};
// Group 0: three roots, one a variant; group 1: a root with a child and a
// bare-armed root; group 4, 5 and 6 roots.
const Set kSets[] = {
    {-1, "body1", "Body One", 0, '1', 1},   {-1, "body2", "Body Two", 0, '2', 1},
    {-1, "body3", "Body Three", 0, '3', 1}, {-1, "shirt", "Shirt", 1, '0', 0, 5},
    {3, "shirtb", "Shirt B", 1, '0'},       {-1, "skinelbw", "Bare", 1, '0'},
    {-1, "legs", "Legs", 4, '0'},        {-1, "hat", "Hat", 5, '0'},
    {-1, "shoes", "Shoes", 6, '0'},         {-1, "shoes2", "Shoes Two", 6, '0'},
};

// Holds a texture table, label texts and a custom skater record that the page can be built on. The
// constructor only lays guest memory, so a test can still change the table or refuse blocks before
// it constructs the page.
class AppearancePage : public CreatePagesArena {
 protected:
  AppearancePage() {
    choose(kCustom);
    lay_table();
    // Fills all 18 label words with a placeholder first. The four labels the tests compare are
    // written afterwards, because this loop would overwrite them.
    for (std::uint32_t word = 0x52E6D4; word <= 0x52E718; word += 4) text_word(word, "ROW");
    text_word(0x52E6E4, "PLAIN");
    text_word(0x52E6E8, "BARE ARMS");
    text_word(0x52E704, "SAME");
    text_word(0x52E718, "STYLE");
    for (const std::uint32_t name : {0x525908u, 0x5258F8u, 0x527960u, 0x527950u}) a.put_text(name, "NAME");
    // The record's textures: group 0 on its third variant, group 1 on its root.
    a.put_i32s(kCustomRecord + 100, {2, 3, 3, 0, 6, 7, 8});
    // The camera test's view numbers depend on this size: its 320 is half of 640, and its full
    // height is 480.
    a.put<std::uint32_t>(kScreenWidth, 640);
    a.put<std::uint32_t>(kScreenHeightPx, 480);
  }
  // Can be called again to undo changes to the table, which the test of missing sets does before
  // each of its cases.
  void lay_table() {
    put_u32(0x56A87C, kTable);
    for (std::uint32_t i = 0; i < std::size(kSets); ++i) {
      const Set& s = kSets[i];
      // For the shirt, i = 3, the record is at kTable + 4 + 204 = 0x204000D0 and its entry at
      // kEntries + 96 = 0x20480060.
      const std::uint32_t record = kTable + 4 + 68 * i, entry = kEntries + 32 * i;
      a.put<std::int32_t>(record, static_cast<std::int32_t>(i));
      a.put<std::int32_t>(record + 4, s.parent);
      a.put_text(record + 8, s.short_name);
      a.put_text(record + 24, s.display);
      // Both entry words of a record point to the same entry, so a test that breaks a set's entry
      // has to change the two of them.
      put_u32(record + 48, entry);
      put_u32(record + 52, entry);
      a.put<std::uint8_t>(record + 64, 1);
      a.put<std::uint8_t>(record + 65, s.part_flag);
      a.put<std::uint8_t>(record + 67, s.group);
      // Seven characters come before the variant, which makes it the eighth: body 3 gets tex_00x3,
      // and the page derives variant 2 from that, counted from 0.
      a.put_text(entry + 8, std::string("tex_00") + "x" + s.variant);
      a.put<std::uint8_t>(entry + 24, s.frame);
    }
    // The count lies behind room for 384 records: 4 + 68 * 384 = 26116.
    a.put<std::int32_t>(kTable + 26116, static_cast<std::int32_t>(std::size(kSets)));
  }
  // Constructs the page and then forgets the calls made so far, so a test sees only what its own
  // steps cause. A test that checks the calls of the construction itself has to call kConstruct
  // directly.
  void build() {
    // The skater's palette parts average an all-black palette.
    for (std::uint32_t part = 0; part < 9; ++part) put_u32(kSkater + 140 + 4 * part, 0x20500000);
    method(kConstruct, kPage, kSkater, 0, 0);
    forget();
  }
  std::int32_t word(std::uint32_t offset) const { return a.i32(kPage + offset); }
  std::uint32_t list() const { return u32(kPage + 208); }
  // Row pointers in slot order, which is not the order of the row ids: slot 2 holds the row with
  // id 4. The construct test lists the whole mapping.
  std::uint32_t slot(std::uint32_t k) const { return u32(kPage + 212 + 4 * k); }
  // Takes a row id, not a slot number, and moves the highlight directly through the menu toolkit.
  // Forgetting afterwards keeps the move out of the sounds and calls a test compares.
  void highlight(std::int32_t id) {
    kits->screens_kit.menu_toolkit.list_highlight(list(), static_cast<std::uint32_t>(id));
    forget();
  }
  // Direction 1 steps right and 0 steps left. The direction is set back to 0xFFFFFFFF after one
  // update, so later calls do not see it as still held.
  void press_sideways(std::uint32_t d) {
    direction(d);
    method(kUpdate, kPage);
    direction(0xFFFFFFFF);
  }
  // Text rows keep 32 bytes per column from +84: the label is at +84 and the value at +116. Colour
  // rows hold their swatch index at +88, inside that range, so this reads text rows only.
  std::string column(std::uint32_t row, std::uint32_t column) const {
    return a.memory.cstring(row + 84 + 32 * column, 32);
  }
};

TEST_F(AppearancePage, ConstructCopiesTheTexturesAndDerivesTheVariantAndItsRoot) {
  build();
  EXPECT_EQ(u32(kPage), 0x5187E8u);
  // The seven texture words are copied from +100 of the custom record to +180 of the page, where
  // the rows change them.
  EXPECT_EQ(a.i32s(kPage + 180, 7), (std::vector<int>{2, 3, 3, 0, 6, 7, 8}));
  EXPECT_EQ(word(176), 2) << "the third variant";
  EXPECT_EQ(word(172), 2) << "its root is the third group-0 root";
  EXPECT_EQ(u32(kPage + 612), kSkater);
  // The row ids in slot order: 11 is the variant row, 4 to 7 are the colour rows and -1 is the
  // closing item. The tests highlight by these ids and read by slot.
  const std::vector<int> ids = {11, 8, 4, 9, 1, 5, 6, 10, 7, 2, 3, -1};
  for (std::uint32_t k = 0; k < ids.size(); ++k) {
    ASSERT_NE(slot(k), 0u) << k;
    EXPECT_EQ(a.i32(slot(k) + 8), ids[k]) << k;
  }
  // The slot after the closing item is zero, so the rows end there.
  EXPECT_EQ(slot(12), 0u);
  EXPECT_EQ(u32(slot(2)), 0x518528u) << "a colour row";
  EXPECT_TRUE(assertions().empty());
}

TEST_F(AppearancePage, TheVariantRowWrapsRoundItsThreeVariants) {
  build();
  highlight(11);
  press_sideways(1);
  EXPECT_EQ(word(176), 0) << "right from 2 wraps to 0";
  // The page starts on set 2, the last group-0 root, so one step right comes round to set 0, whose
  // texture gives variant 0.
  EXPECT_EQ(word(180), 0) << "group 0 moves on to the next root, wrapping";
  EXPECT_EQ(word(172), 0);
  // The arguments are the skater, the group, the set and the variant, here group 0 with set 0.
  EXPECT_EQ(args_of("engine_004208a0"), (std::vector<Words>{{kSkater, 0, 0, 0}}));
  // The preview call takes the skater, the sets of groups 1, 4 and 5, and the variant last. Sets
  // 3, 6 and 7 are still those of the record.
  EXPECT_EQ(args_of("engine_00422d80"), (std::vector<Words>{{kSkater, 3, 6, 7, 0}}));
  forget();
  press_sideways(0);
  EXPECT_EQ(word(176), 2) << "left from 0 wraps to 2";
  EXPECT_EQ(word(180), 2);
  // One press gives one move sound. The press to the right is not counted, because forget() ran
  // between the two.
  EXPECT_EQ(sounds(), Words{144});
}

TEST_F(AppearancePage, TextureRowsStepTheirWordsAndReapplyTheirGroups) {
  build();
  struct Case {
    std::int32_t id;
    std::uint32_t field;
    std::int32_t after;
    std::vector<Words> applied;
  };
  // The cases run in order on one page and build on each other. Row 1 first takes word 188 from 3
  // to 4. Row 9 then takes word 184 from 3 to 5, passing set 4 because it is a child, and pulls
  // word 188 along to 5.
  const Case cases[] = {
      {1, 188, 4, {{kSkater, 1, 4, 2}}},                     // to the root's child
      {9, 184, 5, {{kSkater, 1, 5, 2}}},                     // the next group-1 root, and group 1 follows it
      {10, 196, 6, {{kSkater, 4, 6, 2}, {kSkater, 6, 8, 2}}},  // the only group-4 root; group 6 again
      {3, 204, 9, {{kSkater, 6, 9, 2}}},
  };
  for (const Case& c : cases) {
    highlight(c.id);
    press_sideways(1);
    EXPECT_EQ(word(c.field), c.after) << "row " << c.id;
    EXPECT_EQ(args_of("engine_004208a0"), c.applied) << "row " << c.id;
    // highlight() forgets the calls of the case before, so this counts a single press.
    EXPECT_EQ(args_of("engine_00422d80").size(), 1u) << "the preview groups after every press";
  }
  EXPECT_EQ(word(188), word(184)) << "row 9 took group 1 to its new root";
}

// The item with id -1 has no value to step. The update still makes the preview call, with the
// unchanged sets and variant 2.
TEST_F(AppearancePage, ThePressOnTheClosingItemChangesNothingButReappliesThePreview) {
  build();
  highlight(-1);
  press_sideways(1);
  EXPECT_EQ(a.i32s(kPage + 180, 7), (std::vector<int>{2, 3, 3, 0, 6, 7, 8}));
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(args_of("engine_00422d80"), (std::vector<Words>{{kSkater, 3, 6, 7, 2}}));
}

TEST_F(AppearancePage, ColourRowFiveIsCopiedToRowSix) {
  build();
  // Slots 5 and 6 happen to hold the rows with the same ids. The index is set on row 5 alone, so
  // the two rows can agree only if the update copies it.
  kits->screens_kit.skater_window_helpers.colour_text_set_index(slot(5), 7);
  highlight(5);
  press_sideways(0);
  EXPECT_EQ(a.i32(slot(6) + 88), a.i32(slot(5) + 88));
}

TEST_F(AppearancePage, DrawWritesTheValuesAndRelabelsTheGroupOneRowForBareArms) {
  build();
  method(kRefresh, kPage);
  method(kDraw, kPage, 0, 0);
  EXPECT_EQ(column(slot(1), 1), "Body Three");
  EXPECT_EQ(column(slot(4), 1), "SAME") << "group 1 on its root";
  // The number shown counts from 1, so variant 2 reads STYLE 3.
  EXPECT_EQ(column(slot(0), 1), "STYLE 3");
  EXPECT_EQ(column(slot(4), 0), "PLAIN");
  EXPECT_EQ(a.i32(slot(1) + 44), 1);
  // Word 184 is set by hand to set 5, the root with the short name skinelbw, without an update.
  // The draw alone has to derive the new label of slot 4 and the new name in slot 3.
  a.put<std::int32_t>(kPage + 184, 5);
  method(kDraw, kPage, 0, 0);
  EXPECT_EQ(column(slot(4), 0), "BARE ARMS");
  EXPECT_EQ(column(slot(3), 1), "Bare");
  EXPECT_TRUE(assertions().empty());
}

TEST_F(AppearancePage, TheCameraAndViewFollowTheHighlightedRowOnA640By480Screen) {
  build();
  struct Case {
    std::int32_t id;
    std::int32_t x, z;
    std::vector<int> view;  // +0, +2, +4, +6
  };
  // Each row has its own x and z. The rows for single parts get a view 404 high that starts at 80,
  // while the closing item and the variant row get the full 480 from 0 and the farthest z, -288.
  const Case cases[] = {
      {8, -120, -168, {640, 404, 320, 80}},
      {2, -15, -192, {640, 404, 320, 80}},
      {10, -30, -192, {640, 404, 320, 80}},
      {1, -115, -168, {640, 404, 320, 80}},
      {-1, -65, -288, {640, 480, 320, 0}},
      {11, -65, -288, {640, 480, 320, 0}},
  };
  for (const Case& c : cases) {
    highlight(c.id);
    // Puts a wrong value where 0 is expected. Without it the 0 left by the case before would pass
    // even if the camera no longer wrote this word.
    a.put<std::int32_t>(kCameraRecord + 4, 99);
    method(kCamera, kPage, kCameraRecord, kView);
    EXPECT_EQ(a.i32s(kCameraRecord + 4, 3), (std::vector<int>{0, c.x, c.z})) << "row " << c.id;
    EXPECT_EQ((std::vector<int>{a.get<std::uint16_t>(kView), a.get<std::uint16_t>(kView + 2),
                                a.get<std::uint16_t>(kView + 4), a.get<std::uint16_t>(kView + 6)}),
              c.view)
        << "row " << c.id;
    EXPECT_EQ(a.get<std::uint16_t>(kView + 12), 1706);
  }
  // Word 20 marks the page as hidden. Row 8 gave z -168 and height 404 above, so the -288 and 480
  // below come from this word and not from the highlight.
  put_u32(kPage + 20, 1);
  highlight(8);
  method(kCamera, kPage, kCameraRecord, kView);
  EXPECT_EQ(a.i32(kCameraRecord + 12), -288) << "a hidden page sees the whole figure";
  EXPECT_EQ(a.get<std::uint16_t>(kView + 2), 480);
}

TEST_F(AppearancePage, SwatchZeroClearsItsPartsShift) {
  build();
  // Three shift words of the part that row 4 colours, set to values that differ from the 0, 128,
  // 128 expected after the refresh.
  a.put_i32s(kSkater + 356 + 16, {40, 7, 7});
  kits->screens_kit.skater_window_helpers.colour_text_set_index(slot(2), 0);
  method(kRefresh, kPage);
  EXPECT_EQ(a.get<std::uint8_t>(slot(2) + 12), 1) << "row 4 is enabled by its group-0 set";
  EXPECT_EQ(a.i32s(kSkater + 356 + 16, 3), (std::vector<int>{0, 128, 128}));
  // The texture word of group 4 is at 100 + 4 * 4 = 116 in the record.
  EXPECT_EQ(a.i32(kCustomRecord + 116), 6) << "row 7 writes group 4 back";
  EXPECT_EQ(a.get<std::uint8_t>(slot(4) + 12), 1) << "group 1's root has another record";
  EXPECT_EQ(a.get<std::uint8_t>(slot(9) + 12), 0) << "group 4's set has no part";

  // The four colour rows have their indices in bytes 792 to 795 of the skater. Slot 2 is the first
  // and slot 8 the last, so the two checks below cover both ends of the range.
  kits->screens_kit.skater_window_helpers.colour_text_set_index(slot(8), 3);
  method(kReadColours, kPage);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 792), 0);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 795), 3);
}

TEST_F(AppearancePage, PollConfirmsOnTheClosingItemAndMovesDownElsewhere) {
  build();
  highlight(8);
  press_confirm();
  press_back();
  EXPECT_EQ(method(kPoll, kPage), 2u) << "confirm moved down, then back left";
  // Slot 2 is the one after the highlighted slot 1, and its id 4 is where the confirm press is
  // expected to take the highlight.
  EXPECT_EQ(a.i32(u32(kPage + 212 + 8) + 8), 4);
  EXPECT_EQ(kits->screens_kit.menu_toolkit.list_highlighted_id(list()), 4u);
  highlight(-1);
  press_confirm();
  EXPECT_EQ(method(kPoll, kPage), 1u);
  // Triggers 10 and 11 are the two move directions. Both are pressed before a single poll, which
  // plays sound 144 once.
  press(trigger(kPad1, 10));
  press(trigger(kPad1, 11));
  EXPECT_EQ(method(kPoll, kPage), 0u);
  EXPECT_EQ(sounds(), (Words{145, 144})) << "one move sound for both directions";
}

TEST_F(AppearancePage, APresetNamedInCapitalsGivesTheSkaterItsStoredAppearance) {
  build();
  a.put_text(kCustomRecord, "Mira");
  put_u32(0x56A904, 1);
  // Presets are 128 bytes apart. The first one has another name, so the search has to go past it
  // to find this one.
  const std::uint32_t preset = 0x526B80 + 128;  // the second preset
  a.put_text(0x526B80 + 48, "OTHER");
  a.put_text(preset + 48, "MIRA");
  // These 20 characters run past the 16-byte field and reach +83, so the byte at +80 has to be
  // written after them. The skater's field takes 15 characters and a terminator, and the cut is
  // reported.
  a.put_text(preset + 64, "A VERY LONG NICKNAME");
  a.put<std::uint8_t>(preset + 80, 33);
  for (std::uint32_t k = 0; k < 4; ++k) a.put<std::uint8_t>(preset + 87 + k, static_cast<std::uint8_t>(k + 1));
  a.put<std::uint32_t>(preset + 132, 1);
  // Seven words from +148 end at +176, exactly where the name of the next preset begins (128 +
  // 48).
  a.put_i32s(preset + 148, {1, 5, 5, 0, 6, 7, 9});
  a.put<std::uint8_t>(0x526B80 + 256 + 48, 0);

  EXPECT_EQ(method(kLoadPreset, kPage), 1u);
  EXPECT_EQ(a.memory.cstring(kCustomRecord + 16, 16), "A VERY LONG NIC");
  EXPECT_EQ(assertions(), Words{0x527A50});
  EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 32), 33);
  EXPECT_EQ(a.i32s(kCustomRecord + 100, 7), (std::vector<int>{1, 5, 5, 0, 6, 7, 9}));
  EXPECT_EQ(a.i32s(kPage + 180, 7), (std::vector<int>{1, 5, 5, 0, 6, 7, 9}));
  // Set 1 is body 2, whose first texture ends in 2, so both the variant and the position of its
  // root become 1.
  EXPECT_EQ(word(176), 1);
  EXPECT_EQ(word(172), 1);
  EXPECT_EQ(u32(kSkater + 12), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 795), 4);
  EXPECT_EQ(a.i32(slot(8) + 88), 4) << "the swatch rows follow";
  // Only groups 0 and 6 are applied one by one. The sets of groups 1, 4 and 5 reach the skater
  // through the preview call checked next.
  EXPECT_EQ(args_of("engine_004208a0"), (std::vector<Words>{{kSkater, 0, 1, 1}, {kSkater, 6, 9, 1}}));
  EXPECT_EQ(args_of("engine_00422d80"), (std::vector<Words>{{kSkater, 5, 6, 7, 1}}));
  EXPECT_EQ(args_of("engine_00421410"), (std::vector<Words>{{kSkater}}));

  forget();
  a.put_text(kCustomRecord, "Nobody");
  EXPECT_EQ(method(kLoadPreset, kPage), 0u);
  put_u32(0x56A904, 0);
  // This name differs from the preset's only in case, as the one that matched above did, so the 0
  // comes from the switch and not from the name.
  a.put_text(kCustomRecord, "mira");
  EXPECT_EQ(method(kLoadPreset, kPage), 0u) << "the switch is off";
  EXPECT_TRUE(args_of("engine_004208a0").empty());
}

TEST_F(AppearancePage, TheDumpLogsItsLinesAndSkipsUnknownBytes) {
  build();
  a.put<std::uint8_t>(kCustomRecord + 36, 1);
  a.put<std::uint8_t>(kCustomRecord + 37, 0);
  method(kDump, kPage, kCustomRecord);
  Words lines;
  // The first argument is the address of the line's format, so the test compares which lines are
  // logged and not their text.
  for (const auto& args : args_of("printf_log")) lines.push_back(args.at(0));
  EXPECT_EQ(lines, (Words{0x527C04, 0x527BF4, 0x527BE8, 0x527BDC, 0x527BAC, 0x527B68, 0x527B4C, 0x527B2C}));
  forget();
  a.put<std::uint8_t>(kCustomRecord + 36, 3);
  a.put<std::uint8_t>(kCustomRecord + 37, 2);
  method(kDump, kPage, kCustomRecord);
  // Values 3 and 2 are unknown for the two bytes, so each of them drops its line: 8 - 2 = 6.
  EXPECT_EQ(args_of("printf_log").size(), 6u);

  // Without a record: reported, and only the fixed lines (guest 0's bytes,
  // 0 and 0, would have told a stat set and a switch).
  forget();
  method(kDump, kPage, 0);
  lines.clear();
  for (const auto& args : args_of("printf_log")) lines.push_back(args.at(0));
  EXPECT_EQ(lines, (Words{0x527C04, 0x527BF4, 0x527BE8, 0x527BDC, 0x527B4C, 0x527B2C}));
  EXPECT_EQ(assertions(), Words{0x55FE10});
}

// Three ways a texture word can lead nowhere: no set has the number, the set has no entry, or the
// entry's address is unusable. Every case has to be reported and then treated as variant 0 with no
// flags.
TEST_F(AppearancePage, AMissingTextureSetOrEntryIsReportedAndNeverRead) {
  struct Case {
    const char* what;
    std::vector<int> textures;  // the record's seven texture words
    std::uint32_t entry;        // the first and second entry of body 1 and the shirt
    Words reported;             // by the construction
    int body_visible;
  };
  const Case cases[] = {
      {"no set of the number", {99, 3, 99, 0, 6, 7, 8}, kEntries, {0x526638}, 0},
      {"a set without its entry", {0, 3, 3, 0, 6, 7, 8}, 0, {0x526624}, 1},
      {"a set with the bad entry", {0, 3, 3, 0, 6, 7, 8}, 0xFFFFFFF8, {0x526610}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the entries that the case before replaced. The loop over sets 0 and 3 then breaks
    // body 1 and the shirt again if this case needs it.
    lay_table();
    if (c.entry != kEntries) {
      for (const std::uint32_t set : {0u, 3u}) {
        put_u32(kTable + 4 + 68 * set + 48, c.entry);
        put_u32(kTable + 4 + 68 * set + 52, c.entry);
      }
    }
    for (std::uint32_t k = 0; k < c.textures.size(); ++k) a.put<std::int32_t>(kCustomRecord + 100 + 4 * k, c.textures[k]);
    for (std::uint32_t part = 0; part < 9; ++part) put_u32(kSkater + 140 + 4 * part, 0x20500000);
    // A read through a missing record (0) or entry (0, or 0xFFFFFFF8 and an
    // offset) lands in the guest's first page, which is refused.
    a.refuse(0, 0x1000);
    forget();
    // Constructs directly instead of through build(), which would forget the reports that are
    // compared next.
    method(kConstruct, kPage, kSkater, 0, 0);
    EXPECT_EQ(assertions(), c.reported);
    EXPECT_EQ(word(176), 0) << "the variant counts as the first";
    EXPECT_EQ(method(kTextureFlag, kPage, 2), 0u);
    EXPECT_EQ(method(kTextureFlag, kPage, 3), 0u);
    EXPECT_EQ(method(kPartVisible, kPage, 1), static_cast<std::uint32_t>(c.body_visible));
    EXPECT_EQ(method(kPartVisible, kPage, 4), 0u);
    // Refresh and draw look the sets up again, so they run here with the first page still refused.
    // A read through a missing set or entry would fault.
    method(kRefresh, kPage);
    method(kDraw, kPage, 0, 0);
    if (c.textures[2] == 99) {
      EXPECT_EQ(column(slot(4), 1), "") << "no set, no name";
    }
    // With 0 the page is torn down but its memory is not freed, so the next case can construct at
    // the same address.
    method(kDelete, kPage, 0);
  }
}

TEST_F(AppearancePage, AFontThatIsNotFoundIsNotCopiedIntoTheStyleBlocks) {
  // Set before build(), because the fonts are looked up during construction. The answer 0 stands
  // for a font that is not found.
  on_call = [this](const SeenCall& call, int) {
    if (call.name == "font_find") a.host.answers[call.name] = 0;
  };
  guard_low();
  build();
  for (const std::uint32_t offset : {596u, 600u}) {
    const std::uint32_t block = u32(kPage + offset);
    ASSERT_NE(block, 0u) << offset;
    // The font record's copied fields, +4..+34 and +36..+331 of the block's
    // font at +4, would hold guest 0's pattern.
    int pattern = 0;
    for (std::uint32_t at = block + 8; at < block + 4 + 331; ++at) pattern += byte(at) == 0xA5 ? 1 : 0;
    EXPECT_EQ(pattern, 0) << offset;
  }
  EXPECT_TRUE(low_untouched());
}

// Each pass withholds blocks of one size and then runs the page's whole life, so every routine
// called here has to cope with the missing part. The pass for 92 also constructs the page without
// a skater.
TEST_F(AppearancePage, APageWithoutItsBlocksOrSkaterWritesNothingNearZero) {
  for (const std::uint32_t refused : {380u, 848u, 92u}) {
    refused_ = {refused};
    guard_low();
    method(kConstruct, kPage, refused == 92 ? 0u : kSkater, 0, 0);
    direction(1);
    method(kUpdate, kPage);
    method(kDraw, kPage, 0, 0);
    method(kRefresh, kPage);
    method(kReadColours, kPage);
    method(kCamera, kPage, kCameraRecord, kView);
    press_confirm();
    // 1 is what a confirm on the closing item returns, and that item's id -1 is also the answer of
    // a list with nothing highlighted.
    EXPECT_EQ(method(kPoll, kPage), refused == 92 ? 0u : 1u) << "nothing highlighted without items; refused " << refused;
    method(kDelete, kPage, 0);
    EXPECT_TRUE(low_untouched()) << "refused " << refused;
  }
}

TEST_F(AppearancePage, DestroyWritesTheTexturesBackAndDeleteFreesThePage) {
  build();
  // Changes the page's word for group 6 alone. The destroy has to carry it to 100 + 4 * 6 = 124 in
  // the custom record.
  a.put<std::int32_t>(kPage + 204, 9);
  EXPECT_EQ(method(kDelete, kPage, 1), kPage);
  EXPECT_EQ(a.i32(kCustomRecord + 124), 9);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
  EXPECT_EQ(args_of("virtual_delete").size(), 2u) << "the two sprites";
}

}  // namespace
}  // namespace plankrun::testing
