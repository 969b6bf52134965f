// The key configuration screen through its natives: binding keys and buttons
// (swaps, refused keys), the frame step's key handling, the exit poll and
// the screen's own loop (accept saves, back reloads, the last frame is not
// drawn, a screen that cannot be made ends as back).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kRun = 0x41C2D0, kStep = 0x41D0F0, kSetButton = 0x41D4F0, kAssign = 0x41D580,
                        kPoll = 0x41D6F0, kSetRow = 0x41CEB0;
// A row record is 20 bytes. The fixture fills +4 for row 0 only, with the list of device names,
// and +8 and +12 for rows 1 to 14, with pointers to the row's key bytes and button word.
constexpr std::uint32_t kRowTable = 0x5600A4;
constexpr std::uint32_t kKeys = 0x20004000, kButtons = 0x20004100, kChoices = 0x20003000;
constexpr std::uint32_t kObject = 0x20100000, kList = 0x20200000, kRowItems = 0x20300000;
constexpr std::uint32_t kResetPrompt = 0x20400000;
constexpr std::uint32_t kTable = 0x20FF0000;
constexpr std::uint32_t kResult = 0x7FF01AC0;
// Minus one as an unsigned word. It stands for an unbound button, for the back result of the poll
// and the loop, and for a step of minus one in the device choice.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
// Base of the input bytes. The tests use +1 for back, +49 and +225 for the two accepts and +128
// for left held.
constexpr std::uint32_t kPad = 0x56AFF8;

std::string engine(std::uint32_t address) { return runtime::frontend::engine_name(address); }
// Gives the name under which a call through a laid table is recorded. Slot 1 holds 0x4A0010, so
// its calls appear as vcall_004a0010.
std::string vcall(std::uint32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, "vcall_%08x", 0x4A0000 + 16 * slot);
  return name;
}

class KeyConfig : public ShellArena {
 protected:
  KeyConfig() {
    // Ten slots reach as far as slot 9, the highest one the tests look up. A call through a higher
    // slot would read a word that was not laid here.
    for (std::uint32_t slot = 0; slot < 10; ++slot) put_u32(kTable + 4 * slot, 0x4A0000 + 16 * slot);
    put_text(0x20003100, "Keyboard");
    put_text(0x20003110, "Joystick");
    put_text(0x525988, "none");
    put_u32(kChoices, 0x20003100);
    put_u32(kChoices + 4, 0x20003110);
    put_u32(kRowTable + 4, kChoices);
    // Starts at 1 because row 0 chooses the device and must keep null key and button pointers; the
    // tests of rows without a record depend on that. Row r has its two key bytes at kKeys + 4 * r.
    for (std::uint32_t r = 1; r < 15; ++r) {
      put_u32(kRowTable + 20 * r + 8, kKeys + 4 * r);
      put_u32(kRowTable + 20 * r + 12, kButtons + 4 * r);
      // Zeroed memory would mean that button 0 is bound to all these rows, so they are set to
      // unbound explicitly.
      put_u32(kButtons + 4 * r, kNone);
    }
    // A hand-laid screen: its list, rows and reset prompt answer through virtual slots.
    put_u32(kObject, kTable);
    put_u32(kObject + 928, kList);
    put_u32(kList, kTable);
    // The row items lie 0x100 apart, so row 3 is kRowItems + 0x300, the address the blink test
    // expects. They share one table, which is why a recorded virtual call is told apart by its
    // first word, the object.
    for (std::uint32_t r = 0; r < 15; ++r) {
      put_u32(kObject + 932 + 4 * r, kRowItems + 0x100 * r);
      put_u32(kRowItems + 0x100 * r, kTable);
    }
    put_u32(kObject + 196, kResetPrompt);
    put_u32(kResetPrompt, kTable);
    put_u32(kObject + 180, kNone);
    a.host.answers[engine(0x4E4260)] = kNone;  // no joystick button held
  }

  // Keys are stored as single bytes, the first column at +0 and the second at +1 of the row's four
  // bytes.
  void keys(std::uint32_t row, std::uint32_t first, std::uint32_t second) {
    put_u8(kKeys + 4 * row, first);
    put_u8(kKeys + 4 * row + 1, second);
  }
  int count_of(const std::string& name) const { return static_cast<int>(args_of(name).size()); }
  std::vector<std::uint32_t> keys_of(std::uint32_t row) const {
    return {u8(kKeys + 4 * row), u8(kKeys + 4 * row + 1)};
  }
  // Collects the first word of each recorded sound call, in call order, and checks on the way that
  // the second word is 8192. In these tests 144 goes with a binding, 145 with accept, 146 with a
  // refused key and 147 with back.
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& words : args_of(engine(0x4AD620))) {
      EXPECT_EQ(words.size(), 3u);
      EXPECT_EQ(words[1], 8192u);
      out.push_back(words[0]);
    }
    return out;
  }
  // One frame step on the highlighted row with the key held.
  void step(std::uint32_t row, std::uint32_t key) {
    // The step asks the host for the highlighted row and the held key, so both are planted as
    // answers. They stay in place until the next call of this helper; a key of 0 means that none
    // is held.
    a.host.answers[engine(0x470AB0)] = row;
    a.host.answers[engine(0x4E41D0)] = key;
    call_member(kStep, kObject);
  }
};

TEST_F(KeyConfig, ConstructionBuildsTheDecorationsPromptsFontsAndRows) {
  std::uint32_t next = 0x20500000;
  // Fresh blocks; each constructor answers its block; the list and rows answer virtual calls.
  a.host.during = [&](const SeenCall& seen) {
    // The address moves on before it is answered, so the first block is 0x20501000 and no two
    // objects overlap. Had they shared a block, the later checks through the screen's stored
    // pointers would read another object's fields.
    if (seen.name == "operator_new") a.host.answers["operator_new"] = next += 0x1000;
    for (std::uint32_t address : {0x4ACBE0u, 0x457420u, 0x4A1B40u, 0x46F770u, 0x470C60u, 0x46FC50u}) {
      if (seen.name == engine(address)) {
        a.host.answers[seen.name] = seen.args[0];
        put_u32(seen.args[0], kTable);
      }
    }
  };
  put_u32(0x527D54, 240);
  // Makes the background sprite's allocation fail. Construction has to go on, store a null pointer
  // at +592 and skip the call at 0x4D74A0.
  a.host.answers["crt_new"] = 0;
  EXPECT_EQ(call_member(0x41C4B0, kObject), kObject);
  EXPECT_EQ(u32(kObject), 0x518744u);
  EXPECT_EQ(u32(kObject + 188), 0u);
  EXPECT_EQ(u32(kObject + 592), 0u);  // no block for the background sprite
  EXPECT_EQ(count_of(engine(0x4D74A0)), 0);
  WordLists sprites;
  // The first word is the block address, which depends on the order of allocation, so only the
  // five words after it are compared. The fourth of these is the second less 575: 75 gives -500,
  // 280 gives -295 and 485 gives -90.
  for (const auto& words : args_of(engine(0x4ACBE0))) sprites.push_back({words[1], words[2], words[3], words[4], words[5]});
  EXPECT_EQ(sprites, (WordLists{{0x525968, 75, 14, static_cast<std::uint32_t>(-500), 14},
                                {0x525958, 280, 14, static_cast<std::uint32_t>(-295), 14},
                                {0x525948, 485, 14, static_cast<std::uint32_t>(-90), 14},
                                {0x525938, 75, 142, static_cast<std::uint32_t>(-500), 142},
                                {0x525928, 280, 142, static_cast<std::uint32_t>(-295), 142},
                                {0x525918, 485, 142, static_cast<std::uint32_t>(-90), 142}}));
  WordLists prompts;
  // The four prompts differ only in their text and in the word at index 4. The other words are
  // checked here against one shared set, so the list below can stay short.
  for (const auto& words : args_of(engine(0x4A1B40))) {
    EXPECT_EQ((std::vector<std::uint32_t>{words[2], words[3], words[5], words[6], words[7]}),
              (std::vector<std::uint32_t>{0x5252F0, kObject + 596, 220, kNone, 260}));
    prompts.push_back({words[1], words[4]});
  }
  EXPECT_EQ(prompts, (WordLists{{0x525400, 50}, {0x5258E8, 140}, {0x5258D8, 280}, {0x52540C, 400}}));
  EXPECT_EQ(u32(kObject + 196), args_of(engine(0x4A1B40))[1][0]);  // the second prompt is kept
  // Ten window children: six decorations and four prompts.
  EXPECT_EQ(count_of(engine(0x4AC670)), 10);
  EXPECT_EQ(u32(kObject + 256 + 48), 2048u);
  EXPECT_EQ(u32(kObject + 256 + 28), 255u);
  EXPECT_EQ(u32(kObject + 596 + 8), 3u);
  EXPECT_EQ(u32(kObject + 596 + 48), 4096u);
  const std::uint32_t properties = u32(kObject + 1056);
  EXPECT_EQ(u32(properties + 24), 255u);
  EXPECT_EQ(u32(properties + 340), 1600u);
  const std::uint32_t list = u32(kObject + 928);
  EXPECT_EQ(u32(list + 424), 170u);
  EXPECT_EQ(count_of(vcall(6)), 15);  // every row added to the list
  // Rows 1..14 stand 9 pixels apart from y 80.
  const auto positions = args_of(vcall(1));
  // An assertion that stops the test, because front and back are read next. Row 14 has its pointer
  // at 932 + 4 * 14 = 988 and its y is 80 + 13 * 9 = 197.
  ASSERT_EQ(positions.size(), 14u);
  EXPECT_EQ(positions.front(), (std::vector<std::uint32_t>{u32(kObject + 936), 89, 80}));
  EXPECT_EQ(positions.back(), (std::vector<std::uint32_t>{u32(kObject + 988), 89, 197}));
  EXPECT_EQ(i16(u32(kObject + 932) + 4), 0x2000);
  // The arrows of row 0.
  EXPECT_EQ(args_of(engine(0x46FC50)).front()[5], u32(kObject + 1060));
  EXPECT_EQ(u8(u32(kObject + 1060) + 10), 2u);
  EXPECT_EQ(u8(u32(kObject + 1064) + 11), 1u);
}

TEST_F(KeyConfig, AKeyIsBoundWithSwapsAndFunctionKeysAreRefused) {
  // Before and after hold one pair of key bytes for each of the rows 2, 3, 5 and 12, in that
  // order. Column 1 is the first byte of a pair and column 2 the second.
  struct Case {
    const char* what;
    std::uint32_t row, column, key;
    WordLists before, after;  // rows 2, 3, 5 and 12
    std::vector<std::uint32_t> sounds;
  };
  // Key 30 is laid twice on purpose, in row 2 and in row 5. When row 3 takes it for its second
  // column, the displaced 50 goes to row 5, the later holder, and row 2 keeps its 30.
  const WordLists start = {{30, 31}, {40, 50}, {60, 30}, {70, 71}};
  const std::vector<Case> cases = {
      {"a key of another action swaps", 3, 1, 31, start, {{30, 40}, {31, 50}, {60, 30}, {70, 71}}, {144}},
      {"the last row holding the key wins", 3, 2, 30, start, {{30, 31}, {40, 30}, {60, 50}, {70, 71}}, {144}},
      {"the row's other column swaps the columns", 3, 1, 50, start, {{30, 31}, {50, 40}, {60, 30}, {70, 71}}, {144}},
      {"the same key again only sounds", 3, 1, 40, start, start, {144}},
      {"key 0 clears the column", 5, 2, 0, start, {{30, 31}, {40, 50}, {60, 0}, {70, 71}}, {144}},
      {"F1 is refused", 3, 1, 59, start, start, {146}},
      {"F10 is refused", 3, 1, 68, start, start, {146}},
      {"F11 is refused", 3, 2, 87, start, start, {146}},
      {"F12 is refused", 3, 2, 88, start, start, {146}},
      {"a fixed first key stays", 12, 1, 40, start, start, {}},
      {"the fixed rows' second key binds", 12, 2, 72, start, {{30, 31}, {40, 50}, {60, 30}, {70, 72}}, {144}},
  };
  const std::uint32_t rows[] = {2, 3, 5, 12};
  for (const Case& c : cases) {
    // The bindings are laid afresh for each case, since a swap in one case would otherwise change
    // what the next one starts from.
    for (std::uint32_t i = 0; i < 4; ++i) keys(rows[i], c.before[i][0], c.before[i][1]);
    forget_calls();
    call(kAssign, c.row, c.column, c.key);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(keys_of(rows[i]), c.after[i]) << c.what << " row " << rows[i];
    EXPECT_EQ(sounds(), c.sounds) << c.what;
  }
}

TEST_F(KeyConfig, RowsWithoutAKeyRecordAreNeitherSearchedNorWritten) {
  keys(4, 9, 10);
  // Key 9 is held by row 4, so a search made before the test for a record would have disturbed row
  // 4. The second call then shows that the search started from a real row passes over row 0 and
  // still finds row 4's own other column.
  call(kAssign, 0, 1, 9);  // row 0 has no key record
  EXPECT_EQ(keys_of(4), (std::vector<std::uint32_t>{9, 10}));
  call(kAssign, 4, 1, 10);
  EXPECT_EQ(keys_of(4), (std::vector<std::uint32_t>{10, 9}));
}

TEST_F(KeyConfig, AButtonIsNeverBoundTwice) {
  struct Case {
    std::uint32_t row, button;
    std::vector<std::uint32_t> after;  // rows 4 and 6
    std::vector<std::uint32_t> sounds;
  };
  // Row 4 starts with button 7 and row 6 with button 3. Taking 3 hands 7 to row 6, a free button
  // such as 9 or unbinding moves nothing else, and row 0, which has no record, changes nothing and
  // makes no sound.
  const std::vector<Case> cases = {{4, 3, {3, 7}, {144}},
                                   {4, 9, {9, 3}, {144}},
                                   {4, kNone, {kNone, 3}, {144}},
                                   {0, 3, {7, 3}, {}}};
  for (const Case& c : cases) {
    put_u32(kButtons + 16, 7);
    put_u32(kButtons + 24, 3);
    forget_calls();
    call(kSetButton, c.row, c.button);
    EXPECT_EQ((std::vector<std::uint32_t>{u32(kButtons + 16), u32(kButtons + 24)}), c.after) << c.row << " " << c.button;
    EXPECT_EQ(sounds(), c.sounds);
  }
}

TEST_F(KeyConfig, TheStepHandlesTheKeysOfAnEditedColumn) {
  struct Case {
    const char* what;
    std::uint32_t key;
    std::uint32_t cursor_after;
    std::vector<std::uint32_t> keys_after;  // row 3
  };
  const std::vector<Case> cases = {{"Escape leaves the column", 1, 0, {40, 50}},
                                   {"Up leaves the column", 200, 0, {40, 50}},
                                   {"Down leaves the column", 208, 0, {40, 50}},
                                   {"Return is ignored", 28, 2, {40, 50}},
                                   {"Backspace clears the column", 14, 2, {40, 0}},
                                   {"another key binds", 45, 2, {40, 45}},
                                   {"a function key is refused", 60, 2, {40, 50}}};
  for (const Case& c : cases) {
    keys(3, 40, 50);
    // The word at +188 is the cursor: 0 means no column is edited, 1 and 2 name the column. The
    // word at +192 is the blink count, kept here at a value where the column is shown.
    put_u32(kObject + 188, 2);
    put_u32(kObject + 192, 1);
    step(3, c.key);
    EXPECT_EQ(u32(kObject + 188), c.cursor_after) << c.what;
    EXPECT_EQ(keys_of(3), c.keys_after) << c.what;
  }
}

TEST_F(KeyConfig, OnTheFixedRowsTheCursorSkipsTheFirstKeyColumn) {
  struct Case {
    std::uint32_t row, cursor;
    bool left_held;
    std::uint32_t after;
  };
  // Cursor 1 may not rest on the fixed rows 11 and 12: it moves on to 2, or back to 0 when left is
  // held. Row 14 with cursor 2 is already valid, and row 10 is an ordinary row where 1 stays.
  const std::vector<Case> cases = {{12, 1, false, 2}, {12, 1, true, 0}, {11, 1, false, 2},
                                   {14, 2, false, 2}, {10, 1, false, 1}};
  for (const Case& c : cases) {
    put_u32(kObject + 188, c.cursor);
    put_u32(kObject + 192, 1);
    // Written in each case, also when false, so that the held left of the second case does not
    // reach the third.
    put_u8(kPad + 128, c.left_held);
    step(c.row, 0);
    EXPECT_EQ(u32(kObject + 188), c.after) << c.row << " " << c.cursor << " " << c.left_held;
  }
}

TEST_F(KeyConfig, TheEditedColumnShowsFifteenFramesAndHidesFive) {
  struct Case {
    std::uint32_t blink, key;
    bool blanked;
  };
  // A count of 15 has used up the shown frames, so the column is blanked; 10 and 0 are still
  // within them. A key bound in the same step keeps the column visible even at 15, so the new
  // binding is seen at once.
  for (const Case& c : std::vector<Case>{{15, 0, true}, {10, 0, false}, {15, 45, false}, {0, 0, false}}) {
    keys(3, 40, 50);
    put_u32(kObject + 188, 2);
    put_u32(kObject + 192, c.blink);
    forget_calls();
    step(3, c.key);
    const auto columns = args_of(vcall(9));
    ASSERT_FALSE(columns.empty());
    const std::vector<std::uint32_t> blank = {kRowItems + 0x300, 0x5252F0, 2, 330, 0};
    // Only the first column call is compared, and equality itself is the expected value: in the
    // cases that are not blanked it has to differ from the blank call.
    EXPECT_EQ(columns.front() == blank, c.blanked) << c.blink << " " << c.key;
  }
}

TEST_F(KeyConfig, InJoystickModeBackspaceClearsAndANewButtonSwaps) {
  // Selects the second device, the word that the device choice test steps between 0 and 1. With it
  // Backspace ends the editing, whereas in keyboard mode the cursor stays on the column.
  put_u32(0x5600A0, 1);
  put_u32(kObject + 176, 1);
  put_u32(kObject + 188, 2);
  put_u32(kButtons + 4 * 5, 6);
  put_u32(kButtons + 4 * 7, 2);
  step(5, 14);
  EXPECT_EQ(u32(kObject + 188), 0u);
  EXPECT_EQ(u32(kButtons + 20), kNone);
  EXPECT_EQ(text_at(0x560088), "none");

  // Gives row 5 its button back. The cursor is still 0 from the Backspace, so the swap below also
  // shows that a pressed button binds without an edited column: row 5 takes 2 from row 7, which
  // receives 6.
  put_u32(kButtons + 20, 6);
  a.host.answers[engine(0x4E4260)] = 2;
  step(5, 0);
  EXPECT_EQ(u32(kButtons + 20), 2u);
  EXPECT_EQ(u32(kButtons + 28), 6u);
  // Held on, the same button binds nothing more.
  forget_calls();
  step(5, 0);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{}));
}

TEST_F(KeyConfig, TheDeviceChoiceWrapsAtBothEnds) {
  struct Case {
    std::uint32_t before, delta, after;
  };
  // There are two choices, so one step down from 0 lands on 1 and one step up from 1 lands on 0. A
  // step of 0 keeps the choice but still writes the column once.
  for (const Case& c : std::vector<Case>{{0, kNone, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}}) {
    put_u32(0x5600A0, c.before);
    forget_calls();
    call_member(kSetRow, kObject, 0, c.delta);
    EXPECT_EQ(u32(0x5600A0), c.after) << c.before << " " << c.delta;
    const auto columns = args_of(vcall(9));
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0][1], c.after == 0 ? 0x20003100u : 0x20003110u);
  }
}

TEST_F(KeyConfig, ThePollEndsOnAcceptOrBackAndEatsThemWhileAColumnIsEdited) {
  struct Case {
    const char* what;
    bool back, accept, also_accept;
    std::uint32_t cursor, answer, result;
    std::vector<std::uint32_t> sounds;
  };
  // The result word is preset to 5, so a 5 afterwards proves that the poll did not write it. When
  // both triggers are set, back decides. In the last case they are cleared although the poll goes
  // on, so they cannot end the screen later.
  const std::vector<Case> cases = {{"nothing pressed", false, false, false, 0, 0, 5, {}},
                                   {"accept", false, true, false, 0, 1, 1, {145}},
                                   {"the second accept", false, false, true, 0, 1, 1, {145}},
                                   {"back", true, false, false, 0, 1, kNone, {147}},
                                   {"accept and back end as back", true, true, false, 0, 1, kNone, {147}},
                                   {"eaten while a column is edited", true, true, false, 1, 0, 5, {}}};
  for (const Case& c : cases) {
    put_u8(kPad + 1, c.back);
    put_u8(kPad + 49, c.accept);
    put_u8(kPad + 225, c.also_accept);
    put_u32(kObject + 188, c.cursor);
    // The done flag outlives a call, so it is cleared here; otherwise a case that should go on
    // would inherit the end of the previous one.
    put_u8(kObject + 252, 0);
    put_u32(kResult, 5);
    forget_calls();
    EXPECT_EQ(call_member(kPoll, kObject, kResult), c.answer) << c.what;
    EXPECT_EQ(u32(kResult), c.result) << c.what;
    EXPECT_EQ(u8(kObject + 252), c.answer) << c.what;
    // The done test answers through its named entry too.
    EXPECT_EQ(hook("KeyConfig_Done", kObject, 0), c.answer) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    // Every trigger it looked at is used up.
    EXPECT_EQ(u8(kPad + 1) + u8(kPad + 49) + u8(kPad + 225), 0u) << c.what;
  }
}

// The loop, scripted: the tick word and the two trigger bytes come from the script.
class KeyConfigLoop : public KeyConfig {
 protected:
  KeyConfigLoop() {
    // An arbitrary mark in a word that the loop must leave as it found it; both loop tests compare
    // it at the end.
    put_u32(0x56114C, 0x123456);
    // The constructor stores 0x518744 as the screen's table, replacing the one laid by the
    // fixture. The loop reaches the delete and the step through it, so both slots must be filled.
    put_u32(0x518744, 0x41CDA0);   // the class's scalar delete
    put_u32(0x518744 + 4, kStep);  // and its element update
    replay();
  }
  // Scripts 99 ticks, 2, 4 and so on up to 198, one for each read of the tick. The triggers are
  // read in pairs, back before accept, so {0, 0, 0, 1} is an idle frame followed by an accept.
  void frames(std::vector<std::int32_t> triggers) {
    std::vector<std::int32_t> ticks;
    for (std::int32_t t = 2; t < 200; t += 2) ticks.push_back(t);
    script(engine(0x4F7CE0), ticks);
    script(engine(0x489A10), triggers);
  }
};

TEST_F(KeyConfigLoop, AcceptSavesAndBackReloadsAndTheLastFrameIsNotDrawn) {
  struct Case {
    std::vector<std::int32_t> triggers;  // back, accept per frame
    std::uint32_t answer;
    int saves, loads;
  };
  // One load happens whichever way the screen ends. Accept adds a save, while back saves nothing
  // and loads a second time; with both pressed the outcome is that of back.
  const std::vector<Case> cases = {{{0, 0, 0, 1}, 1, 1, 1}, {{0, 0, 1, 0}, kNone, 0, 2}, {{0, 0, 1, 1}, kNone, 0, 2}};
  for (const Case& c : cases) {
    // Unread ticks and triggers of the previous case would be answered first, so the script and
    // the recorded calls are emptied, and the tick, the frame stamp and the byte at 0x6A13FE go
    // back to zero.
    a.services.scripted.clear();
    a.services.calls.clear();
    put_u32(0x56E31C, 0);
    put_u32(0x568624, 0);
    put_u8(0x6A13FE, 0);
    script("operator_new", {static_cast<std::int32_t>(kObject)});
    frames(c.triggers);
    EXPECT_EQ(call(kRun), c.answer);
    EXPECT_EQ(u32(kResult), c.answer);
    EXPECT_EQ(count_of(engine(0x4E5460)), c.saves);
    EXPECT_EQ(count_of(engine(0x4E4D10)), c.loads);
    EXPECT_EQ(args_of(engine(kStep)).size(), 2u);            // both frames stepped
    EXPECT_EQ(count_of(engine(0x430510)), 1);                // only the first drawn
    EXPECT_EQ(args_of(engine(0x4E42B0)), (WordLists{{0}, {1}}));
    EXPECT_EQ(args_of("operator_delete"), (WordLists{{kObject}}));
    EXPECT_EQ(u32(0x56114C), 0x123456u);
    EXPECT_EQ(u8(0x6A13FE), 1u);
    // The frame stamp of the one presented frame.
    EXPECT_EQ(u32(0x568624), 2u);
  }
}

TEST_F(KeyConfigLoop, AScreenThatCannotBeMadeEndsAsBackWithTheExitSteps) {
  // No answer is scripted for operator_new, so the allocation gives zero. The ticks are there only
  // to show that none is read: the loop must not start a frame without a screen.
  frames({});
  EXPECT_EQ(call(kRun), kNone);
  EXPECT_EQ(count_of(engine(0x4AC5B0)), 0);
  EXPECT_EQ(count_of(engine(0x4F7CE0)), 0);
  EXPECT_EQ(u32(0x56114C), 0x123456u);
  EXPECT_EQ(args_of(engine(0x4E42B0)), (WordLists{{0}, {1}}));
  EXPECT_EQ(count_of(engine(0x4E4D10)), 2);
  EXPECT_EQ(count_of(engine(0x4E5460)), 0);
  EXPECT_EQ(u8(0x6A13FE), 1u);
}

// The loop, live: each frame's step runs the step native, and the script
// clicks the reset prompt, then backs out.
TEST_F(KeyConfig, TheResetPromptAndThenBackLeaveTheStoredBindings) {
  put_u32(0x518744, 0x41CDA0);
  put_u32(0x518744 + 4, kStep);
  a.host.answers["operator_new"] = kObject;
  // The four prompt constructors all answer the same address, so the prompt kept at +196 is
  // certain to be kResetPrompt, whose table the fixture has laid.
  a.host.answers[engine(0x4A1B40)] = kResetPrompt;
  a.host.answers[vcall(7)] = 1;  // the prompt is under the mouse
  int frame = 0;
  a.host.during = [&](const SeenCall& seen) {
    // Time has to move whenever the loop asks for it, or a wait for the next tick would not end.
    if (seen.name == engine(0x4F7CE0)) put_u32(0x56E31C, u32(0x56E31C) + 1);
    if (seen.name == engine(0x489A10)) {
      ++frame;
      put_u8(0x6A13FC, frame == 1);
      put_u8(kPad + 1, frame == 2);
    }
    // The host only records the virtual call, so the step is run from here. Without this the click
    // of the first frame would have no effect.
    if (seen.name == "vcall_0041d0f0") call_member(kStep, kObject);
  };
  EXPECT_EQ(call(kRun), kNone);
  EXPECT_EQ(frame, 2);
  EXPECT_EQ(count_of(engine(0x4E3E80)), 1);  // the defaults restored in the first frame
  EXPECT_EQ(count_of(engine(0x4E4D10)), 2);  // ... and thrown away at the end
  EXPECT_EQ(count_of(engine(0x4E5460)), 0);
  // Back accounts for one 147, as in the poll test; the other goes with the click on the reset
  // prompt.
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{147, 147}));
  // Neither the host poll nor the quit combination.
  EXPECT_EQ(count_of(engine(0x466C00)), 0);
  EXPECT_EQ(count_of(engine(0x452D30)), 0);
  EXPECT_EQ(args_of("operator_delete"), (WordLists{{kObject}}));
}

}  // namespace
}  // namespace plankrun::testing
