/*
 * Implements the video function table with functions that append a VideoCall to one global log and
 * then fill in the details of that entry. Data behind pointers is copied during the call, so a
 * test can inspect it after the caller's buffers are gone. The texture and palette counters are
 * global as well, and reset() puts them back together with the log. Tests hand table() to the code
 * under test, then read the result through calls(), of() or ops().
 */
#include "tests/support/recording_video.h"

#include <cstring>

namespace plankrun::testing {

namespace {

std::vector<VideoCall> g_calls;
std::uint32_t g_next_texture = 1;
std::uint32_t g_next_palette = 1;

// The returned reference points into the log's vector and may dangle after the next log() call, so
// callers finish their entry first.
VideoCall& log(const char* op, std::vector<std::uint32_t> words = {}) {
  g_calls.push_back({});
  g_calls.back().op = op;
  g_calls.back().words = std::move(words);
  return g_calls.back();
}

// Keeps a null rectangle distinct from one whose fields are all zero.
std::optional<PnHalRect> copy(const PnHalRect* rect) {
  return rect != nullptr ? std::optional<PnHalRect>(*rect) : std::nullopt;
}

int init(const PnHalVideoMode* mode) {
  log("init").mode = mode != nullptr ? std::optional<PnHalVideoMode>(*mode) : std::nullopt;
  return 1;
}
void shutdown() { log("shutdown"); }
int set_mode(const PnHalVideoMode* mode) {
  log("set_mode").mode = mode != nullptr ? std::optional<PnHalVideoMode>(*mode) : std::nullopt;
  return 1;
}
// Answers 1 even when there is no room to write the mode, so a caller may ask for the count first
// with a null array.
std::uint32_t enumerate_modes(PnHalVideoMode* modes, std::uint32_t capacity) {
  log("enumerate_modes", {capacity});
  if (modes != nullptr && capacity > 0) modes[0] = {640, 480, 32, 0, 1};
  return 1;
}
std::uint32_t texture_create(const PnHalTextureDesc* desc) {
  // The id is logged before the increment in the return, so the entry and the caller see the same
  // number.
  VideoCall& call = log("texture_create", {g_next_texture});
  if (desc != nullptr) call.texture = *desc;
  return g_next_texture++;
}
void texture_update(std::uint32_t id, const PnHalRect* rect, const void* pixels, std::int32_t pitch) {
  VideoCall& call = log("texture_update", {id, static_cast<std::uint32_t>(pitch)});
  call.rect = copy(rect);
  // Without a rectangle the number of rows is unknown, so no pixels are copied. Otherwise whole
  // rows are taken: pitch 64 and height 4 copy 256 bytes, and the source must be readable up to
  // the end of the last full row.
  if (rect != nullptr && pixels != nullptr && pitch > 0 && rect->height > 0) {
    const auto* first = static_cast<const std::uint8_t*>(pixels);
    call.bytes.assign(first, first + std::size_t(pitch) * std::size_t(rect->height));
  }
}
void texture_destroy(std::uint32_t id) { log("texture_destroy", {id}); }
std::uint32_t palette_create(std::uint32_t entries) {
  log("palette_create", {entries, g_next_palette});
  return g_next_palette++;
}
void palette_update(std::uint32_t id, std::uint32_t first, std::uint32_t count, const std::uint32_t* colours) {
  VideoCall& call = log("palette_update", {id, first, count});
  // The bytes keep the memory order of the 32-bit colours, four for each entry.
  if (colours != nullptr) {
    call.bytes.resize(std::size_t(count) * 4);
    std::memcpy(call.bytes.data(), colours, call.bytes.size());
  }
}
void palette_destroy(std::uint32_t id) { log("palette_destroy", {id}); }
void begin_frame() { log("begin_frame"); }
void clear(std::uint32_t flags, std::uint32_t colour, float depth, const PnHalRect* rect) {
  VideoCall& call = log("clear", {flags, colour});
  call.depth = depth;
  call.rect = copy(rect);
}
void set_viewport(const PnHalRect* rect) { log("set_viewport").rect = copy(rect); }
void set_scissor(const PnHalRect* rect) { log("set_scissor").rect = copy(rect); }
// The count is logged even when the vertices are null, so it can differ from the size of the
// copied array.
void draw(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* vertices, std::uint32_t count) {
  VideoCall& call = log("draw", {primitive, count});
  if (state != nullptr) call.state = *state;
  if (vertices != nullptr) call.vertices.assign(vertices, vertices + count);
}
void draw_sprite(const PnHalDrawState* state, const PnHalRect* source, const PnHalRect* destination,
                 std::uint32_t colour) {
  VideoCall& call = log("draw_sprite", {colour});
  if (state != nullptr) call.state = *state;
  call.rect = copy(source);
  call.second = copy(destination);
}
void present() { log("present"); }
// Leaves the image untouched and answers 0.
int read_back(PnHalImage* /*image*/) {
  log("read_back");
  return 0;
}

// The entries are matched to the struct's fields by position. Several share a signature, such as
// set_viewport and set_scissor, so swapping them would still compile and log the wrong names.
const PnHalVideo kTable = {"recording test double", &init, &shutdown, &set_mode, &enumerate_modes,
                           &texture_create, &texture_update, &texture_destroy, &palette_create,
                           &palette_update, &palette_destroy, &begin_frame, &clear, &set_viewport,
                           &set_scissor, &draw, &draw_sprite, &present, &read_back};

}  // namespace

const PnHalVideo* RecordingVideo::table() { return &kTable; }
// This is the live log, not a copy: further calls grow it, and reset() empties it.
std::vector<VideoCall>& RecordingVideo::calls() { return g_calls; }

void RecordingVideo::reset() {
  g_calls.clear();
  g_next_texture = 1;
  g_next_palette = 1;
}

// Returns copies, which stay valid after reset(); an operation that was not called gives an empty
// list.
std::vector<VideoCall> RecordingVideo::of(const std::string& op) {
  std::vector<VideoCall> found;
  for (const VideoCall& call : g_calls) {
    if (call.op == op) found.push_back(call);
  }
  return found;
}

std::vector<std::string> RecordingVideo::ops() {
  std::vector<std::string> names;
  for (const VideoCall& call : g_calls) names.push_back(call.op);
  return names;
}

}  // namespace plankrun::testing
