// The staged file reads: FileIO_Continue's steps, FileIO_OpenLoad and
// FileIO_FinishRead.

#include <cstring>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/fileio/file_layer.h"
#include "runtime/fileio/file_loader.h"

namespace plankrun::runtime::fileio {

namespace {

// The sizes FileIO_OpenLoad accepts: 1 to kOpenLoadLimit - 1 bytes.
constexpr std::uint32_t kOpenLoadLimit = 2000000;
constexpr std::uint32_t kLastHeap = 1;

// The two marks the retail read made on a failed step: a colour word and an
// 8-byte rectangle of four 16-bit values each.
std::string rectangle(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) {
  const std::uint16_t values[4] = {x, y, w, h};
  std::string bytes(sizeof values, '\0');
  std::memcpy(bytes.data(), values, sizeof values);
  return bytes;
}

}  // namespace

std::uint32_t FileLoader::word(std::uint32_t address) const { return word_at(bridge.memory, address); }
void FileLoader::set_word(std::uint32_t address, std::uint32_t value) {
  fileio::set_word(bridge.memory, address, value);
}
std::uint32_t FileLoader::handle() const {
  // The sign extension turns a stored 0xFFFF into 0xFFFFFFFF, the value abandon_open compares
  // with.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(guest::read_scalar<std::int16_t>(bridge.memory, layer::kHandle)));
}

void FileLoader::close_read() {
  if (static_cast<std::int32_t>(bridge.engine_value(routine::kFileClose, {handle()})) < 0) {
    bridge.services.assert_failed(texts::kCloseFailed);
  }
  // The state is cleared even when the close failed, so the read counts as ended either way.
  set_word(layer::kReadState, 0);
  set_word(layer::kOpen, 0);
}

void FileLoader::file_continue() {
  if (word(layer::kEmbedded) != 0) {
    // An embedded resource needs no file read, so its read ends here without a file call or a
    // progress call.
    set_word(layer::kReadState, 0);
    return;
  }
  if (guest::read_scalar<std::uint8_t>(bridge.memory, layer::kBusy) != 0) {
    bridge.services.assert_failed(texts::kContinueWhileBusy);
  }
  const std::uint32_t state = word(layer::kReadState);
  set_word(layer::kStateCopy, state);
  if (state == 0) {
    set_word(layer::kReadArmed, 0);
  } else if (word(layer::kBytesRead) != word(layer::kFileSize)) {
    bridge.engine(routine::kUpdateActions);
    const std::uint32_t size = word(layer::kFileSize);
    // Each step asks for the whole file at once. Any result other than 0xFFFFFFFF counts as
    // complete, so with the byte count at 0 one good step makes it equal the file size.
    const std::uint32_t result = bridge.engine_value(routine::kFileRead, {handle(), word(layer::kDestination), size});
    const bool failed = result == 0xFFFFFFFFu;
    if (failed) {
      // The byte count is left alone, so the next call tries the same read again. This is the
      // count that stop_when_read_stuck tests against its limit.
      set_word(layer::kFailedReads, word(layer::kFailedReads) + 1);
    } else {
      set_word(layer::kFailedReads, 0);
      set_word(layer::kBytesRead, word(layer::kBytesRead) + size);
    }
    set_word(layer::kReadArmed, 0);
    if (failed) {
      bridge.engine(routine::kFailedReadMark, {0x5F0100, 0xFF, 0, 0}, rectangle(485, 18, 10, 10));
      bridge.engine(routine::kFailedReadMark, {0x5F0100, 0xFF, 0, 0}, rectangle(485, 274, 10, 10));
    }
  } else {
    // The close gets a step of its own, the one after the read that completed the byte count.
    close_read();
    set_word(layer::kFailedReads, 0);
  }
  bridge.engine(routine::kLoadingProgress);
}

std::uint32_t FileLoader::open_load(std::uint32_t name, std::uint32_t heap) {
  if (name == 0) {
    // There is no name to read: nothing is opened.
    bridge.services.assert_failed(texts::kNoName);
    return 0;
  }
  const std::uint32_t size = bridge.engine_value(routine::kOpenResource, {name});
  // Unsigned wrap covers both ends in one test: 0 becomes 0xFFFFFFFF and is refused, 1,999,999
  // passes, 2,000,000 is refused.
  const bool size_out_of_range = size - 1 >= kOpenLoadLimit - 1;
  if (size_out_of_range) bridge.services.assert_failed(texts::kBadSize);
  if (heap > kLastHeap) bridge.services.assert_failed(texts::kBadHeap);
  // A size out of range gets no block and no read; an open file is closed.
  if (size_out_of_range) {
    abandon_open();
    return 0;
  }
  bridge.services.note("alloc", {size, heap, 1, 0}, {});
  const std::uint32_t buffer = bridge.services.value("alloc", 0);
  if (buffer == 0) {
    bridge.services.assert_failed(texts::kNoBuffer);
    // The resource was opened above and no load will follow, so it has to be given up here.
    abandon_open();
    return 0;
  }
  bridge.engine(routine::kLoadResource, {buffer});
  bridge.engine(routine::kSyncResource);
  // The block is trimmed only after the load and sync calls. Its size is rounded up to a multiple
  // of 4: 10 bytes give 13, masked to 12.
  bridge.engine(routine::kMemShrink, {buffer, (word(layer::kResourceSize) + 3) & 0xFFFFFC});
  return buffer;
}

// Neither the embedded flag nor the byte count is looked at, so an incomplete read is closed as
// well.
void FileLoader::finish_read() { close_read(); }

void FileLoader::abandon_open() {
  if (word(layer::kEmbedded) != 0) {
    // Embedded data has no file to close, so clearing the two flags is enough.
    set_word(layer::kEmbedded, 0);
    set_word(layer::kOpen, 0);
  } else if (word(layer::kOpen) != 0 && handle() != 0xFFFFFFFFu) {
    close_read();
  } else {
    set_word(layer::kOpen, 0);
  }
}

}  // namespace plankrun::runtime::fileio
