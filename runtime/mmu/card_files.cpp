// The card's file layer: the card routines of the console (create, remove,
// open, close, read and write at an offset, the directory scan) answered by
// the host's file seams, which keep every save as a file of the saves folder.

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"

namespace plankrun::runtime::mmu {

namespace {

constexpr std::uint32_t kSeamRemove = 0x4E7500;
constexpr std::uint32_t kSeamOpen = 0x4E75B0;
constexpr std::uint32_t kSeamCreate = 0x4E7900;
constexpr std::uint32_t kSeamSeek = 0x4E79F0;
constexpr std::uint32_t kSeamClose = 0x4E7BC0;
constexpr std::uint32_t kModeWrite = 1, kModeRead = 2;
constexpr std::uint32_t kFailed = 5;
// Marks kOpenCardFile as holding no open file, and is also the value a failed open or search
// gives.
constexpr std::uint32_t kNoHandle = 0xFFFFFFFF;
// The two open states are set while the file stays open; transfer_file replaces them with the
// first two once it is done.
constexpr std::uint32_t kStateRead = 3, kStateWritten = 4, kStateOpenRead = 5, kStateOpenWritten = 6;
constexpr std::uint32_t kSectorBytes = 128;

// The scan pattern's pieces: the working directory, a path piece, the pattern.
constexpr std::uint32_t kWorkingDirectory = 0x6A71BC;
constexpr std::uint32_t kPathPiece = 0x540C34;

}  // namespace

// The handle is closed at once, so writing needs a separate open by name. kOpenCardFile is not
// touched, and a file already open there stays current.
std::uint32_t MmuKit::create_file(std::uint32_t, std::uint32_t name) {
  const std::string text = guest_text(name, kPathLimit);
  const std::uint32_t handle = bridge.engine_value(kSeamCreate, {name, 0}, text);
  bridge.engine(kSeamClose, {handle});
  return 0;
}

std::uint32_t MmuKit::remove_file(std::uint32_t, std::uint32_t name) {
  return bridge.engine_value(kSeamRemove, {name}, guest_text(name, kPathLimit)) == 0 ? 0 : kFailed;
}

// There is a single slot for the open file, so opening a second one replaces the first handle
// without closing it. A failed open stores kNoHandle in the slot.
std::uint32_t MmuKit::open_file(std::uint32_t, std::uint32_t name, std::uint32_t mode) {
  const std::uint32_t handle = bridge.engine_value(kSeamOpen, {name, mode, 0}, guest_text(name, kPathLimit));
  views::set_global_word(bridge.memory, kOpenCardFile, handle);
  return handle == kNoHandle ? kFailed : 0;
}

void MmuKit::close_file() {
  bridge.engine(kSeamClose, {views::global_word(bridge.memory, kOpenCardFile)});
  views::set_global_word(bridge.memory, kOpenCardFile, kNoHandle);
}

// Returns 1 on success and 0 on failure. The busy byte and state word change on success alone; an
// early return leaves both as they were.
std::uint32_t MmuKit::transfer_open_file(bool write, std::uint32_t buffer, std::uint32_t offset,
                                         std::uint32_t length) {
  // Cleared first so that a refused or failed transfer cannot leave the byte count of an earlier
  // read behind.
  last_read_ = 0;
  // Lengths must be whole sectors: 256 passes, while 200 leaves 72 and is refused before the file
  // is touched.
  if (length % kSectorBytes != 0) return 0;
  const std::uint32_t handle = views::global_word(bridge.memory, kOpenCardFile);
  // The seek answers with the position reached, so any other value means the offset was not
  // reached and nothing may be transferred there.
  if (bridge.engine_value(kSeamSeek, {handle, offset, 0}) != offset) return 0;
  // A write has to be complete to succeed, whereas a read may be short; last_read_ then tells how
  // much arrived.
  if (write) {
    if (backend_write(handle, buffer, length) != length) return 0;
  } else {
    last_read_ = backend_read(handle, buffer, length);
    if (last_read_ == 0) return 0;  // a short read that delivered something still counts
  }
  views::set_global_byte(bridge.memory, kCardBusy, 0);
  views::set_global_word(bridge.memory, kCardStateWord, write ? kStateOpenWritten : kStateOpenRead);
  return 1;
}

std::uint32_t MmuKit::read_open_file(std::uint32_t buffer, std::uint32_t offset, std::uint32_t length) {
  return transfer_open_file(false, buffer, offset, length);
}

std::uint32_t MmuKit::write_open_file(std::uint32_t buffer, std::uint32_t offset, std::uint32_t length) {
  return transfer_open_file(true, buffer, offset, length);
}

// Wraps one transfer in its own open and close. The file is closed even if the transfer fails, but
// not after a failed open, which left no handle to close.
std::uint32_t MmuKit::transfer_file(bool write, std::uint32_t name, std::uint32_t buffer, std::uint32_t offset,
                                    std::uint32_t length) {
  std::uint32_t result = 0;
  if (open_file(0, name, write ? kModeWrite : kModeRead) == 0) {
    result = transfer_open_file(write, buffer, offset, length);
    close_file();
  }
  // Set whatever the outcome, so the return value alone tells success from failure. This must
  // follow transfer_open_file, whose open state would otherwise remain after the close.
  views::set_global_byte(bridge.memory, kCardBusy, 0);
  views::set_global_word(bridge.memory, kCardStateWord, write ? kStateWritten : kStateRead);
  return result;
}

std::uint32_t MmuKit::read_file(std::uint32_t, std::uint32_t name, std::uint32_t buffer, std::uint32_t offset,
                                std::uint32_t length) {
  return transfer_file(false, name, buffer, offset, length);
}

std::uint32_t MmuKit::write_file(std::uint32_t, std::uint32_t name, std::uint32_t buffer, std::uint32_t offset,
                                 std::uint32_t length) {
  return transfer_file(true, name, buffer, offset, length);
}

std::uint32_t MmuKit::refresh_card_state() { return card_get_state(0, kStateReply, kBusyReply); }

std::uint32_t MmuKit::card_ready(std::uint32_t) {
  refresh_card_state();
  return 1;
}

// Lists matches into records first to maximum - 1. The stored count is the index after the last
// entry, so it includes the records before `first`: starting at 2 and finding three files stores
// 5.
std::uint32_t MmuKit::scan_directory(std::uint32_t, std::uint32_t pattern, std::uint32_t records,
                                     std::uint32_t count_out, std::uint32_t first, std::uint32_t maximum) {
  auto& memory = bridge.memory;
  if (first >= maximum) return 0;  // nothing to list into
  const auto record_at = [&](std::uint32_t k) { return records + manager::kRecordBytes * k; };
  const std::vector<std::uint8_t> zeros((maximum - first) * manager::kRecordBytes, 0);
  memory.write(record_at(first), zeros);
  // The links must come after the zero fill, which would erase them. They chain the array from
  // record 0, not from `first`: with a maximum of 3, record 0 points to 1, 1 to 2, and 2 holds 0
  // as the end.
  for (std::uint32_t k = 0; k + 1 < maximum; ++k) views::set_global_word(memory, record_at(k) + record::kNext, record_at(k + 1));
  views::set_global_word(memory, record_at(maximum - 1) + record::kNext, 0);

  bridge.set_string(kScanPattern, guest_text(kWorkingDirectory, kPathLimit) + guest_text(kPathPiece, kPathLimit) +
                                      guest_text(pattern, kPathLimit));
  const std::uint32_t search = crt_findfirst(kScanPattern, kFindRecord);
  if (search == kNoHandle) return 0;
  const auto list = [&](std::uint32_t k) {
    strncpy_zero(record_at(k), kFindName, record::kNameBytes);
    views::set_global_word(memory, record_at(k) + record::kSize, kBlockBytes);
  };
  // The opening search call already delivers a match, which has to be listed before the next call
  // replaces the find record.
  list(first);
  // The loop tests n before it asks for another match, so a full list ends the search without
  // writing past the last record.
  std::uint32_t n = first + 1;
  while (n != maximum && crt_findnext(search, kFindRecord) == 0) list(n++);
  views::set_global_word(memory, count_out, n);
  crt_findclose(search);
  return 0;
}

}  // namespace plankrun::runtime::mmu
