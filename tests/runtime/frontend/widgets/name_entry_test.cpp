// The name entry through its natives at their retail addresses: the key sets
// and grid shapes it builds, the name and prompt slots with their cursor
// rule, the cells and the blinking mark it draws, the keys' refusals and
// typing, the button prompts and the teardown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "tests/runtime/frontend/widgets/menu_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Drives the name entry's native routines on guest memory and checks the keys, name buffer, cursor
// and drawing they produce. The fixture constructs an entry at a fixed address, which fills a key
// table and a grid; tests then set a name, highlight a key by id, raise a press flag and run the
// input step, reading back the answer, sounds and text. The name, its cursor and the capacity are
// shared state: setting a name places the cursor, typing and deleting move it, and drawing marks
// its cell. Construction comes before all of these.
constexpr std::uint32_t kConstruct = 0x471E30, kSetName = 0x472930, kSetPrompt = 0x472A70, kDelete = 0x4727D0,
                        kGetName = 0x472920, kDraw = 0x472B50, kHandleInput = 0x472CC0;
// These two belong to the key grid, not the entry. They take the grid pointer and let a test
// choose a key by id without navigating to it.
constexpr std::uint32_t kGridHighlight = 0x471D70, kGridHighlightedId = 0x471CF0;
constexpr std::uint32_t kEntry = 0x200B0000, kGuestName = 0x200B1000, kBlocks = 0x20100000,
                        kPromptFontFound = 0x200B2000;
// Press flags of the first pad: confirm is button 3, 0x56AFF8 + 3 * 16 + 1, and back is button 0,
// 0x56AFF8 + 1.
constexpr std::uint32_t kConfirm = 0x56B029, kBack = 0x56AFF9;

TEST(NameEntryRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x471E30, "NameEntry_Construct", 2, 11}, {0x472930, "NameEntry_SetName", 2, 1},
      {0x472A70, "NameEntry_SetPrompt", 2, 3},  {0x4727F0, "NameEntry_Destroy", 2, 0},
      {0x4727D0, "NameEntry_Delete", 2, 1},     {0x472920, "NameEntry_GetName", 2, 0},
      {0x472B50, "NameEntry_Draw", 2, 2},       {0x472CC0, "NameEntry_HandleInput", 2, 1},
  });
}

class NameEntries : public MenuArena {
 protected:
  NameEntries() {
    make_font(kFont, 40, 0);
    a.put_text(kReferenceText, "Ag");
    a.put_text(0x534DAC, "SPACE");
    a.put_text(0x52F65C, "DEL");
    a.put_text(0x52F674, "END");
    // The length is given because the third character is a zero byte; built from the literal
    // alone, the string would end after "!?".
    a.put_text(0x534DB0, std::string("!?\0-.", 5));
    a.put_text(0x534DD4, "");
    a.put_text(0x55FE10, "");
    a.put_text(0x52544C, "prompt.fnt");
    put_u32(0x527D54, 240);
    fresh_blocks(kBlocks);
  }
  // Cases set these by designated initializers, which must keep the declaration order. The default
  // of 8 characters is stored as a capacity of 9, one more for the terminator.
  struct Options {
    int max = 8;
    int min_length = 0;
    bool space = false, digits = false, extras = false, prompts = false;
  };
  void make_entry(const Options& o) {
    method(kConstruct, kEntry, kFont, o.max, 256, 40, 256, 150, o.min_length, o.space, o.digits, o.extras,
           o.prompts);
  }
  std::uint32_t grid() const { return u32(kEntry + 224); }
  std::uint32_t key(int i) const { return u32(kEntry + 228 + 4 * static_cast<std::uint32_t>(i)); }
  // Counts up to the first null pointer. The bound is the table's size: 228 + 64 * 4 = 484, where
  // the style block pointer begins.
  int key_count() const {
    int n = 0;
    while (n < 64 && key(n) != 0) ++n;
    return n;
  }
  std::string name() const { return a.memory.cstring(kEntry + 176, 40); }
  int cursor() const { return a.i32(kEntry + 208); }
  Words sounds() const {
    Words out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  // Confirm pressed on the key of `id` (and back when asked); the answer.
  std::uint32_t press(std::int32_t id, bool back = false) {
    // Setting a name moves the highlight to the end key, so the wanted key has to be highlighted
    // after the name is set and just before the input step.
    method(kGridHighlight, grid(), static_cast<std::uint32_t>(id));
    a.put<std::uint8_t>(kConfirm, 1);
    a.put<std::uint8_t>(kBack, back ? 1 : 0);
    forget_calls();
    // 0xFFFFFFFF means no direction, so sounds recorded here come from the confirm or back press
    // and not from navigation.
    return method(kHandleInput, kEntry, 0xFFFFFFFFu);
  }
  void set_name(const std::string& text) {
    a.put_text(kGuestName, text);
    method(kSetName, kEntry, kGuestName);
  }
};

// 26 letters plus delete and end make 28 keys. Digits add 10, the extras 5 and space 1, so the
// full set has 44; that no longer fits 8 x 5 = 40 and takes 9 columns with narrower gaps.
TEST_F(NameEntries, TheKeySetsAndGridShapes) {
  const struct {
    Options options;
    int keys;
    std::vector<int> grid;  // columns, rows, column gap, row gap
    std::vector<int> last_ids;
  } cases[] = {
      {{}, 28, {8, 5, 40, 8}, {89, 90, -2, -1}},
      {{.space = true, .digits = true, .extras = true}, 44, {9, 5, 38, 6}, {'.', -3, -2, -1}},
      {{.digits = true}, 38, {8, 5, 40, 8}, {56, 57, -2, -1}},
  };
  for (const auto& c : cases) {
    make_entry(c.options);
    EXPECT_EQ(assertions(), Words{}) << c.keys;
    EXPECT_EQ(key_count(), c.keys);
    EXPECT_EQ(a.i32(grid() + 24), c.keys);
    EXPECT_EQ((std::vector<int>{a.i32(grid() + 4), a.i32(grid() + 8), a.i32(grid() + 36), a.i32(grid() + 40)}),
              c.grid);
    std::vector<int> ids;
    // The last four ids show the order: letters, digits, extras, then space (-3), delete (-2) and
    // end (-1). Character keys use their character code, so 56 and 57 are the digits 8 and 9.
    for (int i = c.keys - 4; i < c.keys; ++i) ids.push_back(a.i32(key(i) + 8));
    EXPECT_EQ(ids, c.last_ids);
    EXPECT_EQ(a.i32(key(0) + 8), 65);
    EXPECT_EQ(item_text(key(0)), "A");
    // After construction the end key is current and the cursor at 0.
    EXPECT_EQ(method(kGridHighlightedId, grid()), 0xFFFFFFFFu);
    EXPECT_EQ(cursor(), 0);
  }
  // The five extra characters: one key each, a zero byte an empty one.
  make_entry({.extras = true});
  std::vector<std::string> texts;
  for (int i = 26; i < 31; ++i) texts.push_back(item_text(key(i)));
  EXPECT_EQ(texts, (std::vector<std::string>{"!", "?", "", "-", "."}));
  EXPECT_EQ(item_text(key(31)), "DEL");

  // The common fields and the keys' style block from the caller's font.
  EXPECT_EQ(u32(kEntry), 0x518F40u);
  EXPECT_EQ(a.i32s(kEntry + 172, 1), std::vector<int>{20});
  // The position 256, 40 as passed in, then the capacity, 8 + 1.
  EXPECT_EQ(a.i32s(kEntry + 212, 3), (std::vector<int>{256, 40, 9}));
  EXPECT_EQ(u32(kEntry + 488), kFont);
  EXPECT_EQ(a.i32s(kEntry + 872, 2), (std::vector<int>{256, 25}));
  const std::uint32_t properties = u32(kEntry + 484);
  // The block is laid out like the menu wrapper's: font copy at 4 and the two scales at 336, which
  // the wrapper has at 16 + 336 = 352.
  EXPECT_EQ(a.i32s(properties + 336, 2), (std::vector<int>{5120, 4096}));
  EXPECT_EQ(a.i32(properties + 4 + 4), 0);  // left-aligned
  EXPECT_EQ(u32(kEntry + 496), 0u);
}

TEST_F(NameEntries, TooLargeACapacityIsCappedAndAMissingFontReported) {
  make_entry({.max = 40});
  EXPECT_EQ(assertions(), Words{0x534DDC});
  // The name buffer runs from 176 to the cursor at 208, so 32 bytes, 31 characters and a
  // terminator, are the most it can hold.
  EXPECT_EQ(a.i32(kEntry + 220), 32);
  set_name(std::string(31, 'N'));
  // The cursor stops at the last cell, capacity - 2 = 30, although the name is 31 long.
  EXPECT_EQ(cursor(), 30);

  forget_calls();
  method(kConstruct, kEntry, 0u, 8, 256, 40, 256, 150, 0, 0, 0, 0, 0);
  // A null font is reported, yet construction goes on and still makes the full key set.
  EXPECT_EQ(assertions(), Words{0x534E08});
  EXPECT_EQ(key_count(), 28);
}

TEST_F(NameEntries, SettingTheNameOrPromptKeepsTheirSlots) {
  make_entry({});
  const struct {
    std::string name;
    int cursor;
    std::string stored;
    Words asserts;
  } cases[] = {
      {"ABCDE", 5, "ABCDE", {}},
      {"ABCDEFGH", 7, "ABCDEFGH", {}},
      {"ABCDEFGHIJ", 7, "ABCDEFGHIJ", {0x534E4C}},  // longer than the capacity
      {std::string(40, 'X'), 7, std::string(31, 'X'), {0x534E4C}},
      {"", 0, "", {}},
  };
  // The cursor is the smaller of the length and the last cell: 5 for five letters, 7 for eight or
  // more. An overlong name is reported but kept as far as the 32-byte buffer allows, so ten
  // letters stay whole and forty are cut to 31.
  for (const auto& c : cases) {
    forget_calls();
    set_name(c.name);
    EXPECT_EQ(cursor(), c.cursor) << c.name;
    EXPECT_EQ(name(), c.stored);
    EXPECT_EQ(assertions(), c.asserts) << c.name;
    EXPECT_EQ(method(kGridHighlightedId, grid()), 0xFFFFFFFFu);
  }
  // The answer points into the entry itself, so a later change of name shows through the same
  // pointer.
  EXPECT_EQ(method(kGetName, kEntry), kEntry + 176);
  forget_calls();
  method(kSetName, kEntry, 0u);
  method(kSetPrompt, kEntry, 0u, 1, 2);
  EXPECT_EQ(assertions(), (Words{0x534E6C, 0x534E6C}));

  forget_calls();
  a.put_text(kGuestName, std::string(40, 'P'));
  method(kSetPrompt, kEntry, kGuestName, 10, 20);
  EXPECT_EQ(assertions(), Words{0x534E74});
  // The prompt has 32 bytes too, from 840 up to its position at 872, so it is cut at 31
  // characters.
  EXPECT_EQ(a.memory.cstring(kEntry + 840, 40), std::string(31, 'P'));
  EXPECT_EQ(a.i32s(kEntry + 872, 2), (std::vector<int>{10, 20}));
}

TEST_F(NameEntries, TheCellsAreCentredAndTheMarkBlinks) {
  make_entry({});
  set_name("AB");
  a.put_text(kGuestName, "NAME?");
  method(kSetPrompt, kEntry, kGuestName, 100, 30);
  std::vector<int> marks_at;
  // 21 draws cover one whole blink: the cursor's mark is hidden for ten, shown for ten, and the
  // last draw wraps the counter to 0.
  for (int frame = 1; frame <= 21; ++frame) {
    forget_calls();
    method(kDraw, kEntry, 0, 0);
    const auto& seen = a.host.seen;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (SeenCall{"font_draw", {kFont, 100, 30}, "NAME?"}));
    Words cell_xs;
    std::string typed;
    int cursor_marks = 0;
    // Call 0 is the prompt, already checked. Of the rest, a font_draw with three arguments belongs
    // to a cell; the keys' text is drawn with a different argument count.
    for (std::size_t i = 1; i < seen.size(); ++i) {
      if (seen[i].name != "font_draw" || seen[i].args.size() != 3) continue;  // not the keys
      // A dash is the mark under a cell, 13 below the character line. The name has no dash of its
      // own, so the two cannot be confused.
      if (seen[i].text == "-") {
        cell_xs.push_back(seen[i].args.at(1));
        EXPECT_EQ(seen[i].args.at(2), 53u);
        // The cursor is on cell 2 after "AB": 186 + 2 * 20 = 226.
        if (seen[i].args.at(1) == 226) ++cursor_marks;
      } else {
        typed += seen[i].text.empty() ? "_" : seen[i].text;
        EXPECT_EQ(seen[i].args.at(2), 40u);
      }
    }
    EXPECT_EQ(typed, "AB_");  // cells up to the cursor; the cursor's own is empty
    if (cursor_marks != 0) marks_at.push_back(frame);
    if (frame == 11) {
      // Eight cells, 20 apart, are 160 wide and start at 256 - 80 = 176; adding half a cell puts
      // the first middle at 186 and the last at 326.
      EXPECT_EQ(cell_xs, (Words{186, 206, 226, 246, 266, 286, 306, 326}));
      // The grid is drawn after the cells.
      const auto names = call_names();
      const auto box = std::find(names.begin(), names.end(), "selection_box");
      ASSERT_NE(box, names.end());
      // Names and seen calls are in the same order, so an index found in one is used in the other.
      for (std::size_t i = static_cast<std::size_t>(box - names.begin()); i < seen.size(); ++i) {
        EXPECT_FALSE(seen[i].name == "font_draw" && seen[i].args.size() == 3);
      }
    }
  }
  EXPECT_EQ(marks_at, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(a.i32(kEntry + 880), 0);  // 21 draws: the counter wrapped
}

TEST_F(NameEntries, KeysAreTypedOrRefused) {
  struct Case {
    const char* what;
    std::string name;
    int min_length;
    std::int32_t key;
    std::uint32_t answer;
    Words sounds;
    std::string after;
  };
  const Case cases[] = {
      {"end on an empty name", "", 0, -1, 0, {189}, ""},
      {"end on spaces", "   ", 0, -1, 0, {189}, "   "},
      {"end below the minimum", "AB", 3, -1, 0, {189}, "AB"},
      {"end accepted", "ABC", 3, -1, 1, {180}, "ABC"},
      {"delete at 0", "", 0, -2, 0, {189}, ""},
      {"delete", "ABC", 0, -2, 0, {180}, "AB"},
      {"space", "AB", 0, -3, 0, {180}, "AB "},
      {"a letter", "AB", 0, 'Q', 0, {180}, "ABQ"},
  };
  for (const Case& c : cases) {
    // Space is enabled throughout so that the key -3 exists to be highlighted.
    make_entry({.min_length = c.min_length, .space = true});
    set_name(c.name);
    // The end key is refused for an empty or blank name even with a minimum of 0. Refusals play
    // 189 and accepted keys 180, but the answer is 1 only when the end key is accepted.
    EXPECT_EQ(press(c.key), c.answer) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    EXPECT_EQ(name(), c.after) << c.what;
    // The press is consumed whether the key was accepted or refused.
    EXPECT_EQ(a.get<std::uint8_t>(kConfirm), 0) << c.what;
    if (c.answer == 1) {
      EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534E84}}));
    }
  }
  // A full name: the cursor on its last cell, which the next key replaces;
  // with the cursor past it every key is refused.
  make_entry({});
  set_name("ABCDEFGH");
  press('Z');
  EXPECT_EQ(name(), "ABCDEFGZ");
  // Replacing H moved the cursor from 7 to 8, past the last cell, which is why the next letter is
  // refused.
  EXPECT_EQ(cursor(), 8);
  EXPECT_EQ(press('Y'), 0u);
  EXPECT_EQ(sounds(), Words{189});
  EXPECT_EQ(name(), "ABCDEFGZ");
}

TEST_F(NameEntries, ConfirmAndBackInOneFrameAndTheNavigationSound) {
  make_entry({});
  set_name("AB");
  // The letter is typed first and the back press is handled in the same call, so the answer is 2
  // and the sounds come in that order.
  EXPECT_EQ(press('C', true), 2u);
  EXPECT_EQ(name(), "ABC");
  EXPECT_EQ(sounds(), (Words{180, 176}));
  EXPECT_EQ(a.get<std::uint8_t>(kBack), 0);
  // Refused keys end the frame before the back press is read.
  set_name("");
  EXPECT_EQ(press(-2, true), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(kBack), 1);

  const struct {
    std::uint32_t direction;
    Words sounds;
  } moves[] = {{1, {287}}, {3, {287}}, {4, {}}, {0xFFFFFFFF, {}}};
  for (const auto& m : moves) {
    // The refused key left the back press set; without this reset the first move would answer 2
    // instead of 0.
    a.put<std::uint8_t>(kBack, 0);
    forget_calls();
    EXPECT_EQ(method(kHandleInput, kEntry, m.direction), 0u);
    EXPECT_EQ(sounds(), m.sounds) << m.direction;
  }
}

TEST_F(NameEntries, TheButtonPromptsSlideInWithTheirOwnFont) {
  a.host.answers["font_find"] = kPromptFontFound;
  make_font(kPromptFontFound, 40, 0);
  // The fixture's hook is kept and called from the new one, so allocations still get their blocks.
  // The addition makes the window constructor answer with its own object, and those answers are
  // the pointers stored below.
  const auto blocks = a.host.during;
  a.host.during = [&](const SeenCall& call) {
    blocks(call);
    if (call.name == "prompt_window_construct") a.host.answers[call.name] = call.args.at(0);
  };
  make_entry({.prompts = true});
  EXPECT_EQ(args_of("font_find"), (std::vector<Words>{{0x52544C}}));
  // The prompts' font is a copy held inside the entry at 508, right after the three prompt
  // pointers at 496.
  const std::uint32_t font = kEntry + 508;
  EXPECT_EQ(a.i32s(font + 4, 2), (std::vector<int>{0, 3}));
  EXPECT_EQ(a.i32s(font + 0x14, 3), (std::vector<int>{128, 128, 128}));
  EXPECT_EQ(a.i32(font + 0x0C), 0);
  EXPECT_EQ(a.i32(font + 0x30), 2048);
  EXPECT_EQ(a.get<std::uint8_t>(font + 0x21), 0);
  const auto prompts = args_of("prompt_window_construct");
  ASSERT_EQ(prompts.size(), 3u);
  const Words keys = {0x527840, 0x534D9C, 0x525400};
  const std::vector<int> xs = {-150, 400, 50};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(prompts[i], (Words{prompts[i][0], keys[i], 0x5252F0, font, static_cast<std::uint32_t>(xs[i]), 220,
                                 0xFFFFFFFF, 260}));
    EXPECT_EQ(u32(kEntry + 496 + 4 * static_cast<std::uint32_t>(i)), prompts[i][0]);
    // Each prompt is stored twice: in the entry's own slots and in the child table at 40, whose
    // count is at 168.
    EXPECT_EQ(u32(kEntry + 40 + 4 * static_cast<std::uint32_t>(i)), prompts[i][0]);  // the window's children
  }
  EXPECT_EQ(a.i32(kEntry + 168), 3);
}

TEST_F(NameEntries, TeardownDeletesWhatItOwns) {
  make_entry({});
  // All addresses are read before the delete, which is expected to free the style block, the keys
  // in table order, the grid and last the entry. The grid's cell array goes through mem_delete
  // instead.
  const std::uint32_t properties = u32(kEntry + 484), the_grid = grid(), cells = u32(the_grid + 12);
  Words owned = {properties};
  for (int i = 0; i < 28; ++i) owned.push_back(key(i));
  owned.push_back(the_grid);
  owned.push_back(kEntry);
  forget_calls();
  auto& menus = kits->screens_kit.menu_toolkit;
  EXPECT_EQ(menus.vcall_list("virtual_delete", kEntry, 0, {1}), kEntry);
  Words freed;
  for (const auto& args : args_of("operator_delete")) freed.push_back(args.at(0));
  EXPECT_EQ(freed, owned);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{cells}}));
  // The font at 508 is destroyed although this entry was built without prompts.
  EXPECT_EQ(args_of("font_destroy"), (std::vector<Words>{{properties + 4}, {kEntry + 508}}));
  EXPECT_EQ(u32(kEntry), 0x5184B4u);

  // The dispatcher's draw slot.
  make_entry({});
  forget_calls();
  menus.vcall_list("name_entry_draw", kEntry, 2, {5, 6});
  // Construction starts the blink counter at 0, so 1 means that slot 2 ran the draw exactly once.
  EXPECT_EQ(a.i32(kEntry + 880), 1);

  // A record without its block or grid reports both and goes on.
  put_u32(kEntry + 484, 0);
  put_u32(kEntry + 224, 0);
  forget_calls();
  // Flag 0 keeps the record from being freed; the missing style block is reported before the
  // missing grid.
  method(kDelete, kEntry, 0u);
  EXPECT_EQ(assertions(), (Words{0x534E34, 0x534E1C}));
}

}  // namespace
}  // namespace plankrun::testing
