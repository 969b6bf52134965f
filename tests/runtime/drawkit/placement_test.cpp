// Fog levels and colours, viewports in console space and their narrowing,
// flat draws centred or placed by HUD group, and the view polygons.

#include <array>
#include <cmath>

#include "runtime/drawkit/render_presentation.h"
#include "tests/runtime/drawkit/draw_fixture.h"

namespace plankrun::testing {
namespace {

using namespace dk::words;

// Checks where drawing lands once a picture narrower than the screen is centred on it, and how fog
// is worked out from distance. With a screen of 1280 and a picture of 960, x becomes 0.75x + 160,
// unless the viewport or flat draw spans the full width. Viewports, flat draws and registered view
// polygons each reach that mapping by their own path, while a HUD group replaces it with its own
// anchor and scale. The stream keeps viewports as they were before narrowing.
constexpr std::uint32_t kViewport = 0x01200000;

class Placement : public DrawFixture {
 protected:
  // The call must carry a rectangle, as the set_viewport calls here do; the optional is read
  // without a check.
  static std::array<int, 4> rect_of(const VideoCall& call) {
    return {call.rect->x, call.rect->y, call.rect->width, call.rect->height};
  }
  // Code 0xE3 in the top byte, then x, y, width and height as 16-bit values in console units. The
  // packet is chained alone, ready for walk().
  void viewport_packet(std::uint32_t packet, int x, int y, int w, int h) {
    put_u32(packet + 4, 0xE3u << 24);
    put_i16(packet + 8, x);
    put_i16(packet + 10, y);
    put_i16(packet + 12, w);
    put_i16(packet + 14, h);
    chain({packet});
  }
  // Sets the started flag first, since the polygon list does nothing outside a scene.
  void walk(std::uint32_t packet) {
    a.put<std::uint8_t>(kSceneStarted, 1);
    call(0x4D3160, packet);
  }
  // A flat (HUD) solid quad from x0 to x1.
  void flat_quad(std::uint32_t packet, int x0, int x1) {
    put_code(packet, 0x28);
    put_i16(packet + 8, x0);
    put_i16(packet + 10, 10);
    put_i16(packet + 12, x1);
    put_i16(packet + 14, 10);
    put_i16(packet + 16, x0);
    put_i16(packet + 18, 30);
    put_i16(packet + 20, x1);
    put_i16(packet + 22, 30);
    put_f32(packet + 24, -1.0F);
  }
};

// Between start and end the level rises from 0 to 255: at 0.75 it is half of 255, cut to 127.
// Nearer than the start there is no fog, written as -1, and past the end the level stays at 255.
TEST_F(Placement, FogLevelsFollowTheDistanceBetweenStartAndEnd) {
  put_u32(kViewportRecord, kViewport);
  a.put<std::uint16_t>(kViewport + 14, 1);  // numerator
  a.put<std::uint16_t>(kViewport + 10, 1);  // divisor
  put_f32(kFogScale, 1.0F);
  put_f32(kFogStart, 0.5F);  // the end F is 1.0
  struct Case {
    float distance;
    int level;
  };
  for (const Case c : {Case{0.49F, -1}, Case{0.75F, 127}, Case{1.0F, 255}, Case{4.0F, 255}}) {
    // fog_level takes the reciprocal of the distance, as a vertex's rhw holds it.
    EXPECT_EQ(kit().fog_level(1.0F / c.distance), c.level) << c.distance;
  }
  // A scene start leaves this value when it divides 0 by 0.
  put_f32(kFogStart, std::nanf(""));
  EXPECT_EQ(kit().fog_level(1.0F), -1);
}

TEST_F(Placement, FoggedColoursComeFromTheFourTables) {
  // A table row is 1024 bytes, 256 columns of 4. The channel's own byte picks the row and the
  // level the column; the four words found are then combined into one colour.
  put_u32(kFogRed + 0x12 * 1024 + 4 * 127, 0x00AA0000);
  put_u32(kFogGreen + 0x34 * 1024 + 4 * 127, 0x0000BB00);
  put_u32(kFogAlpha + 0x80 * 1024 + 4 * 127, 0x40000000);
  put_u32(kFogBlue + 0x56 * 1024 + 4 * 127, 0x000000CC);
  EXPECT_EQ(kit().fogged(0x123456, 0x80000000, 127), 0x40AABBCCu);
  // A level past the tables' 256 columns reads the last column.
  put_u32(kFogBlue + 0x56 * 1024 + 4 * 255, 0x000000DD);
  EXPECT_EQ(kit().fogged(0x56, 0, 300) & 0xFF, 0xDDu);
  EXPECT_EQ(kit().fogged(0x56, 0, 255) & 0xFF, 0xDDu);
}

TEST_F(Placement, ViewportPacketsScaleFromConsoleSpaceAndNarrow) {
  with_video(true);
  screen(1280, 720);
  dk::set_presentation({1280, 960, 0});
  // Console space is 512 by 240, so this covers the screen. The next packet's 256 becomes 640
  // pixels, then 640 x 0.75 = 480 placed at 160.
  viewport_packet(kPackets, 0, 0, 512, 240);
  walk(kPackets);
  viewport_packet(kPackets, 0, 0, 256, 240);
  walk(kPackets);
  const auto set = RecordingVideo::of("set_viewport");
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(rect_of(set[0]), (std::array<int, 4>{0, 0, 1280, 720})) << "full width stays";
  EXPECT_EQ(rect_of(set[1]), (std::array<int, 4>{160, 0, 480, 720}));
  // The stream keeps the rectangle before narrowing.
  const auto recorded = records();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1].kind, dk::kRecordViewport);
  EXPECT_EQ(payload_words(recorded[1]), (std::vector<std::uint32_t>{0, 0, 640, 720}));
}

TEST_F(Placement, TheSecondDisplayBufferMapsOntoTheFirst) {
  with_video();
  viewport_packet(kPackets, 0, 260, 256, 120);
  walk(kPackets);
  EXPECT_EQ(a.i16(kPackets + 10), 4);
  EXPECT_EQ(rect_of(RecordingVideo::of("set_viewport").at(0)), (std::array<int, 4>{0, 8, 320, 240}));
  // One that does not fit the screen is dropped without a record.
  recording_only();
  // 300 + 256 = 556, past the console width of 512.
  viewport_packet(kPackets, 300, 0, 256, 120);
  walk(kPackets);
  EXPECT_TRUE(records().empty());
}

TEST_F(Placement, SetViewportRectRecordsAndNarrows) {
  with_video(true);
  dk::set_presentation({1280, 960, 0});
  // These arguments are already screen pixels, so they are narrowed without the console scaling.
  call(0x4D36C0, 0, 0, 640, 720);
  EXPECT_EQ(rect_of(RecordingVideo::of("set_viewport").at(0)), (std::array<int, 4>{160, 0, 480, 720}));
  EXPECT_EQ(payload_words(records().at(0)), (std::vector<std::uint32_t>{0, 0, 640, 720}));
  dk::set_presentation({1280, 0, 0});  // no picture: nothing narrows
  call(0x4D36C0, 0, 0, 640, 720);
  EXPECT_EQ(rect_of(RecordingVideo::of("set_viewport").at(1)), (std::array<int, 4>{0, 0, 640, 720}));
}

TEST_F(Placement, FlatDrawsAreCentredUnlessFullWidth) {
  with_video();
  screen(1280, 720);
  dk::set_presentation({1280, 960, 0});
  flat_quad(kPackets, 100, 200);
  call(0x4D49E0, kPackets);
  flat_quad(kPackets, 0, 1280);
  call(0x4D49E0, kPackets);
  const auto draws = RecordingVideo::of("draw");
  ASSERT_EQ(draws.size(), 2u);
  // 0.75 x 100 + 160 = 235, and 200 lands on 310 in the same way. The second quad spans the whole
  // screen and is left alone.
  EXPECT_EQ(draws[0].vertices[0].x, 235.0F);
  EXPECT_EQ(draws[0].vertices[1].x, 310.0F);
  EXPECT_EQ(draws[1].vertices[0].x, 0.0F);
  EXPECT_EQ(draws[1].vertices[1].x, 1280.0F);
}

TEST_F(Placement, HudGroupsAnchorToTheEdgesWithTheMargin) {
  runtime::HostOptions::HudGroup group;
  group.anchor_x = 0.1F;
  group.anchor_y = 0.9F;
  runtime::host_options().hud_anchor = true;
  runtime::host_options().hud_margin = 0.05F;
  dk::DrawKit::place_hud_group(group, 1280, 960, 720);
  EXPECT_TRUE(group.placed);
  // An anchor of 0.1 snaps to the left edge and moves in by 0.05 x 1280 = 64; 0.9 snaps to the
  // bottom and moves up by 0.05 x 720 = 36, to 684.
  EXPECT_EQ((std::array<float, 4>{group.from_x, group.from_y, group.to_x, group.to_y}),
            (std::array<float, 4>{0, 720, 64, 684}));
  // Without anchoring the anchor point keeps its place in the centred picture.
  runtime::host_options().hud_anchor = false;
  group.anchor_x = 0.5F;
  dk::DrawKit::place_hud_group(group, 1280, 960, 720);
  EXPECT_EQ(group.from_x, 640.0F);
  EXPECT_EQ(group.to_x, 640.0F);
}

TEST_F(Placement, AFlatDrawInAHudGroupIsPlacedAndScaled) {
  with_video();
  screen(1280, 720);
  dk::set_presentation({1280, 1280, 0});  // the picture fills the screen: only the options move it
  runtime::HostOptions& options = runtime::host_options();
  options.hud_anchor = true;
  options.hud_scale = 2.0F;
  runtime::HostOptions::HudGroup group;
  // The group applies because the packet's address falls between first and end.
  group.first = kPackets;
  group.end = kPackets + 0x40;
  group.anchor_x = 0.9F;
  group.anchor_y = 0.5F;
  options.hud_groups.push_back(group);
  flat_quad(kPackets, 1000, 1100);
  chain({kPackets});
  walk(kPackets);
  const VideoCall draw = RecordingVideo::of("draw").at(0);
  // From x 1280 to 1280 (no margin), y from 360 to 360, scale 2.
  EXPECT_EQ(draw.vertices[0].x, 1280.0F - 280.0F * 2.0F);
  EXPECT_EQ(draw.vertices[2].y, 360.0F + (30.0F - 360.0F) * 2.0F);
  // The group was added unplaced, so the draw itself must have worked out its placement.
  EXPECT_TRUE(options.hud_groups[0].placed);
}

TEST_F(Placement, ViewPolygonsShiftTheirNonFlatDraws) {
  with_video();
  dk::set_presentation({1280, 960, 0});
  dk::presentation_view_polygon(kPackets, 0, 640);     // the left half
  dk::presentation_view_polygon(kPackets + 0x100, 0, 1280);  // full width: no shift
  EXPECT_EQ(dk::view_polygon_shift(kPackets), 80.0F);  // 0.75 x 320 + 160 - 320
  EXPECT_EQ(dk::view_polygon_shift(kPackets + 0x100), 0.0F);
  general(kPackets, 0, 0, {{10, 10, 0.5F, 0.5F, 0}, {20, 10, 0.5F, 0.5F, 0}, {20, 20, 0.5F, 0.5F, 0}});
  // 10 + 80: the shift is looked up by the packet's address and ends with this draw, as x_shift
  // shows.
  call(0x4D68B0, kPackets);
  EXPECT_EQ(RecordingVideo::of("draw").at(0).vertices[0].x, 90.0F);
  EXPECT_EQ(kit().x_shift, 0.0F);
  call(0x4D0C30);
  EXPECT_EQ(dk::view_polygon_shift(kPackets), 0.0F) << "forgotten at present";
  dk::set_presentation({1280, 0, 0});
  dk::presentation_view_polygon(kPackets, 0, 640);
  EXPECT_EQ(dk::view_polygon_shift(kPackets), 0.0F) << "no picture: no shift";
}

}  // namespace
}  // namespace plankrun::testing
