#pragma once
// The release install: on a thread of its own, downloads the release package
// and its checksum file into the staging folder, verifies the package,
// unpacks it and writes the update script. Nothing of the installation
// changes until `apply` starts the script, which does the rest once the
// launcher has quit. The interface thread polls the shared object.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "launcher/update/release.h"

namespace bowlside2 {

class UpdateInstall {
 public:
  enum State : std::int32_t {
    downloading = 0,  // the checksum file, then the package
    unpacking = 1,    // downloaded and verified
    ready = 2,        // the update script is written
    failed = 3,
  };

  // Starts installing `release` into the installation at `root` and returns
  // at once.
  static std::shared_ptr<UpdateInstall> start(const update::ReleaseService& service, const update::Release& release,
                                              const std::filesystem::path& root);

  UpdateInstall(std::string tag, std::filesystem::path root, std::uint64_t total);

  State state() const;
  std::string error() const;
  void finish(State state, const std::string& message);

  // root/Data/Update. No file access.
  static std::filesystem::path staging(const std::filesystem::path& root);
  // Removes what an install left in the staging folder, then the folder when
  // it is empty (a "failed.txt" of the script keeps it). Errors are ignored.
  static void discard(const std::filesystem::path& root);

  // Starts the update script with this process's id; false with the reason
  // when the install is not ready or the script did not start.
  bool apply(std::string& error);

  std::atomic<std::uint64_t> downloaded{0};  // bytes of the package on disk
  std::atomic<std::uint64_t> total{0};       // the listed package size; 0 when unknown
  std::atomic<bool> cancel{false};           // set by the interface thread

 private:
  struct Downloads;

  // The worker's steps; each answers the failure message, or empty text.
  void run(const update::ReleaseService& service);
  std::string fetch_checksum(const Downloads& downloads, std::string& digest);
  std::string fetch_package(const Downloads& downloads, const std::string& digest);
  std::string unpack(const std::filesystem::path& tar, const std::filesystem::path& folder);
  void fail(const std::string& message);

  mutable std::mutex mutex_;
  State state_ = downloading;
  std::string error_;
  const std::string tag_;
  const std::filesystem::path root_;
};

}  // namespace bowlside2
