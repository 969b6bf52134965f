#pragma once
// MathKit: the game's console-era maths. A software geometry coprocessor whose
// registers live in guest memory at 0x6A3E00, Q12 fixed-point matrices,
// vectors and angles on guest records, a few console-library packet and card
// routines, the frame clock and two file-name helpers. Each public method
// replaces one retail function (its comment gives the retail address and
// name); retail code reaches it by address through its entry thunk
// (natives.inc), other kits call it directly on the MathKit they hold. Where
// the retail words differ from a method's parameters, a thin `_entry` (or
// per-entry) method takes the retail words and calls the shared one.
//
// Floating-point work runs in x87 extended precision and rounds each retail
// step to float when `precision` is 0 and to double otherwise (x87.h). The kit
// keeps no register or result of its own: every instance works on the same
// guest registers.

#include <cstdint>
#include <vector>

#include "runtime/mathkit/precision_flag.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::mathkit {

class MathKit {
 public:
  MathKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- Coprocessor register operations (gte_registers.cpp) ---
  void clamp_ir_signed();
  void clamp_ir_unsigned();
  void colour_from_ir();
  void leading_zero_count(std::uint32_t value);

  // --- Coprocessor matrix commands (gte_matrix_commands.cpp) ---
  // The engine of the matrix commands: MAC = matrix x vector (optionally >> 12)
  // + translation (address 0: none), IR = MAC saturated (unsigned with lm).
  void matrix_op(std::uint32_t matrix, std::uint32_t vector, std::uint32_t translation, bool shift, bool lm);
  void lcv0();
  void lcv0_lm();
  void lcv1();
  void lcv1_lm();
  void lcv2();
  void lcir();
  void lcirtr();
  void llir_sf0();
  void llirbk();
  void llv0();
  void llv0bk();
  void llv0bk_lm();
  void llv1bk();
  void llv1bk_lm();
  void llv2bk();
  void rt();
  void rtir();
  void rtirtr();
  void rtir_sf0();
  void rtv0();
  void rtv0tr();
  void rtv0_sf0();
  void rtv1();
  void rtv2();
  void mvmva(std::uint32_t shift_code, std::uint32_t vector_code);
  // The retail entry of `mvmva`: three words, the second unused.
  void mvmva_entry(std::uint32_t shift_code, std::uint32_t unused, std::uint32_t vector_code);

  // --- Other coprocessor commands (gte_commands.cpp) ---
  void nclip();
  void cross_sf0();
  void cross_sf12();
  void sqr0();
  void average_z4();
  void interpolate_gpf12();
  void interpolate_gpl0();
  void interpolate_gpl12();

  // --- Perspective transforms (gte_projection.cpp) ---
  void project_vertex(std::uint32_t vector, std::uint32_t depth_slot, std::uint32_t screen_slot,
                      std::int32_t lower_bound);
  void rtps();
  void rtpt();

  // --- Q12 matrices (q12_matrix.cpp) ---
  std::uint32_t rotate_matrix_x(std::int32_t angle, std::uint32_t matrix);
  std::uint32_t rotate_matrix_y(std::int32_t angle, std::uint32_t matrix);
  std::uint32_t rotate_matrix_z(std::int32_t angle, std::uint32_t matrix);
  // m := m x V-transposed through the coprocessor, V given by rows.
  void rotate_columns(std::uint32_t matrix, const std::int32_t (&columns)[3][3]);
  std::uint32_t rotation_from_angles(std::uint32_t angles, std::uint32_t matrix);
  std::uint32_t rotation_from_angles_zyx(std::uint32_t angles, std::uint32_t matrix);
  std::uint32_t rotation_from_angles_again(std::uint32_t angles, std::uint32_t matrix);
  std::uint32_t rotation_chain(std::uint32_t angles, std::uint32_t matrix);
  void matrix_multiply(std::uint32_t out, std::uint32_t left, std::uint32_t right);
  void matrix_transpose(std::uint32_t in, std::uint32_t out);
  void matrix_set_translation(std::uint32_t matrix, std::uint32_t vector);

  // --- Q12 vectors, products and angles (q12_vector.cpp) ---
  std::int32_t isqrt(std::int32_t value);
  std::int32_t normalize(std::uint32_t in, std::uint32_t out);
  std::int32_t ratan2(std::int32_t y, std::int32_t x);
  std::int32_t atan_slope(std::int32_t slope);
  std::int32_t acos_ratio_to_angle(std::int32_t ratio);
  std::uint32_t convert_vector(std::uint32_t matrix, std::uint32_t in, std::uint32_t out);
  std::int32_t cross_sign(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  std::int32_t dot_q12(std::uint32_t a, std::uint32_t b);
  std::int32_t mul_q12(std::int32_t a, std::int32_t b);

  // --- Console-library packets and card state (psx_packets.cpp) ---
  void psx_init_rect_primitive(std::uint32_t packet, std::uint32_t rectangle);
  std::uint32_t psx_load_clut(std::uint32_t table, std::uint32_t x, std::uint32_t y, std::uint32_t count);
  // The two retail entries of `psx_load_clut`, each with its entry count.
  std::uint32_t psx_load_clut256(std::uint32_t table, std::uint32_t x, std::uint32_t y);
  std::uint32_t psx_load_clut16(std::uint32_t table, std::uint32_t x, std::uint32_t y);
  // Callers pass four further words, which are not read.
  void psx_init_terminator(std::uint32_t packet, std::uint32_t unread1 = 0, std::uint32_t unread2 = 0,
                           std::uint32_t unread3 = 0, std::uint32_t unread4 = 0);
  std::uint32_t card_set_busy();
  std::uint32_t card_set_done();
  std::uint32_t card_get_state(std::uint32_t ignored, std::uint32_t state_out, std::uint32_t busy_out);

  // --- Frame clock and simulation timer (frame_clock.cpp) ---
  void update_frame_clock();
  void timer_callback(std::uint32_t timer);
  // The retail entry of `timer_callback`: the five words of a multimedia-timer
  // callback, the third the timer record.
  void timer_callback_entry(std::uint32_t timer_id, std::uint32_t message, std::uint32_t timer,
                            std::uint32_t data1, std::uint32_t data2);

  // --- File names (path_names.cpp) ---
  std::uint32_t change_extension(std::uint32_t name, std::uint32_t extension);
  std::uint32_t park_file_exists(std::uint32_t name);

  pcplatform::PcKit bridge;
  // 0: round float work to single precision; any other value: to double. The
  // entry thunks set it from the retail caller's x87 control word (the kits
  // that follow the caller read one shared word: precision_flag.h).
  PrecisionFlag precision;
  // Part of the kit's fixed shape; empty, and no routine here uses it.
  std::vector<std::uint32_t> words;
};

}  // namespace plankrun::runtime::mathkit
