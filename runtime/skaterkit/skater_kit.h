#pragma once
// SkaterKit: one skater's frame: stats and timers, the physics states, trick
// and landing steps, and the skater's basis and animation requests. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.
//
// Its leading bridge and maths kit are also the layout the collision natives
// work through; a second pair follows them.

#include "runtime/collision/collision_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::skaterkit {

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

  pcplatform::PcKit second_bridge;
  mathkit::MathKit second_math;
};

}  // namespace plankrun::runtime::skaterkit
