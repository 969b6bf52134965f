/*
 * Declares the kit that builds, moves and destroys effect objects, each passed around as a 32-bit
 * guest address and not as a C++ object. A chain of BitClass records describes each class family:
 * construct_as walks it from the base up, and destruct_as walks it back down. A concrete
 * constructor such as motion_blur_construct calls construct_as first and then fills in its own
 * fields. Moves step the position and then the sprite's scale, colour or frame, and a spent bit is
 * handed to die. Scalar deletes run the destruction and free the block only on request.
 */
#pragma once
// BitKit: effect bits: particles, debris, glows, sparks, dust and shattering
// world objects. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.
// All bit state lives in guest memory: the thirteen lists, the counters and
// the bits themselves.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/core/core_kit.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::bitkit {

// BitClass is only declared here and completed after BitKit, because it holds a pointer to a
// BitKit method; the methods below take it by reference, for which the declaration is enough.
struct BitClass;
struct GlowScreen;
struct PolyLineForm;
struct PolyLineDraw;
struct DustOuts;
namespace cheat {
struct CheatEffect;
}

// Vector arguments are guest addresses too: set_pos reads three consecutive words at v, v + 4 and
// v + 8. A host pointer or a packed value in their place would be read as an address.
class BitKit {
 public:
  // The three members get the same memory and services, so what one writes to guest memory the
  // others work on as well.
  BitKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), geometry(memory, services) {}

  // --- Lists, allocation and the passes (bit_lists.cpp) ---
  void bit_init();
  void delete_bit_list(std::uint32_t first);
  void bit_delete_all();
  void remove_dead_bits();
  void remove_dead_list(std::uint32_t first);
  // The block has to come back zeroed. bit_construct writes only nine words from the position on,
  // the three damping shifts and the vtable word, so links, age, life and flag bytes keep whatever
  // the block holds.
  std::uint32_t bit_new(std::uint32_t size);
  // scalar_delete_as calls this after destruct_as, since the destruction still writes the vtable
  // word and unlinks the bit inside the block.
  void bit_delete(std::uint32_t block);
  // construct_as calls this last for a level, when the vtable word and fields of that level are
  // written. A list joined here has to be left through delete_from with the same head.
  void attach_to(std::uint32_t bit, std::uint32_t head);
  void delete_from(std::uint32_t bit, std::uint32_t head);
  // Moves call this as their final step: simple_anim_move when the end frame is reached,
  // age_one_frame when the life is used up. Neither touches the bit afterwards, and new code after
  // such a call should not either.
  void die(std::uint32_t bit);
  void move_list(std::uint32_t first);
  void bit_move_all();

  // Bridges to the retail heap and the game's random generator.
  std::uint32_t alloc(std::uint32_t size);
  std::uint32_t block_size(std::uint32_t block);
  void mem_delete(std::uint32_t block);
  std::uint32_t rnd(std::uint32_t n);
  void count_owned_block(std::uint32_t block);
  void free_owned_block(std::uint32_t block);

  // --- The base class (bit_base.cpp) ---
  void bit_construct(std::uint32_t bit);
  std::uint32_t bit_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  // The last step of destruct_as. It takes one off the bit count, so it must run exactly once for
  // each bit_construct; it neither leaves a list nor frees the block.
  void bit_destruct(std::uint32_t bit);
  // The position moves by the old velocity, and only then does the velocity take the acceleration
  // and the damping. With velocity 100, acceleration 20 and shift 1, the position gains 100 and
  // the velocity becomes 120 - 60 = 60; another order would change the path.
  void bit_move(std::uint32_t bit);
  // Copies the three words, so the bit does not follow later changes to the vector at v.
  void set_pos(std::uint32_t bit, std::uint32_t v);
  // Draws from 2 * range + 1 values and subtracts range to centre them. For range 3 the draws 0..6
  // become -3..3, and a draw of 5 stores 2 << 12 = 8192. The range must not be negative, or the
  // number of values makes no sense.
  void set_random_velocity(std::uint32_t bit, std::int32_t range);
  // The first argument is the address of the colour word, which is changed in place. With amount
  // 0x18, 0x2C102030 becomes 0x2C000818: 0x10 is below the amount and goes to 0, 0x20 drops to
  // 0x08 and 0x30 to 0x18. A negative amount raises the bytes and can wrap them, as 0xFF with -1
  // gives 0.
  void reduce_rgb(std::uint32_t colour, std::int32_t amount);
  void class_destruct(std::uint32_t object);
  // Bit 0 of flags asks for the storage to be freed, here by the engine's class delete and not by
  // bit_delete, and the bit count is left alone. The address is returned even when its storage has
  // just been given back.
  std::uint32_t class_scalar_delete(std::uint32_t object, std::uint32_t flags);

  // Vector steps of the moves: d += s; v -= v >> shift per axis.
  void vec3_add(std::uint32_t d, std::uint32_t s);
  // The age goes up before it is compared, so a life of 3 ends on the third call and a life of 0
  // on the first. The signed age never exceeds 32767, so a life above that is never reached.
  void age_one_frame(std::uint32_t bit);
  // The second argument is the address of three shift bytes, one per axis, of which the low five
  // bits count. A shift of 0 takes the whole value away and stops the axis. The arithmetic shift
  // rounds down, so with shift 1 a value of 5 goes 3, 2, 1 and stays at 1, while -5 goes -2, -1,
  // 0.
  void vec3_decay_shift(std::uint32_t v, std::uint32_t shifts);
  // A retail method by address, with the object in front of the words.
  void thiscall(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words = {});

  // The class pattern (bit_class.cpp): every level from the base up
  // constructs itself (vtable word, fields, its list); destruction runs the
  // levels from the class down, each writing its own vtable word back and
  // leaving its list, the base level taking the bit off the count.
  std::uint32_t construct_as(std::uint32_t bit, const BitClass& type);
  // The type must be the bit's own class, or the levels above it keep their lists. For the
  // immortal blur the vtable word steps through 0x518454, 0x51844C, 0x518424 (where the bit leaves
  // the flat list) and 0x5183F4, and bit_destruct then writes 0x5183D8 and lowers the count.
  void destruct_as(std::uint32_t bit, const BitClass& type);
  // Only bit 0 of flags frees the block; with flags 0 the bit is destroyed in place and its
  // storage stays with the caller. The address comes back in both cases, so a non-zero result does
  // not mean that the block is still allocated.
  std::uint32_t scalar_delete_as(std::uint32_t bit, std::uint32_t flags, const BitClass& type);

  // --- Sprite bits (sprite_bits.cpp) ---
  std::uint32_t special_construct(std::uint32_t bit);
  std::uint32_t special_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void special_destruct(std::uint32_t bit);
  std::uint32_t nonrendered_construct(std::uint32_t bit);
  std::uint32_t nonrendered_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void nonrendered_destruct(std::uint32_t bit);
  std::uint32_t ft4_construct(std::uint32_t bit);
  std::uint32_t ft4_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void ft4_destruct(std::uint32_t bit);
  void set_scale(std::uint32_t bit, std::uint32_t scale);
  void set_semi_transparent(std::uint32_t bit);
  void set_tint(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void set_trans_decay(std::uint32_t bit, std::uint32_t decay);
  void set_anim_by_name(std::uint32_t bit, std::uint32_t name);
  void set_anim(std::uint32_t bit, std::uint32_t index);
  void set_frame(std::uint32_t bit, std::int32_t frame);
  // simple_anim_move makes its own test for the end after this call, because it has to tell dying,
  // restarting and holding the last frame apart; motion blurs use inc_frame_with_wrap instead.
  void inc_frame(std::uint32_t bit);
  void inc_frame_with_wrap(std::uint32_t bit);
  void choose_random_frame(std::uint32_t bit);
  // A non-zero result makes motion_blur_move return at once, so a blur whose scale is spent
  // neither fades nor animates. That move passes die_flag 0 for the immortal kind and 1 for the
  // mortal one.
  std::uint32_t shrink(std::uint32_t bit, std::uint32_t die_flag);
  // In motion_blur_move this runs only after shrink has returned 0, and a non-zero result here
  // skips the frame step.
  std::uint32_t fade(std::uint32_t bit, std::uint32_t die_flag);
  // Named as the fields step of kFT4Class, so construct_as runs it for classes built on that
  // level, before the fields of any level above. Its signature has to match BitClass::fields.
  void ft4_defaults(std::uint32_t bit);

  // --- Flat, linked and pixel bits (drawable_bits.cpp) ---
  std::uint32_t flat_construct(std::uint32_t bit);
  std::uint32_t flat_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void flat_destruct(std::uint32_t bit);
  std::uint32_t linked_construct(std::uint32_t bit);
  std::uint32_t linked_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void linked_destruct(std::uint32_t bit);
  std::uint32_t pixel_construct(std::uint32_t bit);
  std::uint32_t pixel_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void pixel_destruct(std::uint32_t bit);
  // The fields step of kFlatClass: construct_as runs it after ft4_defaults, whose values it can
  // therefore replace, and before the bit joins kFlatList.
  void flat_defaults(std::uint32_t bit);
  // The same step for kLinkedClass, run before the bit joins kLinkedList.
  void linked_defaults(std::uint32_t bit);

  // --- Sparks (sparks.cpp) ---
  void set_spark_trajectory(std::uint32_t v);
  void set_spark_cone(std::uint32_t v);
  void calculate_spark_velocity(std::uint32_t out, std::int32_t speed);
  void set_spark_size(std::uint32_t size);
  void set_spark_rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void set_spark_fade_rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b);
  // The class record for sparks names no list of its own; kPixelClass below it joins kPixelList,
  // so that is the list a spark is on.
  std::uint32_t spark_construct(std::uint32_t bit, std::uint32_t pos, std::int32_t speed, std::int32_t gravity,
                                std::uint32_t life_range);
  std::uint32_t spark_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void spark_destruct(std::uint32_t bit);
  void spark_move(std::uint32_t bit);

  // --- The camera generator, jitter and blood (camera_random.cpp, blood.cpp) ---
  void camera_seed(std::uint32_t seed);
  std::int32_t camera_rand(std::int32_t n);
  void camera_quaternion_identity();
  void jitter_vector(std::uint32_t v, std::int32_t amount);
  std::uint32_t blood_scalar_delete(std::uint32_t object, std::uint32_t flags);
  void blood_destruct(std::uint32_t object);
  void blood_reset(std::uint32_t object);

  // --- Glows (glows.cpp) ---
  std::uint32_t glow_construct(std::uint32_t bit, std::int32_t count, std::int32_t rings);
  std::uint32_t glow_construct_simple(std::uint32_t bit, std::uint32_t centre, std::int32_t radius, std::int32_t width,
                                      std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t r,
                                      std::uint32_t g, std::uint32_t b);
  std::uint32_t glow_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void glow_destruct(std::uint32_t bit);
  void glow_set_radius(std::uint32_t bit, std::int32_t radius);
  void glow_set_fringe_width(std::uint32_t bit, std::uint32_t ring, std::int32_t width);
  void glow_set_centre_rgb(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void glow_set_rgb(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void glow_set_fringe_rgb(std::uint32_t bit, std::uint32_t ring, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void glow_set_radial_rgb(std::uint32_t bit, std::uint32_t segment, std::uint32_t r, std::uint32_t g,
                           std::uint32_t b);
  void glow_reduce(std::uint32_t bit, std::int32_t amount);
  std::uint32_t wobbly_construct(std::uint32_t bit, std::uint32_t centre, std::int32_t radius, std::int32_t width,
                                 std::int32_t factor, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb,
                                 std::uint32_t r, std::uint32_t g, std::uint32_t b);
  std::uint32_t wobbly_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void wobbly_destruct(std::uint32_t bit);
  void wobbly_move(std::uint32_t bit);

  // --- Quad bits and general polygons (quad_bits.cpp) ---
  std::uint32_t quad_construct(std::uint32_t bit);
  std::uint32_t quad_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void quad_destruct(std::uint32_t bit);
  void quad_set_texture_index(std::uint32_t bit, std::uint32_t index, std::int32_t frame);
  void quad_set_texture(std::uint32_t bit, std::uint32_t name, std::int32_t frame);
  void quad_flag_on(std::uint32_t bit, std::uint32_t flags);
  void quad_set_semi_transparent(std::uint32_t bit);
  void quad_set_transparency(std::uint32_t bit, std::uint32_t level);
  void quad_orient(std::uint32_t bit, std::uint32_t centre, std::uint32_t direction, std::int32_t half_width,
                   std::int32_t half_height, std::uint32_t unused);
  std::uint32_t genpoly4_construct(std::uint32_t bit, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2,
                                   std::uint32_t p3);
  std::uint32_t genpoly3_construct(std::uint32_t bit, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2);
  std::uint32_t genpoly_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void genpoly_destruct(std::uint32_t bit);

  // --- Glass bits (glass_bits.cpp) ---
  std::uint32_t glass_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t velocity,
                                std::int32_t floor_y, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                std::int32_t sx, std::int32_t sy, std::int32_t sz);
  std::uint32_t glass_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void glass_destruct(std::uint32_t bit);
  void glass_move(std::uint32_t bit);

  // --- Chunk bits (chunk_bits.cpp) ---
  std::uint32_t chunk_construct(std::uint32_t bit, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2);
  std::uint32_t chunk_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void chunk_destruct(std::uint32_t bit);
  void chunk_set_rgb(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void chunk_set_texture(std::uint32_t bit, std::uint32_t palette, std::uint32_t page, std::uint32_t u0,
                         std::uint32_t v0, std::uint32_t u1, std::uint32_t v1, std::uint32_t u2, std::uint32_t v2);
  void chunk_world_coords(std::uint32_t bit);

  // --- Polylines (polylines.cpp) ---
  std::uint32_t polyline_construct(std::uint32_t bit, std::int32_t n);
  std::uint32_t polyline_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void polyline_destruct(std::uint32_t bit);
  void polyline_set_semi_transparent(std::uint32_t bit);
  std::uint32_t gpolyline_construct(std::uint32_t bit, std::int32_t n);
  std::uint32_t gpolyline_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void gpolyline_destruct(std::uint32_t bit);

  // --- Line bits and streak sparks (line_bits.cpp) ---
  std::uint32_t gline_construct(std::uint32_t bit);
  std::uint32_t gline_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void gline_destruct(std::uint32_t bit);
  std::uint32_t gline_bit_construct(std::uint32_t bit, std::uint32_t anchor, std::uint32_t point, std::int32_t speed,
                                    std::int32_t gravity, std::uint32_t life_range);
  std::uint32_t gline_bit_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void gline_bit_destruct(std::uint32_t bit);
  void gline_bit_move(std::uint32_t bit);
  void gline_defaults(std::uint32_t bit);

  // --- Animated sprites and motion blurs (animated_bits.cpp) ---
  // One constructor for both forms: the animation by index or by name.
  std::uint32_t simple_anim_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t anim,
                                      std::uint32_t scale, std::uint32_t semi_transparent, std::uint32_t die_at_end,
                                      std::int32_t end_frame, bool indexed);
  // Forwards with indexed false, so the animation is looked up by name. An end_frame of -1 is
  // replaced by the frame count less one, 7 for eight frames, which works only because the
  // animation is set before the count is read.
  std::uint32_t simple_anim_construct_named(std::uint32_t bit, std::uint32_t position, std::uint32_t name,
                                            std::uint32_t scale, std::uint32_t semi_transparent,
                                            std::uint32_t die_at_end, std::int32_t end_frame);
  // Forwards with indexed true. An end_frame of -2 is meant for loops, where it holds the last
  // frame; with die_at_end set, the frame test against -2 already succeeds at frame 0 and the bit
  // dies on its first move.
  std::uint32_t simple_anim_construct_indexed(std::uint32_t bit, std::uint32_t position, std::uint32_t index,
                                              std::uint32_t scale, std::uint32_t semi_transparent,
                                              std::uint32_t die_at_end, std::int32_t end_frame);
  std::uint32_t simple_anim_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void simple_anim_destruct(std::uint32_t bit);
  // With eight frames and end frame 7, a bit that plays once dies on the move that reaches 7. A
  // looping one runs on until the frame is 8 or more, and then goes to 0, or to 7 when its end
  // frame is -2.
  void simple_anim_move(std::uint32_t bit);
  // The velocity is copied from its address, so the source vector need not outlive the call.
  // Scale, shrink rate and fade step keep only their low 16 bits: 0x12345 is stored as 0x2345.
  std::uint32_t motion_blur_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t velocity,
                                      std::uint32_t name, std::uint32_t scale, std::uint32_t shrink_rate,
                                      std::uint32_t fade_step);
  std::uint32_t motion_blur_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  // Leaves the flat list and lowers the count through the base levels, but the block stays
  // allocated; motion_blur_scalar_delete with bit 0 of flags set frees it too.
  void motion_blur_destruct(std::uint32_t bit);
  // One move for both kinds; the immortal one never dies by itself.
  void motion_blur_move(std::uint32_t bit, bool immortal);
  // Fixes the immortal argument, which gives the move the same single-argument form as bit_move
  // and simple_anim_move.
  void mortal_blur_move(std::uint32_t bit);
  void immortal_move(std::uint32_t bit);
  // kImmortalClass has kMotionBlurClass as its base, so the destruction passes through the mortal
  // blur's level as well before the bit leaves the flat list.
  std::uint32_t immortal_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void immortal_destruct(std::uint32_t bit);

  // --- Fragments (fragments.cpp) ---
  std::uint32_t frag_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t r, std::uint32_t g,
                               std::uint32_t b, std::uint32_t anim_index, std::uint32_t scale,
                               std::uint32_t semi_transparent, std::int32_t spread, std::int32_t gravity,
                               std::uint32_t life_range);
  std::uint32_t frag_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void frag_destruct(std::uint32_t bit);
  void frag_move(std::uint32_t bit);

  // --- Smoke generators (smoke_generators.cpp) ---
  std::uint32_t smoke_generator_construct(std::uint32_t bit, std::uint32_t point, std::uint32_t life,
                                          std::int32_t puffs_per_frame, std::uint32_t r, std::uint32_t g,
                                          std::uint32_t b, std::int32_t rise_base, std::uint32_t rise_range,
                                          std::int32_t scale_base, std::uint32_t scale_range);
  std::uint32_t smoke_generator_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void smoke_generator_destruct(std::uint32_t bit);
  void smoke_generator_move(std::uint32_t bit);

  // --- Skater dust (dust.cpp, dust_parameters.cpp) ---
  void dust_reset(std::uint32_t record, std::uint32_t terrain, std::uint32_t kind);
  void dust_update(std::uint32_t record, std::uint32_t skater);
  void dust_insert(std::uint32_t record, std::uint32_t puff);
  void dust_terrain_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale, std::uint32_t grey,
                               std::uint32_t fade_step, std::uint32_t growth, std::uint32_t puff_count,
                               std::uint32_t spread);
  void dust_land_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale, std::uint32_t grey,
                            std::uint32_t fade_step, std::uint32_t growth, std::uint32_t puff_count,
                            std::uint32_t spread);
  void dust_bail_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale, std::uint32_t grey,
                            std::uint32_t fade_step, std::uint32_t growth, std::uint32_t puff_count,
                            std::uint32_t spread);
  void dust_brake_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale, std::uint32_t grey,
                             std::uint32_t fade_step, std::uint32_t growth, std::uint32_t puff_count,
                             std::uint32_t spread);
  void random_offset(std::uint32_t v, std::uint32_t range, std::uint32_t shift);
  void check_dust_pointers(const DustOuts& outs);

  // --- The display pass (display_pass.cpp) ---
  void bit_display();

  // --- Ribbons and smoke trails (ribbons.cpp, smoke_trails.cpp) ---
  std::uint32_t ribbon_bit_construct(std::uint32_t bit);
  std::uint32_t ribbon_bit_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void ribbon_bit_destruct(std::uint32_t bit);
  std::uint32_t ribbon_construct(std::uint32_t bit, std::uint32_t position, std::int32_t links,
                                 std::int32_t points_per_link, std::uint32_t link_anim, std::uint32_t end_anim,
                                 std::uint32_t scale, std::uint32_t semi_transparent);
  std::uint32_t ribbon_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void ribbon_destruct(std::uint32_t bit);
  void ribbon_set_tint(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void ribbon_set_scale(std::uint32_t bit, std::uint32_t scale);
  void ribbon_set_pos(std::uint32_t bit, std::uint32_t position);
  std::uint32_t smoke_trail_construct(std::uint32_t bit, std::uint32_t position, std::int32_t links, std::int32_t r,
                                      std::int32_t g, std::int32_t b);
  std::uint32_t smoke_trail_scalar_delete(std::uint32_t bit, std::uint32_t flags);
  void smoke_trail_destruct(std::uint32_t bit);
  void smoke_trail_move(std::uint32_t bit);

  // --- Emitters (emitters.cpp) ---
  std::uint32_t emitter_construct(std::uint32_t bit, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                                  std::uint32_t centre, std::uint32_t unused);
  void emitter_set_velocity(std::uint32_t bit, std::uint32_t position);
  void emitter_move(std::uint32_t bit);
  void emitter_destruct(std::uint32_t bit);
  std::uint32_t emitter_scalar_delete(std::uint32_t bit, std::uint32_t flags);

  // --- Shattering world objects (shatter_faces.cpp, shatter_debris.cpp) ---
  void shatter_item(std::uint32_t object, std::uint32_t check_breakable, std::uint32_t mark_broken);
  std::uint32_t shatter_face(std::uint32_t object, std::uint32_t face, std::int32_t depth, std::uint32_t unused,
                             std::uint32_t check_breakable, std::uint32_t mark_broken, std::uint32_t allow_debris);
  void shatter_triangle(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::uint32_t u0, std::uint32_t v0,
                        std::uint32_t u1, std::uint32_t v1, std::uint32_t u2, std::uint32_t v2, std::uint32_t window,
                        std::int32_t depth, std::uint32_t material);
  void shatter_corner(std::uint32_t out, std::uint32_t vertices, std::uint32_t indices, std::uint32_t k);
  void shatter_colour(std::uint32_t gouraud, std::uint32_t colour, std::uint32_t corners, std::uint32_t table);
  void shatter_glass(std::uint32_t count, std::uint32_t g0, std::uint32_t g1, std::uint32_t g2, std::uint32_t normal,
                     std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  void shatter_forget_burst();
  void shatter_burst_sound();

  // --- Dynamic logos (dynamic_logos.cpp) ---
  std::uint32_t logo_name_matches(std::uint32_t name, std::uint32_t slot);
  std::uint32_t logo_next(std::uint32_t current, std::uint32_t wrap, std::uint32_t slot);
  void logo_load_all();

  // --- The cheat entry (cheat_entry.cpp) ---
  void cheat_hash(std::uint32_t x, std::uint32_t y);
  std::uint32_t cheat_code(std::uint32_t flag);

  // Declared first and so constructed first. The base class methods read and write guest memory
  // through bridge.memory, and engine calls go through it as well.
  pcplatform::PcKit bridge;
  core::CoreKit core;     // vector operations, computed in place
  m3d::M3dKit geometry;   // coprocessor operations
  // Held in the kit and not in guest memory, so it keeps its value from one call to the next on
  // the same BitKit.
  std::int32_t shatter_depth = 0;  // recursion depth of the shatter code

 private:
  void apply_cheat(const cheat::CheatEffect& effect, std::uint32_t flag);
  void dust_kind_parameters(std::uint32_t record, std::uint32_t kind, std::uint32_t terrain, const DustOuts& outs);
  void clear_faded_dust(std::uint32_t record);
  std::uint32_t polyline_build(std::uint32_t bit, std::int32_t n, const PolyLineForm& form);
  void polyline_unbuild(std::uint32_t bit, const PolyLineForm& form);
  void quad_take_frame(std::uint32_t bit, std::uint32_t anim, std::int32_t frame);
  // The list refers to a temporary array that is gone once the calling expression ends, so the
  // points must be read during the call and the list not stored.
  std::uint32_t genpoly_construct(std::uint32_t bit, std::initializer_list<std::uint32_t> points);

  // Glow entries (glows.cpp).
  std::uint32_t glow_entry(std::uint32_t glow, std::uint32_t ring_start, std::uint32_t index);
  std::uint32_t glow_take_block(std::uint32_t glow, std::int64_t size, std::uint32_t segments, std::uint32_t rings);
  void glow_set_ring(std::uint32_t glow, std::uint32_t ring, std::uint32_t field, std::uint32_t value);
  bool glow_ring_in_range(std::uint32_t bit, std::uint32_t ring, std::uint32_t text);

  // Routines shared by the class displays (display_pass.cpp).
  std::uint32_t arena_take(std::uint32_t size);
  void bucket_link(std::uint32_t packet, std::uint32_t depth_word_index, std::uint32_t bucket);
  void scale_colour(std::uint32_t colour, std::uint32_t scale);
  void project(std::uint32_t point, std::uint32_t shift, std::uint32_t camera);
  bool z_in_range(std::int32_t z);
  // Static, so it has no access to the bridge or any other member; the two arguments have to carry
  // all it needs from the kit.
  static std::uint32_t depth_bucket(std::int32_t z, std::int32_t bias);
  std::int32_t project_box(std::uint32_t points);
  std::uint32_t viewport_half(std::uint32_t offset);
  void fade_packet(std::uint32_t packet, std::uint32_t colours, std::uint32_t fade);

  // The class displays, in the pass's order; false when the primitive
  // buffer ran out.
  bool display_glows(std::uint32_t camera, std::uint32_t near_limit);
  bool display_gpolylines(std::uint32_t camera, std::uint32_t near_limit);
  bool display_polylines(std::uint32_t camera, std::uint32_t near_limit);
  bool display_polyline_list(const PolyLineDraw& form, const char* list_name);
  bool draw_polyline(std::uint32_t bit, const PolyLineDraw& form);
  bool draw_glow_outline(std::uint32_t glow, const GlowScreen& screen, std::uint32_t bucket, std::uint32_t fade);
  bool display_flats(std::uint32_t camera, std::uint32_t near_limit);
  bool display_glass(std::uint32_t camera, std::uint32_t near_limit);
  bool display_glines(std::uint32_t camera, std::uint32_t near_limit);
  bool display_quads(std::uint32_t camera, std::uint32_t near_limit);
  bool display_chunks(std::uint32_t camera, std::uint32_t near_limit);
  bool display_pixels(std::uint32_t camera, std::uint32_t near_limit);
  bool display_linked(std::uint32_t camera, std::uint32_t near_limit);
};

// One level of the bit class family: its vtable word, the list head its
// bits join (0: they stay on the base level's list), the level below (null
// for the base class) and the fields it writes when it is constructed.
struct BitClass {
  // Each level writes its word after the levels below it, so the word of the class being built is
  // the one that stays.
  std::uint32_t vtable;
  // construct_as joins this list and destruct_as leaves it, both reading the same record, so the
  // two stay paired as long as one type is used for both.
  std::uint32_t list;
  // The chain has to end in a record with a null base, where both walks stop. On that last record
  // list and fields are ignored: construct_as and destruct_as go straight to bit_construct and
  // bit_destruct, which use kBitClass's vtable word.
  const BitClass* base;
  // May be null when a level has nothing to set. It runs after the level's vtable word is written
  // and before attach_to, so the bit has its defaults by the time it is on the list.
  void (BitKit::*fields)(std::uint32_t bit);
};

// The frame clock of a sprite bit advanced by one frame of play: the new
// frame and fraction are stored and the whole new frame count is returned
// (not reduced to 8 bits).
std::uint32_t advance_clock(flat_memory::RetailMemory& memory, std::uint32_t bit);

}  // namespace plankrun::runtime::bitkit
