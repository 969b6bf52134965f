#include "spike/game_library.h"

#include <cerrno>
#include <cstdio>

namespace plankrun::spike {

namespace {

// Prints a library log line; the library's own prefixes follow "kit: ".
void log_line(const char* text) {
  std::printf("kit: %s\n", text);
  std::fflush(stdout);
}

// The attach record. The library keeps a pointer to it until the process
// ends, exit-time destructors included, so it is never on a stack.
PnKitHost g_host{};

}  // namespace

int GameLibrary::load_and_attach(const std::string& path, const GuestArena& arena) {
  path_ = path;
  std::string why;
  errno = 0;
  library_ = platform::Library::open(path, &why);
  if (!library_.loaded()) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", path.c_str(), static_cast<unsigned long>(errno));
    std::fprintf(stderr, "    %s\n", why.c_str());
    return kExitLibrary;
  }
  const auto attach = library_.function<PnKitAttachFn>(kit_abi::kAttachStandalone);
  call_ = library_.function<PnStandaloneCallFn>(kit_abi::kCall);
  if (attach == nullptr || call_ == nullptr) {
    std::fprintf(stderr, "%s has no %s / %s\n", path.c_str(), kit_abi::kAttachStandalone, kit_abi::kCall);
    return kExitLibrary;
  }
  g_host.version = kit_abi::kHostVersion;
  g_host.build = kit_abi::kCanonicalBuild;
  g_host.log = log_line;
  g_host.check = 0;  // direct guest access
  g_host.arena_base = reinterpret_cast<std::uintptr_t>(arena.base());
  guest_alloc_ = library_.function<PnGuestAllocFn>(kit_abi::kGuestAlloc);
  guest_free_ = library_.function<PnGuestFreeFn>(kit_abi::kGuestFree);
  if (guest_alloc_ == nullptr || guest_free_ == nullptr) {
    std::fprintf(stderr, "%s has no pn_standalone_guest_alloc / _free\n", path.c_str());
    return kExitLibrary;
  }
  std::uint32_t count = 0;
  entries_ = attach(&g_host, &count);
  if (entries_ == nullptr) {
    std::fprintf(stderr, "the Kits declined to attach\n");
    return kExitLibrary;
  }
  entry_count_ = count;
  std::printf("kits: %u Kit hooks have an entry point\n", count);
  return 0;
}

std::uint32_t call_entry_without_words(const PnKitEntry& entry) {
  // A thunk takes at most 14 words and the caller removes them, so passing
  // 16 zero words serves every thunk whatever its own count.
  using SixteenWords = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                         std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                         std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                         std::uint32_t);
  const auto thunk = reinterpret_cast<SixteenWords>(entry.thunk);
  return thunk(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace plankrun::spike
