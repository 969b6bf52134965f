#pragma once
// The sampling profiler of the game's thread. A sampler thread wakes at a
// fixed interval and takes the game thread's stack (platform/thread_sampler.h).
// The light profile, started by the timing diagnostic, counts each distinct
// stack per scene and appends each scene's counts to "profile.txt" in the log
// folder; the raw profile (PN_PROFILE) keeps every sample with frame markers
// and writes them at exit. Addresses are written as module file + offset.

#include <cstdint>
#include <optional>
#include <string>

namespace plankrun::kitdll::diag {

inline constexpr std::uint32_t kRawSamples = 400000;
inline constexpr std::uint32_t kRawMarkers = 1048576;
inline constexpr std::uint32_t kMaxStacks = 200000;

// The light profile's interval from PN_DIAG_PROFILE: nothing for exactly "0"
// (off); unset or empty 10 ms; otherwise the decimal value, below 2 as 1 and
// above 1000 as 1000.
std::optional<std::uint32_t> light_interval(const std::optional<std::string>& text);

// Starts the sampler thread on the calling thread (the game's) in light or
// raw mode; false when it cannot start or one was started already.
bool sampler_start(bool light);
// Whether a sampler was started in this process (it may have been stopped).
bool sampler_started();
bool sampler_light();
std::uint32_t sampler_interval();
// The samples taken so far: in light mode those counted in the scene in
// progress, in raw mode all those kept.
std::uint64_t sampler_samples();
// Tells the sampler thread to stop and waits up to `wait_ms` for it.
void sampler_stop(unsigned wait_ms);

// The raw profile into `file`; its writer is registered with atexit.
void profile_raw(const std::string& file);
// Called at the end of each present: a raw frame marker.
void profile_present();
// Writes the raw profile and its ".times" file (stops the sampler first).
void raw_write();

// The end of a scene: its counts go to profile.txt (at once at exit, else by
// the sampler thread) under `label`, and `next_scene` becomes current.
void sampler_scene_end(const std::string& label, int next_scene, bool at_exit, double seconds);

// The profile.txt of PLANKRUN_LOG_DIR (the current folder when unset, empty
// or 520 characters or longer).
std::string profile_path();

// Forgets a stopped sampler so that a test can start another.
void sampler_reset();

}  // namespace plankrun::kitdll::diag
