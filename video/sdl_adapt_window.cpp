// Windows, displays, the cursor and OpenGL contexts: SDL3's calls over SDL2.
// SDL3 numbers displays from 1 where SDL2 counts them from 0; windows are
// described by property sets.
#include <map>
#include <set>

#include "video/sdl2_table.h"
#include "video/sdl_adapters.h"

namespace plankrun::video::adapters {

namespace {
// A reference and not a copy: the table is still zero when this is initialised, and `pn_sdl_load`
// fills it later.
const sdl2::Functions& s = sdl2::api;

// One set per window, made on the first request and then handed out again. Neither container has a
// lock, so window calls must stay on one thread.
std::map<SDL_Window*, sdl::PropertiesID> g_window_properties;
std::set<SDL_Window*> g_exclusive_windows;  // given a full-screen display mode

// Display 1 becomes index 0. Display 0, which stands for no display, becomes -1, an index SDL2
// rejects.
int display_index(sdl::DisplayID display) { return static_cast<int>(display) - 1; }

// SDL2 gives whole hertz, so 60 becomes 60.0 and the fraction 60/1, while an unknown rate of 0
// becomes 0/0.
sdl::DisplayMode from_sdl2(const SDL_DisplayMode& mode, sdl::DisplayID display) {
  return sdl::DisplayMode{display, mode.format, mode.w, mode.h, 1.0f, static_cast<float>(mode.refresh_rate),
                          mode.refresh_rate, mode.refresh_rate != 0 ? 1 : 0, nullptr};
}

// `from` has to stay a reference: callers fill the same rectangle in the call that yields
// `result`, and a by-value copy could be taken before it is filled.
bool rect_result(int result, const SDL_Rect& from, sdl::Rect* rect) {
  if (result != 0) return false;
  if (rect != nullptr) *rect = sdl::Rect{from.x, from.y, from.w, from.h};
  return true;
}

}  // namespace

// Without this, a later window that gets the same address would inherit the old window's
// properties and full-screen choice. A window with no entry passes through harmlessly.
void forget_window_properties(SDL_Window* window) {
  auto found = g_window_properties.find(window);
  if (found != g_window_properties.end()) {
    adapt_SDL_DestroyProperties(found->second);
    g_window_properties.erase(found);
  }
  g_exclusive_windows.erase(window);
}

// A new window from the creation properties, or, with an X11 window id in
// them, SDL's window over that X11 window.
SDL_Window* adapt_SDL_CreateWindowWithProperties(sdl::PropertiesID props) {
  const bool opengl = get_boolean_property(props, sdl::kPropCreateOpenGL, false);
  const bool vulkan = get_boolean_property(props, sdl::kPropCreateVulkan, false);
  const std::int64_t foreign = get_number_property(props, sdl::kPropCreateX11Window, 0);
  // For an adopted window only the OpenGL and Vulkan properties count; title, size and the other
  // flags are not read. The hints come first because SDL2 consults them inside
  // SDL_CreateWindowFrom.
  if (foreign != 0) {
    s.SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, opengl ? "1" : "0");
    s.SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_VULKAN, vulkan ? "1" : "0");
    return s.SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(foreign)));
  }
  Uint32 flags = 0;
  if (get_boolean_property(props, sdl::kPropCreateFullscreen, false)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (get_boolean_property(props, sdl::kPropCreateHidden, false)) flags |= SDL_WINDOW_HIDDEN;
  if (get_boolean_property(props, sdl::kPropCreateResizable, false)) flags |= SDL_WINDOW_RESIZABLE;
  if (get_boolean_property(props, sdl::kPropCreateBorderless, false)) flags |= SDL_WINDOW_BORDERLESS;
  if (opengl) flags |= SDL_WINDOW_OPENGL;
  if (vulkan) flags |= SDL_WINDOW_VULKAN;
  // This points into the property set's own string, so the title must stay unchanged until
  // SDL_CreateWindow returns.
  const char* title = get_string_property(props, sdl::kPropCreateTitle, "");
  const int width = static_cast<int>(get_number_property(props, sdl::kPropCreateWidth, 0));
  const int height = static_cast<int>(get_number_property(props, sdl::kPropCreateHeight, 0));
  return s.SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
}

void adapt_SDL_DestroyWindow(SDL_Window* window) {
  if (window == nullptr) return;
  // The records are keyed by the pointer, so they go while the window still exists.
  forget_window_properties(window);
  s.SDL_DestroyWindow(window);
}

// The window's properties: the X11 window it lives in, under
// kPropX11Window, when SDL runs on X11.
sdl::PropertiesID adapt_SDL_GetWindowProperties(SDL_Window* window) {
  if (window == nullptr) return 0;
  auto found = g_window_properties.find(window);
  if (found != g_window_properties.end()) return found->second;
  const sdl::PropertiesID props = adapt_SDL_CreateProperties();
  SDL_SysWMinfo info{};
  // SDL2 reads the version field to learn which layout of the structure the caller was built with,
  // so it must be set before the query.
  SDL_VERSION(&info.version);
  if (s.SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    // The id is stored as the pointer kind, so only a pointer read finds it; a number read would
    // return its fallback.
    adapt_SDL_SetPointerProperty(props, sdl::kPropX11Window,
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(info.info.x11.window)));
  }
  // The set is remembered even when it is empty, so a window keeps the same id until it is
  // forgotten.
  g_window_properties[window] = props;
  return props;
}

sdl::WindowID adapt_SDL_GetWindowID(SDL_Window* window) { return s.SDL_GetWindowID(window); }

bool adapt_SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  if (window == nullptr) return false;
  s.SDL_GetWindowSize(window, w, h);
  return true;
}
bool adapt_SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h) {
  if (window == nullptr) return false;
  s.SDL_GetWindowSizeInPixels(window, w, h);
  return true;
}

// SDL2's display 0 is the primary one, hence 1 here. No display, or a negative error, gives 0.
sdl::DisplayID adapt_SDL_GetPrimaryDisplay() { return s.SDL_GetNumVideoDisplays() > 0 ? 1 : 0; }

bool adapt_SDL_GetDisplayUsableBounds(sdl::DisplayID display, sdl::Rect* rect) {
  SDL_Rect bounds{};
  return rect_result(s.SDL_GetDisplayUsableBounds(display_index(display), &bounds), bounds, rect);
}
bool adapt_SDL_GetDisplayBounds(sdl::DisplayID display, sdl::Rect* rect) {
  SDL_Rect bounds{};
  return rect_result(s.SDL_GetDisplayBounds(display_index(display), &bounds), bounds, rect);
}

// The record stays valid until the next call for the same display.
const sdl::DisplayMode* adapt_SDL_GetDesktopDisplayMode(sdl::DisplayID display) {
  // Map entries do not move when others are added, so a record for one display survives queries
  // about another.
  static std::map<sdl::DisplayID, sdl::DisplayMode> modes;
  SDL_DisplayMode mode{};
  if (s.SDL_GetDesktopDisplayMode(display_index(display), &mode) != 0) return nullptr;
  modes[display] = from_sdl2(mode, display);
  return &modes[display];
}

bool adapt_SDL_SetWindowTitle(SDL_Window* window, const char* title) {
  if (window == nullptr) return false;
  s.SDL_SetWindowTitle(window, title != nullptr ? title : "");
  return true;
}

// Desktop full screen, or the display mode the window was given.
bool adapt_SDL_SetWindowFullscreen(SDL_Window* window, bool fullscreen) {
  if (window == nullptr) return false;
  Uint32 flags = 0;
  // Plain SDL_WINDOW_FULLSCREEN switches to the mode stored by
  // `adapt_SDL_SetWindowFullscreenMode`. Flags of 0 return the window to windowed state.
  if (fullscreen) flags = g_exclusive_windows.count(window) != 0 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  return s.SDL_SetWindowFullscreen(window, flags) == 0;
}

sdl::DisplayID adapt_SDL_GetDisplayForWindow(SDL_Window* window) {
  const int index = s.SDL_GetWindowDisplayIndex(window);
  // Index 0 becomes display 1, and a negative error becomes 0.
  return index < 0 ? 0 : static_cast<sdl::DisplayID>(index + 1);
}

bool adapt_SDL_GetClosestFullscreenDisplayMode(sdl::DisplayID display, int w, int h, float refresh_rate,
                                               bool /*include_high_density_modes*/, sdl::DisplayMode* closest) {
  SDL_DisplayMode wanted{};
  wanted.w = w;
  wanted.h = h;
  // The fraction is cut off, so 59.94 asks for 59.
  wanted.refresh_rate = static_cast<int>(refresh_rate);
  SDL_DisplayMode found{};
  if (s.SDL_GetClosestDisplayMode(display_index(display), &wanted, &found) == nullptr) return false;
  if (closest != nullptr) *closest = from_sdl2(found, display);
  return true;
}

// A null mode goes back to desktop full screen.
bool adapt_SDL_SetWindowFullscreenMode(SDL_Window* window, const sdl::DisplayMode* mode) {
  if (window == nullptr) return false;
  if (mode == nullptr) {
    // Only the choice is changed; the window itself follows at the next
    // `adapt_SDL_SetWindowFullscreen`.
    g_exclusive_windows.erase(window);
    return true;
  }
  SDL_DisplayMode wanted{};
  wanted.format = mode->format;
  wanted.w = mode->w;
  wanted.h = mode->h;
  wanted.refresh_rate = static_cast<int>(mode->refresh_rate);
  if (s.SDL_SetWindowDisplayMode(window, &wanted) != 0) return false;
  // The window is marked only after SDL2 accepted the mode, so a refused mode leaves the earlier
  // choice standing.
  g_exclusive_windows.insert(window);
  return true;
}

// SDL2 answers 0 or 1 for the cursor's state and a negative number on error, so anything from 0 up
// is success.
bool adapt_SDL_ShowCursor() { return s.SDL_ShowCursor(SDL_ENABLE) >= 0; }
bool adapt_SDL_HideCursor() { return s.SDL_ShowCursor(SDL_DISABLE) >= 0; }

// SDL2 has a context-flags word where SDL3 has none before it: the later
// attributes move up by one.
bool adapt_SDL_GL_SetAttribute(sdl::GLAttr attr, int value) {
  int sdl2_attr = attr;
  // SDL2 keeps SDL_GL_CONTEXT_EGL at 19, so flags go from 19 to 20 and the profile mask from 20 to
  // 21, while the version attributes 17 and 18 pass unchanged.
  if (attr >= sdl::kGlContextFlags) sdl2_attr = attr + 1;
  return s.SDL_GL_SetAttribute(static_cast<SDL_GLattr>(sdl2_attr), value) == 0;
}
sdl::GLContext adapt_SDL_GL_CreateContext(SDL_Window* window) { return s.SDL_GL_CreateContext(window); }
bool adapt_SDL_GL_MakeCurrent(SDL_Window* window, sdl::GLContext context) {
  return s.SDL_GL_MakeCurrent(window, context) == 0;
}
sdl::FunctionPointer adapt_SDL_GL_GetProcAddress(const char* proc) {
  return reinterpret_cast<sdl::FunctionPointer>(s.SDL_GL_GetProcAddress(proc));
}
bool adapt_SDL_GL_DestroyContext(sdl::GLContext context) {
  if (context == nullptr) return false;
  // SDL2's call returns nothing, so true means only that there was a context to delete.
  s.SDL_GL_DeleteContext(context);
  return true;
}
bool adapt_SDL_GL_SwapWindow(SDL_Window* window) {
  if (window == nullptr) return false;
  s.SDL_GL_SwapWindow(window);
  return true;
}
bool adapt_SDL_GL_SetSwapInterval(int interval) { return s.SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace plankrun::video::adapters
