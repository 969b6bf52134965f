#include "runner/static_step.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "runner/build_recognition.h"
#include "runner/runner_failure.h"
#include "runner/write_all.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::runner {

namespace {

// Any failed step of the read (a read error too, which a stream's buffer
// throws rather than reports) is "cannot read".
std::vector<std::uint8_t> read_executable(const std::filesystem::path& executable) {
  files::WholeRead read = files::read_whole_file(executable);
  if (read.fault != files::ReadFault::kNone) {
    throw RunnerFailure("cannot read " + executable.string(), kExitInputOutput);
  }
  return std::move(read.bytes);
}

}  // namespace

void make_static_image(const std::filesystem::path& executable, const std::string& executable_stamp,
                       const std::filesystem::path& static_image, const std::filesystem::path& stamp_file,
                       const KnownBuilds& builds) {
  const std::vector<std::uint8_t> file = read_executable(executable);
  const std::vector<std::uint8_t> image = recognise_build(executable.string(), file, builds);
  write_all(static_image, image.data(), image.size());
  write_all(stamp_file, executable_stamp.data(), executable_stamp.size());
}

}  // namespace plankrun::runner
