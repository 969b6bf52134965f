// The surface glue: service routing, the texture cache's life, and reading
// surfaces back into caller-owned buffers.

#include <gtest/gtest.h>

#include <cstring>

#include "kitdll/surfaces/standalone_surfaces.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/surfaces/fake_draw_kit.h"

extern "C" void pn_standalone_set_video_hal(const PnHalVideo* video);

namespace plankrun::kitdll::surfaces {
namespace {

using testing::FakeDrawKit;
using Events = std::vector<std::string>;

// Two distinct video tables; only their addresses matter here.
const auto* const kTableA = reinterpret_cast<const PnHalVideo*>(0x1000);
const auto* const kTableB = reinterpret_cast<const PnHalVideo*>(0x2000);

// Connects the fake draw kit for each test and takes it away afterwards. The tests call the glue
// as the guest's services would, then check the events the fake recorded.
class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.base = testing::test_arena();
    FakeDrawKit::reset();
    connect_draw_kit(FakeDrawKit::link());
    // Drops a video table an earlier test may have set. The events are cleared after this, so each
    // test starts with an empty list.
    pn_standalone_set_video_hal(nullptr);
    FakeDrawKit::events.clear();
  }
  // The fake cache reports to statics of the test; free it while they live.
  void TearDown() override { connect_draw_kit({}); }

  std::uint32_t service(const std::string& name, const std::vector<std::uint32_t>& words, bool handled = true) {
    // A marker that tells an answer from silence: an unhandled service must leave it in place.
    std::uint32_t out = 0xDEADBEEF;
    EXPECT_EQ(call_surface_service(memory, name, words, out), handled) << name;
    return out;
  }

  // A 3 x 2 surface of 2-byte pixels with rows 8 bytes apart at 0x00440000.
  void lay_surface(std::uint32_t id) {
    testing::commit_guest(0x00440000, 0x1000);
    // Each row has 6 bytes of pixels and 2 of padding, marked '#', so a reader that ignores the
    // pitch brings '#' into its result.
    const char rows[] = "abcdef##ghijkl##";
    testing::poke(0x00440000, rows, 16);
    SurfaceView view;
    view.width = 3;
    view.height = 2;
    view.pitch = 8;
    view.bytes_per_pixel = 2;
    view.pixels = 0x00440000;
    view.capabilities = 0x840;
    view.change_counter = 5;
    // The fake link takes the HAL format from this byte, so it is 4, distinct from the 2 bytes per
    // pixel.
    view.pixel_format[0] = 4;
    FakeDrawKit::surfaces[id] = view;
  }

  runtime::flat_memory::RetailMemory memory;
};

TEST_F(Surfaces, OnlyDdrawNamesThatTheStoreKnowsAreHandled) {
  EXPECT_EQ(service("win32_peek_message", {1}, false), 0xDEADBEEFu);
  EXPECT_EQ(service("crt_anything", {}, false), 0xDEADBEEFu);
  EXPECT_EQ(service("ddraw_unknown", {1}, false), 0xDEADBEEFu);
  // Handled and successful are separate: the store knows the name, so the call counts as handled
  // although surface 9 does not exist and the answer is an error.
  EXPECT_EQ(service("ddraw_surface_lock", {9}), 0x80004005u);
  // The store is made once, at the first call that needs it, and the refused names leave no event
  // of their own.
  EXPECT_EQ(FakeDrawKit::events, (Events{"store made", "ddraw_surface_lock"}));
}

TEST_F(Surfaces, TexturesNeedAVideoTable) {
  EXPECT_EQ(service("ddraw_hal_texture_for", {}), 0u);
  EXPECT_EQ(service("ddraw_hal_texture_for", {5}), 0u);
  // Without a video table the answer is 0 straight away, and neither a store nor a cache is made
  // for it.
  EXPECT_TRUE(FakeDrawKit::events.empty());

  pn_standalone_set_video_hal(kTableA);
  // 105 is cache 1 with surface 5.
  EXPECT_EQ(service("ddraw_hal_texture_for", {5}), 105u);
  EXPECT_EQ(FakeDrawKit::outputs.back().texture_for(6), 106u);  // the draw kit's road to the same cache
  EXPECT_EQ(FakeDrawKit::events, (Events{"store made", "cache 1 made on 0x1000", "cache 1 texture_for 5", "cache 1 texture_for 6"}));
}

TEST_F(Surfaces, ASuccessfulReleaseForgetsTheSurfacesTexture) {
  lay_surface(7);
  pn_standalone_set_video_hal(kTableA);
  // Makes the cache first, as the release has nothing to tell without one.
  service("ddraw_hal_texture_for", {7});
  FakeDrawKit::events.clear();
  EXPECT_EQ(service("ddraw_surface_release", {7}), 0u);
  EXPECT_EQ(service("ddraw_surface_release", {7}), 0x80004005u);  // no longer there: nothing to forget
  // The store is asked first, and the cache hears of it only after a success. The failed second
  // release must not produce another forget.
  EXPECT_EQ(FakeDrawKit::events, (Events{"ddraw_surface_release", "cache 1 forget 7", "ddraw_surface_release"}));
}

TEST_F(Surfaces, ANewVideoTableDropsTheTexturesOfTheOld) {
  pn_standalone_set_video_hal(kTableA);
  service("ddraw_hal_texture_for", {3});
  pn_standalone_set_video_hal(kTableB);
  EXPECT_EQ(service("ddraw_hal_texture_for", {3}), 203u);
  // The old cache has to forget its textures and be freed before the new one is made, so textures
  // of table A are never handed out under table B. The number 203 confirms that cache 2 answered.
  EXPECT_EQ(FakeDrawKit::events, (Events{"store made", "cache 1 made on 0x1000", "cache 1 texture_for 3", "cache 1 forget_all",
                                         "cache 1 freed", "cache 2 made on 0x2000", "cache 2 texture_for 3"}));
  EXPECT_EQ(FakeDrawKit::outputs.back().video, kTableB);
}

TEST_F(Surfaces, SurfacesReadBackRowByRow) {
  lay_surface(4);
  std::uint32_t width = 0, height = 0, third = 0;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(read_surface(memory, 4, width, height, third, bytes));
  // 3 pixels of 2 bytes in 2 rows make 12 bytes. The padding between the rows is left out.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdefghijkl");
  // The third value depends on the reader: bytes per pixel here, the HAL format for the texel
  // reader below.
  EXPECT_EQ(third, 2u);
  ASSERT_TRUE(read_surface_texels(memory, 4, width, height, third, bytes));
  EXPECT_EQ(third, 4u);  // the HAL format of its pixel-format block
  EXPECT_EQ(bytes.size(), 12u);
  EXPECT_FALSE(read_surface(memory, 5, width, height, third, bytes));

  // An empty surface is still a surface: the read succeeds and clears the bytes left from the
  // previous call, unlike the missing id 5, which fails.
  FakeDrawKit::surfaces[4].height = 0;
  ASSERT_TRUE(read_surface_texels(memory, 4, width, height, third, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(Surfaces, CopyOutNeedsRoomForEveryByte) {
  lay_surface(4);
  char buffer[16];
  std::memset(buffer, '.', sizeof buffer);
  std::uint32_t width = 0, height = 0, third = 0;
  // One byte short of the 12 needed: the call fails before writing anything, so the buffer and the
  // width stay as they were.
  EXPECT_FALSE(copy_surface_out(memory, 4, &width, &height, &third, buffer, 11, false));
  EXPECT_EQ(std::string(buffer, 16), std::string(16, '.'));
  EXPECT_EQ(width, 0u);
  // Exactly enough room is accepted. The final true selects the texel form, which is why the third
  // value is the format 4.
  ASSERT_TRUE(copy_surface_out(memory, 4, &width, &height, &third, buffer, 12, true));
  EXPECT_EQ(std::string(buffer, 16), "abcdefghijkl....");
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(third, 4u);
  EXPECT_FALSE(copy_surface_out(memory, 9, &width, &height, &third, buffer, 16, false));
}

TEST_F(Surfaces, ListingFillsAtMostTheCapacity) {
  lay_surface(2);
  lay_surface(9);
  lay_surface(5);
  FakeDrawKit::surfaces[9].change_counter = 11;
  std::uint32_t ids[3] = {0, 0, 0}, counters[3] = {0, 0, 0}, caps[3] = {0, 0, 0};
  // The return value is the number of surfaces, not of entries written, so a call with capacity 0
  // serves to size the arrays.
  EXPECT_EQ(list_surfaces(memory, ids, counters, caps, 0), 3u);
  EXPECT_EQ(ids[0], 0u);
  EXPECT_EQ(list_surfaces(memory, ids, counters, caps, 2), 3u);
  // Ids come in ascending order, not in the order they were laid: 2 and 5 fit, and the third slot
  // stays untouched.
  EXPECT_EQ(std::vector<std::uint32_t>(ids, ids + 3), (std::vector<std::uint32_t>{2, 5, 0}));
  EXPECT_EQ(counters[1], 5u);
  EXPECT_EQ(caps[0], 0x840u);
  list_surfaces(memory, ids, counters, caps, 3);
  // With room for all three, slot 2 belongs to surface 9, whose counter was changed to 11 above.
  EXPECT_EQ(counters[2], 11u);
}

TEST_F(Surfaces, WithoutTheDrawKitNothingIsThere) {
  connect_draw_kit({});
  EXPECT_EQ(service("ddraw_surface_lock", {1}, false), 0xDEADBEEFu);
  // Still handled, unlike the lock: the glue answers this name itself, with 0 for no texture.
  EXPECT_EQ(service("ddraw_hal_texture_for", {1}), 0u);
  std::uint32_t width = 0, height = 0, third = 0, id = 0;
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(read_surface(memory, 1, width, height, third, bytes));
  EXPECT_EQ(list_surfaces(memory, &id, &width, &height, 1), 0u);
}

}  // namespace
}  // namespace plankrun::kitdll::surfaces
