// The exports through which the video library installs its video table and
// the draw kit's outputs, and reads the draw counters and the draw stream.
// Buffers are the caller's; nothing is copied into one that is too small.

#include <cstdio>
#include <cstring>
#include <exception>

#include "kitdll/export.h"
#include "kitdll/surfaces/standalone_surfaces.h"

namespace {

namespace surfaces = plankrun::kitdll::surfaces;

// Runs an export's body; an exception becomes one line on standard error.
template <typename Body>
bool guarded(const char* name, Body&& body) {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kits: %s: %s\n", name, error.what());
  } catch (...) {
    std::fprintf(stderr, "kits: %s: an unknown error\n", name);
  }
  return false;
}

}  // namespace

PN_EXPORT void pn_standalone_set_video_hal(const PnHalVideo* video) {
  guarded("pn_standalone_set_video_hal", [&] { surfaces::install_video(video); });
}

PN_EXPORT void pn_standalone_set_draw_output(int record, PnHalPresentCallback on_present, void* context) {
  guarded("pn_standalone_set_draw_output", [&] { surfaces::set_draw_recording(record != 0, on_present, context); });
}

PN_EXPORT void pn_standalone_set_atmosphere_sink(PnHalAtmosphereSink sink) {
  guarded("pn_standalone_set_atmosphere_sink", [&] { surfaces::set_atmosphere_sink(sink); });
}

PN_EXPORT void pn_standalone_set_cover_sink(PnHalCoverSink sink) {
  guarded("pn_standalone_set_cover_sink", [&] { surfaces::set_cover_sink(sink); });
}

// Copies the draw kit's seven 32-bit counters.
PN_EXPORT void pn_standalone_draw_counters(std::uint32_t* destination) {
  guarded("pn_standalone_draw_counters", [&] {
    const auto counters = surfaces::draw_counters();
    if (destination != nullptr) std::memcpy(destination, counters.data(), sizeof counters);
  });
}

// The size of the draw-stream file of that kind; its bytes are copied only
// into a given destination that holds them all.
PN_EXPORT std::uint32_t pn_standalone_draw_stream(std::uint32_t kind, void* destination, std::uint32_t capacity) {
  std::uint32_t size = 0;
  guarded("pn_standalone_draw_stream", [&] {
    const std::vector<std::uint8_t> file = surfaces::draw_stream(kind);
    size = static_cast<std::uint32_t>(file.size());
    if (destination != nullptr && size <= capacity && size != 0) std::memcpy(destination, file.data(), size);
  });
  return size;
}
