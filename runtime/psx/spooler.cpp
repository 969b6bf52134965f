// The resource spooler: a ring of 20 queued PSX files, each opened, read by
// the file layer over the following frames and parsed, one step per frame.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/fileio/file_layer.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;
namespace qf = queue_field;
namespace rf = region_field;

namespace {

constexpr std::uint32_t kQueuedNameLong = 0x53804C;
constexpr std::uint32_t kQueueFull = 0x538034;
constexpr std::uint32_t kBadLoadType = 0x5380A0;
constexpr std::uint32_t kEnvironmentNameLong = 0x538084;
constexpr std::uint32_t kBadHeap = 0x53806C;
constexpr std::uint32_t kBadFinishType = 0x5380C4;
constexpr std::uint32_t kBadState = 0x5380EC;

// Frames enough for every queued file of any size: a spooler that runs
// longer than this is stuck.
constexpr std::uint64_t kDrainLimit = 1u << 26;

// The ring words live in game memory, so each is checked against the entry count before it becomes
// an entry address. `routine` names the caller in the failure.
std::uint32_t ring_index(const flat_memory::RetailMemory& m, std::uint32_t word, const char* routine) {
  return checked_table_index(views::global_word(m, word), kQueueCount, "the spool queue", routine);
}

// The characters of `text` before the first `stop` character, cut to the
// region name's 8; `cut` tells whether characters were dropped.
std::string region_name_of(const std::string& text, char stop, bool& cut) {
  // When `stop` does not occur, find gives npos and the whole text is kept. With '.', "level.psx"
  // gives "level" and `cut` is false; "warehouse1" gives "warehous" and `cut` is true.
  const std::string name = text.substr(0, text.find(stop));
  cut = name.size() > kRegionNameSize - 1;
  return name.substr(0, kRegionNameSize - 1);
}

}  // namespace

// Gives the region that holds or will hold the named file. A file already in a region, or already
// waiting in the ring, is not queued again: its region is returned and the other arguments are
// ignored. Otherwise a free region is taken and the entry at the write index is filled. A negative
// result means that nothing was queued.
std::int32_t PsxSpool::queue_resource(std::uint32_t name, std::uint32_t load_type, std::uint32_t texture_refs,
                                      std::uint32_t heap) {
  auto& m = bridge.memory;
  for (std::uint32_t i = 0; i < kRegionCount; ++i) {
    const std::uint32_t r = region_record(i);
    if (views::byte_at(m, r) != 0 && names_equal(name, r + rf::kName, 0xFFFFFFFF)) return static_cast<std::int32_t>(i);
  }
  const std::string text = m.cstring(name, kNameLimit);
  // Environment loads have no region name until their file is opened, so the ring must be searched
  // as well as the regions.
  for (std::uint32_t k = 0; k < kQueueCount; ++k) {
    const std::uint32_t entry = queue_entry(k);
    if (views::byte_at(m, entry + qf::kValid) == 0) continue;
    std::uint32_t i = 0;
    while (i < text.size() && i < kQueueNameSize && views::byte_at(m, entry + i) == static_cast<std::uint8_t>(text[i])) ++i;
    // The queued name carries a suffix, so a match must end exactly at its dot. "level" matches an
    // entry starting "level.", while "lev" stops at 'e' and does not.
    if (i == text.size() && i < kQueueNameSize && views::byte_at(m, entry + i) == '.') {
      return static_cast<std::int32_t>(views::byte_at(m, entry + qf::kRegion));
    }
  }

  const std::int32_t region = find_free_slot();
  if (region < 0) return region;  // nothing is queued without a region
  const std::uint32_t r = region_record(static_cast<std::uint32_t>(region));
  // An environment load is named later, when the spooler opens the file and has settled which
  // region it takes.
  if (load_type == kLoadAndParse || load_type == kLoadOnly) {
    bool cut = false;
    set_region_name(static_cast<std::uint32_t>(region), region_name_of(text, '\0', cut));
    if (cut) assert_failed(kQueuedNameLong);
  }
  views::set_byte_at(m, r + rf::kHeap, heap);

  const std::uint32_t write = ring_index(m, kQueueWrite, "PSX_QueueResource");
  const std::uint32_t entry = queue_entry(write);
  // The entry at the write index is still valid only when the ring has come round to a file not
  // yet finished.
  if (views::byte_at(m, entry + qf::kValid) != 0) assert_failed(kQueueFull);
  // queue_copy_name finds the entry through the write word itself, so it must run before that word
  // moves on.
  queue_copy_name(name, kQueueSuffix);
  // Load types are folded into three: kLoadOnly stays, 0 becomes kLoadAndParse and any other
  // value, 7 for instance, becomes kLoadEnvironment.
  const std::uint32_t type = load_type == kLoadOnly ? kLoadOnly : load_type != 0 ? kLoadEnvironment : kLoadAndParse;
  views::set_byte_at(m, entry + qf::kLoadType, type);
  views::set_byte_at(m, entry + qf::kRegion, static_cast<std::uint32_t>(region));
  views::set_byte_at(m, entry + qf::kValid, 1);
  views::set_byte_at(m, entry + qf::kTextureRefs, texture_refs);
  // After entry 19 the index wraps to 0.
  views::set_global_word(m, kQueueWrite, (write + 1) % kQueueCount);
  return region;
}

// Joins name and suffix before cutting, so a long name loses suffix characters first: 10
// characters plus a suffix of 4 make 14, of which 12 are kept.
void PsxSpool::queue_copy_name(std::uint32_t name, std::uint32_t suffix) {
  auto& m = bridge.memory;
  const std::uint32_t write = ring_index(m, kQueueWrite, "PSX_SpoolQueueCopyName");
  const std::string text = m.cstring(name, kNameLimit) + m.cstring(suffix, kNameLimit);
  // The field holds 12 characters and a NUL; longer names are cut.
  bridge.set_string(queue_entry(write) + qf::kName, text.substr(0, kQueueNameSize - 1));
}

// Takes one step for the entry at the read index: state 0 opens the file and starts the read,
// state 1 waits for it, state 2 parses and retires the entry. Files therefore load one at a time
// in queue order. The result depends on the step: the region after opening, the read state while
// waiting, and 0 when idle.
std::uint32_t PsxSpool::spooler() {
  auto& m = bridge.memory;
  const std::uint32_t read = ring_index(m, kQueueRead, "PSX_Spooler");
  const std::uint32_t entry = queue_entry(read);
  if (views::byte_at(m, entry + qf::kValid) == 0) return 0;
  const std::uint32_t type = views::byte_at(m, entry + qf::kLoadType);

  switch (views::global_word(m, kSpoolerState)) {
    case 0: {
      const std::string name = m.cstring(entry + qf::kName, kQueueNameSize);
      bridge.services.note("file_open_resource", {entry + qf::kName}, name);
      const std::uint32_t size = bridge.services.value("file_open_resource", 0);
      if (type >= 3) {
        assert_failed(kBadLoadType);
      } else {
        if (type == kLoadEnvironment) {
          std::uint32_t region = views::byte_at(m, entry + qf::kRegion);
          // An environment takes the first empty slot. With both in use it takes over the region
          // in the slot named by kNextEnvironmentSlot, and the entry's region byte is changed to
          // match, so the region chosen at queue time is not the one loaded.
          if (views::global_int(m, kEnvironmentSlots) == -1) {
            views::set_global_word(m, kEnvironmentSlots, region);
          } else if (views::global_int(m, kEnvironmentSlots + 4) == -1) {
            views::set_global_word(m, kEnvironmentSlots + 4, region);
          } else {
            const std::uint32_t slot = checked_table_index(views::global_word(m, kNextEnvironmentSlot), 2,
                                                           "the environment slots", "PSX_Spooler");
            region = views::word_at(m, kEnvironmentSlots + 4 * slot);
            views::set_byte_at(m, entry + qf::kRegion, region);
            clear_region(static_cast<std::int32_t>(region), 0, 0);
            // clear_region has just emptied this slot, so the region is written back.
            views::set_word_at(m, kEnvironmentSlots + 4 * slot, region);
          }
          bool cut = false;
          // Naming follows the clearing, which would have wiped the name.
          set_region_name(checked_table_index(region, kRegionCount, "the PSX regions", "PSX_Spooler"),
                          region_name_of(name, '.', cut));
          if (cut) assert_failed(kEnvironmentNameLong);
        }
        // Read from the entry again, because a takeover above may have changed the region byte.
        const std::uint32_t r = region_record(
            checked_table_index(views::byte_at(m, entry + qf::kRegion), kRegionCount, "the PSX regions", "PSX_Spooler"));
        const std::uint32_t heap = views::byte_at(m, r + rf::kHeap);
        if (heap > 1) assert_failed(kBadHeap);
        const std::uint32_t buffer = alloc(size, heap);
        views::set_word_at(m, r + rf::kFileBase, buffer);
        views::set_word_at(m, r + rf::kFileSize, size);
        bridge.services.note("file_load_resource", {buffer}, {});
      }
      views::set_global_word(m, kSpoolerState, 1);
      const std::uint32_t region = views::byte_at(m, entry + qf::kRegion);
      // The bad-type path reaches this point without an index check, so the region is tested here.
      // The copy must follow the takeover, whose clearing zeroes this byte.
      if (region < kRegionCount) {
        views::set_byte_at(m, region_record(region) + rf::kTextureRefs, views::byte_at(m, entry + qf::kTextureRefs));
      }
      return region;
    }
    case 1:
      // A non-zero read state means the file is still coming in. Once it is 0 the parse waits for
      // the next call.
      if (const std::uint32_t reading = views::global_word(m, kFileReadState); reading != 0) return reading;
      views::set_global_word(m, kSpoolerState, 2);
      return 0;
    case 2: {
      const std::uint32_t region = views::byte_at(m, entry + qf::kRegion);
      if (type == kLoadAndParse) {
        parse_environment(region);
      } else if (type == kLoadEnvironment) {
        parse_environment(region);
        // Attaching follows the parse. The trailing tables' address is then kept per slot, and is
        // dropped if the region has no slot.
        attach_environment(static_cast<std::int32_t>(region));
        const std::int32_t slot = env_index(static_cast<std::int32_t>(region));
        const std::uint32_t base = views::word_at(m, region_record(region) + rf::kFileBase);
        const std::uint32_t tables = trailing_tables(base);
        if (slot >= 0) views::set_word_at(m, kEnvironmentTrailing + 4 * static_cast<std::uint32_t>(slot), tables);
      } else if (type != kLoadOnly) {
        assert_failed(kBadFinishType);
      }
      // The entry stays valid until its parse is done, so busy reports work up to that point.
      views::set_byte_at(m, entry + qf::kValid, 0);
      views::set_global_word(m, kSpoolerState, 0);
      views::set_global_word(m, kQueueRead, (read + 1) % kQueueCount);
      // Gives 1 only when the read index wraps: 19 gives 20 / 20 = 1, and 4 gives 5 / 20 = 0.
      return (read + 1) / kQueueCount;
    }
    default:
      // The state and the entry are left as they are, so the next call arrives here again.
      assert_failed(kBadState);
      return 0;
  }
}

// Looking at the read entry alone is enough, because entries are filled and retired in ring order:
// if that one is not valid, none is waiting.
std::uint32_t PsxSpool::busy() {
  auto& m = bridge.memory;
  if (views::global_word(m, kFileReadState) != 0) return 1;
  return views::byte_at(m, queue_entry(ring_index(m, kQueueRead, "PSX_SpoolBusy")) + qf::kValid) != 0 ? 1 : 0;
}

// A file whose reads keep failing (one that could not be opened) stops the
// drain with the file layer's fault, as a synchronous load does, instead of
// stepping the spooler until the loop's bound.
void PsxSpool::drain_spooler() {
  BoundedLoop loop("PSX_DrainSpooler", "the spooler", kDrainLimit);
  while (busy() != 0) {
    loop.step();
    // The spooler starts a read and file_continue then moves it forward; without the second call
    // state 1 would never see the read finish. Even a tiny file needs three spooler steps.
    spooler();
    bridge.services.note("file_continue", {}, {});
    fileio::stop_when_read_stuck(bridge.memory);
  }
}

}  // namespace plankrun::runtime::psx
