/*
 * Forwards the game's video calls to the inner table in g_settings, counts what a frame does in
 * g_frame and, with split timing on, adds up durations in g_split and g_window. g_split follows
 * the running frame and is closed at the end of each present, while g_window and g_rate gather
 * frames until a report window closes. rec_present ties these together: it splits the elapsed
 * time, reports, shoots, measures, draws the overlay, forwards the present and then closes the
 * frame. The state is plain globals without a lock, so calls must come from one thread at a time.
 */
#include "video/recording.h"

#include <cstdio>

#include "platform/clock.h"
#include "video/frame_rate_overlay.h"
#include "video/gl_video.h"
#include "video/recording_reports.h"
#include "video/screenshot.h"
#include "video/sdl_api.h"
#include "video/diag_profiler.h"
#include "video/standalone_diag.h"
#include "video/standalone_texture_dump.h"

namespace plankrun::video {

namespace {

// The values index SplitWindow::categories, whose four slots print_frame_reports reads by number
// as draws, clears, textures and other. Reordering them here would put times under the wrong
// heading.
enum Category { kDraws, kClears, kTextures, kOther, kCategories };

// Split timing: times in counter ticks.
struct Split {
  // Keeps growing until recording_configure; a frame's share is found by subtracting the copies
  // taken at the last present's end and at the first draw.
  std::int64_t calls_total = 0;
  std::int64_t last_present_end = 0;
  std::int64_t calls_at_present_end = 0;
  bool present_ended = false;
  std::int64_t first_draw = 0;
  std::int64_t calls_at_first_draw = 0;
  std::int64_t present_start = 0;
  std::int64_t frame_texture_time = 0;
  std::int64_t longest_call = 0;
  std::uint32_t longest_code = 0;
  std::int64_t frame_update = 0;   // this frame's game update
  std::int64_t frame_drawing = 0;  // this frame's game drawing
  std::uint64_t wait_at_record = 0;  // the limiter's total wait at the last timing record (us)
};

struct FrameRate {
  std::uint32_t frames = 0;
  std::int64_t window_start = 0;
  std::int64_t last_present = 0;
  bool presented = false;
  double shortest = 0.0;
  double longest = 0.0;
  std::uint32_t rate = 0;
};

struct PackReport {
  std::uint32_t presents = 0;
  std::uint32_t keyed = 0, shown = 0, refused = 0;
  std::uint32_t changed_at = 0;
  bool pending = false;
  std::uint32_t reported_at = 0;
};

RecordingSettings g_settings;
RecordingClock g_clock;
FrameCounters g_frame{};
// Starts at 1 because texture id 0 counts as a failed creation. Textures and palettes draw on the
// same sequence when there is no inner table.
std::uint32_t g_next_id = 1;
Split g_split;
SplitWindow g_window;
FrameRate g_rate;
PackReport g_pack;
std::uint32_t g_shot_presents = 0;
bool g_f8_was_down = false;

// Ticks of the set clock, or nanoseconds, which fit the default frequency of 1000000000. A clock
// with its own function must bring its own frequency.
std::int64_t now() {
  return g_clock.now != nullptr ? g_clock.now() : static_cast<std::int64_t>(platform::monotonic_ns());
}

// Runs one forwarded call, timed when split timing is on.
template <typename Call>
auto timed(std::uint32_t code, Category category, Call&& call) {
  if (!g_settings.split) return call();
  const std::int64_t before = now();
  struct Finish {
    std::int64_t before;
    std::uint32_t code;
    Category category;
    // The destructor runs after the call has produced its result, so one path times both calls
    // that return a value and those that return nothing.
    ~Finish() {
      const std::int64_t elapsed = now() - before;
      g_split.calls_total += elapsed;
      g_window.categories[category] += elapsed;
      if (category == kTextures) g_split.frame_texture_time += elapsed;
      if (elapsed > g_split.longest_call) g_split.longest_call = elapsed, g_split.longest_code = code;
    }
  } finish{before, code, category};
  return call();
}

// Marks where updating turns into drawing. It runs before the draw is timed, so the draw's own
// duration lies after the mark and is taken off the drawing side. Until a first present has ended
// there is no start to measure from, and nothing is marked.
void note_first_draw() {
  if (g_settings.split && g_split.first_draw == 0 && g_split.present_ended) {
    g_split.first_draw = now();
    g_split.calls_at_first_draw = g_split.calls_total;
  }
}

const PnHalVideo* inner() { return g_settings.inner; }

int rec_init(const PnHalVideoMode* mode) { return inner() != nullptr ? inner()->init(mode) : 1; }
void rec_shutdown() {
  if (inner() != nullptr) inner()->shutdown();
}
int rec_set_mode(const PnHalVideoMode* mode) { return inner() != nullptr ? inner()->set_mode(mode) : 1; }
std::uint32_t rec_enumerate_modes(PnHalVideoMode* modes, std::uint32_t capacity) {
  return inner() != nullptr ? inner()->enumerate_modes(modes, capacity) : 0;
}

std::uint32_t rec_texture_create(const PnHalTextureDesc* desc) {
  ++g_frame.textures_created;
  const std::uint32_t id =
      timed(7, kTextures, [&] { return inner() != nullptr ? inner()->texture_create(desc) : g_next_id++; });
  // The dump is told only now because the id exists only after creation; id 0 names no texture and
  // is left out.
  if (id != 0) texdump::on_texture_create(id, desc);
  return id;
}

void rec_texture_update(std::uint32_t id, const PnHalRect* rect, const void* pixels, std::int32_t pitch) {
  ++g_frame.texture_updates;
  // Runs outside timed(), so the dump's time counts as the game's own and not as a video call.
  texdump::on_texture_update(id, rect, pixels, pitch);
  if (inner() != nullptr) timed(8, kTextures, [&] { inner()->texture_update(id, rect, pixels, pitch); });
}

void rec_texture_destroy(std::uint32_t id) {
  texdump::on_texture_destroy(id);
  if (inner() != nullptr) timed(9, kTextures, [&] { inner()->texture_destroy(id); });
}

std::uint32_t rec_palette_create(std::uint32_t entries) {
  return inner() != nullptr ? inner()->palette_create(entries) : g_next_id++;
}

void rec_palette_update(std::uint32_t id, std::uint32_t first, std::uint32_t count, const std::uint32_t* colours) {
  if (inner() != nullptr) timed(10, kTextures, [&] { inner()->palette_update(id, first, count, colours); });
}

void rec_palette_destroy(std::uint32_t id) {
  if (inner() != nullptr) inner()->palette_destroy(id);
}

void rec_begin_frame() {
  // Clearing here and not at the present keeps the counts readable through the present, where
  // diag_record takes them.
  g_frame = FrameCounters{};
  if (inner() != nullptr) timed(1, kOther, [&] { inner()->begin_frame(); });
}

void rec_clear(std::uint32_t flags, std::uint32_t colour, float depth, const PnHalRect* rect) {
  ++g_frame.clears;
  if (inner() != nullptr) timed(2, kClears, [&] { inner()->clear(flags, colour, depth, rect); });
}

void rec_set_viewport(const PnHalRect* rect) {
  ++g_frame.viewports;
  if (inner() != nullptr) timed(3, kOther, [&] { inner()->set_viewport(rect); });
}

void rec_set_scissor(const PnHalRect* rect) {
  if (inner() != nullptr) timed(4, kOther, [&] { inner()->set_scissor(rect); });
}

void rec_draw(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* vertices, std::uint32_t count) {
  note_first_draw();
  ++g_frame.draws;
  g_frame.vertices += count;
  if (state != nullptr && state->texture != 0) ++g_frame.textured_draws;
  texdump::on_draw(state, vertices, count);
  if (inner() != nullptr) timed(5, kDraws, [&] { inner()->draw(state, primitive, vertices, count); });
}

void rec_draw_sprite(const PnHalDrawState* state, const PnHalRect* source, const PnHalRect* destination,
                     std::uint32_t colour) {
  note_first_draw();
  ++g_frame.sprites;
  texdump::on_sprite(state);
  if (inner() != nullptr) timed(6, kDraws, [&] { inner()->draw_sprite(state, source, destination, colour); });
}

int rec_read_back(PnHalImage* image) { return inner() != nullptr ? inner()->read_back(image) : 0; }

// Step 1 of a present: the game's own time since the last present, split at
// the first draw into updating and drawing, without the time of video calls.
void split_start(std::int64_t at) {
  // With the last present's end at 100, the first draw at 400 and this present at 1000, and video
  // calls taking 50 before the first draw and 200 from it on, update is 300 - 50 = 250 and drawing
  // is 600 - 200 = 400. Before a first present has ended there is no starting point, so nothing is
  // added.
  if (g_split.present_ended) {
    const std::int64_t calls_since_end = g_split.calls_total - g_split.calls_at_present_end;
    std::int64_t update, drawing = 0;
    if (g_split.first_draw != 0) {
      update = (g_split.first_draw - g_split.last_present_end) -
               (g_split.calls_at_first_draw - g_split.calls_at_present_end);
      drawing = (at - g_split.first_draw) - (g_split.calls_total - g_split.calls_at_first_draw);
    } else {
      update = (at - g_split.last_present_end) - calls_since_end;
    }
    g_window.update += update;
    g_window.drawing += drawing;
    g_split.frame_update = update;
    g_split.frame_drawing = drawing;
  }
  g_split.present_start = at;
}

void pack_report() {
  const PnHalVideoStats& s = *pn_hal_sdl_video_stats();
  // Any change restarts the wait, so a burst of loading gives one line once it has been quiet for
  // 20 presents: changes at presents 100 and 110 print at 130. With the counters still unchanged,
  // the next line comes 300 presents later, at 430, if pack_2d_draws is not zero.
  if (s.pack_textures_keyed != g_pack.keyed || s.pack_textures_shown != g_pack.shown ||
      s.pack_refused != g_pack.refused) {
    g_pack.keyed = s.pack_textures_keyed, g_pack.shown = s.pack_textures_shown, g_pack.refused = s.pack_refused;
    g_pack.changed_at = g_pack.presents;
    g_pack.pending = true;
    return;
  }
  const bool settled = g_pack.pending && g_pack.presents - g_pack.changed_at >= 20;
  const bool drawing = s.pack_2d_draws != 0 && g_pack.presents - g_pack.reported_at >= 300;
  if (!settled && !drawing) return;
  g_pack.pending = false;
  g_pack.reported_at = g_pack.presents;
  std::printf(
      "video: texture pack: present %u, %u files, %u textures hashed, %u replaced in all (%u drawn from the pack "
      "now, %.1f MB on the GPU), %u files not used, %.0f ms hashing and decoding in all, %u 2D draws of a replaced "
      "texture so far\n",
      g_pack.presents, s.pack_files_listed, s.pack_textures_keyed, s.pack_applied, s.pack_textures_shown,
      static_cast<double>(s.pack_bytes) / 1048576.0, s.pack_refused, static_cast<double>(s.pack_time_us) / 1000.0,
      s.pack_2d_draws);
  std::fflush(stdout);
}

bool f8_down() {
  if (pn_sdl_api.loaded == 0) return false;
  int entries = 0;
  const bool* keys = pn_sdl_api.SDL_GetKeyboardState(&entries);
  // SDL indexes this array by scancode and F8 is 65, so at least 66 entries are needed. The array
  // belongs to SDL and is not freed here.
  return keys != nullptr && entries >= 66 && keys[65];
}

void screenshot_check() {
  if (g_settings.screenshot_folder.empty()) return;
  ++g_shot_presents;
  const bool down = f8_down();
  bool shoot;
  // The callback, when set, replaces the F8 test, and a nonzero answer shoots on each present that
  // gets one. Without it F8 shoots on the present where it is first seen down, and holding it
  // takes no more.
  if (g_settings.screenshot_hotkey != nullptr) {
    shoot = g_settings.screenshot_hotkey() != 0;
  } else {
    shoot = down && !g_f8_was_down;
  }
  g_f8_was_down = down;
  if (!shoot) shoot = g_settings.screenshot_at != 0 && g_settings.screenshot_at == g_shot_presents;
  if (shoot) take_screenshot(inner(), g_settings.screenshot_folder, g_settings.picture_width, g_settings.stretch);
}

void frame_rate(std::int64_t at) {
  if (!g_settings.show_fps && !g_settings.log_fps) return;
  ++g_rate.frames;
  if (g_rate.frames == 1) g_rate.window_start = at;
  if (g_rate.presented) {
    const double interval = static_cast<double>(at - g_rate.last_present) / static_cast<double>(g_clock.frequency);
    if (g_rate.shortest == 0.0 || g_rate.shortest > interval) g_rate.shortest = interval;
    if (interval > g_rate.longest) g_rate.longest = interval;
  }
  g_rate.last_present = at;
  g_rate.presented = true;
  const double elapsed = static_cast<double>(at - g_rate.window_start) / static_cast<double>(g_clock.frequency);
  // A window's first present has an elapsed time of 0 and leaves here, so the division below never
  // meets a zero length.
  if (elapsed < 0.5) return;
  g_rate.rate = static_cast<std::uint32_t>(static_cast<double>(g_rate.frames) / elapsed + 0.5);
  if (g_settings.log_fps) {
    const std::uint64_t wait = g_settings.limiter_wait_us != nullptr ? g_settings.limiter_wait_us() : 0;
    print_frame_reports(FrameWindow{g_rate.frames, elapsed, g_rate.shortest, g_rate.longest, g_rate.rate,
                                    g_clock.frequency, wait},
                        g_window);
    g_window = SplitWindow{};
  }
  g_rate.frames = 0;
  g_rate.window_start = 0;
  g_rate.shortest = g_rate.longest = 0.0;
}

// Draws straight through the inner table, so the overlay is in neither the frame's counts nor the
// draw times; its cost lies within the present.
void overlay() {
  if (!g_settings.show_fps || inner() == nullptr) return;
  const std::vector<PnHalVertex> vertices = frame_rate_overlay(g_rate.rate, g_settings.picture_width);
  const PnHalDrawState state{};
  inner()->set_scissor(nullptr);
  inner()->draw(&state, PN_PRIM_TRIANGLES, vertices.data(), static_cast<std::uint32_t>(vertices.size()));
}

double ticks_ms(std::int64_t ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(g_clock.frequency);
}

// The timing record of the frame that this present ends, for the timing
// diagnostic.
void diag_record(std::int64_t at, std::int64_t present) {
  const std::uint64_t wait = g_settings.limiter_wait_us != nullptr ? g_settings.limiter_wait_us() : 0;
  if (g_split.present_ended) {
    kitdll::diag::Frame f;
    f.frame_ms = ticks_ms(at - g_split.last_present_end);
    f.game_update_ms = ticks_ms(g_split.frame_update);
    f.game_drawing_ms = ticks_ms(g_split.frame_drawing);
    f.limiter_wait_ms = static_cast<double>(wait - g_split.wait_at_record) / 1000.0;
    f.video_calls_ms = ticks_ms(g_split.calls_total - g_split.calls_at_present_end);
    f.texture_calls_ms = ticks_ms(g_split.frame_texture_time);
    f.present_ms = ticks_ms(present);
    f.longest_call_ms = ticks_ms(g_split.longest_call);
    f.longest_call = static_cast<std::uint8_t>(g_split.longest_code);
    f.draws = g_frame.draws + g_frame.sprites;
    f.textures_made = g_frame.textures_created;
    f.textures_updated = g_frame.texture_updates;
    kitdll::diag::frame(f);
  }
  // Kept even when no record was made, so the first record does not take in all the waiting before
  // it.
  g_split.wait_at_record = wait;
}

void split_end() {
  if (!g_settings.split) return;
  const std::int64_t at = now();
  const std::int64_t present = g_split.present_start != 0 ? at - g_split.present_start : 0;
  g_window.present += present;
  // Must come before the resets below, which clear the frame values it reads.
  if (kitdll::diag::on()) diag_record(at, present);
  g_split.frame_texture_time = 0;
  g_split.longest_call = 0;
  g_split.longest_code = 0;
  g_split.last_present_end = at;
  g_split.calls_at_present_end = g_split.calls_total;
  g_split.present_ended = true;
  g_split.first_draw = 0;
  g_split.frame_update = g_split.frame_drawing = 0;
}

void rec_present() {
  const bool clocked = g_settings.split || g_settings.show_fps || g_settings.log_fps;
  // One reading serves both the split and the frame rate. The dump, the reports and the screenshot
  // come after it, so their time is part of the present and not of the game's own.
  const std::int64_t at = clocked ? now() : 0;
  if (g_settings.split) split_start(at);
  texdump::on_present();
  ++g_pack.presents;
  if (inner() != nullptr) {
    pack_report();
    screenshot_check();
    frame_rate(at);
    overlay();
    inner()->present();
  }
  split_end();
  kitdll::diag::profile_present();
}

}  // namespace

const PnHalVideo kRecording = {
    "recording",       rec_init,           rec_shutdown,        rec_set_mode,       rec_enumerate_modes,
    rec_texture_create, rec_texture_update, rec_texture_destroy, rec_palette_create, rec_palette_update,
    rec_palette_destroy, rec_begin_frame,   rec_clear,           rec_set_viewport,   rec_set_scissor,
    rec_draw,          rec_draw_sprite,    rec_present,         rec_read_back,
};

void recording_configure(const RecordingSettings& settings) {
  // The frame counters, the id sequence and the clock stay as they were. The settings are copied,
  // but the inner table and the functions they point to must stay valid while this table is in
  // use.
  g_settings = settings;
  g_split = Split{};
  g_window = SplitWindow{};
  g_rate = FrameRate{};
  g_shot_presents = 0;
  g_f8_was_down = false;
}
const RecordingSettings& recording_settings() { return g_settings; }
// Ticks of two clocks cannot be compared, so a change of clock during measurement needs a
// recording_configure after it.
void recording_set_clock(const RecordingClock& clock) { g_clock = clock; }
const FrameCounters& recording_frame_counters() { return g_frame; }

}  // namespace plankrun::video
