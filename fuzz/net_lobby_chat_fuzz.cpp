// The network lobby's frame in the lobby proper over what the other player
// sends: a received chat message, the peer's name and its session state,
// with whatever the chat scroll held before. Every line stays terminated
// within its slot, the status line within its 64 bytes, and nothing runs
// into the chat input or past the lobby record.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/frontend/net_lobby/net_lobby_layout.h"
#include "runtime/frontend/net_lobby/net_menu.h"
#include "tests/support/math_arena.h"

namespace lobby = plankrun::runtime::frontend::netlobby;

namespace {

constexpr std::uint32_t kRecord = 0x20400000;
constexpr std::uint32_t kGuard = kRecord + lobby::kRecordSize;  // the bytes after the record
constexpr std::uint8_t kMarker = 0xA7;

bool terminated_within(const plankrun::testing::MathArena& arena, std::uint32_t address, std::size_t field) {
  return arena.bytes(address, field).find('\0') != std::string::npos;
}

// Takes the next `size` bytes of the input (zeros past its end).
std::string take(const std::uint8_t*& data, std::size_t& left, std::size_t size) {
  std::string out(size, '\0');
  const std::size_t n = std::min(size, left);
  std::memcpy(out.data(), data, n);
  data += n;
  left -= n;
  return out;
}

}  // namespace

// Input: a flags byte (bit 0 the link lost, bit 1 hosting, bit 2 the lobby's
// first frame), the peer's session state byte, then the received message
// (128 bytes), the peer's name (65), the session name (64) and the seven
// chat slots (7 x 56), each as it lies in guest memory, unterminated or not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static plankrun::testing::MathArena arena;
  if (size < 2) return 0;
  namespace session = lobby::session;
  arena.host.seen.clear();
  const std::uint8_t flags = data[0];
  const std::uint8_t remote = data[1];
  const std::uint8_t* rest = data + 2;
  std::size_t left = size - 2;

  const std::vector<std::uint8_t> zeros(lobby::kRecordSize, 0);
  arena.memory.write(kRecord, zeros.data(), zeros.size());
  const std::vector<std::uint8_t> marks(lobby::kRecordSize - lobby::kChatInput, kMarker);
  arena.memory.write(kRecord + lobby::kChatInput, marks.data(), marks.size() - 20);  // the chat input and prompt words
  arena.memory.write(kGuard, marks.data(), 64);
  const auto lay = [&](std::uint32_t address, std::size_t field) {
    const std::string bytes = take(rest, left, field);
    arena.memory.write(address, bytes.data(), bytes.size());
  };
  lay(session::kIncomingChat, lobby::kIncomingChatField);
  lay(lobby::kRemoteName, session::kPlayerNameField);
  lay(session::kSessionName, lobby::kSessionNameField);
  for (std::uint32_t k = 0; k < lobby::kChatSlots; ++k) lay(kRecord + lobby::kChatLines + lobby::kChatSlotSize * k, lobby::kChatSlotSize);
  // The retail texts the lobby formats with.
  arena.put_text(lobby::kNameFormat, "%s: %s");
  arena.put_text(lobby::kSystemFormat, "* %s");
  for (const auto& [word, text] : {std::pair{lobby::kStatusInLobby, 0x20300000u}, std::pair{lobby::kArrivalFormat, 0x20300100u},
                                   std::pair{lobby::kStatusLinkLost, 0x20300200u}}) {
    arena.put<std::uint32_t>(word, text);
  }
  arena.put_text(0x20300000, "IN THE LOBBY");
  arena.put_text(0x20300100, "%s ARRIVES");
  arena.put_text(0x20300200, "LINK LOST");

  arena.put<std::uint32_t>(kRecord + lobby::kState, lobby::kLobby);
  arena.put<std::uint32_t>(kRecord + lobby::kPreviousState, (flags & 4) != 0 ? 0 : lobby::kLobby);
  arena.put<std::uint8_t>(session::kLinkLost, flags & 1);
  arena.put<std::uint8_t>(lobby::kHosting, (flags >> 1) & 1);
  arena.put<std::int32_t>(session::kRemoteState, remote);
  arena.put<std::uint32_t>(lobby::kLastSessionState, 0xFFFFFFFF);

  plankrun::runtime::frontend::FontTools fonts(arena.memory, arena.services);
  plankrun::runtime::frontend::WindowBase windows(arena.memory, arena.services, &fonts);
  plankrun::runtime::frontend::MenuToolkit menus(arena.memory, arena.services, &fonts, &windows);
  plankrun::runtime::skater::SkaterManager skaters(arena.memory, arena.services);
  plankrun::runtime::frontend::NetMenu net(arena.memory, arena.services, &fonts, &windows, &menus, &skaters);
  net.update(kRecord);
  net.update_lobby(kRecord);

  for (std::uint32_t k = 0; k < lobby::kChatSlots; ++k) {
    FUZZ_REQUIRE(terminated_within(arena, kRecord + lobby::kChatLines + lobby::kChatSlotSize * k, lobby::kChatSlotSize));
  }
  FUZZ_REQUIRE(terminated_within(arena, kRecord + lobby::kStatus, lobby::kStatusSize));
  const std::string input = arena.bytes(kRecord + lobby::kChatInput, marks.size() - 20);
  FUZZ_REQUIRE(input == std::string(input.size(), static_cast<char>(kMarker)));
  FUZZ_REQUIRE(arena.bytes(kGuard, 64) == std::string(64, static_cast<char>(kMarker)));
  const std::uint32_t state = arena.get<std::uint32_t>(kRecord + lobby::kState);
  FUZZ_REQUIRE(state == lobby::kLobby || state == lobby::kNetworkMenuState);
  return 0;
}
