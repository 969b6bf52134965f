// Start-up, errors, hints, time, memory and mutexes: SDL3's calls over SDL2.

#include <cstring>

#include "video/sdl2_table.h"
#include "video/sdl_adapters.h"

namespace plankrun::video::adapters {

namespace {
// Passes SDL3-style calls on to the sdl2::api table, changing only what differs: success codes,
// hint names, version layout and time units. The nanosecond tick count and the precise delay share
// one clock, which starts at its first reading. Failures in the other adapters go through
// set_error into SDL2's own error text, where adapt_SDL_GetError finds them.
const sdl2::Functions& s = sdl2::api;

// Nanoseconds since the first reading of the clock.
std::uint64_t clock_ns() {
  // Both statics are set once, on the first call, so the first result is close to 0.
  static const std::uint64_t origin = s.SDL_GetPerformanceCounter();
  static const std::uint64_t frequency = s.SDL_GetPerformanceFrequency();
  // 128 bits are needed for the product: with a 1 GHz counter, ticks * 1000000000 would overflow
  // 64 bits after about 18 seconds.
  const unsigned __int128 ticks = s.SDL_GetPerformanceCounter() - origin;
  return static_cast<std::uint64_t>(ticks * 1000000000u / frequency);
}
}  // namespace

// The fixed "%s" keeps a percent sign in the text, such as one in a file name, from being read as
// a format.
void set_error(const char* text) { s.SDL_SetError("%s", text); }

// SDL2 answers 0 for success where SDL3 answers true.
bool adapt_SDL_Init(std::uint32_t flags) { return s.SDL_Init(flags) == 0; }
void adapt_SDL_Quit() { s.SDL_Quit(); }
bool adapt_SDL_InitSubSystem(std::uint32_t flags) { return s.SDL_InitSubSystem(flags) == 0; }
void adapt_SDL_QuitSubSystem(std::uint32_t flags) { s.SDL_QuitSubSystem(flags); }
std::uint32_t adapt_SDL_WasInit(std::uint32_t flags) { return s.SDL_WasInit(flags); }

// SDL3 gives the version as one number: major * 1000000 + minor * 1000 + patch.
int adapt_SDL_GetVersion() {
  SDL_version version{};
  s.SDL_GetVersion(&version);
  // SDL2's own version is reported, so 2.30.1 becomes 2030001.
  return version.major * 1000000 + version.minor * 1000 + version.patch;
}
const char* adapt_SDL_GetRevision() { return s.SDL_GetRevision(); }
const char* adapt_SDL_GetError() { return s.SDL_GetError(); }
// SDL3's hint names that SDL2 spells differently.
const char* sdl2_hint_name(const char* name) {
  if (name == nullptr) return name;
  if (std::strcmp(name, "SDL_AUDIO_DRIVER") == 0) return "SDL_AUDIODRIVER";
  if (std::strcmp(name, "SDL_VIDEO_DRIVER") == 0) return "SDL_VIDEODRIVER";
  return name;
}

bool adapt_SDL_SetHint(const char* name, const char* value) {
  // Names without a different SDL2 spelling pass through unchanged.
  return s.SDL_SetHint(sdl2_hint_name(name), value) == SDL_TRUE;
}

std::uint64_t adapt_SDL_GetTicksNS() { return clock_ns(); }
const char* adapt_SDL_GetScancodeName(sdl::Scancode scancode) {
  return s.SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

// Rounds up to whole milliseconds so the wait is not cut short: 1500000 ns becomes 2 ms, and 0
// stays 0.
void adapt_SDL_DelayNS(std::uint64_t ns) { s.SDL_Delay(static_cast<Uint32>((ns + 999999) / 1000000)); }

// Sleeps for all but the last millisecond, then waits on the clock.
void adapt_SDL_DelayPrecise(std::uint64_t ns) {
  // Fixed before sleeping, so that time overslept counts towards the wait.
  const std::uint64_t deadline = clock_ns() + ns;
  // 5500000 ns sleeps 4 ms and leaves about 1.5 ms to the loop. Waits up to 2 ms skip the sleep,
  // which also keeps the subtraction from wrapping below zero.
  if (ns > 2000000) s.SDL_Delay(static_cast<Uint32>(ns / 1000000 - 1));
  while (clock_ns() < deadline) {
  }
}

std::uint64_t adapt_SDL_GetPerformanceCounter() { return s.SDL_GetPerformanceCounter(); }
std::uint64_t adapt_SDL_GetPerformanceFrequency() { return s.SDL_GetPerformanceFrequency(); }
// Takes memory from SDL2's allocator, such as the lists from adapt_SDL_GetGamepads and
// adapt_SDL_GlobDirectory.
void adapt_SDL_free(void* memory) { s.SDL_free(memory); }
void* adapt_SDL_malloc(std::size_t size) { return s.SDL_malloc(size); }
std::size_t adapt_SDL_strlcpy(char* dst, const char* src, std::size_t maxlen) {
  return s.SDL_strlcpy(dst, src, maxlen);
}

// The handle is SDL2's own mutex under another pointer type, so it must go back only to the
// adapters below.
sdl::Mutex* adapt_SDL_CreateMutex() { return reinterpret_cast<sdl::Mutex*>(s.SDL_CreateMutex()); }
void adapt_SDL_DestroyMutex(sdl::Mutex* mutex) { s.SDL_DestroyMutex(reinterpret_cast<SDL_mutex*>(mutex)); }
void adapt_SDL_LockMutex(sdl::Mutex* mutex) {
  if (mutex != nullptr) s.SDL_LockMutex(reinterpret_cast<SDL_mutex*>(mutex));
}
void adapt_SDL_UnlockMutex(sdl::Mutex* mutex) {
  if (mutex != nullptr) s.SDL_UnlockMutex(reinterpret_cast<SDL_mutex*>(mutex));
}

}  // namespace plankrun::video::adapters
