// A stand-in for the game library with the same exports and simple, fixed
// behaviour, so that the real game process can be run end to end before the
// real library exists.
//
// FAKE_EXPORTS selects how many exports it has: 1 the attach and the call,
// 2 the four required ones, 3 all; 4 and 5 add the video exports
// (fake_video_exports.cpp), 5 without the platform export. At run time, FAKE_DECLINE makes the
// attach decline and FAKE_HEAP_FULL makes every guest allocation fail.

#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "kitdll/export.h"
#include "platform/threads.h"
#include "shared/kit_abi/kit_abi.h"
#include "tests/support/stack_overflow.h"

#ifndef FAKE_EXPORTS
#error "FAKE_EXPORTS must be set"
#endif

namespace {

// Guest heap of the fake: inside the span the game process commits.
constexpr std::uint32_t kHeapBegin = 0x9000000;
constexpr std::uint32_t kHeapEnd = 0xA000000;

PnKitHost* g_host = nullptr;
unsigned char* g_base = nullptr;
std::uint32_t g_next_block = kHeapBegin;
std::set<std::uint32_t> g_live_blocks;
std::map<std::string, std::string> g_settings;

void log(const std::string& line) {
  if (g_host != nullptr && g_host->log != nullptr) g_host->log(line.c_str());
}

}  // namespace

// The video exports of the video start tests log through the host too.
void fake_log(const std::string& line) { log(line); }
void fake_video_frames();

namespace {

unsigned char* guest(std::uint32_t address) { return g_base + address; }
std::uint32_t word(std::uint32_t address) {
  std::uint32_t value;
  std::memcpy(&value, guest(address), 4);
  return value;
}
void set_word(std::uint32_t address, std::uint32_t value) { std::memcpy(guest(address), &value, 4); }
std::string text(std::uint32_t address) { return reinterpret_cast<const char*>(guest(address)); }

std::uint32_t fake_one() { return 1; }
std::uint32_t fake_answer() { return 0x12345678; }
std::uint32_t fake_zero() { return 0; }
// Shows the words it was given: an entry called without arguments sees zeros.
std::uint32_t fake_words(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return 0xC0DE0000 | a | b | c; }

template <typename Fn>
PnKitThunk thunk(Fn fn) {
  return reinterpret_cast<PnKitThunk>(reinterpret_cast<void (*)()>(fn));
}

const PnKitEntry kEntries[] = {
    {"Fake_One", thunk(fake_one)},
    {"Fake_Answer", thunk(fake_answer)},
    {"Fake_Zero", thunk(fake_zero)},
    {"Fake_Words", thunk(fake_words)},
};

__attribute__((noinline)) std::uint32_t crash_in_guest() {
  volatile unsigned char* p = guest(0x10);
  *p = 1;
  return 0;
}

__attribute__((noinline)) std::uint32_t crash_past_arena() {
  volatile unsigned char* p = g_base + 0x100010000ull;  // the first byte past the reservation
  *p = 1;
  return 0;
}

__attribute__((noinline)) std::uint32_t divide_by(std::uint32_t divisor) {
  volatile std::uint32_t d = divisor;
  return 100 / d;
}

// A hidden function of its own, so that the hang report's callers show one.
__attribute__((noinline)) std::uint32_t wait_past_the_watchdog() {
  sleep(60);
  return 0;
}

std::uint32_t zlib_call(bool pack, const std::uint32_t* w) {
  uLongf length = word(w[1]);
  const int result = pack ? compress(guest(w[0]), &length, guest(w[2]), w[3])
                          : uncompress(guest(w[0]), &length, guest(w[2]), w[3]);
  set_word(w[1], static_cast<std::uint32_t>(length));
  return static_cast<std::uint32_t>(result);
}

// The calling thread's running-native word, as the game library keeps it.
const char*& running_native_word() {
  thread_local const char* native = nullptr;
  return native;
}

std::uint32_t answer(std::uint32_t address, const std::uint32_t* w, std::uint32_t count) {
  switch (address) {
    case 0x0BADC0DE: return crash_in_guest() + 1;
    case 0x0BADF4B0: return crash_past_arena() + 1;
    case 0x0BADD1F0: return divide_by(0) + 1;
    case 0x0BAD0111: __builtin_trap();
    case 0x0BAD57AC:  // a thread of the system's own runs its stack out
      plankrun::platform::start_thread([] { plankrun::testing::overflow_stack(0); }).join();
      return 0;
    case 0x0DEAD229:
      log("kits: FATAL in native 0x0dead229: a fake failure; stopping (a native that has started cannot hand over "
          "to retail)");
      std::_Exit(229);
    case 0x051EE900:  // a native that does not return in time
      running_native_word() = "Fake_Wait";
      return wait_past_the_watchdog();
    case 0xF0000001: return static_cast<std::uint32_t>(g_live_blocks.size());
    case 0x5002FE: {  // operator new
      const std::uint32_t block = g_next_block;
      g_next_block += (w[0] + 15) & ~15u;
      return block;
    }
    case 0x4F9D30: return zlib_call(true, w);
    case 0x4F9D50: return zlib_call(false, w);
    case 0x5009D1: return w[0] <= 0xFF && std::isspace(static_cast<int>(w[0])) ? 8 : 0;
    case 0x5005D3: return 0xFFFFFFFF;  // no file exists
    case 0x4F6560: return 1;           // no file is found
    case 0x4F6CD0: g_settings[text(w[0]) + "/" + text(w[1])] = text(w[2]); return 1;
    case 0x4F6CA0: {
      const auto it = g_settings.find(text(w[0]) + "/" + text(w[1]));
      const std::string value = it != g_settings.end() ? it->second : text(w[2]);
      std::memcpy(guest(w[3]), value.c_str(), value.size() + 1);
      return static_cast<std::uint32_t>(value.size());
    }
    case 0x4DB1C0: return 0;
    case 0x4DBC50: return 0xFFFFFFFF;
    case 0x4F6E60:
      set_word(0x29D8478, 1);
      set_word(0x29D8488, 640);
      set_word(0x29D8484, 480);
      set_word(0x29D84D0, 16);
      set_word(0x29DA394, 640);
      set_word(0x29DA398, 480);
      return 1;
    case 0x4F2700: return 1;
    case 0x4F6510: return 0;
    default: {
      std::uint32_t sum = address;
      for (std::uint32_t i = 0; i < count; ++i) sum += w[i];
      return sum;
    }
  }
}

}  // namespace

PN_EXPORT const PnKitEntry* pn_kit_attach_standalone(PnKitHost* host, std::uint32_t* count) {
  *count = 0;
  if (host == nullptr || host->version != 2 || std::strcmp(host->build, "canonical") != 0) return nullptr;
  g_host = host;
  if (std::getenv("FAKE_DECLINE") != nullptr) {
    log("fake: declining");
    return nullptr;
  }
  g_base = reinterpret_cast<unsigned char*>(host->arena_base);
  log(host->check == 0 ? "fake: attached for direct access" : "fake: attached for checked access");
  *count = sizeof kEntries / sizeof kEntries[0];
  return kEntries;
}

PN_EXPORT std::uint32_t pn_standalone_call(std::uint32_t address, const std::uint32_t* words, std::uint32_t count) {
  char line[256];
  int n = std::snprintf(line, sizeof line, "fake: call %08x (%u words", address, count);
  for (std::uint32_t i = 0; i < count && n < 200; ++i) n += std::snprintf(line + n, sizeof line - n, "%s %08x", i == 0 ? ":" : "", words[i]);
  std::snprintf(line + n, sizeof line - n, ")");
  log(line);
  return answer(address, words, count);
}

#if FAKE_EXPORTS >= 2
PN_EXPORT std::uint32_t pn_standalone_guest_alloc(std::uint32_t size) {
  if (std::getenv("FAKE_HEAP_FULL") != nullptr) return 0;
  const std::uint32_t rounded = (size + 15) & ~15u;
  if (rounded > kHeapEnd - g_next_block) return 0;
  const std::uint32_t block = g_next_block;
  g_next_block += rounded == 0 ? 16 : rounded;
  g_live_blocks.insert(block);
  return block;
}

PN_EXPORT void pn_standalone_guest_free(std::uint32_t address) {
  if (g_live_blocks.erase(address) == 0) std::fprintf(stderr, "fake: free of %08x, which is not a live block\n", address);
}
#endif

#if FAKE_EXPORTS >= 3
PN_EXPORT const char* const* pn_standalone_running_native() { return &running_native_word(); }

PN_EXPORT void pn_standalone_set_dump(const char* path, std::uint32_t ticks, std::uint32_t address,
                                      std::uint32_t bytes) {
  char line[512];
  std::snprintf(line, sizeof line, "fake: dump armed: %s after %u ticks, %u bytes from %08x", path, ticks, bytes,
                address);
  log(line);
}

PN_EXPORT std::uint32_t pn_standalone_boot() {
  log("fake: booting");
#ifdef FAKE_VIDEO_EXPORTS
  fake_video_frames();
#endif
  return 0x600D;
}

PN_EXPORT bool pn_standalone_surface(std::uint32_t surface, std::uint32_t* width, std::uint32_t* height,
                                     std::uint32_t* bpp, std::uint8_t* pixels, std::uint32_t capacity) {
  if (surface != 5 || capacity < 4) return false;
  *width = 2;
  *height = 2;
  *bpp = 1;
  for (std::uint8_t i = 0; i < 4; ++i) pixels[i] = static_cast<std::uint8_t>(0xA0 + i);
  return true;
}
#endif
