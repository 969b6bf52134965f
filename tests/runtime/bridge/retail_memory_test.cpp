/*
 * Checks how a 32-bit retail address becomes a host pointer, and when it is refused with a
 * MemoryFault. In direct mode the address is added to the base; in checked mode the scratch window
 * answers first and the probe decides about the rest. Reads, writes, copies and string reads build
 * on that lookup, so their tests look at which range is asked for and what a refusal leaves
 * behind. FakeProbe records its questions in static state that the tests set after building their
 * TestArena.
 */
#include "runtime/bridge/retail_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/bridge/faults.h"
#include "tests/runtime/bridge/test_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using runtime::MemoryFault;

std::string fault_of(auto&& action) { return fault_text<MemoryFault>(action); }

// The address is padded to eight lower-case hex digits and the size is decimal: 0xABC with 4096
// gives 0x00000abc and "4096 bytes".
TEST(RetailMemory, FaultSentence) {
  EXPECT_EQ(runtime::flat_memory::RetailMemory::describe("write", 0x7FF00800, 2),
            "retail memory write of 2 bytes at 0x7ff00800 is outside every region");
  EXPECT_EQ(fault_of([] { runtime::flat_memory::RetailMemory::fault("read", 0xABC, 4096); }),
            "retail memory read of 4096 bytes at 0x00000abc is outside every region");
}

TEST(RetailMemory, DirectModeAddsBaseWithoutChecks) {
  TestArena t;
  // The pointers are compared but not read through, so even 0xFFFFFFFF needs no memory behind it.
  EXPECT_EQ(t.host_of(t.memory.resolve(0, 4, false)), t.arena_host(0));
  EXPECT_EQ(t.host_of(t.memory.resolve(0xFFFFFFFF, 1, true)), t.arena_host(0xFFFFFFFF));
  t.memory.probe = &FakeProbe::answer;  // not consulted in direct mode
  t.memory.probing = true;
  t.memory.resolve(0x5000, 4, false);
  EXPECT_TRUE(FakeProbe::asked.empty());

  // A null base is refused in direct mode too; without that, address 0 would become a null host
  // pointer.
  t.memory.base = nullptr;
  EXPECT_EQ(fault_of([&] { t.memory.bytes(0, 4); }),
            "retail memory read of 4 bytes at 0x00000000 is outside every region");
}

TEST(RetailMemory, CheckedModeScratchWindow) {
  TestArena t;
  t.use_checked();
  t.add_window();
  // The probe would now accept any 32-bit range, so the refusal of 4 bytes at 0x7FF0FFFE comes
  // from the window: the range would end at 0x7FF10002, two bytes past it, and is not handed on to
  // the arena.
  FakeProbe::readable_end = FakeProbe::writable_end = 0x100000000;  // the arena behind counts as mapped
  std::memcpy(&t.scratch[0xFFFC], "\x11\x22\x33\x44", 4);

  EXPECT_EQ(t.memory.find_checked(0x7FF0FFFC, 4, false), reinterpret_cast<std::byte*>(&t.scratch[0xFFFC]));
  EXPECT_EQ(t.memory.bytes(0x7FF0FFFC, 4), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(fault_of([&] { t.memory.bytes(0x7FF0FFFE, 4); }),
            "retail memory read of 4 bytes at 0x7ff0fffe is outside every region");
  EXPECT_TRUE(FakeProbe::asked.empty()) << "the window never asks the probe";

  // Just below and just past the window the arena (and its probe) answers.
  EXPECT_EQ(t.host_of(t.memory.find_checked(0x7FEFFFFF, 1, false)), t.arena_host(0x7FEFFFFF));
  EXPECT_EQ(t.host_of(t.memory.find_checked(0x7FF10000, 1, true)), t.arena_host(0x7FF10000));
  EXPECT_EQ(FakeProbe::asked, (std::vector<ProbeQuestion>{{0x7FEFFFFF, 1, false}, {0x7FF10000, 1, true}}));
}

TEST(RetailMemory, CheckedModeAsksTheProbe) {
  TestArena t(0x100);
  t.use_checked();
  // Reading may go up to the arena's end at 0x100, writing up to 0x80. A range may end exactly
  // there (0xFC + 4, 0x7C + 4); one byte further and find_checked returns null instead of
  // throwing.
  FakeProbe::writable_end = 0x80;

  EXPECT_EQ(t.memory.find_checked(0xFC, 4, false), reinterpret_cast<std::byte*>(&t.arena[0xFC]));
  EXPECT_EQ(t.memory.find_checked(0xFD, 4, false), nullptr);
  EXPECT_EQ(t.memory.find_checked(0x7C, 4, true), reinterpret_cast<std::byte*>(&t.arena[0x7C]));
  EXPECT_EQ(t.memory.find_checked(0x7D, 4, true), nullptr);

  FakeProbe::asked.clear();
  EXPECT_TRUE(t.memory.bytes(0x5000, 0).empty());
  EXPECT_EQ(FakeProbe::asked, (std::vector<ProbeQuestion>{{0x5000, 0, false}})) << "size 0 is still asked";

  t.memory.probing = false;
  EXPECT_EQ(t.host_of(t.memory.find_checked(0x12345678, 8, true)), t.arena_host(0x12345678))
      << "without probing nothing outside the window is refused";
}

TEST(RetailMemory, WriteIsCheckedAsAWholeBeforeAnyByte) {
  TestArena t(0x100);
  t.use_checked();
  FakeProbe::writable_end = 0x80;
  const std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};

  // The range ends at 0x84. Its first four bytes lie below the limit, but they stay unwritten as
  // well.
  EXPECT_EQ(fault_of([&] { t.memory.write(0x7C, data, 8); }),
            "retail memory write of 8 bytes at 0x0000007c is outside every region");
  EXPECT_EQ(t.arena[0x7C], 0) << "nothing is partly written";

  t.memory.write(0x78, data, 8);
  EXPECT_EQ(t.memory.bytes(0x78, 8), std::vector<std::uint8_t>(data, data + 8));
}

TEST(RetailMemory, CopyThroughABuffer) {
  TestArena t(0x40);
  for (int i = 0; i < 16; ++i) t.arena[i] = static_cast<std::uint8_t>(i + 1);

  // A plain forward copy would read back bytes it had just written and leave 1, 2, 3, 4 three
  // times over. The second copy starts from this result, not from the first pattern.
  t.memory.copy(4, 0, 8);  // destination overlaps the end of the source
  EXPECT_EQ(t.memory.bytes(0, 12), (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8}));
  t.memory.copy(0, 2, 8);  // destination overlaps the start of the source
  EXPECT_EQ(t.memory.bytes(0, 12), (std::vector<std::uint8_t>{3, 4, 1, 2, 3, 4, 5, 6, 5, 6, 7, 8}));

  t.use_checked();
  FakeProbe::writable_end = 0x20;
  // One side is refused at a time: the source would end at 0x44, past the arena, then the
  // destination at 0x24, past the writable end.
  EXPECT_EQ(fault_of([&] { t.memory.copy(0, 0x3C, 8); }),
            "retail memory read of 8 bytes at 0x0000003c is outside every region");
  EXPECT_EQ(fault_of([&] { t.memory.copy(0x1C, 0, 8); }),
            "retail memory write of 8 bytes at 0x0000001c is outside every region");
}

TEST(RetailMemory, CstringRules) {
  TestArena t(0x40);
  std::memcpy(&t.arena[0x10], "abc\0", 4);
  std::memcpy(&t.arena[0x3C], "wxyz", 4);  // no NUL before the arena's end
  t.use_checked();

  EXPECT_EQ(t.memory.cstring(0x10, 256), "abc");
  EXPECT_EQ(t.memory.cstring(0x10, 4), "abc") << "a NUL as the max-th byte ends the text";
  EXPECT_EQ(t.memory.cstring(0x13, 1), "");
  // The limit includes the NUL. Three bytes hold just the letters, so the text counts as unended
  // and faults instead of being cut short; a limit of 0 faults in the same way.
  EXPECT_EQ(fault_of([&] { t.memory.cstring(0x10, 3); }),
            "retail memory string at of 3 bytes at 0x00000010 is outside every region");
  EXPECT_EQ(fault_of([&] { t.memory.cstring(0x10, 0); }),
            "retail memory string at of 0 bytes at 0x00000010 is outside every region");
  EXPECT_EQ(fault_of([&] { t.memory.cstring(0x3C, 256); }),
            "retail memory read of 1 bytes at 0x00000040 is outside every region")
      << "each byte is resolved alone";
}

TEST(RetailMemory, EnsureRegion) {
  TestArena t(0x100);
  t.add_window();
  t.memory.probe = &FakeProbe::answer;  // asked whatever the mode flags say

  // The third argument is the size that must fit, and the second is the size the fault reports.
  // 0x100 bytes from 0x7FF0FF00 end exactly at the window's end; 0x101 do not, yet the message
  // says 16.
  t.memory.ensure_region(0x7FF0FF00, 16, 0x100);
  EXPECT_EQ(fault_of([&] { t.memory.ensure_region(0x7FF0FF00, 16, 0x101); }),
            "retail memory scratch window (not mapped in the arena) of 16 bytes at 0x7ff0ff00 is outside every region");
  EXPECT_TRUE(FakeProbe::asked.empty());

  t.memory.ensure_region(0x80, 4, 0x80);
  EXPECT_EQ(fault_of([&] { t.memory.ensure_region(0x80, 4, 0x81); }),
            "retail memory scratch window (not mapped in the arena) of 4 bytes at 0x00000080 is outside every region");
  EXPECT_EQ(FakeProbe::asked, (std::vector<ProbeQuestion>{{0x80, 0x80, false}, {0x80, 0x81, false}}));

  t.memory.probe = nullptr;
  t.memory.ensure_region(0x90000000, 4, 0x1000000);  // no probe: admitted
}

}  // namespace
}  // namespace plankrun::testing
