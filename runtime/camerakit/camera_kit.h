#pragma once
// CameraKit: the skater camera: its modes, settings, smoothing, effects and
// shake, and free look. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.

#include <array>
#include <cstdint>

#include "runtime/core/core_kit.h"
#include "runtime/guest/camera_view.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/options/free_look.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::camerakit {

// The by-value form of a quaternion object: vtable word, x, y, z, w.
using QuaternionWords = std::array<std::uint32_t, 5>;

class CameraKit {
 public:
  CameraKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), math(memory, services) {}

  // --- Quaternion objects and their maths (quaternions.cpp) ---
  // Object life of the retail quaternion class (the object is `this`).
  std::uint32_t quaternion_construct(std::uint32_t self, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                     std::uint32_t w);
  std::uint32_t quaternion_copy_construct(std::uint32_t self, std::uint32_t source);
  void quaternion_destruct(std::uint32_t self);
  std::uint32_t quaternion_scalar_delete(std::uint32_t self, std::uint32_t flags);
  // out := q * p (q on the left); every input is read before out is written.
  std::uint32_t compose(std::uint32_t out, std::uint32_t p, std::uint32_t q);
  // The rotation whose angle is the vector's length and whose axis is its direction.
  std::uint32_t from_rotation_vector(std::uint32_t out, std::uint32_t vector);
  // Rotations by an angle (4096 a turn) about one axis.
  std::uint32_t about_x(std::uint32_t out, std::uint32_t angle);
  std::uint32_t about_y(std::uint32_t out, std::uint32_t angle);
  std::uint32_t about_z(std::uint32_t out, std::uint32_t angle);
  void to_matrix(std::uint32_t quaternion, std::uint32_t matrix);
  void from_matrix(std::uint32_t matrix, std::uint32_t quaternion);
  // Spherical interpolation from a (t = 0) to b (t = 4096), both by value.
  void slerp(const QuaternionWords& a, const QuaternionWords& b, std::uint32_t t, std::uint32_t out);
  // The retail entry of `slerp`: two five-word objects, t, out.
  void slerp_entry(std::uint32_t a0, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3, std::uint32_t a4,
                   std::uint32_t b0, std::uint32_t b1, std::uint32_t b2, std::uint32_t b3, std::uint32_t b4,
                   std::uint32_t t, std::uint32_t out);
  // The signed difference b - a of two angles, in -2048..2048.
  static std::int32_t angle_delta(std::uint32_t a, std::uint32_t b);

  // --- Camera rigs (camera_rigs.cpp) ---
  // Identity orientations and zero vectors; flags, anchor, distance and the
  // output matrix keep what they held.
  void rig_clear(std::uint32_t rig);
  void rig_construct(std::uint32_t rig);
  std::uint32_t rig_construct_from_record(std::uint32_t rig, std::uint32_t record);
  void rig_destruct(std::uint32_t rig);
  std::uint32_t rig_scalar_delete(std::uint32_t rig, std::uint32_t flags);
  void rig_update(std::uint32_t rig);
  void rig_build_matrix(std::uint32_t rig);
  void rig_blend(std::uint32_t a, std::uint32_t b, std::uint32_t t, std::uint32_t out);
  void rig_copy_matrix(std::uint32_t rig, std::uint32_t out);
  void rig_get_position(std::uint32_t rig, std::uint32_t out);
  void rig_get_target(std::uint32_t rig, std::uint32_t out);

  // --- The camera object's life (camera_object.cpp) ---
  // Builds the camera at `camera` for the skater object `skater`; `player`
  // is the player index unless the skater's pad names another. Returns camera.
  std::uint32_t construct(std::uint32_t camera, std::uint32_t skater, std::uint32_t player);
  void destruct(std::uint32_t camera);
  std::uint32_t scalar_delete(std::uint32_t camera, std::uint32_t flags);
  // Writes the source line and the camera's source file name where the
  // retail assertion report reads them.
  void camera_stamp(std::uint32_t line);

  // --- Follow mode and mode 2 (camera_follow.cpp) ---
  // The behind direction from the tracked point's motion, with the vertical
  // lock, smoothed and steered into the follow orientation.
  void follow_target(std::uint32_t camera);
  // The follow orientation from the behind direction, level against the up
  // vector at `up`, then the yaw turn.
  void steer_to_view(std::uint32_t camera, std::uint32_t up);
  // Turns the follow orientation about y by the yaw offset and free look's yaw.
  void turn_target_about_y(std::uint32_t camera);
  void mode_2(std::uint32_t camera);

  // --- Resets, tripod and death mode (camera_resets.cpp) ---
  void reset_orientation(std::uint32_t camera);
  // The reset, mode 1, and ten frames of the camera's own update.
  void reset_and_settle(std::uint32_t camera);
  void build_tripod_rotation(std::uint32_t camera);
  void death_mode(std::uint32_t camera);

  // --- Smoothing and line validation (camera_smoothing.cpp) ---
  // `rate`: the Q12 blend share for a frame one tick long.
  void smooth_and_validate(std::uint32_t camera, std::uint32_t rate);
  // A camera without a tracked object turns toward its look-at point.
  void smooth_without_target(std::uint32_t camera);

  // --- Camera effects (camera_effects.cpp) ---
  // Ground, side and rear probes tilt and turn the follow orientation, then
  // the blend from the camera orientation and the effects' yaw offset.
  void apply_effects(std::uint32_t camera);

  // --- The per-frame update (camera_update.cpp) ---
  // One frame of the camera, reached through slot 3 of its guest vtable.
  void update(std::uint32_t camera);

  // --- Point mode (camera_point_mode.cpp) ---
  void point_mode(std::uint32_t camera);
  // Point mode from its first frame, the competition set up and its opening message formatted.
  void start_competition_intro(std::uint32_t camera);
  void point_destruct(std::uint32_t point);
  std::uint32_t point_scalar_delete(std::uint32_t point, std::uint32_t flags);

  // --- The viewport commit (viewport_commit.cpp) ---
  void commit_viewport(std::uint32_t camera);

  // --- The tuning block (camera_tuning.cpp) ---
  // Start-up initialisers, one constant triple each.
  void tune_0040ed80(); void tune_0040edb0(); void tune_0040ede0(); void tune_0040ee10();
  void tune_0040ee40(); void tune_0040ee70(); void tune_0040eea0(); void tune_0040eed0();
  void tune_0040ef00(); void tune_0040ef30(); void tune_0040ef60(); void tune_0040ef90();
  void tune_0040f0b0(); void tune_0040efc0(); void tune_0040eff0(); void tune_0040f020();
  void tune_0040f050(); void tune_0040f080();
  void points_clear();
  void points_clear_and_reset_tuning();

  // --- Overrides, window size and their save slot (camera_overrides.cpp) ---
  void set_overrides(std::uint32_t camera, std::uint32_t value);
  void set_override_a(std::uint32_t camera, std::uint32_t value);
  void set_override_b(std::uint32_t camera, std::uint32_t value);
  void set_window_width(std::uint32_t camera, std::uint32_t value);
  void set_window_height(std::uint32_t camera, std::uint32_t value);
  void push_overrides(std::uint32_t camera);
  void pop_overrides(std::uint32_t camera);
  void push_override_b(std::uint32_t camera);
  void pop_override_b(std::uint32_t camera);
  std::uint32_t blend_value(std::uint32_t camera);

  // --- Shake and blend (camera_shake.cpp) ---
  // Starts sway set `kind` (0..2) and flags the shaken objects' lists.
  void apply_shake(std::uint32_t camera, std::uint32_t position, std::uint32_t kind);
  // Sets signal bit 1 on every object of the list from `first`.
  void flag_objects_for_shake(std::uint32_t unused, std::uint32_t first, std::uint32_t unused_too);
  // Steps the blend value toward `target` over `count` ticks (at once for 0).
  void set_blend_target(std::uint32_t camera, std::uint32_t target, std::uint32_t count);

  // --- Pad tuning of the rigs and its debug bars (camera_pad.cpp) ---
  void handle_pad(std::uint32_t camera);
  void draw_debug_bars();
  void clear_flag_419(std::uint32_t camera);
  std::uint32_t in_competition_intro(std::uint32_t camera);

  // --- Copy and compare helpers shared by the camera (camera_copies.cpp) ---
  QuaternionWords copy_quaternion(std::uint32_t object) const;
  void copy_vector(std::uint32_t destination, std::uint32_t source);
  bool vectors_equal(std::uint32_t a, std::uint32_t b) const;
  // Writes `value` into the camera's scratch slot and returns its address.
  std::uint32_t constant(std::uint32_t slot, std::uint32_t value);

  // Where the camera's natives take their caller's precision (1: round to
  // double, 0: to float); null keeps the maths flags as they are set.
  int (*caller_precision)() = nullptr;
  // Hands the caller's precision to the camera's maths members.
  void follow_caller_precision();

  pcplatform::PcKit bridge;
  core::CoreKit core;  // computes in place
  mathkit::MathKit math;

 private:
  // The tick step of the frame: 1, or the ticks of the frame at the high rate.
  std::int32_t tick_step() const;
  void set_vector(std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t z);
  std::array<std::int32_t, 3> vector_at(std::uint32_t at) const;
  // The coprocessor's outer product of the diagonal and IR, each result >> 12.
  std::array<std::int32_t, 3> outer_product(const std::array<std::int32_t, 3>& diagonal,
                                            const std::array<std::int32_t, 3>& ir);
  // The camera work matrix from its three columns.
  void write_work_matrix(const std::array<std::int32_t, 3>& c0, const std::array<std::int32_t, 3>& c1,
                         const std::array<std::int32_t, 3>& c2);
  // One value of the camera player's free-look record while free look is active, else 0.
  std::int32_t free_look_value(std::uint32_t camera, std::int32_t freelook::Look::*member) const;
  void clear_motion_scratch(std::uint32_t camera);
  // Previous := filtered; filtered := the object's position, or (2 x it + previous) / 3.
  void refresh_point(std::uint32_t camera, std::uint32_t previous, std::uint32_t filtered, std::uint32_t object_field);
  // The debug camera's toggle latch, toggle and held controls.
  void debug_camera(std::uint32_t camera);
  std::int32_t sway_angle(std::uint32_t camera, std::uint32_t speed_field, std::uint32_t amplitude_field);
  void apply_sway(std::uint32_t camera, std::int32_t n);
  void default_mode_step(std::uint32_t camera);
  // The smoothing rate of the frame (clears a snap-behind request).
  std::uint32_t frame_rate(std::uint32_t camera);
  // Pitches the follow orientation by `angle` (the rotation on the left).
  void pitch_follow(std::uint32_t camera, std::int32_t angle);
  void vertical_dip(std::uint32_t camera, std::uint32_t skater, std::int32_t v, std::int32_t step,
                    std::int32_t frame_step);
  // Lays the camera's line record from start to end and initialises the query.
  void start_line_query(const std::array<std::int32_t, 3>& start, const std::array<std::int32_t, 3>& end);
  // One probe of the effects along the camera's line record; whether it hit.
  bool effects_probe(const std::array<std::int32_t, 3>& start, const std::array<std::int32_t, 3>& end, bool flag);
  // The Q12 share of the last probe's line before its hit.
  std::int32_t blocked_share();
  // The vector turned by the matrix, through the input and output scratch.
  std::array<std::int32_t, 3> turned_by(std::uint32_t matrix, const std::array<std::int32_t, 3>& v, std::uint32_t input,
                                        std::uint32_t out);
  // Turns the follow orientation about one axis, before it or after it.
  void rotate_follow(std::uint32_t camera, std::uint32_t (CameraKit::*about)(std::uint32_t, std::uint32_t),
                     std::int32_t angle, bool after, std::uint32_t rotation);
  // Copies the four components of one quaternion object into another.
  void copy_components(std::uint32_t to, std::uint32_t from);
  void smooth_behind(std::uint32_t camera, bool hold);
  void rig_refresh_anchor(std::uint32_t rig);
  void rig_lerp_vector(std::uint32_t out, std::uint32_t a, std::uint32_t b, std::uint32_t t, std::uint32_t work);
};

}  // namespace plankrun::runtime::camerakit
