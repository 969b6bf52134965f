// Simple animations, motion blurs and fragments: construction, their moves
// up to their deaths, and their classes' destruction.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/runtime/bitkit/effect_arena.h"

namespace plankrun::testing {
namespace {

// Addresses of the routines under test, which this_call runs with the object as its first
// argument.
constexpr std::uint32_t kAnimConstruct = 0x4063E0;
constexpr std::uint32_t kAnimConstructIndexed = 0x4064B0;
constexpr std::uint32_t kAnimMove = 0x406570;
constexpr std::uint32_t kBlurConstruct = 0x4065C0;
constexpr std::uint32_t kBlurMove = 0x406690;
constexpr std::uint32_t kImmortalMove = 0x406740;
constexpr std::uint32_t kFragConstruct = 0x406780;
constexpr std::uint32_t kFragMove = 0x4068A0;
// Addresses in the emulated memory where the tests put the vectors and the name that the
// constructors receive by pointer.
constexpr std::uint32_t kPosition = 0x720000;
constexpr std::uint32_t kVelocity = 0x720010;
constexpr std::uint32_t kName = 0x720020;

// Each helper first allocates a block through 0x403D30, 108 bytes for an animation and 100 for a
// blur or fragment, and then runs the constructor on it. The tests read the fields by byte offset
// from the address returned.
class AnimatedBits : public EffectArena {
 protected:
  std::uint32_t anim(std::uint32_t die_at_end, std::int32_t end_frame) {
    const std::uint32_t bit = call(0x403D30, 108);
    this_call(kAnimConstructIndexed, bit, kPosition, 2, 300, 0, die_at_end, static_cast<std::uint32_t>(end_frame));
    return bit;
  }
  std::uint32_t blur(std::uint32_t shrink_rate, std::uint32_t fade_step) {
    const std::uint32_t bit = call(0x403D30, 100);
    this_call(kBlurConstruct, bit, kPosition, kVelocity, kName, 200, shrink_rate, fade_step);
    return bit;
  }
  std::uint32_t frag(std::int32_t spread, std::int32_t gravity, std::uint32_t life_range) {
    const std::uint32_t bit = call(0x403D30, 100);
    this_call(kFragConstruct, bit, kPosition, 10, 20, 30, 2, 256, 0, static_cast<std::uint32_t>(spread),
              static_cast<std::uint32_t>(gravity), life_range);
    return bit;
  }
  // The frame number is one signed byte, so it is widened with its sign.
  std::int32_t frame(std::uint32_t bit) const { return static_cast<std::int8_t>(u8(bit + 78)); }
};

TEST_F(AnimatedBits, TheEndFrameRulesOfASimpleAnimation) {
  struct Case {
    // The end frame ends an animation only when die_at_end is set. A loop with end frame 3 still
    // runs through all six frames: the sixth move brings it back to 0 and the seventh to 1.
    std::uint32_t die_at_end;
    std::int32_t end_frame, stored_end;
    int moves;
    std::int32_t frame;
    bool dead;
  };
  // Six frames, one frame a move.
  const Case cases[] = {
      {1, -1, 5, 4, 4, false},  // -1 becomes the last frame
      {1, -1, 5, 5, 5, true},   // dies on the move that reaches it
      {1, 2, 2, 2, 2, true},
      {0, -2, -2, 6, 5, false},  // a loop that holds the last frame
      {0, -2, -2, 9, 5, false},
      {0, 3, 3, 6, 0, false},  // any other loop starts again
      {0, 3, 3, 7, 1, false},
  };
  for (const Case& c : cases) {
    const std::uint32_t bit = anim(c.die_at_end, c.end_frame);
    EXPECT_EQ(i32(bit + 104), c.stored_end) << c.end_frame;
    for (int i = 0; i < c.moves; ++i) this_call(kAnimMove, bit);
    EXPECT_EQ(frame(bit), c.frame) << c.die_at_end << " " << c.end_frame << " " << c.moves;
    EXPECT_EQ(dead(bit), c.dead) << c.die_at_end << " " << c.end_frame << " " << c.moves;
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(AnimatedBits, BothConstructorsPlaceScaleAndShadeTheAnimation) {
  vec(kPosition, 1, -2, 3);
  put_u32(0x55F6FC, 0);  // index 2 has no animation: the indexed form must not take the named one
  // The table has four bytes per index: index 0 is here and index 2 is 8 bytes further on.
  put_u32(0x55F6F4, kEffectAnim);
  const std::uint32_t indexed = call(0x403D30, 108);
  // The scale is kept in 16 bits, so 0x10123 is stored as 0x123. The argument after it picks the
  // top byte of the colour word: 1 gives 0x2E and 0 gives 0x2C.
  EXPECT_EQ(this_call(kAnimConstructIndexed, indexed, kPosition, 0, 0x10123, 1, 1, 4), indexed);
  const std::uint32_t named = call(0x403D30, 108);
  EXPECT_EQ(this_call(kAnimConstruct, named, kPosition, kName, 0x123, 0, 0, 0xFFFFFFFF), named);
  // One lookup with kName shows that only the named constructor asks the engine for its animation.
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x4B3680)),
            (std::vector<std::vector<std::uint32_t>>{{kName}}));
  for (const std::uint32_t bit : {indexed, named}) {
    EXPECT_EQ(u32(bit), 0x518444u);
    EXPECT_EQ(vec_at(bit + 16), (std::vector<std::int32_t>{1, -2, 3}));
    EXPECT_EQ(u32(bit + 68), kEffectAnim);
    EXPECT_EQ(u16(bit + 82), 0x123u);
  }
  EXPECT_EQ(u32(indexed + 64), 0x2E808080u);
  EXPECT_EQ(u32(named + 64), 0x2C808080u);
  EXPECT_EQ(u32(indexed + 100), 1u);
  // The end frame -1 was passed here too and is stored as the last of the six frames.
  EXPECT_EQ(i32(named + 104), 5);
  // New objects go to the front of the list, so the later one comes first.
  EXPECT_EQ(list(kFlatList), (std::vector<std::uint32_t>{named, indexed}));
}

TEST_F(AnimatedBits, AMotionBlurFadesToBlackAndTheImmortalOneDrifts) {
  vec(kPosition, 0, 0, 0);
  vec(kVelocity, 4096, -8192, 0);
  struct Case {
    std::uint32_t move;
    bool dead_after_14;
  };
  for (const Case c : {Case{kBlurMove, true}, Case{kImmortalMove, false}}) {
    // The colour starts at 128 a channel and loses 10 a move: twelve moves leave 8, and the
    // thirteenth stops at 0 without going below.
    const std::uint32_t bit = blur(0, 10);
    EXPECT_EQ(u32(bit + 64), 0x2E808080u);
    EXPECT_EQ(u16(bit + 60), 10u);
    EXPECT_EQ(u16(bit + 62), 0u);
    for (int i = 0; i < 13; ++i) this_call(c.move, bit);
    EXPECT_EQ(u32(bit + 64) & 0xFFFFFFu, 0u);
    // Reaching black does not end the blur; the next move, which finds it already black, does.
    EXPECT_FALSE(dead(bit));
    this_call(c.move, bit);
    EXPECT_EQ(dead(bit), c.dead_after_14) << std::hex << c.move;
    for (int i = 0; i < 6; ++i) this_call(c.move, bit);
    // The position is checked after 13 + 1 + 6 = 20 moves, so a blur marked dead still travels by
    // its velocity when moved again.
    EXPECT_EQ(vec_at(bit + 16), (std::vector<std::int32_t>{20 * 4096, -20 * 8192, 0}));
    EXPECT_EQ(u16(bit + 82), 200u);
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(AnimatedBits, AMotionBlurShrinksToNothingAndAnimatesWithWrap) {
  // The scale goes from 200 to 110 and 20, and then to 0 where a plain subtraction would give -70.
  // The blur lives on at scale 0 and dies on the following move.
  const std::uint32_t bit = blur(90, 0);
  for (const auto& [scale, frame_after] : {std::pair{110u, 1}, std::pair{20u, 2}, std::pair{0u, 3}}) {
    this_call(kBlurMove, bit);
    EXPECT_EQ(u16(bit + 82), scale);
    EXPECT_EQ(frame(bit), frame_after);
  }
  EXPECT_FALSE(dead(bit));
  this_call(kBlurMove, bit);
  EXPECT_TRUE(dead(bit));
  EXPECT_EQ(frame(bit), 3);  // neither faded nor animated once spent
}

TEST_F(AnimatedBits, DestructionLeavesEveryListAndTheCounts) {
  struct Case {
    std::uint32_t size, scalar_delete, destruct;
  };
  const Case cases[] = {{108, 0x406490, 0x406560}, {100, 0x406660, 0x406680}, {100, 0x406710, 0x406730},
                        {100, 0x406870, 0x406890}};
  for (const Case& c : cases) {
    // The byte count is noted before either block is taken, so the last check proves that both
    // were given back.
    const std::uint32_t bytes = u32(kBitBytes);
    const std::uint32_t bit = call(0x403D30, c.size);
    // All four classes get the same constructor, 0x405EC0, since only their destructors are under
    // test here.
    this_call(0x405EC0, bit);
    this_call(c.destruct, bit);
    EXPECT_EQ(u32(bit), 0x5183D8u);
    EXPECT_EQ(u32(kFlatList), 0u);
    EXPECT_EQ(u32(kBitCount), 0u);
    const std::uint32_t other = call(0x403D30, c.size);
    this_call(0x405EC0, other);
    // Earlier calls are forgotten so that freed() lists only what the deletion releases.
    forget_calls();
    // With an argument of 1 this form destroys the object, releases its memory and still returns
    // its address.
    EXPECT_EQ(this_call(c.scalar_delete, other, 1), other);
    EXPECT_EQ(freed(), std::vector<std::uint32_t>{other});
    EXPECT_EQ(u32(kFlatList), 0u);
    EXPECT_EQ(u32(kBitCount), 0u);
    // The plain destructor leaves the block allocated, so the test releases it itself before it
    // compares the byte count.
    call(0x403DC0, bit);
    EXPECT_EQ(u32(kBitBytes), bytes) << std::hex << c.destruct;
  }
}

TEST_F(AnimatedBits, AFragmentIsThrownUpAndSidewaysInItsSpread) {
  struct Case {
    std::int32_t spread;
    std::uint32_t draw;
    std::int32_t vx, vy, vz;
  };
  const Case cases[] = {{0, 0, 0, 0, 0}, {10, 0, -40960, 0, -40960}, {10, 20, 40960, -81920, 40960},
                        {10, 9, -4096, -36864, -4096}};
  for (const Case& c : cases) {
    forget_calls();
    // The host gives this same answer to every draw of the constructor, even when it lies outside
    // the range asked for.
    a.host.answers["rnd"] = c.draw;
    const std::uint32_t bit = frag(c.spread, 700, 50);
    const auto s = static_cast<std::uint32_t>(c.spread);
    // The draws come in a fixed order: x, y, z, then the lifetime. Sideways speed is (draw -
    // spread) * 4096 and upward speed is -draw * 4096, y pointing down. For spread 10 and draw 9
    // that gives -4096 sideways and -36864 upwards.
    EXPECT_EQ(rnd_args(), (std::vector<std::vector<std::uint32_t>>{{2 * s + 1}, {s}, {2 * s + 1}, {50}}));
    EXPECT_EQ(vec_at(bit + 28), (std::vector<std::int32_t>{c.vx, c.vy, c.vz})) << c.spread << " " << c.draw;
    EXPECT_EQ(vec_at(bit + 40), (std::vector<std::int32_t>{0, 700, 0}));
    // The fourth draw is stored unchanged as the lifetime.
    EXPECT_EQ(u16(bit + 14), c.draw);
  }
  const std::uint32_t bit = frag(0, 0, 1);
  EXPECT_EQ(u32(bit), 0x51845Cu);
  // The colour arguments 10, 20, 30 are packed with the first in the lowest byte: 0x0A, 0x14,
  // 0x1E.
  EXPECT_EQ(u32(bit + 64), 0x2C1E140Au);
  EXPECT_EQ(u32(bit + 68), kEffectAnim);
  EXPECT_EQ(u16(bit + 82), 256u);
  EXPECT_EQ(u8(bit + 52) | u8(bit + 53) << 8 | u8(bit + 54) << 16, 0x030303u);
}

TEST_F(AnimatedBits, AFragmentOfSpreadZeroOnlyFallsAndSlows) {
  // The answers are used up in the order of the constructor's draws, so the lifetime comes last.
  draws = {0, 0, 0, 59};  // no spread; a life of 59
  vec(kPosition, 100, 200, 300);
  const std::uint32_t bit = frag(0, 4096, 60);
  put_u8(bit + 77, 3);  // three frames: played once, the last one held
  struct Step {
    std::int32_t y, vy, frame;
  };
  // The position moves by the old velocity; gravity, then an eighth off.
  const Step steps[] = {{200, 3584, 1}, {3784, 6720, 2}, {10504, 9464, 2}};
  // In numbers: 0 + 4096 less an eighth is 3584, and the first move leaves y at 200 because the
  // old velocity was 0. The second adds 3584 to y, and 3584 + 4096 = 7680 less an eighth is 6720.
  for (const Step& s : steps) {
    this_call(kFragMove, bit);
    EXPECT_EQ(vec_at(bit + 16), (std::vector<std::int32_t>{100, s.y, 300}));
    EXPECT_EQ(vec_at(bit + 28), (std::vector<std::int32_t>{0, s.vy, 0}));
    EXPECT_EQ(frame(bit), s.frame);
    // The pointer at offset 72 follows the frame number, with 8 bytes per frame.
    EXPECT_EQ(u32(bit + 72), kEffectAnim + 8 * static_cast<std::uint32_t>(s.frame));
  }
  EXPECT_FALSE(dead(bit));
}

TEST_F(AnimatedBits, DragTakesAnEighthAndTheLifeEndsOnTime) {
  a.host.answers["rnd"] = 0;
  const std::uint32_t bit = frag(0, 0, 9);
  // The x velocity is written straight into the object, as a spread of 0 with draws of 0 gives
  // none. Two moves take 512 and then 448 off it.
  put_u32(bit + 28, 4096);
  this_call(kFragMove, bit);
  EXPECT_EQ(i32(bit + 28), 3584);
  this_call(kFragMove, bit);
  EXPECT_EQ(i32(bit + 28), 3136);
  // A lifetime range of 1 or 0 gives a life of 0: the first move ends it.
  for (const std::uint32_t range : {1u, 0u}) {
    const std::uint32_t short_lived = frag(0, 0, range);
    EXPECT_EQ(u16(short_lived + 14), 0u);
    this_call(kFragMove, short_lived);
    EXPECT_TRUE(dead(short_lived)) << range;
  }
  a.host.answers["rnd"] = 3;
  const std::uint32_t lived = frag(0, 0, 9);
  // A lifetime of 3 allows two moves, and the third one ends the fragment.
  for (int i = 0; i < 2; ++i) this_call(kFragMove, lived);
  EXPECT_FALSE(dead(lived));
  this_call(kFragMove, lived);
  EXPECT_TRUE(dead(lived));
}

}  // namespace
}  // namespace plankrun::testing
