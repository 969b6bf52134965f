// Colours through the retail gamma tables, and the retail per-vertex fog of
// general polygons: the fog level of a vertex's rhw and the fogged colour
// from the four fog tables.

#include <algorithm>
#include <cmath>

#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;

std::uint32_t gamma(const RetailMemory& memory, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return word(memory, kGammaRed + 4 * red) | word(memory, kGammaGreen + 4 * green) |
         word(memory, kGammaBlue + 4 * blue);
}

}  // namespace

std::uint32_t DrawKit::level(std::uint32_t colour) const {
  return gamma(bridge.memory, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

std::uint32_t DrawKit::packet_colour(std::uint32_t packet, std::uint32_t offset, std::uint32_t alpha) const {
  const auto& memory = bridge.memory;
  return alpha | gamma(memory, byte(memory, packet + offset), byte(memory, packet + offset + 1),
                       byte(memory, packet + offset + 2));
}

std::int32_t DrawKit::fog_level(float rhw) const {
  const auto& memory = bridge.memory;
  const float start = get<float>(memory, kFogStart);
  const float end = get<float>(memory, kUnitScale);
  if (!(start < end)) return -1;  // NaN included
  const std::uint32_t viewport = word(memory, kViewportRecord);
  const float numerator = get<std::uint16_t>(memory, viewport + kViewportNumerator);
  const float divisor = get<std::uint16_t>(memory, viewport + kViewportDivisor);
  const float scale = get<float>(memory, kFogScale);
  const float distance = (numerator / rhw) / (divisor * scale);
  if (std::isnan(distance) || start > distance) return -1;
  const float t = std::min(end, (distance - start) / (end - start));
  const float scaled = t * 255.0F;
  return std::isnan(scaled) ? 0 : static_cast<std::int32_t>(scaled);
}

std::uint32_t DrawKit::fogged(std::uint32_t colour, std::uint32_t alpha, std::int32_t level) const {
  const auto& memory = bridge.memory;
  // The tables have 256 columns; a fog range ending above 1 could reach past them.
  const auto column = static_cast<std::uint32_t>(std::clamp(level, 0, 255)) * 4;
  const auto entry = [&](std::uint32_t table, std::uint32_t row) {
    return word(memory, table + row * kFogRowBytes + column);
  };
  return entry(kFogRed, (colour >> 16) & 0xFF) | entry(kFogGreen, (colour >> 8) & 0xFF) |
         entry(kFogAlpha, alpha >> 24) | entry(kFogBlue, colour & 0xFF);
}

}  // namespace plankrun::runtime::drawkit
