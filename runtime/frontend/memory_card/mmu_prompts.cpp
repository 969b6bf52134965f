// The memory-card screen's prompts window: four button prompts along the
// bottom of the screen, each shown at its place or sent below the screen.
#include <array>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/memory_card/mmu_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

// The prompts record (520 bytes).
constexpr std::uint32_t kVtable = 0x5192E8;
// Four words from 172 to 187; the font follows directly at 188, so a fifth prompt would overwrite
// it.
constexpr std::uint32_t kPrompts = 172;  // four prompt windows
constexpr std::uint32_t kFont = 188;
constexpr std::uint32_t kPromptCount = 4;

constexpr std::uint32_t kFontName = 0x52544C;
const SelectFontLook kLook{0, 3, 1, 1, 128, 128, 128, 1, 2048};
constexpr std::uint32_t kShadowDx = 36, kShadowDy = 40;

constexpr std::uint32_t kPromptText = 0x5252F0;
struct Prompt {
  std::uint32_t key;
  std::int32_t x;
};
// The index here is the bit number in the prompts mask, not the order on the screen: from left to
// right the entries are 3, 1, 0 and 2. Reordering them would change which prompt a flag shows.
constexpr std::array<Prompt, kPromptCount> kKeys{{{0x52541C, 300}, {0x535458, 200}, {0x52540C, 400}, {0x525400, 50}}};
constexpr std::int32_t kPromptY = 220;
// The second prompt's 16-bit element word +4.
constexpr std::uint32_t kElementWord4 = 4;
constexpr std::uint16_t kSecondPromptWord = 128;

// Element fields.
constexpr std::uint32_t kHomeY = 12, kHidden = 20;
constexpr std::uint32_t kDisplayHeight = 0x527D54;
// Added to the display height to get a place just out of sight.
constexpr std::int32_t kBelowScreen = 20;

}  // namespace

// Builds the window, then the font, and only then writes the record's own vtable. The font is
// filled before the loop because every prompt is given its address.
std::uint32_t MmuScreens::prompts_construct(std::uint32_t prompts) {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  select.construct_window(prompts);
  screen.font_construct(prompts + kFont);
  set_word_at(memory, prompts, kVtable);
  select.fill_font(prompts + kFont, kFontName, kLook);
  set_word_at(memory, prompts + kFont + kShadowDx, 1);
  set_word_at(memory, prompts + kFont + kShadowDy, 1);
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t prompt = screen.prompt(kKeys[i].key, kPromptText, prompts + kFont, kKeys[i].x, kPromptY);
    // A prompt that could not be made is stored as 0, which prompts_set skips.
    set_word_at(memory, prompts + kPrompts + 4 * i, prompt);
    screen.windows->window_add(prompts, prompt);
    if (i == 1 && prompt != 0) set_half_at(memory, prompt + kElementWord4, kSecondPromptWord);
  }
  return prompts;
}

// Bit 0 of the flags decides whether the memory is released too; without it the record is only
// torn down. The address is returned either way.
std::uint32_t MmuScreens::prompts_delete(std::uint32_t prompts, std::uint32_t flags) {
  prompts_destroy(prompts);
  if ((flags & 1) != 0) screen.operator_delete(prompts);
  return prompts;
}

// Undoes the construction in reverse: the font goes before the window that holds the record's
// base.
void MmuScreens::prompts_destroy(std::uint32_t prompts) {
  set_word_at(screen.memory, prompts, kVtable);
  screen.font_destroy(prompts + kFont);
  screen.windows->window_destroy(prompts);
}

// Works in two steps: show switches the hidden mark of all four prompts together, and the mask
// then picks which of them stand at their place. Mask 13 is binary 1101, so prompts 0, 2 and 3 go
// to 220 and prompt 1 goes below the screen.
void MmuScreens::prompts_set(std::uint32_t prompts, std::uint32_t show, std::uint32_t mask) {
  auto& memory = screen.memory;
  // Read on each call, so the parking place follows the current display height.
  const std::uint32_t below = global_word(memory, kDisplayHeight) + kBelowScreen;
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t prompt = word_at(memory, prompts + kPrompts + 4 * i);
    if (prompt == 0) continue;
    // Hidden prompts stay below the screen whatever the mask.
    const bool shown = (show & 0xFF) != 0;
    set_word_at(memory, prompt + kHidden, shown ? 0 : 1);
    // A prompt left out by the mask is not marked hidden; it is only given a home place out of
    // sight.
    set_word_at(memory, prompt + kHomeY, shown && (mask >> i & 1) != 0 ? static_cast<std::uint32_t>(kPromptY) : below);
  }
}

}  // namespace plankrun::runtime::frontend
