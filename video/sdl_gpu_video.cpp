/*
 * Converts rows of texture pixels to RGBA8, turns a triangle fan into list indices and builds the
 * quad of a full clear, as plain functions that touch no shared state. The rest is a video table
 * whose functions work on one static record: device, mode, scissor, palettes, counters and the
 * driver and error texts. The probe makes the device and the release destroys it; gpu_init begins
 * with the first, gpu_shutdown with the second. A failed probe or init leaves its reason in the
 * error text, to be read after the false or 0.
 */
#include "video/sdl_gpu_video.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "video/sdl_api.h"
#include "video/sdl_window.h"

extern "C" {

// Adding 15, half of 31 rounded down, before the division rounds to nearest: 16 gives 4095 / 31 =
// 132, where plain truncation would give 131.
std::uint8_t pn_gpu_expand5(std::uint32_t x) { return static_cast<std::uint8_t>((x * 255 + 15) / 31); }
// The same rounding with half of 63: 32 gives 8191 / 63 = 130 rather than 129.
std::uint8_t pn_gpu_expand6(std::uint32_t x) { return static_cast<std::uint8_t>((x * 255 + 31) / 63); }
// 255 / 15 is exactly 17, so no rounding is needed: 8 gives 136 and 15 gives 255.
std::uint8_t pn_gpu_expand4(std::uint32_t x) { return static_cast<std::uint8_t>(x * 17); }
// Tests for non-zero, so a caller may pass a masked bit such as 0x8000 without shifting it down.
std::uint8_t pn_gpu_expand1(std::uint32_t bit) { return bit != 0 ? 0xFF : 0; }

bool pn_gpu_convert_row(std::uint32_t format, const void* source, std::int32_t count, const std::uint32_t* palette,
                        std::uint8_t* rgba) {
  // Checked before the count, so that an empty row still reports an unknown format. The range test
  // relies on the format numbers being contiguous.
  if (format < PN_TEXTURE_BGRA8888 || format > PN_TEXTURE_INDEX4) return false;
  if (count < 1) return true;
  const auto* in = static_cast<const std::uint8_t*>(source);
  // Copies the two bytes because the source row need not be aligned for 16-bit reads; the word is
  // in the machine's own byte order.
  const auto word = [&](std::int32_t i) {
    std::uint16_t w = 0;
    std::memcpy(&w, in + 2 * i, 2);
    return static_cast<std::uint32_t>(w);
  };
  const auto from_palette = [&](std::uint32_t index, std::uint8_t* o) {
    if (palette == nullptr) {
      std::memset(o, 0, 4);
      return;
    }
    // The mask keeps the index inside the 256 entries. A word 0x80FF4020 comes out as the bytes
    // FF, 40, 20, 80.
    const std::uint32_t c = palette[index & 0xFF];
    o[0] = static_cast<std::uint8_t>(c >> 16), o[1] = static_cast<std::uint8_t>(c >> 8);
    o[2] = static_cast<std::uint8_t>(c), o[3] = static_cast<std::uint8_t>(c >> 24);
  };
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t* o = rgba + 4 * i;
    switch (format) {
      case PN_TEXTURE_BGRA8888:
        o[0] = in[4 * i + 2], o[1] = in[4 * i + 1], o[2] = in[4 * i], o[3] = in[4 * i + 3];
        break;
      case PN_TEXTURE_ARGB1555: {
        const std::uint32_t w = word(i);
        // 0xFC00, for example, has the top bit and all five red bits set and becomes 255, 0, 0,
        // 255.
        o[0] = pn_gpu_expand5((w >> 10) & 31), o[1] = pn_gpu_expand5((w >> 5) & 31), o[2] = pn_gpu_expand5(w & 31);
        o[3] = pn_gpu_expand1(w & 0x8000);
        break;
      }
      case PN_TEXTURE_ARGB4444: {
        const std::uint32_t w = word(i);
        o[0] = pn_gpu_expand4((w >> 8) & 15), o[1] = pn_gpu_expand4((w >> 4) & 15), o[2] = pn_gpu_expand4(w & 15);
        // The word has 16 bits, so the shift leaves just the four alpha bits and needs no mask.
        o[3] = pn_gpu_expand4(w >> 12);
        break;
      }
      case PN_TEXTURE_RGB565: {
        const std::uint32_t w = word(i);
        // The format has no alpha bits, so each pixel is made opaque.
        o[0] = pn_gpu_expand5(w >> 11), o[1] = pn_gpu_expand6((w >> 5) & 63), o[2] = pn_gpu_expand5(w & 31), o[3] = 255;
        break;
      }
      case PN_TEXTURE_INDEX8:
        from_palette(in[i], o);
        break;
      default:  // PN_TEXTURE_INDEX4, the even pixel in the low nibble
        // Two pixels share a byte: 0xA3 gives index 3 for the even pixel and 10 for the odd one.
        // With an odd count the last byte's high nibble is unused.
        from_palette((i % 2) == 0 ? in[i / 2] & 15 : in[i / 2] >> 4, o);
        break;
    }
  }
  return true;
}

// Each triangle joins two neighbouring vertices to vertex 0: n = 5 gives (1, 2, 0), (2, 3, 0), (3,
// 4, 0) and returns 3. `out` must have room for 3 * (n - 2) indices.
std::uint32_t pn_gpu_fan_to_list_indices(std::uint32_t n, std::uint32_t* out) {
  if (n < 3) return 0;
  for (std::uint32_t i = 0; i + 2 < n; ++i) {
    out[3 * i] = i + 1;
    out[3 * i + 1] = i + 2;
    out[3 * i + 2] = 0;
  }
  return n - 2;
}

void pn_gpu_clear_quad(float width, float height, float depth, std::uint32_t colour, PnHalVertex* out) {
  // Everything is moved half a pixel up and left: 640 x 480 spans -0.5 to 639.5 and -0.5 to 479.5.
  // The corners go round the rectangle, so they can be drawn as a fan.
  const float corners[4][2] = {{-0.5f, -0.5f}, {width - 0.5f, -0.5f}, {width - 0.5f, height - 0.5f}, {-0.5f, height - 0.5f}};
  for (int i = 0; i < 4; ++i) out[i] = PnHalVertex{corners[i][0], corners[i][1], depth, 1.0f, colour, 0xFF000000u, 0, 0};
}

}  // extern "C"

namespace plankrun::video {

namespace {

// Palette ids run from 1 to this number; 0 is the answer when no slot is free.
constexpr std::uint32_t kMaxPalettes = 1023;
constexpr std::uint32_t kShaderFormatSpirv = 1u << 1;

const PnHalVideoMode kModes[5] = {
    {512, 384, 32, 0, 1}, {640, 480, 32, 0, 1}, {800, 600, 32, 0, 1}, {1024, 768, 32, 0, 1}, {1280, 960, 32, 0, 1}};

// `colours` holds 256 entries whatever `count` says, so an 8-bit index stays in range. `version`
// rises with each update of a live palette.
struct Palette {
  bool in_use = false;
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  std::array<std::uint32_t, 256> colours{};
};

// Without a device no texture can be made, nothing is batched and nothing is
// drawn; the palettes and the scissor are plain records.
struct GpuTable {
  sdl::GPUDevice* device = nullptr;
  char driver[32] = {};
  char error[256] = {};
  PnHalVideoMode mode{};
  PnHalRect scissor{};
  bool scissor_set = false;
  // One element more than there are palettes, so that an id is its own index; element 0 is not
  // handed out.
  std::vector<Palette> palettes = std::vector<Palette>(kMaxPalettes + 1);
  PnGpuVideoStats stats{};
};

GpuTable& table() {
  // Built on first use, so the record is ready even when another static initialiser asks for it.
  static GpuTable instance;
  return instance;
}

// Copies the text, since SDL may replace its own with a later error.
void sdl_error() { std::snprintf(table().error, sizeof table().error, "%s", pn_sdl_api.SDL_GetError()); }

// The range tests come first because they guard the index into the vector.
bool valid_palette(std::uint32_t id) { return id >= 1 && id <= kMaxPalettes && table().palettes[id].in_use; }

int gpu_init(const PnHalVideoMode* mode) {
  if (!pn_hal_sdl_video_gpu_probe()) return 0;
  if (pn_hal_sdl_window_get() == nullptr) {
    std::snprintf(table().error, sizeof table().error, "no SDL window");
    return 0;
  }
  if (mode != nullptr) table().mode = *mode;
  // Claiming the window and making the shaders, samplers and targets need
  // SDL's GPU records, which only an SDL with the GPU interface defines.
  std::snprintf(table().error, sizeof table().error, "the GPU interface is not available");
  return 0;
}

void gpu_shutdown() {
  pn_hal_sdl_video_gpu_release();
  GpuTable& t = table();
  // Ids from before the shutdown stop being valid, and their colours and versions go back to zero.
  // The mode and the counters are kept.
  for (Palette& p : t.palettes) p = Palette{};
  t.scissor_set = false;
}

int gpu_set_mode(const PnHalVideoMode* mode) {
  if (mode != nullptr) table().mode = *mode;
  if (table().device == nullptr) {
    std::snprintf(table().error, sizeof table().error, "no GPU device");
    return 0;
  }
  return 0;
}

// Returns the full count whatever the capacity, so a caller can ask with null first and then bring
// a large enough array. A smaller capacity gets the first modes.
std::uint32_t gpu_enumerate_modes(PnHalVideoMode* modes, std::uint32_t capacity) {
  const std::uint32_t count = std::size(kModes);
  if (modes != nullptr) std::copy_n(kModes, std::min(count, capacity), modes);
  return count;
}

std::uint32_t gpu_texture_create(const PnHalTextureDesc*) {
  if (table().device == nullptr) std::snprintf(table().error, sizeof table().error, "no GPU device");
  return 0;
}

// No texture exists without a device: every id is a free slot.
void gpu_texture_update(std::uint32_t, const PnHalRect*, const void*, std::int32_t) {}
void gpu_texture_destroy(std::uint32_t) {}

// Hands out the lowest free id. The slot is reset here, so a reused id starts with zero colours
// and version 0; asking for 300 entries records 256.
std::uint32_t gpu_palette_create(std::uint32_t entries) {
  GpuTable& t = table();
  for (std::uint32_t id = 1; id <= kMaxPalettes; ++id) {
    if (t.palettes[id].in_use) continue;
    t.palettes[id] = Palette{};
    t.palettes[id].in_use = true;
    t.palettes[id].count = std::min<std::uint32_t>(entries, 256);
    return id;
  }
  return 0;
}

void gpu_palette_update(std::uint32_t id, std::uint32_t first, std::uint32_t count, const std::uint32_t* colours) {
  if (!valid_palette(id)) return;
  Palette& p = table().palettes[id];
  // `first` is tested before it is subtracted, since 256 - first would wrap for a larger value.
  // From entry 250, a count of 10 writes 6 colours.
  if (first < 256 && count > 0 && colours != nullptr) {
    std::copy_n(colours, std::min<std::uint32_t>(count, 256 - first), p.colours.begin() + first);
  }
  // Raised for a valid id even when no colour was copied.
  p.version++;
}

void gpu_palette_destroy(std::uint32_t id) {
  // Only marks the slot free; its contents stay until gpu_palette_create resets them.
  if (id >= 1 && id <= kMaxPalettes) table().palettes[id].in_use = false;
}

void gpu_begin_frame() { table().stats.frames++; }

void gpu_clear(std::uint32_t, std::uint32_t, float, const PnHalRect*) {}

// A viewport replaces the scissor as well. Null changes nothing here, whereas null in
// gpu_set_scissor turns the scissor off.
void gpu_set_viewport(const PnHalRect* rect) {
  if (rect == nullptr) return;
  table().scissor = *rect;
  table().scissor_set = true;
}

void gpu_set_scissor(const PnHalRect* rect) {
  if (rect != nullptr) table().scissor = *rect;
  table().scissor_set = rect != nullptr;
}

void gpu_draw(const PnHalDrawState*, std::uint32_t, const PnHalVertex*, std::uint32_t) {}
void gpu_draw_sprite(const PnHalDrawState*, const PnHalRect*, const PnHalRect*, std::uint32_t) {}
void gpu_present() {}
int gpu_read_back(PnHalImage*) { return 0; }

}  // namespace

// Filled by position, so the order must follow the fields of PnHalVideo.
const PnHalVideo pn_hal_sdl_video_gpu = {
    "sdl-gpu",           gpu_init,        gpu_shutdown,         gpu_set_mode,      gpu_enumerate_modes,
    gpu_texture_create,  gpu_texture_update, gpu_texture_destroy, gpu_palette_create, gpu_palette_update,
    gpu_palette_destroy, gpu_begin_frame, gpu_clear,            gpu_set_viewport,  gpu_set_scissor,
    gpu_draw,            gpu_draw_sprite, gpu_present,          gpu_read_back};

bool pn_hal_sdl_video_gpu_probe() {
  GpuTable& t = table();
  // An existing device is kept, so repeated probes do not make a second one.
  if (t.device != nullptr) return true;
  // False leaves SDL's debug mode off, and the null name lets SDL choose the driver.
  t.device = pn_sdl_api.SDL_CreateGPUDevice(kShaderFormatSpirv, false, nullptr);
  if (t.device == nullptr) {
    sdl_error();
    return false;
  }
  const char* driver = pn_sdl_api.SDL_GetGPUDeviceDriver(t.device);
  std::snprintf(t.driver, sizeof t.driver, "%s", driver != nullptr ? driver : "");
  return true;
}

// May be called without a device or twice, because the pointer is reset. The error text stays
// readable afterwards.
void pn_hal_sdl_video_gpu_release() {
  GpuTable& t = table();
  if (t.device != nullptr) pn_sdl_api.SDL_DestroyGPUDevice(t.device);
  t.device = nullptr;
  t.driver[0] = '\0';
}

// These accessors return pointers into the static record: they stay valid, but what they point to
// changes with later calls.
const char* pn_hal_sdl_video_gpu_driver() { return table().driver; }
const char* pn_hal_sdl_video_gpu_error() { return table().error; }
const PnGpuVideoStats* pn_hal_sdl_video_gpu_stats() { return &table().stats; }

}  // namespace plankrun::video
