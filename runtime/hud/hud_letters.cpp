// The column of collected letters and the tape slide of a one-skater game,
// and the replay instructions shown while a replay plays back.

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/hud/hud_words.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"
#include "runtime/options/frame_count.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;
using namespace words;

namespace {

constexpr std::uint32_t kLetterY[kLetterCount] = {80, 105, 130, 155, 180};
constexpr std::uint32_t kLetterScale = 255, kReplayScale = 188;
constexpr std::int32_t kReplayFrames = 90;
constexpr std::uint64_t kReplayTextLimit = 256;

// One slide step of a timer: x moves in 4 units a frame while more than
// `last` frames remain and it is still at or right of `stop`, and out again
// from `home` near the end.
std::int32_t slide(std::int32_t timer, std::int32_t x, std::int32_t stop, std::int32_t last, std::int32_t home) {
  if (timer >= 11 && x >= stop) return x - 4;
  if (timer <= last) return home - 4 * timer;
  return x;
}

}  // namespace

// 0x48B8E0 DisplayTapesSkate
void Panel::display_tapes() {
  const std::uint32_t first = get(kSkaterListHead);
  if (get(first + kSkaterNext) != 0) return;
  const auto timer_step = [&] { return framepacing::frame_count_step([&] { return get(kWholeFrames); }); };

  const std::int32_t letters = views::int_at(bridge.memory, kLettersTimer);
  if (letters != 0) {
    const std::int32_t x = slide(letters, views::int_at(bridge.memory, kLetterColumnX), 483, 9, 522);
    put(kLetterColumnX, static_cast<std::uint32_t>(x));
    put(kLettersTimer, static_cast<std::uint32_t>(letters) - timer_step());
    // The letters cycle their red with the frame clock.
    const std::uint32_t clock = get(kFrameClock);
    bridge.services.note("mess_set_rgb", {((clock / 20) & 0x0FFF0000u) | (clock % 20 * 12), 100, 100, 0}, {});
    bridge.services.note("mess_set_justify", {1}, {});
    bridge.services.note("mess_set_scale", {kLetterScale}, {});
    for (std::uint32_t i = 0; i < kLetterCount; ++i) {
      if (views::byte_at(bridge.memory, first + kSkaterPanel + kSkateLetters + i) == 0) continue;
      const std::uint32_t text = kLetterTexts + kLetterTextSize * i;
      bridge.services.note("mess_draw_panel_text", {static_cast<std::uint32_t>(x), kLetterY[i], text, 0},
                           guest_text(text, kLetterTextSize));
    }
  }

  // The tape itself is not drawn: only its slide and timer move.
  const std::int32_t tapes = views::int_at(bridge.memory, kTapesTimer);
  if (tapes != 0) {
    put(kTapeX, static_cast<std::uint32_t>(slide(tapes, views::int_at(bridge.memory, kTapeX), 482, 10, 511)));
    put(kTapesTimer, static_cast<std::uint32_t>(tapes) - timer_step());
  }
}

// 0x48CA00 Panel_ReplayInstructions
void Panel::replay_instructions() {
  if (get(kReplayState) != 2 || views::byte_at(bridge.memory, kReplayPaused) != 0) return;
  const std::uint32_t status = get(kFrontEndStatus);
  if (status == 15 || status == 20 || status == 21 || status == 22) return;

  std::int32_t shown_for = views::int_at(bridge.memory, kReplayTextTime);
  if (shown_for == -1) {
    shown_for = framepacing::pacing().fine_steps
                    ? kReplayFrames
                    : wrap_mul(views::int_at(bridge.memory, kFrameTimeScale), kReplayFrames) >> 8;
    put(kReplayTextTime, static_cast<std::uint32_t>(shown_for));
  }
  const std::uint32_t mode = get(kReplayStreamMode);
  if (mode == 0) {
    if (get(kReplayStreamFrame) - get(kReplayStreamStart) >= static_cast<std::uint32_t>(shown_for)) return;
  } else if (mode != 1) {
    return;
  }

  bridge.services.note("mess_set_rgb", {128, 128, 128, 0}, {});
  bridge.services.note("mess_set_scale", {kReplayScale}, {});
  bridge.services.note("mess_set_justify", {0}, {});
  const std::uint32_t height = get(kHudHeight);
  for (std::uint32_t line = 0; line < 2; ++line) {
    const std::uint32_t text = get(kReplayTexts[line]);
    bridge.services.note("mess_draw_panel_text", {256, height - 20 - 10 * line, text, 0},
                         guest_text(text, kReplayTextLimit));
  }
}

}  // namespace plankrun::runtime::hud
