// The in-run shell's frame: the buttons of the frame, the hold-to-leave
// combination, the host's request word, the step of the front-end status,
// and leaving the pause once a step has asked for it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/inrun_words.h"
#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_word;
using core::views::word_at;
using namespace inrun;

constexpr std::uint32_t kHoldArmed = 0x52BF38;  // the first pad's combination counts once it is set
constexpr std::uint32_t kHolding = 0x561C48, kHoldStart = 0x561C4C;
constexpr std::uint32_t kHoldTicks = 121;
constexpr std::uint32_t kTickWord = 0x56E31C;
constexpr std::uint32_t kCheatButton = shell::held(shell::kPad1, shell::button::kL1);
constexpr std::uint32_t kRetryMarker = 3;

// Whether Select and Start are both held: on the second pad always, on the
// first once the combination is armed.
bool leave_combination_held(const flat_memory::RetailMemory& memory) {
  using namespace shell;
  auto both = [&](std::uint32_t pad) {
    return global_byte(memory, held(pad, button::kSelect)) != 0 && global_byte(memory, held(pad, button::kStart)) != 0;
  };
  return (global_word(memory, kHoldArmed) != 0 && both(kPad1)) || both(kPad2);
}

}  // namespace

void FrontScreens::find_line(std::uint32_t menu_word, std::uint32_t text_word) {
  menu_line_to(global_word(screen.memory, menu_word), text_word);
}

bool FrontScreens::menu_choice(std::uint32_t menu_word, std::uint32_t text_word) {
  const std::uint32_t menu = global_word(screen.memory, menu_word);
  if (menu == 0) return false;  // no menu, no choice: its entries would be read at guest 0
  return cmenu_choice_is(menu, str(text_word));
}

void FrontScreens::write_fitted(std::uint32_t destination, const std::string& text, std::uint32_t size) {
  const std::size_t room = size - 1;  // characters before the NUL
  if (text.size() <= room) {
    sprintf_to(destination, text);
    return;
  }
  std::fprintf(stderr, "kits: a shell text of %zu characters at guest 0x%08X was cut to %zu to fit its buffer\n",
               text.size(), destination, room);
  sprintf_to(destination, text.substr(0, room));
}

std::int32_t FrontScreens::menu_delay() const {
  return static_cast<std::int32_t>(global_word(screen.memory, kFrameStep) * 10) >> 8;
}

bool FrontScreens::menu_delay_passed() const {
  return menu_delay() < core::views::global_int(screen.memory, kEndRunFrames);
}

void FrontScreens::update() {
  auto& memory = screen.memory;
  HostOptions& host = host_options();
  const std::uint32_t status = global_word(memory, shell::kStatus);

  Buttons buttons;
  const bool cheat_entry = status == status::kPaused && global_byte(memory, kCheatButton) != 0;
  if (status != status::kMemoryCard && !cheat_entry) buttons = poll_buttons();

  bool resume = false;
  std::uint32_t sound = kNoSound;
  if (leave_combination_held(memory)) {
    if (global_word(memory, kHolding) == 0) {
      set_global_word(memory, kHolding, 1);
      set_global_word(memory, kHoldStart, global_word(memory, kTickWord));
    }
    if (global_word(memory, kTickWord) - global_word(memory, kHoldStart) >= kHoldTicks) {
      set_global_word(memory, kHolding, 0);
      resume = true;
      set_global_word(memory, kEndCode, kEndToShell);
      restart_comp_frig();
      set_global_word(memory, kQuitByte, 1);
    }
  } else {
    set_global_word(memory, kHolding, 0);
  }
  set_global_word(memory, kHoldArmed, 1);

  // A request is taken only in the run (pause, retry) and, as the retry
  // marker, in the pause.
  if (host.host_request != 0 && status != status::kInRun &&
      !(status == status::kPaused && host.host_request == static_cast<std::int32_t>(kRetryMarker))) {
    host.host_request = 0;
  }

  if (status <= status::kFadeOutCode3) {
    update_pause(status, buttons, resume, sound);
  } else {
    update_late(buttons, resume, sound);
  }

  // Leaving the pause: a network game whose pause is shared asks the network.
  const bool shared_pause = global_byte(memory, shell::kNetworkGame) != 0 &&
                            (global_word(memory, kNetFlags) & kNetPauseBit) != 0;
  if (shared_pause || !resume) {
    if ((screen.engine_value(calls::kNetPauseState, {0, 0}) & 0xFF) == 0) return;
  }
  set_global_word(memory, kGamePaused, 0);
  screen.engine(calls::kEnableCursors, {0});
  set_global_word(memory, kPauseMarkA, 0);
  set_global_word(memory, kPauseMarkB, 0);
  if (global_word(memory, shell::kStatus) != status::kCompetitionScores) set_status(0, status::kInRun);
  delete_menu(kPauseMenu);
  const std::uint32_t code = global_word(memory, kEndCode);
  if (code != kEndCode3 && code != kEndCode4 && code != kEndToShell) screen.engine(calls::kSfxResume);
  const std::uint32_t frame = global_word(memory, kGameFrame) + 1;
  for (std::uint32_t skater : {global_word(memory, kFirstSkater), global_word(memory, kSecondSkater)}) {
    if (skater != 0) set_global_word(memory, skater + kInputHoldA, frame);
  }
}

void FrontScreens::update_late(const Buttons& buttons, bool& resume, std::uint32_t& sound) {
  const std::uint32_t status = global_word(screen.memory, shell::kStatus);
  if (update_end_run(status, buttons, resume, sound)) return;
  if (update_menus(status, buttons, resume, sound)) return;
  update_screens(buttons, resume, status);
}

}  // namespace plankrun::runtime::frontend
