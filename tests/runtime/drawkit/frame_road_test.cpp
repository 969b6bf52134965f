// The frame road through the natives at their retail addresses: the
// ordering-table clear, the scene start and its clears, the polygon list,
// the present and its callback, and the software-renderer stop.

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "kitdll/attach/seam_list.h"
#include "kitdll/resolver/resolver.h"
#include "runtime/bridge/faults.h"
#include "tests/runtime/drawkit/draw_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using namespace dk::words;

// Drives one frame from the ordering-table clear to the present, mostly by calling natives at
// their retail addresses, then checks what they left in guest memory, in the counters and in the
// calls RecordingVideo kept. A scene start sets kSceneStarted; the polygon list draws only while
// it is set, and another start is ignored until it is cleared. Whether the last frame held a 3-D
// draw decides how the next start clears the screen. Expected call lists are exact and ordered, so
// a test with a second phase either resets the recorder or counts on from the first phase.
class FrameRoad : public DrawFixture {};

// Each row ties an address to a name and to the number of argument words the native takes.
// Db_ClearOrderingTable has 2, for instance, the table and the count, just as the tests below pass
// them.
TEST_F(FrameRoad, EveryEntryAnswersAtItsRetailAddress) {
  struct Row {
    std::uint32_t address;
    const char* name;
    int stack_words;
  };
  const Row rows[] = {
      {0x4D0C30, "D3D_PresentFrame", 0},
      {0x4D0EC0, "D3D_ClearBuffers", 0},
      {0x4D3160, "D3D_DrawPolygonList", 1},
      {0x4D36C0, "D3D_SetViewportRect", 4},
      {0x4D3B00, "Db_ClearOrderingTable", 2},
      {0x4D3B40, "D3DPoly_StartScene", 2},
      {0x4D42F0, "D3D_DrawSolidTriangle", 1},
      {0x4D45F0, "D3D_DrawTexturedTriangle", 1},
      {0x4D49E0, "D3D_DrawSolidQuad", 1},
      {0x4D4BF0, "D3D_DrawTexturedQuad", 1},
      {0x4D5040, "D3D_DrawGouraudTriangle", 1},
      {0x4D5280, "D3D_DrawTexturedGouraudTriangle", 1},
      {0x4D56C0, "D3D_DrawGouraudQuad", 1},
      {0x4D5960, "D3D_DrawTexturedGouraudQuad", 1},
      {0x4D5E40, "D3D_DrawSolidRectangle", 1},
      {0x4D6120, "D3D_DrawLineStrip", 1},
      {0x4D6320, "D3D_DrawClosedLineStrip", 1},
      {0x4D6560, "D3D_DrawLine", 1},
      {0x4D66F0, "D3D_DrawColoredLine", 1},
      {0x4D68B0, "D3D_DrawGeneralPolygon", 1},
  };
  for (const Row& row : rows) {
    const kitdll::Native* found = kitdll::find_native(row.address);
    // Stops the test on a missing row, because the checks below dereference the pointer.
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(std::string(found->name), row.name);
    EXPECT_EQ(found->convention, 0) << row.name;
    EXPECT_EQ(found->stack_words, row.stack_words) << row.name;
  }
}

// The address is in both lists, so the started flag and the scene counter are what show that the
// native's body ran.
TEST_F(FrameRoad, TheNativeWinsOverThePublishedSeam) {
  bool published = false;
  for (const auto& seam : seam::kSeams) published = published || seam.address == 0x4D3B40;
  // Without a published seam at this address there would be no choice to make and the rest would
  // prove nothing.
  ASSERT_TRUE(published);
  kitdll::call_native_or_seam(0x4D3B40, {0, 0xFF000000});
  EXPECT_EQ(a.get<std::uint8_t>(kSceneStarted), 1);
  EXPECT_EQ(u32(kSceneCounter), 1u);
}

// An entry is 8 bytes, a link word and then a zero word. With count 3 the link at t + 16 holds t +
// 8, the one at t + 8 holds t, and the one at t holds 0 and ends the chain, so a walk has to start
// at the last entry. The seventh word keeps its 0xAAAAAAAA, which shows the clear stops after 24
// bytes.
TEST_F(FrameRoad, TheOrderingTableLinksEachEntryToTheOneBefore) {
  constexpr std::uint32_t t = kPackets;
  for (std::uint32_t i = 0; i < 8; ++i) put_u32(t + 4 * i, 0xAAAAAAAA);
  call(0x4D3B00, t, 3);
  EXPECT_EQ(a.i32s(t, 7), (std::vector<int>{0, 0, int(t), 0, int(t + 8), 0, int(0xAAAAAAAA)}));
  call(0x4D3B00, t + 0x100, 0);
  put_u32(t + 0x104, 0x55);
  call(0x4D3B00, t + 0x100, 0);
  EXPECT_EQ(u32(t + 0x100), 0u);
  EXPECT_EQ(u32(t + 0x104), 0x55u) << "count 0 writes only the terminator";
}

// In checked mode the clear asks for the whole table first, then for each
// entry and the terminator; a table with a refused word faults on that first
// question with nothing written.
TEST_F(FrameRoad, ACheckedClearAsksForTheWholeTableBeforeAnyEntry) {
  constexpr std::uint32_t t = kPackets;
  for (std::uint32_t i = 0; i < 8; ++i) put_u32(t + 4 * i, 0xAAAAAAAA);
  // An empty range refuses nothing but still lets the questions be recorded, so this call
  // succeeds.
  a.refuse(0, 0);
  kit().clear_ordering_table(t, 3);
  EXPECT_EQ(a.i32s(t, 7), (std::vector<int>{0, 0, int(t), 0, int(t + 8), 0, int(0xAAAAAAAA)}));
  // The 24 bytes are 3 entries of 8. The word at t is asked for twice, once as the first entry and
  // once as the terminator.
  EXPECT_EQ(RefusedRange::asked, (std::vector<AskedRange>{
                                     {t, 24, true}, {t, 4, true}, {t + 8, 4, true}, {t + 16, 4, true}, {t, 4, true}}));

  for (std::uint32_t i = 0; i < 8; ++i) put_u32(t + 4 * i, 0xAAAAAAAA);
  // This is the second word of the middle entry, which none of the 4-byte questions above covers;
  // only the question for the whole table can catch it.
  a.refuse(t + 12, t + 16);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([this] { kit().clear_ordering_table(t, 3); }),
            "retail memory write of 24 bytes at 0x01000000 is outside every region");
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(u32(t + 4 * i), 0xAAAAAAAAu) << i;
}

// The state words start a scene at 0, except the depth mode, which becomes all ones. A later draw
// then stores its own mode, such as 0 for a flat triangle.
TEST_F(FrameRoad, ASceneStartResetsTheStateWordsAndClearsOnce) {
  with_video();
  put_u32(kViewportRecord, 0x01200000);
  a.put<std::uint16_t>(0x01200000 + 10, 8);
  a.put<std::int32_t>(kFogNumerator, 100);
  put_f32(kFogScaleSource, 3.5F);
  put_u32(kTextureChanges, 9);
  call(0x4D3B40, 0x80000000, 0x7F102030);

  EXPECT_EQ(args_of("engine_004d3f50"), (std::vector<std::vector<std::uint32_t>>{{0x80000000}}));
  // The numerator 100 divided by the 16-bit word 8 at offset 10 of the viewport record.
  EXPECT_EQ(a.get<float>(kFogStart), 12.5F);
  EXPECT_EQ(a.get<float>(kFogScale), 3.5F);
  EXPECT_EQ(a.get<std::uint8_t>(kTextureStageFlag), 1);
  EXPECT_EQ(u32(kDepthMode), 0xFFFFFFFFu);
  for (std::uint32_t state : {kTextureStage, kBlendMode, kResetOnly, kTextured, kStageWord, kStageTextured}) {
    EXPECT_EQ(u32(state), 0u) << std::hex << state;
  }
  EXPECT_EQ(RecordingVideo::ops(), (std::vector<std::string>{"begin_frame", "clear"}));
  const VideoCall clear = RecordingVideo::of("clear").at(0);
  // The top byte 0x7F of the colour argument passes through as it is, while the lower three bytes
  // go through the gamma tables.
  EXPECT_EQ(clear.words, (std::vector<std::uint32_t>{3, 0x7F000000 | gamma(0x102030)}));
  EXPECT_FALSE(clear.rect.has_value());

  // A second start before the end of the scene changes nothing.
  call(0x4D3B40, 0, 0);
  EXPECT_EQ(u32(kSceneCounter), 1u);
  EXPECT_EQ(RecordingVideo::of("clear").size(), 1u);

  // In menus the fog scale is fixed; a zero divisor gives IEEE's NaN.
  a.put<std::uint8_t>(kSceneStarted, 0);
  // The 3.5 is still in kFogScaleSource, so reading 1000 proves that the fixed value takes its
  // place.
  put_u32(kFixedFogScale, 1);
  // 0 / 0 gives the NaN. DrawKit's fog_level answers -1 for such a start, so the division needs no
  // guard here.
  a.put<std::uint16_t>(0x01200000 + 10, 0);
  a.put<std::int32_t>(kFogNumerator, 0);
  call(0x4D3B40, 0, 0);
  EXPECT_EQ(a.get<float>(kFogScale), 1000.0F);
  EXPECT_TRUE(std::isnan(a.get<float>(kFogStart)));
}

// A 960-wide picture on a 1280-wide screen leaves (1280 - 960) / 2 = 160 pixels on each side. The
// first clear has no gamma applied and blackens everything; the second fills only the picture with
// the scene's colour.
TEST_F(FrameRoad, MenusOnAWideScreenClearBlackAroundThePicture) {
  with_video();
  screen(1280, 720);
  dk::set_presentation({1280, 960, 0});
  call(0x4D3B40, 0, 0xFF000000);  // no 3-D draw before: letterboxed
  auto clears = RecordingVideo::of("clear");
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_EQ(clears[0].words, (std::vector<std::uint32_t>{3, 0xFF000000}));
  EXPECT_EQ(clears[1].words, (std::vector<std::uint32_t>{1, 0xFF000000 | gamma(0)}));
  ASSERT_TRUE(clears[1].rect.has_value());
  EXPECT_EQ((std::array<int, 4>{clears[1].rect->x, clears[1].rect->y, clears[1].rect->width, clears[1].rect->height}),
            (std::array<int, 4>{160, 0, 960, 720}));

  // A frame with a 3-D draw: the next scene clears the whole screen.
  general(kPackets, 0, 0, {{10, 10, 0.5F, 0.5F, 0}, {20, 10, 0.5F, 0.5F, 0}, {20, 20, 0.5F, 0.5F, 0}});
  chain({kPackets});
  call(0x4D3160, kPackets);
  // Cleared by hand, since a start while the scene is still open would return without clearing the
  // screen.
  a.put<std::uint8_t>(kSceneStarted, 0);
  RecordingVideo::reset();
  call(0x4D3B40, 0, 0xFF000000);
  clears = RecordingVideo::of("clear");
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_FALSE(clears[0].rect.has_value());
}

// The same packet is sent twice, and only the started flag differs between the calls.
TEST_F(FrameRoad, APolygonListOutsideASceneDrawsNothing) {
  recording_only();
  general(kPackets, 0, 0, {{10, 10, 0.5F, 0.5F, 0}, {20, 10, 0.5F, 0.5F, 0}, {20, 20, 0.5F, 0.5F, 0}});
  chain({kPackets});
  call(0x4D3160, kPackets);
  EXPECT_EQ(a.get<std::uint8_t>(kListDrawn), 0);
  // dk::kPackets names a counter, whereas the plain kPackets is the guest address where the
  // fixture builds its packets.
  EXPECT_EQ(counter(dk::kPackets), 0u);
  a.put<std::uint8_t>(kSceneStarted, 1);
  call(0x4D3160, kPackets);
  EXPECT_EQ(a.get<std::uint8_t>(kListDrawn), 1);
  EXPECT_EQ(counter(dk::kDraws), 1u);
}

TEST_F(FrameRoad, FramesAreCountedAndReportedWithoutAVideoTable) {
  // Static so that the callback, a lambda without captures, can reach it. It outlives the test
  // body, hence the clear on the next line.
  static std::vector<std::uint32_t> frames;
  frames.clear();
  dk::Output out;
  out.on_present = [](std::uint32_t frame, void* context) {
    frames.push_back(frame);
    EXPECT_EQ(context, &frames);
  };
  out.context = &frames;
  dk::set_output(out);
  runtime::host_options().hud_groups.push_back({});
  runtime::host_options().muted_ranges.push_back({1, 2});
  for (int i = 0; i < 3; ++i) call(0x4D0C30);
  // The callback gets the number of frames presented before this one: the third present reports 2
  // while the counter ends at 3.
  EXPECT_EQ(frames, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(counter(dk::kFrames), 3u);
  EXPECT_EQ(args_of("engine_004d40d0").size(), 3u);
  // Groups and muted ranges last for one frame, so whoever adds them must do so again after each
  // present.
  EXPECT_TRUE(runtime::host_options().hud_groups.empty());
  EXPECT_TRUE(runtime::host_options().muted_ranges.empty());
}

TEST_F(FrameRoad, PresentAndClearBuffersReachTheVideoTable) {
  with_video();
  call(0x4D0EC0);
  call(0x4D0C30);
  EXPECT_EQ(RecordingVideo::ops(), (std::vector<std::string>{"clear", "present"}));
  // Unlike a scene start, whose whole-screen clear passes 3 as its first word, this clear passes
  // 1.
  EXPECT_EQ(RecordingVideo::of("clear")[0].words, (std::vector<std::uint32_t>{1, 0xFF000000}));
}

TEST_F(FrameRoad, TheSoftwareRendererIsAFatalStop) {
  put_u32(kSoftwareRenderer, 1);
  // The inner handler checks the message and throws again, so that the outer check still sees the
  // exception type.
  EXPECT_THROW(
      {
        try {
          kit().present_frame();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(),
                       "D3DSoftwareRenderer is set: only the hardware renderer's draw path exists in the standalone "
                       "(draw_kit)");
          throw;
        }
      },
      std::runtime_error);
  // Called through its address, the native turns the stop into a process exit with code 229, so
  // the check has to run in a child process.
  EXPECT_EXIT(call(0x4D0EC0), ::testing::ExitedWithCode(229),
              "FATAL in native D3D_ClearBuffers: D3DSoftwareRenderer is set");
}

// The conditions are added one by one, and a result of 0 means no texture.
TEST_F(FrameRoad, TextureHandlesBecomeVideoTexturesOnlyWithEverythingInPlace) {
  EXPECT_EQ(kit().hal_texture(7), 0u) << "no video table";
  with_video();
  EXPECT_EQ(kit().hal_texture(0), 0u);
  a.host.answers["ddraw_hal_texture_for"] = 42;
  EXPECT_EQ(kit().hal_texture(7), 42u);
  // Only one question reached the host: neither the call without a video table nor the one with
  // handle 0 was passed on.
  EXPECT_EQ(args_of("ddraw_hal_texture_for"), (std::vector<std::vector<std::uint32_t>>{{7}}));
  dk::Output out = dk::output();
  out.texture_for = [](std::uint32_t surface) { return surface + 100; };
  dk::set_output(out);
  // The output's own translation wins over the host's answer of 42: 7 + 100 = 107.
  EXPECT_EQ(kit().hal_texture(7), 107u);
  replay();
  EXPECT_EQ(kit().hal_texture(7), 0u) << "no live host";
}

}  // namespace
}  // namespace plankrun::testing
