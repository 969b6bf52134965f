#pragma once
// The weather ambience's share of the host layer: the registration of the
// ambience player with the draw kit, which calls it once a frame with the
// weather mix, and the builder that synthesises the five ambience loops on a
// thread of its own. The builder touches nothing but the loops, their build
// time and the build state; its sequentially consistent exchange of the state
// to "ready" publishes the loops to the game thread, which uses them only after
// it has read that state.
//
// The links start as the draw kit's ambience slot and the process's player
// (ambience_player.h); tests replace them.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace plankrun::runtime::weather_sound {
struct Mix;
}  // namespace plankrun::runtime::weather_sound

namespace plankrun::kitdll {

inline constexpr std::size_t kAmbienceLoops = 5;

// Build states.
inline constexpr int kLoopsNotStarted = 0;
inline constexpr int kLoopsBuilding = 1;
inline constexpr int kLoopsReady = 2;

using AmbiencePlayer = void (*)(const runtime::weather_sound::Mix* mix);
// The 16-bit samples of ambience loop 0..4.
using LoopMaker = std::vector<std::int16_t> (*)(int loop);

struct AmbienceLinks {
  void (*set_ambience)(AmbiencePlayer player) = nullptr;  // the draw kit's ambience callback slot
  AmbiencePlayer player = nullptr;                          // the ambience player
};

// Replaces the links.
void connect_ambience(const AmbienceLinks& links);

// Hands the ambience player to the draw kit as its ambience callback.
void register_ambience();

struct AmbienceLoops {
  std::array<std::vector<std::int16_t>, kAmbienceLoops> pcm;  // by loop number
  std::uint32_t build_ms = 0;                                 // how long the build took
  std::atomic<int> build{kLoopsNotStarted};
};

// The process's loops.
AmbienceLoops& ambience_loops();

// Thread entry: makes loops 0..4 in order into the process's loops, records
// the build time, then sets the state to ready. A maker that fails leaves the
// state at building (the player stays silent) instead of ending the process.
void build_loops(LoopMaker make_loop);

}  // namespace plankrun::kitdll
