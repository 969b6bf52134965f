#pragma once
// DrawKit: the renderer back end: walks the ordering tables and primitive
// packets each frame and turns them into draws, viewports, fog and blend states
// on the video interface. Its methods, one per replaced retail routine, work
// on guest memory through the bridge and reach other retail code by retail
// address. Its own state is host-only and starts from the defaults below; the
// constructor touches no guest memory.

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/drawkit/atmosphere_state.h"
#include "runtime/options/host_options.h"
#include "runtime/pcplatform/pc_kit.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::drawkit {

// The most vertices one packet is built from.
inline constexpr std::size_t kStagingVertices = 64;

// No HUD group holds the current packet.
inline constexpr std::int32_t kNoHudGroup = -1;
// The current draw has no atmosphere layer.
inline constexpr std::int32_t kNoLayer = -1;

class DrawKit {
 public:
  DrawKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // The frame road.
  void clear_ordering_table(std::uint32_t table, std::uint32_t count);  // 0x4D3B00 Db_ClearOrderingTable
  void start_scene(std::uint32_t fog_colour, std::uint32_t clear_colour);  // 0x4D3B40 D3DPoly_StartScene
  void draw_polygon_list(std::uint32_t table);                           // 0x4D3160 D3D_DrawPolygonList
  void present_frame();                                                  // 0x4D0C30 D3D_PresentFrame
  void clear_buffers();                                                  // 0x4D0EC0 D3D_ClearBuffers
  // 0x4D36C0 D3D_SetViewportRect
  void set_viewport_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // The fourteen primitive entries: one packet drawn outside the walk.
  template <std::uint32_t Code>
  void draw_entry(std::uint32_t packet) {
    draw_handler(Code, packet);
  }

  // Throws when the retail software renderer is selected: only the hardware
  // draw path exists here.
  void software_renderer_check() const;
  // The video texture id of a texture handle's surface; 0 when anything is missing.
  std::uint32_t hal_texture(std::uint32_t handle);
  // The texture record may take the console colour path.
  bool psx_texture(std::uint32_t record) const;

  // The walk and the packets.
  void walk(std::uint32_t first_packet);
  void draw_handler(std::uint32_t code, std::uint32_t packet);
  void psx_polygon(int kind, std::uint32_t packet, std::uint32_t raw, std::uint32_t alpha, std::uint32_t blend,
                   std::uint32_t depth_mode);
  void psx_tile(std::uint32_t packet, std::int32_t size, std::uint32_t alpha, std::uint32_t blend,
                std::uint32_t depth_mode);
  void general_polygon(std::uint32_t packet);
  // Hands the staged vertices to the video table.
  void emit(PnHalDrawState state, std::uint32_t prim, std::uint32_t count);

  // Colours.
  std::uint32_t level(std::uint32_t colour) const;  // through the gamma tables, alpha dropped
  std::uint32_t packet_colour(std::uint32_t packet, std::uint32_t offset, std::uint32_t alpha) const;
  std::int32_t fog_level(float rhw) const;  // 0..255, -1 for no fog
  std::uint32_t fogged(std::uint32_t colour, std::uint32_t alpha, std::int32_t level) const;

  // The atmosphere: evaluated once a scene start for the level and camera
  // (it may replace the clear colour), the three mesh passes the kit draws
  // itself at fixed points of the frame, and the weather sound mix.
  void atmosphere_scene(std::uint32_t fog_colour, std::uint32_t& clear_colour);
  void sky_pass();
  void backdrop_pass();
  void precipitation_pass();
  void ambience_scene(std::int32_t level, std::uint32_t camera);

  // Viewports and HUD placement.
  void viewport(std::uint32_t packet);
  void fit_viewport(PnHalRect& rect) const;
  void fit_flat(std::uint32_t count);
  static void place_hud_group(HostOptions::HudGroup& group, float screen, float picture, float height);

  pcplatform::PcKit bridge;

  // Every packet is built here.
  std::array<PnHalVertex, kStagingVertices> staging{};
  float x_shift = 0;                    // horizontal shift of the current draw (view polygons)
  std::int32_t hud_group = kNoHudGroup;  // index into the HUD groups of the current packet

  // Per-draw flags, read and cleared when the draw is emitted.
  std::uint8_t skip_translation = 0;  // the texture is already a video texture id
  std::uint8_t flat_draw = 0;
  std::uint8_t drawn_3d = 0;          // a non-flat draw happened since the last scene start
  std::uint8_t psx_colour = 0;        // the current draw takes the console colour path

  // Per-vertex colours of the current general polygon.
  std::array<std::uint32_t, kStagingVertices> fogged_colours{};
  std::array<std::uint32_t, kStagingVertices> lit_colours{};
  std::array<std::uint32_t, kStagingVertices> raw_colours{};
  std::array<std::uint8_t, kStagingVertices> fog_levels{};

  std::uint32_t missing_reported = 0;  // general polygons without a texture reported so far

  std::uint8_t atmosphere_active = 0;  // this scene's atmosphere was evaluated
  std::int32_t layer_code = kNoLayer;  // atmosphere layer of the current draw

  AtmosphereState atmosphere;

 private:
  // A console primitive by its code byte, as the walk meets it.
  void console_packet(std::uint32_t code, std::uint32_t packet);
  void draw_mode(std::uint32_t packet);
  // Copies the staged vertices into the retail vertex buffer.
  void stage(bool textured, std::uint32_t count, bool closed);
  void handler_tail(std::uint32_t descriptor);
  void bind_texture(std::uint32_t descriptor);
  void general_texture_tail(std::uint32_t flags, std::uint32_t handle);
  void texture_stage(std::uint32_t target);
  void current_texture(std::uint32_t handle);
  void colour_blend_mode(std::uint32_t mode);
  void depth_mode(std::uint32_t mode);
  void unsupported(std::uint32_t code, std::uint32_t detail);
  // Polygons and tiles wider or taller than the screen allows are dropped.
  bool oversized(std::uint32_t count) const;
};

}  // namespace plankrun::runtime::drawkit
