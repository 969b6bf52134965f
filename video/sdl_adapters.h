#pragma once
// Inside the SDL adapters only: one adapter function per slot of
// `pn_sdl_api`, named after its slot, each carrying out SDL3's call over SDL2
// (or, for the GPU slots, failing). The adapters are spread over files by
// topic; `pn_sdl_load` puts them into the table.

#include "video/sdl_api.h"

namespace plankrun::video::adapters {

#define PN_SDL_ADAPTER_DECLARATION(ret, name, params) ret adapt_##name params;
PN_SDL_API_SLOTS(PN_SDL_ADAPTER_DECLARATION)
#undef PN_SDL_ADAPTER_DECLARATION

// Sets SDL's error text (through SDL2, so SDL_GetError answers it).
void set_error(const char* text);

// Forgets what the adapters keep about one window (its properties, its
// full-screen mode) when it is destroyed.
void forget_window_properties(SDL_Window* window);

// The number and boolean values of a property set, as the window adapters
// read them; `fallback` when the set or the name is absent or of another kind.
std::int64_t get_number_property(sdl::PropertiesID props, const char* name, std::int64_t fallback);
bool get_boolean_property(sdl::PropertiesID props, const char* name, bool fallback);
const char* get_string_property(sdl::PropertiesID props, const char* name, const char* fallback);

// Drops every property set (when the library is unloaded).
void clear_properties();

// The audio adapters' state goes with the library.
void close_audio();

}  // namespace plankrun::video::adapters
