#include "tests/support/process_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace plankrun::testing {

namespace {

struct ProcessEntry {
  pid_t parent = 0;
  long long ticks = 0;  // utime, stime, cutime and cstime
};

// The entry of process `pid` from /proc/<pid>/stat; nullopt when it cannot be read.
std::optional<ProcessEntry> read_entry(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t paren = line.rfind(')');
  if (paren == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(paren + 1));
  std::string field;
  ProcessEntry entry;
  // From field 3 on: the parent is field 4; the times are fields 14 to 17.
  for (int number = 3; number <= 17 && fields >> field; ++number) {
    if (number == 4) entry.parent = static_cast<pid_t>(std::atoll(field.c_str()));
    if (number >= 14) entry.ticks += std::atoll(field.c_str());
  }
  return entry;
}

// The numbers of the processes /proc lists now.
std::vector<std::string> process_numbers() {
  std::vector<std::string> numbers;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = item.path().filename().string();
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(name);
  }
  return numbers;
}

std::map<pid_t, ProcessEntry> process_table() {
  std::map<pid_t, ProcessEntry> table;
  for (const std::string& name : process_numbers()) {
    if (const std::optional<ProcessEntry> entry = read_entry(name)) {
      table[static_cast<pid_t>(std::atoll(name.c_str()))] = *entry;
    }
  }
  return table;
}

}  // namespace

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& [pid, entry] : process_table()) {
    if (entry.parent == parent) children.push_back(pid);
  }
  return children;
}

long long tree_ticks(pid_t root) {
  const std::map<pid_t, ProcessEntry> table = process_table();
  std::set<pid_t> tree{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, entry] : table) {
      if (!tree.count(pid) && tree.count(entry.parent)) {
        tree.insert(pid);
        grew = true;
      }
    }
  }
  long long ticks = 0;
  for (const auto& [pid, entry] : table) {
    if (tree.count(pid)) ticks += entry.ticks;
  }
  return ticks;
}

std::vector<pid_t> processes_working_in(const std::filesystem::path& folder) {
  const std::string inside = folder.string() + "/";
  std::vector<pid_t> working;
  for (const std::string& name : process_numbers()) {
    // A process that has ended, or that this one may not look at, has none.
    std::error_code error;
    const std::string cwd = std::filesystem::read_symlink("/proc/" + name + "/cwd", error).string();
    if (!error && (cwd == folder.string() || cwd.starts_with(inside))) {
      working.push_back(static_cast<pid_t>(std::atoll(name.c_str())));
    }
  }
  return working;
}

}  // namespace plankrun::testing
