#include "launcher/update/cut_off_update.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "launcher/update/apply_script.h"
#include "launcher/update/update_install.h"
#include "launcher/update/update_lock.h"
#include "launcher/update/update_log.h"
#include "platform/file_sync.h"
#include "shared/process/text_paths.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2::update {

namespace {

namespace fs = std::filesystem;

enum class Entry { kAbsent, kPresent, kUnknown };

// Whether anything, a link included, has that name.
Entry entry_at(const fs::path& path, std::error_code& why) {
  const fs::file_status status = fs::symlink_status(path, why);
  if (status.type() == fs::file_type::not_found) return Entry::kAbsent;
  return why ? Entry::kUnknown : Entry::kPresent;
}

// One run of the repair: its renames and removals in the installation, and
// the lines it logs.
class Repair {
 public:
  explicit Repair(fs::path root) : root_(std::move(root)) {}

  fs::path at(std::string_view name, std::string_view suffix = {}) const {
    return root_ / (std::string(name) + std::string(suffix));
  }

  // Every name the script makes beside the program files.
  std::vector<fs::path> script_names() const {
    std::vector<fs::path> names;
    for (std::string_view folder : kSwappedFolders) {
      names.push_back(at(folder, kCopySuffix));
      names.push_back(at(folder, kAsideSuffix));
    }
    names.push_back(at(kLauncherName, kCopySuffix));
    names.push_back(at(kReadmeName, kCopySuffix));
    return names;
  }

  // Whether the script left anything; false, with the reason logged, when a
  // name cannot be looked at (and then nothing is moved).
  bool look(bool& anything_left) {
    anything_left = false;
    std::vector<fs::path> places;
    for (std::string_view folder : kSwappedFolders) places.push_back(at(folder));
    const std::vector<fs::path> made = script_names();
    places.insert(places.end(), made.begin(), made.end());
    for (const fs::path& path : places) {
      std::error_code why;
      if (entry_at(path, why) == Entry::kUnknown)
        return fail("Cannot look at " + utf8_of(path) + ": " + why.message() + ".");
    }
    for (const fs::path& path : made) anything_left = anything_left || has(path);
    return true;
  }

  // Whether the swap had not finished: the new launcher still waits beside
  // the old one, a folder's copy waits beside it, or a folder set aside has
  // nothing in its place.
  bool swap_unfinished() const {
    if (has(at(kLauncherName, kCopySuffix))) return true;
    for (std::string_view folder : kSwappedFolders) {
      if (has(at(folder, kCopySuffix))) return true;
      if (has(at(folder, kAsideSuffix)) && !has(at(folder))) return true;
    }
    return false;
  }

  // The old release back in place: each folder set aside goes back (the new
  // one in its place becomes a copy first), and every copy goes.
  bool roll_back() {
    bool whole = true;
    for (std::string_view folder : kSwappedFolders) whole = put_back(folder) && whole;
    for (std::string_view file : {kLauncherName, kReadmeName}) {
      const fs::path copy = at(file, kCopySuffix);
      if (has(copy)) whole = remove(copy) && whole;
    }
    return whole;
  }

  // What the script had left once the new launcher was in place: the new
  // README goes into place and the old folders go (each has the new one in
  // its place).
  bool finish() {
    bool whole = true;
    const fs::path readme = at(kReadmeName, kCopySuffix);
    if (has(readme)) whole = rename(readme, at(kReadmeName)) && whole;
    for (std::string_view folder : kSwappedFolders) {
      const fs::path aside = at(folder, kAsideSuffix);
      if (has(aside)) whole = remove(aside) && whole;
    }
    return whole;
  }

  // The renames reach the disk, so a power cut now does not undo them.
  void flush() {
    if (!plankrun::platform::sync_folder(root_)) log("Cannot flush the entries of " + utf8_of(root_) + " to the disk.");
  }

  bool fail(const std::string& line) {
    log(line);
    return false;
  }
  void log(const std::string& line) { lines_.push_back(line); }

  // Appends the lines to the script's log and writes them to standard error.
  void write_log() const { log_update_lines(root_, lines_); }

  // The script's own mark of an update that did not finish.
  void mark_not_finished() {
    const fs::path staging = UpdateInstall::staging(root_);
    std::error_code ignored;
    fs::create_directories(staging, ignored);
    const fs::path marker = staging / kFailedMarker;
    if (!plankrun::files::write_atomically(marker, "failed\n")) log("Cannot write " + utf8_of(marker) + ".");
  }

 private:
  // Whether the name is there now; a name that cannot be looked at counts as
  // there, so nothing is moved onto it and it is never taken for missing.
  static bool has(const fs::path& path) {
    std::error_code why;
    return entry_at(path, why) != Entry::kAbsent;
  }

  bool put_back(std::string_view folder) {
    const fs::path place = at(folder), aside = at(folder, kAsideSuffix), copy = at(folder, kCopySuffix);
    if (has(aside)) {
      if (has(place)) {
        if (has(copy) && !remove(copy)) return false;
        if (!rename(place, copy)) return false;
        if (!rename(aside, place)) {
          // The new folder goes back into place: the folder is never missing.
          rename(copy, place);
          return false;
        }
      } else if (!rename(aside, place)) {
        return false;
      }
    }
    return !has(copy) || remove(copy);
  }

  bool rename(const fs::path& from, const fs::path& to) {
    std::error_code why;
    fs::rename(from, to, why);
    if (!why) return true;
    return fail("Cannot rename " + utf8_of(from) + " to " + utf8_of(to) + ": " + why.message() + ".");
  }

  bool remove(const fs::path& path) {
    std::error_code why;
    fs::remove_all(path, why);
    if (!why) return true;
    return fail("Cannot remove " + utf8_of(path) + ": " + why.message() + ".");
  }

  fs::path root_;
  std::vector<std::string> lines_;
};

}  // namespace

CutOffUpdate put_right_cut_off_update(const fs::path& root) {
  // Never while an update script is at work: what is seen here is one
  // release whole, or what a script that was cut off left.
  const InstallationLock lock(root);
  Repair repair(root);
  bool anything_left = false;
  CutOffUpdate outcome = CutOffUpdate::kNotPutRight;
  if (repair.look(anything_left)) {
    if (!anything_left) return CutOffUpdate::kNone;
    const bool unfinished = repair.swap_unfinished();
    const bool whole = unfinished ? repair.roll_back() : repair.finish();
    repair.flush();
    if (whole && unfinished) {
      outcome = CutOffUpdate::kRolledBack;
      repair.log("The update was cut off before the new launcher was in place: the old release is back in place.");
    } else if (whole) {
      outcome = CutOffUpdate::kFinished;
      repair.log("The update was cut off after the new launcher was in place: it is finished, the new release is "
                 "in place.");
    }
  }
  if (outcome == CutOffUpdate::kNotPutRight) {
    repair.log("FAILED: an update that was cut off could not be put right; the files that were being replaced may "
               "be a mix of both versions, extract the release zip over this folder");
  }
  if (outcome != CutOffUpdate::kFinished) repair.mark_not_finished();
  repair.write_log();
  return outcome;
}

}  // namespace bowlside2::update
