// The trick screens through their natives at their retail addresses, over a
// synthetic guest trick table: the table look-ups and the database view, the
// requirement and category rules, button glyphs and the text formatter; the
// trick panel's blinking; the trick menu's modes, buying and binding, its
// combination and trick lists and its draw; and the screen's run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "runtime/frontend/text/format_text.h"
#include "tests/runtime/frontend/create_skater/trick_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
namespace ts = runtime::frontend::trickscreen;

// The tests hand these addresses to call, method or call_member, so a routine is reached the way
// guest code reaches it. Helpers that have a C++ interface are called on kit() instead.
constexpr std::uint32_t kMenuConstruct = 0x4C0430, kMenuUpdate = 0x4C3D30, kMenuDraw = 0x4C1080;
constexpr std::uint32_t kRequirementsMet = 0x4C2700, kCategoryMask = 0x4C3350, kButtonGlyphs = 0x4C1310;
constexpr std::uint32_t kRebuildCombos = 0x4C2000, kBuildPage = 0x4C21A0, kBind = 0x4C36D0, kUnbind = 0x4C38F0;
constexpr std::uint32_t kSortByCost = 0x4C2890, kAssigned = 0x4C2800;
constexpr std::uint32_t kPanelConstruct = 0x4C3DD0, kPanelUpdate = 0x4C40E0, kPanelShow = 0x4C4300;
constexpr std::uint32_t kScreenCall = 0x4BF860;
// A record i of a trick table lies at table + 4 + 40 * i, so even the 130 records laid in one test
// end at 4 + 40 * 130 = 5204 bytes, far below kEntry, which starts 0x10000 bytes later.
constexpr std::uint32_t kTable = 0x20600000;  // a bare trick table
constexpr std::uint32_t kEntry = 0x20610000;
// Bytes of the first pad that a test sets to 1 to press a button for the next update. Buttons lie
// 16 bytes apart from kBack: kClear is one step on and kAccept three, 0x56AFF9 + 3 * 16 =
// 0x56B029.
constexpr std::uint32_t kBack = 0x56AFF9, kClear = 0x56B009, kAccept = 0x56B029;
constexpr std::uint32_t kSky = 0x56114C;

// The helpers read and write the menu's state as offsets into guest memory. A list or panel field
// holds a guest pointer, so it must be read first and the member offset added to the result. The
// highlight helpers go through the menu toolkit, so the list's own bookkeeping stays consistent.
class TrickScreensTest : public TrickArena {
 protected:
  runtime::frontend::TrickScreens& kit() { return kits->screens_kit.trick_screens; }

  // A constructed trick menu over `tricks`, editing career record 0's block.
  std::uint32_t open_menu(const std::vector<Trick>& tricks) {
    // Emptied before the menu is built, so that a binding made through an earlier menu of the same
    // test does not carry over. Tests that open one menu per case rely on this, and tests that
    // want bindings write them after this call.
    empty_block(block_of(0));
    const std::uint32_t menu = next_;
    // Rounds the size up to a multiple of 16, so a size of 0x123 would advance by 0x130 and the
    // next menu keeps the alignment of this one.
    next_ += (ts::kMenuSize + 15) & ~15u;
    method(kMenuConstruct, menu, 0, 0);
    // The table is embedded in the menu record, so it is laid after the constructor has run. Laid
    // earlier, it would be exposed to whatever construction does to that part of the record.
    lay_table(menu + ts::kMenuTable, tricks);
    // Calls, sounds and assertions made by construction are dropped here; a test's expectations
    // count from the opened menu on.
    forget_calls();
    return menu;
  }
  std::uint32_t list(std::uint32_t menu, std::uint32_t field) const { return u32(menu + field); }
  // Ids are signed because the closing row of the combination and trick lists has the id -1; the
  // cast hands it to the toolkit as 0xFFFFFFFF.
  void highlight(std::uint32_t menu, std::uint32_t field, std::int32_t id) {
    kits->screens_kit.menu_toolkit.list_highlight(list(menu, field), static_cast<std::uint32_t>(id));
  }
  // Casts back to signed, so a highlighted closing row compares equal to -1.
  std::int32_t highlighted(std::uint32_t menu, std::uint32_t field) {
    return static_cast<std::int32_t>(kits->screens_kit.menu_toolkit.list_highlighted_id(list(menu, field)));
  }
  std::int32_t mode(std::uint32_t menu) const { return a.i32(menu + ts::kMenuMode); }
  // The ids of the rows in the slots from `field`, up to the first empty slot.
  std::vector<std::int32_t> row_ids(std::uint32_t menu, std::uint32_t field) const {
    std::vector<std::int32_t> ids;
    // The slots hold row pointers and the id is at offset 8 of a row. The bound of 96 ends the
    // walk when no null slot follows; a stale pointer behind the last row would show up as an
    // extra id.
    for (std::uint32_t k = 0; k < 96 && u32(menu + field + 4 * k) != 0; ++k)
      ids.push_back(a.i32(u32(menu + field + 4 * k) + 8));
    return ids;
  }
  // The ids of the list's items in their list order.
  std::vector<std::int32_t> list_ids(std::uint32_t list_address) const {
    std::vector<std::int32_t> ids;
    // The item count is at offset 404 and the item pointers start at offset 20, which leaves (404
    // - 20) / 4 = 96 pointers. This order is the one in which items were added and can differ from
    // the order of the row slots.
    for (std::int32_t i = 0; i < a.i32(list_address + 404); ++i)
      ids.push_back(a.i32(u32(list_address + 20 + 4 * static_cast<std::uint32_t>(i)) + 8));
    return ids;
  }
  // The text of column 1 of the row in trick row slot `slot`.
  std::string price_column(std::uint32_t menu, std::uint32_t slot) const {
    // A row's column texts start at offset 84 and are 32 bytes apart, so column 1 is at 116.
    return text_at(u32(menu + ts::kTrickRows + 4 * slot) + 84 + 32);
  }
  // Opens the combination list of a category and highlights a combination.
  void choose(std::uint32_t menu, std::int32_t category, std::int32_t combo) {
    highlight(menu, ts::kCategoryList, category);
    // The rebuild reads the highlighted category, so the category must be highlighted before it,
    // and the combination after it, once its row exists in the list.
    method(kRebuildCombos, menu);
    highlight(menu, ts::kComboList, combo);
  }
  // Lays both combination tables, with entries 12 bytes apart and an entry without codes ending
  // each. Byte k of the edited block holds the trick bound to normal slot k. A special uses a pair
  // of bytes instead: the trick at 43 + n and the combination at 48 + n, for n from 0 to 4.
  void lay_normal_table() {
    lay_combo(0x540CB8 + 0, {1, 10}, 1);   // slot 0: ends with 10, option 1
    lay_combo(0x540CB8 + 12, {2, 10}, 0);  // slot 1: ends with 10, no option bits
    lay_combo(0x540CB8 + 24, {3, 9}, 2);   // slot 2: ends with 9
    lay_combo(0x540CB8 + 36, {4, 10}, 2);  // slot 3: ends with 10, option 2
    lay_combo(0x540CB8 + 48, {}, 0);       // the end
    // The last code decides which specials are offered: special 0, ending with 12, takes tricks
    // that carry 0x4000, and special 1, ending with 4, takes those that don't.
    lay_combo(0x540E30 + 0, {1, 2, 12});   // special 0 ends with 12
    lay_combo(0x540E30 + 12, {3, 4});      // special 1
    lay_combo(0x540E30 + 24, {});
  }
};

// ---- The trick table

TEST_F(TrickScreensTest, LookupsOverAnEmptyAndAFilledTable) {
  lay_table(kTable, {});
  EXPECT_EQ(kit().find_by_source(kTable, 7), 0u);
  EXPECT_EQ(kit().index_by_source(kTable, 7), -1);
  EXPECT_EQ(kit().database_view(kTable).records().size(), 0u);
  // Of the three calls above exactly one asserts. The others report an empty table through their
  // result alone.
  EXPECT_EQ(assertions(), (Words{ts::kAssertKeyMissing}));

  forget_calls();
  lay_table(kTable, {{"ollie", 0x10, 5, 0x200}, {"kick", 0x20, 7, 0x100}});
  // Record 1 lies at 4 + 40 * 1 = 44 bytes into the table.
  EXPECT_EQ(kit().find_by_source(kTable, 0x20), kTable + 44);
  // 0x10020 cut to its low 16 bits is 0x20, the key of "kick".
  EXPECT_EQ(kit().find_by_source(kTable, 0x10020), kTable + 44) << "keys compare as 16 bits";
  EXPECT_EQ(kit().index_by_source(kTable, 0x20), 1);
  EXPECT_EQ(kit().record_at(kTable, 1), kTable + 44);
  EXPECT_TRUE(assertions().empty());
  // Index 2 equals the record count, so it is out of range. The answer is still computed, 4 + 40 *
  // 2 = 84, and the assertion is the one sign that it points behind the last record.
  EXPECT_EQ(kit().record_at(kTable, 2), kTable + 84) << "the formula still answers";
  EXPECT_EQ(assertions(), (Words{ts::kAssertRecordIndex}));
}

TEST_F(TrickScreensTest, TheDatabaseViewTakesAtMost128RecordsInOrder) {
  std::vector<Trick> tricks;
  // Keys are the index plus one and costs are the index, so a mix-up of index and key, or records
  // taken out of order, changes the values checked below.
  for (std::uint16_t i = 0; i < 130; ++i) tricks.push_back({"t" + std::to_string(i), static_cast<std::uint16_t>(i + 1), i, 0x200});
  lay_table(kTable, tricks);
  const runtime::TrickDatabase database = kit().database_view(kTable);
  // Records 128 and 129 are dropped. The last one kept has index 127 and therefore key 128.
  ASSERT_EQ(database.records().size(), 128u);
  EXPECT_EQ(database.records()[127].name, "t127");
  EXPECT_EQ(database.records()[127].source_key, 128);
  EXPECT_EQ(database.records()[5].cost, 5);
}

TEST_F(TrickScreensTest, RequirementsFollowTheCharacterFlags) {
  // Character records are 368 bytes apart, with the available word directly before the flag word.
  const auto flags = [this](std::uint32_t c, std::uint32_t word, std::uint32_t available) {
    put_u32(0x53A514 + 368 * c, word);
    put_u32(0x53A510 + 368 * c, available);
  };
  struct Case {
    const char* what;
    std::uint32_t c5_flags, c5_available, c0_flags, trick_flags, character;
    std::uint32_t met;
  };
  // A trick's 0x80, 0x40 and 0x20 each look for a character carrying twice that bit (0x100, 0x80,
  // 0x40) and fail if that character is locked; if no character carries it, nothing blocks the
  // trick. The 0x08 in 0x88 also demands that the asking character carries 0x100 itself, so
  // character 3 fails where character 5 passes. 0x10 works the other way round: a 0x08 on
  // character 0 forbids the trick.
  const Case cases[] = {
      {"no requirement", 0, 0, 0, 0x200, 3, 1},
      {"0x88 without 0x100 on the character", 0x100, 1, 0, 0x88, 3, 0},
      {"0x88 with 0x100 on the character itself", 0x100, 1, 0, 0x88, 5, 1},
      {"0x80 with the 0x100 character locked", 0x100, 0, 0, 0x80, 3, 0},
      {"0x40 with the 0x80 character open", 0x80, 1, 0, 0x40, 3, 1},
      {"0x20 with the 0x40 character locked", 0x40, 0, 0, 0x20, 3, 0},
      {"0x20 with no 0x40 character at all", 0, 0, 0, 0x20, 3, 1},
      {"0x10 with character 0's 0x08", 0, 0, 0x08, 0x10, 3, 0},
  };
  for (const Case& c : cases) {
    // Resets the 20 characters to no flags and available, so that a flag left on character 5 by
    // the previous case cannot decide this one.
    for (std::uint32_t i = 0; i < 20; ++i) flags(i, 0, 1);
    flags(5, c.c5_flags, c.c5_available);
    put_u32(0x53A514, c.c0_flags);
    EXPECT_EQ(call(kRequirementsMet, c.character, c.trick_flags), c.met) << c.what;
  }
}

TEST_F(TrickScreensTest, CategoryMasksAndGlyphs) {
  // Categories 6 to 10 have a mask and the neighbours 5 and 11 do not: they answer 0 and assert.
  // The masks are the bits the tricks carry in their flags, for example 0x200 for category 6 and
  // 0x8000 for the specials of category 10.
  const std::pair<std::int32_t, std::uint32_t> masks[] = {{6, 512}, {7, 256}, {8, 2048}, {9, 16384}, {10, 32768}, {5, 0}, {11, 0}};
  for (const auto& [category, mask] : masks) {
    forget_calls();
    EXPECT_EQ(call(kCategoryMask, category), mask) << category;
    EXPECT_EQ(assertions(), mask == 0 ? Words{ts::kAssertNoMask} : Words{}) << category;
  }
  // A count of 9 reads the count and seven codes; code 13 is skipped.
  lay_combo(kEntry, {1, 2, 3, 4, 5, 13, 7});
  // The count is a 16-bit word in front of the 16-bit codes, so code n is at 2 + 2 * n and the
  // eighth at 16. With a count of 9 the reading must stop after seven codes; six letters come out
  // because 13 has none.
  a.put<std::uint16_t>(kEntry, 9);
  a.put<std::uint16_t>(kEntry + 16, 12);  // the eighth code: not read
  call(kButtonGlyphs, kEntry, kEntry + 64);
  EXPECT_EQ(text_at(kEntry + 64), "GHEFJK");
}

TEST_F(TrickScreensTest, AColumnOfAnItemThatIsNoRowIsSetThroughItsOwnVtable) {
  const std::uint32_t item = 0x20620000, table = 0x20621000;
  put_u32(item, table);
  const std::uint32_t target = 0x20622000;  // the item's own routine, not a retail one
  // Slot 9 of the vtable, 36 bytes in, is the one used to set a column. Since the routine there is
  // not the one known for rows, the call has to go through the item's table.
  put_u32(table + 4 * 9, target);
  kit().set_column(item, "kick", 1, 152, 0x777);
  ASSERT_EQ(args_of(vcall(target)), (std::vector<Words>{{item, 1, 152, 0x777}}));
  // The recorded arguments leave the text out, so it is checked on the last call seen.
  EXPECT_EQ(a.host.seen.back().text, "kick");
  // The direct column routine must stay unused, or the item would be written as if it had the
  // layout of a row.
  EXPECT_TRUE(args_of(engine(0x4AD020)).empty());
}

TEST_F(TrickScreensTest, TheFormatterReplacesPlaceholdersInOnePass) {
  using runtime::frontend::format_text;
  // A doubled percent sign is no escape: the first one is copied, and the second starts "%s".
  // Treated as an escape, the result would be "7%s".
  EXPECT_EQ(format_text("%d%%s", {"x"}, {7}), "7%x");
  EXPECT_EQ(format_text("%s costs %d", {"kick"}, {-250}), "kick costs -250");
  EXPECT_EQ(format_text("100%", {}, {}), "100%");
  // An unknown letter after the percent sign is copied along with it, as is a percent sign at the
  // end of the text.
  EXPECT_EQ(format_text("%x%", {}, {}), "%x%");
  // Texts and numbers are consumed from separate lists, so a spare number cannot fill a "%s".
  // Running out of either throws instead of leaving a gap.
  EXPECT_THROW(format_text("%d", {}, {}), std::out_of_range);
  EXPECT_THROW(format_text("%s", {}, {1}), std::out_of_range);
}

TEST_F(TrickScreensTest, TheBlockEditedIsTheCostumeBlockOnlyForCharacterZeroInCostumeTwo) {
  // The middle case has the right character with the wrong costume and the last the right costume
  // with the wrong character, so a test of one condition alone would fail here.
  const struct {
    std::int32_t character, costume;
    std::uint32_t block;
  } cases[] = {{0, 2, 0x56A690}, {0, 1, block_of(0)}, {3, 2, block_of(3)}};
  for (const auto& c : cases) {
    set_character(c.character, c.costume);
    EXPECT_EQ(kit().current_block(), c.block) << c.character << "/" << c.costume;
  }
  set_character(0, 2);
  // open_menu empties record 0's block, but the menu must take its block from the current
  // character and costume, which makes it 0x56A690 here.
  const std::uint32_t menu = open_menu({});
  EXPECT_EQ(u32(menu + ts::kMenuBlock), 0x56A690u);
}

// ---- The trick panel

TEST_F(TrickScreensTest, ThePanelShowsPointsAndSpecialsAndBlinks) {
  const std::uint32_t panel = 0x20700000;
  empty_block(block_of(0));
  // Two of the five bytes from 43 to 47 are filled, slots 0 and 3, which gives the "2 of 5" below.
  // They are not adjacent, so counting must not stop at the first free slot.
  a.put<std::uint8_t>(block_of(0) + 43, 1);
  a.put<std::uint8_t>(block_of(0) + 46, 4);
  a.put<std::int32_t>(career(0) + 8, 80);
  call_member(kPanelConstruct, panel, kFont, kFont, kFont, 301, 161, 0, 0);
  forget_calls();
  call_member(kPanelUpdate, panel);
  EXPECT_EQ(args_of(engine(0x4A1540)).back(), (Words{u32(panel + ts::kPanelCounter), 80}));
  EXPECT_EQ(text_at(u32(u32(panel + ts::kPanelCount) + 40)), "2 of 5");
  // Offset 20 of a panel item is its hidden flag: 1 hides it. The message stays hidden until a
  // kind that needs it is shown.
  EXPECT_EQ(u32(u32(panel + ts::kPanelMessage) + 20), 1u);

  // Not enough points: 9 hidden, 11 shown, then twice 10 and 11, then shown.
  call_member(kPanelShow, panel, 0, 0);
  std::string seen;
  for (int i = 0; i < 9 + 11 + 2 * 21 + 5; ++i) {
    call_member(kPanelUpdate, panel);
    // Records one letter per update, which makes the whole blink pattern comparable as a single
    // string.
    seen += u32(u32(panel + ts::kPanelCounter) + 20) != 0 ? 'h' : 's';
  }
  // The timer starts at 20 and the first update takes it to 19. Items are hidden while it is above
  // 10 and shown from 10 down to 0, so the first round hides for 19 to 11, nine frames, and shows
  // for eleven. The two later rounds hide for ten frames each, and the last five frames prove that
  // the blinking has ended.
  EXPECT_EQ(seen, std::string(9, 'h') + std::string(11, 's') + std::string(10, 'h') + std::string(11, 's') +
                      std::string(10, 'h') + std::string(11, 's') + std::string(5, 's'));

  // A kind of 3 writes nothing after its assertion.
  const std::vector<std::uint8_t> before = a.memory.bytes(panel, ts::kPanelSize + 16);
  forget_calls();
  call_member(kPanelShow, panel, 3, 0);
  EXPECT_EQ(a.memory.bytes(panel, ts::kPanelSize + 16), before);
  EXPECT_EQ(assertions(), (Words{ts::kAssertRowKey}));

  // Kind 2 hides the points and specials while its message blinks.
  a.put_text(kEntry, "GH");
  call_member(kPanelShow, panel, 2, kEntry);
  EXPECT_EQ(text_at(u32(u32(panel + ts::kPanelMessage) + 40)), "GH");
  // The state of kind 2 is the third word, 4 * 2 = 8 bytes into the states.
  EXPECT_EQ(a.i32(panel + ts::kPanelStates + 8), 4);
  call_member(kPanelUpdate, panel);
  EXPECT_EQ(u32(u32(panel + ts::kPanelCounter) + 20), 1u);
  EXPECT_EQ(u32(u32(panel + ts::kPanelCount) + 20), 1u);
  EXPECT_EQ(u32(u32(panel + ts::kPanelMessage) + 20), 1u) << "timer 19: hidden";
  // Nine more updates take the timer from 19 to 10, the first value at which the message is shown.
  for (int i = 0; i < 9; ++i) call_member(kPanelUpdate, panel);
  EXPECT_EQ(u32(u32(panel + ts::kPanelMessage) + 20), 0u) << "timer 10: shown";
}

// ---- The trick menu

TEST_F(TrickScreensTest, TheCategoriesModeEndsTheMenuOnTheClosingRowOrBack) {
  const std::uint32_t menu = open_menu({});
  // The update's answer steers the caller: 0 goes on, 1 means the closing row was accepted and 2
  // means back was pressed.
  EXPECT_EQ(method(kMenuUpdate, menu), 0u);
  EXPECT_EQ(args_of("pad_edges"), (std::vector<Words>{{0, 0, 6}}));

  // Category 11 is the closing row of the category list. It has no mask, so accepting it ends the
  // menu and the mode stays 0.
  highlight(menu, ts::kCategoryList, 11);
  a.put<std::uint8_t>(kAccept, 1);
  EXPECT_EQ(method(kMenuUpdate, menu), 1u);
  EXPECT_EQ(mode(menu), 0);
  a.put<std::uint8_t>(kBack, 1);
  EXPECT_EQ(method(kMenuUpdate, menu), 2u);
  EXPECT_EQ(sounds(), (Words{145, 145}));

  forget_calls();
  // Modes run from 0 to 4. An unknown one asserts and answers 0, so the menu is not ended by it.
  put_u32(menu + ts::kMenuMode, 5);
  EXPECT_EQ(method(kMenuUpdate, menu), 0u);
  EXPECT_EQ(assertions(), (Words{ts::kAssertMode}));
}

TEST_F(TrickScreensTest, TheNormalCombinationsOfACategoryEndWithItsButton) {
  lay_normal_table();
  const std::uint32_t menu = open_menu({});
  choose(menu, 6, 0);
  // Slots 0, 1 and 3 end with the code 10 that category 6 looks for, but slot 1 has no option bits
  // and is left out. The closing row, -1, ends the list.
  EXPECT_EQ(row_ids(menu, ts::kComboRows), (std::vector<std::int32_t>{0, 3, -1}));
  EXPECT_EQ(a.i32(list(menu, ts::kComboList) + ts::kListCentre), 1);
  choose(menu, 7, 2);
  EXPECT_EQ(row_ids(menu, ts::kComboRows), (std::vector<std::int32_t>{2, -1}));
  choose(menu, 10, 1);
  // Category 10 lists the special table and not the normal one, and takes both entries although
  // their last codes differ.
  EXPECT_EQ(row_ids(menu, ts::kComboRows), (std::vector<std::int32_t>{0, 1, -1}));
}

TEST_F(TrickScreensTest, BindingAndUnbindingEditTheBlock) {
  lay_normal_table();
  const std::uint32_t menu = open_menu({{"ollie", 0x10, 5, 0x200}, {"air", 0x20, 9, 0x8000}});
  choose(menu, 6, 3);
  method(kBind, menu, 0);
  // The byte holds the trick's index in the table, here 0, and not its source key 0x10. Since 0 is
  // a valid index, 255 stands for no trick.
  EXPECT_EQ(a.get<std::uint8_t>(block_of(0) + 3), 0);
  // The assigned trick is answered as a record address, here record 0, which lies 4 bytes into the
  // table.
  EXPECT_EQ(method(kAssigned, menu), menu + ts::kMenuTable + 4);
  EXPECT_TRUE(sounds().empty()) << "a normal bind shows no message";
  method(kUnbind, menu);
  EXPECT_EQ(a.get<std::uint8_t>(block_of(0) + 3), 255);
  EXPECT_EQ(method(kAssigned, menu), 0u);

  // A special already bound on another combination: the panel names it.
  choose(menu, 10, 0);
  // The argument is the trick's table index. As "air" is a special, the first free pair is filled:
  // its index 1 goes to byte 43 and the combination 0 to byte 48.
  method(kBind, menu, 1);
  EXPECT_EQ(a.get<std::uint8_t>(block_of(0) + 43), 1);
  EXPECT_EQ(a.get<std::uint8_t>(block_of(0) + 48), 0);
  highlight(menu, ts::kComboList, 1);
  forget_calls();
  method(kBind, menu, 1);
  // 0x92 is 146, the sound the other tests expect on a refusal.
  EXPECT_EQ(sounds(), (Words{0x92}));
  const std::uint32_t panel = u32(menu + ts::kMenuPanel);
  EXPECT_EQ(a.i32(panel + ts::kPanelStates + 8), 4);
}

TEST_F(TrickScreensTest, TheTrickListIsSortedByCostAndShowsPriceOrOwned) {
  lay_normal_table();
  const std::uint32_t menu = open_menu({{"big", 0x10, 250, 0x200},
                                        {"free", 0x20, 0, 0x200},
                                        {"kick", 0x30, 40, 0x100},
                                        {"owned", 0x40, 40, 0x200},
                                        {"grab", 0x50, 9, 0x4000},
                                        {"air", 0x60, 1, 0x8000}});
  // Runs on each recorded call before its answer is used, so the ownership routine can answer per
  // trick: yes for index 3, "owned", and no for the rest.
  on_call = [this](const SeenCall& call) {
    if (call.name == engine(0x416070)) a.host.answers[call.name] = call.args.at(1) == 3 ? 1 : 0;
  };
  choose(menu, 6, 0);
  method(kBuildPage, menu);
  // Cost order, equal costs in table order; the closing row after them.
  EXPECT_EQ(row_ids(menu, ts::kTrickRows), (std::vector<std::int32_t>{0x20, 0x30, 0x40, 0x10, -1}));
  // "free" is not owned according to the answer above, but its price of 0 makes the row read
  // "owned" as well.
  EXPECT_EQ((std::vector<std::string>{price_column(menu, 0), price_column(menu, 1), price_column(menu, 2),
                                      price_column(menu, 3)}),
            (std::vector<std::string>{"owned", "40 pts", "owned", "250 pts"}));
  // The 0x200 tricks are added first, then the 0x100 tricks.
  EXPECT_EQ(list_ids(list(menu, ts::kTrickList)), (std::vector<std::int32_t>{0x20, 0x40, 0x10, 0x30, -1}));
  EXPECT_EQ(highlighted(menu, ts::kTrickList), 0x20);
  // In category 7 the 0x100 tricks come first.
  choose(menu, 7, 2);
  method(kBuildPage, menu);
  EXPECT_EQ(list_ids(list(menu, ts::kTrickList)), (std::vector<std::int32_t>{0x30, 0x20, 0x40, 0x10, -1}));
  choose(menu, 6, 0);

  // With the combination bound to "owned", the list opens on it.
  a.put<std::uint8_t>(block_of(0) + 0, 3);
  method(kBuildPage, menu);
  EXPECT_EQ(highlighted(menu, ts::kTrickList), 0x40);
}

TEST_F(TrickScreensTest, SpecialsAreOfferedByTheLastButtonOfTheirCombination) {
  lay_normal_table();
  // The four tricks cost the same, so flags alone decide. "normal" lacks 0x8000 and is out for
  // both combinations, "locked" fails its requirement, and the two left are told apart by 0x4000.
  const std::uint32_t menu = open_menu({{"plain", 0x10, 5, 0x8000},
                                        {"twelve", 0x20, 5, 0x8000 | 0x4000},
                                        {"normal", 0x30, 5, 0x200},
                                        {"locked", 0x40, 5, 0x8000 | 0x10}});
  put_u32(0x53A514, 0x08);  // character 0 disables tricks with requirement 0x10
  choose(menu, 10, 0);
  EXPECT_EQ(row_ids(menu, ts::kComboRows), (std::vector<std::int32_t>{0, 1, -1}));
  method(kBuildPage, menu);
  EXPECT_EQ(row_ids(menu, ts::kTrickRows), (std::vector<std::int32_t>{0x20, -1}));
  // The category is unchanged, so the combination list can stay; rebuilding the page is enough,
  // and it must replace the rows of the previous combination.
  highlight(menu, ts::kComboList, 1);
  method(kBuildPage, menu);
  EXPECT_EQ(row_ids(menu, ts::kTrickRows), (std::vector<std::int32_t>{0x10, -1}));
}

TEST_F(TrickScreensTest, AnEmptyTableListsOnlyTheClosingRow) {
  lay_normal_table();
  const std::uint32_t menu = open_menu({});
  choose(menu, 6, 0);
  method(kBuildPage, menu);
  // With no tricks there is still one row, so the list has something to highlight and the player a
  // way back.
  EXPECT_EQ(row_ids(menu, ts::kTrickRows), (std::vector<std::int32_t>{-1}));
  EXPECT_EQ(highlighted(menu, ts::kTrickList), -1);
  EXPECT_EQ(text_at(u32(menu + ts::kTrickRows) + 84), "back to menu");
}

TEST_F(TrickScreensTest, TheTableChecksAndNewNotesBecomeAssertions) {
  lay_normal_table();
  const std::uint32_t menu = open_menu({{"air", 0x60, 30, 0x8000}});
  put_u32(0x568688, 0x1000);
  put_u32(0x568A50, 0x1000);
  put_u32(0x568A4C, 0x1002);  // the second player's buffer is off by one character
  // Rebuilding the combinations runs the check of the table's text pointers. 0x1002 against 0x1000
  // is a distance of 2 bytes, and that alone raises the assertion.
  choose(menu, 10, 0);
  EXPECT_EQ(assertions(), (Words{ts::kAssertTrickData}));

  // Only the notes from the index given on count, and only two kinds.
  runtime::TrickDatabase database;
  // This note has index 0 and lies before the start index of 1 passed below, so it must not be
  // reported.
  database.note("Bad trick index 300");
  database.note("Bad trick index 301");
  database.note("Trick not found");
  database.note("Special trick should have been removed");
  database.note("Special trick should have been removed!");
  forget_calls();
  // Of the four notes from index 1 on, two give an assertion: the bad index is recognised whatever
  // its number, "Trick not found" is ignored, and the last two, which differ by one exclamation
  // mark, yield one assertion between them.
  kit().report_assertions(database, 1);
  EXPECT_EQ(assertions(), (Words{ts::kAssertBadIndex, ts::kAssertSpecialLeft}));
}

TEST_F(TrickScreensTest, SortByCostWithNoRowsChangesNothing) {
  const std::uint32_t menu = open_menu({{"a", 1, 5, 0x200}});
  // Not a pointer to a row. The sort would have to follow it if it looked at a slot despite the
  // count of 0.
  put_u32(menu + ts::kTrickRows, 0x12345678);
  method(kSortByCost, menu, 0);
  EXPECT_EQ(u32(menu + ts::kTrickRows), 0x12345678u);
}

// One situation at the trick list and its outcome: the first five fields set it up, and mode,
// sounds and dialog describe the menu after a single update.
struct BuyCase {
  const char* what;
  std::int32_t points;
  std::uint16_t cost;
  bool owned;
  bool back_too;
  std::int32_t mode;
  Words sounds;
  bool dialog;
};

TEST_F(TrickScreensTest, AcceptingATrickBindsBuysOrRefuses) {
  // Owned tricks are bound even with no points, and the menu returns to mode 1. Otherwise the
  // points must reach the cost, where equal is enough, and the purchase dialog of mode 3 opens. 49
  // against 50 is refused with sound 146 and stays in mode 2. With back in the same frame the
  // dialog opens and closes again, hence two sounds of 145.
  const BuyCase cases[] = {
      {"owned", 0, 50, true, false, 1, {145}, false},
      {"points equal to the cost", 50, 50, false, false, 3, {145}, true},
      {"a cost of 0", 0, 0, false, false, 3, {145}, true},
      {"one point short, back ignored", 49, 50, false, true, 2, {145, 146}, false},
      {"accept and back in one frame", 50, 50, false, true, 1, {145, 145}, false},
  };
  for (const BuyCase& c : cases) {
    lay_normal_table();
    const std::uint32_t menu = open_menu({{"kick", 0x10, c.cost, 0x200}});
    a.put<std::int32_t>(career(0) + 8, c.points);
    on_call = [this, c](const SeenCall& call) {
      if (call.name == engine(0x416070)) a.host.answers[call.name] = c.owned ? 1 : 0;
    };
    choose(menu, 6, 0);
    // Puts the menu directly at the combination list. The first accept then opens the trick list,
    // mode 2, and the accept after it is the one under test.
    put_u32(menu + ts::kMenuMode, 1);
    a.put<std::uint8_t>(kAccept, 1);
    method(kMenuUpdate, menu);
    ASSERT_EQ(mode(menu), 2) << c.what;
    // The sound made on opening the trick list must not count among the sounds of the case.
    forget_calls();
    a.put<std::uint8_t>(kAccept, 1);
    a.put<std::uint8_t>(kBack, c.back_too ? 1 : 0);
    method(kMenuUpdate, menu);
    EXPECT_EQ(mode(menu), c.mode) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    EXPECT_EQ(u32(menu + ts::kBuyDialog) != 0, c.dialog) << c.what;
    if (c.owned) {
      EXPECT_EQ(a.get<std::uint8_t>(block_of(0)), 0) << c.what;
    }
    if (!c.owned && c.points < c.cost) {
      const std::uint32_t panel = u32(menu + ts::kMenuPanel);
      // State 2 with a timer of 20 is the start of the kind 0 blink, which makes the points
      // counter flash.
      EXPECT_EQ(a.i32(panel + ts::kPanelStates), 2) << c.what;
      EXPECT_EQ(a.i32(panel + ts::kPanelTimers), 20) << c.what;
      EXPECT_EQ(a.get<std::uint8_t>(kBack), 1) << c.what << ": back is left for the next frame";
    }
    if (c.back_too && c.points >= c.cost) {
      EXPECT_EQ(args_of(vcall(0x4261F0)).size(), 1u) << c.what << ": the dialog opened is deleted";
    }
    // The refused case leaves back set. Without this reset the next case would see it in its first
    // update, before it writes the byte itself.
    a.put<std::uint8_t>(kBack, 0);
  }
}

TEST_F(TrickScreensTest, TheBuyDialogPaysBindsOrWarns) {
  lay_normal_table();
  // Runs the same purchase twice, first with free special slots and then with all five taken,
  // because the free slot has to be checked before anything is paid.
  for (const bool full : {false, true}) {
    const std::uint32_t menu = open_menu({{"air", 0x60, 30, 0x8000}, {"s1", 1, 1, 0x8000}});
    if (full) {
      for (std::uint32_t k = 0; k < 5; ++k) {
        a.put<std::uint8_t>(block_of(0) + 43 + k, 1);
        // The five taken pairs name combinations 20 to 24, so none of them belongs to the
        // combination 1 being edited and none can simply be replaced.
        a.put<std::uint8_t>(block_of(0) + 48 + k, 20 + k);
      }
    }
    a.put<std::int32_t>(career(0) + 8, 100);
    choose(menu, 10, 1);
    put_u32(menu + ts::kMenuMode, 1);
    a.put<std::uint8_t>(kAccept, 1);
    method(kMenuUpdate, menu);
    // "s1" costs 1 and sorts ahead of "air", so the trick to buy has to be highlighted explicitly.
    highlight(menu, ts::kTrickList, 0x60);
    a.put<std::uint8_t>(kAccept, 1);
    method(kMenuUpdate, menu);
    ASSERT_EQ(mode(menu), 3);
    forget_calls();
    // The first answer is the dialog reporting acceptance, the second is the payment succeeding.
    // The dialog's answer is taken back after the update, or the dialog of the next pass would be
    // accepted as soon as it is polled.
    a.host.answers[engine(0x426310)] = 1;
    a.host.answers[engine(0x416140)] = 1;
    method(kMenuUpdate, menu);
    a.host.answers[engine(0x426310)] = 0;
    EXPECT_EQ(u32(menu + ts::kBuyDialog), 0u);
    EXPECT_EQ(args_of(vcall(0x4261F0)).size(), 1u);
    if (full) {
      EXPECT_EQ(mode(menu), 4);
      EXPECT_EQ(sounds(), (Words{146}));
      EXPECT_TRUE(args_of(engine(0x416140)).empty()) << "nothing is paid";
    } else {
      EXPECT_EQ(mode(menu), 1);
      EXPECT_EQ(sounds(), (Words{145}));
      // The payment gets the career record, the trick's table index 0 and its cost of 30.
      EXPECT_EQ(args_of(engine(0x416140)), (std::vector<Words>{{career(0), 0, 30}}));
      // The pair in the block now reads trick 0 and combination 1, in bytes 43 and 48.
      EXPECT_EQ(a.get<std::uint8_t>(block_of(0) + 43), 0);
      EXPECT_EQ(a.get<std::uint8_t>(block_of(0) + 48), 1);
    }
  }
}

TEST_F(TrickScreensTest, ClearOnTheClosingRowIsRefused) {
  lay_normal_table();
  const std::uint32_t menu = open_menu({{"kick", 0x10, 5, 0x200}});
  // Highlights the closing row, which has no combination behind it. Its id of -1 must never be
  // used as an index into the block.
  choose(menu, 6, -1);
  put_u32(menu + ts::kMenuMode, 1);
  a.put<std::uint8_t>(kClear, 1);
  method(kMenuUpdate, menu);
  EXPECT_EQ(sounds(), (Words{146}));
  EXPECT_EQ(mode(menu), 1);
}

TEST_F(TrickScreensTest, DeletingTheMenuReleasesWhatItOwns) {
  const std::uint32_t menu = open_menu({});
  const std::uint32_t warning = u32(menu + ts::kWarningBox);
  ASSERT_NE(warning, 0u);
  // The argument 1 asks for the menu's memory to be freed as well, which has to come last: the
  // table, fonts and boxes are reached through the menu.
  method(0x4C0E90, menu, 1);
  EXPECT_EQ(args_of(engine(0x4BB790)), (std::vector<Words>{{menu + ts::kMenuTable}}));
  Words fonts;
  for (const auto& args : args_of("font_destroy")) fonts.push_back(args.at(0));
  // The properties' fonts go with the properties; the menu's own six last, in reverse.
  ASSERT_GE(fonts.size(), 6u);
  // The six fonts are embedded 332 bytes apart, from 172 to 172 + 5 * 332 = 1832, and go in the
  // reverse of that order.
  EXPECT_EQ(Words(fonts.end() - 6, fonts.end()),
            (Words{menu + 1832, menu + 1500, menu + 1168, menu + 836, menu + 504, menu + 172}));
  const auto deletes = args_of(vcall(0));
  EXPECT_NE(std::find(deletes.begin(), deletes.end(), Words{warning, 1}), deletes.end());
  EXPECT_EQ(args_of("operator_delete").back(), (Words{menu}));
}

TEST_F(TrickScreensTest, TheDrawPlacesThePromptsOfTheMode) {
  const std::uint32_t menu = open_menu({});
  // Collects the prompts whose field at offset 12 holds 220, the value a drawn prompt gets in the
  // current mode.
  const auto raised = [this, menu]() {
    std::vector<int> out;
    for (std::uint32_t k = 0; k < 4; ++k)
      if (a.i32(u32(menu + ts::kPrompts + 4 * k) + 12) == 220) out.push_back(static_cast<int>(k));
    return out;
  };
  // One menu runs through the cases in order, so the draw must also put back prompts it no longer
  // needs: mode 4 keeps prompt 2 but has to lower 0 and 3 from the case before. The unknown mode 7
  // lowers the rest.
  const std::pair<std::uint32_t, std::vector<int>> cases[] = {{0, {0, 2, 3}}, {4, {2}}, {3, {0, 2, 3}}, {7, {}}};
  for (const auto& [m, prompts] : cases) {
    put_u32(menu + ts::kMenuMode, m);
    method(kMenuDraw, menu, 0, 0);
    EXPECT_EQ(raised(), prompts) << m;
  }
  // A hidden menu changes nothing and draws nothing.
  put_u32(menu + ts::kMenuMode, 0);
  // Sets the hidden flag. Mode 0 would raise three prompts, so the empty result below shows that
  // the draw left before placing them.
  put_u32(menu + 20, 1);
  forget_calls();
  method(kMenuDraw, menu, 0, 0);
  EXPECT_EQ(raised(), (std::vector<int>{}));
  EXPECT_TRUE(call_names().empty());
}

// ---- The screen

TEST_F(TrickScreensTest, TheScreenRunsUntilBackAndPutsEverythingBack) {
  put_u32(kSky, 0xFFFFFFFF);
  // Back is pressed once the first frame has been drawn.
  on_call = [this](const SeenCall& call) {
    if (call.name == engine(0x45E8E0)) a.put<std::uint8_t>(kBack, 1);
  };
  put_u32(0x20800000, 0);
  // The answer is both returned and stored through the second argument, and the two must agree.
  EXPECT_EQ(call(kScreenCall, 0x20800000, 0x20800004), 0xFFFFFFFFu);
  EXPECT_EQ(u32(0x20800004), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kSky), 0xFFFFFFFFu);
  Words loads, unloads;
  for (const auto& args : args_of("font_load")) loads.push_back(args.at(0));
  for (const auto& args : args_of("font_unload")) unloads.push_back(args.at(0));
  EXPECT_EQ(loads, (Words{0x526ACC, 0x52544C, 0x52796C, 0x527960, 0x527940, 0x527950}));
  // Fonts are unloaded in the order they were loaded, and none may stay behind.
  EXPECT_EQ(unloads, loads);

  // The preview fills the right half of the display.
  const std::uint32_t record = block_of_size(ts::kScreenSize);
  EXPECT_EQ(a.get<std::int16_t>(record + ts::kView + 0), 1280);
  EXPECT_EQ(a.get<std::int16_t>(record + ts::kView + 4), 640);
  EXPECT_EQ(a.get<std::int16_t>(record + ts::kView + 12), 1706);
}

TEST_F(TrickScreensTest, LeavingWithACustomSkaterDeletesItInsteadOfTheModelRegion) {
  // The flag word of character 0. Together with the scene's answer in the next line it takes the
  // run down the custom skater's path.
  put_u32(0x53A514, 2);
  a.host.answers[engine(0x423800)] = 0x20900000;  // the preview scene's custom skater
  a.put<std::uint8_t>(kAccept, 0);
  on_call = [this](const SeenCall& call) {
    if (call.name == engine(0x45E8E0)) a.put<std::uint8_t>(kBack, 1);
  };
  EXPECT_EQ(call(kScreenCall, 0x20800000, 0x20800004), 0xFFFFFFFFu);
  EXPECT_EQ(args_of(engine(0x422EC0)), (std::vector<Words>{{0x20900000}}));
  // The global must be cleared with the deletion, or it would keep pointing at the deleted skater.
  EXPECT_EQ(u32(0x568648), 0u);
  EXPECT_EQ(args_of(engine(0x4B32F0)).size(), 1u) << "only the animation region is cleared";
  // Back is pressed during the first frame, so one call here stands for one frame.
  EXPECT_EQ(args_of(engine(0x423B50)).size(), 1u) << "the custom skater's textures are pumped each frame";
}

TEST_F(TrickScreensTest, TheScreenRefusesARecordTheHeapCannotGive) {
  put_u32(kSky, 0x123456);
  // Refuses by size, so that just the screen's own record fails and other requests still succeed.
  refuse = [](std::uint32_t size) { return size == ts::kScreenSize; };
  EXPECT_THROW(kit().run(), runtime::RetailFailure);
  // The failed start must leave the global word as it was.
  EXPECT_EQ(u32(kSky), 0x123456u);
}

}  // namespace
}  // namespace plankrun::testing
