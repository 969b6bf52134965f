#include "kitdll/audio/ambience_loops.h"

#include <cstdio>
#include <exception>

#include "kitdll/audio/ambience_player.h"
#include "platform/clock.h"
#include "runtime/drawkit/draw_output.h"

namespace plankrun::kitdll {

namespace {

// Installing an audio backend registers the process's player in the draw
// kit's ambience slot.
AmbienceLinks g_links{&runtime::drawkit::set_ambience, &take_ambience};

}  // namespace

void connect_ambience(const AmbienceLinks& links) { g_links = links; }

void register_ambience() {
  if (g_links.set_ambience != nullptr && g_links.player != nullptr) g_links.set_ambience(g_links.player);
}

AmbienceLoops& ambience_loops() {
  // Never destroyed: a builder still running when the process ends must not
  // write freed memory.
  static AmbienceLoops& loops = *new AmbienceLoops;
  return loops;
}

void build_loops(LoopMaker make_loop) {
  AmbienceLoops& loops = ambience_loops();
  const std::uint64_t start = platform::monotonic_ns();
  try {
    for (std::size_t loop = 0; loop < kAmbienceLoops; ++loop) loops.pcm[loop] = make_loop(static_cast<int>(loop));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ambience: the loops cannot be made (%s)\n", error.what());
    return;
  }
  loops.build_ms = static_cast<std::uint32_t>((platform::monotonic_ns() - start) / 1000000);
  loops.build.exchange(kLoopsReady);
}

}  // namespace plankrun::kitdll
