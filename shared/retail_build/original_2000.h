#pragma once
// The recipe that lays the original 2000 release's static data out in the
// targeted re-release's layout: canonical sections, copies out of the 2000
// executable's data, literal bytes, and the pointer shifts applied to what is
// copied. All addresses are absolute guest addresses.
//
// The copies, literals and pointer shifts are derived from the two retail
// executables, which are not known here: the tables are empty until they are
// filled in from the user's retail files. The rebuilt image must then match
// `retail_build::kRebuiltImageDigest`.

#include <array>
#include <cstdint>

namespace plankrun::original_2000 {

struct Section {
  std::uint32_t address;
  std::uint32_t size;
};

struct Copy {
  std::uint32_t destination;
  std::uint32_t source;  // in the 2000 executable's data
  std::uint32_t length;
};

struct Literal {
  std::uint32_t destination;
  std::uint32_t offset;  // into kLiteralBytes
  std::uint32_t length;
};

struct Breakpoint {
  std::uint32_t start;  // rows sorted by start, ascending
  std::int32_t delta;
};

// The canonical sections, in this order.
inline constexpr std::array<Section, 3> kSections = {{
    {0x518000, 0xB7F4},
    {0x524000, 0x3C000},
    {0x29DC000, 0x10F8},
}};

inline constexpr std::array<Copy, 0> kCopies = {};
inline constexpr std::array<Literal, 0> kLiterals = {};
inline constexpr std::array<std::uint8_t, 0> kLiteralBytes = {};
inline constexpr std::array<Breakpoint, 0> kBreakpoints = {};

}  // namespace plankrun::original_2000
