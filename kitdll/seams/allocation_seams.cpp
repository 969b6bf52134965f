// The guest C runtime's allocation: operator new (0x5002FE) and malloc
// (0x501BB4), operator delete (0x5002F3) and free (0x501B6C), all on the
// host's guest heap, except the retail heap's zone, which gets its fixed
// guest address once the boot has started.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/fixed_seam_handlers.h"
#include "kitdll/seams/fixed_seams.h"
#include "kitdll/seams/host_links.h"
#include "platform/environment.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kZoneBytes = 6144000;   // the retail heap's zone request
constexpr std::uint32_t kDefaultZoneBlock = 0x4F00020;

bool g_zone_block_placed = false;

std::uint32_t read_zone_block() {
  const std::string value = platform::get_env_or("PN_ZONE_BLOCK", "");
  if (value.empty()) return kDefaultZoneBlock;
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(value.c_str(), &end, 16);
  if (*end != '\0' || parsed > 0xFFFFFFFFul) {
    std::fprintf(stderr, "game: PN_ZONE_BLOCK '%s' is not a hexadecimal guest address; using %08x\n",
                 value.c_str(), kDefaultZoneBlock);
    return kDefaultZoneBlock;
  }
  return static_cast<std::uint32_t>(parsed);
}

bool booting() {
  const auto flag = host_links().booting;
  return flag != nullptr && flag();
}

}  // namespace

std::uint32_t standalone_zone_block() {
  static const std::uint32_t block = read_zone_block();
  return block;
}

namespace seams {

std::uint32_t crt_new(const SeamWords& words, const std::string&) {
  const std::uint32_t size = word_or(words, 0, 1);
  if (!words.empty() && size == kZoneBytes && booting() && !g_zone_block_placed) {
    g_zone_block_placed = true;
    return standalone_zone_block();
  }
  const std::uint32_t address = arena::heap_allocate(size);
  if (address == 0) {
    throw runtime::ServiceFault("the guest heap cannot hold a block of " + std::to_string(size) + " bytes");
  }
  return address;
}

std::uint32_t crt_free(const SeamWords& words, const std::string&) {
  const std::uint32_t address = word_or(words, 0, 0);
  if (g_zone_block_placed && address == standalone_zone_block()) return 0;
  arena::heap_release(address);
  return 0;
}

}  // namespace seams
}  // namespace plankrun::kitdll
