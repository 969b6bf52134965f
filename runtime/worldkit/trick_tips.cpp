// Trick tips, the hints of the first career levels: asking for a tip under
// the spacing, option, level and seen rules; the per-frame watcher that
// offers the start tip and asks for others from the watched skater's event
// counters and a held button; and the display that slides the tip in, holds
// it for 200 ticks and slides it out.

#include <optional>

#include "runtime/bridge/scalar_views.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;

// The one tip record that the three routines share. The update runs its clocks and rule counters
// and asks for tips through kShow; the show, once its rules pass, fills in the title, lines and
// countdown; the display draws from those and clears the title when the countdown ends. A title of
// 0 therefore means that no tip is up.
constexpr std::uint32_t kTipState = 0x56DB98;
constexpr std::uint32_t kShow = 0x4C4950;              // TrickTips_Show
constexpr std::uint32_t kReplayLevelFlag = 0x419420;   // CommonFe_ReplayLevelFlag
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;      // Video_Playing
constexpr std::uint32_t kSetTextJustify = 0x4734B0;    // Mess_SetTextJustify
constexpr std::uint32_t kSetRgb = 0x473580;            // Mess_SetRGB
constexpr std::uint32_t kSetScale = 0x4734F0;          // Mess_SetScale
constexpr std::uint32_t kGetScale = 0x473500;          // Mess_GetScale
constexpr std::uint32_t kDrawText = 0x4735B0;          // Mess_DrawPanelText

// Tip state record fields.
constexpr std::uint32_t kTipClock = 0x58;
constexpr std::uint32_t kSpacedAt = 0x5C;
constexpr std::uint32_t kIdleClock = 0x60;
constexpr std::uint32_t kWatched = 0x64;
constexpr std::uint32_t kTitle = 0x90;
constexpr std::uint32_t kLines = 0x94;       // three text words
constexpr std::uint32_t kCountdown = 0xA0;
constexpr std::uint32_t kLastSeen = 0xA4;    // + 4k
// The last seen values and the rule counters have room for 13 words each (0xA4 to 0xD4 and 0xD8 to
// 0x108), so k must stay below 13: last seen value 13 would land on rule counter 0.
constexpr std::uint32_t kRuleCounter = 0xD8; // + 4k
constexpr std::uint32_t kHoldClock = 0x10C;

// Tip records and the words around them.
constexpr std::uint32_t kTipRecords = 0x518B98;
constexpr std::uint32_t kTipRecordSize = 20;
constexpr std::uint32_t kTipCount = 22;
constexpr std::uint32_t kTipTexts = 0x08;
constexpr std::uint32_t kFirstTitle = 0x52E290;
constexpr std::uint32_t kSecondTitle = 0x52E294;
constexpr std::uint32_t kTipsOption = 0x56A46C;
constexpr std::uint32_t kRememberedBanks = 0x56A40C;
constexpr std::uint32_t kSeenBanks = 0x56A414;
constexpr std::uint32_t kLevelMasks = 0x53C288;
constexpr std::uint32_t kLevelRecordSize = 428;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kHighestOpenLevel = 0x55FD78;
constexpr std::uint32_t kReplayPaused = 0x561990;
constexpr std::uint32_t kButtonHeld[] = {0x56B098, 0x56B204};
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kTicksThisFrame = 0x56A940;
constexpr std::uint32_t kSkaterCounters = 0x302C;

// The show's source stamp and checks.
constexpr std::uint32_t kShowLine = 344;
constexpr std::uint32_t kShowFileName = 0x541954;
constexpr std::uint32_t kTipRangeText = 0x541974;
constexpr std::uint32_t kFileNameLimit = 64;

constexpr std::uint32_t kSpacing = 600;
constexpr std::int32_t kShownFor = 200;
constexpr std::uint32_t kIdleLimit = 601;
constexpr std::int32_t kHoldTicks = 151;

// Under fine steps this is the frame's tick count, otherwise 1. The update and the display both
// step by it, so the spacing, the hold and the showing time run in the same unit.
std::int32_t tick_step(const flat_memory::RetailMemory& memory) {
  return framepacing::pacing().fine_steps ? core::views::global_int(memory, kTicksThisFrame) : 1;
}

}  // namespace

// 0x4C4950 TrickTips_Show
void WorldKit::tips_show(std::uint32_t state, std::uint32_t n) {
  auto& memory = bridge.memory;
  const SkaterFields t(memory, state);
  const SkaterFields globals(memory, 0);
  source_stamp(kShowLine, memory.cstring(kShowFileName, kFileNameLimit));
  // The update passes 0xFFFFFFFF when it finds no start tip; read as signed that is -1, which ends
  // here without the range assertion.
  if (static_cast<std::int32_t>(n) < 0) return;
  // No tip record and no bank bit belong to a number past the table.
  if (n >= kTipCount) {
    bridge.services.assert_failed(kTipRangeText);
    return;
  }
  // Clock 0 waives the spacing, which lets the start tip through. Later asks need 600 ticks since
  // the last one that got past this point. The time is stored before the option, level and seen
  // rules are tried, so an ask they turn down still uses up the spacing: one at 700 holds off the
  // others until 1300.
  const std::uint32_t now = t.u32(kTipClock);
  if (now == 0) {
    t.set32(kSpacedAt, 0u);
  } else {
    if (t.u32(kSpacedAt) + kSpacing > now) return;
    t.set32(kSpacedAt, now);
  }
  const std::uint32_t bank = n / 32;
  if (globals.u32(kTipsOption) == 0) return;
  const std::uint32_t mask = 1u << (n % 32);
  const std::uint32_t level = globals.u32(kLevel);
  if ((globals.u32(kLevelMasks + kLevelRecordSize * level + 4 * bank) & mask) != 0) return;
  const std::uint32_t seen = globals.u32(kSeenBanks + 4 * bank);
  const std::uint32_t remembered = globals.u32(kRememberedBanks + 4 * bank);
  // A tip gets two showings. The first finds the remembered bit clear and takes the first title;
  // the second finds it set, takes the second title and sets the seen bit, which ends later asks.
  // The test below uses the word as read before this write, or a first showing would pass for a
  // second.
  globals.set32(kRememberedBanks + 4 * bank, remembered | mask);
  if ((seen & mask) != 0) return;
  std::uint32_t title = globals.u32(kFirstTitle);
  if ((remembered & mask) != 0) {
    title = globals.u32(kSecondTitle);
    globals.set32(kSeenBanks + 4 * bank, seen | mask);
  }
  const std::uint32_t record = kTipRecords + kTipRecordSize * n;
  t.set32(kTitle, title);
  for (std::uint32_t i = 0; i < 3; ++i) t.set32(kLines + 4 * i, globals.u32(record + kTipTexts + 4 * i));
  t.set32(kCountdown, kShownFor);
}

// 0x4C4620 TrickTips_Update
void WorldKit::tips_update() {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  if (bridge.engine_value(kReplayLevelFlag, {}) != 0 || bridge.engine_value(kVideoPlaying, {}) != 0 ||
      globals.u8(kReplayPaused) != 0 || globals.u32(kGameMode) != 1 || globals.i32(kHighestOpenLevel) > 3) {
    return;
  }
  const SkaterFields t(memory, kTipState);
  t.set32(kWatched, globals.u32(kSkaterList));
  const auto show = [&](std::uint32_t n) { thiscall(kShow, kTipState, {n}); };

  // The start tip is the first record whose first word is 0 and whose remembered bit is clear. The
  // ask must come before the clock is stepped, because the show waives the spacing only at clock
  // 0.
  if (t.u32(kTipClock) == 0) {
    std::uint32_t start = 0xFFFFFFFF;
    for (std::uint32_t n = 0; n < kTipCount; ++n) {
      if (globals.u32(kTipRecords + kTipRecordSize * n) == 0 && (globals.u32(kRememberedBanks) & (1u << n)) == 0) {
        start = n;
        break;
      }
    }
    show(start);
  }
  // The first update steps by 1 whatever the frame's ticks are, so the clock leaves 0 and the
  // start tip is not asked for again.
  const std::int32_t step = t.u32(kTipClock) != 0 ? tick_step(memory) : 1;
  t.set32(kTipClock, t.i32(kTipClock) + step);
  t.set32(kIdleClock, t.i32(kIdleClock) + step);

  // Counter k rose since the last update (the last seen value follows it up).
  const std::uint32_t skater = t.u32(kWatched);
  // A rise counts once however large it is: from 2 to 5 is one rise. After a fall the last seen
  // value stays at its peak, and the counter has to pass that before it counts again.
  const auto rose = [&](std::uint32_t k) {
    if (skater == 0) return false;
    const std::int32_t value = SkaterFields(memory, skater).i32(kSkaterCounters + 4 * k);
    if (value <= t.i32(kLastSeen + 4 * k)) return false;
    t.set32(kLastSeen + 4 * k, value);
    return true;
  };
  const auto rule = [&](std::uint32_t k) { return t.i32(kRuleCounter + 4 * k); };
  const auto set_rule = [&](std::uint32_t k, std::int32_t value) { t.set32(kRuleCounter + 4 * k, value); };
  const auto count = [&](std::uint32_t k) {
    set_rule(k, rule(k) + 1);
    return rule(k);
  };

  rose(7);
  if (rose(4)) {
    count(4);
    t.set32(kIdleClock, 0u);
  } else if (t.u32(kIdleClock) >= kIdleLimit) {
    t.set32(kIdleClock, 0u);
  }
  // Either button keeps the hold going, and a single update with both released starts it over. A
  // hold that goes on asks again every 151 ticks or so, subject to the show's spacing.
  if (globals.u8(kButtonHeld[0]) != 0 || globals.u8(kButtonHeld[1]) != 0) {
    t.set32(kHoldClock, t.i32(kHoldClock) + step);
    if (t.i32(kHoldClock) >= kHoldTicks) {
      show(1);
      t.set32(kHoldClock, 0u);
    }
  } else {
    t.set32(kHoldClock, 0u);
  }
  // Every third rise of counter 10 asks for tip 3, unless counter 11 has risen three times by
  // then; this update never sets rule counter 11 back. A rise of 11 in the same update is counted
  // only further down, too late for this test.
  if (rose(10) && count(10) >= 3) {
    const std::int32_t vertical_locks = rule(11);
    set_rule(10, 0);
    if (vertical_locks <= 2) show(3);
  }
  if (rose(9)) count(9);
  if (rose(11)) count(11);
  // The rule counter restarts even if the show turns the tip down, so five more rises are needed.
  // When several rules fire in one update, the first ask to pass the spacing blocks the later
  // ones.
  if (rose(5) && count(5) >= 5) {
    show(2);
    set_rule(5, 0);
  }
  if (rose(0) && count(0) >= 3) set_rule(0, 0);
  if (rose(1) && count(1) >= 3) set_rule(1, 0);
  if (rose(3) && count(3) >= 3) {
    show(5);
    set_rule(3, 0);
  }
}

// 0x4C4420 TrickTips_Display
void WorldKit::tips_display() {
  auto& memory = bridge.memory;
  const SkaterFields t(memory, kTipState);
  const std::uint32_t title = t.u32(kTitle);
  if (title == 0) return;
  const std::int32_t left = t.i32(kCountdown);
  const std::int32_t shown = kShownFor - left;
  // The slide in runs from -380 at 0 ticks shown to -20 at 9, then rests at 20.
  const std::int32_t in = shown >= 0 && shown <= 9 ? 40 * shown - 380 : 20;
  // The slide out adds -40 at 9 ticks left and -360 at 1, giving x = -20 down to -340. The mask
  // below keeps the low 16 bits of a negative x, so -380 is passed as 65156.
  const std::int32_t out = static_cast<std::uint32_t>(left) < 10 ? 40 * left - 400 : 0;
  const std::uint32_t x = static_cast<std::uint32_t>(in + out) & 0xFFFF;
  bridge.engine(kSetTextJustify, {1});
  bridge.engine(kSetRgb, {128, 128, 0, 0});
  bridge.engine(kSetScale, {220});
  bridge.engine(kDrawText, {x, 100, title, 0});
  for (std::uint32_t i = 1; i <= 3; ++i) {
    const std::uint32_t line = t.u32(kLines + 4 * (i - 1));
    if (line == 0) continue;
    const auto scale = static_cast<std::int32_t>(bridge.engine_value(kGetScale, {}));
    // The division comes first and drops the fraction: scale 220 puts the lines at 120, 140 and
    // 160, scale 200 at 118, 136 and 154. An empty line is skipped but keeps its slot.
    const std::int32_t y = 100 + static_cast<std::int32_t>(i) * (20 * scale / 220);
    bridge.engine(kDrawText, {x, static_cast<std::uint32_t>(y), line, 0});
  }
  const std::int32_t remaining = left - tick_step(memory);
  t.set32(kCountdown, remaining);
  // A step of several ticks can pass 0 by: the tip ends there all the same.
  if (remaining <= 0) {
    // The three line words directly follow the title, so four words from kTitle clear the whole
    // tip.
    for (std::uint32_t i = 0; i < 4; ++i) t.set32(kTitle + 4 * i, 0u);
  }
}

}  // namespace plankrun::runtime::worldkit
