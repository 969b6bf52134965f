/*
 * Prints a running diagnosis of a game session to standard output: scene changes, slow frames, a
 * summary a scene and the video driver's messages. start switches it on when PN_DIAG asks for it,
 * and frame then takes the timings of each finished frame. A change of scene closes the old
 * summary and opens a new one; at_exit closes the last. Everything lives in one global record
 * without a lock. Totals come from differences between counter readings: against the scene's start
 * for summaries, against the previous frame for slow frames.
 */
#include "video/standalone_diag.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/library.h"
#include "platform/process_memory.h"
#include "video/diag_profiler.h"
#include "video/diag_scenes.h"
#include "video/gl_video.h"

namespace plankrun::kitdll::diag {

namespace {

// Indexed by the call number of a frame's longest call, so the order matters; call_name checks the
// upper bound of 10.
constexpr const char* kNames[] = {"none",         "begin_frame",    "clear",          "set_viewport",
                                  "set_scissor",  "draw",           "draw_sprite",    "texture_create",
                                  "texture_update", "texture_destroy", "palette_update"};

// One frame at 60 Hz, about 16.67 ms.
constexpr double kSlowMs = 1000.0 / 60.0;
constexpr std::size_t kRing = 64;
// Limits the slow-frame lines of one scene; slow frames beyond it are still counted.
constexpr int kShownSlowFrames = 60;
constexpr int kDriverMessagesAFrame = 8;

// The OpenGL video's counters the scene lines report; times in microseconds.
struct Counters {
  std::uint32_t mips = 0;
  std::uint64_t mip_us = 0;
  std::uint32_t pack = 0;
  std::uint64_t pack_us = 0;
  std::uint32_t shaders = 0;
  std::uint64_t shader_us = 0;
  std::uint64_t swap_us = 0;
  std::uint32_t messages = 0, errors = 0, performance = 0;
  std::uint32_t gpu_frames = 0;
  std::uint64_t gpu_us = 0;
};

Counters read_counters() {
  const video::PnHalVideoStats& s = *video::pn_hal_sdl_video_stats();
  // Filled by position, so this list must keep the order of the fields of Counters.
  return Counters{s.mip_chains,    s.mip_time_us,     s.pack_applied,       s.pack_time_us, s.shaders_compiled,
                  s.shader_time_us, s.swap_time_us,   s.driver_messages,    s.driver_errors,
                  s.driver_performance, s.gpu_frames, s.gpu_frame_us};
}

// A counter that went back (the renderer started again) is taken whole.
template <typename T>
T grown(T now, T base) {
  // From base 100 a reading of 130 gives 30, while a reading of 20 gives 20. Plain unsigned
  // subtraction would wrap to a huge number there.
  return now < base ? now : now - base;
}

double us_ms(std::uint64_t us) { return static_cast<double>(us) / 1000.0; }

// -1 stands for a value that has not been read. The process figures are fresh in each reading,
// while the video part may be older, which `age` tells.
struct Memory {
  int kind = 0;  // 0 process only, 1 with total, free and evictions, 2 with free only
  int total = -1, free = -1, evictions = -1, evicted = -1;
  double private_mb = 0.0, peak_mb = 0.0;
  double age = 0.0;  // of the video-memory reading, in seconds
};

// The time sums and the ring take played frames other than the scene's first. `slow` can include
// the first, and `made` and `updated` count every frame of the scene, played or not.
struct SceneState {
  int kind = 0;
  std::string name;
  int number = 0;
  std::uint64_t first_frame = 0;
  double first_ms = 0.0;
  double start = 0.0;  // seconds since start
  SceneFrames frames;
  double ring[kRing] = {};
  std::size_t ring_count = 0, ring_next = 0;
  int slow = 0, shown = 0;
  double update = 0, wait = 0, drawing = 0, calls = 0, textures = 0, present = 0;
  std::uint64_t made = 0, updated = 0;
  Counters at_start;
  Memory memory_at_start;
};

struct State {
  bool on = false;
  PnSceneWordsFn words = nullptr;
  std::uint64_t frames = 0;
  std::uint64_t start_ns = 0;
  Memory video;  // the last video-memory reading
  bool video_read = false;
  double video_read_at = 0.0;
  // Lets print_slow show what the counters gained during one frame.
  Counters previous;  // at the end of the previous frame
  bool has_scene = false;
  SceneState scene;
};

State g;
// Kept outside State because start resets that record, while a registration with atexit lasts for
// the rest of the process.
bool g_exit_registered = false;

double seconds_now() { return static_cast<double>(platform::monotonic_ns() - g.start_ns) / 1e9; }

void read_video_memory() {
  g.video.kind = video::pn_hal_sdl_video_gl_memory(&g.video.total, &g.video.free, &g.video.evictions,
                                                  &g.video.evicted);
  g.video_read = true;
  g.video_read_at = seconds_now();
}

Memory memory_now(bool with_video) {
  Memory m;
  // Uses the stored reading instead of asking the driver again. Without one, `kind` stays 0 and
  // memory_text prints the process figures alone.
  if (with_video && g.video_read) {
    m = g.video;
    m.age = seconds_now() - g.video_read_at;
  }
  const platform::ProcessMemory process = platform::process_memory();
  m.private_mb = process.private_mb;
  m.peak_mb = process.peak_mb;
  return m;
}

std::string memory_text(const Memory& m) {
  char text[256];
  if (m.kind == 1) {
    std::snprintf(text, sizeof text,
                  "video memory %d MB free of %d (evictions %d, %d MB evicted; read %.1f s before), process %.0f MB "
                  "private (peak working set %.0f MB)",
                  m.free, m.total, m.evictions, m.evicted, m.age, m.private_mb, m.peak_mb);
  } else if (m.kind == 2) {
    std::snprintf(text, sizeof text,
                  "video memory %d MB free (read %.1f s before), process %.0f MB private (peak working set %.0f MB)",
                  m.free, m.age, m.private_mb, m.peak_mb);
  } else {
    std::snprintf(text, sizeof text, "process %.0f MB private (peak working set %.0f MB)", m.private_mb, m.peak_mb);
  }
  return text;
}

double ring_median() {
  const SceneState& s = g.scene;
  if (s.ring_count == 0) return 0.0;
  double values[kRing];
  // Works on a copy, since nth_element reorders its input and recent_text needs the ring in time
  // order. Until the ring is full its values lie at the front, so the first ring_count are the
  // valid ones.
  std::copy(s.ring, s.ring + s.ring_count, values);
  std::nth_element(values, values + s.ring_count / 2, values + s.ring_count);
  // With an even count this is the upper of the two middle values: 10, 12, 14 and 20 give 14.
  return values[s.ring_count / 2];
}

// The up to 12 most recent ring values, oldest first.
std::string recent_text() {
  const SceneState& s = g.scene;
  if (s.ring_count == 0) return " -";
  const std::size_t shown = std::min<std::size_t>(12, s.ring_count);
  std::string text;
  char item[32];
  for (std::size_t i = 0; i < shown; ++i) {
    const std::size_t back = shown - i;  // 12 .. 1 places before the next write
    // Adding kRing keeps the index from going below zero: with ring_next 3, the value 12 places
    // back is at (3 + 64 - 12) % 64 = 55.
    std::snprintf(item, sizeof item, " %.1f", s.ring[(s.ring_next + kRing - back) % kRing]);
    text += item;
  }
  return text;
}

void ring_add(double ms) {
  SceneState& s = g.scene;
  s.ring[s.ring_next] = ms;
  s.ring_next = (s.ring_next + 1) % kRing;
  if (s.ring_count < kRing) ++s.ring_count;
}

// Prints the summary but leaves the scene in place, because begin_scene replaces it afterwards. At
// exit the video-memory part is left out.
void end_scene(bool at_exit) {
  if (!g.has_scene) return;
  const SceneState& s = g.scene;
  const Counters now = read_counters();
  const Memory memory = memory_now(!at_exit);
  std::printf("diag: scene %d end: %s | %s\n", s.number, s.name.c_str(), frames_text(s.frames).c_str());
  const std::uint32_t messages = grown(now.messages, s.at_start.messages);
  // A scene of fewer than 30 counted frames, without slow frames or driver messages, gets just the
  // line above.
  if (s.slow > 0 || messages > 0 || s.frames.frames >= 30) {
    // The means divide by the played frames, so a scene without them skips the line.
    if (s.frames.played > 0) {
      const double played = static_cast<double>(s.frames.played);
      const std::uint32_t gpu_frames = grown(now.gpu_frames, s.at_start.gpu_frames);
      // GPU times have a frame count of their own, so their mean divides by that and not by the
      // played frames.
      const double gpu = gpu_frames != 0 ? us_ms(grown(now.gpu_us, s.at_start.gpu_us)) / gpu_frames : 0.0;
      std::printf("diag:   mean of the played frames: game update %.2f (frame limiter wait %.2f), game drawing %.2f, "
                  "video calls %.2f (textures %.2f), present %.2f (swap %.2f) | GPU %.2f a frame (%u frames timed)\n",
                  (s.update - s.wait) / played, s.wait / played, s.drawing / played, s.calls / played,
                  s.textures / played, s.present / played, us_ms(grown(now.swap_us, s.at_start.swap_us)) / played,
                  gpu, gpu_frames);
    }
    std::printf("diag:   in the scene: first frame %.2f ms, %d slow frames (%d shown); textures %llu made, %llu "
                "updated; mip chains %u (%.0f ms); pack pictures %u (%.0f ms); shaders %u (%.0f ms); driver messages "
                "%u (errors %u, performance %u)\n",
                s.first_ms, s.slow, s.shown, static_cast<unsigned long long>(s.made),
                static_cast<unsigned long long>(s.updated), grown(now.mips, s.at_start.mips),
                us_ms(grown(now.mip_us, s.at_start.mip_us)), grown(now.pack, s.at_start.pack),
                us_ms(grown(now.pack_us, s.at_start.pack_us)), grown(now.shaders, s.at_start.shaders),
                us_ms(grown(now.shader_us, s.at_start.shader_us)), messages, grown(now.errors, s.at_start.errors),
                grown(now.performance, s.at_start.performance));
    std::printf("diag:   memory: at the start %s; now %s\n", memory_text(s.memory_at_start).c_str(),
                memory_text(memory).c_str());
  }
  std::fflush(stdout);
  char label[160];
  std::snprintf(label, sizeof label, "%d %s", s.number, s.name.c_str());
  // Passes on the finished scene's label and length together with the number the next scene will
  // have.
  sampler_scene_end(label, s.number + 1, at_exit, seconds_now() - s.start);
}

void begin_scene(const Scene& scene, const Frame& f) {
  // Taken before the reset below wipes the old number; the first scene is 1.
  const int number = g.has_scene ? g.scene.number + 1 : 1;
  // Must run before the reset, since the summary reads the old scene's sums and starting counters.
  if (g.has_scene) end_scene(false);
  g.scene = SceneState{};
  g.has_scene = true;
  SceneState& s = g.scene;
  s.kind = scene.kind;
  s.name = scene.name;
  s.number = number;
  s.first_frame = g.frames;
  s.first_ms = f.frame_ms;
  s.start = seconds_now();
  // The first frame is already over, so what it added to the counters is part of this starting
  // point and not of the scene's growth. Its time is kept apart in first_ms.
  s.at_start = read_counters();
  s.memory_at_start = memory_now(true);
  std::printf("diag: scene %d: %s | frame %llu, %.1f s since the start | first frame %.2f ms | %s\n", s.number,
              s.name.c_str(), static_cast<unsigned long long>(g.frames), s.start, f.frame_ms,
              memory_text(s.memory_at_start).c_str());
  std::fflush(stdout);
}

void print_slow(const Frame& f, bool first, double median) {
  const SceneState& s = g.scene;
  const Counters now = read_counters();
  // Still the reading from the end of the previous frame, because frame renews it after this call;
  // the differences are therefore this frame's own.
  const Counters& base = g.previous;
  std::printf("diag: slow frame %llu (%.1f s into scene %d, %s)%s: %.2f ms (median %.2f) | game update %.2f (frame "
              "limiter wait %.2f), game drawing %.2f | video calls %.2f (textures %.2f: %u made, %u updated; %u "
              "draws), present %.2f (swap %.2f) | longest call %s %.2f ms | mip chains %u (%.1f ms), pack pictures "
              "%u (%.1f ms), shaders %u (%.1f ms), driver messages %u | before:%s\n",
              static_cast<unsigned long long>(g.frames), seconds_now() - s.start, s.number, s.name.c_str(),
              first ? " (the scene's first)" : "", f.frame_ms, median, f.game_update_ms - f.limiter_wait_ms,
              f.limiter_wait_ms, f.game_drawing_ms, f.video_calls_ms, f.texture_calls_ms, f.textures_made,
              f.textures_updated, f.draws, f.present_ms, us_ms(grown(now.swap_us, base.swap_us)),
              call_name(f.longest_call), f.longest_call_ms, grown(now.mips, base.mips),
              us_ms(grown(now.mip_us, base.mip_us)), grown(now.pack, base.pack), us_ms(grown(now.pack_us, base.pack_us)),
              grown(now.shaders, base.shaders), us_ms(grown(now.shader_us, base.shader_us)),
              grown(now.messages, base.messages), recent_text().c_str());
  std::fflush(stdout);
}

void print_driver_messages() {
  char message[400];
  bool printed = false;
  // Ends when there is no further message or after eight, so a flood of them cannot fill one frame
  // with printing.
  for (int i = 0; i < kDriverMessagesAFrame && video::pn_hal_sdl_video_gl_driver_message(message, sizeof message);
       ++i) {
    std::printf("diag: driver message (frame %llu, %s): %s\n", static_cast<unsigned long long>(g.frames),
                g.scene.name.c_str(), message);
    printed = true;
  }
  if (printed) std::fflush(stdout);
}

}  // namespace

const char* call_name(std::uint8_t call) { return call <= 10 ? kNames[call] : "?"; }

bool start(void* game_library) {
  // Looks the function up by name in the game library and passes it on; null means diagnosis
  // without scenes.
  return start(platform::library_function<PnSceneWordsFn>(game_library, kit_abi::kSceneWords));
}

bool start(PnSceneWordsFn scene_words) {
  const std::optional<std::string> setting = platform::get_env("PN_DIAG");
  // Unset, empty and "0" all mean off, and the state is then left as it was.
  if (!setting || setting->empty() || *setting == "0") return false;
  // Starting again forgets the earlier run: frame numbers, scene and readings begin anew.
  g = State{};
  g.on = true;
  g.start_ns = platform::monotonic_ns();
  g.words = scene_words;
  bool light = false;
  // The light profile is started only when no sampler is running yet and PN_DIAG_PROFILE gives an
  // interval for it.
  if (!sampler_started() && light_interval(platform::get_env("PN_DIAG_PROFILE"))) light = sampler_start(true);
  std::printf("diag: on (PN_DIAG): scenes, slow frames, scene summaries, driver messages%s; every frame is timed, "
              "which the times include%s\n",
              light ? ", the light profile (profile.txt)" : "",
              scene_words != nullptr ? "" : "; the standalone DLL has no pn_standalone_scene_words (no scenes)");
  std::fflush(stdout);
  // atexit returns 0 on success. The flag prevents a second registration, and after a failure the
  // next start tries again.
  if (!g_exit_registered) g_exit_registered = std::atexit(at_exit) == 0;
  return true;
}

bool on() { return g.on; }
std::string scene() { return g.on && g.has_scene ? g.scene.name : std::string(); }
std::uint64_t frame_number() { return g.frames; }

// Settles the scene first, then judges the frame against the ring, then adds it to the sums.
// Driver messages and the new counter reading come last.
void frame(const Frame& f) {
  if (!g.on) return;
  ++g.frames;
  // Done before the first scene begins, so that its opening line can already show video memory.
  if (g.frames == 1) read_video_memory();
  SceneWords words;
  // Without the words function this stays the scene for the whole run.
  Scene scene{kMenu, "?"};
  if (g.words != nullptr) {
    g.words(words.words);
    scene = scene_of(words);
  }
  // Outside a level every frame counts as played; inside one, level_played decides from the scene
  // words.
  const bool played = scene.kind != kLevel || level_played(words);
  const bool first = !g.has_scene || scene.kind != g.scene.kind || scene.name != g.scene.name;
  if (first) begin_scene(scene, f);
  SceneState& s = g.scene;
  // The scene's first frame is left out here and below, so a long load does not distort the
  // averages and the median.
  if (!first) s.frames.add(f.frame_ms, played);
  if (played) {
    // Taken before this frame enters the ring, so that the frame is not measured against itself.
    const double median = ring_median();
    double limit = kSlowMs;
    // With at least 8 values the limit is twice the median, but not below one 60 Hz frame: a
    // median of 10 ms gives 20 ms, a median of 5 ms stays at 16.67.
    if (!first && s.ring_count >= 8) limit = std::max(kSlowMs, 2.0 * median);
    if (f.frame_ms > limit) {
      ++s.slow;
      if (s.shown < kShownSlowFrames) {
        ++s.shown;
        print_slow(f, first, median);
      }
    }
    if (!first) {
      ring_add(f.frame_ms);
      s.update += f.game_update_ms;
      s.wait += f.limiter_wait_ms;
      s.drawing += f.game_drawing_ms;
      s.calls += f.video_calls_ms;
      s.textures += f.texture_calls_ms;
      s.present += f.present_ms;
    }
  }
  s.made += f.textures_made;
  s.updated += f.textures_updated;
  // Renews the video-memory reading from the 60th frame after the scene's first, at most every two
  // seconds, and just after a frame of ordinary length. A median of 16 ms allows frames below 33
  // ms; with an empty ring the frame must be under 1 ms.
  if (!first && g.frames - s.first_frame > 59) {
    const double median = ring_median();
    const double below = s.ring_count == 0 ? 1.0 : 2.0 * median + 1.0;
    if (f.frame_ms < below && seconds_now() - g.video_read_at >= 2.0) read_video_memory();
  }
  print_driver_messages();
  // Comes last, so the next frame's differences start where this one ended.
  g.previous = read_counters();
}

void at_exit() {
  if (!g.on) return;
  // Cleared first, so a second call returns at once and later frames are ignored. The sampler is
  // stopped before the last summary is printed.
  g.on = false;
  sampler_stop(1000);
  end_scene(true);
}

}  // namespace plankrun::kitdll::diag
