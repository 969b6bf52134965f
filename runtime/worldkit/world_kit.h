#pragma once
// WorldKit: world objects and their lists, the skater's world object, the
// level's trigger files and actors. Its methods, one per replaced retail
// routine, work on guest memory through the bridge and reach other retail code
// by retail address.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/core_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::worldkit {

// The retail source paths the assertion stamps name: the trigger module, the
// competition header and the object module. Built once, at library start.
extern const std::string kTrigFile;
extern const std::string kCompetitionFile;
extern const std::string kObFile;
// The source paths of the car, camera-point and power-up modules, which the
// routines made from trigger nodes stamp with.
extern const std::string kCarFile;
extern const std::string kCameraPointFile;
extern const std::string kPowerupFile;

// The reach within which a suspendable object stays awake: the suspend reach
// word, times the host's fog-distance factor for power-ups when that factor
// is above 1 (a double product, limited to 4294967295).
std::uint32_t suspend_reach(const flat_memory::RetailMemory& memory, std::uint32_t object);

class WorldKit {
 public:
  WorldKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, false), math(memory, services) {}

  // --- Calls and services (world_services.cpp) ---
  // A retail method call by address: the object word first, then `words`.
  void thiscall(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words = {});
  std::uint32_t thiscall_value(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words = {});
  // The services "rnd", "alloc" and "mem_delete".
  std::uint32_t rnd(std::uint32_t n);
  std::uint32_t alloc(std::uint32_t size, std::uint32_t heap, std::uint32_t w3, std::uint32_t w4);
  void mem_delete(std::uint32_t block);
  // Without a live host, `count` bytes at `address` from the queued results of
  // the service `name`; with one, nothing (the callee wrote them).
  void take_filled(std::uint32_t address, std::uint32_t count, const std::string& name);
  // The assertion stamps: the line and the source file the next retail check
  // reports with.
  void trig_stamp(std::uint32_t line, bool competition);
  void ob_stamp(std::uint32_t line);
  void source_stamp(std::uint32_t line, const std::string& file);
  // An "alloc" that must not answer 0: its block, or the fatal path with a
  // line naming `routine` and what the block was for.
  std::uint32_t alloc_or_fail(std::uint32_t size, std::uint32_t heap, const char* routine, const char* what);

  // 0x4011E0 M3dUtils_InBetween, the retail formatted check every retail
  // assertion reaches (retail_check.cpp): nothing while the condition's low
  // byte is set.
  void assertion(std::uint32_t condition, std::uint32_t format);

  // --- The object record and the object lists (world_objects.cpp) ---
  std::uint32_t object_construct(std::uint32_t object);
  void object_destruct(std::uint32_t object);
  std::uint32_t object_scalar_delete(std::uint32_t object, std::uint32_t flags);
  void record_destruct_thunk(std::uint32_t object);
  void object_list_push_head(std::uint32_t object, std::uint32_t head);
  void object_list_remove(std::uint32_t object, std::uint32_t head);
  void object_suspend_to_list(std::uint32_t object, std::uint32_t list);
  void object_unsuspend(std::uint32_t object);
  std::uint32_t set_state_bit(std::uint32_t object, std::uint32_t on, std::uint32_t bits);
  std::uint32_t is_dying(std::uint32_t object);
  void mark_dying_if_idle(std::uint32_t object);
  // 1, whatever the N words (three retail routines of 3, 3 and 1 words).
  template <std::size_t N>
  std::uint32_t always_true(std::array<std::uint32_t, N>) {
    return 1;
  }
  std::uint32_t read_fixed_position(std::uint32_t object, std::uint32_t data);
  std::uint32_t read_object_parameters(std::uint32_t object, std::uint32_t data);
  void select_psx_region(std::uint32_t object, std::uint32_t name);
  std::uint32_t spool_find_enviro_item(std::uint32_t checksum);
  void object_ai_frame(std::uint32_t head);
  void object_quick_ai(std::uint32_t head);
  void object_clear_input_flags(std::uint32_t first);
  void object_maybe_unsuspend();

  // --- Sprites and the item flash (object_sprites.cpp) ---
  void want_sprite(std::uint32_t object);
  void release_sprite(std::uint32_t object);
  void sprite_update(std::uint32_t object);
  void item_flash(std::uint32_t object, std::int32_t frames, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void item_flash_update(std::uint32_t object);

  // --- Animated objects (animated_objects.cpp) ---
  std::uint32_t animated_construct(std::uint32_t object);
  void animated_destruct(std::uint32_t object);
  std::uint32_t animated_scalar_delete(std::uint32_t object, std::uint32_t flags);
  void animation_start(std::uint32_t object, std::uint32_t animation, std::int32_t first, std::int32_t last,
                       std::uint32_t other_end);
  void animation_advance(std::uint32_t object);
  void invoke_update_hooks(std::uint32_t object);
  void update_pose_frame(std::uint32_t object, std::uint32_t links);
  std::uint32_t frame_reached(std::uint32_t object, std::uint32_t animation, std::int32_t frame);
  void assign_model_part_order(std::uint32_t object, std::uint32_t part, std::uint32_t index);
  void merge_model_parts(std::uint32_t object, std::uint32_t names_a, std::int32_t count_a, std::uint32_t names_b,
                         std::int32_t count_b);
  // 1 when the two guest C strings match up to and including their NUL.
  std::uint32_t strings_equal(std::uint32_t first, std::uint32_t second);

  // --- The trigger file's node routines (trigger_nodes.cpp) ---
  std::uint32_t trg_decode_node_position(std::uint32_t out, std::uint32_t index);
  std::uint32_t trg_get_node_links(std::uint32_t index);
  std::uint32_t trg_find_preamble_flag(std::uint32_t flag, std::uint32_t address);
  std::uint32_t trg_find_preamble_end(std::uint32_t address);
  std::uint32_t trg_skip_aligned_cstring(std::uint32_t address);
  // The address of node `index` of the loaded file; after the retail
  // assertion `range_text`, nothing for an index outside 0..N-1.
  std::optional<std::uint32_t> trigger_node(std::uint32_t index, std::uint32_t range_text);

  // --- Loading the trigger file, the default file and their lifetime (trigger_loading.cpp) ---
  void trg_load_file(std::uint32_t name);
  void trig_init_default_file();
  void trig_delete_file();
  void trig_remove_dual_buffer();

  // --- The writer records of a generated trigger image (trigger_writers.cpp) ---
  std::uint32_t cmd_construct(std::uint32_t record);
  std::uint32_t cmd_scalar_delete(std::uint32_t record, std::uint32_t flags);
  void cmd_destruct(std::uint32_t record);
  std::uint32_t cmd_size(std::uint32_t record);
  std::uint32_t node_construct(std::uint32_t record, std::int32_t grid_x, std::int32_t height_step, std::int32_t grid_z,
                               std::uint32_t rotation, std::uint32_t second_player, std::int32_t letter,
                               std::uint32_t sky_colour);
  std::uint32_t node_write(std::uint32_t record, std::uint32_t out);
  std::uint32_t link_construct(std::uint32_t record, std::uint32_t rail_point);
  void link_set_ends(std::uint32_t record, std::int32_t first, std::int32_t second);
  std::uint32_t link_write(std::uint32_t record, std::uint32_t out);
  std::uint32_t end_construct(std::uint32_t record);
  std::uint32_t end_write(std::uint32_t record, std::uint32_t out);
  std::uint32_t command_c_construct(std::uint32_t record, std::uint32_t checksum);
  std::uint32_t command_c_write(std::uint32_t record, std::uint32_t out);
  std::uint32_t command_e_construct(std::uint32_t record, std::uint32_t checksum, std::uint32_t gap,
                                    std::uint32_t gap_key);
  std::uint32_t command_e_write(std::uint32_t record, std::uint32_t out);
  std::uint32_t command_f_construct(std::uint32_t record, std::uint32_t linked_node, std::uint32_t checksum);
  std::uint32_t command_f_write(std::uint32_t record, std::uint32_t out);
  std::uint32_t command_g_construct(std::uint32_t record, std::uint32_t word);
  std::uint32_t command_g_write(std::uint32_t out);
  std::uint32_t command_none_write(std::uint32_t out);
  void clear_editor_words();

  // --- The level-start pass over the nodes (world_trig_nodes.cpp) ---
  void trg_parse_nodes();
  void trg_register_camera_point(std::uint32_t index);

  // --- Objects made from trigger nodes (node_objects.cpp) ---
  std::uint32_t trg_create_object(std::uint32_t index);
  std::uint32_t construct_subtype_0x0192(std::uint32_t storage, std::uint32_t data, std::uint32_t index);
  std::uint32_t construct_traffic_object(std::uint32_t storage, std::uint32_t data, std::uint32_t index,
                                         std::uint32_t subtype);
  std::uint32_t construct_script_object(std::uint32_t object, std::uint32_t checksum, std::uint32_t unused);

  // --- Power-ups made from trigger nodes (powerups.cpp) ---
  std::uint32_t powerup_create_from_trigger(std::uint32_t kind, std::uint32_t position, std::uint32_t flags,
                                            std::uint32_t parameter, std::uint32_t node);
  std::uint32_t powerup_construct(std::uint32_t object, std::uint32_t kind, std::uint32_t position,
                                  std::uint32_t velocity, std::uint32_t flags, std::uint32_t parameter,
                                  std::uint32_t node);
  // --- The skater world object (skater_object.cpp) ---
  std::uint32_t skater_construct(std::uint32_t skater);
  void skater_destruct(std::uint32_t skater);
  std::uint32_t skater_scalar_delete(std::uint32_t skater, std::uint32_t flags);
  void skater_destroy_panel_members(std::uint32_t panel);
  void board_off(std::uint32_t skater);
  void board_on(std::uint32_t skater);
  void reset_orientation_rows(std::uint32_t skater);

  // --- The skater's name table (skater_names.cpp) ---
  std::uint32_t name_hash(std::uint32_t text, std::uint32_t seed);
  std::int32_t name_find(std::uint32_t skater, std::uint32_t text, std::uint32_t seed);
  std::uint32_t name_add(std::uint32_t skater, std::uint32_t text, std::uint32_t seed);
  void name_release(std::uint32_t skater, std::uint32_t text, std::uint32_t seed);
  std::uint32_t name_count(std::uint32_t skater, std::uint32_t text, std::uint32_t seed);
  void name_reset(std::uint32_t skater);

  // --- The skater's per-frame world update (skater_update.cpp) ---
  void skater_update(std::uint32_t skater);

  // --- Blood splats and droplets (skater_blood.cpp) ---
  void request_blood_splat(std::uint32_t skater, std::uint32_t kind, std::uint32_t count);
  void blood_splat(std::uint32_t skater);
  void droplet_update(std::uint32_t droplet);
  void droplet_checked_update(std::uint32_t droplet);
  void droplet_destruct(std::uint32_t droplet);
  std::uint32_t droplet_scalar_delete(std::uint32_t droplet, std::uint32_t flags);

  // --- Water contact and the ground probe (skater_ground.cpp) ---
  void handle_water(std::uint32_t skater);
  void probe_ground(std::uint32_t skater);

  // --- Shading and the light colour (skater_shading.cpp) ---
  void skater_shade(std::uint32_t skater, std::uint32_t face, std::uint32_t object, std::int32_t x, std::int32_t z);
  void skater_apply_shade_lighting(std::uint32_t skater);
  void fade_light_colour(std::uint32_t skater);
  // One step from value toward target by at most step, never past it.
  static std::int32_t step_toward(std::int32_t value, std::int32_t target, std::int32_t step);

  // --- Line maths and small routines (skater_lines.cpp) ---
  std::int32_t distance_to_line(std::int32_t px, std::int32_t pz, std::int32_t ax, std::int32_t az, std::int32_t bx,
                                std::int32_t bz);
  void line_intersection(std::int32_t p1x, std::int32_t p1z, std::int32_t p2x, std::int32_t p2z, std::int32_t q1x,
                         std::int32_t q1z, std::int32_t q2x, std::int32_t q2z, std::uint32_t out_x,
                         std::uint32_t out_z, std::uint32_t out_num, std::uint32_t out_den);
  std::uint32_t flip_to_velocity(std::uint32_t skater);
  // Callers pass the skater, which is not read.
  void skater_grunt(std::uint32_t unread = 0);
  void input_profile_prep(std::uint32_t skater);
  void mark_dying_and_visible(std::uint32_t object);
  void player_bind_hook_packet(std::uint32_t player, std::uint32_t region);

  // The maths precision flag of the running native's caller (1: round to
  // double, 0: to float), set by the aggregate; double until then.
  int (*caller_precision_source)() = nullptr;
  int caller_precision() const { return caller_precision_source != nullptr ? caller_precision_source() : 1; }

  pcplatform::PcKit bridge;
  core::CoreKit core;  // calls its routines by retail address unless switched
  mathkit::MathKit math;

  // --- The trigger runtime: restart points (restart_points.cpp) ---
  void trig_scan_restart();
  void trig_find_restart_by_name(std::uint32_t name);
  void trig_execute_restart();
  void fudge_angles(std::uint32_t skater);
  void trig_clear_menu();
  // The name of restart node `index` (6 past its decoded position).
  std::uint32_t restart_name(std::uint32_t index);

  // --- Command points (command_points.cpp) ---
  std::uint32_t trg_create_link_record(std::uint32_t checksum, std::uint32_t node, std::uint32_t stream);
  std::uint32_t trig_trigger_command_point(std::uint32_t checksum);
  void trig_reset_collision_flags(std::uint32_t bits);
  void trig_reset_executed_flags(std::uint32_t bits);
  void trig_delete_command_points();
  std::uint32_t trg_find_command_point_link(std::uint32_t node);

  // --- Autoexec streams and fades (autoexec_fades.cpp) ---
  void trg_execute_autoexec();
  void start_fade(std::uint32_t length, std::uint32_t kind);
  void stop_fade();
  // Runs the stream of every node of `type`; whether any ran.
  bool run_autoexec_streams(std::uint32_t type);

  // --- Trigger signalling (trigger_signals.cpp) ---
  void trg_send_pulse(std::uint32_t index);
  void trg_execute_command_list(std::uint32_t list);
  void send_signal_to_node(std::uint32_t first, std::uint32_t node);
  void trg_send_signal_to_nodes(std::uint32_t list);
  void trg_suspend_object_by_node(std::uint32_t head, std::uint32_t node);
  void send_unsuspend(std::uint32_t node);
  void trg_apply_activation_or_suspend_list(std::uint32_t list, std::uint32_t mode);
  void trg_send_visible(std::uint32_t index, std::uint32_t visible);
  void trg_send_kill_from_node(std::uint32_t index, std::uint32_t mode);
  void kill_in_list(std::uint32_t node, std::uint32_t first, std::uint32_t mode);
  // The environment checksum of the node record at `node`: the u32 at the
  // first 4-aligned address after its link list.
  std::uint32_t trig_enviro_checksum(std::uint32_t node);
  // The light record of light node `index`, its position decoded at `position`.
  void make_light_bit(std::uint32_t index, std::uint32_t position);

  // --- The command interpreter (command_interpreter.cpp, command_stream.cpp, opcodes_*.cpp) ---
  void trg_interpret_command_stream(std::uint32_t stream, std::uint32_t node, std::uint32_t flag);
  std::uint32_t trg_skip_command_payload(std::uint32_t address);
  // Command streams in progress (a stream's pulses run others inside it).
  std::uint32_t command_runs = 0;

  // --- Vector operations on guest memory (world_vectors.cpp) ---
  // Each handles x, y, z in turn, writing a component before reading the next.
  void vec3_add(std::uint32_t a, std::uint32_t b);
  void vec3_decay_shift(std::uint32_t a, std::uint32_t shifts);
  void vec3s_add(std::uint32_t a, std::uint32_t b);
  void vec3s_mask12(std::uint32_t a);
  void vec3s_decay_shift(std::uint32_t a, std::uint32_t shifts);
  void vec3s_snap_near_zero(std::uint32_t a);
  void add_spin(std::uint32_t object);

  // --- Baddies and script objects (baddies.cpp) ---
  std::uint32_t baddy_construct(std::uint32_t baddy);
  void baddy_destruct(std::uint32_t baddy);
  std::uint32_t baddy_scalar_delete(std::uint32_t baddy, std::uint32_t flags);
  void step_physics(std::uint32_t baddy);
  void baddy_die(std::uint32_t baddy);
  void baddy_send_death_pulse(std::uint32_t baddy);
  std::uint32_t ai_view_of_player(std::uint32_t object, std::uint32_t yaw, std::uint32_t pitch, std::uint32_t range);
  std::uint32_t ai_view_by_player(std::uint32_t object, std::uint32_t yaw, std::uint32_t pitch, std::uint32_t range);
  std::uint32_t construct_subtype_0xcb(std::uint32_t record, std::uint32_t parameters, std::uint32_t node);
  void subtype_0xcb_destruct(std::uint32_t record);
  std::uint32_t subtype_0xcb_scalar_delete(std::uint32_t record, std::uint32_t flags);
  std::uint32_t apply_script_field_word_thunk(std::uint32_t object, std::uint32_t word);
  void script_object_set_flag(std::uint32_t id);
  void script_object_clear_flag(std::uint32_t id);
  void script_object_destruct(std::uint32_t object);
  std::uint32_t script_object_scalar_delete(std::uint32_t object, std::uint32_t flags);

  // --- The object script machine (object_script.cpp, script_commands.cpp) ---
  void trg_run_script_stream(std::uint32_t object, std::uint32_t stream);
  std::uint32_t base_script_command(std::uint32_t object, std::uint32_t word);
  void skip_conditional_block(std::uint32_t object);
  // A field value operand: a variable when bit 13 is set and bit 15 clear.
  std::uint32_t script_operand(std::uint32_t object);
  // The variable through the object's variable operation (class slot 9).
  std::uint32_t script_variable(std::uint32_t object, std::uint32_t word);
  void baddy_stamp(std::uint32_t line);
  // Operand readers at the object's script cursor, each moving it past what it read.
  std::uint32_t script_raw(std::uint32_t object);
  std::uint32_t script_value(std::uint32_t object);
  std::uint32_t script_string(std::uint32_t object);
  std::uint32_t script_aligned_word(std::uint32_t object);

  // --- Script fields and variables (script_fields.cpp) ---
  void base_script_field(std::uint32_t object, std::uint32_t word);
  std::uint32_t base_script_variable(std::uint32_t object, std::uint32_t word);

  // --- Scripted baddies (scripted_baddy.cpp) ---
  std::uint32_t script_object_command(std::uint32_t object, std::uint32_t word);
  void script_object_update(std::uint32_t object);
  // Variables being read inside one another (a variable's operand may name another).
  std::uint32_t script_variable_depth = 0;
  // One step of the script run under way: a word read, a byte of a string
  // operand, a round of a command's own loop. A run takes a bounded number
  // in all, so that a script looping through costly commands still ends its
  // frame: past it, RetailFailure. Outside a run, nothing is counted.
  void script_step();
  // The runs under way (a command may start another) and the steps of the
  // outermost one.
  std::uint32_t script_run_depth = 0;
  std::uint64_t script_run_steps = 0;

  // --- Traffic cars (world_traffic.cpp, traffic_contact.cpp) ---
  std::uint32_t traffic_scalar_delete(std::uint32_t car, std::uint32_t flags);
  void traffic_destruct(std::uint32_t car);
  void update_traffic_object(std::uint32_t car);
  void traffic_check(std::uint32_t car);
  void traffic_interaction(std::uint32_t car, std::uint32_t skater, std::uint32_t matrix, std::uint32_t box);
  // The horn step of the update, with the car's unit direction (Q12).
  void traffic_proximity(std::uint32_t car, std::int32_t dx, std::int32_t dz);
  // The update's drive along the path: the last segment's unit direction, or
  // nothing when the car had no node to drive to.
  std::optional<std::array<std::int32_t, 3>> drive_traffic_path(std::uint32_t car);
  void traffic_roof_landing(std::uint32_t car, std::uint32_t skater);
  // A car's sound (none for -1).
  void car_sound(std::int32_t sound);

  // --- Trick and goal objects (trick_objects.cpp, trick_object_display.cpp) ---
  void trick_delete_all();
  void trick_delete_all_preserve();
  std::uint32_t trg_is_goal_object_node(std::uint32_t index);
  std::uint32_t trick_object_construct(std::uint32_t record, std::uint32_t index, std::uint32_t kind);
  std::uint32_t trick_object_scalar_delete(std::uint32_t record, std::uint32_t flags);
  void trick_object_destruct(std::uint32_t record);
  void trick_object_activate_for_object(std::uint32_t item, std::uint32_t skater, std::uint32_t value);
  void trick_object_take(std::uint32_t index);
  void trick_object_activate_goal_object(std::uint32_t index);
  void trick_object_update();
  void trick_object_line_render(std::uint32_t x1, std::uint32_t z1, std::uint32_t x2, std::uint32_t z2,
                                std::uint32_t colour);
  void trick_object_draw_box(std::uint32_t item, std::uint32_t colour);
  void trick_object_offer_all();
  // One trick record through its class's scalar-deleting destructor.
  void delete_trick_record(std::uint32_t record);

  // --- Trick tips (trick_tips.cpp) ---
  void tips_show(std::uint32_t state, std::uint32_t n);
  void tips_update();
  void tips_display();

  // --- The end-of-round event (level_event.cpp) ---
  void level_event_dispatch();
  // --- Platforms (platforms.cpp) ---
  std::uint32_t platform_construct_at(std::uint32_t platform, std::uint32_t position);
  void platform_destruct(std::uint32_t platform);
  std::uint32_t platform_scalar_delete(std::uint32_t platform, std::uint32_t flags);
  void platform_update(std::uint32_t platform);
  void platform_do_physics(std::uint32_t platform);
  std::uint32_t platform_hit(std::uint32_t platform, std::uint32_t damage, std::uint32_t a, std::uint32_t b);
  // The damped motion step of the baddy classes: velocity and spin from
  // their changes, each decayed by its shifts and snapped to rest near zero.
  void damped_motion_step(std::uint32_t object);

  // --- Bouncy platforms (bouncy_platforms.cpp) ---
  void platform_bounce(std::uint32_t platform, std::uint32_t skater, std::uint32_t velocity);
  void platform_bouncy_ai(std::uint32_t platform);

  // --- Platform scripts (platform_scripts.cpp) ---
  std::uint32_t platform_script_command(std::uint32_t platform, std::uint32_t word);
  void platform_script_field(std::uint32_t platform, std::uint32_t word);
  std::uint32_t platform_script_variable(std::uint32_t platform, std::uint32_t word);
  // A new target point (three words at `vector`) to move to; the same one again changes nothing.
  void platform_set_target(std::uint32_t platform, std::uint32_t vector);

  // --- Power-ups in play (powerup_frames.cpp, powerup_taking.cpp) ---
  void powerup_update(std::uint32_t powerup);
  void powerup_check_age(std::uint32_t powerup);
  void powerup_do_physics(std::uint32_t powerup);
  // The physics and the glow of a power-up near a player.
  void powerup_attach_glow(std::uint32_t powerup);
  void powerup_take_effect(std::uint32_t powerup, std::uint32_t skater);
  std::uint32_t powerup_kill(std::uint32_t powerup);
  void powerup_mark_dying(std::uint32_t powerup);
  void powerup_release(std::uint32_t powerup);
  void powerup_destruct(std::uint32_t powerup);
  std::uint32_t powerup_scalar_delete(std::uint32_t powerup, std::uint32_t flags);
  void powerup_set_fields(std::uint32_t powerup, std::uint32_t gravity, std::uint32_t shift);
  void powerup_set_node(std::uint32_t powerup, std::uint32_t node);
  void powerup_allow_sprite();
};

// `reach` times the host's fog-distance factor when that factor is above 1
// (a double product, limited to 4294967295).
std::uint32_t fog_scaled_reach(std::uint32_t reach);

}  // namespace plankrun::runtime::worldkit
