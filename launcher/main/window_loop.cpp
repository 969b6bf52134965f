/*
 * Turns SDL events into App state, then draws one interface frame per pass or idles when there is
 * nothing to draw. handle_event notes whether the pad or the mouse and keyboard are in use, offers
 * the event to the key capture and then to ImGui, and last looks for lost full screen and quit.
 * loop_iteration works on the same App and LoopState; it sets hidden_for_play while the game runs,
 * and that flag keeps the full-screen check in handle_event quiet meanwhile.
 */
#include "launcher/main/window_loop.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>

#include "launcher/main/app.h"
#include "launcher/main/capture.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/main/ui_style.h"

namespace bowlside2 {

namespace {

// Axis travel out of 32767 that counts as using the pad, about half way, so the small drift of a
// resting stick does not.
constexpr int kPadAxisActive = 16000;
constexpr float kMouseMoveQuiet = 3.0f;
constexpr int kPictureFrame = 8;

// Reads event.window, so the caller must first check that the event is an SDL_WINDOWEVENT. False
// while there is no window.
bool own_window_event(const App& app, const SDL_Event& event) {
  return app.window && event.window.windowID == SDL_GetWindowID(app.window);
}

// Called again on each drawn pass while update_now is set: it starts the install, waits, then
// applies it. A state that matches no branch, such as an install still under way, changes nothing
// and is looked at again on the next pass.
void update_now_step(App& app) {
  const UpdateCheck::State check = app.update_check->state();
  if (check == UpdateCheck::newer && !app.update_install) {
    app.start_update_install();
  } else if (app.update_install && app.update_install->state() == UpdateInstall::ready) {
    app.update_now = false;
    app.apply_update();
  } else if (app.update_install && app.update_install->state() == UpdateInstall::failed) {
    std::fprintf(stderr, "update: %s\n", app.update_install->error().c_str());
    app.update_now = false;
  } else if (check == UpdateCheck::up_to_date || check == UpdateCheck::no_release || check == UpdateCheck::failed) {
    app.update_now = false;
  }
}

}  // namespace

void handle_event(App& app, LoopState& loop, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      app.pad_active = false;
      break;
    case SDL_MOUSEMOTION:
      // Both directions are added: a jolt of 2 and 1 makes 3 and is ignored, 2 and 2 makes 4 and
      // ends pad use.
      if (std::abs(static_cast<float>(event.motion.xrel)) + std::abs(static_cast<float>(event.motion.yrel)) >
          kMouseMoveQuiet)
        app.pad_active = false;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (std::abs(static_cast<int>(event.caxis.value)) > kPadAxisActive) app.pad_active = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      app.pad_active = true;
      app.pad_type = sdl3::gamepad_type(SDL_GameControllerFromInstanceID(event.cbutton.which));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, not the instance id that button events carry.
      SDL_GameControllerOpen(event.cdevice.which);
      break;
    default:
      break;
  }
  // An event the capture takes stops here, so the key being bound does not also work the
  // interface.
  if (app.capture.active && offer_to_capture(app, event, sdl3::ticks_ms())) return;
  if (ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(&event);
  if (event.type == SDL_WINDOWEVENT && own_window_event(app, event) && !loop.hidden_for_play && app.console &&
      !app.console_keeps_window && !sdl3::window_fullscreen(app.window)) {
    // The window left full screen: console mode off and forgotten.
    app.console = false;
    app.focus_reset = false;
    sdl3::set_window_fullscreen(app.window, false);
    app.settings.ConsoleMode = false;
    app.rescale();
  }
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE && own_window_event(app, event)))
    app.quit = true;
}

void drain_events(App& app, LoopState& loop) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_event(app, loop, event);
}

bool save_renderer_bmp(SDL_Renderer* renderer, const std::string& path) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  bool saved = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
               SDL_SaveBMP(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

void loop_iteration(App& app, LoopState& loop) {
  if (app.task.kind == Task::play && app.task.running && app.task.game_started) {
    if (!loop.hidden_for_play) {
      SDL_HideWindow(app.window);
      loop.hidden_for_play = true;
    }
    SDL_Delay(100);
    return;
  }
  if (loop.hidden_for_play) {
    loop.hidden_for_play = false;
    SDL_ShowWindow(app.window);
    if (app.console && !app.console_keeps_window) sdl3::set_window_fullscreen(app.window, true);
    SDL_RaiseWindow(app.window);
  }
  if (SDL_GetWindowFlags(app.window) & SDL_WINDOW_MINIMIZED) {
    SDL_Delay(50);
    return;
  }
  if (app.update_now && app.update_check) update_now_step(app);

  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Set after the SDL backend has stored the real pointer and before ImGui::NewFrame, so this
  // frame's hover tests use the given point.
  if (loop.line.hover_x >= 0) io.MousePos = ImVec2(loop.line.hover_x, loop.line.hover_y);
  ImGui::NewFrame();
  app.frame();
  ImGui::Render();

  SDL_RenderSetScale(loop.renderer, io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
  const ImVec4 clear = background_colour(app.light_theme);
  SDL_SetRenderDrawColor(loop.renderer, static_cast<Uint8>(clear.x), static_cast<Uint8>(clear.y),
                         static_cast<Uint8>(clear.z), static_cast<Uint8>(clear.w));
  SDL_RenderClear(loop.renderer);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());

  // The counter stops at kPictureFrame, so the picture is written once. It is read before
  // SDL_RenderPresent, after which the back buffer's contents are no longer defined.
  if (!loop.line.screenshot.empty() && loop.frames_counted < kPictureFrame) {
    if (++loop.frames_counted == kPictureFrame) {
      save_renderer_bmp(loop.renderer, loop.line.screenshot);
      app.quit = true;
    }
  }
  SDL_RenderPresent(loop.renderer);
}

}  // namespace bowlside2
