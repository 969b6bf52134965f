#include "runner/write_all.h"

#include <fstream>

#include "runner/runner_failure.h"

namespace plankrun::runner {

void write_all(const std::filesystem::path& path, const void* data, std::size_t count) {
  const RunnerFailure cannot_write("cannot write " + path.string(), kExitInputOutput);
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) throw cannot_write;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (count > 0) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
  out.close();
  if (out.fail()) throw cannot_write;
}

}  // namespace plankrun::runner
