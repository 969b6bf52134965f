#include "video/sdl_api.h"

#include <cstring>
#include <string>

#include "platform/library.h"
#include "video/sdl2_table.h"
#include "video/sdl_adapters.h"

namespace plankrun::video {

PnSdlApi pn_sdl_api{};

namespace sdl2 {
Functions api{};
}

namespace {

platform::Library g_module;  // the loaded SDL library, beside the table

// Path buffer of the first attempt: the folder text cut to 259 characters,
// followed by the library's name only when the copy is at most 250 long.
constexpr std::size_t kPathBuffer = 260;
constexpr std::size_t kLongestFolder = 250;

platform::Library open_sdl(const char* folder) {
  if (folder != nullptr) {
    std::string path(folder, strnlen(folder, kPathBuffer - 1));
    if (path.size() <= kLongestFolder) {
      path += kSdlLibraryName;
      platform::Library library = platform::Library::open(path);
      if (library.loaded()) return library;
    }
  }
  return platform::Library::open(kSdlLibraryName);
}

// Looks SDL2's functions up in order; the first absent one is named in
// `missing`, and the lookup goes on to the end.
bool resolve_functions(const platform::Library& library, const char** missing) {
  bool complete = true;
#define PN_SDL2_RESOLVE(name)                                            \
  sdl2::api.name = library.function<decltype(&::name)>(#name);           \
  if (sdl2::api.name == nullptr && complete) {                           \
    complete = false;                                                    \
    if (missing != nullptr) *missing = #name;                            \
  }
  PN_SDL2_FUNCTIONS(PN_SDL2_RESOLVE)
#undef PN_SDL2_RESOLVE
  return complete;
}

void fill_slots() {
#define PN_SDL_FILL(ret, name, params) pn_sdl_api.name = &adapters::adapt_##name;
  PN_SDL_API_SLOTS(PN_SDL_FILL)
#undef PN_SDL_FILL
}

}  // namespace

int pn_sdl_load(const char* folder, const char** missing) {
  if (pn_sdl_api.loaded != 0) return 1;
  platform::Library library = open_sdl(folder);
  if (!library.loaded()) {
    if (missing != nullptr) *missing = kSdlLibraryName;
    return 0;
  }
  if (!resolve_functions(library, missing)) {
    std::memset(&sdl2::api, 0, sizeof sdl2::api);
    std::memset(&pn_sdl_api, 0, sizeof pn_sdl_api);
    return 0;  // `library` unloads as it goes
  }
  g_module = std::move(library);
  fill_slots();
  pn_sdl_api.loaded = 1;
  return 1;
}

void pn_sdl_unload() {
  if (pn_sdl_api.loaded != 0) {
    adapters::close_audio();
    adapters::clear_properties();
  }
  std::memset(&pn_sdl_api, 0, sizeof pn_sdl_api);
  std::memset(&sdl2::api, 0, sizeof sdl2::api);
  g_module = platform::Library();
}

}  // namespace plankrun::video
