// The music folder's pack file: section names are lower-case, trimmed and
// not empty, keys lower-case and trimmed, values trimmed; the sections
// written again as a pack file read back the same.

#include <algorithm>
#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/music/music_text.h"
#include "shared/music/pack_file.h"

namespace music = plankrun::music;

namespace {

bool lower_and_trimmed(const std::string& text) {
  return text == music::trim(text) && std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const music::PackFile pack = music::parse_pack_ini(plankrun::fuzz::text_of(data, size));
  std::string written;
  for (const auto& [name, section] : pack) {
    FUZZ_REQUIRE(!name.empty() && lower_and_trimmed(name));
    written += "[" + name + "]\r\n";
    for (const auto& [key, value] : section) {
      FUZZ_REQUIRE(lower_and_trimmed(key) && key.find('=') == std::string::npos && value == music::trim(value));
      written += key + " = " + value + "\r\n";
    }
  }
  FUZZ_REQUIRE(music::parse_pack_ini(written) == pack);
  return 0;
}
