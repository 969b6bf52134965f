#pragma once
// What the host's surface glue uses of the draw kit: its surface store (the
// retail drawing surfaces kept in guest memory), its HAL texture cache, its
// output record, its counters and its draw stream. The draw kit connects
// itself here; until it does, the surface services are not handled, no
// surface can be read, no texture is made, and the counters and the stream
// are empty.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll::surfaces {

// The draw kit's output record.
using DrawOutput = runtime::drawkit::Output;

// One stored surface, as the glue reads it.
struct SurfaceView {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t pitch = 0;             // bytes per row
  std::uint32_t bytes_per_pixel = 0;
  std::uint32_t pixels = 0;            // guest address of the first row
  std::uint32_t capabilities = 0;      // the retail surface description's capability word
  std::uint32_t change_counter = 0;
  std::array<std::uint8_t, 32> pixel_format{};  // the retail pixel-format block
};

// The surface store as the glue uses it.
class SurfaceStoreAccess {
 public:
  virtual ~SurfaceStoreAccess() = default;
  // Answers a "ddraw_" surface service; false (out untouched) for a name it does not know.
  virtual bool call(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& out) = 0;
  virtual std::optional<SurfaceView> surface(std::uint32_t id) const = 0;
  // Every stored surface's id, increasing.
  virtual std::vector<std::uint32_t> ids() const = 0;
};

// The HAL texture cache as the glue uses it; deleting it frees only the cache.
class TextureCacheAccess {
 public:
  virtual ~TextureCacheAccess() = default;
  virtual std::uint32_t texture_for(std::uint32_t surface) = 0;   // 0: none
  virtual void forget(std::uint32_t surface) = 0;                 // destroys its texture
  virtual void forget_all() = 0;                                  // destroys every cached texture
};

using GuestAllocate = std::uint32_t (*)(std::uint32_t size);
using GuestRelease = void (*)(std::uint32_t address);

inline constexpr std::size_t kDrawCounterCount = runtime::drawkit::kCounterCount;

struct DrawKitLink {
  std::unique_ptr<SurfaceStoreAccess> (*make_store)(runtime::flat_memory::RetailMemory& memory, GuestAllocate allocate,
                                                    GuestRelease release) = nullptr;
  std::unique_ptr<TextureCacheAccess> (*make_cache)(runtime::flat_memory::RetailMemory& memory,
                                                    SurfaceStoreAccess& store, const PnHalVideo* video) = nullptr;
  std::uint32_t (*hal_format)(const std::array<std::uint8_t, 32>& pixel_format) = nullptr;
  void (*set_output)(const DrawOutput& output) = nullptr;
  std::array<std::uint32_t, kDrawCounterCount> (*counters)() = nullptr;
  std::vector<std::uint8_t> (*stream_file)(std::uint32_t frame) = nullptr;
};

// Connects the draw kit: a store and cache made before are dropped, and the
// current output is handed to the new kit at once.
void connect_draw_kit(const DrawKitLink& link);

}  // namespace plankrun::kitdll::surfaces
