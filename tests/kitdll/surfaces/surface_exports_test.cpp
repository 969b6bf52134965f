// The exports that fill the draw kit's output record and copy out its
// counters and stream.

#include <gtest/gtest.h>

#include "kitdll/seams/host_links.h"
#include "kitdll/surfaces/standalone_surfaces.h"
#include "tests/kitdll/surfaces/fake_draw_kit.h"

extern "C" {
// Declared by hand, and C linkage does not carry parameter types: a signature that differs from
// the definition would still link, so these must be kept in step with it.
void pn_standalone_set_video_hal(const PnHalVideo* video);
void pn_standalone_set_draw_output(int record, PnHalPresentCallback on_present, void* context);
void pn_standalone_set_atmosphere_sink(PnHalAtmosphereSink sink);
void pn_standalone_set_cover_sink(PnHalCoverSink sink);
void pn_standalone_draw_counters(std::uint32_t* destination);
std::uint32_t pn_standalone_draw_stream(std::uint32_t kind, void* destination, std::uint32_t capacity);
}

namespace plankrun::kitdll::surfaces {
namespace {

using testing::FakeDrawKit;

// The callbacks only lend their addresses. The tests compare the pointers in the output record and
// do not call them.
void presented(std::uint32_t, void*) {}
void atmosphere(const PnHalAtmosphere*) {}
void cover(const PnHalCoverMap*) {}
std::uint32_t movie_texture() { return 77; }

class SurfaceExports : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before connecting, because the connection itself hands over an output record that
    // the first test counts.
    FakeDrawKit::reset();
    connect_draw_kit(FakeDrawKit::link());
  }
  // The fake cache reports to statics of the test; free it while they live.
  void TearDown() override { connect_draw_kit({}); }
};

TEST_F(SurfaceExports, EachExportHandsTheWholeRecordAgain) {
  HostLinks links;
  links.movie_overlay_texture = &movie_texture;
  connect_host_links(links);
  int context = 0;
  // A made-up address that only has to come back unchanged; nothing here may read through it.
  const auto* table = reinterpret_cast<const PnHalVideo*>(0x3000);

  pn_standalone_set_video_hal(table);
  pn_standalone_set_draw_output(2, &presented, &context);
  pn_standalone_set_atmosphere_sink(&atmosphere);
  pn_standalone_set_cover_sink(&cover);
  // Record 0 with null pointers withdraws the callback, while the sinks and the video table set
  // before must survive in the same record.
  pn_standalone_set_draw_output(0, nullptr, nullptr);

  ASSERT_EQ(FakeDrawKit::outputs.size(), 6u);  // the connection, then one per export
  const DrawOutput& last = FakeDrawKit::outputs.back();
  EXPECT_EQ(last.video, table);
  EXPECT_FALSE(last.record);
  EXPECT_EQ(last.on_present, nullptr);
  EXPECT_EQ(last.overlay_texture, &movie_texture);
  EXPECT_EQ(last.atmosphere_sink, &atmosphere);
  EXPECT_EQ(last.cover_sink, &cover);
  EXPECT_NE(last.texture_for, nullptr);
  // Entry 0 comes from the connection and entry 1 from the video table, so entry 2 belongs to the
  // first draw-output call and entry 3 to the atmosphere sink.
  EXPECT_TRUE(FakeDrawKit::outputs[2].record);
  EXPECT_EQ(FakeDrawKit::outputs[2].context, &context);
  EXPECT_EQ(FakeDrawKit::outputs[3].cover_sink, nullptr);  // not yet set then
}

// The full size is returned whether or not anything was copied. A caller can ask with a null
// destination, make room, and call again.
TEST_F(SurfaceExports, TheStreamIsCopiedOnlyWhenItFits) {
  FakeDrawKit::stream = {0, 'P', 'N', 'V', 'H'};
  char buffer[8] = "#######";
  EXPECT_EQ(pn_standalone_draw_stream(3, nullptr, 100), 5u);
  // Four bytes of room for five: nothing is written, not even the part that would fit. The buffer
  // keeps its terminator, so it can be compared as a string.
  EXPECT_EQ(pn_standalone_draw_stream(3, buffer, 4), 5u);
  EXPECT_EQ(std::string(buffer), "#######");
  EXPECT_EQ(pn_standalone_draw_stream(3, buffer, 5), 5u);
  // Byte 0 holds the kind 3 that was passed through, and the two marks after the fifth byte show
  // that the copy stopped at its size.
  EXPECT_EQ(std::string(buffer, 7), std::string("\x03PNVH##", 7));
}

TEST_F(SurfaceExports, CountersAreCopiedWhole) {
  // Seven counters are copied. The eighth slot is a guard and must keep its 9.
  std::uint32_t counters[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  pn_standalone_draw_counters(counters);
  EXPECT_EQ(std::vector<std::uint32_t>(counters, counters + 8), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 9}));
}

TEST_F(SurfaceExports, WithoutTheDrawKitTheCountersAndTheStreamAreEmpty) {
  connect_draw_kit({});
  // Filled with 9 so that the zeros must have been written: without a draw kit the export still
  // fills all seven slots.
  std::uint32_t counters[7] = {9, 9, 9, 9, 9, 9, 9};
  pn_standalone_draw_counters(counters);
  EXPECT_EQ(std::vector<std::uint32_t>(counters, counters + 7), std::vector<std::uint32_t>(7, 0));
  EXPECT_EQ(pn_standalone_draw_stream(1, nullptr, 0), 0u);
}

}  // namespace
}  // namespace plankrun::kitdll::surfaces
