#pragma once
// VideoKit: in-game replays: recording and playing back runs as compact bit
// streams with events, highlights and frame stepping. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address. All replay state lives in guest
// memory (replay_layout.h); the kit keeps nothing between calls.

#include <cstdint>
#include <string>

#include "runtime/core/core_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::videokit {

class VideoKit {
 public:
  VideoKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), math(memory, services) {}

  // The replay header of one stream (replay_header.cpp).
  void write_header(std::uint32_t destination, std::uint32_t player);  // 0x4CB810

  // The bit stream (bit_stream.cpp).
  std::uint32_t bits_needed(std::int32_t value);                                       // 0x4CCC40
  void write_bits(std::uint32_t record, std::uint32_t value, std::int32_t count);      // 0x4CCC70
  std::uint32_t read_bits(std::uint32_t record, std::int32_t count);                   // 0x4CD5A0
  std::int32_t read_signed_bits(std::uint32_t record, std::int32_t count);             // 0x4CD690
  std::uint32_t read_flag(std::uint32_t record);                                       // 0x4CD710
  void flush_input_block(std::uint32_t record);                                        // 0x4CBF70

  // Events and car positions (replay_events.cpp).
  void reset_sound_queue();                                                             // 0x4CB320
  void push_sound(std::uint32_t kind, std::uint32_t number);                            // 0x4CB330
  std::uint32_t sound_pending();                                                        // 0x4CB360
  void pop_sound(std::uint32_t kind_out, std::uint32_t number_out);                     // 0x4CB380
  void record_sound_stop(std::uint32_t voice);                                          // 0x4CB3C0
  // Callers pass the volume and a third word too; only the sound is kept.
  void record_sound_start(std::uint32_t sound, std::uint32_t volume = 0, std::uint32_t extra = 0);                                         // 0x4CB3F0
  void reset_splats();                                                                  // 0x4CB420
  void record_splat(std::uint32_t skater, std::int32_t splat);                          // 0x4CB430
  void reset_trick_objects();                                                           // 0x4CB4B0
  void record_trick_object(std::uint32_t player, std::int32_t index);                   // 0x4CB4C0
  void store_car_position(std::uint32_t skater, std::int32_t car, std::uint32_t x, std::uint32_t y,
                          std::uint32_t z, std::uint32_t angles_xy, std::uint32_t angle_z);  // 0x4CDE80
  void load_car_position(std::uint32_t skater, std::int32_t car, std::uint32_t position_out,
                         std::uint32_t angles_out);                                     // 0x4CDEF0
  void reset_skater_input(std::uint32_t skater);                                        // 0x4CBF30

  // Frame encoding (frame_writer.cpp, frame_reader.cpp).
  void write_frame_checked(std::uint32_t skater);                 // 0x4CC0E0
  void write_frame(std::uint32_t skater);                         // 0x4CC190
  void apply_frame(std::uint32_t skater, std::int32_t mode);      // 0x4CCD70
  void matrix_to_angles(std::uint32_t matrix, std::uint32_t out);  // 0x4CC0A0
  // Scripted runs only (no host): fills `size` bytes at `address` from the
  // queued answers of the service `name`, four little-endian bytes each.
  void take_filled(std::uint32_t address, std::uint32_t size, const std::string& name);

  // Stream control (stream_control.cpp).
  void allocate_stream_buffers();                                  // 0x4CBA30
  void free_stream_buffers();                                      // 0x4CBCA0
  void clear_playback_state();                                     // 0x4CBC90
  void configure_stream_state(std::uint32_t skater, std::uint32_t state, std::int32_t first_frame,
                              std::int32_t last_frame);             // 0x4CBCE0
  void stop_stream(std::uint32_t skater);                          // 0x4CBFA0
  void rewind_stream(std::uint32_t skater);                        // 0x4CC020
  std::uint32_t is_playing();                                      // 0x4CDE70
  std::uint32_t start_playback();                                  // 0x4CDC20
  void register_animations();                                      // 0x4CDDC0
  void clear_body_state();                                         // 0x4CB2C0, 0x4CB2B0

  // Highlights (highlights.cpp).
  void highlight_start(std::uint32_t skater);                      // 0x4CB580
  void highlight_end(std::uint32_t skater, std::int32_t value);    // 0x4CB5C0
  void prepare_highlights();                                       // 0x4CB6E0

  // Playback and stepping (playback.cpp) and the replay camera (replay_camera.cpp).
  void playback(std::uint32_t skater);                             // 0x4CD750
  void camera_trigger(std::uint32_t skater);                       // 0x411FC0
  void advance_frames(std::int32_t frames);                        // 0x4CBBB0
  void advance_highlight();                                        // 0x4CBC40
  std::uint32_t is_paused();                                       // 0x4CDA90
  void handle_stepping();                                          // 0x4CDAB0

  // Short-vector maths (short_vectors.cpp).
  void scale_shorts(std::uint32_t out, std::uint32_t s, std::uint32_t v);                      // 0x4CB130
  void shift_shorts(std::uint32_t out, std::uint32_t v, std::uint32_t n);                      // 0x4CB1D0
  std::uint32_t shorts_length(std::uint32_t v);                                                // 0x4CADC0
  std::uint32_t shorts_mul_assign(std::uint32_t v, std::uint32_t s);                           // 0x4CAE50
  std::uint32_t shorts_div_assign(std::uint32_t v, std::uint32_t d);                           // 0x4CAE80
  void shorts_shift_right(std::uint32_t v, std::uint32_t n);                                   // 0x4CAEB0
  void shorts_shift_left(std::uint32_t v, std::uint32_t n);                                    // 0x4CAED0
  std::uint32_t shorts_angle_difference(std::uint32_t a, std::uint32_t out, std::uint32_t b);  // 0x4CAFA0
  std::uint32_t shorts_mul_out(std::uint32_t out, std::uint32_t v, std::uint32_t s);           // 0x4CB0E0
  std::uint32_t shorts_div_out(std::uint32_t out, std::uint32_t v, std::uint32_t d);           // 0x4CB180
  std::uint32_t shorts_shift_left_out(std::uint32_t out, std::uint32_t v, std::uint32_t n);    // 0x4CB220
  std::uint32_t shorts_negate_out(std::uint32_t v, std::uint32_t out);                         // 0x4CB270

  pcplatform::PcKit bridge;
  core::CoreKit core;  // computes in place
  mathkit::MathKit math;

 private:
  // The stream record of a skater: the first player's when it is the first
  // player's skater, else the other player's.
  std::uint32_t record_of(std::uint32_t skater) const;
  // The next stream word, or 0 without a load when the pointer has left the
  // stream area or the record has no stream (playback then ends at its next
  // frame).
  std::uint32_t load_word(std::uint32_t record);
  // Stores the accumulator as the next stream word and empties it.
  void store_accumulator(std::uint32_t record);
  // The first width class of the table wide enough for `needed` bits (the
  // widest when none is); its code written, its width returned.
  std::uint32_t choose_class(std::uint32_t widths, std::uint32_t needed) const;
  std::int32_t write_class(std::uint32_t record, std::uint32_t widths, std::uint32_t chosen);
  // The class read one bit at a time, and its width from the table.
  std::int32_t read_class_width(std::uint32_t record, std::uint32_t widths);
  // The sound and event fields of a frame.
  void write_sound_field(std::uint32_t record);
  void write_events_field(std::uint32_t record, std::uint32_t skater);
  void play_sound_field(std::uint32_t record);
  void play_events_field(std::uint32_t record, std::uint32_t skater);
  void replay_trick_object_take(std::uint32_t skater, std::uint32_t index);
  void rerun_collision(std::uint32_t record, std::uint32_t skater);
  // One round of playback's effects after an applied frame.
  void replay_effects(std::uint32_t record, std::uint32_t skater);
  void end_of_stream(std::uint32_t record, std::uint32_t skater);
  // Camera helpers: a 12-byte point query by retail address (its words, or
  // in a scripted run the points' bytes in the text).
  std::uint32_t point_query(std::uint32_t address, std::uint32_t a, std::uint32_t b);
  std::uint32_t decode_node(std::uint32_t node);
};

}  // namespace plankrun::runtime::videokit
