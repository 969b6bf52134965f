#pragma once
// Inside the window table and its event pump: the state they share.

#include "video/window_event_ring.h"

struct SDL_Window;

namespace plankrun::video {

struct SdlWindowState {
  SDL_Window* window = nullptr;
  bool adopted = false;
  bool want_opengl = false;
  bool want_vulkan = false;
  WindowEventRing events;
};

SdlWindowState& sdl_window_state();

}  // namespace plankrun::video
