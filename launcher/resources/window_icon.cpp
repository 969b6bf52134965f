#include <SDL.h>

#include <string>

#include "launcher/resources/resources.h"
#include "shared/texture/png.h"

namespace bowlside2 {

namespace {

// The largest image of the group that decodes. SDL takes one icon a window
// and the window manager scales it for every place it shows it (title bar,
// task switcher), so the largest gives the best result everywhere.
bool largest_icon_image(int group, png::Image& image) {
  std::vector<std::vector<std::uint8_t>> files = icon_group_images(group);
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    std::string error;
    if (png::decode(*file, image, error)) return true;
  }
  return false;
}

}  // namespace

void set_window_icon(SDL_Window* window) {
  if (window == nullptr) return;
  png::Image image;
  if (!largest_icon_image(kIconGroupResource, image)) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      image.pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
  SDL_FreeSurface(surface);
}

}  // namespace bowlside2
