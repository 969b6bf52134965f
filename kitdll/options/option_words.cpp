/*
 * Converts option values into what the retail side uses: the game's music volume step becomes a
 * logarithmic offset in millibels, and a controller option is stored in all four of its words so
 * that no copy disagrees.
 */
#include "kitdll/options/option_words.h"

#include <cmath>

#include "kitdll/arena/guest_access.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kMusicVolume = 0x55FB40;
constexpr std::uint32_t kLoudestVolume = 11;
constexpr std::int32_t kSilence = -10000;
constexpr double kVolumeSteps = 12.0;

// Player 1, its copy, player 2, its copy.
constexpr std::uint32_t kAutokickWords[] = {0x56A3D8, 0x55FC2C, 0x56A3DC, 0x55FC30};
constexpr std::uint32_t kVibrationWords[] = {0x56A3E0, 0x55FC34, 0x56A3E4, 0x55FC38};

void write_words(const std::uint32_t (&words)[4], std::int32_t value) {
  for (const std::uint32_t address : words) arena::store_word(address, static_cast<std::uint32_t>(value));
}

}  // namespace

std::int32_t movie_volume_offset_mb() {
  const std::uint32_t volume = arena::load_word(kMusicVolume);
  if (volume > kLoudestVolume) return 0;
  if (volume == 0) return kSilence;
  // Zero has already left, since its logarithm would be minus infinity. Step 11 gives 2000 *
  // log10(11 / 12), about -76, and step 1 gives about -2158.
  const long offset = std::lround(2000.0 * std::log10(volume / kVolumeSteps));
  return offset < kSilence + 1 ? kSilence : static_cast<std::int32_t>(offset);
}

void write_controller_options(const GameOptions& options) {
  // A negative option leaves the words as the game set them.
  if (options.autokick >= 0) write_words(kAutokickWords, options.autokick);
  if (options.vibration >= 0) write_words(kVibrationWords, options.vibration);
}

void write_controller_options() { write_controller_options(*game_options()); }

}  // namespace plankrun::kitdll
