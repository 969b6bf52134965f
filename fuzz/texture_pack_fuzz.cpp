// The readers of texture-pack folders and the lamp-texture list: the list's
// pairs, the folder list, picture names (a name read as a key is written back
// as the same name), PNG headers, and the texel scans of the cut-out class
// and the lamp colour over pixels of every format.

#include <algorithm>
#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/hal/pn_hal.h"
#include "shared/hal/texture_key_text.h"
#include "video/lit_texture_list.h"
#include "video/texture_pack_files.h"

namespace lamps = plankrun::video::lamps;
namespace pack = plankrun::video::pack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  FUZZ_REQUIRE(lamps::parse_list(text).size() <= lamps::kMaxOverrides);

  for (int index = 0; index <= pack::kMaxFolders; ++index) {
    if (const auto folder = pack::folder(text, index)) {
      FUZZ_REQUIRE(!folder->empty() && folder->find('|') == std::string_view::npos);
    }
  }
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (const auto key = pack::key_of_name(line)) {
      FUZZ_REQUIRE(plankrun::hal::texture_key_text(*key) + ".png" == line);
    }
    start = end + 1;
  }

  int width = 0;
  int height = 0;
  std::string error;
  if (pack::header_size(data, size, &width, &height, error)) {
    FUZZ_REQUIRE(width > 0 && height > 0);
  } else {
    FUZZ_REQUIRE(!error.empty());
  }

  // First byte: the format; second: the width; the rest: the texels, as many rows as they fill.
  if (size < 2) return 0;
  const std::uint32_t format = data[0] % 7;
  const int columns = data[1] % 17 + 1;
  const int bytes = std::max(lamps::texel_bytes(format), 1);
  const int rows = static_cast<int>((size - 2) / static_cast<std::size_t>(columns * bytes));
  const std::uint8_t cutout = pack::original_cutout(format, data + 2, columns, rows);
  FUZZ_REQUIRE(cutout == 1 || cutout == 2);
  for (float channel : lamps::lamp_colour(format, data + 2, columns, rows)) {
    FUZZ_REQUIRE(channel >= 0.0f && channel <= 1.0f);
  }
  return 0;
}
