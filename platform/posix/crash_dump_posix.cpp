/*
 * Writes a crash event to a binary file: a header of fixed length, the registers, a copy of the
 * stack, then the module list. DumpWriter sends the fields directly to the descriptor in file
 * order and remembers a failed write, so write_crash_dump checks for failure once, at the end. The
 * sections of varying length carry their count or length in front, which is what a reader needs to
 * find the next one.
 */
#include "platform/crash_dump.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/checked_copy.h"

namespace plankrun::platform {

namespace {

class DumpWriter {
 public:
  explicit DumpWriter(int fd) : fd_(fd) {}

  void u32(std::uint32_t value) { put_le(value, 4); }
  void u64(std::uint64_t value) { put_le(value, 8); }
  // Loops because write may take fewer bytes than asked. After a failure ok_ stays false and later
  // calls write nothing, so the file ends at the failure.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0 && ok_) {
      const ssize_t n = write(fd_, p, size);
      if (n <= 0) {
        ok_ = false;
        return;
      }
      p += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  bool ok() const { return ok_; }

 private:
  // Puts the lowest byte first whatever the host's byte order: 0x0102 in four bytes goes out as 02
  // 01 00 00.
  void put_le(std::uint64_t value, int size) {
    unsigned char out[8];
    for (int i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
    bytes(out, static_cast<std::size_t>(size));
  }

  int fd_;
  bool ok_ = true;
};

// Static storage, so the copy takes no room on the stack of the calling thread.
unsigned char g_stack_copy[kMaxStackBytes];

}  // namespace

bool write_crash_dump(const char* path, const CrashEvent& event, const ModuleSnapshot& modules,
                      std::uint64_t arena_base) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  DumpWriter out(fd);
  out.bytes("PNDM", 4);
  out.u32(kCrashDumpVersion);
  out.u32(event.code);
  out.u32(event.parameter_count);
  out.u64(event.address);
  // Both parameter slots are written whatever the count, which keeps the header length fixed; a
  // missing one is 0.
  out.u64(event.parameter_count > 0 ? event.parameters[0] : 0);
  out.u64(event.parameter_count > 1 ? event.parameters[1] : 0);
  out.u64(arena_base);
  const std::uint32_t registers = event.context != nullptr ? MachineContext::kRegisterCount : 0;
  out.u32(registers);
  // Filler: the header so far is 52 bytes, and this brings the registers to offset 56, a multiple
  // of eight.
  out.u32(0);
  for (std::uint32_t i = 0; i < registers; ++i) out.u64(event.context->registers[i]);

  const std::uint64_t sp = event.context != nullptr ? event.context->stack_pointer() : 0;
  const std::size_t stack_bytes =
      sp != 0 ? read_memory(reinterpret_cast<const void*>(sp), g_stack_copy, sizeof g_stack_copy) : 0;
  out.u64(sp);
  out.u32(static_cast<std::uint32_t>(stack_bytes));
  out.u32(0);
  out.bytes(g_stack_copy, stack_bytes);

  out.u32(static_cast<std::uint32_t>(modules.count));
  for (std::size_t i = 0; i < modules.count; ++i) {
    const LoadedModule& module = modules.modules[i];
    const std::size_t length = std::strlen(module.path);
    out.u64(module.base);
    out.u64(module.end);
    out.u32(static_cast<std::uint32_t>(length));
    out.bytes(module.path, length);
  }
  const bool written = out.ok();
  // close stands first in the condition so that the descriptor is closed even when a write failed.
  return close(fd) == 0 && written;
}

}  // namespace plankrun::platform
