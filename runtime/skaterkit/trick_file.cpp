// The copy of TRICKS.BIN that stays in guest memory while a level runs, and
// the retail globals that name its seven sections.

#include <array>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;

namespace {

using globals::kTrickDataBase;  // 0: not loaded
constexpr std::uint32_t kAllTricksSection = 0x56A844;
// The section globals, sections 0..6 in order.
constexpr std::array<std::uint32_t, 7> kSectionGlobals = {
    0x568688, globals::kGrindScripts, globals::kBailScripts, globals::kFirstPlayerTable, globals::kSecondPlayerTable,
    kAllTricksSection, 0x56A850};
constexpr std::uint32_t kLoadingText = 0x536C58;
constexpr std::uint32_t kUnloadingText = 0x536C6C;
constexpr std::uint32_t kTrickFileName = 0x536C4C;
constexpr std::uint32_t kFileIoOpenLoad = 0x448DD0;
constexpr std::uint32_t kMemDelete = 0x46F4D0;

}  // namespace

// 0x492A90 Tricks_LoadBinary
// A failed load stops the game here, rather than reading the section offsets
// at guest 0.
std::uint32_t SkaterKit::tricks_load_binary() {
  auto& memory = bridge.memory;
  if (views::global_word(memory, kTrickDataBase) != 0) return 0;
  bridge.log_line(kLoadingText);
  const std::uint32_t base = bridge.engine_value(kFileIoOpenLoad, {kTrickFileName, 1});
  if (base == 0) throw RetailFailure("Tricks_LoadBinary: TRICKS.BIN could not be loaded");
  views::set_global_word(memory, kTrickDataBase, base);
  for (std::uint32_t i = 0; i < kSectionGlobals.size(); ++i) {
    const auto offset = static_cast<std::int16_t>(views::half_at(memory, base + 2 * i));
    views::set_global_word(memory, kSectionGlobals[i], base + static_cast<std::uint32_t>(std::int32_t{offset}));
  }
  return 1;
}

// 0x492B20 UnloadGTricks
// The other section globals keep their stale values.
void SkaterKit::unload_gtricks() {
  auto& memory = bridge.memory;
  const std::uint32_t base = views::global_word(memory, kTrickDataBase);
  if (base == 0) return;
  bridge.log_line(kUnloadingText);
  bridge.engine(kMemDelete, {base});
  views::set_global_word(memory, kTrickDataBase, 0);
  views::set_global_word(memory, kAllTricksSection, 0);
}

}  // namespace plankrun::runtime::skaterkit
