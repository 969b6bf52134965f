/*
 * Checks that the m3d routines can be found by guest address in the native table and that their
 * thunks reach the installed kits. The fixture builds the kits over its own arena and points the
 * global g_kits at them, since the thunks are handed nothing but argument words. One test compares
 * names, conventions and word counts with a fixed list; the other calls thunks and reads the
 * results from guest memory or the return value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

// The kits over a whole maths arena, installed for the test's duration, so
// the natives run on records at their retail addresses.
struct M3dNatives : ::testing::Test {
  M3dNatives() : kits(std::make_unique<kitdll::Kits>(a.memory, a.services)) { kitdll::g_kits = kits.get(); }
  // The global is cleared before the members are destroyed, so it does not outlive the kits it
  // points to.
  ~M3dNatives() override { kitdll::g_kits = nullptr; }

  static const kitdll::Native& native(std::uint32_t address) {
    const kitdll::Native* row = kitdll::find_native(address);
    EXPECT_NE(row, nullptr) << std::hex << address;
    return *row;
  }

  // Must stay declared ahead of kits: the constructor hands its memory and services to them, and
  // it has to be destroyed after them.
  MathArena a;
  std::unique_ptr<kitdll::Kits> kits;
};

TEST_F(M3dNatives, EveryRoutineIsReachableByItsRetailAddress) {
  struct Row {
    std::uint32_t address;
    const char* name;
    int stack_words;
  };
  const Row rows[] = {
      {0x463E50, "Collision_TestLinkedObjectFaces", 2}, {0x464200, "M3dColij_LineToSphere", 6},
      {0x4F39F0, "Render_FlagObjectsOutsideView", 2},   {0x4F3F30, "Camera_ProjectBoxCorners", 2},
      {0x4F4050, "Box_OrderCorners", 3},                {0x4F40D0, "Box_CornersToUnits", 4},
      {0x4F4130, "Box_ObjectCornersRelativeToBox", 13}, {0x4F43E0, "Collision_CullLinkedObjects", 4},
      {0x4F4940, "Collision_CullObjectsAgainstBox", 4}, {0x4F4B00, "Collision_TransformLinkedModelVertices", 4},
      {0x4F4C50, "Collision_TestLinkedModelFaces", 4},  {0x4F4FE0, "GTE_LoadRotationAndTranslation", 1},
      {0x4F50D0, "GTE_SetBackgroundColour", 1},         {0x4F50F0, "GTE_SetTranslationQ12", 1},
      {0x4F5160, "M3D_ApplyHookTransform", 3},          {0x4F5390, "M3D_RotationMatrixFromAngles", 2},
      {0x4F53E0, "Render_TransposeMatrixQ12", 2},       {0x4F5430, "Matrix_SetIdentityQ12", 1},
      {0x4F5460, "Matrix_MultiplyByRotationColumns", 2}, {0x4F5540, "Collision_ScaleLinkedObjectMatrix", 2},
      {0x4F56C0, "GTE_LoadRotationAndRotateIR", 1},     {0x4F5730, "Matrix_CopyQ12", 2},
      {0x4F5780, "Matrix_MultiplyByLightColumns", 2},   {0x4F5A70, "Transform_ComposeQ12", 3},
      {0x4F5CA0, "Transform_ComposeWithTransposeQ12", 3}, {0x4F5F10, "Math_MulDivTruncated", 3},
  };
  for (const Row& row : rows) {
    const kitdll::Native& found = native(row.address);
    EXPECT_EQ(std::string(found.name), row.name);
    EXPECT_EQ(found.convention, 0) << row.name;
    EXPECT_EQ(found.stack_words, row.stack_words) << row.name;
  }
}

TEST_F(M3dNatives, ThunksRunTheAggregatesM3dKitOnGuestRecords) {
  constexpr std::uint32_t kP = 0x500000, kQ = 0x500020, kFlags = 0x500040;
  a.put_i32s(kP, {5, 1, 9});
  a.put_i32s(kQ, {2, 1, 3});
  a.put_i32s(kFlags, {0});
  // The smaller value of each axis moves to the first corner. x (5, 2) and z (9, 3) are swapped,
  // setting bits 0 and 2, while the equal y values leave bit 1 clear.
  native(0x4F4050).thunk.words3(kP, kQ, kFlags);
  EXPECT_EQ(a.i32s(kP, 3), (V{2, 1, 3}));
  EXPECT_EQ(a.i32(kFlags), 0x5);

  // Signed values travel as 32-bit words: -21 / 2 truncates to -10, compared here in its unsigned
  // form.
  EXPECT_EQ(native(0x4F5F10).thunk.words3(static_cast<std::uint32_t>(-7), 3, 2), static_cast<std::uint32_t>(-10));

  // The 13-word box routine takes its words in order.
  constexpr std::uint32_t kModel = 0x510000;
  a.put_i16s(kModel + 12, {4, -3, 2, 0, 1, -1});
  // The bounds run over x -3..4, y 0..2 and z -1..1. Moved by 10, 20, 30, the expected corners lie
  // 2 further out on each side: x 7..14 becomes 5..16. Distinct offsets per axis would expose
  // swapped words.
  native(0x4F4130).thunk.words13(kModel, 0, 0, 0, 10, 10, 10, 10, 20, 30, 0, kP, kQ);
  EXPECT_EQ(a.i32s(kP, 3), (V{5, 18, 27}));
  EXPECT_EQ(a.i32s(kQ, 3), (V{16, 24, 33}));
}

}  // namespace
}  // namespace plankrun::testing
