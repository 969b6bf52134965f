#pragma once
// The launcher's first step at start: an update script cut off between its
// renames (killed, or a power cut) can leave the installation without its
// Build folder, or new folders beside the old launcher. This puts it back to
// one release, whole, before anything reads a program file: while the new
// launcher still waits beside the old one the swap had not finished, and the
// old release goes back in place; once the new launcher is in place every
// folder is new, and what the script had left to do is finished.

#include <filesystem>

namespace bowlside2::update {

// What the start-up found and did.
enum class CutOffUpdate {
  kNone,           // nothing the update script sets aside or copies is there
  kRolledBack,     // the old release is in place again
  kFinished,       // the new release is in place
  kNotPutRight,    // a step failed; what it could not move stays where it was
};

// Puts right an update that was cut off in the installation at `root`, while
// it holds the installation's lock: a launcher started while an update script
// is at work waits for the script to end first (update_lock.h). Only
// the names the update script makes beside the program files are touched,
// and a folder is removed only when another copy of it stays in place. Each
// step is logged in Logs/update.txt and on standard error; unless the new
// release ended in place, the update is marked as not finished (the script's
// "failed.txt" in the staging folder), so the launcher says so.
CutOffUpdate put_right_cut_off_update(const std::filesystem::path& root);

}  // namespace bowlside2::update
