// The option defaults written once at start-up, a player's controller
// defaults, and the character table's start-up unlock state with the reset of
// the run-time words that goes back to it.

#include <array>
#include <cstdint>

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

constexpr std::uint64_t kTextLimit = 256;

// The run-time words that a reset puts back, in the order they are written:
// two set to 1, then the rest cleared (among them the all-open word and the
// cheat side-effect words).
constexpr std::array<std::uint32_t, 2> kRuntimeOnes = {0x533F9C, 0x533FA0};
constexpr std::array<std::uint32_t, 15> kRuntimeZeros = {0x56A8E4, 0x56A8E8, 0x56A8EC, 0x56A8F0, 0x56A900,
                                                         0x56A8F4, 0x56A8F8, 0x56B7F4, 0x56B760, 0x56DB8C,
                                                         0x56A86C, 0x56A868, 0x56A890, 0x56A904, 0x56A88C};

}  // namespace

void Career::options_init() {
  put<std::uint32_t>(kSoundLevel, 12);
  put<std::uint32_t>(kSoundVolume, 16380);
  put<std::uint32_t>(kMusicLevel, 6);
  put<std::uint32_t>(kMusicVolume, 126);
  put<std::uint32_t>(kTrickTips, 1);
  put<std::uint32_t>(kTrickText, 1);
  reset_controller_defaults(0);
  reset_controller_defaults(1);
  bridge.set_string(kHorseWord, bridge.memory.cstring(get<std::uint32_t>(kDefaultHorseText), kTextLimit));
  put<std::uint32_t>(kHorseLength, 5);
  bridge.set_string(kInitials, "AAA");
  for (std::uint32_t p = 0; p < 2; ++p) {
    put<std::uint8_t>(kPlayerCharacter + p, 0);
    put<std::uint8_t>(kPlayerDeck + p, 0);
    put<std::uint8_t>(kPlayerDeckOwner + p, 0);
    put<std::uint8_t>(kPlayerTruck + p, 1);
  }
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    put<std::uint8_t>(kCharacterDeck + c, 0);
    put<std::uint8_t>(kCharacterDeckOwner + c, static_cast<std::uint8_t>(c));
    put<std::uint8_t>(kCharacterTruck + c, 1);
  }
}

void Career::reset_controller_defaults(std::uint32_t player) {
  put<std::uint32_t>(kControllerOption + 4 * player, 1);
  put<std::uint32_t>(kVibration + 4 * player, 1);
  for (std::uint32_t i = 0; i < 4; ++i) put<std::uint32_t>(kButtonMap + 16 * player + 4 * i, i);
}

void Career::capture_skater_defaults() {
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    put<std::uint32_t>(kDefaultUnlocked + 4 * c, get<std::uint32_t>(character_unlocked(c)));
    put<std::uint32_t>(kDefaultFlags + 4 * c, get<std::uint32_t>(character_flags(c)));
  }
}

void Career::reset_runtime_state() {
  for (std::uint32_t word : kRuntimeOnes) put<std::uint32_t>(word, 1);
  for (std::uint32_t word : kRuntimeZeros) put<std::uint32_t>(word, 0);
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    put<std::uint32_t>(character_unlocked(c), get<std::uint32_t>(kDefaultUnlocked + 4 * c));
    put<std::uint32_t>(character_flags(c), get<std::uint32_t>(kDefaultFlags + 4 * c));
  }
}

}  // namespace plankrun::runtime::career
