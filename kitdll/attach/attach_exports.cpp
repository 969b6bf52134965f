// The two attach exports: they wire the library's guest memory, service
// bridge and Kits aggregate to a guest address space and hand out the Kit
// hooks. pn_kit_attach_standalone serves the game process, whose guest arena
// is a reserved block of host memory; pn_kit_attach serves a live host, in
// which guest addresses are host addresses. Every failure returns null with
// the count 0; no exception leaves them.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/attach/library_state.h"
#include "kitdll/attach/mapped_probe.h"
#include "kitdll/attach/scratch_area.h"
#include "kitdll/attach/seams_report.h"
#include "kitdll/boot/standalone_boot.h"
#include "kitdll/atmosphere/connect_atmosphere.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/export.h"
#include "kitdll/fatal/fatal.h"
#include "kitdll/movie/standalone_movie.h"
#include "kitdll/music/standalone_music.h"
#include "kitdll/host/service_tables.h"
#include "kitdll/input/standalone_platform.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/options/connect_options.h"
#include "kitdll/options/option_hooks.h"
#include "kitdll/resolver/resolver.h"
#include "kitdll/session/standalone_session.h"
#include "kitdll/seams/seam_callback.h"
#include "kitdll/surfaces/connect_draw_kit.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

namespace {

static_assert(sizeof(KitEntry) == sizeof(PnKitEntry) && offsetof(KitEntry, name) == offsetof(PnKitEntry, name) &&
                  offsetof(KitEntry, thunk) == offsetof(PnKitEntry, thunk),
              "the Kit hooks are handed out as the attach table's rows");

// The checks both attaches make: the record's version, then (the record
// kept, its log set for the fatal path) its build name. False declines.
bool accept_record(PnKitHost* host, bool log_wrong_build) {
  if (host == nullptr || host->version != kit_abi::kHostVersion) return false;
  g_host = host;
  set_fatal_log(host->log);
  if (host->build != nullptr && std::strcmp(host->build, kit_abi::kCanonicalBuild) == 0) return true;
  if (log_wrong_build) {
    host_log(std::string("kits: the Kits use the canonical build's addresses; none for build ") +
             (host->build != nullptr ? host->build : ""));
  }
  return false;
}

bool commit_scratch(ScratchPlace place) {
  unsigned long error = 0;
  if (map_scratch(place, error)) {
    host_log("kits: scratch window committed in the guest arena");
    return true;
  }
  char line[96];
  std::snprintf(line, sizeof line, "kits: cannot commit the scratch window in the arena (%lu)", error);
  host_log(line);
  return false;
}

// The guest memory and the service host of the attach; the scratch window
// stays as it is (empty).
void set_up_bridge(const PnKitHost& host, std::byte* base, runtime::ServiceHost& services) {
  g_memory.probe = &mapped;
  g_memory.probing = host.check != 0;
  g_memory.base = base;
  g_memory.direct = host.check == 0 && g_memory.scratch_size == 0;
  g_services.host = &services;
  set_seam_call(&call_native_or_seam);
  // The seams reach the frame clock, the boot, the atmosphere, the game
  // options and the soundtrack, the movie player, the platform input and the
  // session through the host links.
  connect_frame_clock();
  connect_boot();
  connect_atmosphere();
  connect_game_options();
  connect_option_hooks();
  connect_music();
  connect_movie();
  connect_platform();
  connect_session();
  // The draw kit takes the video library's output and the presentation.
  surfaces::connect_standalone_draw_kit();
}

bool create_kits() {
  try {
    make_kits();
    return true;
  } catch (const std::exception& error) {
    host_log(std::string("kits: cannot create the Kits: ") + error.what());
  } catch (...) {
    host_log("kits: cannot create the Kits: unknown exception");
  }
  return false;
}

void report_seams() {
  if (!platform::get_env("PN_SEAMS_REPORT")) return;
  for (const std::string& line : seams_report()) host_log(line);
}

const PnKitEntry* kit_hooks(std::uint32_t* count) {
  if (count != nullptr) *count = static_cast<std::uint32_t>(kEntryCount);
  return reinterpret_cast<const PnKitEntry*>(kEntries);
}

const PnKitEntry* attach_standalone(PnKitHost* host, std::uint32_t* count) {
  if (!accept_record(host, false)) return nullptr;
  try {
    arena::attach(host->arena_base);
  } catch (const std::exception& error) {
    host_log(std::string("kits: ") + error.what());
    return nullptr;
  }
  if (!commit_scratch(ScratchPlace::kArena)) return nullptr;
  set_up_bridge(*host, arena::base(), g_standalone_host);
  if (!create_kits()) return nullptr;
  char line[96];
  std::snprintf(line, sizeof line, "kits: standalone: %u natives by address, %u Kit hooks",
                static_cast<unsigned>(kNativeCount), static_cast<unsigned>(kEntryCount));
  host_log(line);
  report_seams();
  return kit_hooks(count);
}

const PnKitEntry* attach_live(PnKitHost* host, std::uint32_t* count) {
  if (!accept_record(host, true)) return nullptr;
  if (!commit_scratch(ScratchPlace::kHostAddress)) return nullptr;
  set_up_bridge(*host, nullptr, g_live_host);
  if (!create_kits()) return nullptr;
  char line[128];
  std::snprintf(line, sizeof line, "kits: %u Kit hooks, %u live calls%s", static_cast<unsigned>(kEntryCount),
                static_cast<unsigned>(kLiveCallCount), host->check != 0 ? "; every live access checked" : "");
  host_log(line);
  return kit_hooks(count);
}

void log_quietly(const std::string& line) noexcept {
  try {
    host_log(line);
  } catch (...) {  // the attach is declined all the same
  }
}

// Runs an attach; any escaping exception declines it.
template <typename Attach>
const PnKitEntry* guarded_attach(Attach attach, PnKitHost* host, std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  try {
    return attach(host, count);
  } catch (const std::exception& error) {
    log_quietly(std::string("kits: attach failed: ") + error.what());
  } catch (...) {
    log_quietly("kits: attach failed: unknown exception");
  }
  if (count != nullptr) *count = 0;
  return nullptr;
}

}  // namespace

}  // namespace plankrun::kitdll

PN_EXPORT const PnKitEntry* pn_kit_attach_standalone(PnKitHost* host, std::uint32_t* count) {
  return plankrun::kitdll::guarded_attach(&plankrun::kitdll::attach_standalone, host, count);
}

PN_EXPORT const PnKitEntry* pn_kit_attach(PnKitHost* host, std::uint32_t* count) {
  return plankrun::kitdll::guarded_attach(&plankrun::kitdll::attach_live, host, count);
}
