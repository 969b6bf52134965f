/*
 * Gives the renderer a video texture for a surface id and uploads the pixels again when they have
 * changed. A request first tries a direct slot; on a miss it goes to the surface store, then to
 * the entry map, and uploads if the entry has no texture or an old version. The entries own the
 * video textures, while the slots merely repeat their ids, so whatever destroys a texture must
 * also clear the slots that may name it. The store's release generation tells when a surface
 * pointer kept in a slot may no longer be followed.
 */
#include "runtime/surfaces/hal_texture_cache.h"

#include <cstring>
#include <vector>

namespace plankrun::runtime::surfaces {

namespace {

// Copied byte by byte because the block is a plain byte array with no promise of alignment for a
// 32-bit read.
std::uint32_t format_word(const PixelFormat& block, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, block.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::uint32_t hal_format(const PixelFormat& pixel_format) {
  const std::uint32_t bits = format_word(pixel_format, 12);
  const std::uint32_t red = format_word(pixel_format, 16);
  const std::uint32_t green = format_word(pixel_format, 20);
  const std::uint32_t blue = format_word(pixel_format, 24);
  const std::uint32_t alpha = format_word(pixel_format, 28);
  // For 32 bits the red mask alone decides; the alpha mask is not looked at, so a format without
  // alpha is taken as BGRA too.
  if (bits == 32 && red == 0xFF0000) return PN_TEXTURE_BGRA8888;
  if (bits != 16) return 0;
  // Here alpha does matter: the same colour masks without the 0x8000 alpha bit have no matching
  // texture format and give 0.
  if (red == 0x7C00 && green == 0x3E0 && blue == 0x1F) return alpha == 0x8000 ? PN_TEXTURE_ARGB1555 : 0;
  if (red == 0xF00 && green == 0xF0 && blue == 0xF) return PN_TEXTURE_ARGB4444;
  if (red == 0xF800 && green == 0x7E0 && blue == 0x1F) return PN_TEXTURE_RGB565;
  return 0;
}

HalTextureCache::HalTextureCache(RetailMemory& memory, const SurfaceStore& store, const PnHalVideo& video)
    : memory_(memory), store_(store), video_(video) {}

std::uint32_t HalTextureCache::texture_for(std::uint32_t id) {
  if (id == 0) return 0;
  const Slot& slot = slots_[id % kSlotCount];
  // The order of these tests matters. The generation must match before the surface pointer is
  // followed, because a release may have erased the surface. The id is compared because ids 5 and
  // 517 share slot 5.
  if (slot.id == id && slot.generation == store_.release_generation() && slot.surface->version == slot.version) {
    return slot.texture;
  }
  const Surface* surface = store_.find(id);
  if (surface == nullptr) {
    forget(id);
    return 0;
  }
  const std::uint32_t format = hal_format(surface->pixel_format);
  if (format == 0) return 0;
  Entry& entry = entries_[id];
  if (entry.texture == 0 || entry.version != surface->version) {
    // A failed upload has already destroyed any earlier texture, so dropping the entry leaks
    // nothing. The next request tries again from the start.
    if (!upload(*surface, format, entry)) {
      entries_.erase(id);
      slots_[id % kSlotCount] = {};
      return 0;
    }
  }
  remember(id, *surface, entry.texture);
  return entry.texture;
}

void HalTextureCache::forget(std::uint32_t id) {
  Slot& slot = slots_[id % kSlotCount];
  if (slot.id == id) slot = {};
  const auto found = entries_.find(id);
  if (found == entries_.end()) return;
  if (found->second.texture != 0) video_.texture_destroy(found->second.texture);
  entries_.erase(found);
}

void HalTextureCache::forget_all() {
  clear_slots();
  for (const auto& [id, entry] : entries_) {
    if (entry.texture != 0) video_.texture_destroy(entry.texture);
  }
  entries_.clear();
}

void HalTextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (store_.find(it->first) != nullptr) {
      ++it;
      continue;
    }
    if (it->second.texture != 0) video_.texture_destroy(it->second.texture);
    it = entries_.erase(it);
    // Every slot is cleared, not just this surface's, so no slot keeps naming a texture that was
    // destroyed.
    clear_slots();
  }
}

void HalTextureCache::remember(std::uint32_t id, const Surface& surface, std::uint32_t texture) {
  slots_[id % kSlotCount] = {id, surface.version, store_.release_generation(), &surface, texture};
}

bool HalTextureCache::upload(const Surface& surface, std::uint32_t format, Entry& entry) {
  // A texture cannot be reused for another size or format, so it is destroyed and made anew. If
  // just the pixels changed, the texture and its id stay.
  if (entry.texture != 0 && (entry.width != surface.width || entry.height != surface.height || entry.format != format)) {
    video_.texture_destroy(entry.texture);
    entry.texture = 0;
  }
  if (entry.texture == 0) {
    const PnHalTextureDesc desc{static_cast<std::int32_t>(surface.width), static_cast<std::int32_t>(surface.height),
                                format, 0};
    entry.texture = video_.texture_create(&desc);
    if (entry.texture == 0) return false;
    entry.width = surface.width;
    entry.height = surface.height;
    entry.format = format;
  }
  // Rows are packed without the pitch padding: a surface 3 pixels wide at 2 bytes each has a pitch
  // of 8, but 6 bytes per row are sent.
  const std::uint64_t row_bytes = std::uint64_t{surface.width} * surface.bytes_per_pixel;
  std::vector<std::uint8_t> packed;
  packed.reserve(static_cast<std::size_t>(row_bytes * surface.height));
  for (std::uint32_t row = 0; row < surface.height; ++row) {
    const std::vector<std::uint8_t> line = memory_.bytes(surface.pixels + row * surface.pitch, row_bytes);
    packed.insert(packed.end(), line.begin(), line.end());
  }
  const PnHalRect rect{0, 0, static_cast<std::int32_t>(surface.width), static_cast<std::int32_t>(surface.height)};
  video_.texture_update(entry.texture, &rect, packed.data(), static_cast<std::int32_t>(row_bytes));
  // Noted after the pixels went out, so later requests take this version as uploaded.
  entry.version = surface.version;
  ++uploads_;
  return true;
}

void HalTextureCache::clear_slots() { slots_.fill({}); }

}  // namespace plankrun::runtime::surfaces
