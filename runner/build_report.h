#pragma once
// build.txt: what was run, so that a report can be matched with a build: the
// optional build_info.txt beside the runner, the date and size of the three
// programs, and the game's environment with the user's home folder masked.

#include <filesystem>
#include <string>
#include <vector>

namespace plankrun::runner {

// A text masked in the environment lines, and what stands in its place.
struct PrivacyMask {
  std::string value;
  std::string replacement;
};

// The masks for the environment `entries` ("NAME=value"): the value of
// USERPROFILE (1 to 259 bytes) becomes "%USERPROFILE%" and the value of HOME
// (2 to 259 bytes, so that a bare "/" is left alone) becomes "$HOME".
std::vector<PrivacyMask> privacy_masks(const std::vector<std::string>& entries);

// The environment part of build.txt: every entry whose name begins "PN_",
// "PLANKRUN_" or "XTR_", except PN_HEARTBEAT; each mask applied in one pass
// from left to right; an entry then longer than 400 bytes cut to 400 bytes
// and "..."; sorted in byte order. Each line is two blanks and the entry.
std::vector<std::string> environment_lines(const std::vector<std::string>& entries,
                                           const std::vector<PrivacyMask>& masks);

// "%04d-%02d-%02d %02d:%02d  %llu bytes  %s" with the file's last write time
// in local time, its size and its file name; zeros when the file's
// attributes cannot be read. No line feed.
std::string file_line(const std::filesystem::path& file);

struct BuildReport {
  std::string text;   // the whole of build.txt
  std::string stamp;  // the first 16 characters of the game library's line
};

// build.txt for a runner in `own_folder` that started `game_process` with
// `game_library`, with the environment `entries`.
BuildReport build_report(const std::filesystem::path& own_folder, const std::filesystem::path& game_process,
                         const std::filesystem::path& game_library, const std::vector<std::string>& entries);

}  // namespace plankrun::runner
