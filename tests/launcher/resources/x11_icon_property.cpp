/*
 * Asks SDL for the X11 display and window behind an SDL window and copies its icon property into a
 * vector, which stays empty if any step fails.
 */
#include "tests/launcher/resources/x11_icon_property.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace bowlside2::testing {

std::vector<unsigned long> x11_icon_property(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version before it fills in the rest, so it has to be set first.
  SDL_VERSION(&info.version);
  std::vector<unsigned long> values;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return values;
  Display* display = info.info.x11.display;
  Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length counts 32-bit units: a 256 by 256 icon takes 65538, well under 1 << 20.
  if (XGetWindowProperty(display, info.info.x11.window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Format 32 properties come back as one long a value.
    auto* longs = reinterpret_cast<unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace bowlside2::testing
