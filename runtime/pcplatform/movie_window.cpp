// The preview window's movie: one general polygon packet over the window's
// corners, textured by the movie's current frame, linked at the head of the
// current ordering table.

#include <bit>
#include <cstdint>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using system::set_word;
using system::word;

constexpr std::uint32_t kNextPrimitive = 0x560FD0;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kOrderingTable = 132;  // word of the display buffer record
constexpr std::uint32_t kWindowMaterial = 0x6A69F8;
constexpr std::uint32_t kExtentU = 0x6A6BD8;
constexpr std::uint32_t kExtentV = 0x6A6BDC;

// The header takes bytes 0 to 23 and four vertices of 28 bytes end at 136, so bytes 136 to 191
// stay zero.
constexpr std::uint32_t kPacketSize = 192;
constexpr std::uint8_t kPacketCode = 0xB0;
constexpr std::uint32_t kFirstVertex = 24;
constexpr std::uint32_t kVertexSize = 28;

// Stores the value least significant byte first; the offset must leave four bytes inside the
// packet, as the indexing is unchecked.
void put(std::vector<std::uint8_t>& packet, std::uint32_t offset, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) packet[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

// 0x4E6F00 PCMOVIE_DrawWindow: a packet that would pass the primitive
// buffer's end is not written.
void AudioGame::draw_movie_window(std::uint32_t corners) {
  auto& memory = bridge.memory;
  if (word(memory, audio::kMediaHandle) == 0 || corners == 0) return;
  const std::uint32_t at = word(memory, kNextPrimitive);
  // The sum is taken in 64 bits so that an address near the top of the 32-bit range cannot wrap
  // and pass. A packet ending exactly at the limit still fits.
  if (static_cast<std::uint64_t>(at) + kPacketSize > word(memory, kPrimitiveEnd)) return;
  set_word(memory, kNextPrimitive, at + kPacketSize);

  std::vector<std::uint8_t> packet(kPacketSize, 0);
  packet[4] = packet[5] = packet[6] = 0xFF;
  packet[7] = kPacketCode;
  put(packet, 12, std::bit_cast<std::uint32_t>(-1.0f));
  put(packet, 16, kWindowMaterial);
  put(packet, 20, 4);
  // The extents are copied as raw words, with no conversion to float such as the corner
  // coordinates get below.
  const std::uint32_t u = word(memory, kExtentU);
  const std::uint32_t v = word(memory, kExtentV);
  struct Corner {
    std::uint32_t offset, u, v;
  };
  // The last two corners are read in swapped order, 32 before 24, so that the texture coordinates
  // run round the rectangle instead of crossing it. For n = 2, x comes from corners + 32, y from
  // corners + 34, and the vertex starts at 24 + 2 * 28 = 80.
  const Corner order[] = {{8, 0, 0}, {16, u, 0}, {32, u, v}, {24, 0, v}};
  for (std::uint32_t n = 0; n < 4; ++n) {
    const std::uint32_t vertex = kFirstVertex + n * kVertexSize;
    const auto x = guest::read_scalar<std::int16_t>(memory, corners + order[n].offset);
    const auto y = guest::read_scalar<std::int16_t>(memory, corners + order[n].offset + 2);
    put(packet, vertex, std::bit_cast<std::uint32_t>(static_cast<float>(x)));
    put(packet, vertex + 4, std::bit_cast<std::uint32_t>(static_cast<float>(y)));
    put(packet, vertex + 8, std::bit_cast<std::uint32_t>(0.5f));
    put(packet, vertex + 12, std::bit_cast<std::uint32_t>(1.0f));
    put(packet, vertex + 16, 0xFFFFFFFF);
    put(packet, vertex + 20, order[n].u);
    put(packet, vertex + 24, order[n].v);
  }
  // The old head must go into the packet's first word before the slot is overwritten, or the
  // packets already linked there would be lost.
  const std::uint32_t slot = word(memory, word(memory, kDisplayBuffer) + kOrderingTable);
  put(packet, 0, word(memory, slot));
  memory.write(at, packet);
  set_word(memory, slot, at);
}

}  // namespace plankrun::runtime::pcplatform
