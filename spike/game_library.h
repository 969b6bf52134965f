#pragma once
// The game library as the game process binds it: loaded by path, its exports
// bound by name, attached to the guest arena.

#include <cstdint>
#include <span>
#include <string>

#include "platform/library.h"
#include "shared/kit_abi/kit_abi.h"
#include "spike/guest_arena.h"

namespace plankrun::spike {

inline constexpr int kExitLibrary = 5;

class GameLibrary {
 public:
  // Loads the library at `path`, binds the required exports and attaches it
  // to `arena`. 0, or kExitLibrary after the failure line on standard error.
  int load_and_attach(const std::string& path, const GuestArena& arena);

  const std::string& path() const { return path_; }
  void* native_handle() const { return library_.native_handle(); }

  // An optional export, looked up when a run mode needs it; null when missing.
  template <typename Fn>
  Fn optional_export(const char* name) const { return library_.function<Fn>(name); }

  // The table of named entries the attach returned.
  std::span<const PnKitEntry> entries() const { return {entries_, entry_count_}; }

  std::uint32_t call(std::uint32_t address, const std::uint32_t* words, std::uint32_t count) const {
    return call_(address, words, count);
  }
  std::uint32_t guest_alloc(std::uint32_t size) const { return guest_alloc_(size); }
  void guest_free(std::uint32_t address) const { guest_free_(address); }

 private:
  std::string path_;
  platform::Library library_;
  PnStandaloneCallFn call_ = nullptr;
  PnGuestAllocFn guest_alloc_ = nullptr;  // the process-wide g_guest_alloc
  PnGuestFreeFn guest_free_ = nullptr;    // the process-wide g_guest_free
  const PnKitEntry* entries_ = nullptr;
  std::size_t entry_count_ = 0;
};

// Calls an attach-table entry without arguments: every argument word the
// native takes is 0.
std::uint32_t call_entry_without_words(const PnKitEntry& entry);

}  // namespace plankrun::spike
