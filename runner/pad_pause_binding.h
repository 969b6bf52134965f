#pragma once
// The one-time binding of two pad buttons in the launcher's settings file.

#include <filesystem>

namespace plankrun::runner {

// When the settings file exists and [Launcher] PadPauseBound is 0 or
// missing: binds [JOYPAD] PAUSE to 9 and CAMERA to 8 where they are missing
// or -1, then sets PadPauseBound=1, keeping every other line. Nothing happens
// when the file does not exist or cannot be read (it is never written over);
// a failed write is ignored.
void bind_pad_pause_once(const std::filesystem::path& settings_file);

}  // namespace plankrun::runner
