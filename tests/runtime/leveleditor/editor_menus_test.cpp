// The in-editor menus by retail address: every menu state with its rows and
// the choices it hands to the editor record and the gap records, the end
// step, the mode switch around them (Start, the gap adjustment, pad 0 taken
// away and given back) and the wrapper's call text. The retail wrapper, name
// entry and panel are stand-ins behind the engine hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;
using Words = std::vector<std::uint32_t>;

// The tests drive two entry points. kRunMenus runs one frame of the current menu state alone,
// while kUpdateMenu runs a whole editor frame: the pad check, the mode switch and, in the menu
// modes, the menus as well. Tests of a single menu call the first, so that no mode change gets in
// the way.
constexpr std::uint32_t kUpdateMenu = 0x435830, kRunMenus = 0x434750;
constexpr std::uint32_t kUiLayout = 0x436FD0, kPieceChar = 0x4371D0, kFindItem = 0x438360, kSetFog = 0x43F5E0,
                        kDimOverlay = 0x466DE0, kClearTriggers = 0x489670, kWrapperConstruct = 0x472EF0,
                        kHighlight = 0x470B20, kEntryConstruct = 0x471E30, kSetPrompt = 0x472A70, kSetName = 0x472930,
                        kHandleInput = 0x472CC0, kGetName = 0x472920, kPadPoll = 0x46F550;
// The stand-ins' class tables: wrapper, its list, name entry, editor.
constexpr std::uint32_t kWrapperDelete = 0x4F1000, kWrapperStep = 0x4F1004, kWrapperDone = 0x4F1008,
                        kWrapperValue = 0x4F100C, kListLayout = 0x4F2008, kEntryDelete = 0x4F3000,
                        kEntryDraw = 0x4F3008, kEditorSlot0 = 0x4E0000;
// As a word this is -1, which stands for no gap in the selected and pending gap fields, for a
// cancelled theme or size request, and for rows that carry no choice.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr std::uint32_t kPadStatus = 0x56B144, kStart = 0x56B0D9, kCross = 0x56B029, kPlayPark = 0x561CA8,
                        kTwoPlayer = 0x561C70, kDimLevel = 0x56A924, kBudget = 0x5611B8;
// kPrevious is an offset into the editor record, but kWanted and kItem are offsets into the panel
// record. field() and set() add the editor's address, so the panel pair must be read and written
// through panel instead.
constexpr std::uint32_t kPrevious = 0x18C, kWanted = 0x438, kItem = 0x43C;

// One menu row as the wrapper's construct call receives it, with the label text already fetched
// from its pointer. The defaulted comparison lets a test compare a whole menu at once.
struct Row {
  std::string label;
  std::int32_t value;
  bool operator==(const Row&) const = default;
};
using Rows = std::vector<Row>;

// Builds an editor record with its panel, cursor, camera and generator in the arena, and answers
// the wrapper and name entry calls through hooks. A test sets a menu state, runs a frame to open
// its menu, then sets chosen and runs another; the construct hook fills shown and scroll, and the
// chosen value decides what the done and value hooks answer. Results are read back from the editor
// record, the panel, the gap records and the list of hooked calls.
class EditorMenus : public EditorArena {
 protected:
  EditorMenus() {
    hook_calls();
    // The answer for operator_new is renewed on each allocation, so two objects never share a
    // block. With refuse_new set the answer is 0, which is how the tests play a failed allocation.
    also = [this](const SeenCall& seen) {
      if (seen.name == "operator_new") a.host.answers["operator_new"] = refuse_new ? 0 : block(seen.args.at(0));
    };
    wrapper_table = table({kWrapperDelete, kWrapperStep, kWrapperDone, kWrapperValue});
    list_table = table({0x4F2000, 0x4F2004, kListLayout, 0x4F200C});
    entry_table = table({kEntryDelete, 0x4F3004, kEntryDraw});
    // The arguments are the object, the array of label pointers, the array of values, the row
    // count, one word not looked at here, and the scroll word. Labels are copied out as text at
    // once, because some of them lie in scratch memory that a later frame may write again.
    hook_work[kWrapperConstruct] = [this](const Words& w) {
      shown.clear();
      for (std::uint32_t i = 0; i < w.at(3); ++i) {
        shown.push_back({text_at(u32(w.at(1) + 4 * i)), static_cast<std::int32_t>(u32(w.at(2) + 4 * i))});
      }
      scroll = w.at(5);
      put_u32(w.at(0), wrapper_table);
      // The second word of the wrapper points to its list. The size question calls through that
      // pointer, so without_list puts 0 there to take the other path.
      const std::uint32_t list = without_list ? 0 : block(8);
      if (list != 0) put_u32(list, list_table);
      put_u32(w.at(0) + 4, list);
      return w.at(0);
    };
    // Only the low byte is the answer, 1 for done and 0 for not done. The bit above it is set in
    // both cases, so code that tested the whole word would close an unfinished menu.
    hook_work[kWrapperDone] = [this](const Words&) { return chosen ? 0x101u : 0x100u; };
    // The fallback of -7 is a value no menu here offers. The value is meant to be asked for only
    // after done has answered yes.
    hook_work[kWrapperValue] = [this](const Words&) { return static_cast<std::uint32_t>(chosen.value_or(-7)); };
    hook_work[kEntryConstruct] = [this](const Words& w) {
      put_u32(w.at(0), entry_table);
      return w.at(0);
    };
    // Every pointer word of the label table names its own address.
    for (std::uint32_t word = 0x52E404; word <= 0x52E8C4; word += 4) {
      // Three hex digits and the end byte take 4 of the 8 bytes. The word at 0x52E834 thus points
      // to the text "834", so an expected label shows which table word the menu read.
      char name[8];
      std::snprintf(name, sizeof name, "%X", word & 0xFFF);
      put_u32(word, text(name));
    }
    // The first two rows of the pad message take their label from this address. The live test puts
    // a visible mark here instead.
    put_text(0x55FE10, "");
    editor = block(476, 0);
    put_u32(editor, table({kEditorSlot0}));
    panel = block(1112, 0), cursor = block(5616, 0), generator = block(64, 0);
    put_u32(editor + L::kPanel, panel);
    put_u32(editor + L::kCursor, cursor);
    put_u32(editor + L::kCamera, block(76, 0));
    put_u32(editor + L::kGenerator, generator);
    put_u32(editor + L::kPendingGap, kMinusOne);
    // Four gap records of 44 bytes each. The tests use the level byte at +2, the kind byte at +12,
    // the name from +13 and the points word at +40, which leaves 27 bytes for a name and its end
    // byte.
    gaps = block(44 * 4, 0);
    put_u32(0x5614D8, gaps);
    put_u32(kPadStatus, 1);
    put_u32(L::kGapPieceCode, 77);
    // The piece held by default (33) differs from the gap piece code (77), so an update stays with
    // placing pieces until a test answers 77.
    hook_answers[kPieceChar] = {33};
  }
  std::uint32_t table(const std::vector<std::uint32_t>& slots) {
    const std::uint32_t t = block(4 * static_cast<std::uint32_t>(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) put_u32(t + 4 * static_cast<std::uint32_t>(i), slots[i]);
    return t;
  }
  std::uint32_t field(std::uint32_t offset) const { return u32(editor + offset); }
  void set(std::uint32_t offset, std::uint32_t value) { put_u32(editor + offset, value); }
  std::uint32_t wrapper() const { return field(L::kMenuWrapper); }
  // Opens the menu of a state (one frame), then chooses `value` in the next.
  void open_state(std::uint32_t state) {
    set(L::kMenuState, state);
    // A choice left over from an earlier menu would close this one in the next frame. The helper
    // builds a menu only if none is open; with one still open the frame merely steps it, and the
    // check below passes all the same.
    chosen.reset();
    call(kRunMenus, editor);
    ASSERT_NE(wrapper(), 0u) << state;
  }
  void choose(std::int32_t value) {
    chosen = value;
    // Forgetting the earlier calls here means that whatever a test finds in the list afterwards
    // belongs to the closing frame alone.
    hooked.clear();
    call(kRunMenus, editor);
  }
  bool deleted(std::uint32_t object) const {
    // The delete call must carry the object and the argument 1; a call with another flag does not
    // count.
    for (const auto& w : hooked_words(kWrapperDelete)) {
      if (w == Words{object, 1}) return true;
    }
    return false;
  }

  std::uint32_t editor = 0, panel = 0, cursor = 0, generator = 0, gaps = 0;
  std::uint32_t wrapper_table = 0, list_table = 0, entry_table = 0;
  bool refuse_new = false, without_list = false;
  std::optional<std::int32_t> chosen;
  Rows shown;
  // No menu passes 99, so a test that reads it back knows the construct hook never ran.
  std::uint32_t scroll = 99;
};

// Besides the nine rows the cases try -1, the answer for backing out, and 5, which has no row.
// Both end in state 0.
TEST_F(EditorMenus, TheMainMenuHasNineRowsAndEachChoiceLeadsOn) {
  open_state(1);
  EXPECT_EQ(
      shown,
      (Rows{
          {"834", 2}, {"838", 4}, {"840", 7}, {"844", 6}, {"848", 1}, {"84C", 3}, {"404", 9}, {"850", 8}, {"854", 0}}));
  EXPECT_EQ(scroll, 0u);
  // The opening frame does not ask whether the menu is done, but steps it.
  EXPECT_TRUE(hooked_words(kWrapperDone).empty());
  EXPECT_EQ(hooked_words(kWrapperStep), (Calls{{wrapper()}}));

  const struct {
    std::int32_t value;
    std::uint32_t state;
    std::uint32_t play, two_player, save;  // 0xEE: untouched
  } cases[] = {
      {0, 12, 0, 0xEE, 0},   {1, 2, 0xEE, 0xEE, 1},  {2, 0, 0xEE, 0xEE, 0}, {3, 3, 0xEE, 0xEE, 0},
      {4, 5, 1, 0, 0},       {6, 6, 0xEE, 0xEE, 0},  {7, 7, 0xEE, 0xEE, 0}, {8, 11, 0xEE, 0xEE, 0},
      {9, 4, 0xEE, 0xEE, 0}, {-1, 0, 0xEE, 0xEE, 0}, {5, 0, 0xEE, 0xEE, 0},
  };
  for (const auto& c : cases) {
    // The filler 0xEE is neither 0 nor 1, so a byte the choice leaves alone can be told from one
    // it writes. Choice 4 writes 1 and 0 to the pair, choice 0 clears only the first.
    a.put<std::uint8_t>(kPlayPark, 0xEE);
    a.put<std::uint8_t>(kTwoPlayer, 0xEE);
    a.put<std::uint8_t>(editor + L::kSaveRequest, 0);
    set(kPrevious, 0);
    // On the first pass the menu opened at the top of the test is still there and is only stepped.
    // Later passes build a new one, since choose() closed the last.
    open_state(1);
    const std::uint32_t open = wrapper();
    choose(c.value);
    EXPECT_EQ(field(L::kMenuState), c.state) << c.value;
    EXPECT_EQ(field(kPrevious), 1u) << c.value;
    EXPECT_EQ(a.get<std::uint8_t>(kPlayPark), c.play) << c.value;
    EXPECT_EQ(a.get<std::uint8_t>(kTwoPlayer), c.two_player) << c.value;
    EXPECT_EQ(a.get<std::uint8_t>(editor + L::kSaveRequest), c.save) << c.value;
    EXPECT_TRUE(deleted(open)) << c.value;
    EXPECT_EQ(wrapper(), 0u);
    // A menu closed in its frame is not stepped.
    EXPECT_TRUE(hooked_words(kWrapperStep).empty()) << c.value;
  }
}

TEST_F(EditorMenus, AMenuNotYetDoneIsOnlySteppedAndAFailedWrapperIsBuiltAgain) {
  open_state(6);
  const std::uint32_t open = wrapper();
  hooked.clear();
  call(kRunMenus, editor);
  EXPECT_EQ(hooked_words(kWrapperDone), (Calls{{open}}));
  EXPECT_TRUE(hooked_words(kWrapperValue).empty());
  EXPECT_EQ(hooked_words(kWrapperStep), (Calls{{open}}));
  EXPECT_EQ(wrapper(), open);

  set(L::kMenuWrapper, 0);
  // With the wrapper field cleared by hand and memory refused, each frame asks for the wrapper
  // again and makes no hooked call, neither construct nor step. The state is kept, so the menu
  // appears as soon as memory is given.
  refuse_new = true;
  hooked.clear();
  call(kRunMenus, editor);
  call(kRunMenus, editor);
  EXPECT_EQ(wrapper(), 0u);
  EXPECT_TRUE(hooked.empty());
  EXPECT_EQ(args_of("operator_new").size(), 3u);  // one for the opened menu, then one a frame
  EXPECT_EQ(args_of("operator_new").back(), (Words{656}));
  refuse_new = false;
  call(kRunMenus, editor);
  EXPECT_NE(wrapper(), 0u);
}

TEST_F(EditorMenus, TheThemeAndSizeMenusStoreTheirRequests) {
  open_state(6);
  EXPECT_EQ(shown, (Rows{{"86C", 0}, {"870", 1}, {"874", 2}, {"878", 3}}));
  choose(2);
  EXPECT_EQ(field(L::kThemeRequest), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(editor + L::kRethemeFlag), 1);
  EXPECT_EQ(field(L::kMenuState), 0u);
  EXPECT_EQ(field(kPrevious), 6u);

  // The flag is put back to 0 so that the cancelled menu can be seen not to set it. Cancelling
  // still writes -1 over the request, so the flag and not the request tells whether a theme was
  // chosen.
  a.put<std::uint8_t>(editor + L::kRethemeFlag, 0);
  open_state(6);
  choose(-1);
  EXPECT_EQ(field(L::kThemeRequest), kMinusOne);
  EXPECT_EQ(a.get<std::uint8_t>(editor + L::kRethemeFlag), 0);
  EXPECT_EQ(field(L::kMenuState), 1u);

  open_state(7);
  EXPECT_EQ(shown, (Rows{{"858", 0}, {"85C", 1}, {"860", 2}, {"864", 3}, {"868", 4}}));
  choose(-1);
  EXPECT_EQ(field(L::kSizeRequest), kMinusOne);
  EXPECT_EQ(field(L::kMenuState), 1u);
  // A chosen size leads to the question in state 8 rather than straight back to the editor. Only
  // the request is stored at this point.
  open_state(7);
  choose(3);
  EXPECT_EQ(field(L::kSizeRequest), 3u);
  EXPECT_EQ(field(L::kMenuState), 8u);
  EXPECT_EQ(field(kPrevious), 7u);
}

TEST_F(EditorMenus, TheSizeQuestionHighlightsKeepingAndOnlyYesClearsThePark) {
  set(kPrevious, 7);
  set(L::kSizeRequest, 3);
  open_state(8);
  EXPECT_EQ(shown, (Rows{{"884", -1}, {"410", 0}, {"414", 1}}));
  const std::uint32_t list = u32(wrapper() + 4);
  // The order matters: the highlight has to be set on the finished list before the list is laid
  // out, and both come before the first step.
  EXPECT_EQ(hooked_order({kWrapperConstruct, kHighlight, kListLayout, kWrapperStep}),
            (std::vector<std::uint32_t>{kWrapperConstruct, kHighlight, kListLayout, kWrapperStep}));
  EXPECT_EQ(hooked_words(kHighlight), (Calls{{list, 1}}));
  EXPECT_EQ(hooked_words(kListLayout), (Calls{{list}}));

  const struct {
    std::int32_t value;
    std::uint32_t state, clear;
  } cases[] = {{1, 0, 0}, {-1, 7, 0}, {0, 0, 1}};
  // Answer 0 sets the clear flag and answer 1 leaves it, both closing to state 0, while -1 returns
  // to the size menu. The size request stays at 3 in all three. The first pass finds the menu from
  // above still open, so it is stepped and not built again.
  for (const auto& c : cases) {
    a.put<std::uint8_t>(editor + L::kClearFlag, 0);
    open_state(8);
    choose(c.value);
    EXPECT_EQ(field(L::kMenuState), c.state) << c.value;
    EXPECT_EQ(a.get<std::uint8_t>(editor + L::kClearFlag), c.clear) << c.value;
    EXPECT_EQ(field(L::kSizeRequest), 3u);
    EXPECT_EQ(wrapper(), 0u);
  }
  // A wrapper made without its list is neither highlighted nor laid out.
  without_list = true;
  hooked.clear();
  open_state(8);
  EXPECT_TRUE(hooked_words(kHighlight).empty());
  EXPECT_TRUE(hooked_words(kListLayout).empty());
}

TEST_F(EditorMenus, TheQuitQuestionLeavesSavesFirstOrGoesBack) {
  const struct {
    std::int32_t value;
    std::uint32_t state, save;
  } cases[] = {{1, 5, 0}, {0, 2, 1}, {-1, 1, 0}};
  // Answer 1 goes to state 5 without saving, answer 0 raises the save request and goes to state 2,
  // and -1 returns to the main menu in state 1.
  for (const auto& c : cases) {
    a.put<std::uint8_t>(editor + L::kSaveRequest, 0);
    open_state(12);
    EXPECT_EQ(shown, (Rows{{"87C", -1}, {"410", 0}, {"414", 1}}));
    choose(c.value);
    EXPECT_EQ(field(L::kMenuState), c.state) << c.value;
    EXPECT_EQ(a.get<std::uint8_t>(editor + L::kSaveRequest), c.save) << c.value;
    EXPECT_EQ(field(kPrevious), 12u);
  }
}

TEST_F(EditorMenus, TheGapMenuShowsTheGapsNameAndLeadsToItsSubMenus) {
  put_text(0x52A5A0, "Edit %s");
  set(L::kSelectedGap, 2);
  // The selected gap is record 2, so its name lies at 2 * 44 + 13 = 101 bytes into the block. A
  // wrong record size or index would miss the text.
  put_text(gaps + 44 * 2 + 13, "Gap 3");
  const struct {
    std::int32_t value;
    std::uint32_t state;
  } cases[] = {{0, 14}, {1, 15}, {2, 17}, {3, 16}, {4, 0}, {-1, 0}};
  // The row order is not the value order: value 3 stands above value 2. The next state must follow
  // from the value, with 2 leading to 17 and 3 to 16.
  for (const auto& c : cases) {
    open_state(13);
    EXPECT_EQ(shown, (Rows{{"Edit Gap 3", -1}, {"890", 0}, {"894", 1}, {"898", 3}, {"89C", 2}, {"88C", 4}}));
    // The first label pointer leads to the caption built in scratch memory, not to a word of the
    // label table.
    EXPECT_EQ(u32(0x7FF00D00), 0x7FF00F10u);
    choose(c.value);
    EXPECT_EQ(field(L::kMenuState), c.state) << c.value;
    EXPECT_EQ(field(kPrevious), 13u);
  }
}

TEST_F(EditorMenus, TheGapCaptionKeepsToItsFortyEightBytes) {
  put_text(0x52A5A0, "Edit the gap called %s, as it stands");
  set(L::kSelectedGap, 2);
  // 26 letters are the longest name a record can hold. The full caption would be 20 + 26 + 14 = 60
  // characters; 47 are kept and the end byte fills the 48th, so the text stops after the comma.
  put_text(gaps + 44 * 2 + 13, std::string(26, 'g'));
  put_text(0x7FF00F40, "next");  // the field after the caption
  open_state(13);
  const std::string caption = "Edit the gap called " + std::string(26, 'g') + ", as it stands";
  EXPECT_EQ(text_at(0x7FF00F10), caption.substr(0, 47));
  EXPECT_EQ(text_at(0x7FF00F40), "next");
}

TEST_F(EditorMenus, ThePointsAndKindListsStoreTheRowNumberAndTheKindsLowByte) {
  set(L::kSelectedGap, 1);
  const std::uint32_t gap = gaps + 44;
  put_text(0x525764, "%d points each");
  // The list shows the points from this table but hands back the row number. Row 3 reads 300 while
  // its value is 3, and choosing row 12 stores 12 in the gap, not 1200.
  for (std::uint32_t i = 0; i < 16; ++i) put_u32(0x5286BC + 4 * i, 100 * i);
  // The text of this row would be 17 characters long. Cut to 15 and its end byte it fills the 16
  // bytes exactly.
  put_u32(0x5286BC + 4 * 15, 10000);
  put_u32(gap + 40, 7);
  open_state(15);
  ASSERT_EQ(shown.size(), 16u);
  EXPECT_EQ(shown[0], (Row{"0 points each", 0}));
  EXPECT_EQ(shown[3], (Row{"300 points each", 3}));
  // A row's text stays inside its 16 bytes.
  EXPECT_EQ(shown[15], (Row{"10000 points ea", 15}));
  EXPECT_EQ(scroll, 1u);
  choose(-1);
  EXPECT_EQ(u32(gap + 40), 7u);
  EXPECT_EQ(field(L::kMenuState), 13u);
  open_state(15);
  choose(12);
  EXPECT_EQ(u32(gap + 40), 12u);
  EXPECT_EQ(field(L::kMenuState), 13u);

  // Kinds are handed to the wrapper straight from the table, whose words are wider than the byte
  // in the record. The first has a bit above the low byte to show that the list gets the whole
  // word.
  const std::uint32_t kinds[] = {0x180, 0x81, 0x82, 0x83};
  for (std::uint32_t i = 0; i < 4; ++i) put_u32(0x5286FC + 4 * i, kinds[i]);
  a.put<std::uint8_t>(gap + 12, 0x80);
  open_state(16);
  EXPECT_EQ(shown, (Rows{{"8A0", 0x180}, {"8A4", 0x81}, {"8A8", 0x82}, {"8AC", 0x83}}));
  EXPECT_EQ(hooked_words(kWrapperConstruct).at(0).at(2), 0x5286FCu);
  choose(-1);
  EXPECT_EQ(a.get<std::uint8_t>(gap + 12), 0x80);
  open_state(16);
  // The value 0x183 is not in the table. It shows that only the low byte, 0x83, reaches the
  // record, and the points word behind it is checked to be unharmed.
  choose(0x183);
  EXPECT_EQ(a.get<std::uint8_t>(gap + 12), 0x83);
  EXPECT_EQ(u32(gap + 40), 12u);
  EXPECT_EQ(field(L::kMenuState), 13u);
}

TEST_F(EditorMenus, TheNameEntryOpensStoresAnAcceptedNameAndAlwaysReturnsToTheGapMenu) {
  set(L::kSelectedGap, 0);
  put_text(0x5256DC, "%s");
  put_text(gaps + 13, "Gap 1");
  put_u32(gaps + 40, 9);
  set(L::kMenuState, 14);
  // The opening frame builds the window, gives it the prompt and the gap's present name, and reads
  // no input yet. Input starts with the next frame.
  call(kRunMenus, editor);
  const std::uint32_t entry = field(L::kNameEntry);
  ASSERT_NE(entry, 0u);
  EXPECT_EQ(hooked_words(kUiLayout), (Calls{{panel, 3}}));
  EXPECT_EQ(hooked_words(kEntryConstruct),
            (Calls{{entry, editor + L::kEditorFont, 24, 256, 70, 256, 150, 1, 1, 1, 1, 1}}));
  EXPECT_EQ(hooked_words(kSetPrompt), (Calls{{entry, u32(0x52E8B0), 256, 50}}));
  EXPECT_EQ(hooked_words(kSetName), (Calls{{entry, gaps + 13}}));
  EXPECT_TRUE(hooked_words(kHandleInput).empty());

  // The typed name has 29 characters. Its first 26 and the end byte fill the record from +13 to
  // +39, just short of the points word at +40.
  const std::uint32_t typed = text("A very long name for this gap");
  const struct {
    std::uint32_t answer;
    std::string name;
    std::uint32_t state;
  } cases[] = {{0, "Gap 1", 14}, {2, "Gap 1", 13}, {1, "A very long name for this ", 13}};
  for (const auto& c : cases) {
    // The order of the cases counts. Answer 0 keeps the window open, so the second case goes on
    // with the same one; answer 2 then deletes it, and the third case has to open another before
    // it can accept the name.
    if (field(L::kNameEntry) == 0) {
      set(L::kMenuState, 14);
      call(kRunMenus, editor);
    }
    const std::uint32_t open = field(L::kNameEntry);
    hooked.clear();
    hook_answers[kPadPoll] = {6};
    hook_answers[kHandleInput] = {c.answer};
    hook_answers[kGetName] = {typed};
    call(kRunMenus, editor);
    EXPECT_EQ(hooked_words(kEntryDraw), (Calls{{open, 0, 0}}));
    EXPECT_EQ(hooked_words(kPadPoll), (Calls{{0, 0, 6}}));
    EXPECT_EQ(hooked_words(kHandleInput), (Calls{{open, 6}}));
    EXPECT_EQ(text_at(gaps + 13), c.name) << c.answer;
    EXPECT_EQ(u32(gaps + 40), 9u) << "the name stays before the points word";
    EXPECT_EQ(field(L::kMenuState), c.state) << c.answer;
    if (c.state == 13) {
      EXPECT_EQ(hooked_words(kEntryDelete), (Calls{{open, 1}}));
      EXPECT_EQ(field(L::kNameEntry), 0u);
    }
  }

  // Without the memory for its window nothing is called; the next frame tries again.
  refuse_new = true;
  set(L::kMenuState, 14);
  hooked.clear();
  call(kRunMenus, editor);
  EXPECT_EQ(field(L::kNameEntry), 0u);
  EXPECT_EQ(hooked_order({kEntryConstruct, kSetPrompt, kSetName}), (std::vector<std::uint32_t>{}));
  EXPECT_EQ(field(L::kMenuState), 14u);
}

TEST_F(EditorMenus, TheEndStepStepsAnyWrapperAndClosesTheMenusWithoutPadZero) {
  const std::uint32_t kept = block(8);
  put_u32(kept, wrapper_table);
  // These states have no menu of their own. A wrapper found there gets exactly one step call and
  // is not asked whether it is done, so it also survives.
  for (const std::uint32_t state : {0u, 5u, 17u}) {
    set(L::kMenuState, state);
    set(L::kMenuWrapper, kept);
    hooked.clear();
    call(kRunMenus, editor);
    EXPECT_EQ(wrapper(), kept) << state;
    EXPECT_EQ(hooked, (std::vector<HookCall>{{kWrapperStep, {kept}}})) << state;
  }
  // Pad 0 gone: the open menu closes and the state ends at 0.
  set(L::kEditorMode, 5);
  set(L::kMenuState, 1);
  call(kRunMenus, editor);
  EXPECT_EQ(wrapper(), 0u);
  EXPECT_EQ(field(L::kMenuState), 0u);
  EXPECT_TRUE(deleted(kept));

  // During the name entry it is deleted without a name stored.
  set(L::kEditorMode, 2);
  put_text(gaps + 13, "Gap 1");
  set(L::kMenuState, 14);
  call(kRunMenus, editor);
  const std::uint32_t entry = field(L::kNameEntry);
  set(L::kEditorMode, 5);
  hooked.clear();
  // The mode for a missing pad is checked ahead of the typed input, so the window goes away
  // without its answer being asked for and the record keeps its old name.
  call(kRunMenus, editor);
  EXPECT_TRUE(hooked_words(kHandleInput).empty());
  EXPECT_EQ(hooked_words(kEntryDelete), (Calls{{entry, 1}}));
  EXPECT_EQ(field(L::kNameEntry), 0u);
  EXPECT_EQ(field(L::kMenuState), 0u);
  EXPECT_EQ(text_at(gaps + 13), "Gap 1");
}

TEST_F(EditorMenus, StartWhileEditingOpensTheMainMenuOverAHalvedFogAndADimmedScreen) {
  const struct {
    std::uint32_t mode;
    std::uint8_t budget;
  } cases[] = {{0, 0}, {1, 0}, {1, 1}};
  for (const auto& c : cases) {
    hooked.clear();
    set(L::kEditorMode, c.mode);
    set(L::kMenuState, 0);
    set(kPrevious, 9);
    a.put<std::uint8_t>(kBudget, c.budget);
    // The press is used up: the byte is back to 0 after the frame. In this frame only the mode and
    // the menu state change; the menu itself is opened by the next update.
    a.put<std::uint8_t>(kStart, 1);
    call(kUpdateMenu, editor);
    EXPECT_EQ(a.get<std::uint8_t>(kStart), 0);
    EXPECT_EQ(hooked_words(kUiLayout), (Calls{{panel, 1}}));
    EXPECT_EQ(hooked.at(1), (HookCall{kEditorSlot0, {editor}})) << "the editing input runs first";
    EXPECT_EQ(hooked_words(kSetFog), (Calls{{generator, 1}}));
    EXPECT_EQ(hooked_words(kDimOverlay).size(), 1u);
    EXPECT_EQ(field(L::kEditorMode), 2u);
    EXPECT_EQ(field(L::kMenuState), 1u);
    EXPECT_EQ(field(kPrevious), 0u);
    EXPECT_EQ(a.get<std::uint8_t>(panel + kWanted), c.budget);
    EXPECT_TRUE(hooked_words(kFindItem).empty());
  }
  // Closing the menu returns to placing pieces; the gap piece still held brings back gap laying.
  chosen = 2;
  put_u32(kDimLevel, 3);
  call(kUpdateMenu, editor);  // opens
  // The choice was set before the menu opened, which works because the opening frame does not ask
  // for it. This second frame closes the menu and, in the same call, resets the triggers, the fog,
  // the dim level and the panel's message.
  call(kUpdateMenu, editor);  // resumes
  EXPECT_EQ(field(L::kMenuState), 0u);
  EXPECT_EQ(field(L::kEditorMode), 0u);
  EXPECT_EQ(hooked_words(kClearTriggers), (Calls{{0x56AFF8}}));
  EXPECT_EQ(hooked_words(kSetFog).back(), (Words{generator, 0}));
  EXPECT_EQ(u32(kDimLevel), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(panel + kWanted), 0);
  // Resuming goes to mode 0 whatever is held. Mode 1 returns one frame later, when the update sees
  // the gap piece code 77.
  hook_answers[kPieceChar] = {77};
  call(kUpdateMenu, editor);
  EXPECT_EQ(field(L::kEditorMode), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(panel + kWanted), 1);
}

TEST_F(EditorMenus, LayingAGapShowsTheGapUnderTheCursorOrTheBudget) {
  const struct {
    std::uint32_t piece, pending, item;
    std::uint8_t budget;
    std::uint32_t mode, message, shown_item, wanted;
  } cases[] = {
      {77, kMinusOne, 3, 0, 1, 3, 3, 1},         {77, kMinusOne, kMinusOne, 1, 1, 4, 0, 1},
      {77, kMinusOne, kMinusOne, 0, 1, 0, 0, 1}, {77, 2, 3, 0, 1, 9, 0, 1},
      {33, kMinusOne, kMinusOne, 1, 0, 4, 0, 1},  // the gap piece put down: placing pieces again
      {33, kMinusOne, kMinusOne, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    hooked.clear();
    set(L::kEditorMode, 1);
    set(L::kPendingGap, c.pending);
    // The 9 shows whether the message was written at all. With a gap pending (2) it stays, even
    // though a gap lies under the cursor. Otherwise a gap found gives message 3 with its number,
    // an exhausted budget gives 4, and neither gives 0.
    put_u32(panel + L::kPanelMessage, 9);
    put_u32(panel + kItem, 0);
    a.put<std::uint8_t>(kBudget, c.budget);
    hook_answers[kPieceChar] = {c.piece};
    hook_answers[kFindItem] = {c.item};
    call(kUpdateMenu, editor);
    EXPECT_EQ(hooked_words(kFindItem), (Calls{{cursor, 0}}));
    EXPECT_EQ(field(L::kEditorMode), c.mode) << c.piece << " " << c.item;
    EXPECT_EQ(u32(panel + L::kPanelMessage), c.message) << c.piece << " " << c.item;
    EXPECT_EQ(u32(panel + kItem), c.shown_item);
    EXPECT_EQ(a.get<std::uint8_t>(panel + kWanted), c.wanted) << c.piece << " " << c.item;
  }
}

TEST_F(EditorMenus, TheGapAdjustmentRunsBetweenTheGapMenus) {
  set(L::kEditorMode, 3);
  set(L::kSelectedGap, 0);
  a.put<std::uint8_t>(gaps + 2, 5);  // the end's level: no piece, so nothing moves
  open_state(13);
  chosen = 2;
  hooked.clear();
  // Choice 2 leads to state 17, and the same call turns that into mode 4 with state 0. The
  // triggers are not cleared here, unlike on the way back to placing pieces.
  call(kUpdateMenu, editor);
  EXPECT_EQ(hooked_words(kUiLayout), (Calls{{panel, 0}}));
  EXPECT_EQ(field(L::kMenuState), 0u);
  EXPECT_EQ(field(L::kEditorMode), 4u);
  EXPECT_EQ(hooked_words(kSetFog), (Calls{{generator, 0}}));
  EXPECT_TRUE(hooked_words(kClearTriggers).empty());

  hooked.clear();
  call(kUpdateMenu, editor);
  EXPECT_EQ(hooked_words(kUiLayout), (Calls{{panel, 2}}));
  EXPECT_EQ(hooked_words(kPadPoll).size(), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52A574}));  // the adjustment ran
  EXPECT_EQ(field(L::kEditorMode), 4u);

  a.put<std::uint8_t>(kCross, 1);
  hooked.clear();
  // The adjustment runs once more in this frame before the gap menu returns, which is why the list
  // at the end holds its assertion twice before the other one.
  call(kUpdateMenu, editor);
  EXPECT_EQ(hooked_words(kSetFog), (Calls{{generator, 1}}));
  EXPECT_EQ(hooked_words(kDimOverlay).size(), 1u);
  EXPECT_EQ(hooked_words(kClearTriggers), (Calls{{0x56AFF8}}));
  EXPECT_EQ(field(L::kEditorMode), 3u);
  EXPECT_EQ(field(L::kMenuState), 13u);

  // Without a selected gap the assertion is raised and the frame goes on.
  set(L::kEditorMode, 4);
  set(L::kSelectedGap, kMinusOne);
  // With the number -1 the record is looked up 44 bytes before the first one, so the same level is
  // put there to keep the adjustment from moving anything.
  a.put<std::uint8_t>(gaps - 44 + 2, 5);
  call(kUpdateMenu, editor);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52A574, 0x52A574, 0x52A5FC, 0x52A574}));
}

TEST_F(EditorMenus, PadZeroTakenAwayShowsTheMessageAndGivenBackReturnsToEditing) {
  set(L::kEditorMode, 2);
  open_state(1);
  const std::uint32_t main_menu = wrapper();
  put_u32(kPadStatus, 0);
  // The first frame without the pad only saves the mode and switches to 5. The open menu is closed
  // and the message built in the frame after it.
  call(kUpdateMenu, editor);
  EXPECT_EQ(field(L::kEditorMode), 5u);
  EXPECT_EQ(field(L::kSavedMode), 2u);

  hooked.clear();
  call(kUpdateMenu, editor);
  EXPECT_EQ(hooked_words(kUiLayout), (Calls{{panel, 3}}));
  EXPECT_TRUE(deleted(main_menu));
  EXPECT_EQ(field(L::kMenuState), 0u);
  EXPECT_EQ(shown, (Rows{{"", -1}, {"", -1}, {"8C0", -1}, {"8C4", -1}}));
  EXPECT_EQ(scroll, 1u);
  const std::uint32_t message = wrapper();
  ASSERT_NE(message, 0u);
  call(kUpdateMenu, editor);
  EXPECT_EQ(wrapper(), message);
  EXPECT_EQ(field(L::kEditorMode), 5u);

  put_u32(kPadStatus, 1);
  hooked.clear();
  call(kUpdateMenu, editor);
  EXPECT_TRUE(deleted(message));
  EXPECT_EQ(wrapper(), 0u);
  EXPECT_EQ(field(L::kEditorMode), 2u);
  // The saved mode comes back first, but the menu state was set to 0 when the menu was closed. The
  // next frame therefore finds no menu to run and goes on to mode 0.
  call(kUpdateMenu, editor);
  EXPECT_EQ(field(L::kEditorMode), 0u);
  EXPECT_EQ(wrapper(), 0u);
  EXPECT_EQ(field(L::kMenuState), 0u);

  // Modes above 5 do nothing but the pad check.
  set(L::kEditorMode, 6);
  hooked.clear();
  call(kUpdateMenu, editor);
  EXPECT_TRUE(hooked.empty());
  put_u32(kPadStatus, 0);
  call(kUpdateMenu, editor);
  EXPECT_EQ(field(L::kSavedMode), 6u);
  EXPECT_EQ(field(L::kEditorMode), 5u);
}

// The live host sees the wrapper's rows in its call text.
class EditorMenusLive : public EditorMenus {
 protected:
  // Without the hook the engine calls reach the host, which records their arguments and text. The
  // base name has to be spelled out because the editor field of EditorMenus hides the function of
  // the same name.
  EditorMenusLive() { EditorArena::editor().engine_hook = nullptr; }
};

TEST_F(EditorMenusLive, TheWrapperCallTextIsTheLabelsThenTheValuesBytes) {
  put_text(0x55FE10, "-");
  put_u32(editor + L::kMenuWrapper, 0);
  set(L::kEditorMode, 5);
  put_u32(kPadStatus, 1);
  // The mode is already 5 here, so the message is built in this frame even though the pad is
  // present.
  call(kUpdateMenu, editor);
  const auto& seen = a.host.seen;
  std::vector<SeenCall> made;
  for (const SeenCall& c : seen) {
    if (c.name == "engine_00472ef0") made.push_back(c);
  }
  ASSERT_EQ(made.size(), 1u);
  // Labels are parted by 0x1F and closed by 0x1E, then the four values of -1 follow as 16 bytes of
  // 0xFF. The literals are split because a hex escape takes in all hex digits after it, and "\x1F"
  // written directly before "8C0" would be read as one number.
  const std::string expected = std::string(
                                   "-\x1F-\x1F"
                                   "8C0\x1F"
                                   "8C4\x1E") +
                               std::string(16, '\xFF');
  EXPECT_EQ(made[0].text, expected);
  EXPECT_EQ(made[0].args.at(1), 0x7FF00D00u);
  EXPECT_EQ(made[0].args.at(2), 0x7FF00D40u);
  EXPECT_EQ((Words(made[0].args.begin() + 3, made[0].args.end())), (Words{4, 0x5287A4, 1}));
  EXPECT_EQ(u32(0x7FF00D08), u32(0x52E8C0));
}

TEST_F(EditorMenusLive, TheNameEntryCallsCarryThePromptAndTheName) {
  put_text(gaps + 13, "Gap 4");
  // The construct call's answer has to be given here, since the hook that returned the object is
  // switched off in this fixture.
  a.host.answers["engine_00471e30"] = block(884);
  set(L::kSelectedGap, 0);
  set(L::kMenuState, 14);
  call(kRunMenus, editor);
  std::vector<std::string> texts;
  for (const SeenCall& c : a.host.seen) {
    if (c.name == "engine_00472a70" || c.name == "engine_00472930") texts.push_back(c.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"8B0", "Gap 4"}));
}

}  // namespace
}  // namespace plankrun::testing
