// The runner's unpack end to end: the input as the package, unpacked into a
// folder of its own. Refusing a package is fine; a package that unpacks must
// leave exactly one file per entry, holding its stored bytes, and nothing may
// be written beside the work folder's three names.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runner/runner_failure.h"
#include "runner/unpack.h"
#include "shared/pkr/pkr_archive.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, made for each input and removed after it,
// so that only an input that ends the run leaves it behind.
fs::path work_folder() {
  return fs::temp_directory_path() / ("plankrun_unpack_fuzz." + std::to_string(getpid()));
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_unpacked(const plankrun::assets::PkrArchive& archive, const fs::path& data) {
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(data)) files += item.is_regular_file() ? 1 : 0;
  FUZZ_REQUIRE(files == archive.files().size());
  for (std::size_t i = 0; i < archive.files().size(); ++i) {
    const auto stored = archive.stored_payload(i);
    const std::string expected(reinterpret_cast<const char*>(stored.data()), stored.size());
    FUZZ_REQUIRE(file_text(data / archive.entry(i).archive_path()) == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path work = work_folder();
  fs::create_directories(work);
  const fs::path package = work / "ALL.PKR";
  const fs::path unpacked = work / "data";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    plankrun::runner::unpack_package(package, unpacked);
    check_unpacked(plankrun::assets::PkrArchive::load(package), unpacked);
  } catch (const plankrun::runner::RunnerFailure& failure) {
    // A package is refused as bad input; a write that fails in a fresh
    // temporary folder means a package could make two entries collide.
    FUZZ_REQUIRE(failure.exit_code() == plankrun::runner::kExitBadInput);
  }
  for (const auto& item : fs::directory_iterator(work)) {
    const std::string name = item.path().filename().string();
    FUZZ_REQUIRE(name == "ALL.PKR" || name == "data" || name == "data.part");
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return 0;
}
