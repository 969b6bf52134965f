/*
 * Owns the game's one SDL window and offers it as a window table, together with the blend presets
 * and the key translation. A window is either created from a description or adopted from an
 * existing X11 window, and both refuse while one is held. The wish for OpenGL or Vulkan is read at
 * that moment, so it must be set beforehand. The window, its origin and its queued events live in
 * one state record, which sdl_window_state hands out for the event pump to share.
 */
#include "video/sdl_window.h"

#include "platform/environment.h"
#include "shared/usb_keys/usb_key_table.h"
#include "video/sdl_api.h"
#include "video/sdl_window_state.h"

namespace plankrun::video {

namespace {

const PnSdlApi& sdl_api = pn_sdl_api;

SdlWindowState g_state;

// Shared by creation and adoption. Both flags are written each time, so a false one is passed on
// explicitly.
void set_graphics_properties(sdl::PropertiesID props) {
  sdl_api.SDL_SetBooleanProperty(props, sdl::kPropCreateOpenGL, g_state.want_opengl);
  sdl_api.SDL_SetBooleanProperty(props, sdl::kPropCreateVulkan, g_state.want_vulkan);
}

// Full screen in the display mode nearest the asked size (any refresh rate,
// high-density modes allowed).
void use_exclusive_mode(int width, int height) {
  const sdl::DisplayID display = sdl_api.SDL_GetDisplayForWindow(g_state.window);
  sdl::DisplayMode mode{};
  // When no mode is found the window stays in the full screen it was created with.
  if (sdl_api.SDL_GetClosestFullscreenDisplayMode(display, width, height, 0.0f, true, &mode)) {
    sdl_api.SDL_SetWindowFullscreenMode(g_state.window, &mode);
  }
}

std::int32_t window_create(const PnHalWindowDesc* desc) {
  // A second window is refused; window_destroy must come first.
  if (g_state.window != nullptr || desc == nullptr) return 0;
  const sdl::PropertiesID props = sdl_api.SDL_CreateProperties();
  sdl_api.SDL_SetStringProperty(props, sdl::kPropCreateTitle, desc->title != nullptr ? desc->title : "");
  sdl_api.SDL_SetNumberProperty(props, sdl::kPropCreateWidth, desc->width);
  sdl_api.SDL_SetNumberProperty(props, sdl::kPropCreateHeight, desc->height);
  sdl_api.SDL_SetBooleanProperty(props, sdl::kPropCreateFullscreen, (desc->flags & PN_WINDOW_FULLSCREEN) != 0);
  sdl_api.SDL_SetBooleanProperty(props, sdl::kPropCreateHidden, (desc->flags & PN_WINDOW_HIDDEN) != 0);
  sdl_api.SDL_SetBooleanProperty(props, sdl::kPropCreateResizable, (desc->flags & PN_WINDOW_RESIZABLE) != 0);
  sdl_api.SDL_SetBooleanProperty(props, sdl::kPropCreateBorderless, (desc->flags & PN_WINDOW_BORDERLESS) != 0);
  set_graphics_properties(props);
  g_state.window = sdl_api.SDL_CreateWindowWithProperties(props);
  // The properties are needed just for the call above, so they are freed before its result is
  // tested.
  sdl_api.SDL_DestroyProperties(props);
  g_state.adopted = false;
  if (g_state.window == nullptr) return 0;
  // The cursor is hidden from the start unless PN_SHOW_CURSOR is set; window_show_cursor can
  // change that later.
  if (!platform::get_env("PN_SHOW_CURSOR")) sdl_api.SDL_HideCursor();
  const std::uint32_t exclusive = PN_WINDOW_FULLSCREEN | PN_WINDOW_EXCLUSIVE;
  // Both bits are required: the exclusive flag without the full-screen flag does nothing. The
  // result of the mode change does not affect the return value.
  if ((desc->flags & exclusive) == exclusive) use_exclusive_mode(desc->width, desc->height);
  return 1;
}

// `native_window` is the X11 window's id.
std::int32_t window_adopt(void* native_window) {
  if (native_window == nullptr || g_state.window != nullptr) return 0;
  const sdl::PropertiesID props = sdl_api.SDL_CreateProperties();
  // The pointer is not followed; its value is the id, passed on as a number.
  sdl_api.SDL_SetNumberProperty(props, sdl::kPropCreateX11Window,
                                static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(native_window)));
  set_graphics_properties(props);
  g_state.window = sdl_api.SDL_CreateWindowWithProperties(props);
  sdl_api.SDL_DestroyProperties(props);
  if (g_state.window == nullptr) return 0;
  // Remembered so that window_set_fullscreen leaves an adopted window alone.
  g_state.adopted = true;
  return 1;
}

void window_destroy() {
  if (g_state.window != nullptr) sdl_api.SDL_DestroyWindow(g_state.window);
  g_state.window = nullptr;
  g_state.adopted = false;
  // Drops events still queued, so that a later window does not report those of this one. The
  // OpenGL and Vulkan wishes are kept.
  g_state.events.clear();
}

std::uint32_t window_pump(PnHalWindowEvent* out, std::uint32_t capacity) {
  // Pumped first, so that events arriving just now can be handed out by this same call.
  pn_hal_sdl_process_events();
  return g_state.events.take(out, capacity);
}

// The X11 window's id, as a pointer.
void* window_native_handle() {
  if (g_state.window == nullptr) return nullptr;
  // The last argument is the answer when the window has no X11 id, so null can also mean that.
  return sdl_api.SDL_GetPointerProperty(sdl_api.SDL_GetWindowProperties(g_state.window), sdl::kPropX11Window,
                                        nullptr);
}

// Without a window both sizes are 0, and either pointer may be null.
void window_get_size(std::int32_t* width, std::int32_t* height) {
  int w = 0;
  int h = 0;
  if (g_state.window != nullptr) sdl_api.SDL_GetWindowSize(g_state.window, &w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

void window_set_title(const char* title) {
  if (g_state.window != nullptr) sdl_api.SDL_SetWindowTitle(g_state.window, title != nullptr ? title : "");
}

void window_show_cursor(std::int32_t show) {
  if (show != 0) {
    sdl_api.SDL_ShowCursor();
  } else {
    sdl_api.SDL_HideCursor();
  }
}

std::int32_t window_set_fullscreen(std::int32_t on) {
  if (g_state.window == nullptr || g_state.adopted) return 0;
  return sdl_api.SDL_SetWindowFullscreen(g_state.window, on != 0) ? 1 : 0;
}

}  // namespace

SdlWindowState& sdl_window_state() { return g_state; }

// Filled by position, so the order must follow the fields of PnHalWindow.
const PnHalWindow pn_hal_sdl_window = {
    "sdl",           window_create,        window_adopt,     window_destroy,     window_pump,
    window_native_handle, window_get_size, window_set_title, window_show_cursor, window_set_fullscreen,
};

std::uint32_t pn_hal_sdl_window_subsystems() { return sdl::kInitVideo; }
// Takes effect at the next create or adopt; a window that exists is not changed.
void pn_hal_sdl_window_request_opengl(std::int32_t on) { g_state.want_opengl = on != 0; }
void pn_hal_sdl_window_request_vulkan(std::int32_t on) { g_state.want_vulkan = on != 0; }
void pn_hal_sdl_window_hints() { sdl_api.SDL_SetHint("SDL_WINDOWS_ENABLE_MESSAGELOOP", "0"); }
SDL_Window* pn_hal_sdl_window_get() { return g_state.window; }

std::int32_t pn_hal_key_from_usb(std::int32_t scancode) { return hal::key_from_usb(scancode); }

void pn_hal_blend_preset(PnHalDrawState* state, std::uint32_t preset) {
  if (state == nullptr) return;
  state->blend_op = PN_BLEND_OP_ADD;
  // Set for every preset and taken back in the default case, so the other flags of the state
  // survive.
  state->flags |= PN_DRAW_BLEND;
  switch (preset) {
    case 1:
    case 5:
      // Source times alpha plus target times the rest: alpha 0.25, source 200 and target 100 give
      // 50 + 75 = 125.
      state->src_blend = PN_BLEND_SRC_ALPHA;
      state->dst_blend = PN_BLEND_INV_SRC_ALPHA;
      break;
    case 2:
      state->src_blend = PN_BLEND_ONE;
      state->dst_blend = PN_BLEND_ONE;
      break;
    case 3:
      state->src_blend = PN_BLEND_ONE;
      state->dst_blend = PN_BLEND_ONE;
      // Reverse subtraction takes the source from the target: target 200 and source 50 give 150,
      // so bright sources darken.
      state->blend_op = PN_BLEND_OP_REVERSE_SUBTRACT;
      break;
    case 4:
      // The target keeps its full weight: alpha 0.25, source 200 and target 100 give 50 + 100 =
      // 150.
      state->src_blend = PN_BLEND_SRC_ALPHA;
      state->dst_blend = PN_BLEND_ONE;
      break;
    default:
      // One and zero let the source replace the target, which matches the cleared flag even where
      // the factors are read without it.
      state->src_blend = PN_BLEND_ONE;
      state->dst_blend = PN_BLEND_ZERO;
      state->flags &= ~static_cast<std::uint32_t>(PN_DRAW_BLEND);
      break;
  }
}

}  // namespace plankrun::video
