/*
 * Fills in two missing pad bindings and records that this was done, so that later runs leave the
 * user's own choice alone.
 */
#include "runner/pad_pause_binding.h"

#include <optional>
#include <string>

#include "shared/ini/ini_file.h"

namespace plankrun::runner {

void bind_pad_pause_once(const std::filesystem::path& settings_file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(settings_file, error)) return;
  std::string unreadable;
  std::optional<bowlside2::IniFile> read = bowlside2::IniFile::read(settings_file, unreadable);
  if (!read) return;  // never written over: the launcher tells why it cannot be read
  bowlside2::IniFile& ini = *read;
  if (ini.get_int("Launcher", "PadPauseBound", 0) != 0) return;
  // The fallback of -1 makes a missing key and a stored -1 look alike.
  if (ini.get_int("JOYPAD", "PAUSE", -1) == -1) ini.set("JOYPAD", "PAUSE", "9");
  if (ini.get_int("JOYPAD", "CAMERA", -1) == -1) ini.set("JOYPAD", "CAMERA", "8");
  // Set even when both buttons were already bound.
  ini.set("Launcher", "PadPauseBound", "1");
  ini.save(settings_file);
}

}  // namespace plankrun::runner
