// The copy of a loaded font's fields into a font object of its own.

#include <cstdint>
#include <cstdio>

#include "runtime/frontend/font_tools.h"

namespace plankrun::runtime::frontend::font {

void copy_fields(flat_memory::RetailMemory& memory, std::uint32_t destination, std::uint32_t source) {
  constexpr std::uint32_t kHeadFirst = 4, kHeadEnd = 34, kTailFirst = 36, kTailEnd = 331;
  if (source == 0) {
    std::fprintf(stderr, "kits: no loaded font to copy into the font at 0x%08X; it keeps its own fields\n",
                 destination);
    return;
  }
  memory.copy(destination + kHeadFirst, source + kHeadFirst, kHeadEnd - kHeadFirst);
  memory.copy(destination + kTailFirst, source + kTailFirst, kTailEnd - kTailFirst);
}

}  // namespace plankrun::runtime::frontend::font
