#pragma once
// The texture dump: watches every texture the game hands to the video table,
// saves each distinct picture once as an RGBA PNG named by its texture key and
// keeps the dump folder's index of what was learned about each key (format,
// alpha class, world or flat use, wrap or clamp, modulate-2x, and whether one
// texture id showed several pictures). It can also walk the game library's
// drawing surfaces for pictures that were never uploaded. Switched on by
// PN_TEXTURE_DUMP; with the dump off every hook returns at once. Everything
// runs on the thread that calls the video table.

#include <cstdint>

#include "shared/hal/pn_hal.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::video::texdump {

// The game library's surface functions; either may be missing.
struct Surfaces {
  PnSurfaceListFn list = nullptr;
  PnSurfaceFn texels = nullptr;
};

// Reads the settings, prepares the folder, loads its index and switches the
// dump on; false when it stays off (no folder, or one that cannot be used).
bool start(void* game_library);
bool start(const Surfaces& surfaces);

bool on();

void on_texture_create(std::uint32_t id, const PnHalTextureDesc* desc);
void on_texture_update(std::uint32_t id, const PnHalRect* rect, const void* pixels, std::int32_t pitch);
void on_texture_destroy(std::uint32_t id);
void on_draw(const PnHalDrawState* state, const PnHalVertex* vertices, std::uint32_t count);
void on_sprite(const PnHalDrawState* state);
void on_present();

// Writes what is pending (index, seen and volatile lines) to the folder.
void flush();

// The end of the run (registered with atexit): flushes, prints the summary and
// switches the dump off.
void at_exit();

}  // namespace plankrun::video::texdump
