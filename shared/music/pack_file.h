#pragma once
// The pack file "pack.ini" of a music folder: a display name for the folder
// (key `name` of section `packinfo`) and each song's band and title (keys
// `band` and `track_title` of the section named like the song's file without
// its extension, lower-cased). Section names and keys are lower-case; values
// keep their case and stay bytes (UTF-8 when the file is).

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace plankrun::music {

using PackSection = std::map<std::string, std::string>;
using PackFile = std::map<std::string, PackSection>;

// The sections of the file; a file that cannot be opened or read gives none.
// Never throws for bad content: lines of no known form are skipped.
PackFile read_pack_ini(const std::filesystem::path& path);

// The same reading over the file's bytes.
PackFile parse_pack_ini(std::string_view bytes);

}  // namespace plankrun::music
