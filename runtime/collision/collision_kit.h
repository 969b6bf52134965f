#pragma once
// CollisionKit: the line query against the level's collision. A caller lays
// the two end points of a line into an SLineInfo record, the set-up prepares
// the record (bounds, length, the line matrix, a fresh query generation), and
// the zone query walks the blockmap cells the line crosses in the X-Z plane,
// tests the faces of their static objects (through the face cache) and of the
// linked objects, keeps the nearest hit in the record and commits its
// surface normal.
//
// The kit is the bridge pair and a maths kit and nothing else: the skater kit
// and the M3D kit begin with it, and its natives run on those two members of
// the aggregate. A query is not re-entrant: set-up, walk and cache share the
// coprocessor registers and the guest globals below.

#include <array>
#include <cstdint>

#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::collision {

class CollisionKit {
 public:
  CollisionKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services), math(memory, services) {}

  // --- Query entry (line_query.cpp) ---
  // The direct entry of native code: writes the end points (Q12 x, y, z) into
  // the record at `line`, runs the set-up and the zone query by retail
  // address and returns the hit body (0: nothing hit). Without a live host
  // the hit body, normal y and position y come from the zone query's
  // scripted answers.
  std::uint32_t query_line(const std::array<std::int32_t, 3>& start, const std::array<std::int32_t, 3>& end,
                           std::uint32_t line);
  void query_zone_collision(std::uint32_t line, std::uint32_t prepare_objects);

  // --- Set-up (query_setup.cpp) ---
  void init_collision_query(std::uint32_t line);
  void advance_query_generation();

  // --- Zone broad phase (zone_broadphase.cpp) ---
  void zone_collision_broadphase(std::uint32_t line, std::uint32_t prepare_objects);

  // --- Cell walk and face tests (cell_walk.cpp, face_test.cpp) ---
  void collision_cell(std::uint32_t cell, std::uint32_t line);
  void prepare_collision_objects(std::uint32_t list, std::uint32_t line);
  void collision_face_test(std::uint32_t object, std::uint32_t line, std::uint32_t slot);

  // --- Face cache (face_cache.cpp) ---
  void flush_cache();
  std::uint32_t cache_can_take(std::uint32_t face_count);
  void cache_remove_oldest();

  // --- Surface (surface_flags.cpp) ---
  std::uint32_t commit_collision_surface(std::uint32_t line);
  std::uint32_t read_surface_flags(std::uint32_t line);

  // a x b / c as the walk computes it: the product rounded to double, the
  // quotient in extended precision rounded to double, truncated toward zero
  // to its low 32 bits; 0 when the quotient reaches 2^63 or is not a number.
  static std::int32_t mul_div(std::int32_t a, std::int32_t b, std::int32_t c);

  pcplatform::PcKit bridge;
  mathkit::MathKit math;

 private:
  // Admits an object that no cache slot holds (evicting the oldest objects
  // until its faces fit), fills its face boxes and tests it.
  void admit_and_test(std::uint32_t object, std::uint32_t line);
};

// Replay mode only: the hit body, hit normal y and hit position y of the
// record take the next three scripted answers of the zone query (0 when
// none is queued). With a live host the query has filled the record itself.
void take_scripted_answer(pcplatform::PcKit& bridge, std::uint32_t line);

}  // namespace plankrun::runtime::collision
