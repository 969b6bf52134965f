#pragma once
// RenderKit: renders the game's world and screens: display buffers with
// ordering tables and primitive buffers, scene and object passes, model
// transformation into the polygon arena, poses, palettes, images and sprites.
// Its methods, one per replaced retail routine, work on guest memory through
// the bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>
#include <utility>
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

  // --- CLUT slots and the palette source lookup (clut_slots.cpp) ---
  void pal_init(std::uint32_t count16, std::uint32_t count256);
  void pal_cleanup();
  std::uint32_t get_free16_slot();
  std::uint32_t get_free256_slot();
  void free16_slot(std::uint32_t clut);
  std::uint32_t lookup_alloc(std::uint32_t key);
  void lookup_remove(std::uint32_t node);
  std::uint32_t lookup_find(std::uint32_t key);
  void lookup_clear();
  // Asks the retail area allocator for a CLUT area of `count` rows of `entries`.
  void slot_allocator(std::uint32_t entries, std::uint32_t count, std::uint32_t x_address, std::uint32_t y_address);
  // The lowest free slot of a pool, taken; `count` when none is free.
  std::uint32_t get_free_slot(std::uint32_t count_address, std::uint32_t flags, std::uint32_t assertion);
  // Marks the slot of a CLUT identifier free again.
  void free_slot(std::uint32_t clut, std::uint32_t count_address, std::uint32_t x_address, std::uint32_t y_address,
                 std::uint32_t flags, std::uint32_t assertion);
  // The scratch rectangle {x, y, width, height} the CLUT stubs take (16 bits each).
  void scratch_rectangle(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
  // The CLUT fill stub over the scratch rectangle with one colour.
  void clut_fill(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

  // --- Palette creation, cache records and conversion (palettes.cpp) ---
  std::uint32_t palette_create(std::uint32_t key, std::uint32_t colours, std::uint32_t kind);
  std::uint32_t palette_convert(std::uint32_t key, std::uint32_t colours, std::uint32_t count);
  void convert_in_place(std::uint32_t colours, std::uint32_t count);
  std::uint32_t cache_alloc();
  void cache_free(std::uint32_t record, std::uint32_t free_source);
  void d3dtex_free_palette_entry(std::uint32_t record, std::uint32_t free_source) { cache_free(record, free_source); }
  void cache_free_all();
  std::uint32_t cache_source(std::uint32_t record);
  void cache_set_colours(std::uint32_t record, std::uint32_t colours);
  void texture_reload_palette(std::uint32_t texture, std::uint32_t record, std::uint32_t colours);
  void pal_copy_to_memory(std::uint32_t node, std::uint32_t destination);
  void pal_store_from_memory(std::uint32_t node, std::uint32_t colours);
  // A console colour in the device pixel format (low 16 bits meaningful).
  std::uint32_t device_colour(std::uint32_t colour);

  // --- Screen primitives (screen_primitives.cpp) ---
  // Semi-transparent rectangles carry a terminator packet in front of them.
  void flat_rectangle(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, std::uint32_t red,
                      std::uint32_t green, std::uint32_t blue, bool semi);
  void flat_rectangle_semi(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                           std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    flat_rectangle(x, y, width, height, red, green, blue, true);
  }
  void flat_rectangle_opaque(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                             std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    flat_rectangle(x, y, width, height, red, green, blue, false);
  }
  void rect_primitive(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                      std::uint32_t entry_flag);
  // Links the packet at ordering-table entry 4095 (flag) or 0.
  void link_primitive(std::uint32_t packet, bool entry_flag);
  std::uint32_t screen_x(std::uint32_t x);
  std::uint32_t screen_y(std::uint32_t y);
  // The next free primitive-buffer byte, advanced by `size`; 0 when the buffer is full.
  std::uint32_t take_primitive(std::uint32_t size);
  // Scales `count` corner pairs {x, y} of a packet, `stride` bytes apart from `first`.
  void scale_corners(std::uint32_t first, std::uint32_t stride, std::uint32_t count);

  // --- Image objects and BMP loading (image_objects.cpp, bmp_images.cpp) ---
  std::uint32_t sliced_base_construct(std::uint32_t image);
  std::uint32_t sliced_construct(std::uint32_t image);
  std::uint32_t sliced_scalar_delete(std::uint32_t image, std::uint32_t flags);
  void sliced_remove_from_memory(std::uint32_t image);
  void raw_destruct(std::uint32_t image);
  std::uint32_t raw_scalar_delete(std::uint32_t image, std::uint32_t flags);
  std::uint32_t font_glyph_construct(std::uint32_t image, std::uint32_t unused, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t slice_width, std::uint32_t slice_height,
                                     std::uint32_t depth, std::uint32_t clut);
  void font_glyph_set_image_format(std::uint32_t image, std::uint32_t unused, std::uint32_t width,
                                   std::uint32_t height, std::uint32_t slice_width, std::uint32_t slice_height,
                                   std::uint32_t depth, std::uint32_t clut);
  void image_bind_palette(std::uint32_t image, std::uint32_t unused);
  std::uint32_t bmp_image_construct(std::uint32_t image, std::uint32_t name, std::uint32_t unused,
                                    std::uint32_t slice_width, std::uint32_t slice_height);
  std::uint32_t bmp_data_image_construct(std::uint32_t image, std::uint32_t bmp, std::uint32_t unused,
                                         std::uint32_t slice_width, std::uint32_t slice_height);
  void bmp_image_reload(std::uint32_t image, std::uint32_t bmp);
  void bmp_image_destruct(std::uint32_t image);
  std::uint32_t bmp_image_scalar_delete(std::uint32_t image, std::uint32_t flags);
  std::uint32_t vram_sprite_construct(std::uint32_t image, std::uint32_t, std::uint32_t, std::uint32_t,
                                      std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
  std::uint32_t sprite_construct(std::uint32_t image, std::uint32_t name, std::uint32_t unused,
                                 std::uint32_t slice_width, std::uint32_t slice_height);
  void sprite_destruct(std::uint32_t image);
  std::uint32_t sprite_scalar_delete(std::uint32_t image, std::uint32_t flags);
  std::uint32_t sliced_palette_source(std::uint32_t image);
  void sliced_set_palette(std::uint32_t image, std::uint32_t colours);
  std::uint32_t image_texture_value(std::uint32_t image);
  std::uint32_t image_scaled_width(std::uint32_t image);
  std::uint32_t image_scaled_height(std::uint32_t image);
  std::uint32_t bmp_depth(std::uint32_t bmp);
  // The 4-bit load (no texture here) or the 8-bit one; always 1.
  std::uint32_t bmp_load(std::uint32_t bmp, std::uint32_t out_first, std::uint32_t out_width,
                         std::uint32_t out_height, std::uint32_t out_clut, std::uint32_t name, bool eight_bit);
  std::uint32_t bmp_load4(std::uint32_t bmp, std::uint32_t out_first, std::uint32_t out_width,
                          std::uint32_t out_height, std::uint32_t out_clut, std::uint32_t name) {
    return bmp_load(bmp, out_first, out_width, out_height, out_clut, name, false);
  }
  std::uint32_t bmp_load8(std::uint32_t bmp, std::uint32_t out_first, std::uint32_t out_width,
                          std::uint32_t out_height, std::uint32_t out_clut, std::uint32_t name) {
    return bmp_load(bmp, out_first, out_width, out_height, out_clut, name, true);
  }
  // Loads a BMP resource by name into a texture waiting to be bound; 1 when
  // the file was read, 0 when it could not be opened, held or was too short.
  std::uint32_t make_transparent_clut(std::uint32_t name, std::uint32_t out_first, std::uint32_t out_width,
                                      std::uint32_t out_height, std::uint32_t out_clut, std::uint32_t out_depth);
  std::uint32_t image_construct(std::uint32_t image, std::uint32_t x, std::uint32_t y);
  void image_destruct(std::uint32_t image);
  std::uint32_t image_scalar_delete(std::uint32_t image, std::uint32_t flags);
  void render_single_object(std::uint32_t object);

  // --- Sliced image and rotated sprite drawing (image_drawing.cpp) ---
  void sliced_draw(std::uint32_t image, std::uint32_t x, std::uint32_t y, std::uint32_t entry_flag);
  void sprite_draw_rotated(std::uint32_t sprite, std::uint32_t x, std::uint32_t y, std::uint32_t angle);

  // --- Material textures (material_textures.cpp) ---
  void load_bmp_into_material(std::uint32_t key, std::uint32_t bmp, std::uint32_t word);
  void decrement_region_textures(std::uint32_t region);
  void clear_material_palette(std::uint32_t key, std::uint32_t red, std::uint32_t green, std::uint32_t blue);

  pcplatform::PcKit bridge;
  core::CoreKit core;    // computes in place
  m3d::M3dKit geometry;  // its precision follows every native's caller
  std::vector<std::uint32_t> first_words;   // scratch of the render passes
  std::vector<std::uint32_t> second_words;  // scratch of the render passes

  // --- Animation, poses, hooks, segmented models, lists and the blockmap ---
  // Compressed animation channels and the decompressed pose (animation_streams.cpp).
  // Decodes one channel stream into `count` values `stride` i16 apart from
  // `out`; answers the address after the stream.
  std::uint32_t anim_decompress_stream(std::uint32_t stream, std::uint32_t out, std::uint32_t stride,
                                       std::int32_t count);
  // The current pose of an animated object (bone transforms), or 0.
  std::uint32_t anim_pose(std::uint32_t object);

  // Tweened key poses and built poses (pose_tweens.cpp, pose_build.cpp).
  void tween_animation_buffer(std::int32_t vectors, std::int32_t step, std::uint32_t table, std::uint32_t object,
                              std::uint32_t bone, std::int32_t bones);
  void interpolate_animation_pose(std::uint32_t object);
  void build_pose(std::uint32_t object);
  // The guest address of one bone's transform from whichever pose applies.
  std::uint32_t bone_pose(std::uint32_t object, std::uint32_t table, std::uint32_t index, std::uint32_t bone,
                          std::uint32_t bones);

  // Model hooks, links and part positions (model_hooks.cpp).
  void read_hooks_packet(std::uint32_t object, std::uint32_t packet);
  void clear_pose_stuff(std::uint32_t object);
  void read_links_packet(std::uint32_t object, std::uint32_t packet);
  void part_position(std::uint32_t object, std::uint32_t part, std::uint32_t out);
  void hook_position(std::uint32_t object, std::uint32_t hook, std::uint32_t out);
  // The retail words of the hook position: the output first.
  void hook_position_entry(std::uint32_t out, std::uint32_t object, std::uint32_t hook) {
    hook_position(object, hook, out);
  }
  // The placed hook (MAC1..MAC3) as a world position.
  void hook_to_world(std::uint32_t object, std::uint32_t out);

  // Segmented models and super items (segmented_models.cpp).
  void render_model(std::uint32_t object);
  void render_super_item(std::uint32_t object);

  // Object list submission and the pass cleanup (object_lists.cpp).
  void submit_object_list(std::uint32_t head);
  void render_cleanup();
  // Calls a retail method: the object word before the argument words.
  void thiscall_service(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words) {
    bridge.thiscall(address, object, std::move(words));
  }

  // The zone blockmap and the replay loading banner (blockmap.cpp, loading_banner.cpp).
  void load_zone_blockmap(std::uint32_t zone, std::uint32_t data);
  void loading_banner();

  // Segment distance (segment_distance.cpp).
  std::uint32_t segment_distance(std::uint32_t p0, std::uint32_t p1, std::uint32_t q0, std::uint32_t q1,
                                 std::uint32_t point1, std::uint32_t position1, std::uint32_t point2,
                                 std::uint32_t position2);

  // Model lists (model_lists.cpp).
  std::uint32_t model_list_construct(std::uint32_t list);
  void model_list_destruct(std::uint32_t list);
  std::uint32_t model_list_scalar_delete(std::uint32_t list, std::uint32_t flags);
};

}  // namespace plankrun::runtime::renderkit
