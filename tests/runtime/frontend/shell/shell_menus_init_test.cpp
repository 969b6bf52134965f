// The nine shell menus of a level: their entries per game mode, level,
// replay, park-editor test play, network game, quick start and custom park,
// the sound levels, their deletion, and an exhausted guest heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

namespace cm = runtime::frontend::cmenu;
using Labels = std::vector<std::string>;

constexpr std::uint32_t kInit = 0x44BE50, kDeleteMenus = 0x44C670, kDeleteMenu = 0x44C650;
constexpr std::uint32_t kPause = 0x561C20;
constexpr std::uint32_t kSlots[9] = {0x561C1C, 0x561C20, 0x561C24, 0x561C28, 0x561C2C,
                                     0x561C30, 0x561C34, 0x561C38, 0x561C3C};
// These words hold the addresses of the menu texts. They all lie in the same 4 KB range, so their
// low three hex digits are enough to tell them apart as labels.
constexpr std::uint32_t kTableWords[] = {0x52E410, 0x52E414, 0x52E5E0, 0x52E550, 0x52E554, 0x52E510, 0x52E558,
                                         0x52E55C, 0x52E560, 0x52E564, 0x52E54C, 0x52E970, 0x52E568, 0x52E534,
                                         0x52E538, 0x52E53C, 0x52E548, 0x52E5B0, 0x52E5A8, 0x52E5AC, 0x52E5F0,
                                         0x52E500, 0x52E504, 0x52E508, 0x52E50C, 0x52E5D8};

class ShellMenusInit : public ShellArena {
 protected:
  ShellMenusInit() {
    // Each table word points at a text naming it ("5e0" for 0x52E5E0).
    std::uint32_t at = 0x20000000;
    for (std::uint32_t word : kTableWords) {
      char name[8];
      std::snprintf(name, sizeof name, "%03x", word & 0xFFF);
      put_text(at, name);
      put_u32(word, at);
      at += 16;
    }
    put_text(0x527C68, "music");
    put_text(0x52C6B4, "sound");
    put_u32(0x533F38, 1);
    put_u32(0x56A898, 3);
    put_u32(0x561C90, 3);
    // Fresh zeroed blocks for "operator_new".
    a.host.during = [this](const SeenCall& call) {
      // The hook runs before the host answers, so each allocation gets its own block. The 0x200
      // step must stay at least the size of a menu or neighbouring menus would overlap. The block
      // address is not set back between calls of kInit, so a rebuilt menu also starts from
      // untouched memory.
      if (call.name != "operator_new") return;
      a.host.answers["operator_new"] = heap_full ? 0 : next_block;
      next_block += 0x200;
    };
  }
  // The quick start option lives outside the fixture and would otherwise carry over into later
  // tests.
  ~ShellMenusInit() override { runtime::host_options().quick_start = false; }

  // The entries of the menu in the slot: its text, '-' when hidden, '~' when
  // disabled.
  Labels entries(std::uint32_t slot) const {
    const std::uint32_t menu = u32(slot);
    Labels out;
    for (std::uint32_t i = 0; i < u8(menu + cm::kCount); ++i) {
      const std::uint32_t entry = menu + cm::kFirstEntry + cm::kEntrySize * i;
      std::string label = a.bytes(u32(entry + cm::kText), 16).c_str();
      // The two marks are independent and come in this order, so an entry that is both hidden and
      // disabled reads as "560-~".
      if (u8(entry + cm::kShown) == 0) label += '-';
      if (u8(entry + cm::kEnabled) == 0) label += '~';
      out.push_back(label);
    }
    return out;
  }
  std::uint32_t line_of(std::uint32_t slot) const { return u8(u32(slot) + cm::kLine); }

  std::uint32_t next_block = 0x21000000;
  bool heap_full = false;
};

TEST_F(ShellMenusInit, TheMenusOfACareerLevel) {
  call(kInit);
  EXPECT_EQ(entries(0x561C1C), (Labels{"410", "414"}));
  // The pause menu holds the same ten entries in every case tested here, and the ones that do not
  // apply are hidden rather than left out. That keeps the entry numbers fixed.
  EXPECT_EQ(entries(kPause), (Labels{"5e0-", "550", "510", "558", "55c-", "560", "564", "54c", "970", "568-"}));
  // Entry 0 is hidden in a career, so the cursor has to start on the next one.
  EXPECT_EQ(line_of(kPause), 1u);
  EXPECT_EQ(entries(0x561C24), (Labels{"534", "538", "53c", "548"}));
  EXPECT_EQ(entries(0x561C28), (Labels{"534", "538", "548"}));
  EXPECT_EQ(entries(0x561C2C), (Labels{"534", "538", "53c", "5b0"}));
  EXPECT_EQ(entries(0x561C30), (Labels{"5a8", "564", "5ac", "970"}));
  EXPECT_EQ(entries(0x561C34), (Labels{"5f0", "564", "5ac", "970"}));
  EXPECT_EQ(entries(0x561C38), (Labels{"500", "504", "508", "50c"}));
  EXPECT_EQ(line_of(0x561C38), 1u);
  EXPECT_EQ(entries(0x561C3C), (Labels{"", "music", "sound", "5d8"}));
  EXPECT_EQ(u32(u32(0x561C3C) + cm::kText + cm::kFirstEntry), 0x5616C0u);
  EXPECT_EQ(a.bytes(0x56175C, 6), std::string("music\0", 6));
  // Sizes and centring of every menu.
  EXPECT_EQ(a.get<std::int16_t>(u32(0x561C1C) + cm::kFirstEntry + cm::kSelectedSize), 400);
  EXPECT_EQ(a.get<std::int16_t>(u32(0x561C28) + cm::kFirstEntry + cm::kSelectedSize), 335);
  EXPECT_EQ(u32(u32(0x561C1C) + cm::kY), 0u);                  // not centred
  // Centring counts the shown entries only. Three entries give (240 - 44) / 2 = 98, and the pause
  // menu with seven of its ten shown gives (240 - 132) / 2 = 54.
  EXPECT_EQ(u32(u32(0x561C28) + cm::kY), (240u - 2 * 22) / 2);  // three entries
  EXPECT_EQ(u32(u32(kPause) + cm::kY), (240u - 6 * 22) / 2);    // seven shown
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ShellMenusInit, ThePauseMenuFollowsTheModeLevelReplayAndTestPlay) {
  struct Case {
    std::uint32_t mode;
    std::int32_t level;
    std::uint32_t replay;
    std::uint32_t test_play;
    std::uint32_t network;
    Labels pause;
  };
  // The second and third rows each change one thing from the career menu above, the level or the
  // replay, and both hide 510. The replay also puts 554 in place of 550. Test play leaves 550, 55c
  // and 568, and the network game leaves 970 alone.
  const std::vector<Case> cases = {
      {3, 3, 0, 0, 0, {"5e0", "550", "510-", "558", "55c-", "560-", "564", "54c-", "970", "568-"}},
      {1, 8, 0, 0, 0, {"5e0-", "550", "510-", "558", "55c-", "560", "564", "54c", "970", "568-"}},
      {1, 3, 1, 0, 0, {"5e0-", "554", "510-", "558", "55c-", "560", "564", "54c", "970", "568-"}},
      {7, 3, 0, 1, 0, {"5e0-", "550", "510-", "558-", "55c", "560-", "564-", "54c-", "970-", "568"}},
      {2, 3, 0, 0, 1, {"5e0-", "550-", "510-", "558-", "55c-", "560-", "564-", "54c-", "970", "568-"}},
  };
  for (const Case& c : cases) {
    // Every row writes all five settings, so nothing carries over from the row before.
    put_u32(0x533F38, c.mode);
    put_u32(0x56A898, static_cast<std::uint32_t>(c.level));
    put_u8(0x560080, c.replay);
    put_u8(0x561CA8, c.test_play);
    put_u8(0x6A3B21, c.network);
    call(kInit);
    EXPECT_EQ(entries(kPause), c.pause) << c.mode << " " << c.level;
  }
  // In game mode 7 the two sound copies are disabled.
  put_u32(0x533F38, 7);
  call(kInit);
  EXPECT_EQ(entries(0x561C3C), (Labels{"", "music~", "sound~", "5d8"}));
}

TEST_F(ShellMenusInit, AQuickStartDimsItsEntriesAndACustomParkHasNoNextChoice) {
  // Quick start disables entries without showing or hiding them. In mode 3 the entries 560 and 54c
  // are hidden already and end up with both marks.
  runtime::host_options().quick_start = true;
  put_u32(0x533F38, 3);
  call(kInit);
  EXPECT_EQ(entries(kPause),
            (Labels{"5e0~", "550", "510-", "558~", "55c-", "560-~", "564", "54c-~", "970", "568-"}));
  EXPECT_EQ(entries(0x561C24), (Labels{"534", "538", "53c~", "548"}));
  // In a custom park 53c is missing from both menus altogether, not hidden, so the entries after
  // it move up by one.
  put_u8(0x5614C4, 1);
  call(kInit);
  EXPECT_EQ(entries(0x561C24), (Labels{"534", "538", "548"}));
  EXPECT_EQ(entries(0x561C2C), (Labels{"534", "538", "5b0"}));
}

TEST_F(ShellMenusInit, TheVolumeOptionsShowZeroToTen) {
  // Levels 0 to 12 are shown as ten twelfths, rounded up: 7 gives 70 / 12 and shows 6. Levels 5
  // and 6 therefore both show 5, and 11 and 12 both show 10.
  const std::vector<std::uint32_t> shown = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 10};
  for (std::uint32_t level = 0; level <= 12; ++level) {
    put_u32(0x56A2E8, level);
    // The second level runs against the first, so mixing up the two would show at every level but
    // the middle one.
    put_u32(0x56A2EC, 12 - level);
    call(kInit);
    EXPECT_EQ(u32(0x5618C4), shown[level]) << level;
    EXPECT_EQ(u32(0x561994), shown[12 - level]) << level;
  }
  put_u32(0x561B70, 5);
  put_u8(0x56ACF8, 5);
  call(kInit);
  EXPECT_EQ(u32(0x561B70), 0u);
  EXPECT_EQ(u8(0x56ACF8), 0u);
}

TEST_F(ShellMenusInit, DeletingTheMenusTwiceDeletesEachOnce) {
  call(kInit);
  std::vector<std::vector<std::uint32_t>> menus;
  // This is the order in which the menus are deleted, and it differs from the slot order: 0x561C38
  // comes second. The addresses are read now because deleting clears the slots.
  for (std::uint32_t slot : {0x561C1C, 0x561C38, 0x561C20, 0x561C24, 0x561C28, 0x561C2C, 0x561C30, 0x561C34,
                             0x561C3C}) {
    menus.push_back({u32(slot)});
  }
  forget_calls();
  call(kDeleteMenus);
  // The second call finds every slot empty and must delete nothing, so the list of deletions stays
  // at nine.
  call(kDeleteMenus);
  EXPECT_EQ(args_of("operator_delete"), menus);
  for (std::uint32_t slot : kSlots) EXPECT_EQ(u32(slot), 0u);
  EXPECT_EQ(u32(menus[0][0]), 0x5184B4u);

  // A slot holding another kind of object is deleted through its vtable.
  put_u32(0x20005000, 0x519000);
  put_u32(0x561C20, 0x20005000);
  call(kDeleteMenu, 0x561C20);
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<std::vector<std::uint32_t>>{{0x20005000, 1}}));
  EXPECT_EQ(u32(0x561C20), 0u);
}

TEST_F(ShellMenusInit, AnExhaustedGuestHeapStopsTheBuild) {
  heap_full = true;
  // A single failed menu just leaves its slot at 0 and throws nothing. Building the whole set
  // needs its menus, so init throws a RetailFailure that names the routine.
  shell().make_menu(0x561C20, 335);
  EXPECT_EQ(u32(0x561C20), 0u);
  try {
    shell().init();
    ADD_FAILURE() << "no failure";
  } catch (const runtime::RetailFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "the guest heap has no room for a shell menu in Front_Init");
  }
  EXPECT_TRUE(args_of("engine_004739e0").empty());
}

}  // namespace
}  // namespace plankrun::testing
