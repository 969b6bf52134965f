#pragma once
// CoreKit: the engine core: the retail main program, level launch and loop,
// gameplay update and display drivers, start-up and clean-up, and the shared
// vector, angle, distance and random-number utilities. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::core {

class CoreKit {
 public:
  // `computes_in_place`: whether routines such as the integer square root are
  // computed by this kit itself (set for the cores embedded in other kits)
  // rather than called by retail address.
  CoreKit(flat_memory::RetailMemory& memory, RetailServices& services, bool computes_in_place)
      : bridge(memory, services), math(memory, services), computes_in_place(computes_in_place) {}

  // Start-up, restart and clean-up (natives_lifecycle.inc): ordered calls of
  // other retail routines by retail address, interleaved with resets of
  // retail globals.
  // DeleteList: destroys every object of the list from `head` on whose state
  // byte at +106 lacks bit 0x20.
  void delete_list(std::uint32_t head);
  // Init_KillAll: empties the seven object lists, reporting each left non-empty.
  void init_kill_all();
  // Init_Cleanup: 0 full, 1 level restart, 2 level restart of a custom park.
  void init_cleanup(std::uint32_t mode);
  // Init_ResetMemory: the two heaps' bounds in the zone block, then Mem_Init.
  void init_reset_memory(std::uint32_t heap0_size);
  void init_restart();
  void init_for_game();
  // Init_AtStart: obtains and zeroes the zone block, then the one-time set-up.
  void init_at_start();
  // Init_AtEnd: returns the zone block (once).
  void init_at_end();
  // Without a live host, fills `count` bytes at `address` from successive
  // scripted values of the service `name`, four bytes a value, low byte
  // first; with a live host (which has written them) it does nothing.
  void take_filled(std::uint32_t address, std::uint32_t count, const std::string& name);
  // Without a live host, the word at `address` takes the next scripted value
  // of the call of the retail routine at `callee` (kept when none is left);
  // in live play the callee has written it.
  void take_scripted_word(std::uint32_t address, std::uint32_t callee);

  // Level launch (natives_launch.inc).
  // LaunchGame: from the front end into the level `level` and back: launch
  // cheats, view records, level load, the passes of the level loop with
  // their restarts, and the clean-up on the way out.
  void launch_game(std::uint32_t level);
  // Copies a loaded font record (from +4 on, but its bytes at +0x22 and
  // +0x23) into the message font at guest 0x5619E0.
  void copy_system_font(std::uint32_t font);

  // Frame display (natives_display.inc).
  // Display: once a frame, everything a level shows: notice, sky, camera
  // step and toggle, texture animation, the views of the layout through
  // render_stage, HUD, in-level shell, meters, pause overlay, fade, and the
  // primitive-buffer use of the frame.
  void display();
  // M3D_RenderStage: the 3-D scene of one view for player 0 or 1.
  void render_stage(std::uint32_t view, std::uint32_t player);
  // The first skater drawn once more, flattened onto the plane its record
  // holds (one-player games with the skater's in-front byte set).
  void draw_player_in_front();
  // The tag game's pointer image turned towards the other player.
  void versus_pointer();

  pcplatform::PcKit bridge;
  mathkit::MathKit math;
  bool computes_in_place;
  std::vector<std::uint32_t> words;  // growable work buffer, empty when built

  // --- Random numbers (random.cpp) ---
  // The generator's whole state is three retail words; every call reads them afresh.
  void initial_rand(std::uint32_t seed);
  std::int32_t random(std::int32_t n);
  // `random` through the service "rnd" (the host runs the retail Rnd).
  std::uint32_t rnd(std::uint32_t n);
  void shuffle_shorts(std::uint32_t array, std::int32_t count);

  // --- Fixed-point vectors (vectors.cpp) ---
  std::int32_t square_root(std::uint32_t x);
  [[noreturn]] static void fail_division(std::string_view function);
  std::int32_t vector_squared_length(std::uint32_t v);
  std::int32_t vector_length(std::uint32_t v);
  void vector_normalize(std::uint32_t v);
  void unit_vector(std::uint32_t out, std::uint32_t in);
  void vector_dead_zone(std::uint32_t v);
  std::uint32_t vector_add_out(std::uint32_t out, std::uint32_t a, std::uint32_t b);
  std::uint32_t vector_subtract_out(std::uint32_t out, std::uint32_t a, std::uint32_t b);
  std::uint32_t vector_mul_out(std::uint32_t out, std::uint32_t v, std::uint32_t s);
  std::uint32_t scalar_mul_out(std::uint32_t out, std::uint32_t s, std::uint32_t v);
  std::uint32_t vector_div_out(std::uint32_t out, std::uint32_t v, std::uint32_t s);
  std::uint32_t vector_shift_right_out(std::uint32_t out, std::uint32_t v, std::uint32_t n);
  std::uint32_t vector_shift_left_out(std::uint32_t out, std::uint32_t v, std::uint32_t n);
  std::uint32_t vector_negate_out(std::uint32_t source, std::uint32_t destination);
  std::uint32_t vector_mask12(std::uint32_t angles);

  // --- Float trigonometry on 12-bit angles (angle_trig.cpp) ---
  // The angle sine and cosine S and C of the caller's precision (only the low
  // 12 bits of the angle count).
  std::int32_t angle_sine(std::uint32_t angle) const;
  std::int32_t angle_cosine(std::uint32_t angle) const;
  void rotate_y(std::uint32_t out, std::uint32_t in, std::uint32_t angle);
  void rotate_y_q12(std::uint32_t out, std::uint32_t in, std::uint32_t angle);
  void direction_from_angles(std::uint32_t out, std::int32_t length, std::uint32_t angles);
  std::int32_t acos_ratio_to_angle(std::int32_t ratio);

  // --- Distances (distances.cpp) ---
  std::int32_t distance(std::uint32_t a, std::uint32_t b);
  std::int32_t distance_xz(std::uint32_t a, std::uint32_t b);
  std::int32_t crap_distance(std::uint32_t a, std::uint32_t b);
  std::uint32_t cosine_between(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // --- Look angles, turning and platform aiming (look_angles.cpp) ---
  std::int32_t look_angles(std::uint32_t out, std::uint32_t eye, std::uint32_t target);
  void turn_towards(std::uint32_t current, std::uint32_t current2, std::uint32_t rest, std::uint32_t step,
                    std::uint32_t target, std::uint32_t target2, std::int32_t rate);
  std::int32_t platform_ai(std::uint32_t object, std::uint32_t target, std::int32_t yaw_limit,
                           std::int32_t pitch_limit, std::int32_t range);
  static std::int32_t wrap_half_turn(std::int32_t v);

  // --- Spatial sound attenuation (sound_attenuation.cpp) ---
  std::uint32_t spatial_attenuation(std::uint32_t source, std::int32_t near, std::int32_t far);

  // --- Line of sight and ground height (line_queries.cpp) ---
  std::uint32_t line_of_sight(std::uint32_t a, std::uint32_t b);
  std::int32_t ground_height(std::uint32_t point, std::int32_t above, std::int32_t below);
  void query_result(std::uint32_t query);

  // --- Object lists, kill boxes and visibility bounds (object_lists.cpp) ---
  std::uint32_t kill_objects_in_box(std::uint32_t low, std::uint32_t high, std::uint32_t first, std::uint32_t mode);
  std::uint32_t apply_bounds_to_lists(std::uint32_t low, std::uint32_t high);
  void update_visibility_bounds(std::uint32_t low, std::uint32_t high, std::uint32_t clear, std::uint32_t inside);
  void flag_list_objects(std::uint32_t first);
  std::uint32_t is_environment_object(std::uint32_t object);

  // --- Small utilities and the retail heap's services (small_utilities.cpp) ---
  std::int32_t pulse(std::int32_t t, std::int32_t period, std::int32_t amplitude);
  void limit_range(std::uint32_t value, std::int32_t low, std::int32_t high);
  std::uint32_t name_equal(std::uint32_t a, std::uint32_t b, std::uint32_t n);
  void copy_c_string(std::uint32_t source, std::uint32_t destination);
  void clear_explosion_stack();
  std::uint32_t alloc(std::uint32_t size, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  void mem_delete(std::uint32_t block);

  // --- Guest texts, replayed reads and the head buffer (guest_texts.cpp) ---
  std::int32_t compare_strings(std::uint32_t a, std::uint32_t b);
  void copy_string(std::uint32_t destination, std::uint32_t source);
  void fill_bytes(std::uint32_t destination, std::uint32_t count, std::uint32_t byte);
  // The text at the address when its NUL lies within `room` bytes; nothing otherwise.
  std::optional<std::string> text_within(std::uint32_t address, std::uint32_t room);
  // The retail fread; the number of elements it delivered (in replay mode,
  // where the scripted values fill the destination, all of them).
  std::uint32_t read_resource(std::uint32_t destination, std::uint32_t size, std::uint32_t count,
                              std::uint32_t handle);
  std::uint32_t load_head();
  void unload_head();

  // --- Class allocation (class_allocation.cpp) ---
  std::uint32_t class_new(std::uint32_t size);
  void class_delete(std::uint32_t block);

  // --- Package preload and the stream object (package_preload.cpp) ---
  std::uint32_t pkr_preload(std::uint32_t name);
  void pkr_unload(std::uint32_t name);
  std::uint32_t stream_construct(std::uint32_t object);
  void stream_destruct(std::uint32_t object);
  std::uint32_t stream_scalar_delete(std::uint32_t object, std::uint32_t flags);

  // --- The package codings (pkr2_codings.cpp) ---
  // `width` 1 is the coding with byte counts, 2 the one with 16-bit counts.
  std::uint32_t rle_compress(std::uint32_t source, std::int32_t count, std::uint32_t size_address, std::uint32_t width);
  std::uint32_t compress_bibd(std::uint32_t source, std::int32_t count, std::uint32_t size_address);
  std::uint32_t compress_wibd(std::uint32_t source, std::int32_t count, std::uint32_t size_address);
  std::uint32_t compress_zlib(std::uint32_t source, std::int32_t count, std::uint32_t size_address);
  std::uint32_t rle_decompress(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                               std::uint32_t name, std::uint32_t width);
  std::uint32_t decompress_bibd(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                std::uint32_t name);
  std::uint32_t decompress_wibd(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                std::uint32_t name);
  std::uint32_t decompress_zlib(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                std::uint32_t name);
  std::uint32_t compressed_size(std::uint32_t source, std::int32_t count, std::int32_t method);
  std::int32_t best_method(std::uint32_t source, std::int32_t count, std::uint32_t size_address);
  std::uint32_t compress_resource(std::uint32_t record, std::uint32_t data, std::uint32_t release);
  // One entry of the compressor table: the three compressors run here, any
  // other routine by retail address.
  std::uint32_t call_wrapper(std::uint32_t routine, std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // --- Relocatable modules and name hashes (relocatable_modules.cpp) ---
  std::uint32_t relocation_hash(std::uint32_t text);
  std::uint32_t file_name_hash(std::uint32_t text);
  void load_module_pair(std::uint32_t name, std::uint32_t flags);
  void apply_relocations(std::uint32_t list, std::uint32_t base);
  void module_destroy();

  // --- Explosions (explosions.cpp) ---
  std::uint32_t exp_construct(std::uint32_t object, std::uint32_t centre, std::int32_t final_radius, std::uint32_t c0,
                              std::uint32_t c1, std::uint32_t c2, std::int32_t count, std::int32_t growth);
  void exp_move(std::uint32_t object);
  void exp_destruct(std::uint32_t object);
  std::uint32_t exp_scalar_delete(std::uint32_t object, std::uint32_t flags);
  void exp_hit_env_item(std::uint32_t item, std::uint32_t face, std::uint32_t whole);
  // ==== Main program, screens, frame clock, replay set-up, level set-up and
  // skater objects (natives_main.inc) ====

  // --- Main program (main_program.cpp) ---
  // main: start-up, intro and logo, the front end, the closing message and
  // the shut-down, in one straight line; returns 0.
  std::uint32_t main_entry();

  // --- Intro movies, logo and message screens (intro_screens.cpp) ---
  // Three intro movies around the startup media; a skip seen after a movie
  // suppresses the movies that follow it.
  void intro_movies();
  // The logo screen, with at most three input polls.
  void logo_screen();
  // A one-line message drawn for two frames with the font record `font`.
  void message_screen(std::uint32_t font, std::uint32_t text);
  // Clears the three action bytes that the movie skip test reads.
  void skip_flags_clear();
  // Under scripted replay, each byte takes the low byte of the next scripted
  // value of the call of `callee` (kept when none is left); in live play the
  // callee has written them.
  void take_scripted_bytes(std::initializer_list<std::uint32_t> addresses, std::uint32_t callee);

  // --- Animation clock, input update and skater stop checks (animation_clock.cpp) ---
  // Turns the play time into the frame count, frame time, frame speed, the
  // frames-per-second estimate and the animation clock words.
  void animation_clock_update();
  // Primes the frame ring and the sub-tick history at the start of a level.
  void fps_init();
  void game_input_update();
  // After the end of a run, freezes the pads of skaters that have come to rest.
  void check_skaters_stop();

  // --- Replay set-up (replay_setup.cpp) ---
  // Applies a replay loaded from a card and arms its playback: 0 when nothing
  // was loaded or after the set-up, all bits set after a failed load.
  std::uint32_t replay_apply_loaded_header();
  void configure_replay_streams();
  // The goal mask and level values a replay must reproduce.
  void prepare_video_masks();
  std::uint32_t prepare_video_masks_wrapper();

  // --- Level initialisation and movie interludes (level_init.cpp) ---
  void play_away_init();
  void game_init();
  // At a frame end: plays a requested movie and restores the level after it.
  void level_teardown();
  // The first player's skater object; a level without one stops through the
  // fatal path with a line naming `routine`.
  std::uint32_t first_player(std::string_view routine);

  // --- Skater objects and appearance (skater_objects.cpp) ---
  void create_skater_objects();
  void setup_appearance(std::uint32_t player, std::uint32_t skater, std::uint32_t model_name);
  void load_skater_bitmap(std::uint32_t skater, std::uint32_t file_name);
  // The guest text at `address` up to its NUL, without a length limit.
  std::string string_at(std::uint32_t address);

  // ==== Level loop, display driver and primitives, skater animation objects
  // and the gameplay update (natives_loop.inc) ====

  // --- Display primitives (display_primitives.cpp) ---
  // The primitive-buffer end of the current display buffer.
  void calc_poly_buffer_end();
  // A flat opaque quad from corners given top-left, top-right, bottom-right,
  // bottom-left in console units, linked into the ordering-table start.
  void add_quad(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                std::uint32_t y2, std::uint32_t x3, std::uint32_t y3, std::uint32_t colour);
  // A black quad covering x .. x + width and y .. y + height.
  void add_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
  // The pause overlay: the dim level steps towards 40 at every frame rate,
  // and a subtractive grey quad darkens the frame when it fits.
  void draw_dim_overlay();
  // Mirrors every packet of the ordering table left to right.
  void flip_primitives();

  // --- Display driver (display_driver.cpp) ---
  // Game_Display: the frame clock, the frame display, the box, the demo
  // line, the movie and music updates; clears the movie request.
  void game_display();
  // MainLoop_End: reports primitives more than 100 bytes past the buffer's
  // end (the game goes on), renders, and keeps the frame's simulation tick.
  void main_loop_end();

  // --- Level loop (level_loop.cpp) ---
  // Game_LevelLoop: one level from its set-up through the frame loop, until
  // the level-exit flag is set, to the wind-down.
  void game_level_loop();

  // --- End-of-run countdown (run_countdown.cpp) ---
  // Skater_UpdateAnimationObjects: once every skater rests, the resting
  // animations, the countdown by the frame count, the landed-score hold and
  // commit, and at its end the voice stops and the end-level screen.
  void skater_update_animation_objects();

  // --- Gameplay update (gameplay_update.cpp, motion smoothing in motion_smoothing.cpp) ---
  // Game_GameplayUpdate: one frame of the world: end-of-run handling, crowd,
  // replay stepping, the object AI (at 60 and 120 frames a second only on
  // frames with a retail frame, the moving objects drawn in between), the
  // end-of-run camera, tips, messages, spooler, file loads, menus, and the
  // level exit when the player's object dies.
  void game_gameplay_update();
};

}  // namespace plankrun::runtime::core
