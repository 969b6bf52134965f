/*
 * Runs the MathKit register commands on a guest register block and compares the registers they
 * leave behind. Each test loads matrices and vectors through a MathArena, calls a command, then
 * reads back MAC, the full 32-bit result, and IR, the same result saturated to 16 bits. A command
 * that takes IR as input also overwrites it, so tests reload IR between such calls unless they
 * mean to chain them. Matrix elements are fixed point with 4096 as one; the sf0 forms skip the
 * shift right by 12 that removes this scale.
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

// A matrix register set to a diagonal, the other elements 0.
void set_diagonal(MathArena& a, std::uint32_t offset, int d0, int d1, int d2) {
  a.set_reg16(offset, {d0, 0, 0, 0, d1, 0, 0, 0, d2});
}

TEST(GteMatrixCommands, RtirReadsTheWholeIrBeforeWritingIt) {
  MathArena a;
  // With this swap, storing IR1 = 200 before the second row was computed would make that row 200
  // instead of 100.
  a.set_reg16(Gte::kRotation, {0, 4096, 0, 4096, 0, 0, 0, 0, 4096});  // swaps x and y
  a.set_reg16(Gte::kIr, {100, 200, 300});
  a.kit.rtir();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{200, 100, 300}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{200, 100, 300}));
}

TEST(GteMatrixCommands, RowSumsWrapBeforeTheShiftAndShiftArithmetically) {
  MathArena a;
  // Three products of 2^30 sum to 3 * 2^30, which wraps to -2^30; >> 12 is -2^18.
  a.set_reg16(Gte::kRotation, {-32768, -32768, -32768, 0, 0, 0, 1, 0, 0});
  a.set_reg16(Gte::kVec0, {-32768, -32768, -32768});
  a.kit.rtv0();
  // The third row is 1 * -32768, and -32768 >> 12 is -8. The first row's -262144 fits MAC but
  // saturates to -32768 in IR; without the wrap it would saturate to the positive limit.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{-262144, 0, -8}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{-32768, 0, -8}));

  set_diagonal(a, Gte::kRotation, 1, 1, 1);
  a.set_reg16(Gte::kVec0, {-1, 1, -4096});
  a.kit.rtv0();
  // Division by 4096 would round -1 toward zero and give 0, so this tells a shift from a division.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{-1, 0, -1})) << "-1 >> 12 is -1";
}

TEST(GteMatrixCommands, TranslationIsAddedAfterTheShift) {
  MathArena a;
  set_diagonal(a, Gte::kRotation, 4096, 4096, 4096);
  a.set_reg16(Gte::kVec0, {1, -1, 4095});
  a.set_reg32(Gte::kTranslation, {10, 20, 30});
  a.kit.rt();
  // The shifted products are 1, -1 and 4095, and the unscaled translation is added to them: 4095 +
  // 30 = 4125.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{11, 19, 4125}));
  a.kit.rtv0tr();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{11, 19, 4125}));
  a.kit.rtv0();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1, -1, 4095}));

  set_diagonal(a, Gte::kLight, 4096, 4096, 4096);
  a.set_reg16(Gte::kIr, {10, 20, 30});
  a.set_reg32(Gte::kBackground, {1, -2, 100000});
  a.kit.llirbk();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{11, 18, 100030}));
  // 100030 stays whole in MAC and is saturated only on its way into IR.
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{11, 18, 0x7FFF}));
}

// In checked mode a refused register faults with its access: every register
// written before it holds its new value and none after it is written.
TEST(GteMatrixCommands, ARefusedRegisterFaultsAfterTheWritesBeforeIt) {
  struct Refusal {
    const char* what;
    std::uint32_t offset, size;
    const char* fault;
    V mac, ir;
  };
  // The cases fix the order of access: the whole input is read before MAC is touched, MAC is
  // written from first to last, and IR follows once MAC is complete. A refused translation z
  // therefore leaves all six results at -1, and a refused IR2 leaves MAC finished.
  const Refusal refusals[] = {
      {"nothing", 0, 0, "", {11, 19, 4125}, {11, 19, 4125}},
      {"the translation's z", Gte::kTranslation + 8, 4,
       "retail memory read of 4 bytes at 0x006a3ea8 is outside every region", {-1, -1, -1}, {-1, -1, -1}},
      {"MAC2", Gte::kMac + 4, 4, "retail memory write of 4 bytes at 0x006a3ebc is outside every region",
       {11, -1, -1}, {-1, -1, -1}},
      {"IR2", Gte::kIr + 2, 2, "retail memory write of 2 bytes at 0x006a3eb2 is outside every region",
       {11, 19, 4125}, {11, -1, -1}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    MathArena a;
    set_diagonal(a, Gte::kRotation, 4096, 4096, 4096);
    a.set_reg16(Gte::kVec0, {1, -1, 4095});
    a.set_reg32(Gte::kTranslation, {10, 20, 30});
    // The -1 fill differs from every expected result, so an unwritten register is easy to tell
    // from a written one.
    a.set_reg32(Gte::kMac, {-1, -1, -1});
    a.set_reg16(Gte::kIr, {-1, -1, -1});
    a.refuse(MathArena::kGte + r.offset, MathArena::kGte + r.offset + r.size);
    // Size 0 refuses an empty range, so this control case must run to the end without a fault.
    if (r.size == 0) {
      a.kit.rt();
    } else {
      EXPECT_EQ(fault_text<runtime::MemoryFault>([&a] { a.kit.rt(); }), r.fault);
    }
    EXPECT_EQ(a.reg32(Gte::kMac, 3), r.mac);
    EXPECT_EQ(a.reg16(Gte::kIr, 3), r.ir);
  }
}

TEST(GteMatrixCommands, LmFormsSaturateUnsignedAndSf0FormsDoNotShift) {
  MathArena a;
  set_diagonal(a, Gte::kLightColour, 4096, 4096, 4096);
  a.set_reg16(Gte::kVec0, {-5, 5, 32767});
  a.kit.lcv0();
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{-5, 5, 0x7FFF}));
  a.kit.lcv0_lm();
  // The lm form stores negative results as 0 in IR; the upper limit stays 0x7FFF.
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{0, 5, 0x7FFF}));

  set_diagonal(a, Gte::kRotation, 2, 3, -4);
  a.set_reg16(Gte::kIr, {100, 200, 300});
  a.kit.rtir_sf0();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{200, 600, -1200}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{200, 600, -1200}));
}

TEST(GteMatrixCommands, EachCommandUsesItsOwnMatrixAndVector) {
  MathArena a;
  // The inputs make each result name its source. Rotation scales by 1, light by 2 and light colour
  // by 3, the one nonzero axis tells which vector was read, and an added 100 or 1000 shows the
  // background or the translation. For example {100, 102, 100} is light times the second vector
  // plus background.
  set_diagonal(a, Gte::kRotation, 4096, 4096, 4096);
  set_diagonal(a, Gte::kLight, 8192, 8192, 8192);
  set_diagonal(a, Gte::kLightColour, 12288, 12288, 12288);
  a.set_reg16(Gte::kVec0, {1, 0, 0});
  a.set_reg16(Gte::kVec1, {0, 1, 0});
  a.set_reg16(Gte::kVec2, {0, 0, 1});
  a.set_reg32(Gte::kBackground, {100, 100, 100});
  a.set_reg32(Gte::kTranslation, {1000, 1000, 1000});
  using Kit = runtime::mathkit::MathKit;
  const struct {
    void (Kit::*command)();
    V mac;
  } cases[] = {
      {&Kit::lcv1, {0, 3, 0}},          {&Kit::lcv1_lm, {0, 3, 0}},       {&Kit::lcv2, {0, 0, 3}},
      {&Kit::llv0, {2, 0, 0}},          {&Kit::llv0bk, {102, 100, 100}},  {&Kit::llv0bk_lm, {102, 100, 100}},
      {&Kit::llv1bk, {100, 102, 100}},  {&Kit::llv1bk_lm, {100, 102, 100}}, {&Kit::llv2bk, {100, 100, 102}},
      {&Kit::rtv1, {0, 1, 0}},          {&Kit::rtv2, {0, 0, 1}},          {&Kit::rtv0_sf0, {4096, 0, 0}},
  };
  for (const auto& c : cases) {
    (a.kit.*c.command)();
    EXPECT_EQ(a.reg32(Gte::kMac, 3), c.mac);
  }
  // These commands read IR, which the loop above has overwritten, so it is loaded afresh.
  a.set_reg16(Gte::kIr, {2, 3, 4});
  a.kit.lcir();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{6, 9, 12}));
  a.kit.lcirtr();  // IR is now (6, 9, 12)
  // Light colour scales by 3 and the translation adds 1000: 6 * 3 + 1000 = 1018.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1018, 1027, 1036}));
  a.set_reg16(Gte::kIr, {2, 3, 4});
  a.kit.llir_sf0();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{16384, 24576, 32768}));
  // The third element, 8192 * 4 = 32768, is one past the signed limit, so IR holds 0x7FFF while
  // MAC keeps it.
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{16384, 24576, 0x7FFF}));
  a.set_reg16(Gte::kIr, {2, 3, 4});
  a.kit.rtirtr();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1002, 1003, 1004}));
}

TEST(GteMatrixCommands, MvmvaCodes) {
  MathArena a;
  set_diagonal(a, Gte::kRotation, 4096, 8192, -4096);
  a.set_reg16(Gte::kVec0, {1, 2, 3});
  // Shift code 1 multiplies the first vector and shifts, here with a vector code of 7. Shift code
  // 0 does not shift, and takes the first vector for code 0 and IR for code 3.
  a.kit.mvmva(1, 7);
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1, 4, -3}));
  a.kit.mvmva(0, 0);
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{4096, 16384, -12288}));
  a.set_reg16(Gte::kIr, {1, 1, 1});
  a.kit.mvmva(0, 3);
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{4096, 8192, -4096}));
  // These pairs select no form, so the markers loaded into MAC and IR must survive.
  for (const auto& [shift, vector] : {std::pair{0u, 1u}, {0u, 2u}, {2u, 0u}}) {
    a.set_reg32(Gte::kMac, {7, 8, 9});
    a.set_reg16(Gte::kIr, {1, 2, 3});
    a.kit.mvmva(shift, vector);
    EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{7, 8, 9})) << shift << "," << vector;
    EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{1, 2, 3})) << shift << "," << vector;
  }
}

TEST(GteCommands, OuterProductWithTheRotationDiagonal) {
  MathArena a;
  set_diagonal(a, Gte::kRotation, 1, 2, 3);
  a.set_reg16(Gte::kIr, {4, 5, 6});
  a.kit.cross_sf0();
  // The diagonal D acts as a vector in D x IR: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{-3, 6, -3}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{-3, 6, -3}));

  set_diagonal(a, Gte::kRotation, 4096, 8192, 12288);
  a.set_reg16(Gte::kIr, {4, 5, 6});
  a.kit.cross_sf12();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{-3, 6, -3}));
  set_diagonal(a, Gte::kRotation, 1, 0, 0);
  a.set_reg16(Gte::kIr, {0, -1, 0});
  a.kit.cross_sf12();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{0, 0, -1})) << "each difference shifts arithmetically";
}

TEST(GteCommands, SquaresSaturateUnsigned) {
  MathArena a;
  a.set_reg16(Gte::kIr, {-3, 200, -32768});
  a.kit.sqr0();
  // The last square is 2^30 and still fits MAC; IR clamps it and 40000 to 0x7FFF.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{9, 40000, 1073741824}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{9, 0x7FFF, 0x7FFF}));
}

TEST(GteCommands, NormalClipping) {
  MathArena a;
  // The value is a cross product of the edges from the first screen pair: x of the third times y
  // of the second, less x of the second times y of the third. Here 10 * 10 - 0 * 0 = 100; swapping
  // the last two pairs flips the sign.
  a.set_reg16(Gte::kScreenXy, {0, 0, 0, 10, 10, 0});
  a.kit.nclip();
  EXPECT_EQ(a.reg32(Gte::kMac0, 1)[0], 100);
  EXPECT_EQ(a.reg32(Gte::kNclipResult, 1)[0], 100);
  a.set_reg16(Gte::kScreenXy, {0, 0, 10, 0, 0, 10});
  a.kit.nclip();
  EXPECT_EQ(a.reg32(Gte::kNclipResult, 1)[0], -100);
  // Products of the full 16-bit range wrap in 32 bits.
  // -32768 * 65535 + 2 * -32768 = -2147516416 wraps to 2147450880.
  a.set_reg16(Gte::kScreenXy, {-32768, 0, 0, -32768, 2, 32767});
  a.kit.nclip();
  EXPECT_EQ(a.reg32(Gte::kMac0, 1)[0], 2147450880);
}

TEST(GteCommands, AverageDepthOfFourSlots) {
  MathArena a;
  const struct {
    V depths;
    // The average is the sum divided by 16 and rounded down. Depths count as unsigned: 4 * 65535 /
    // 16 = 16383.75 gives 16383, where a signed reading would give a negative sum.
    int average;
  } cases[] = {{{1, 2, 3, 9}, 0}, {{16, 0, 0, 0}, 1}, {{31, 0, 0, 0}, 1}, {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 16383}};
  for (const auto& c : cases) {
    for (std::uint32_t i = 0; i < 4; ++i) a.put<std::uint16_t>(a.kGte + Gte::kSz + 2 * i, c.depths[i]);
    a.kit.average_z4();
    EXPECT_EQ(a.reg32(Gte::kMac0, 1)[0], c.average);
    EXPECT_EQ(a.get<std::uint16_t>(a.kGte + Gte::kOtz), c.average);
  }
}

TEST(GteCommands, InterpolationFormsAndTheirColours) {
  MathArena a;
  a.set_reg16(Gte::kIr0, {2048});
  a.set_reg16(Gte::kIr, {100, -100, 8192});
  a.kit.interpolate_gpf12();
  // IR0 of 2048 is one half, so each element is halved.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{50, -50, 4096}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{50, -50, 4096}));
  // Colour bytes are the results shifted right by 4 and clamped: 50 gives 3, -50 gives 0, 4096
  // gives 255. The explicit length keeps the zero byte from ending the string.
  EXPECT_EQ(a.bytes(a.kGte + Gte::kRgbFifo + 8, 3), std::string("\x03\x00\xFF", 3));

  a.set_reg16(Gte::kIr0, {3});
  a.set_reg16(Gte::kIr, {10, 20, -30});
  a.set_reg32(Gte::kMac, {1000, 2000, 3000});
  a.kit.interpolate_gpl0();
  // The gpl forms add the product to the MAC already there, so MAC is an input too: 3000 + 3 * -30
  // = 2910.
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1030, 2060, 2910}));

  a.set_reg16(Gte::kIr0, {4096});
  a.set_reg16(Gte::kIr, {16, -16, 100});
  a.set_reg32(Gte::kMac, {1000, 2000, 40000});
  a.kit.interpolate_gpl12();
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{1016, 1984, 40100}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{1016, 1984, 0x7FFF}));
  EXPECT_EQ(a.bytes(a.kGte + Gte::kRgbFifo, 3), std::string("\x3F\x7C\xFF", 3));
}

}  // namespace
}  // namespace plankrun::testing
