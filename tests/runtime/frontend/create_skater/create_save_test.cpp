// The custom skater save screen through its natives at their retail
// addresses: saving through the memory-card screen, leaving through the
// confirmation box, and the run around its frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/runtime/frontend/create_skater/create_select_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The tests build the screen at a fixed address, put presses and card codes in place, then call
// its routines one at a time. The step reacts to input and changes the state word, the update then
// brings the prompts into line with that state, and the draw shows the screen. Only the run test
// goes through the whole frame loop, where construction, frames and clean-up happen inside one
// call.
constexpr std::uint32_t kSaveRun = 0x42CB80, kSaveScreenCall = 0x42BE70, kSaveConstruct = 0x42BE80,
                        kSaveDelete = 0x42C6F0, kSaveDraw = 0x42C860, kSaveUpdate = 0x42C910, kSaveStep = 0x42C940;
// Byte offsets into the screen object. The state word reads 0 on the menu, 1 while the leave
// question is open and 2 while the card screen runs; three consecutive prompt pointers start at
// 876.
constexpr std::uint32_t kList = 840, kSaveState = 868, kBoxWord = 872, kPrompts = 876;

class CreateSave : public CreateSelectArena {
 protected:
  CreateSave() {
    text_word(0x52E71C, "SAVE");
    text_word(0x52E354, "DONE");
    text_word(0x52E724, "LEAVE WITHOUT SAVING?");
  }
  void build_save() {
    method(kSaveConstruct, kObject);
    forget();
  }
  std::uint32_t save_state() const { return u32(kObject + kSaveState); }
  // Answers 0 to stay, 1 when the screen is finished and 2 when it was backed out of.
  std::uint32_t step() { return method(kSaveStep, kObject); }
};

TEST_F(CreateSave, SavingRunsTheCardScreenWhichEndsTheScreenOrReturnsToTheMenu) {
  build_save();
  kits->screens_kit.menu_toolkit.list_highlight(u32(kObject + kList), 0);
  press_confirm();
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(save_state(), 2u);
  EXPECT_EQ(args_of(kSetupSave), (std::vector<Words>{{18, 18, 1}}));
  // The step changes the state, but the prompts' hidden words (offset 20) are checked after an
  // update, which has to follow the step.
  method(kSaveUpdate, kObject);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(u32(u32(kObject + kPrompts + 4 * i) + 20), 1u) << "prompts hidden";
  forget();
  method(kSaveDraw, kObject, 0, 0);
  EXPECT_EQ(args_of(kCardDraw).size(), 1u);

  // Code 0 means the card screen is still busy, so the step neither finalizes nor leaves state 2.
  card_code(0);
  EXPECT_EQ(step(), 0u);
  EXPECT_TRUE(args_of(kFinalize).empty());
  card_code(2);
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(args_of(kFinalize), (std::vector<Words>{{2}}));
  EXPECT_EQ(args_of("engine_00489670"), (std::vector<Words>{{kPad1}, {kPad2}}));
  EXPECT_EQ(save_state(), 0u);
  method(kSaveUpdate, kObject);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(u32(u32(kObject + kPrompts + 4 * i) + 20), 0u) << "prompts shown";

  // Entry 0 is still highlighted, so this confirm starts a second save, now ended with code 1.
  press_confirm();
  step();
  card_code(1);
  EXPECT_EQ(step(), 1u) << "a save that is done ends the screen";
}

TEST_F(CreateSave, LeavingAsksWithNoHighlightedAndOnlyYesLeaves) {
  build_save();
  const std::uint32_t list = u32(kObject + kList);
  auto& menus = kits->screens_kit.menu_toolkit;
  // Id 255 is the leaving entry; confirming it opens the question instead of ending the screen.
  menus.list_highlight(list, 255);
  press_confirm();
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(save_state(), 1u);
  press_confirm();  // on the highlighted "no"
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(save_state(), 0u);

  press_confirm();
  step();
  method(0x4262A0, u32(kObject + kBoxWord), 1);
  press_confirm();
  EXPECT_EQ(step(), 1u);

  // An entry of another id does nothing.
  method(kSaveDelete, kObject, 0);
  build_save();
  // Gives the list's first item the id 7, which is neither the saving entry 0 nor the leaving
  // entry 255, so its confirm must fall through.
  put_u32(u32(u32(kObject + kList) + 20) + 8, 7);
  menus.list_highlight(u32(kObject + kList), 7);
  press_confirm();
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(save_state(), 0u);
  EXPECT_TRUE(args_of(kSetupSave).empty());
  // A back press on the menu leaves at once, without the question.
  press_back();
  EXPECT_EQ(step(), 2u);
}

TEST_F(CreateSave, TheRunAnswersMinusOneForBackAndKeepsTheSky) {
  for (const bool refused : {false, true}) {
    forget();
    refused_.clear();
    // The screen object takes 888 bytes: the prompts start at 876 and three words of 4 follow.
    // Refusing that size fails the screen's own allocation.
    if (refused) refuse(888);
    put_u32(kSky, 0xFFFFFFFF);
    // The run returns only when the screen ends, so the press has to be made from inside it.
    on_call = [&](const SeenCall& call, int n) {
      if (call.name == "engine_00489670" && n == 2) press_back();
    };
    const std::uint32_t result = 0x20180000;
    EXPECT_EQ(call(kSaveScreenCall, 0, result), 0xFFFFFFFFu);
    EXPECT_EQ(u32(result), 0xFFFFFFFFu);
    EXPECT_EQ(u32(kSky), 0xFFFFFFFFu);
    // The four fonts are loaded and unloaded even when the screen could not be allocated.
    EXPECT_EQ(args_of("font_load").size(), 4u);
    EXPECT_EQ(args_of("font_unload").size(), 4u);
    EXPECT_EQ(args_of("engine_004f5ff0").empty(), refused) << "no frame runs without the screen";
  }
}

TEST_F(CreateSave, DestroyReleasesEveryPartAndTheBox) {
  build_save();
  EXPECT_EQ(u32(kObject), 0x518808u);
  ASSERT_NE(u32(kObject + kBoxWord), 0u);
  method(kSaveDraw, kObject, 0, 0);
  EXPECT_EQ(args_of("engine_004d7990").size(), 1u);
  std::vector<std::uint32_t> parts;  // in the order the destroy releases them
  // The order is not that of the offsets: 852 and 856 come after 864. The pointers are collected
  // before the delete.
  for (const std::uint32_t offset : {kList, 844u, 848u, 860u, 864u, 852u, 856u, kBoxWord}) {
    parts.push_back(u32(kObject + offset));
    ASSERT_NE(parts.back(), 0u) << offset;
  }
  const std::uint32_t sprite = u32(kObject + 172);
  forget();
  EXPECT_EQ(method(kSaveDelete, kObject, 1), kObject);
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kObject}));
  EXPECT_GE(args_of("operator_delete").size(), 7u);
  EXPECT_EQ(args_of("engine_004d78c0"), (std::vector<Words>{{sprite}}));
  EXPECT_EQ(args_of("crt_delete"), (std::vector<Words>{{sprite}}));
  // Every part is released once, in the destroy's order; the fonts go
  // last but the window, which deletes the prompts.
  const std::size_t at = expect_released_in_order(parts);
  const std::vector<std::uint32_t> fonts = destroyed_fonts();
  ASSERT_GE(fonts.size(), 2u);
  // The fonts lie inside the object, so their own addresses are expected: 176 and 508 are 332
  // apart, and 508 + 332 reaches the list word at 840. They go in reverse order.
  EXPECT_EQ(std::vector<std::uint32_t>(fonts.end() - 2, fonts.end()), (Words{kObject + 508, kObject + 176}));
  const std::vector<std::uint32_t> seen = released();
  // The search starts just past the box's release, so a prompt released earlier would not be
  // found.
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t prompt = u32(kObject + kPrompts + 4 * i);
    EXPECT_NE(std::find(seen.begin() + static_cast<std::ptrdiff_t>(at), seen.end(), prompt), seen.end())
        << "prompt " << i << " deleted by the window after the box";
  }
}

}  // namespace
}  // namespace plankrun::testing
