// Glows: the entry block and its accounting, the ring and spoke setters
// with their range checks, and the wobbly glow's breathing radius.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x4056C0;
constexpr std::uint32_t kConstructSimple = 0x405810;
constexpr std::uint32_t kScalarDelete = 0x4057F0;
constexpr std::uint32_t kSetFringeWidth = 0x405AA0;
constexpr std::uint32_t kSetFringeRgb = 0x405B90;
constexpr std::uint32_t kSetRadialRgb = 0x405C40;
constexpr std::uint32_t kSetRgb = 0x405B50;
constexpr std::uint32_t kReduce = 0x405D20;
constexpr std::uint32_t kWobblyConstruct = 0x405D60;
constexpr std::uint32_t kWobblyMove = 0x405E60;
constexpr std::uint32_t kCentre = 0x720000;

class Glows : public BitArena {
 protected:
  // The glow gets twice `count` segments, so 4 makes 8, and one inner ring besides the `rings`
  // fringes.
  std::uint32_t glow(std::int32_t count, std::int32_t rings) {
    const std::uint32_t bit = call(0x403D30, 92);
    this_call(kConstruct, bit, static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(rings));
    return bit;
  }
  std::uint32_t simple(std::int32_t radius = 100, std::int32_t width = 40) {
    const std::uint32_t bit = call(0x403D30, 92);
    // After the radius and fringe width come the centre colour (1, 2, 3) and the inner ring's
    // colour (10, 20, 30), red first.
    this_call(kConstructSimple, bit, kCentre, radius, width, 1, 2, 3, 10, 20, 30);
    return bit;
  }
  std::uint32_t wobbly(std::int32_t radius, std::int32_t factor) {
    // The 72 bytes beyond a plain glow hold eight speeds from +92, eight phases from +124, the
    // amplitude at +156 and the base radius at +160.
    const std::uint32_t bit = call(0x403D30, 164);
    this_call(kWobblyConstruct, bit, kCentre, radius, 40, static_cast<std::uint32_t>(factor), 1, 2, 3, 10, 20, 30);
    return bit;
  }
  // Every colour word of the glow's block, inner ring first.
  std::vector<std::uint32_t> colours(std::uint32_t bit) const {
    std::vector<std::uint32_t> words;
    // Entries are 8 bytes, a radius or width and then the colour word, with one entry per segment
    // in each ring. The inner ring adds one to the fringe count: 8 x (2 + 1) = 24 entries.
    const std::uint32_t entries = u32(bit + 68) * (u32(bit + 72) + 1);
    for (std::uint32_t i = 0; i < entries; ++i) words.push_back(u32(u32(bit + 60) + 8 * i + 4));
    return words;
  }
};

TEST_F(Glows, TheEntryBlockIsSizedCountedAndGivenBack) {
  struct Case {
    bool simple;
    std::uint32_t block, rings;
  };
  // The block is 8 bytes x 8 segments x (rings + 1): 192 for two fringes, 128 for one.
  for (const Case c : {Case{false, 192, 2}, Case{true, 128, 1}}) {
    const std::uint32_t before = u32(kBitBytes);
    const std::uint32_t bit = c.simple ? simple() : glow(4, 2);
    const std::uint32_t block = u32(bit + 60);
    // The bit is allocated before its block, so the last allocation seen is the block.
    EXPECT_EQ(args_of("alloc").back().at(0), c.block);
    // The fringes begin after the inner ring's 8 entries of 8 bytes.
    EXPECT_EQ(u32(bit + 64), block + 64);
    EXPECT_EQ(u32(bit + 68), 8u);
    EXPECT_EQ(u32(bit + 72), c.rings);
    EXPECT_EQ(u16(bit + 80), 512u);
    EXPECT_EQ(u32(bit + 88), 0xFFFFFFFFu);
    EXPECT_EQ(u32(bit + 76) >> 24, 0x32u);
    EXPECT_EQ(list(kGlowList).front(), bit);
    for (std::uint32_t i = 8; i < 8 * (c.rings + 1); ++i) EXPECT_EQ(colours(bit)[i] >> 24, 0x3Au) << i;
    // The bit (92 rounded + 4) and the block as the heap sized it, plus 4.
    EXPECT_EQ(u32(kBitBytes) - before, 96 + c.block + 4);
    this_call(kScalarDelete, bit, 1);
    EXPECT_EQ(u32(kBitBytes), before);
    // The block goes first, since its address is held in the bit.
    EXPECT_EQ(freed(), (std::vector<std::uint32_t>{block, bit}));
    EXPECT_TRUE(list(kGlowList).empty());
    // Otherwise the second case would find the first one's frees in freed() as well.
    forget_calls();
  }
}

TEST_F(Glows, ABlockTheHeapCannotGiveLeavesAnEmptyGlow) {
  const std::uint32_t bit = call(0x403D30, 92);
  // Taken after the bit's own allocation, so that only the refused block could change the count.
  const std::uint32_t before = u32(kBitBytes);
  heap_full = true;
  this_call(kConstructSimple, bit, kCentre, 100, 40, 1, 2, 3, 10, 20, 30);
  // Both constructors run on the same bit, and each has to leave the block address and both counts
  // at 0. With no entries to loop over, the setters below then have nothing to write.
  this_call(kConstruct, bit, 4, 2);
  EXPECT_EQ(u32(bit + 60), 0u);
  EXPECT_EQ(u32(bit + 68), 0u);
  EXPECT_EQ(u32(bit + 72), 0u);
  EXPECT_EQ(u32(kBitBytes), before);
  this_call(kSetRgb, bit, 1, 2, 3);
  this_call(kReduce, bit, 1);
  this_call(0x405D20 /* reduce */, bit, 1);
  // With a null block, entry addresses would count from 0, so the word there must stay untouched.
  EXPECT_EQ(u32(0), 0u);
  this_call(0x405990, bit);  // destruct: nothing to give back
  EXPECT_EQ(u32(kBitBytes), before);
  EXPECT_TRUE(freed().empty());
}

TEST_F(Glows, ACountOfZeroEndsTheGame) {
  const std::uint32_t bit = call(0x403D30, 92);
  // The angle step at +80 is a turn of 4096 shared among the segments, 512 for 8, which has no
  // value for a count of 0. EXPECT_EXIT runs the call in a child process, so the exit does not end
  // the test program.
  EXPECT_EXIT(this_call(kConstruct, bit, 0, 2), ::testing::ExitedWithCode(229), "division fault in CGlow");
}

TEST_F(Glows, TheSettersChangeTheirEntriesOnlyAndRefuseIndicesOutOfRange) {
  const std::uint32_t bit = glow(4, 2);
  const std::vector<std::uint32_t> fresh = colours(bit);
  this_call(kSetRadialRgb, bit, 3, 0x11, 0x22, 0x33);
  std::vector<std::uint32_t> want = fresh;
  // One spoke crosses every ring: index 3 is entry 3 of the inner ring, then 3 + 8 and 3 + 16 in
  // the fringes.
  for (std::uint32_t i : {3u, 11u, 19u}) want[i] = 0x3A332211;
  EXPECT_EQ(colours(bit), want);

  this_call(kSetFringeRgb, bit, 1, 1, 2, 3);
  // Fringe indices leave out the inner ring, so fringe 1 is the third group of eight, entries 16
  // to 23.
  for (std::uint32_t i = 16; i < 24; ++i) want[i] = 0x3A030201;
  EXPECT_EQ(colours(bit), want);
  this_call(kSetFringeWidth, bit, 0, 77);
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(i32(u32(bit + 64) + 8 * i), 77);

  // Out of range: reported, and not one entry (nor the word past the block) written.
  const std::uint32_t past = u32(bit + 60) + 192;
  // These two words stand where one more entry would be. Fringe 2 would start at 64 + 2 x 64 =
  // 192, exactly here, and spoke 8 would reach entry 24, whose colour is the second word.
  put_u32(past, 0x5A5A5A5A);
  put_u32(past + 4, 0x5A5A5A5A);
  this_call(kSetFringeWidth, bit, 2, 5);
  // An index of -1 would reach back into the inner ring, which the comparison of all colours below
  // would show.
  this_call(kSetFringeRgb, bit, 0xFFFFFFFF, 5, 5, 5);
  this_call(kSetRadialRgb, bit, 8, 5, 5, 5);
  this_call(kSetRadialRgb, bit, 0xFFFFFFFF, 5, 5, 5);
  // Each setter reports its own code, and the spoke setter reports once for each of its two bad
  // indices.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5248DC, 0x524900, 0x524920, 0x524920}));
  EXPECT_EQ(colours(bit), want);
  EXPECT_EQ(u32(past), 0x5A5A5A5Au);
  EXPECT_EQ(u32(past + 4), 0x5A5A5A5Au);
}

TEST_F(Glows, ReduceDimsTheInnerRingAlone) {
  const std::uint32_t bit = simple();
  put_u32(u32(bit + 60) + 4, 0x00FF640A);  // r, g, b = 10, 100, 255
  this_call(kReduce, bit, 16);
  // Channels drop separately and stop at 0: 10 becomes 0, 100 becomes 84 (0x54) and 255 becomes
  // 239 (0xEF), with no borrow from one byte to the next.
  EXPECT_EQ(u32(u32(bit + 60) + 4), 0x00EF5400u);
  EXPECT_EQ(u32(u32(bit + 60) + 12), 0x000E0400u);  // 10, 20, 30 less 16 each, stopping at 0
  // The centre colour and the fringe colours are left as constructed.
  EXPECT_EQ(u32(bit + 76), 0x32030201u);
  EXPECT_EQ(u32(u32(bit + 64) + 4), 0x3A000000u);
}

TEST_F(Glows, AWobblyRadiusSwingsAboutItsBase) {
  struct Case {
    std::int32_t radius, factor, amplitude;
  };
  // The amplitude is radius x factor / 256, rounded toward zero: 100 x 64 / 256 = 25, and 100 x -3
  // / 256 = -1.17 gives -1, where a plain shift would give -2.
  for (const Case c : {Case{100, 64, 25}, Case{100, -3, -1}}) {
    const std::uint32_t bit = wobbly(c.radius, c.factor);
    EXPECT_EQ(u32(bit), 0x51841Cu);
    EXPECT_EQ(i32(bit + 156), c.amplitude);
    EXPECT_EQ(i32(bit + 160), c.radius);
  }
  // Phase and speed drawn per entry, phase first.
  EXPECT_EQ(args_of("rnd").size(), 32u);
  EXPECT_EQ(args_of("rnd")[0], std::vector<std::uint32_t>{4096});
  EXPECT_EQ(args_of("rnd")[1], std::vector<std::uint32_t>{50});

  const std::uint32_t bit = wobbly(1000, 256);  // amplitude 1000
  struct Phase {
    std::uint32_t phase, speed;
    std::int32_t radius;
  };
  // Rounded at the caller's double precision the quarter-turn sine is just
  // below 4096 and truncates to 4095: +999 and -999 at the quarter turns;
  // half turns give the base exactly; the phase keeps its high bits.
  const Phase phases[] = {{0, 1024, 1999}, {2000, 48, 1000}, {4096 * 3 - 50, 50, 1000}, {3000, 72, 1},
                          {0, 4096, 1000}, {1, 511, 1707},   {0, 0, 1000},            {100, 924, 1999}};
  for (std::uint32_t i = 0; i < 8; ++i) {
    // Known phases and speeds replace the random ones. The move adds the speed before it takes the
    // sine: phase 0 with speed 1024 already stands at the quarter turn and gives 1999, not 1000.
    put_u32(bit + 124 + 4 * i, phases[i].phase);
    put_u32(bit + 92 + 4 * i, phases[i].speed);
  }
  this_call(kWobblyMove, bit);
  for (std::uint32_t i = 0; i < 8; ++i) {
    // The swing is written to the inner ring's radii, one per segment, each from its own phase.
    EXPECT_EQ(i32(u32(bit + 60) + 8 * i), phases[i].radius) << i;
    EXPECT_EQ(u32(bit + 124 + 4 * i), phases[i].phase + phases[i].speed) << i;
  }
}

}  // namespace
}  // namespace plankrun::testing
