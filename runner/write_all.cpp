/*
 * Writes a whole file for the runner, making its folders first and turning a failure of either
 * step into one exception.
 */
#include "runner/write_all.h"

#include <string_view>

#include "runner/runner_failure.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::runner {

void write_all(const std::filesystem::path& path, const void* data, std::size_t count) {
  // Built up front so that both failures below throw the same message and exit code.
  const RunnerFailure cannot_write("cannot write " + path.string(), kExitInputOutput);
  const std::filesystem::path parent = path.parent_path();
  // A bare file name has an empty parent, so there is no folder to make.
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) throw cannot_write;
  }
  if (!files::write_whole_file(path, std::string_view(static_cast<const char*>(data), count))) throw cannot_write;
}

}  // namespace plankrun::runner
