#pragma once
// FontTools: fonts: text measurement, glyphs and drawing of font records. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class FontTools {
 public:
  FontTools(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // 0x44A860 Font_EscapeClass: the class byte (0xF8..0xFE) of one of the
  // nine colour escape characters, 0 for every other character.
  std::uint32_t escape_class(std::uint32_t character);
  // 0x44A4D0 Font_TextWidth: the width of the guest text in the font, in
  // pixels at the font's scale. Escape characters take no room.
  std::int32_t text_width(std::uint32_t font, std::uint32_t text);

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::frontend
