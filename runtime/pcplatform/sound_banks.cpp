// Sound banks: one front-end bank (0..3) and one level bank (4..17) open at
// a time, chosen by a bank name that matches a retail name exactly.

#include <array>
#include <cstdint>
#include <string>

#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace audio;
using system::int_word;
using system::set_word;

constexpr std::uint32_t kFrontendBank = 0x537928;
constexpr std::uint32_t kLevelBank = 0x53792C;
constexpr std::int32_t kNoBank = -1;

constexpr std::uint32_t kLoadBank = 0x4F2960;
constexpr std::uint32_t kFreeBank = 0x4F2AD0;

// Retail log lines.
constexpr std::uint32_t kClosingLine = 0x537938;
constexpr std::uint32_t kNoFrontendLine = 0x53794C;
constexpr std::uint32_t kFrontendLoadLine = 0x537968;
constexpr std::uint32_t kNoLevelLine = 0x537980;
constexpr std::uint32_t kLevelLoadLine = 0x5379A0;
constexpr std::uint32_t kUnknownLevelLine = 0x5379BC;

struct BankName {
  std::uint32_t name;  // guest address of the retail name
  std::int32_t bank;
};

// The front-end banks' names, compared in this order.
constexpr std::array<BankName, 4> kFrontendNames{{{0x52CE64, 0}, {0x52CA64, 1}, {0x52CA7C, 2}, {0x52CA98, 3}}};

// The level banks' names, searched in this order.
constexpr std::array<BankName, 14> kLevelNames{{
    {0x537A38, 4},  {0x537A30, 5},  {0x537A2C, 6},  {0x537A28, 7},  {0x537A20, 8},
    {0x537A1C, 9},  {0x537A14, 10}, {0x537A08, 11}, {0x537A04, 12}, {0x5379FC, 13},
    {0x5379F4, 14}, {0x5379EC, 15}, {0x5379E4, 16}, {0x5379E0, 17},
}};

// The bank whose retail name equals the guest name byte for byte, or -1.
template <std::size_t N>
std::int32_t bank_named(const flat_memory::RetailMemory& memory, const std::array<BankName, N>& names,
                        std::uint32_t name) {
  const std::string wanted = system::text(memory, name);
  for (const BankName& row : names) {
    if (system::text(memory, row.name) == wanted) return row.bank;
  }
  return kNoBank;
}

}  // namespace

// Closes the bank whose number the word holds, if any.
void AudioGame::close_bank(std::uint32_t bank_word) {
  const std::int32_t bank = int_word(bridge.memory, bank_word);
  if (bank == kNoBank) return;
  bridge.log_line(kClosingLine);
  bridge.engine(kFreeBank, {static_cast<std::uint32_t>(bank)});
  set_word(bridge.memory, bank_word, static_cast<std::uint32_t>(kNoBank));
}

// 0x4AD020 Audio_OpenFrontendVab: an unknown name loads the open bank again.
void AudioGame::open_frontend_vab(std::uint32_t name) {
  const std::int32_t found = bank_named(bridge.memory, kFrontendNames, name);
  if (found != kNoBank) {
    set_word(bridge.memory, kFrontendBank, static_cast<std::uint32_t>(found));
  } else if (int_word(bridge.memory, kFrontendBank) == kNoBank) {
    bridge.log_line(kNoFrontendLine);
    return;
  }
  bridge.log_line(kFrontendLoadLine);
  bridge.engine(kLoadBank, {system::word(bridge.memory, kFrontendBank)});
}

// 0x4ACFF0 Audio_CloseFrontendVab
void AudioGame::close_frontend_vab() { close_bank(kFrontendBank); }

// 0x4AD180 Audio_OpenLevelVab: an unknown name loads the open bank again.
void AudioGame::open_level_vab(std::uint32_t name) {
  const std::int32_t found = bank_named(bridge.memory, kLevelNames, name);
  if (found != kNoBank) {
    set_word(bridge.memory, kLevelBank, static_cast<std::uint32_t>(found));
  } else {
    bridge.log_line(kUnknownLevelLine);
    if (int_word(bridge.memory, kLevelBank) == kNoBank) {
      bridge.log_line(kNoLevelLine);
      return;
    }
  }
  bridge.log_line(kLevelLoadLine);
  bridge.engine(kLoadBank, {system::word(bridge.memory, kLevelBank)});
}

// 0x4AD5B0 Audio_CloseLevelVab
void AudioGame::close_level_vab() { close_bank(kLevelBank); }

// 0x4ADA10 SFX_StopAllAndCloseVab: the level bank stays open.
void AudioGame::stop_all_and_close() {
  stop_all_sounds();
  close_frontend_vab();
}

}  // namespace plankrun::runtime::pcplatform
