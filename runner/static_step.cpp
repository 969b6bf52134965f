#include "runner/static_step.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "runner/build_recognition.h"
#include "runner/runner_failure.h"
#include "runner/write_all.h"

namespace plankrun::runner {

namespace {

std::vector<std::uint8_t> read_executable(const std::filesystem::path& executable) {
  const RunnerFailure cannot_read("cannot read " + executable.string(), kExitInputOutput);
  std::ifstream in(executable, std::ios::binary);
  if (!in) throw cannot_read;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw cannot_read;
  return bytes;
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
