// The whole in-game HUD of a displayed frame: the replay instructions, then
// for every skater its level message, the letters and tapes and its elements
// in the arrangement of its HUD viewport kind, each element recorded as a HUD
// group while HUD placement groups them, the whole HUD as one muted range
// while it is hidden.

#include "runtime/bridge/scalar_views.h"
#include "runtime/hud/hud_scopes.h"
#include "runtime/hud/hud_words.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;
using namespace words;

namespace {

// Draws one displayed frame by walking the linked list of skaters: display turns each skater's
// player index and the screen layout into a viewport kind, and arrange places that skater's
// elements at the coordinates of that kind. The state the scopes share is the guest's
// next-primitive pointer, read once before a draw and once after it, so a draw belongs between a
// scope's construction and its end. The mute opened near the start spans them all and has to be
// closed on the paused exit as well as the normal one.
constexpr std::uint32_t kTagMode = 9;
constexpr std::uint32_t kPausedTimers = 30;

}  // namespace

// 0x48D090 Panel_Display
void Panel::display() {
  if (get(kHudEnable) == 0) return;
  // Opened before the first draw so that its range starts ahead of the HUD's packets. A return
  // that skipped end() would leave a hidden HUD's packets unmuted.
  PacketMute mute(bridge.memory);
  std::uint32_t skater = get(kSkaterListHead);
  const bool grouping = hud_grouping_on(get(kScreenLayout));
  // Here the coordinates serve only as the group's anchor, (256, 232) becoming 0.5 and about
  // 0.967. The draw receives none, so a position it takes must be repeated in its own call.
  const auto element = [&](std::int32_t x, std::int32_t y, auto&& draw) {
    ElementScope scope(bridge.memory, grouping, x, y);
    draw();
    scope.end();
  };

  element(256, 232, [&] { replay_instructions(); });
  bridge.services.note("versus_update", {}, {});
  while (skater != 0) {
    vcall("effect_update", skater + kSkaterPanel + kTrickFallEffect);
    vcall("effect_update", skater + kSkaterPanel + kTrickZoomEffect);
    element(256, 80, [&] { display_level_message(skater, 256, 80); });
    element(496, 130, [&] { display_tapes(); });
    // The test sits inside the loop, so a paused frame still updates the first skater's effects
    // and draws its level message and tapes before stopping.
    if (get(kGamePause) != 0) {
      // A paused frame draws no HUD element and no later skater.
      if (get(kFrontEndStatus) == 1) {
        put(kLettersTimer, kPausedTimers);
        put(kTapesTimer, kPausedTimers);
      }
      mute.end();
      return;
    }
    const std::uint32_t index = views::half_at(bridge.memory, skater + kSkaterPanel + kPlayerIndex);
    if (index > 1) bridge.services.assert_failed(kAssertPlayerIndex);
    // With an index of 0 or 1, even kinds belong to index 0 and odd kinds to index 1: index 1 in
    // layout 2 gives 1 + 4 = 5. Layout 4 already gives 8, which asserts and skips the skater's
    // elements.
    const std::uint32_t kind = index + 2 * get(kScreenLayout);
    if (kind > 7) {
      bridge.services.assert_failed(kAssertDisplayKind);
    } else {
      arrange(kind, skater, grouping);
    }
    skater = get(skater + kSkaterNext);
  }
  mute.end();
}

// Kinds 0, 1, 4 and 5 come from layouts 0 and 2, the ones hud_grouping_on accepts, so they draw
// through scopes. Kinds 2, 3, 6 and 7 belong to layouts 1 and 3, where grouping is off, and draw
// directly.
void Panel::arrange(std::uint32_t kind, std::uint32_t skater, bool grouping) {
  const std::uint32_t mode = get(kGameMode);
  const std::int32_t height = views::int_at(bridge.memory, kHudHeight);
  const std::int32_t half = height / 2;
  const std::uint32_t panel = skater + kSkaterPanel;
  // Keeps the two's complement pattern, so a y made negative by subtracting half wraps for the
  // draw while the scope still gets the signed value.
  const auto u = [](std::int32_t value) { return static_cast<std::uint32_t>(value); };
  // An element: the draw inside a scope anchored at its draw position.
  const auto element = [&](std::int32_t x, std::int32_t y, auto&& draw) {
    ElementScope scope(bridge.memory, grouping, x, y);
    draw(u(x), u(y));
    scope.end();
  };
  const auto score = [&](std::uint32_t x, std::uint32_t y) { display_score(skater, x, y); };
  const auto holding = [&](std::uint32_t x, std::uint32_t y) { display_holding(skater, x, y); };
  const auto points = [&](std::uint32_t x, std::uint32_t y) { display_trick_points(skater, x, y); };
  const auto names = [&](std::uint32_t x, std::uint32_t y) { display_trick_names(panel, skater, x, y); };
  const auto stance = [&](std::uint32_t x, std::uint32_t y) { draw_switch_icon(skater, x, y); };
  const auto balance = [&](std::uint32_t x, std::uint32_t y) { draw_balance_icon(skater, x, y); };
  const bool tag_run_over = mode == kTagMode && get(kLevelEvent) == 2;

  switch (kind) {
    case 0:
    case 1:
      // The remote player gets only a score on the right, plus its holding display in mode 9. The
      // local holding then moves from 256 to 220, leaving room for the remote one at 312.
      if (net_remote_player(skater)) {
        if (mode == kTagMode) element(312, 48, holding);
        element(358, 45, score);
        return;
      }
      bridge.services.note("trick_tips_display", {}, {});
      element(430, 5, stance);
      element(200, 80, balance);
      element(256, 224, points);
      element(256, 205, names);
      element(mode == kTagMode ? 220 : 256, 48, holding);
      element(25, 45, score);
      return;
    case 2:
      balance(336, 80);
      points(384, 224);
      names(384, 205);
      stance(443, 66);
      score(358, 45);
      // Until the tag run is over, only kind 3 draws a holding display, centred at 256. Afterwards
      // each side draws its own, at 306 here and 201 there.
      if (tag_run_over) holding(306, 48);
      return;
    case 3:
      points(128, 224);
      balance(80, 80);
      names(128, 205);
      stance(20, 66);
      score(25, 45);
      holding(tag_run_over ? 201 : 256, 48);
      return;
    case 4:
      element(256, 205, names);
      // The height is read from guest memory again after the names were drawn, so this y follows
      // the current word and not the copy taken at the top.
      element(443, views::int_at(bridge.memory, kHudHeight) - 35, stance);
      element(200, half + 40, balance);
      element(256, 224, points);
      element(25, half + 25, score);
      element(452, half + 25, holding);
      return;
    case 5:
      // Subtracting half shifts full-height positions up: a height of 240 makes half 120 and puts
      // the names at 85.
      element(256, 205 - half, names);
      element(443, 215 - half, stance);
      element(256, 224 - half, points);
      element(200, 40, balance);
      element(25, 35, score);
      element(452, 35, holding);
      return;
    case 6:
      points(128, 234);
      balance(336, u(half + 40));
      names(128, 215);
      stance(55, u(half + 30));
      score(112, u(half + 30));
      holding(55, u(half + 25));
      // Fills the quarter right of x 256 and above half, which this kind's own elements only enter
      // with the balance and points positions outside it.
      draw_flat_poly(256, 0, 256, u(half), 30, 30, 30, 1);
      return;
    default:
      // Reached only with kind 7, since display rejects anything larger.
      points(384, u(239 - half));
      balance(80, 40);
      names(384, u(218 - half));
      stance(457, 35);
      score(276, 35);
      holding(457, 30);
      draw_flat_poly(0, u(half), 257, 2, 30, 30, 30, 1);
      draw_flat_poly(0, u(half), 257, u(half), 20, 20, 20, 1);
      draw_flat_poly(256, u(half - 1), 512, 2, 30, 30, 30, 1);
      return;
  }
}

}  // namespace plankrun::runtime::hud
