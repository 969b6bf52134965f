#pragma once
// CreatePalette: the palettes of custom skaters: hue shifts, colour presets
// and their animation. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.
//
// Each of a custom skater's nine texture slots keeps its palette as first
// loaded in an HSV table, and a colour shift {hue in whole degrees,
// saturation scale, value scale (128 = unchanged)}; the palette is rewritten
// from the table whenever the shift is applied.

#include <cstdint>

#include "runtime/create/create_color.h"
#include "runtime/create/texture_sets.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

// The fields of the custom skater object that the palettes use, per texture slot p.
namespace skater_palette {
inline constexpr std::uint32_t kSlots = 9;
inline constexpr std::uint32_t kHsvTables = 140;       // + 4p: the slot's palette HSV table
inline constexpr std::uint32_t kPaletteHandles = 320;  // + 4p: 0 when none
inline constexpr std::uint32_t kColourShifts = 356;    // + 16p: hue, saturation scale, value scale
inline constexpr std::uint32_t kSecondPalette = 500;   // slot 2's texture also lands in this palette
inline constexpr std::uint32_t kSecondMaterial = 504;
inline constexpr std::uint32_t kCustomSlot = 644;
inline constexpr std::uint32_t kTextureNames = 648;    // + 16p: an 8th character '0' marks a recolourable texture
inline constexpr std::uint32_t kColours = 792;         // the presets of slots 1, 2, 3 and 6
}  // namespace skater_palette

struct BitmapHue {
  bool found = false;
  std::int32_t hue = 0;
  bool operator==(const BitmapHue&) const = default;
};

class CreatePalette {
 public:
  CreatePalette(flat_memory::RetailMemory& memory, RetailServices& services, CreateColor* colors,
                TextureSets* texture_sets)
      : bridge(memory, services), colors(colors), texture_sets(texture_sets) {}

  // --- Natives (the custom skater as `this` but for the first).
  // 0x4226E0 Bitmap_HueLookup: 1 and the hue when the bitmap declares one.
  std::uint32_t bitmap_hue(std::uint32_t name, std::uint32_t out_hue, std::uint32_t out_b, std::uint32_t out_c);
  // 0x422790 CreatePart_AverageHsv: the slot's average colour.
  void average_hsv(std::uint32_t skater, std::uint32_t slot, std::uint32_t out_hue, std::uint32_t out_saturation,
                   std::uint32_t out_value, std::uint32_t half);
  // 0x422A80 CreatePart_SetHueShift: the shift that takes the average hue to
  // `hue`; -1 clears it. The palette is not touched.
  void set_shift(std::uint32_t skater, std::uint32_t slot, std::int32_t hue, std::int32_t saturation_scale,
                 std::int32_t value_scale, std::uint32_t half);
  // 0x422C10 CreatePart_ApplyColourPreset: the shift of the slot's colour preset.
  void apply_preset(std::uint32_t skater, std::uint32_t slot, std::uint32_t half);
  // 0x4214F0 CreatePart_UpdateTextureAnimation: the slot's palette rewritten from its shift.
  void update_animation(std::uint32_t skater, std::uint32_t slot, std::uint32_t half);
  // 0x422460 CreatePart_SetPaletteHandle: the slot bound to its material's
  // palette, which is remembered in the slot's HSV table.
  void set_palette_handle(std::uint32_t skater, std::uint32_t slot, std::uint32_t checksum);

  // --- Direct operations.
  // The hue of a bitmap name in the retail bitmap hue table, letter case aside.
  BitmapHue lookup_bitmap_hue(std::uint32_t name);
  // The slot's average {hue in whole degrees, saturation 0..255, value 0..255}.
  Hsv average(std::uint32_t skater, std::uint32_t slot, std::uint32_t half);

  pcplatform::PcKit bridge;
  CreateColor* colors;
  TextureSets* texture_sets;

 private:
  // The palette handle of the material with that checksum, asserting a
  // missing material or palette; 0 for none.
  std::uint32_t material_palette(std::uint32_t checksum);
};

}  // namespace plankrun::runtime::create
