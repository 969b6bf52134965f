// Viewports and HUD placement on a screen wider than the 4:3 picture: the
// viewport packets and D3D_SetViewportRect scaled from the console's 512 x
// 240 space, the narrowing of viewports into the centred picture, and the
// moves of flat (HUD) draws, centred or placed by their HUD group.

#include <algorithm>

#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;

constexpr std::int32_t kConsoleLines = 240;
constexpr std::int32_t kDisplayBufferLines = 256;

void record_viewport(const PnHalRect& rect) {
  const std::int32_t fields[4] = {rect.x, rect.y, rect.width, rect.height};
  record(kRecordViewport, fields, sizeof fields);
}

}  // namespace

// The 0xE3 viewport packet: i16 x, y, w, h at +8 in 512 x 240 space.
void DrawKit::viewport(std::uint32_t packet) {
  auto& memory = bridge.memory;
  const auto screen_width = get<std::int32_t>(memory, kScreenWidth);
  const auto screen_height = get<std::int32_t>(memory, kScreenHeight);
  const std::int32_t x = get<std::int16_t>(memory, packet + 8);
  // The console's two display buffers, 256 lines apart, map onto one.
  const std::int32_t y = get<std::int16_t>(memory, packet + 10) % kDisplayBufferLines;
  put<std::int16_t>(memory, packet + 10, static_cast<std::int16_t>(y));
  const std::int32_t w = get<std::int16_t>(memory, packet + 12);
  const std::int32_t h = get<std::int16_t>(memory, packet + 14);

  PnHalRect rect;
  rect.x = std::clamp((x * screen_width) >> 9, 0, screen_width);
  rect.width = std::clamp((w * screen_width) >> 9, 0, screen_width);
  rect.y = static_cast<std::int32_t>(
      std::min(static_cast<std::uint32_t>(y * screen_height) / kConsoleLines, static_cast<std::uint32_t>(screen_height)));
  rect.height = std::clamp((h * screen_height) / kConsoleLines, 0, screen_height);
  if (rect.x + rect.width > screen_width || rect.y + rect.height > screen_height) return;

  record_viewport(rect);
  const PnHalVideo* video = output().video;
  if (video == nullptr) return;
  fit_viewport(rect);
  video->set_viewport(&rect);
}

// 0x4D36C0 D3D_SetViewportRect
void DrawKit::set_viewport_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  software_renderer_check();
  PnHalRect rect{x, y, width, height};
  record_viewport(rect);
  const PnHalVideo* video = output().video;
  if (video == nullptr) return;
  fit_viewport(rect);
  video->set_viewport(&rect);
}

// Narrows a viewport that is not full width into the centred picture.
void DrawKit::fit_viewport(PnHalRect& rect) const {
  const Presentation& shown = presentation();
  const std::int32_t screen = shown.screen_width;
  const std::int32_t picture = shown.picture_width;
  if (picture <= 0 || screen <= picture) return;
  if (rect.x <= 1 && rect.x + rect.width >= screen - 2) return;
  const float ratio = static_cast<float>(picture) / static_cast<float>(screen);
  const auto width = static_cast<std::int32_t>(ratio * static_cast<float>(rect.width) + 0.5F);
  rect.x = static_cast<std::int32_t>(ratio * (static_cast<float>(rect.x) + static_cast<float>(rect.width) * 0.5F) +
                                     static_cast<float>(screen - picture) * 0.5F - static_cast<float>(width) * 0.5F +
                                     0.5F);
  rect.width = width;
}

// Moves the staged vertices of a flat draw into the picture.
void DrawKit::fit_flat(std::uint32_t count) {
  flat_draw = 1;
  const Presentation& shown = presentation();
  const std::int32_t screen = shown.screen_width;
  const std::int32_t picture = shown.picture_width;
  std::vector<HostOptions::HudGroup>& groups = host_options().hud_groups;

  enum class Mode { kNone, kCentre, kGroup } mode = Mode::kNone;
  if (hud_group == kNoHudGroup) {
    if (picture > 0 && screen > picture) mode = Mode::kCentre;
  } else if (picture > 0) {
    const bool inside = hud_group >= 0 && static_cast<std::size_t>(hud_group) < groups.size();
    if (inside && screen >= picture) {
      mode = Mode::kGroup;
    } else if (!inside && screen > picture) {
      mode = Mode::kCentre;
    }
  }
  if (mode == Mode::kNone || count == 0) return;

  const auto s = static_cast<float>(screen);
  const auto p = static_cast<float>(picture);
  float low = staging[0].x;
  float high = staging[0].x;
  for (std::uint32_t i = 1; i < count; ++i) {
    low = std::min(low, staging[i].x);
    high = std::max(high, staging[i].x);
  }
  if (low <= 1.0F && high >= s - 2.0F) return;  // full-width flats (fades, backgrounds) stay

  const float ratio = p / s;
  if (mode == Mode::kCentre) {
    for (std::uint32_t i = 0; i < count; ++i) staging[i].x = staging[i].x * ratio + (s - p) * 0.5F;
    return;
  }
  HostOptions::HudGroup& group = groups[static_cast<std::size_t>(hud_group)];
  if (!group.placed) place_hud_group(group, s, p, static_cast<float>(get<std::int32_t>(bridge.memory, kScreenHeight)));
  const float scale = host_options().hud_scale;
  for (std::uint32_t i = 0; i < count; ++i) {
    staging[i].x = (staging[i].x - group.from_x) * ratio * scale + group.to_x;
    staging[i].y = (staging[i].y - group.from_y) * scale + group.to_y;
  }
}

// The group's anchor point in the centred picture, or at the screen edges
// (with the margin) when edge anchoring is on.
void DrawKit::place_hud_group(HostOptions::HudGroup& group, float screen, float picture, float height) {
  group.from_x = screen * group.anchor_x;
  group.to_x = (picture / screen) * (screen * group.anchor_x - 0.5F * screen) + 0.5F * screen;
  group.from_y = height * group.anchor_y;
  group.to_y = group.from_y;
  const HostOptions& options = host_options();
  if (options.hud_anchor) {
    constexpr float kThird = 1.0F / 3.0F;
    constexpr float kTwoThirds = 2.0F / 3.0F;
    const float margin = options.hud_margin;
    if (group.anchor_x < kThird) {
      group.from_x = 0;
      group.to_x = screen * margin;
    } else if (group.anchor_x > kTwoThirds) {
      group.from_x = screen;
      group.to_x = screen - screen * margin;
    }
    if (group.anchor_y < kThird) {
      group.from_y = 0;
      group.to_y = height * margin;
    } else if (group.anchor_y > kTwoThirds) {
      group.from_y = height;
      group.to_y = height - height * margin;
    }
  }
  group.placed = true;
}

}  // namespace plankrun::runtime::drawkit
