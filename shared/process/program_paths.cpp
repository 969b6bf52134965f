#include "shared/process/program_paths.h"

#include "platform/process.h"
#include "platform/process_path.h"

namespace bowlside2 {

std::filesystem::path system_program(const std::string& name) {
  return plankrun::platform::system_program_folder() / name;
}

std::filesystem::path executable_directory() {
  const std::filesystem::path executable = plankrun::platform::executable_path();
  if (!executable.empty()) return executable.parent_path();
  return std::filesystem::current_path();
}

std::uint32_t current_process_id() { return plankrun::platform::current_process_id(); }

}  // namespace bowlside2
