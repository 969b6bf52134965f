#include "runner/unpack.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "runner/runner_failure.h"
#include "runner/write_all.h"
#include "shared/pkr/pkr_archive.h"

namespace plankrun::runner {

namespace {

namespace fs = std::filesystem;

constexpr int kMoveTries = 40;
constexpr std::chrono::milliseconds kMoveRetryDelay{500};

assets::PkrArchive load_package(const fs::path& package) {
  try {
    return assets::PkrArchive::load(package);
  } catch (const std::exception& error) {
    throw RunnerFailure(package.string() + ": " + error.what(), kExitBadInput);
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
  const fs::path temporary = data_folder.string() + ".part";
  std::error_code ignored;
  fs::remove_all(temporary, ignored);
  // Made first, so that a package without files gives an empty data folder.
  std::error_code error;
  fs::create_directories(temporary, error);
  if (error) throw RunnerFailure("cannot write " + temporary.string(), kExitInputOutput);

  for (std::size_t i = 0; i < archive->files().size(); ++i) {
    const std::string archive_path = archive->entry(i).archive_path();
    if (unsafe_archive_path(archive_path)) {
      throw RunnerFailure("unsafe path in the package: " + archive_path, kExitBadInput);
    }
    const auto payload = archive->stored_payload(i);
    write_all(temporary / archive_path, payload.data(), payload.size());
  }

  fs::remove_all(data_folder, ignored);
  move_into_place(temporary, data_folder);
  archive.reset();
}

}  // namespace plankrun::runner
