// The package preload: the header and the two tables of the game's package
// kept on the retail heap under three retail globals, and the retail stream
// object's constructor and destructors.

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"

namespace plankrun::runtime::core {

namespace {

using views::global_word;
using views::set_global_word;

constexpr std::uint32_t kLoadedName = 0x6A7578;      // the loaded package's name, 256 bytes
constexpr std::uint32_t kNameRoom = 256;
constexpr std::uint32_t kEmptyText = 0x55FE10;       // the retail empty text
constexpr std::uint32_t kDirectoryTable = 0x6A7678;  // D records of 40 bytes, 0 when none
constexpr std::uint32_t kFileTable = 0x6A767C;       // F records of 48 bytes, 0 when none
constexpr std::uint32_t kHeader = 0x7FF00890;        // the 16-byte header, in the natives' scratch area
constexpr std::uint32_t kReadMode = 0x54B348;        // the retail mode text of the package open

constexpr std::uint32_t kMagic = 0x32524B50;  // "PKR2"
constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kDirectoryRecord = 40;
constexpr std::uint32_t kFileRecord = 48;

constexpr std::uint32_t kOpenPackage = 0x5013F9;    // the guest fopen (host seam crt_open_package)
constexpr std::uint32_t kClose = 0x500E7B;          // fclose
constexpr std::uint32_t kOperatorNew = 0x5002FE;    // CRT_operator_new
constexpr std::uint32_t kOperatorDelete = 0x5002F3;
constexpr std::uint32_t kReleaseMember = 0x4EBFE0;  // releases the stream's owned object

constexpr std::uint32_t kStreamTable = 0x519A18;  // the stream class's virtual table
constexpr std::uint32_t kStreamOwned = 4;
constexpr std::uint32_t kStreamPosition = 0x2458;
constexpr std::uint32_t kStreamFlagA = 0x245C;
constexpr std::uint32_t kStreamFlagB = 0x245D;

}  // namespace

// 0x4E9780 PKR_PreLoad
// 1 when the package is loaded (also when it already was), 0 when it cannot
// be opened or is not a whole package. The counts come from the user's file,
// so a table whose size does not fit 32 bits, a failed allocation or a short
// read leaves no table behind, as a wrong magic does; the name stays
// recorded in every case but an over-long one, which is refused untouched.
std::uint32_t CoreKit::pkr_preload(std::uint32_t name) {
  auto& memory = bridge.memory;
  if (!text_within(name, kNameRoom)) return 0;
  if (compare_strings(kLoadedName, kEmptyText) != 0) {
    if (compare_strings(kLoadedName, name) == 0) return 1;
    pkr_unload(kLoadedName);
  }
  copy_string(kLoadedName, name);

  const std::uint32_t handle = bridge.engine_value(kOpenPackage, {name, kReadMode});
  if (handle == 0) {
    set_global_word(memory, kDirectoryTable, 0);
    set_global_word(memory, kFileTable, 0);
    return 0;
  }

  // One table: its block on the retail heap, read whole; 0 when that fails.
  auto load_table = [&](std::uint32_t count, std::uint32_t record, std::uint32_t global) {
    const std::uint64_t bytes = std::uint64_t{count} * record;
    if (bytes > 0xFFFFFFFFu) return false;
    const std::uint32_t block = bridge.engine_value(kOperatorNew, {static_cast<std::uint32_t>(bytes)});
    set_global_word(memory, global, block);
    if (block == 0) return false;
    return read_resource(block, record, count, handle) == count;
  };
  auto refuse = [&] {
    for (const std::uint32_t global : {kDirectoryTable, kFileTable}) {
      const std::uint32_t block = global_word(memory, global);
      if (block != 0) bridge.engine(kOperatorDelete, {block});
      set_global_word(memory, global, 0);
    }
    bridge.engine(kClose, {handle});
    return 0u;
  };

  set_global_word(memory, kDirectoryTable, 0);
  set_global_word(memory, kFileTable, 0);
  if (read_resource(kHeader, kHeaderSize, 1, handle) != 1) return refuse();
  if (global_word(memory, kHeader) != kMagic) return refuse();
  const std::uint32_t directories = global_word(memory, kHeader + 8);
  const std::uint32_t files = global_word(memory, kHeader + 12);
  if (!load_table(directories, kDirectoryRecord, kDirectoryTable)) return refuse();
  if (!load_table(files, kFileRecord, kFileTable)) return refuse();
  bridge.engine(kClose, {handle});
  return 1;
}

// 0x4E9B80 PKR_UnLoad
// Whatever the argument, no package stays recorded and both tables go.
void CoreKit::pkr_unload(std::uint32_t /*name*/) {
  auto& memory = bridge.memory;
  copy_string(kLoadedName, kEmptyText);
  bridge.engine(kOperatorDelete, {global_word(memory, kDirectoryTable)});
  bridge.engine(kOperatorDelete, {global_word(memory, kFileTable)});
  set_global_word(memory, kDirectoryTable, 0);
  set_global_word(memory, kFileTable, 0);
}

// 0x4EBF10 Stream_Construct
std::uint32_t CoreKit::stream_construct(std::uint32_t object) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, object, kStreamTable);
  views::set_byte_at(memory, object + kStreamFlagA, 0);
  views::set_byte_at(memory, object + kStreamFlagB, 0);
  views::set_word_at(memory, object + kStreamPosition, 0xFFFFFFFFu);
  return object;
}

// 0x4EBF70 Stream_Destruct
void CoreKit::stream_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, object, kStreamTable);
  if (views::word_at(memory, object + kStreamOwned) != 0) bridge.engine(kReleaseMember, {object});
}

// 0x4EBF50 Stream_ScalarDelete
std::uint32_t CoreKit::stream_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  stream_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kOperatorDelete, {object});
  return object;
}

}  // namespace plankrun::runtime::core
