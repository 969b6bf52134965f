// Custom park files: the 7680-byte park buffers of the park editor, read,
// written and deleted through the host's file seams, or through the kit's own
// file slots in runs without a service host.
//
// Park names are outside input (saves, network peers): a name that could
// leave the park folders is refused. A save writes the new park under a
// temporary name and replaces the old file only once that file is complete,
// so a failed write never costs the user the park already saved.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;

constexpr std::uint64_t kNameLimit = 513;  // a name of at most 512 bytes
constexpr std::uint32_t kParkFolder = 0x55BD2C;
constexpr std::uint32_t kParkExtension = 0x55BD08;
constexpr std::uint32_t kCreateMode = 0x54B344;
constexpr std::uint32_t kParkBytes = 7680;  // one park buffer
constexpr std::uint32_t kReplayReadValues = 16;
constexpr std::uint32_t kScratchRenameTarget = 0x7FF00A00;
constexpr std::uint32_t kParkMenuBytes = 324;
// Beside the park: the new park's name before it replaces the old one.
constexpr std::string_view kPendingSuffix = "~new";

// File slots of runs without a host.
constexpr std::uint32_t kSlotStates = 0x6A6D10;
constexpr std::uint32_t kSlotHandles = 0x6A6D1C;
constexpr std::int32_t kSlotCount = 10;
constexpr std::uint32_t kSlotWriting = 2;

// Retail texts.
constexpr std::uint32_t kDeleteLine = 0x55BD6C;
constexpr std::uint32_t kSaveLine = 0x55BD50;
constexpr std::uint32_t kLoadLine = 0x55BD10;
constexpr std::uint32_t kCreateFailedAssert = 0x55BD30;
constexpr std::uint32_t kOpenFailedLine = 0x54B34C;
constexpr std::uint32_t kBadSlotLine = 0x54B398;
constexpr std::uint32_t kNotWritingLine = 0x54B3B4;

// Host file seams and park editor routines called by address.
constexpr std::uint32_t kFileOpen = 0x4E75B0;
constexpr std::uint32_t kFileCreate = 0x4E7900;
constexpr std::uint32_t kFileSeek = 0x4E79F0;
constexpr std::uint32_t kFileRead = 0x4E7AD0;
constexpr std::uint32_t kFileWrite = 0x4E7B60;
constexpr std::uint32_t kFileClose = 0x4E7BC0;
constexpr std::uint32_t kFileReadMode = 2;
constexpr std::uint32_t kParkMenuConstruct = 0x4329D0;
constexpr std::uint32_t kParkMenuLoadByName = 0x432F60;
constexpr std::uint32_t kSetParkName = 0x432980;

// Why a park name cannot be used, or nothing when it can: it must not be
// absolute, name a drive or climb out of its folder.
const char* refusal(std::string_view name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return "it begins at the root";
  if (name.find(':') != std::string_view::npos) return "it names a drive";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return "it leaves its folder";
    start = end + 1;
  }
  return nullptr;
}

bool is_negative(std::uint32_t handle) { return static_cast<std::int32_t>(handle) < 0; }

}  // namespace

std::string PcSystem::with_extension(const std::string& path, const std::string& extension) {
  return path.substr(0, path.find('.')) + extension;
}

bool PcSystem::park_name(std::uint32_t name, unsigned char flag, std::string& relative) {
  auto& memory = bridge.memory;
  const std::string given = memory.cstring(name, kNameLimit);
  if (const char* why = refusal(given)) {
    std::fprintf(stderr, "pcsystem: the park name \"%s\" is refused: %s\n", given.c_str(), why);
    return false;
  }
  // With the flag, parks live in the park folder; a '!' name stays in the base folder.
  const bool in_park_folder = flag != 0 && (given.empty() || given.front() != '!');
  relative = with_extension(in_park_folder ? text(memory, kParkFolder) + given : given, text(memory, kParkExtension));
  return true;
}

// 0x4F6400 ZDSTUB_DeleteCustomLevel: a missing file is no error.
void PcSystem::delete_custom_level(std::uint32_t name, unsigned char flag) {
  std::string relative;
  if (!park_name(name, flag, relative)) return;
  bridge.log_line(kDeleteLine);
  bridge.crt_remove(text(bridge.memory, kFirstFolder) + text(bridge.memory, kSeparator) + relative, kScratchPath);
}

// 0x4F62C0 ZDSTUB_SaveCustomLevel
void PcSystem::save_custom_level(std::uint32_t name, unsigned char flag, std::uint32_t data, std::uint32_t size) {
  auto& memory = bridge.memory;
  std::string relative;
  if (!park_name(name, flag, relative)) return;
  const std::string extension = text(memory, kParkExtension);
  const std::string pending = with_extension(relative, std::string(kPendingSuffix) + extension);
  const std::string folder = text(memory, kFirstFolder) + text(memory, kSeparator);
  const bool live = bridge.services.host != nullptr;

  // The create seam appends to an existing file: a pending file left by a
  // failed save goes first.
  bridge.crt_remove(folder + pending, kScratchPath);
  bridge.set_string(kScratchText, pending);
  bridge.log_line(kSaveLine);
  const std::uint32_t handle = live ? bridge.engine_value(kFileCreate, {kScratchText}, pending)
                                    : static_cast<std::uint32_t>(pc_create(kScratchText));
  if (is_negative(handle)) {
    bridge.services.assert_failed(kCreateFailedAssert);
    return;
  }
  bridge.engine(kFileSeek, {handle, 0, 0});
  const std::uint32_t written = live ? bridge.engine_value(kFileWrite, {handle, data, size})
                                     : static_cast<std::uint32_t>(pc_write(static_cast<std::int32_t>(handle), data, size));
  const std::uint32_t closed = bridge.engine_value(kFileClose, {handle});
  const bool complete = written == size && !is_negative(closed) &&
                        bridge.crt_rename(folder + pending, kScratchPath, folder + relative, kScratchRenameTarget) == 0;
  if (!complete) {
    // The old park stays as it was; the incomplete one goes.
    bridge.crt_remove(folder + pending, kScratchPath);
    bridge.services.assert_failed(kCreateFailedAssert);
  }
}

// 0x4F6140 ZDSTUB_LoadCustomLevel: source 0 goes through the park menu; a
// file load answers its success in the low byte.
std::uint32_t PcSystem::load_custom_level(std::uint32_t name, std::uint32_t source, unsigned char flag,
                                          std::uint32_t buffer) {
  auto& memory = bridge.memory;
  if (source == 0) {
    bridge.services.note("operator_new", {kParkMenuBytes}, {});
    const std::uint32_t menu = bridge.services.value("operator_new", 0);
    if (menu == 0) return 0;  // no park menu without its object
    bridge.engine(kParkMenuConstruct, {menu, 0, buffer, 0, 0});
    return bridge.engine_value(kParkMenuLoadByName, {menu, name});
  }

  std::string relative;
  if (!park_name(name, flag, relative)) return 0;
  const bool live = bridge.services.host != nullptr;
  bridge.set_string(kScratchText, relative);
  bridge.log_line(kLoadLine);
  const std::uint32_t handle =
      bridge.engine_value(kFileOpen, {live ? kScratchText : kScratchPath, kFileReadMode, 0}, relative);
  if (is_negative(handle)) return handle & 0xFFFFFF00u;

  // At most one park buffer is read, so a longer file cannot run past it.
  bridge.engine(kFileRead, {handle, buffer, kParkBytes});
  if (!live) {
    std::vector<std::uint8_t> bytes;
    const std::string read = engine_service_name(kFileRead);
    for (std::uint32_t i = 0; i < kReplayReadValues; ++i) {
      const std::uint32_t value = bridge.services.value(read, 0);
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    memory.write(buffer, bytes);
  }
  bridge.engine(kFileClose, {handle});
  bridge.engine(kSetParkName, {name, 1});
  return 1;
}

std::int32_t PcSystem::slot_free() {
  for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (byte(bridge.memory, kSlotStates + static_cast<std::uint32_t>(slot)) == 0) return slot;
  }
  return -1;
}

std::int32_t PcSystem::pc_create(std::uint32_t path) {
  auto& memory = bridge.memory;
  const std::int32_t slot = slot_free();
  if (slot < 0) return -1;
  const std::string full = text(memory, kFirstFolder) + text(memory, kSeparator) + memory.cstring(path, kNameLimit);
  const std::uint32_t handle = bridge.crt_fopen(full, kScratchPath, kCreateMode);
  const auto index = static_cast<std::uint32_t>(slot);
  set_word(memory, kSlotHandles + 4 * index, handle);
  if (handle == 0) {
    bridge.log_line(kOpenFailedLine);
    return -1;
  }
  set_byte(memory, kSlotStates + index, kSlotWriting);
  return slot;
}

std::int32_t PcSystem::pc_write(std::int32_t slot, std::uint32_t data, std::uint32_t size) {
  auto& memory = bridge.memory;
  if (slot < 0 || slot >= kSlotCount || byte(memory, kSlotStates + static_cast<std::uint32_t>(slot)) == 0) {
    bridge.log_line(kBadSlotLine);
    return -1;
  }
  const auto index = static_cast<std::uint32_t>(slot);
  if (byte(memory, kSlotStates + index) != kSlotWriting) {
    bridge.log_line(kNotWritingLine);
    return 0;
  }
  return static_cast<std::int32_t>(bridge.crt_fwrite(data, 1, size, word(memory, kSlotHandles + 4 * index)));
}

void PcSystem::pc_remove(std::uint32_t path) {
  auto& memory = bridge.memory;
  bridge.crt_remove(text(memory, kFirstFolder) + text(memory, kSeparator) + memory.cstring(path, kNameLimit),
                    kScratchPath);
}

}  // namespace plankrun::runtime::pcplatform
