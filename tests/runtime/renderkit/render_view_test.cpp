#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kCamera = 0x670000, kView = 0x671000;
constexpr std::uint32_t kBuffer = 0x560FE0, kTable = 0x680000, kPrimitives = 0x690000;
constexpr std::uint32_t kPlanes = 0x563A90;
constexpr std::uint32_t kBegin = 0x45E8E0, kSetup = 0x45EF80;

struct RenderView : RenderNatives {
  RenderView() {
    a.put_i16s(kView, {640, 480, 0, 0, 16, 0, 1706});
    a.put_i16s(kCamera + 52, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put_i32s(kCamera + 8, {2});
    a.put(0x533F90, std::uint32_t{0x5000});
    a.put(0x563A3C, std::uint32_t{0x12345678});  // fog end: the far distance takes its low 16 bits
    ratios(4096, 4096);
    a.put(0x5620A0, std::uint32_t{640});
    a.put(0x5620B8, std::uint32_t{480});
    a.put(0x29DA394, std::uint32_t{640});
    a.put(0x29DA398, std::uint32_t{480});
    a.put(0x560FD4, kBuffer);
    a.put(kBuffer + 132, kTable);
    a.put(0x560FD0, kPrimitives);
    a.put(0x568628, kPrimitives + 0x1000);
    a.put(kTable + 16, kTable + 8);
    a.put_i32s(0x537C80, {4, 5});
    put_u8(0x56DCB4, 255);
    put_u8(0x56DCAC, 6);
    a.put(0x56E320, std::uint32_t{50});
  }
  void ratios(std::uint32_t horizontal, std::uint32_t vertical) {
    a.put(0x563A70, horizontal);
    a.put(0x563A6C, vertical);
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) out.push_back(call.name);
    return out;
  }
};

TEST_F(RenderView, BeginSetsTheViewProjectionPlanesNormalsAndRegions) {
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);

  EXPECT_EQ(a.i16s(kView + 10, 1), (V{0x5678}));
  EXPECT_EQ(a.i16s(kView + 14, 3), (V{768, 320, 240}));  // g = 1706, (640 << 11) / 1706
  EXPECT_EQ(u32(0x5620E0), kCamera);
  EXPECT_EQ(u32(0x563A38), kView);
  EXPECT_EQ(u32(0x56433C), kTable + 16);

  EXPECT_EQ(a.i16s(kPlanes, 40), (V{0, 0, -4096, 0x5678,  0, 0, 4096, -16,
                                    0, 3780, 1575, 0,      0, -3780, 1575, 0,
                                    3780, 0, 1575, 0,      -3780, 0, 1575, 0,
                                    0, 3912, 1222, 0,      0, -3912, 1222, 0,
                                    3780, 0, 1575, 0,      -3780, 0, 1575, 0}));
  // An identity orientation: the world normals are the view planes' normals.
  EXPECT_EQ(a.i16s(0x5620E8, 9), (V{0, 0, -4096, 0, 0, 4096, 0, 3780, 1575}));
  EXPECT_EQ(a.i16s(0x5620C0, 9), (V{0, -3780, 1575, 3780, 0, 1575, -3780, 0, 1575}));
  EXPECT_EQ(a.i32s(MathArena::kGte, 1), (V{768}));
  EXPECT_EQ(a.i32s(MathArena::kGte + 0xE8, 2), (V{320, 240}));
  EXPECT_EQ(a.i16s(kCamera + 116, 9), (V{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i16s(0x5620B0, 4), (V{0, -4096, 0, 3}));  // the negated second row; 5 - 2

  // The whole screen while the hardware renderer draws; the packet is linked at the entry.
  EXPECT_EQ(a.i16s(0x7FF01600, 4), (V{0, 0, 512, 240}));
  const std::string rectangle("\x00\x00\x00\x00\x00\x02\xF0\x00", 8);
  EXPECT_EQ(a.host.seen.at(0), (SeenCall{"engine_004e87f0", {kPrimitives, 0x7FF01600}, rectangle}));
  EXPECT_EQ(u32(0x560FD0), kPrimitives + 20);
  EXPECT_EQ(u32(kTable + 16), kPrimitives);
  EXPECT_EQ(u32(kPrimitives), kTable + 8);
  EXPECT_EQ(u32(kPrimitives + 16), 0x41800000u);  // the near distance 16 as f32
  EXPECT_EQ(std::vector<SeenCall>(a.host.seen.begin() + 1, a.host.seen.end()),
            (std::vector<SeenCall>{{"engine_00462170", {4}, ""},
                                   {"engine_00462170", {5}, ""},
                                   {"engine_00462170", {255}, ""},
                                   {"engine_00461cf0", {255}, ""},
                                   {"engine_00461cf0", {6}, ""}}));
}

TEST_F(RenderView, FrameCountersCountDistinctFrames) {
  a.put(0x563AF0, std::uint32_t{49});
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);
  EXPECT_EQ(u32(0x564370), 1u);
  EXPECT_EQ(u32(0x563AF0), 50u);
  EXPECT_EQ(u32(0x564374), 50u);
  a.put(0x56E320, std::uint32_t{51});
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);
  EXPECT_EQ(u32(0x564370), 2u);
  EXPECT_EQ(u32(0x564374), 50u);
}

TEST_F(RenderView, TheDrawAreaPacket) {
  // At the table's entry 0: depth -1.0.
  native(kBegin).thunk.words3(kCamera, kView, kTable);
  EXPECT_EQ(u32(kPrimitives + 16), 0xBF800000u);

  // The software renderer confines the area to the view's own rectangle.
  a.put(0x29DA3A0, std::uint32_t{1});
  a.put_i16s(kView, {420, 290, 100, 50});
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);
  EXPECT_EQ(a.i16s(0x7FF01600, 4), (V{80, 25, 256, 120}));

  // Past the end of the primitive storage no packet is written or linked.
  a.host.seen.clear();
  a.put(0x560FD0, kPrimitives + 0x1004);
  const std::uint32_t link = u32(kTable + 16);
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);
  EXPECT_EQ(u32(kTable + 16), link);
  EXPECT_EQ(u32(0x560FD0), kPrimitives + 0x1004);
  EXPECT_EQ(calls().front(), "engine_00462170");
}

TEST_F(RenderView, TheTwoEntriesDivideInTheirOwnOrders) {
  ratios(5461, 4096);
  native(kBegin).thunk.words3(kCamera, kView, kTable + 16);
  EXPECT_EQ(a.i16(kView + 14), 1024);  // g = (1706 << 12) / 5461 = 1279; 1310720 / 1279
  a.host.seen.clear();
  native(kSetup).thunk.words1(kCamera + 0);
  EXPECT_EQ(a.i16(kView + 14), 576);  // 1310720 / 1706 = 768; (768 << 12) / 5461
  EXPECT_EQ(a.i32s(MathArena::kGte, 1), (V{576}));
  EXPECT_TRUE(a.host.seen.empty()) << "no packet, no pulses";

  a.put_i16s(kView + 12, {0});
  EXPECT_THROW(kits->render_kit.setup_camera(kCamera), runtime::RetailFailure);
  EXPECT_THROW(kits->render_kit.begin_render_view(kCamera, kView, kTable), runtime::RetailFailure);
}

TEST_F(RenderView, TheViewMatrixScalesItsRowsByTheWindowRatios) {
  ratios(5461, 3000);
  a.put_i16s(kCamera + 84, {4096, 0, -4096, 2048, -4096, 1, 7, -8, 9});
  kits->render_kit.scale_view_matrix(kCamera);
  EXPECT_EQ(a.i16s(kCamera + 116, 9), (V{5461, 0, -5461, 1500, -3000, 0, 7, -8, 9}));
}

}  // namespace
}  // namespace plankrun::testing
