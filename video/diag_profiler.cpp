/*
 * Samples the stack of one thread from a second one and writes the stacks out as text.
 * sampler_start must run on the thread to be sampled; sampler_thread then either fills the raw
 * buffer or counts equal stacks per scene. In light mode sampler_scene_end queues a scene's counts
 * and the sampler thread writes them through write_counts; in raw mode profile_present adds frame
 * markers and raw_write puts everything out at exit. The state sits in one Sampler, where `lock`
 * guards the light counts and `done_lock` the stop handshake, while g_write_lock covers the output
 * files and module names.
 */
#include "video/diag_profiler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/modules.h"
#include "platform/thread_sampler.h"
#include "platform/threads.h"
#include "video/standalone_diag.h"

namespace plankrun::kitdll::diag {

namespace {

using platform::StackSample;

// One distinct stack in one scene. Only the first `depth` addresses take part in comparing and
// hashing, so equal keys hash alike whatever the rest of the array holds.
struct StackKey {
  int scene = 0;
  std::uint8_t depth = 0;
  std::uint64_t addresses[StackSample::kMaxDepth] = {};
  bool operator==(const StackKey& other) const {
    return scene == other.scene && depth == other.depth &&
           std::equal(addresses, addresses + depth, other.addresses);
  }
};

struct StackHash {
  std::size_t operator()(const StackKey& key) const {
    // FNV-1a mixing, but a whole address at a time instead of a byte; the scene is folded into the
    // start value.
    std::uint64_t hash = 0xcbf29ce484222325ull ^ static_cast<std::uint64_t>(key.scene);
    for (std::uint8_t i = 0; i < key.depth; ++i) hash = (hash ^ key.addresses[i]) * 0x100000001b3ull;
    return static_cast<std::size_t>(hash);
  }
};

using Counts = std::unordered_map<StackKey, std::uint32_t, StackHash>;

// The raw buffer comes from calloc, so it has to go back through free and not delete[].
struct FreeDeleter {
  void operator()(StackSample* p) const { std::free(p); }
};

struct Sampler {
  bool started = false;
  bool light = false;
  std::uint32_t interval = 10;
  std::atomic<bool> stop{false};
  std::thread thread;
  std::mutex done_lock;
  std::condition_variable done_signal;
  bool done = false;
  platform::SampledThread game;

  // Raw mode: the sampler thread alone writes the buffer; the count is read
  // by the game thread for its frame markers.
  std::unique_ptr<StackSample[], FreeDeleter> raw;
  std::atomic<std::uint32_t> raw_count{0};
  std::string raw_file;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> markers;  // (samples kept, frame number)
  std::uint32_t presents = 0;

  // Light mode, under `lock`.
  std::mutex lock;
  Counts counts;
  int scene = 1;
  std::uint64_t samples = 0;
  std::int64_t held_ns = 0;
  std::vector<std::pair<std::string, Counts>> finished;
};

Sampler* g = new Sampler;  // never freed: a sampler thread that did not stop in time may still use it
std::map<std::string, bool> g_headed;  // profile files this process has truncated and headed
bool g_raw_exit_registered = false;

constexpr char kHeader[] =
    "# Bowlside2 light profile v1: `count module+offset ...` a distinct stack (the leaf first), under the `# scene` "
    "line it was taken in. scripts/play/perf/profile.py profile.txt --dir <Build folder of the same build> names "
    "them\n";

bool take_sample(StackSample& sample) { return platform::sample_thread(g->game, sample, 100); }

// Module file and offset of code addresses, cached by module base. Used under
// g_write_lock.
class ModuleNames {
 public:
  // An address as module name plus hexadecimal offset: 0x401234 in a module "game" based at
  // 0x400000 gives "game+1234".
  std::string text_of(std::uint64_t address) {
    std::uintptr_t base = 0;
    const std::string& name = module_of(address, base);
    char offset[24];
    std::snprintf(offset, sizeof offset, "+%llx", static_cast<unsigned long long>(address - base));
    return name + offset;
  }
  const std::string& module_of(std::uint64_t address, std::uintptr_t& base) {
    std::string name = platform::module_file_of(static_cast<std::uintptr_t>(address), base);
    // emplace keeps the name already stored for a base; the returned reference stays valid because
    // map nodes do not move.
    return names_.emplace(base, std::move(name)).first->second;
  }

 private:
  std::map<std::uintptr_t, std::string> names_;
};

// Kept on the heap and never destroyed: raw_write runs from atexit, and a static object first
// built after that registration would already be gone by then.
ModuleNames& names() {
  static ModuleNames* names = new ModuleNames;
  return *names;
}

// Held while a profile file is written and module names are looked up: by the
// sampler thread during the run, by the exiting thread at exit.
std::mutex g_write_lock;

// Writes one scene's stacks to the profile file and a summary line to stdout. The total is the sum
// of the counts, so samples dropped because the stack table was full are not in it.
void write_counts(const std::string& label, const Counts& counts, bool at_exit) {
  std::unique_lock<std::mutex> writing(g_write_lock, std::defer_lock);
  if (at_exit) {
    if (!writing.try_lock()) return;  // a sampler thread that did not stop in time must not hold up the exit
  } else {
    writing.lock();
  }
  const std::string path = profile_path();
  // The first write of this process truncates what an earlier run left, later ones append. The
  // path is marked as headed only after a successful open, so a failed one is tried again with the
  // header.
  const bool first = !g_headed[path];
  std::FILE* file = std::fopen(path.c_str(), first ? "wb" : "ab");
  if (file == nullptr) return;
  if (first) {
    std::fputs(kHeader, file);
    g_headed[path] = true;
  }
  std::map<std::string, std::uint64_t> by_module;
  std::uint64_t total = 0;
  std::string lines;
  for (const auto& [key, count] : counts) {
    std::uintptr_t base = 0;
    // Only the leaf, address 0, decides which module a stack is credited to; a stack without
    // addresses goes under "?".
    by_module[key.depth != 0 ? names().module_of(key.addresses[0], base) : "?"] += count;
    total += count;
    lines += std::to_string(count);
    for (std::uint8_t i = 0; i < key.depth; ++i) {
      lines += ' ';
      lines += names().text_of(key.addresses[i]);
    }
    lines += '\n';
  }
  std::fprintf(file, "# scene %s | %llu samples\n", label.c_str(), static_cast<unsigned long long>(total));
  std::fwrite(lines.data(), 1, lines.size(), file);
  std::fclose(file);

  std::vector<std::pair<std::string, std::uint64_t>> modules(by_module.begin(), by_module.end());
  std::sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first > b.first;
  });
  std::string summary;
  char item[320];
  // The summary names at most six modules, the largest first; 150 of 200 samples print as 75%.
  for (std::size_t i = 0; i < modules.size() && i < 6; ++i) {
    std::snprintf(item, sizeof item, "%s%s %.0f%%", i != 0 ? ", " : "", modules[i].first.c_str(),
                  total != 0 ? static_cast<double>(modules[i].second) * 100.0 / static_cast<double>(total) : 0.0);
    summary += item;
  }
  std::printf("profile: %s: %llu samples in profile.txt; the leaf by module: %s\n", label.c_str(),
              static_cast<unsigned long long>(total), summary.c_str());
  std::fflush(stdout);
}

// The finished scenes are swapped out under the lock and written after it is released, so the
// game's thread does not wait for the disk when it ends a scene.
void write_finished() {
  std::vector<std::pair<std::string, Counts>> finished;
  {
    const std::lock_guard<std::mutex> hold(g->lock);
    finished.swap(g->finished);
  }
  for (const auto& [label, counts] : finished) write_counts(label, counts, false);
}

void count_light(const StackSample& sample) {
  StackKey key;
  key.depth = sample.depth;
  std::copy(sample.addresses, sample.addresses + sample.depth, key.addresses);
  const std::lock_guard<std::mutex> hold(g->lock);
  g->held_ns += sample.held_ns;
  // The scene is read under the same lock as the counts, so a sample taken just before a scene
  // change but counted after it belongs to the new scene.
  key.scene = g->scene;
  if (const auto found = g->counts.find(key); found != g->counts.end()) {
    ++found->second;
  } else if (g->counts.size() < kMaxStacks) {
    g->counts.emplace(key, 1);
  }
  ++g->samples;
}

// The sampler's loop: sleep, take one sample, then in light mode write any scene that has ended.
// Setting `done` under done_lock at the end is what sampler_stop waits for.
void sampler_thread() {
  while (!g->stop.load()) {
    {
      // The interval's sleep, cut short by a stop.
      std::unique_lock<std::mutex> hold(g->done_lock);
      g->done_signal.wait_for(hold, std::chrono::milliseconds(g->interval), [] { return g->stop.load(); });
    }
    if (g->stop.load()) break;  // a stop takes no further sample
    if (!g->light) {
      const std::uint32_t n = g->raw_count.load(std::memory_order_relaxed);
      // The slot is filled before the new count is published with release order, so a reader that
      // loads the count with acquire sees complete samples. A failed sample leaves the count alone
      // and its slot is used again.
      if (n < kRawSamples && take_sample(g->raw[n])) g->raw_count.store(n + 1, std::memory_order_release);
      continue;
    }
    StackSample sample;
    if (take_sample(sample)) count_light(sample);
    write_finished();
  }
  if (g->light) write_finished();  // scenes that ended while the thread was told to stop
  const std::lock_guard<std::mutex> hold(g->done_lock);
  g->done = true;
  g->done_signal.notify_all();
}

}  // namespace

// Only the exact text "0" means off: "00" or text without digits parses as 0 and gives 1 ms,
// "5000" gives 1000.
std::optional<std::uint32_t> light_interval(const std::optional<std::string>& text) {
  if (!text || text->empty()) return 10;
  if (*text == "0") return std::nullopt;
  const long value = std::strtol(text->c_str(), nullptr, 10);
  if (value < 2) return 1;
  return static_cast<std::uint32_t>(std::min(value, 1000L));
}

bool sampler_start(bool light) {
  if (g->started) return false;
  g->light = light;
  if (light) {
    // Text "0" falls back to 10 ms here instead of refusing the start, so a caller that wants it
    // to mean off has to ask light_interval first.
    g->interval = light_interval(platform::get_env("PN_DIAG_PROFILE")).value_or(10);
    g->counts.max_load_factor(1.0f);
  } else {
    g->interval = 1;
    g->raw.reset(static_cast<StackSample*>(std::calloc(kRawSamples, sizeof(StackSample))));
    if (!g->raw) return false;
  }
  if (!platform::sampled_thread_here(g->game)) return false;
  g->stop = false;
  g->done = false;
  try {
    g->thread = platform::start_thread(sampler_thread);
  } catch (const std::system_error&) {
    return false;
  }
  // Set only once the thread exists, so a failed start can be tried again.
  g->started = true;
  return true;
}

bool sampler_started() { return g->started; }
bool sampler_light() { return g->light; }
std::uint32_t sampler_interval() { return g->interval; }

std::uint64_t sampler_samples() {
  if (!g->light) return g->raw_count.load(std::memory_order_acquire);
  const std::lock_guard<std::mutex> hold(g->lock);
  return g->samples;
}

void sampler_stop(unsigned wait_ms) {
  // Nothing to do when no thread was started or an earlier call has already joined or detached it,
  // so repeated stops are harmless.
  if (!g->thread.joinable()) return;
  std::unique_lock<std::mutex> hold(g->done_lock);
  // Set while done_lock is held: otherwise the sampler could test the flag, miss the signal and
  // sleep out its whole interval. The wait below releases the lock so that the sampler can report
  // back.
  g->stop = true;
  g->done_signal.notify_all();
  const bool done = g->done_signal.wait_for(hold, std::chrono::milliseconds(wait_ms), [] { return g->done; });
  hold.unlock();
  if (done) {
    g->thread.join();
  } else {
    g->thread.detach();
  }
}

void sampler_reset() {
  sampler_stop(2000);
  if (g->done || !g->started) {
    delete g;
  }
  g = new Sampler;
}

std::string profile_path() {
  const std::optional<std::string> folder = platform::get_env("PLANKRUN_LOG_DIR");
  if (!folder || folder->empty() || folder->size() >= 520) return "./profile.txt";
  const char last = folder->back();
  return *folder + (last == '/' || last == '\\' ? "profile.txt" : "/profile.txt");
}

void profile_raw(const std::string& file) {
  g->raw_file = file;
  // The space is reserved before sampling starts because profile_present stops adding markers at
  // the capacity, so the list never reallocates during a present.
  if (g->markers.capacity() < kRawMarkers) g->markers.reserve(kRawMarkers);
  if (sampler_start(false) && !g_raw_exit_registered) g_raw_exit_registered = std::atexit(raw_write) == 0;
}

void profile_present() {
  // Counted even with no sampler running, so that the frame numbers of a later start still fit.
  ++g->presents;
  if (!g->started || g->light || g->stop.load() || g->markers.size() >= g->markers.capacity()) return;
  // The marker names the frame that begins after this present. With 120 samples kept at the fifth
  // present and the diagnostic off, (120, 6) puts "# frame 6" before the 121st sample.
  const std::uint32_t frame = on() ? static_cast<std::uint32_t>(frame_number()) + 1 : g->presents + 1;
  g->markers.emplace_back(g->raw_count.load(std::memory_order_acquire), frame);
}

void raw_write() {
  if (!g->started || g->light) return;
  // The sampler is stopped before the count is read, so that the buffer is no longer growing while
  // it is written.
  sampler_stop(2000);
  const std::unique_lock<std::mutex> writing(g_write_lock, std::try_to_lock);
  if (!writing.owns_lock()) return;
  std::FILE* file = std::fopen(g->raw_file.c_str(), "wb");
  if (file == nullptr) return;
  const std::uint32_t count = g->raw_count.load(std::memory_order_acquire);
  std::size_t marker = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Frames that got no sample still show: markers (3, 3) and (3, 4) are both written before
    // sample index 3.
    for (; marker < g->markers.size() && g->markers[marker].first <= i; ++marker) {
      std::fprintf(file, "# frame %u\n", g->markers[marker].second);
    }
    const StackSample& sample = g->raw[i];
    for (std::uint8_t a = 0; a < sample.depth; ++a) {
      std::fprintf(file, a != 0 ? " %s" : "%s", names().text_of(sample.addresses[a]).c_str());
    }
    std::fputc('\n', file);
  }
  // The frames presented after the last sample keep their markers too.
  for (; marker < g->markers.size(); ++marker) std::fprintf(file, "# frame %u\n", g->markers[marker].second);
  std::fclose(file);
  if (std::FILE* times = std::fopen((g->raw_file + ".times").c_str(), "wb")) {
    for (std::uint32_t i = 0; i < count; ++i) {
      // Microseconds, one line for each sample in the order of the main file, whose marker lines
      // have no counterpart here.
      std::fprintf(times, "%.1f\n", static_cast<double>(g->raw[i].start_ns) / 1000.0);
    }
    std::fclose(times);
  }
  std::printf("profile: %zu samples written to %s\n", static_cast<std::size_t>(count), g->raw_file.c_str());
  std::fflush(stdout);
  g->started = false;  // written once
}

// Closes the current scene's counts and opens the next scene's, even when nothing was sampled.
void sampler_scene_end(const std::string& label, int next_scene, bool at_exit, double seconds) {
  if (!g->started || !g->light) return;
  std::unique_lock<std::mutex> hold(g->lock, std::defer_lock);
  if (at_exit) {
    // At exit a lock that is still held is not waited for; the scene's counts are given up
    // instead.
    if (!hold.try_lock()) return;
  } else {
    hold.lock();
  }
  Counts counts;
  counts.swap(g->counts);
  g->counts.max_load_factor(1.0f);
  const double held_ms = static_cast<double>(g->held_ns) / 1e6;
  char extra[160];
  // Dividing milliseconds by 10 and by seconds gives a percentage: 30 ms held in a 20 s scene is
  // 30 / 10 / 20 = 0.15%.
  std::snprintf(extra, sizeof extra, " | every %u ms, the game's thread held %.1f ms in all (%.2f%% of the scene)",
                g->interval, held_ms, seconds > 0.0 ? held_ms / 10.0 / seconds : 0.0);
  std::string full = label + extra;
  g->scene = next_scene;
  g->samples = 0;
  g->held_ns = 0;
  if (!at_exit) {
    if (!counts.empty()) g->finished.emplace_back(std::move(full), std::move(counts));
    return;
  }
  // Released first, since write_counts does file work and needs only the counts swapped out above.
  hold.unlock();
  if (!counts.empty()) write_counts(full, counts, true);
}

}  // namespace plankrun::kitdll::diag
