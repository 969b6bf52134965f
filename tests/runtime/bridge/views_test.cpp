/*
 * Runs typed reads and writes of guest memory over a small host buffer and compares them with
 * hand-laid bytes, then does the same for a three-integer view and its index check. Each memory
 * test builds its own TestArena, whose constructor also resets the probe's static limits, so
 * limits set by one test do not reach the next. Faults are compared as whole sentences, so
 * rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/int_vector3_view.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/view_index.h"
#include "tests/runtime/bridge/test_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

namespace views = runtime::core::views;
using runtime::MemoryFault;
using runtime::guest::RuntimeIntVector3View;

TEST(ScalarViews, ReadWidthsAndSignedness) {
  TestArena t(0x20);
  // The first four bytes read as 255, 0xFFFF, -1 or 4294967295 depending on width and sign. The
  // last four differ from one another, so a wrong byte order or offset shows: the half at 5 takes
  // 0x56 and 0x34 and gives 0x3456.
  std::memcpy(&t.arena[0], "\xFF\xFF\xFF\xFF\x78\x56\x34\x12", 8);
  EXPECT_EQ(views::byte_at(t.memory, 0), 255u);
  EXPECT_EQ(views::half_at(t.memory, 0), 0xFFFFu);
  EXPECT_EQ(views::int_at(t.memory, 0), -1);
  EXPECT_EQ(views::word_at(t.memory, 0), 4294967295u);
  EXPECT_EQ(views::global_word(t.memory, 4), 0x12345678u) << "little-endian";
  EXPECT_EQ(views::global_half(t.memory, 5), 0x3456u);
  EXPECT_EQ(views::global_byte(t.memory, 7), 0x12u);
  EXPECT_EQ(views::global_int(t.memory, 4), 0x12345678);
  EXPECT_EQ(runtime::guest::read_scalar<std::uint32_t>(t.memory, 4), 0x12345678u);
}

TEST(ScalarViews, WritesStoreTheLowBitsOnly) {
  TestArena t(0x20);
  // The 0xEE fill exposes a write that is too wide. The half at 0 may change bytes 0 and 1 only,
  // so bytes 2 and 3 must still be 0xEE, and byte 20 guards the end of the word at 16.
  std::memset(t.arena.data(), 0xEE, 0x20);
  views::set_half_at(t.memory, 0, 0x12345678);
  views::set_byte_at(t.memory, 4, 0xABCD);
  views::set_word_at(t.memory, 8, 0x01020304);
  views::set_global_half(t.memory, 12, 0xBEEF);
  views::set_global_byte(t.memory, 14, 0x1FF);
  views::set_global_word(t.memory, 16, 0xA1B2C3D4);
  const std::vector<std::uint8_t> expected = {0x78, 0x56, 0xEE, 0xEE, 0xCD, 0xEE, 0xEE, 0xEE,
                                              0x04, 0x03, 0x02, 0x01, 0xEF, 0xBE, 0xFF, 0xEE,
                                              0xD4, 0xC3, 0xB2, 0xA1, 0xEE};
  EXPECT_EQ(std::vector<std::uint8_t>(t.arena.begin(), t.arena.begin() + 21), expected);
}

TEST(ScalarViews, CheckedModeFaultsWithLabelAndWidth) {
  TestArena t(0x100);
  t.use_checked();
  FakeProbe::readable_end = FakeProbe::writable_end = 0x100;
  auto& m = t.memory;
  struct Case {
    std::function<void()> access;
    const char* sentence;
  };
  // Each range ends one or more bytes past 0x100: a half at 0xFF ends at 0x101, a word at 0xFE at
  // 0x102. The message gives the address where the access starts, not the first byte outside.
  const Case cases[] = {
      {[&] { views::byte_at(m, 0x100); }, "retail memory read of 1 bytes at 0x00000100 is outside every region"},
      {[&] { views::half_at(m, 0xFF); }, "retail memory read of 2 bytes at 0x000000ff is outside every region"},
      {[&] { views::word_at(m, 0xFD); }, "retail memory read of 4 bytes at 0x000000fd is outside every region"},
      {[&] { views::global_int(m, 0xFE); }, "retail memory read of 4 bytes at 0x000000fe is outside every region"},
      {[&] { views::set_byte_at(m, 0x100, 1); }, "retail memory write of 1 bytes at 0x00000100 is outside every region"},
      {[&] { views::set_half_at(m, 0xFF, 1); }, "retail memory write of 2 bytes at 0x000000ff is outside every region"},
      {[&] { views::set_global_word(m, 0xFD, 1); }, "retail memory write of 4 bytes at 0x000000fd is outside every region"},
  };
  for (const Case& c : cases) EXPECT_EQ(fault_text<MemoryFault>(c.access), c.sentence);
  // 0xFC + 4 is exactly 0x100, which the probe accepts, and the arena starts zeroed.
  EXPECT_EQ(views::word_at(m, 0xFC), 0u) << "the last word inside is served";
}

TEST(IntVector3View, FieldsAndComponents) {
  TestArena t(0x20);
  const std::int32_t xyz[3] = {-5, 6, 0x7FFFFFFF};
  std::memcpy(&t.arena[0x10], xyz, sizeof xyz);
  const RuntimeIntVector3View v(t.memory, 0x10);
  EXPECT_EQ(v.x(), -5);
  EXPECT_EQ(v.y(), 6);
  EXPECT_EQ(v.z(), 0x7FFFFFFF);
  namespace mv = runtime::mathkit::views;
  EXPECT_EQ(mv::component(v, 0), -5);
  EXPECT_EQ(mv::component(v, 1), 6);
  // An index of 2 or more selects z instead of faulting, and set_component follows the same rule,
  // so index 7 below writes z.
  for (std::uint32_t index : {2u, 3u, 100u}) EXPECT_EQ(mv::component(v, index), 0x7FFFFFFF) << index;

  mv::set_component(v, 1, -9);
  mv::set_component(v, 7, 11);
  EXPECT_EQ(v.y(), -9);
  EXPECT_EQ(v.z(), 11);
  EXPECT_EQ(v.x(), -5);
}

TEST(IntVector3View, FieldOffsetsWrapWithin32Bits) {
  TestArena t(0x10);
  std::memcpy(&t.arena[0], "\x2A\x00\x00\x00\x2B\x00\x00\x00", 8);
  // y lies 4 bytes into the view and z 8, so 0xFFFFFFFC + 4 wraps to 0 and + 8 to 4. x is not
  // read, as its address is far outside the 16-byte arena.
  const RuntimeIntVector3View v(t.memory, 0xFFFFFFFC);
  EXPECT_EQ(v.y(), 42) << "y of a view at 0xfffffffc reads guest 0";
  EXPECT_EQ(v.z(), 43);
}

TEST(ViewIndex, FaultMessageAndCheck) {
  using runtime::guest::detail::checked_index;
  using runtime::guest::detail::index_fault;
  EXPECT_EQ(fault_text<MemoryFault>([] { index_fault("RuntimeGteRegisterFile.sz", 4, 4); }),
            "view index 4 is outside RuntimeGteRegisterFile.sz[4]");
  // A valid index is handed back unchanged. With 9 elements 8 is the last one, and an index equal
  // to the count already faults.
  EXPECT_EQ(checked_index("RuntimeQ12Matrix.elements", 8, 9), 8u);
  EXPECT_EQ(fault_text<MemoryFault>([] { checked_index("RuntimeQ12Matrix.elements", 9, 9); }),
            "view index 9 is outside RuntimeQ12Matrix.elements[9]");
}

}  // namespace
}  // namespace plankrun::testing
