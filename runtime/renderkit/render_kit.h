#pragma once
// RenderKit: renders the game's world and screens: display buffers with
// ordering tables and primitive buffers, scene and object passes, model
// transformation into the polygon arena, poses, palettes, images and sprites.
// Its methods, one per replaced retail routine, work on guest memory through
// the bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/core_kit.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::renderkit {

class RenderKit {
 public:
  RenderKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), geometry(memory, services) {}

  // --- Display buffers (display_buffers.cpp) ---
  std::uint32_t db_ot_size();
  // The extra flag is the low byte of `extra`; the entry's result is 0.
  std::uint32_t db_init(std::uint32_t unused_a, std::uint32_t unused_b, std::uint32_t extra);
  void db_reset();
  // Re-initialises both buffers for the screen size; the flags are low bytes.
  void hires_clear_otag(std::uint32_t unused_a, std::uint32_t unused_b, std::uint32_t display, std::uint32_t extra);
  void db_flip_clear();
  void db_flip();
  // --- Display buffer states (display_flow.cpp) ---
  void db_update_sky();
  void db_callback();
  void db_vblank();
  void db_wait_render();
  void db_render();
  void db_install_callback();
  void db_display_draw();

  // The fog colour word with red and blue swapped: 0xXXRRGGBB.
  std::uint32_t display_colour();
  // A new retail-heap block ("alloc" {size, heap, 1, 0}); 0 when the heap is full.
  std::uint32_t alloc(std::uint32_t size, std::uint32_t heap);
  void mem_free(std::uint32_t block);

  // --- Render views (render_view.cpp) ---
  void begin_render_view(std::uint32_t camera, std::uint32_t view, std::uint32_t table_entry);
  void setup_camera(std::uint32_t camera);
  // The ten view-space clipping planes of the view record.
  void view_planes(std::uint32_t view);
  // The world normals of planes 0 to 5, the projection registers, the
  // camera's transposed orientation and its view matrix.
  void view_matrices(std::uint32_t camera, std::uint32_t view);
  void scale_view_matrix(std::uint32_t camera);

  // `count` guest bytes from `address`, as the text of a call taking a guest record.
  std::string bytes_text(std::uint32_t address, std::uint32_t count) const;

  // --- Geometry submission (geometry_submission.cpp) ---
  // Every submission ORs the object render flags into its model-state flags;
  // all but the super-fast one reload the packet mode word afterwards.
  void submit_with_flags(std::uint32_t model, std::uint32_t extra, bool packet_mode);
  void submit_state_geometry(std::uint32_t model);
  void submit_background_model(std::uint32_t model);
  void set_geometry_state(std::uint32_t model, std::uint32_t flags);
  void render_model_super_fast(std::uint32_t model, std::uint32_t flags);

  // --- Object transforms and the runtime grid (object_transforms.cpp) ---
  void build_transform(std::uint32_t object);
  void matrix_angles(std::uint32_t angles, std::uint32_t matrix);
  void blockmap_clear_grid(std::uint32_t row);
  void blockmap_clear_grid0() { blockmap_clear_grid(0); }

  // --- M3D start-up, window ratio and fog range (m3d_start.cpp) ---
  void m3d_init_at_start();
  void window_ratio(std::uint32_t unused_a, std::uint32_t unused_b);
  void set_fog_range(std::uint32_t unused, std::uint32_t start, std::uint32_t range);

  // --- Model depth offsets and fog tables (model_state.cpp, model_depth_offsets.cpp, fog_tables.cpp) ---
  // The view constants, the model transform and the model's array addresses,
  // then the vertex transform and (unless flag 0x04) the face submission.
  void model_submit_state(std::uint32_t model, std::uint32_t flags);
  // Clears the depth-offset table and stores the models' default offsets.
  void d3dmodel_startup();
  // The fog blend tables of `colour`, rebuilt only for a colour other than the last one.
  void d3d_setup_fog(std::uint32_t colour);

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
