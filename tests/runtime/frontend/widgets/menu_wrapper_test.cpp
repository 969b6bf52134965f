// The menu wrapper through its natives at their retail addresses: what it
// builds from the guest texts and ids (headings, the highlight, the two list
// forms, the font's scales), its per-frame pad step, the poll's confirm and
// back triggers, its teardown, and the refusals of too many entries or a
// list that could not be allocated.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "tests/runtime/frontend/widgets/menu_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Runs the menu wrapper's native routines on guest memory and checks the records and host calls
// they leave behind. The fixture writes texts and ids, constructs a wrapper at one fixed address,
// and the tests then call its per-frame step, poll or teardown and read fields back by offset.
// Construction has to come first, because the later routines work through the list and entry
// pointers it stores. Host calls pile up as they are recorded, so a test that compares those of a
// later step clears them after constructing.
constexpr std::uint32_t kConstruct = 0x472EF0, kDestroy = 0x473290, kDelete = 0x473240, kDestroyRoot = 0x473260,
                        kSubDelete = 0x473270, kTestComplete = 0x473330, kPoll = 0x473380;
// The spacing leaves room for the largest case: 66 text pointers take 264 bytes of the 0x400
// before the ids, and 66 strings of 16 bytes end at 0x200A2420, below the font name.
constexpr std::uint32_t kWrapper = 0x200A0000, kTexts = 0x200A1000, kIds = 0x200A1400, kStrings = 0x200A2000,
                        kFontName = 0x200A3000, kBlocks = 0x20100000;
constexpr std::uint32_t kSmallFontName = 0x5287A4;
// A pad is a run of 16-byte button records with the press flag in byte 1, so button 3 of the first
// pad is at 0x56AFF8 + 3 * 16 + 1 = 0x56B029.
constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;

TEST(MenuWrapperRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The last number of a row is the count of words passed after the object: construction takes
  // texts, ids, count, font name and flags, hence 5.
  expect_native_rows({
      {0x472EF0, "MenuWrapper_Construct", 2, 5}, {0x473290, "MenuWrapper_Destroy", 2, 0},
      {0x473240, "MenuWrapper_Delete", 2, 1},    {0x473260, "MenuWrapper_DestroyRoot", 2, 0},
      {0x473270, "MenuWrapper_SubDelete", 2, 1}, {0x473330, "MenuWrapper_TestComplete", 2, 0},
      {0x473380, "MenuWrapper_Poll", 2, 0},      {0x473220, "MenuWrapper_Nothing", 0, 0},
      {0x473230, "MenuWrapper_False", 0, 0},
  });
}

class MenuWrappers : public MenuArena {
 protected:
  MenuWrappers() {
    make_font(kFont, 40, 0);
    // Every lookup finds this one font whatever name is asked for, so scales that differ between
    // the two font names cannot come from the font itself.
    a.host.answers["font_find"] = kFont;
    a.put_text(kFontName, "menu.fnt");
    a.put_text(kSmallFontName, "small.fnt");
    a.put_text(kReferenceText, "Ag");
    fresh_blocks(kBlocks);
  }
  // A wrapper over entries of these ids, texts "E0", "E1", ...
  void make_wrapper(const std::vector<int>& ids, bool scroll = false, std::uint32_t font_name = kFontName) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::uint32_t text = kStrings + 16 * static_cast<std::uint32_t>(i);
      a.put_text(text, "E" + std::to_string(i));
      put_u32(kTexts + 4 * static_cast<std::uint32_t>(i), text);
      a.put<std::int32_t>(kIds + 4 * static_cast<std::uint32_t>(i), ids[i]);
    }
    // The scroll choice is in the low byte of the last word. Bit 0x100 is set in both forms, which
    // shows that a nonzero word with a zero low byte still builds the plain list.
    method(kConstruct, kWrapper, kTexts, kIds, ids.size(), font_name, scroll ? 0x100u | 1u : 0x100u);
  }
  std::uint32_t list() const { return u32(kWrapper + 4); }
  // The pointer table has 64 slots: 396 + 64 * 4 = 652, which is where the entry count sits.
  std::uint32_t entry(int i) const { return u32(kWrapper + 396 + 4 * static_cast<std::uint32_t>(i)); }
  // Byte 14 of an entry is its highlight flag. Headings are included, so positions in the result
  // match positions in the id list.
  std::vector<int> lit(int n) const {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(a.get<std::uint8_t>(entry(i) + 14));
    return out;
  }
  Words sounds() const {
    Words out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
};

TEST_F(MenuWrappers, HeadingsAreSkippedAndTheFirstChoiceIsHighlighted) {
  make_wrapper({-1, 4, 7});
  EXPECT_EQ(u32(kWrapper), 0x518F60u);
  Words sizes;
  for (const auto& args : args_of("operator_new")) sizes.push_back(args.at(0));
  // The list is allocated before the entries: 444 bytes for the plain form, then 88 for the -1
  // heading and 84 for each choice.
  EXPECT_EQ(sizes, (Words{444, 88, 84, 84}));
  EXPECT_EQ(args_of("font_find"), (std::vector<Words>{{kFontName}}));
  EXPECT_EQ(a.i32(kWrapper + 652), 3);
  EXPECT_EQ(u32(entry(0)), 0x518ED4u);  // the tall heading
  EXPECT_EQ(a.get<std::uint8_t>(entry(0) + 12), 0);
  EXPECT_EQ(a.i32(entry(0) + 24), a.i32(entry(1) + 24) * 3 / 2);
  EXPECT_EQ(lit(3), (std::vector<int>{0, 1, 0}));
  // Its own style block: a copy of the found font, with its shadow and scales.
  EXPECT_EQ(u32(kWrapper + 16), 0x518E50u);
  EXPECT_EQ(u32(kWrapper + 20 + 0x18), u32(kFont + 0x18));
  EXPECT_EQ(a.i32s(kWrapper + 56, 2), (std::vector<int>{2, 2}));
  EXPECT_EQ(a.i32s(kWrapper + 352, 2), (std::vector<int>{3675, 3072}));
  // The plain list: its column centred in 512 x 256, its box shown, one
  // pass of every item through the list.
  EXPECT_EQ(u32(list()), 0x518EF8u);
  EXPECT_EQ(a.get<std::uint8_t>(list() + 4), 1);
  EXPECT_EQ(a.i32(list() + 404), 3);
  const int height = a.i32(list() + 424);
  EXPECT_EQ(a.i32(list() + 416), (256 - height) >> 1);
  // 256 is half of 512, and the shift rounds an odd width down, so the expected value has to halve
  // before it subtracts.
  EXPECT_EQ(a.i32(list() + 412), 256 - (a.i32(list() + 420) >> 1));
  EXPECT_EQ((std::vector<int>{a.get<std::uint8_t>(kWrapper + 12), a.get<std::uint8_t>(kWrapper + 13)}),
            (std::vector<int>{0, 0}));

  // All headings: no choice is highlighted (the list's layout still marks
  // its slot 0), and a confirm reports -1.
  make_wrapper({-1, -2, -5});
  EXPECT_EQ(a.i32(list() + 408), 0);
  EXPECT_EQ(lit(3), (std::vector<int>{1, 0, 0}));
  // A fresh wrapper has pad byte 0, checked above, so the press has to go to the first pad.
  a.put<std::uint8_t>(kPad1 + 3 * 16 + 1, 1);
  EXPECT_EQ(method(kPoll, kWrapper), 1u);
  EXPECT_EQ(u32(kWrapper + 8), 0xFFFFFFFFu);
  EXPECT_EQ(a.i32(entry(1) + 24), a.i32(entry(1) + 84));  // a plain heading keeps its height
}

TEST_F(MenuWrappers, TheScrollFormAndTheSmallFontsScales) {
  make_wrapper({1, 2, 3}, true, kSmallFontName);
  Words sizes;
  for (const auto& args : args_of("operator_new")) sizes.push_back(args.at(0));
  // The list is the first allocation, so its size tells the forms apart: 848 bytes here against
  // 444 for the plain list.
  EXPECT_EQ(sizes.at(0), 848u);
  EXPECT_EQ(u32(list()), 0x518F18u);
  EXPECT_EQ(a.get<std::uint8_t>(list() + 440), 1);  // fitted to its widest entry
  EXPECT_EQ(a.get<std::uint8_t>(list() + 4), 1);
  const int widest = a.i32(list() + 420);
  // 80 + 176 = 256, the same horizontal middle as the plain list, but the top is fixed at 60
  // instead of following the height.
  EXPECT_EQ(a.i32s(list() + 412, 2), (std::vector<int>{80 + 176 - (widest >> 1), 60}));
  EXPECT_EQ(a.i32(list() + 828), 4);
  EXPECT_EQ(a.i32s(kWrapper + 352, 2), (std::vector<int>{3500, 3000}));
  EXPECT_EQ(lit(3), (std::vector<int>{1, 0, 0}));
}

TEST_F(MenuWrappers, EachFrameThePadNavigatesTheListWithTheMoveSound) {
  const struct {
    int direction;
    std::vector<int> lit;
    Words sounds;
  } cases[] = {
      {-1, {0, 1, 0, 0}, {}},  // no press: off and on again, no sound
      {3, {0, 0, 1, 0}, {144}},
      {2, {0, 0, 0, 1}, {144}},  // wraps past the heading
      {1, {0, 1, 0, 0}, {}},
  };
  // The wrapper is rebuilt for each direction, so each case starts with slot 1 lit, the first
  // choice after the heading. Direction 3 then gives slot 2, while direction 2 steps back onto the
  // heading in slot 0, skips it and ends on slot 3.
  for (const auto& c : cases) {
    make_wrapper({-1, 4, 7, 9});
    a.put<std::uint8_t>(kWrapper + 12, 1);
    a.put<std::uint8_t>(kWrapper + 13, 1);
    // The -1 case becomes 0xFFFFFFFF, the answer that stands for no press.
    a.host.answers["pad_edges"] = static_cast<std::uint32_t>(c.direction);
    forget_calls();
    method(kTestComplete, kWrapper);
    EXPECT_EQ(args_of("pad_edges"), (std::vector<Words>{{1, 1, 6}}));
    EXPECT_EQ(lit(4), c.lit) << c.direction;
    EXPECT_EQ(sounds(), c.sounds) << c.direction;
  }
}

TEST_F(MenuWrappers, ThePollReportsTheConfirmedIdOrBack) {
  const struct {
    std::uint8_t pad;
    bool start, cross, triangle, highlighted;
    std::uint32_t answer, result;
    Words sounds;
    bool triangle_left;
  } cases[] = {
      {0, true, true, true, true, 1, 4, {145}, true},  // one choice; the back press stays
      {0, false, true, false, true, 1, 4, {145}, false},
      {0, false, true, false, false, 1, 0xFFFFFFFF, {145}, false},  // nothing highlighted: like back
      {0, false, false, true, true, 1, 0xFFFFFFFF, {147}, false},
      {0, false, false, false, true, 0, 0x12345678, {}, false},
      {1, true, false, false, true, 1, 4, {145}, false},  // the second player's pad
  };
  for (const auto& c : cases) {
    make_wrapper({-1, 4, 7});
    // Slot 1 holds id 4 and is lit by construction; clearing its flag leaves no highlighted entry
    // for the confirm to report.
    if (!c.highlighted) a.put<std::uint8_t>(entry(1) + 14, 0);
    // A marker value, so the case without a press can show that the poll leaves the result word
    // alone.
    put_u32(kWrapper + 8, 0x12345678);
    a.put<std::uint8_t>(kWrapper + 12, c.pad);
    const std::uint32_t pad = c.pad == 0 ? kPad1 : kPad2, other = c.pad == 0 ? kPad2 : kPad1;
    a.put<std::uint8_t>(pad + 14 * 16 + 1, c.start);
    a.put<std::uint8_t>(pad + 3 * 16 + 1, c.cross);
    a.put<std::uint8_t>(pad + 1, c.triangle);
    // In the case with no press of its own, this confirm would turn the answer into 1 if the poll
    // read the wrong pad.
    a.put<std::uint8_t>(other + 3 * 16 + 1, 1);  // the other pad is not read
    forget_calls();
    EXPECT_EQ(method(kPoll, kWrapper), c.answer);
    EXPECT_EQ(u32(kWrapper + 8), c.result);
    EXPECT_EQ(sounds(), c.sounds);
    // Both confirm buttons are consumed by one poll, even when pressed together; a flag left set
    // would confirm again on the next one.
    EXPECT_EQ(a.get<std::uint8_t>(pad + 14 * 16 + 1) + a.get<std::uint8_t>(pad + 3 * 16 + 1), 0);
    EXPECT_EQ(a.get<std::uint8_t>(pad + 1), c.triangle_left ? 1 : 0);
    EXPECT_EQ(a.get<std::uint8_t>(other + 3 * 16 + 1), 1);
    // The pads are guest memory shared by all cases, so the press is taken back before the next
    // one.
    a.put<std::uint8_t>(other + 3 * 16 + 1, 0);
  }
}

TEST_F(MenuWrappers, TeardownDeletesEntriesListAndFontCopy) {
  make_wrapper({-1, 4});
  // The addresses are taken before the teardown, which is compared against them afterwards.
  const std::uint32_t the_list = list(), first = entry(0), second = entry(1);
  forget_calls();
  method(kDelete, kWrapper, 1u);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{first}, {second}, {the_list}, {kWrapper}}));
  EXPECT_EQ(args_of("font_destroy"), (std::vector<Words>{{kWrapper + 20}}));
  // The blocks can still be read after their recorded delete, and each has been set back to the
  // same base vtable.
  EXPECT_EQ((Words{u32(kWrapper), u32(kWrapper + 16), u32(first), u32(the_list)}),
            (Words{0x5184B4, 0x5184B4, 0x5184B4, 0x5184B4}));

  put_u32(kWrapper, 0x518F70);
  forget_calls();
  // With flag 0 the record is torn down but not freed, and the object is returned; flag 1 above
  // also freed the wrapper.
  EXPECT_EQ(method(kSubDelete, kWrapper, 0u), kWrapper);
  EXPECT_EQ(u32(kWrapper), 0x5184B4u);
  EXPECT_TRUE(args_of("operator_delete").empty());
  put_u32(kWrapper, 0x518F60);
  method(kDestroyRoot, kWrapper);
  EXPECT_EQ(u32(kWrapper), 0x5184B4u);
}

TEST_F(MenuWrappers, TooManyEntriesOrNoListAreRefusedSafely) {
  std::vector<int> ids(66);
  for (int i = 0; i < 66; ++i) ids[static_cast<std::size_t>(i)] = i;
  make_wrapper(ids);
  // Two entries are over the limit but there is a single report. A 65th pointer would land on the
  // count at 652.
  EXPECT_EQ(assertions(), Words{0x534EA8});
  EXPECT_EQ(a.i32(kWrapper + 652), 64);
  EXPECT_EQ(args_of("operator_new").size(), 1u + 64u);
  EXPECT_EQ(a.i32(list() + 404), 64);

  // The list's allocation fails: no list calls, the entries still built.
  refuse_blocks = true;
  a.host.answers["operator_new"] = 0;
  method(kConstruct, kWrapper, kTexts, kIds, 0u, kFontName, 0u);
  refuse_blocks = false;
  EXPECT_EQ(list(), 0u);
  a.host.answers["pad_edges"] = 3;
  forget_calls();
  method(kTestComplete, kWrapper);
  method(kDestroy, kWrapper);
  // Direction 3 still plays its sound without a list to move. No operator_delete follows, as there
  // are no entries, the list is null and this destroy does not free the wrapper.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"pad_edges", "sfx", "font_destroy"}));
}

TEST_F(MenuWrappers, TheListDispatcherRunsTheWrapperSlots) {
  auto& menus = kits->screens_kit.menu_toolkit;
  make_wrapper({-1, 4, 7});
  a.host.answers["pad_edges"] = 3;
  // Slot 1 is the per-frame step, so direction 3 moves the highlight from slot 1 to slot 2.
  menus.vcall_list("virtual_slot1", kWrapper, 1);
  EXPECT_EQ(lit(3), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(menus.vcall_list("virtual_delete", kWrapper, 0, {0}), kWrapper);
  EXPECT_EQ(u32(kWrapper), 0x5184B4u);
  // The second vtable's slot 0 also tears down without freeing when given 0.
  put_u32(kWrapper, 0x518F70);
  EXPECT_EQ(menus.vcall_list("virtual_delete", kWrapper, 0, {0}), kWrapper);
  EXPECT_EQ(u32(kWrapper), 0x5184B4u);
  EXPECT_EQ(call(0x473230), 0u);
}

}  // namespace
}  // namespace plankrun::testing
