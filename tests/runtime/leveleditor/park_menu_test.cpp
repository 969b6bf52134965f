// The park menu by retail address: its labels, construction over both
// sources, one frame per step, the delete question, drawing, the load of a
// built-in park by name and destruction, with the menu wrappers, resources
// and park files answered through the engine hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/guest/level_editor_global_menu_view.h"
#include "tests/runtime/leveleditor/park_menu_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using MenuView = runtime::guest::RuntimeLevelEditorGlobalMenuObjectView;

// The record's views: `view()` names its fields by offset (`field_58` is byte 88, `field_64` byte
// 100, `field_6c` byte 108), while `row` follows one of the fifty text pointers that start at byte
// 124. Both read through `record`, so they show the menu built last.
class ParkMenu : public ParkMenuArena {
 protected:
  MenuView view() { return MenuView(a.memory, record); }
  std::string row(std::uint32_t i) const { return text_at(u32(record + 124 + 4 * i)); }
};

// The two numbers after each name are the same for a routine throughout the suite; the last is its
// count of argument words, five for construction, which is why the arena gives that one a runner
// of its own.
TEST(ParkMenuNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x4329D0, "ParkMenu_Construct", 0, 5},
                      {0x433160, "CDParks_LoadLabels", 0, 1},
                      {0x432B60, "ParkMenu_Delete", 0, 2},
                      {0x432B80, "ParkMenu_Destroy", 0, 1},
                      {0x432C10, "ParkMenu_Update", 0, 1},
                      {0x432C60, "CustomPark_ProcessState", 0, 1},
                      {0x433090, "ParkMenu_SetMode", 0, 2},
                      {0x432F60, "ParkMenu_LoadByName", 0, 2}});
}

// Each case gets a fresh record, so a row left over from the case before cannot pass for a label.
TEST_F(ParkMenu, LabelsRunFromEachDollarToItsCarriageReturnAndStopAtTheResourcesEnd) {
  struct Case {
    std::string resource;
    std::vector<std::string> shown;  // the labels of the first rows; the others show the empty text
  };
  const std::vector<Case> cases = {
      {"skipped\r\n$Alpha\r\n$\r\n$Gamma Bowl\r$Delta\r\n", {"Alpha", "", "Gamma Bowl", "Delta"}},
      {"$One\n still one\r\n", {"One\n still one"}},  // only a carriage return ends a label
      {"$Open to the end", {}},
      {"$Kept\r\n$cut", {"Kept"}},
      {"no markers at all\r\n", {}},
  };
  for (const Case& c : cases) {
    resources["parks.txt"] = c.resource;
    record = block(324);
    forget_calls();
    call(kLoadLabels, record);
    const std::uint32_t labels = u32(record + 120);
    // One allocation of exactly the resource's size, with no byte added for a terminator.
    EXPECT_EQ(args_of("alloc"), (Calls{{static_cast<std::uint32_t>(c.resource.size()), 0, 1, 0}}));
    for (std::uint32_t i = 0; i < 50; ++i) {
      const std::uint32_t at = u32(record + 124 + 4 * i);
      if (i < c.shown.size()) {
        EXPECT_EQ(text_at(at), c.shown[i]) << c.resource << " row " << i;
        // A label starts after its dollar, so its address is past the block's first byte even when
        // the dollar is the first character.
        EXPECT_TRUE(at > labels && at < labels + c.resource.size());
      } else {
        // Rows past the last finished label all share one fixed text address. A label cut off by
        // the end of the resource counts as missing too: "$Kept\r\n$cut" fills row 0 only.
        EXPECT_EQ(at, kMissingLabel) << c.resource << " row " << i;
      }
    }
  }

  // The 51st label is not read; every carriage return before it became a NUL.
  resources["parks.txt"] = labels(51);
  record = block(324);
  call(kLoadLabels, record);
  EXPECT_EQ(row(0), "Park 0");
  EXPECT_EQ(row(49), "Park 49");
  const std::string& last = resources["parks.txt"];
  // The resource ends in CR LF, so size minus 2 is the carriage return of the 51st label. It is
  // still 13 because reading stopped once fifty rows were filled.
  EXPECT_EQ(a.get<std::uint8_t>(u32(record + 120) + static_cast<std::uint32_t>(last.size()) - 2), 13);

  // No labels resource: nothing is allocated or read.
  resources.erase("parks.txt");
  record = block(324);
  forget_calls();
  // Host calls such as `alloc` and hooked engine calls are recorded apart, so both records are
  // emptied before the absences below are checked.
  hooked.clear();
  call(kLoadLabels, record);
  EXPECT_TRUE(args_of("alloc").empty());
  EXPECT_TRUE(hooked_words(kLoadResource).empty());
  EXPECT_EQ(u32(record + 120), 0u);
  // The rows are filled with the missing text even when there is no resource, so the list never
  // meets a null row.
  EXPECT_EQ(u32(record + 124 + 4 * 49), kMissingLabel);
}

TEST_F(ParkMenu, ConstructionBuildsTheListOfEitherSource) {
  // A pad number wider than a byte tells the two places it is kept apart: the record holds the
  // whole 0x102, the list widget only its low byte, 2.
  built_in_menu(0x102);
  EXPECT_EQ(u32(record), kMenuClass);
  EXPECT_EQ(u32(record + 92), 0u);
  EXPECT_EQ(u32(record + 104), 0x102u);
  EXPECT_EQ(view().field_6c(), buffer);
  EXPECT_EQ(row(7), "Park 7");
  // A built-in row's id is its own index, so the widget's choice can serve directly as park number
  // and label row.
  for (std::uint32_t i = 0; i < 50; ++i) ASSERT_EQ(u32(kRowIds + 4 * i), i);
  EXPECT_EQ(args_of("operator_new"), (Calls{{656}}));
  EXPECT_EQ(list().built, (Words{record + 124, kRowIds, 50, 0x5287A4, 1}));
  EXPECT_EQ(a.get<std::uint8_t>(u32(record + 116) + 12), 2);  // the pad number's low byte
  EXPECT_EQ(a.get<std::uint8_t>(u32(record + 116) + 13), 1);

  park_files_menu({"mypark"});
  // Byte 92 tells the sources apart, 0 for built-in parks and 4 for park files; byte 88 is the
  // step, which starts at 0.
  EXPECT_EQ(u32(record + 92), 4u);
  EXPECT_EQ(u32(record + 88), 0u);
  // For park files the list loader fills both the row texts in the record and the shared id table,
  // so it is handed the two together.
  EXPECT_EQ(hooked_words(kParkListLoad), (Calls{{record, kRowIds, 50}}));
  EXPECT_EQ(list().built, (Words{record + 124, kRowIds, 50, 0x5287A4, 1}));
  EXPECT_EQ(a.get<std::uint8_t>(u32(record + 116) + 13), 0);  // left as built
  EXPECT_EQ(row(0), "mypark");
}

TEST_F(ParkMenu, ABuiltInParkIsLoadedIntoTheBufferUnderItsLabel) {
  // Exactly 7680 bytes, the largest park accepted; the next test uses 7681 to show the other side
  // of the limit.
  resources["park7.prk"] = std::string(7680, 'k');
  built_in_menu();
  // While the list is unfinished a frame steps it once and answers 0, which means the menu stays
  // open.
  EXPECT_EQ(call(kProcess, record), 0u);
  EXPECT_EQ(list().steps, 1);
  choose(list(), 7);
  hooked.clear();
  forget_calls();
  EXPECT_EQ(call(kProcess, record), 1u);
  EXPECT_EQ(view().field_64(), 1u);
  EXPECT_EQ(text_at(kScratchName), "park7.prk");
  // The name is formatted into a scratch text first, and that same address is passed on to the
  // open and to the custom level call.
  EXPECT_EQ(hooked_words(kOpenResource), (Calls{{kScratchName}}));
  EXPECT_EQ(logs(), (Words{0x5287CC, 0x5287C0}));
  EXPECT_EQ(hooked_words(kLoadResource), (Calls{{buffer}}));
  EXPECT_EQ(a.get<std::uint8_t>(buffer + 7679), 'k');
  // The buffer block is 8192 bytes and only the park's own bytes are written, so the byte after
  // them is still 0.
  EXPECT_EQ(a.get<std::uint8_t>(buffer + 7680), 0);
  EXPECT_EQ(hooked_words(kSetCustomLevel), (Calls{{0, kScratchName}}));
  EXPECT_EQ(park_name(), "Park 7");
  EXPECT_EQ(list().steps, 2);
}

TEST_F(ParkMenu, ABuiltInMenuEndsWithTwoWhenNothingCanBeTaken) {
  resources["park3.prk"] = std::string(7681, 'x');
  // The ids are the first one past rows 0 to 49, the id of the no-files row, and a back-out. Id 3
  // is a valid row whose resource is one byte too large.
  for (const std::uint32_t id : {50u, 1000u, kMinusOne, 3u}) {  // 3: larger than a park buffer
    built_in_menu();
    put_text(runtime::leveleditor::layout::kParkNameText, "unchanged");
    choose(list(), id);
    hooked.clear();
    EXPECT_EQ(call(kProcess, record), 2u) << id;
    // The size answered by the open is checked before any byte is read, so a refusal leaves
    // buffer, name and custom level as they were.
    EXPECT_TRUE(hooked_words(kLoadResource).empty());
    EXPECT_TRUE(hooked_words(kSetCustomLevel).empty());
    EXPECT_EQ(a.get<std::uint8_t>(buffer), 0);
    EXPECT_EQ(park_name(), "unchanged");
    EXPECT_EQ(list().steps, 1);
  }
}

TEST_F(ParkMenu, AParkFileIsReadIntoTheCellGridAndCopiedWhole) {
  park_files_menu({"first", "second"});
  put_text(runtime::leveleditor::layout::kParkNameText, "before");
  hook_work[kLoadCustomLevel] = [this](const Words& w) {
    // Each word holds a different value, so a copy that is shifted or repeats a part would not
    // compare equal.
    for (std::uint32_t i = 0; i < 7680; i += 4) put_u32(w.at(3) + i, 0x0BADF00D + i);
    return 1u;
  };
  a.put<std::uint8_t>(buffer + 7680, 0x5A);  // the byte past the park buffer
  choose(list(), 1);
  EXPECT_EQ(call(kProcess, record), 1u);
  const std::uint32_t name = u32(record + 124 + 4);
  // The file is read into the cell grid and not into the menu's buffer; the 7680 bytes are copied
  // over afterwards.
  EXPECT_EQ(hooked_words(kLoadCustomLevel), (Calls{{name, 1, 0, cells}}));
  EXPECT_EQ(a.memory.bytes(buffer, 7680), a.memory.bytes(cells, 7680));
  EXPECT_EQ(a.get<std::uint8_t>(buffer + 7680), 0x5A);
  EXPECT_EQ(park_name(), "second");
  EXPECT_EQ(hooked_words(kSetCustomLevel), (Calls{{1, name}}));

  // Over the cell grid itself the park stays as read.
  park_files_menu({"first"}, true);
  choose(list(), 0);
  EXPECT_EQ(call(kProcess, record), 1u);
  EXPECT_EQ(u32(cells + 4), 0x0BADF00Du + 4);
}

TEST_F(ParkMenu, AParkFileThatCannotBeReadOrTheNoFilesRowLoadsNothing) {
  park_files_menu({});
  // With no names the list loader gives row 0 the id 1000, which lies outside the rows, so
  // choosing it ends the menu before a file is tried.
  choose(list(), 1000);
  EXPECT_EQ(call(kProcess, record), 2u);
  EXPECT_TRUE(hooked_words(kLoadCustomLevel).empty());

  park_files_menu({"gone"});
  put_text(runtime::leveleditor::layout::kParkNameText, "before");
  // The grid is marked so that a copy made in spite of the failed read would show up in the
  // buffer, which must stay 0.
  put_u32(cells, 0x11111111);
  // The whole word is not zero; only its low byte is the answer, so testing all 32 bits would take
  // this failure for a success.
  hook_answers[kLoadCustomLevel] = {0x4F6100};  // the file could not be opened: 0 in the low byte
  choose(list(), 0);
  EXPECT_EQ(call(kProcess, record), 2u);
  EXPECT_EQ(hooked_words(kLoadCustomLevel).size(), 1u);
  EXPECT_EQ(u32(buffer), 0u);
  EXPECT_EQ(park_name(), "before");
  EXPECT_TRUE(hooked_words(kSetCustomLevel).empty());
}

TEST_F(ParkMenu, ADeleteAsksItsQuestionAndADeclineReturnsToTheList) {
  put_u32(0x52E404, text("Really?"));
  put_u32(0x52E410, text("Yes"));
  put_u32(0x52E414, text("No"));
  park_files_menu({"alpha", "beta", "gamma"});
  // Mode 1 makes the next pick ask about a delete; the question widget is not built until there is
  // a row to name.
  call(kSetMode, record, 1);
  EXPECT_EQ(u32(record + 4), 0u);  // no question before a pick
  EXPECT_EQ(call(kProcess, record), 0u);

  choose(list(), 2);
  const int list_steps = list().steps;
  // The pick moves the menu to step 2 and builds the question in the same frame, but the
  // question's own first step comes a frame later.
  EXPECT_EQ(call(kProcess, record), 0u);  // the result stays as it was
  EXPECT_EQ(u32(record + 88), 2u);
  EXPECT_EQ(text_at(record + 24), "gamma?");
  // The question is a menu of four rows whose text pointers lie at bytes 8 to 20: the question,
  // the park's name, yes and no. The name row points into the record itself, at byte 24.
  EXPECT_EQ(confirm().built, (Words{record + 8, 0x528714, 4, 0x5287A4, 0}));
  EXPECT_EQ(text_at(u32(record + 8)), "Really?");
  EXPECT_EQ(u32(record + 12), record + 24);
  EXPECT_EQ(text_at(u32(record + 16)), "Yes");
  EXPECT_EQ(text_at(u32(record + 20)), "No");
  EXPECT_EQ(list().steps, list_steps + 1);

  EXPECT_EQ(call(kProcess, record), 0u);
  EXPECT_EQ(confirm().steps, 1);
  choose(confirm(), 0);  // declined
  // A result of 7 is planted so that the 0 below must come from the decline and not from a word
  // that was already 0.
  view().set_field_64(7);
  EXPECT_EQ(call(kProcess, record), 0u);
  // A decline goes to step 0, where a pick loads a park; that is why step 1 is set by hand below
  // before the list is picked again.
  EXPECT_EQ(u32(record + 88), 0u);
  EXPECT_EQ(confirm().steps, 2);
  EXPECT_TRUE(hooked_words(kDeleteCustomLevel).empty());

  // Picked again in step 1: the question names the new pick, the old question goes.
  const std::uint32_t old_question = u32(record + 4);
  view().set_field_58(1);
  choose(list(), 0);
  call(kProcess, record);
  EXPECT_EQ(text_at(record + 24), "alpha?");
  // `confirm()` follows the record's pointer, so the old question is found by its saved address;
  // it was deleted once when the new one took its place.
  EXPECT_EQ(widgets.at(old_question).deletes, 1);
  choose(confirm(), 1);
  EXPECT_EQ(call(kProcess, record), 1u);
  EXPECT_EQ(hooked_words(kDeleteCustomLevel), (Calls{{u32(record + 124), 0}}));
}

TEST_F(ParkMenu, AConfirmedDeleteOfAChoiceOutsideTheRowsDeletesNothingAndEndsWithTwo) {
  for (const std::uint32_t id : {50u, kMinusOne}) {
    hooked.clear();
    park_files_menu({"alpha"});
    choose(list(), 0);
    call(kSetMode, record, 2);
    choose(confirm(), 1);
    // The row to delete is read from the list again when the answer comes, so the range check has
    // to be made then; the question was built for row 0, yet row 0 must not be deleted.
    choose(list(), id);  // the list's choice moved past its rows before the answer
    EXPECT_EQ(call(kProcess, record), 2u) << id;
    EXPECT_TRUE(hooked_words(kDeleteCustomLevel).empty()) << id;
  }
}

TEST_F(ParkMenu, TheQuestionKeepsToItsSixtyFourBytes) {
  park_files_menu({std::string(100, 'n')});
  view().set_field_64(0);
  choose(list(), 0);
  call(kSetMode, record, 2);
  // The text with its question mark would need 102 bytes with the NUL. It is cut to 63 characters
  // and a NUL, which fills bytes 24 to 87 exactly.
  EXPECT_EQ(text_at(record + 24), std::string(63, 'n'));
  // The step at byte 88 directly follows the question text, so one byte too many would change it,
  // and the source at 92 comes next.
  EXPECT_EQ(u32(record + 88), 2u);
  EXPECT_EQ(u32(record + 92), 4u);
}

TEST_F(ParkMenu, DrawingFollowsTheSourceAndTheStep) {
  built_in_menu();
  const std::uint32_t list_inner = list().inner;
  EXPECT_EQ(call(kUpdate, record), list_inner ^ 0xD0D0u);
  park_files_menu({"a"});
  EXPECT_EQ(call(kUpdate, record), list().inner ^ 0xD0D0u);
  choose(list(), 0);
  call(kSetMode, record, 2);
  EXPECT_EQ(call(kUpdate, record), confirm().inner ^ 0xD0D0u);
  hooked.clear();
  // Step 3 belongs to neither widget: nothing is called and the answer is 0.
  view().set_field_58(3);
  EXPECT_EQ(call(kUpdate, record), 0u);
  EXPECT_TRUE(hooked.empty());
}

TEST_F(ParkMenu, MissingWidgetsAreSkippedAndTheMenuEndsWithTwo) {
  // List and question are both 656 bytes, so refusing that size stops whichever is made next.
  // Refusing it after the list exists leaves only the question missing.
  refuse_new = {656};
  built_in_menu();
  EXPECT_EQ(u32(record + 116), 0u);
  EXPECT_EQ(call(kProcess, record), 2u);
  EXPECT_EQ(call(kUpdate, record), 0u);
  refuse_new.clear();
  park_files_menu({"a"});
  choose(list(), 0);
  refuse_new = {656};
  call(kSetMode, record, 2);
  EXPECT_EQ(u32(record + 4), 0u);
  EXPECT_EQ(call(kProcess, record), 2u);
  EXPECT_TRUE(hooked_words(kDeleteCustomLevel).empty());
  EXPECT_EQ(call(kUpdate, record), 0u);
  // Deletion has to pass over the missing question and still delete the list.
  call(kDeleteMenu, record, 1);
  EXPECT_EQ(list().deletes, 1);
}

TEST_F(ParkMenu, LoadingByNameTakesTheParkNumberOfTheName) {
  struct Case {
    std::string name;
    std::string park_name;
  };
  // The digits after "park" pick the label: none gives row 0, and blanks before them are skipped.
  // A number outside 0 to 49, or one too large for 32 bits, leaves the name alone, but the park is
  // loaded all the same.
  const std::vector<Case> cases = {{"park7.prk", "Park 7"},  {"park49.prk", "Park 49"},
                                   {"other.prk", "Park 0"},  {"park 12.prk", "Park 12"},
                                   {"park77.prk", "before"}, {"park-1.prk", "before"},
                                   {"park99999999999.prk", "before"}};
  for (const Case& c : cases) {
    resources[c.name] = "PARK";
    built_in_menu();
    put_text(runtime::leveleditor::layout::kParkNameText, "before");
    forget_calls();
    EXPECT_EQ(call(kLoadByName, record, text(c.name)), 1u);
    EXPECT_EQ(park_name(), c.park_name) << c.name;
    EXPECT_EQ(logs(), (Words{0x5287E8, 0x5287C0}));
    EXPECT_EQ(text_at(buffer), "PARK");
  }
  // 8000 bytes would fit the 8192-byte block but not a park, so the limit is the park's size and
  // not the block's.
  resources["park2.prk"] = std::string(8000, 'x');
  built_in_menu();
  put_text(runtime::leveleditor::layout::kParkNameText, "before");
  EXPECT_EQ(call(kLoadByName, record, text("park2.prk")), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(buffer), 0);
  EXPECT_EQ(park_name(), "before");
}

TEST_F(ParkMenu, DestructionFreesTheTextsAndBothWidgetsUnderItsOwnClass) {
  park_files_menu({"a"});
  choose(list(), 0);
  call(kSetMode, record, 2);
  // The addresses are noted first, since the checks below need them after the record has been
  // taken apart.
  const std::uint32_t texts = u32(record + 120), list_widget = u32(record + 116), question = u32(record + 4);
  std::vector<std::uint32_t> classes;
  hook_work[kWidgetDelete] = [&](const Words& w) {
    // The record's class word is noted at each widget's deletion. Both must still see the park
    // menu's class, because the base class is put in only after the widgets are gone.
    classes.push_back(u32(record));
    return ++widgets.at(w.at(0)).deletes, 0u;
  };
  EXPECT_EQ(call(kDeleteMenu, record, 0), record);
  EXPECT_EQ(freed, (Words{texts}));
  EXPECT_EQ(widgets.at(list_widget).deletes, 1);
  EXPECT_EQ(widgets.at(question).deletes, 1);
  EXPECT_EQ(classes, (Words{kMenuClass, kMenuClass}));
  EXPECT_EQ(u32(record), kBaseClass);
  EXPECT_TRUE(hooked_words(kClassDelete).empty());

  built_in_menu();
  // Flag 0 left the object's memory alone; 3 has bit 0 set, so the object also goes to the class
  // delete, and the call still answers its address.
  EXPECT_EQ(call(kDeleteMenu, record, 3), record);
  EXPECT_EQ(hooked_words(kClassDelete), (Calls{{record}}));

  // A menu without its text block gives the heap nothing to free.
  park_files_menu({"a"});
  put_u32(record + 120, 0);
  freed.clear();
  call(kDeleteMenu, record, 0);
  EXPECT_TRUE(freed.empty());
}

}  // namespace
}  // namespace plankrun::testing
