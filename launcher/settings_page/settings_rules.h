#pragma once
// The rules of the settings tabs that need no window: the anti-aliasing
// index map, the custom resolution's clamps and texts, the soundtrack folder
// switches and the settings of a reset.

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/core/settings.h"

namespace bowlside2 {

// The Anti-aliasing row of an `MSAA` value: 0 row 0, 2 row 1, 4 row 2, and
// every other value (1, 3, 8 and above) the last row.
int msaa_option_index(int msaa);
// The `MSAA` value of a row: 0, then 2, 4, 8.
int msaa_value(int index);

// A typed resolution kept in range: width 640..16384, height 480..16384.
void clamp_custom_resolution(std::int32_t& width, std::int32_t& height);

// Whether the Display tab warns of judder: a frame rate above the original
// 30 that does not divide the desktop's refresh (0: unknown, no warning).
bool judder_warning(const Settings& settings, float refresh_hz);

// "W x H", or the automatic entry's name ("Auto" windowed, "Desktop" otherwise) for width 0.
std::string resolution_label(int width, int height, WindowMode mode);
// The Resolution combo's preview: "Custom" while typed by hand, else `resolution_label`.
std::string resolution_preview(const Settings& settings, bool custom);

// The path shown for a music folder: "Mods\Music" for ".", else
// "Mods\Music\" and the name with back slashes.
std::string music_folder_text(const std::string& name);
// "1 song", "N songs".
std::string song_count_text(std::size_t songs);
// `MusicFoldersOff` after a folder's box is set: every occurrence of the name
// removed, then the name appended once when the box is unticked.
std::string toggle_music_folder(const std::string& folders_off, const std::string& name, bool ticked);
// Whether the folder's box is ticked: its name is not among the left-out names.
bool music_folder_on(const std::string& folders_off, const std::string& name);

// The settings a reset to defaults installs: the defaults, with the game
// folder, the Quick Start choices, the weather details, the update choices,
// console mode and units kept; upscaled textures on when the pack is ready.
Settings reset_settings(const Settings& current, bool upscaled_pack_ready);

}  // namespace bowlside2
