/*
 * Asks the pose routine for an animated object's bones and checks both the address it answers and
 * the data behind it. Animations under tag 0x2C are built into a cache that belongs to the object,
 * allocated on the first request together with a bone order and reused afterwards. Poses under tag
 * 0x2A are returned in place or through the tween buffer. Part counts, parents, animation table
 * and current frame must all be laid before the first request.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/animated_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kGetPose = 0x430920;
constexpr std::uint32_t kCache = 0x800000, kOrder = 0x810000;

struct AnimationPose : AnimatedFixture {
  // Successive allocations are answered kOrder - kCache apart, so the first, the cache, lands on
  // kCache and the second, the bone order, on kOrder.
  AnimationPose() { count_up("alloc", kCache, kOrder - kCache); }
  std::uint32_t pose() { return call(kGetPose, kObject); }
  // A built bone takes 24 bytes: nine rotation halfwords, then three for the translation from byte
  // 18 on.
  std::vector<int> translation(std::uint32_t bone) const { return a.i16s(kCache + 24 * bone + 18, 3); }
  std::vector<int> rotation(std::uint32_t bone) const { return a.i16s(kCache + 24 * bone, 9); }
  // P bones of zero channels, then `extra` at the start of data + offset.
  void zero_streams(std::uint32_t at, std::uint32_t bones) {
    // A bone has six channels, three angles and three coordinates, and the single byte 0x0F stands
    // for a channel that is zero throughout.
    for (std::uint32_t i = 0; i < 6 * bones; ++i) put_u8(at + i, 0x0F);
  }
};

// Three bones: bone 1 is the root, bone 0 its child and bone 2 bone 0's.
struct ThreeBones : AnimationPose {
  ThreeBones() {
    parts(3);
    // A bone that names itself as its parent is the root.
    parents({1, 1, 0});
    animations(0x2C, {3, 3});
    // A channel starting with 0x0E holds one halfword for all frames, and one starting with 0x00
    // holds a halfword per frame. The angle 0x0400 is 1024, a quarter of a 4096-step turn.
    put_bytes(kData, {0x0E, 0, 0, 0x0E, 0x00, 0x04, 0x0E, 0, 0,           // bone 0: turned a quarter about y
                      0x00, 1, 0, 2, 0, 3, 0, 0x0E, 2, 0, 0x0E, 3, 0,      //   x 1, 2, 3 by frame; y 2; z 3
                      0x0F, 0x0F, 0x0F, 0x0E, 10, 0, 0x0E, 20, 0, 0x0E, 30, 0,  // bone 1: at (10, 20, 30)
                      0x0F, 0x0F, 0x0F, 0x0E, 100, 0, 0x0F, 0x0F});             // bone 2: 100 along x
    zero_streams(kData + 0x1000, 3);
    // Bone 0 takes six bytes and bone 1's angles three, so offset 9 is bone 1's x channel.
    put_bytes(kData + 0x1000 + 9, {0x0E, 7, 0});  // animation 1: bone 1 at (7, 0, 0)
  }
  static std::vector<int> identity() { return {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}; }
  // Bone 2's translation: bone 0's rotation of (100, 0, 0) plus bone 0's translation.
  std::vector<int> bone2_expected() const {
    // 4096 stands for one, hence the shift by 12. The offset lies along x, so only the first
    // column of the rotation counts.
    const std::vector<int> r = rotation(0), t = translation(0);
    return {t[0] + (r[0] * 100 >> 12), t[1] + (r[3] * 100 >> 12), t[2] + (r[6] * 100 >> 12)};
  }
};

TEST_F(ThreeBones, TheFirstPoseAllocatesFindsTheRootOrdersTheBonesAndBuildsTheFrame) {
  at_frame(0, 1);
  EXPECT_EQ(pose(), kCache);
  const std::vector<SeenCall> allocs = calls("alloc");
  ASSERT_EQ(allocs.size(), 2u);
  EXPECT_EQ(allocs[0].args, (std::vector<std::uint32_t>{3 * (3 + 2) * 12, 1, 1, 0}));
  // The order takes one halfword per bone, six bytes for three. It lists parents before children,
  // because a bone's position builds on its parent's finished one.
  EXPECT_EQ(allocs[1].args, (std::vector<std::uint32_t>{6, 0, 1, 0}));
  EXPECT_EQ(u32(kObject + 236), kCache);
  EXPECT_EQ(u32(kObject + 232), kOrder);
  EXPECT_EQ(a.i16(kObject + 240), 1);
  EXPECT_EQ(a.i16s(kOrder, 3), (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(asserts().empty());

  EXPECT_EQ(rotation(1), identity());
  EXPECT_EQ(translation(1), (std::vector<int>{10, 20, 30}));
  const std::vector<int> turned = rotation(0);
  EXPECT_GE(std::abs(turned[6]), 4095);  // x goes to z
  // Frame 1 gives bone 0 the offset (2, 2, 3), added to the root's (10, 20, 30).
  EXPECT_EQ(translation(0), (std::vector<int>{12, 22, 33}));
  EXPECT_EQ(rotation(2), identity()) << "angles are absolute, not composed with the parent's";
  EXPECT_EQ(translation(2), bone2_expected());
  EXPECT_NE(translation(2)[2], 33);
  // Bytes 242 and 243 name the animation and frame the cache now holds.
  EXPECT_EQ(u8(kObject + 242), 0);
  EXPECT_EQ(u8(kObject + 243), 1);
}

TEST_F(ThreeBones, TheSameFrameIsNotRebuiltAnotherFrameOrAnimationIs) {
  at_frame(0, 1);
  pose();
  // The planted value overwrites the first rotation entry of bone 1. It survives if the cache is
  // reused and turns back into 4096 if the pose is rebuilt.
  a.put(kCache + 24, std::int16_t{1234});
  EXPECT_EQ(pose(), kCache);
  EXPECT_EQ(a.i16(kCache + 24), 1234);
  EXPECT_EQ(calls("alloc").size(), 2u);

  at_frame(0, 2);
  pose();
  EXPECT_EQ(a.i16(kCache + 24), 4096);
  EXPECT_EQ(translation(0), (std::vector<int>{13, 22, 33}));

  at_frame(1, 2);
  pose();
  EXPECT_EQ(translation(1), (std::vector<int>{7, 0, 0}));
  EXPECT_EQ(u8(kObject + 242), 1);
  EXPECT_EQ(calls("alloc").size(), 2u) << "the cache is sized for the longest animation";
}

TEST_F(AnimationPose, FramesFrom128OnAreRebuiltOnEveryRequest) {
  parts(1);
  parents({0});
  animations(0x2C, {130});
  zero_streams(kData, 1);
  for (int frame : {127, 129}) {
    at_frame(0, frame);
    pose();
    a.put(kCache, std::int16_t{1234});
    pose();
    EXPECT_EQ(a.i16(kCache), frame < 128 ? 1234 : 4096) << frame;
  }
}

TEST_F(AnimationPose, PlainPosesAreReadInPlaceOrTweenedAndOtherTagsGiveNothing) {
  parts(2);
  a.put(kPartTable + 8, std::uint32_t{3});  // plain poses use the part table's count
  animations(0x2A, {10, 0x30008});
  at_frame(0, 4);
  // Three parts of 24 bytes per frame put frame 4 at 288 bytes. The second entry's word has a
  // nonzero upper half, and its pose comes from the tween buffer.
  EXPECT_EQ(pose(), kData + 3 * 4 * 24);
  at_frame(1, 0);
  EXPECT_EQ(pose(), kTween);
  a.put(kTable - 8, std::uint32_t{0x2B});
  EXPECT_EQ(pose(), 0u);
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x527FA0}));
}

TEST_F(AnimationPose, BadRequestsAreReportedAndTheOperationGoesOn) {
  parts(1);
  a.put(kPartTable + 8, std::uint32_t{2});
  parents({0, 0});
  animations(0x2C, {2});
  zero_streams(kData, 1);
  at_frame(1, 2);  // index past the table, frame past the animation
  // This is the entry word of animation 1, at kTable + 8 + 8 * 1; with it zeroed, frame 2 lies
  // past the end.
  a.put(kTable + 16, std::uint32_t{0});
  pose();
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x527FF4, 0x527FC8, 0x527FAC, 0x527F74}));
}

TEST_F(AnimationPose, AHierarchyThatIsNotOneTreeEndsTheOrderWithoutReadingPastIt) {
  struct Case {
    std::vector<int> parents;
    std::vector<std::uint32_t> asserted;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{0, 2, 1}, {}, {0, -1, -1}},                              // bones 1 and 2 unreachable
      {{1, 0}, {0x527EE8}, {-1, -1}},                            // no root
      {{0, 1, 0}, {0x527F04}, {1, -1, -1}},                      // a second root: the last wins
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    // With both pointers cleared the next request allocates anew, and the restarted count puts the
    // order back at kOrder.
    a.put(kObject + 236, std::uint32_t{0});
    a.put(kObject + 232, std::uint32_t{0});
    count_up("alloc", kCache, kOrder - kCache);
    parts(static_cast<std::uint32_t>(c.parents.size()));
    for (std::size_t i = 0; i < c.parents.size(); ++i) a.put(kHierarchy + 2 * i, static_cast<std::int16_t>(c.parents[i]));
    animations(0x2C, {1});
    zero_streams(kData, static_cast<std::uint32_t>(c.parents.size()));
    at_frame(0, 0);
    pose();
    EXPECT_EQ(asserts(), c.asserted);
    EXPECT_EQ(a.i16s(kOrder, static_cast<int>(c.order.size())), c.order);
  }
}

}  // namespace
}  // namespace plankrun::testing
