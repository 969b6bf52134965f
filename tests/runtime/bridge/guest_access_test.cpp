#include "runtime/bridge/guest_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/bridge/faults.h"
#include "tests/runtime/bridge/test_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using runtime::MemoryFault;
using runtime::guest::CheckedAccess;
using runtime::guest::DirectAccess;
using runtime::guest::with_access;

// The same run of accesses, through with_access and through the scalar
// accessors: three words read at 0x10.., their sum written at 0x40, a byte
// and a half-word written behind it.
template <typename Access>
std::uint32_t run_of_accesses(const Access& guest) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < 3; ++i) sum += guest.template read<std::uint32_t>(0x10 + 4 * i);
  guest.template write<std::uint32_t>(0x40, sum);
  guest.template write<std::uint8_t>(0x44, 0xAB);
  guest.template write<std::int16_t>(0x46, -2);
  return sum;
}

struct ScalarAccess {
  runtime::flat_memory::RetailMemory* memory;
  template <typename T>
  T read(std::uint32_t address) const {
    return runtime::guest::read_scalar<T>(*memory, address);
  }
  template <typename T>
  void write(std::uint32_t address, T value) const {
    runtime::guest::write_scalar<T>(*memory, address, value);
  }
};

void lay_words(TestArena& t) {
  const std::uint32_t words[3] = {0x11111111, 0x02020202, 0x00300030};
  std::memcpy(&t.arena[0x10], words, sizeof words);
}

TEST(GuestAccess, EachModeGetsItsOwnAccessAndTheSameWords) {
  struct Case {
    const char* mode;
    bool checked;
  };
  for (const Case& c : {Case{"direct", false}, Case{"checked", true}}) {
    SCOPED_TRACE(c.mode);
    TestArena t(0x100);
    lay_words(t);
    if (c.checked) {
      t.use_checked();
    } else {
      t.memory.probe = &FakeProbe::answer;  // not consulted in direct mode
      t.memory.probing = true;
    }

    const bool direct_access = with_access(t.memory, [](auto guest) {
      run_of_accesses(guest);
      return std::is_same_v<decltype(guest), DirectAccess>;
    });
    EXPECT_EQ(direct_access, !c.checked);
    std::uint32_t sum = 0;
    std::memcpy(&sum, &t.arena[0x40], 4);
    EXPECT_EQ(sum, 0x13431343u);
    EXPECT_EQ(t.arena[0x44], 0xAB);
    EXPECT_EQ(t.arena[0x46], 0xFE);
    EXPECT_EQ(t.arena[0x47], 0xFF);
    if (!c.checked) {
      EXPECT_TRUE(FakeProbe::asked.empty());
    }
  }
}

// The body's captures reach the caller's own objects in both modes (the
// checked run calls a copy of the body), and its result comes back.
TEST(GuestAccess, TheBodysCapturesAndResultAreTheCallersInBothModes) {
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "direct");
    TestArena t(0x100);
    lay_words(t);
    if (checked) t.use_checked();
    std::vector<std::uint32_t> seen;
    const std::uint32_t base = 0x10;
    const std::string answer = with_access(t.memory, [&seen, base](auto guest) {
      for (std::uint32_t i = 0; i < 3; ++i) seen.push_back(guest.template read<std::uint32_t>(base + 4 * i));
      return std::string("read ") + std::to_string(seen.size());
    });
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x11111111, 0x02020202, 0x00300030}));
    EXPECT_EQ(answer, "read 3");
  }
}

TEST(GuestAccess, CheckedModeAsksTheProbeAsTheScalarAccessorsDo) {
  TestArena t(0x100);
  lay_words(t);
  t.use_checked();
  run_of_accesses(ScalarAccess{&t.memory});
  const std::vector<ProbeQuestion> scalar = FakeProbe::asked;
  ASSERT_EQ(scalar.size(), 6u);

  FakeProbe::asked.clear();
  with_access(t.memory, [](auto guest) { run_of_accesses(guest); });
  EXPECT_EQ(FakeProbe::asked, scalar);
  EXPECT_EQ(FakeProbe::asked.front(), (ProbeQuestion{0x10, 4, false}));
  EXPECT_EQ(FakeProbe::asked.back(), (ProbeQuestion{0x46, 2, true}));
}

TEST(GuestAccess, CheckedModeServesTheWindowAndFaultsLikeTheScalarAccessors) {
  TestArena t(0x100);
  lay_words(t);
  t.use_checked();
  t.add_window();
  FakeProbe::writable_end = 0x44;  // the word at 0x40 may be written, the byte at 0x44 not
  std::memcpy(&t.scratch[0xFFFC], "\x01\x02\x03\x04", 4);

  EXPECT_EQ(with_access(t.memory, [](auto guest) { return guest.template read<std::uint32_t>(0x7FF0FFFC); }),
            0x04030201u);
  EXPECT_EQ(fault_text<MemoryFault>([&] { with_access(t.memory, [](auto guest) { run_of_accesses(guest); }); }),
            "retail memory write of 1 bytes at 0x00000044 is outside every region");
  std::uint32_t sum = 0;
  std::memcpy(&sum, &t.arena[0x40], 4);
  EXPECT_EQ(sum, 0x13431343u) << "the accesses before the refused one are made";
  EXPECT_EQ(t.arena[0x44], 0);
  EXPECT_EQ(FakeProbe::asked.back(), (ProbeQuestion{0x44, 1, true}));
  EXPECT_EQ(fault_text<MemoryFault>(
                [&] { with_access(t.memory, [](auto guest) { return guest.template read<std::uint32_t>(0x7FF0FFFE); }); }),
            "retail memory read of 4 bytes at 0x7ff0fffe is outside every region");
}

// A copy moves overlapping bytes as memmove does in both modes; in checked
// mode it asks for the source (reading) before the destination (writing),
// and a refused destination faults with nothing written.
TEST(GuestAccess, ACopyMovesOverlappingBytesAndChecksTheSourceFirst) {
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "direct");
    TestArena t(0x100);
    lay_words(t);
    if (checked) t.use_checked();
    with_access(t.memory, [](auto guest) { guest.copy(0x12, 0x10, 8); });
    const std::vector<std::uint8_t> moved(t.arena.begin() + 0x10, t.arena.begin() + 0x1A);
    EXPECT_EQ(moved, (std::vector<std::uint8_t>{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x02, 0x02, 0x02, 0x02}));
    if (checked) {
      EXPECT_EQ(FakeProbe::asked, (std::vector<ProbeQuestion>{{0x10, 8, false}, {0x12, 8, true}}));
    } else {
      EXPECT_TRUE(FakeProbe::asked.empty());
    }
  }
  TestArena t(0x100);
  lay_words(t);
  t.use_checked();
  FakeProbe::writable_end = 0x84;
  EXPECT_EQ(fault_text<MemoryFault>([&] { with_access(t.memory, [](auto guest) { guest.copy(0x80, 0x10, 8); }); }),
            "retail memory write of 8 bytes at 0x00000080 is outside every region");
  EXPECT_EQ(t.arena[0x80], 0);
}

// A fill sets the range in both modes; in checked mode it asks once for the
// whole range (writing) and a refused range faults with nothing set.
TEST(GuestAccess, AFillSetsTheRangeAfterOneQuestionForTheWhole) {
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "direct");
    TestArena t(0x100);
    lay_words(t);
    if (checked) t.use_checked();
    with_access(t.memory, [](auto guest) { guest.fill(0x11, 6, 0xEE); });
    const std::vector<std::uint8_t> filled(t.arena.begin() + 0x10, t.arena.begin() + 0x18);
    EXPECT_EQ(filled, (std::vector<std::uint8_t>{0x11, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0x02}));
    if (checked) {
      EXPECT_EQ(FakeProbe::asked, (std::vector<ProbeQuestion>{{0x11, 6, true}}));
    } else {
      EXPECT_TRUE(FakeProbe::asked.empty());
    }
  }
  TestArena t(0x100);
  t.use_checked();
  FakeProbe::writable_end = 0x84;
  EXPECT_EQ(fault_text<MemoryFault>([&] { with_access(t.memory, [](auto guest) { guest.fill(0x80, 8, 0xEE); }); }),
            "retail memory write of 8 bytes at 0x00000080 is outside every region");
  EXPECT_EQ(t.arena[0x80], 0);
}

}  // namespace
}  // namespace plankrun::testing
