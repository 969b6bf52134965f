// Fonts: the font file read, the font object and its glyphs built from it,
// the font slots' search and the unload.
//
// A font file: a u32 glyph count N, N glyph records of 16 bytes (u32 row
// length in 16-bit units, height, top offset and width, each in its low
// byte), a 16-colour palette of 32 bytes, then each glyph's 4-bit pixels,
// 2 * (r*h + ((r*h) & 1)) bytes per glyph.

#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/fileio/file_layer.h"
#include "runtime/fileio/font_record.h"
#include "runtime/resourcekit/resource_kit.h"

namespace plankrun::runtime::resourcekit {

namespace routine = fileio::routine;
namespace font = fileio::font;

namespace {

namespace texts {
constexpr std::uint32_t kNoBuffer = 0x52BDBC;
constexpr std::uint32_t kEmptyFile = 0x52BDCC;
constexpr std::uint32_t kShortFile = 0x52BDDC;
constexpr std::uint32_t kNoFreeSlot = 0x52BDF4;
constexpr std::uint32_t kUnknownFont = 0x52BE08;
}  // namespace texts

// The smallest font file: larger than this many bytes.
constexpr std::int32_t kShortFileSize = 40;
// The pixel byte of the substitute glyph: palette indices 2 and 1.
constexpr std::uint8_t kSubstitutePixel = 0x12;
constexpr std::uint32_t kGlyphImageSize = 92;

// Retail routines the font set-up calls by address.
constexpr std::uint32_t kSetMapping = 0x44ABB0;       // Font_SetMapping
constexpr std::uint32_t kFreeGlyphs = 0x44AD30;       // Font_FreeGlyphs
constexpr std::uint32_t kFreePaletteRow = 0x48A490;   // GetFree16Slot
constexpr std::uint32_t kConvertPalette = 0x4DA780;   // Palette_ConvertInPlace
constexpr std::uint32_t kConstructImage = 0x456D10;   // FontGlyph_ConstructImage
constexpr std::uint32_t kExternalTexture = 0x4D98D0;  // D3DTex_CreateExternalRecord
constexpr std::uint32_t kEmptyStub = 0x4E8770;        // an empty retail stub

// Guest words of the palette rows and the last texture record.
constexpr std::uint32_t kPaletteRowBase = 0x56B4F4;
constexpr std::uint32_t kPaletteX = 0x56B6F8;
constexpr std::uint32_t kLastTexture = 0x562010;

std::uint32_t free_font_slot(const flat_memory::RetailMemory& memory) {
  for (std::uint32_t slot = 0; slot < font::kSlots; ++slot) {
    if (fileio::word_at(memory, font::slot_word(slot)) == 0) return slot;
  }
  return font::kSlots;
}

}  // namespace

std::uint32_t ResourceKit::font_load(std::uint32_t file_name) {
  if (free_font_slot(bridge.memory) == font::kSlots) {
    // A full table refuses the font before its file is read.
    bridge.services.assert_failed(texts::kNoFreeSlot);
    return 0;
  }
  const auto size = static_cast<std::int32_t>(open_resource(file_name));
  if (size <= kShortFileSize) {
    bridge.services.assert_failed(texts::kShortFile);
    if (size == 0) bridge.services.assert_failed(texts::kEmptyFile);
  }
  // A file that is missing or empty has nothing to build a font from.
  if (size <= 0) return 0;
  const std::uint32_t buffer =
      bridge.engine_value(routine::kAllocLoadedBuffer, {static_cast<std::uint32_t>(size), 0, 1, 0});
  if (buffer == 0) {
    bridge.services.assert_failed(texts::kNoBuffer);
    return 0;
  }
  load_resource(buffer);
  sync_resource();
  const std::uint32_t made = font_create(buffer, file_name);
  bridge.engine(routine::kMemDelete, {buffer});
  return made;
}

std::uint32_t ResourceKit::font_create(std::uint32_t data, std::uint32_t name) {
  const std::uint32_t slot = free_font_slot(bridge.memory);
  if (slot == font::kSlots) {
    bridge.services.assert_failed(texts::kNoFreeSlot);
    return 0;
  }
  std::uint32_t made = bridge.engine_value(routine::kClassNew, {font::kObjectSize});
  if (made != 0) made = font_parse(made, data);
  set_word(font::slot_word(slot), made);
  fileio::write_field(bridge.memory, font::slot_name(slot), font::kNameField, text(name));
  return made;
}

std::uint32_t ResourceKit::glyph_image(std::uint32_t self, std::uint32_t pixels, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t palette) {
  set_word(kLastTexture, bridge.engine_value(kExternalTexture, {pixels, width, height, palette, 16, 0}));
  std::uint32_t image = bridge.engine_value(routine::kClassNew, {kGlyphImageSize});
  if (image == 0) return 0;
  image = bridge.engine_value(kConstructImage,
                              {image, pixels, width, height, 0, 0, 4, word(self + font::kClut) & 0xFFFF});
  if (image != 0) {
    guest::write_scalar<std::uint8_t>(bridge.memory, image + 10, 0);
    guest::write_scalar<std::uint8_t>(bridge.memory, image + 11, 0);
    guest::write_scalar<std::uint8_t>(bridge.memory, image + 5, 1);
  }
  return image;
}

std::uint32_t ResourceKit::font_parse(std::uint32_t self, std::uint32_t data) {
  for (std::uint32_t field : {font::kRed, font::kGreen, font::kBlue}) set_word(self + field, 128);
  for (std::uint32_t field : {12u, 16u, 36u, 40u}) set_word(self + field, 4);
  set_word(self, font::kClass);
  set_word(self + font::kAlignX, 0);
  set_word(self + font::kAlignY, 0);
  guest::write_scalar<std::uint8_t>(bridge.memory, self + font::kFlag32, 0);
  guest::write_scalar<std::uint8_t>(bridge.memory, self + font::kFlag33, 1);
  set_word(self + 44, 0);
  set_word(self + font::kScale, 4096);
  set_word(self + 64, 0);
  const std::uint32_t count = word(data);
  set_word(self + font::kGlyphCount, count);

  bridge.engine(kSetMapping, {self, 0});
  const std::uint32_t table = bridge.engine_value(routine::kAllocLoadedBuffer, {8 + 8 * count, 0, 1, 0});
  set_word(self + font::kGlyphs, table);

  const std::uint32_t x = word(kPaletteX);
  const std::uint32_t row = bridge.engine_value(kFreePaletteRow) + word(kPaletteRowBase);
  const std::uint32_t palette = bridge.engine_value(routine::kAllocLoadedBuffer, {32, 0, 1, 0});
  bridge.memory.copy(palette, data + 4 + 16 * count, 32);
  bridge.engine(kEmptyStub);
  bridge.engine(kConvertPalette, {palette, 16});
  set_word(self + font::kClut, (row << 6) | ((x >> 4) & 0x3F));

  std::uint32_t pixels = data + 36 + 16 * count;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t record = data + 4 + 16 * k;
    const std::uint32_t entry = table + 8 * k;
    const std::uint32_t width = byte(record + 12);
    const std::uint32_t height = byte(record + 4);
    guest::write_scalar<std::uint8_t>(bridge.memory, entry + 4, static_cast<std::uint8_t>(width));
    guest::write_scalar<std::uint8_t>(bridge.memory, entry + 5, static_cast<std::uint8_t>(height));
    guest::write_scalar<std::uint8_t>(bridge.memory, entry + 6, byte(record + 8));
    set_word(entry, glyph_image(self, pixels, width, height, palette));
    const std::uint32_t units = word(record) * height;
    pixels += 2 * (units + (units & 1));
  }

  // The substitute glyph: glyph 0's measures, every pixel byte 0x12.
  const std::uint32_t entry = table + 8 * count;
  const std::uint32_t width = byte(data + 16);
  const std::uint32_t height = byte(data + 8);
  guest::write_scalar<std::uint8_t>(bridge.memory, entry + 4, static_cast<std::uint8_t>(width));
  guest::write_scalar<std::uint8_t>(bridge.memory, entry + 5, static_cast<std::uint8_t>(height));
  guest::write_scalar<std::uint8_t>(bridge.memory, entry + 6, byte(data + 12));
  const std::uint32_t size = 2 * height * word(data + 4);
  const std::uint32_t blank = bridge.engine_value(routine::kAllocLoadedBuffer, {size, 0, 1, 0});
  if (static_cast<std::int32_t>(size) > 0 && blank != 0) {
    const std::vector<std::uint8_t> fill(size, kSubstitutePixel);
    bridge.memory.write(blank, fill.data(), fill.size());
  }
  set_word(entry, glyph_image(self, blank, width, height, palette));
  bridge.engine(routine::kMemDelete, {blank});
  bridge.engine(routine::kMemDelete, {palette});
  return self;
}

std::uint32_t ResourceKit::font_slot_of(std::uint32_t name) {
  const std::string wanted = text(name);
  for (std::uint32_t slot = 0; slot < font::kSlots; ++slot) {
    if (fileio::field_text(bridge.memory, font::slot_name(slot), font::kNameField) == wanted) return slot;
  }
  return font::kSlots;
}

std::uint32_t ResourceKit::font_find(std::uint32_t name) {
  const std::uint32_t slot = font_slot_of(name);
  if (slot == font::kSlots) {
    bridge.services.assert_failed(texts::kUnknownFont);
    return 0;
  }
  return word(font::slot_word(slot));
}

void ResourceKit::font_unload(std::uint32_t name) {
  const std::uint32_t slot = font_slot_of(name);
  if (slot == font::kSlots) {
    bridge.services.assert_failed(texts::kUnknownFont);
    return;
  }
  if (const std::uint32_t made = word(font::slot_word(slot)); made != 0) {
    bridge.engine(kFreeGlyphs, {made});
    bridge.virtual_call(made, 0, {1});
  }
  set_word(font::slot_word(slot), 0);
}

}  // namespace plankrun::runtime::resourcekit
