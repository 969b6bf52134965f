/*
 * Applies, recognises, compares and copies presets by walking one table of pointers to `Settings`
 * members, passing each value through int whatever the field's type. A built-in preset is
 * recognised by applying it to a copy of the settings and comparing the two. The field table, the
 * value rows and `kPresetKeys` run in parallel, so an option added or moved must change at the
 * same position in all three.
 */
#include "launcher/core/presets.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "launcher/core/settings_options.h"
#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

// The field of each preset option, in `kPresetKeys` order.
using Field = std::variant<std::int32_t Settings::*, bool Settings::*>;

const std::array<Field, kPresetOptionCount> kFields = {
    &Settings::FrameRate,        &Settings::Aspect,           &Settings::HudAnchor,
    &Settings::HudSize,          &Settings::FovAdjust,        &Settings::PSXColor,
    &Settings::MSAA,             &Settings::SmoothCutouts,    &Settings::Supersample,
    &Settings::Scaling,          &Settings::CrtCurve,         &Settings::UsePSXTextures,
    &Settings::FogDistance,      &Settings::DetailDistance,   &Settings::TextureFilter,
    &Settings::Anisotropy,       &Settings::SharpHud,         &Settings::UpscaledTextures,
    &Settings::TrueColour,       &Settings::PSXDither,        &Settings::AmbientOcclusion,
    &Settings::InternalResolution, &Settings::CameraStick,    &Settings::Autokick,
    &Settings::Vibration,        &Settings::DefaultCamera,    &Settings::GrindMeter,
    &Settings::MusicNowPlaying,  &Settings::PlayMovies,
};

// Position of FogDistance in `kFields`; it must follow that entry if the table is reordered.
constexpr std::size_t kFogRow = 12;

// The value of each preset option in each built-in preset (booleans as 0 and
// 1). `kUpscaled` stands for the caller's flag.
constexpr int kUpscaled = -1;
// Each row is a preset, in `kPresetNames` order. No option can have -1 as a real value here, since
// applying a preset replaces it with the flag.
constexpr std::array<std::array<int, kPresetOptionCount>, kBuiltInPresetCount> kValues = {{
    // Enhanced: the defaults of a new `Settings`, and the upscaled textures
    // when they can be used.
    {60, 0, 1, 0, 1, 1, 4, 1, 200, 0, 0, 0, 1000, 1000, 1, 16, 1, kUpscaled, 1, 0, 2, 2, 1, 1, 1, 0, 0, 1, 0},
    // Original PC.
    {30, 1, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 150, 100, 1, 0, 0, 0, 0, 0, 0, 1, 0, 2, 2, 0, 0, 0, 0},
    // Original PlayStation.
    {30, 1, 0, 100, 0, 1, 0, 0, 100, 3, 1, 1, 100, 100, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0, 0, 0},
}};

int get(const Settings& settings, const Field& field) {
  return std::visit([&](auto member) { return static_cast<int>(settings.*member); }, field);
}

void put(Settings& settings, const Field& field, int value) {
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(settings.*member)>;
        // For a bool field any non-zero value becomes true.
        settings.*member = static_cast<Value>(value);
      },
      field);
}

}  // namespace

void apply_preset(Settings& settings, int preset, bool upscaled) {
  if (preset < 0 || preset >= kBuiltInPresetCount) return;
  const auto& values = kValues[static_cast<std::size_t>(preset)];
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    // In Enhanced, UpscaledTextures becomes 1 when the flag is set and 0 otherwise; the other two
    // presets hold a plain 0.
    put(settings, kFields[i], values[i] == kUpscaled ? (upscaled ? 1 : 0) : values[i]);
  }
}

int preset_of(const Settings& settings, bool upscaled) {
  for (int preset = 0; preset < kBuiltInPresetCount; ++preset) {
    // The caller's flag affects the match: settings with UpscaledTextures on are recognised as
    // Enhanced only when `upscaled` is true.
    Settings candidate = settings;
    apply_preset(candidate, preset, upscaled);
    if (same_preset_options(candidate, settings)) return preset;
  }
  return -1;
}

bool same_preset_options(const Settings& a, const Settings& b) {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const int va = get(a, kFields[i]);
    const int vb = get(b, kFields[i]);
    // Two different fog distances on the same row count as equal, so the settings can still match
    // a preset whose exact number they lack.
    if (i == kFogRow ? fog_option_index(va) != fog_option_index(vb) : va != vb) return false;
  }
  return true;
}

void copy_preset_options(const Settings& from, Settings& to) {
  // The fog distance is copied as its exact number, not as its row.
  for (const Field& field : kFields) put(to, field, get(from, field));
}

bool preset_name_valid(std::string_view name) {
  // The size counts bytes, so a name with non-ASCII UTF-8 letters reaches the limit with fewer
  // than 32 letters.
  if (name.empty() || name.size() > 32) return false;
  if (trim(name) != name) return false;
  if (name.front() == ';' || name.front() == '#') return false;
  for (std::string_view builtin : kPresetNames) {
    if (equal_nocase(name, builtin)) return false;
  }
  // The name becomes a section of the presets file, where a bracket or line break would spoil the
  // "[name]" heading.
  return name.find_first_of("\n\r[]") == std::string_view::npos;
}

}  // namespace bowlside2
