// The part manifest: a ".psh" text that lists a skater model's parts as
// entries "<name>part_<part>_<value>" ended by a TAB or a space, turned into
// NUL-ended guest strings inside its own buffer.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;

namespace {

constexpr std::uint32_t kNoName = 0x5370B4;
constexpr std::uint32_t kEmptyName = 0x5269A0;
constexpr std::uint32_t kLongName = 0x5382BC;
constexpr std::uint32_t kNoValues = 0x5382A8;
constexpr std::uint32_t kNoCount = 0x538290;
constexpr std::uint32_t kManifestFull = 0x5382F8;
constexpr std::uint32_t kNoEntries = 0x5382D4;

constexpr std::size_t kManifestNameLimit = 8;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The first position at or after `from` and before `end` holding one of the
// characters, or `end`.
std::size_t find_any(const std::vector<std::uint8_t>& text, std::size_t from, std::size_t end, std::string_view set) {
  for (std::size_t i = from; i < end; ++i) {
    if (set.find(static_cast<char>(text[i])) != std::string_view::npos) return i;
  }
  return end;
}

}  // namespace

std::uint32_t PsxSpool::load_part_manifest(std::uint32_t name, std::uint32_t values, std::uint32_t names,
                                           std::uint32_t count, std::uint32_t maximum) {
  if (name == 0) {
    assert_failed(kNoName);
    return 0;
  }
  const std::string text = bridge.memory.cstring(name, kNameLimit);
  if (text.empty()) assert_failed(kEmptyName);
  if (text.size() > kManifestNameLimit) assert_failed(kLongName);
  if (values == 0) assert_failed(kNoValues);
  if (count == 0) assert_failed(kNoCount);
  if (values == 0 || count == 0) return 0;  // nothing to store the entries in
  const std::uint32_t buffer = open_load_text(text + ".psh");
  bridge.services.note("parts_manifest", {buffer, name, values, names, count, maximum}, {});
  return buffer;
}

std::uint32_t PsxSpool::parse_parts_manifest(std::uint32_t buffer, std::uint32_t name, std::uint32_t values,
                                             std::uint32_t names, std::uint32_t count, std::uint32_t maximum) {
  auto& m = bridge.memory;
  std::string key = m.cstring(name, kNameLimit) + "part_";
  std::transform(key.begin(), key.end(), key.begin(), lower);
  // A manifest that could not be loaded (no buffer) has no entries: there is
  // no block to measure (its size word would be read at guest 0xFFFFFFFC).
  const std::uint32_t size = buffer == 0 ? 0 : bridge.engine_value(kMemGetBlockSize, {buffer});

  std::uint32_t g = 0;
  if (size != 0) {
    std::vector<std::uint8_t> text = m.bytes(buffer, size);
    text.back() = 0;
    const std::size_t end = static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin());
    for (std::size_t i = 0; i < end; ++i) text[i] = static_cast<std::uint8_t>(lower(static_cast<char>(text[i])));

    const auto key_at = [&](std::size_t from) {
      const auto begin = text.begin() + static_cast<std::ptrdiff_t>(from);
      const auto stop = text.begin() + static_cast<std::ptrdiff_t>(end);
      const auto hit = std::search(begin, stop, key.begin(), key.end());
      return hit == stop ? end : static_cast<std::size_t>(hit - text.begin());
    };
    std::size_t pos = 0;
    while (text[pos] != 0) {
      if (g >= maximum) {
        assert_failed(kManifestFull);
        break;  // nothing is stored past the arrays' `maximum` entries
      }
      const std::size_t found = key_at(pos);
      if (found == end) break;
      const std::size_t part = found + key.size();
      if (names != 0) views::set_word_at(m, names + 4 * g, buffer + static_cast<std::uint32_t>(part));
      const std::size_t underscore = find_any(text, part, end, "_");
      if (underscore == end) break;
      text[underscore] = 0;
      views::set_word_at(m, values + 4 * g, buffer + static_cast<std::uint32_t>(underscore + 1));
      const std::size_t blank = find_any(text, underscore + 1, end, "\t ");
      if (blank == end) break;
      text[blank] = 0;
      const std::size_t line_feed = find_any(text, blank + 1, end, "\n");
      g += 1;
      if (line_feed == end) break;
      pos = line_feed;
    }
    m.write(buffer, text.data(), text.size());
  }
  views::set_word_at(m, count, g);
  if (g == 0) assert_failed(kNoEntries);
  return buffer;
}

}  // namespace plankrun::runtime::psx
