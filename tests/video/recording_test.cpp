// The recording video table without and with an inner table (a stand-in that
// records its calls), the split timing on a clock the test sets, the
// frame-rate overlay, screenshot names and aspect correction, and the movie
// table on a stand-in video table.
#include "video/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "video/frame_rate_overlay.h"
#include "video/movie_on_video.h"
#include "video/screenshot.h"

namespace plankrun::video {
namespace {

bool same(const std::vector<PnHalVertex>& a, const std::vector<PnHalVertex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(PnHalVertex)) == 0;
}

// A video table that records each call.
struct Calls {
  // Holds one entry per logged call, in call order, so tests can check an order by indexing back
  // from the end.
  std::vector<std::string> log;
  std::vector<PnHalDrawState> states;
  std::vector<std::vector<PnHalVertex>> draws;
  std::vector<PnHalRect> updates;
  // Keeps the addresses only. The pixels behind them belong to the caller and may have changed or
  // gone by the time a test looks.
  std::vector<const void*> update_pixels;
  std::vector<std::int32_t> pitches;
  // Starts at 100 so that an id from this table cannot be mistaken for one the recording table
  // hands out itself, which starts at 1.
  std::uint32_t next_texture = 100;
};
// The table's slots are plain functions without a context argument, so they reach their record
// through this global. A test that reads it assigns a fresh Calls first, which also puts the
// texture ids back to 100.
Calls g_calls;

int s_init(const PnHalVideoMode*) { return g_calls.log.push_back("init"), 1; }
void s_shutdown() {}
int s_set_mode(const PnHalVideoMode*) { return 1; }
// Like the palette's 55 below, an arbitrary result that a forwarding test can recognise. These
// slots log nothing, so the returned value is the only trace of the call.
std::uint32_t s_modes(PnHalVideoMode*, std::uint32_t) { return 7; }
std::uint32_t s_texture_create(const PnHalTextureDesc* d) {
  g_calls.log.push_back("texture_create " + std::to_string(d->width) + "x" + std::to_string(d->height) + " " +
                        std::to_string(d->format));
  return g_calls.next_texture++;
}
void s_texture_update(std::uint32_t id, const PnHalRect* r, const void* pixels, std::int32_t pitch) {
  g_calls.log.push_back("texture_update " + std::to_string(id));
  g_calls.updates.push_back(*r);
  g_calls.update_pixels.push_back(pixels);
  g_calls.pitches.push_back(pitch);
}
void s_texture_destroy(std::uint32_t id) { g_calls.log.push_back("texture_destroy " + std::to_string(id)); }
std::uint32_t s_palette_create(std::uint32_t) { return 55; }
void s_palette_update(std::uint32_t, std::uint32_t, std::uint32_t, const std::uint32_t*) {}
void s_palette_destroy(std::uint32_t) {}
void s_begin_frame() { g_calls.log.push_back("begin_frame"); }
// The depth value is left out of the line. A full clear to opaque black with flags 1 reads "clear
// 1 ff000000 all".
void s_clear(std::uint32_t flags, std::uint32_t colour, float, const PnHalRect* rect) {
  char line[64];
  std::snprintf(line, sizeof line, "clear %u %08x %s", flags, colour, rect != nullptr ? "rect" : "all");
  g_calls.log.push_back(line);
}
void s_set_viewport(const PnHalRect*) { g_calls.log.push_back("set_viewport"); }
void s_set_scissor(const PnHalRect* r) { g_calls.log.push_back(r != nullptr ? "set_scissor rect" : "set_scissor none"); }
// The time in ticks that test_now returns. It moves only when a test sets it or s_draw adds its
// cost.
std::int64_t g_now = 0;
std::int64_t g_draw_cost = 0;  // ticks each inner draw takes

// Moves the clock before returning, so a caller that reads the time around the draw sees exactly
// g_draw_cost ticks pass. State and vertices are copied, because the caller's arrays need not
// outlive the call.
void s_draw(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* v, std::uint32_t count) {
  g_now += g_draw_cost;
  g_calls.log.push_back("draw " + std::to_string(primitive) + " " + std::to_string(count));
  g_calls.states.push_back(*state);
  g_calls.draws.emplace_back(v, v + count);
}
void s_draw_sprite(const PnHalDrawState*, const PnHalRect*, const PnHalRect*, std::uint32_t) {
  g_calls.log.push_back("draw_sprite");
}
void s_present() { g_calls.log.push_back("present"); }
int s_read_back(PnHalImage*) { return 0; }

// Filled by position, so the order here must follow the slots as PnHalVideo declares them.
const PnHalVideo kStandIn = {"stand-in",   s_init,           s_shutdown,     s_set_mode,        s_modes,
                             s_texture_create, s_texture_update, s_texture_destroy, s_palette_create,
                             s_palette_update, s_palette_destroy, s_begin_frame,  s_clear,           s_set_viewport,
                             s_set_scissor,    s_draw,           s_draw_sprite,  s_present,         s_read_back};
// Equal to kStandIn in every slot and even in its name; only its address differs. The rebinding
// test relies on that.
const PnHalVideo kOtherStandIn = kStandIn;

TEST(Recording, WithoutARendererItAnswersAloneAndCounts) {
  recording_configure(RecordingSettings{});
  EXPECT_EQ(kRecording.init(nullptr), 1);
  EXPECT_EQ(kRecording.set_mode(nullptr), 1);
  EXPECT_EQ(kRecording.enumerate_modes(nullptr, 0), 0u);
  const PnHalTextureDesc desc{4, 4, PN_TEXTURE_BGRA8888, 0};
  // This texture and the palette after it are made before begin_frame, which zeroes the counters.
  // That is why textures_created is 1 further down and not 2.
  EXPECT_EQ(kRecording.texture_create(&desc), 1u);
  EXPECT_EQ(kRecording.palette_create(16), 2u) << "one counter for textures and palettes";
  PnHalImage image{};
  EXPECT_EQ(kRecording.read_back(&image), 0);

  kRecording.begin_frame();
  const PnHalVertex v[4] = {};
  PnHalDrawState textured{};
  // No texture with id 3 was ever created: a draw counts as textured by its non-zero id alone.
  textured.texture = 3;
  const PnHalDrawState plain{};
  kRecording.draw(&textured, PN_PRIM_TRIANGLES, v, 3);
  kRecording.draw(&plain, PN_PRIM_FAN, v, 4);
  kRecording.draw_sprite(&plain, nullptr, nullptr, 0);
  kRecording.clear(PN_CLEAR_COLOR, 0, 0.0f, nullptr);
  kRecording.set_viewport(nullptr);
  kRecording.texture_create(&desc);
  kRecording.texture_update(1, nullptr, nullptr, 0);
  kRecording.present();
  const FrameCounters& c = recording_frame_counters();
  EXPECT_EQ(c.draws, 2u);
  EXPECT_EQ(c.textured_draws, 1u);
  // 3 vertices of the triangle and 4 of the fan; the sprite adds none.
  EXPECT_EQ(c.vertices, 7u);
  EXPECT_EQ(c.sprites, 1u);
  EXPECT_EQ(c.clears, 1u);
  EXPECT_EQ(c.viewports, 1u);
  EXPECT_EQ(c.textures_created, 1u);
  EXPECT_EQ(c.texture_updates, 1u);
  kRecording.begin_frame();
  EXPECT_EQ(recording_frame_counters().draws, 0u);
}

TEST(Recording, ForwardsEverySlotToTheInnerTableWithItsResult) {
  g_calls = Calls{};
  RecordingSettings settings;
  settings.inner = &kStandIn;
  recording_configure(settings);
  const PnHalTextureDesc desc{8, 2, PN_TEXTURE_RGB565, 0};
  EXPECT_EQ(kRecording.texture_create(&desc), 100u);
  EXPECT_EQ(kRecording.palette_create(4), 55u);
  EXPECT_EQ(kRecording.enumerate_modes(nullptr, 0), 7u);
  kRecording.begin_frame();
  kRecording.set_scissor(nullptr);
  kRecording.draw_sprite(nullptr, nullptr, nullptr, 0);
  kRecording.present();
  EXPECT_EQ(g_calls.log, (std::vector<std::string>{"texture_create 8x2 4", "begin_frame", "set_scissor none",
                                                   "draw_sprite", "present"}));
  recording_configure(RecordingSettings{});
}

// A clock the test moves.
std::int64_t test_now() { return g_now; }

TEST(Recording, TheFrameRateOverlayIsDrawnBeforeThePresentOnceHalfASecondPassed) {
  g_calls = Calls{};
  RecordingSettings settings;
  settings.inner = &kStandIn;
  settings.show_fps = true;
  settings.picture_width = 640;
  recording_configure(settings);
  // 1000 ticks a second, so one tick of g_now is a millisecond.
  recording_set_clock(RecordingClock{test_now, 1000});
  // 31 presents 20 ms apart: 30 frames in 0.6 s after the first counts.
  for (int i = 0; i <= 30; ++i) {
    g_now = 1000 + i * 20;
    kRecording.present();
  }
  ASSERT_GE(g_calls.draws.size(), 1u);
  // 31 frames over 0.6 s: 51.67 + 0.5 -> 52.
  EXPECT_TRUE(same(g_calls.draws.back(), frame_rate_overlay(52, 640)));
  // The last three entries are the scissor reset, the overlay's draw and the present. Without the
  // reset, a scissor left by the game could clip the overlay. The test draws nothing itself, so
  // each recorded draw is the overlay's.
  EXPECT_EQ(g_calls.log[g_calls.log.size() - 3], "set_scissor none");
  EXPECT_EQ(g_calls.log.back(), "present");
  recording_configure(RecordingSettings{});
  recording_set_clock(RecordingClock{});
}

TEST(Recording, SplitTimingSeparatesTheGamesUpdateAndDrawingFromVideoCalls) {
  g_calls = Calls{};
  RecordingSettings settings;
  settings.inner = &kStandIn;
  settings.log_fps = true;
  settings.split = true;
  recording_configure(settings);
  recording_set_clock(RecordingClock{test_now, 1000});
  g_draw_cost = 2;
  const PnHalDrawState state{};
  const PnHalVertex v[3] = {};
  ::testing::internal::CaptureStdout();
  // Each frame: 4 ticks of update, a draw of 2 ticks, 14 more of drawing.
  for (int frame = 0; frame <= 25; ++frame) {
    // Sets the time absolutely. The previous round ended at its start + 4 + 2 ticks, so this jumps
    // the remaining 14, which count as game drawing because they follow the frame's first draw.
    g_now = frame * 20;
    kRecording.present();
    // Time between a present and the first draw after it counts as the game's update.
    g_now += 4;
    kRecording.draw(&state, PN_PRIM_TRIANGLES, v, 3);
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  // s_draw is shared with the other tests, so its cost goes back to zero before their clocks run.
  g_draw_cost = 0;
  recording_configure(RecordingSettings{});
  recording_set_clock(RecordingClock{});
  // 26 presents in 0.5 s; 25 frames of split times over the window's 26.
  EXPECT_NE(out.find("video: fps 52 (frames 20.00 to 20.00 ms) | per frame: 0 draws (0 GL calls), 0 vertices"),
            std::string::npos)
      << out;
  // Each sum is divided by 26: update 25 * 4 / 26 = 3.85, drawing 25 * 14 / 26 = 13.46, draws 25 *
  // 2 / 26 = 1.92, and the whole 25 * 20 / 26 = 19.23.
  EXPECT_NE(out.find("video: frame split 19.23 ms | game update 3.85 (frame limiter wait 0.00), game drawing 13.46 | "
                     "video calls 1.92 (draws 1.92, clears 0.00, textures 0.00, other 0.00) | present 0.00"),
            std::string::npos)
      << out;
}

TEST(FrameRateOverlay, ABlackBoxAndTwoTrianglesAPixelOfEachDigit) {
  // "1": digit rows 010 110 010 010 111 = 8 pixels; text left x = 640 - 10 - 6.
  const std::vector<PnHalVertex> one = frame_rate_overlay(1, 640);
  // Two triangles take 6 vertices, so one box and 8 digit pixels give 54. Vertices 0 to 5 are the
  // box and the digit starts at 6.
  ASSERT_EQ(one.size(), 6u * (1 + 8));
  EXPECT_EQ(one[0].x, 622.0f);
  EXPECT_EQ(one[0].y, 4.0f);
  EXPECT_EQ(one[2].x, 634.0f);
  EXPECT_EQ(one[2].y, 18.0f);
  EXPECT_EQ(one[0].color, 0xFF000000u);
  // The first lit pixel of "1" is row 0, column 1.
  EXPECT_EQ(one[6].x, 2.0f + 624.0f - 0.5f);
  // The text starts 2 below the box's top edge, at 6, and digit pixels are shifted by half a
  // pixel: 6 - 0.5 = 5.5. The box's own corners are not shifted.
  EXPECT_EQ(one[6].y, 5.5f);
  EXPECT_EQ(one[6].color, 0xFFFFE000u);
  EXPECT_EQ(one[6].specular, 0xFF000000u);
  EXPECT_EQ(one[6].rhw, 1.0f);
  // Rates of 10000 and more show 9999.
  EXPECT_TRUE(same(frame_rate_overlay(12345, 854), frame_rate_overlay(9999, 854)));
  // The highest rate below the cap still gets its own picture.
  EXPECT_FALSE(same(frame_rate_overlay(9998, 854), frame_rate_overlay(9999, 854)));
}

TEST(Screenshot, NamesCollideIntoNumberedSuffixesUpTo99) {
  const platform::LocalTime t{2026, 3, 4, 5, 6, 7};
  std::set<std::string> taken;
  // Looks into the set by reference, so names inserted later are seen. Asking for a path does not
  // reserve it: the next call moves on only once the name has been inserted.
  const auto exists = [&](const std::string& p) { return taken.count(p) != 0; };
  const std::string first = screenshot_path("shots", t, exists);
  EXPECT_EQ(first, "shots/Tarnby2_2026-03-04_05-06-07.png");
  taken.insert(first);
  EXPECT_EQ(screenshot_path("shots", t, exists), "shots/Tarnby2_2026-03-04_05-06-07_1.png");
  // With the plain name this makes 100 taken names, and the answer is then an empty path.
  for (int n = 1; n <= 99; ++n) taken.insert("shots/Tarnby2_2026-03-04_05-06-07_" + std::to_string(n) + ".png");
  EXPECT_EQ(screenshot_path("shots", t, exists), "");
}

TEST(Screenshot, PixelsBecomeRgbAndTheAspectIsCorrectedOnlyWhenOffByMoreThanAPercent) {
  // Each value reads as alpha, red, green, blue from the top byte down. Alpha is dropped without
  // scaling the colours: 0x80445566 still gives 44 55 66.
  const std::uint32_t bgra[2] = {0xFF112233u, 0x80445566u};
  const PnHalImage image{2, 1, 8, PN_TEXTURE_BGRA8888, const_cast<std::uint32_t*>(bgra)};
  EXPECT_EQ(rgb_of(image).pixels, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));

  // 1280 by 720 is 1.778 to 1 and 854 by 480 is 1.779, a difference of under 0.1 percent, so the
  // picture stays as it is.
  RgbImage wide{1280, 720, std::vector<std::uint8_t>(1280 * 720 * 3, 7)};
  const RgbImage kept = corrected_aspect(wide, 854);
  EXPECT_EQ(kept.width, 1280);
  EXPECT_EQ(kept.height, 720);

  RgbImage small{640, 480, std::vector<std::uint8_t>(640 * 480 * 3)};
  // Only red is set, with a hard step from 0 to 200 between columns 319 and 320.
  for (int x = 0; x < 640; ++x) small.pixels[x * 3] = static_cast<std::uint8_t>(x < 320 ? 0 : 200);
  const RgbImage scaled = corrected_aspect(small, 854);
  EXPECT_EQ(scaled.width, 854);
  EXPECT_EQ(scaled.height, 480);
  EXPECT_EQ(scaled.pixels[0], 0);
  EXPECT_EQ(scaled.pixels[853 * 3], 200);
  EXPECT_EQ(scaled.pixels[1 * 3 + 1], 0) << "other channels stay 0";
  // Across the edge the red channel is blended.
  const std::uint8_t middle = scaled.pixels[427 * 3];
  // The centre of output column 427 falls at 427.5 * 640 / 854 = 320.37 in the source, between the
  // centres of columns 319 and 320 at 319.5 and 320.5, so it mixes both colours.
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 200);
}

class MovieOnVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = Calls{};
    movie = pn_hal_movie_on_video(&kStandIn);
  }
  void TearDown() override {
    movie->close();
    pn_hal_movie_on_video(nullptr);
  }
  const PnHalMovie* movie = nullptr;
};

TEST_F(MovieOnVideo, OpensOnlyDirectFormatsWithAZeroPictureAndTheRightPitch) {
  EXPECT_EQ(movie->open(320, 240, PN_TEXTURE_ARGB4444, 2), 0);
  EXPECT_EQ(movie->open(320, 240, 9, 2), 0);
  EXPECT_EQ(movie->open(0, 240, PN_TEXTURE_BGRA8888, 2), 0);
  EXPECT_EQ(movie->texture(), 0u);
  PnHalMovieFrame frame{};
  EXPECT_EQ(movie->lock_frame(&frame), 0);
  ASSERT_EQ(movie->open(320, 240, PN_TEXTURE_BGRA8888, 2), 1);
  ASSERT_EQ(movie->lock_frame(&frame), 1);
  // 320 pixels of 4 bytes; the RGB565 movie below has 100 of 2 bytes, hence 200.
  EXPECT_EQ(frame.pitch, 1280u);
  EXPECT_EQ(frame.width, 320u);
  EXPECT_EQ(frame.height, 240u);
  EXPECT_EQ(frame.format, 1u);
  const auto* bytes = static_cast<const std::uint8_t*>(frame.pixels);
  EXPECT_EQ(std::count(bytes, bytes + 1280 * 240, 0), 1280 * 240);
  ASSERT_EQ(movie->open(100, 10, PN_TEXTURE_RGB565, 1), 1);
  movie->lock_frame(&frame);
  EXPECT_EQ(frame.pitch, 200u);
  EXPECT_EQ(g_calls.log.back(), "texture_create 100x10 4");
  // Opening over an open movie destroys the old texture before creating the new one.
  EXPECT_EQ(g_calls.log[g_calls.log.size() - 2], "texture_destroy 100") << "the first movie closed";
}

TEST_F(MovieOnVideo, UploadsOncePerUnlockAndFiltersOnlyWhenScaled) {
  ASSERT_EQ(movie->open(320, 240, PN_TEXTURE_BGRA8888, 2), 1);
  const std::uint32_t texture = movie->texture();
  EXPECT_EQ(texture, 100u);
  EXPECT_EQ(movie->texture(), texture);
  // The first call uploads the picture as opened, although no frame was ever unlocked; the second
  // finds nothing new.
  EXPECT_EQ(g_calls.updates.size(), 1u) << "twice without an unlock uploads once";
  EXPECT_EQ(g_calls.pitches[0], 1280);
  movie->unlock_frame();
  const PnHalRect same{0, 0, 320, 240};
  movie->present(&same);
  // The unlock marked the picture as changed, and this present uploads it. The present after it
  // has no unlock before it, so the count stays at 2.
  EXPECT_EQ(g_calls.updates.size(), 2u);
  EXPECT_EQ(g_calls.states.back().flags, 0u);
  EXPECT_EQ(g_calls.states.back().texture, texture);
  const PnHalRect larger{80, 0, 640, 480};
  movie->present(&larger);
  EXPECT_EQ(g_calls.updates.size(), 2u);
  EXPECT_EQ(g_calls.states.back().flags, static_cast<std::uint32_t>(PN_DRAW_LINEAR));
  const std::vector<PnHalVertex>& v = g_calls.draws.back();
  ASSERT_EQ(v.size(), 4u);
  // The rectangle is x, y, width, height, and all corners move by half a pixel: 80 - 0.5 = 79.5 on
  // the left and 80 + 640 - 0.5 = 719.5 on the right. The corners run clockwise from the top left.
  EXPECT_EQ(v[0].x, 79.5f);
  EXPECT_EQ(v[0].y, -0.5f);
  EXPECT_EQ(v[2].x, 719.5f);
  EXPECT_EQ(v[2].y, 479.5f);
  EXPECT_EQ(v[1].u, 1.0f);
  EXPECT_EQ(v[3].v, 1.0f);
  EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
  // The second present's whole frame, with no texture_update in it.
  const std::vector<std::string> tail(g_calls.log.end() - 5, g_calls.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"begin_frame", "clear 1 ff000000 all", "set_scissor none", "draw 2 4",
                                            "present"}));
}

TEST_F(MovieOnVideo, RebindingTheSameTableKeepsTheMovieAndAnotherClosesItOnTheOld) {
  ASSERT_EQ(movie->open(16, 16, PN_TEXTURE_ARGB1555, 2), 1);
  pn_hal_movie_on_video(&kStandIn);
  EXPECT_EQ(movie->texture(), 100u);
  // Same contents at another address, so the tables are told apart by pointer. The open movie is
  // closed, and texture() then answers 0, as it does before any open.
  pn_hal_movie_on_video(&kOtherStandIn);
  EXPECT_EQ(g_calls.log.back(), "texture_destroy 100");
  EXPECT_EQ(movie->texture(), 0u);
}

}  // namespace
}  // namespace plankrun::video
