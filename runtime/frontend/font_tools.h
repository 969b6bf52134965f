#pragma once
// FontTools: fonts: text measurement, glyphs and drawing of font records. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

// The font object in guest memory (332 bytes) and its glyph records.
namespace font {
inline constexpr std::uint32_t kHAlign = 0x04;
inline constexpr std::uint32_t kVAlign = 0x08;
inline constexpr std::uint32_t kSpacing = 0x0C;
inline constexpr std::uint32_t kSpacing2 = 0x10;
inline constexpr std::uint32_t kRed = 0x14;  // green +4, blue +8; low byte used
inline constexpr std::uint32_t kShadow = 0x21;  // byte
inline constexpr std::uint32_t kShadowDx = 0x24;
inline constexpr std::uint32_t kShadowDy = 0x28;
inline constexpr std::uint32_t kFixedAdvance = 0x2C;
inline constexpr std::uint32_t kScale = 0x30;  // Q12
inline constexpr std::uint32_t kGlyphs = 0x34;
inline constexpr std::uint32_t kGlyphCount = 0x38;
inline constexpr std::uint32_t kPaletteSlot = 0x3C;
inline constexpr std::uint32_t kEffect = 0x40;
inline constexpr std::uint32_t kMapping = 0x44;
inline constexpr std::uint32_t kSavedRed = 0x48;  // three bytes
inline constexpr std::uint32_t kGlyphMap = 0x4B;  // 256 bytes
inline constexpr std::uint32_t kSize = 332;
inline constexpr std::uint32_t kNoGlyph = 255;

// Glyph record: 8 bytes at glyphs + 8 x index.
inline constexpr std::uint32_t kRecordSize = 8;
inline constexpr std::uint32_t kRecordSprite = 0;
inline constexpr std::uint32_t kRecordWidth = 4;
inline constexpr std::uint32_t kRecordHeight = 5;
inline constexpr std::uint32_t kRecordAscent = 6;

// The retail table of loaded fonts: 8 slot words, then 8 names of 16 bytes.
inline constexpr std::uint32_t kTableSlots = 0x56161C;
inline constexpr std::uint32_t kTableNames = 0x56163C;
inline constexpr std::uint32_t kTableSize = 8;

// Copies one font object's fields onto another: everything but the class
// word (+0) and the two bytes at +0x22. A source of 0 (the lookup of a font
// that is not loaded) is reported on standard error and copies nothing: the
// destination keeps its own fields.
void copy_fields(flat_memory::RetailMemory& memory, std::uint32_t destination, std::uint32_t source);
}  // namespace font

class FontTools {
 public:
  FontTools(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // 0x44A860 Font_EscapeClass: the class byte (0xF8..0xFE) of one of the
  // nine colour escape characters, 0 for every other character.
  std::uint32_t escape_class(std::uint32_t character);
  // 0x44A620 Font_GlyphIndex: the glyph of a character under the font's
  // mapping kind (letters, digits or two-case), else the fallback record.
  std::uint32_t glyph_index(std::uint32_t font, std::uint32_t character);
  // 0x44ABB0 Font_SetMapping: stores the kind and rebuilds the glyph map.
  void set_mapping(std::uint32_t font, std::uint32_t kind);
  // 0x44AB70 Font_SetRgb: the text colour words.
  void set_rgb(std::uint32_t font, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  // 0x44AB90 Font_SetEffect and 0x44ABA0 Font_GetEffect: the bound text effect.
  void set_effect(std::uint32_t font, std::uint32_t effect);
  std::uint32_t effect(std::uint32_t font);
  // 0x44AAA0 Font_CharAdvance: the fixed advance of a character, in pixels.
  std::int32_t char_advance(std::uint32_t font, std::uint32_t character);
  // 0x44A4D0 Font_TextWidth: the width of the guest text in the font, in
  // pixels at the font's scale. Escape characters take no room.
  std::int32_t text_width(std::uint32_t font, std::uint32_t text);
  // The same width of a host string (up to its end or a NUL inside it).
  std::int32_t text_width_of(std::uint32_t font, std::string_view text);
  // 0x44A570 Font_TextTop: the largest ascent of the text's glyphs, scaled.
  std::int32_t text_top(std::uint32_t font, std::uint32_t text);
  // 0x44A5C0 Font_TextHeight: the largest depth below the baseline, scaled.
  std::int32_t text_height(std::uint32_t font, std::uint32_t text);
  // 0x44A540 Font_TextExtent: depth plus top.
  std::int32_t text_extent(std::uint32_t font, std::uint32_t text);
  // 0x44A8E0 Font_ApplyEscape: the colour change of an escape character.
  void apply_escape(std::uint32_t font, std::uint32_t character);
  // 0x44ABE0 Font_Ellipsize: shortens the guest text in place, ending it
  // with "...", until it fits below the maximum width.
  void ellipsize(std::uint32_t font, std::uint32_t text, std::int32_t max_width);
  // The same shortening of a host string.
  void ellipsize_text(std::uint32_t font, std::string& text, std::int32_t max_width);
  // 0x44AF90 Font_IsLoaded: 1 when a table slot in use holds the file name.
  std::uint32_t is_loaded(std::uint32_t name);

  // 0x44A070 Font_Draw: lays the text out and draws it glyph by glyph.
  void draw(std::uint32_t font, std::int32_t x, std::int32_t y, std::uint32_t text, std::uint32_t layer);
  // 0x44AD30 Font_FreeGlyphs: releases the glyph images, palette slot and records.
  void unload(std::uint32_t font);
  // 0x44AD80 Font_ClearTable: empties the slot words of the loaded-font table.
  void clear_table();

  pcplatform::PcKit bridge;

 private:
  // Font_TextWidth's sum over the characters, before scaling.
  std::uint32_t width_sum(std::uint32_t font, std::string_view text);
  std::int32_t scaled(std::uint32_t font, std::uint32_t sum);
  // The largest of ascent (depth false) or height minus ascent (depth true)
  // over the mapped characters, never below 0.
  std::int32_t largest(std::uint32_t font, std::uint32_t text, bool depth);
  // The shortening of both ellipsize routines; true when the text changed.
  bool shorten(std::uint32_t font, std::string& text, std::int32_t max_width);
};

}  // namespace plankrun::runtime::frontend
