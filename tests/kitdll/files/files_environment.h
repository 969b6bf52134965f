#pragma once
// The process environment of the files test program. The streams read
// PN_FILES_LOG and PLANKRUN_PKR once, so both are set before main: logging is
// on, and the package lies at package_file() (created or removed by tests).
// Each case runs in a fresh folder, which is also the current folder.

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace plankrun::testing {

const std::filesystem::path& package_file();

class FilesCase {
 public:
  FilesCase();
  ~FilesCase();
  FilesCase(const FilesCase&) = delete;
  FilesCase& operator=(const FilesCase&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  TempDir folder_;
  std::filesystem::path previous_;
};

}  // namespace plankrun::testing
