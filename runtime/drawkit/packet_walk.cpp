// The ordering-table walk: each packet of the chain dispatched by its code
// byte, with the HUD's muted ranges and groups looked up by packet address,
// the console primitives' retail blend, depth and semi-transparency words,
// and the primitive entries that draw one packet outside the walk.

#include "runtime/bridge/guest_access.h"
#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_stream.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"
#include "runtime/drawkit/packet_layouts.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;

constexpr std::uint32_t kViewportCode = 0xE3;
constexpr std::uint32_t kDrawModeCode = 0xE1;
constexpr std::uint32_t kGeneralPolygonFirst = 0xB0;
constexpr std::uint32_t kGeneralPolygonLast = 0xB3;
constexpr std::uint32_t kFirstCommand = 0x80;
constexpr std::uint32_t kRectangleCode = 0x60;
constexpr std::uint32_t kFirstPrimitive = 0x20;

// Restores the draw-mute byte when the packet is done, also on a fault.
class MuteScope {
 public:
  explicit MuteScope(bool& muted) : muted_(muted), saved_(muted) {}
  ~MuteScope() { muted_ = saved_; }
  MuteScope(const MuteScope&) = delete;
  MuteScope& operator=(const MuteScope&) = delete;

 private:
  bool& muted_;
  bool saved_;
};

template <typename Range>
bool holds(const Range& range, std::uint32_t address) {
  return address >= range.first && address < range.second;
}

// The blend word, the vertex alpha of a semi-transparency mode.
struct SemiMode {
  std::uint32_t blend;
  std::uint32_t alpha;
};
constexpr SemiMode semi_mode(std::uint32_t mode) {
  switch (mode) {
    case 0: return {1, 0x80000000};
    case 1: return {2, 0xFF000000};
    case 2: return {4, 0};
    default: return {2, 0x40000000};
  }
}

// The size of a tile code's rectangle (0: the packet gives it).
std::int32_t tile_size(std::uint32_t code_bits) {
  switch (code_bits) {
    case 0x60: return 0;
    case 0x68: return 1;
    case 0x70: return 8;
    default: return 16;
  }
}

// The first packet from `packet` on that is not an empty ordering-table
// entry (its second word 0), or 0 at the chain's end. Most of a frame's table
// is empty entries, so the mode is taken once for the run of them.
std::uint32_t skip_empty(flat_memory::RetailMemory& memory, std::uint32_t packet) {
  return guest::with_access(memory, [packet](auto guest) {
    std::uint32_t at = packet;
    while (at != 0 && guest.template read<std::uint32_t>(at + 4) == 0) at = guest.template read<std::uint32_t>(at);
    return at;
  });
}

}  // namespace

void DrawKit::walk(std::uint32_t first_packet) {
  auto& memory = bridge.memory;
  HostOptions& options = host_options();
  for (std::uint32_t packet = skip_empty(memory, first_packet); packet != 0;
       packet = skip_empty(memory, word(memory, packet))) {
    const MuteScope scope(options.hud_muted);
    for (const auto& range : options.muted_ranges) {
      if (holds(range, packet)) options.hud_muted = true;
    }
    hud_group = kNoHudGroup;
    for (std::size_t i = 0; i < options.hud_groups.size(); ++i) {
      const auto& group = options.hud_groups[i];
      if (packet >= group.first && packet < group.end) {
        hud_group = static_cast<std::int32_t>(i);
        break;
      }
    }
    ++counters()[kPackets];

    const std::uint32_t code = byte(memory, packet + 7);
    if (code == kViewportCode) {
      viewport(packet);
    } else if (code == kDrawModeCode) {
      draw_mode(packet);
    } else if (code >= kGeneralPolygonFirst && code <= kGeneralPolygonLast) {
      general_polygon(packet);
    } else if (code >= kFirstCommand) {
      unsupported(code, kUnrecognised);
    } else {
      console_packet(code, packet);
    }
  }
}

// The 0xE1 draw-mode packet: the semi-transparency mode and the texture
// descriptor of what follows.
void DrawKit::draw_mode(std::uint32_t packet) {
  auto& memory = bridge.memory;
  set_word(memory, kSemiMode, (word(memory, packet + 4) >> 5) & 3);
  const std::uint32_t record = word(memory, packet + 12);
  set_word(memory, kLastDescriptor, record == 0 ? 0 : word(memory, record + 20));
}

void DrawKit::console_packet(std::uint32_t code, std::uint32_t packet) {
  auto& memory = bridge.memory;
  set_word(memory, kSemiWord, 0);
  set_byte(memory, kRawTexture, code & 1);

  const bool untextured = (code & 0x7C) == 0x4C || (code & 4) == 0;
  std::uint32_t mode = 0;
  if (untextured) {
    set_word(memory, kTextured, 0);
  } else {
    set_word(memory, kTextured, 1);
    // The texture page's semi-transparency bits.
    mode = (get<std::uint16_t>(memory, packet + ((code & 0x10) != 0 ? 26 : 22)) >> 5) & 3;
  }

  SemiMode semi{1, 0xFF000000};
  std::uint32_t depth = 2;
  if ((code & 2) != 0) {
    set_word(memory, kDepthMode, 1);
    // An untextured packet keeps the mode the last draw-mode packet left.
    if (!untextured) set_word(memory, kSemiMode, mode);
    const std::uint32_t current = word(memory, kSemiMode);
    semi = semi_mode(current);
    set_word(memory, kVertexAlpha, semi.alpha);
    set_word(memory, kBlendMode, semi.blend);
    set_word(memory, kSemiWord, word(memory, kSemiWord) | (current << 4) | 8);
    depth = 1;
  } else {
    set_word(memory, kVertexAlpha, semi.alpha);
    set_word(memory, kBlendMode, 1);
    set_word(memory, kDepthMode, 2);
  }

  if (const int kind = layout_kind(code); kind >= 0) {
    psx_polygon(kind, packet, code & 1, semi.alpha, semi.blend, depth);
    return;
  }
  const std::uint32_t bits = code & 0x7C;
  if (bits == 0x60 || bits == 0x68 || bits == 0x70 || bits == 0x78) {
    psx_tile(packet, tile_size(bits), semi.alpha, semi.blend, depth);
  } else {
    unsupported(code, kUnrecognised);  // textured sprites and the rest
  }
}

void DrawKit::draw_handler(std::uint32_t code, std::uint32_t packet) {
  if (code == kGeneralPolygonFirst) {
    general_polygon(packet);
    return;
  }
  if (code < kFirstPrimitive || code > kRectangleCode) {
    unsupported(code, kUnrecognised);
    return;
  }
  const auto& memory = bridge.memory;
  const std::uint32_t blend_word = word(memory, kBlendMode);
  const std::uint32_t blend = blend_word >= 1 && blend_word <= 4 ? blend_word : 1;
  const std::uint32_t depth_word = word(memory, kDepthMode);
  const std::uint32_t depth = depth_word <= 1 ? depth_word : 2;
  const std::uint32_t alpha = word(memory, kVertexAlpha);
  if (code == kRectangleCode) {
    const std::uint32_t size_code = (byte(memory, packet + 7) & 0xFC) - kRectangleCode;
    const std::int32_t size = size_code == 0 ? 0 : size_code == 8 ? 1 : size_code == 16 ? 8 : 16;
    psx_tile(packet, size, alpha, blend, depth);
    return;
  }
  const int kind = layout_kind(code);
  if (kind >= 0 && kLayouts[static_cast<std::size_t>(kind)].code == code) {
    psx_polygon(kind, packet, byte(memory, kRawTexture), alpha, blend, depth);
  } else {
    unsupported(code, kUnrecognised);
  }
}

void DrawKit::unsupported(std::uint32_t code, std::uint32_t detail) {
  const std::uint32_t payload[2] = {code, detail};
  record(kRecordUnsupported, payload, sizeof payload);
  ++counters()[kUnsupported];
}

// Texture binding: the retail texture stage, current texture and change counter.
void DrawKit::texture_stage(std::uint32_t target) {
  auto& memory = bridge.memory;
  if (word(memory, kTextureStage) == target) return;
  set_word(memory, kTextureStage, target);
  set_word(memory, kStageWord, 1);
  set_word(memory, kStageTextured, target == 3 ? 1 : 0);
}

void DrawKit::current_texture(std::uint32_t handle) {
  auto& memory = bridge.memory;
  if (handle == word(memory, kCurrentTexture)) return;
  set_word(memory, kCurrentTexture, handle);
  set_word(memory, kTextureChanges, word(memory, kTextureChanges) + 1);
}

void DrawKit::handler_tail(std::uint32_t descriptor) {
  texture_stage(descriptor != 0 ? 3 : 1);
  if (descriptor != 0) bind_texture(descriptor);
}

void DrawKit::bind_texture(std::uint32_t descriptor) {
  auto& memory = bridge.memory;
  set_byte(memory, kTextureStageFlag, 0);
  current_texture(word(memory, word(memory, descriptor + 4) + 20));
}

void DrawKit::general_texture_tail(std::uint32_t flags, std::uint32_t handle) {
  auto& memory = bridge.memory;
  texture_stage(3);
  set_word(memory, kTextured, 1);
  set_byte(memory, kTextureStageFlag, (flags & 0x20) != 0 ? 1 : 0);
  current_texture(handle);
}

void DrawKit::colour_blend_mode(std::uint32_t mode) { set_cached(bridge.memory, kBlendMode, mode); }
void DrawKit::depth_mode(std::uint32_t mode) { set_cached(bridge.memory, kDepthMode, mode); }

void DrawKit::stage(bool textured, std::uint32_t count, bool closed) {
  auto& memory = bridge.memory;
  const std::uint32_t base = textured ? kTexturedVertices : kUntexturedVertices;
  const std::uint32_t stride = textured ? 28 : 20;
  const std::uint32_t copied = count - (closed ? 1 : 0);
  for (std::uint32_t i = 0; i < copied; ++i) {
    const PnHalVertex& v = staging[i];
    const std::uint32_t at = base + i * stride;
    put<float>(memory, at, v.x);
    put<float>(memory, at + 4, v.y);
    put<float>(memory, at + 8, v.z);
    set_word(memory, at + 16, v.color);
    if (textured) {
      put<float>(memory, at + 20, v.u);
      put<float>(memory, at + 24, v.v);
    }
  }
  if (closed && count > 0) memory.copy(base + (count - 1) * stride, base, stride);
}

}  // namespace plankrun::runtime::drawkit
