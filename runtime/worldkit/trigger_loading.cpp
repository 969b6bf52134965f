// The level's trigger file in its one guest block: loading it from the
// game's resources, checking it, turning its node table from file offsets
// into guest addresses and trimming the block to the end node; the minimal
// default file built in memory; deleting the file; freeing the dual buffer.

#include <span>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/resourcekit/open_resource_size.h"
#include "runtime/worldkit/trigger_file.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kFileName = 0x56DD60;          // u32: the name the last load was given
constexpr std::uint32_t kKeptSize = 0x56DCB0;          // u32: the bytes the last load kept
constexpr std::uint32_t kMenuNameCount = 0x56E1B4;
constexpr std::uint32_t kRestartNameCount = 0x56E208;
constexpr std::uint32_t kSelectedRestart = 0x5477EC;
constexpr std::uint32_t kDualBuffer = 0x56E228;
constexpr std::uint32_t kExtension = 0x547958;         // retail text appended to every name

// The full name is built here, at most 255 characters and its NUL.
constexpr std::uint32_t kBuiltName = 0x7FF00C00;
constexpr std::uint32_t kBuiltNameLimit = 255;

// Retail routines reached by address.
constexpr std::uint32_t kOpenResource = 0x449030;  // FileIO_OpenResource
constexpr std::uint32_t kLoadResource = 0x449230;  // FileIO_LoadResource
constexpr std::uint32_t kSyncResource = 0x449660;  // FileIO_SyncResource
constexpr std::uint32_t kMemShrink = 0x46F4E0;     // Mem_Shrink

// Retail assertion texts.
constexpr std::uint32_t kAlreadyLoadedText = 0x547960;
constexpr std::uint32_t kMagicText = 0x547940;
constexpr std::uint32_t kVersionText = 0x54791C;
constexpr std::uint32_t kVersionWordText = 0x5478F8;
constexpr std::uint32_t kNoEndNodeText = 0x5478C8;

// The default file: a restart node named "ack" at the origin, 2000 units
// up, and the end node.
constexpr std::uint32_t kDefaultSize = 50;
constexpr std::uint32_t kDefaultRestart = 20;
constexpr std::uint32_t kDefaultEnd = 48;

}  // namespace

// 0x4C5130 TRG_LoadFile
void WorldKit::trg_load_file(std::uint32_t name) {
  auto& memory = bridge.memory;
  set_global_word(memory, kFileName, name);
  if (global_word(memory, trigger::kFileBlock) != 0) bridge.services.assert_failed(kAlreadyLoadedText);

  // The name and the extension, each up to its NUL, cut to fit the scratch.
  std::string built;
  for (std::uint32_t text : {name, kExtension}) {
    for (std::uint32_t at = text; built.size() < kBuiltNameLimit; ++at) {
      const char c = static_cast<char>(byte_at(memory, at));
      if (c == '\0') break;
      built.push_back(c);
    }
  }
  bridge.set_string(kBuiltName, built);

  const std::uint32_t size = bridge.engine_value(kOpenResource, {kBuiltName}, built);
  // The open gives -1 for a file it cannot open; that is no size to allocate.
  if (size == resourcekit::kCannotOpenSize) {
    throw RetailFailure("TRG_LoadFile: the trigger file " + built + " could not be opened");
  }
  const std::uint32_t block = alloc_or_fail(size, 0, "TRG_LoadFile", ("the trigger file " + built).c_str());
  set_global_word(memory, trigger::kFileBlock, block);
  bridge.engine(kLoadResource, {block});
  take_filled(block, size, pcplatform::engine_service_name(kLoadResource));
  bridge.engine(kSyncResource);

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(memory.resolve(block, size, false));
  const trigger::FileCheck check = trigger::check_file(std::span<const std::uint8_t>(bytes, size), built);
  if (!check.unusable.empty()) {
    // Nothing of the block is relocated or read; no node is reachable.
    bridge.services.note("printf_log", {kBuiltName}, check.unusable);
    set_global_word(memory, trigger::kNodeCount, 0);
    set_global_word(memory, trigger::kNodeTable, block + trigger::kHeaderSize);
    return;
  }
  if (!check.magic_ok) bridge.services.assert_failed(kMagicText);
  if (!check.version_ok) bridge.services.assert_failed(kVersionText);
  if (!check.version_word_ok) bridge.services.assert_failed(kVersionWordText);

  const std::uint32_t table = block + trigger::kHeaderSize;
  set_global_word(memory, trigger::kNodeCount, check.node_count);
  set_global_word(memory, trigger::kNodeTable, table);
  for (std::uint32_t i = 0; i < check.node_count; ++i) {
    set_word_at(memory, table + 4 * i, word_at(memory, table + 4 * i) + block);
  }

  if (!check.last_node) {
    bridge.services.note("printf_log", {kBuiltName}, check.last_node_unreadable);
    return;
  }
  if (!check.ends_with_end_node) {
    bridge.services.assert_failed(kNoEndNodeText);
    return;
  }
  const std::uint32_t kept = check.kept_size();
  bridge.engine(kMemShrink, {block, kept});
  set_global_word(memory, kKeptSize, kept);
}

// 0x4C5380 Trig_InitDefaultFile
void WorldKit::trig_init_default_file() {
  auto& memory = bridge.memory;
  const std::uint32_t block = alloc_or_fail(kDefaultSize, 1, "Trig_InitDefaultFile", "the default trigger file");
  set_global_word(memory, trigger::kFileBlock, block);
  set_global_word(memory, trigger::kNodeCount, 2);
  set_global_word(memory, trigger::kNodeTable, block + trigger::kHeaderSize);

  set_word_at(memory, block, trigger::kMagic);
  set_word_at(memory, block + 4, trigger::kVersion);
  set_half_at(memory, block + trigger::kCountOffset, global_word(memory, trigger::kNodeCount) & 0xFFFF);
  set_word_at(memory, block + 12, block + kDefaultRestart);
  set_word_at(memory, block + 16, block + kDefaultEnd);
  const std::uint32_t node = block + kDefaultRestart;
  set_half_at(memory, node, trigger::kRestartNode);
  set_half_at(memory, node + 2, 0);
  set_word_at(memory, node + 4, 0);
  set_word_at(memory, node + 8, static_cast<std::uint32_t>(-2000));
  set_word_at(memory, node + 12, 0);
  set_half_at(memory, node + 16, 11);
  set_half_at(memory, node + 18, 22);
  set_half_at(memory, node + 20, 33);
  bridge.set_string(node + 22, "ack");
  set_half_at(memory, node + 26, 0xFFFF);
  set_half_at(memory, block + kDefaultEnd, trigger::kEndNode);

  set_global_word(memory, kMenuNameCount, 0);
  set_global_word(memory, kRestartNameCount, 0);
  set_global_word(memory, kSelectedRestart, 0);
}

// 0x4C5100 Trig_DeleteTrigFile
void WorldKit::trig_delete_file() {
  auto& memory = bridge.memory;
  const std::uint32_t block = global_word(memory, trigger::kFileBlock);
  if (block != 0) {
    mem_delete(block);
    set_global_word(memory, trigger::kFileBlock, 0);
  }
  set_global_word(memory, kMenuNameCount, 0);
  set_global_word(memory, kRestartNameCount, 0);
}

// 0x4C5DA0 Trig_RemoveDualBuffer
void WorldKit::trig_remove_dual_buffer() {
  auto& memory = bridge.memory;
  const std::uint32_t buffer = global_word(memory, kDualBuffer);
  if (buffer != 0) mem_delete(buffer);
  set_global_word(memory, kDualBuffer, 0);
}

}  // namespace plankrun::runtime::worldkit
