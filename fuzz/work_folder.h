#pragma once
// For the targets whose reader takes a file: a folder of the run's own under
// the system's temporary folder, made on first use and removed when the run
// ends, and the input written to a file in it.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"

namespace plankrun::fuzz {

inline const std::filesystem::path& work_folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("plankrun_fuzz." + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(work_folder(), ignored);
    });
    return made;
  }();
  return folder;
}

// The file `name` of the work folder, holding exactly these bytes.
inline std::filesystem::path input_file(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = work_folder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  FUZZ_REQUIRE(out.good());
  return path;
}

}  // namespace plankrun::fuzz
