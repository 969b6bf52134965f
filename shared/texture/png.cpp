// The picture itself, and reading and writing PNG files.

#include "shared/texture/png.h"

#include <fstream>
#include <new>
#include <string_view>
#include <utility>

#include "shared/texture/png_format.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2::png {

using detail::fail;
using detail::kNoMemory;

// The sides are widened to size_t before multiplying: a 32768 x 32768 image needs 4294967296
// bytes, one more than 32 bits can express.
Image::Image(std::int32_t width, std::int32_t height)
    : width(width),
      height(height),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

Image::Image(Image&& other) noexcept
    : width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)),
      pixels(std::move(other.pixels)) {
  other.pixels.clear();
}

Image& Image::operator=(Image&& other) noexcept {
  // On self-assignment the clear below would throw the pixels away while width and height kept
  // their values.
  if (this != &other) {
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    pixels = std::move(other.pixels);
    // A vector that was move-assigned from may still hold elements, so this clear keeps the buffer
    // in step with the 0 x 0 size.
    other.pixels.clear();
  }
  return *this;
}

bool read(const std::filesystem::path& path, Image& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open");
  std::vector<std::uint8_t> file;
  try {
    char block[1 << 16];
    // A short last read sets the fail state but still counts its bytes, so a 70000-byte file
    // arrives as 65536 and then 4464; the next read yields nothing and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
      file.insert(file.end(), block, block + in.gcount());
    }
  } catch (const std::bad_alloc&) {
    return fail(error, kNoMemory);
  }
  // A file that opens but cannot be read (a folder, a failing disk) is one
  // that cannot be opened for our purpose.
  if (in.bad()) return fail(error, "cannot open");
  return decode(file, image, error);
}

bool write(const std::filesystem::path& path, const Image& image, bool alpha, std::string& error) {
  std::vector<std::uint8_t> file;
  try {
    file = encode(image, alpha);
  } catch (const std::bad_alloc&) {
    return fail(error, kNoMemory);
  }

  std::filesystem::path temporary = path;
  // Extends the file name itself: "a.png" becomes "a.png.tmp" in the same folder.
  temporary += ".tmp";
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  // A failed write returns before `path` is touched.
  if (!plankrun::files::write_whole_file(temporary, bytes)) return fail(error, "cannot write");
  if (!plankrun::files::replace_with(temporary, path)) return fail(error, "cannot rename the written file");
  return true;
}

}  // namespace bowlside2::png
