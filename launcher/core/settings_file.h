#pragma once
// The two converters between `Settings` and the document of
// "Bowlside2.ini": the reader checks every value it takes and never fails;
// the writer sets every stored field, key by key in a fixed order, and leaves
// every other line of the document as it was.
//
// Sections in write order: Window, Graphics, Gamepad, Game, Sound,
// Atmosphere, Hotkeys, Launcher. `SettingsVersion` (always written as 2)
// tells the reader whether the keys UsePSXTextures, TextureFilter and
// InternalResolution may be read, and what a missing AmbientOcclusion means.

#include "launcher/core/settings.h"
#include "shared/ini/ini_file.h"

namespace bowlside2 {

// The settings a document holds: the defaults for missing keys and for values
// that are not numbers, every present value passed through its key's check.
// Keys and sections it does not know are ignored.
Settings read_settings(const IniFile& ini);

// Sets the 109 keys of the settings in the document, in their fixed order,
// after applying `clamp_resolution` to a copy. No other line changes; the
// caller saves the document.
void write_settings(IniFile& ini, const Settings& settings);

}  // namespace bowlside2
