// The colour model of custom skaters: RGB to and from the fixed-point HSV
// form, the retail colour presets, and palettes read into HSV tables and
// rewritten from them with a hue shift and scales.

#include "runtime/create/create_color.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"

namespace plankrun::runtime::create {

namespace {

namespace views = core::views;

// A turn is 360 << 20. Because it divides exactly by 60, folding a hue by whole turns leaves its
// place within a sector unchanged.
constexpr std::int32_t kTurn = 0x16800000;      // 360 degrees
constexpr std::int32_t kUnit = 0x100000;        // 1.0, and one degree
// One unit below 1.0. A value of exactly 0x100000 shifted right by 12 would give 256, whose low
// byte is 0, so full brightness would turn black. This limit gives 255.
constexpr std::int32_t kMaxFraction = 0xFFFFF;  // saturation and value are read at most as this

// Assertion texts.
constexpr std::uint32_t kNoHueOut = 0x525718, kNoSaturationOut = 0x525708, kNoValueOut = 0x5256F8;
constexpr std::uint32_t kNoRedOut = 0x5266F8, kNoGreenOut = 0x5266E8, kNoBlueOut = 0x5266D8;
constexpr std::uint32_t kNegativeHue = 0x5266C4, kBadSector = 0x5266AC;
constexpr std::uint32_t kNoSavedTable = 0x526708;
constexpr std::uint32_t kNoHandle = 0x526738, kNoSourceTable = 0x52671C;

// Palette HSV table entries.
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kHue = 0, kSaturation = 4, kValue = 8, kFlags = 12;
constexpr std::uint32_t kSemiTransparent = 0x8000;

// Wrapping product, so that an oversized scale or table entry overflows in a defined way.
std::int32_t mul(std::int32_t a, std::int32_t b) { return wrap_mul(a, b); }
// The low 32 bits of a << 20, as the retail shift gives them.
std::int32_t shl20(std::int32_t a) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << 20); }

}  // namespace

std::uint8_t CreateColor::min3(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return std::min({a, b, c}); }

std::uint8_t CreateColor::max3(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return std::max({a, b, c}); }

Hsv CreateColor::to_hsv(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Held as 32-bit integers so that the differences below can go negative and the shifts by 20
  // fit: 255 << 20 is still below the signed limit.
  const std::int32_t max = max3(red, green, blue), min = min3(red, green, blue);
  Hsv out;
  out.value = max << 12;
  // Black leaves hue and saturation at 0 and keeps the next division away from a zero maximum.
  if (max == 0) return out;
  const std::int32_t range = max - min;
  // A colour with one channel at 0 gets exactly 0x100000 here, which to_rgb later lowers to
  // kMaxFraction.
  out.saturation = (range << 20) / max;  // max > 0: truncating, cannot trap
  // A grey has no hue. It stays 0, and the division by range below is never reached with zero.
  if (range == 0) return out;
  std::int32_t base, difference;
  // Ties go to the first match. Yellow (red and green equal) takes this branch and gets +60
  // degrees; magenta (red and blue equal) takes it too and gets -60, which becomes 300 below.
  if (red == max) {
    base = 0;
    difference = green - blue;
  } else if (green == max) {
    base = 2 << 20;
    difference = blue - red;
  } else {
    base = 4 << 20;
    difference = red - green;
  }
  // |difference| <= range, so the quotient is within one unit.
  out.hue = mul(60, base + (difference << 20) / range);
  // Only the red branch can go negative, and by no more than 60 degrees, so one turn brings the
  // result into 0 to just under 360.
  if (out.hue < 0) out.hue += kTurn;
  return out;
}

RgbResult CreateColor::to_rgb(std::int32_t hue, std::int32_t saturation, std::int32_t value) {
  RgbResult out;
  // One turn is added once only: -30 degrees becomes 330, but -400 becomes -40 and is reported
  // through hue_ok.
  if (hue < 0) hue = wrap_add(hue, kTurn);
  out.hue_ok = hue >= 0 ? 1 : 0;
  std::int32_t offset = 0;
  // Folds hues below 720 degrees by one turn and larger ones by two, so 400 becomes 40 and 800
  // becomes 80. From 1080 degrees on the result is still a turn or more, and the sector test
  // refuses it.
  if (hue >= kTurn) offset = static_cast<std::uint32_t>(hue) < 0x2D000000u ? -kTurn : -0x2D000000;
  value = std::clamp(value, 0, kMaxFraction);
  const auto v = static_cast<std::uint8_t>(value >> 12);
  saturation = std::min(saturation, kMaxFraction);
  // Zero or negative saturation is a grey of the given value. This comes before the sector test,
  // so a grey is written even for a hue that would otherwise be refused.
  if (saturation <= 0) {
    out.red = out.green = out.blue = v;
    out.written = 1;
    return out;
  }
  // Dividing by 60 leaves the sector number above bit 20 and the position within the sector below
  // it: 90 degrees gives 1.5, so sector 1 and fraction 0x80000.
  const std::int32_t f = wrap_add(hue, offset) / 60;
  const std::uint32_t sector = static_cast<std::uint32_t>(f) >> 20;
  const std::uint32_t fraction = static_cast<std::uint32_t>(f) & 0xFFFFF;
  // The unsigned shift turns a negative f into a large sector number, so this one test catches
  // hues too low as well as too high. Red, green and blue stay 0 and written stays 0.
  if (sector > 5) {
    out.sector_ok = 0;
    return out;
  }
  // Ten low bits are dropped from each factor so that every product stays within 20 bits and the
  // final shift by 12 yields a byte.
  const std::uint32_t v_hi = static_cast<std::uint32_t>(value) >> 10;
  const std::uint32_t s_hi = static_cast<std::uint32_t>(saturation) >> 10;
  const std::uint32_t unit = kUnit;
  // p is the lowest channel, q falls across the sector and t rises. With hue 30 degrees,
  // saturation 0xFFFFF and value 0xFF000, v_hi is 1020 and s_hi 1023, giving p = 0 and t = 1020 *
  // 512 >> 12 = 127, so the colour is (255, 127, 0).
  const auto p = static_cast<std::uint8_t>((v_hi * ((unit - static_cast<std::uint32_t>(saturation)) >> 10)) >> 12);
  const auto q = static_cast<std::uint8_t>((v_hi * ((unit - s_hi * (fraction >> 10)) >> 10)) >> 12);
  const auto t = static_cast<std::uint8_t>((v_hi * ((unit - s_hi * ((unit - fraction) >> 10)) >> 10)) >> 12);
  switch (sector) {
    case 0: out.red = v, out.green = t, out.blue = p; break;
    case 1: out.red = q, out.green = v, out.blue = p; break;
    case 2: out.red = p, out.green = v, out.blue = t; break;
    case 3: out.red = p, out.green = q, out.blue = v; break;
    case 4: out.red = t, out.green = p, out.blue = v; break;
    // Only sector 5 arrives here, since larger numbers have already returned.
    default: out.red = v, out.green = p, out.blue = q; break;
  }
  out.written = 1;
  return out;
}

Hsv CreateColor::preset(std::int32_t number) {
  // Preset 0 has no row in the table. Its hue of -1 is the value CreatePalette::set_shift takes as
  // a request to remove the shift.
  if (number == 0) return {-1, -1, -1};
  // The number is not limited here, so it must name an existing row; preset 1 lies 12 bytes after
  // the base address.
  const std::uint32_t row = kColourPresets + 12 * static_cast<std::uint32_t>(number);
  const auto& memory = bridge.memory;
  return {views::int_at(memory, row), views::int_at(memory, row + 4), views::int_at(memory, row + 8)};
}

Hsv CreateColor::saved_colour(std::int32_t number, std::uint32_t table) {
  if (table == 0) bridge.services.assert_failed(kNoSavedTable);
  // Numbers of 0 and below read the first entry, the same one as number 1.
  const std::uint32_t entry = table + kEntrySize * static_cast<std::uint32_t>(std::max(number, 1) - 1);
  const auto& memory = bridge.memory;
  // The fraction is cut off, not rounded: saturation 0x100000 gives 255, 0x80000 gives 127, and a
  // value of 0xFF000 gives 254.
  return {views::int_at(memory, entry + kHue) >> 20, mul(views::int_at(memory, entry + kSaturation), 255) >> 20,
          mul(views::int_at(memory, entry + kValue), 255) >> 20};
}

void CreateColor::check_hsv_outs(std::uint32_t out_hue, std::uint32_t out_saturation, std::uint32_t out_value) {
  auto& services = bridge.services;
  // Each missing address makes its own assertion, so one call can make up to three, in this fixed
  // order.
  if (out_hue == 0) services.assert_failed(kNoHueOut);
  if (out_saturation == 0) services.assert_failed(kNoSaturationOut);
  if (out_value == 0) services.assert_failed(kNoValueOut);
}

// A missing out address gets nothing (its assertion was made).
void CreateColor::put_word(std::uint32_t out, std::int32_t value) {
  if (out != 0) views::set_word_at(bridge.memory, out, static_cast<std::uint32_t>(value));
}

// 0x423CD0 Color_RgbToHsv
void CreateColor::rgb_to_hsv(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t out_hue,
                             std::uint32_t out_saturation, std::uint32_t out_value) {
  check_hsv_outs(out_hue, out_saturation, out_value);
  const Hsv hsv = to_hsv(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                         static_cast<std::uint8_t>(blue));
  // The order of the stores shows when out addresses coincide: here the hue is written last and
  // stays, while preset_hsv ends with the value.
  put_word(out_value, hsv.value);
  put_word(out_saturation, hsv.saturation);
  put_word(out_hue, hsv.hue);
}

// 0x423EA0 Color_HsvToRgb
void CreateColor::hsv_to_rgb(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::uint32_t out_red,
                             std::uint32_t out_green, std::uint32_t out_blue) {
  auto& services = bridge.services;
  if (out_red == 0) services.assert_failed(kNoRedOut);
  if (out_green == 0) services.assert_failed(kNoGreenOut);
  if (out_blue == 0) services.assert_failed(kNoBlueOut);
  const RgbResult rgb = to_rgb(hue, saturation, value);
  // A negative hue only makes the assertion; whether bytes are stored is decided by the sector
  // test that follows.
  if (rgb.hue_ok == 0) services.assert_failed(kNegativeHue);
  if (rgb.sector_ok == 0) {
    services.assert_failed(kBadSector);
    // The out bytes keep what they held, since there is no colour to store.
    return;
  }
  // A missing out address gets nothing (its assertion was made).
  auto& memory = bridge.memory;
  if (out_red != 0) views::set_byte_at(memory, out_red, rgb.red);
  if (out_green != 0) views::set_byte_at(memory, out_green, rgb.green);
  if (out_blue != 0) views::set_byte_at(memory, out_blue, rgb.blue);
}

// 0x41F0C0 Color_PresetHsv
void CreateColor::preset_hsv(std::int32_t number, std::uint32_t out_hue, std::uint32_t out_saturation,
                             std::uint32_t out_value) {
  check_hsv_outs(out_hue, out_saturation, out_value);
  const Hsv p = preset(number);
  put_word(out_hue, p.hue);
  put_word(out_saturation, p.saturation);
  put_word(out_value, p.value);
}

// 0x424280 Palette_SavedColour
void CreateColor::palette_hsv(std::int32_t number, std::uint32_t table, std::uint32_t out_hue,
                              std::uint32_t out_saturation, std::uint32_t out_value) {
  // The out addresses are not tested in this native, so the caller must supply all three.
  const Hsv c = saved_colour(number, table);
  auto& memory = bridge.memory;
  views::set_word_at(memory, out_hue, static_cast<std::uint32_t>(c.hue));
  views::set_word_at(memory, out_saturation, static_cast<std::uint32_t>(c.saturation));
  views::set_word_at(memory, out_value, static_cast<std::uint32_t>(c.value));
}

std::uint32_t CreateColor::palette_size(std::uint32_t handle) {
  return (views::byte_at(bridge.memory, handle + 3) & 1) != 0 ? 16 : 256;
}

// 0x424330 Palette_ShiftHsv
void CreateColor::shift_palette(std::uint32_t handle, std::uint32_t table, std::int32_t hue_shift,
                                std::int32_t saturation_scale, std::int32_t value_scale, std::int32_t count) {
  auto& services = bridge.services;
  auto& memory = bridge.memory;
  if (handle == 0) services.assert_failed(kNoHandle);
  if (table == 0) services.assert_failed(kNoSourceTable);
  // Without a palette or a table there is nothing to read or to store into.
  if (handle == 0 || table == 0) return;
  const std::uint32_t n = palette_size(handle);
  // Two bytes per colour, so 32 or 512 bytes in all, the full palette whatever count is.
  std::string colours(2 * n, '\0');
  // Whole degrees become the table's fixed-point hue, so it can be added directly.
  const std::int32_t hue_add = shl20(hue_shift);
  // The two shifts multiply the scale by 8 and keep its low 12 bits as a signed number. A scale of
  // 128 becomes 1024, which undoes the >> 10 in the loop; 64 becomes 512 and halves the
  // saturation.
  const std::int32_t saturation_mul = shl20(saturation_scale) >> 17;
  const std::int32_t value_mul = shl20(value_scale) >> 17;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t entry = table + kEntrySize * i;
    std::int32_t hue = views::int_at(memory, entry + kHue);
    std::int32_t saturation = views::int_at(memory, entry + kSaturation);
    std::int32_t value = views::int_at(memory, entry + kValue);
    const std::uint32_t flags = views::word_at(memory, entry + kFlags);
    // Entries from count on skip the shift but are still converted and stored, because the palette
    // is written as a whole.
    if (static_cast<std::int32_t>(i) < count) {
      // With table hues from remember_palette and a shift within 359 degrees either way, the sum
      // lies between -359 and just under 720, which to_rgb can fold.
      hue = wrap_add(hue, hue_add);
      saturation = mul(saturation >> 10, saturation_mul);
      value = mul(value >> 10, value_mul);
    }
    // A hue the conversion cannot place gives no colour: the entry is black.
    const RgbResult rgb = to_rgb(hue, saturation, value);
    if (rgb.hue_ok == 0) services.assert_failed(kNegativeHue);
    if (rgb.sector_ok == 0) services.assert_failed(kBadSector);
    // A black entry without the flag is therefore stored as 1 and not as 0.
    const std::uint32_t red5 = std::max<std::uint32_t>(rgb.red >> 3, 1);  // red is never 0
    // Red fills bits 0 to 4, green 5 to 9, blue 10 to 14, and the flag is bit 15, so the additions
    // cannot carry into each other. (255, 127, 0) gives 31 + (15 << 5) = 0x1FF.
    const std::uint32_t colour = (flags & kSemiTransparent) + ((rgb.blue >> 3u) << 10) + ((rgb.green >> 3u) << 5) + red5;
    colours[2 * i] = static_cast<char>(colour & 0xFF);
    colours[2 * i + 1] = static_cast<char>((colour >> 8) & 0xFF);
  }
  if (services.host != nullptr) {
    // The bytes must be in the scratch area before the note that passes its address.
    memory.write(kPaletteScratch, colours.data(), colours.size());
    services.note("palette_store", {handle, kPaletteScratch}, colours);
  } else {
    services.note("palette_store", {handle}, colours);
  }
}

// 0x4241A0 Create_RememberPalette
void CreateColor::remember_palette(std::uint32_t handle, std::uint32_t table) {
  auto& services = bridge.services;
  auto& memory = bridge.memory;
  // The handle is read at once and the table written without a test, so both must be nonzero;
  // set_palette_handle checks this before calling.
  const std::uint32_t n = palette_size(handle);
  std::vector<std::uint16_t> colours(n);
  if (services.host != nullptr) {
    // The note comes before the loop because the colours are read from the scratch area it names.
    services.note("palette_read", {handle, kPaletteScratch}, {});
    for (std::uint32_t i = 0; i < n; ++i) colours[i] = static_cast<std::uint16_t>(views::half_at(memory, kPaletteScratch + 2 * i));
  } else {
    services.note("palette_read", {handle}, {});
    // Without a host the colours arrive two to a word, the lower half first. The count is 16 or
    // 256, so i + 1 stays inside the vector.
    for (std::uint32_t i = 0; i < n; i += 2) {
      const std::uint32_t pair = services.value("palette_read", 0);
      colours[i] = static_cast<std::uint16_t>(pair);
      colours[i + 1] = static_cast<std::uint16_t>(pair >> 16);
    }
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t c = colours[i];
    // Five-bit channels are widened by a shift alone, so the brightest is 248 and not 255, and
    // white is remembered with value 0xF8000.
    const Hsv hsv = to_hsv(static_cast<std::uint8_t>((c & 0x1F) << 3), static_cast<std::uint8_t>(((c >> 5) & 0x1F) << 3),
                           static_cast<std::uint8_t>(((c >> 10) & 0x1F) << 3));
    const std::uint32_t entry = table + kEntrySize * i;
    views::set_word_at(memory, entry + kHue, static_cast<std::uint32_t>(hsv.hue));
    views::set_word_at(memory, entry + kSaturation, static_cast<std::uint32_t>(hsv.saturation));
    views::set_word_at(memory, entry + kValue, static_cast<std::uint32_t>(hsv.value));
    // Bit 15 has no place in the HSV form, so it is kept apart for shift_palette to put back.
    views::set_word_at(memory, entry + kFlags, c & kSemiTransparent);
  }
}

}  // namespace plankrun::runtime::create
