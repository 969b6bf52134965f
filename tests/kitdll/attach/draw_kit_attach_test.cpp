// The attach connects the library's own draw kit: the output exports reach
// it, its counters and stream come back through the exports, and the game
// options hand it the presentation.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kitdll/seams/host_links.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "tests/kitdll/attached_library.h"

extern "C" {
// Checks that, after an attach, the C exports and the host links work on the same state that
// runtime::drawkit gives to C++ code. Each check writes on one side and reads on the other:
// counters and stream records go in through C++ and come out through the exports, while the
// recording switch and the presentation go the opposite way. The state outlives a case, so each
// one resets what it changed at its end.
void pn_standalone_set_draw_output(int record, PnHalPresentCallback on_present, void* context);
void pn_standalone_draw_counters(std::uint32_t* destination);
std::uint32_t pn_standalone_draw_stream(std::uint32_t frame, void* destination, std::uint32_t capacity);
}

namespace plankrun::kitdll {
namespace {

namespace drawkit = runtime::drawkit;

TEST(DrawKitAttach, TheExportsReachTheLibrarysDrawKit) {
  testing::attach_library();
  pn_standalone_set_draw_output(1, nullptr, nullptr);
  EXPECT_TRUE(drawkit::output().record);

  drawkit::counters()[drawkit::kFrames] = 41;
  std::uint32_t counters[drawkit::kCounterCount] = {};
  pn_standalone_draw_counters(counters);
  EXPECT_EQ(counters[drawkit::kFrames], 41u);

  // Empties the stream first, so that the size below covers just the one record added next.
  drawkit::reset_stream();
  const std::uint32_t payload[2] = {0x64, 1};
  drawkit::record(drawkit::kRecordUnsupported, payload, sizeof payload);
  // A null destination with capacity 0 asks for the size alone; the second call passes that size
  // as its capacity.
  const std::uint32_t size = pn_standalone_draw_stream(9, nullptr, 0);
  ASSERT_EQ(size, 16u + 16u);
  std::vector<std::uint8_t> file(size);
  EXPECT_EQ(pn_standalone_draw_stream(9, file.data(), size), size);
  EXPECT_EQ(std::memcmp(file.data(), "PNVH", 4), 0);
  std::uint32_t frame = 0;
  // The frame number passed to the export is stored at byte 8 of the file.
  std::memcpy(&frame, file.data() + 8, 4);
  EXPECT_EQ(frame, 9u);

  pn_standalone_set_draw_output(0, nullptr, nullptr);
  drawkit::reset_stream();
  drawkit::counters() = {};
}

TEST(DrawKitAttach, TheGameOptionsHandThePresentationOver) {
  testing::attach_library();
  ASSERT_NE(host_links().set_presentation, nullptr);
  host_links().set_presentation(1280, 960, 1);
  EXPECT_EQ(drawkit::presentation().screen_width, 1280);
  EXPECT_EQ(drawkit::presentation().picture_width, 960);
  EXPECT_EQ(drawkit::presentation().psx_colour, 1);
  drawkit::set_presentation({});
}

}  // namespace
}  // namespace plankrun::kitdll
