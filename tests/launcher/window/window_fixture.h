#pragma once
// A launcher window in the test's own process: SDL with a window and a
// software renderer, the interface library with its two back ends, and an
// App on that window. Events are pushed into SDL's queue and drained through
// the window loop's own handler.

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/main/window_loop.h"

namespace bowlside2::testing {

class LauncherWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    window = SDL_CreateWindow("Bowlside2", 0, 0, 320, 240, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    loop.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(loop.renderer, nullptr) << SDL_GetError();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    apply_style_metrics(1.0f);
    apply_theme(false);
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(loop.renderer);
    app = std::make_unique<App>();
    app->window = window;
  }

  void TearDown() override {
    app.reset();
    if (ImGui::GetCurrentContext()) {
      ImGui_ImplSDLRenderer_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (loop.renderer) SDL_DestroyRenderer(loop.renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // Pushes the event and drains the queue through the loop's handler.
  void send(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    drain_events(*app, loop);
  }

  void key(SDL_Scancode code, Uint16 mods = 0, bool down = true) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.keysym.mod = mods;
    send(event);
  }

  void pad_button(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = button;
    send(event);
  }

  void pad_axis(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = axis;
    event.caxis.value = value;
    send(event);
  }

  SDL_Window* window = nullptr;
  LoopState loop;
  std::unique_ptr<App> app;
};

}  // namespace bowlside2::testing
