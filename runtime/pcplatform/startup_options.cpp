// The start-up setting with its first-run marker file, and the five video
// settings: each written in its text form and read back by its own rule.

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/mathkit/x87.h"
#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/setting_text.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;

// Formats of the setting values.
constexpr std::uint32_t kFormatText = 0x5256DC;    // one string
constexpr std::uint32_t kFormatNumber = 0x5486D0;  // one number

// The start-up setting: section and key are the same text.
constexpr std::uint32_t kStartupKey = 0x55BF2C;
constexpr std::uint32_t kStartupDefault = 0x55BF34;
constexpr std::uint32_t kStartupDone = 0x55BF28;
constexpr std::uint32_t kMarkerPath = 0x29D8378;
constexpr std::uint32_t kMarkerMode = 0x548A4C;

// The video settings.
constexpr std::uint32_t kVideoSection = 0x5486E0;
constexpr std::uint32_t kModeListBuilt = 0x56E7B8;  // byte
constexpr std::uint32_t kFogFactor = 0x5485A0;      // f32
constexpr std::uint32_t kPcTextures = 0x549F24;     // byte
constexpr std::uint32_t kFogWriteScale = 0x519728;  // f32
constexpr std::uint32_t kFogReadScale = 0x519934;   // f32
constexpr std::int32_t kFogLowest = 50;
constexpr std::int32_t kFogHighest = 500;
constexpr float kFogFallback = 1.5f;
constexpr std::int32_t kBrightnessLimit = 16;

// Retail routines called by address.
constexpr std::uint32_t kApplyGamma = 0x4CE260;   // VideoMenu_ApplyGamma
constexpr std::uint32_t kLoadBindings = 0x4E4D10;  // PCInput_LoadBindings

// A switch setting: its key, its two written texts and the guest words that
// point at the two names it is read back by.
struct SwitchSetting {
  std::uint32_t value;
  std::uint32_t key;
  std::uint32_t off_text;
  std::uint32_t on_text;
  std::uint32_t off_name;
  std::uint32_t on_name;
};

constexpr SwitchSetting kRenderer{kRendererSwitch, 0x5486E8, 0x531434, 0x531428, 0x548564, 0x548568};
constexpr SwitchSetting kTextures{kTextureSwitch, 0x5486C0, 0x531420, 0x5486C8, 0x56E7AC, 0x56E7B0};
constexpr std::uint32_t kModeKey = 0x5486D4;
constexpr std::uint32_t kBrightnessKey = 0x5313E8;
constexpr std::uint32_t kFogKey = 0x5486B4;

enum VideoSetting { kRendererSetting = 1, kModeSetting, kBrightnessSetting, kTextureSetting, kFogSetting };

std::uint32_t setting_key(int setting) {
  switch (setting) {
    case kRendererSetting: return kRenderer.key;
    case kModeSetting: return kModeKey;
    case kBrightnessSetting: return kBrightnessKey;
    case kTextureSetting: return kTextures.key;
    default: return kFogKey;
  }
}

std::string formatted_text(const RetailMemory& memory, const std::string& value) {
  return crt::format(text(memory, kFormatText), {value}, {});
}

std::string formatted_number(const RetailMemory& memory, std::int32_t value) {
  return crt::format(text(memory, kFormatNumber), {}, {value});
}

}  // namespace

std::string PcSystem::read_setting(std::uint32_t section, std::uint32_t key, const std::string& fallback,
                                   std::uint32_t out) {
  if (out == 0) out = kScratchAnswer;
  bridge.set_string(kScratchText, fallback);
  bridge.load_setting(section, key, kScratchText, out, static_cast<std::uint32_t>(kTextLimit));
  // The answer is cut at its first NUL, and at the buffer's last byte.
  const std::vector<std::uint8_t> answer = bridge.memory.bytes(out, kTextLimit - 1);
  std::string value;
  for (std::uint8_t c : answer) {
    if (c == 0) break;
    value.push_back(static_cast<char>(c));
  }
  return value;
}

void PcSystem::write_setting(std::uint32_t section, std::uint32_t key, const std::string& value) {
  bridge.set_string(kScratchText, value);
  bridge.save_setting(section, key, kScratchText);
}

// 0x4F6B90 WINMAIN_LoadOptions
void PcSystem::load_options() {
  auto& memory = bridge.memory;
  const std::string startup =
      read_setting(kStartupKey, kStartupKey, formatted_text(memory, text(memory, kStartupDefault)));
  if (startup != text(memory, kStartupDone)) {
    // The first-run marker: an empty file (a failed open reaches the close as 0).
    const std::uint32_t marker = bridge.crt_fopen(text(memory, kMarkerPath), kMarkerPath, kMarkerMode);
    bridge.crt_fclose(marker);
  }
  save_options();
  load_video_options();
  bridge.engine(kLoadBindings);
}

// 0x4F6C60 WINMAIN_SaveOptions
void PcSystem::save_options() {
  auto& memory = bridge.memory;
  write_setting(kStartupKey, kStartupKey, formatted_text(memory, text(memory, kStartupDone)));
}

std::string PcSystem::video_setting_text(int setting) {
  auto& memory = bridge.memory;
  switch (setting) {
    case kRendererSetting:
    case kTextureSetting: {
      const SwitchSetting& s = setting == kRendererSetting ? kRenderer : kTextures;
      return formatted_text(memory, text(memory, word(memory, s.value) == 0 ? s.off_text : s.on_text));
    }
    case kModeSetting: {
      // An index outside the list has no name; it is written as an empty text.
      const std::uint32_t name = mode_name_at(memory, int_word(memory, kModeIndex));
      return formatted_text(memory, name == 0 ? std::string() : text(memory, name));
    }
    case kBrightnessSetting:
      return formatted_number(memory, int_word(memory, kBrightnessStep));
    default: {
      const double scaled =
          static_cast<double>(float_at(memory, kFogFactor)) * static_cast<double>(float_at(memory, kFogWriteScale));
      return formatted_number(memory, mathkit::x87::truncate(scaled));
    }
  }
}

void PcSystem::read_video_setting(int setting) {
  auto& memory = bridge.memory;
  const std::string value = read_setting(kVideoSection, setting_key(setting), video_setting_text(setting));
  switch (setting) {
    case kRendererSetting:
    case kTextureSetting: {
      const SwitchSetting& s = setting == kRendererSetting ? kRenderer : kTextures;
      std::uint32_t on = 0;
      if (!same_name(value, text(memory, word(memory, s.off_name)))) {
        on = same_name(value, text(memory, word(memory, s.on_name))) ? 1 : 0;
      }
      set_word(memory, s.value, on);
      return;
    }
    case kModeSetting:
      for (std::int32_t i = 0; static_cast<std::uint32_t>(i) < kModeNameSlots; ++i) {
        const std::uint32_t name = mode_name_at(memory, i);
        if (name == 0) return;  // no match keeps the index
        if (same_name(value, text(memory, name))) {
          set_word(memory, kModeIndex, static_cast<std::uint32_t>(i));
          return;
        }
      }
      return;
    case kBrightnessSetting: {
      std::int32_t step = decimal_value(value);
      if (step >= kBrightnessLimit || step <= -kBrightnessLimit) step = 0;
      set_word(memory, kBrightnessStep, static_cast<std::uint32_t>(step));
      return;
    }
    default: {
      const std::int32_t v = decimal_value(value);
      const float factor = v >= kFogLowest && v <= kFogHighest
                               ? static_cast<float>(v) * float_at(memory, kFogReadScale)
                               : kFogFallback;
      guest::write_scalar<float>(memory, kFogFactor, factor);
      return;
    }
  }
}

// 0x4CF030 VideoOptions_Load
void PcSystem::load_video_options() {
  auto& memory = bridge.memory;
  read_video_setting(kRendererSetting);
  if (byte(memory, kModeListBuilt) == 0) build_display_mode_list();
  for (int setting : {kModeSetting, kBrightnessSetting, kTextureSetting, kFogSetting}) read_video_setting(setting);
  save_video_options();

  // Only the hardware renderer's draw path exists, and the scene start stops
  // the game while D3DSoftwareRenderer is set: saved options that choose the
  // software renderer get the hardware renderer (the saved file keeps them).
  if (word(memory, kRendererSwitch) != 0) {
    std::fprintf(stderr, "pcsystem: the software renderer is not available; the hardware renderer is used\n");
  }
  set_word(memory, kSoftwareRenderer, 0);
  set_byte(memory, kPcTextures, 1);
}

// 0x4CF300 VideoOptions_Save
void PcSystem::save_video_options() {
  for (int setting : {kRendererSetting, kModeSetting, kBrightnessSetting, kTextureSetting, kFogSetting}) {
    write_setting(kVideoSection, setting_key(setting), video_setting_text(setting));
  }
  bridge.engine(kApplyGamma);
}

}  // namespace plankrun::runtime::pcplatform
