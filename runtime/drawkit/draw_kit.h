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

  std::uint8_t atmosphere_active = 0;  // this scene's atmosphere was evaluated
  std::int32_t layer_code = kNoLayer;  // atmosphere layer of the current draw

  AtmosphereState atmosphere;
};

}  // namespace plankrun::runtime::drawkit
