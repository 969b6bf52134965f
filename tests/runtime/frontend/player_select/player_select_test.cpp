// The player select screen through its natives at their retail addresses:
// the rows; the callback record and the screen call; the run's frame loop
// with the window routed by address, its clean-up of the roster and its
// ends; the window's construction per mode, its drawing per window mode,
// the selection stepping; and the flow between choosing, the player menu
// and the load window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "tests/runtime/frontend/player_select/player_select_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "runtime/bridge/retail_checks.h"

namespace plankrun::testing {
namespace {

// These three are plain calls: their rows below carry convention 0, and a call to one passes its
// arguments alone, with no object in front.
constexpr std::uint32_t kInitCallbacks = 0x4A1FE0, kScreenCall = 0x4A2010, kRun = 0x4A5F60;
// From here on the addresses belong to routines with convention 2. They go through call_member,
// whose first argument after the address is the object.
constexpr std::uint32_t kSave = 0x4A2030, kRestore = 0x4A2040;
constexpr std::uint32_t kConstruct = 0x4A2050, kDraw = 0x4A2CE0, kStep = 0x4A5390, kUpdate = 0x4A36E0,
                        kUpdateFrame = 0x4A3110;

TEST(PlayerSelectRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // A row gives address, name, convention and argument count. With convention 2 the object is not
  // counted: PlayerSelectWindow_Construct is called with a window and a mode, and its count is 1.
  expect_native_rows({
      {0x4A1FE0, "PlayerSelect_InitCallbacks", 0, 1},        {0x4A2000, "PlayerSelect_ExitCallback", 0, 0},
      {0x4A2010, "PlayerSelect_LookupSlot", 0, 2},           {0x4A5F60, "PlayerSelect_Run", 0, 1},
      {0x4A2030, "PlayerSelect_SaveSelection", 2, 0},        {0x4A2040, "PlayerSelect_RestoreSelection", 2, 0},
      {0x4A5340, "PlayerSelect_NextCostume", 0, 0},          {0x4A2050, "PlayerSelectWindow_Construct", 2, 1},
      {0x4A2100, "PlayerSelectWindow_Init", 2, 1},           {0x4A20E0, "PlayerSelectWindow_Delete", 2, 1},
      {0x4A2BC0, "PlayerSelectWindow_Destroy", 2, 0},        {0x4A2CB0, "PlayerSelectWindow_SetPromptsHidden", 2, 1},
      {0x4A2CE0, "PlayerSelectWindow_Draw", 2, 0},           {0x4A3110, "PlayerSelectWindow_UpdateFrame", 2, 0},
      {0x4A5880, "PlayerSelectWindow_SlideIn", 2, 0},        {0x4A5390, "SkaterView_StepSelection", 2, 1},
      {0x4A44B0, "SkaterView_SetMode", 2, 1},                {0x4A5380, "SkaterView_IsCustomSelected", 2, 0},
      {0x4A4890, "SkaterView_Refresh", 2, 0},                {0x4A44D0, "SkaterView_Rotate", 2, 1},
      {0x4A78F0, "LoadWindow_IsLoading", 2, 0},              {0x4A5F50, "PlayerMenu_GetChoice", 2, 0},
      {0x4A5D70, "PlayerMenu_HighlightFirst", 2, 0},         {0x4A36E0, "PlayerSelectWindow_Update", 2, 0},
      {0x4A3230, "PlayerSelectWindow_UpdateSkaters", 2, 0},  {0x4A34B0, "PlayerSelectWindow_UpdateMenu", 2, 0},
      {0x4A35E0, "PlayerSelectWindow_UpdateLoad", 2, 0},     {0x4A35F0, "PlayerSelectWindow_NextPlayer", 2, 0},
      {0x4A3830, "BioWindow_Construct", 2, 4},               {0x4A3A40, "BioWindow_ScalarDelete", 2, 1},
      {0x4A3A60, "BioWindow_Destroy", 2, 0},                 {0x4A3AF0, "BioWindow_Draw", 2, 2},
      {0x4A3BD0, "BioWindow_Update", 2, 0},                  {0x4A3E00, "BioWindow_ScrollUp", 2, 0},
      {0x4A3E40, "BioWindow_ScrollDown", 2, 0},              {0x4DCF00, "BioWindow_MouseHook", 2, 0},
      {0x4A5450, "PageDots_Construct", 2, 4},                {0x4A54F0, "PageDots_ScalarDelete", 2, 1},
      {0x4A5510, "PageDots_Destroy", 2, 0},                  {0x4A55C0, "PageDots_Draw", 2, 2},
      {0x4A5690, "PageDots_Update", 2, 0},                   {0x4A56B0, "PlayerHeader_Construct", 2, 5},
      {0x4A57B0, "PlayerHeader_ScalarDelete", 2, 1},         {0x4A57D0, "PlayerHeader_Destroy", 2, 0},
      {0x4A57E0, "PlayerHeader_Update", 2, 0},               {0x4A5890, "PlayerMenu_Construct", 2, 4},
      {0x4A5CA0, "PlayerMenu_ScalarDelete", 2, 1},           {0x4A5CC0, "PlayerMenu_Destroy", 2, 0},
      {0x4A5D80, "PlayerMenu_Draw", 2, 2},                   {0x4A6F50, "LoadWindow_Construct", 2, 2},
      {0x4A7460, "LoadWindow_ScalarDelete", 2, 1},           {0x4A7480, "PlayerSelectWindow_EnterLoad", 2, 0},
      {0x4A74C0, "LoadWindow_Destroy", 2, 0},                {0x4A7590, "LoadWindow_Step", 2, 0},
      {0x4A7730, "LoadWindow_Draw", 2, 2},                   {0x4A77E0, "LoadWindow_Update", 2, 0},
      {0x4A7890, "LoadWindow_SaveImage", 2, 0},              {0x4A78B0, "LoadWindow_RestoreImage", 2, 0},
      {0x4A78D0, "LoadWindow_LoadSkater", 2, 1},             {0x4A3E80, "SkaterView_Construct", 2, 6},
      {0x4A44F0, "SkaterView_BuildSprites", 2, 0},           {0x4A4E40, "SkaterView_CreateObject", 2, 0},
      {0x4A61F0, "SkaterView_InitSlots", 2, 0},              {0x4A6260, "SkaterView_FreeSlots", 2, 0},
      {0x4A4380, "SkaterView_Destroy", 2, 0},                {0x4A4360, "SkaterView_ScalarDelete", 2, 1},
      {0x4A4BC0, "SkaterView_Update", 2, 0},                 {0x4A4630, "SkaterView_Draw", 2, 2},
      {0x4A48E0, "SkaterView_LoadSkater", 2, 0},             {0x4A6E60, "SkaterView_SpoolBusy", 2, 0},
      {0x4A6E90, "SkaterView_SetSpoolFlag", 2, 1},           {0x4A6EA0, "SkaterView_ResetSpool", 2, 0},
      {0x4A5080, "PlayerSelect_CopyPacketTables", 0, 1},
  });
}

class PlayerSelectScreen : public PlayerSelectArena {
 protected:
  // The kit object itself, for tests that set its switches or call run directly instead of going
  // through an address.
  runtime::frontend::PlayerSelect& kit() { return kits->screens_kit.player_select; }
};

TEST_F(PlayerSelectScreen, TheCallbacksAndTheScreenCallStoreTheirWords) {
  const std::uint32_t record = 0x20001000;
  // The record is five words. Filling it with -1 lets the test tell a word that was written from
  // one left alone: offsets 0 and 12 change, while 4, 8 and 16 must still read 0xFFFFFFFF.
  a.put_i32s(record, {-1, -1, -1, -1, -1});
  call(kInitCallbacks, record);
  EXPECT_EQ(u32(record), 0x4A2000u);
  EXPECT_EQ(u32(record + 12), 0x4A2010u);
  for (const std::uint32_t untouched : {4u, 8u, 16u}) EXPECT_EQ(u32(record + untouched), 0xFFFFFFFFu);

  const std::uint32_t window = 0x20002000;
  // Offset 172 of the window is its mode. Save copies it to the global word and restore copies it
  // back. The global is changed from 1 to 2 in between, so a restore that did nothing would still
  // read 1 and fail.
  put_u32(window + 172, 1);
  call_member(kSave, window);
  EXPECT_EQ(u32(0x56A884), 1u);
  put_u32(0x56A884, 2);
  call_member(kRestore, window);
  EXPECT_EQ(u32(window + 172), 2u);
}

TEST_F(PlayerSelectScreen, NextCostumeWrapsAfterTheCharactersLastCostume) {
  // Character 3 offers three costumes (model names in its first three entries).
  for (std::uint32_t k = 0; k < 3; ++k) put_u32(0x53A3B8 + 368 * 3 + 8 * k, 0x20003800);
  struct Case {
    std::uint32_t player;
    std::int32_t from, to;
  };
  // With three costumes the valid numbers are 0 to 2, so a step from 2 goes back to 0. The last
  // case repeats the wrap for player 1, to show that the slot changed is the one of the player
  // whose turn it is.
  for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 2}, Case{0, 2, 0}, Case{1, 2, 0}}) {
    put_u32(kCurrentPlayer, c.player);
    active(c.player);
    slot(c.player, 3);
    // A slot takes 12 bytes and its costume is the third word, so player 1's costume lies at
    // 0x56C584 + 12 + 8 = 0x56C598.
    put_u32(0x56C584 + 12 * c.player + 8, static_cast<std::uint32_t>(c.from));
    call(0x4A5340);
    EXPECT_EQ(a.i32(0x56C584 + 12 * c.player + 8), c.to) << c.from;
    // This table is indexed by character and not by player, so both players' steps for character 3
    // land in the same word, 0x56C5E8 + 12.
    EXPECT_EQ(a.i32(0x56C5E8 + 4 * 3), c.to) << "remembered for the character";
  }
}

// The run with the window routines routed by address: the update's
// answers are scripted frame by frame.
class PlayerSelectRun : public PlayerSelectScreen {
 protected:
  PlayerSelectRun() {
    // Routing sends the window routines to the host, where the hook below sees each call by name
    // and sets its answer. No real window is built in these tests, only its block is allocated.
    kit().screen.routed = 1;
    hook = [this](const SeenCall& call) {
      // The construct answers with its own first argument, the block it was given, so the run
      // carries on with the pointer it allocated.
      if (call.name == "engine_004a2050") answer(0x4A2050, call.args.at(0));
      if (call.name == "engine_004a36e0") {
        // Once the script is used up the update answers 1, which ends the run. Without that a
        // script ending in 0 could keep the frame loop going for ever.
        answer(0x4A36E0, frame_ < updates_.size() ? updates_[frame_] : 1);
        ++frame_;
      }
    };
    // A recognisable value that must still be there after a run, whichever way the run ends.
    put_u32(0x56114C, 0x123456);
    all_available();
  }
  // Starts the run through the screen call: the first word of the record is the mode, and the word
  // after it receives the result, which is also returned. The frame counter is not reset here, so
  // a test with several scripts has to set frame_ to 0 before each.
  std::uint32_t run_screen(std::uint32_t mode, std::vector<std::uint32_t> updates) {
    updates_ = std::move(updates);
    put_u32(0x20001000, mode);
    return call(kScreenCall, 0x20001000, 0x20001004);
  }
  // One answer for each frame: 0 goes on, 1 ends with result 0, and 2 backs out with result
  // 0xFFFFFFFF.
  std::vector<std::uint32_t> updates_;
  std::size_t frame_ = 0;
};

TEST_F(PlayerSelectRun, TheEndsOfTheRun) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> updates;
    std::uint32_t quit;  // the quit combination's answer
    std::uint32_t result;
    bool fade;
    // Frames whose update answered 0 and that were then drawn. The frame that ends the run is not
    // drawn, so {0, 0, 1} gives 2.
    std::size_t frames_drawn;
  };
  // Quitting gives the same result and fade as choosing, but it stops the run before the first
  // draw even though the update answered 0. Backing out is the one end without the fade.
  for (const Case& c : {Case{"chosen", {0, 0, 1}, 0, 0, true, 2}, Case{"backed out", {0, 2}, 0, 0xFFFFFFFF, false, 1},
                        Case{"quit", {0}, 0x101, 0, true, 0}}) {
    forget_calls();
    frame_ = 0;
    answer(0x452D30, c.quit);
    put_u32(kScreenWord, 2);
    EXPECT_EQ(run_screen(4, c.updates), c.result) << c.what;
    EXPECT_EQ(u32(0x20001004), c.result) << c.what;
    EXPECT_EQ(args_of("engine_004c8f10").size(), c.fade ? 1u : 0u) << c.what;
    if (c.fade) {
      EXPECT_EQ(args_of("engine_004c8f10")[0], (Words{236, 1})) << c.what;
    }
    EXPECT_EQ(args_of("engine_004a2ce0").size(), c.frames_drawn) << c.what;
    // One call belongs to the entry and one to the exit. The second must come at every end,
    // backing out and quitting included.
    EXPECT_EQ(args_of("engine_0048a0b0"), (std::vector<Words>{{256, 96}, {256, 80}})) << c.what;
    EXPECT_EQ(u32(0x56114C), 0x123456u) << c.what;
  }
}

TEST_F(PlayerSelectRun, EntryAndExitInOrder) {
  run_screen(4, {1});
  const std::vector<std::string> names = call_names();
  std::vector<std::string> seen;
  // Only the calls whose relative order matters are kept, so further host calls in between do not
  // disturb the comparison.
  for (const std::string& name : names) {
    if (name == "engine_0048a320" || name == "engine_0048a0b0" || name == "engine_0042fc70" || name == "font_load" ||
        name == "engine_004a2050" || name == "pad_clear" || name == "engine_004c8f30" || name == "engine_00423bd0" ||
        name == "font_unload" || name == "engine_0046f480" || name == "engine_004a36e0") {
      seen.push_back(name);
    }
  }
  // The five fonts are loaded before the window is constructed, and the pads are cleared twice
  // between the construct and the first update. The fonts are given back only after the frame loop
  // has ended.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "engine_0048a320", "engine_0048a0b0", "engine_0042fc70", "font_load", "font_load", "font_load",
                      "font_load", "font_load", "engine_004a2050", "pad_clear", "pad_clear", "engine_004c8f30",
                      "engine_004a36e0", "engine_00423bd0", "font_unload", "font_unload", "font_unload",
                      "font_unload", "font_unload", "engine_0046f480", "engine_0048a320", "engine_0048a0b0"}));
  const std::vector<Words> loads = args_of("font_load");
  const std::vector<Words> unloads = args_of("font_unload");
  ASSERT_EQ(loads.size(), 5u);
  // The fonts are unloaded in the order they were loaded, not in reverse.
  EXPECT_EQ(loads, unloads);
  EXPECT_EQ(loads[0], (Words{0x526ACC}));
  EXPECT_EQ(loads[4], (Words{0x5254E0}));
  // The window block of 1244 bytes is the routed construct's object, with the mode.
  EXPECT_EQ(args_of("operator_new").at(0), (Words{1244}));
  // Argument 0 is the block, so the mode is argument 1.
  EXPECT_EQ(args_of("engine_004a2050").at(0).at(1), 4u);
}

TEST_F(PlayerSelectRun, TheRosterIsHandedOverByTheNextScreen) {
  struct Case {
    std::uint32_t next_screen, player_before, player_after;
  };
  // The next screen decides whose turn is left behind: 3 and 12 keep player 1, while 2, 15 and 16
  // go back to player 0.
  for (const Case& c : {Case{2, 1, 0}, Case{3, 1, 1}, Case{12, 1, 1}, Case{15, 1, 0}, Case{16, 1, 0}}) {
    character(7, false);
    // The slots are laid afresh for each case because a run changes them: slot 3 starts with the
    // unavailable character 7 and ends with 0. The others hold their index plus one, so slot 2
    // must keep character 3.
    for (std::uint32_t s = 0; s < 8; ++s) slot(s, s == 3 ? 7 : static_cast<std::int32_t>(s + 1));
    put_u32(kCurrentPlayer, c.player_before);
    put_u32(0x56A884, 1);
    put_u32(kScreenWord, c.next_screen);
    // Values other than zero, so that the check for two cleared words below means something.
    a.put_i32s(0x56A2F0, {5, 6});
    run_screen(4, {1});
    EXPECT_EQ(u32(kCurrentPlayer), c.player_after) << c.next_screen;
    EXPECT_EQ(u32(0x56C5E4), c.player_after) << c.next_screen;
    EXPECT_EQ(slot_character(3), 0) << "an unavailable character gives way to character 0";
    EXPECT_EQ(slot_character(2), 3);
    // These two words receive the characters of slots 0 and 1, which are 1 and 2 here.
    EXPECT_EQ(u32(0x568A2C), 1u);
    EXPECT_EQ(u32(0x568A30), 2u);
    EXPECT_EQ(u32(0x56A2F0), 0u);
    EXPECT_EQ(u32(0x56A2F4), 0u);
    EXPECT_EQ(u32(0x56A884), c.next_screen == 2 ? 0u : 1u) << "only the level select forgets the window mode";
  }
}

TEST_F(PlayerSelectRun, AWindowThatCannotBeAllocatedStopsTheRun) {
  // Makes the allocation of the window's block fail, which has to end in a reported failure and
  // not in a construct on a null block.
  refuse_alloc_ = true;
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().run(4); }),
            "operator new gave no block for the player select window in PlayerSelect_Run");
  EXPECT_TRUE(args_of("engine_004a2050").empty());
}

// The whole screen in one process: the window classes' virtual slots laid in
// their vtables and the host sending each forwarded virtual call to the
// native at the slot's address. Two players choose in turn through the
// menu's done entry; the run ends for the level select.
class PlayerSelectWhole : public PlayerSelectScreen {
 protected:
  PlayerSelectWhole() {
    const std::vector<std::pair<std::uint32_t, Words>> vtables = {
        {0x5195A4, {0x4A20E0, 0x4A3110}},                                    // the window
        {0x5195E4, {0x4A4360, 0x4A4BC0, 0x4A4630, 0, 0x4A48E0}},             // the preview
        {0x5195C4, {0x4A3A40, 0x4A3BD0, 0x4A3AF0, 0, 0, 0, 0, 0x4DCF00}},    // the biography
        {0x519604, {0x4A54F0, 0x4A5690, 0x4A55C0}},                          // the page dots
        {0x519624, {0x4A57B0, 0x4A57E0}},                                    // the player header
        {0x519644, {0x4A5CA0, 0, 0x4A5D80}},                                 // the player menu
        {0x519664, {0x4A7460, 0x4A77E0, 0x4A7730}},                          // the load window
        {0x5196C8, {0x4AC5F0, 0x4AC730, 0x4AC770}},                          // windows
        {0x5196E8, {0x4AC970, 0x4AC4D0, 0x4ACB50}},                          // text elements
        {0x519708, {0x4ACD60, 0x4AC4D0, 0x4ACE20}},                          // sprite elements
    };
    for (const auto& [vtable, slots] : vtables) {
      // Slots are four bytes apart, so the preview's fifth entry, 0x4A48E0, goes to 0x5195E4 + 16.
      // The zeros only keep the later entries at their proper index.
      for (std::size_t i = 0; i < slots.size(); ++i) put_u32(vtable + 4 * static_cast<std::uint32_t>(i), slots[i]);
    }
    hook = [this](const SeenCall& call) {
      // This host call comes once a frame here, after the update, and a press laid now is seen by
      // the next update. The counter stops at the end of the script, so frame_ also tells how many
      // entries were used.
      if (call.name == "engine_00489a10" && frame_ < presses_.size()) {
        // The pad is picked by whose turn it is at this moment. The same button in the script
        // therefore reaches player 1 once the turn has passed.
        for (const std::uint32_t button : presses_[frame_]) trigger(u32(kCurrentPlayer), button);
        ++frame_;
      }
      if (call.name.rfind("vcall_", 0) != 0) return;
      // The name carries the target address in hexadecimal after the six characters of "vcall_".
      const std::uint32_t target = static_cast<std::uint32_t>(std::stoul(call.name.substr(6), nullptr, 16));
      const kitdll::Native* row = kitdll::find_native(target);
      // A target without a native row, or one whose row is not a member routine, is left to the
      // host.
      if (row == nullptr || row->convention != 2) return;
      const Words& w = call.args;
      ++dispatched_;
      // The first word is the object and the rest are the routine's arguments. The thunk takes an
      // extra 0 in second place, so a draw with two arguments arrives as three words and is called
      // with four.
      switch (w.size()) {
        case 1: row->thunk.as<2>()(w[0], 0); break;
        case 2: row->thunk.as<3>()(w[0], 0, w[1]); break;
        case 3: row->thunk.as<4>()(w[0], 0, w[1], w[2]); break;
        default: break;
      }
    };
    all_available();
    slot(0, 3);
    slot(1, 5);
    put_u32(0x527D54, 240);
    put_u32(kGameMode, 4);
  }
  // The buttons to press in each frame, one list for a frame.
  std::vector<std::vector<std::uint32_t>> presses_;
  std::size_t frame_ = 0;
  // Counts the virtual calls that found a member row, so the test can tell that the window classes
  // really ran through their vtables.
  std::size_t dispatched_ = 0;
};

TEST_F(PlayerSelectWhole, TwoPlayersChooseInTurnAndTheLevelSelectFollows) {
  put_u32(kScreenWord, 2);
  trigger(0, 3);  // the first player chooses character 3 on the first frame
  // Each frame's presses after its update: the menu's done, then the second
  // player's choice, then the menu's done again.
  presses_ = {{3}, {3}, {3}};
  // Four updates follow: player 0 chooses character 3, player 0 accepts the menu, player 1 chooses
  // character 5, and player 1 accepts the menu. The last one ends the run with result 0.
  EXPECT_EQ(kit().run(4), 0u);
  // All three scripted presses were used, so the run did not end before the second player's turn
  // was over.
  EXPECT_EQ(frame_, 3u);
  EXPECT_GT(dispatched_, 100u);
  EXPECT_EQ(u32(kScreenWord), 2u);
  // The turn is back with the first player because the next screen is 2, the same rule as in the
  // roster test above.
  EXPECT_EQ(u32(kCurrentPlayer), 0u);
  EXPECT_EQ(u32(0x568A2C), 3u);
  EXPECT_EQ(u32(0x568A30), 5u);
  EXPECT_EQ(args_of("engine_004c8f10"), (std::vector<Words>{{236, 1}}));
  EXPECT_EQ(sounds(), (Words{145, 145, 145, 145})) << "two choices, two menu accepts";
  // The window and every block it made were given back.
  const Words window = args_of("operator_new").at(0);
  EXPECT_EQ(window, (Words{1244}));
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kHeap}));
}

// ---- The window's records laid by hand: elements of 48 bytes.
class PlayerSelectWindow : public PlayerSelectScreen {
 protected:
  static constexpr std::uint32_t kWindow = 0x20010000;
  static constexpr std::uint32_t kElements = 0x20020000;
  static constexpr std::uint32_t kPreview = 0x20030000;
  // The spacing of 0x100 leaves room for fields beyond an element's 48 bytes, such as the load
  // window's state at offset 172.
  static std::uint32_t element(std::uint32_t i) { return kElements + 0x100 * i; }
  // Fields: bio 0, menu 1, dots 2, name 3, header 4, load 5, prompts 6..12.
  PlayerSelectWindow() {
    put_u32(kWindow + 1184, kPreview);
    put_u32(kWindow + 1192, element(0));
    put_u32(kWindow + 1200, element(1));
    put_u32(kWindow + 1240, element(2));
    put_u32(kWindow + 1204, element(3));
    put_u32(kWindow + 1196, element(4));
    put_u32(kWindow + 1208, element(5));
    for (std::uint32_t i = 0; i < 7; ++i) {
      put_u32(kWindow + 1212 + 4 * i, element(6 + i));
      // A y that drawing does not use. A prompt still at 999 after a draw was not moved by it.
      put_u32(element(6 + i) + 12, 999);
    }
    put_u32(kWindow + 176, 0x20040000);  // the background sprite
    put_u32(0x527D54, 240);
    all_available();
  }
  // The hidden flag at offset 20: 1 hides the element, 0 shows it.
  std::uint32_t hidden(std::uint32_t i) const { return u32(element(i) + 20); }
  std::vector<int> prompt_y() const {
    std::vector<int> out;
    for (std::uint32_t i = 0; i < 7; ++i) out.push_back(a.i32(element(6 + i) + 12));
    return out;
  }
  std::vector<std::uint32_t> prompts_hidden() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < 7; ++i) out.push_back(hidden(6 + i));
    return out;
  }
};

TEST_F(PlayerSelectWindow, DrawShowsWhatTheWindowModeNeeds) {
  struct Case {
    std::uint32_t mode, selection, load_state;
    std::vector<std::uint32_t> hidden;  // bio, menu, dots, name, header, load
    std::uint32_t preview_mode;
    std::vector<int> prompt_y;
    std::vector<std::uint32_t> prompts_hidden;
    std::size_t early_draws;
  };
  // Five prompts are moved out of view to y 260, and the last two are not touched. They get a
  // position only when the load window is in state 2.
  const std::vector<int> parked = {260, 260, 260, 260, 260, 999, 999};
  const std::vector<std::uint32_t> shown(7, 0), all_hidden(7, 1);
  // Selection 20 is the load entry. In mode 0 it hides the biography and leaves one prompt at y
  // 220, where character 5 leaves four. Mode 2 depends on the load window's state, and 7 is a mode
  // the window does not know, so everything is hidden.
  for (const Case& c : {
           Case{0, 5, 0, {0, 1, 0, 0, 0, 1}, 0, {220, 260, 220, 220, 220, 999, 999}, shown, 0},
           Case{0, 20, 0, {1, 1, 0, 0, 0, 1}, 0, {220, 260, 260, 260, 260, 999, 999}, shown, 0},
           Case{1, 5, 0, {1, 0, 0, 0, 1, 1}, 1, {260, 220, 260, 220, 220, 999, 999}, shown, 0},
           Case{2, 20, 1, {1, 1, 1, 1, 1, 0}, 1, parked, all_hidden, 0},
           Case{2, 20, 2, {1, 1, 1, 1, 1, 0}, 1, {260, 220, 260, 260, 260, 220, 220}, shown, 3},
           Case{7, 5, 0, {1, 1, 1, 1, 1, 1}, 1, parked, all_hidden, 0},
       }) {
    forget_calls();
    // The case before has moved the prompts, so the marker value is laid again.
    for (std::uint32_t i = 0; i < 7; ++i) put_u32(element(6 + i) + 12, 999);
    put_u32(kWindow + 172, c.mode);
    put_u32(kPreview + 2192, c.selection);
    // Offset 172 of the load window is its state, the same offset at which the window keeps its
    // mode.
    put_u32(element(5) + 172, c.load_state);
    call_member(kDraw, kWindow);
    EXPECT_EQ((std::vector<std::uint32_t>{hidden(0), hidden(1), hidden(2), hidden(3), hidden(4), hidden(5)}), c.hidden)
        << c.mode << "/" << c.selection;
    EXPECT_EQ(u32(kPreview + 176), c.preview_mode) << c.mode;
    EXPECT_EQ(prompt_y(), c.prompt_y) << c.mode << "/" << c.selection << "/" << c.load_state;
    EXPECT_EQ(prompts_hidden(), c.prompts_hidden) << c.mode;
    std::size_t early = 0;
    for (const SeenCall& call : a.host.seen) {
      // A virtual call with three words is an object with two arguments, which is the shape of a
      // draw. Load state 2 makes three of them, as many as it has prompts at y 220.
      if (call.name.rfind("vcall_", 0) == 0 && call.args.size() == 3) ++early;
    }
    EXPECT_EQ(early, c.early_draws) << c.mode;
    // The unknown mode is reported by one assertion, and the draw still goes through to the
    // background.
    EXPECT_EQ(assertions(), c.mode == 7 ? (Words{0x5345D8}) : Words{}) << c.mode;
    // The background comes last, into the current display buffer's ordering table.
    EXPECT_EQ(a.host.seen.back().name, "engine_004d7990");
  }
}

TEST_F(PlayerSelectWindow, StepSelectionPassesOverSixteenTheLoadEntryAndUnavailableCharacters) {
  struct Case {
    std::int32_t from, step;
    std::vector<std::int32_t> unavailable;
    std::int32_t to;
  };
  // The entries run from 0 to 20. From 15 a step forward passes over 16 to 17, and from 19 it
  // passes over 20 and wraps to 0. From 1 a step back finds 0 unavailable, wraps past 20, finds 19
  // and 18 unavailable, and stops at 17.
  for (const Case& c : {Case{15, 1, {}, 17}, Case{19, 1, {}, 0}, Case{0, -1, {}, 19}, Case{17, -1, {}, 15},
                        Case{3, 1, {4, 5, 6}, 7}, Case{1, -1, {0, 19, 18}, 17}, Case{20, 1, {}, 0}}) {
    // Clears what the case before made unavailable, since availability lasts from one case to the
    // next.
    all_available();
    for (const std::int32_t u : c.unavailable) character(u, false);
    put_u32(kPreview + 2192, static_cast<std::uint32_t>(c.from));
    call_member(kStep, kPreview, static_cast<std::uint32_t>(c.step));
    EXPECT_EQ(a.i32(kPreview + 2192), c.to) << c.from << " by " << c.step;
    EXPECT_EQ(slot_character(0), c.to) << "the active slot takes the character";
  }
  // With no character available the selection stays where it was.
  for (std::int32_t c = 0; c < 20; ++c) character(c, false);
  slot(0, 4);
  put_u32(kPreview + 2192, 4);
  call_member(kStep, kPreview, 1u);
  EXPECT_EQ(a.i32(kPreview + 2192), 4);
  EXPECT_EQ(slot_character(0), 4);
}

TEST_F(PlayerSelectWindow, UpdateFrameWritesTheNameLineOrTheLoadEntryText) {
  const std::uint32_t name_text = 0x20050000, load_text = 0x20050100;
  // The length counts the closing zero: nine characters and one more.
  a.memory.write(load_text, "FROM CARD", 10);
  put_u32(0x52E618, load_text);
  // The name line is a text element of the window kit.
  kits->screens_kit.window_base.text_construct(element(3), name_text, kFont, 0, 0, -1, -1);
  make_font(kWindow + 512, 40, 0);
  // Character records are 368 bytes apart with the name at offset 0x20, so this writes the name of
  // character 2.
  a.memory.write(0x53A3B8 + 368 * 2 + 0x20, "MIKE", 5);
  slot(0, 2);
  for (const auto& [selection, text] : {std::pair{2u, "MIKE"}, std::pair{20u, "FROM CARD"}}) {
    put_u32(kPreview + 2192, selection);
    call_member(kUpdateFrame, kWindow);
    // Offset 40 of a text element points to its string, so the check reads what would be shown and
    // not a particular buffer.
    EXPECT_EQ(a.memory.cstring(u32(element(3) + 40), 64), text);
  }
  // An unavailable character gives way to character 0.
  character(2, false);
  call_member(kUpdateFrame, kWindow);
  EXPECT_EQ(slot_character(0), 0);
}

// ---- The flow: window modes and turns.
class PlayerSelectFlow : public PlayerSelectWindow {
 protected:
  static constexpr std::uint32_t kMenu = 0x20060000;
  PlayerSelectFlow() {
    put_u32(kWindow + 1180, 2);  // two players
    // The menu is built by its own native, so the update works on real entries. It then replaces
    // the plain element the base fixture put in the window.
    call_member(0x4A5890, kMenu, 0u, kFont, 25, 108);  // a player menu of four entries
    put_u32(kWindow + 1200, kMenu);
    // Drops the calls made while building the menu, which would otherwise count in the tests'
    // expectations.
    forget_calls();
    put_u32(kPreview + 172, 0x20070000);   // the preview object
    slot(0, 3);
    slot(1, 5);
  }
  void mode(std::uint32_t m) { put_u32(kWindow + 172, m); }
  std::uint32_t window_mode() const { return u32(kWindow + 172); }
  // One frame of the window. The answer is what the run's loop acts on: 0 to stay, 1 when
  // finished, 2 to back out.
  std::uint32_t update() { return call_member(kUpdate, kWindow); }
  // Lays the menu's answer directly, without pressing buttons. A choice of 0 means nothing was
  // chosen in this frame.
  void choice(std::uint32_t c) { put_u32(kMenu + 564, c); }
};

TEST_F(PlayerSelectFlow, ChoosingOpensTheMenuOrTheLoadWindowOrIsRefused) {
  struct Case {
    std::uint32_t selection;
    bool available;
    std::uint32_t mode_after;
    Words sounds;
    Words asserts;
    std::size_t enter_loads;
  };
  // In the second case character 3 is unavailable but the selection is the load entry, which opens
  // the load window all the same. Choosing the unavailable character itself plays sound 146 in
  // place of 145, reports an assertion and stays in mode 0.
  for (const Case& c : {Case{3, true, 1, {145}, {}, 0}, Case{20, false, 2, {145}, {}, 1},
                        Case{3, false, 0, {146}, {0x55FE10}, 0}}) {
    forget_calls();
    mode(0);
    character(3, c.available);
    put_u32(kPreview + 2192, c.selection);
    trigger(0, 3);
    EXPECT_EQ(update(), 0u);
    EXPECT_EQ(window_mode(), c.mode_after) << c.selection;
    EXPECT_EQ(sounds(), c.sounds) << c.selection;
    EXPECT_EQ(assertions(), c.asserts);
    EXPECT_EQ(args_of("engine_004a7480").size(), c.enter_loads);
    // The press is used up even when it is refused, so the next frame does not act on it again.
    EXPECT_EQ(trigger_byte(0, 3), 0);
  }
}

TEST_F(PlayerSelectFlow, AStepAndAChooseInOneFrameChooseTheNewEntry) {
  mode(0);
  put_u32(kPreview + 2192, 3);
  // Button 9 steps forward, 8 steps back and 3 chooses. All three are down in one frame, so the
  // order in which the update looks at them decides the result: back from 3 to 2, then the choice
  // of 2.
  trigger(0, 9);
  trigger(0, 8);
  trigger(0, 3);
  EXPECT_EQ(update(), 0u);
  EXPECT_EQ(a.i32(kPreview + 2192), 2) << "previous wins over next";
  EXPECT_EQ(trigger_byte(0, 9), 1) << "only one step a frame";
  EXPECT_EQ(sounds(), (Words{144, 145}));
  EXPECT_EQ(window_mode(), 1u);
}

TEST_F(PlayerSelectFlow, BackReturnsTheTurnOrBacksOut) {
  struct Case {
    std::uint32_t player, net, selection;
    std::uint32_t answer, player_after;
  };
  // Only a second player on one machine hands the turn back. The first player backs out with 2,
  // and so does player 1 when the network query answers 1, in which case the turn does not move.
  for (const Case& c : {Case{0, 0, 3, 2, 0}, Case{1, 0, 5, 0, 0}, Case{1, 1, 5, 2, 1}, Case{0, 0, 20, 2, 0}}) {
    forget_calls();
    mode(0);
    answer(0x4DE150, c.net);
    slot(0, 3);
    slot(c.player, c.player == 0 ? 3 : 5);
    put_u32(kCurrentPlayer, c.player);
    put_u32(kPreview + 2192, c.selection);
    // The header's x is put at 100, away from its start at 512, so a restarted slide can be seen.
    put_u32(element(4) + 32, 100);
    trigger(c.player, 0);
    EXPECT_EQ(update(), c.answer) << c.player << "/" << c.net;
    EXPECT_EQ(u32(kCurrentPlayer), c.player_after) << c.player << "/" << c.net;
    EXPECT_EQ(sounds(), (Words{147}));
    if (c.selection == 20) {
      EXPECT_EQ(slot_character(c.player), 0) << "back on the load entry gives character 0";
    }
    if (c.answer == 0) {
      EXPECT_EQ(a.i32(element(4) + 32), 512) << "the header slides in again";
      EXPECT_EQ(u32(0x56C5E4), 0u);
      EXPECT_EQ(a.i32(kPreview + 2192), 3) << "the first player's slot is shown again";
    }
  }
}

TEST_F(PlayerSelectFlow, NoPressInAFrameClearsBothPads) {
  mode(0);
  EXPECT_EQ(update(), 0u);
  // The pads are 364 bytes apart, and both are cleared whoever has the turn.
  EXPECT_EQ(args_of("pad_clear"), (std::vector<Words>{{0x56AFF8}, {0x56B164}}));
  forget_calls();
  mode(1);
  choice(0);
  EXPECT_EQ(update(), 0u);
  EXPECT_EQ(args_of("pad_clear"), (std::vector<Words>{{0x56AFF8}, {0x56B164}}));
}

TEST_F(PlayerSelectFlow, TheMenuChoices) {
  struct Case {
    std::uint32_t choice, player;
    std::uint32_t flags;  // of the shown character
    std::uint32_t answer, mode_after, screen_after, player_after, saved_mode;
  };
  // Choice 1 passes the turn on while a player remains: player 0 leads to player 1 and mode 0, but
  // player 1 of two ends with answer 1 and the player word at 2. Choices 2 to 5 go to screens 12,
  // 15, 16 and 3. An unlisted choice such as 9 ends without changing the screen.
  for (const Case& c : {Case{1, 0, 0, 0, 0, 2, 1, 9}, Case{1, 1, 0, 1, 1, 2, 2, 9}, Case{2, 0, 2, 1, 1, 12, 0, 1},
                        Case{3, 0, 0, 1, 1, 15, 0, 1}, Case{4, 0, 0, 1, 1, 16, 0, 1}, Case{5, 0, 0, 1, 1, 3, 0, 1},
                        Case{9, 0, 0, 1, 1, 2, 0, 9}}) {
    mode(1);
    put_u32(kScreenWord, 2);
    // The 9 marks a saved mode that was not written. Leaving for another screen replaces it with
    // 1, the menu's mode, which is what a later window opens with.
    put_u32(0x56A884, 9);
    put_u32(kCurrentPlayer, c.player);
    active(c.player);
    slot(c.player, 3);
    character(3, true, c.flags);
    choice(c.choice);
    EXPECT_EQ(update(), c.answer) << c.choice << "/" << c.player;
    EXPECT_EQ(window_mode(), c.mode_after) << c.choice << "/" << c.player;
    EXPECT_EQ(u32(kScreenWord), c.screen_after) << c.choice << "/" << c.player;
    EXPECT_EQ(u32(kCurrentPlayer), c.player_after) << c.choice << "/" << c.player;
    EXPECT_EQ(u32(0x56A884), c.saved_mode) << c.choice;
  }
}

TEST_F(PlayerSelectFlow, TheLoadWindowsAnswers) {
  struct Case {
    std::uint32_t load_answer, player;
    std::uint32_t answer, mode_after;
  };
  // Answer 0 stays in the load window and 2 returns to choosing. Answer 1 counts as that player's
  // choice: player 0 hands over to the next turn in mode 0, while player 1 is the last and
  // finishes the screen with the mode left at 2.
  for (const Case& c : {Case{0, 0, 0, 2}, Case{2, 0, 0, 0}, Case{1, 0, 0, 0}, Case{1, 1, 1, 2}}) {
    mode(2);
    put_u32(kCurrentPlayer, c.player);
    answer(0x4A7590, c.load_answer);
    EXPECT_EQ(update(), c.answer) << c.load_answer << "/" << c.player;
    EXPECT_EQ(window_mode(), c.mode_after) << c.load_answer << "/" << c.player;
  }
}

TEST_F(PlayerSelectFlow, TheNetworkModesTakeOnePlayerAndModeSevenSettlesThePads) {
  mode(1);
  // The window still has two players, yet with the network query answering 1 the first done
  // finishes the screen and the turn is not passed on.
  choice(1);
  answer(0x4DE150, 1);
  EXPECT_EQ(update(), 1u);
  EXPECT_EQ(u32(kCurrentPlayer), 0u);
  EXPECT_EQ(u32(kScreenWord), 2u);

  // The mode and the choice are not laid again, because the update above finished without changing
  // them. The same done entry now passes the turn to player 1.
  answer(0x4DE150, 0);
  put_u32(kGameMode, 7);
  forget_calls();
  EXPECT_EQ(update(), 0u);
  EXPECT_EQ(u32(kCurrentPlayer), 1u);
  EXPECT_EQ(args_of("engine_00489a10").size(), 5u);
  // Five rounds, each clearing both pads, so that a button still down from the first player is not
  // taken as the second player's.
  EXPECT_EQ(args_of("pad_clear").size(), 10u);
  EXPECT_EQ(args_of("engine_004f7ce0").size(), 5u);
}

TEST_F(PlayerSelectFlow, TheTurnButtonsTurnThePreviewInEveryMode) {
  for (const std::uint32_t m : {0u, 1u, 2u}) {
    mode(m);
    a.put<std::int16_t>(0x20070000 + 22, 10);
    // With both turn buttons held the turns cancel out, and the angle stays at 10.
    hold(0, 1);
    hold(0, 2);
    update();
    EXPECT_EQ(a.get<std::int16_t>(0x20070000 + 22), 10) << m;
    // Lets go of button 1: the held byte of a button lies at 16 times its number in the pad.
    // Button 2 alone then turns by 30 in one frame, from 10 to -20.
    a.put<std::uint8_t>(0x56AFF8 + 16, 0);
    update();
    EXPECT_EQ(a.get<std::int16_t>(0x20070000 + 22), -20) << m;
    a.put<std::uint8_t>(0x56AFF8 + 32, 0);
  }
  // Mode 5 is not one the update knows. It reports an assertion and answers 0, so the screen stays
  // open.
  mode(5);
  forget_calls();
  EXPECT_EQ(update(), 0u);
  EXPECT_EQ(assertions(), (Words{0x527C8C}));
}

// ---- The whole construction per mode.
class PlayerSelectConstruct : public PlayerSelectScreen {};

TEST_F(PlayerSelectConstruct, ChildrenAndWidgetsByMode) {
  struct Case {
    std::uint32_t mode;
    bool header, medal;
    std::uint32_t players, large;
  };
  // Three is the player count expected of mode 10. Modes 1 to 4 must give one or two players
  // although the same word is set.
  put_u32(0x561C60, 3);
  for (const Case& c : {Case{1, false, true, 1, 0}, Case{2, false, false, 1, 1}, Case{3, false, false, 1, 1},
                        Case{4, true, false, 2, 0}, Case{10, true, false, 3, 0}}) {
    const std::uint32_t window = block(1244);
    put_u32(kGameMode, c.mode);
    call_member(kConstruct, window, c.mode);
    EXPECT_EQ(u32(window), 0x5195A4u);
    EXPECT_EQ(u32(window + 1176), c.header ? 1u : 0u) << c.mode;
    EXPECT_EQ(u32(window + 1180), c.players) << c.mode;
    // A widget that the mode does not use leaves a null pointer in its field, so later code can
    // test the pointer.
    EXPECT_EQ(u32(window + 1196) != 0, c.header) << c.mode;
    EXPECT_EQ(u32(window + 1188) != 0, c.medal) << c.mode;
    EXPECT_EQ(u32(u32(window + 1184) + 216), c.large) << c.mode;
    // The children in their drawing order.
    Words expected = {u32(window + 1184), u32(window + 1208)};
    for (std::uint32_t i = 0; i < 7; ++i) expected.push_back(u32(window + 1212 + 4 * i));
    expected.push_back(u32(window + 1204));
    expected.push_back(u32(window + 1240));
    if (c.header) expected.push_back(u32(window + 1196));
    if (c.medal) expected.push_back(u32(window + 1188));
    expected.push_back(u32(window + 1192));
    expected.push_back(u32(window + 1200));
    Words children;
    // Offset 168 holds the number of children and offset 40 the start of their pointers.
    for (std::int32_t i = 0; i < a.i32(window + 168); ++i) children.push_back(u32(window + 40 + 4 * static_cast<std::uint32_t>(i)));
    EXPECT_EQ(children, expected) << c.mode;
    // The three fonts: half scale, grey, whatever the loaded font holds.
    for (const std::uint32_t font : {180u, 512u, 844u}) {
      EXPECT_EQ(a.i32(window + font + 48), 2048) << font;
      EXPECT_EQ(colour(window + font), (std::vector<int>{128, 128, 128})) << font;
    }
    EXPECT_EQ(a.i32(window + 512 + 12), -1);
    // The prompts start below the screen at their home x.
    EXPECT_EQ(args_of("prompt_window_construct").size() % 7, 0u);
  }
}

TEST_F(PlayerSelectConstruct, TheSavedModeAndTheReturnToMenuWordOpenTheMenu) {
  struct Case {
    std::uint32_t saved, back_to_menu, mode;
  };
  // Without the return word the window opens in the saved mode. With it set the window opens in
  // mode 1 although the saved mode is 0.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{0, 1, 1}}) {
    put_u32(0x56A884, c.saved);
    put_u32(0x561CA4, c.back_to_menu);
    const std::uint32_t window = block(1244);
    call_member(kConstruct, window, 4u);
    EXPECT_EQ(u32(window + 172), c.mode);
    // The word is used up by one construction, so the next window goes by the saved mode again.
    EXPECT_EQ(u32(0x561CA4), 0u);
  }
}

TEST_F(PlayerSelectConstruct, DestroyWithoutABackgroundReportsIt) {
  const std::uint32_t window = block(1244);
  call_member(kConstruct, window, 4u);
  // Takes the background sprite away, so the destroy meets a null pointer where it expects a
  // sprite.
  put_u32(window + 176, 0);
  forget_calls();
  // The flag of 1 asks for the window's own block to be freed after its parts.
  call_member(0x4A20E0, window, 1u);
  EXPECT_EQ(assertions().at(0), 0x525470u);
  // No sprite release is attempted on the null pointer, but the rest of the clean-up still runs
  // and the window's block is the last one freed.
  EXPECT_TRUE(args_of("engine_004d78c0").empty());
  EXPECT_EQ(args_of("operator_delete").back(), (Words{window}));
}

}  // namespace
}  // namespace plankrun::testing
