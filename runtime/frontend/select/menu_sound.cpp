// The front end's loop sound: one fade step a frame toward its target volume,
// played at the music volume, and the voice stopped the frame after it falls
// silent; and the retail key table's address.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/select/career_select.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_int;
using core::views::global_word;
using core::views::set_global_word;

constexpr std::uint32_t kLoopVoice = 0x52CB38;    // -1 when none plays
constexpr std::uint32_t kLoopVolume = 0x561C84;
constexpr std::uint32_t kLoopTarget = 0x561C94;
constexpr std::uint32_t kSoundVolume = 0x52BE44;  // the positional step's scale, 0x3FFF full
constexpr std::uint32_t kMusicVolume = 0x52BE48;  // 0..255
constexpr std::uint32_t kKeyTable = 0x525500;

constexpr std::uint32_t kStopVoice = 0x4AD9F0;              // SFX_StopVoice
constexpr std::uint32_t kUpdatePositionalSound = 0x4AD950;  // Audio_UpdatePositionalSound

constexpr std::int32_t kFadeStep = 136;
constexpr std::int32_t kFullMusic = 255;
constexpr std::uint32_t kFullScale = 0x3FFF;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void CareerSelect::update_menu_sound() {
  auto& memory = screen.memory;
  const std::int32_t voice = global_int(memory, kLoopVoice);
  if (voice == -1) return;
  std::int32_t volume = global_int(memory, kLoopVolume);
  const std::int32_t target = global_int(memory, kLoopTarget);
  if (volume == target && volume == 0) {
    screen.engine(kStopVoice, {word(voice)});
    set_global_word(memory, kLoopVoice, word(-1));
    return;
  }
  if (volume < target) {
    volume = wrap_add(volume, kFadeStep);
    if (volume > target) volume = target;
  } else if (volume > target) {
    volume = wrap_sub(volume, kFadeStep);
    if (volume < target) volume = target;
  }
  set_global_word(memory, kLoopVolume, word(volume));

  // The level follows the music volume, not the effect volume: the scale is
  // full for this one call.
  const std::int32_t level = (wrap_mul(volume, global_int(memory, kMusicVolume)) / kFullMusic) >> 1;
  const std::uint32_t scale = global_word(memory, kSoundVolume);
  set_global_word(memory, kSoundVolume, kFullScale);
  screen.engine(kUpdatePositionalSound, {word(voice), word(level), word(level)});
  set_global_word(memory, kSoundVolume, scale);
}

std::uint32_t CareerSelect::key_table() { return kKeyTable; }

}  // namespace plankrun::runtime::frontend
