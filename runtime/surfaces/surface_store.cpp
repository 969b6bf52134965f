/*
 * Keeps the guest's DirectDraw surfaces: their records live here under an id, their pixels in
 * guest memory from the allocate function. Calls arrive by name in call(), which passes the
 * guest's argument words to the matching method and hands back a status or count. A surface is
 * created, then locked and unlocked or blitted, and goes away when its last reference is released.
 * Each write lock that ends and each blit raises the surface's version, and each surface erased
 * raises the release generation; the texture cache relies on both to know when its copies are
 * stale.
 */
#include "runtime/surfaces/surface_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::surfaces {

namespace {

using guest::read_scalar;
using guest::write_scalar;

// Fields of the guest surface description.
constexpr std::uint32_t kDescSize = 0;
constexpr std::uint32_t kDescFlags = 4;
constexpr std::uint32_t kDescHeight = 8;
constexpr std::uint32_t kDescWidth = 12;
constexpr std::uint32_t kDescPitch = 16;
constexpr std::uint32_t kDescPixels = 36;
constexpr std::uint32_t kDescPixelFormat = 72;
constexpr std::uint32_t kDescBitCount = kDescPixelFormat + 12;
constexpr std::uint32_t kDescCaps = 104;
constexpr std::uint32_t kDescCaps2 = 108;
// Caps, height, width, pitch and pixel format are valid.
constexpr std::uint32_t kDescFilledFlags = 0x100F;

// A word the caller did not pass reads as 0, so a call with too few arguments looks like one with
// null arguments and is not read past its end.
std::uint32_t word_at(const std::vector<std::uint32_t>& words, std::size_t index) {
  return index < words.size() ? words[index] : 0;
}

// Right and bottom are exclusive, and an empty rectangle is refused. On a surface 64 wide, 0 to 64
// passes and 64 to 64 does not. Values are unsigned, so a left edge of -1 reads as 0xFFFFFFFF and
// fails the first test.
bool inside(const SurfaceRect& rect, const Surface& surface) {
  return rect.left < rect.right && rect.top < rect.bottom && rect.right <= surface.width &&
         rect.bottom <= surface.height;
}

}  // namespace

SurfaceStore::SurfaceStore(RetailMemory& memory, Allocate allocate, Release release)
    : memory_(memory), allocate_(allocate), release_(release) {
  // Checked once here, so create_surface and release can call both functions without testing them.
  if (allocate_ == nullptr || release_ == nullptr) {
    throw std::invalid_argument("the surface store needs the guest heap's allocate and release functions");
  }
}

std::uint32_t SurfaceStore::create_surface(std::uint32_t description, std::uint32_t out) {
  // The description must state its own size, which guards against reading fields from a structure
  // of another kind.
  if (description == 0 || out == 0 || read_scalar<std::uint32_t>(memory_, description + kDescSize) != kSurfaceDescBytes) {
    return kSurfaceInvalidArg;
  }
  const auto height = read_scalar<std::uint32_t>(memory_, description + kDescHeight);
  const auto width = read_scalar<std::uint32_t>(memory_, description + kDescWidth);
  const auto bits = read_scalar<std::uint32_t>(memory_, description + kDescBitCount);
  if (height == 0 || width == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return kSurfaceInvalidArg;

  // In 64 bits: a wrapped size would allocate a small block that later locks
  // and blits overrun.
  const std::uint64_t pitch = (std::uint64_t{width} * (bits / 8) + 7) & ~std::uint64_t{7};
  // The pitch is rounded up to a multiple of 8: 3 pixels at 16 bits take 6 bytes and get a pitch
  // of 8, so 10 rows need 80 bytes.
  const std::uint64_t size = pitch * height;
  if (size > 0xFFFFFFFFu) return kSurfaceInvalidArg;

  Surface surface;
  surface.width = width;
  surface.height = height;
  surface.pitch = static_cast<std::uint32_t>(pitch);
  surface.bytes_per_pixel = bits / 8;
  surface.pixels = allocate_(static_cast<std::uint32_t>(size));
  // Nothing has been recorded yet, so a failed allocation leaves the store and the guest's out
  // word unchanged.
  if (surface.pixels == 0) return kSurfaceFail;
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size));
  // New surfaces start with all bytes zero, whatever the heap block held before.
  memory_.write(surface.pixels, zeros);
  const std::vector<std::uint8_t> format = memory_.bytes(description + kDescPixelFormat, kPixelFormatBytes);
  std::copy(format.begin(), format.end(), surface.pixel_format.begin());
  surface.caps = read_scalar<std::uint32_t>(memory_, description + kDescCaps);
  surface.caps2 = read_scalar<std::uint32_t>(memory_, description + kDescCaps2);

  // Ids count upwards and release does not give them back, so an old id does not come to mean a
  // newer surface.
  const std::uint32_t id = next_id_++;
  surfaces_.emplace(id, surface);
  write_scalar<std::uint32_t>(memory_, out, id);
  return kSurfaceOk;
}

std::uint32_t SurfaceStore::lock(std::uint32_t id, std::uint32_t rectangle, std::uint32_t description,
                                 std::uint32_t flags) {
  Surface* surface = find_mutable(id);
  // One lock at a time: a second lock fails until unlock is called, even if both are for reading.
  if (surface == nullptr || description == 0 || surface->locked) return kSurfaceFail;
  std::uint32_t address = surface->pixels;
  if (rectangle != 0) {
    // No pixel address outside the surface is handed out.
    const SurfaceRect rect = this->rectangle(rectangle, *surface);
    if (!inside(rect, *surface)) return kSurfaceInvalidArg;
    // For a rectangle at left 4, top 2 on a surface with pitch 128 and 2 bytes per pixel, the
    // address moves by 2 * 128 + 4 * 2 = 264 bytes.
    address += rect.top * surface->pitch + rect.left * surface->bytes_per_pixel;
  }
  write_description(description, *surface, address);
  surface->locked = true;
  // Remembered for unlock, which raises the version after a write lock only. A read-only lock
  // therefore causes no new texture upload.
  surface->write_lock = (flags & kLockReadOnly) == 0;
  return kSurfaceOk;
}

std::uint32_t SurfaceStore::unlock(std::uint32_t id) {
  Surface* surface = find_mutable(id);
  if (surface == nullptr || !surface->locked) return kSurfaceFail;
  surface->locked = false;
  // The version goes up when the lock ends, not when it begins, because the guest writes its
  // pixels in between.
  if (surface->write_lock) ++surface->version;
  surface->write_lock = false;
  return kSurfaceOk;
}

std::uint32_t SurfaceStore::blt(std::uint32_t destination, std::uint32_t destination_rect, std::uint32_t source,
                                std::uint32_t source_rect) {
  Surface* to = find_mutable(destination);
  const Surface* from = find(source);
  // Neither surface may be locked, since the guest could be working on the pixels through the
  // address it was given.
  if (to == nullptr || from == nullptr || to->locked || from->locked) return kSurfaceFail;
  // Pixels are moved as they are, with no conversion, so both must have the same number of bytes
  // per pixel.
  if (to->bytes_per_pixel != from->bytes_per_pixel) return kSurfaceInvalidArg;
  const SurfaceRect d = rectangle(destination_rect, *to);
  const SurfaceRect s = rectangle(source_rect, *from);
  if (!inside(d, *to) || !inside(s, *from)) return kSurfaceInvalidArg;

  const std::uint32_t bpp = to->bytes_per_pixel;
  const std::uint32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const std::uint32_t sw = s.right - s.left, sh = s.bottom - s.top;
  const auto at = [bpp](const Surface& surface, std::uint32_t x, std::uint32_t y) {
    return surface.pixels + y * surface.pitch + x * bpp;
  };
  if (dw == sw && dh == sh) {
    for (std::uint32_t row = 0; row < dh; ++row) {
      // Copied row by row because the two surfaces may differ in pitch, and bytes outside the
      // rectangle must stay as they are.
      memory_.copy(at(*to, d.left, d.top + row), at(*from, s.left, s.top + row), std::uint64_t{dw} * bpp);
    }
  } else {
    // Nearest texel; a source row is read once for all its destination columns.
    for (std::uint32_t row = 0; row < dh; ++row) {
      // Stretching 4 source rows to 8, destination row 5 reads source row 5 * 4 / 8 = 2. As row is
      // less than dh, the result stays below sh; the product is formed in 64 bits so that it
      // cannot wrap.
      const std::uint32_t source_row = s.top + static_cast<std::uint32_t>(std::uint64_t{row} * sh / dh);
      const std::vector<std::uint8_t> line = memory_.bytes(at(*from, s.left, source_row), std::uint64_t{sw} * bpp);
      std::vector<std::uint8_t> out(std::size_t{dw} * bpp);
      for (std::uint32_t column = 0; column < dw; ++column) {
        // The same rule across: shrinking 3 columns to 2 gives source columns 0 and 1 * 3 / 2 = 1.
        const auto source_column = static_cast<std::size_t>(std::uint64_t{column} * sw / dw);
        std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(source_column * bpp), bpp,
                    out.begin() + static_cast<std::ptrdiff_t>(std::size_t{column} * bpp));
      }
      memory_.write(at(*to, d.left, d.top + row), out);
    }
  }
  ++to->version;
  return kSurfaceOk;
}

// Returns the references that remain, so 0 means the surface is gone or the id was unknown.
std::uint32_t SurfaceStore::release(std::uint32_t id) {
  Surface* surface = find_mutable(id);
  if (surface == nullptr) return 0;
  if (--surface->references > 0) return surface->references;
  // The pixels are freed first, because their address is lost with the record.
  release_(surface->pixels);
  surfaces_.erase(id);
  // Raised just when a surface is really erased. It makes every texture cache slot filled earlier
  // miss, so none follows a pointer to the erased record.
  ++release_generation_;
  return 0;
}

std::uint32_t SurfaceStore::pixel_format(std::uint32_t id, std::uint32_t out) {
  const Surface* surface = find(id);
  if (surface == nullptr || out == 0) return kSurfaceFail;
  memory_.write(out, surface->pixel_format.data(), kPixelFormatBytes);
  return kSurfaceOk;
}

std::uint32_t SurfaceStore::surface_desc(std::uint32_t id, std::uint32_t out) {
  const Surface* surface = find(id);
  if (surface == nullptr || out == 0) return kSurfaceFail;
  // The pixel address is given as 0; the guest gets a real one through lock alone.
  write_description(out, *surface, 0);
  return kSurfaceOk;
}

// A null address stands for the whole surface. Otherwise four words are read as left, top, right
// and bottom without any check, so callers must test the result with inside before using it.
SurfaceRect SurfaceStore::rectangle(std::uint32_t address, const Surface& surface) const {
  if (address == 0) return {0, 0, surface.width, surface.height};
  return {read_scalar<std::uint32_t>(memory_, address), read_scalar<std::uint32_t>(memory_, address + 4),
          read_scalar<std::uint32_t>(memory_, address + 8), read_scalar<std::uint32_t>(memory_, address + 12)};
}

bool SurfaceStore::call(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& result) {
  const auto w = [&words](std::size_t index) { return word_at(words, index); };
  if (name == "ddraw_create_surface") {
    result = create_surface(w(0), w(1));
  } else if (name == "ddraw_surface_lock") {
    result = lock(w(0), w(1), w(2), w(3));
  } else if (name == "ddraw_surface_unlock") {
    result = unlock(w(0));
  } else if (name == "ddraw_surface_blt") {
    result = blt(w(0), w(1), w(2), w(3));
  } else if (name == "ddraw_surface_release") {
    result = release(w(0));
  } else if (name == "ddraw_surface_pixel_format") {
    result = pixel_format(w(0), w(1));
  } else if (name == "ddraw_surface_desc") {
    result = surface_desc(w(0), w(1));
  } else if (name == "ddraw_device_set_texture") {
    // Accepted without any effect on the store, so that the call counts as handled.
    result = kSurfaceOk;
  } else {
    // The name belongs to no surface call. The result is left untouched, and the caller learns
    // from false that it must deal with the call itself.
    return false;
  }
  return true;
}

// The pointer stays good only until the surface is released for the last time, so a holder must
// watch the release generation.
const Surface* SurfaceStore::find(std::uint32_t id) const {
  const auto found = surfaces_.find(id);
  return found == surfaces_.end() ? nullptr : &found->second;
}

Surface* SurfaceStore::find_mutable(std::uint32_t id) {
  const auto found = surfaces_.find(id);
  return found == surfaces_.end() ? nullptr : &found->second;
}

// The description is built in a zeroed local array and written in one go, so the fields not set
// here reach the guest as 0 and nothing of its earlier contents remains.
void SurfaceStore::write_description(std::uint32_t out, const Surface& surface, std::uint32_t pixel_address) {
  std::array<std::uint8_t, kSurfaceDescBytes> desc{};
  const auto put = [&desc](std::uint32_t offset, std::uint32_t value) {
    std::memcpy(desc.data() + offset, &value, sizeof value);
  };
  put(kDescSize, kSurfaceDescBytes);
  put(kDescFlags, kDescFilledFlags);
  put(kDescHeight, surface.height);
  put(kDescWidth, surface.width);
  put(kDescPitch, surface.pitch);
  put(kDescPixels, pixel_address);
  std::copy(surface.pixel_format.begin(), surface.pixel_format.end(), desc.begin() + kDescPixelFormat);
  put(kDescCaps, surface.caps);
  put(kDescCaps2, surface.caps2);
  memory_.write(out, desc.data(), desc.size());
}

}  // namespace plankrun::runtime::surfaces
