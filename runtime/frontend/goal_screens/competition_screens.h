#pragma once
// What the competition's heat and result displays share: the fields of the
// competition object they read and write (offsets from the object, which the
// displays take as their argument), the three text colours, and a
// competitor's total from its heat scores.

#include <algorithm>
#include <cstdint>

#include "runtime/competition/competition_layout.h"

namespace plankrun::runtime::frontend::competition_screens {

namespace layout = competition::layout;

// Participant record c at object + 4 + 20c.
constexpr std::uint32_t record(std::uint32_t object, std::uint32_t c) {
  return object + (layout::participant(c) - layout::kObject);
}
constexpr std::uint32_t field(std::uint32_t object, std::uint32_t absolute) { return object + (absolute - layout::kObject); }

// Fields beside the rules' layout.
inline constexpr std::uint32_t kMedalLevelBit = 248;   // u32
inline constexpr std::uint32_t kPrize = 260;           // u32
inline constexpr std::uint32_t kMedalSlots = 264;      // 3 x u32 medal objects
inline constexpr std::uint32_t kIntroLine = 276;       // u32 guest text, 0 none
inline constexpr std::uint32_t kStartTimer = 356;      // u32
inline constexpr std::uint32_t kStartSound = 360;      // byte
inline constexpr std::uint32_t kClosingFade = 361;     // byte
inline constexpr std::uint32_t kPrizePaid = 362;       // byte

inline constexpr std::uint32_t kHighlight[3] = {182, 132, 36};
inline constexpr std::uint32_t kPlain[3] = {122, 122, 122};
inline constexpr std::uint32_t kGreen[3] = {122, 255, 122};

inline constexpr std::uint32_t kNormalScale = 256;
inline constexpr std::int32_t kCentreX = 256;
inline constexpr std::uint32_t kJustifyCentre = 0, kJustifyLeft = 1;

// The message font object that names are shortened against.
inline constexpr std::uint32_t kMessageFont = 0x56A9A0;
inline constexpr std::uint32_t kTextLimit = 256;

// A competitor's total after a heat: the sum of its two best heats. Two
// equal first heats count twice, whatever the third.
inline std::uint16_t two_best_total(std::uint16_t s0, std::uint16_t s1, std::uint16_t s2) {
  if (s0 < s1) return static_cast<std::uint16_t>(s1 + std::max(s0, s2));
  if (s0 == s1) return static_cast<std::uint16_t>(2 * s0);
  return static_cast<std::uint16_t>(s0 + std::max(s1, s2));
}

}  // namespace plankrun::runtime::frontend::competition_screens
