// The nine shell menus of a level: built before the level is played, adapted
// to its game mode, the level, a network game, a park-editor test play and a
// quick start, and deleted at its teardown.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::word_at;

// The menu slots.
constexpr std::uint32_t kQuestionMenu = 0x561C1C;
constexpr std::uint32_t kEndRunMenu = 0x561C20;
constexpr std::uint32_t kReplayMenu = 0x561C24;
constexpr std::uint32_t kReplayMenuShell = 0x561C28;
constexpr std::uint32_t kCompetitionReplayMenu = 0x561C2C;
constexpr std::uint32_t kCompetitionMenu = 0x561C30;
constexpr std::uint32_t kCompetitionHeatMenu = 0x561C34;
constexpr std::uint32_t kTimeMenu = 0x561C38;
constexpr std::uint32_t kMusicMenu = 0x561C3C;

// At 40 a step in cmenu_update, a line grows from 256 to this size in four updates (296, 336, 376,
// 400), and to the size below in two.
constexpr std::uint32_t kQuestionSize = 400;
constexpr std::uint32_t kMenuSize = 335;
constexpr std::int32_t kMenuX = 256, kMenuSpacing = 22;
constexpr std::uint32_t kNormalSize = 256;

constexpr std::uint32_t kParkTestPlay = 0x561CA8;  // byte
constexpr std::uint32_t kMusicVolume = 0x56A2E8, kEffectsVolume = 0x56A2EC;  // 0..12
constexpr std::uint32_t kMusicLevel = 0x5618C4, kEffectsLevel = 0x561994;    // 0..10
constexpr std::uint32_t kMusicLine = 0x5616C0;  // written by the in-run shell
constexpr std::uint32_t kSoundText1 = 0x527C68, kSoundCopy1 = 0x56175C;
constexpr std::uint32_t kSoundText2 = 0x52C6B4, kSoundCopy2 = 0x561734;
constexpr std::uint64_t kSoundTextLimit = 16;
constexpr std::uint32_t kClearedWord = 0x561B70, kClearedByte = 0x56ACF8;

// The texts of the shell menus, by the retail text-pointer table word that
// holds each one's address.
namespace text {
constexpr std::uint32_t kYes = 0x52E410, kNo = 0x52E414;
constexpr std::uint32_t kEndRunFirst = 0x52E5E0, kResume = 0x52E550, kEndRun510 = 0x52E510, kEndRun558 = 0x52E558,
                        kEndRun55C = 0x52E55C, kEndRun560 = 0x52E560, kEndRun564 = 0x52E564, kEndRun54C = 0x52E54C,
                        kEndRun970 = 0x52E970, kEndRun568 = 0x52E568;
constexpr std::uint32_t kReplay534 = 0x52E534, kReplay538 = 0x52E538, kReplay53C = 0x52E53C, kReplay548 = 0x52E548,
                        kReplay5B0 = 0x52E5B0;
constexpr std::uint32_t kCompetition5A8 = 0x52E5A8, kCompetition5AC = 0x52E5AC, kCompetition5F0 = 0x52E5F0;
constexpr std::uint32_t kTime500 = 0x52E500, kTime504 = 0x52E504, kTime508 = 0x52E508, kTime50C = 0x52E50C;
constexpr std::uint32_t kMusic5D8 = 0x52E5D8;
}  // namespace text


}  // namespace

// The menu starts at y 0, to be centred once its entries are known. When the allocation fails the
// slot receives 0, which init tests for.
void FrontScreens::make_menu(std::uint32_t slot, std::uint32_t selected_size) {
  std::uint32_t menu = screen.operator_new(cmenu::kSize);
  if (menu != 0) cmenu_new(menu, kMenuX, 0, 0, selected_size, kNormalSize, kMenuSpacing);
  set_global_word(screen.memory, slot, menu);
}

// The object's first word tells its type. Only one with the shell menu's table is destroyed and
// released here, with flag 1 for the release; for another the call is just noted with the same
// arguments.
void FrontScreens::virtual_delete_menu(std::uint32_t object) {
  if (word_at(screen.memory, object) == cmenu::kVtable) {
    cmenu_destruct(object, 1);
  } else {
    screen.services.note("virtual_delete", {object, 1}, {});
  }
}

// Clearing the slot afterwards makes a second call harmless and keeps the freed address from being
// used again.
void FrontScreens::delete_menu(std::uint32_t slot) {
  const std::uint32_t menu = global_word(screen.memory, slot);
  if (menu == 0) return;
  virtual_delete_menu(menu);
  set_global_word(screen.memory, slot, 0);
}

void FrontScreens::delete_menus() {
  for (std::uint32_t slot : {kQuestionMenu, kTimeMenu, kEndRunMenu, kReplayMenu, kReplayMenuShell, kCompetitionReplayMenu,
                             kCompetitionMenu, kCompetitionHeatMenu, kMusicMenu}) {
    delete_menu(slot);
  }
}

// Builds all nine menus, overwriting the slots without looking at them, so menus of an earlier
// level must have gone through delete_menus first. If a build throws, the menus finished before it
// stay in their slots, where delete_menus can release them.
void FrontScreens::init() {
  auto& memory = screen.memory;
  // Every menu is built in its slot before its entries are added; an
  // exhausted guest heap stops the game here rather than writing entries at
  // guest address 0.
  auto build = [&](std::uint32_t slot, std::uint32_t selected_size) {
    make_menu(slot, selected_size);
    const std::uint32_t menu = global_word(memory, slot);
    if (menu == 0) throw RetailFailure("the guest heap has no room for a shell menu in Front_Init");
    return menu;
  };
  // The text constants are addresses of table words, each holding the address of a text. It is
  // read here, so entries keep the text that the table names at this moment.
  auto table = [&](std::uint32_t word) { return global_word(memory, word); };
  auto add = [&](std::uint32_t menu, std::initializer_list<std::uint32_t> words) {
    for (std::uint32_t word : words) cmenu_add_entry(menu, table(word));
  };
  // Entries are found by text, so hide and disable must come after the add of the same words; a
  // text that is not in the menu would end at entry 0.
  auto hide = [&](std::uint32_t menu, std::initializer_list<std::uint32_t> words) {
    for (std::uint32_t word : words) cmenu_entry_off(menu, table(word));
  };
  auto disable = [&](std::uint32_t menu, std::initializer_list<std::uint32_t> words) {
    for (std::uint32_t word : words) cmenu_disable(menu, table(word));
  };
  // Picks the table word 0x52E550, or 0x52E554 when the flag is set. It is evaluated anew at each
  // use below, so the flag must stay the same throughout for the lookups to find the entry that
  // was added.
  auto resume = [&] { return text::kResume + 4 * (replay_level_flag() ? 1u : 0u); };
  const std::uint32_t mode = global_word(memory, shell::kGameMode);
  const bool quick_start = host_options().quick_start;
  const bool custom_park = global_byte(memory, shell::kCustomPark) != 0;
  using namespace text;

  // This menu is not centred here and keeps y 0 from make_menu; its cursor starts on the first
  // entry.
  add(build(kQuestionMenu, kQuestionSize), {kYes, kNo});

  // All ten entries are added in every case and then hidden by mode, so an entry's index does not
  // depend on the mode.
  const std::uint32_t end_run = build(kEndRunMenu, kMenuSize);
  add(end_run, {kEndRunFirst, resume(), kEndRun510, kEndRun558, kEndRun55C, kEndRun560, kEndRun564, kEndRun54C, kEndRun970,
              kEndRun568});
  if (mode == 1) {
    if (replay_level_flag() || global_int(memory, shell::kLevel) >= 8) hide(end_run, {kEndRun510});
  } else {
    hide(end_run, {kEndRun560, kEndRun54C, kEndRun510});
  }
  if (mode != 3) hide(end_run, {kEndRunFirst});
  if (mode == 2 || mode == 4 || mode == 7 || mode == 9) hide(end_run, {kEndRun564});
  // Two pairs of entries stand in for each other: exactly one pair is hidden, depending on the
  // test-play byte.
  if (global_byte(memory, kParkTestPlay) != 0) {
    hide(end_run, {kEndRun558, kEndRun970});
  } else {
    hide(end_run, {kEndRun55C, kEndRun568});
  }
  // Follows the hiding because only shown entries count. In mode 1 at level 3, without the replay
  // flag or a test play, seven of the ten remain: (240 - 6 * 22) / 2 = 54.
  cmenu_centre_y(end_run);
  cmenu_set_line(end_run, cmenu_find_entry(end_run, table(resume())));
  if (global_byte(memory, shell::kNetworkGame) != 0) {
    // This hides the very line the cursor was just set on; the first cmenu_update moves it to the
    // next shown entry.
    hide(end_run, {resume(), kEndRun558, kEndRun55C, kEndRun560, kEndRun564, kEndRun54C});
  }
  // Disabled rather than hidden, so the lines stay visible but dimmed and the layout does not
  // change.
  if (quick_start) disable(end_run, {kEndRun558, kEndRunFirst, kEndRun54C, kEndRun560});

  // The replay menus; a custom park offers no saving of the replay.
  auto replay_menu = [&](std::uint32_t slot, std::uint32_t last) {
    const std::uint32_t menu = build(slot, kMenuSize);
    add(menu, {kReplay534, kReplay538});
    if (!custom_park) {
      add(menu, {kReplay53C});
      // Stays inside the branch that adds the entry: without it the lookup would miss and disable
      // entry 0 instead.
      if (quick_start) disable(menu, {kReplay53C});
    }
    add(menu, {last});
    // Three entries in a custom park start at (240 - 44) / 2 = 98, the usual four at 87.
    cmenu_centre_y(menu);
  };
  replay_menu(kReplayMenu, kReplay548);
  const std::uint32_t replay_shell = build(kReplayMenuShell, kMenuSize);
  add(replay_shell, {kReplay534, kReplay538, kReplay548});
  cmenu_centre_y(replay_shell);
  replay_menu(kCompetitionReplayMenu, kReplay5B0);

  // The two menus differ only in their first entry, and both reuse two texts of the end-run menu.
  for (auto [slot, first] : {std::pair{kCompetitionMenu, kCompetition5A8}, std::pair{kCompetitionHeatMenu, kCompetition5F0}}) {
    const std::uint32_t menu = build(slot, kMenuSize);
    add(menu, {first, kEndRun564, kCompetition5AC, kEndRun970});
    cmenu_centre_y(menu);
  }

  const std::uint32_t time_menu = build(kTimeMenu, kMenuSize);
  add(time_menu, {kTime500, kTime504, kTime508, kTime50C});
  cmenu_centre_y(time_menu);
  // The cursor starts on the second entry instead of the first.
  cmenu_set_line(time_menu, cmenu_find_entry(time_menu, table(kTime504)));

  // The music menu: the two volume levels shown 0..10, then the two copied lines.
  const std::uint32_t music = build(kMusicMenu, kMenuSize);
  // Integer scaling from 0..12 to 0..10: 0 gives 10 / 12 = 0, 6 gives 70 / 12 = 5 and 12 gives 130
  // / 12 = 10. Volume 11 also gives 10, so the level cannot be turned back into the exact volume.
  set_global_word(memory, kMusicLevel, static_cast<std::uint32_t>((global_int(memory, kMusicVolume) * 10 + 10) / 12));
  // The buffer's own address is added, not a table word's content, so the entry shows whatever the
  // buffer holds when the menu is drawn.
  cmenu_add_entry(music, kMusicLine);
  set_global_word(memory, kEffectsLevel,
                  static_cast<std::uint32_t>((global_int(memory, kEffectsVolume) * 10 + 10) / 12));
  sprintf_to(kSoundCopy1, memory.cstring(kSoundText1, kSoundTextLimit));
  cmenu_add_entry(music, kSoundCopy1);
  sprintf_to(kSoundCopy2, memory.cstring(kSoundText2, kSoundTextLimit));
  cmenu_add_entry(music, kSoundCopy2);
  add(music, {kMusic5D8});
  if (mode == 7) {
    // The entries point at the copies, but lookups compare the texts, so the source text finds its
    // copy as long as both read the same.
    cmenu_disable(music, kSoundText1);
    cmenu_disable(music, kSoundText2);
  }
  cmenu_centre_y(music);

  set_global_word(memory, kClearedWord, 0);
  set_global_byte(memory, kClearedByte, 0);
}

}  // namespace plankrun::runtime::frontend
