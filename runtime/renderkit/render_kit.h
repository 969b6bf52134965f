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

  pcplatform::PcKit bridge;
  core::CoreKit core;    // computes in place
  m3d::M3dKit geometry;  // its precision follows every native's caller
  std::vector<std::uint32_t> first_words;   // scratch of the render passes
  std::vector<std::uint32_t> second_words;  // scratch of the render passes
};

}  // namespace plankrun::runtime::renderkit
