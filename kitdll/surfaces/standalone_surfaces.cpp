/*
 * Stands between the host and whatever draw kit is connected through g_link. The surface store and
 * the texture cache are made at first use and shared by all callers; the cache depends on the
 * store and on an installed video interface. Reads, listings and "ddraw_" services go through the
 * store, while setters change g_draw_output and hand the whole record to the kit. Without a kit,
 * requests fail or come back empty.
 */
#include "kitdll/surfaces/standalone_surfaces.h"

#include <cstring>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll::surfaces {

namespace {

DrawKitLink g_link;
std::unique_ptr<SurfaceStoreAccess> g_store;
// The memory the store was made with, kept for draw_texture_for, which is given only an id. Null
// until there is a store.
RetailMemory* g_store_memory = nullptr;
std::unique_ptr<TextureCacheAccess> g_textures;
const PnHalVideo* g_video = nullptr;
DrawOutput g_draw_output;

// Without a kit the record just keeps the change; connect_draw_kit hands it over later.
void hand_output() {
  if (g_link.set_output != nullptr) g_link.set_output(g_draw_output);
}

void drop_textures() {
  if (!g_textures) return;
  // Deleting the cache does not destroy its textures, so they are forgotten first.
  g_textures->forget_all();
  g_textures.reset();
}

std::uint32_t hal_texture_for(RetailMemory& memory, std::uint32_t id) {
  // 0 means no texture. This path gives it when there is no video interface, store or cache; a
  // later call tries again, since nothing is remembered about the failure.
  if (g_video == nullptr) return 0;
  if (!g_textures) {
    SurfaceStoreAccess* store = surface_store(memory);
    if (store == nullptr || g_link.make_cache == nullptr) return 0;
    g_textures = g_link.make_cache(memory, *store, g_video);
    if (!g_textures) return 0;
  }
  return g_textures->texture_for(id);
}

std::uint32_t draw_texture_for(std::uint32_t id) {
  return g_store_memory == nullptr ? 0 : hal_texture_for(*g_store_memory, id);
}

// The surface's rows, packed.
std::vector<std::uint8_t> surface_rows(RetailMemory& memory, const SurfaceView& surface) {
  // Computed in 64 bits so that a large width cannot overflow the product.
  const std::uint64_t row_bytes = std::uint64_t{surface.width} * surface.bytes_per_pixel;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(row_bytes * surface.height));
  for (std::uint32_t row = 0; row < surface.height; ++row) {
    // Steps by the pitch but copies only the visible part: a row of 64 two-byte pixels with pitch
    // 256 gives 128 bytes, and the padding is left out.
    const std::vector<std::uint8_t> line = memory.bytes(surface.pixels + row * surface.pitch, row_bytes);
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  return bytes;
}

}  // namespace

void connect_draw_kit(const DrawKitLink& link) {
  // The cache goes before the store, because it was made with a reference to it.
  g_textures.reset();
  g_store.reset();
  g_store_memory = nullptr;
  g_link = link;
  hand_output();
}

// Makes the store at the first call and returns the same one until another kit is connected; a
// different `memory` passed later does not replace it. Null without a kit.
SurfaceStoreAccess* surface_store(RetailMemory& memory) {
  if (!g_store && g_link.make_store != nullptr) {
    g_store = g_link.make_store(memory, &arena::heap_allocate, &arena::heap_release);
    g_store_memory = &memory;
  }
  return g_store.get();
}

bool read_surface(RetailMemory& memory, std::uint32_t id, std::uint32_t& width, std::uint32_t& height,
                  std::uint32_t& bytes_per_pixel, std::vector<std::uint8_t>& bytes) {
  SurfaceStoreAccess* store = surface_store(memory);
  const auto surface = store != nullptr ? store->surface(id) : std::nullopt;
  if (!surface) return false;
  width = surface->width;
  height = surface->height;
  bytes_per_pixel = surface->bytes_per_pixel;
  bytes = surface_rows(memory, *surface);
  return true;
}

bool read_surface_texels(RetailMemory& memory, std::uint32_t id, std::uint32_t& width, std::uint32_t& height,
                         std::uint32_t& format, std::vector<std::uint8_t>& bytes) {
  SurfaceStoreAccess* store = surface_store(memory);
  const auto surface = store != nullptr ? store->surface(id) : std::nullopt;
  // Unlike read_surface this also needs the kit's format conversion, and it fails before touching
  // the outputs if there is none.
  if (!surface || g_link.hal_format == nullptr) return false;
  width = surface->width;
  height = surface->height;
  format = g_link.hal_format(surface->pixel_format);
  bytes = surface->height == 0 ? std::vector<std::uint8_t>{} : surface_rows(memory, *surface);
  return true;
}

std::uint32_t list_surfaces(RetailMemory& memory, std::uint32_t* ids, std::uint32_t* counters,
                            std::uint32_t* capabilities, std::uint32_t capacity) {
  SurfaceStoreAccess* store = surface_store(memory);
  if (store == nullptr) return 0;
  const std::vector<std::uint32_t> all = store->ids();
  std::uint32_t filled = 0;
  for (std::uint32_t id : all) {
    // Stops writing at the capacity but still returns the full count: with 5 surfaces and room for
    // 3, three are filled and 5 is returned. Capacity 0 therefore just asks for the count.
    if (filled == capacity) break;
    const auto surface = store->surface(id);
    ids[filled] = id;
    counters[filled] = surface ? surface->change_counter : 0;
    capabilities[filled] = surface ? surface->capabilities : 0;
    ++filled;
  }
  return static_cast<std::uint32_t>(all.size());
}

bool call_surface_service(RetailMemory& memory, const std::string& name, const std::vector<std::uint32_t>& words,
                          std::uint32_t& out) {
  if (name.rfind("ddraw_", 0) != 0) return false;
  // Answered here, before the store is asked, because it is the texture cache that knows the
  // result.
  if (name == "ddraw_hal_texture_for") {
    out = words.empty() ? 0 : hal_texture_for(memory, words[0]);
    return true;
  }
  SurfaceStoreAccess* store = surface_store(memory);
  if (store == nullptr || !store->call(name, words, out)) return false;
  // Once the store answers a release with 0, the cached texture is destroyed too, so a later
  // surface with the same id cannot be given the old picture.
  if (name == "ddraw_surface_release" && out == 0 && !words.empty() && g_textures) g_textures->forget(words[0]);
  return true;
}

bool copy_surface_out(RetailMemory& memory, std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                      std::uint32_t* third, void* destination, std::uint32_t capacity, bool texels) {
  std::uint32_t w = 0, h = 0, t = 0;
  std::vector<std::uint8_t> bytes;
  // The third value depends on the mode: the HAL format for texels, otherwise the bytes per pixel.
  const bool found = texels ? read_surface_texels(memory, id, w, h, t, bytes) : read_surface(memory, id, w, h, t, bytes);
  // Checked before anything is written, so a failed call leaves the caller's outputs alone. A null
  // destination is accepted only for a surface without bytes.
  if (!found || bytes.size() > capacity || (destination == nullptr && !bytes.empty())) return false;
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  if (third != nullptr) *third = t;
  if (!bytes.empty()) std::memcpy(destination, bytes.data(), bytes.size());
  return true;
}

const DrawOutput& draw_output() { return g_draw_output; }

void install_video(const PnHalVideo* video) {
  // Must come before the switch: the cached textures were made with the old interface, and the
  // next request builds a new cache with the new one.
  drop_textures();
  g_video = video;
  g_draw_output.video = video;
  g_draw_output.overlay_texture = host_links().movie_overlay_texture;
  // Gives the kit a way back into the cache for textures it needs while drawing.
  g_draw_output.texture_for = &draw_texture_for;
  hand_output();
}

// The recording switch, the callback and its context change together and reach the kit in one
// record.
void set_draw_recording(bool record, PnHalPresentCallback on_present, void* context) {
  g_draw_output.record = record;
  g_draw_output.on_present = on_present;
  g_draw_output.context = context;
  hand_output();
}

void set_atmosphere_sink(PnHalAtmosphereSink sink) {
  g_draw_output.atmosphere_sink = sink;
  hand_output();
}

void set_cover_sink(PnHalCoverSink sink) {
  g_draw_output.cover_sink = sink;
  hand_output();
}

std::array<std::uint32_t, kDrawCounterCount> draw_counters() {
  // A kit without counters reads as all zeros.
  return g_link.counters != nullptr ? g_link.counters() : std::array<std::uint32_t, kDrawCounterCount>{};
}

std::vector<std::uint8_t> draw_stream(std::uint32_t kind) {
  // `kind` is passed on as the kit's frame argument; without a stream function the result is
  // empty.
  return g_link.stream_file != nullptr ? g_link.stream_file(kind) : std::vector<std::uint8_t>{};
}

}  // namespace plankrun::kitdll::surfaces
