#pragma once
// The window table "sdl": the one SDL window of the game (created, or adopted
// from an X11 window), the ring of window events it hands the game, and the
// event pump that the window table and the input table share. The pump also
// raises the runner's heartbeat and writes the input log.

#include <cstdint>

#include "shared/hal/pn_hal.h"

struct SDL_Window;

namespace plankrun::video {

extern const PnHalWindow pn_hal_sdl_window;

// The SDL subsystem bits the window table needs: video.
std::uint32_t pn_hal_sdl_window_subsystems();

// Whether windows are created (and adopted) for OpenGL or Vulkan.
void pn_hal_sdl_window_request_opengl(std::int32_t on);
void pn_hal_sdl_window_request_vulkan(std::int32_t on);

// Sets SDL's hints for the window (the message loop hint of the Windows
// build; nothing that SDL2 on X11 reads). The start-up does not call it.
void pn_hal_sdl_window_hints();

// The SDL window, null without one.
SDL_Window* pn_hal_sdl_window_get();

// The event pump: gathers SDL's events, raises the heartbeat, queues the
// window's events, logs input, and passes gamepad arrivals and departures on.
void pn_hal_sdl_process_events();

// Who hears of gamepads arriving and leaving (by instance id): the input
// table. Null handlers (the default) ignore them.
using PadEventHandler = void (*)(std::uint32_t instance_id);
void pn_hal_sdl_set_pad_handlers(PadEventHandler added, PadEventHandler removed);

// The game's key code of an SDL scancode (a USB keyboard usage); 0 when the
// key has none.
std::int32_t pn_hal_key_from_usb(std::int32_t scancode);

// Fills the blend fields of a draw state from a preset: 1 and 5 alpha
// blending, 2 additive, 3 reverse-subtractive, 4 alpha-additive, any other
// number no blending.
void pn_hal_blend_preset(PnHalDrawState* state, std::uint32_t preset);

}  // namespace plankrun::video
