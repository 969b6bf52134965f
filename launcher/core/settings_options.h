#pragma once
// The labels through which the launcher shows each settings value, in value
// order (or with the value beside them), and the functions that find the row
// of a stored value.

#include <array>
#include <cstdint>
#include <string_view>

namespace bowlside2 {

struct FogOption {
  std::string_view label;
  std::int32_t value;  // a `FogDistance`
};

inline constexpr std::array<FogOption, 5> kFogOptions = {{
    {"PlayStation (1x)", 100},
    {"PC (1.5x)", 150},
    {"Dreamcast (2.75x)", 275},
    {"Far (5x)", 500},
    {"Off (no fog)", 1000},
}};

inline constexpr std::array<std::string_view, 4> kDetailOptions = {"Original", "2x", "4x", "Maximum"};
inline constexpr std::array<std::int32_t, 4> kDetailValues = {100, 200, 400, 1000};

inline constexpr std::array<std::string_view, 3> kInternalResolutionOptions = {
    "PlayStation (512 x 240)", "PC (640 x 480)", "Native"};

inline constexpr std::array<std::string_view, 2> kTextureFilterOptions = {"Sharp", "Smooth"};

inline constexpr std::array<std::string_view, 6> kAnisotropyOptions = {"Off", "Trilinear", "2x", "4x", "8x", "16x"};
inline constexpr std::array<std::int32_t, 6> kAnisotropyValues = {0, 1, 2, 4, 8, 16};

inline constexpr std::array<std::string_view, 5> kSupersampleOptions = {"Off", "1.5x", "2x", "3x", "4x"};
inline constexpr std::array<std::int32_t, 5> kSupersampleValues = {100, 150, 200, 300, 400};

inline constexpr std::array<std::string_view, 5> kAspectOptions = {"Auto", "4:3", "16:9", "16:10", "21:9"};

inline constexpr std::array<std::string_view, 4> kScalingOptions = {"Clean", "Sharp pixels", "Nearest pixels",
                                                                    "CRT"};

inline constexpr std::array<std::string_view, 3> kAmbientOcclusionOptions = {"Off", "Low", "High"};

// For `Autokick` and `Vibration`.
inline constexpr std::array<std::string_view, 3> kSwitchOptions = {"Off", "On", "Game setting"};

inline constexpr std::array<std::string_view, 5> kTimeOfDayNames = {"Default", "Morning", "Midday", "Sunset",
                                                                    "Night"};

inline constexpr std::array<std::string_view, 4> kWeatherNames = {"Default", "Overcast", "Rainy", "Snowy"};

// Rows of `kFogOptions`: up to 100 row 0, 101..150 row 1, 151..275 row 2,
// 276..500 row 3, above 500 row 4.
int fog_option_index(int value);

// Rows of `kAnisotropyOptions`: 0, 1, 2, 4 and 8 their own rows; any other
// value, 16 included, the last row.
int anisotropy_option_index(int value);

// Rows of `kDetailOptions`: 100, 200 and 400 their own rows, anything else
// "Maximum".
int detail_option_index(int value);

// Rows of `kSupersampleOptions`: 150, 200, 300 and 400 their own rows,
// anything else "Off".
int supersample_option_index(int value);

}  // namespace bowlside2
