#include "shared/process/shell.h"

#include "platform/process.h"
#include "shared/process/launcher_environment.h"
#include "shared/process/program_paths.h"
#include "shared/process/start_error.h"

namespace bowlside2 {

namespace {

using plankrun::platform::ChildProcess;
using plankrun::platform::SpawnOptions;

// Starts the system program `opener` on `argument` and leaves it to run;
// false when it could not be started.
bool open_with(const std::string& opener, const std::string& argument) {
  SpawnOptions options;
  options.program = system_program(opener);
  options.arguments = {argument};
  options.environment = LauncherEnvironment::instance().block();
  options.new_process_group = true;
  int ignored = 0;
  ChildProcess child = ChildProcess::spawn(options, &ignored);
  const bool started = child.started();
  child.detach();
  return started;
}

}  // namespace

bool start_batch(const std::filesystem::path& script, const std::string& argument, std::string& error) {
  SpawnOptions options;
  options.program = system_program("sh");
  options.arguments = {script.string(), argument};
  options.working_folder = script.parent_path();
  options.environment = LauncherEnvironment::instance().block();
  options.new_process_group = true;
  int system_error = 0;
  ChildProcess child = ChildProcess::spawn(options, &system_error);
  if (!child.started()) {
    error = detail::cannot_start(script, system_error);
    return false;
  }
  child.detach();
  return true;
}

void open_in_explorer(const std::filesystem::path& path) { open_with("xdg-open", path.string()); }

bool open_address(const std::string& address) {
  // Only web addresses: anything else would be opened as a file or a command.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return false;
  return open_with("xdg-open", address);
}

std::filesystem::path folder_to_reveal(const std::filesystem::path& path) {
  std::filesystem::path item = path;
  if (!item.has_filename()) item = item.parent_path();  // "folder/" names the folder itself
  const std::filesystem::path folder = item.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

void reveal_in_explorer(const std::filesystem::path& path) { open_with("xdg-open", folder_to_reveal(path).string()); }

}  // namespace bowlside2
