#pragma once
// The host layer's glue around the draw kit's surface store and texture
// cache: the one store and the one cache, made on first use, the retail
// DirectDraw services that reach the host by name ("ddraw_"), and the
// read-back of surfaces for the game process and the video library.

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/surfaces/draw_kit_link.h"
#include "runtime/bridge/retail_memory.h"

namespace plankrun::kitdll::surfaces {

using runtime::flat_memory::RetailMemory;

// The store, made on first call over the memory and the host's guest heap;
// null while no draw kit is connected.
SurfaceStoreAccess* surface_store(RetailMemory& memory);

// The surface's size and its pixel rows (width x bytes per pixel bytes each,
// read at pixels + row x pitch); false when there is no such surface. A row
// outside mapped guest memory is a MemoryFault.
bool read_surface(RetailMemory& memory, std::uint32_t id, std::uint32_t& width, std::uint32_t& height,
                  std::uint32_t& bytes_per_pixel, std::vector<std::uint8_t>& bytes);
// As read_surface, with the surface's HAL texture format in place of the bytes per pixel.
bool read_surface_texels(RetailMemory& memory, std::uint32_t id, std::uint32_t& width, std::uint32_t& height,
                         std::uint32_t& format, std::vector<std::uint8_t>& bytes);

// Fills the first `capacity` entries of the arrays in increasing id order;
// answers the number of surfaces.
std::uint32_t list_surfaces(RetailMemory& memory, std::uint32_t* ids, std::uint32_t* counters,
                            std::uint32_t* capabilities, std::uint32_t capacity);

// One step of the service host's name resolution: true when the service was
// handled here (its result in `out`).
bool call_surface_service(RetailMemory& memory, const std::string& name, const std::vector<std::uint32_t>& words,
                          std::uint32_t& out);

// The copy-out of the surface exports: the surface's outs and its bytes in the
// caller's buffer, only when it exists and the bytes fit `capacity`; false
// otherwise (the buffer untouched). `texels` selects read_surface_texels.
bool copy_surface_out(RetailMemory& memory, std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                      std::uint32_t* third, void* destination, std::uint32_t capacity, bool texels);

// The output record as the exports have filled it.
const DrawOutput& draw_output();

// What the exports do. Each change hands the whole output to the draw kit.
// A new video table first drops the texture cache (its textures destroyed
// through the table that made them).
void install_video(const PnHalVideo* video);
void set_draw_recording(bool record, PnHalPresentCallback on_present, void* context);
void set_atmosphere_sink(PnHalAtmosphereSink sink);
void set_cover_sink(PnHalCoverSink sink);
std::array<std::uint32_t, kDrawCounterCount> draw_counters();
std::vector<std::uint8_t> draw_stream(std::uint32_t kind);

}  // namespace plankrun::kitdll::surfaces
