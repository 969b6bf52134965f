// The extra animations that trick scripts and replays need beyond the game's
// built-in list: a u16 list ended by -1 that starts right after the end
// marker of the built-in list, which is retail data.

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kBuiltInAnimations = 0x5365AC;
constexpr std::uint32_t kExtraCursor = 0x56B7F8;  // guest address of the extra list's end marker
constexpr std::uint32_t kExtraCount = 0x56B7BC;
constexpr std::uint32_t kIdTooLargeText = 0x536C98;
constexpr std::uint32_t kListFullText = 0x536C80;
constexpr std::uint32_t kHighestId = 500;
constexpr std::uint32_t kExtraCapacity = 299;   // ids; the storage ends with the marker after them
constexpr std::uint32_t kBuiltInBound = 1024;   // entries: a list without a marker ends here
constexpr std::uint32_t kEndMarker = 0xFFFF;

// The address of the built-in list's end marker (or of its bound).
std::uint32_t built_in_end(const flat_memory::RetailMemory& memory) {
  std::uint32_t at = kBuiltInAnimations;
  for (std::uint32_t i = 0; i < kBuiltInBound && views::half_at(memory, at) != kEndMarker; ++i) at += 2;
  return at;
}

// True when the list at `at` holds the id before its marker or `bound` entries.
bool list_holds(const flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t bound, std::int16_t id) {
  for (std::uint32_t i = 0; i < bound; ++i, at += 2) {
    const std::uint32_t entry = views::half_at(memory, at);
    if (entry == kEndMarker) return false;
    if (static_cast<std::int16_t>(entry) == id) return true;
  }
  return false;
}

}  // namespace

// 0x492B60 TrickScript_ResetExtraAnimations
void SkaterKit::reset_extra_animations() {
  auto& memory = bridge.memory;
  const std::uint32_t extra = built_in_end(memory) + 2;
  views::set_global_word(memory, kExtraCursor, extra);
  views::set_half_at(memory, extra, kEndMarker);
  views::set_global_word(memory, kExtraCount, 0);
}

// 0x492BA0 TrickScript_RegisterAnimation
// A registration past the 299 ids the storage holds is counted and reported
// but writes nothing.
void SkaterKit::register_animation(std::uint32_t id) {
  auto& memory = bridge.memory;
  if ((id & 0xFFFF) > kHighestId) bridge.services.assert_failed(kIdTooLargeText);
  const std::uint32_t count = views::global_word(memory, kExtraCount) + 1;
  views::set_global_word(memory, kExtraCount, count);
  if (count > kExtraCapacity) {
    bridge.services.assert_failed(kListFullText);
    return;
  }
  const std::uint32_t cursor = views::global_word(memory, kExtraCursor);
  views::set_half_at(memory, cursor, id);
  views::set_global_word(memory, kExtraCursor, cursor + 2);
  views::set_half_at(memory, cursor + 2, kEndMarker);
}

// 0x492C70 TrickScript_IsKnownAnimation
std::uint32_t SkaterKit::animation_in_lists(std::uint32_t id) {
  auto& memory = bridge.memory;
  if ((id & 0xFFFF) > kHighestId) bridge.services.assert_failed(kIdTooLargeText);
  const auto wanted = static_cast<std::int16_t>(id);
  const std::uint32_t end = built_in_end(memory);
  return list_holds(memory, kBuiltInAnimations, kBuiltInBound, wanted) ||
                 list_holds(memory, end + 2, kExtraCapacity + 1, wanted)
             ? 1
             : 0;
}

}  // namespace plankrun::runtime::skaterkit
