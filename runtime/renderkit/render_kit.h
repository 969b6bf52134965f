#pragma once
// RenderKit: renders the game's world and screens: display buffers with
// ordering tables and primitive buffers, scene and object passes, model
// transformation into the polygon arena, poses, palettes, images and sprites.
// Its methods, one per replaced retail routine, work on guest memory through
// the bridge and reach other retail code by retail address.

#include <cstdint>
#include <vector>

#include "runtime/core/core_kit.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::renderkit {

class RenderKit {
 public:
  RenderKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), geometry(memory, services) {}

  // --- Texture wibble (texture_wibble.cpp) ---
  // The wibble displacement (1/256 texel) of the vertex entry's byte at
  // `selector` (2: U, 3: V).
  std::uint32_t wibble(std::uint32_t entry, std::uint32_t selector);
  std::uint32_t u_wibble(std::uint32_t entry) { return wibble(entry, 2); }
  std::uint32_t v_wibble(std::uint32_t entry) { return wibble(entry, 3); }
  void apply_texture_wib(std::uint32_t region);
  void prepare_texture_wib(std::uint32_t list);

  // --- Colour pulses (colour_pulses.cpp) ---
  void update_colour_pulse(std::uint32_t region);

  pcplatform::PcKit bridge;
  core::CoreKit core;    // computes in place
  m3d::M3dKit geometry;  // its precision follows every native's caller
  std::vector<std::uint32_t> first_words;   // scratch of the render passes
  std::vector<std::uint32_t> second_words;  // scratch of the render passes
};

}  // namespace plankrun::runtime::renderkit
