// Dynamic logos: at game load every logo material of the level takes a logo
// bitmap from the logo lists of the characters in play. A logo belongs to
// one of four size slots, named by the digit before the dot of its file
// name, and a material takes the slot of its texture's width. Each slot
// starts at a match chosen with the game's random generator, and successive
// materials of one slot take successive logos of it.

#include <algorithm>
#include <array>
#include <string>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kSlots = 4;
constexpr std::uint32_t kNoDotText = 0x5282C4;
constexpr std::uint32_t kNoWrapText = 0x528338;
constexpr std::uint32_t kBadSlotText = 0x52830C;
constexpr std::uint32_t kBadWidthText = 0x528364;

constexpr std::uint32_t kPlayers = 0x533F3C;  // 1: a one-player game
constexpr std::uint32_t kCharacterLogoLists = 0x53A524;
constexpr std::uint32_t kCharacterRecordSize = 368;
constexpr std::uint32_t kLogoMaterialKeys = 0x539E1C;
constexpr std::uint32_t kLogoFolder = 0x52835C;
constexpr std::uint32_t kMergedList = 0x7FF01A00;
constexpr std::uint32_t kMergedLimit = 98;
constexpr std::uint32_t kSavedFolder = 0x7FF01700;
constexpr std::uint32_t kFolderNameLimit = 256;
constexpr std::uint32_t kStartChoices = 10;
constexpr std::uint32_t kMaterialU[4] = {0, 4, 8, 10};

constexpr std::uint32_t kSelectManagerSlot = 0x4B18A0;  // Skater_SelectManagerSlot
constexpr std::uint32_t kFindSceneMaterial = 0x4B2030;  // PSX_FindSceneMaterial
constexpr std::uint32_t kGetSubDir = 0x4496F0;          // FileIO_GetSubDir
constexpr std::uint32_t kSetSubDir = 0x449700;          // FileIO_SetSubDir
constexpr std::uint32_t kLoadBitmap = 0x4674D0;         // Skater_LoadBitmap

// The longest walk of a logo list or a name before it is taken as endless.
constexpr std::uint64_t kWalkLimit = std::uint64_t{1} << 20;

}  // namespace

// 0x4321D0 DynamicLogo_NameMatches
// A name without a dot is reported; the character before the terminating 0
// is tested instead.
std::uint32_t BitKit::logo_name_matches(std::uint32_t name, std::uint32_t slot) {
  auto& memory = bridge.memory;
  BoundedLoop loop("DynamicLogo_NameMatches", "the logo name", kWalkLimit);
  std::uint32_t p = name;
  for (; views::byte_at(memory, p) != 0 && views::byte_at(memory, p) != '.'; ++p) loop.step();
  if (views::byte_at(memory, p) != '.') bridge.services.assert_failed(kNoDotText);
  const auto before = static_cast<std::int8_t>(views::byte_at(memory, p - 1));
  return static_cast<std::int32_t>(before) == static_cast<std::int32_t>('1' + slot) ? 1 : 0;
}

// 0x432250 DynamicLogo_FindNext
// The entry after `current` whose name is of the slot, past the end of the
// list going on at `wrap`; 0 once the walk is back at `current`. The match
// is tested first, so a matching `current` with no other match answers
// itself.
std::uint32_t BitKit::logo_next(std::uint32_t current, std::uint32_t wrap, std::uint32_t slot) {
  auto& memory = bridge.memory;
  if (current == 0) return 0;
  if (wrap == 0) bridge.services.assert_failed(kNoWrapText);
  if (slot > kSlots - 1) bridge.services.assert_failed(kBadSlotText);
  BoundedLoop loop("DynamicLogo_FindNext", "the logo list", kWalkLimit);
  for (std::uint32_t e = current;;) {
    loop.step();
    e += 4;
    if (views::word_at(memory, e) == 0) e = wrap;
    if ((logo_name_matches(views::word_at(memory, e), slot) & 0xFFu) != 0) return e;
    if (e == current) return 0;
  }
}

// 0x432330 DynamicLogo_LoadAll
// Two players' lists are merged, one name of each in turn (the first
// player's first), the rest of the longer one after; no more than 98 names.
// Each bitmap is loaded from the logo folder, the current folder given back
// afterwards.
void BitKit::logo_load_all() {
  auto& memory = bridge.memory;
  const auto logo_list = [&](std::uint32_t player) {
    const std::uint32_t character = bridge.engine_value(kSelectManagerSlot, {player});
    return views::word_at(memory, kCharacterLogoLists + kCharacterRecordSize * character);
  };
  std::uint32_t list = 0;
  if (views::global_word(memory, kPlayers) == 1) {
    list = logo_list(0);
  } else {
    std::uint32_t a = logo_list(0);
    std::uint32_t b = logo_list(1);
    std::uint32_t count = 0;
    const auto take = [&](std::uint32_t& from) {
      views::set_word_at(memory, kMergedList + 4 * count++, views::word_at(memory, from));
      from += 4;
    };
    BoundedLoop loop("DynamicLogo_LoadAll", "the logo lists", kWalkLimit);
    for (;;) {
      loop.step();
      if (views::word_at(memory, a) != 0) {
        if (count >= kMergedLimit) break;
        take(a);
        if (views::word_at(memory, b) != 0) take(b);
      } else if (views::word_at(memory, b) != 0) {
        if (count >= kMergedLimit) break;
        take(b);
      } else {
        break;
      }
    }
    views::set_word_at(memory, kMergedList + 4 * count, 0);
    list = kMergedList;
  }

  std::array<std::uint32_t, kSlots> first{}, current{};
  for (std::uint32_t i = 0; i < kSlots; ++i) {
    first[i] = current[i] = logo_next(list, list, i);
    bridge.services.note("rand", {kStartChoices}, {});
    const std::uint32_t steps = bridge.services.value("rand", 0);
    for (std::uint32_t k = 0; k < steps; ++k) current[i] = logo_next(current[i], first[i], i);
  }

  BoundedLoop keys("DynamicLogo_LoadAll", "the logo material list", kWalkLimit);
  for (std::uint32_t at = kLogoMaterialKeys; views::word_at(memory, at) != 0; at += 4) {
    keys.step();
    const std::uint32_t key = views::word_at(memory, at);
    const std::uint32_t material = bridge.engine_value(kFindSceneMaterial, {key});
    if (material == 0) continue;
    std::uint32_t low = 255, high = 0;
    for (const std::uint32_t offset : kMaterialU) {
      const std::uint32_t u = views::byte_at(memory, material + offset);
      low = std::min(low, u);
      high = std::max(high, u);
    }
    const std::uint32_t width = high - low + 1;
    std::uint32_t slot = 0;
    if (width == 32 || width == 64 || width == 96 || width == 128) {
      slot = width / 32 - 1;
    } else {
      bridge.services.assert_failed(kBadWidthText);
    }
    const std::uint32_t next = logo_next(current[slot], first[slot], slot);
    if (next == 0) continue;
    current[slot] = next;

    std::string saved;
    const std::uint32_t folder = bridge.engine_value(kGetSubDir);
    for (std::uint32_t c; saved.size() < kFolderNameLimit && (c = views::byte_at(memory, folder + saved.size())) != 0;) {
      saved.push_back(static_cast<char>(c));
    }
    bridge.engine(kSetSubDir, {kLogoFolder});
    bridge.engine(kLoadBitmap, {key, views::word_at(memory, next)});
    bridge.set_string(kSavedFolder, saved);
    bridge.engine(kSetSubDir, {kSavedFolder});
  }
}

}  // namespace plankrun::runtime::bitkit
