// Display: the per-frame driver of what a level shows. It fills the ordering
// table and primitive buffer of the current display buffer; the drawing side
// later turns them into draws.

#include <array>

#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kMessSetRgb = 0x473580;
constexpr std::uint32_t kMessSetScale = 0x4734F0;
constexpr std::uint32_t kMessSetJustify = 0x4734B0;
constexpr std::uint32_t kMessDrawText = 0x4739E0;
constexpr std::uint32_t kUpdateSky = 0x42FC70;
constexpr std::uint32_t kCameraBlendValue = 0x40F1F0;
constexpr std::uint32_t kObjectAi = 0x480FF0;
constexpr std::uint32_t kFindLoadedRegion = 0x4B3230;
constexpr std::uint32_t kApplyTextureWib = 0x461CF0;
constexpr std::uint32_t kDrawMouseCursor = 0x4DBEA0;
constexpr std::uint32_t kPanelDisplay = 0x48D090;
constexpr std::uint32_t kBalanceUpDown = 0x48AC60;
constexpr std::uint32_t kBalanceLeftRight = 0x48ABF0;
constexpr std::uint32_t kFadeDraw = 0x4499B0;
// The in-level shell, in order: Pad_Restore, Front_Update, Pad_Remap, Front_Display, Mess_Display.
constexpr std::array<std::uint32_t, 5> kShell = {0x489CD0, 0x44EAC0, 0x489E70, 0x44CA60, 0x4737C0};
}  // namespace calls

constexpr std::uint32_t kNoticeText = 0x56A8CC;
constexpr std::uint32_t kSkyWordA = 0x563A60;
constexpr std::uint32_t kSkyWordB = 0x56114C;
constexpr std::uint32_t kCameraStep = 0x56A900;
constexpr std::uint32_t kToggleButton = 0x56B0E8;  // byte
constexpr std::uint32_t kToggleLatch = 0x534084;
constexpr std::uint32_t kSecondPadByte = 0x56B255;
constexpr std::uint32_t kTextureRegionNames[] = {0x524E74, 0x524E40};
constexpr std::uint32_t kNoRegion = 0xFFFFFFFF;
constexpr std::uint32_t kScreenWidth = 0x527D50;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kFraming = 0x524A40;  // three words
constexpr std::uint32_t kLocalPlayer = 0x6A3D14;
constexpr std::uint32_t kHudOff = 0x56A868;
constexpr std::uint32_t kGrindMeterWord = 0x533F9C;
constexpr std::uint32_t kDimOverlay = 0x56A924;
constexpr std::uint32_t kPrimitiveNext = 0x560FD0;
constexpr std::uint32_t kPrimitiveUse = 0x56A908;
constexpr std::uint32_t kPrimitiveBase = 176;
constexpr std::uint32_t kStatusNoOverlay = 42;

// Skater record fields.
constexpr std::uint32_t kBalanceShown = 0x2DD4;
constexpr std::uint32_t kBalanceShownToo = 0x3210;
constexpr std::uint32_t kBalanceValue = 0x2F14;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kGrindBalance = 0x2EF0;
constexpr std::uint32_t kSideBits = 0x170;
constexpr std::uint32_t kGrinding = 4;

constexpr std::array<std::int32_t, 8> kNameX = {256, 256, 384, 128, 256, 256, 128, 384};
constexpr std::uint32_t kMeterColours[] = {0xFF, 0xFF00};

std::uint32_t word_of(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The camera objects step unless the replay is paused without a camera step;
// a camera step skips the toggle and the second pad's byte. The toggle latch
// must see the button released before the next flip.
void camera_step_and_toggle(CoreKit& core, GuestWords& g) {
  if (g.u32(globals::kReplayPause) == 0 || g.u32(kCameraStep) != 0) {
    core.bridge.engine(calls::kObjectAi, {globals::kCameraObjectList});
    core.take_scripted_word(kCameraStep, calls::kObjectAi);
    if (g.u32(kCameraStep) != 0) return;
  }
  if (g.u8(kToggleButton) != 0) {
    if (g.u32(kToggleLatch) != 0) {
      g.set_u32(kToggleLatch, 0);
      const std::uint32_t mode = g.u32(globals::kGameMode);
      const bool split = g.u32(globals::kPlayerCount) == 2 && mode != 7 && mode != 10;
      if (!split) g.set_u32(globals::kAlternateCamera, g.u32(globals::kAlternateCamera) ^ 1);
    }
  } else {
    g.set_u32(kToggleLatch, 1);
  }
  if (g.u8(kSecondPadByte) != 0) g.set_u8(kSecondPadByte, 0);
}

// The views of the layout word: the camera framing (kept while the replay is
// paused), the bars between the views, and a render stage for each view.
void render_views(CoreKit& core, GuestWords& g) {
  const std::int32_t w = g.i32(kScreenWidth);
  const std::int32_t h = g.i32(kScreenHeight);
  const bool paused = g.u32(globals::kReplayPause) != 0;
  const std::int32_t hw = w / 2;
  const std::int32_t hh = h / 2;
  const auto framing = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    if (paused) return;
    g.set_u32(kFraming, word_of(a));
    g.set_u32(kFraming + 4, word_of(b));
    g.set_u32(kFraming + 8, word_of(c));
  };
  const auto rect = [&core](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    core.add_rect(word_of(x), word_of(y), word_of(width), word_of(height));
  };
  const auto record = [](std::uint32_t k) { return globals::kViewRecords + globals::kViewRecordSize * k; };
  const auto two_views = [&](std::uint32_t first) {
    core.render_stage(record(first), 0);
    core.render_stage(record(first + 1), 1);
  };
  switch (g.u32(globals::kViewLayout)) {
    case 0:
      if (g.u32(globals::kAlternateCamera) != 0) {
        framing(386, 30, -160);
      } else {
        framing(290, 150, -108);
      }
      core.render_stage(record(0), g.u32(kLocalPlayer));
      break;
    case 1:
      framing(286, 118, -140);
      rect(hw - 2, 0, 4, h);
      two_views(1);
      break;
    case 2:
      framing(450, 60, -120);
      rect(0, hh - 2, w, 4);
      two_views(3);
      break;
    case 3:
      framing(642, 32, -172);
      rect(hw, 0, hw, hh);
      rect(0, hh, hw, hh);
      two_views(5);
      break;
    case 4:
      framing(610, 0, -200);
      rect(hw + 48, 0, hw - 48, hh - 32);
      rect(0, hh + 32, hw - 48, hh - 32);
      two_views(7);
      break;
    default:
      break;  // no view
  }
}

// The balance meter of each skater that shows one: one centred meter for a
// single player, two smaller ones for two.
void balance_meters(CoreKit& core, GuestWords& g) {
  const std::uint32_t s1 = g.u32(globals::kFirstPlayer);
  const std::uint32_t s2 = g.u32(globals::kSecondPlayer);
  const auto shows_meter = [&](std::uint32_t s) {
    return g.u32(s + kBalanceShown) != 0 && g.u32(s + kBalanceShownToo) != 0;
  };
  const auto meter = [&](std::uint32_t s, std::uint32_t half_height, std::uint32_t x) {
    core.bridge.engine(calls::kBalanceUpDown,
                       {g.u32(s + kBalanceValue), 4000, half_height, x, 120, kMeterColours[0], kMeterColours[1]});
  };
  if (s2 != 0) {
    if (shows_meter(s1)) meter(s1, 25, 80);
    if (shows_meter(s2)) meter(s2, 25, 336);
  } else if (shows_meter(s1)) {
    meter(s1, 30, 200);
  }
}

// The optional grind meter of each grinding skater, placed by the layout and
// the skater's side.
void grind_meters(CoreKit& core, GuestWords& g) {
  const HostOptions& options = host_options();
  if (!options.grind_meter || options.hide_hud || g.u32(kGrindMeterWord) == 0 || g.u32(globals::kGamePause) != 0) {
    return;
  }
  const std::uint32_t layout = g.u32(globals::kViewLayout);
  const std::int32_t half = g.i32(kScreenHeight) / 2;
  const std::array<std::int32_t, 8> y = {205, 205, 205, 205, 205, 205 - half, 215, 218 - half};
  for (std::uint32_t s : {g.u32(globals::kFirstPlayer), g.u32(globals::kSecondPlayer)}) {
    if (s == 0 || g.u32(s + kPhysicsState) != kGrinding) continue;
    const std::uint32_t i = 2 * layout + (g.u32(s + kSideBits) & 1);
    if (i > 7) continue;
    core.bridge.engine(calls::kBalanceLeftRight, {g.u32(s + kGrindBalance), 4000, 48, word_of(kNameX[i]),
                                                  word_of(y[i] - 20), kMeterColours[0], kMeterColours[1]});
  }
}

}  // namespace

void CoreKit::display() {
  GuestWords g(bridge.memory);
  if (g.u32(kNoticeText) != 0) {
    bridge.engine(calls::kMessSetRgb, {255, 0, 0, 0});
    bridge.engine(calls::kMessSetScale, {256});
    bridge.engine(calls::kMessSetJustify, {0});
    bridge.engine(calls::kMessDrawText, {256, 60, g.u32(kNoticeText), 0});
  }
  if (g.u32(globals::kSkyEveryFrame) != 0) {
    g.set_u32(kSkyWordA, 0x80000000);
    g.set_u32(kSkyWordB, 0);
    bridge.engine(calls::kUpdateSky);
  }
  const std::uint32_t blend = bridge.engine_value(calls::kCameraBlendValue, {g.u32(globals::kCameraObjectList)});
  g.set_u16(globals::kBlendValue, static_cast<std::uint16_t>(blend));
  camera_step_and_toggle(*this, g);

  // Only the callee (or a scripted value) sets the layout word again before the views.
  g.set_u32(globals::kViewLayout, 0);
  for (std::uint32_t name : kTextureRegionNames) {
    if (const std::uint32_t region = bridge.engine_value(calls::kFindLoadedRegion, {name}); region != kNoRegion) {
      bridge.engine(calls::kApplyTextureWib, {region});
    }
  }
  bridge.engine(calls::kDrawMouseCursor);
  take_scripted_word(globals::kViewLayout, calls::kDrawMouseCursor);
  render_views(*this, g);

  if (g.u32(kHudOff) == 0) bridge.engine(calls::kPanelDisplay);
  for (std::uint32_t address : calls::kShell) bridge.engine(address);
  balance_meters(*this, g);
  grind_meters(*this, g);

  if (g.u32(globals::kGamePause) != 0 && g.u32(globals::kFrontEndStatus) != kStatusNoOverlay) {
    draw_dim_overlay();
  } else {
    g.set_u32(kDimOverlay, 0);
  }
  bridge.engine(calls::kFadeDraw);
  const std::uint32_t next = g.u32(kPrimitiveNext) & 0x7FFFFFFF;
  g.set_u32(kPrimitiveUse, next - (g.u32(g.u32(globals::kDisplayBuffer) + kPrimitiveBase) & 0x7FFFFFFF));
}

}  // namespace plankrun::runtime::core
