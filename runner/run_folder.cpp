/*
 * Names, creates, renames and prunes the folders that hold one run each. The stamp that
 * create_run_folder returns may differ from the one passed in, so later calls, such as
 * rename_run_folder, need the returned one. The outcome suffix added by the rename is what pruning
 * later sorts the entries by. File system errors are not thrown but turned into a usable path or
 * skipped.
 */
#include "runner/run_folder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace plankrun::runner {

namespace {

constexpr const char* kNormalMark = "_NORMAL-QUIT";
constexpr int kMaxRunsPerSecond = 1000;

std::vector<std::string> entry_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code overloads a missing folder ends the loop at once and gives an empty list
  // instead of an exception.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

// True when a run already went by this stamp: a folder with the bare stamp
// or with the stamp and an outcome suffix.
bool stamp_taken(const std::vector<std::string>& names, const std::string& stamp) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    // The underscore keeps numbered stamps apart: "X_NORMAL-QUIT" takes the stamp "X", while "X~2"
    // does not.
    return name == stamp || name.rfind(stamp + "_", 0) == 0;
  });
}

}  // namespace

std::string run_stamp(const platform::LocalTime& start) {
  char text[64];
  // Zero padding to fixed widths makes the order of the names the order in time, which pruning
  // relies on.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", start.year, start.month, start.day, start.hour,
                start.minute, start.second);
  return text;
}

std::string start_time_text(const platform::LocalTime& start) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", start.year, start.month, start.day, start.hour,
                start.minute, start.second);
  return text;
}

std::string create_run_folder(const std::filesystem::path& runs, const std::string& stamp) {
  std::error_code error;
  std::filesystem::create_directories(runs, error);
  const std::vector<std::string> names = entry_names(runs);
  for (int n = 1; n <= kMaxRunsPerSecond; ++n) {
    const std::string candidate = n == 1 ? stamp : stamp + "~" + std::to_string(n);
    if (stamp_taken(names, candidate)) continue;
    // A folder made by a runner that started at the same moment is skipped too.
    if (std::filesystem::create_directory(runs / candidate, error)) return candidate;
    // False without an error means the folder already exists, so the next number is tried; with an
    // error, further numbers are not tried.
    if (error) return candidate;
  }
  return stamp;
}

std::filesystem::path rename_run_folder(const std::filesystem::path& runs, const std::string& stamp,
                                        const std::string& suffix) {
  const std::filesystem::path from = runs / stamp;
  const std::filesystem::path to = runs / (stamp + suffix);
  std::error_code error;
  // Checked first because a rename may replace an existing empty folder on POSIX systems.
  if (std::filesystem::exists(to, error)) return from;
  std::filesystem::rename(from, to, error);
  return error ? from : to;
}

KeepCounts keep_counts(bool debug_mode, const std::optional<std::string>& keep_logs) {
  if (!debug_mode) return KeepCounts{2, 3};
  // An unset variable compares unequal to "0" and so gives 100.
  return KeepCounts{keep_logs == std::string("0") ? 0u : 100u, 200};
}

void prune_run_folders(const std::filesystem::path& runs, KeepCounts keep) {
  std::vector<std::filesystem::path> normal, other;
  for (const std::string& name : entry_names(runs))
    (name.find(kNormalMark) != std::string::npos ? normal : other).push_back(runs / name);
  for (auto [list, count] : {std::pair{&normal, keep.normal}, std::pair{&other, keep.other}}) {
    std::sort(list->begin(), list->end());
    // With 5 entries and a count of 3, indexes 0 and 1 go. Adding to i, not subtracting from the
    // size, avoids unsigned wraparound when the list is shorter than the count.
    for (std::size_t i = 0; i + count < list->size(); ++i) {
      std::error_code ignored;
      std::filesystem::remove_all((*list)[i], ignored);
    }
  }
}

}  // namespace plankrun::runner
