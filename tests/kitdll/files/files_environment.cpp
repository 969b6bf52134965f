/*
 * Sets up the process once, through a static that also owns the package folder, and each case
 * separately, through FilesCase, which moves the current folder and back.
 */
#include "tests/kitdll/files/files_environment.h"

#include "platform/environment.h"

namespace plankrun::testing {

namespace {

struct ProcessEnvironment {
  ProcessEnvironment() {
    platform::set_env("PN_FILES_LOG", "1");
    platform::set_env("PLANKRUN_PKR", (package_folder.path() / "ALL.PKR").string());
  }
  TempDir package_folder;
};

ProcessEnvironment& process_environment() {
  static ProcessEnvironment environment;
  return environment;
}

// Before main, so that nothing reads the variables first.
const bool g_environment_ready = (process_environment(), true);

}  // namespace

const std::filesystem::path& package_file() {
  static const std::filesystem::path file = process_environment().package_folder.path() / "ALL.PKR";
  return file;
}

FilesCase::FilesCase() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder_.path());
  // Variables outlive a case, so values left by an earlier one are cleared here.
  for (const char* name : {"PLANKRUN_SAVES_DIR", "PLANKRUN_CONFIG_DIR", "PN_QUICK_START"}) platform::set_env(name, "");
}

// The body runs before folder_ is destroyed, so the process has left the folder by then.
FilesCase::~FilesCase() { std::filesystem::current_path(previous_); }

}  // namespace plankrun::testing
