// The attach connects the library's surface store and texture cache: the
// "ddraw_" services make real surfaces, the read-back exports read them, and
// the draw kit's texture_for uploads them through the installed video table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/surfaces/standalone_surfaces.h"
#include "runtime/drawkit/draw_output.h"
#include "tests/kitdll/attached_library.h"
#include "tests/support/recording_video.h"

extern "C" {
// Follows a surface through the library's real store: the "ddraw_" services create, lock and
// unlock it, the C exports copy it out, and texture_for turns it into a texture of a recording
// video table. The later steps depend on the earlier ones, since the pixels must be written
// between lock and unlock and the video table installed before a texture is requested. The second
// case calls guest addresses through pn_standalone_call and checks the words they leave in guest
// memory.
void pn_standalone_set_video_hal(const PnHalVideo* video);
bool pn_standalone_surface(std::uint32_t id, std::uint32_t* width, std::uint32_t* height, std::uint32_t* bytes_per_pixel,
                           std::uint8_t* pixels, std::uint32_t capacity);
bool pn_standalone_surface_texels(std::uint32_t id, std::uint32_t* width, std::uint32_t* height, std::uint32_t* format,
                                  std::uint8_t* texels, std::uint32_t capacity);
std::uint32_t pn_standalone_surface_list(std::uint32_t* ids, std::uint32_t* counters, std::uint32_t* capabilities,
                                         std::uint32_t count);
}

namespace plankrun::kitdll {
namespace {

using testing::RecordingVideo;

constexpr std::uint32_t kDesc = 0x23000000;
// Lies in the same 0x1000 bytes that make_surface commits at kDesc, beyond the 124 bytes of the
// descriptor.
constexpr std::uint32_t kOut = 0x23000100;

std::uint32_t service(const std::string& name, const std::vector<std::uint32_t>& words) {
  // Starts at a nonzero value, so a service that never writes its result is not mistaken for one
  // that returned 0.
  std::uint32_t out = 0xDEADBEEF;
  EXPECT_TRUE(surfaces::call_surface_service(g_memory, name, words, out)) << name;
  return out;
}

// A 3 x 2 1-5-5-5 surface with texels 1 .. 6, written through a lock.
std::uint32_t make_surface() {
  testing::commit_guest(kDesc, 0x1000);
  std::vector<std::uint8_t> desc(124, 0);
  const auto put = [&desc](std::uint32_t offset, std::uint32_t value) { std::memcpy(&desc[offset], &value, 4); };
  put(0, 124);
  // The height comes before the width: 2 rows at offset 8, then 3 columns at offset 12.
  put(8, 2);
  put(12, 3);
  put(72, 32);
  put(84, 16);
  // The four masks share out the 16 bits: 0x7C00, 0x3E0 and 0x1F take five each, and 0x8000 takes
  // the one left over.
  put(88, 0x7C00);
  put(92, 0x3E0);
  put(96, 0x1F);
  put(100, 0x8000);
  put(104, 0x1000);
  testing::poke(kDesc, desc.data(), desc.size());
  EXPECT_EQ(service("ddraw_create_surface", {kDesc, kOut}), 0u);
  const std::uint32_t id = testing::peek_word(kOut);
  EXPECT_EQ(service("ddraw_surface_lock", {id, 0, kDesc, 0x820}), 0u);
  // The lock fills in the descriptor it was given, and the guest address of the pixels is read
  // from offset 36.
  const std::uint32_t pixels = testing::peek_word(kDesc + 36);
  for (std::uint16_t i = 0; i < 6; ++i) {
    // Texel i gets the value i, from 0 to 5. Rows start 8 bytes apart although 3 texels fill 6, so
    // texel 4 goes to 1 * 8 + 1 * 2 = 10.
    testing::poke(pixels + (i / 3) * 8 + (i % 3) * 2, &i, 2);
  }
  EXPECT_EQ(service("ddraw_surface_unlock", {id}), 0u);
  return id;
}

TEST(SurfaceStoreAttach, TheExportsReadRealSurfacesAndDrawsGetTextures) {
  testing::attach_library();
  const std::uint32_t id = make_surface();

  std::uint32_t width = 0, height = 0, third = 0;
  std::uint8_t bytes[12] = {};
  ASSERT_TRUE(pn_standalone_surface(id, &width, &height, &third, bytes, sizeof bytes));
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(third, 2u);
  // The values 0 to 5 as little-endian 16-bit texels, with the 2 padding bytes after each row left
  // out.
  const std::uint8_t expected[12] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
  ASSERT_TRUE(pn_standalone_surface_texels(id, &width, &height, &third, bytes, sizeof bytes));
  EXPECT_EQ(third, static_cast<std::uint32_t>(PN_TEXTURE_ARGB1555));

  std::vector<std::uint32_t> ids(64), counters(64), caps(64);
  const std::uint32_t listed = pn_standalone_surface_list(ids.data(), counters.data(), caps.data(), 64);
  ASSERT_GE(listed, 1u);
  ASSERT_LE(listed, 64u);
  // The id is searched for instead of expected at index 0, as the store may list other surfaces
  // too.
  const auto at = std::find(ids.begin(), ids.begin() + listed, id) - ids.begin();
  ASSERT_LT(at, static_cast<long>(listed));
  EXPECT_EQ(counters[static_cast<std::size_t>(at)], 2u);  // one write unlock
  EXPECT_EQ(caps[static_cast<std::size_t>(at)], 0x1000u);

  RecordingVideo::reset();
  pn_standalone_set_video_hal(RecordingVideo::table());
  const auto& output = runtime::drawkit::output();
  ASSERT_NE(output.texture_for, nullptr);
  const std::uint32_t texture = output.texture_for(id);
  EXPECT_NE(texture, 0u);
  // Asking again for an unchanged surface gives the same texture, and the single texture_update
  // below shows that it was not uploaded twice.
  EXPECT_EQ(service("ddraw_hal_texture_for", {id}), texture);
  EXPECT_EQ(RecordingVideo::of("texture_update").size(), 1u);

  // Releasing the surface also destroys its cached texture. The recording table must still be
  // installed here, or the destroy call would not be seen.
  EXPECT_EQ(service("ddraw_surface_release", {id}), 0u);
  const auto destroyed = RecordingVideo::of("texture_destroy");
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].words[0], texture);
  EXPECT_EQ(output.texture_for(id), 0u);
  EXPECT_FALSE(pn_standalone_surface(id, &width, &height, &third, bytes, sizeof bytes));
  pn_standalone_set_video_hal(nullptr);
}

TEST(SurfaceStoreAttach, TextureRecordsComeFromTheGuestHeapThroughTheResolver) {
  testing::attach_library();
  testing::commit_guest(0x6A0000, 0x1000);
  // These words are set to 0 because the checks below expect the new record at 0x6A051C and a
  // count of exactly 1 at 0x6A04D4.
  testing::poke_word(0x6A051C, 0);
  testing::poke_word(0x6A0520, 0);
  testing::poke_word(0x6A04D4, 0);
  const std::uint32_t record = pn_standalone_call(0x4D9880, nullptr, 0);
  ASSERT_NE(record, 0u);
  EXPECT_EQ(testing::peek_word(0x6A051C), record);
  EXPECT_EQ(testing::peek_word(0x6A04D4), 1u);
  testing::poke_word(record + 32, 0xABCD);
  // The address of record serves as an array of one argument word, so the callee receives the
  // guest address and returns the word at offset 32 of the record.
  EXPECT_EQ(pn_standalone_call(0x4D9F40, &record, 1), 0xABCDu);
  testing::poke_word(record + 32, 0);
}

}  // namespace
}  // namespace plankrun::kitdll
