/*
 * Covers the register helpers that the larger commands rest on: saturating MAC into IR, packing IR
 * into colours, counting leading bits, and the view accessors themselves. State passes between
 * them only through the guest register block, so a test sets one register group, calls one helper
 * and reads the group it writes. The fault tests add that a slot index is checked against its
 * array, and that writes made before a refused access stay in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bridge/faults.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

TEST(GteRegisters, ClampIrFromMacSignedAndUnsigned) {
  MathArena a;
  const int macs[][3] = {{-0x8000, -0x7FFF, 0x7FFE}, {0x7FFF, 0x12345, -1}};
  const int signed_ir[][3] = {{-0x8000, -0x7FFF, 0x7FFE}, {0x7FFF, 0x7FFF, -1}};
  const int unsigned_ir[][3] = {{0, 0, 0x7FFE}, {0x7FFF, 0x7FFF, 0}};
  for (int row = 0; row < 2; ++row) {
    a.set_reg32(Gte::kMac, {macs[row][0], macs[row][1], macs[row][2]});
    a.kit.clamp_ir_signed();
    EXPECT_EQ(a.reg16(Gte::kIr, 3), V(signed_ir[row], signed_ir[row] + 3));
    // The unsigned clamp starts again from MAC, not from the IR values the signed clamp has just
    // stored, so the two can run back to back.
    a.kit.clamp_ir_unsigned();
    EXPECT_EQ(a.reg16(Gte::kIr, 3), V(unsigned_ir[row], unsigned_ir[row] + 3));
    EXPECT_EQ(a.reg32(Gte::kMac, 3), V(macs[row], macs[row] + 3)) << "MAC is only read";
  }
}

TEST(GteRegisters, ColourFromIrFillsAllThreeFifoEntriesAndKeepsTheCodes) {
  MathArena a;
  // The filler's top byte, 0xC0, is the code that must survive; the three lower bytes are
  // replaced.
  for (std::uint32_t entry = 0; entry < 3; ++entry) a.put<std::uint32_t>(a.kGte + Gte::kRgbFifo + 4 * entry, 0xC0DEC0DE);
  a.set_reg16(Gte::kIr, {16, 4079, 4080});
  a.kit.colour_from_ir();
  for (std::uint32_t entry = 0; entry < 3; ++entry) {
    // IR 16, 4079 and 4080 shifted right by 4 give 0x01, 0xFE and 0xFF, stored from the lowest
    // byte up beneath the kept code.
    EXPECT_EQ(a.get<std::uint32_t>(a.kGte + Gte::kRgbFifo + 4 * entry), 0xC0FFFE01u) << "entry " << entry;
  }
  a.set_reg16(Gte::kIr, {-16, 15, 0});
  a.kit.colour_from_ir();
  EXPECT_EQ(a.get<std::uint32_t>(a.kGte + Gte::kRgbFifo + 8), 0xC0000000u);
}

TEST(GteRegisters, LeadingZeroCountOfZeroLeavesTheRegisterAtZero) {
  MathArena a;
  const struct {
    std::uint32_t value;
    int count;
  } cases[] = {{0, 0}, {1, 31}, {0x7FFFFFFF, 1}, {0xFFFFFFFF, 32}, {0x80000000, 1}, {0xFFFF0000, 16}};
  for (const auto& c : cases) {
    // The marker shows that a value of 0 really stores 0 in the register and does not just skip
    // the write.
    a.set_reg32(Gte::kLzcr, {12345});
    a.kit.leading_zero_count(c.value);
    EXPECT_EQ(a.reg32(Gte::kLzcr, 1)[0], c.count) << std::hex << c.value;
  }
}

TEST(GteRegisters, SetMacWritesTheThreeWordsInOrder) {
  MathArena a;
  runtime::mathkit::views::set_mac(Gte(a.memory), 1, -2, 0x7FFFFFFF);
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1, -2, 0x7FFFFFFF}));
}

TEST(GteRegisters, SlotAccessorsCheckTheirIndex) {
  MathArena a;
  const Gte registers(a.memory);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { (void)registers.sz(4); }),
            "view index 4 is outside RuntimeGteRegisterFile.sz[4]");
  // The screen slots are indexed as six single coordinates, not as three pairs, so 5 is the last
  // valid index.
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { registers.set_screen_xy(6, 0); }),
            "view index 6 is outside RuntimeGteRegisterFile.screen_xy[6]");
}

TEST(GteRegisters, AnUnmappedBlockFaultsWithTheAccess) {
  MathArena a;
  a.set_reg32(Gte::kMac, {5, 6, 7});
  // IR is written one element at a time, so refusing the second leaves the first one stored.
  a.refuse(0x6A3EB2, 0x6A3EB4);  // IR2
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { a.kit.clamp_ir_signed(); }),
            "retail memory write of 2 bytes at 0x006a3eb2 is outside every region");
  EXPECT_EQ(a.reg16(Gte::kIr, 1)[0], 5) << "IR1 was written before the fault";
}

}  // namespace
}  // namespace plankrun::testing
