#pragma once
// SkaterKit: one skater's frame: stats and timers, the physics states, trick
// and landing steps, and the skater's basis and animation requests. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.
//
// Its leading bridge and maths kit are also the layout the collision natives
// work through; a second pair follows them.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/collision/collision_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/probe_line.h"

namespace plankrun::runtime::rail {
class RailKit;
}  // namespace plankrun::runtime::rail

namespace plankrun::runtime::skaterkit {

class AccelerationUpdate;
class AirStep;
class BrakeMode;
class ContinuousSounds;
class SweptContact;
class GroundStep;
class PhysicsFrame;
class PrePhysicsOllie;
class RailStep;

class SkaterKit : public collision::CollisionKit {
 public:
  SkaterKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : CollisionKit(memory, services), second_bridge(memory, services), second_math(memory, services) {}

  // The button-history trick input (the skater's this word first).
  std::uint32_t derive_trick_pattern(std::uint32_t skater);
  void record_trick_state(std::uint32_t skater, std::uint32_t code, std::uint32_t state);
  void refresh_trick_history(std::uint32_t skater);
  std::uint32_t match_trick_history(std::uint32_t skater, std::uint32_t start, std::uint32_t back,
                                    std::uint32_t window, std::uint32_t stop, std::uint32_t skip_diagonals);
  void consume_trick_record(std::uint32_t skater, std::uint32_t code, std::uint32_t state);

  // The trick file in guest memory (trick_file.cpp).
  std::uint32_t tricks_load_binary();
  void unload_gtricks();

  // The extra animations (extra_animations.cpp).
  void reset_extra_animations();
  void register_animation(std::uint32_t id);
  std::uint32_t animation_in_lists(std::uint32_t id);

  // The level start's scan of the trick scripts (trick_script_scan.cpp).
  void parse_stream(std::uint32_t script);
  void parse_table(std::uint32_t table);
  void trick_script_initialize();

  // Trick scripts in guest memory.
  std::uint32_t trick_script_read_word(std::uint32_t position_word);
  std::uint32_t trick_script_command_size(std::uint32_t command);

  // The trick selection and the trick start queue.
  void select_trick_sequence(std::uint32_t skater);
  void queue_trick_start(std::uint32_t skater, std::uint32_t script, std::uint32_t code, std::uint32_t frame,
                         std::uint32_t extended, std::uint32_t immediate, std::uint32_t special);
  void start_pending_trick(std::uint32_t skater);
  // The trick input's frame step (skater_trick_input.cpp).
  void trick_script_update(std::uint32_t skater);

  // --- The skater's foundations: call forwarding, state and animation,
  // basis and vectors, stats, bails, timer and flips, rail exit and press
  // queries. Natives that retail callers reach with a trailing source-line
  // word take it as their last parameter (never read); direct kit calls
  // leave it out.

  // A retail method call by address with the object word first
  // (PcKit::thiscall); a trailing source-line word is the caller's last word.
  void thiscall(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words = {}) {
    bridge.thiscall(address, object, std::move(words));
  }
  std::uint32_t thiscall_value(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words = {}) {
    return bridge.thiscall_value(address, object, std::move(words));
  }

  // State transitions and animation requests (skater_state.cpp).
  void state_transition(std::uint32_t skater, std::int32_t state, std::uint32_t source_line = 0);
  void flip_animation_transition(std::uint32_t skater);
  void animation_request_start(std::uint32_t skater, std::uint32_t id, std::uint32_t source_line = 0);
  void animation_request_start_default_end(std::uint32_t skater, std::uint32_t id, std::int32_t start,
                                           std::uint32_t source_line = 0);
  void animation_request_range(std::uint32_t skater, std::uint32_t id, std::int32_t start, std::int32_t end,
                               std::uint32_t source_line = 0);
  void animation_request_full(std::uint32_t skater, std::uint32_t id, std::int32_t start, std::int32_t end,
                              std::int32_t other_end, std::uint32_t source_line = 0);
  void animation_cycle(std::uint32_t object, std::uint32_t id, std::uint32_t step);
  std::int32_t ping_pong(std::int32_t low, std::int32_t high, std::int32_t rate);
  void restore_saved_pose(std::uint32_t skater);
  void reset_trick_buffers(std::uint32_t skater);
  void set_panel_number(std::uint32_t skater, std::uint32_t player_number);

  // The orientation basis and plane routines (skater_basis.cpp).
  void fru_from_rotation_matrix(std::uint32_t skater);
  void publish_orientation_basis(std::uint32_t skater);
  void rebuild_sideways_basis(std::uint32_t skater);
  void remove_normal_component(std::uint32_t vector, std::uint32_t normal_xy, std::uint32_t normal_z);
  void damp_to_ground_plane(std::uint32_t source, std::uint32_t normal, std::uint32_t target);
  void normalize_fixed12(std::uint32_t vector);
  void negate_vector(std::uint32_t source, std::uint32_t target);
  void multiply_columns(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // --- The air orientation (skater_air_physics.cpp).
  // The skater's matrix times a guest 3x3 i16 Q12 matrix, in place.
  void rotate_orientation(std::uint32_t skater, std::uint32_t matrix);
  void upright_correction(std::uint32_t skater);
  // The pose drawn this frame: saved, pivoted by a flip or script spin and
  // tilted by the balance.
  void temp_transform(std::uint32_t skater);
  // A flight-line hit on a face with surface flag 0x40 (the SLineInfo at
  // `line`), and the up vector pulled toward world up with the basis rebuilt.
  void air_recovery_for_hit(std::uint32_t skater, std::uint32_t line);
  void update_air_basis(std::uint32_t skater);
  // The turning animations from the turn input (skater_heading.cpp).
  void update_heading(std::uint32_t skater);

  // Response damping and whole-unit vectors (skater_vectors.cpp).
  void damp_response_vector(std::uint32_t skater);
  std::int32_t vector_length(std::uint32_t vector);
  void unit_vector(std::uint32_t destination, std::uint32_t source);
  void vector_normalize(std::uint32_t vector);

  // Stats and profile values (skater_stats.cpp).
  std::uint32_t deck_record(std::uint32_t character, std::uint32_t deck);
  void init_stats(std::uint32_t skater);
  std::int32_t profile_value(std::uint32_t skater, std::uint32_t stat);

  // Bails and rumble (skater_bails.cpp).
  void bail(std::uint32_t skater, std::uint32_t kind, std::uint32_t argument);
  void trick_bail(std::uint32_t skater);
  void bail_when_flipping(std::uint32_t skater, std::uint32_t unused = 0);
  void vibrate(std::uint32_t skater, std::uint32_t level, std::uint32_t motor, std::uint32_t duration);

  // The run timer, flip turns and manual entry (skater_timers.cpp).
  void handle_timer(std::uint32_t skater);
  void handle_flips(std::uint32_t skater);
  void maybe_manual(std::uint32_t skater, std::uint32_t ignored, std::uint32_t reset);

  // Trick script start, rail exit and press queries (skater_rail_exit.cpp).
  void trick_script_start(std::uint32_t skater, std::uint32_t script);
  void leave_rail(std::uint32_t skater);
  void grind_off_sound(std::uint32_t skater);
  void grind_trick_start(std::uint32_t skater, std::uint32_t number);
  std::int32_t pad_press_time(std::uint32_t skater, std::uint32_t button, std::uint32_t n);
  std::uint32_t pad_pressed_with(std::uint32_t skater, std::uint32_t a, std::uint32_t b, std::int32_t window);
  std::uint32_t pad_both_recent(std::uint32_t skater, std::uint32_t a, std::uint32_t b, std::int32_t window);

  // The trick-script interpreter (skater_trick_script.cpp).
  void trick_script_execute(std::uint32_t skater);
  // 1 while the started trick's button is held (no release of its code
  // recorded after its frame), else 0.
  std::uint32_t trick_history_clear(std::uint32_t skater);
  // A script's frame operand resolved against the current animation.
  std::int32_t trick_resolve_frame(std::uint32_t skater, std::int32_t frame);

  // --- Ground physics (skater_ground_physics.cpp and its neighbours).
  // One ground frame in physics states 0, 2 and 7.
  void do_ground_physics(std::uint32_t skater);
  // One air frame in physics states 1, 3 and 6 (skater_air_step.cpp).
  void do_air_physics(std::uint32_t skater);
  // The ground turn step, the slope's steering correction (its answer in the
  // surface turn amount), and the turn about the skater's own up axis with
  // the velocity turned by the angle less `phase` when `turn_velocity` is set.
  void ground_surface_response(std::uint32_t skater);
  void surface_response_correction(std::uint32_t skater, std::int32_t k);
  void apply_turn_velocity_phase(std::uint32_t skater, std::int32_t angle, std::uint32_t turn_velocity,
                                 std::int32_t phase);
  // The position stored after a sweep of the move (unless already placed
  // this frame), and the response to a surface of packed normal.
  void position_write_path(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z);
  void collision_response(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z, std::int32_t turn);
  // The recoveries after contact.
  void rebuild_orientation_recovery(std::uint32_t skater);
  void exit_ground_collision_recovery(std::uint32_t skater);
  void air_collision_recovery(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z);
  void air_landing_orientation_recovery(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z);
  // The bouncing platforms near the object's move; answers the move box's low z.
  std::uint32_t platform_bounce(std::uint32_t object);
  // A wall beside a grounded skater on `side` (+1 right, -1 left) within
  // `reach` units: 1 when the skater was placed beside it.
  std::uint32_t grounded_bounce_probe(std::uint32_t skater, std::int32_t side, std::int32_t reach,
                                      std::uint32_t respond);

  // --- One skater's frame of motion (skater_physics_frame.cpp) and its move
  // by physics state (skater_physics_dispatcher.cpp).
  void physics_frame(std::uint32_t skater);
  void physics_dispatcher(std::uint32_t skater);
  // The turn, spin and air lean from the pad (skater_action_step.cpp).
  void action_physics_step(std::uint32_t skater);
  // The wall bounce of a grounded skater, a step of the physics frame with no
  // retail address of its own (skater_wall_bounce.cpp).
  void wall_bounce(std::uint32_t skater);
  // The push of a grounded skater (skater_acceleration.cpp).
  void update_acceleration(std::uint32_t skater);
  // The ollie's crouch, charge, landing and take-off (skater_ollie.cpp).
  void pre_physics_ollie(std::uint32_t skater);

  // --- Contact and recovery around the physics states.
  // The command points the skater's move crossed this frame, and the contact
  // of the two skaters of a two-player game (skater_trigger_check.cpp).
  void check_for_triggers(std::uint32_t skater);
  void collide_with_other_player(std::uint32_t skater);
  // The stance flip before the ground physics and the side probes after it
  // (skater_ground_preparation.cpp).
  void ground_preparation(std::uint32_t skater);
  void run_grounded_bounce_recovery(std::uint32_t skater);
  // The bail's hold on the drive, the nollie toggle and the object's angles
  // from its rotation matrix (skater_blocked_reset.cpp).
  void blocked_physics_reset(std::uint32_t skater);
  void update_nollie_flip(std::uint32_t skater);
  void orientation_angles(std::uint32_t skater);
  // The grind's point timer, the turn sound, the per-trick flags and the
  // board sounds by terrain (skater_board_sounds.cpp).
  void advance_point_timer_when_moved(std::uint32_t skater);
  void animation_completion_check(std::uint32_t skater);
  void clear_trick_flags(std::uint32_t skater);
  void play_takeoff_sound(std::uint32_t terrain);
  void play_landing_sound(std::uint32_t terrain);
  // The frame's check that a floor lies under the position (x, y, z), with
  // its repairs (skater_outer_floor.cpp).
  void outer_floor_recovery(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z);
  // The throw off a footplant and the basis of state 8 (skater_footplant.cpp).
  void enter_footplant_state(std::uint32_t skater);
  void update_special_basis_state(std::uint32_t skater);
  // Braking on the ground (skater_brake.cpp).
  void update_brake_mode(std::uint32_t skater);
  // The four looping voices of the skater (skater_continuous_sounds.cpp).
  void handle_continuous_sounds(std::uint32_t skater);
  // Physics state 5 (skater_swept_contact.cpp).
  void update_swept_contact_state(std::uint32_t skater);
  // The surface probes of state 5 and the rail code (skater_surface_probes.cpp),
  // on an SLineInfo record whose end points are set: the set-up and zone query
  // (without a live host the 80 answer bytes from the hit distance on filled
  // from the zone query's scripted values); the same with the hit face's
  // surface flags published; the skater's basis, surface normal and velocity
  // turned onto the hit surface; and the hit normal kept as the surface normal
  // (the frame time added to the same-normal time while it stays the same).
  void zone_query(std::uint32_t line);
  void cast_line(std::uint32_t line);
  void stand_on_surface(std::uint32_t skater, std::uint32_t line);
  void remember_normal(std::uint32_t skater, std::uint32_t line);

  // --- The skater model's vertex data (skater_mesh_parts.cpp).
  // The first of slots 0..18 holding the body-part code (0 when none, reported).
  std::uint32_t find_part_index(std::uint32_t skater, std::uint32_t code);
  // Moves the z of the three offset parts to the region's new vertex offset.
  std::uint32_t offset_part_vertices(std::uint32_t skater, std::uint32_t offset);
  // Scales the parts by their fatten factors (the inverse with `undo`).
  void fatten(std::uint32_t skater, std::uint32_t amount, std::uint32_t undo, std::uint32_t type);
  // The guest bytes as they stand, for the text of a service call.
  std::string bytes_string(std::uint32_t address, std::uint32_t size);

  // --- The skater's particles (skater_terrain_effects.cpp).
  // Sparks or debris and pad vibration on rough terrain, growing with speed.
  void do_terrain_effects(std::uint32_t skater);
  // Nine glass line sparks around the skater, and the tag acknowledged.
  void spawn_tag_glass(std::uint32_t skater);

  // --- After the motion of a frame (skater_landing.cpp).
  // The rail search, the landing timers and, on a found rail, the grind start
  // (or a bail when a running trick cannot be broken off).
  void landing_cleanup(std::uint32_t skater);
  // A manual's frame: point timer, balance drift, input and wobble, and its end.
  void ground_post_collision(std::uint32_t skater);

  // --- The grind code (skater_start_grind.cpp).
  // A level node's Q12 position, decoded by retail address.
  std::array<std::int32_t, 3> decode_node_position(std::uint32_t node);
  // The Q12 unit vector of the triple (left in the unit scratch).
  std::array<std::int32_t, 3> unit_of(const std::array<std::int32_t, 3>& vector);
  // The rail search: the best rail segment near this frame's move fills the
  // grind snap fields and the rail found flag.
  void rail_update(std::uint32_t skater);
  // The grind start: the skater snapped onto the found rail, the repeat
  // penalty and balance rate, the grind side flags, the grind trick and,
  // while its script keeps the skater grinding, the sound, the rail state
  // and the velocity along the rail.
  void start_grind(std::uint32_t skater, std::uint32_t grind_flag);
  // One frame on the rail (skater_rail_physics.cpp): the slide along the
  // rail's segments, the facing, the balance and its fall, the roll by the
  // balance and the wall probe ahead.
  void update_rail_physics(std::uint32_t skater);

  // --- Rail gaps, handplants and rail trick objects (skater_rail_gaps.cpp).
  // The u16 type of the level node.
  std::uint32_t node_type(std::uint32_t node);
  // The node address of the first of a link list's first two links that is a
  // trick object (type 12 or 14); 0 when neither is.
  std::uint32_t linked_object(std::uint32_t list);
  // The guest address of a trick-object node's identifier word.
  std::uint32_t linked_identifier_at(std::uint32_t node_address);
  // The trick object linked to the rail node, registered as tricked on.
  void register_rail_trick_object(std::uint32_t skater, std::uint32_t node);
  // The rail gap named by the trick object linked to the grind node: scored,
  // and the node's links pulsed.
  void complete_rail_gap(std::uint32_t skater);
  // The skater into a handplant on the rail.
  void enter_handplant(std::uint32_t skater);

  pcplatform::PcKit second_bridge;
  mathkit::MathKit second_math;

 private:
  friend class AccelerationUpdate;
  friend class AirStep;
  friend class BrakeMode;
  friend class ContinuousSounds;
  friend class SweptContact;
  friend class GroundStep;
  friend class PhysicsFrame;
  friend class PrePhysicsOllie;
  friend class RailStep;

  // A line query of the physics (skater_probe_line.cpp), on the position
  // probe line unless another line is named: the set-up and zone query on
  // the line as it stands; the answer copied out (filled from the zone
  // query's scripted values without a live host) with the hit face's surface
  // flags published; and both after writing the two end points.
  void query_probe_line(std::uint32_t line = physics::kProbeLine);
  Hit take_probe_hit(std::uint32_t line = physics::kProbeLine);
  Hit probe_line(std::uint32_t line, const std::int32_t (&start)[3], const std::int32_t (&end)[3]);
  // The wall bounce's probes on the position probe line: from `lift` units
  // up the skater `side` units against its right vector (the head probe
  // (60, 0) runs from the position 60 units up); the query by retail address,
  // its scripted answers stored at the result offsets; true on a hit.
  void wall_probe_line(std::uint32_t skater, std::int32_t lift, std::int32_t side);
  bool wall_probe_hits(std::uint32_t query, std::initializer_list<std::uint32_t> results);
  // A query of the floor check on the line as it stands (its five answer
  // words scripted without a live host); true on a hit.
  bool floor_line_hits(std::uint32_t line);
  // The position write by retail address (its three answers taken in
  // scripted replay), and the same `distance` units off a hit along its normal.
  void write_position(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z);
  void write_position_off(std::uint32_t skater, const Hit& hit, std::int32_t distance);
  // One probe of the position write: true on a hit.
  bool write_path_probe_hits();
  // No live host: the methods fill what their callees would have written.
  bool replaying() const;
  // The next scripted value of the retail routine's service (default 0).
  std::uint32_t scripted_word(std::uint32_t address);
  // isqrt(v . v) << 6 of the guest triple.
  std::int32_t q12_length(std::uint32_t vector);
  // The bump of a head-on wall hit with its animation word, and whether the
  // hit may bump (`velocity_copy` 0: no speed gate).
  void bump_reaction(std::uint32_t skater, std::uint32_t word);
  bool may_bump(std::uint32_t skater, std::uint32_t velocity_copy, std::uint32_t normal);
  // The heading's frame toward a target, then its range request.
  void heading_frame_step(std::uint32_t skater, std::uint32_t animation, std::uint32_t word, std::int32_t f);
  // Spin angle wraps past a half turn, counted unless held.
  void count_spin_wraps(std::uint32_t skater);
  // The sideways hit of the air collision recovery and its drop checks.
  void sideways_hit_bail(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z);
  void check_drop(std::uint32_t skater);
  // target := a x b of guest triples through the coprocessor's outer product
  // (the low halves of a on the rotation diagonal, of b in the vector
  // registers); and the same on values.
  void gte_cross(std::uint32_t a, std::uint32_t b, std::uint32_t target);
  void gte_cross_values(const std::int32_t (&a)[3], const std::int32_t (&b)[3], std::int32_t (&product)[3]);

  // The animation start every request form ends in.
  void request_animation(std::uint32_t skater, std::uint32_t id, std::int32_t start, std::int32_t end,
                         std::int32_t other_end);
  // target := (vector at skater + a) x (vector at skater + b) through the
  // coprocessor's outer product with a 12-bit shift.
  void basis_cross_product(std::uint32_t skater, std::uint32_t a, std::uint32_t b, std::uint32_t target);
  // 64 x the floor square root of velocity . velocity (0 below 1).
  std::int32_t speed(std::uint32_t skater);
  // The orientation angles refreshed as the sparks' trajectory, within the
  // cone (spread, reach, 0) laid in the spark scratch.
  void aim_sparks(std::uint32_t skater, std::int32_t spread, std::int32_t reach);
  // The landing cleanup's test whether a running trick may be broken off for
  // a grind, and its frame window test (`mark`: marked broken off on a pass).
  bool trick_breaks_off(std::uint32_t skater);
  bool frame_window_passes(std::uint32_t skater, bool mark);
  // One rail segment A-B of the rail search (`lo`, `hi`: the search box),
  // and the ledge side probes beside an accepted one.
  void search_segment(std::uint32_t skater, rail::RailKit& rails, std::uint32_t rail, std::uint32_t a,
                      std::uint32_t b, const std::array<std::int32_t, 3>& lo, const std::array<std::int32_t, 3>& hi);
  void probe_ledge_sides(std::uint32_t skater, std::uint32_t a, std::uint32_t b);
  // The trick object linked to a rail node, stepping back along the rail on a
  // miss when asked: its node address (0: none) and the rail node linking it.
  // A walk that loops without coming back to the node fails naming `routine`.
  std::pair<std::uint32_t, std::uint32_t> rail_linked_object(std::uint32_t skater, std::uint32_t node, bool step_back,
                                                             const char* routine);
};

}  // namespace plankrun::runtime::skaterkit
