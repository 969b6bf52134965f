// The part palettes of custom skaters: binding a texture slot to its
// material's palette, the slot's average colour, setting and applying colour
// shifts and presets, rewriting the palette from the shift, and the hues some
// bitmaps declare.

#include "runtime/create/create_palette.h"

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/create/custom_record_layout.h"
#include "runtime/create/texture_set_layout.h"

namespace plankrun::runtime::create {

namespace {

namespace views = core::views;
using namespace skater_palette;

constexpr std::uint32_t kBitmapHues = 0x525E10;  // {name address, hue} entries, an empty name last
constexpr std::uint64_t kBitmapHueLimit = 4096;
constexpr std::uint64_t kNameLimit = 256;

constexpr std::uint32_t kCheckFailed = 0x55FE10;
constexpr std::uint32_t kBadSlot = 0x5263EC;
constexpr std::uint32_t kNoSecondPalette = 0x5263D8;
constexpr std::uint32_t kNoHsvTable = 0x5263C4;
constexpr std::uint32_t kNoMaterial = 0x526410;
constexpr std::uint32_t kNoPalette = 0x5264FC;
constexpr std::uint32_t kMaterialPalette = 28;

// shift_palette turns this scale into a factor of 1.0.
constexpr std::int32_t kUnchangedScale = 128;

// Each slot has 16 bytes; the methods here use the first three words: hue shift, saturation scale
// and value scale.
std::uint32_t shift_of(std::uint32_t skater, std::uint32_t slot) { return skater + kColourShifts + 16 * slot; }

// Folds ASCII letters only, so the comparison does not depend on the locale.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_folded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

BitmapHue CreatePalette::lookup_bitmap_hue(std::uint32_t name) {
  const auto& memory = bridge.memory;
  const std::string wanted = memory.cstring(name, kNameLimit);
  // The table ends only at an empty name, so the walk is counted against a limit.
  BoundedLoop entries("Bitmap_HueLookup", "the bitmap hue table", kBitmapHueLimit);
  for (std::uint32_t entry = kBitmapHues;; entry += 8) {
    entries.step();
    const std::uint32_t text = views::word_at(memory, entry);
    // A zero name address counts as an empty name and so also ends the table.
    const std::string candidate = text == 0 ? std::string() : memory.cstring(text, kNameLimit);
    // Tested before the comparison, so an empty wanted name finds nothing. Otherwise the first
    // matching entry wins.
    if (candidate.empty()) return {};
    if (same_folded(candidate, wanted)) return {true, views::int_at(memory, entry + 4)};
  }
}

// 0x4226E0 Bitmap_HueLookup
std::uint32_t CreatePalette::bitmap_hue(std::uint32_t name, std::uint32_t out_hue, std::uint32_t out_b,
                                        std::uint32_t out_c) {
  // One assertion covers all three addresses. The last two are only tested and nothing is written
  // through them.
  if (out_hue == 0 || out_b == 0 || out_c == 0) bridge.services.assert_failed(kCheckFailed);
  const BitmapHue hue = lookup_bitmap_hue(name);
  // When no entry matches, the word at out_hue keeps its old content and the result 0 tells the
  // caller so.
  if (hue.found && out_hue != 0) views::set_word_at(bridge.memory, out_hue, static_cast<std::uint32_t>(hue.hue));
  return hue.found ? 1 : 0;
}

Hsv CreatePalette::average(std::uint32_t skater, std::uint32_t slot, std::uint32_t half) {
  const auto& memory = bridge.memory;
  const std::uint32_t table = views::word_at(memory, skater + kHsvTables + 4 * slot);
  // half matters only for slot 2, where it limits the average to 128 colours. The same choice
  // should go to update_animation, so that the average and the shift cover the same part of the
  // palette.
  const std::int32_t n = slot == 2 && half != 0 ? 128 : 256;
  Hsv sum;
  std::int32_t low = 0, high = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const Hsv c = colors->saved_colour(i, table);
    sum.hue += c.hue;
    sum.saturation += c.saturation;
    sum.value += c.value;
    // Hues here are whole degrees. The two counters measure how many colours lie in the quarter
    // turn on each side of 0.
    if (c.hue < 90) ++low;
    if (c.hue >= 270 && c.hue <= 359) ++high;
  }
  Hsv out{sum.hue / n, sum.saturation / n, sum.value / n};
  // A plain mean fails across the wrap: half the colours at 10 degrees and half at 350 average to
  // 180, the opposite hue. More than 32 colours on each side are needed before the mean is taken
  // again.
  if (low > 32 && high > 32) {
    // Reds on both sides of 0 degrees: average them around 0, not 180.
    std::int32_t around = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t hue = colors->saved_colour(i, table).hue;
      // Hues above 180 count as negative angles, so 350 becomes -10 and cancels a 10.
      around += hue <= 180 ? hue : hue - 360;
    }
    out.hue = around / n;
    // Back to the 0 to 359 form: with 192 colours at 350 and 64 at 10 the mean is -5, which
    // becomes 355.
    if (out.hue < 0) out.hue += 360;
  }
  // The other slots use the average as it is. For these three only the hue can be replaced below;
  // saturation and value remain averages.
  if (slot != 2 && slot != 3 && slot != 6) return out;

  // A texture of the slot's set may declare its hue.
  std::uint32_t manager = views::global_word(memory, custom_record::kManagerWord);
  // The second manager word is used only while the first is zero. With neither, the average
  // computed so far is returned after the assertion.
  if (manager == 0) manager = views::global_word(memory, texture_set::kCurrentManager);
  if (manager == 0) {
    bridge.services.assert_failed(kCheckFailed);
    return out;
  }
  const std::uint32_t record = custom_record::record_address(views::word_at(memory, skater + kCustomSlot));
  // Slots 2 and 3 share the set of body group 1, slot 2 using its first texture and slot 3 its
  // second; slot 6 uses the first texture of group 4's set.
  const std::uint32_t group = slot == 6 ? 4 : 1;
  const std::uint32_t texture = slot == 3 ? 1 : 0;
  const auto id = views::int_at(memory, record + custom_record::kBodyGroupSets + 4 * group);
  const std::uint32_t set = texture_sets->find_by_id(manager, id);
  if (set == 0) return out;  // no such set: the average hue stays
  const std::uint32_t entry = views::word_at(memory, set + texture_set::kTextures + 4 * texture);
  // Tested before the name is read, because the name lies at an offset inside the entry.
  if (entry == 0 || entry == texture_set::kBadEntry) {
    bridge.services.assert_failed(kCheckFailed);
    return out;
  }
  const BitmapHue declared = lookup_bitmap_hue(entry + texture_set::kEntryName);
  if (declared.found) out.hue = declared.hue;
  return out;
}

// 0x422790 CreatePart_AverageHsv
void CreatePalette::average_hsv(std::uint32_t skater, std::uint32_t slot, std::uint32_t out_hue,
                                std::uint32_t out_saturation, std::uint32_t out_value, std::uint32_t half) {
  const Hsv a = average(skater, slot, half);
  auto& memory = bridge.memory;
  views::set_word_at(memory, out_hue, static_cast<std::uint32_t>(a.hue));
  views::set_word_at(memory, out_saturation, static_cast<std::uint32_t>(a.saturation));
  views::set_word_at(memory, out_value, static_cast<std::uint32_t>(a.value));
}

// 0x422A80 CreatePart_SetHueShift
void CreatePalette::set_shift(std::uint32_t skater, std::uint32_t slot, std::int32_t hue, std::int32_t saturation_scale,
                              std::int32_t value_scale, std::uint32_t half) {
  auto& memory = bridge.memory;
  const std::uint32_t shift = shift_of(skater, slot);
  // A hue of -1 is a request to remove the shift, as preset 0 makes, and the scales passed with it
  // are ignored.
  if (hue == -1) {
    views::set_word_at(memory, shift, 0);
    views::set_word_at(memory, shift + 4, kUnchangedScale);
    views::set_word_at(memory, shift + 8, kUnchangedScale);
    return;
  }
  const std::int32_t average_hue = average(skater, slot, half).hue;
  // The wanted hue is stored as a distance from the average, so the colours keep their spread.
  // With an average of 200 and a wanted hue of 30 the shift is -170, and an entry at 210 ends at
  // 40. Only the numbers are stored here; update_animation rewrites the palette from them.
  views::set_word_at(memory, shift, static_cast<std::uint32_t>(wrap_sub(hue, average_hue)));
  views::set_word_at(memory, shift + 4, static_cast<std::uint32_t>(saturation_scale));
  views::set_word_at(memory, shift + 8, static_cast<std::uint32_t>(value_scale));
}

// 0x422C10 CreatePart_ApplyColourPreset
void CreatePalette::apply_preset(std::uint32_t skater, std::uint32_t slot, std::uint32_t half) {
  auto& memory = bridge.memory;
  std::uint32_t colour;
  // Maps the slot to its colour byte in the skater and clears half for all but slot 2. Slots
  // without a colour byte are left alone.
  switch (slot) {
    case 1: colour = 0, half = 0; break;
    case 2: colour = 1; break;
    case 3: colour = 2, half = 0; break;
    case 6: colour = 3, half = 0; break;
    default: return;
  }
  // An unbound slot keeps its stored shift, so set_palette_handle has to come before this call for
  // the preset to take effect.
  if (views::word_at(memory, skater + kPaletteHandles + 4 * slot) == 0) return;
  const Hsv preset = colors->preset(static_cast<std::int32_t>(views::byte_at(memory, skater + kColours + colour)));
  // The preset's hue is passed as a wanted hue, from which set_shift subtracts the slot's average.
  set_shift(skater, slot, preset.hue, preset.saturation, preset.value, half);
}

// 0x4214F0 CreatePart_UpdateTextureAnimation
void CreatePalette::update_animation(std::uint32_t skater, std::uint32_t slot, std::uint32_t half) {
  auto& memory = bridge.memory;
  // Must come first, since the slot number forms every address below.
  if (slot >= kSlots) {
    bridge.services.assert_failed(kBadSlot);
    return;  // no such slot in the object
  }
  // Only a slot whose texture name has the digit 0 as its eighth character is recoloured:
  // helmet_0.bmp passes, facea_2.bmp does not.
  if (views::byte_at(memory, skater + kTextureNames + 16 * slot + 7) != '0') return;
  const std::uint32_t handle = views::word_at(memory, skater + kPaletteHandles + 4 * slot);
  if (handle == 0) return;
  const std::uint32_t shift = shift_of(skater, slot);
  // Limits the shift to -359 to 359 and stores it back, so 725 becomes 5 and -400 becomes -40.
  // This lets it pass through the 16-bit cast unchanged and keeps the shifted hues within what
  // to_rgb can fold.
  const std::int32_t hue = views::int_at(memory, shift) % 360;  // the remainder keeps the dividend's sign
  views::set_word_at(memory, shift, static_cast<std::uint32_t>(hue));
  const std::int32_t saturation = views::int_at(memory, shift + 4), value = views::int_at(memory, shift + 8);
  const std::int32_t count = half != 0 ? 128 : 256;
  const std::uint32_t table = views::word_at(memory, skater + kHsvTables + 4 * slot);
  // The table holds the colours as they were remembered and is not changed by this call, so
  // repeated updates do not add up.
  colors->shift_palette(handle, table, static_cast<std::int16_t>(hue), saturation, value, count);
  if (slot != 2) return;
  const std::uint32_t second = views::word_at(memory, skater + kSecondPalette);
  if (second == 0) bridge.services.assert_failed(kNoSecondPalette);
  if (table == 0) bridge.services.assert_failed(kNoHsvTable);
  // Slot 2 has a second palette, built from the same table with the same shift so that both match.
  // For a zero handle the call stores nothing.
  colors->shift_palette(second, table, static_cast<std::int16_t>(hue), saturation, value, count);
}

std::uint32_t CreatePalette::material_palette(std::uint32_t checksum) {
  bridge.services.note("find_material", {checksum}, {});
  // The note states which material is wanted and the value taken next is its address, so the two
  // must stay together in this order.
  const std::uint32_t material = bridge.services.value("find_material", 0);
  if (material == 0) bridge.services.assert_failed(kNoMaterial);
  // A material that is not found makes both assertions and gives 0, which the callers treat as no
  // palette.
  const std::uint32_t handle = material == 0 ? 0 : views::word_at(bridge.memory, material + kMaterialPalette);
  if (handle == 0) bridge.services.assert_failed(kNoPalette);
  return handle;
}

// 0x422460 CreatePart_SetPaletteHandle
void CreatePalette::set_palette_handle(std::uint32_t skater, std::uint32_t slot, std::uint32_t checksum) {
  auto& memory = bridge.memory;
  const std::uint32_t handle_word = skater + kPaletteHandles + 4 * slot;
  if (checksum == 0) {
    // Unbinding clears only the handle; the HSV table and the stored shift stay. apply_preset and
    // update_animation then return early for this slot.
    views::set_word_at(memory, handle_word, 0);
  } else {
    const std::uint32_t handle = material_palette(checksum);
    views::set_word_at(memory, handle_word, handle);
    const std::uint32_t table = views::word_at(memory, skater + kHsvTables + 4 * slot);
    if (table == 0) bridge.services.assert_failed(kNoHsvTable);
    // Without a palette or a table there is nothing to remember.
    if (handle != 0 && table != 0) colors->remember_palette(handle, table);
  }
  if (slot != 2) return;
  const std::uint32_t second = views::word_at(memory, skater + kSecondMaterial);
  // Refreshed for slot 2 even when the first palette was unbound. Its colours are not remembered,
  // since update_animation fills it from the slot's own table.
  views::set_word_at(memory, skater + kSecondPalette, second != 0 ? material_palette(second) : 0);
}

}  // namespace plankrun::runtime::create
