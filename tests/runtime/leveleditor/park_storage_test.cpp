// Park save and load in the editor: the menu states that save through the
// memory-card screen, load a park file or a built-in park through a park
// menu and delete a park file, with the card screen, park generation and
// the park menu answered through the engine hook (or the park menu's own
// natives), and the scripted form without a hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/park_menu_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;

// Engine routines by retail address. The tests answer them through `hook_work` or `hook_answers`
// and read their arguments back with `hooked_words`.
constexpr std::uint32_t kUiLayout = 0x436FD0, kSerialize = 0x43C480, kParse = 0x43C050, kSetupSave = 0x47A480,
                        kUpdateScreen = 0x47AC60, kFinalize = 0x47AE10, kCopyParkName = 0x47B850;
constexpr std::uint32_t kScores = 0x56A1FC, kSavedName = 0x7FF00EE0;
// Byte offsets in the editor object. Loaded size and theme are neighbours, so the parse is given
// the address of the first and writes both.
constexpr std::uint32_t kLoadedSize = 0x10, kLoadedTheme = 0x14, kPreviousState = 0x18C;

// Drives `park_storage_step` one frame at a time on a bare editor object `e`. The state word picks
// save, load or delete, and the menu and block words carry what is open from one frame to the
// next. Tests either fake the park menu with `hooked_menu` or leave the arena's natives to run it.
class ParkStorage : public ParkMenuArena {
 protected:
  ParkStorage() {
    e = block(476);
    panel = block(16);
    put_u32(e + L::kPanel, panel);
    put_u32(L::kParkSize, 3);
    put_u32(L::kParkTheme, 2);
    // A theme request of -1 means that none is pending; 0 is a real theme, so a zeroed block would
    // not do.
    put_u32(e + L::kThemeRequest, kMinusOne);
  }
  void frame() { editor().park_storage_step(e); }
  void set_state(std::uint32_t state) { put_u32(e + L::kMenuState, state); }
  std::uint32_t state() const { return u32(e + L::kMenuState); }
  std::uint32_t menu() const { return u32(e + L::kParkMenu); }
  std::uint32_t load_block() const { return u32(e + L::kParkLoadBlock); }

  // The park menu answered through the hook: built on its object, a class
  // table whose delete slot is counted, and its frames' results queued.
  void hooked_menu(std::vector<std::uint32_t> results) {
    const std::uint32_t table = block(4);
    put_u32(table, kMenuDelete);
    hook_work[kConstruct] = [this, table](const Words& w) {
      put_u32(w.at(0), table);
      return w.at(0);
    };
    // Natives take these calls unless they are removed here, and the queued answers would then go
    // unused.
    run_natives.erase(kProcess);
    run_natives.erase(kSetMode);
    hook_answers[kProcess] = std::move(results);
    hook_work[kMenuDelete] = [this](const Words& w) {
      deleted_menus.push_back(w);
      return 0u;
    };
  }
  // Park generation's parse: it checks the result words it starts from and writes its own.
  void parse_writes(std::uint32_t size, std::uint32_t theme) {
    hook_work[kParse] = [this, size, theme](const Words& w) {
      EXPECT_EQ(u32(e + kLoadedSize), 3u);  // the size and theme in force
      EXPECT_EQ(u32(e + kLoadedTheme), 2u);
      parsed_buffer = u32(w.at(0));
      if (size != kMinusOne) put_u32(e + kLoadedSize, size);
      put_u32(e + kLoadedTheme, theme);
      return 0u;
    };
  }
  // A load asks for a rebuild through these three fields; -1, 0 and 0 mean that nothing was asked.
  void expect_requests(std::uint32_t theme, std::uint32_t size, int rebuild) {
    EXPECT_EQ(u32(e + L::kThemeRequest), theme);
    EXPECT_EQ(u32(e + L::kSizeRequest), size);
    EXPECT_EQ(a.get<std::uint8_t>(e + L::kRebuildFlag), rebuild);
  }

  static constexpr std::uint32_t kMenuDelete = 0x00F20000;
  std::uint32_t e = 0, panel = 0, parsed_buffer = 0;
  Calls deleted_menus;
};

// Each case takes two frames: the first writes the park and shows the card screen, the second gets
// the screen's answer or finds pad 0 gone.
TEST_F(ParkStorage, ASaveResetsTheScoresAndEndsAsTheCardScreenAndTheQuestionSay) {
  struct Case {
    std::uint32_t previous, screen, mode;
    std::uint32_t state, finalized;
    bool renamed;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, 0, 1, true},    // from the main menu: back to editing under the saved name
      {12, 1, 0, 5, 1, true},   // from the quit question: the editor ends
      {12, 2, 0, 1, 2, false},  // backed out: the main menu again
      {1, 1, 5, 1, 2, false},   // pad 0 absent: the save is cancelled
  };
  for (const Case& c : cases) {
    hooked.clear();
    set_state(2);
    put_u32(e + kPreviousState, c.previous);
    put_u32(e + L::kEditorMode, 0);
    a.put<std::uint8_t>(e + L::kSaveRequest, 1);
    // The length is given because the entry holds NUL bytes; every one of the eight entries starts
    // out different from its reset value.
    for (std::uint32_t i = 0; i < 8; ++i) a.memory.write(kScores + 8 * i, "XYZ\0\x39\x30\0\0", 8);
    put_text(L::kParkNameText, "Unsaved");
    const std::uint32_t saved = block(7936);
    hook_work[kSerialize] = [&](const Words& w) {
      // Looked at inside the serialise call, since a check after the frame could not tell whether
      // the reset came first. Offset 56 is the last of the eight entries.
      EXPECT_EQ(text_at(kScores + 56), "AAA");  // reset before the park is written
      // The serialiser hands back two things: the block's address through the word it is given,
      // and the byte count as its answer.
      put_u32(w.at(0), saved);
      return 7700u;
    };
    hook_work[kCopyParkName] = [this](const Words& w) {
      put_text(w.at(0), "Ramp Heaven");
      return 0u;
    };
    // The first 0 keeps the save in state 2 for another frame; the second answer ends it.
    hook_answers[kUpdateScreen] = {0, c.screen};

    frame();  // serialises, sets the card screen up, runs it once
    // The request is cleared once served; otherwise the second frame would serialise again and
    // lose the first block's address.
    EXPECT_EQ(a.get<std::uint8_t>(e + L::kSaveRequest), 0);
    for (std::uint32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(a.memory.bytes(kScores + 8 * i, 8), (std::vector<std::uint8_t>{'A', 'A', 'A', 0, 0, 0, 0, 0}));
    }
    EXPECT_EQ(hooked_words(kSerialize), (Calls{{e + L::kParkSaveBlock}}));
    EXPECT_EQ(hooked_words(kSetupSave), (Calls{{saved, 7700, 1, 0}}));
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(u32(e + L::kParkSaveBlock), saved);

    put_u32(e + L::kEditorMode, c.mode);
    frame();
    EXPECT_EQ(hooked_words(kUiLayout), (Calls{{panel, 3}, {panel, 3}}));
    // With editor mode 5 the save is cancelled before the card screen is run again, so its second
    // answer is never taken.
    EXPECT_EQ(hooked_words(kUpdateScreen).size(), c.mode == 5 ? 1u : 2u);
    EXPECT_EQ(state(), c.state);
    // The card screen is closed with 1 after a save and with 2 after a back-out or a cancel.
    EXPECT_EQ(hooked_words(kFinalize), (Calls{{c.finalized}}));
    // The block is freed and its word zeroed on each way out, so a later frame cannot free it
    // twice.
    EXPECT_EQ(u32(e + L::kParkSaveBlock), 0u);
    EXPECT_EQ(freed.back(), saved);
    EXPECT_EQ(park_name(), c.renamed ? "Ramp Heaven" : "Unsaved");
    // The name is copied to a scratch text and then set as the park's name, only when the save
    // went through.
    EXPECT_EQ(hooked_words(kCopyParkName), c.renamed ? (Calls{{kSavedName}}) : Calls{});
    EXPECT_EQ(hooked_words(kSerialize).size(), 1u);
  }
}

TEST_F(ParkStorage, ALoadOpensItsMenuOverANewBlockAndRebuildsInTheLoadedSizeAndTheme) {
  struct Case {
    std::uint32_t state, bytes, mode, previous;
  };
  // State 3 loads a park file into 7680 bytes with source 1; state 11 loads a built-in park into
  // 8192 bytes with source 0 and also records 11 as the previous state.
  for (const Case& c : {Case{3, 7680, 1, 1}, Case{11, 8192, 0, 11}}) {
    hooked.clear();
    forget_calls();
    put_u32(e + kPreviousState, 1);
    a.put<std::uint8_t>(e + L::kRebuildFlag, 0);
    set_state(c.state);
    hooked_menu({0, 1});
    parse_writes(1, 4);
    frame();
    // Both addresses are noted now, because the third frame zeroes the words that hold them.
    const std::uint32_t buffer = load_block(), object = menu();
    EXPECT_EQ(args_of("alloc"), (Calls{{c.bytes, 0, 1, 0}}));
    EXPECT_EQ(args_of("operator_new"), (Calls{{324}}));
    EXPECT_EQ(hooked_words(kConstruct), (Calls{{object, c.mode, buffer, 0, 0}}));
    // The opening frame does not run the menu; with results 0 and 1 the load therefore ends on the
    // third frame.
    EXPECT_TRUE(hooked_words(kProcess).empty());
    frame();
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(menu(), object);
    frame();
    EXPECT_EQ(hooked_words(kProcess), (Calls{{object}, {object}}));
    // The parse gets the buffer and the address of the size word; the theme word follows it.
    EXPECT_EQ(hooked_words(kParse), (Calls{{buffer, e + kLoadedSize}}));
    expect_requests(4, 1, 1);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(u32(e + kPreviousState), c.previous);
    EXPECT_EQ(freed.back(), buffer);
    // The menu goes through slot 0 of its class table with flag 1, which asks for the object's
    // memory to be released as well.
    EXPECT_EQ(deleted_menus.back(), (Words{object, 1}));
    EXPECT_EQ(menu(), 0u);
    EXPECT_EQ(load_block(), 0u);
  }
}

TEST_F(ParkStorage, ARefusedBufferRebuildsTheParkAsItStands) {
  set_state(3);
  hooked_menu({1});
  // Size and theme in force are put in the result words before the parse. The size left untouched
  // is thus still 3, and the rebuild request asks for 3 and not for a leftover value.
  parse_writes(kMinusOne, 2);  // another version: only the theme word is written
  frame();
  frame();
  expect_requests(2, 3, 1);
}

TEST_F(ParkStorage, BackingOutDeletingOrLosingPadZeroLeavesTheParkAlone) {
  struct Case {
    std::uint32_t state, result, mode;
    std::uint32_t next;
  };
  // In state 4 a result of 1 means a park was deleted and goes back to editing (0); a result of 2
  // goes to the main menu (1). Mode 5 goes there too, whatever result is queued.
  const std::vector<Case> cases = {{3, 2, 0, 1}, {11, 2, 0, 1}, {4, 1, 0, 0}, {4, 2, 0, 1}, {3, 1, 5, 1}, {4, 1, 5, 1}};
  for (const Case& c : cases) {
    hooked.clear();
    put_u32(e + L::kEditorMode, 0);
    // 7 is none of the states used here, so any write to the previous state would show.
    put_u32(e + kPreviousState, 7);
    set_state(c.state);
    hooked_menu({c.result});
    frame();
    const std::uint32_t object = menu();
    // Only the delete state switches the menu to mode 1, right after it is made; the loads leave
    // it in its starting step.
    EXPECT_EQ(hooked_words(kSetMode), c.state == 4 ? (Calls{{object, 1}}) : Calls{});
    put_u32(e + L::kEditorMode, c.mode);
    frame();
    // The check for the missing pad comes before the menu's frame, so the queued result stays
    // unread.
    EXPECT_EQ(hooked_words(kProcess).size(), c.mode == 5 ? 0u : 1u);
    EXPECT_TRUE(hooked_words(kParse).empty());
    expect_requests(kMinusOne, 0, 0);
    EXPECT_EQ(state(), c.next);
    // State 11 leaves its mark on the previous state even when no park is loaded.
    EXPECT_EQ(u32(e + kPreviousState), c.state == 11 ? 11u : 7u);
    EXPECT_EQ(load_block(), 0u);
    EXPECT_EQ(menu(), 0u);
    EXPECT_EQ(deleted_menus.back(), (Words{object, 1}));
  }
}

TEST_F(ParkStorage, ABlockWordOfZeroIsNeverGivenToTheHeap) {
  // A save cancelled (pad 0 absent) before anything was written: no save block.
  set_state(2);
  put_u32(e + L::kEditorMode, 5);
  // Without a pending request no park is serialised, so the save has no block of its own to
  // release.
  a.put<std::uint8_t>(e + L::kSaveRequest, 0);
  put_u32(e + L::kParkSaveBlock, 0);
  forget_calls();
  frame();
  EXPECT_EQ(state(), 1u);
  EXPECT_TRUE(args_of("mem_delete").empty());
  // A park menu backing out over a load block word that is already 0.
  put_u32(e + L::kEditorMode, 0);
  set_state(3);
  hooked_menu({2});
  frame();
  // The menu must exist first; without it the next frame would open one and allocate, and the
  // back-out would not be reached.
  ASSERT_NE(menu(), 0u);
  put_u32(e + L::kParkLoadBlock, 0);
  forget_calls();
  frame();
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(menu(), 0u);
  EXPECT_TRUE(args_of("mem_delete").empty());
}

TEST_F(ParkStorage, AMenuThatCannotBeMadeFreesItsBufferAndIsTriedAgain) {
  set_state(4);
  hooked_menu({0});
  // 324 bytes is the park menu object alone, so the load buffer is still allocated and has to be
  // given back.
  refuse_new = {324};
  forget_calls();
  frame();
  // The heap's latest answer, which is the load buffer, since exactly one allocation was made in
  // this frame.
  const std::uint32_t first = a.host.answers["alloc"];
  EXPECT_EQ(menu(), 0u);
  EXPECT_EQ(load_block(), 0u);
  ASSERT_EQ(args_of("alloc").size(), 1u);
  EXPECT_EQ(freed, (Words{first}));
  EXPECT_TRUE(hooked_words(kConstruct).empty());
  EXPECT_TRUE(hooked_words(kSetMode).empty());
  refuse_new.clear();
  // The state is still 4 and both words are 0, so the same opening path runs again with a new
  // buffer.
  frame();
  EXPECT_NE(menu(), 0u);
  EXPECT_EQ(args_of("alloc").size(), 2u);
  EXPECT_NE(load_block(), 0u);
  EXPECT_EQ(hooked_words(kSetMode), (Calls{{menu(), 1}}));
}

TEST_F(ParkStorage, ALoadBufferWithoutRoomStopsTheGame) {
  // Only the built-in load asks for 8192 bytes. Unlike a missing menu object, a missing buffer is
  // not tried again but stops with a failure that names the size.
  refuse_sizes = {8192};
  set_state(11);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { frame(); }),
            "the retail heap has no room for a 8192-byte park buffer in LevelEditor__RunMenus");
  // The failure comes before the menu object is asked for, so nothing is left half made.
  EXPECT_TRUE(args_of("operator_new").empty());
}

TEST_F(ParkStorage, TheMenuMachineRunsEachSaveAndLoadState) {
  for (const std::uint32_t s : {3u, 4u, 11u}) {
    hooked.clear();
    set_state(s);
    hooked_menu({0});
    // Goes through the whole menu machine and not straight to the storage step, to show that it
    // passes these states on.
    editor().run_menus(e);
    EXPECT_NE(menu(), 0u) << "state " << s << " opens its park menu";
    EXPECT_EQ(hooked_words(kConstruct).size(), 1u) << s;
    editor().menu_destroy(menu());
    // The words are cleared by hand because `menu_destroy` is called directly here; a menu word
    // still set would keep the next state from opening its own.
    put_u32(e + L::kParkMenu, 0);
    put_u32(e + L::kParkLoadBlock, 0);
  }
  hooked.clear();
  set_state(2);
  a.put<std::uint8_t>(e + L::kSaveRequest, 1);
  editor().run_menus(e);
  EXPECT_EQ(hooked_words(kSerialize), (Calls{{e + L::kParkSaveBlock}}));
}

TEST_F(ParkStorage, OtherStatesAreNotTouched) {
  forget_calls();
  // Among these are the main menu (1), the ended editor (5) and the quit question (12); the step
  // must return without a call of any kind.
  for (const std::uint32_t s : {0u, 1u, 5u, 10u, 12u}) {
    set_state(s);
    frame();
  }
  EXPECT_TRUE(hooked.empty());
  EXPECT_TRUE(call_names().empty());
}

TEST_F(ParkStorage, AParkFileLoadsEndToEndThroughTheParkMenusOwnNatives) {
  // Fills only the first row and its id, all this test picks from, and the text block that the
  // menu frees at its end.
  hook_work[kParkListLoad] = [this](const Words& w) {
    put_u32(w.at(0) + 124, text("backyard"));
    put_u32(w.at(1), 0);
    put_u32(w.at(0) + 120, block(260));
    return 0u;
  };
  hook_work[kLoadCustomLevel] = [this](const Words& w) {
    put_u32(w.at(3), 20005);
    // The last word of the 7680 bytes; seeing it in the parse proves that the whole park came over
    // from the cell grid into the load buffer.
    put_u32(w.at(3) + 7676, 0xFEEDu);
    return 1u;
  };
  std::uint32_t parsed_end = 0;
  hook_work[kParse] = [&](const Words& w) {
    parsed_buffer = u32(w.at(0));
    parsed_end = u32(w.at(0) + 7676);
    // Size 0 and theme 1 differ from the 3 and 2 in force, so the requests below can only come
    // from the parse.
    put_u32(w.at(1), 0);
    put_u32(w.at(1) + 4, 1);
    return 0u;
  };
  set_state(3);
  frame();
  const std::uint32_t object = menu();
  ASSERT_NE(object, 0u);
  EXPECT_EQ(u32(object + 108), load_block());
  // Noted while the menu is open, as the last frame frees the buffer and zeroes its word.
  const std::uint32_t buffer = load_block(), list_widget = u32(object + 116);
  frame();
  EXPECT_EQ(state(), 3u);
  choose(widgets.at(list_widget), 0);
  frame();
  EXPECT_EQ(parsed_buffer, 20005u);
  EXPECT_EQ(parsed_end, 0xFEEDu);
  EXPECT_EQ(park_name(), "backyard");
  expect_requests(1, 0, 1);
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(u32(object), kBaseClass);  // deleted through its class table's slot 0
  EXPECT_EQ(widgets.at(list_widget).deletes, 1);
  EXPECT_EQ(hooked_words(kClassDelete), (Calls{{object}}));
  // The load buffer is freed first, then the row texts in the menu's destruction; the object
  // itself goes through the class delete and is not in this list.
  EXPECT_EQ(freed, (Words{buffer, u32(object + 120)}));
}

TEST_F(ParkStorage, ScriptedWithoutAHostTheParseWordsAreQueuedValues) {
  editor().engine_hook = nullptr;
  replay();
  const std::uint32_t buffer = block(7680), object = block(324), table = block(4);
  put_u32(object, table);
  // Slot 0 holds the retail address of the menu's delete, so the deletion is recorded as a call
  // under that address.
  put_u32(table, 0x432B60);
  a.services.scripted["alloc"] = {static_cast<std::int32_t>(buffer)};
  a.services.scripted["operator_new"] = {static_cast<std::int32_t>(object)};
  a.services.scripted["engine_004329d0"] = {static_cast<std::int32_t>(object)};
  a.services.scripted["engine_00432c60"] = {1};
  // Without a hook nothing can write through the pointer, so the parse's two words come from the
  // queue in order: size 4, then theme 1.
  a.services.scripted["engine_0043c050"] = {4, 1};
  set_state(3);
  frame();
  frame();
  expect_requests(1, 4, 1);
  EXPECT_EQ(args_of("engine_0043c050"), (Calls{{buffer, e + kLoadedSize}}));
  EXPECT_EQ(args_of("engine_00432b60"), (Calls{{object, 1}}));

  // The saved name goes with its call as text.
  const std::uint32_t saved = block(7936);
  // The save block's address comes first in the queue, then the byte count, the two results the
  // hooked form gives by pointer and answer.
  a.services.scripted["engine_0043c480"] = {static_cast<std::int32_t>(saved), 7700};
  a.services.scripted["engine_0047ac60"] = {1};
  a.services.scripted["engine_0047b850"] = {0x706D6152, 0x6C6C6948, 0};  // "RampHill"
  set_state(2);
  a.put<std::uint8_t>(e + L::kSaveRequest, 1);
  // The queue's 1 ends the save in the frame that started it, so one frame is enough here.
  frame();
  EXPECT_EQ(args_of("engine_0047a480"), (Calls{{saved, 7700, 1, 0}}));
  std::string text;
  for (const auto& c : a.services.calls) {
    if (c.name == "engine_00432980") text = c.text;
  }
  EXPECT_EQ(text, "RampHill");
  EXPECT_EQ(state(), 0u);
}

}  // namespace
}  // namespace plankrun::testing
