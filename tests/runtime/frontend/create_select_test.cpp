// The custom skater select screen through its natives at their retail
// addresses: the run around its frame loop, the object it builds, the slot
// and card list labels, every move between its seven states, the merge of a
// slot of a career loaded from the card, the slot reset, the questions, and
// drawing by state.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/frontend/format_text.h"
#include "runtime/guest/create_select_view.h"
#include "tests/runtime/frontend/create_select_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Ties each routine's name to its address. The first number is 2 for the routines that work on an
// object and 0 for the others. The second counts the arguments besides the object, as in the calls
// below: one for delete, two for draw and for the screen call.
TEST(CreateSelectRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x42CD20, "CreateSelect_InitCallbacks", 0, 1}, {0x42CD40, "CreateSelect_ExitCallback", 0, 0},
      {0x42CD50, "CreateSelect_ScreenCall", 0, 2},    {0x42CD60, "CreateSelect_Construct", 2, 0},
      {0x42DDA0, "CreateSelect_ScalarDelete", 2, 1},  {0x42DDC0, "CreateSelect_Destroy", 2, 0},
      {0x42DF60, "CreateSelect_Draw", 2, 2},          {0x42E180, "CreateSelect_UpdateFrame", 2, 0},
      {0x42E7D0, "CreateSelect_UpdateLoad", 2, 0},    {0x42E860, "CreateSelect_UpdateSave", 2, 0},
      {0x42E9C0, "CreateSelect_Update", 2, 0},        {0x42F100, "CreateSelect_Run", 0, 0},
      {0x42BE40, "CreateSave_InitCallbacks", 0, 1},   {0x42BE60, "CreateSave_ExitCallback", 0, 0},
      {0x42BE70, "CreateSave_ScreenCall", 0, 2},      {0x42BE80, "CreateSave_Construct", 2, 0},
      {0x42C6F0, "CreateSave_ScalarDelete", 2, 1},    {0x42C710, "CreateSave_Destroy", 2, 0},
      {0x42C860, "CreateSave_Draw", 2, 2},            {0x42C910, "CreateSave_Update", 2, 0},
      {0x42C940, "CreateSave_Step", 2, 0},            {0x42CB70, "CreateSave_MmuScreenThunk", 0, 0},
      {0x42CB80, "CreateSave_Run", 0, 0},
  });
}

// Strings and numbers come from two separate lists, each used up in order. In the fourth check the
// second %s takes b although a %d stands between them.
TEST(CreateSelectFormat, PlaceholdersTakeTheirValuesAndEveryOtherPercentIsCopied) {
  using runtime::frontend::format_text;
  EXPECT_EQ(format_text("100%", {}, {}), "100%");
  EXPECT_EQ(format_text("%q%s", {"x"}, {}), "%qx");
  EXPECT_EQ(format_text("%d below", {}, {-5}), "-5 below");
  EXPECT_EQ(format_text("%s %d %s", {"a", "b"}, {1}), "a 1 b");
  // A placeholder without a value throws instead of leaving a gap. A value in the other list does
  // not help, as the next check shows for %d.
  EXPECT_THROW(format_text("%s and %s", {"one"}, {}), std::out_of_range);
  EXPECT_THROW(format_text("%d", {"a string is not a number"}, {}), std::out_of_range);
}

class CreateSelect : public CreateSelectArena {
 protected:
  // Two used slots round an empty one, which lets the tests reach both the moves that need a
  // skater and those that an empty slot refuses or shortens.
  CreateSelect() {
    skater(0, "ANNA");
    empty(1);
    skater(2, "CARLOS");
    a.put<std::uint8_t>(kCareerImage + 100, 0x11);  // a byte of the career outside the custom slots
  }
  // The image loaded from the card made live, as a finished card load leaves it.
  void load_card_image() {
    // Differs from the 0x11 of the player's own career, and the three slots below differ as well,
    // so a test can tell which of the two images a byte came from.
    a.put<std::uint8_t>(kCareerImage + 100, 0x22);
    skater(0, "DORA");
    skater(1, "ERNST");
    empty(2);
  }
};

TEST_F(CreateSelect, TheRunKeepsTheSkyClearsThePadsAndFadesOnlyWhenASlotWasChosen) {
  for (const bool back : {true, false}) {
    forget();
    put_u32(kSky, 0xFFFFFFFF);
    a.host.answers["font_load"] = kFont;
    // The hook carries out the memory copy, so the career copy really holds the career, and it
    // injects the press at the only moment it can survive.
    on_call = [&](const SeenCall& call, int n) {
      if (call.name == "mem_copy") a.memory.copy(call.args.at(0), call.args.at(1), call.args.at(2));
      // The run clears the pads after building the screen: the press comes after.
      if (call.name == "engine_00489670" && n == 2) back ? press_back() : press_confirm();
    };
    const std::uint32_t result = 0x20180000;
    call(kScreenCall, 0, result);
    // The result is the chosen slot, here 0, or -1 when the player went back.
    EXPECT_EQ(u32(result), back ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(u32(kSky), 0xFFFFFFFFu) << "the sky colour is put back, -1 too";
    EXPECT_EQ(args_of("engine_0042fc70").size(), 1u);
    EXPECT_EQ(args_of("font_load").size(), 4u);
    EXPECT_EQ(args_of("font_unload").size(), 4u);
    EXPECT_EQ(args_of("engine_00489670"), (std::vector<Words>{{kPad1}, {kPad2}, {kPad1}, {kPad2}}));
    const std::vector<Words> fades = back ? std::vector<Words>{} : std::vector<Words>{{236, 1}};
    EXPECT_EQ(args_of("engine_004c8f10"), fades);
    // Leaving by back takes one frame and no fade. Choosing a slot adds one more flip before the
    // fade.
    EXPECT_EQ(args_of("engine_004304b0").size(), back ? 1u : 2u) << "one frame, and the flip before the fade";
    EXPECT_EQ(args_of("mem_delete").size(), 1u) << "the copy of the career is freed";
    EXPECT_EQ(args_of("engine_0046f480").size(), 1u);
    ASSERT_FALSE(args_of("alloc").empty());
    EXPECT_EQ(args_of("alloc").front(), (Words{7620, 0, 1, 0})) << "the career copy";
  }
  // The confirm press was on the first slot: player 0 edits custom slot 0.
  EXPECT_EQ(u32(0x56C588), 0u);
}

// 2020 bytes is the screen object and 7620 the copy of the career. Without either one the run
// returns -1, the same answer as going back, before it runs a frame.
TEST_F(CreateSelect, AScreenOrCareerCopyThatCannotBeHadLeavesAtOnceWithMinusOne) {
  for (const std::uint32_t size : {2020u, 7620u}) {
    forget();
    refused_ = {size};
    EXPECT_EQ(call(kRun), 0xFFFFFFFFu) << size;
    EXPECT_EQ(args_of(kCardUpdate).size(), 0u);
    EXPECT_EQ(args_of("engine_004f5ff0").size(), 0u) << "no frame was run";
    EXPECT_TRUE(args_of("mem_copy").empty()) << "nothing is copied into a copy that is not there";
  }
}

TEST_F(CreateSelect, TheScreenHasTwoListsOfFiveEntriesItsCopyOfTheCareerAndItsPrompts) {
  build();
  EXPECT_EQ(word(0), 0x518828u);
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(next(), 0u);
  EXPECT_EQ(word(kBox), 0u);
  ASSERT_NE(word(kCopy), 0u);
  // The copy is taken during construction. It keeps the player's career while a card load replaces
  // the live one, so it has to match the live career at this point.
  EXPECT_EQ(a.get<std::uint8_t>(word(kCopy) + 100), 0x11) << "the copy holds the live career";
  EXPECT_EQ(name_in(word(kCopy), 2), "CARLOS");
  for (const std::uint32_t items : {kSlotItems, kCardItems}) {
    std::vector<std::int32_t> ids;
    // Scans all 96 places, so an item left beyond the first five would show up as an extra id. The
    // ids are -1 for the title, 0 to 2 for the slots and -3 for the back item.
    for (std::uint32_t i = 0; i < 96; ++i) {
      if (u32(kObject + items + 4 * i) != 0) ids.push_back(a.i32(u32(kObject + items + 4 * i) + 8));
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{-1, 0, 1, 2, -3}));
  }
  EXPECT_NE(word(kSlotList), word(kCardList));
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t line = word(kLines + 4 * i);
    ASSERT_NE(line, 0u);
    // The four message lines are 15 apart, at 80, 95, 110 and 125.
    EXPECT_EQ(a.i32(line + 12), static_cast<std::int32_t>(80 + 15 * i));
  }
  EXPECT_EQ(a.get<std::uint16_t>(word(2004) + 4), 128);
  EXPECT_EQ(a.get<std::uint16_t>(word(2008) + 4), 32);
  for (const std::uint32_t prompt : {2000u, 2004u, 2008u, 2012u, 2016u}) EXPECT_NE(word(prompt), 0u);
}

TEST_F(CreateSelect, SlotLabelsAreNumberedAndCutWhileCardLabelsAreNot) {
  const std::string long_name = "ABCDEFGHIJKLMNOP";  // all 16 bytes, no terminator in the field
  a.put_text(kRecords + 128 * 2, long_name);
  // Has to be written after the name, which fills its field to the last byte. A read that does not
  // stop after 16 bytes would then show the Z.
  a.put<std::uint8_t>(kRecords + 128 * 2 + 16, 'Z');  // the next field must not show
  build();
  frame();
  EXPECT_EQ(item_text(kSlotItems, 1), "SLOT 1 ANNA");
  EXPECT_EQ(item_text(kSlotItems, 2), "SLOT 2 (EMPTY)");
  // A long leading word and the entries' font drawn twice as large
  // make the third label wider than the list.
  text_word(0x52E740, "CUSTOM SKATER");
  auto& fonts = kits->screens_kit.font_tools;
  const std::uint32_t font = word(1948) + 4;
  for (const std::uint32_t scale : {font + 0x30, word(1948) + 336, word(1948) + 340}) put_u32(scale, 4096 * 2);
  frame();
  const std::string uncut = "CUSTOM SKATER 3 " + long_name;
  // The whole label has 16 + 16 = 32 characters. Its first 31 must already be wider than the 480
  // of the list, or the cut below would not be tested.
  ASSERT_GT(fonts.text_width_of(font, uncut.substr(0, 31)), 480) << "the fixture's label must be too wide";
  const std::string cut = item_text(kSlotItems, 3);
  EXPECT_LE(fonts.text_width_of(font, cut), 480) << cut;
  // The cut takes characters from the end, so the leading word stays whole.
  EXPECT_EQ(cut.substr(0, 14), "CUSTOM SKATER ");
  EXPECT_EQ(item_text(kSlotItems, 0), "CUSTOM SKATERS");
  EXPECT_EQ(item_text(kSlotItems, 4), "BACK");

  // State 3 shows the card list, whose labels are the bare names without a number.
  enter(3);
  frame();
  EXPECT_EQ(item_text(kCardItems, 1), "ANNA");
  EXPECT_EQ(item_text(kCardItems, 2), "<EMPTY>");
  EXPECT_EQ(item_text(kCardItems, 3), long_name) << "read within the 16-byte field, not cut";
}

// Each row: the state, the setup (highlights and presses), the card code, and
// the next state with the calls the move makes.
struct Move {
  const char* name;
  std::uint32_t from;
  std::int32_t slot;       // highlighted in the slot list
  std::int32_t card;       // highlighted in the card list
  std::string press;       // "confirm", "reset", "load", "back", "yes", "no", ""
  std::uint32_t code;      // the card screen's code
  std::uint32_t to;
  std::uint32_t sound;     // the last sound, 0 for none
  // How often the move is expected to set up a card load, set up a card save, copy a card slot and
  // commit the career copy.
  std::size_t loads, saves, copies, commits;
};

// The states are 0 slot list, 1 load-over question, 2 card load, 3 card list, 4 reset question, 5
// save question and 6 card save. Each row builds a new screen, puts it into its state by hand,
// makes one press or card code and checks one frame.
TEST_F(CreateSelect, EveryMoveOfTheStateTable) {
  const std::vector<Move> moves{
      {"reset on a used slot asks", 0, 0, 0, "reset", 0, 4, 145, 0, 0, 0, 0},
      {"reset on an empty slot is refused", 0, 1, 0, "reset", 0, 0, 146, 0, 0, 0, 0},
      {"reset on the back item is refused", 0, -3, 0, "reset", 0, 0, 146, 0, 0, 0, 0},
      {"load on a used slot asks", 0, 2, 0, "load", 0, 1, 145, 0, 0, 0, 0},
      {"load on an empty slot loads at once", 0, 1, 0, "load", 0, 2, 145, 1, 0, 0, 0},
      {"load on the back item is refused", 0, -3, 0, "load", 0, 0, 146, 0, 0, 0, 0},
      {"yes to the load-over question loads", 1, 2, 0, "yes", 0, 2, 0, 1, 0, 0, 0},
      {"no to the load-over question", 1, 2, 0, "no", 0, 0, 0, 0, 0, 0, 0},
      {"a card load that is running", 2, 0, 0, "", 0, 2, 0, 0, 0, 0, 0},
      {"a card load done lists the card", 2, 0, 0, "", 1, 3, 0, 0, 0, 0, 0},
      {"a card load given up", 2, 0, 0, "", 2, 0, 0, 0, 0, 0, 0},
      {"confirm on a used card slot merges it", 3, 1, 0, "confirm", 0, 5, 145, 0, 0, 1, 0},
      {"confirm on an empty card slot is refused", 3, 1, 2, "confirm", 0, 3, 146, 0, 0, 0, 0},
      {"confirm on the card's back item loads again", 3, 1, -3, "confirm", 0, 2, 145, 1, 0, 0, 1},
      {"back from the card list loads again", 3, 1, 0, "back", 0, 2, 147, 1, 0, 0, 1},
      {"yes to the reset question resets", 4, 0, 0, "yes", 0, 5, 0, 0, 0, 0, 0},
      {"no to the reset question", 4, 0, 0, "no", 0, 0, 0, 0, 0, 0, 0},
      {"yes to the save question saves", 5, 0, 0, "yes", 0, 6, 0, 0, 1, 0, 0},
      {"no to the save question", 5, 0, 0, "no", 0, 0, 0, 0, 0, 0, 0},
      {"a card save done", 6, 0, 0, "", 1, 0, 0, 0, 0, 0, 0},
      {"a card save given up asks again", 6, 0, 0, "", 2, 5, 0, 0, 0, 0, 0},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    // The slots are laid again for each row, because a merge or a card image of an earlier row
    // changes the live career.
    skater(0, "ANNA");
    empty(1);
    skater(2, "CARLOS");
    build();
    highlight(kSlotList, move.slot);
    if (move.from == 3) {
      // Done after build(), so the screen's copy still holds the player's career while the live
      // image is the card's, as it is after a real load.
      load_card_image();
      highlight(kCardList, move.card);
    }
    if (move.from == 1 || move.from == 4 || move.from == 5) {
      // The question as the move into the state opened it.
      kits->screens_kit.create_screens.confirm_construct(0x20180000, kObject + 840, text("?"), 256, 120);
      // The screen finds its question through this word, so the box has to be stored here before a
      // yes or no can reach it.
      put_u32(kObject + kBox, 0x20180000);
    }
    enter(move.from);
    card_code(move.code);
    // Drops the calls made while setting up, so the counts below belong to the move alone.
    forget();
    if (move.press == "confirm") press_confirm();
    if (move.press == "reset") press_reset();
    if (move.press == "load") press_load();
    if (move.press == "back") press_back();
    if (move.press == "yes") answer_yes();
    if (move.press == "no") answer_no();
    // 0 means the screen goes on. None of these moves leaves it.
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(next(), move.to);
    if (move.sound != 0) {
      ASSERT_FALSE(sounds().empty());
      EXPECT_EQ(sounds().back(), move.sound);
    }
    EXPECT_EQ(args_of(kSetupLoad).size(), move.loads);
    for (const auto& words : args_of(kSetupLoad)) EXPECT_EQ(words, (Words{1, 0, 1}));
    EXPECT_EQ(args_of(kSetupSave).size(), move.saves);
    for (const auto& words : args_of(kSetupSave)) EXPECT_EQ(words, (Words{18, 18, 1}));
    EXPECT_EQ(args_of(kCopySlot).size(), move.copies);
    EXPECT_EQ(args_of(kCommit).size(), move.commits);
    // Codes 1 and 2 say that the card screen is done or was given up, and the code is handed on
    // when it is closed. With code 0 it is still running and nothing is closed.
    if (move.code == 1 || move.code == 2) {
      EXPECT_EQ(args_of(kFinalize), (std::vector<Words>{{move.code}}));
    }
    // A state that asks has its question open; one that does not has none.
    EXPECT_EQ(word(kBox) != 0, move.to == 1 || move.to == 4 || move.to == 5) << "open-box word";
    // The state is entered by the update of this frame (chosen by the step)
    // or of the next (chosen by the update), which clears both pads once.
    card_code(0);
    method(kUpdateFrame, kObject);
    EXPECT_EQ(state(), move.to);
    // Two calls are one clearing of both pads. A move that stays in its state clears nothing.
    EXPECT_EQ(args_of("engine_00489670").size(), move.to != move.from ? 2u : 0u);
    method(kDelete, kObject, 1);
  }
}

// Both questions are opened on the used slot 0 and take its name. The load-over question sits at
// 140 instead of 120, and four message lines are drawn with it.
TEST_F(CreateSelect, QuestionsNameTheSlotAndTheLoadOverQuestionSitsLower) {
  build();
  highlight(kSlotList, 0);
  press_reset();
  frame();
  EXPECT_EQ(question(), "RESET ANNA?");
  EXPECT_EQ(question_y(), 120);
  answer_no();
  frame();
  ASSERT_EQ(next(), 0u);
  // The no was handled by the update, which only chose state 0. This frame enters it, and a load
  // press made before that would be wiped with the pads.
  frame();
  press_load();
  frame();
  EXPECT_EQ(question(), "LOAD OVER ANNA?");
  EXPECT_EQ(question_y(), 140);
  // The fourth line gets its text when it is drawn, so it can be read only after this call.
  method(kDraw, kObject, 0, 0);
  EXPECT_EQ(text_at(u32(word(kLines + 12) + 40)), "REPLACE ANNA") << "the fourth line names the slot";
}

TEST_F(CreateSelect, AQuestionTooLongForTheScratchLineIsCutToItsLastByte) {
  // The format gives 250 + 8 = 258 characters for CARLOS. The scratch line holds 256 bytes, so 255
  // characters and the terminator remain, and the last three characters, OS?, are lost.
  std::string format(250, 'R');
  format += " %s?";
  text_word(0x52E728, format);
  build();
  highlight(kSlotList, 2);
  press_reset();
  frame();
  const std::string line = a.memory.cstring(0x7FF00400, 256);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.substr(250), " CARL") << "the name is cut with the rest";
  EXPECT_NE(word(kBox), 0u);
}

// The card's slot goes into the copy of the player's career, and the copy then replaces the live
// image. Copying the other way would bring in the rest of the card's career, which the 0x11 byte
// and the name ANNA rule out.
TEST_F(CreateSelect, ACardSlotIsMergedIntoTheCareerCopyWhichBecomesLiveAndIsKeptWhenNotSaved) {
  build();
  highlight(kSlotList, 2);
  enter(3);
  load_card_image();
  highlight(kCardList, 1);
  press_confirm();
  frame();
  // The arguments are the screen, the slot on the card and the slot it goes to, here card slot 1
  // into slot 2.
  EXPECT_EQ(args_of(kCopySlot), (std::vector<Words>{{kObject, 1, 2}}));
  EXPECT_EQ(name_in(kCareerImage, 2), "ERNST") << "the card's skater is in the chosen slot";
  EXPECT_EQ(name_in(kCareerImage, 0), "ANNA") << "the rest of the career is the player's own";
  EXPECT_EQ(a.get<std::uint8_t>(kCareerImage + 100), 0x11);
  EXPECT_EQ(question(), "SAVE ERNST NOW?");
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x527CD4}}));
  // No only skips the save. Both the live career and the copy keep the merged skater, so a later
  // load or merge starts from it.
  answer_no();
  frame();
  EXPECT_EQ(next(), 0u);
  EXPECT_TRUE(args_of(kSetupSave).empty());
  EXPECT_EQ(name_in(kCareerImage, 2), "ERNST") << "no to the save keeps the change, unsaved";
  EXPECT_EQ(name_in(word(kCopy), 2), "ERNST");
}

// One step of the card list handles confirm first and back after it. The merge is done and its
// question opened, then back commits the copy and starts another load, so the state ends at 2 and
// not at 5.
TEST_F(CreateSelect, ConfirmAndBackInOneCardListStepMergeThenLoadAgainKeepingTheQuestion) {
  build();
  highlight(kSlotList, 2);
  enter(3);
  load_card_image();
  highlight(kCardList, 0);
  press_confirm();
  press_back();
  frame();
  EXPECT_EQ(args_of(kCopySlot).size(), 1u);
  EXPECT_EQ(args_of(kCommit), (std::vector<Words>{{kObject}}));
  EXPECT_EQ(args_of(kSetupLoad).size(), 1u);
  EXPECT_EQ(state(), 2u);
  EXPECT_NE(word(kBox), 0u) << "the opened question stays in the open-box word";
  EXPECT_EQ(name_in(kCareerImage, 2), "DORA");
}

TEST_F(CreateSelect, ADamagedCardSlotIsRefusedLikeAnEmptyOneAndNeverMerged) {
  build();
  highlight(kSlotList, 2);
  enter(3);
  load_card_image();
  // Lays a slot that has a name but counts as damaged, so the refusal cannot be explained by an
  // empty slot.
  skater(1, "BROKEN", true);
  highlight(kCardList, 1);
  press_confirm();
  ::testing::internal::CaptureStderr();
  frame();
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The message counts slots from 1, so slot 1 is reported as skater 2.
  EXPECT_NE(log.find("custom skater 2 of the loaded career save is damaged"), std::string::npos) << log;
  EXPECT_EQ(sounds().back(), 146u);
  EXPECT_TRUE(args_of(kCopySlot).empty());
  EXPECT_EQ(state(), 3u);
  EXPECT_EQ(word(kBox), 0u);
}

TEST_F(CreateSelect, ACardLoadGivenUpLeavesTheLiveCareerAsItWas) {
  build();
  highlight(kSlotList, 1);
  press_load();
  // Leaves the card screen running. The next frame then enters the load state without finishing
  // it.
  card_code(0);
  frame();
  ASSERT_EQ(state(), 2u);
  frame();
  EXPECT_TRUE(args_of(kFinalize).empty()) << "the screen waits on a running card screen";
  // Code 2 means the load was given up. The step chooses the slot list and the update of the same
  // frame enters it, so state() is already 0 after one frame.
  card_code(2);
  frame();
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(args_of(kFinalize), (std::vector<Words>{{2}}));
  EXPECT_EQ(name_in(kCareerImage, 2), "CARLOS");
  EXPECT_EQ(a.get<std::uint8_t>(kCareerImage + 100), 0x11);
}

// A given-up save goes back to the save question instead of dropping the change. This question has
// no name in it, unlike the one after a merge.
TEST_F(CreateSelect, ASaveGivenUpAsksAgainAndNoThenReturnsToTheSlotList) {
  build();
  enter(6);
  card_code(2);
  frame();
  EXPECT_EQ(state(), 5u);
  EXPECT_EQ(question(), "SAVE NOW?");
  EXPECT_EQ(question_y(), 120);
  card_code(0);
  answer_no();
  frame();
  EXPECT_EQ(next(), 0u);
  EXPECT_EQ(word(kBox), 0u);
}

TEST_F(CreateSelect, AResetGivesTheSlotTheDefaultSkaterCharacterZeroAndARefreshedCopy) {
  // A recognisable value in this word. The reset passes it on as the second argument when it
  // initialises the record, which is checked below.
  put_u32(0x561CB4, 0x20170000);
  build();
  highlight(kSlotList, 2);
  press_reset();
  frame();
  answer_yes();
  forget();
  // The record initialisation is only recorded here, so the test makes the change to the live
  // career itself. The byte reaches the copy only if the copy is refreshed after the yes.
  a.put<std::uint8_t>(kCareerImage + 100, 0x33);  // as the reset changed the live career
  frame();
  const auto inits = args_of(kInitRecord);
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].at(0), 2u);
  EXPECT_EQ(inits[0].at(1), 0x20170000u);
  EXPECT_EQ(args_of("engine_004bb4f0").size(), 1u) << "a trick manager is made for the reset";
  EXPECT_EQ(u32(0x56C584), 0u) << "player 0 plays character 0";
  EXPECT_EQ(a.get<std::uint8_t>(word(kCopy) + 100), 0x33) << "the copy equals the live career";
  EXPECT_EQ(next(), 5u);
  EXPECT_EQ(question(), "SAVE NOW?");
}

// Several presses in one step are handled in a fixed order, and the first that applies ends the
// step. With reset and back pressed together, the reset question opens and the screen is not left.
TEST_F(CreateSelect, OneSlotListPressAStepInTheOrderConfirmResetLoadBack) {
  build();
  highlight(kSlotList, 0);
  press_reset();
  press_back();
  EXPECT_EQ(frame(), 0u);
  EXPECT_EQ(byte(trigger(kPad1, 1)), 0) << "the reset press is taken";
  EXPECT_EQ(next(), 4u);
  method(kDelete, kObject, 0);

  build();
  highlight(kSlotList, 1);
  press_confirm();
  press_back();
  // The update returns 1 when a slot was chosen and 2 when the player leaves, while 0 goes on. The
  // back press stays pending after the first call, and the second call returns 2 for it.
  EXPECT_EQ(method(kUpdate, kObject), 1u) << "an empty slot is chosen too";
  EXPECT_EQ(u32(0x56C588), 1u);
  EXPECT_EQ(byte(trigger(kPad1, 0)), 1) << "the back press is left";
  EXPECT_EQ(method(kUpdate, kObject), 2u);
  highlight(kSlotList, -3);
  press_confirm();
  EXPECT_EQ(method(kUpdate, kObject), 2u) << "confirm on the back item leaves";
}

TEST_F(CreateSelect, TheMoveSoundPlaysInEveryState) {
  build();
  for (std::uint32_t s = 0; s <= 6; ++s) {
    forget();
    enter(s);
    press(trigger(kPad1, 11));
    method(kUpdate, kObject);
    ASSERT_FALSE(sounds().empty()) << s;
    EXPECT_EQ(sounds().front(), 144u) << s;
    // Released by hand, so the press of one state is not still there when the next state is tried.
    a.put<std::uint8_t>(trigger(kPad1, 11), 0);
  }
}

TEST_F(CreateSelect, EachStateDrawsItsOwnPartsOverTheBackground) {
  build();
  // The side prompts are hidden only where the window is drawn without them;
  // in the card states the window is not drawn at all.
  struct Shown {
    std::uint32_t state;
    bool card_screen, side_prompts, lines;
  };
  for (const Shown& shown : std::vector<Shown>{{0, false, true, false},
                                               {1, false, false, true},
                                               {2, true, true, false},
                                               {3, false, false, false},
                                               {4, false, false, false},
                                               {5, false, false, false},
                                               {6, true, true, false}}) {
    SCOPED_TRACE(shown.state);
    enter(shown.state);
    forget();
    method(kDraw, kObject, 0, 0);
    EXPECT_EQ(args_of(kCardDraw).size(), shown.card_screen ? 1u : 0u);
    EXPECT_EQ(args_of("engine_004d7990").size(), 1u) << "the background";
    // Word 20 of a part is its hidden mark: 0 draws it and 1 does not. The prompt at 2000 stays
    // visible in all seven states.
    for (const std::uint32_t prompt : {2004u, 2008u}) EXPECT_EQ(u32(word(prompt) + 20), shown.side_prompts ? 0u : 1u);
    EXPECT_EQ(u32(word(2000) + 20), 0u);
    EXPECT_EQ(u32(word(kLines) + 20), shown.lines ? 0u : 1u);
  }
  // State 7 is past the last one. Draw, the frame update and the step each report it with the same
  // message, and the step still returns 0.
  enter(7);
  forget();
  method(kDraw, kObject, 0, 0);
  method(kUpdateFrame, kObject);
  EXPECT_EQ(method(kUpdate, kObject), 0u);
  EXPECT_EQ(assertions(), (Words{0x527C8C, 0x527C8C, 0x527C8C}));
}

TEST_F(CreateSelect, AnIdOutsideTheThreeSlotsReadsNoRecordBesideThem) {
  // Skaters laid where slots -1 and -3 would lie, so that an id outside
  // 0..2 taken as a slot would find one.
  skater(0xFFFFFFFFu, "GHOST");
  skater(0xFFFFFFFDu, "GHOST");
  build();
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "load");
    // The back item's id -3 is the same as slot 0xFFFFFFFD when taken unsigned, so one of the two
    // ghosts would be found if the id were not checked.
    highlight(kSlotList, -3);
    forget();
    reset ? press_reset() : press_load();
    frame();
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().back(), 146u) << "refused";
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(word(kBox), 0u);
    EXPECT_TRUE(args_of(kSetupLoad).empty());
  }
  enter(1);
  // The state was entered by hand with the back item still highlighted. The line keeps its fixed
  // words and gets an empty name.
  method(kDraw, kObject, 0, 0);
  EXPECT_EQ(text_at(u32(word(kLines + 12) + 40)), "REPLACE ") << "the load-over line names no slot";

  // A card slot merged while the slot list has the back item (-3) is saved
  // under no name.
  enter(3);
  load_card_image();
  highlight(kCardList, 1);
  forget();
  press_confirm();
  frame();
  // The highlighted id is passed on as it is, so the target reads 0xFFFFFFFD. The question then
  // has nothing to put between its two spaces.
  EXPECT_EQ(args_of(kCopySlot), (std::vector<Words>{{kObject, 1, 0xFFFFFFFDu}}));
  EXPECT_EQ(question(), "SAVE  NOW?");
  method(kDelete, kObject, 0);

  // In the card list the title's id (-1, also the answer when nothing is
  // highlighted) is no slot.
  build();
  enter(3);
  highlight(kCardList, -1);
  forget();
  press_confirm();
  ::testing::internal::CaptureStderr();
  frame();
  // An empty log shows that the title's id was turned down before it was looked up as a slot,
  // since a damaged slot would have been reported here.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(sounds().empty());
  EXPECT_EQ(sounds().back(), 146u);
  EXPECT_TRUE(args_of(kCopySlot).empty());
  EXPECT_EQ(word(kBox), 0u);
  method(kDelete, kObject, 0);
}

TEST_F(CreateSelect, PartsThatCannotBeHadAreNeverWrittenThrough) {
  struct Case {
    const char* what;
    std::uint32_t refused;  // the size of the blocks refused, 0 for the prompts
  };
  for (const Case& c : {Case{"the message lines", 48}, Case{"the item styles", 380}, Case{"the titles", 88},
                        Case{"the prompts", 0}, Case{"the career copy", 7620}}) {
    SCOPED_TRACE(c.what);
    // A size of 0 refuses no block. The prompts are withheld by the hook below instead, which
    // answers 0 for their construction.
    refused_ = {c.refused};
    on_call = [this, no_prompts = c.refused == 0](const SeenCall& call, int) {
      if (call.name == "mem_copy") a.memory.copy(call.args.at(0), call.args.at(1), call.args.at(2));
      if (no_prompts && call.name == "prompt_window_construct") a.host.answers[call.name] = 0;
    };
    guard_low();
    build();
    highlight(kSlotList, 0);
    // Draws and updates every state, so each use of the missing part is reached. The reset press
    // after the loop also opens a question on a screen that lacks the part.
    for (std::uint32_t s = 0; s <= 6; ++s) {
      enter(s);
      method(kDraw, kObject, 0, 0);
      method(kUpdateFrame, kObject);
    }
    enter(0);
    press_reset();
    frame();
    method(kDelete, kObject, 0);
    EXPECT_TRUE(low_untouched());
  }
}

TEST_F(CreateSelect, AQuestionThatCannotBeHadCountsAsNo) {
  build();
  highlight(kSlotList, 0);
  // 1064 bytes is the size of the question box. It is refused only after build(), so the screen
  // itself is complete.
  refuse(1064);
  press_reset();
  frame();  // the step opens the question, the update enters its state and polls it
  EXPECT_EQ(word(kBox), 0u);
  EXPECT_EQ(next(), 0u) << "taken as a no";
  EXPECT_EQ(assertions(), (Words{0x527CA4}));
}

TEST_F(CreateSelect, DestroyFreesTheCopyTheListsTheirEntriesAndTheOpenQuestion) {
  build();
  highlight(kSlotList, 0);
  press_reset();
  frame();
  // Read before the delete, because the test needs the addresses after the object has been torn
  // down.
  const std::uint32_t copy = word(kCopy);
  // The parts in the order the destroy releases them: the two lists, the
  // three style blocks and two arrows, then each slot-list item beside its
  // card-list twin, then the open question.
  std::vector<std::uint32_t> parts{word(kSlotList), word(kCardList)};
  for (const std::uint32_t offset : {1948u, 1952u, 1956u, 1960u, 1964u}) parts.push_back(word(offset));
  for (std::uint32_t i = 0; i < 5; ++i) {
    parts.push_back(word(kSlotItems + 4 * i));
    parts.push_back(word(kCardItems + 4 * i));
  }
  parts.push_back(word(kBox));
  for (const std::uint32_t part : parts) ASSERT_NE(part, 0u);
  forget();
  EXPECT_EQ(method(kDelete, kObject, 1), kObject);
  // The career copy is the one block given back through mem_delete. The lists, items, styles and
  // question go through operator_delete, and the screen object itself comes last.
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{copy}}));
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kObject}));
  EXPECT_GE(args_of("operator_delete").size(), 10u) << "lists, entries, blocks and the question";
  // The object's first word changes from 0x518828, its own table, to that of its window part,
  // which shows that the window part was torn down after the screen's own parts.
  EXPECT_EQ(u32(kObject), 0x5184B4u) << "the window part is torn down last";
  expect_released_in_order(parts);
  const std::vector<std::uint32_t> fonts = destroyed_fonts();
  ASSERT_GE(fonts.size(), 3u);
  // The last three fonts lie 332 bytes apart in the object and are destroyed from the highest
  // offset to the lowest.
  EXPECT_EQ(std::vector<std::uint32_t>(fonts.end() - 3, fonts.end()),
            (Words{kObject + 840, kObject + 508, kObject + 176}));
}

TEST_F(CreateSelect, TheScreenViewReachesItsNamedWordsAndFaultsOutsideTheArena) {
  build();
  highlight(kSlotList, 0);
  press_reset();
  frame();
  // The view's names are the offsets in hexadecimal: 7b8 is the open question, 7b4 the next state,
  // and 494 and 618 are the two lists. Comparing them with word() checks both ways of reaching the
  // same memory.
  const runtime::guest::RuntimeCreateScreensSelectObjectView view(a.memory, kObject);
  EXPECT_NE(view.field_7b8(), 0u);
  EXPECT_EQ(view.field_7b8(), word(kBox));
  EXPECT_EQ(view.field_494(), word(kSlotList));
  EXPECT_EQ(view.field_618(), word(kCardList));
  view.set_field_7b4(3);
  EXPECT_EQ(next(), 3u);
  // Refuses exactly the two words 7b4 and 7b8. The write and the read below then each fault with
  // their own address and size.
  a.refuse(kObject + 0x7B4, kObject + 0x7BC);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { view.set_field_7b4(0); }),
            "retail memory write of 4 bytes at 0x201007b4 is outside every region");
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { (void)view.field_7b8(); }),
            "retail memory read of 4 bytes at 0x201007b8 is outside every region");
}

}  // namespace
}  // namespace plankrun::testing
