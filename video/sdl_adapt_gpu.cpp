// The GPU slots: SDL2 has no GPU interface, so every one fails (null, false
// or nothing) and leaves an SDL error text saying so.
#include "video/sdl_adapters.h"

namespace plankrun::video::adapters {

namespace {
constexpr const char* kNoGpu = "SDL2 has no GPU interface";

template <typename T>
T absent() {
  set_error(kNoGpu);
  return T{};
}
template <>
void absent<void>() {
  set_error(kNoGpu);
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PN_SDL_GPU_ABSENT(ret, name, params) \
  ret adapt_##name params { return absent<ret>(); }
PN_SDL_API_GPU_SLOTS(PN_SDL_GPU_ABSENT)
#undef PN_SDL_GPU_ABSENT
#pragma GCC diagnostic pop

}  // namespace plankrun::video::adapters
