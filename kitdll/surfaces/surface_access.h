#pragma once
// The draw kit link's store, cache and format functions over the runtime's
// surface store and HAL texture cache.

#include "kitdll/surfaces/draw_kit_link.h"

namespace plankrun::kitdll::surfaces {

std::unique_ptr<SurfaceStoreAccess> make_surface_store(runtime::flat_memory::RetailMemory& memory,
                                                       GuestAllocate allocate, GuestRelease release);
// Null without a video table. `store` must come from make_surface_store.
std::unique_ptr<TextureCacheAccess> make_texture_cache(runtime::flat_memory::RetailMemory& memory,
                                                       SurfaceStoreAccess& store, const PnHalVideo* video);
std::uint32_t surface_hal_format(const std::array<std::uint8_t, 32>& pixel_format);

}  // namespace plankrun::kitdll::surfaces
