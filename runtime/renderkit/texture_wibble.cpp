// RenderKit's texture wibble: the packets that scroll and ripple the texture
// coordinates of chosen faces. Each view start recomputes the faces'
// coordinates from the packets' base coordinates and the game frame, so the
// only state besides the faces is the phase word.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/region_records.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

constexpr char kApplyTextureWib[] = "M3D_ApplyTextureWib";
constexpr char kPrepareTextureWib[] = "M3D_PrepareTextureWib";

constexpr std::uint32_t kPhase = 0x563B30;      // i32, recomputed per packet
// `wibble` returns before the lookup for selectors below 16, so it reads only rows 1 to 15.
constexpr std::uint32_t kSineTable = 0x563B3C;  // 16 rows of 64 i16

// Retail assertion texts.
constexpr std::uint32_t kNullListText = 0x533D30;
constexpr std::uint32_t kNotWibbleListText = 0x533A04;
constexpr std::uint32_t kUntexturedFaceText = 0x5339E4;
constexpr std::uint32_t kUnscrollableFaceText = 0x5339C4;

constexpr std::uint32_t kWibbleListType = 6;

// Packet layout: the object word, the U and V speeds, the phase rate, the face
// count, the two still flags, then 16 bytes per face.
constexpr std::uint32_t kPacketHeader = 16;
// Four vertex entries of 4 bytes: the base U, the base V, the U selector and the V selector, one
// byte each.
constexpr std::uint32_t kFaceEntry = 16;
constexpr std::uint32_t kVertexEntry = 4;

// Packets are at least 16 bytes apart, so no list of the address space is longer.
constexpr std::uint64_t kMostPackets = std::uint64_t{1} << 28;

// The add steps of a wrap settle within 32 tries when they can settle at all.
constexpr int kWrapTries = 64;

std::uint8_t byte_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint8_t>(memory, address);
}

std::uint32_t face_count(const flat_memory::RetailMemory& memory, std::uint32_t packet) {
  return fields::u16_at(memory, packet + 12);
}

// The face count alone sets the stride: 3 faces give 16 + 48 = 64 bytes, and a packet without
// faces still moves the walk on by its header. A zero object word ends the list, so one must
// follow the last packet.
std::uint32_t next_packet(const flat_memory::RetailMemory& memory, std::uint32_t packet) {
  return packet + kPacketHeader + kFaceEntry * face_count(memory, packet);
}

// Adds `step` to all four coordinates, at least once, until their bit 16 agrees.
void wrap(std::int32_t (&coordinate)[4], std::uint32_t step, const char* axis) {
  // Coordinates are in 256ths and only bits 8 to 15 are stored. If bit 16 differed within a face,
  // 250 and 260 would be stored as 250 and 4, and the texture would run backwards across it.
  const auto agree = [&] {
    const std::uint32_t bit = static_cast<std::uint32_t>(coordinate[0]) & 0x10000;
    for (std::int32_t c : coordinate) {
      if ((static_cast<std::uint32_t>(c) & 0x10000) != bit) return false;
    }
    return true;
  };
  // Coordinates that already share bit 16 keep their values.
  if (agree()) return;
  for (int tries = 0; tries < kWrapTries; ++tries) {
    // One step goes to all four, so their differences survive: 250 and 260 plus a step of 32
    // (0x2000) become 282 and 292, stored as 26 and 36. The unsigned sum keeps overflow defined.
    for (std::int32_t& c : coordinate) c = static_cast<std::int32_t>(static_cast<std::uint32_t>(c) + step);
    if (agree()) return;
  }
  throw RetailFailure(std::string("endless loop in ") + kApplyTextureWib + ": the " + axis +
                      " wrap of a face never settles (wrap period 0)");
}

}  // namespace

// 0x461C90 uWibble (selector 2), 0x461CC0 vWibble (selector 3)
std::uint32_t RenderKit::wibble(std::uint32_t entry, std::uint32_t selector) {
  auto& memory = bridge.memory;
  const std::uint32_t c = byte_at(memory, entry + selector);
  if (c < 16) return 0;
  const std::uint32_t phase = static_cast<std::uint32_t>(fields::i32_at(memory, kPhase));
  const std::uint32_t column = (4 * (c & 15) + phase) & 63;
  return static_cast<std::uint32_t>(fields::i16_at(memory, kSineTable + 128 * (c >> 4) + 2 * column));
}

// 0x464A80 M3D_PrepareTextureWib
void RenderKit::prepare_texture_wib(std::uint32_t list) {
  auto& memory = bridge.memory;
  if (list == 0) {
    bridge.services.assert_failed(kNullListText);
    return;
  }
  BoundedLoop packets(kPrepareTextureWib, "the wibble packet list", kMostPackets);
  for (std::uint32_t packet = list; fields::u32_at(memory, packet) != 0; packet = next_packet(memory, packet)) {
    packets.step();
    // Both flags hold until a vertex clears them, so a packet without faces is marked still on
    // both axes.
    std::uint8_t still_u = 1, still_v = 1;
    const std::uint32_t vertices = 4 * face_count(memory, packet);
    for (std::uint32_t k = 0; k < vertices; ++k) {
      const std::uint32_t entry = packet + kPacketHeader + kVertexEntry * k;
      // The mask leaves 16 times the row, so rows 2 to 15 clear the flag: 0x20 gives 32, while
      // 0x1F gives 16 and leaves it set.
      if ((byte_at(memory, entry + 2) & 0xF0) > 31) still_u = 0;
      if ((byte_at(memory, entry + 3) & 0xF0) > 31) still_v = 0;
    }
    guest::write_scalar(memory, packet + 14, still_u);
    guest::write_scalar(memory, packet + 15, still_v);
  }
}

// 0x461CF0 M3D_ApplyTextureWib
void RenderKit::apply_texture_wib(std::uint32_t region) {
  auto& memory = bridge.memory;
  if (regions::is_none(region)) return;
  const std::uint32_t record = regions::record(region);
  const std::uint32_t list = fields::u32_at(memory, record + regions::kWibbleList);
  if (list == 0) return;
  // The type word sits 8 bytes before the first packet, so the list address must point past that
  // header.
  if (fields::u32_at(memory, list - 8) != kWibbleListType) bridge.services.assert_failed(kNotWibbleListText);

  BoundedLoop packets(kApplyTextureWib, "the wibble packet list", kMostPackets);
  for (std::uint32_t packet = list; fields::u32_at(memory, packet) != 0; packet = next_packet(memory, packet)) {
    packets.step();
    const std::uint32_t frame = fields::u32_at(memory, regions::kViewFrame);
    // The object word is a byte offset into 36-byte records behind a 12-byte head, turned here
    // into an index of 76-byte objects: 84 gives (84 - 12) / 36 = 2, hence base + 152.
    const std::uint32_t object = fields::u32_at(memory, record + regions::kObjectBase) +
                                 76 * ((fields::u32_at(memory, packet) - 12) / 36);
    if ((byte_at(memory, object + 5) & 0x80) != 0) continue;

    // The object names the region that owns its model, which need not be the region being drawn.
    const std::uint32_t model_region = regions::record(byte_at(memory, object + 31));
    const std::uint32_t model = fields::u32_at(
        memory, fields::u32_at(memory, model_region + regions::kModelTable) + 4 * fields::u16_at(memory, object + 26));
    // Faces follow a 28-byte header and two arrays of 8-byte elements: counts of 10 and 6 put the
    // first face at model + 156. Packet entries pair with faces in order from there.
    std::uint32_t face =
        model + 28 + 8 * fields::u16_at(memory, model + 2) + 8 * fields::u16_at(memory, model + 4);

    // The product wraps at 32 bits and is then shifted as signed, so negative speeds scroll
    // backwards: frame 100 at speed 32 gives 200, at -32 gives -200.
    const auto scaled = [&](std::int32_t rate, int shift) {
      return static_cast<std::int32_t>(frame * static_cast<std::uint32_t>(rate)) >> shift;
    };
    // Set before the vertex loop because `wibble` reads it from guest memory. A rate of 1024
    // advances one column per frame.
    fields::set_i32_at(memory, kPhase, scaled(fields::i32_at(memory, packet + 8), 10));
    const std::int32_t scroll_u = scaled(fields::i16_at(memory, packet + 4), 4);
    const std::int32_t scroll_v = scaled(fields::i16_at(memory, packet + 6), 4);

    const std::uint32_t faces = face_count(memory, packet);
    for (std::uint32_t i = 0; i < faces; ++i) {
      const std::uint32_t face_entry = packet + kPacketHeader + kFaceEntry * i;
      const std::uint8_t flags = byte_at(memory, face);
      if ((flags & 0x01) == 0) bridge.services.assert_failed(kUntexturedFaceText);
      // Only scrolling needs bit 0x20; a face that merely ripples passes without it.
      if ((scroll_u != 0 || scroll_v != 0) && (flags & 0x20) == 0) bridge.services.assert_failed(kUnscrollableFaceText);

      std::int32_t u[4], v[4];
      for (std::uint32_t k = 0; k < 4; ++k) {
        const std::uint32_t entry = face_entry + kVertexEntry * k;
        // All three terms are in 256ths: base 40 is 10240, and with scroll 200 and wibble -300 the
        // sum 10140 is stored as 39.
        u[k] = static_cast<std::int32_t>((std::uint32_t{byte_at(memory, entry)} << 8) +
                                         static_cast<std::uint32_t>(scroll_u) + wibble(entry, 2));
        v[k] = static_cast<std::int32_t>((std::uint32_t{byte_at(memory, entry + 1)} << 8) +
                                         static_cast<std::uint32_t>(scroll_v) + wibble(entry, 3));
      }
      const std::uint32_t texture = fields::u32_at(memory, face + 28);
      // Only the low five bits of the texture word count: 28 gives a step of 0x2000, and 0 gives
      // 0, which cannot bring split coordinates together.
      wrap(u, (texture * 0xF800) & 0xFFFF, "U");
      // The same rule on bits 5 to 9 of the texture word.
      wrap(v, (0u - ((texture << 6) & 0xF800)) & 0xFFFF, "V");
      for (std::uint32_t k = 0; k < 4; ++k) {
        guest::write_scalar(memory, face + 20 + 2 * k, static_cast<std::uint8_t>(u[k] >> 8));
        guest::write_scalar(memory, face + 21 + 2 * k, static_cast<std::uint8_t>(v[k] >> 8));
      }
      // Face records vary in length, so each one gives its own, rounded down to a multiple of 4.
      face += fields::u16_at(memory, face + 2) & ~3u;
    }
  }
}

}  // namespace plankrun::runtime::renderkit
