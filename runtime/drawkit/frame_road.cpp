// The frame road: the ordering-table clear, the scene start with its state
// reset, fog start and clears, the polygon list, the present with the
// per-frame lists emptied and the frame counted, and the full-screen clear.

#include <cmath>
#include <stdexcept>

#include "runtime/bridge/guest_access.h"
#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"
#include "runtime/drawkit/render_presentation.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kInvalidState = 0xFFFFFFFF;
constexpr float kFixedFogScaleValue = 1000.0F;

}  // namespace

// 0x4D3B00 Db_ClearOrderingTable: every entry links to the one before it,
// entry 0 ends the chain.
void DrawKit::clear_ordering_table(std::uint32_t table, std::uint32_t count) {
  const auto entries = static_cast<std::int32_t>(count);
  // The mode taken once for the whole table: zeroed (checked as a whole),
  // then each entry linked to the one before it.
  guest::with_access(bridge.memory, [table, entries](auto guest) {
    if (entries > 0) {
      guest.fill(table, std::uint64_t(entries) * 8, 0);
      for (std::int32_t i = 0; i < entries; ++i) guest.write(table + 8 * i, std::uint32_t{table + 8 * i - 8});
    }
    guest.write(table, std::uint32_t{0});
  });
}

// 0x4D3B40 D3DPoly_StartScene
void DrawKit::start_scene(std::uint32_t fog_colour, std::uint32_t clear_colour) {
  auto& memory = bridge.memory;
  if (byte(memory, kSceneStarted) != 0) return;  // a scene is already open
  set_byte(memory, kSceneStarted, 1);
  set_word(memory, kSceneCounter, word(memory, kSceneCounter) + 1);
  set_byte(memory, kListDrawn, 0);

  bridge.engine_value(kSetupFog, {fog_colour});
  const auto numerator = get<std::int32_t>(memory, kFogNumerator);
  const auto divisor = get<std::uint16_t>(memory, word(memory, kViewportRecord) + kViewportDivisor);
  const auto fog_start = static_cast<float>(double(numerator) / double(divisor));  // 0 gives IEEE's answer
  std::uint32_t clear = level(clear_colour) | (clear_colour & 0xFF000000);

  software_renderer_check();
  put<float>(memory, kFogStart, fog_start);
  put<float>(memory, kFogScale,
             word(memory, kFixedFogScale) == 1 ? kFixedFogScaleValue : get<float>(memory, kFogScaleSource));

  set_word(memory, kCurrentTexture, 0);
  for (std::uint32_t state : {kTextureStage, kBlendMode, kDepthMode, kResetOnly, kTextured, kStageWord, kStageTextured}) {
    set_word(memory, state, kInvalidState);
  }

  atmosphere_scene(fog_colour, clear);

  // Menus (only flat draws since the last scene) on a screen wider than the
  // picture clear black outside the picture.
  const Presentation& shown = presentation();
  const bool letterboxed =
      shown.picture_width > 0 && shown.picture_width < shown.screen_width && drawn_3d == 0;
  flat_draw = 0;
  drawn_3d = 0;

  if (const PnHalVideo* video = output().video) {
    video->begin_frame();
    if (letterboxed) {
      video->clear(PN_CLEAR_COLOR | PN_CLEAR_DEPTH, kOpaqueBlack, 0.0F, nullptr);
      const PnHalRect picture{(shown.screen_width - shown.picture_width) / 2, 0, shown.picture_width,
                              get<std::int32_t>(memory, kScreenHeight)};
      video->clear(PN_CLEAR_COLOR, clear, 0.0F, &picture);
    } else {
      video->clear(PN_CLEAR_COLOR | PN_CLEAR_DEPTH, clear, 0.0F, nullptr);
    }
    if (atmosphere.backdrop_pending != 0) backdrop_pass();
  }

  reset_stream();
  set_byte(memory, kTextureStageFlag, 1);
  for (std::uint32_t state : {kBlendMode, kResetOnly, kTextureStage, kStageTextured, kStageWord, kTextured}) {
    set_word(memory, state, 0);
  }
}

// 0x4D3160 D3D_DrawPolygonList: only inside an open scene.
void DrawKit::draw_polygon_list(std::uint32_t table) {
  auto& memory = bridge.memory;
  if (byte(memory, kSceneStarted) == 0) return;
  software_renderer_check();
  set_byte(memory, kListDrawn, 1);
  walk(table);
}

// 0x4D0C30 D3D_PresentFrame
void DrawKit::present_frame() {
  bridge.engine_value(kEndScene);
  software_renderer_check();
  if (atmosphere.precipitation_pending != 0) precipitation_pass();  // also in a frame without flat draws
  const Output& out = output();
  if (out.video != nullptr) out.video->present();

  HostOptions& options = host_options();
  options.muted_ranges.clear();
  options.hud_groups.clear();
  hud_group = kNoHudGroup;
  forget_view_polygons();

  const std::uint32_t frame = counters()[kFrames]++;
  if (out.on_present != nullptr) out.on_present(frame, out.context);
}

// 0x4D0EC0 D3D_ClearBuffers
void DrawKit::clear_buffers() {
  software_renderer_check();
  if (const PnHalVideo* video = output().video) video->clear(PN_CLEAR_COLOR, kOpaqueBlack, 0.0F, nullptr);
}

void DrawKit::software_renderer_check() const {
  if (word(bridge.memory, kSoftwareRenderer) != 0) {
    throw std::runtime_error(
        "D3DSoftwareRenderer is set: only the hardware renderer's draw path exists in the standalone (draw_kit)");
  }
}

std::uint32_t DrawKit::hal_texture(std::uint32_t handle) {
  const Output& out = output();
  if (out.video == nullptr || handle == 0 || bridge.services.host == nullptr) return 0;
  if (out.texture_for != nullptr) return out.texture_for(handle);
  static const std::string kService = "ddraw_hal_texture_for";
  bridge.services.note(kService, {handle}, {});
  return bridge.services.value(kService, 0);
}

bool DrawKit::psx_texture(std::uint32_t record) const {
  return record != 0 && presentation().psx_colour != 0 && (byte(bridge.memory, record + 16) & 0x0C) == 0;
}

}  // namespace plankrun::runtime::drawkit
