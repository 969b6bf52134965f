// The in-game memory-card screen through its natives on a recording host
// that plays a card (files with names and types, free blocks, card state,
// card poll answers, operation results): construction with and without
// prompts, the prompts' placement, the file list, browsing, the save and
// load state machine with its timers and counters, and the display's button
// flags and messages; in scripted replay, the out-words of the routines that
// did not run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/main_menu/main_menu_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kScreen = 0x20300000;
// The card calls take this address inside the screen record, not the screen's own, as their first
// argument.
constexpr std::uint32_t kManager = kScreen + 504;
constexpr std::uint32_t kNames = 0x20080000;  // the card's display names, 0x40 apart
constexpr std::uint32_t kTexts = 0x20090000;  // the retail texts, 0x40 apart

// Natives.
constexpr std::uint32_t kConstruct = 0x476B00, kDestroy = 0x477940, kDraw = 0x479F60, kRebuild = 0x477B40,
                        kBrowse = 0x478F00, kUpdate = 0x4780D0, kDisplay = 0x4793A0, kPromptsSet = 0x476A30;

// Record fields.
constexpr std::uint32_t kBanner = 3396, kNeeded = 3400, kFree = 3404, kHint = 3408, kList = 3412, kRowsA = 3416,
                        kRowsB = 3420, kRows = 3424, kBusy = 3488, kState = 3492, kConfirm = 3500, kTextBox = 3504,
                        kCounter = 3508, kEntry = 3512, kTimer = 3520, kResultField = 3524, kPrompts = 3528,
                        kFlags = 3532;

constexpr std::uint32_t kSelect1 = 0x56B029, kDelete1 = 0x56B009;
constexpr std::uint32_t kDisplayHeight = 0x527D54;

struct File {
  std::string name;
  std::uint32_t type;
};

// Plays the card for the natives under test. A test sets files, free_blocks, card_state and the
// other members, and play_card turns them into host answers as calls arrive, so a member changed
// between two native calls takes effect at the next call that asks for it. Texts laid into a box
// collect in laid, where the tests read the messages.
class MmuScreensTest : public MainMenuArena {
 protected:
  MmuScreensTest() {
    put_u32(kDisplayHeight, 480);
    a.host.answers["pad_edges"] = 0xFFFFFFFF;
    // Every text word the screens read names a text of its own: "<word>" or
    // the format given.
    std::uint32_t next = kTexts;
    // Points the word at the next 0x40-byte slot and writes the value there. A value must fit its
    // slot with the terminator, or the following text overwrites its end.
    const auto text_word = [&](std::uint32_t word, const std::string& value) {
      put_u32(word, next);
      a.put_text(next, value);
      next += 0x40;
    };
    // A text is named after the low twelve bits of its word, so 0x52E9BC reads "w9bc". An expected
    // message such as "w9d0" therefore proves which word the screen used.
    for (std::uint32_t word : {0x52E378u, 0x52E710u, 0x52E9BCu, 0x52E9E4u, 0x52E9E8u, 0x52E9D8u, 0x52E9D4u,
                               0x52E9DCu, 0x52E9C8u, 0x52E9CCu, 0x52E9D0u, 0x52E9A0u, 0x52E9F0u, 0x52E9F4u,
                               0x52E298u, 0x52E9ACu, 0x52E9C4u, 0x52E9F8u, 0x52E9FCu}) {
      char name[8];
      std::snprintf(name, sizeof name, "w%03x", word & 0xFFF);
      text_word(word, name);
    }
    text_word(0x52E374, "gone %s");
    text_word(0x52E9A4, "need %d%s, %d%s short");
    text_word(0x52E9B0, "over %s?");
    text_word(0x52E9B4, "delete %s?");
    text_word(0x52E370, "deleting %s");
    text_word(0x52E9C0, "saving %s");
    text_word(0x52E9E0, "loading %s");
    text_word(0x52E9A8, "no %s");
    text_word(0x52E364, "taken %s");
    a.put_text(0x53549C, "new %s");
    a.put_text(0x53551C, "Career ");
    a.put_text(0x52A56C, "%s %d");
    a.put_text(0x55FE10, "");
    a.put_text(0x5354BC, "s");
    a.put_text(0x534178, "careers");
    // play_card fills in the answer while the call is being made, so the reply can depend on that
    // call's arguments.
    on_call = [this](const SeenCall& call, int) { play_card(call); };
  }

  // The card's answers.
  void play_card(const SeenCall& call) {
    auto& answers = a.host.answers;
    const std::string& name = call.name;
    const auto arg = [&](std::size_t i) { return call.args.at(i); };
    if (name == "engine_00489670") {
      // Clears byte 1 of each of the 22 sixteen-byte records. For pad one at 0x56AFF8, record 1
      // gives 0x56B009 (kDelete1) and record 3 gives 0x56B029 (kSelect1), so a trigger set by a
      // test is really gone after the screen clears the pads.
      for (std::uint32_t record = 0; record < 22; ++record) a.put<std::uint8_t>(arg(0) + 16 * record + 1, 0);
    } else if (name == "engine_0047b8e0") {
      a.put_text(arg(0), label);
    } else if (name == "engine_00475480") {
      // Each poll uses up one queued word, and an empty queue answers 0, not busy. With {1, 0} the
      // first update sees a busy card and the second a ready one.
      const std::uint32_t busy = polls.empty() ? 0 : polls.front();
      if (!polls.empty()) polls.pop_front();
      put_u32(arg(1), busy);
    } else if (name == "engine_00475620") {
      answers[name] = card_state;
    } else if (name == "engine_004741d0") {
      answers[name] = static_cast<std::uint32_t>(files.size());
    } else if (name == "engine_004742e0") {
      answers[name] = kNames + 0x40 * arg(1);
      // An index past the last file still gets an address, but nothing is written there.
      if (arg(1) < files.size()) a.put_text(kNames + 0x40 * arg(1), files[arg(1)].name);
    } else if (name == "engine_00474a50") {
      // Past the last file the type is 0, which none of the test files has, so the new-save row's
      // index never matches a real type.
      answers[name] = arg(1) < files.size() ? files[arg(1)].type : 0;
    } else if (name == "engine_004741f0") {
      std::uint32_t n = 0;
      for (const File& f : files) n += f.type == arg(1);
      answers[name] = n;
    } else if (name == "engine_00474d50") {
      answers[name] = free_blocks;
    } else if (name == "engine_00473d20") {
      answers[name] = 1;
    } else if (name == "engine_00474380" || name == "engine_004746d0" || name == "engine_004744a0") {
      // Name taken, find the file, name taken by another file than arg(2).
      const std::string wanted = a.memory.cstring(arg(1), 64);
      // All ones means not found. The loop does not stop at a hit, so of two files with the same
      // name the later index wins. Only engine_004746d0 returns the index; the other two reduce it
      // to 1 or 0.
      std::uint32_t found = 0xFFFFFFFF;
      for (std::size_t i = 0; i < files.size(); ++i) {
        // The file at arg(2) is left out of the comparison, so its own name does not count as
        // taken.
        const bool skipped = name == "engine_004744a0" && i == arg(2);
        if (files[i].name == wanted && !skipped) found = static_cast<std::uint32_t>(i);
      }
      answers[name] = name == "engine_004746d0" ? found : (found != 0xFFFFFFFF ? 1 : 0);
    } else if (name == "engine_00474ae0") {
      a.put_text(arg(2), "about");
      put_u32(arg(3), 1);
    } else if (name == "engine_00425ca0") {
      // The text is copied at the time of the call, so a buffer that is reused later cannot change
      // what was recorded.
      laid.push_back(a.memory.cstring(arg(1), 256));
    } else if (name == "engine_00476200" || name == "engine_004758e0" || name == "engine_00475660") {
      answers[name] = operation_ok;
    } else if (name == "engine_00426310") {
      answers[name] = confirm_answer;
    } else if (name == "engine_004e41d0") {
      answers[name] = key;
    }
  }

  void construct(std::uint32_t type, std::uint32_t with_prompts, std::uint32_t saving) {
    // 3536 bytes run up to the end of the last field, kFlags at 3532. Clearing them keeps pointers
    // of an earlier case's screen from being taken for this one's.
    for (std::uint32_t i = 0; i < 3536; i += 4) put_u32(kScreen + i, 0);  // as the heap hands it out
    method(kConstruct, kScreen, type, with_prompts, saving);
    forget_calls();
    seen_.clear();
  }
  // A screen on a card that has answered: the list built, in display state s.
  void ready(std::uint32_t type, std::uint32_t saving, std::uint32_t state = 0) {
    // The files must be set before this call, because the rebuild reads them to make the rows.
    // Busy and the state are written after it, since construction leaves busy at 1 and the state
    // at 0. Calls and texts from the setup are then dropped, so a test sees only what its own
    // native does.
    construct(type, 1, saving);
    method(kRebuild, kScreen);
    put_u32(kScreen + kBusy, 0);
    put_u32(kScreen + kState, state);
    forget_calls();
    seen_.clear();
    laid.clear();
  }
  std::uint32_t field(std::uint32_t offset) const { return u32(kScreen + offset); }
  std::uint32_t list() const { return field(kList); }
  // Reading or moving the highlight runs a native of the list, so the list must have been built
  // first.
  std::uint32_t highlighted() { return method(0x470AB0, list()); }
  void highlight(std::uint32_t id) { method(0x470B20, list(), id); }
  std::vector<std::uint32_t> row_ids() const {
    std::vector<std::uint32_t> ids;
    // The table's 16 words end at 3488, where kBusy begins. Empty slots are skipped, and each id
    // is read from the row itself, so the result also shows the order of the rows.
    for (std::uint32_t i = 0; i < 16; ++i) {
      if (const std::uint32_t row = field(kRows + 4 * i); row != 0) ids.push_back(u32(row + 8));
    }
    return ids;
  }
  std::uint32_t capacity() const { return u32(field(kEntry) + 220); }
  std::uint32_t hidden(std::uint32_t element) const { return u32(element + 20); }

  // Its length sets the name entry's capacity, and the default names tried for a new save start
  // with the same word.
  std::string label = "Career";
  std::deque<std::uint32_t> polls;  // busy words the card poll writes, then 0
  std::uint32_t card_state = 0;
  std::vector<File> files;
  std::uint32_t free_blocks = 5;
  std::uint32_t operation_ok = 1;
  std::uint32_t confirm_answer = 0;
  std::uint32_t key = 0;
  std::vector<std::string> laid;  // texts laid into a box, in order
};

TEST_F(MmuScreensTest, AScreenIsBuiltWithPromptsOrWithTheDeleteHint) {
  // Both rounds use the same record without clearing it in between. The first leaves a hint
  // pointer behind, so finding kHint at 0 in the second shows that it does not survive into a
  // screen with prompts.
  for (const std::uint32_t with_prompts : {0u, 1u}) {
    method(kConstruct, kScreen, 1, with_prompts, 1);
    EXPECT_EQ(field(0), 0x519308u);
    // A new screen starts busy, so it has to get an answer from the card before it can choose a
    // state.
    EXPECT_EQ(field(kBusy), 1u);
    EXPECT_EQ(field(kState), 0u);
    EXPECT_EQ(field(kResultField), 0u);
    EXPECT_EQ(field(3496), 1u);
    EXPECT_EQ(field(3516), 1u);
    // "Career" has six letters, which gives 27.
    EXPECT_EQ(capacity(), 32u - 6u + 1u) << "32 minus the label's length";
    EXPECT_EQ(field(kList), 0u);
    const std::uint32_t prompts = field(kPrompts);
    if (with_prompts != 0) {
      EXPECT_EQ(field(kHint), 0u);
      ASSERT_NE(prompts, 0u);
      EXPECT_EQ(u32(prompts), 0x5192E8u);
      for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t prompt = u32(prompts + 172 + 4 * i);
        EXPECT_EQ(hidden(prompt), 0u);
        // The display height was set to 480, so 500 keeps a prompt out of sight although its
        // hidden word is 0.
        EXPECT_EQ(u32(prompt + 12), 500u) << "below the screen";
      }
      EXPECT_EQ(a.get<std::uint16_t>(u32(prompts + 176) + 4), 128);
    } else {
      EXPECT_EQ(prompts, 0u);
      EXPECT_NE(field(kHint), 0u);
    }
    EXPECT_EQ(u32(kScreen + 168), 4u) << "three lines and the prompts or the hint";
    const std::uint32_t other = field(kRowsB);
    EXPECT_EQ(a.i32s(other + 336, 8), (std::vector<int>{0xC00, 0xC00, 96, 64, 16, 64, 64, 64}));
    EXPECT_EQ(a.i32s(field(kRowsA) + 336, 2), (std::vector<int>{0xC00, 0xC00}));
    EXPECT_EQ(args_of("engine_00473e50"), (std::vector<Words>{{kManager}}));
    EXPECT_EQ(args_of("engine_00425fa0"), (std::vector<Words>{{field(kConfirm), kScreen + 172, 0x527C68, 256, 120}}));
    EXPECT_EQ(args_of("engine_00425a40"), (std::vector<Words>{{field(kTextBox), kScreen + 172, 0x527C68, 256, 120}}));
    // Forgetting the construction's calls leaves only those of the destroy to be compared.
    forget_calls();
    method(kDestroy, kScreen);
    EXPECT_EQ(args_of("engine_00473f10"), (std::vector<Words>{{kManager}}));
    // The two pointers are read from the record after the destroy, so the comparison relies on
    // both fields still holding what was passed.
    EXPECT_EQ(args_of("engine_004261f0"), (std::vector<Words>{{field(kConfirm), 1}}));
    EXPECT_EQ(args_of("engine_00425b40"), (std::vector<Words>{{field(kTextBox), 1}}));
    forget_calls();
  }
}

TEST_F(MmuScreensTest, WithoutAHostTheTypeLabelAndTheDescriptionComeAsScriptedWords) {
  replay();
  // The label "Park" then eight zero words; every allocation fails but the
  // name entry's.
  a.services.scripted["engine_0047b8e0"] = {0x6B726150, 0, 0, 0, 0, 0, 0, 0, 0};
  // Seven allocations return 0 and the eighth returns the name entry's address, so a change in the
  // number or order of allocations moves the entry and breaks this script.
  a.services.scripted["operator_new"] = {0, 0, 0, 0, 0, 0, 0, 0x20500000};
  a.services.scripted["font_find"] = {static_cast<std::int32_t>(kFont)};
  method(kConstruct, kScreen, 3, 0, 0);
  EXPECT_EQ(a.memory.cstring(0x7FF01100, 36), "Park");
  EXPECT_EQ(field(kEntry), 0x20500000u);
  // "Park" has four letters, which gives 29, so the length comes from the scripted label and not
  // from the fixture's.
  EXPECT_EQ(u32(0x20500000 + 220), 32u - 4u + 1u);

  // The leading 2 goes to the number at 0x7FF011C0. The eight words after it are the 32 bytes of
  // text at 0x7FF01180, starting with "This", " fil" and "e".
  a.services.scripted["engine_00474ae0"] = {2, 0x73696854, 0x6C696620, 0x65, 0, 0, 0, 0, 0};  // 2, "This file"
  kits->screens_kit.mmu_screens.describe_file(kScreen, 0);
  EXPECT_EQ(u32(0x7FF011C0), 2u);
  EXPECT_EQ(a.memory.cstring(0x7FF01180, 32), "This file");

  // The card poll's busy word, likewise.
  a.services.scripted["engine_00475480"] = {1};
  // Busy is set to 0 first, so the 1 found afterwards can only have come from the scripted poll.
  put_u32(kScreen + kBusy, 0);
  method(kUpdate, kScreen);
  EXPECT_EQ(field(kBusy), 1u);
}

TEST_F(MmuScreensTest, PromptsSetHidesOrShowsAllAndRaisesTheMasked) {
  construct(1, 1, 1);
  const std::uint32_t prompts = field(kPrompts);
  struct Case {
    std::uint32_t show, mask;
    std::uint32_t hidden;
    std::vector<std::uint32_t> home_y;
  };
  // Bit i of the mask raises prompt i from 500 to 220: 13 is 1 + 4 + 8, which raises prompts 0, 2
  // and 3. Bits above the fourth are ignored, as 0xF0 | 2 shows. A show word of 0x100 hides
  // everything, so only its low byte counts. The cases share one set of prompts, so going from 13
  // to 0xF2 also proves that prompts no longer in the mask drop back to 500.
  for (const Case& c : {Case{0, 15, 1, {500, 500, 500, 500}}, Case{1, 0, 0, {500, 500, 500, 500}},
                        Case{1, 13, 0, {220, 500, 220, 220}}, Case{1, 0xF0 | 2, 0, {500, 220, 500, 500}},
                        Case{0x100, 1, 1, {500, 500, 500, 500}}}) {
    method(kPromptsSet, prompts, c.show, c.mask);
    std::vector<std::uint32_t> home;
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t prompt = u32(prompts + 172 + 4 * i);
      EXPECT_EQ(hidden(prompt), c.hidden) << c.show << " " << c.mask;
      home.push_back(u32(prompt + 12));
    }
    EXPECT_EQ(home, c.home_y) << c.show << " " << c.mask;
  }
}

TEST_F(MmuScreensTest, TheListHasARowPerFileAndTheNewSaveRowOnlyWhenThereIsRoom) {
  struct Case {
    std::uint32_t saving, with_prompts, free;
    std::vector<File> files;
    std::vector<std::uint32_t> ids;
    std::int32_t height;  // of a list that was not laid out
    bool laid_out;
  };
  // The new-save row's id is the number of files, 2 in the first case. It needs a save screen and
  // room: one free block is enough, none is not. A list without rows is not laid out and keeps a
  // fixed height, 236 with prompts and 222 without.
  const std::vector<Case> cases{
      {1, 1, 1, {{"A", 1}, {"B", 2}}, {0, 1, 2}, 0, true},
      {1, 0, 0, {{"A", 1}, {"B", 2}}, {0, 1}, 0, true},
      {1, 1, 0, {}, {}, 236, false},
      {1, 0, 0, {}, {}, 222, false},
      {0, 1, 9, {{"A", 1}}, {0}, 0, true},
      {0, 1, 9, {}, {}, 236, false},
  };
  for (const Case& c : cases) {
    files = c.files;
    free_blocks = c.free;
    construct(1, c.with_prompts, c.saving);
    method(kRebuild, kScreen);
    EXPECT_EQ(row_ids(), c.ids) << c.saving << c.free << c.files.size();
    EXPECT_EQ(a.get<std::uint8_t>(list() + 844), c.laid_out ? 1 : 0) << "measured by its first layout";
    if (!c.laid_out) {
      EXPECT_EQ(a.i32(list() + 424), c.height);
    }
    EXPECT_EQ(a.i32(list() + 404), static_cast<int>(c.ids.size())) << "the rows are in the list";
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      const std::uint32_t row = field(kRows + 4 * static_cast<std::uint32_t>(i));
      // A file of the screen's own type, 1 here, takes the style at kRowsA, and other types take
      // the one at kRowsB.
      EXPECT_EQ(u32(row + 80), c.files[i].type == 1 ? field(kRowsA) : field(kRowsB));
    }
    if (c.ids.size() > c.files.size()) {
      // "new %s" is filled from the word 0x52E9BC, hence "w9bc".
      EXPECT_EQ(a.memory.cstring(field(kRows + 4 * c.ids.back()) + 48, 32), "new w9bc");
    }
    // The list is rebuilt from scratch: the old rows and list go first.
    forget_calls();
    method(kRebuild, kScreen);
    // The first case frees four blocks, three rows and the list. A smaller number would mean that
    // a rebuild leaks the old rows.
    EXPECT_EQ(args_of("operator_delete").size(), c.ids.size() + 1) << "rows and list";
  }
}

TEST_F(MmuScreensTest, ASixteenthRowIsAViewIndexFault) {
  // The 16 files take slots 0 to 15. The default five free blocks add a new-save row on this save
  // screen, and that row asks for slot 16, one past the table.
  for (int i = 0; i < 16; ++i) files.push_back({"F" + std::to_string(i), 1});
  construct(1, 1, 1);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { kits->screens_kit.mmu_screens.rebuild_list(kScreen); }),
            "view index 16 is outside RuntimeMmuScreen.rows[16]");
}

TEST_F(MmuScreensTest, BrowsingTurnsSelectAndDeleteIntoTheNextState) {
  struct Case {
    std::uint32_t saving;
    std::uint32_t row;       // highlighted
    std::uint32_t trigger;   // 0, the select or the delete trigger
    std::uint32_t key;       // the first key held
    std::uint32_t state;     // afterwards
    std::vector<std::uint32_t> sounds;
    std::string name;        // put into the name entry
  };
  // With "Career A" and "Career B" on the card, the new-save row goes on to the first free letter,
  // C, while overwriting puts the file's own name into the entry. Sound 180 goes with an accepted
  // press and 189 with a refused one, except that selecting another type on a load screen plays
  // 180 and stays in state 0.
  const std::vector<Case> cases{
      {1, 2, kSelect1, 0, 5, {180}, "Career C"},  // the new-save row: A and B are taken
      {1, 0, kSelect1, 0, 3, {180}, "Career A"},  // overwrite a career
      {1, 1, kSelect1, 0, 0, {189}, ""},          // a file of another type
      {1, 1, kDelete1, 0, 4, {180}, ""},          // it can still be deleted
      {1, 0, 0, 0xD3, 4, {180}, ""},              // the Delete key
      {1, 2, kDelete1, 0, 0, {189}, ""},          // not the new-save row
      {0, 0, kSelect1, 0, 9, {180}, ""},          // load a career
      {0, 1, kSelect1, 0, 0, {180}, ""},          // not another type
      {0, 0, kDelete1, 0xD3, 0, {}, ""},          // a load screen deletes nothing
  };
  for (const Case& c : cases) {
    files = {{"Career A", 1}, {"Career B", 2}};
    ready(1, c.saving);
    // The highlighted row decides what a press means, so it is set after ready has built the list
    // and before the trigger is raised.
    highlight(c.row);
    key = c.key;
    if (c.trigger != 0) a.put<std::uint8_t>(c.trigger, 1);
    method(kBrowse, kScreen);
    EXPECT_EQ(field(kState), c.state) << c.saving << c.row << c.trigger;
    EXPECT_EQ(sounds(), c.sounds) << c.saving << c.row << c.trigger;
    if (!c.name.empty()) {
      EXPECT_EQ(a.memory.cstring(field(kEntry) + 176, 32), c.name);
    }
    if (c.state == 9) {
      // The load does not start at once: state 9 first counts down from 3, which gives its message
      // time to be drawn.
      EXPECT_EQ(a.i32(kScreen + kCounter), 3);
    }
    if (c.state == 3 || c.state == 4) {
      EXPECT_EQ(args_of("engine_004262a0"), (std::vector<Words>{{field(kConfirm), 0}}));
    }
    // A press that was acted on or refused must be cleared, or it would count again on the next
    // pass. Delete on a load screen is not looked at, so its byte alone stays set and is reset by
    // hand below.
    EXPECT_EQ(a.get<std::uint8_t>(kSelect1) + a.get<std::uint8_t>(kDelete1), c.saving == 0 && c.trigger == kDelete1 ? 1 : 0);
    a.put<std::uint8_t>(kDelete1, 0);
  }
}

TEST_F(MmuScreensTest, AFinishedScreenOnlyClearsThePads) {
  construct(1, 1, 0);
  // Any pass beyond the finished check would show up as further calls, such as the card poll.
  put_u32(kScreen + kResultField, 2);
  method(kUpdate, kScreen);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00489670", "engine_00489670"}));
}

TEST_F(MmuScreensTest, TheCardReadyPassChoosesTheStartingState) {
  struct Case {
    std::uint32_t saving, type;
    std::vector<File> files;
    std::uint32_t free;
    std::uint8_t career_loaded;
    std::uint32_t park_pending;
    std::uint32_t state;
  };
  // A load screen needs a file of its own type: {"X", 2} alone gives state 10, and adding {"Y", 1}
  // lets it browse. A save screen counts as full only when there is neither a free block nor a
  // file that could be deleted. A loaded career skips browsing only if a file of that name is
  // still on the card.
  const std::vector<Case> cases{
      {0, 1, {{"X", 2}}, 5, 0, 0, 10},                  // nothing to load
      {0, 1, {{"X", 2}, {"Y", 1}}, 5, 0, 0, 0},         // browse
      {1, 1, {}, 0, 0, 0, 1},                           // card full
      {1, 1, {{"X", 2}}, 0, 0, 0, 0},                   // full, but a file can go
      {1, 1, {{"X", 2}, {"Mine", 1}}, 5, 1, 0, 8},      // save over the loaded career
      {1, 1, {{"X", 2}}, 5, 1, 0, 0},                   // the loaded file is gone
      {1, 3, {}, 5, 0, 1, 5},                           // a pending park save names itself
  };
  for (const Case& c : cases) {
    files = c.files;
    free_blocks = c.free;
    a.put<std::uint8_t>(0x56ACF9, c.career_loaded);
    a.put_text(0x56ABF8, "Mine");
    put_u32(0x6A1420, c.park_pending);
    a.put_text(0x53D7B4, "my.park");
    construct(c.type, 1, c.saving);
    // The first update reads 1 and must leave the state alone; the second reads 0 and makes the
    // choice.
    polls = {1, 0};
    method(kUpdate, kScreen);
    EXPECT_EQ(field(kState), 0u) << "the card is still busy";

    EXPECT_TRUE(args_of("engine_00474d70").empty());
    method(kUpdate, kScreen);
    EXPECT_EQ(field(kState), c.state) << c.saving << c.files.size() << int(c.career_loaded);
    // A save screen passes 0 and a load screen its own type.
    EXPECT_EQ(args_of("engine_00474d70"), (std::vector<Words>{{kManager, c.saving != 0 ? 0u : c.type}}));
    if (c.state == 8) {
      // "Mine" is the second file, so row 1 is highlighted. The name is copied to 0x56AC78 and the
      // counter set to 3, as when a name has been typed in.
      EXPECT_EQ(highlighted(), 1u);
      EXPECT_EQ(a.memory.cstring(0x56AC78, 64), "Mine");
      EXPECT_EQ(a.i32(kScreen + kCounter), 3);
    }
    if (c.career_loaded != 0 && c.state == 0) {
      EXPECT_EQ(a.get<std::uint8_t>(0x56ACF9), 0) << "the flag of a file no longer there is cleared";
    }
    if (c.park_pending != 0) {
      EXPECT_EQ(args_of("engine_004dc090"), (std::vector<Words>{{0x53D7B4}}));
      EXPECT_EQ(a.memory.cstring(field(kEntry) + 176, 32), "my.park") << "the routine turns the dots";
    }
    put_u32(0x6A1420, 0);
  }
}

TEST_F(MmuScreensTest, TimedMessagesEndAfter46UpdatesOrOnSelectAndSkipTheCardPoll) {
  struct Case {
    std::uint32_t state;
    int select_at;  // 0: never
    int updates;    // until the result or the card read again
    std::uint32_t result;
  };
  // A timer of 45 lasts 46 updates, one more than its value. State 11 ends the screen with result
  // 1, while state 14 leaves the result at 0 and sets busy so that the card is read again.
  for (const Case& c : {Case{11, 0, 46, 1}, Case{11, 5, 5, 1}, Case{14, 0, 46, 0}, Case{14, 3, 3, 0}}) {
    files = {{"A", 1}};
    ready(1, 1, c.state);
    put_u32(kScreen + kTimer, 45);
    int updates = 0;
    // Either ending stops the loop, and the limit of 100 turns a message that never ends into a
    // failed count instead of a hang.
    while (field(kResultField) == 0 && field(kBusy) == 0 && updates < 100) {
      ++updates;
      if (updates == c.select_at) a.put<std::uint8_t>(kSelect1, 1);
      method(kUpdate, kScreen);
    }
    EXPECT_EQ(updates, c.updates) << c.state << " " << c.select_at;
    EXPECT_EQ(field(kResultField), c.result);
    // Only state 11 skips the poll; state 14 polls on every update, including the one that ends
    // it.
    EXPECT_EQ(args_of("engine_00475480").size(), c.state == 11 ? 0u : static_cast<std::size_t>(c.updates));
    if (c.state == 14) {
      EXPECT_EQ(args_of("engine_004e8cf0").size(), 1u);
    }
    EXPECT_EQ(sounds(), c.select_at != 0 ? std::vector<std::uint32_t>{180} : std::vector<std::uint32_t>{});
  }
}

TEST_F(MmuScreensTest, CardOperationsWaitForThreeDrawnFramesAndReportTheirOutcome) {
  struct Case {
    std::uint32_t state;
    std::uint32_t ok;
    std::string operation;
    std::uint32_t state_after;
    std::uint32_t result;
    std::string message;
  };
  // A failure leads to state 13 with its own message and no result. Of the successes, only the
  // load in state 9 finishes the screen at once, with result 1; the others move on to a state that
  // shows a message.
  const std::vector<Case> cases{
      {9, 1, "engine_00476200", 9, 1, ""},
      {9, 0, "engine_00476200", 13, 0, "w9d0"},
      {8, 1, "engine_004758e0", 11, 0, "w9cc"},
      {8, 0, "engine_004758e0", 13, 0, "w9c8"},
      {7, 1, "engine_00475660", 14, 0, "gone Career A"},
      {7, 0, "engine_00475660", 13, 0, "w9dc"},
      {6, 1, "engine_00475640", 12, 0, "w9d8"},
      {6, 0, "engine_00475640", 13, 0, "w9d4"},
  };
  for (const Case& c : cases) {
    files = {{"Career A", 1}};
    ready(1, 1, c.state);
    operation_ok = c.ok;
    // play_card has no branch for this call, so its answer is set here directly.
    a.host.answers["engine_00475640"] = c.ok;
    put_u32(kScreen + kCounter, 3);
    // Each round is an update followed by a display, as in a running frame. The counter goes from
    // 3 to 0 over three rounds, and the operation may start only in the fourth update.
    for (int frame = 0; frame < 3; ++frame) {
      method(kUpdate, kScreen);
      EXPECT_TRUE(args_of(c.operation).empty()) << c.state << " waits";
      method(kDisplay, kScreen);
    }
    EXPECT_EQ(a.i32(kScreen + kCounter), c.state == 7 ? 3 : 0) << "state 7 has no counter";
    // The rounds leave state 7's counter at 3, so it is set to 0 by hand to let the deletion go
    // ahead.
    if (c.state == 7) put_u32(kScreen + kCounter, 0);
    // The rounds above drew their own messages, so they are dropped to leave only what the
    // operation's update lays.
    laid.clear();
    method(kUpdate, kScreen);
    EXPECT_EQ(args_of(c.operation).size(), 1u) << c.state;
    EXPECT_EQ(field(kState), c.state_after) << c.state << c.ok;
    EXPECT_EQ(field(kResultField), c.result);
    EXPECT_EQ(laid, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    if (c.state_after == 11 || c.state_after == 14) {
      EXPECT_EQ(a.i32(kScreen + kTimer), 45);
    }
  }
}

TEST_F(MmuScreensTest, TheDisplayChoosesTheMessageAndTheButtonFlags) {
  struct Case {
    std::uint32_t busy, card_state, state, saving, park;
    std::uint32_t flags;
    std::uint32_t state_after;
    std::string message;  // laid this frame, "" for none
  };
  // Busy and the card state come before the screen's state: while either has something to report,
  // state 0 does not get its browsing flags. The flags are the prompt mask, so 13 raises prompts
  // 0, 2 and 3, and 15 adds prompt 1 on a save screen. Card state 2 sends a save screen to the
  // question in state 2, but a load screen to the message in state 13.
  const std::vector<Case> cases{
      {1, 0, 0, 1, 0, 8, 0, "w9a0"},
      {4, 0, 0, 1, 0, 0, 0, ""},
      {0, 1, 0, 0, 0, 8, 0, "w9f0"},
      {0, 3, 0, 0, 0, 8, 0, "w9f4"},
      {0, 2, 0, 1, 0, 0, 2, ""},
      {0, 2, 0, 0, 0, 8, 13, "w298"},
      {0, 0, 0, 0, 0, 13, 0, ""},
      {0, 0, 0, 1, 0, 15, 0, ""},
      {0, 0, 0, 1, 1, 0, 5, ""},
      {0, 0, 1, 1, 0, 8, 1, "need 1, 1 short"},
      {0, 0, 2, 1, 0, 5, 2, "w9ac"},
      {0, 0, 3, 1, 0, 5, 3, "over Career A?"},
      {0, 0, 4, 1, 0, 5, 4, "delete Career A?"},
      {0, 0, 5, 1, 0, 0, 5, ""},
      {0, 0, 7, 1, 0, 0, 7, "deleting Career A"},
      {0, 0, 9, 0, 0, 0, 9, "loading Career A"},
      {0, 0, 10, 0, 0, 8, 10, "no careers"},
      {0, 0, 12, 1, 0, 4, 12, ""},
      {0, 0, 15, 1, 0, 4, 15, "taken "},
  };
  for (const Case& c : cases) {
    files = {{"Career A", 1}};
    // With no free block there is no new-save row, so the list holds "Career A" alone and the
    // messages can name only that file. It also gives the card-full line its numbers: 1 needed, 0
    // free.
    free_blocks = 0;
    ready(1, c.saving, c.state);
    put_u32(kScreen + kBusy, c.busy);
    card_state = c.card_state;
    put_u32(0x6A1420, c.park);
    // Kept so that a load screen can be shown to leave the line's text pointer untouched.
    const std::uint32_t needed_text = u32(field(kNeeded) + 40);
    method(kDisplay, kScreen);
    const std::string label = std::to_string(c.busy) + "/" + std::to_string(c.card_state) + "/" +
                              std::to_string(c.state) + "/" + std::to_string(c.saving);
    EXPECT_EQ(field(kFlags), c.flags) << label;
    EXPECT_EQ(field(kState), c.state_after) << label;
    EXPECT_EQ(laid, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}) << label;
    const std::uint32_t prompts = field(kPrompts);
    // Flags of 0 hide the prompts altogether; otherwise bit 0 decides whether the first one stands
    // at 220 or waits at 500.
    EXPECT_EQ(hidden(u32(prompts + 172)), c.flags == 0 ? 1u : 0u) << label;
    EXPECT_EQ(u32(u32(prompts + 172) + 12), (c.flags & 1) != 0 ? 220u : 500u) << label;
    // The blocks lines are written on a save screen only.
    if (c.saving != 0) {
      // The line joins the text of 0x52E9F8 and the number through "%s %d".
      EXPECT_EQ(a.memory.cstring(u32(field(kNeeded) + 40), 32), "w9f8 1") << label;
      EXPECT_EQ(a.memory.cstring(u32(field(kFree) + 40), 32), "w9fc 0") << label;
    } else {
      EXPECT_EQ(u32(field(kNeeded) + 40), needed_text) << label;
    }
    put_u32(0x6A1420, 0);
    card_state = 0;
  }
}

TEST_F(MmuScreensTest, TheCardFullEndingsFollowTheirCounts) {
  struct Case {
    std::uint32_t free;
    std::string message;
  };
  // The shortage is the needed blocks minus the free ones: 1 - 0 is 1, 1 - 3 is -2 and 1 - 1 is 0.
  // Each number picks its own ending, and only exactly 1 goes without the "s", so both -2 and 0
  // get it.
  for (const Case& c : {Case{0, "need 1, 1 short"}, Case{3, "need 1, -2s short"}, Case{1, "need 1, 0s short"}}) {
    ready(1, 1, 1);
    // Set after ready, so the display has to ask the card for the count itself and cannot use one
    // kept from the rebuild.
    free_blocks = c.free;
    method(kDisplay, kScreen);
    EXPECT_EQ(laid, std::vector<std::string>{c.message});
  }
}

TEST_F(MmuScreensTest, QuestionsNameEntryAndMessagesMoveToTheNextState) {
  constexpr std::uint32_t kTriangle1 = 0x56AFF9;
  struct Case {
    std::uint32_t state, park;
    std::uint32_t confirm;   // the yes/no poll's answer
    std::string typed;       // put into the name entry first ("" for none)
    std::uint32_t trigger;   // set before the update
    std::uint32_t state_after, result;
  };
  // Answer 1 accepts a question, 2 declines it and 0 leaves it open. A pending park changes the
  // way: accepting the overwrite saves at once (8) instead of asking for a name (5), declining
  // goes back to the name entry, a taken name leads to the overwrite question (3) instead of the
  // message (15), and leaving the name entry ends the screen with result 2. In state 1 select does
  // nothing here.
  const std::vector<Case> cases{
      {2, 0, 2, "", 0, 2, 2},          {2, 0, 1, "", 0, 6, 0},          {2, 0, 0, "", 0, 2, 0},
      {3, 0, 1, "", 0, 5, 0},          {3, 1, 1, "", 0, 8, 0},          {3, 0, 2, "", 0, 0, 0},
      {3, 1, 2, "", 0, 5, 0},          {4, 0, 1, "", 0, 7, 0},          {4, 0, 2, "", 0, 0, 0},
      {5, 0, 0, "New", kSelect1, 8, 0}, {5, 0, 0, "Career A", kSelect1, 15, 0},
      {5, 1, 0, "Career A", kSelect1, 3, 0}, {5, 0, 0, "New", kTriangle1, 0, 0},
      {5, 1, 0, "New", kTriangle1, 13, 2}, {15, 0, 0, "", kSelect1, 5, 0},
      {13, 0, 0, "", kSelect1, 13, 2},  {13, 0, 0, "", 0, 13, 0},       {1, 0, 0, "", kSelect1, 1, 0},
  };
  for (const Case& c : cases) {
    files = {{"Career A", 1}};
    ready(1, 1, c.state);
    highlight(1);  // the new-save row
    confirm_answer = c.confirm;
    put_u32(0x6A1420, c.park);
    if (!c.typed.empty()) {
      // The fixture's 28 texts take 0x700 bytes from kTexts, so this scratch text at 0x1000
      // overwrites none of them.
      a.put_text(kTexts + 0x1000, c.typed);
      method(0x472930, field(kEntry), kTexts + 0x1000);  // NameEntry_SetName
    }
    if (c.trigger != 0) a.put<std::uint8_t>(c.trigger, 1);
    // Setting the highlight and the name runs natives too; dropping their calls makes the counts
    // below those of the update alone.
    forget_calls();
    method(kUpdate, kScreen);
    const std::string label = std::to_string(c.state) + "/" + std::to_string(c.park) + "/" +
                              std::to_string(c.confirm) + "/" + c.typed;
    EXPECT_EQ(field(kState), c.state_after) << label;
    EXPECT_EQ(field(kResultField), c.result) << label;
    if (c.state >= 2 && c.state <= 4) {
      EXPECT_EQ(args_of("engine_00426310"), (std::vector<Words>{{field(kConfirm), 0xFFFFFFFF, 0xFFFFFFFF}})) << label;
      EXPECT_EQ(hidden(field(kBanner)), 1u) << "the question hides the banner";
    }
    if (c.state_after == 8 && c.state == 5) {
      // Leaving the name entry for the save stores the typed name where the save finds it and
      // starts the countdown from 3.
      EXPECT_EQ(a.memory.cstring(0x56AC78, 64), "New");
      EXPECT_EQ(a.i32(kScreen + kCounter), 3);
    }
    EXPECT_EQ(args_of("engine_00475480").size(), c.state == 13 ? 0u : 1u) << label;
    put_u32(0x6A1420, 0);
    // Some cases leave their trigger set, and it would act as a press in the next one.
    a.put<std::uint8_t>(kSelect1, 0);
    a.put<std::uint8_t>(kTriangle1, 0);
  }
}

TEST_F(MmuScreensTest, ACardNameThatLooksLikeAFormatIsShownAsItIs) {
  // The name contains directives of its own. It must go in as an argument to "delete %s?"; if it
  // were used as a format, or formatted a second time, %d and %s would be replaced by whatever
  // came next.
  files = {{"50%d off %s", 1}};
  ready(1, 1, 4);
  method(kDisplay, kScreen);
  EXPECT_EQ(laid, std::vector<std::string>{"delete 50%d off %s?"});
}

TEST_F(MmuScreensTest, TheSearchForAFreeDefaultNameEndsAfterTheAlphabet) {
  files = {{"A", 1}};
  ready(1, 1);
  highlight(1);  // the new-save row
  // play_card still runs first for the other answers, and the one for a taken name is then
  // overwritten. In the reverse order, play_card would put back 0 for a free name and the search
  // would end at once.
  on_call = [this](const SeenCall& call, int) {
    play_card(call);
    if (call.name == "engine_00474380") a.host.answers[call.name] = 1;  // every name is taken
  };
  a.put<std::uint8_t>(kSelect1, 1);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.mmu_screens.browse(kScreen); }),
            "endless loop in MmuScreen_Browse: the search for a free default name did not end within 26 steps");
  // One query for each letter from A to Z. The buffer still holds the last name tried, which shows
  // that the search stopped at Z and did not run on into other characters.
  EXPECT_EQ(args_of("engine_00474380").size(), 26u);
  EXPECT_EQ(a.memory.cstring(0x7FF01300, 32), "Career Z");
}

}  // namespace
}  // namespace plankrun::testing
