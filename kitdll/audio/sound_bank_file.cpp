/*
 * Reads a whole file through the guest's file calls into a host vector. The path and the contents
 * both pass through guest heap blocks, because those calls take guest addresses. Scope guards
 * release the blocks and close the handle on each way out, exceptions included.
 */
#include "kitdll/audio/sound_bank_file.h"

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/files/file_seams.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kFileFailed = 0xFFFFFFFF;

// A guest heap block owned by a scope (0 bytes count as 1); address 0 when
// the heap cannot hold it.
struct GuestBlock {
  explicit GuestBlock(std::uint32_t size) : address(arena::heap_allocate(size == 0 ? 1 : size)) {}
  ~GuestBlock() { arena::heap_release(address); }
  GuestBlock(const GuestBlock&) = delete;
  GuestBlock& operator=(const GuestBlock&) = delete;
  std::uint32_t address;
};

// The file seam's answer; -1 also when it is not handled.
std::uint32_t file_call(std::uint32_t address, const SeamWords& words) {
  std::uint32_t result = kFileFailed;
  if (!call_file_seam(address, words, {}, result)) return kFileFailed;
  return result;
}

[[noreturn]] void heap_cannot_hold(std::uint64_t bytes) {
  throw BankFileError("the guest heap cannot hold " + std::to_string(bytes) + " bytes");
}

}  // namespace

std::vector<std::uint8_t> read_bank_file(const std::string& path) {
  const GuestBlock name(static_cast<std::uint32_t>(path.size() + 1));
  if (name.address == 0) heap_cannot_hold(path.size() + 1);
  arena::store(name.address, path.c_str(), path.size() + 1);
  const std::uint32_t handle = file_call(kFileOpen, {name.address, 0, 0});
  if (handle == kFileFailed) throw BankFileError("no such file");

  // Declared only after the open has succeeded, so a failed handle is never closed.
  struct Closer {
    std::uint32_t handle;
    ~Closer() { file_call(kFileClose, {handle}); }
  } closer{handle};
  // Seeking to offset 0 with origin 2 lands at the end, so the answer is the length. The second
  // seek returns to the start; without it the read would begin at the end.
  const std::uint32_t length = file_call(kFileSeek, {handle, 0, 2});
  if (length == kFileFailed || file_call(kFileSeek, {handle, 0, 0}) == kFileFailed) throw BankFileError("cannot be read");
  // An empty file still gets a block of one byte, so address 0 can only mean that the heap is
  // full.
  const GuestBlock data(length);
  if (data.address == 0) heap_cannot_hold(length);
  if (file_call(kFileRead, {handle, data.address, length}) == kFileFailed) throw BankFileError("cannot be read");
  const std::byte* bytes = arena::host_range(data.address, length, false);
  if (bytes == nullptr) throw BankFileError("cannot be read");
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes);
  // The vector is built before the guards run, so the bytes are copied while the guest block still
  // exists.
  return {first, first + length};
}

}  // namespace plankrun::kitdll
