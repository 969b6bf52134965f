#pragma once
// The C interface of the game library plankrun_standalone.so, shared by the
// library (which defines the exports) and by every program that loads it by
// path and binds the exports by name (the game process, test tools).
//
// Both sides include this one header, so the attach record's layout and the
// exports' signatures cannot drift apart. Nothing here links: the loader binds
// the names at run time.

#include <cstddef>
#include <cstdint>

#include "shared/hal/pn_hal.h"

extern "C" {

// The attach record. The host owns it and keeps it alive for the whole run;
// the library keeps a pointer to it.
struct PnKitHost {
  std::uint32_t version;         // 0x00 record version; only 2 is accepted
  const char* build;             // 0x08 build name; only "canonical" is accepted
  void (*log)(const char* line); // 0x10 the host's log, or null; lines come without a newline
  std::uint32_t check;           // 0x18 nonzero: every guest access is checked
  std::uint64_t arena_base;      // 0x20 host address of guest address 0 (standalone attach only)
};

// An entry thunk of the attach table, stored under the generic function type
// (which converts to and from every function pointer type without a warning).
// Its real type is the native's own: one 32-bit word per argument (0 to 14
// words) returning the retail function's 32-bit result; a caller converts it
// back before calling.
using PnKitThunk = void (*)();

// One row of the attach table (the "Kit hooks"): a retail name and its thunk.
struct PnKitEntry {
  const char* name;
  PnKitThunk thunk;
};

// pn_kit_attach_standalone / pn_kit_attach: the table and its row count, or
// null with the count 0 when the attach is declined.
using PnKitAttachFn = const PnKitEntry* (*)(PnKitHost* host, std::uint32_t* count);

// pn_standalone_call: calls a retail address through the resolver with the
// argument words (null allowed when count is 0); the callee's result. A failed
// call does not return: the library ends the process through its fatal path.
using PnStandaloneCallFn = std::uint32_t (*)(std::uint32_t address, const std::uint32_t* words,
                                             std::uint32_t count);

// pn_standalone_guest_alloc: a guest heap block of `size` bytes, 0 when full.
using PnGuestAllocFn = std::uint32_t (*)(std::uint32_t size);
// pn_standalone_guest_free: releases a block of pn_standalone_guest_alloc.
using PnGuestFreeFn = void (*)(std::uint32_t address);

// pn_standalone_set_dump: arms the one-time dump of `bytes` guest bytes from
// `address` to `path` after `ticks` frame ticks.
using PnSetDumpFn = void (*)(const char* path, std::uint32_t ticks, std::uint32_t address,
                             std::uint32_t bytes);

// pn_standalone_boot: boots the game and runs the retail main; its result.
using PnBootFn = std::uint32_t (*)();

// pn_standalone_surface / pn_standalone_surface_texels: true when the surface
// exists and its pixels fit `capacity` bytes (then copied to `pixels`).
using PnSurfaceFn = bool (*)(std::uint32_t surface, std::uint32_t* width, std::uint32_t* height,
                             std::uint32_t* third, std::uint8_t* pixels, std::uint32_t capacity);

// pn_standalone_surface_list: fills at most `count` entries; the number of surfaces.
using PnSurfaceListFn = std::uint32_t (*)(std::uint32_t* ids, std::uint32_t* changes,
                                          std::uint32_t* caps, std::uint32_t count);

// standalone_video_start, the one export of the video library: called with the
// game library's module handle; false when the video path cannot start.
using PnVideoStartFn = bool (*)(void* game_library);

}  // extern "C"

namespace plankrun::kit_abi {

inline constexpr std::uint32_t kHostVersion = 2;
inline constexpr char kCanonicalBuild[] = "canonical";

// Export names, bound with the loader's by-name lookup.
inline constexpr char kAttachStandalone[] = "pn_kit_attach_standalone";
inline constexpr char kAttachLive[] = "pn_kit_attach";
inline constexpr char kCall[] = "pn_standalone_call";
inline constexpr char kGuestAlloc[] = "pn_standalone_guest_alloc";
inline constexpr char kGuestFree[] = "pn_standalone_guest_free";
inline constexpr char kSetDump[] = "pn_standalone_set_dump";
inline constexpr char kBoot[] = "pn_standalone_boot";
inline constexpr char kSurface[] = "pn_standalone_surface";
inline constexpr char kSurfaceTexels[] = "pn_standalone_surface_texels";
inline constexpr char kSurfaceList[] = "pn_standalone_surface_list";
inline constexpr char kVideoStart[] = "standalone_video_start";

static_assert(offsetof(PnKitHost, version) == 0x00);
static_assert(offsetof(PnKitHost, build) == 0x08);
static_assert(offsetof(PnKitHost, log) == 0x10);
static_assert(offsetof(PnKitHost, check) == 0x18);
static_assert(offsetof(PnKitHost, arena_base) == 0x20);
static_assert(sizeof(PnKitHost) == 0x28);
static_assert(sizeof(PnKitEntry) == 0x10);

}  // namespace plankrun::kit_abi

// The display record. pn_standalone_set_display: the video library's screen
// size, the width of the game picture within it and its stretch flag
// (non-zero: stretched over the whole width), set once while it starts and
// bound by name there (optional); the game library keeps them within 320 x 240
// and the screen width, and lays its presentation out by them.
using PnSetDisplayFn = void (*)(std::int32_t width, std::int32_t height, std::int32_t picture_width,
                                std::int32_t stretch);

namespace plankrun::kit_abi {
inline constexpr char kSetDisplay[] = "pn_standalone_set_display";
}  // namespace plankrun::kit_abi

// The exports through which the video library installs its tables in the game
// library and reads the draw kit's outputs, all bound by name while it starts.

extern "C" {
// pn_standalone_set_video_hal: the video table of the host layer and the draw kit.
using PnSetVideoHalFn = void (*)(const PnHalVideo* video);
// pn_standalone_set_draw_output: the record switch, the per-present callback and its context.
using PnSetDrawOutputFn = void (*)(int record, PnHalPresentCallback on_present, void* context);
// pn_standalone_draw_stream: the size of the frame's draw stream; its bytes are
// copied only into a destination that holds them all.
using PnDrawStreamFn = std::uint32_t (*)(std::uint32_t frame, void* destination, std::uint32_t capacity);
// pn_standalone_draw_counters: copies the draw kit's seven cumulative counters.
using PnDrawCountersFn = void (*)(std::uint32_t* destination);
// pn_standalone_limiter_wait_us: microseconds the frame limiter has waited since start.
using PnLimiterWaitFn = std::uint64_t (*)();
// pn_standalone_set_atmosphere_sink / pn_standalone_set_cover_sink.
using PnSetAtmosphereSinkFn = void (*)(PnHalAtmosphereSink sink);
using PnSetCoverSinkFn = void (*)(PnHalCoverSink sink);
}  // extern "C"

namespace plankrun::kit_abi {
inline constexpr char kSetVideoHal[] = "pn_standalone_set_video_hal";
inline constexpr char kSetDrawOutput[] = "pn_standalone_set_draw_output";
inline constexpr char kDrawStream[] = "pn_standalone_draw_stream";
inline constexpr char kDrawCounters[] = "pn_standalone_draw_counters";
inline constexpr char kLimiterWait[] = "pn_standalone_limiter_wait_us";
inline constexpr char kSetAtmosphereSink[] = "pn_standalone_set_atmosphere_sink";
inline constexpr char kSetCoverSink[] = "pn_standalone_set_cover_sink";
}  // namespace plankrun::kit_abi

// pn_standalone_set_audio_hal: installs the video library's audio table (the
// records of shared/hal/pn_hal.h); a null table installs the library's own
// silent table. Returns the table now in use.
extern "C" {
struct PnHalAudio;
using PnSetAudioHalFn = const PnHalAudio* (*)(const PnHalAudio* table);
}
namespace plankrun::kit_abi {
inline constexpr char kSetAudioHal[] = "pn_standalone_set_audio_hal";
}  // namespace plankrun::kit_abi

// The scene words. pn_standalone_scene_words: fills the caller's ten 32-bit
// words with the game's level exit word, first skater record, level, game
// mode, player count, demo byte, replay state, front-end status, pause word
// and second pause word, and returns the last of them; bound by name by the
// video library's diagnostics (optional).
using PnSceneWordsFn = std::uint32_t (*)(std::uint32_t* words);

namespace plankrun::kit_abi {
inline constexpr char kSceneWords[] = "pn_standalone_scene_words";
}  // namespace plankrun::kit_abi

// The platform input and window tables. pn_standalone_set_platform: the video
// library's input table (or null), window table (or null) and real-time flag
// (bit 0: the game runs on wall time), kept for the rest of the process.
// pn_standalone_take_screenshot_hotkey: 1 once after the screenshot hotkey
// fired (the request is then cleared), else 0; the video library polls it.
extern "C" {
struct PnHalInput;
struct PnHalWindow;
using PnSetPlatformFn = void (*)(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime);
using PnTakeScreenshotHotkeyFn = int (*)();
}

namespace plankrun::kit_abi {
inline constexpr char kSetPlatform[] = "pn_standalone_set_platform";
inline constexpr char kTakeScreenshotHotkey[] = "pn_standalone_take_screenshot_hotkey";
}  // namespace plankrun::kit_abi

// The movie tables. pn_standalone_set_movie_hal: the movie table and the audio
// table of movie and music streams; either may be null.
using PnSetMovieHalFn = void (*)(const PnHalMovie* movie, const PnHalAudio* audio);

namespace plankrun::kit_abi {
inline constexpr char kSetMovieHal[] = "pn_standalone_set_movie_hal";
}  // namespace plankrun::kit_abi

// The running native. pn_standalone_running_native: the address of the
// calling thread's word that holds the retail name of the native running on
// it (null while none runs); the word stays at that address for the thread's
// life, and reading it takes no lock, so the game process's crash report
// reads it from a signal handler (optional).
extern "C" {
using PnRunningNativeFn = const char* const* (*)();
}

namespace plankrun::kit_abi {
inline constexpr char kRunningNative[] = "pn_standalone_running_native";
}  // namespace plankrun::kit_abi
