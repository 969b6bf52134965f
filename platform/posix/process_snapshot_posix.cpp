#include "platform/process_snapshot.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/threads.h"

namespace plankrun::platform {

namespace {

constexpr std::uint64_t kRedZoneBytes = 128;  // below the stack pointer, still in use on x86-64
constexpr std::chrono::milliseconds kStopWaitStep{5};  // between two looks at a thread that should stop

struct Mapping {
  std::uint64_t start = 0, end = 0, offset = 0;
  std::string permissions, path;
};

std::vector<Mapping> read_mappings(std::uint32_t pid) {
  std::vector<Mapping> mappings;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, device, inode;
    Mapping m;
    fields >> range >> m.permissions >> std::hex >> m.offset >> device >> inode;
    std::getline(fields >> std::ws, m.path);
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) continue;
    try {
      m.start = std::stoull(range.substr(0, dash), nullptr, 16);
      m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
    } catch (const std::exception&) {
      continue;
    }
    mappings.push_back(std::move(m));
  }
  return mappings;
}

std::vector<std::uint32_t> thread_ids(std::uint32_t pid) {
  std::vector<std::uint32_t> ids;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/task", error), end;
       !error && it != end; it.increment(error)) {
    try {
      ids.push_back(static_cast<std::uint32_t>(std::stoul(it->path().filename().string())));
    } catch (const std::exception&) {
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string thread_name(std::uint32_t pid, std::uint32_t tid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

std::vector<std::pair<std::string, std::uint64_t>> named_registers(const user_regs_struct& r) {
  return {{"rax", r.rax}, {"rbx", r.rbx},     {"rcx", r.rcx},         {"rdx", r.rdx},
          {"rsi", r.rsi}, {"rdi", r.rdi},     {"rbp", r.rbp},         {"rsp", r.rsp},
          {"r8", r.r8},   {"r9", r.r9},       {"r10", r.r10},         {"r11", r.r11},
          {"r12", r.r12}, {"r13", r.r13},     {"r14", r.r14},         {"r15", r.r15},
          {"rip", r.rip}, {"eflags", r.eflags}, {"fs_base", r.fs_base}, {"gs_base", r.gs_base}};
}

// Copies the top of the stack: from just below the stack pointer up to the
// end of its mapping, at most kSnapshotStackBytes.
void copy_stack(std::uint32_t pid, std::uint64_t sp, const std::vector<Mapping>& mappings, ThreadSnapshot& thread) {
  const auto holder = std::find_if(mappings.begin(), mappings.end(),
                                   [sp](const Mapping& m) { return sp >= m.start && sp < m.end; });
  if (holder == mappings.end()) return;
  const std::uint64_t begin = std::max(holder->start, sp >= kRedZoneBytes ? sp - kRedZoneBytes : 0);
  const std::uint64_t end = std::min<std::uint64_t>(holder->end, begin + kSnapshotStackBytes);
  std::vector<std::uint8_t> bytes(end - begin);
  iovec local{bytes.data(), bytes.size()};
  iovec remote{reinterpret_cast<void*>(begin), bytes.size()};
  const ssize_t copied = process_vm_readv(static_cast<pid_t>(pid), &local, 1, &remote, 1, 0);
  if (copied <= 0) return;
  bytes.resize(static_cast<std::size_t>(copied));
  thread.stack_address = begin;
  thread.stack = std::move(bytes);
}

// Waits, for a short while only, until the held thread has stopped. The
// signal to pass on when it is let go is set when it stopped for one.
bool wait_until_stopped(ChildProcess& child, std::uint32_t tid, int& pending_signal, std::chrono::milliseconds bound) {
  const auto steps = std::max<std::chrono::milliseconds::rep>(1, bound / kStopWaitStep);
  for (std::chrono::milliseconds::rep step = 0; step < steps; ++step) {
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(tid), &status, WNOHANG | __WALL);
    if (done == static_cast<pid_t>(tid)) {
      if (WIFSTOPPED(status)) {
        const bool event_stop = (status >> 16) == PTRACE_EVENT_STOP;
        pending_signal = event_stop ? 0 : WSTOPSIG(status);
        return true;
      }
      if (tid == child.id()) child.note_wait_status(status);
      return false;  // the thread has ended
    }
    if (done < 0) return false;
    const timespec pause{0, std::chrono::nanoseconds(kStopWaitStep).count()};
    nanosleep(&pause, nullptr);
  }
  return false;
}

// Holds every thread of the child, copies what it can and lets go again. A
// thread that did not stop in time cannot be let go (only a stopped one can),
// so this runs on a thread of its own: when that thread ends, the system lets
// go of every thread it still holds, which then runs on.
void capture_threads(ChildProcess& child, const std::vector<Mapping>& mappings, std::chrono::milliseconds stop_wait,
                     std::vector<ThreadSnapshot>& threads) {
  const std::uint32_t pid = child.id();
  struct Held {
    std::uint32_t tid;
    bool attached;
    bool stopped = false;
    int pending_signal = 0;
  };
  std::vector<Held> held;
  for (std::uint32_t tid : thread_ids(pid)) {
    const bool attached = ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) == 0 &&
                          ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) == 0;
    held.push_back({tid, attached});
  }
  for (Held& h : held) {
    ThreadSnapshot thread;
    thread.id = h.tid;
    thread.name = thread_name(pid, h.tid);
    if (h.attached) h.stopped = wait_until_stopped(child, h.tid, h.pending_signal, stop_wait);
    user_regs_struct regs{};
    if (h.stopped && ptrace(PTRACE_GETREGS, h.tid, nullptr, &regs) == 0) {
      thread.registers = named_registers(regs);
      copy_stack(pid, regs.rsp, mappings, thread);
    }
    threads.push_back(std::move(thread));
  }
  for (const Held& h : held)
    if (h.stopped) ptrace(PTRACE_DETACH, h.tid, nullptr, reinterpret_cast<void*>(static_cast<long>(h.pending_signal)));
}

}  // namespace

ProcessSnapshot snapshot_process(ChildProcess& child, std::chrono::milliseconds stop_wait) {
  ProcessSnapshot snapshot;
  snapshot.process_id = child.id();
  if (!child.started() || child.exit_code()) return snapshot;
  const std::vector<Mapping> mappings = read_mappings(child.id());

  try {
    std::thread holder = start_thread([&] { capture_threads(child, mappings, stop_wait, snapshot.threads); });
    holder.join();
  } catch (const std::system_error&) {
    // No thread to hold them from: the threads stay unread.
  }

  for (const Mapping& m : mappings)
    if (m.permissions.find('x') != std::string::npos && !m.path.empty() && m.path.front() == '/')
      snapshot.program_files.push_back({m.start, m.end, m.offset, m.path});
  return snapshot;
}

}  // namespace plankrun::platform
