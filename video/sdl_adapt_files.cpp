// Folder listings and PNG pictures, which SDL2 does not offer: listings come
// from the file system, pictures from the project's PNG decoder.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "shared/texture/png.h"
#include "video/sdl2_table.h"
#include "video/sdl_adapters.h"

namespace plankrun::video::adapters {

namespace {

// Lists folder trees and builds 32-bit surfaces. A listing walks the tree, filters relative names
// through matches and packs the result with pack_list. Loading and converting both get their
// surface from new_surface. The two kinds of result use different allocators: lists go back
// through SDL_free, surfaces through adapt_SDL_DestroySurface. Failures return null after
// set_error.
constexpr sdl::GlobFlags kGlobCaseInsensitive = 1;

char fold(char c, bool insensitive) {
  // Folds ASCII letters only; bytes of other characters must match exactly.
  return insensitive && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Wildcards "*" (any run, "/" included) and "?" (one character) over the
// whole text.
bool matches(const char* pattern, const char* text, bool insensitive) {
  // These mark the latest "*" and the text position where its run currently ends. Only the latest
  // is needed, since a later star can absorb whatever an earlier one would have.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text != '\0') {
    if (*pattern == '*') {
      // The star first stands for an empty run and grows only on a mismatch.
      star = pattern++;
      resume = text;
    } else if (*pattern != '\0' && (*pattern == '?' || fold(*pattern, insensitive) == fold(*text, insensitive))) {
      ++pattern;
      ++text;
    } else if (star != nullptr) {
      // Goes back to just after the star and gives it one more character. For "*.png" on
      // "a.b.png", the try at ".b" fails, the run grows to "a.b" and the rest fits.
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// One allocation (freed with SDL_free): the entry pointers, a null, then the
// texts they point at.
char** pack_list(const std::vector<std::string>& names) {
  // With 8-byte pointers, "a" and "bc" need 3 * 8 + 2 + 3 = 29 bytes.
  std::size_t bytes = (names.size() + 1) * sizeof(char*);
  for (const std::string& name : names) bytes += name.size() + 1;
  auto* block = static_cast<char**>(sdl2::api.SDL_malloc(bytes));
  if (block == nullptr) {
    set_error("out of memory");
    return nullptr;
  }
  // The texts follow the pointers because characters need no alignment, whereas pointers do.
  char* text = reinterpret_cast<char*>(block + names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    block[i] = text;
    std::memcpy(text, names[i].c_str(), names[i].size() + 1);
    text += names[i].size() + 1;
  }
  block[names.size()] = nullptr;
  return block;
}

sdl::Surface* new_surface(int width, int height, std::uint32_t format) {
  const std::size_t pixel_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // The header and its pixels share one block, with the pixels right behind the header, so a
  // single free releases both.
  void* block = std::malloc(sizeof(sdl::Surface) + pixel_bytes);
  if (block == nullptr) {
    set_error("out of memory");
    return nullptr;
  }
  auto* surface = static_cast<sdl::Surface*>(block);
  *surface = sdl::Surface{0, format, width, height, width * 4, surface + 1, 1, nullptr};
  return surface;
}

bool is_32_bit_format(std::uint32_t format) {
  return format == sdl::kPixelFormatARGB8888 || format == sdl::kPixelFormatABGR8888;
}

}  // namespace

// Every entry below `path`, sub-folders included ("sub/name"), whose relative
// name matches `pattern` (every entry for a null pattern).
char** adapt_SDL_GlobDirectory(const char* path, const char* pattern, sdl::GlobFlags flags, int* count) {
  // Set before anything can fail, so every null return leaves the count at 0.
  if (count != nullptr) *count = 0;
  if (path == nullptr) {
    set_error("no folder to list");
    return nullptr;
  }
  std::error_code error;
  const std::filesystem::path root(path);
  std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied,
                                                   error);
  if (error) {
    set_error(("cannot list " + root.string() + ": " + error.message()).c_str());
    return nullptr;
  }
  std::vector<std::string> names;
  // Advances with an error code because the plain ++ throws; an error midway ends the walk and the
  // names found so far are still returned.
  for (; it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().lexically_relative(root).generic_string();
    if (pattern == nullptr || matches(pattern, name.c_str(), (flags & kGlobCaseInsensitive) != 0)) {
      names.push_back(name);
    }
  }
  // No match still gives a valid list holding just the null end marker, which also has to be
  // freed.
  char** list = pack_list(names);
  if (list != nullptr && count != nullptr) *count = static_cast<int>(names.size());
  return list;
}

// A 32-bit surface whose bytes are red, green, blue, alpha.
sdl::Surface* adapt_SDL_LoadPNG(const char* file) {
  if (file == nullptr) {
    set_error("no PNG file named");
    return nullptr;
  }
  bowlside2::png::Image image;
  std::string error;
  if (!bowlside2::png::read(file, image, error)) {
    set_error((std::string(file) + ": " + error).c_str());
    return nullptr;
  }
  sdl::Surface* surface = new_surface(image.width, image.height, sdl::kPixelFormatABGR8888);
  // The decoder's pixels must fill no more than width * height * 4 bytes, the room new_surface
  // reserves.
  if (surface != nullptr) std::memcpy(surface->pixels, image.pixels.data(), image.pixels.size());
  return surface;
}

// Between the two 32-bit layouts (red and blue swap places).
sdl::Surface* adapt_SDL_ConvertSurface(sdl::Surface* surface, std::uint32_t format) {
  if (surface == nullptr || !is_32_bit_format(surface->format) || !is_32_bit_format(format)) {
    set_error("unsupported pixel format conversion");
    return nullptr;
  }
  sdl::Surface* copy = new_surface(surface->w, surface->h, format);
  if (copy == nullptr) return nullptr;
  const bool swap = format != surface->format;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are located by each surface's own pitch, as the source's may be wider than its visible
    // pixels.
    const auto* from = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    auto* to = static_cast<std::uint8_t*>(copy->pixels) + static_cast<std::size_t>(y) * copy->pitch;
    std::memcpy(to, from, static_cast<std::size_t>(surface->w) * 4);
    if (swap) {
      // Bytes 0 and 2 trade places while green and alpha stay: 10, 20, 30, 255 becomes 30, 20, 10,
      // 255.
      for (int x = 0; x < surface->w; ++x) std::swap(to[x * 4], to[x * 4 + 2]);
    }
  }
  return copy;
}

// Fits only surfaces made by new_surface, whose pixels need no free of their own; null is allowed.
void adapt_SDL_DestroySurface(sdl::Surface* surface) { std::free(surface); }

}  // namespace plankrun::video::adapters
