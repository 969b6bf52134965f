#pragma once
// CreateColor: colour and palette editing of custom skaters. Its methods, one
// per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.
//
// The HSV form is fixed point: hue in degrees with 20 fraction bits (a turn
// is 0x16800000), saturation with 20 fraction bits (1.0 = 0x100000), value the
// 8-bit intensity shifted left by 12. A palette HSV table (guest) holds one
// 16-byte entry {hue, saturation, value, flags} per palette colour, flags
// being the colour's bit 15.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

// An HSV triple; preset and saved_colour give other units (see there).
struct Hsv {
  std::int32_t hue = 0, saturation = 0, value = 0;
  bool operator==(const Hsv&) const = default;
};

struct RgbResult {
  std::uint8_t red = 0, green = 0, blue = 0;
  std::uint8_t hue_ok = 0;     // the hue was not negative after folding
  std::uint8_t sector_ok = 1;  // 0: the hue lay outside the handled range, no colour set
  std::uint8_t written = 0;    // red, green and blue were set
  bool operator==(const RgbResult&) const = default;
};

// Where the palette natives stage a palette's colours for the palette services.
inline constexpr std::uint32_t kPaletteScratch = 0x7FF0E000;
// The retail colour presets, 12 bytes each from preset 1 on.
inline constexpr std::uint32_t kColourPresets = 0x525C00;

class CreateColor {
 public:
  CreateColor(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- Natives.
  // 0x423CD0 Color_RgbToHsv: the low bytes of red, green and blue; writes
  // value, saturation, then hue.
  void rgb_to_hsv(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t out_hue,
                  std::uint32_t out_saturation, std::uint32_t out_value);
  // 0x423EA0 Color_HsvToRgb: the red, green and blue bytes, none for a hue out of range.
  void hsv_to_rgb(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::uint32_t out_red,
                  std::uint32_t out_green, std::uint32_t out_blue);
  // 0x41F0C0 Color_PresetHsv: the preset's hue shift and scales.
  void preset_hsv(std::int32_t number, std::uint32_t out_hue, std::uint32_t out_saturation, std::uint32_t out_value);
  // 0x424280 Palette_SavedColour: entry `number` (from 1) of a palette HSV
  // table in whole degrees and 0..255.
  void palette_hsv(std::int32_t number, std::uint32_t table, std::uint32_t out_hue, std::uint32_t out_saturation,
                   std::uint32_t out_value);
  // 0x424330 Palette_ShiftHsv: the palette rewritten from the table, its first
  // `count` entries shifted by the hue and scaled (128 = unchanged).
  void shift_palette(std::uint32_t handle, std::uint32_t table, std::int32_t hue_shift, std::int32_t saturation_scale,
                     std::int32_t value_scale, std::int32_t count);
  // 0x4241A0 Create_RememberPalette: the palette's colours into the table.
  void remember_palette(std::uint32_t handle, std::uint32_t table);

  // --- Direct operations.
  static std::uint8_t min3(std::uint8_t a, std::uint8_t b, std::uint8_t c);
  static std::uint8_t max3(std::uint8_t a, std::uint8_t b, std::uint8_t c);
  static Hsv to_hsv(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  static RgbResult to_rgb(std::int32_t hue, std::int32_t saturation, std::int32_t value);
  // {hue shift, saturation scale, value scale}; {-1, -1, -1} for preset 0.
  Hsv preset(std::int32_t number);
  // {hue in whole degrees, saturation 0..255, value 0..255} of entry `number` (from 1).
  Hsv saved_colour(std::int32_t number, std::uint32_t table);

  pcplatform::PcKit bridge;

 private:
  // The assertions of a missing hue, saturation or value out address, in that order.
  void check_hsv_outs(std::uint32_t out_hue, std::uint32_t out_saturation, std::uint32_t out_value);
  void put_word(std::uint32_t out, std::int32_t value);
  // 16 or 256 colours, by bit 0 of the palette descriptor's byte +3.
  std::uint32_t palette_size(std::uint32_t handle);
};

}  // namespace plankrun::runtime::create
