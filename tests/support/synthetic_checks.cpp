// The data the game's own checks on the synthetic level's road read, grouped
// by the part of the road that reads them.

#include "tests/support/synthetic_checks.h"

#include <cstdint>

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kCharacterStride = 368;

// The four characters the front end asks about on every pass (unlocked by
// the first three cheats and by the unlock flag word's bit 2): each is named
// by its mask in a character's flag word, and the front end's check reports
// an assertion when no character carries the mask. Characters 8..11 (locked,
// never offered) carry them, one mask each; none is unlocked (word +0 of the
// record is 0), and the cheat character of mask 0x200 also has the locked
// bit 0x8, which is how that one reads as locked. No other reader of the flag
// word sees these characters: the quick start plays character 0.
void unlockable_characters(GuestImage& image) {
  constexpr std::uint32_t kFlags = 0x53A514;
  constexpr std::uint32_t kMasks[] = {0x200 | 0x8, 0x100, 0x40, 0x80};
  for (std::uint32_t i = 0; i < 4; ++i) image.u32(kFlags + kCharacterStride * (8 + i), kMasks[i]);
}

}  // namespace

void synthetic_checked_words(GuestImage& image) { unlockable_characters(image); }

void add_synthetic_checked_files(std::vector<Pkr2File>& files) { (void)files; }

}  // namespace plankrun::testing
