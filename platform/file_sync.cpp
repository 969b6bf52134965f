/*
 * Asks the calling thread's newest watch before each flush reaches the system. Watches form a
 * per-thread stack linked through outer_, so each must be destroyed on the thread that made it, in
 * reverse order of creation.
 */
#include "platform/file_sync.h"

#include <utility>

namespace plankrun::platform {

namespace {

thread_local ScopedSyncWatch* t_watch = nullptr;

}  // namespace

ScopedSyncWatch::ScopedSyncWatch(Step step) : step_(std::move(step)), outer_(t_watch) { t_watch = this; }

ScopedSyncWatch::~ScopedSyncWatch() { t_watch = outer_; }

bool ScopedSyncWatch::allows(SyncStep step, const std::filesystem::path& path) {
  return t_watch == nullptr || t_watch->step_(step, path);
}

bool sync_file(const std::filesystem::path& path) {
  return ScopedSyncWatch::allows(SyncStep::kFile, path) && detail::system_sync_file(path);
}

bool sync_folder(const std::filesystem::path& folder) {
  return ScopedSyncWatch::allows(SyncStep::kFolder, folder) && detail::system_sync_folder(folder);
}

}  // namespace plankrun::platform
