#pragma once
// CreateObjKit: the custom skater's model, assembled from parts with stitched
// and welded seams, and its texture spooler. Its methods, one per replaced
// retail routine, work on guest memory through the bridge and reach other
// retail code by retail address.

#include <cstdint>
#include <vector>

#include "runtime/core/core_kit.h"
#include "runtime/create/create_parts.h"
#include "runtime/create/create_spool.h"
#include "runtime/create/create_stitch.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::createobj {

class CreateObjKit {
 public:
  CreateObjKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), second_bridge(memory, services), core(memory, services, true),
        geometry(memory, services), parts(memory, services), spool(memory, services), stitch(memory, services) {}

  pcplatform::PcKit bridge;
  pcplatform::PcKit second_bridge;
  core::CoreKit core;    // computes in place
  m3d::M3dKit geometry;  // its maths serves the welds
  std::vector<std::uint32_t> first_words;
  std::vector<std::uint32_t> second_words;
  create::CreateParts parts;    // its own, not the aggregate's
  create::CreateSpool spool;    // its own, not the aggregate's
  create::CreateStitch stitch;  // its own, not the aggregate's
  std::vector<std::uint32_t> last_words;

  // --- The career loading checklist.
  // 0x415B30 Career_LoadingScreen: the current level's goal checklist drawn
  // for two frames; its sprites, prompts and font stay for the goals screen.
  // Type 1 and 2 choose one prompt, any other value both.
  void career_loading_screen(std::uint32_t type);
  // Every field of a guest font record but its vtable word.
  void copy_font_fields(std::uint32_t destination, std::uint32_t source);
};

}  // namespace plankrun::runtime::createobj
