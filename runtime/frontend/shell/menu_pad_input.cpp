// The menus' d-pad input: one player's (or either player's) new press or due
// repeat, and a vertical step shared by both pads. The pad records are the
// platform input step's; the repeat counters are retail guest words.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;

// The direction records, in index order: left, right, up, down.
constexpr std::uint32_t kDirectionButtons[] = {shell::button::kLeft, shell::button::kRight, shell::button::kUp,
                                              shell::button::kDown};
constexpr std::int32_t kNone = -1;

// The menu repeat counters of players 1 and 2, and the vertical one.
constexpr std::uint32_t kMenuRepeat[] = {0x56A998, 0x56A99C};
constexpr std::uint32_t kVerticalRepeat = 0x561C14;

constexpr std::int32_t kSlowStartWait = 10;
constexpr std::uint32_t kPads[] = {shell::kPad1, shell::kPad2};

// One player's poll: the new press or the due repeat, else -1.
std::int32_t poll_player(flat_memory::RetailMemory& memory, std::uint32_t player, bool slow_start,
                         std::int32_t reload) {
  const std::uint32_t pad = kPads[player];
  std::int32_t edge = kNone;
  for (std::int32_t index = 0; index < 4; ++index) {
    const std::uint32_t trigger = shell::trigger(pad, kDirectionButtons[index]);
    if (global_byte(memory, trigger) != 0) {
      set_global_byte(memory, trigger, 0);  // the press is taken
      edge = index;
      break;
    }
  }
  std::int32_t held = kNone;
  for (std::int32_t index = 3; index >= 0 && held == kNone; --index) {
    if (global_byte(memory, shell::held(pad, kDirectionButtons[index])) != 0) held = index;
  }
  const std::uint32_t counter = kMenuRepeat[player];
  if (held == kNone) {
    set_global_word(memory, counter, slow_start ? kSlowStartWait : 0);
    return edge;
  }
  const std::int32_t left = global_int(memory, counter);
  if (left != 0) {
    set_global_word(memory, counter, static_cast<std::uint32_t>(left - 1));
    return edge;
  }
  if (!slow_start) set_global_word(memory, counter, static_cast<std::uint32_t>(reload));
  return held;  // a press taken above in the same poll is not reported
}

}  // namespace

std::int32_t ShellHelpers::menu_pad_poll(std::int32_t player, std::uint32_t slow_start, std::int32_t reload) {
  const bool slow = (slow_start & 0xFF) != 0;
  if (player != kNone) return poll_player(screen.memory, player == 1 ? 1 : 0, slow, reload);
  for (std::uint32_t each : {0u, 1u}) {
    const std::int32_t direction = poll_player(screen.memory, each, slow, reload);
    if (direction != kNone) return direction;
  }
  return kNone;
}

std::int32_t ShellHelpers::menu_pad_poll_any() {
  const std::int32_t first = menu_pad_poll(0, 0, 6);
  return first != kNone ? first : menu_pad_poll(1, 0, 6);
}

std::int32_t ShellHelpers::pad_repeat_direction() {
  auto& memory = screen.memory;
  using shell::button::kDown;
  using shell::button::kUp;
  const bool up = global_byte(memory, shell::held(shell::kPad1, kUp)) != 0 ||
                  global_byte(memory, shell::held(shell::kPad2, kUp)) != 0;
  const bool down = global_byte(memory, shell::held(shell::kPad1, kDown)) != 0 ||
                    global_byte(memory, shell::held(shell::kPad2, kDown)) != 0;
  if (!up && !down) {
    set_global_word(memory, kVerticalRepeat, 0);
    return 0;
  }
  std::uint32_t hold = global_word(memory, kVerticalRepeat);
  const bool fired =
      framepacing::count_hold_step(framepacing::pad_repeat_clock(), hold, global_word(memory, kTickCounter));
  set_global_word(memory, kVerticalRepeat, hold);
  if (!fired) return 0;
  return up ? -1 : 1;
}

}  // namespace plankrun::runtime::frontend
