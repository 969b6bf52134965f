// The card kit's service calls: the card state query, the C runtime's stat
// and file search, and the read and write seams. With a live host the host
// fills the guest records; in scripted runs the kit fills them from the
// queued results of the same service name.

#include <algorithm>
#include <vector>

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"

namespace plankrun::runtime::mmu {

namespace {

// Passes each request on through the bridge or as a service note, then takes the reply from the
// service queue. Without a host, the guest record is filled from that same queue before the return
// value is taken, so a script must list the record's words first and the result last. Writes fill
// no record, and closing a search takes no reply.
constexpr std::uint32_t kCardGetState = 0x4E8D10;  // PsxCard_GetState
constexpr std::uint32_t kSeamRead = 0x4E7AD0;
constexpr std::uint32_t kSeamWrite = 0x4E7B60;
constexpr std::uint32_t kScriptedReadLimit = 1024;

}  // namespace

std::string MmuKit::guest_text(std::uint32_t address, std::uint64_t limit) const {
  return bridge.memory.cstring(address, limit);
}

// The limit leaves out the NUL, so a limit of 32 needs 33 bytes at the destination.
void MmuKit::put_text(std::uint32_t address, const std::string& text, std::size_t limit) {
  bridge.set_string(address, text.substr(0, limit));
}

// Each queued word is laid down low byte first: 0x11223344 becomes 44 33 22 11. A size that is no
// multiple of 4 still uses up a whole word for its tail, of which only the needed bytes are kept.
void MmuKit::fill_scripted(const std::string& service, std::uint32_t address, std::uint32_t bytes) {
  std::vector<std::uint8_t> filled;
  filled.reserve(bytes);
  for (std::uint32_t i = 0; i < bytes; i += 4) {
    const std::uint32_t value = bridge.services.value(service, 0);
    for (int shift = 0; shift < 32 && filled.size() < bytes; shift += 8) {
      filled.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  bridge.memory.write(address, filled);
}

std::uint32_t MmuKit::card_get_state(std::uint32_t slot, std::uint32_t state_out, std::uint32_t busy_out) {
  const std::string service = pcplatform::engine_service_name(kCardGetState);
  bridge.engine(kCardGetState, {slot, state_out, busy_out});
  if (bridge.services.host == nullptr) {
    // Queue order in scripted runs is state, busy, then the return value; swapping these lines
    // would swap the two replies.
    views::set_global_word(bridge.memory, state_out, bridge.services.value(service, 0));
    views::set_global_word(bridge.memory, busy_out, bridge.services.value(service, 0));
  }
  return bridge.services.value(service, 0);
}

std::uint32_t MmuKit::crt_stat(std::uint32_t path, std::uint32_t record) {
  bridge.services.note("crt_stat", {path, record}, guest_text(path, kPathLimit));
  // The 36-byte record uses up nine queued words, and the tenth is the return value.
  if (bridge.services.host == nullptr) fill_scripted("crt_stat", record, kStatRecordBytes);
  return bridge.services.value("crt_stat", -1);
}

std::uint32_t MmuKit::crt_findfirst(std::uint32_t pattern, std::uint32_t record) {
  bridge.services.note("crt_findfirst", {pattern, record}, guest_text(pattern, kPathLimit));
  // The 280-byte record takes 70 words before the one that becomes the search handle.
  if (bridge.services.host == nullptr) fill_scripted("crt_findfirst", record, kFindRecordBytes);
  return bridge.services.value("crt_findfirst", -1);
}

std::uint32_t MmuKit::crt_findnext(std::uint32_t handle, std::uint32_t record) {
  bridge.services.note("crt_findnext", {handle, record}, {});
  if (bridge.services.host == nullptr) fill_scripted("crt_findnext", record, kFindRecordBytes);
  return bridge.services.value("crt_findnext", -1);
}

void MmuKit::crt_findclose(std::uint32_t handle) { bridge.services.note("crt_findclose", {handle}, {}); }

std::uint32_t MmuKit::backend_read(std::uint32_t handle, std::uint32_t buffer, std::uint32_t length) {
  const std::string service = pcplatform::engine_service_name(kSeamRead);
  bridge.engine(kSeamRead, {handle, buffer, length});
  if (bridge.services.host == nullptr) {
    // Rounded down to whole words and capped at 1024: a length of 10 fills 8 bytes, 5000 fills
    // 1024, and 3 fills none. The return value is queued separately and doesn't follow from the
    // bytes filled.
    const std::uint32_t bytes = std::min(length, kScriptedReadLimit) & ~3u;
    if (bytes != 0) fill_scripted(service, buffer, bytes);
  }
  return bridge.services.value(service, 0);
}

std::uint32_t MmuKit::backend_write(std::uint32_t handle, std::uint32_t buffer, std::uint32_t length) {
  // Only the first 1024 bytes are copied to go along with the call as text, while the call itself
  // still gets the full length. Building the string from a range keeps zero bytes inside the data.
  const auto shown = bridge.memory.bytes(buffer, std::min(length, kScriptedReadLimit));
  return bridge.engine_value(kSeamWrite, {handle, buffer, length}, std::string(shown.begin(), shown.end()));
}

}  // namespace plankrun::runtime::mmu
