// The player spooler object's life, its queue of named files, and handing
// their buffers over.

#include "runtime/pspool/player_spooler.h"

#include "runtime/pspool/spooler_layout.h"

namespace plankrun::runtime::pspool {

using namespace layout;

namespace {

// Hands `sink` (index, value) for each of the n ring values: start, then
// alternately one step further forward and one further back, each wrapping
// round 0..n-1.
template <typename Sink>
void walk_ring(std::int32_t n, std::int32_t start, Sink sink) {
  // A count below 1 hands over nothing. Otherwise the two cursors leave start in opposite
  // directions: n = 5 and start = 3 give 3, 4, 2, 0, 1, where the second forward step wraps from 4
  // to 0.
  if (n < 1) return;
  sink(0, start);
  std::int32_t forward = start, backward = start;
  for (std::int32_t i = 1; i < n; ++i) {
    if (i % 2 == 1) {
      forward = forward + 1 >= n ? 0 : forward + 1;
      sink(i, forward);
    } else {
      backward = backward - 1 < 0 ? n - 1 : backward - 1;
      sink(i, backward);
    }
  }
}

}  // namespace

// Callers go on after this call, so each one carries its own fallback, such as a -1 or 0 result,
// for the case that assert_failed returns.
void PlayerSpooler::report(std::uint32_t text) { bridge.services.assert_failed(text); }

void PlayerSpooler::set_busy(bool busy) { put<std::uint8_t>(kBusy, busy ? 1 : 0); }

std::uint32_t PlayerSpooler::create() {
  if (get<std::uint32_t>(kSpooler) != 0) report(kAlreadyMade);
  std::uint32_t object = bridge.engine_value(kClassNew, {kObjectSize});
  // A failed allocation skips the construction and is registered as 0, which destroy and later
  // callers read as no spooler.
  if (object != 0) object = construct(object);
  put<std::uint32_t>(kSpooler, object);
  return get<std::uint32_t>(kSpooler);
}

void PlayerSpooler::destroy() {
  const std::uint32_t object = get<std::uint32_t>(kSpooler);
  if (object == 0) return;
  // An object that still carries this class's table is deleted directly. With another class word
  // the call goes through the object's own table, with the same flag 1, so that the memory is
  // freed as well.
  if (get<std::uint32_t>(object) == kLiveTable) {
    scalar_delete(object, 1);
  } else {
    bridge.virtual_call(object, 0, {1});
  }
  // Cleared last, so the word keeps naming the object while its destructor finishes a load and
  // releases the entries.
  put<std::uint32_t>(kSpooler, 0);
}

std::uint32_t PlayerSpooler::construct(std::uint32_t object) {
  put<std::uint32_t>(object, kLiveTable);
  put<std::int32_t>(object + kCount, 0);
  put<std::int32_t>(object + kCurrent, 0);
  put<std::int32_t>(object + kState, kIdle);
  set_busy(false);
  // All 64 entries are prepared because reset walks all of them, whatever the count. With kReady
  // at 0, release_entry passes over an entry that was never loaded. Name, kind, heap and limit
  // stay unset until queue_text fills them.
  for (std::int32_t k = 0; k < kEntryCount; ++k) {
    const std::uint32_t e = entry_at(object, k);
    put<std::uint8_t>(e + kReady, 0);
    put<std::uint32_t>(e + kBuffer, 0);
    put<std::int32_t>(e + kRegion, -1);
  }
  return object;
}

std::uint32_t PlayerSpooler::scalar_delete(std::uint32_t object, std::uint32_t flags) {
  destruct(object);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {object});
  return object;
}

void PlayerSpooler::destruct(std::uint32_t object) {
  // The class word is this class's own while reset runs and becomes the base class's afterwards.
  // reset has to come before the memory is freed, since it may still have a read to finish into an
  // entry's buffer.
  put<std::uint32_t>(object, kLiveTable);
  reset(object);
  put<std::uint32_t>(object, kBaseTable);
}

std::int32_t PlayerSpooler::queue(std::uint32_t object, std::uint32_t name, bool no_psx, std::uint32_t heap,
                                  std::int32_t size_limit) {
  return queue_text(object, bridge.memory.cstring(name, kQueuedNameLimit), no_psx, heap, size_limit);
}

std::int32_t PlayerSpooler::queue_text(std::uint32_t object, const std::string& name, bool no_psx,
                                       std::uint32_t heap, std::int32_t size_limit) {
  // The count doubles as the number of the next entry, so 64 means full. Taking a buffer doesn't
  // lower it; entries become available again after reset.
  const std::int32_t t = get<std::int32_t>(object + kCount);
  if (!in_entries(t)) {
    report(kQueueFull);
    return -1;
  }
  // The extension starts at the first dot: "a.psx" is a resource, but "a.b.psx" has the extension
  // "b.psx" and is queued as a plain file. A name with no dot is reported and also goes on as a
  // plain file.
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) report(kNoExtension);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  const bool psx = !no_psx && (extension == "psx" || extension == "PSX");
  // A resource is named without its extension; every name fits its field.
  std::string stored = psx ? name.substr(0, dot) : name;
  // Cut to 18 characters so that the NUL still fits; a longer text would run into kKind, which
  // follows the field directly. find_entry compares with this stored form, so a resource is looked
  // up without its extension.
  if (stored.size() >= kNameField) stored.resize(kNameField - 1);

  const std::uint32_t e = entry_at(object, t);
  bridge.set_string(e + kName, stored);
  put<std::int32_t>(e + kKind, psx ? kPsxResource : kPlainFile);
  put<std::uint32_t>(e + kHeap, heap);
  if (heap > 1) report(kHeapRange);
  put<std::int32_t>(e + kLimit, size_limit);
  // A flag left from an earlier use of the entry would hand out a buffer
  // that was never loaded.
  put<std::uint8_t>(e + kReady, 0);
  // Raised after the fields are filled, because the count is what makes the entry visible to
  // find_entry and advance_entry.
  put<std::int32_t>(object + kCount, t + 1);
  return t;
}

bool PlayerSpooler::idle(std::uint32_t object) const {
  // Compares positions and ignores kState: an empty queue is idle (0 and 0), while files queued
  // but not yet started are not.
  return get<std::int32_t>(object + kCurrent) == get<std::int32_t>(object + kCount);
}

std::int32_t PlayerSpooler::find_entry(std::uint32_t object, std::uint32_t name, bool ready_only) const {
  const std::int32_t count = get<std::int32_t>(object + kCount);
  if (count <= 0) return -1;
  const std::string wanted = bridge.memory.cstring(name, kQueuedNameLimit);
  for (std::int32_t k = 0; k < count && k < kEntryCount; ++k) {
    const std::uint32_t e = entry_at(object, k);
    // Skipping entries that aren't ready also settles duplicates. With the same name in entries 2
    // and 5, both loaded, the first take_buffer_named empties entry 2 and clears its flag, so the
    // next one finds entry 5.
    if (ready_only && get<std::uint8_t>(e + kReady) == 0) continue;
    if (entry_name(e) == wanted) return k;
  }
  return -1;
}

std::string PlayerSpooler::entry_name(std::uint32_t entry) const {
  const std::vector<std::uint8_t> field = bridge.memory.bytes(entry + kName, kNameField);
  std::string held(field.begin(), field.end());
  held.resize(held.find('\0') == std::string::npos ? held.size() : held.find('\0'));
  return held;
}

bool PlayerSpooler::has_resource(std::uint32_t object, std::uint32_t name) const {
  // True from the moment the file is queued, loaded or not; acquire is the test for a finished
  // load.
  return find_entry(object, name, false) != -1;
}

bool PlayerSpooler::acquire(std::uint32_t object, std::uint32_t name) {
  // A file that is queued but still loading is reported just like one that was never queued.
  const std::int32_t entry = find_entry(object, name, true);
  if (entry == -1) {
    report(kAcquireMissing);
    return false;
  }
  return entry_ready(object, entry);
}

bool PlayerSpooler::entry_ready(std::uint32_t object, std::int32_t entry) {
  if (!in_entries(entry)) return false;
  const std::uint32_t e = entry_at(object, entry);
  if (get<std::uint8_t>(e + kReady) == 0) return false;
  // A resource lives in its region and has no buffer, so the check is for plain files. The entry
  // counts as ready even after the report.
  if (get<std::int32_t>(e + kKind) == kPlainFile && get<std::uint32_t>(e + kBuffer) == 0) report(kReadyWithoutBuffer);
  return true;
}

std::uint32_t PlayerSpooler::take_buffer(std::uint32_t object, std::int32_t entry) {
  if (!in_entries(entry)) return 0;
  const std::uint32_t e = entry_at(object, entry);
  if (get<std::int32_t>(e + kKind) != kPlainFile) report(kTakeNotPlain);
  const std::uint32_t buffer = get<std::uint32_t>(e + kBuffer);
  // Clearing both fields passes the ownership on: release_entry then skips the entry, so reset
  // doesn't free a buffer the caller holds. A second take of the same entry returns 0.
  put<std::uint32_t>(e + kBuffer, 0);
  put<std::uint8_t>(e + kReady, 0);
  return buffer;
}

std::uint32_t PlayerSpooler::take_buffer_named(std::uint32_t object, std::uint32_t name) {
  const std::int32_t entry = find_entry(object, name, true);
  if (entry == -1) {
    report(kTakeMissing);
    return 0;
  }
  return take_buffer(object, entry);
}

std::vector<std::int32_t> PlayerSpooler::ring_values(std::int32_t n, std::int32_t start) {
  std::vector<std::int32_t> values;
  walk_ring(n, start, [&](std::int32_t, std::int32_t value) { values.push_back(value); });
  return values;
}

void PlayerSpooler::ring_order(std::uint32_t array, std::int32_t n, std::int32_t start) {
  // Word by word: an array that leaves guest memory faults at its first word outside.
  walk_ring(n, start, [&](std::int32_t i, std::int32_t value) {
    put<std::int32_t>(array + 4 * static_cast<std::uint32_t>(i), value);
  });
}

}  // namespace plankrun::runtime::pspool
