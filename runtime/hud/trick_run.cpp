// The scoring run of a skater: take-off, the landing quality, landing, bail
// and gaps.

#include <algorithm>

#include "runtime/bridge/scalar_views.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"
#include "runtime/options/pacing_carry.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;

namespace {
// An unfinished last turn of at least this much (in 4096ths of a half turn)
// counts as one more half turn.
constexpr std::int32_t kFinishedTurn = 1501;
}  // namespace

// Gives the half turns a landing counts, rounding up a nearly finished one. With 2 turns done, a
// rest of 1600 or -1600 gives 3, while 1500 stays at 2. Rounding up also clears the angle, so a
// second call does not add the same turn again.
std::uint32_t Panel::landing_quality(std::uint32_t skater) {
  const std::uint32_t half_turns = get(skater + kSkaterHalfTurns);
  // While either hold is set, the turns are taken as they stand and the angle is left alone.
  if (get(skater + kSkaterGroundTrickHold) != 0 || get(skater + kSkaterSpinCountHold) != 0) return half_turns;
  const std::int32_t spin = views::int_at(bridge.memory, skater + kSkaterSpinAngle);
  // The most negative angle stays negative, as the retail absolute value leaves it.
  const std::int32_t magnitude = spin < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(spin)) : spin;
  if (magnitude < kFinishedTurn) return half_turns;
  put(skater + kSkaterSpinAngle, 0);
  return half_turns + 1;
}

}  // namespace plankrun::runtime::hud

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;

namespace {
constexpr std::uint32_t kTakeOffSteerCount = 15;
constexpr std::uint32_t kGapGroundBalance = 4000;
constexpr std::uint32_t kTrickObjectSlots = 40;
constexpr std::uint32_t kLandingBonusPoints = 50;  // per half turn
constexpr std::uint32_t kBonusSound = 188;
constexpr std::uint32_t kPenaltySound = 189;
constexpr std::uint32_t kLandingSoundVolume = 0x2000;
// The special meter in Q12: full at 750.0, filled at once by a run of 3000.
constexpr std::uint32_t kSpecialFull = 0x2EE000;
// 3000.0 in Q12.
constexpr std::uint32_t kSpecialInstantRun = 0xBB8000;
// A meter holding less than one whole point counts as empty.
constexpr std::uint32_t kSpecialEmpty = 0xFFF;
constexpr std::uint32_t kFractionMask = 0xFFFFF000u;
constexpr std::uint32_t kPointTimeStat = 8;

// In these modes the trick history starts anew at each take-off.
bool repeat_history_mode(std::uint32_t mode) { return mode == 4 || mode == 2; }
}  // namespace

void Panel::erase_history_codes(std::uint32_t skater) {
  for (std::uint32_t slot = 0; slot < 32; ++slot) views::set_byte_at(bridge.memory, skater + kSkaterHistoryRing + 8 * slot, 0);
}

// Opens a scoring run: it clears what the last landing left behind and sets kSkaterTrickRun,
// without which apply_gap ignores gaps. In state 5, or with no run end frame, nothing is changed
// at all.
void Panel::take_off(std::uint32_t skater) {
  const std::uint32_t state = get(skater + kSkaterPhysicsState);
  if (state == 5 || get(skater + kSkaterRunEndFrame) == 0) return;
  put(skater + kSkaterWallContact, 0);
  put(skater + kSkaterLandingBonus, 0);
  put(skater + kSkaterLandingPenalty, 0);
  put(skater + kSkaterTrickRun, 1);
  put(skater + kSkaterReboundHold, 0);
  put(skater + kSkaterSteerCount, kTakeOffSteerCount);
  // From state 2 the trick buffers are kept, so input already gathered there carries over into the
  // new run.
  if (state != 2) vcall("trick_reset_buffers", skater);
  put(skater + kSkaterScriptFlag59, 0);
  put(skater + kSkaterSpinCountHold, 0);
  reset_trick_state(skater);
  if (repeat_history_mode(get(kGameMode))) vcall("trick_history_reset", skater);
}

void Panel::apply_gap(std::uint32_t skater, std::uint32_t name, std::uint32_t points, std::uint32_t kind,
                      std::uint32_t tag) {
  if (get(skater + kSkaterTrickRun) == 0) return;
  // In mode 7 a single gap ends the run; the zero also keeps take_off from opening another until a
  // new end frame is set.
  if (get(kGameMode) == 7) put(skater + kSkaterRunEndFrame, 0);
  // A gap during a ground trick sets the balance to a fixed value and drops the waiting script and
  // the recorded codes.
  if (get(skater + kSkaterGroundTrickHold) != 0) {
    put(skater + kSkaterGroundBalance, kGapGroundBalance);
    put(skater + kSkaterImmediateScript, 0);
    erase_history_codes(skater);
  }
  // Negative points are pushed as their size, without the repeat rule.
  const bool negative = static_cast<std::int32_t>(points) < 0;
  // Points of -200 are pushed as 200 with the repeat argument at 0. The subtraction is unsigned,
  // so the most negative value does not overflow.
  push_entry(skater + kSkaterPanel, name, negative ? 0u - points : points, kind, negative ? 0 : 1, tag);
}

// Adds the frame time to the timer and pays points for it, unless the limit is passed; then the
// skater bails and this frame earns nothing.
void Panel::advance_point_timer(std::uint32_t skater, std::uint32_t rate) {
  const std::uint32_t dt = get(kFrameTimeWord);
  put(skater + kSkaterPointTimer, get(skater + kSkaterPointTimer) + dt);
  // A factor of 0 means there is no time limit.
  if (const std::uint32_t factor = get(skater + kSkaterPointTimerLimit); factor != 0) {
    bridge.services.note("skater_profile_value", {skater, kPointTimeStat}, {});
    const std::uint32_t stat = bridge.services.value("skater_profile_value", 0);
    // The stat stretches the limit: a stat of 5 with a factor of 20 gives 2565 * 20 / 10000 = 5,
    // so the bail comes once the timer's whole part reaches 6.
    const auto limit = static_cast<std::int32_t>((stat * 113u + 2000u) * factor) / 10000;
    if ((views::int_at(bridge.memory, skater + kSkaterPointTimer) >> 12) > limit) {
      put(skater + kSkaterVelocityY, 0);
      // The kind is a signed 16-bit field, and the cast keeps a negative kind negative in the
      // 32-bit argument.
      const auto kind = static_cast<std::int16_t>(views::half_at(bridge.memory, skater + kSkaterGroundBailKind));
      bridge.services.note("skater_bail", {skater, static_cast<std::uint32_t>(std::int32_t{kind}), 0}, {});
      return;
    }
  }
  const std::int32_t credit = framepacing::point_credit(skater, static_cast<std::int32_t>(dt * rate));
  adjust_current_entry(skater, static_cast<std::uint32_t>(credit));
}

void Panel::register_trick_object(std::uint32_t skater, std::uint32_t object) {
  if (object == 0) bridge.services.assert_failed(kAssertNoObject);
  const std::int32_t count = views::int_at(bridge.memory, skater + kSkaterTrickObjectCount);
  // The count can be beyond the array, and the clamp keeps the search for a duplicate inside the
  // 40 slots.
  const std::int32_t known = std::min(count, static_cast<std::int32_t>(kTrickObjectSlots));
  for (std::int32_t i = 0; i < known; ++i) {
    if (get(skater + kSkaterTrickObjects + 4 * static_cast<std::uint32_t>(i)) == object) return;
  }
  // The 41st object overwrites the first.
  const std::int32_t slot = count % static_cast<std::int32_t>(kTrickObjectSlots);
  put(skater + kSkaterTrickObjects + static_cast<std::uint32_t>(4 * slot), object);
  // The count goes on past 40 because it also picks the next slot: at 40 it gives slot 0 and at 41
  // slot 1. Capped at 40, it would overwrite slot 0 every time.
  put(skater + kSkaterTrickObjectCount, static_cast<std::uint32_t>(count) + 1);
}

// Lands a skater whose ground trick is still held, and does nothing without one. The hold is
// cleared before the landing, because landing_quality does not round up the last turn while it is
// set.
void Panel::land_pending(std::uint32_t skater) {
  if (get(skater + kSkaterGroundTrickHold) == 0) return;
  put(skater + kSkaterImmediateScript, 0);
  erase_history_codes(skater);
  put(skater + kSkaterGroundTrickHold, 0);
  land(skater);
}

// Closes the run in a fixed order: settle the turns, add the spin bonus, commit the stack, then
// credit the trick objects and the special meter from the committed points. The run's flags are
// cleared last because the steps before still read them.
void Panel::land(std::uint32_t skater) {
  const std::uint32_t panel = skater + kSkaterPanel;
  put(skater + kSkaterFlipFlag, 0);
  put(skater + kSkaterLandingCount, get(skater + kSkaterLandingCount) + 1);
  put(skater + kSkaterHalfTurns, landing_quality(skater));
  refresh_text(panel);
  const std::uint32_t counted = sum_entry_values(panel);
  // A landing with nothing worth counting gets neither bonus nor penalty. The text is refreshed
  // once more so that it follows the cleared fields.
  if (counted == 0 || (get(skater + kSkaterWord30C0) == 2 && counted == 1)) {
    put(skater + kSkaterLandingBonus, 0);
    put(skater + kSkaterLandingPenalty, 0);
    refresh_text(panel);
  }
  if (get(skater + kSkaterLandingBonus) != 0) bridge.services.note("sfx_play", {kBonusSound, kLandingSoundVolume, 0}, {});
  if (get(skater + kSkaterLandingPenalty) != 0) {
    bridge.services.note("sfx_play", {kPenaltySound, kLandingSoundVolume, 0}, {});
  }

  // The landing bonus for the spin, unless a trick is still open on the stack.
  const std::int32_t count = views::int_at(bridge.memory, panel + kStackCount);
  // The test for an empty stack comes first and keeps count - 1 from indexing in front of the
  // stack.
  if (count == 0 || get(panel + kStack + static_cast<std::uint32_t>(count - 1) * kEntrySize + kEntryKind) != 0) {
    const std::int32_t half_turns = views::int_at(bridge.memory, skater + kSkaterHalfTurns);
    // Three half turns ask for 150 points. A single half turn earns nothing when the word at
    // kSkaterWord30C0 is 2.
    if (half_turns != 0 && !(half_turns <= 1 && get(skater + kSkaterWord30C0) == 2)) {
      // Requested before the commit, which empties the stack and closes the landing's value.
      bridge.services.note("gap_apply_definition_state",
                           {skater, kLandingBonusName, kLandingBonusPoints * static_cast<std::uint32_t>(half_turns), 0,
                            0xFFFFFFFFu},
                           guest_text(kLandingBonusName, 512));
      // The bonus alone is enough to activate the trick objects and feed the special meter below.
      put(skater + kSkaterTrickBreak, 1);
      put(skater + kSkaterWord31FC, 0);
    }
  }
  commit_landed_stack(panel);
  put(skater + kSkaterSpinCountHold, 0);
  put(skater + kSkaterScriptFlag59, 0);

  // Without this flag the registered objects stay in the list and wait for a later landing.
  if (get(skater + kSkaterTrickBreak) != 0) {
    const std::int32_t objects = views::int_at(bridge.memory, skater + kSkaterTrickObjectCount);
    if (objects != 0) {
      put(kTrickObjectsActive, 1);
      put(kTrickObjectsActive2, 1);
      const std::int32_t known = std::min(objects, static_cast<std::int32_t>(kTrickObjectSlots));
      for (std::int32_t i = 0; i < known; ++i) {
        bridge.services.note("trick_object_activate",
                             {get(skater + kSkaterTrickObjects + 4 * static_cast<std::uint32_t>(i)), skater,
                              get(skater + kSkaterObjectWord)},
                             {});
      }
      put(skater + kSkaterTrickObjectCount, 0);
    }
    if (get(skater + kSkaterTrickBreak) != 0 && get(kGameMode) == 7) put(skater + kSkaterRunEndFrame, 0);
  }
  // Read after the commit, so it holds this landing plus any earlier points still counting up.
  const std::uint32_t pending = get(panel + kPendingScore);
  bridge.services.note("career_score_landed", {pending}, {});

  if (get(skater + kSkaterTrickBreak) != 0) {
    const std::uint32_t meter = get(skater + kSkaterSpecialMeter);
    // An empty meter gathers progress in the shown field with the full pending score. At 3000
    // whole points the progress returns to 0 and the meter jumps to 750.
    if (meter <= kSpecialEmpty) {
      const std::uint32_t shown = get(skater + kSkaterSpecialShown) + (pending << 12);
      put(skater + kSkaterSpecialShown, shown);
      if ((shown & kFractionMask) >= kSpecialInstantRun) {
        put(skater + kSkaterSpecialShown, 0);
        put(skater + kSkaterSpecialMeter, kSpecialFull);
      }
    } else {
      // A meter already running gains a fifth of the points: 1000 points add 200, so 600 would
      // become 800 and is held at 750.
      const std::uint32_t raised = meter + ((pending / 5) << 12);
      put(skater + kSkaterSpecialMeter, (raised & kFractionMask) > kSpecialFull ? kSpecialFull : raised);
    }
  }
  // Cleared only here, after the objects, the mode 7 run end and the meter have all tested it.
  put(skater + kSkaterTrickBreak, 0);
  put(skater + kSkaterTrickFlag, 0);
  put(skater + kSkaterHalfTurns, 0);
  put(skater + kSkaterSpinAngle, 0);
  put(skater + kSkaterTrickRun, 0);
}

}  // namespace plankrun::runtime::hud
