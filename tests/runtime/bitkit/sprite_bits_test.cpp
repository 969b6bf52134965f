// The sprite bits and the flat, linked and pixel bits built on them: their
// construction, the setters, the animation and its frame clock, fade and
// shrink.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kFt4Construct = 0x404080;
constexpr std::uint32_t kSetAnimIndex = 0x404250;
constexpr std::uint32_t kSetFrame = 0x4042D0;
constexpr std::uint32_t kIncFrame = 0x404390;
constexpr std::uint32_t kIncFrameWithWrap = 0x4043D0;
constexpr std::uint32_t kRibbonMove = 0x406990;
constexpr std::uint32_t kShrink = 0x404490;
constexpr std::uint32_t kFade = 0x4044F0;
constexpr std::uint32_t kAnimationStep = 0x56865C;
constexpr std::uint32_t kAnim = 0x730000;  // frame records; the count word before it

class SpriteBits : public BitArena {
 protected:
  // A sprite on an animation of `frames` frames taken by index 2.
  std::uint32_t sprite_on_anim(std::uint32_t frames) {
    // The frame count lies in the word just before the first record, so it has to be in place
    // before the index is set, which copies it into the sprite.
    put_u32(kAnim - 4, frames);
    put_u32(0x55F6FC, kAnim);
    const std::uint32_t bit = make(84, kFt4Construct);
    this_call(kSetAnimIndex, bit, 2);
    return bit;
  }
  // Puts the frame and its fraction straight into their bytes. The record pointer at offset 72 is
  // left alone and catches up only when a native routine next sets the frame.
  void clock(std::uint32_t bit, std::uint32_t frame, std::uint32_t frac) {
    put_u8(bit + 78, frame);
    put_u8(bit + 79, frac);
  }
};

TEST_F(SpriteBits, FreshSpritesHoldTheirClassDefaults) {
  const std::uint32_t ft4 = make(84, kFt4Construct);
  EXPECT_EQ(u32(ft4), 0x5183F4u);
  EXPECT_EQ(u32(ft4 + 64), 0x2C808080u);
  EXPECT_EQ(u16(ft4 + 82), 400u);
  EXPECT_EQ(u16(ft4 + 80), 128u);
  EXPECT_EQ(u32(ft4 + 68), 0u);
  // A plain sprite joins no list, unlike the flat and linked bits below.
  EXPECT_EQ(u32(ft4 + 4) | u32(ft4 + 8), 0u);  // on no list

  const std::uint32_t flat = make(100, 0x405EC0);
  EXPECT_EQ(u32(flat), 0x518424u);
  EXPECT_EQ(u32(flat + 64), 0x2C808080u);
  EXPECT_EQ(u16(flat + 84), 0u);
  EXPECT_EQ(u16(flat + 90), 1u);
  EXPECT_EQ(u16(flat + 92), 4096u);
  EXPECT_EQ(u16(flat + 94), 4096u);
  EXPECT_EQ(u8(flat + 96), 0u);
  EXPECT_EQ(u8(flat + 97), 32u);
  EXPECT_EQ(u16(flat + 98), 0u);
  EXPECT_EQ(list(kFlatList), std::vector<std::uint32_t>{flat});

  // Allocated by hand rather than through make, because the memory has to be filled with 7s
  // between allocation and construction to show that the constructor clears it.
  const std::uint32_t linked = call(0x403D30, 108);
  for (std::uint32_t i = 84; i < 108; i += 4) put_u32(linked + i, 7);
  this_call(0x405F30, linked);
  for (std::uint32_t i = 84; i < 108; i += 4) EXPECT_EQ(u32(linked + i), 0u) << i;
  EXPECT_EQ(u32(kLinkedList), linked);
  EXPECT_EQ(u32(linked), 0x51842Cu);
}

TEST_F(SpriteBits, ClassesJoinAndLeaveTheirOwnLists) {
  struct Case {
    std::uint32_t construct, destruct, head, vtable;
  };
  // Each row pairs a constructor with its own destructor, the list head it uses and the vtable it
  // leaves in the object.
  const Case cases[] = {{0x403FC0, 0x404000, kSpecialList, 0x5183E0},
                        {0x404020, 0x404060, kNonRenderedList, 0x5183EC},
                        {0x405FB0, 0x405FF0, kPixelList, 0x518434},
                        {0x405F30, 0x405F90, kLinkedList, 0x51842C}};
  for (const Case& c : cases) {
    // The count is compared with its value before construction, so each class must give back
    // exactly what it added.
    const std::uint32_t before = u32(kBitCount);
    const std::uint32_t bit = call(0x403D30, 108);
    EXPECT_EQ(this_call(c.construct, bit), bit);
    EXPECT_EQ(u32(bit), c.vtable);
    EXPECT_EQ(u32(c.head), bit);
    this_call(c.destruct, bit);
    EXPECT_EQ(u32(c.head), 0u) << std::hex << c.head;
    EXPECT_EQ(u32(kBitCount), before);
  }
}

TEST_F(SpriteBits, ScalarDeletesUnlinkAndFreeWithTheFlag) {
  // The two arrays are parallel: entry i of one deletes what entry i of the other constructs, so
  // they must be changed together.
  const std::uint32_t scalar_deletes[] = {0x403FE0, 0x404040, 0x4040B0, 0x405EF0, 0x405F70, 0x405FD0};
  const std::uint32_t constructs[] = {0x403FC0, 0x404020, 0x404080, 0x405EC0, 0x405F30, 0x405FB0};
  for (std::size_t i = 0; i < 6; ++i) {
    const std::uint32_t bit = make(108, constructs[i]);
    forget_calls();
    EXPECT_EQ(this_call(scalar_deletes[i], bit, 1), bit);
    EXPECT_EQ(freed(), std::vector<std::uint32_t>{bit});
    EXPECT_EQ(u32(kBitCount), 0u);
    // Every class ends with the same vtable word, 0x5183D8, whichever one it was constructed with.
    EXPECT_EQ(u32(bit), 0x5183D8u);
  }
  for (const std::uint32_t head : {kSpecialList, kNonRenderedList, kFlatList, kLinkedList, kPixelList}) {
    EXPECT_EQ(u32(head), 0u);
  }
}

TEST_F(SpriteBits, SettersWriteScaleDecayTintAndTransparency) {
  const std::uint32_t bit = make(84, kFt4Construct);
  // The scale field holds 16 bits, so 0x12345 is stored as 0x2345; the decay below is cut the same
  // way.
  this_call(0x404150, bit, 0x12345);
  EXPECT_EQ(u16(bit + 82), 0x2345u);
  this_call(0x404210, bit, 0xFFFF0010);
  EXPECT_EQ(u16(bit + 60), 0x10u);
  // Each component keeps its low byte, and the code byte 0x2C above them survives the write.
  this_call(0x4041C0, bit, 0x101, 0x02, 0x303);
  EXPECT_EQ(u32(bit + 64), 0x2C030201u);
  // Semi-transparency sets one bit of the code, 0x2C to 0x2E, and leaves the tint as it was.
  this_call(0x404170, bit);
  EXPECT_EQ(u32(bit + 64), 0x2E030201u);
}

TEST_F(SpriteBits, AnimationsStartAtFrameZeroWithTheirCount) {
  const std::uint32_t bit = sprite_on_anim(4);
  // Offset 68 holds the start of the animation and offset 72 the current record; they agree at
  // frame zero.
  EXPECT_EQ(u32(bit + 68), kAnim);
  EXPECT_EQ(u32(bit + 72), kAnim);
  EXPECT_EQ(u8(bit + 77), 4u);
  EXPECT_TRUE(assertions().empty());

  a.host.answers[runtime::pcplatform::engine_service_name(0x4B3680)] = kAnim;
  // A frame and fraction other than zero, so that the reset by the next call can be seen.
  clock(bit, 2, 9);
  this_call(0x404220, bit, 0x530000);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x4B3680)).back(), std::vector<std::uint32_t>{0x530000});
  EXPECT_EQ(u8(bit + 78) | u8(bit + 79), 0u);

  put_u32(0x55F6F8, kAnim);
  this_call(kSetAnimIndex, bit, 4);  // reported, read all the same
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524778});
}

// An animation that was not found has no frames, and its count is not read.
TEST_F(SpriteBits, AMissingAnimationHasNoFrames) {
  // With the animation at address 0 its count word would lie at 0 - 4 = 0xFFFFFFFC, inside the
  // refused range, so an attempt to read it would show.
  a.refuse(0xFFFF0000, 0xFFFFFFFF);
  a.host.answers[runtime::pcplatform::engine_service_name(0x4B3680)] = 0;
  const std::uint32_t bit = make(84, kFt4Construct);
  // A stale count, so that the zero found below must have been written by the call.
  put_u8(bit + 77, 9);
  this_call(0x404220, bit, 0x530000);
  EXPECT_EQ(u8(bit + 77), 0u);
  EXPECT_EQ(u32(bit + 68), 0u);
  // With no frames even frame 0 is out of range, which gives the first report; the second comes
  // from the missing record.
  this_call(kSetFrame, bit, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5247BC, 0x52479C}));
}

TEST_F(SpriteBits, SetFrameReportsAFrameOutOfRange) {
  const std::uint32_t bit = sprite_on_anim(4);
  // The fraction of 77 is there to show that setting a frame clears it.
  clock(bit, 0, 77);
  this_call(kSetFrame, bit, 3);
  EXPECT_EQ(u8(bit + 78), 3u);
  EXPECT_EQ(u8(bit + 79), 0u);
  // Frame records are 8 bytes each, so frame 3 starts 3 * 8 = 24 bytes in.
  EXPECT_EQ(u32(bit + 72), kAnim + 24);
  EXPECT_TRUE(assertions().empty());
  // With four frames, 4 is the first index too high. The check only reports: the pointer still
  // moves, and frame -1 leaves it 8 bytes before the first record.
  this_call(kSetFrame, bit, 4);
  this_call(kSetFrame, bit, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5247BC, 0x5247BC}));
  EXPECT_EQ(u32(bit + 72), kAnim - 8);
}

TEST_F(SpriteBits, TheFrameClockAdvancesBySpeedTimesStep) {
  struct Case {
    std::int32_t speed, step;
    std::uint32_t frame, frac;
  };
  // Frame and fraction act as one number in 256ths of a frame, which grows by speed * step / 256.
  // So 128 * 42 / 256 = 21 stays in the fraction, and 128 * 512 / 256 = 256 is one whole frame. A
  // negative speed steps back to -1, stored as 0xFF.
  const Case cases[] = {{128, 512, 1, 0}, {128, 42, 0, 21}, {-128, 512, 0xFF, 0}, {256, 1024, 4, 0}};
  for (const Case& c : cases) {
    const std::uint32_t bit = sprite_on_anim(8);
    put_u16(bit + 80, static_cast<std::uint32_t>(c.speed));
    put_u32(kAnimationStep, static_cast<std::uint32_t>(c.step));
    this_call(kIncFrame, bit);
    EXPECT_EQ(u8(bit + 78), c.frame) << c.speed << " x " << c.step;
    EXPECT_EQ(u8(bit + 79), c.frac) << c.speed << " x " << c.step;
    // The frame byte is read as signed, so 0xFF puts the pointer one record before the start.
    EXPECT_EQ(u32(bit + 72), kAnim + 8 * static_cast<std::uint32_t>(static_cast<std::int8_t>(c.frame)));
  }
}

TEST_F(SpriteBits, WrappingGoesToFrameZeroAndKeepsTheFraction) {
  struct Case {
    std::uint32_t frame, frac, step, frame_after, frac_after;
  };
  // At the default speed of 128 a step of 512 is one frame and 1536 is three. Passing the end goes
  // to frame 0 and drops the excess: 3 + 3 = 6 of 4 frames gives 0, not 2.
  const Case cases[] = {{3, 40, 512, 0, 40}, {3, 0, 1536, 0, 0}, {1, 5, 512, 2, 5}};
  // The ribbon's move must advance the frame exactly as the wrapping increment does, so both run
  // the same cases.
  for (const std::uint32_t native : {kIncFrameWithWrap, kRibbonMove}) {
    for (const Case& c : cases) {
      const std::uint32_t bit = sprite_on_anim(4);
      clock(bit, c.frame, c.frac);
      put_u32(kAnimationStep, c.step);
      this_call(native, bit);
      EXPECT_EQ(u8(bit + 78), c.frame_after) << c.frame << " + " << c.step;
      EXPECT_EQ(u8(bit + 79), c.frac_after);
      EXPECT_EQ(u32(bit + 72), kAnim + 8 * c.frame_after);
    }
  }
}

TEST_F(SpriteBits, ARandomFrameKeepsTheFraction) {
  const std::uint32_t bit = sprite_on_anim(6);
  clock(bit, 0, 33);
  // The highest answer that a draw over 6 frames can give, which lands on the last record, 5 * 8 =
  // 40 bytes in.
  a.host.answers["rnd"] = 5;
  this_call(0x404460, bit);
  EXPECT_EQ(args_of("rnd").back(), std::vector<std::uint32_t>{6});
  EXPECT_EQ(u8(bit + 78), 5u);
  EXPECT_EQ(u8(bit + 79), 33u);
  EXPECT_EQ(u32(bit + 72), kAnim + 40);
}

TEST_F(SpriteBits, FadeAndShrinkAnswerOneOnTheCallAfterTheyReachZero) {
  const std::uint32_t fading = make(84, kFt4Construct);
  // Only the lowest component is above zero, and one decay of 16 takes it from 0x10 to nothing.
  put_u32(fading + 64, 0x2C000010);
  put_u16(fading + 60, 16);
  EXPECT_EQ(this_call(kFade, fading, 1), 0u);
  EXPECT_EQ(u32(fading + 64), 0x2C000000u);
  EXPECT_EQ(u8(fading + 55), 0u);
  // An argument of 0 asks for the answer alone; with 1 the finished sprite is also marked dead at
  // offset 55.
  EXPECT_EQ(this_call(kFade, fading, 0), 1u);
  EXPECT_EQ(u8(fading + 55), 0u);
  EXPECT_EQ(this_call(kFade, fading, 1), 1u);
  EXPECT_EQ(u8(fading + 55), 1u);

  const std::uint32_t shrinking = make(84, kFt4Construct);
  put_u16(shrinking + 82, 5);
  // The shrink of 8 is more than the scale of 5, so the scale stops at zero instead of wrapping.
  put_u16(shrinking + 62, 8);
  EXPECT_EQ(this_call(kShrink, shrinking, 1), 0u);
  EXPECT_EQ(u16(shrinking + 82), 0u);
  EXPECT_EQ(u8(shrinking + 55), 0u);
  EXPECT_EQ(this_call(kShrink, shrinking, 1), 1u);
  EXPECT_EQ(u8(shrinking + 55), 1u);
}

}  // namespace
}  // namespace plankrun::testing
