#pragma once
// Host seams standing in for the retail WinMain module (settings, file
// lists, display modes, sleep, PCinit), the Direct3D and timer shut-downs,
// the retail input layer's device calls and the network session layer. The
// window, display and input devices belong to the video library, so these
// mostly record what the retail code expects; the network layer answers
// without a transport, so that no network session ever forms.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

// The settings file of a PLANKRUN_SETTINGS value (nothing or empty:
// "Zalbo2.ini"), made absolute against `current`; empty when the full path
// has 260 characters or more.
std::filesystem::path settings_path_for(const std::optional<std::string>& setting, const std::filesystem::path& current);

// The process's settings file, computed once.
const std::filesystem::path& settings_file();

namespace seams {

// settings_seams.cpp
std::uint32_t winmain_load_setting(const SeamWords& words, const std::string& text);  // (section, key, default, out) -> count
std::uint32_t winmain_save_setting(const SeamWords& words, const std::string& text);  // (section, key, value) -> 0

// find_files_seam.cpp: (pattern, name array, maximum, name buffer, keep-bang flag) -> count + 1
std::uint32_t winmain_find_files(const SeamWords& words, const std::string& text);

// display_seams.cpp
std::uint32_t winmain_enum_display_modes(const SeamWords& words, const std::string& text);
std::uint32_t winmain_switch_resolution(const SeamWords& words, const std::string& text);
std::uint32_t winmain_switch_renderer(const SeamWords& words, const std::string& text);
std::uint32_t winmain_sleep(const SeamWords& words, const std::string& text);

// pcinit_seam.cpp
std::uint32_t pcinit_seam(const SeamWords& words, const std::string& text);

// device_seams.cpp
std::uint32_t cd_recheck(const SeamWords& words, const std::string& text);
std::uint32_t d3d_shutdown(const SeamWords& words, const std::string& text);
std::uint32_t d3d_timer_shutdown(const SeamWords& words, const std::string& text);
std::uint32_t has_mmx(const SeamWords& words, const std::string& text);
std::uint32_t soft_renderer_shutdown(const SeamWords& words, const std::string& text);
std::uint32_t input_nothing(const SeamWords& words, const std::string& text);
std::uint32_t input_actuator_on(const SeamWords& words, const std::string& text);
std::uint32_t input_actuator_off(const SeamWords& words, const std::string& text);
std::uint32_t release_member(const SeamWords& words, const std::string& text);

// network_seams.cpp
std::uint32_t net_nothing(const SeamWords& words, const std::string& text);
std::uint32_t net_connect_refused(const SeamWords& words, const std::string& text);

}  // namespace seams
}  // namespace plankrun::kitdll
