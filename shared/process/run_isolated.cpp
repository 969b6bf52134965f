#include <algorithm>

#include "platform/process.h"
#include "shared/process/run_process.h"
#include "shared/process/start_error.h"

namespace bowlside2 {

namespace {

using plankrun::platform::ChildProcess;
using plankrun::platform::FileHandle;
using plankrun::platform::SpawnOptions;

constexpr std::uint32_t kPollMs = 500;
constexpr std::uint32_t kStopWaitMs = 10000;

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool starts_with_nocase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (fold(text[i]) != prefix[i]) return false;
  return true;
}

bool less_nocase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
  });
}

}  // namespace

std::vector<std::string> isolated_environment(const EnvironmentPairs& inherited, const EnvironmentPairs& pairs) {
  std::vector<std::string> block;
  for (const auto& [name, value] : inherited) {
    if (starts_with_nocase(name, "PN_") || starts_with_nocase(name, "PLANKRUN_")) continue;
    block.push_back(name + "=" + value);
  }
  for (const auto& [name, value] : pairs)
    if (!value.empty()) block.push_back(name + "=" + value);
  std::stable_sort(block.begin(), block.end(), less_nocase);
  return block;
}

int run_isolated(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& working_folder, const EnvironmentPairs& environment,
                 const std::filesystem::path& log_file, const KeepRunning& keep_running, std::string& error) {
  FileHandle log = FileHandle::create_for_writing(log_file);
  if (!log.valid()) log = FileHandle::null_output();
  FileHandle input = FileHandle::null_input();

  SpawnOptions options;
  options.program = program;
  options.arguments = arguments;
  options.working_folder = working_folder;
  options.environment = isolated_environment(LauncherEnvironment::instance().pairs(), environment);
  options.input = input.valid() ? &input : nullptr;
  options.output = log.valid() ? &log : nullptr;
  int system_error = 0;
  ChildProcess child = ChildProcess::spawn(options, &system_error);
  log.close();
  input.close();
  if (!child.started()) {
    error = detail::cannot_start(program, system_error);
    return -1;
  }

  for (;;) {
    const ChildProcess::Wait state = child.wait_for(kPollMs);
    if (state != ChildProcess::Wait::timed_out) break;
    if (keep_running && !keep_running()) {
      const bool stopped = child.kill();
      child.wait_for(kStopWaitMs);
      if (stopped) return kStoppedExitCode;
      break;
    }
  }
  return static_cast<int>(child.exit_code().value_or(0));
}

}  // namespace bowlside2
