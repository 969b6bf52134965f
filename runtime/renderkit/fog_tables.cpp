// RenderKit's fog blend tables: for every channel value and fog step, the
// alpha and the three fogged channels in their byte lanes, so that the
// drawing kit fogs a colour by ORing four table entries.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/x87.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace x87 = mathkit::x87;

constexpr std::uint32_t kBuiltColour = 0x549E94;
constexpr std::uint32_t kFogStartFactor = 0x518D70, kFogStepFactor = 0x518D74;  // f32
constexpr std::uint32_t kAlphaTable = 0x59D340, kChannel0Table = 0x5DD740;
constexpr std::uint32_t kChannel1Table = 0x65FC60, kChannel2Table = 0x61D82C;
constexpr std::uint32_t kSteps = 256, kValues = 256;
constexpr std::uint32_t kPlainChannels = 2;  // top byte: the channels keep their value

// A table byte: truncated toward zero, then anything but 0..254 as an
// unsigned number (negative values included) becomes 255.
std::uint32_t table_byte(x87::Extended value) {
  const auto whole = static_cast<std::uint32_t>(x87::truncate(value));
  return whole > 254 ? 255 : whole;
}

}  // namespace

// 0x4D3F50 D3D_SetupFog
void RenderKit::d3d_setup_fog(std::uint32_t colour) {
  auto& memory = bridge.memory;
  if (guest::read_scalar<std::uint32_t>(memory, kBuiltColour) == colour) return;
  guest::write_scalar(memory, kBuiltColour, colour);

  const int precision = geometry.math.precision;
  const auto round = [precision](x87::Extended value) { return x87::round_mode(value, precision); };
  const x87::Extended start = guest::read_scalar<float>(memory, kFogStartFactor);
  const x87::Extended step = guest::read_scalar<float>(memory, kFogStepFactor);
  const bool plain = (colour >> 24) == kPlainChannels;
  const x87::Extended channel[3] = {static_cast<x87::Extended>(colour & 0xFF),
                                    static_cast<x87::Extended>((colour >> 8) & 0xFF),
                                    static_cast<x87::Extended>((colour >> 16) & 0xFF)};
  for (std::uint32_t v = 0; v < kValues; ++v) {
    for (std::uint32_t i = 0; i < kSteps; ++i) {
      const x87::Extended s = round(step * static_cast<x87::Extended>(i));
      const x87::Extended d = round(start - s);
      const x87::Extended a = round(d * static_cast<x87::Extended>(v));
      std::uint32_t fogged[3] = {v, v, v};
      if (!plain) {
        for (int k = 0; k < 3; ++k) fogged[k] = table_byte(round(round(channel[k] * s) + a));
      }
      const std::uint32_t offset = 4 * (kSteps * v + i);
      guest::write_scalar(memory, kAlphaTable + offset, table_byte(a) << 24);
      guest::write_scalar(memory, kChannel2Table + offset, fogged[2] << 16);
      guest::write_scalar(memory, kChannel1Table + offset, fogged[1] << 8);
      guest::write_scalar(memory, kChannel0Table + offset, fogged[0]);
    }
  }
}

}  // namespace plankrun::runtime::renderkit
