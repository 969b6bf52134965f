#pragma once
// Turns stored surfaces into video textures: a surface's guest pixels are
// uploaded the first time it is drawn and again only when its version has
// changed; its video texture is destroyed when the surface goes away. 512
// direct slots (surface id & 511) answer repeated requests without touching
// the store or guest memory.

#include <array>
#include <cstdint>
#include <map>

#include "runtime/surfaces/surface_store.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::surfaces {

// The HAL texture format of a pixel-format block; 0 when the video library
// cannot take it (paletted, 24-bit, 5-5-5 without alpha, ...).
std::uint32_t hal_format(const PixelFormat& pixel_format);

class HalTextureCache {
 public:
  struct Entry {
    std::uint32_t texture = 0;  // video texture id; 0: none
    std::uint32_t version = 0;  // the surface version last uploaded
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
  };

  static constexpr std::size_t kSlotCount = 512;

  HalTextureCache(RetailMemory& memory, const SurfaceStore& store, const PnHalVideo& video);

  // The surface's video texture, uploaded when needed; 0 when there is none.
  std::uint32_t texture_for(std::uint32_t id);
  // Drops the surface's entry and destroys its video texture.
  void forget(std::uint32_t id);
  // Drops every entry and destroys every video texture.
  void forget_all();
  // Drops the entries of surfaces no longer in the store.
  void sweep();

  std::uint32_t uploads() const { return uploads_; }
  const std::map<std::uint32_t, Entry>& entries() const { return entries_; }

 private:
  struct Slot {
    std::uint32_t id = 0;  // 0: empty
    std::uint32_t version = 0;
    std::uint64_t generation = 0;
    const Surface* surface = nullptr;
    std::uint32_t texture = 0;
  };

  void remember(std::uint32_t id, const Surface& surface, std::uint32_t texture);
  bool upload(const Surface& surface, std::uint32_t format, Entry& entry);
  void clear_slots();

  RetailMemory& memory_;
  const SurfaceStore& store_;
  const PnHalVideo& video_;
  std::map<std::uint32_t, Entry> entries_;
  std::array<Slot, kSlotCount> slots_{};
  std::uint32_t uploads_ = 0;
};

}  // namespace plankrun::runtime::surfaces
