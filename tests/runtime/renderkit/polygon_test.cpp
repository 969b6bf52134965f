#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "runtime/bridge/faults.h"
#include "tests/runtime/renderkit/model_pipeline_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

TEST_F(Polygons, AnUntexturedQuadIsOnePacketInTheCornerOrderBucketedByItsDeepestVertex) {
  // Quad slots 2 and 3 take face corners 3 and 2; the square is then (0, 1, 3, 2).
  a.put(0x549D50 + 8, std::uint32_t{3});
  a.put(0x549D50 + 12, std::uint32_t{2});
  corner(3, 200, 200, 500);
  corner(2, 100, 200, 400);
  a.put(kTable + 8 * 125, std::uint32_t{0x1234});
  build(0x0080);
  EXPECT_EQ(next(), kPackets + 192);
  EXPECT_EQ(u8(kPackets + 7), 0xB0);
  EXPECT_EQ(u32(kPackets + 8), 0x80u);
  EXPECT_EQ(u32(kPackets + 16), 0u);
  EXPECT_EQ(u32(kPackets + 20), 4u);
  const float xs[4] = {100, 200, 200, 100}, ys[4] = {100, 100, 200, 200}, zs[4] = {200, 300, 500, 400};
  const std::uint32_t colours[4] = {0x11111111, 0x22222222, 0x44444444, 0x33333333};
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f(vertex(kPackets, i, 20)), xs[i]) << i;
    EXPECT_EQ(f(vertex(kPackets, i, 20) + 4), ys[i]) << i;
    EXPECT_EQ(f(vertex(kPackets, i, 20) + 8), 100.0f / zs[i]) << i;  // the depth-buffer value near / z
    EXPECT_EQ(f(vertex(kPackets, i, 20) + 12), 256.0f / zs[i]) << i;
    EXPECT_EQ(u32(vertex(kPackets, i, 20) + 16), colours[i]) << i;
  }
  // Depth 500 + 0.5 truncates to 500: bucket 125, at the head of its list.
  EXPECT_EQ(slot(125), kPackets);
  EXPECT_EQ(u32(kPackets), 0x1234u);
}

TEST_F(Polygons, ATexturedQuadIsSplitIntoTwoTrianglesEachBucketedByItself) {
  a.put(kFace + 20, std::uint64_t{0x0706050403020100});  // u, v of corners 0..3
  build(0x0081);
  EXPECT_EQ(next(), kPackets + 2 * 192);
  const std::uint32_t first = kPackets, second = kPackets + 192;
  EXPECT_EQ(u32(first + 20), 3u);
  EXPECT_EQ(u32(second + 20), 3u);
  EXPECT_EQ(u32(first + 16), kMaterial);
  // (0, 1, 3): deepest 500; (3, 1, 2): deepest 500 too, so both head bucket 125, the second first.
  EXPECT_EQ(f(vertex(first, 2, 28)), 100.0f);
  EXPECT_EQ(f(vertex(first, 2, 28) + 4), 200.0f);
  EXPECT_EQ(f(vertex(second, 0, 28) + 4), 200.0f);
  EXPECT_EQ(f(vertex(second, 0, 28)), 100.0f);
  EXPECT_EQ(f(vertex(second, 2, 28)), 200.0f);
  EXPECT_EQ(f(vertex(second, 2, 28) + 4), 200.0f);
  EXPECT_EQ(slot(125), second);
  EXPECT_EQ(u32(second), first);
  // u = (byte + 0.5) / 64, v = (byte + 0.5) / 32; corner 3's are bytes 6 and 7.
  EXPECT_EQ(f(vertex(first, 2, 28) + 20), 6.5f / 64);
  EXPECT_EQ(f(vertex(first, 2, 28) + 24), 7.5f / 32);
  EXPECT_EQ(f(vertex(second, 1, 28) + 20), 2.5f / 64);
  // The software renderer keeps the quad whole.
  a.put(kRenderer, std::uint32_t{1});
  build(0x0081);
  EXPECT_EQ(next(), kPackets + 3 * 192);
  EXPECT_EQ(u32(kPackets + 2 * 192 + 20), 4u);
}

// In checked mode a refused corner field faults with its write: the corners
// before it are whole, its own fields before it are written, none after.
TEST_F(Polygons, ARefusedCornerFieldFaultsAfterTheFieldsBeforeIt) {
  a.put(kFace + 20, std::uint64_t{0x0706050403020100});  // u, v of corners 0..3
  const std::uint32_t third = vertex(kPackets, 2, 28), fourth = vertex(kPackets, 3, 28);
  a.put(third + 24, std::uint32_t{0xA5A5A5A5});
  a.put(fourth, std::uint32_t{0xA5A5A5A5});
  a.put(fourth + 16, std::uint32_t{0xA5A5A5A5});
  a.put(kFaceFlags, std::uint32_t{0x0081});
  a.refuse(third + 24, third + 28);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([this] { kits->render_kit.model_build_polygon(kFace); }),
            "retail memory write of 4 bytes at 0x00800068 is outside every region");
  EXPECT_EQ(f(vertex(kPackets, 1, 28) + 24), 3.5f / 32) << "the second corner is whole";
  EXPECT_EQ(f(third), 200.0f);
  EXPECT_EQ(u32(third + 16), 0x33333333u);
  EXPECT_EQ(f(third + 20), 4.5f / 64);  // corner 2: u is byte 4
  EXPECT_EQ(u32(third + 24), 0xA5A5A5A5u);
  EXPECT_EQ(u32(fourth), 0xA5A5A5A5u);
  EXPECT_EQ(u32(fourth + 16), 0xA5A5A5A5u);
}

TEST_F(Polygons, FacesAwayAreCulledUnlessTheFlipWordOrABentQuadKeepsThem) {
  struct Case {
    float p2_x, p2_y;  // where corner 2 sits
    int flip;
    bool kept;
  };
  const Case cases[] = {
      {200, 200, 0, true}, {200, 200, 1, false},
      {150, 50, 0, true}, {150, 50, 1, true},  // bent: the halves wind apart
  };
  for (const Case& c : cases) {
    a.put(kNext, kPackets);
    corner(2, c.p2_x, c.p2_y, 400);
    a.put(0x563B08, static_cast<std::int16_t>(c.flip));
    build(0x0080);
    EXPECT_EQ(next(), c.kept ? kPackets + 192 : kPackets) << c.p2_x << " " << c.flip;
  }
  // A triangle wound the other way is culled, and kept with the flip word.
  for (int flip : {0, 1}) {
    a.put(kNext, kPackets);
    a.put(kFace + 4, std::uint32_t{0x00020301});
    corner(2, 200, 200, 400);
    a.put(0x563B08, static_cast<std::int16_t>(flip));
    build(0x0090);
    EXPECT_EQ(next(), flip ? kPackets + 192 : kPackets) << flip;
  }
}

TEST_F(Polygons, PolygonsWhollyOutsideTheViewAreRejected) {
  struct Case {
    std::uint32_t codes[3];
    bool kept;
  };
  const Case cases[] = {
      {{0x01, 0x01, 0x01}, false}, {{0x01, 0x02, 0x01}, true}, {{0x20, 0x20, 0x20}, false},
      {{0x10, 0x10, 0x10}, false}, {{0x21, 0x01, 0x08}, true},
  };
  for (const Case& c : cases) {
    a.put(kNext, kPackets);
    for (std::uint32_t k = 0; k < 3; ++k) a.put(record(k) + 20, c.codes[k]);
    build(0x0090);
    EXPECT_EQ(next(), c.kept ? kPackets + 192 : kPackets) << c.codes[0];
  }
}

// A triangle with one vertex nearer than the near distance (100), in view space
// (0, -100, 50), (100, 100, 200), (-100, 100, 200).
struct NearClip : Polygons {
  NearClip() {
    corner(0, 320, 240 - 512, 50, 0x14);
    corner(1, 448, 368, 200);
    corner(2, 192, 368, 200);
    a.put(kSlots, 0xFF000000u);
    a.put(kSlots + 4, 0x00FFFFFFu);
    a.put(kSlots + 8, 0x00FFFFFFu);
  }
};

TEST_F(NearClip, ATriangleWithOneNearVertexBecomesFourVertices) {
  build(0x0090);
  ASSERT_EQ(next(), kPackets + 192);
  ASSERT_EQ(u32(kPackets + 20), 4u);
  // The crossings at a third of the edge from vertex 0 and two thirds of the way back to it.
  const float xs[4] = {320 + 256.0f / 3, 448, 192, 320 - 256.0f / 3};
  const float ys[4] = {240 - 256.0f / 3, 368, 368, 240 - 256.0f / 3};
  const float depths[4] = {0.99f, 0.5f, 0.5f, 0.99f};  // near / z, at most 0.99
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(f(vertex(kPackets, i, 20)), xs[i]) << i;
    EXPECT_FLOAT_EQ(f(vertex(kPackets, i, 20) + 4), ys[i]) << i;
    EXPECT_EQ(f(vertex(kPackets, i, 20) + 8), depths[i]) << i;
  }
  EXPECT_EQ(f(vertex(kPackets, 0, 20) + 12), 2.56f);
  // Colour bytes move a third of the way (85); the alpha byte is the packet's own.
  EXPECT_EQ(u32(vertex(kPackets, 0, 20) + 16), 0xFF555555u);
  EXPECT_EQ(u32(vertex(kPackets, 3, 20) + 16), 0x00555555u);
  // The deepest vertex is at 200 after the clip.
  EXPECT_EQ(slot(50), kPackets);
}

TEST_F(NearClip, ClippedPolygonsAreTestedAgainstTheScreenEdges) {
  // Moved 2000 units left, the clipped triangle lies wholly left of the view.
  corner(0, 320 - 2000 * 5.12f, 240 - 512, 50, 0x15);
  corner(1, 320 - 1900 * 1.28f, 368, 200, 0x01);
  corner(2, 320 - 2100 * 1.28f, 368, 200, 0x01);
  build(0x0090);
  EXPECT_EQ(next(), kPackets);
}

TEST_F(NearClip, TheClipGivesFiveForAQuadWithOneNearVertexAndThreeForThreeNear) {
  // Quad (0, 1, 2, 3) with corner 3 at view (-100, -100, 200): one near vertex.
  corner(3, 192, 112, 200);
  a.put(kFace + 4, std::uint32_t{0x03020100});
  a.put(0x549D50 + 8, std::uint32_t{2});
  corner(1, 448, 112, 200);
  corner(2, 448, 368, 200);
  corner(3, 192, 368, 200);
  corner(0, 320 - 100 * 5.12f, 240 - 100 * 5.12f, 50, 0x10);
  build(0x0080);
  ASSERT_EQ(next(), kPackets + 192);
  EXPECT_EQ(u32(kPackets + 20), 5u);
  // Three near vertices of four leave a triangle.
  a.put(kNext, kPackets);
  corner(0, 320 - 100 * 5.12f, 240 - 100 * 5.12f, 50, 0x10);
  corner(1, 320 + 100 * 5.12f, 240 - 100 * 5.12f, 50, 0x10);
  corner(3, 320 - 100 * 5.12f, 240 + 100 * 5.12f, 50, 0x10);
  build(0x0080);
  ASSERT_EQ(next(), kPackets + 192);
  EXPECT_EQ(u32(kPackets + 20), 3u);
}

TEST_F(Polygons, BucketsAreTheQuarterOfTheTruncatedDepthUpTo4095) {
  a.put(kRenderer, std::uint32_t{2});  // software path: the raw depth
  struct Case {
    float z;
    std::int32_t bucket;
  };
  for (const Case& c : {Case{3.4f, 0}, Case{16379.5f, 4095}, Case{1.0e9f, 4095}, Case{2.0e9f, 4095},
                        Case{3.0e9f - 0.5f, 0}, Case{-10.0f, 0}, Case{1000.0f, 250}}) {
    a.put(kPackets + 20, std::uint32_t{3});
    for (std::uint32_t i = 0; i < 3; ++i) a.put(vertex(kPackets, i, 20) + 8, i == 1 ? c.z : -100.0f);
    a.put(kFaceFlags, std::uint32_t{0x80});
    EXPECT_EQ(kits->render_kit.model_classify_depth(kPackets, kFace, 0.0f), c.bucket) << c.z;
  }
}

TEST_F(Polygons, TheDepthCategoriesPickScaleAndBias) {
  a.put(0x5620A8, 2000.0f);
  struct Case {
    std::uint32_t state, face, mode, video;
    std::uint32_t renderer;
    std::int32_t bucket;
    float first_z;  // vertex 0's stored depth (z 100)
  };
  const Case cases[] = {
      {0, 0x80, 1, 0, 0, 100, 0.99f},                      // 0: depth 400 as it is
      {0, 0xC0, 1, 0, 0, 95, 0.99f},                      // 1: x 0.95
      {0, 0xC0, 0, 0, 0, 23, 0.99f},                      // 1 in play: the nearest vertex, 95
      {0x08, 0x80, 1, 1, 0, 95, 0.99f},                   // 2 while a movie plays: x 0.95
      {0x08, 0x80, 1, 0, 0, 70, 0.99f},                   // 2: x 0.7
      {0x20, 0x80, 1, 0, 0, 600, 100 / 2100.0f},          // 3: + the raised-depth offset
      {0x10, 0x80, 1, 0, 0, 4095, 100 / 16480.0f},        // 4: + 16380
      {0x20, 0x80, 1, 0, 2, 600, 100.0f},                 // software 3: 400 + 2000
      {0x10, 0x80, 1, 0, 2, 4095, 100.0f},
  };
  for (const Case& c : cases) {
    a.put(kFlags, c.state);
    a.put(kMode, c.mode);
    a.put(kRenderer, c.renderer);
    a.host.answers["engine_004cde70"] = c.video;
    a.put(kPackets + 8, std::uint32_t{0});
    a.put(kPackets + 20, std::uint32_t{3});
    a.put(kPackets + 16, std::uint32_t{0});
    const float zs[3] = {100, 200, 400};
    for (std::uint32_t i = 0; i < 3; ++i) a.put(vertex(kPackets, i, 20) + 8, zs[i]);
    a.put(kFaceFlags, c.face);
    a.host.seen.clear();
    EXPECT_EQ(kits->render_kit.model_classify_depth(kPackets, kFace, 0.0f), c.bucket) << c.state << " " << c.face;
    EXPECT_FLOAT_EQ(f(vertex(kPackets, 0, 20) + 8), c.first_z) << c.state << " " << c.face;
    EXPECT_EQ(u32(kPackets + 8), c.state == 0x10 ? 0x80000000u : 0u);
    EXPECT_EQ(calls("engine_004cde70").size(), c.state == 0x08 ? 1u : 0u);
  }
  // Background models take the far distance with the host's far-depth option when it exceeds 16380.
  runtime::host_options().far_depth = true;
  a.put(kFlags, std::uint32_t{0x10});
  a.put(kRenderer, std::uint32_t{0});
  for (float far : {20000.0f, 1000.0f}) {
    a.put(0x59D33C, far);
    a.put(vertex(kPackets, 0, 20) + 8, 100.0f);
    kits->render_kit.model_classify_depth(kPackets, kFace, 0.0f);
    EXPECT_EQ(f(vertex(kPackets, 0, 20) + 8), far > 16380 ? 100 / 20100.0f : 100 / 16480.0f) << far;
  }
}

TEST_F(Polygons, TheBlendFieldAndTheBrightColoursFollowLevelRendererAndTexture) {
  struct Case {
    std::uint32_t face, texture_flags, level, renderer;
    std::uint32_t flags, colour;
  };
  a.put(kSlots, 0x80402010u);
  const Case cases[] = {
      {0x0051, 0, 0, 0, 0x0091, 0x11111111},       // 0x40 becomes 0x80 ...
      {0x0051, 0, 6, 0, 0x0051, 0x11111111},       // ... but not on level 6
      {0x0051, 0, 10, 0, 0x0051, 0x11111111},      // ... nor on level 10
      {0x0051, 0x100, 0, 0, 0x0051, 0x11111111},   // ... nor for a texture with 0x100
      {0x0150, 0, 0, 0, 0x0150, 0xFFFFA050},       // field 0x140: colours x 5, limited, alpha 0xFF
      {0x0150, 0, 0, 2, 0x40000150, 0x80402010},   // not with the software renderer
  };
  a.put(kFlags, std::uint32_t{0x80});
  for (const Case& c : cases) {
    a.put(kNext, kPackets);
    a.put(kTexture + 16, c.texture_flags);
    a.put(kLevel, c.level);
    a.put(kRenderer, c.renderer);
    a.put(kSlots, c.face & 1 ? 0x11111111u : 0x80402010u);
    a.put(kFace + 4, std::uint32_t{0x00020100});
    build(c.face);
    EXPECT_EQ(u32(kPackets + 8), c.flags) << std::hex << c.face << " " << c.level;
    EXPECT_EQ(u32(vertex(kPackets, 0, c.face & 1 ? 28 : 20) + 16), c.colour) << std::hex << c.face;
  }
}

TEST_F(Polygons, ModelStateFlagsSetThePacketStateBits) {
  struct Case {
    std::uint32_t state, mode, renderer, flags;
  };
  // The face flags word brings bits 28 and 29; packet mode replaces them.
  for (const Case& c : {Case{0x400, 0, 0, 0xB0000090u}, Case{0x200, 3, 0, 0x30000090u}, Case{0x200, 2, 0, 0x20000090u},
                        Case{0x200, 0, 0, 0x90u}, Case{0x80, 0, 0, 0x30000090u}, Case{0x80, 0, 1, 0x70000090u}}) {
    a.put(kNext, kPackets);
    a.put(kFlags, c.state);
    a.put(0x56437C, c.mode);
    a.put(kRenderer, c.renderer);
    build(0x30000090);
    EXPECT_EQ(u32(kPackets + 8), c.flags) << std::hex << c.state;
  }
  // A flat-coloured model takes the flat colour at every corner.
  a.put(kNext, kPackets);
  a.put(kFlags, std::uint32_t{0x08});
  a.put(0x59D32C, 0xFF666666u);
  build(0x90);
  EXPECT_EQ(u32(vertex(kPackets, 2, 20) + 16), 0xFF666666u);
}

TEST_F(Polygons, AFullArenaDropsAndCountsWithAnEnlargedBufferElseItIsFatal) {
  a.put(kNext, u32(kEnd));
  runtime::HostOptions& options = runtime::host_options();
  options.poly_buffer_in_use = 2;
  build(0x80);
  build(0x80);
  EXPECT_EQ(options.dropped_polygons, 2);
  EXPECT_EQ(calls("printf_log"), (std::vector<SeenCall>{{"printf_log", {0x549D64}, ""}}));
  EXPECT_EQ(next(), u32(kEnd));
  options.poly_buffer_in_use = 0;
  a.host.seen.clear();
  auto& kit = kits->render_kit;
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.model_build_polygon(kFace); }),
            "M3D_BuildD3DPolygon: the polygon arena is full (retail logs \"Poly Heap Overflow\" and writes through "
            "a null slot)");
  EXPECT_EQ(calls("printf_log").size(), 1u);
  // When only the first half of a split quad fits, the second is dropped.
  options.poly_buffer_in_use = 2;
  a.put(kNext, u32(kEnd) - 192);
  build(0x81);
  EXPECT_EQ(next(), u32(kEnd));
  EXPECT_EQ(u32(kEnd) - 192, slot(125));
}

}  // namespace
}  // namespace plankrun::testing
