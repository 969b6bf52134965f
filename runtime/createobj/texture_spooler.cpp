// The texture database, the texture-set manager and the part database's
// destructor, and the texture spooler: a queue of texture loads that the
// create-a-skater editor's frame update pumps, one load at a time through the
// player spooler.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

// The layout is one vtable word, then 256 entry words from byte 4 to 1027, then the count word at
// 1028, so entry 256 would already overlap the count.
constexpr std::uint32_t kDatabaseEntries = 4, kDatabaseEntryCount = 1028, kDatabaseEntryLimit = 256;
// The texture database is embedded in the manager, right behind the record count, so it is
// constructed and destructed in place and has no block of its own to free.
constexpr std::uint32_t kManagerRecordCount = 26116, kManagerDatabase = 26120;
constexpr std::uint32_t kTextureSetList = 0x525A0C;

constexpr std::uint32_t kLoadCretex = 0x41DEA0;       // TextureSetManager_LoadCretex
constexpr std::uint32_t kClearRegion = 0x4B32F0;      // PSX_ClearRegion
constexpr std::uint32_t kGetSubDir = 0x4496F0;        // FileIO_GetSubDir
constexpr std::uint32_t kSetSubDir = 0x449700;        // FileIO_SetSubDir
constexpr std::uint32_t kSpoolPump = 0x4B55C0;        // PlayerSpool_Pump
constexpr std::uint32_t kSpoolReady = 0x4B58A0;       // PlayerSpool_EntryReady
constexpr std::uint32_t kSpoolTake = 0x4B5990;        // PlayerSpool_TakeBuffer
constexpr std::uint32_t kSpoolReset = 0x4B52B0;       // PlayerSpool_Reset
constexpr std::uint32_t kSpoolQueue = 0x4B5370;       // PlayerSpool_QueueResource
constexpr std::uint32_t kSpoolFinalize = 0x4B5580;    // PlayerSpool_ForceFinalize

}  // namespace

// The entry words are left as they are; the zero count alone tells the destructor that none of
// them holds a block.
std::uint32_t CreateObjKit::texture_database_construct(std::uint32_t db) {
  set_word_at(bridge.memory, db, kTextureDatabaseVtable);
  set_word_at(bridge.memory, db + kDatabaseEntryCount, 0);
  return db;
}

void CreateObjKit::texture_database_destruct(std::uint32_t db) {
  auto& memory = bridge.memory;
  set_word_at(memory, db, kTextureDatabaseVtable);
  // The stored count is clamped to the table size, so a count of 300 still visits only entries 0
  // to 255 and never takes the count word for a block address.
  const std::uint32_t entries = std::min(word_at(memory, db + kDatabaseEntryCount), kDatabaseEntryLimit);
  for (std::uint32_t i = 0; i < entries; ++i) {
    delete_block(word_at(memory, db + kDatabaseEntries + 4 * i));
    // The count itself is not reset, so zeroing the entry is what keeps a freed address from being
    // found here again.
    set_word_at(memory, db + kDatabaseEntries + 4 * i, 0);
  }
  set_word_at(memory, db, kClassVtable);
}

// Bit 0 of flags asks for the object's own memory to be released after the destructor has run; an
// object inside a larger block must be destructed without it. The returned address is then only a
// value, not something to read through.
std::uint32_t CreateObjKit::texture_database_scalar_delete(std::uint32_t db, std::uint32_t flags) {
  texture_database_destruct(db);
  if ((flags & 1) != 0) operator_delete(db);
  return db;
}

// The order follows C++ construction: base vtable, embedded member, then the class's own vtable.
// The record count is zeroed before the loader is called, because the loader works on this same
// manager and must find it empty.
std::uint32_t CreateObjKit::texture_manager_construct(std::uint32_t manager) {
  auto& memory = bridge.memory;
  set_word_at(memory, manager, kClassVtable);
  texture_database_construct(manager + kManagerDatabase);
  set_word_at(memory, manager, kTextureManagerVtable);
  set_word_at(memory, manager + kManagerRecordCount, 0);
  bridge.thiscall(kLoadCretex, manager, {kTextureSetList});
  return manager;
}

// This undoes the constructor in reverse: the embedded database frees its entries before the
// vtable falls back to the base class.
void CreateObjKit::texture_manager_destruct(std::uint32_t manager) {
  set_word_at(bridge.memory, manager, kTextureManagerVtable);
  texture_database_destruct(manager + kManagerDatabase);
  set_word_at(bridge.memory, manager, kClassVtable);
}

std::uint32_t CreateObjKit::texture_manager_scalar_delete(std::uint32_t manager, std::uint32_t flags) {
  texture_manager_destruct(manager);
  if ((flags & 1) != 0) operator_delete(manager);
  return manager;
}

void CreateObjKit::part_database_destruct(std::uint32_t db) {
  set_word_at(bridge.memory, db, kPartDatabaseVtable);
  const std::int32_t slot = int_at(bridge.memory, db + database::kDefinitionRegion);
  // A database that found no definition region has none to unload.
  if (has_region(slot)) {
    bridge.engine(kClearRegion, {static_cast<std::uint32_t>(slot), 1, 0});
  }
  set_word_at(bridge.memory, db, kClassVtable);
}

std::uint32_t CreateObjKit::part_database_scalar_delete(std::uint32_t db, std::uint32_t flags) {
  part_database_destruct(db);
  if ((flags & 1) != 0) operator_delete(db);
  return db;
}

// Memory handed in may hold anything, so the clear is what makes the slots and the busy byte
// meaningful before the first pump.
std::uint32_t CreateObjKit::spooler_construct(std::uint32_t spooler) {
  set_word_at(bridge.memory, spooler, kSpoolerVtable);
  spooler_clear(spooler);
  return spooler;
}

void CreateObjKit::spooler_destruct(std::uint32_t spooler) {
  set_word_at(bridge.memory, spooler, kSpoolerVtable);
  spooler_clear(spooler);
  set_word_at(bridge.memory, spooler, kClassVtable);
}

std::uint32_t CreateObjKit::spooler_scalar_delete(std::uint32_t spooler, std::uint32_t flags) {
  spooler_destruct(spooler);
  if ((flags & 1) != 0) operator_delete(spooler);
  return spooler;
}

// Only the state words and the busy byte are reset. Names, handles and the current entry keep old
// contents, which is harmless to the pump because it reads the current entry only while busy is
// set.
void CreateObjKit::spooler_clear(std::uint32_t spooler) {
  for (std::uint32_t i = 0; i < spooler::kSlotCount; ++i) {
    set_word_at(bridge.memory, spool_slot(spooler, i) + spool_entry::kState, spool_entry::kFree);
  }
  set_byte_at(bridge.memory, spooler + spooler::kBusy, 0);
}

// The present sub-folder is copied as text, since the next call replaces it. There is a single
// save area, so each enter needs its leave before the next enter; a nested one would save the
// texture folder over the caller's.
void CreateObjKit::enter_texture_folder() {
  const std::uint32_t folder = bridge.engine_value(kGetSubDir);
  bridge.set_string(scratch::kSavedSubDir, folder == 0 ? std::string() : bridge.memory.cstring(folder, kNameLimit));
  bridge.engine(kSetSubDir, {kTextureFolder}, bridge.memory.cstring(kTextureFolder, kNameLimit));
}

void CreateObjKit::leave_texture_folder() {
  bridge.engine(kSetSubDir, {scratch::kSavedSubDir}, bridge.memory.cstring(scratch::kSavedSubDir, kNameLimit));
}

// Returns 1 when the spooler is idle on exit and 0 while a load is in flight. A finished load and
// the start of the next can happen in one call: the first block clears busy, and the second then
// sees it clear.
std::uint32_t CreateObjKit::spooler_pump(std::uint32_t spooler) {
  auto& memory = bridge.memory;
  enter_texture_folder();
  const std::uint32_t player = word_at(memory, kPlayerSpooler);
  const std::uint32_t current = spooler + spooler::kCurrent;
  std::uint32_t result = 1;
  if (byte_at(memory, spooler + spooler::kBusy) != 0) {
    // The player spooler is advanced before it is asked about the handle, so a load that completes
    // in this step is picked up in this same call.
    bridge.thiscall(kSpoolPump, player);
    const std::uint32_t handle = word_at(memory, current + spool_entry::kHandle);
    // The answer is a one-byte boolean, so the upper bits of the returned word are masked off
    // before the test.
    if ((bridge.thiscall_value(kSpoolReady, player, {handle}) & 0xFF) != 0) {
      const std::uint32_t buffer = bridge.thiscall_value(kSpoolTake, player, {handle});
      // The arguments come from the current entry, not from the queue slot, which was released
      // when the load began. The bitmap must be attached before the buffer is deleted below.
      attach_loaded_bitmap(word_at(memory, current + spool_entry::kSkater), buffer,
                           word_at(memory, current + spool_entry::kChecksum),
                           word_at(memory, current + spool_entry::kTextureSlot), current + spool_entry::kFileName,
                           word_at(memory, current + spool_entry::kExtraB),
                           word_at(memory, current + spool_entry::kExtraA));
      delete_block(buffer);
      set_byte_at(memory, spooler + spooler::kBusy, 0);
      result = spool.find_free(spooler) == 0 ? 1 : 0;
    } else {
      result = 0;
    }
  }
  // A free spooler starts the first pending request (-1: all 64 pending).
  if (byte_at(memory, spooler + spooler::kBusy) == 0 && spool.find_free(spooler) != 0) {
    // The request is copied out before its slot is freed, so a new request may take the slot while
    // this load runs. The file name passed to the player spooler also points into the copy and
    // stays unchanged until the next start.
    memory.copy(current, spool_slot(spooler, 0), spooler::kEntrySize);
    set_word_at(memory, spool_slot(spooler, 0) + spool_entry::kState, spool_entry::kFree);
    // The reset comes before queueing, which is acceptable only because busy is clear here and no
    // earlier load of this spooler is still waiting for its buffer.
    bridge.thiscall(kSpoolReset, player);
    set_word_at(memory, current + spool_entry::kHandle,
                bridge.thiscall_value(kSpoolQueue, player, {current + spool_entry::kFileName, 1, 1, 0xFFFFFFFF}));
    bridge.thiscall(kSpoolFinalize, player);
    // Busy is raised last, once the handle is stored, because the next pump trusts the handle
    // whenever busy is set.
    set_byte_at(memory, spooler + spooler::kBusy, 1);
    result = 0;
  }
  // Every path through the pump ends here, so the caller's sub-folder is restored whether or not a
  // load was started.
  leave_texture_folder();
  return result;
}

std::uint32_t CreateObjKit::texture_spooler_construct() { return spooler_construct(spooler::kTextureSpooler); }
void CreateObjKit::texture_spooler_clear() { spooler_clear(spooler::kTextureSpooler); }
std::uint32_t CreateObjKit::texture_spooler_pump() { return spooler_pump(spooler::kTextureSpooler); }

}  // namespace plankrun::runtime::createobj
