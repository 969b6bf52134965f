// A stand-in for the game process in the runner's tests. It follows the
// script named by FAKE_GAME_SCRIPT, one command a line:
//   out TEXT           TEXT and a line feed on standard output
//   err TEXT           TEXT and a line feed on standard error
//   pump N             raises the heartbeat named by PN_HEARTBEAT N times
//   pumps N MS         raises it N times, one every MS milliseconds
//   sleep MS           waits MS milliseconds
//   record FILE        writes its arguments, working folder and environment to FILE
//   exit CODE          ends with CODE
// Without a script it ends with 0 at once.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "platform/shared_memory.h"
#include "shared/heartbeat/heartbeat.h"

namespace {

using plankrun::platform::SharedMemory;

SharedMemory& heartbeat() {
  static SharedMemory mapping = SharedMemory::open(
      plankrun::platform::get_env_or(plankrun::heartbeat::kVariable, ""), plankrun::heartbeat::kSize);
  return mapping;
}

void pump() {
  if (heartbeat().valid()) plankrun::heartbeat::raise_pump_count(heartbeat().data());
}

void record(const std::string& file, int argc, char** argv) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < argc; ++i) out << "arg=" << argv[i] << "\n";
  out << "cwd=" << std::filesystem::current_path().string() << "\n";
  std::vector<std::string> entries;
  for (const auto& [name, value] : plankrun::platform::environment()) entries.push_back("env=" + name + "=" + value);
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) out << entry << "\n";
}

void sleep_ms(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  std::ifstream script(plankrun::platform::get_env_or("FAKE_GAME_SCRIPT", ""));
  for (std::string line; std::getline(script, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (command == "out") std::printf("%s\n", rest.c_str());
    else if (command == "err") std::fprintf(stderr, "%s\n", rest.c_str());
    else if (command == "pump") for (long n = std::atol(rest.c_str()); n > 0; --n) pump();
    else if (command == "pumps") {
      long count = 0, every = 0;
      std::istringstream(rest) >> count >> every;
      for (; count > 0; --count) pump(), sleep_ms(every);
    } else if (command == "sleep") sleep_ms(std::atol(rest.c_str()));
    else if (command == "record") record(rest, argc, argv);
    else if (command == "exit") {
      std::fflush(stdout);
      return std::atoi(rest.c_str());
    }
    std::fflush(stdout);
    std::fflush(stderr);
  }
  return 0;
}
