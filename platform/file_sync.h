#pragma once
// Flushing a finished file, and the folder a file was renamed into, to the
// disk: the two steps around the rename that make a write set aside and
// renamed into place survive a power cut as the old file or the new one.

#include <filesystem>
#include <functional>

namespace plankrun::platform {

// Flushes the data of the file at `path` to the disk. False when it cannot be
// opened or the disk reports a failure; true on a file system that offers no
// flush.
bool sync_file(const std::filesystem::path& path);

// Flushes the entries of `folder` (a name renamed into it) to the disk; false
// and true as above.
bool sync_folder(const std::filesystem::path& folder);

// The flush a ScopedSyncWatch is shown.
enum class SyncStep { kFile, kFolder };

// A test's view of the flushes made on its thread while the watch lives: each
// flush first calls `step` with what it is about to flush, and fails without
// reaching the system when `step` answers false. Watches nest; the newest sees
// the flushes.
class ScopedSyncWatch {
 public:
  using Step = std::function<bool(SyncStep step, const std::filesystem::path& path)>;

  explicit ScopedSyncWatch(Step step);
  ~ScopedSyncWatch();
  ScopedSyncWatch(const ScopedSyncWatch&) = delete;
  ScopedSyncWatch& operator=(const ScopedSyncWatch&) = delete;

  // What the newest watch on this thread answers for the flush; true without one.
  static bool allows(SyncStep step, const std::filesystem::path& path);

 private:
  Step step_;
  ScopedSyncWatch* outer_;
};

namespace detail {
// The system's flushes, one file per system; callers use the two above.
bool system_sync_file(const std::filesystem::path& path);
bool system_sync_folder(const std::filesystem::path& folder);
}  // namespace detail

}  // namespace plankrun::platform
