// The message font filled from a loaded font record.

#include "runtime/core/core_kit.h"

namespace plankrun::runtime::core {

namespace {

constexpr std::uint32_t kMessageFont = 0x5619E0;

// The fields copied: [+4, +0x22) and [+0x24, +0x14B). The first word (the
// font's class word) and the two bytes at +0x22 and +0x23 stay.
struct Range {
  std::uint32_t begin;
  std::uint32_t end;
};
constexpr Range kCopied[] = {{0x4, 0x22}, {0x24, 0x14B}};

}  // namespace

void CoreKit::copy_system_font(std::uint32_t font) {
  for (const Range& range : kCopied) {
    const std::vector<std::uint8_t> bytes = bridge.memory.bytes(font + range.begin, range.end - range.begin);
    bridge.memory.write(kMessageFont + range.begin, bytes.data(), bytes.size());
  }
}

}  // namespace plankrun::runtime::core
