#pragma once
// hang.dmp: the runner's dump of a game process that stopped pumping events,
// so that a report shows where every thread was. It is this project's own
// format; all integers are little-endian.
//
// Header, 32 bytes:
//   +0   8  magic "PNHANG1" and a zero byte
//   +8   4  format version, 1
//   +12  4  process id
//   +16  8  time of the dump, signed seconds since 1970 (UTC)
//   +24  4  thread count T
//   +28  4  program file count F
// T thread records, each:
//   +0   4  thread id
//   +4   4  flags: bit 0 registers captured, bit 1 stack captured
//   +8  16  thread name, UTF-8, zero-padded (cut to 15 bytes)
//   +24  4  register count R (0 when not captured)
//   +28 16R registers: name (8 bytes, ASCII, zero-padded), value (8 bytes)
//   then 8  stack address: where the copied stack bytes begin
//        4  stack byte count S (0 when not captured)
//        S  the stack bytes, from the stack address upwards
// F program file records (the files mapped executable into the process,
// in address order), each:
//   +0   8  start address
//   +8   8  end address (one past the last byte)
//   +16  8  offset of the start address in the file
//   +24  4  path byte count P
//   +28  P  path, UTF-8

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/process_snapshot.h"

namespace plankrun::runner {

inline constexpr char kHangDumpMagic[8] = {'P', 'N', 'H', 'A', 'N', 'G', '1', '\0'};
inline constexpr std::uint32_t kHangDumpVersion = 1;

// The bytes of hang.dmp for the snapshot, taken at `unix_seconds`.
std::string encode_hang_dump(const platform::ProcessSnapshot& snapshot, std::int64_t unix_seconds);

// Snapshots the child and writes the dump to `file`, replacing it. False when
// the file could not be written.
bool write_hang_dump(platform::ChildProcess& child, const std::filesystem::path& file);

}  // namespace plankrun::runner
