// Ribbons and smoke trails: the links made last to first and owned, the ring
// of positions they are stretched along, the arrays counted in the bit
// bytes, the missing links passed over, the smoke ramp and the release that
// fades a trail until it dies.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/trail_arena.h"

namespace plankrun::testing {
namespace {

// Runs the ribbon and smoke-trail routines by address inside the arena's memory and checks them by
// reading fields at raw offsets. Helpers allocate a bit, construct it at the start position and
// return its address; a test then feeds it positions, tints or moves and reads the result from the
// link table, the position ring and the bit lists. The ring holds links x (points per link - 1) +
// 1 points, and its cursor marks the newest one. Byte counters and the recorded frees show who
// owns what.
constexpr std::uint32_t kConstruct = 0x4069A0, kScalarDelete = 0x406B10, kSetTint = 0x406BF0;
constexpr std::uint32_t kSetScale = 0x406C30, kSetPos = 0x406C60;
constexpr std::uint32_t kTrailConstruct = 0x406D00, kTrailMove = 0x406DE0;
constexpr std::uint32_t kStart = 0x720000, kPositions = 0x720100;  // 3 x i32 each, 16 apart
constexpr std::uint32_t kLinkName = 0x721000, kEndName = 0x721010, kSmokeName = 0x524950;
constexpr std::uint32_t kSemiTransparent = 0x02000000;

using V = std::vector<std::int32_t>;

class Ribbons : public TrailArena {
 protected:
  // The coordinates differ on every axis from one position to the next, so a link that reads the
  // wrong ring slot shows up in a comparison.
  Ribbons() {
    vec(kStart, 7, 8, 9);
    for (std::int32_t k = 1; k <= 6; ++k) vec(position(k), 100 * k, 10 * k, -k);
  }
  // k counts from 1 here; the start position lies apart at kStart.
  static std::uint32_t position(std::int32_t k) { return kPositions + 16 * static_cast<std::uint32_t>(k); }
  // Treats the start as step 0 of the history, so a test can name consecutive ring entries by
  // number.
  V point(std::int32_t k) const { return k == 0 ? vec_at(kStart) : vec_at(position(k)); }

  // The 300 is the scale that ends up at +82 of each link, and semi decides the semi-transparent
  // bit in the link's word at +64.
  std::uint32_t ribbon(std::int32_t links, std::int32_t points_per_link, std::uint32_t semi = 1) {
    const std::uint32_t bit = call(0x403D30, 84);
    EXPECT_EQ(this_call(kConstruct, bit, kStart, static_cast<std::uint32_t>(links),
                        static_cast<std::uint32_t>(points_per_link), kLinkName, kEndName, 300, semi),
              bit);
    return bit;
  }
  // Four bytes longer than a ribbon: the extra word at +84 starts at 0 and, once set, lets the
  // move routine fade the trail.
  std::uint32_t trail(std::int32_t links, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    const std::uint32_t bit = call(0x403D30, 88);
    EXPECT_EQ(this_call(kTrailConstruct, bit, kStart, static_cast<std::uint32_t>(links), r, g, b), bit);
    return bit;
  }
  // The two ends of a link: the newer (+96), then the older (+84).
  std::vector<V> span(std::uint32_t link) const { return {vec_at(link + 96), vec_at(link + 84)}; }
  // Holds the name address passed at each lookup, in call order, which shows both which names were
  // used and how often.
  std::vector<std::vector<std::uint32_t>> anim_lookups() const {
    return args_of(runtime::pcplatform::engine_service_name(0x4B3680));
  }
};

TEST_F(Ribbons, TheLinksStandInOrderOwnedAndFollowTheLastPositions) {
  const std::uint32_t bit = ribbon(4, 2);
  EXPECT_EQ(u32(bit), kRibbonVtable);
  // Link count, points per link less one, ring size and cursor: 4 links with 2 points give a step
  // of 1 and 4 x 1 + 1 = 5 slots.
  EXPECT_EQ((V{i32(bit + 60), i32(bit + 64), i32(bit + 68), i32(bit + 72)}), (V{4, 1, 5, 0}));
  EXPECT_EQ(list(kNonRenderedList), std::vector<std::uint32_t>{bit});
  const std::vector<std::uint32_t> links = links_of(bit);
  EXPECT_EQ(list(kLinkedList), links);  // made last to first, so they stand 0, 1, 2, 3
  for (std::size_t n = 0; n < links.size(); ++n) {
    const std::uint32_t link = links[n];
    EXPECT_EQ(u32(link), kRibbonLinkVtable) << n;
    EXPECT_EQ(u8(link + 58), 1u) << n;
    EXPECT_EQ(u16(link + 82), 300u) << n;
    EXPECT_NE(u32(link + 64) & kSemiTransparent, 0u) << n;
    // Link 0 trails furthest behind and is the end link, so it alone carries this bit; its
    // animation is the fifth lookup, after those of the four links.
    EXPECT_EQ(u8(link + 76) & 0x10, n == 0 ? 0x10u : 0u) << n;
  }
  EXPECT_EQ(anim_lookups(), (std::vector<std::vector<std::uint32_t>>{
                                {kLinkName}, {kLinkName}, {kLinkName}, {kLinkName}, {kEndName}}));
  // The ribbon 84 + 4, the ring of 5 points 60 + 4, the table 16 + 4, four links 108 + 4.
  EXPECT_EQ(u32(kBitBytes), 88u + 64 + 20 + 4 * 112);

  // The ring starts collapsed on the start position.
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(vec_at(u32(bit + 76) + 12 * i), point(0)) << i;
  // Slot 0 keeps the start while the cursor moves on before each write, so the four positions fill
  // slots 1 to 4.
  for (std::int32_t k = 1; k <= 4; ++k) this_call(kSetPos, bit, position(k));
  EXPECT_EQ(i32(bit + 72), 4);
  EXPECT_EQ(span(links[3]), (std::vector<V>{point(4), point(3)}));
  EXPECT_EQ(span(links[2]), (std::vector<V>{point(3), point(2)}));
  EXPECT_EQ(span(links[1]), (std::vector<V>{point(2), point(1)}));
  EXPECT_EQ(span(links[0]), (std::vector<V>{point(1), point(0)}));
  // The cursor wraps on reaching the ring's size: 0, then 1.
  this_call(kSetPos, bit, position(5));
  // Position 5 overwrites the start in slot 0. Link 3 then runs from slot 0 back to slot 4, across
  // the wrap, and link 0 from slot 2 to slot 1.
  EXPECT_EQ(i32(bit + 72), 0);
  EXPECT_EQ(span(links[3]), (std::vector<V>{point(5), point(4)}));
  EXPECT_EQ(span(links[0]), (std::vector<V>{point(2), point(1)}));
  this_call(kSetPos, bit, position(6));
  EXPECT_EQ(i32(bit + 72), 1);
  EXPECT_EQ(span(links[0]), (std::vector<V>{point(3), point(2)}));

  // Just the low byte of a channel counts: 0x103 becomes 3. Red sits lowest in the colour word,
  // hence 0x030201.
  this_call(kSetTint, bit, 1, 2, 0x103);
  this_call(kSetScale, bit, 77);
  for (const std::uint32_t link : links) {
    EXPECT_EQ(rgb(link), 0x030201u);
    EXPECT_EQ(u16(link + 82), 77u);
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Ribbons, OnePointPerLinkCollapsesEveryLinkOnTheLatestPosition) {
  const std::uint32_t bit = ribbon(3, 1, 0);
  // The step is 0 and the ring has 3 x 0 + 1 = 1 slot, so the cursor wraps to 0 on each move and
  // both ends of a link read the same point.
  EXPECT_EQ((V{i32(bit + 64), i32(bit + 68)}), (V{0, 1}));
  for (std::int32_t k = 1; k <= 2; ++k) {
    this_call(kSetPos, bit, position(k));
    EXPECT_EQ(i32(bit + 72), 0);
    for (const std::uint32_t link : links_of(bit)) {
      EXPECT_EQ(span(link), (std::vector<V>{point(k), point(k)}));
      EXPECT_EQ(u32(link + 64) & kSemiTransparent, 0u);
    }
  }
}

TEST_F(Ribbons, DestructionDeletesTheLinksAndGivesBothArraysBack) {
  const std::uint32_t bit = ribbon(4, 2);
  const std::vector<std::uint32_t> links = links_of(bit);
  // Both addresses are taken before the delete, because the ribbon's fields can't be relied on
  // afterwards.
  const std::uint32_t table = u32(bit + 80), points = u32(bit + 76);
  forget_calls();
  EXPECT_EQ(this_call(kScalarDelete, bit, 1), bit);
  // The order matters: the links are reached through the table, so they go first, then the table,
  // the ring and last the ribbon itself.
  EXPECT_EQ(freed(), (std::vector<std::uint32_t>{links[0], links[1], links[2], links[3], table, points, bit}));
  EXPECT_EQ(u32(kBitBytes), 0u);
  EXPECT_EQ(u32(kBitCount), 0u);
  EXPECT_EQ(u32(kLinkedList), 0u);
  EXPECT_EQ(u32(kNonRenderedList), 0u);
}

TEST_F(Ribbons, AMissingLinkIsPassedOverAndNoEndLinkIsMarked) {
  // A write through a link pointer of 0 would land in low memory; the marks set here are checked
  // at the end of the test.
  mark_low_memory();
  struct Case {
    std::int32_t links;
    std::uint32_t refused;  // allocation refused after the ribbon's own: points 1, table 2, links from 3
    std::uint32_t missing;  // index of the link left 0
  };
  // Links are made from index 2 down, so allocation 3 is link 2, 4 is link 1 and 5 is link 0.
  for (const Case c : {Case{3, 5, 0}, Case{3, 3, 2}}) {
    call(0x403680);
    const std::uint32_t bit = call(0x403D30, 84);
    // Counting restarts after the ribbon's own block, which makes the ring's points allocation 1.
    allocs = 0;
    refused_alloc = c.refused;
    this_call(kConstruct, bit, kStart, static_cast<std::uint32_t>(c.links), 2, kLinkName, kEndName, 300, 1);
    refused_alloc = 0;
    const std::vector<std::uint32_t> links = links_of(bit);
    ASSERT_EQ(links.size(), 3u);
    for (std::size_t n = 0; n < links.size(); ++n) {
      EXPECT_EQ(links[n] == 0, n == c.missing) << c.missing;
      if (links[n] != 0) {
        // The end mark belongs to index 0, not to the first link present: with link 0 missing,
        // links 1 and 2 stay unmarked.
        EXPECT_EQ(u8(links[n] + 76) & 0x10, n == 0 ? 0x10u : 0u) << c.missing;
      }
    }
    this_call(kSetTint, bit, 9, 9, 9);
    this_call(kSetScale, bit, 5);
    this_call(kSetPos, bit, position(1));
    for (const std::uint32_t link : links) {
      if (link != 0) {
        EXPECT_EQ(rgb(link), 0x090909u);
      }
    }
    this_call(kScalarDelete, bit, 1);
    EXPECT_EQ(u32(kBitBytes), 0u) << c.missing;
  }

  // No links at all: nothing to mark, stretch, tint or delete.
  call(0x403680);
  // Zero links still leave a ring of 0 x 1 + 1 = 1 slot, so setting a position has somewhere to
  // write.
  const std::uint32_t empty = ribbon(0, 2);
  EXPECT_EQ(u32(kLinkedList), 0u);
  this_call(kSetPos, empty, position(1));
  EXPECT_EQ(vec_at(u32(empty + 76)), point(1));
  this_call(kSetTint, empty, 1, 1, 1);
  this_call(kScalarDelete, empty, 1);
  EXPECT_EQ(u32(kBitBytes), 0u);
  EXPECT_TRUE(low_memory_untouched());
}

TEST_F(Ribbons, ASmokeTrailIsARampFromDimAtTheEndLinkToTheFullColour) {
  struct Case {
    std::int32_t links;
    std::uint32_t r, g, b;
    std::vector<std::uint32_t> colours;
  };
  // The expected values count down from the full colour at the last link by the truncated quotient
  // of channel and link count. For 100 over 3 links that is 33, giving 34, 67, 100; for 10 it is
  // 3, giving 4, 7, 10. A single link gets the full colour.
  const Case cases[] = {{4, 128, 128, 128, {0x202020, 0x404040, 0x606060, 0x808080}},
                        {3, 100, 10, 0, {0x000422, 0x000743, 0x000A64}},
                        {1, 5, 6, 7, {0x070605}}};
  for (const Case& c : cases) {
    call(0x403680);
    forget_calls();
    const std::uint32_t bit = trail(c.links, c.r, c.g, c.b);
    EXPECT_EQ(u32(bit), kSmokeTrailVtable);
    EXPECT_EQ(i32(bit + 64), 1);
    EXPECT_EQ(u32(bit + 84), 0u);
    std::vector<std::uint32_t> colours;
    for (const std::uint32_t link : links_of(bit)) {
      colours.push_back(rgb(link));
      EXPECT_EQ(u16(link + 60), 8u);
      EXPECT_EQ(u16(link + 82), 400u);
      EXPECT_NE(u32(link + 64) & kSemiTransparent, 0u);
    }
    EXPECT_EQ(colours, c.colours) << c.links;
    for (const auto& args : anim_lookups()) EXPECT_EQ(args, std::vector<std::uint32_t>{kSmokeName});
    // The end link is looked up once more although its name is the same, hence one call above the
    // link count.
    EXPECT_EQ(anim_lookups().size(), static_cast<std::size_t>(c.links) + 1);
  }
}

TEST_F(Ribbons, AReleasedTrailDiesOnTheMoveAfterItsLinksTurnBlack) {
  const std::uint32_t bit = trail(4, 128, 128, 128);
  // Replaces the ramp with one even colour, so the links fade in step and reach black on the same
  // move.
  this_call(kSetTint, bit, 32, 32, 32);
  for (int i = 0; i < 8; ++i) this_call(kTrailMove, bit);
  for (const std::uint32_t link : links_of(bit)) EXPECT_EQ(rgb(link), 0x202020u);
  EXPECT_FALSE(dead(bit));

  // With the word at +84 set, each move takes 8 from a channel: 32 goes to 24, 16, 8 and 0. The
  // fourth move leaves black links but a living trail; the fifth finds them black and marks it
  // dead.
  put_u32(bit + 84, 1);
  for (int i = 1; i <= 4; ++i) {
    this_call(kTrailMove, bit);
    for (const std::uint32_t link : links_of(bit)) EXPECT_EQ(rgb(link), 0x080808u * (4 - i)) << i;
    EXPECT_FALSE(dead(bit)) << i;
  }
  this_call(kTrailMove, bit);
  EXPECT_TRUE(dead(bit));
  // Just the trail is marked; its links are owned and go when it is deleted.
  for (const std::uint32_t link : links_of(bit)) EXPECT_FALSE(dead(link));
  call(0x403BD0);  // the dead-bit pass deletes the trail and its links
  EXPECT_EQ(u32(kLinkedList), 0u);
  EXPECT_EQ(u32(kBitBytes), 0u);
}

TEST_F(Ribbons, ASmokeTrailOfNoLinksStopsTheGame) {
  const std::uint32_t bit = call(0x403D30, 88);
  // A plain ribbon accepts zero links, but the trail's colour ramp divides by the link count.
  // EXPECT_EXIT runs the call in a child process, so the exit with code 229 doesn't end the test
  // run.
  EXPECT_EXIT(this_call(kTrailConstruct, bit, kStart, 0, 1, 1, 1), ::testing::ExitedWithCode(229),
              "division fault in CSmokeTrail");
}

}  // namespace
}  // namespace plankrun::testing
