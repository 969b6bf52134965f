// Replay files: the plain form (the stream buffers alone, written under a
// name the caller gives and read back through the resource loader) and the
// streams of a card replay file read after its header. A plain save is
// written beside the old file under a '~' name and moved over it only when
// whole; loaders copy nothing from a file shorter than what they copy, and a
// loaded header is used only when it describes a replay this game can play.

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"
#include "runtime/resourcekit/open_resource_size.h"
#include "runtime/videokit/replay_layout.h"

namespace plankrun::runtime::mmu {

namespace {

// The stream buffers of the two players' replay streams.
constexpr std::uint32_t kFirstStream = videokit::kFirstRecord + videokit::rec::kBuffer;
constexpr std::uint32_t kOtherStream = videokit::kOtherRecord + videokit::rec::kBuffer;
constexpr std::uint32_t kStreamFileBytes = videokit::kSavedStreamBytes;
constexpr std::uint32_t kStreamBufferBytes = videokit::kBufferBytes;
constexpr std::uint32_t kReplayHeaderBytes = videokit::hdr::kBytes;

// Where a loaded header's fields go.
constexpr std::uint32_t kReplayHeader = videokit::kReplayHeader;
constexpr std::uint32_t kFirstStreamFrames = videokit::kFirstRecord + videokit::rec::kFrameCount;
constexpr std::uint32_t kFirstStreamHighlights = videokit::kFirstRecord + videokit::rec::kHighlights;
constexpr std::uint32_t kHighlightBytes = 40;

// Retail routines reached by address.
constexpr std::uint32_t kWriteHeader = 0x4CB810;
constexpr std::uint32_t kPcInit = 0x4E73F0;
constexpr std::uint32_t kSeamCreate = 0x4E7900;
constexpr std::uint32_t kSeamSeek = 0x4E79F0;
constexpr std::uint32_t kSeamClose = 0x4E7BC0;
constexpr std::uint32_t kOpenResource = 0x449030;
constexpr std::uint32_t kLoadResource = 0x449230;
constexpr std::uint32_t kSyncResource = 0x449660;
constexpr std::uint32_t kStateRead = 3;

// Retail texts.
constexpr std::uint32_t kNoFirstStream = 0x535594;
constexpr std::uint32_t kSecondStreamLog = 0x535820;
constexpr std::uint32_t kNoResource = 0x53584C;
constexpr std::uint32_t kNoStreamToLoad = 0x535448;
constexpr std::uint32_t kNoDestination = 0x535884;

// The log line of a plain save that did not reach its file.
constexpr char kSaveFailedFormat[] = "Replay_SaveCardBuffers: the replay could not be saved as %s";

}  // namespace

bool MmuKit::write_replay_streams(std::uint32_t file, std::uint32_t stream0, std::uint32_t stream1) {
  // A failed open gives 0xFFFF, which every later seam call refuses.
  const std::uint32_t handle = bridge.engine_value(kSeamCreate, {file, 0}, guest_text(file, kPathLimit)) & 0xFFFFu;
  bridge.engine(kSeamSeek, {handle, 0, 0});
  bool whole = handle != 0xFFFFu && backend_write(handle, stream0, kStreamFileBytes) == kStreamFileBytes;
  if (stream1 != 0) {
    bridge.log_line(kSecondStreamLog);
    whole = backend_write(handle, stream1, kStreamFileBytes) == kStreamFileBytes && whole;
  }
  bridge.engine(kSeamClose, {handle});
  return whole;
}

void MmuKit::replay_save_buffers(std::uint32_t name) {
  auto& memory = bridge.memory;
  const std::uint32_t stream0 = views::global_word(memory, kFirstStream);
  const std::uint32_t stream1 = views::global_word(memory, kOtherStream);
  bool saved = false;
  if (stream0 == 0) {
    bridge.services.assert_failed(kNoFirstStream);  // no recorded replay to save
  } else {
    bridge.engine(kWriteHeader, {stream0, 0});
    if (stream1 != 0) bridge.engine(kWriteHeader, {stream1, 1});
    bridge.engine(kPcInit);

    const std::string final_name = guest_text(name, kPathLimit);
    const std::string temporary = temporary_of(final_name);
    bridge.set_string(kTemporaryName, temporary);
    remove_file(0, kTemporaryName);  // the write seam appends to a left-over file
    saved = write_replay_streams(kTemporaryName, stream0, stream1);
    if (saved) saved = bridge.crt_rename(temporary, kTemporaryName, final_name, name) == 0;
    if (!saved) {
      bridge.set_string(kTemporaryName, temporary);
      remove_file(0, kTemporaryName);
    }
  }
  if (!saved) {
    bridge.set_string(kReplayFailureText, kSaveFailedFormat);
    bridge.services.note("printf_log", {kReplayFailureText, name}, {});
  }
}

std::pair<std::uint32_t, std::int32_t> MmuKit::load_resource(std::uint32_t name) {
  const std::string file = guest_text(name, kPathLimit);
  const auto size = static_cast<std::int32_t>(bridge.engine_value(kOpenResource, {name}, file));
  if (size < 1) bridge.services.assert_failed(kNoResource);
  // A file the open cannot open (size -1) has no size to allocate: no block,
  // so the loaders copy nothing from it.
  if (static_cast<std::uint32_t>(size) == resourcekit::kCannotOpenSize) {
    resourcekit::log_cannot_open("replay file", file, "nothing is loaded from it");
    return {0, size};
  }
  bridge.services.note("alloc", {static_cast<std::uint32_t>(size), 1, 1, 0}, {});
  const std::uint32_t block = bridge.services.value("alloc", 0);
  if (block != 0) {
    bridge.engine(kLoadResource, {block});
    if (bridge.services.host == nullptr && size > 0) {
      fill_scripted(pcplatform::engine_service_name(kLoadResource), block, static_cast<std::uint32_t>(size));
    }
    bridge.engine(kSyncResource);
  }
  return {block, size};
}

std::uint32_t MmuKit::replay_load_header(std::uint32_t name) {
  auto& memory = bridge.memory;
  const auto [block, size] = load_resource(name);
  bool usable = block != 0 && size >= static_cast<std::int32_t>(kReplayHeaderBytes) && replay_header_playable(block);
  if (usable) {
    struct Copy {
      std::uint32_t from, bytes, to;
    };
    for (const Copy& c : {Copy{44, 2, kReplayHeader + 44}, Copy{46, 1, kReplayHeader + 46},
                          Copy{47, 1, kReplayHeader + 47}, Copy{50, 2, kReplayHeader + 50},
                          Copy{52, 2, kReplayHeader + 52}, Copy{0, 4, kFirstStreamFrames},
                          Copy{4, kHighlightBytes, kFirstStreamHighlights}}) {
      memory.copy(c.to, block + c.from, c.bytes);
    }
  }
  if (block != 0) bridge.services.note("mem_delete", {block}, {});
  // The replay's player count; 0 for a file that holds no playable replay.
  return usable ? static_cast<std::uint32_t>(static_cast<std::int32_t>(guest::read_scalar<std::int16_t>(
                      memory, kReplayHeader + 44)))
                : 0;
}

void MmuKit::replay_load_buffers(std::uint32_t stream0, std::uint32_t stream1, std::uint32_t name) {
  const auto [block, size] = load_resource(name);
  const std::uint32_t needed = stream1 != 0 ? 2 * kStreamFileBytes : kStreamFileBytes;
  if (block != 0 && size >= static_cast<std::int32_t>(needed)) {
    bridge.services.note("mem_copy", {stream0, block, kStreamFileBytes}, {});
    if (stream1 != 0) bridge.services.note("mem_copy", {stream1, block + kStreamFileBytes, kStreamFileBytes}, {});
  }
  if (block != 0) bridge.services.note("mem_delete", {block}, {});
}

std::uint32_t MmuKit::replay_load_stream(std::uint32_t stream0, std::uint32_t stream1, std::uint32_t name) {
  auto& memory = bridge.memory;
  refresh_card_state();
  if (stream0 == 0) bridge.services.assert_failed(kNoStreamToLoad);
  // Each stream must arrive whole; the first read also takes the 512 bytes
  // that follow its part of the file.
  const auto read_stream = [&](std::uint32_t buffer, std::uint32_t offset, std::uint32_t length) {
    if (read_file(0, name, buffer, offset, length) == 0 || last_read_ < kStreamFileBytes) return false;
    card_get_state(0, kStateReply, kBusyReply);
    return views::global_word(memory, kStateReply) == kStateRead && views::global_word(memory, kBusyReply) == 0;
  };
  if (!read_stream(stream0, kHeaderBytes, kStreamBufferBytes)) return 0;
  if (stream1 != 0 && !read_stream(stream1, kStreamBufferBytes, kStreamFileBytes)) return 0;
  return 1;
}

void MmuKit::copy_loaded_file_name(std::uint32_t destination) {
  if (destination == 0) {
    bridge.services.assert_failed(kNoDestination);
    return;  // nowhere to copy to
  }
  bridge.set_string(destination, guest_text(kLastLoadedFile, kCopyLimit));
}

}  // namespace plankrun::runtime::mmu
