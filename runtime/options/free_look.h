#pragma once
// The free-look state: the switches read from the game options, the newest
// stick reading of the controller poll, and the look offsets the camera
// computes from it and the skater step reads. Only the game thread touches
// it, through state().

#include <array>
#include <cstdint>

namespace plankrun::runtime::freelook {

// The look offsets of one player's camera.
struct Look {
  std::int32_t yaw = 0;
  std::int32_t pitch = 0;
  std::int32_t distance = 0;
  std::int32_t step = 0;  // the camera's share of the spring back
};

// One stick reading: signed 16-bit axes widened to 32 bits.
struct Stick {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool flag = false;  // cleared on every poll
};

struct FreeLookState {
  bool enabled = false;           // free look is on; while off the poll stores nothing
  std::int32_t mode = 0;          // 0 = spring, the only mode ("stay" acts as spring)
  std::int32_t sensitivity = 5;   // 1..10
  bool invert_x = false;
  bool invert_y = false;
  std::array<Stick, 2> stick{};   // per player; only player 0 receives readings
  std::array<Look, 2> look{};     // per player, written by the camera
  bool fixed = false;             // the fixed-look test switch is on
  Look fixed_look{};              // the look the camera takes while `fixed` is set
  bool active = false;            // some look value of either player is non-zero
  std::array<bool, 2> fresh{};    // a new stick reading waits for the camera
  std::array<std::int32_t, 2> settle{};  // the camera's spring-back timer, per player
};

// The one free-look state, all zero but the sensitivity 5 at start.
FreeLookState& state();

}  // namespace plankrun::runtime::freelook
