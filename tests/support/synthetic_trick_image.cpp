// The synthetic level's trick and score tables in the installation's static
// image.

#include "tests/support/synthetic_trick_image.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace plankrun::testing {

// Linear in the count: 1 gives 2 and 3 gives 6.
std::uint32_t synthetic_landed_multiplier(std::uint32_t count) { return 2 * count; }

void synthetic_trick_words(GuestImage& image) {
  // The last three tables touch: 5 words from 0x536168 end at 0x53617C, and 6 words from there end
  // at 0x536194. Lengthening either of the first two would run it into the next.
  constexpr std::uint32_t kDirectionTable = 0x5369C8, kRepeatPercent = 0x536168, kHalfTurnBonus = 0x53617C,
                          kLandedMultiplier = 0x536194;
  image.words(kDirectionTable, std::vector<std::uint32_t>(std::begin(kSyntheticDirectionCodes),
                                                          std::end(kSyntheticDirectionCodes)));
  image.words(kRepeatPercent,
              std::vector<std::uint32_t>(std::begin(kSyntheticRepeatPercent), std::end(kSyntheticRepeatPercent)));
  image.words(kHalfTurnBonus,
              std::vector<std::uint32_t>(std::begin(kSyntheticHalfTurnBonus), std::end(kSyntheticHalfTurnBonus)));
  // Entries for counts 0 to 14, so the index is the count: entry 0 holds 0 and entry 14 holds 28.
  std::vector<std::uint32_t> multiplier;
  for (std::uint32_t count = 0; count < 15; ++count) multiplier.push_back(synthetic_landed_multiplier(count));
  image.words(kLandedMultiplier, multiplier);
}

}  // namespace plankrun::testing
