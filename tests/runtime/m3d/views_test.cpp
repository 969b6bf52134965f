/*
 * Checks two free functions that work on views of guest memory: one stores a vector's three 16-bit
 * components, the other follows a collision object's region and model index to a model address.
 * The tests plant raw values in a MathArena and run the function on a view of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/m3d_views.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using runtime::guest::RuntimeShortVector3View;
using V = std::vector<int>;

constexpr std::uint32_t kVector = 0x500000;

TEST(M3dViews, SetVector3StoresLowHalvesAndStopsAtAFault) {
  MathArena a;
  const RuntimeShortVector3View v(a.memory, kVector);
  runtime::m3d::views::set_vector3(v, 0x12345, -1, 0x8000);
  EXPECT_EQ(a.i16s(kVector, 3), (V{0x2345, -1, -32768}));

  a.put_i16s(kVector, {0, 0, 0});
  // Refusing only y's two bytes shows the store order: x is already written, and z is not reached.
  a.refuse(kVector + 2, kVector + 4);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { runtime::m3d::views::set_vector3(v, 5, 6, 7); }),
            "retail memory write of 2 bytes at 0x00500002 is outside every region");
  EXPECT_EQ(a.i16s(kVector, 3), (V{5, 0, 0}));
}

TEST(CollisionObjectViews, ModelOfReadsTheRegionsModelTable) {
  MathArena a;
  constexpr std::uint32_t kObject = 0x510000, kTable = 0x520000;
  // Region 2 selects the table pointer at offset 136, and model index 5 times four bytes per entry
  // gives offset 20.
  a.put<std::uint8_t>(kObject + 31, 2);
  a.put<std::uint16_t>(kObject + 26, 5);
  a.put<std::uint32_t>(0x56D43C + 136, kTable);
  a.put<std::uint32_t>(kTable + 20, 0xCAFE0);
  const runtime::guest::RuntimeCollisionObjectView object(a.memory, kObject);
  EXPECT_EQ(object.model_index(), 5u);
  EXPECT_EQ(runtime::collision::views::model_of(a.memory, object), 0xCAFE0u);
}

}  // namespace
}  // namespace plankrun::testing
