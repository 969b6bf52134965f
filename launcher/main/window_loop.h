#pragma once
// The window loop's pieces that the launcher program and the window tests
// share: the events, one drawn frame and picture mode.

#include <cstdint>
#include <string>

#include "launcher/main/command_line.h"

union SDL_Event;
struct SDL_Renderer;

namespace bowlside2 {

class App;

struct LoopState {
  SDL_Renderer* renderer = nullptr;
  CommandLine line;
  bool hidden_for_play = false;
  int frames_counted = 0;  // picture mode
};

// What one event does to the App: pad activity, pads opened when connected,
// the key capture, the interface, console mode lost with full screen, quit.
void handle_event(App& app, LoopState& loop, const SDL_Event& event);

// Drains SDL's event queue through `handle_event`.
void drain_events(App& app, LoopState& loop);

// One pass of the loop after the events: hidden while the game runs, idle
// while minimised, update-now mode, else one drawn and presented frame.
void loop_iteration(App& app, LoopState& loop);

// The rendered pixels of the renderer as a BMP file; false when reading them failed.
bool save_renderer_bmp(SDL_Renderer* renderer, const std::string& path);

}  // namespace bowlside2
