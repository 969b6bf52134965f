// Trick script starts, the rail exit with its grind-off sound, and the
// questions the trick code asks of the skater's recent button presses.

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/trick_history.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kSfxPlay;
using globals::kTrickDataBase;
using globals::kGrindScripts;
namespace rec = guest::skater;
namespace views = core::views;

constexpr std::uint32_t kDefaultTrickName = 0x536BC0;
constexpr std::uint32_t kDefaultTrickValue = 123;
constexpr std::uint32_t kGrindTricks = 208;
constexpr std::uint32_t kRailExitAnimation = 14;

constexpr std::uint32_t kBadGrindTrickText = 0x536BC8;
constexpr std::uint32_t kBadSurfaceText = 0x536D00;
constexpr std::uint32_t kBadButtonText = 0x536BE0;
constexpr std::uint32_t kBadFirstButtonText = 0x536C30;
constexpr std::uint32_t kBadSecondButtonText = 0x536C14;
constexpr std::uint32_t kLastButton = 16;
constexpr std::uint32_t kNoSound = 0xFFFFFFFF;

std::uint32_t script_at(const flat_memory::RetailMemory& memory, std::uint32_t table, std::uint32_t index) {
  const auto offset = static_cast<std::int16_t>(views::half_at(memory, table + 2 * index));
  return views::global_word(memory, kTrickDataBase) + static_cast<std::uint32_t>(std::int32_t{offset});
}

// The animation clock's ticks since t (32-bit, signed).
std::int32_t ticks_since(std::int32_t now, std::int32_t t) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(t));
}

void check_buttons(RetailServices& services, std::uint32_t a, std::uint32_t b) {
  if ((a & 0xFF) > kLastButton) services.assert_failed(kBadFirstButtonText);
  if ((b & 0xFF) > kLastButton) services.assert_failed(kBadSecondButtonText);
}

}  // namespace

// Points the skater's trick-script interpreter at a script, with the
// per-script words at their defaults; the script itself is not run here.
void SkaterKit::trick_script_start(std::uint32_t skater, std::uint32_t script) {
  const SkaterFields f(bridge.memory, skater);
  f.set32(rec::kScriptActive, 1u);
  f.set32(rec::kScriptRunning, 1u);
  for (const std::uint32_t word : {rec::kScriptLanded, rec::kPointTimerLimit, rec::kPointTimer, rec::kScriptReturn,
                                   rec::kExitScript, rec::kTakeOffScript}) {
    f.set32(word, 0u);
  }
  f.set32(rec::kScriptPc, script);
  f.set16(rec::kLandingBailKind, 0);
  f.set16(rec::kBailKind, 0);
  f.set32(rec::kTrickWindow, 0u);
  f.set32(rec::kPlaybackSpeed, 0x10000u);
  f.set16(rec::kTrickValue, kDefaultTrickValue);
  f.set32(rec::kTrickName, kDefaultTrickName);
  f.set32(rec::kQueuedScript, 0u);
  f.set32(rec::kScriptByte3210, 0u);
}

// 0x491C10 Skater_StartGrindTrick
void SkaterKit::grind_trick_start(std::uint32_t skater, std::uint32_t number) {
  auto& memory = bridge.memory;
  if (number >= kGrindTricks) bridge.services.assert_failed(kBadGrindTrickText);
  trick_script_start(skater, script_at(memory, views::global_word(memory, kGrindScripts), number));
}

// 0x494180 CBrolk__LeaveRail
// A pending exit script starts; without one the default exit animation plays.
void SkaterKit::leave_rail(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  state_transition(skater, 1);
  f.set32(rec::kContactWord, 5u);
  f.set32(rec::kWord2EC4, 15u);
  f.set32(rec::kPositionWriteHold, 0u);
  f.set32(rec::kWord2E94, 0u);
  f.set32(rec::kLaunchFlag, 1u);
  f.set32(rec::kScriptActive, 0u);
  f.set32(rec::kSpinCount, 0u);
  f.set32(rec::kHalfTurnAngle, 0u);
  grind_off_sound(skater);
  const std::uint32_t pending = f.u32(rec::kExitScript);
  f.set32(rec::kTakeOffScript, 0u);
  if (pending != 0) {
    trick_script_start(skater, pending);
    f.set32(rec::kExitScript, 0u);
  } else {
    animation_request_start(skater, kRailExitAnimation);
    f.set32(rec::kScriptRunning, 0u);
  }
}

// 0x494090 CBrolk__HandleGrindOffSound
// Surface kind 1 without the grind variant flag asks for sound -1: nothing plays.
void SkaterKit::grind_off_sound(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  std::uint32_t sound;
  switch (f.u32(rec::kRailSurface)) {
    case 0: sound = 6; break;
    case 1: sound = f.u32(rec::kGrindVariant) != 0 ? 16 : kNoSound; break;
    case 2: sound = 198; break;
    case 3: sound = 16; break;
    default: bridge.services.assert_failed(kBadSurfaceText); return;
  }
  bridge.engine(kSfxPlay, {sound, 0x2000, 0});
}

// 0x491DA0 TrickInput_PressTime
// The n-th latest press of the button among the 31 entries before the write
// index (newest first); -1 when there is none.
std::int32_t SkaterKit::pad_press_time(std::uint32_t skater, std::uint32_t button, std::uint32_t n) {
  auto& memory = bridge.memory;
  if ((button & 0xFF) > kLastButton) bridge.services.assert_failed(kBadButtonText);
  const std::uint32_t index = views::word_at(memory, skater + history::kWriteIndex);
  std::uint32_t found = 0;
  for (std::uint32_t back = 1; back < history::kSlots; ++back) {
    const std::uint32_t entry = history::record_address(skater, index - back);
    if (views::byte_at(memory, entry) != button || views::byte_at(memory, entry + 1) == 0) continue;
    if (found++ == n) return views::int_at(memory, entry + 4);
  }
  return -1;
}

// 0x491E50 TrickInput_PressedTogether
// True only in the clock tick of one of the two presses, with the other
// press less than `window` ticks before it.
std::uint32_t SkaterKit::pad_pressed_with(std::uint32_t skater, std::uint32_t a, std::uint32_t b, std::int32_t window) {
  check_buttons(bridge.services, a, b);
  const std::int32_t ta = pad_press_time(skater, a, 0);
  const std::int32_t tb = pad_press_time(skater, b, 0);
  const std::int32_t now = views::global_int(bridge.memory, history::kFrameCounter);
  return (ta == now && ticks_since(now, tb) < window) || (tb == now && ticks_since(now, ta) < window) ? 1 : 0;
}

// 0x491F40 TrickInput_BothRecent
std::uint32_t SkaterKit::pad_both_recent(std::uint32_t skater, std::uint32_t a, std::uint32_t b, std::int32_t window) {
  check_buttons(bridge.services, a, b);
  const std::int32_t ta = pad_press_time(skater, a, 0);
  const std::int32_t tb = pad_press_time(skater, b, 0);
  if (ta == -1 || tb == -1) return 0;
  const std::int32_t now = views::global_int(bridge.memory, history::kFrameCounter);
  return ticks_since(now, ta) < window && ticks_since(now, tb) < window ? 1 : 0;
}

}  // namespace plankrun::runtime::skaterkit
