#pragma once
// CoreKit: the engine core: the retail main program, level launch and loop,
// gameplay update and display drivers, start-up and clean-up, and the shared
// vector, angle, distance and random-number utilities. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include <cstdint>
#include <string>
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
};

}  // namespace plankrun::runtime::core
