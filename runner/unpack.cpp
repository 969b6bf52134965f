#include "runner/unpack.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

#include "runner/runner_failure.h"
#include "platform/file_copy.h"
#include "shared/pkr/pkr_archive.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::runner {

namespace {

namespace fs = std::filesystem;

constexpr int kMoveTries = 40;
constexpr std::chrono::milliseconds kMoveRetryDelay{500};

RunnerFailure package_failure(const fs::path& package, const std::string& message) {
  return RunnerFailure(package.string() + ": " + message, kExitBadInput);
}

// Only the package's tables are read into memory; the payloads are copied
// from the file.
assets::PkrArchive load_package(const fs::path& package) {
  try {
    return assets::PkrArchive::load_tables(package);
  } catch (const std::exception& error) {
    throw package_failure(package, error.what());
  }
}

// Makes each folder of the unpacked tree once.
class Folders {
 public:
  void make_parent_of(const fs::path& file) {
    const fs::path parent = file.parent_path();
    if (parent.empty() || made_.contains(parent.native())) return;
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) throw RunnerFailure("cannot write " + file.string(), kExitInputOutput);
    made_.insert(parent.native());
  }

 private:
  std::unordered_set<std::string> made_;
};

// Copies the entry's stored bytes from the open package into its file. A
// package that is shorter now than when its tables were read fails as the
// reader fails on a payload outside the package.
void copy_payload(const platform::FileHandle& package_file, const fs::path& package,
                  const assets::PkrFileEntry& entry, const fs::path& target) {
  const RunnerFailure cannot_write("cannot write " + target.string(), kExitInputOutput);
  platform::FileHandle out = platform::FileHandle::create_for_writing(target);
  if (!out.valid()) throw cannot_write;
  const std::int64_t copied = platform::copy_file_part(package_file, entry.offset, entry.stored_size, out);
  if (copied < 0) throw cannot_write;
  if (static_cast<std::uint64_t>(copied) != entry.stored_size) {
    throw package_failure(package, "PKR payload is outside the archive: " + package.string());
  }
}

// Another program may hold a file of the new folder open for a moment (a
// virus scanner, an indexer): try the rename for a while before giving up.
void move_into_place(const fs::path& from, const fs::path& to) {
  std::error_code error;
  for (int attempt = 1; attempt <= kMoveTries; ++attempt) {
    fs::rename(from, to, error);
    if (!error) return;
    if (attempt < kMoveTries) std::this_thread::sleep_for(kMoveRetryDelay);
  }
  throw RunnerFailure("cannot move " + from.string() + " to " + to.string() + ": " + error.message(),
                      kExitInputOutput);
}

}  // namespace

bool unsafe_archive_path(std::string_view archive_path) {
  return archive_path.find('\\') != std::string_view::npos || archive_path.find("..") != std::string_view::npos ||
         archive_path.starts_with('/') || archive_path.find(':') != std::string_view::npos;
}

void unpack_package(const fs::path& package, const fs::path& data_folder) {
  std::optional<assets::PkrArchive> archive = load_package(package);
  platform::FileHandle package_file = platform::open_for_reading(package);
  if (!package_file.valid()) {
    throw package_failure(package, files::read_fault_message(files::ReadFault::kOpen, "PKR", package));
  }
  const fs::path temporary = data_folder.string() + ".part";
  std::error_code ignored;
  fs::remove_all(temporary, ignored);
  // Made first, so that a package without files gives an empty data folder.
  std::error_code error;
  fs::create_directories(temporary, error);
  if (error) throw RunnerFailure("cannot write " + temporary.string(), kExitInputOutput);

  Folders folders;
  for (const assets::PkrFileEntry& entry : archive->files()) {
    const std::string archive_path = entry.archive_path();
    if (unsafe_archive_path(archive_path)) {
      throw RunnerFailure("unsafe path in the package: " + archive_path, kExitBadInput);
    }
    const fs::path target = temporary / archive_path;
    folders.make_parent_of(target);
    copy_payload(package_file, package, entry, target);
  }
  package_file.close();

  fs::remove_all(data_folder, ignored);
  move_into_place(temporary, data_folder);
  archive.reset();
}

}  // namespace plankrun::runner
