// The exports the video library binds, for the stand-in game library of the
// video start tests: each logs what it receives through the host's log, and
// the boot draws FAKE_FRAMES frames through the installed video table, each
// followed by the per-present callback (as the draw kit does).
//
// FAKE_VIDEO_EXPORTS 1: every export; 2: all but the platform export.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kitdll/export.h"
#include "shared/kit_abi/kit_abi.h"

// The setters store the video table, the per-present callback and the two sinks in file-level
// pointers, and the boot's call to fake_video_frames then reads them. The host therefore has to
// install the table and sinks before it boots, or those parts of a frame are left out. The
// remaining exports log their arguments or return fixed or counted values. Log lines go through
// the host that the attach stored, and are dropped before that.
void fake_log(const std::string& line);

namespace {

const PnHalVideo* g_video = nullptr;
PnHalPresentCallback g_on_present = nullptr;
std::uint32_t g_walk = 0;

// Reads the first word of a table as a pointer to its name, so each struct cast to this type must
// begin with a name string. A null table gives "none".
const char* name_of(const char* const* table) { return table != nullptr ? *table : "none"; }

}  // namespace

void fake_atmosphere_frame(std::uint32_t texture);

void fake_video_frames() {
  // Unset or non-numeric text counts as 0 frames, so the boot then draws nothing.
  const char* text = std::getenv("FAKE_FRAMES");
  const int frames = text != nullptr ? std::atoi(text) : 0;
  if (g_video == nullptr) return;
  for (int frame = 0; frame < frames; ++frame) {
    g_video->begin_frame();
    g_video->clear(PN_CLEAR_COLOR, 0xFF102030u, 0.0f, nullptr);
    const PnHalTextureDesc desc{2, 2, PN_TEXTURE_BGRA8888, 0};
    const std::uint32_t texture = g_video->texture_create(&desc);
    PnHalDrawState state{};
    state.texture = texture;
    const PnHalVertex v[3] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 0},
                              {100, 0, 0, 1, 0xFFFFFFFFu, 0xFF000000u, 1, 0},
                              {0, 100, 0, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 1}};
    g_video->draw(&state, PN_PRIM_TRIANGLES, v, 3);
    // Runs between the plain triangle and the present, so the lamp quad lands in the same frame;
    // without an atmosphere sink it returns at once.
    fake_atmosphere_frame(texture);
    g_video->present();
    // The texture lives for one frame and is released only after the present, because both draws
    // name it by handle.
    g_video->texture_destroy(texture);
    if (g_on_present != nullptr) g_on_present(static_cast<std::uint32_t>(frame), nullptr);
  }
}

PN_EXPORT void pn_standalone_set_video_hal(const PnHalVideo* video) {
  g_video = video;
  fake_log(std::string("fake: video table ") + name_of(reinterpret_cast<const char* const*>(video)));
}

PN_EXPORT void pn_standalone_set_draw_output(int record, PnHalPresentCallback on_present, void*) {
  // The third argument is not kept: the callback gets null as its second argument and the frame
  // index, from 0, as its first.
  g_on_present = on_present;
  fake_log("fake: draw output record " + std::to_string(record) + (on_present != nullptr ? " with" : " without") +
           " a callback");
}

// Streams of FAKE_STREAM_BYTES bytes (0 when unset), each byte the frame number.
PN_EXPORT std::uint32_t pn_standalone_draw_stream(std::uint32_t frame, void* destination, std::uint32_t capacity) {
  const char* text = std::getenv("FAKE_STREAM_BYTES");
  const auto size = static_cast<std::uint32_t>(text != nullptr ? std::atoi(text) : 0);
  // The size is returned whether or not anything is copied, so a null destination just asks for
  // it, and a buffer that is too small stays untouched. The fill byte is the low byte of the frame
  // number: frame 257 writes 1s.
  if (destination != nullptr && capacity >= size) {
    for (std::uint32_t i = 0; i < size; ++i) static_cast<std::uint8_t*>(destination)[i] = static_cast<std::uint8_t>(frame);
  }
  return size;
}

// Walk counters that grow by 1, 2, 3, 4, 5 a call.
PN_EXPORT void pn_standalone_draw_counters(std::uint32_t* destination) {
  ++g_walk;
  // Seven words are written, so the destination needs 28 bytes. The first call gives 1 to 7, the
  // second 2, 4, 6 and so on up to 14.
  for (std::uint32_t i = 0; i < 7; ++i) destination[i] = g_walk * (i + 1);
}

#if FAKE_VIDEO_EXPORTS == 1
PN_EXPORT void pn_standalone_set_platform(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime) {
  fake_log(std::string("fake: platform input ") + name_of(reinterpret_cast<const char* const*>(input)) + " window " +
           name_of(reinterpret_cast<const char* const*>(window)) + " realtime " + std::to_string(realtime));
}
#endif

PN_EXPORT const PnHalAudio* pn_standalone_set_audio_hal(const PnHalAudio* audio) {
  fake_log(std::string("fake: audio table ") + name_of(reinterpret_cast<const char* const*>(audio)));
  return audio;
}

PN_EXPORT void pn_standalone_set_movie_hal(const PnHalMovie* movie, const PnHalAudio* audio) {
  fake_log(std::string("fake: movie table ") + name_of(reinterpret_cast<const char* const*>(movie)) + " audio " +
           name_of(reinterpret_cast<const char* const*>(audio)));
}

PN_EXPORT void pn_standalone_set_display(std::int32_t width, std::int32_t height, std::int32_t picture_width,
                                         std::int32_t stretch) {
  // Four numbers of at most 11 characters and 37 of fixed text make 81, which fits with the
  // terminator.
  char line[96];
  std::snprintf(line, sizeof line, "fake: display %d x %d, picture %d, stretch %d", width, height, picture_width,
                stretch);
  fake_log(line);
}

PN_EXPORT std::int32_t pn_standalone_take_screenshot_hotkey() { return 0; }
PN_EXPORT std::uint64_t pn_standalone_limiter_wait_us() { return 0; }

// The atmosphere sinks: each frame hands a neutral record of level 1 (camera
// at the origin, focal length 100), the first frame also a 2 x 2 cover map,
// and the frame's texture, uploaded white, is drawn as a lamp quad.
namespace {
PnHalAtmosphereSink g_atmosphere = nullptr;
PnHalCoverSink g_cover = nullptr;
// Nothing sets this back to false, so a cover sink installed after the first map went out receives
// none.
bool g_cover_sent = false;
}  // namespace

PN_EXPORT void pn_standalone_set_atmosphere_sink(PnHalAtmosphereSink sink) {
  g_atmosphere = sink;
  fake_log(sink != nullptr ? "fake: atmosphere sink set" : "fake: atmosphere sink cleared");
}

PN_EXPORT void pn_standalone_set_cover_sink(PnHalCoverSink sink) {
  g_cover = sink;
  fake_log(sink != nullptr ? "fake: cover sink set" : "fake: cover sink cleared");
}

// Uses g_video without a check, relying on fake_video_frames having returned early when there is
// no table.
void fake_atmosphere_frame(std::uint32_t texture) {
  if (g_atmosphere == nullptr) return;
  if (g_cover != nullptr && !g_cover_sent) {
    const std::int16_t heights[4] = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
    // The map points at the local heights array, so a sink that needs them after the call must
    // copy them.
    const PnHalCoverMap cover{1, 2, 2, 0.0f, 0.0f, 50.0f, heights};
    g_cover(&cover);
    g_cover_sent = true;
  }
  PnHalAtmosphere a{};
  for (int layer = 0; layer < 3; ++layer) {
    for (int i = 0; i < 4; ++i) a.grade[layer][i] = 1.0f;
    a.tone[layer][0] = 1.0f;
  }
  a.lit[3] = 1.0f;
  a.view_inv[0][0] = a.view_inv[1][1] = a.view_inv[2][2] = 1.0f;
  a.proj[0] = 100.0f;
  a.proj[1] = 320.0f;
  a.proj[2] = 240.0f;
  a.level = 1;
  g_atmosphere(&a);
  const std::uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  const PnHalRect whole{0, 0, 2, 2};
  // The last argument is the bytes per row: 2 pixels of 4 bytes.
  g_video->texture_update(texture, &whole, white, 8);
  PnHalDrawState state{};
  state.texture = texture;
  state.flags = PN_DRAW_ATMOSPHERE | PN_DRAW_PERSPECTIVE;
  // The corners run round a 20 x 20 square, so the fan splits into triangles 0-1-2 and 0-2-3.
  const PnHalVertex fan[4] = {{100, 100, 0.5f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 0},
                              {120, 100, 0.5f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 1, 0},
                              {120, 120, 0.5f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 1, 1},
                              {100, 120, 0.5f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 1}};
  g_video->draw(&state, PN_PRIM_FAN, fan, 4);
}
