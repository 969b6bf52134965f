#pragma once
// TextureKit: texture and sprite records on emulated drawing surfaces. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge, create and fill surfaces through the "ddraw_" surface services and
// reach other retail code by retail address. All state is in guest memory.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::texturekit {

// The file words of the failure texts.
inline constexpr const char* kTexFile = "pc\\d3dtex";
inline constexpr const char* kSpriteFile = "pc\\d3dsprite";

// The smallest power of two not below n (1 for n of 1 or less).
std::uint32_t next_power_of_two(std::uint32_t n);

class TextureKit {
 public:
  TextureKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // Texture records.
  std::uint32_t open_image(std::uint32_t number, std::uint32_t name);  // 0x4D8DF0 D3DTex_OpenImage
  std::uint32_t upload_texture(std::uint32_t record, std::uint32_t key, std::uint32_t keep,
                               std::uint32_t blit_rect);  // 0x4D8F10 D3DTex_UploadTexture
  void upload_rgb_pixels(std::uint32_t staging, std::uint32_t record);
  void upload_indexed_pixels(std::uint32_t staging, std::uint32_t record, std::uint32_t palette);
  std::uint32_t ensure_source_pixels(std::uint32_t record, std::uint32_t keep);
  std::uint32_t gray_texture(std::uint32_t record);     // 0x4D9F50 D3DTex_GrayTexture
  std::uint32_t destroy_record(std::uint32_t record);   // 0x4D8B50 D3DTex_DestroyRecord

  // Indexed bitmaps and palette use.
  std::uint32_t load_indexed_bitmap(std::uint32_t bitmap, std::uint32_t record, std::uint32_t keep,
                                    std::uint32_t name);                  // 0x4D9950 D3DTex_LoadIndexedBitmap
  std::uint32_t count_used_palette_entries(std::uint32_t record);         // 0x4DA260 D3DTex_CountUsedPaletteEntries

  // Sprites.
  std::uint32_t sprite_create(std::uint32_t sprite, std::uint32_t bitmap, std::uint32_t name,
                              std::uint32_t flag);                        // 0x4D74A0 D3DSprite_Create
  std::uint32_t sprite_destroy(std::uint32_t sprite);                     // 0x4D78C0 D3DSprite_Destroy
  std::uint32_t build_tiles(std::uint32_t record, std::uint32_t tiles_out, std::uint32_t rects_out);

  // Bridge routines.
  std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words = {});
  std::uint32_t surface_call(const std::string& name, std::vector<std::uint32_t> words);
  // Throws ServiceFault "<file>(<line>): the surface layer answered 0x<result>".
  [[noreturn]] void fail(std::uint32_t result, std::uint32_t line, const char* file);
  // surface_call that fails with `line` of `file` on any answer but 0.
  void surface_or_fail(const std::string& name, std::vector<std::uint32_t> words, std::uint32_t line,
                       const char* file = kTexFile);
  std::uint32_t release_surface(std::uint32_t surface);
  void make_surface_desc(std::uint32_t desc, std::uint32_t width, std::uint32_t height, std::uint32_t caps,
                         std::uint32_t caps2);

  pcplatform::PcKit bridge;

 private:
  struct Locked {
    std::uint32_t width, height, pitch, pixels;
  };
  Locked lock(std::uint32_t surface, std::uint32_t flags, std::uint32_t line, const char* file = kTexFile);
  std::uint32_t allocate(std::uint32_t size);  // crt_new
  void release(std::uint32_t address);         // crt_free
  std::uint32_t word(std::uint32_t address) const;
  void set_word(std::uint32_t address, std::uint32_t value);
  std::int16_t half(std::uint32_t address) const;
  void set_half(std::uint32_t address, std::int32_t value);
  void set_flags(std::uint32_t record, std::uint32_t set, std::uint32_t clear = 0);
  bool software_renderer() const;
};

}  // namespace plankrun::runtime::texturekit
