// The video options window of the display settings menu: four option rows
// (renderer switch, display mode, brightness step, texture switch), stepped
// from the pad, drawn, and rebuilt when the renderer changes.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/setting_text.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;

// Option rows: +0 value, +8 name list (rows 0, 1 and 3).
constexpr std::uint32_t kRowNames = 8;
constexpr std::int32_t kBrightnessRow = 2;
constexpr std::int32_t kRendererRow = 0;
constexpr std::int32_t kModeRow = 1;
constexpr std::int32_t kTextureRow = 3;
constexpr std::int32_t kBrightnessLimit = 15;
constexpr std::uint32_t kNumberText = 0x56E780;  // 8 bytes
constexpr std::size_t kNumberTextBytes = 8;
constexpr std::uint32_t kNumberFormat = 0x525764;
constexpr std::uint32_t kKeepValue = 0xFFFF;

// Video window fields.
constexpr std::uint32_t kDone = 0xE4;  // byte
constexpr std::uint32_t kBackground = 0x238;
constexpr std::uint32_t kMenuList = 0x388;
constexpr std::uint32_t kRowTexts = 0x38C;
constexpr std::uint32_t kFont = 0x3B0;
constexpr std::uint32_t kTextElementShown = 0xC;  // byte of a text element

// Pad 0's trigger bytes.
constexpr std::uint32_t kTriangle = 0x56AFF9;
constexpr std::uint32_t kCross = 0x56B029;
constexpr std::uint32_t kLeft = 0x56B079;
constexpr std::uint32_t kRight = 0x56B089;
constexpr std::uint32_t kStart = 0x56B0D9;

// The current display buffer and its word handed to the sprite quad.
constexpr std::uint32_t kCurrentBuffer = 0x560FD4;
constexpr std::uint32_t kBufferSpriteWord = 0x88;

// Sounds and retail routines called by address.
constexpr std::uint32_t kAcceptSound = 0x91;
constexpr std::uint32_t kSoundVolume = 0x2000;
constexpr std::uint32_t kHighlightedId = 0x470AB0;
constexpr std::uint32_t kMenuPadPoll = 0x46F550;
constexpr std::uint32_t kWindowDraw = 0x4AC770;
constexpr std::uint32_t kWindowUpdate = 0x4AC730;
constexpr std::uint32_t kApplyGamma = 0x4CE260;
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;

// The renderer-1 list of the window tests only its first resolution.
constexpr std::size_t kWindowRendererOneChecks = 1;

std::uint32_t row_address(std::int32_t row) {
  const std::uint32_t index =
      checked_table_index(static_cast<std::uint32_t>(row), kOptionRowCount, "the video option rows", "VideoWin_SetOption");
  return kOptionRows + kOptionRowSize * index;
}

// The names of a zero-terminated list of name addresses.
std::int32_t name_count(const RetailMemory& memory, std::uint32_t list) {
  BoundedLoop loop("VideoWin_SetOption", "the option's name list", kObjectListLimit);
  std::int32_t count = 0;
  while (word(memory, list + 4 * static_cast<std::uint32_t>(count)) != 0) {
    loop.step();
    ++count;
  }
  return count;
}

}  // namespace

// 0x4CEBB0 VideoWin_SetOption: a step, or a value (0xFFFF keeps the current
// one), limited to the row's range; the row's text follows.
void PcSystem::video_set_option(std::uint32_t window, std::int32_t row, std::int32_t step, std::uint32_t value) {
  auto& memory = bridge.memory;
  const std::uint32_t at = row_address(row);
  const std::uint32_t list = row == kBrightnessRow ? 0 : word(memory, at + kRowNames);
  const std::int32_t lowest = row == kBrightnessRow ? -kBrightnessLimit : 0;
  const std::int32_t highest = row == kBrightnessRow ? kBrightnessLimit : name_count(memory, list) - 1;

  const std::int32_t current = int_word(memory, at);
  std::int32_t v = static_cast<std::int32_t>(value);
  if (value == kKeepValue) v = current;
  if (step != 0) v = current + step;
  if (v > highest) v = highest;
  if (v <= lowest) v = lowest;  // an empty list gives 0

  std::uint32_t text_address = 0;
  std::string shown;
  if (row == kBrightnessRow) {
    shown = crt::format(text(memory, kNumberFormat), {}, {v});
    shown.resize(std::min(shown.size(), kNumberTextBytes - 1));
    bridge.set_string(kNumberText, shown);
    text_address = kNumberText;
  } else {
    text_address = word(memory, list + 4 * static_cast<std::uint32_t>(v));
    if (text_address != 0) shown = text(memory, text_address);
  }
  set_word(memory, at, static_cast<std::uint32_t>(v));

  const std::uint32_t element = word(memory, window + kRowTexts + 4 * static_cast<std::uint32_t>(row));
  if (element != 0) bridge.virtual_call(element, 9, {text_address, 1, 0x104, word(memory, window + kFont)}, shown);
}

// 0x4CEC70 VideoWin_Draw
void PcSystem::video_draw(std::uint32_t window) {
  auto& memory = bridge.memory;
  const std::uint32_t menu = word(memory, window + kMenuList);
  bridge.virtual_call(menu, 3);
  const std::uint32_t edges = bridge.engine_value(kMenuPadPoll, {0, 0, 6});
  bridge.engine(word(memory, word(memory, menu) + 4 * 5), {menu, edges});  // slot 5, by its address
  bridge.virtual_call(menu, 4);
  bridge.engine(kWindowDraw, {window, 0, 0});
  const std::uint32_t buffer = word(memory, kCurrentBuffer);
  bridge.engine(kBuildSpriteQuad, {word(memory, window + kBackground), word(memory, buffer + kBufferSpriteWord), 0, 0});
}

// 0x4CECE0 VideoWin_Step: Left and Right step the highlighted row.
void PcSystem::video_step(std::uint32_t window) {
  auto& memory = bridge.memory;
  const auto row = static_cast<std::int32_t>(bridge.engine_value(kHighlightedId, {word(memory, window + kMenuList)}));
  std::int32_t step = 0;
  if (byte(memory, kLeft) != 0) {
    step = -1;
    set_byte(memory, kLeft, 0);
  } else if (byte(memory, kRight) != 0) {
    step = 1;
    set_byte(memory, kRight, 0);
  }
  if (step != 0) {
    const std::int32_t before = int_word(memory, row_address(row));
    video_set_option(window, row, step, kKeepValue);
    if (int_word(memory, row_address(row)) != before) {
      if (row == kBrightnessRow) bridge.engine(kApplyGamma);
      if (row == kRendererRow) video_build_mode_names(window, 0);
    }
  }
  bridge.engine(kWindowUpdate, {window});
}

// 0x4CED80 VideoWin_BuildModeNames: the mode names for the renderer, keeping
// the chosen mode by name unless `keep` is set.
void PcSystem::video_build_mode_names(std::uint32_t window, std::uint32_t keep) {
  auto& memory = bridge.memory;
  const std::uint32_t renderer = word(memory, kRendererSwitch);
  std::string chosen;
  if (keep == 0) {
    const std::uint32_t name = mode_name_at(memory, int_word(memory, kModeIndex));
    if (name != 0) chosen = text(memory, name);
  }
  fill_mode_list(renderer, kWindowRendererOneChecks);
  if (keep == 0) {
    std::uint32_t found = 0;
    for (std::int32_t i = 0; !chosen.empty(); ++i) {
      const std::uint32_t name = mode_name_at(memory, i);
      if (name == 0) break;
      if (same_name(chosen, text(memory, name))) {
        found = static_cast<std::uint32_t>(i);
        break;
      }
    }
    video_set_option(window, kModeRow, 0, found);
  }
  const std::uint32_t texture_text = word(memory, window + kRowTexts + 4 * kTextureRow);
  if (texture_text != 0) set_byte(memory, texture_text + kTextElementShown, renderer == 1 ? 1 : 0);
}

// 0x4CEFB0 VideoWin_PadChoice: Cross or Start accepts (1), Triangle cancels (-1).
std::uint32_t PcSystem::video_pad_choice(std::uint32_t window, std::uint32_t choice) {
  auto& memory = bridge.memory;
  const bool accept = byte(memory, kCross) != 0 || byte(memory, kStart) != 0;
  const bool cancel = byte(memory, kTriangle) != 0;
  if (!accept && !cancel) return 0;
  const bool back = cancel || !accept;
  set_word(memory, choice, back ? 0xFFFFFFFFu : 1u);
  set_byte(memory, window + kDone, 1);
  bridge.services.note("sfx", {kAcceptSound + (back ? 1u : 0u), kSoundVolume, 0}, {});
  return 1;
}

}  // namespace plankrun::runtime::pcplatform
