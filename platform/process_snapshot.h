#pragma once
// A snapshot of a running child for a hang report: every thread's registers
// and the top of its stack, and the program files mapped into it. The child's
// threads are held for the moment of the copy and then let go; the child is
// neither stopped for longer nor signalled otherwise.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"

namespace plankrun::platform {

struct ThreadSnapshot {
  std::uint32_t id = 0;
  std::string name;                                            // the system's name of the thread
  std::vector<std::pair<std::string, std::uint64_t>> registers;  // empty when they could not be read
  std::uint64_t stack_address = 0;                             // where `stack` begins
  std::vector<std::uint8_t> stack;                             // empty when it could not be read
};

struct MappedFile {
  std::uint64_t start = 0;   // first address
  std::uint64_t end = 0;     // one past the last address
  std::uint64_t offset = 0;  // offset of `start` in the file
  std::string path;
};

struct ProcessSnapshot {
  std::uint32_t process_id = 0;
  std::vector<ThreadSnapshot> threads;
  std::vector<MappedFile> program_files;  // executable mappings of files, in address order
};

// The most stack bytes copied per thread, counted from just below its stack
// pointer.
inline constexpr std::size_t kSnapshotStackBytes = 64 * 1024;

// How long each thread of the child is waited for until it is held; one that
// does not stop in time is left unread and runs on.
inline constexpr std::chrono::milliseconds kSnapshotStopWait{10'000};

// Takes the snapshot of a started child. What the system does not allow to
// be read is left empty. Should the child end meanwhile, its exit is recorded
// in `child`.
ProcessSnapshot snapshot_process(ChildProcess& child, std::chrono::milliseconds stop_wait = kSnapshotStopWait);

}  // namespace plankrun::platform
