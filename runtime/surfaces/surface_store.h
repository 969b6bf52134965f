#pragma once
// The emulated drawing surfaces of the retail texture and sprite code: each
// surface keeps its pixels in guest memory (so retail code writes them through
// the locked pointer) and its description on the host. The retail calls reach
// the store as the named "ddraw_" services; every answer is one result word
// (0, or one of the failure words below).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::surfaces {

using flat_memory::RetailMemory;

inline constexpr std::uint32_t kSurfaceOk = 0;
inline constexpr std::uint32_t kSurfaceFail = 0x80004005;        // E_FAIL
inline constexpr std::uint32_t kSurfaceInvalidArg = 0x80070057;  // E_INVALIDARG

// The guest surface description's size word, and the rectangle's size.
inline constexpr std::uint32_t kSurfaceDescBytes = 124;
inline constexpr std::uint32_t kPixelFormatBytes = 32;

// Lock flag: the lock only reads, so its unlock keeps the version.
inline constexpr std::uint32_t kLockReadOnly = 0x10;

using PixelFormat = std::array<std::uint8_t, kPixelFormatBytes>;

struct Surface {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t pitch = 0;            // bytes per row, a multiple of 8
  std::uint32_t bytes_per_pixel = 0;  // 1 to 4
  std::uint32_t pixels = 0;           // guest address of pitch x height bytes
  std::uint32_t caps = 0;
  std::uint32_t caps2 = 0;
  std::uint32_t references = 1;
  std::uint32_t version = 1;  // raised whenever the pixels may have changed
  bool locked = false;
  bool write_lock = false;
  PixelFormat pixel_format{};  // the creating description's block, unchanged
};

struct SurfaceRect {
  std::uint32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

class SurfaceStore {
 public:
  using Allocate = std::uint32_t (*)(std::uint32_t size);  // 0: no memory
  using Release = void (*)(std::uint32_t address);

  SurfaceStore(RetailMemory& memory, Allocate allocate, Release release);

  std::uint32_t create_surface(std::uint32_t description, std::uint32_t out);
  std::uint32_t lock(std::uint32_t id, std::uint32_t rectangle, std::uint32_t description, std::uint32_t flags);
  std::uint32_t unlock(std::uint32_t id);
  std::uint32_t blt(std::uint32_t destination, std::uint32_t destination_rect, std::uint32_t source,
                    std::uint32_t source_rect);
  // The references left; 0 when the surface was destroyed or is not stored.
  std::uint32_t release(std::uint32_t id);
  std::uint32_t pixel_format(std::uint32_t id, std::uint32_t out);
  std::uint32_t surface_desc(std::uint32_t id, std::uint32_t out);
  // The rectangle at the guest address, or the whole surface for 0.
  SurfaceRect rectangle(std::uint32_t address, const Surface& surface) const;

  // Answers the "ddraw_" service `name` (missing words read as 0); false for a
  // name that is none of the store's.
  bool call(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& result);

  const Surface* find(std::uint32_t id) const;
  const std::map<std::uint32_t, Surface>& surfaces() const { return surfaces_; }
  // Raised by every destruction: a pointer into the store taken at an older
  // generation may dangle.
  std::uint64_t release_generation() const { return release_generation_; }

 private:
  Surface* find_mutable(std::uint32_t id);
  void write_description(std::uint32_t out, const Surface& surface, std::uint32_t pixel_address);

  RetailMemory& memory_;
  Allocate allocate_;
  Release release_;
  std::map<std::uint32_t, Surface> surfaces_;
  std::uint32_t next_id_ = 1;
  std::uint64_t release_generation_ = 0;
};

}  // namespace plankrun::runtime::surfaces
