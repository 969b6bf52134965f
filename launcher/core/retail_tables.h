#pragma once
// The retail game's key tables: the name of every key code and the default
// bindings, read from the user's retail executable or from the static image
// the runner prepares from it (both hold the same data at the same guest
// addresses). The launcher shows, edits and checks bindings against them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "launcher/core/actions.h"
#include "launcher/core/bindings.h"

namespace bowlside2 {

inline constexpr std::size_t kKeyCodeCount = 256;
inline constexpr std::size_t kMaxKeyNameLength = 63;

// Where the targeted retail build keeps its tables (guest addresses).
inline constexpr std::uint32_t kKeyNameTableAddress = 0x52EFF0;    // 256 u32 addresses of key names
inline constexpr std::uint32_t kKeyboardTableAddress = 0x54AE28;   // 8-byte records, ended by a 0 word
inline constexpr std::size_t kKeyboardTableMaxRecords = 32;

// The guest word that holds each pad action's default button.
struct JoystickDefault {
  std::string_view key;
  std::uint32_t address;
};
inline constexpr std::array<JoystickDefault, kPadActionCount> kJoystickDefaults = {{
    {"JUMP", 0x54AE04},
    {"GRIND", 0x54AE08},
    {"GRAB", 0x54AE0C},
    {"KICK", 0x6A6984},
    {"SPINLEFT", 0x54AE10},
    {"NOLLIE", 0x54AE18},
    {"SPINRIGHT", 0x54AE14},
    {"SWITCH", 0x54AE1C},
    {"PAUSE", 0x54AE20},
    {"CAMERA", 0x54AE24},
}};

// Pad buttons given to PAUSE and CAMERA when the retail data gives none.
inline constexpr std::int32_t kDefaultPauseButton = 9;   // Start
inline constexpr std::int32_t kDefaultCameraButton = 8;  // Back / Select

struct RetailTables {
  std::array<std::string, kKeyCodeCount> key_names;  // by key code; code 0 names the empty slot
  Bindings defaults;                                 // retail default keys and pad buttons
  std::array<std::size_t, kActionCount> read_order{};  // actions in the retail keyboard table's order
};

// The tables from the whole content of one file: a static image (beginning
// "PNSD") or the targeted retail executable. On failure `message` says why and
// the result is empty; on success `message` is left as it was.
std::optional<RetailTables> read_retail_tables(std::span<const std::uint8_t> content, std::string& message);

// The tables from the first file that yields them: each "Zalbo2.exe" of the
// game folder (its name compared ignoring ASCII case), then the static image.
// When none does, `message` holds the reason of the last file that could be
// opened, or says that none could be read.
std::optional<RetailTables> load_retail_tables(const std::filesystem::path& game_folder,
                                               const std::filesystem::path& static_image, std::string& message);

// The lowest key code whose name equals `name` ignoring ASCII case.
std::optional<std::uint8_t> key_code_of(const RetailTables& tables, std::string_view name);

// True when the game can read this key back by its name: not code 0, a name
// that is not empty, has no blanks at either end and holds no "," or ";",
// and that no lower code carries in any letter case.
bool key_bindable(const RetailTables& tables, std::uint8_t code);

// The text shown for a key name: "PAD7" is shown as "Numpad 7".
std::string key_label(std::string_view name);

// The retail default bindings.
Bindings default_bindings(const RetailTables& tables);

}  // namespace bowlside2
