#pragma once
// User paths: save files (".sav", ".prk") go to the saves folder and the
// retail options file "zd2_opt.cfg" to the config folder that the launcher
// chose, and a quick start leaves saves as they are. Every host-layer routine
// that touches a retail file name passes it through user_path first.

#include <string>
#include <string_view>

namespace plankrun::kitdll {

// The path ('/' separators) unchanged, or moved into the saves or config
// folder (PLANKRUN_SAVES_DIR, PLANKRUN_CONFIG_DIR, read at every call) when it
// names such a file in the current folder or in no folder.
std::string user_path(const std::string& path);

// True when the file must be left untouched: a save file during a quick start
// (PN_QUICK_START set and not empty, read at every call). The first lock in
// the process says so once on standard output.
bool user_file_locked(const std::string& path);

namespace userdata_detail {

// True when the text ends with the suffix, byte for byte.
bool ends_with(std::string_view text, std::string_view suffix);

}  // namespace userdata_detail

}  // namespace plankrun::kitdll
