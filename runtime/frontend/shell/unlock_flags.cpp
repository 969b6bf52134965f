// The unlock flags of the four characters that can be locked or unlocked
// while the front end runs, and the reselection of the first player's
// character when one of them has changed.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::set_byte_at;
using core::views::word_at;
using namespace shell;

constexpr std::uint32_t kCharacterIsUnlocked = 0x416FB0;  // Career_CharacterIsUnlocked
constexpr std::uint32_t kSelectCharacter = 0x4B0E60;      // SkaterManager_SelectCharacter
constexpr std::uint32_t kSelectCostume = 0x4B0FE0;        // SkaterManager_SelectCostume
constexpr std::uint32_t kAssertNoRecord = 0x55FE10;
constexpr std::uint32_t kFreshFlags = 0x7FF004C0;

// The masks of the four flags, in record order.
constexpr std::uint32_t kMasks[4] = {0x100, 0x080, 0x040, 0x200};

}  // namespace

void FrontScreens::get_unlock_flags(std::uint32_t out) {
  if (out == 0) {
    screen.services.assert_failed(kAssertNoRecord);
    return;  // nothing is written through address 0
  }
  for (std::uint32_t i = 0; i < 4; ++i) {
    set_byte_at(screen.memory, out + i, screen.engine_value(kCharacterIsUnlocked, {kMasks[i]}));
  }
}

void FrontScreens::reselect_by_mask(std::uint32_t mask) {
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    if ((word_at(screen.memory, kCharacterFlags + kCharacterRecordSize * c) & mask) != 0) {
      screen.engine(kSelectCharacter, {kSkaterManager, 0, c});
    }
  }
}

void FrontScreens::reselect_after_unlock_change(std::uint32_t before) {
  if (before == 0) {
    screen.services.assert_failed(kAssertNoRecord);
    return;  // nothing is read through address 0
  }
  screen.scratch_line("");
  get_unlock_flags(kFreshFlags);
  auto& memory = screen.memory;
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (byte_at(memory, kFreshFlags + i) == byte_at(memory, before + i)) continue;
    if (i < 3) {
      reselect_by_mask(kMasks[i]);
    } else {
      screen.engine(kSelectCharacter, {kSkaterManager, 0, 0});
      screen.engine(kSelectCostume, {kSkaterManager, 0, 2, 1});
    }
    return;
  }
}

}  // namespace plankrun::runtime::frontend
