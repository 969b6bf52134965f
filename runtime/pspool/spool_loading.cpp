// Loading the queued files one after another: starting an entry, the
// per-frame step, finishing at once, and releasing what was loaded.

#include "runtime/pspool/player_spooler.h"
#include "runtime/pspool/spooler_layout.h"
#include "runtime/resourcekit/open_resource_size.h"

namespace plankrun::runtime::pspool {

using namespace layout;

void PlayerSpooler::force_finalize(std::uint32_t object) {
  // Starts from any state, unlike finalize. The state must be kLoading before control returns to
  // the frame loop, or pump would ignore the load started here.
  put<std::int32_t>(object + kState, kLoading);
  set_busy(true);
  load_queued_item(object);
}

void PlayerSpooler::finalize(std::uint32_t object) {
  if (get<std::int32_t>(object + kState) != kInterrupted) return;
  set_busy(true);
  put<std::int32_t>(object + kState, kLoading);
  load_queued_item(object);
}

void PlayerSpooler::load_queued_item(std::uint32_t object) {
  // The busy flag is down during the retail calls here, in pump and in process_pending, and up
  // again whenever a started load is left to run.
  set_busy(false);
  const std::int32_t current = get<std::int32_t>(object + kCurrent);
  if (in_entries(current)) {
    const std::uint32_t e = entry_at(object, current);
    if (get<std::int32_t>(e + kKind) == kPsxResource) {
      // Load type 2 leaves the file unparsed in its region.
      put<std::uint32_t>(e + kRegion, bridge.engine_value(kPsxQueueResource, {e + kName, 2, 1, 1}));
    } else {
      std::int32_t size = static_cast<std::int32_t>(bridge.engine_value(kOpenResource, {e + kName}));
      if (size < 1) report(kEmptyFile);
      const std::int32_t limit = get<std::int32_t>(e + kLimit);
      // A limit of -1 means none. Otherwise the block gets the limit's size and not the file's: a
      // 3000 byte file with limit 4096 takes 4096 bytes. The file has to be smaller than the
      // limit; an equal size is reported too.
      if (limit != -1) {
        if (size >= limit) report(kOverLimit);
        size = limit;
      }
      if (static_cast<std::uint32_t>(size) == resourcekit::kCannotOpenSize) {
        // A file the open cannot open (size -1), with no limit to size its
        // buffer by: nothing to allocate or read, and the entry has no buffer.
        resourcekit::log_cannot_open("spooled file", entry_name(e), "its entry gets no buffer");
        put<std::uint32_t>(e + kBuffer, 0);
      } else {
        bridge.services.note("alloc", {static_cast<std::uint32_t>(size), get<std::uint32_t>(e + kHeap), 1, 0}, {});
        const std::uint32_t buffer = bridge.services.value("alloc", 0);
        // The entry holds the block before the read has finished. kReady stays 0 until
        // advance_entry, which keeps the search for ready entries away from a half-filled buffer.
        put<std::uint32_t>(e + kBuffer, buffer);
        if (buffer == 0) report(kNoBlock);
        // Without a block there is nowhere to read the file to.
        if (buffer != 0) bridge.engine(kLoadResource, {buffer});
      }
    }
  }
  set_busy(true);
}

void PlayerSpooler::pump(std::uint32_t object) {
  if (get<std::int32_t>(object + kState) != kLoading) return;
  set_busy(false);
  const std::int32_t current = get<std::int32_t>(object + kCurrent);
  const std::uint32_t read_state = bridge.engine_value(kFileContinue);
  // A failed read that the file layer will retry keeps the entry loading.
  if (get<std::uint32_t>(kFailedReads) != 0) {
    set_busy(true);
    return;
  }
  // Stored before the resource spooler runs and read back after it, so that a change the spooler
  // makes to this word decides whether the entry is finished. For a plain file the value comes
  // back as written; 0 means done.
  put<std::uint32_t>(kReadState, read_state);
  if (in_entries(current) && get<std::int32_t>(entry_at(object, current) + kKind) == kPsxResource) {
    bridge.engine(kPsxSpooler);
  }
  const std::uint32_t after = get<std::uint32_t>(kReadState);
  set_busy(true);
  if (after != 0) return;
  advance_entry(object);
  // The next file starts in the same call, but its completion is looked at in the next pump at the
  // earliest.
  if (get<std::int32_t>(object + kState) != kIdle) load_queued_item(object);
}

void PlayerSpooler::process_pending(std::uint32_t object) {
  if (get<std::int32_t>(object + kState) == kIdle) return;
  set_busy(false);
  const std::int32_t current = get<std::int32_t>(object + kCurrent);
  // A resource is finished through the resource spooler, a plain file through the file layer's own
  // wait.
  if (in_entries(current) && get<std::int32_t>(entry_at(object, current) + kKind) == kPsxResource) {
    bridge.engine(kPsxDrainSpooler);
  } else {
    bridge.engine(kSyncResource);
  }
  advance_entry(object);
  // pump does nothing in this state. With three files queued and the first loading, entry 0
  // becomes ready, kCurrent becomes 1, and entry 1 isn't started until finalize is called.
  if (get<std::int32_t>(object + kState) != kIdle) put<std::int32_t>(object + kState, kInterrupted);
}

void PlayerSpooler::advance_entry(std::uint32_t object) {
  const std::int32_t current = get<std::int32_t>(object + kCurrent);
  if (in_entries(current)) put<std::uint8_t>(entry_at(object, current) + kReady, 1);
  put<std::int32_t>(object + kCurrent, current + 1);
  // The count is read anew each time, so files queued during a load join the same run. With count
  // 3, finishing entry 2 moves kCurrent to 3 and ends it; files queued after that need
  // force_finalize.
  if (current + 1 == get<std::int32_t>(object + kCount)) {
    put<std::int32_t>(object + kState, kIdle);
    set_busy(false);
  }
}

void PlayerSpooler::release_entry(std::uint32_t object, std::int32_t entry) {
  if (!in_entries(entry)) return;
  const std::uint32_t e = entry_at(object, entry);
  // Passes over entries that were never loaded and those whose buffer was taken.
  if (get<std::uint8_t>(e + kReady) == 0) return;
  if (get<std::int32_t>(e + kKind) == kPsxResource) {
    // The file was loaded unparsed, so its region is parsed first, then cleared by the entry's
    // name without extension, and the spooler is drained last.
    bridge.engine(kPsxParseEnvironment, {get<std::uint32_t>(e + kRegion)});
    bridge.engine(kPsxClearNamedRegion, {e + kName});
    bridge.engine(kPsxDrainSpooler);
    put<std::int32_t>(e + kRegion, -1);
    return;
  }
  const std::uint32_t buffer = get<std::uint32_t>(e + kBuffer);
  if (buffer == 0) report(kReleaseWithoutBuffer);
  if (buffer != 0) bridge.services.note("mem_delete", {buffer}, {});
  put<std::uint32_t>(e + kBuffer, 0);
  put<std::uint8_t>(e + kReady, 0);
}

void PlayerSpooler::reset(std::uint32_t object) {
  // A running read still writes into the current entry's buffer, so it must end before anything is
  // freed. Finishing it also marks the entry ready, and the loop below then releases it with the
  // others. An interrupted queue has no read under way.
  if (get<std::int32_t>(object + kState) == kLoading) process_pending(object);
  for (std::int32_t k = 0; k < kEntryCount; ++k) release_entry(object, k);
  put<std::int32_t>(object + kCount, 0);
  put<std::int32_t>(object + kCurrent, 0);
  put<std::int32_t>(object + kState, kIdle);
  set_busy(false);
}

}  // namespace plankrun::runtime::pspool
