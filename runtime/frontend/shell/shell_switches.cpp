// The switches into the in-run shell's screens: each checks the front-end
// status, sets its new status and runs the shared step that freezes the run
// and readies the shell (pad edges cleared, game paused, the yes/no menu on
// its second answer, messages dropped, rumble stopped, sound paused, the
// menu sound played). With them the replay menus' preselection, the score
// slide's reset and the text-word reader.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_loop_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_half;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::word_at;

namespace calls {
constexpr std::uint32_t kPadClearTriggers = 0x489670;  // Pad_ClearTriggers
constexpr std::uint32_t kMessDeleteAll = 0x473650;     // Mess_DeleteAll
constexpr std::uint32_t kActuatorOff = 0x489850;       // Pad_ActuatorOff
constexpr std::uint32_t kSfxPause = 0x4AD9C0;          // SFX_Pause
constexpr std::uint32_t kIsHost = 0x4DE040;            // NetGame_IsHost
constexpr std::uint32_t kEnableCursors = 0x4DC020;     // Mouse_EnableCursors
}  // namespace calls

constexpr std::uint32_t kGamePaused = 0x561C04;
constexpr std::uint32_t kYesNoMenu = 0x561C1C;
constexpr std::uint32_t kNoAnswer = 0x52E414;  // text word of the yes/no menu's second answer
constexpr std::uint32_t kReplayMenus[] = {0x561C24, 0x561C28, 0x561C2C};
constexpr std::uint32_t kPlayReplay = 0x52E534;  // text word of the replay menus' play entry
constexpr std::uint32_t kEndRunFrames = 0x5616E0;
constexpr std::uint32_t kFrameStep = 0x56865C;
constexpr std::uint32_t kHorseEntry = 0x561BF8;
constexpr std::uint32_t kHeatByte = 0x55FF1C;
constexpr std::uint32_t kReplayRestarts = 0x56B8D4;  // i16
constexpr std::uint32_t kSkaterList = 0x56A960;      // the next skater at +32
constexpr std::uint32_t kNextSkater = 32;
constexpr std::uint32_t kStartWords[] = {0x561BCC, 0x561BA0, 0x5616E4};
constexpr std::uint32_t kSlideX = 0x561710;
constexpr std::uint32_t kSlideOffset = 0x561918;

constexpr std::uint32_t kMenuSound = 2;
constexpr std::uint32_t kMenuSoundLevel = 0x1000;

// Statuses and their assertion texts.
namespace status {
constexpr std::uint32_t kEndRunMenu = 14, kReplayMenu = 15, kReplayMenuShell = 16, kCompetitionStart = 19,
                        kCompetitionReplayMenu = 26, kEndLevelPause = 42, kTimeSelect = 51;
}  // namespace status
constexpr std::uint32_t kAssertNoMenu = 0x52C754;
constexpr std::uint32_t kAssertEnding = 0x52C7DC;
constexpr std::uint32_t kAssertLevelMenu = 0x52C804;
constexpr std::uint32_t kAssertTimeSelect = 0x52C82C;
constexpr std::uint32_t kAssertVideo = 0x52C87C;
constexpr std::uint32_t kAssertCompetition = 0x52C768;
constexpr std::uint32_t kCompetitionLog = 0x52C78C;

}  // namespace

std::uint32_t FrontScreens::str(std::uint32_t address) const { return global_word(screen.memory, address); }

void FrontScreens::menu_line_to(std::uint32_t menu, std::uint32_t text_word) {
  if (menu == 0) return;  // no menu to point: its entries would be read at guest 0
  cmenu_set_line(menu, cmenu_find_entry(menu, str(text_word)));
}

void FrontScreens::enter_status(std::uint32_t target, std::uint32_t assertion) {
  if (global_word(screen.memory, shell::kStatus) == target) screen.services.assert_failed(assertion);
  set_status(0, target);
}

// The shared step; `count_frames` false leaves the end-of-run frame counter.
static void freeze_run(FrontScreens& shell, bool count_frames) {
  auto& memory = shell.screen.memory;
  shell.screen.engine(calls::kPadClearTriggers, {shell::kPad1});
  shell.screen.engine(calls::kPadClearTriggers, {shell::kPad2});
  set_global_word(memory, kGamePaused, 1);
  const std::uint32_t menu = global_word(memory, kYesNoMenu);
  if (menu == 0) {
    shell.screen.services.assert_failed(kAssertNoMenu);  // and no line to set: its entries would be read at 0
  } else {
    shell.cmenu_set_line(menu, shell.cmenu_find_entry(menu, shell.str(kNoAnswer)));
  }
  shell.screen.engine(calls::kMessDeleteAll);
  shell.screen.engine(calls::kActuatorOff, {0, 0});
  shell.screen.engine(calls::kActuatorOff, {0, 1});
  shell.screen.engine(calls::kSfxPause);
  shell.play(kMenuSound, kMenuSoundLevel);
  if (count_frames) set_global_word(memory, kEndRunFrames, 0);
}

void FrontScreens::switch_on_end_heat() { freeze_run(*this, true); }

void FrontScreens::common_switch_on_menu_code() {
  auto& memory = screen.memory;
  screen.services.note("printf_log", {kCompetitionLog}, {});
  if (global_word(memory, shell::kStatus) == status::kCompetitionStart) {
    screen.services.assert_failed(kAssertCompetition);
  }
  for (std::uint32_t word : kStartWords) set_global_word(memory, word, 0);
  const std::uint32_t first = global_word(memory, kSkaterList);
  const std::uint32_t second = word_at(memory, first + kNextSkater);
  screen.engine(loop::kResetSkaterInput, {first});
  screen.engine(loop::kResetSkaterInput, {second});
  set_status(0, status::kCompetitionStart);
  freeze_run(*this, false);
}

void FrontScreens::switch_on_ending_screen() {
  enter_status(status::kEndRunMenu, kAssertEnding);
  switch_on_end_heat();
}

void FrontScreens::switch_on_level_menu() {
  enter_status(status::kEndLevelPause, kAssertLevelMenu);
  const std::uint32_t entry = global_word(screen.memory, kHorseEntry);
  if (entry != 0) {
    screen.menus->vcall_item("virtual_delete", entry, 0, {1});
    set_global_word(screen.memory, kHorseEntry, 0);
  }
  switch_on_end_heat();
}

void FrontScreens::switch_on_time_select() {
  if (global_word(screen.memory, shell::kStatus) == status::kTimeSelect) {
    screen.services.assert_failed(kAssertTimeSelect);
  }
  if (global_byte(screen.memory, shell::kNetworkGame) != 0 &&
      (screen.engine_value(calls::kIsHost) & 0xFF) == 0) {
    return;  // a guest machine leaves the time select to the host
  }
  set_status(0, status::kTimeSelect);
  switch_on_end_heat();
}

void FrontScreens::switch_on_video_screen() {
  auto& memory = screen.memory;
  screen.engine(calls::kEnableCursors, {1});
  std::uint32_t target = status::kReplayMenu;
  if (static_cast<std::int16_t>(global_half(memory, kReplayRestarts)) != 0) {
    target = status::kReplayMenuShell;
  } else if (replay_level_flag() && global_byte(memory, kHeatByte) < 3) {
    target = status::kCompetitionReplayMenu;
  }
  enter_status(target, kAssertVideo);
  switch_on_end_heat();
  select_play_replay();
}

void FrontScreens::select_play_replay() {
  for (std::uint32_t menu : kReplayMenus) menu_line_to(global_word(screen.memory, menu), kPlayReplay);
  const std::int32_t step = global_int(screen.memory, kFrameStep);
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(step) * 10u);
  set_global_word(screen.memory, kEndRunFrames, static_cast<std::uint32_t>((product >> 8) + 1));
}

void FrontScreens::reset_score_slide() {
  for (std::uint32_t i = 0; i < 8; ++i) {
    set_global_word(screen.memory, kSlideX + 4 * i, 732 - 30 * i);
    set_global_word(screen.memory, kSlideOffset + 4 * i, static_cast<std::uint32_t>(-220 + 30 * static_cast<int>(i)));
  }
}

}  // namespace plankrun::runtime::frontend
