// The list of offered display modes, the check whether a mode fits the video
// memory, and the screen size query.

#include <array>

#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace system {

std::uint32_t mode_name_at(const RetailMemory& memory, std::int32_t index) {
  if (index < 0 || static_cast<std::uint32_t>(index) >= kModeNameSlots) return 0;
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t name = word(memory, kModeNames + 4 * i);
    if (name == 0 || i == static_cast<std::uint32_t>(index)) return name;
  }
}

}  // namespace system

namespace {

using namespace system;

constexpr std::uint32_t kModeListBuilt = 0x56E7B8;  // byte
constexpr std::uint32_t kModeCount = 0x29D8478;
constexpr std::uint32_t kModeRecords = 0x29D847C;
constexpr std::uint32_t kModeRecordSize = 124;
constexpr std::uint32_t kModeHeight = 8;
constexpr std::uint32_t kModeWidth = 12;
constexpr std::uint32_t kVideoMemory = 0x29DA380;
constexpr std::uint32_t kModeAbsentLine = 0x55BE14;
constexpr std::uint32_t kTooLittleMemoryLine = 0x55BDD8;
constexpr std::uint32_t kEnumDisplayModes = 0x4F7A70;  // WINMAIN_EnumDisplayModes

// A resolution and the guest word that holds the address of its mode name.
struct Resolution {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t name_word;
};

// Renderer 1: the first name without a check, then these resolutions (flag 1).
constexpr std::uint32_t kRendererOneFirst = 0x54859C;
constexpr std::array<Resolution, 5> kRendererOneModes{{
    {512, 384, 0x548598}, {640, 480, 0x548594}, {800, 600, 0x548590}, {1024, 768, 0x54858C}, {1280, 1024, 0x548588}}};
// Any other renderer: 640 x 480 without a check, then these (flag 0).
constexpr std::uint32_t kOtherFirst = 0x548594;
constexpr std::array<Resolution, 3> kOtherModes{{{800, 600, 0x548590}, {1024, 768, 0x54858C}, {1280, 1024, 0x548588}}};

}  // namespace

void PcSystem::fill_mode_list(std::uint32_t renderer, std::size_t renderer_one_checks) {
  auto& memory = bridge.memory;
  const bool one = renderer == 1;
  std::uint32_t slot = kModeNames;
  const auto append = [&](std::uint32_t name_word) {
    set_word(memory, slot, word(memory, name_word));
    slot += 4;
  };
  append(one ? kRendererOneFirst : kOtherFirst);
  const Resolution* modes = one ? kRendererOneModes.data() : kOtherModes.data();
  const std::size_t count = one ? renderer_one_checks : kOtherModes.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (can_do_mode(modes[i].width, modes[i].height, one ? 1 : 0) != 0) append(modes[i].name_word);
  }
  set_word(memory, slot, 0);
}

// 0x4CF420 WINMAIN_BuildDisplayModeList: built once a run.
void PcSystem::build_display_mode_list() {
  auto& memory = bridge.memory;
  if (byte(memory, kModeListBuilt) != 0) return;
  set_byte(memory, kModeListBuilt, 1);
  bridge.engine(kEnumDisplayModes);
  fill_mode_list(word(memory, kRendererSwitch), kRendererOneModes.size());
}

// 0x4F6660 WINMAIN_CanDoMode: the mode is enumerated and fits the video memory
// (4 bytes a pixel with the flag, else 6).
std::uint32_t PcSystem::can_do_mode(std::uint32_t width, std::uint32_t height, unsigned char flag) {
  auto& memory = bridge.memory;
  const std::int32_t count = int_word(memory, kModeCount);
  bool found = false;
  for (std::int32_t i = 0; i < count; ++i) {  // the scan does not stop at a match
    const std::uint32_t record = kModeRecords + kModeRecordSize * static_cast<std::uint32_t>(i);
    if (word(memory, record + kModeWidth) == width && word(memory, record + kModeHeight) == height) found = true;
  }
  if (!found) {
    bridge.log_line(kModeAbsentLine);
    return 0;
  }
  const std::uint32_t need = width * height * (flag != 0 ? 4u : 6u);
  if (need <= word(memory, kVideoMemory)) return 1;
  bridge.log_line(kTooLittleMemoryLine);
  return 0;
}

// 0x4F6D00 WINMAIN_ScreenDimensions
void PcSystem::screen_dimensions(std::uint32_t width_out, std::uint32_t height_out) {
  auto& memory = bridge.memory;
  set_word(memory, width_out, word(memory, kScreenWidth));
  set_word(memory, height_out, word(memory, kScreenHeight));
}

}  // namespace plankrun::runtime::pcplatform
