/*
 * Tests the pose data of animated models: reading the links and hooks packets, building a pose
 * from an animation with an adjustment for each link, and turning a hook on a bone into a world
 * position. Reading a links packet gives the object three pointers: the pose buffer at 312, the
 * adjustments at 316 and the links inside the packet at 320. The pose builder reads the last two
 * and fills the first, and the hook code takes its bones from there. The later fixtures write
 * these pointers by hand, so each step is tested without the one before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/animated_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kReadHooks = 0x464B90, kClearPose = 0x464BB0, kReadLinks = 0x464C00;
constexpr std::uint32_t kPartPosition = 0x464D10, kHookPosition = 0x464E90, kBuildPose = 0x465300;
constexpr std::uint32_t kPacket = 0x750000, kHooks = 0x751000, kOut = 0x752000;
constexpr std::uint32_t kPoseBlock = 0x800000, kLinkBlock = 0x810000;
constexpr std::uint32_t kMac = 0x6A3EB8;

struct Links : AnimatedFixture {
  // Successive allocations get kPoseBlock and then kLinkBlock, so the pointers stored in the
  // object tell which buffer was asked for first.
  Links() { count_up("alloc", kPoseBlock, kLinkBlock - kPoseBlock); }
  // A links packet of {bone, parent identifier} records.
  void packet(const std::vector<std::pair<int, int>>& links) {
    a.put(kPacket + 2, static_cast<std::uint16_t>(links.size()));
    std::uint32_t at = kPacket + 4;
    for (const auto& [bone, parent] : links) {
      // A record is six halfwords. The last starts as 0x5555 because the reader must replace it
      // with the index of the parent's link.
      a.put_i16s(at, {bone, parent, 0x11, 0x22, 0x33, 0x5555});
      at += 12;
    }
  }
  std::vector<int> parent_indices(int count) const {
    std::vector<int> out;
    for (int j = 0; j < count; ++j) out.push_back(a.i16(kPacket + 4 + 12 * j + 10));
    return out;
  }
};

TEST_F(Links, ReadingAPacketAllocatesTheBuffersClearsTheAdjustmentsAndFindsEachParentLink) {
  struct Case {
    std::vector<std::pair<int, int>> links;
    std::vector<int> parents;
  };
  // A parent is named by bone identifier and resolved to a link index, with -1 for no match. In
  // the first row the link of bone 2 names bone 1, which is found at link 1.
  const Case cases[] = {
      {{{0, -1}, {1, 0}, {2, 1}}, {-1, 0, 1}},
      {{{4, 9}, {5, 5}}, {-1, 1}},            // no match; its own identifier
      {{{3, -1}, {3, -1}, {6, 3}}, {-1, -1, 0}},  // the first of two equal identifiers
  };
  parts(7);
  for (const Case& c : cases) {
    a.host.seen.clear();
    count_up("alloc", kPoseBlock, kLinkBlock - kPoseBlock);
    packet(c.links);
    // Junk in 24 halfwords, more than the 18 that three links need, shows both that the
    // adjustments are zeroed and where the clearing stops.
    for (std::uint32_t i = 0; i < 24; ++i) a.put(kLinkBlock + 2 * i, std::int16_t{-1});
    run(kReadLinks, kObject, kPacket);
    EXPECT_EQ(parent_indices(static_cast<int>(c.links.size())), c.parents);
    EXPECT_EQ(u32(kObject + 320), kPacket + 4);
    EXPECT_EQ(u32(kObject + 312), kPoseBlock);
    EXPECT_EQ(u32(kObject + 316), kLinkBlock);
    const std::vector<SeenCall> allocs = calls("alloc");
    ASSERT_EQ(allocs.size(), 2u);
    EXPECT_EQ(allocs[0].args, (std::vector<std::uint32_t>{7 * 24, 0, 1, 0}));
    EXPECT_EQ(allocs[1].args, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(12 * c.links.size()), 0, 1, 0}));
    EXPECT_EQ(a.i16s(kLinkBlock, static_cast<int>(6 * c.links.size())), std::vector<int>(6 * c.links.size(), 0));
    EXPECT_EQ(a.i16(kLinkBlock + 12 * c.links.size()), -1) << "nothing past the adjustments";
  }
}

TEST_F(Links, AnEmptyPacketStillTakesItsBuffersAndAHeapWithoutRoomIsARuntimeError) {
  parts(2);
  packet({});
  run(kReadLinks, kObject, kPacket);
  EXPECT_EQ(calls("alloc").size(), 2u);
  EXPECT_EQ(calls("alloc")[1].args[0], 0u);
  // The counting callback is dropped so that the fixed answer of 0 reaches the reader as a failed
  // allocation.
  a.host.during = nullptr;
  a.host.answers["alloc"] = 0;
  EXPECT_EQ(failure([&] { kits->render_kit.read_links_packet(kObject, kPacket); }),
            "no memory for the pose buffer in M3D_ReadLinksPacket");
}

TEST_F(Links, TheHooksPacketAndTheClearOfThePoseBuffers) {
  run(kReadHooks, kObject, kPacket);
  EXPECT_EQ(u32(kRegion + 36), kPacket + 4);
  a.put(kObject + 312, kPoseBlock);
  // With this pointer null, only the pose block is freed. The link pointer at 320 is cleared but
  // not freed, because it points into the packet rather than at a block of its own.
  a.put(kObject + 316, std::uint32_t{0});
  a.put(kObject + 320, kPacket + 4);
  call(kClearPose, kObject);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"mem_delete", {kPoseBlock}, ""}}));
  EXPECT_EQ(u32(kObject + 312), 0u);
  EXPECT_EQ(u32(kObject + 320), 0u);
}

TEST_F(Links, APlacedHookBecomesAWorldPosition) {
  struct Case {
    int mac, position, expected;
  };
  // The rows fit ((mac << 12) - position) / 16 + position. For 0 at 4096 that is -256 + 4096 =
  // 3840; for -3 at -8192 it is -256 - 8192 = -8448.
  const Case cases[] = {{5, 0, 1280}, {0, 4096, 3840}, {1, 4096, 4096}, {-3, -8192, -8448}};
  for (const Case& c : cases) {
    a.put_i32s(kMac, {c.mac, c.mac, c.mac});
    a.put_i32s(kObject + 8, {c.position, c.position, c.position});
    kits->render_kit.hook_to_world(kObject, kOut);
    EXPECT_EQ(a.i32s(kOut, 3), std::vector<int>(3, c.expected)) << c.mac << " at " << c.position;
  }
}

// A posed object: two bones in its built pose, the object matrix a
// translation only, hook 1 on bone 1.
struct Hooks : Links {
  static constexpr std::uint32_t kPose = 0x760000;
  Hooks() {
    parts(2);
    a.put(kObject + 4, std::uint16_t{4});
    a.put(kObject + 312, kPose);
    put_identity_bone(kPose, {0, 0, 0});
    put_identity_bone(kPose + 24, {10, 20, 30});
    // The nine halfwords are an identity matrix in Q12, so a hook's position is the plain sum of
    // its own offset, its bone's translation and the object's translation at 300.
    a.put_i16s(kObject + 280, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put_i32s(kObject + 300, {1, 2, 3});
    a.put_i16s(kHooks, {0, 0, 0, 0, 100, 0, 0, 1});  // hook 1: (100, 0, 0) on bone 1
    a.put(kRegion + 36, kHooks);
    a.put(kTable + 8, std::uint32_t{1});
  }
};

TEST_F(Hooks, TheHookPositionTakesItsRetailWordsOutputFirst) {
  run(kHookPosition, kOut, kObject, kHooks + 8);
  // (1 + 110, 2 + 20, 3 + 30) in whole units, then to Q12 and back by the object's position (0).
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{111 * 256, 22 * 256, 33 * 256}));
  EXPECT_TRUE(asserts().empty());
  // The region's word at 20 is emptied and the hook is moved to bone 2, one past the object's two
  // parts; together they give two reports.
  a.put(kRegion + 20, std::uint32_t{0});
  a.put_i16s(kHooks + 14, {2});
  run(kHookPosition, kOut, kObject, kHooks + 8);
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x533D80, 0x533D48}));
}

TEST_F(Hooks, APartOfAMirroredObjectIsPlacedUnmirroredAndTheMatrixRestored) {
  a.put_i16s(kObject + 280, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  put_u8(kObject + 216, 2);
  const std::vector<int> before = a.i16s(kObject + 280, 9);
  run(kPartPosition, kObject, 1, kOut);
  // The 110 along x counts with its sign turned before the translation is added: 1 - 110 = -109,
  // in units of 256. The y and z values are the same as for the object without the mirror flag.
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{-109 * 256, 22 * 256, 33 * 256}));
  EXPECT_EQ(a.i16s(kObject + 280, 9), before);
  EXPECT_TRUE(asserts().empty());
}

// Built poses over a plain animation of three bones (no key steps).
struct BuiltPose : Links {
  static constexpr std::uint32_t kPose = 0x760000, kAdjust = 0x770000, kSource = kData;
  BuiltPose() {
    parts(3);
    animations(0x2A, {1});
    at_frame(0, 0);
    a.put(kObject + 4, std::uint16_t{4});
    a.put(kObject + 312, kPose);
    a.put(kObject + 316, kAdjust);
    a.put(kObject + 320, kPacket + 4);
    for (std::uint32_t b = 0; b < 3; ++b) {
      // Source bone b sits at (b, 10b, 0), so a built translation shows both which bone it came
      // from and what was added to it.
      put_identity_bone(kSource + 24 * b, {static_cast<int>(b), 10 * static_cast<int>(b), 0});
    }
  }
  // Links of {bone, parent link index}.
  void links(const std::vector<std::pair<int, int>>& of) {
    // The object's pointer names the first link, at kPacket + 4, so the builder finds this count
    // two bytes before it.
    a.put(kPacket + 2, static_cast<std::uint16_t>(of.size()));
    for (std::size_t j = 0; j < of.size(); ++j) {
      a.put(kPacket + 4 + 12 * j, static_cast<std::int16_t>(of[j].first));
      a.put(kPacket + 4 + 12 * j + 10, static_cast<std::int16_t>(of[j].second));
    }
  }
  // An adjustment takes 12 bytes, and the x of its translation is the halfword at 6.
  void offset(std::uint32_t link, int x) { a.put(kAdjust + 12 * link + 6, static_cast<std::int16_t>(x)); }
  std::vector<int> t(std::uint32_t bone) const { return a.i16s(kPose + 24 * bone + 18, 3); }
  // The first halfword of a bone is its first matrix entry: 4096 for an identity bone, 0 in pose
  // memory that has not been built.
  int marker(std::uint32_t bone) const { return a.i16(kPose + 24 * bone); }
};

TEST_F(BuiltPose, WithoutLinksEveryBoneIsTheSourcePose) {
  links({});
  call(kBuildPose, kObject);
  for (std::uint32_t b = 0; b < 3; ++b) EXPECT_EQ(a.bytes(kPose + 24 * b, 24), a.bytes(kSource + 24 * b, 24));
}

TEST_F(BuiltPose, AnAdjustedLinkCarriesItsOffsetDownToItsChildren) {
  links({{0, -1}, {1, 0}, {2, 1}});
  // Only link 0 is adjusted. Bone 1 comes out at 1 + 5 = 6 and bone 2 at 2 + 5 = 7, with their y
  // values unchanged.
  offset(0, 5);
  call(kBuildPose, kObject);
  EXPECT_EQ(t(0), (std::vector<int>{5, 0, 0}));
  EXPECT_EQ(t(1), (std::vector<int>{6, 10, 0}));
  EXPECT_EQ(t(2), (std::vector<int>{7, 20, 0})) << "a zero link pushes nothing; its child takes the stack top";

  links({{0, -1}, {1, -1}});  // -1 reads 65535: a root link takes the stack's top
  call(kBuildPose, kObject);
  EXPECT_EQ(t(1), (std::vector<int>{6, 10, 0}));
}

TEST_F(BuiltPose, AZeroLinkWithoutAParentIsAnExactCopyAndKeyedAnimationsKeepTheMarker) {
  links({{2, -1}});
  // All twelve halfwords are nonzero, so the byte comparison notices a matrix or translation entry
  // that was dropped.
  a.put_i16s(kSource + 48, {4000, 1, 2, 3, 4001, 5, 6, 7, 4002, 8, 9, 10});
  call(kBuildPose, kObject);
  EXPECT_EQ(a.bytes(kPose + 48, 24), a.bytes(kSource + 48, 24));
  EXPECT_EQ(marker(0), 4096);
  // The high half of the word is now 1, which makes the animation a keyed one. Bones 0 and 1,
  // which have no link, then start with -32768 in place of a matrix entry.
  animations(0x2A, {(1u << 16) | 2});
  for (std::uint32_t i = 0; i < 36; ++i) a.put(kData + 2 * i, a.i16(kSource + 2 * i));
  call(kBuildPose, kObject);
  EXPECT_EQ(marker(0), -32768);
  EXPECT_EQ(marker(1), -32768);
}

TEST_F(BuiltPose, NothingIsBuiltWithoutThePoseFlagOrBuffersAndASixthNestedLinkStops) {
  links({});
  // The flag and the adjustment buffer are taken away one at a time. Pose memory is still zero
  // here, so a marker of 0 means that no bone was written.
  a.put(kObject + 4, std::uint16_t{0});
  call(kBuildPose, kObject);
  EXPECT_EQ(marker(0), 0);
  a.put(kObject + 4, std::uint16_t{4});
  a.put(kObject + 316, std::uint32_t{0});
  call(kBuildPose, kObject);
  EXPECT_EQ(marker(0), 0);

  a.put(kObject + 316, kAdjust);
  parts(6);
  for (std::uint32_t b = 3; b < 6; ++b) put_identity_bone(kSource + 24 * b, {0, 0, 0});
  links({{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}});
  // Each of the six links is adjusted, so each needs its own place on the stack. The error comes
  // at the sixth, after bones 0 to 4 are written: bone 4 has x 0 in the source and gathers five
  // offsets of 1, which gives 5.
  for (std::uint32_t l = 0; l < 6; ++l) offset(l, 1);
  EXPECT_EQ(failure([&] { kits->render_kit.build_pose(kObject); }),
            "a sixth nested adjusted link is past the pose stack of five in M3D_BuildPose");
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x533DF0}));
  EXPECT_EQ(t(4), (std::vector<int>{5, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing
