#pragma once
// PlayerSpooler: the background loader of a front-end screen's files (player
// models, part manifests, pictures). A screen queues up to 64 named files,
// starts the spooler, pumps it once per frame and takes each file's buffer
// when it is ready. Its methods, one per replaced retail routine, work on the
// one guest spooler object and reach the file layer and the resource spooler
// by retail address.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pspool {

class PlayerSpooler {
 public:
  PlayerSpooler(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // The one spooler object: made and registered, or destroyed and unregistered.
  std::uint32_t create();
  void destroy();
  std::uint32_t construct(std::uint32_t object);
  std::uint32_t scalar_delete(std::uint32_t object, std::uint32_t flags);
  void destruct(std::uint32_t object);
  // Finishes a running load, releases every entry and empties the queue.
  void reset(std::uint32_t object);

  // Queues a file by its guest name text; the entry's number, or -1 when the
  // queue is full. A ".psx" (or ".PSX") name goes through the resource
  // spooler unless `no_psx`.
  std::int32_t queue(std::uint32_t object, std::uint32_t name, bool no_psx, std::uint32_t heap,
                     std::int32_t size_limit);
  std::int32_t queue_text(std::uint32_t object, const std::string& name, bool no_psx, std::uint32_t heap,
                          std::int32_t size_limit);

  // Starts loading (again, for `finalize`, only after `process_pending` left entries waiting).
  void force_finalize(std::uint32_t object);
  void finalize(std::uint32_t object);
  // The per-frame step: at most one entry completes, and the next one starts.
  void pump(std::uint32_t object);
  // Finishes the current entry at once; the rest wait for `finalize`.
  void process_pending(std::uint32_t object);
  void load_queued_item(std::uint32_t object);
  void advance_entry(std::uint32_t object);
  void release_entry(std::uint32_t object, std::int32_t entry);

  bool idle(std::uint32_t object) const;
  // The first queued entry with the guest name (only ready ones when asked), or -1.
  std::int32_t find_entry(std::uint32_t object, std::uint32_t name, bool ready_only) const;
  bool has_resource(std::uint32_t object, std::uint32_t name) const;
  bool acquire(std::uint32_t object, std::uint32_t name);
  bool entry_ready(std::uint32_t object, std::int32_t entry);
  // Hands a plain file's buffer over to the caller, who frees it.
  std::uint32_t take_buffer(std::uint32_t object, std::int32_t entry);
  std::uint32_t take_buffer_named(std::uint32_t object, std::uint32_t name);

  // start, start+1, start-1, start+2, ... wrapping round 0..n-1, n values.
  static std::vector<std::int32_t> ring_values(std::int32_t n, std::int32_t start);
  void ring_order(std::uint32_t array, std::int32_t n, std::int32_t start);

  pcplatform::PcKit bridge;

 private:
  template <typename T>
  T get(std::uint32_t address) const {
    return guest::read_scalar<T>(bridge.memory, address);
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(bridge.memory, address, value);
  }
  void set_busy(bool busy);
  // The name an entry holds, up to its NUL or the end of its field.
  std::string entry_name(std::uint32_t entry) const;
  void report(std::uint32_t text);
};

}  // namespace plankrun::runtime::pspool
