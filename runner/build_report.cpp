/*
 * Assembles the text that records a run: a copied build description, one line for each of three
 * programs, then the chosen environment entries. The entries pass through selection, masking,
 * cutting and sorting in that order, with the masks taken from the same unfiltered list. The
 * library's line is made once and used both in the text and for the stamp, so the two agree.
 */
#include "runner/build_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include "platform/files.h"
#include "platform/local_time.h"

namespace plankrun::runner {

namespace {

constexpr std::size_t kMaxEntryBytes = 400;
constexpr std::size_t kMaxMaskedBytes = 259;
// The runner's own executable, listed first.
constexpr const char* kRunnerFileName = "plankrun";

std::optional<std::string> value_of(const std::vector<std::string>& entries, const std::string& name) {
  // The "=" belongs to the prefix, so that looking up HOME does not match HOMEPATH=. The first
  // matching entry wins.
  const std::string prefix = name + "=";
  for (const std::string& entry : entries)
    if (entry.rfind(prefix, 0) == 0) return entry.substr(prefix.size());
  return std::nullopt;
}

bool selected(const std::string& entry) {
  // Must come before the general test, which would accept this name by its PN_ prefix.
  if (entry.rfind("PN_HEARTBEAT=", 0) == 0) return false;
  return entry.rfind("PN_", 0) == 0 || entry.rfind("PLANKRUN_", 0) == 0 || entry.rfind("XTR_", 0) == 0;
}

// Every occurrence, left to right; the replacement itself is never searched
// again, so a value that occurs in its own replacement cannot loop.
std::string masked(const std::string& text, const PrivacyMask& mask) {
  // An empty value is found at every position without moving `from` on, so the loop below would
  // never end.
  if (mask.value.empty()) return text;
  std::string out;
  std::size_t from = 0;
  // With value "/home/u" and replacement "$HOME", "PN_A=/home/u/x" is found at 5: "PN_A=" and
  // "$HOME" are appended, `from` becomes 12, and the last append adds "/x".
  for (std::size_t at; (at = text.find(mask.value, from)) != std::string::npos; from = at + mask.value.size())
    out.append(text, from, at - from).append(mask.replacement);
  return out.append(text, from, std::string::npos);
}

std::string copied_build_info(const std::filesystem::path& file) {
  // The file is optional: if it cannot be opened, the first getline fails and the text stays
  // empty. Otherwise CR LF becomes LF, and a last line without a line end gains one.
  std::ifstream in(file, std::ios::binary);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::vector<PrivacyMask> privacy_masks(const std::vector<std::string>& entries) {
  std::vector<PrivacyMask> masks;
  const std::optional<std::string> profile = value_of(entries, "USERPROFILE");
  if (profile && !profile->empty() && profile->size() <= kMaxMaskedBytes) masks.push_back({*profile, "%USERPROFILE%"});
  const std::optional<std::string> home = value_of(entries, "HOME");
  if (home && home->size() >= 2 && home->size() <= kMaxMaskedBytes) masks.push_back({*home, "$HOME"});
  return masks;
}

std::vector<std::string> environment_lines(const std::vector<std::string>& entries,
                                           const std::vector<PrivacyMask>& masks) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries) {
    if (!selected(entry)) continue;
    std::string line = entry;
    // Each mask works on the result of the one before, so USERPROFILE is replaced ahead of HOME.
    for (const PrivacyMask& mask : masks) line = masked(line, mask);
    // Cut only after masking; the other way round, a folder name lying across the cut would no
    // longer match and part of it would stay readable.
    if (line.size() > kMaxEntryBytes) line = line.substr(0, kMaxEntryBytes) + "...";
    lines.push_back(std::move(line));
  }
  std::sort(lines.begin(), lines.end());
  for (std::string& line : lines) line.insert(0, "  ");
  return lines;
}

std::string file_line(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::optional<platform::FileStatus> status = platform::file_status(file.string());
  char text[128];
  if (!status) {
    // The zeros keep the width of a real date, so the first 16 characters are a stamp here too.
    std::snprintf(text, sizeof text, "0000-00-00 00:00  0 bytes  ");
    return text + name;
  }
  const platform::LocalTime t = platform::local_time(status->modification_time);
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d  %llu bytes  ", t.year, t.month, t.day, t.hour,
                t.minute, static_cast<unsigned long long>(status->size));
  return text + name;
}

BuildReport build_report(const std::filesystem::path& own_folder, const std::filesystem::path& game_process,
                         const std::filesystem::path& game_library, const std::vector<std::string>& entries) {
  BuildReport report;
  report.text = copied_build_info(own_folder / "build_info.txt");
  report.text += file_line(own_folder / kRunnerFileName) + "\n";
  report.text += file_line(game_process) + "\n";
  const std::string library_line = file_line(game_library);
  report.text += library_line + "\n";
  report.text += "environment:\n";
  for (const std::string& line : environment_lines(entries, privacy_masks(entries))) report.text += line + "\n";
  // "YYYY-MM-DD HH:MM" is 10 + 1 + 5 = 16 characters, which leaves out the size and the name.
  report.stamp = library_line.substr(0, 16);
  return report;
}

}  // namespace plankrun::runner
