/*
 * Adapts the runtime's surface store and texture cache to the interfaces the draw kit link works
 * with. A store adapter is made first, over the guest memory and the allocate and release
 * callbacks; a cache adapter is then built over the concrete store held inside it. Calls pass
 * straight through, while a surface lookup is turned field by field into a view.
 */
#include "kitdll/surfaces/surface_access.h"

#include "runtime/surfaces/hal_texture_cache.h"
#include "runtime/surfaces/surface_store.h"

namespace plankrun::kitdll::surfaces {

namespace {

using runtime::surfaces::HalTextureCache;
using runtime::surfaces::SurfaceStore;

class StoreAccess final : public SurfaceStoreAccess {
 public:
  StoreAccess(runtime::flat_memory::RetailMemory& memory, GuestAllocate allocate, GuestRelease release)
      : store(memory, allocate, release) {}

  bool call(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& out) override {
    return store.call(name, words, out);
  }

  std::optional<SurfaceView> surface(std::uint32_t id) const override {
    const runtime::surfaces::Surface* found = store.find(id);
    if (found == nullptr) return std::nullopt;
    SurfaceView view;
    view.width = found->width;
    view.height = found->height;
    view.pitch = found->pitch;
    view.bytes_per_pixel = found->bytes_per_pixel;
    view.pixels = found->pixels;
    view.capabilities = found->caps;
    view.change_counter = found->version;
    view.pixel_format = found->pixel_format;
    return view;
  }

  // The ids come in the iteration order of the store's own container; nothing is sorted here, so a
  // caller that needs increasing ids relies on that order.
  std::vector<std::uint32_t> ids() const override {
    std::vector<std::uint32_t> all;
    all.reserve(store.surfaces().size());
    for (const auto& entry : store.surfaces()) all.push_back(entry.first);
    return all;
  }

  // Public so that make_texture_cache can hand the concrete store to the cache.
  SurfaceStore store;
};

class CacheAccess final : public TextureCacheAccess {
 public:
  CacheAccess(runtime::flat_memory::RetailMemory& memory, const SurfaceStore& store, const PnHalVideo& video)
      : cache(memory, store, video) {}

  std::uint32_t texture_for(std::uint32_t surface) override { return cache.texture_for(surface); }
  void forget(std::uint32_t surface) override { cache.forget(surface); }
  void forget_all() override { cache.forget_all(); }

  HalTextureCache cache;
};

}  // namespace

std::unique_ptr<SurfaceStoreAccess> make_surface_store(runtime::flat_memory::RetailMemory& memory,
                                                       GuestAllocate allocate, GuestRelease release) {
  return std::make_unique<StoreAccess>(memory, allocate, release);
}

std::unique_ptr<TextureCacheAccess> make_texture_cache(runtime::flat_memory::RetailMemory& memory,
                                                       SurfaceStoreAccess& store, const PnHalVideo* video) {
  if (video == nullptr) return nullptr;
  // The cast is unchecked: passing any other implementation of the interface is undefined
  // behaviour.
  return std::make_unique<CacheAccess>(memory, static_cast<StoreAccess&>(store).store, *video);
}

std::uint32_t surface_hal_format(const std::array<std::uint8_t, 32>& pixel_format) {
  return runtime::surfaces::hal_format(pixel_format);
}

}  // namespace plankrun::kitdll::surfaces
