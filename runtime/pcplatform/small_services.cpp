// The gamma ramp, the screen copy, the mouse rectangle, the resource version
// tag, three static constructors of the retail image and the polygon size test.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "runtime/mathkit/x87.h"
#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;
namespace x87 = mathkit::x87;

// The gamma ramp: 256 words a channel, each value already in its pixel position.
constexpr std::uint32_t kRedRamp = 0x6A00B4;
constexpr std::uint32_t kGreenRamp = 0x5DD340;
constexpr std::uint32_t kBlueRamp = 0x69FC64;
constexpr std::uint32_t kBaseGamma = 0x518D70;
constexpr std::uint32_t kInputScale = 0x518D74;
constexpr std::uint32_t kOutputScale = 0x519938;
constexpr std::uint32_t kOutputOffset = 0x519948;
constexpr std::int32_t kChannelMax = 255;

// The surface record's pixels (16 bits a pixel).
constexpr std::uint32_t kSurfacePixels = 0x18;

// The mouse record.
constexpr std::uint32_t kMouseX = 4;
constexpr std::uint32_t kMouseY = 8;
constexpr std::uint32_t kMouseLeft = 20;
constexpr std::uint32_t kMouseTop = 24;
constexpr std::uint32_t kMouseRight = 28;
constexpr std::uint32_t kMouseBottom = 32;

// The camera quaternions and the falling-text effect of the static constructors.
constexpr std::uint32_t kQuaternionA = 0x55F930;
constexpr std::uint32_t kQuaternionB = 0x55F918;
constexpr std::uint32_t kFallingText = 0x5617A0;
constexpr std::uint32_t kQuaternionConstruct = 0x40E000;
constexpr std::uint32_t kFallingTextConstruct = 0x4B9730;
constexpr std::uint32_t kQ12One = 4096;

// The polygon size limits (f32), and the vertex strides.
constexpr std::uint32_t kWidthLimit = 0x519960;
constexpr std::uint32_t kHeightLimit = 0x51995C;
constexpr std::uint32_t kVertexStride = 20;
constexpr std::uint32_t kTexturedVertexStride = 28;

}  // namespace

// 0x4D4120 D3D_BuildGammaTable
void PcSystem::build_gamma_table(std::uint32_t gamma_bits) {
  auto& memory = bridge.memory;
  const float gamma = std::bit_cast<float>(gamma_bits);
  const auto exponent = static_cast<x87::Extended>(float_at(memory, kBaseGamma) / gamma);
  const auto input_scale = static_cast<double>(float_at(memory, kInputScale));
  const auto output_scale = static_cast<double>(float_at(memory, kOutputScale));
  const auto output_offset = static_cast<double>(float_at(memory, kOutputOffset));
  for (std::uint32_t i = 0; i < 256; ++i) {
    const double x = static_cast<double>(i) * input_scale;
    const auto p = static_cast<double>(x87::fpow(x, exponent));
    std::int32_t v = x87::truncate(output_offset + p * output_scale);
    if (v >= kChannelMax || v < 0) v = kChannelMax;
    const auto value = static_cast<std::uint32_t>(v);
    set_word(memory, kRedRamp + 4 * i, value << 16);
    set_word(memory, kGreenRamp + 4 * i, value << 8);
    set_word(memory, kBlueRamp + 4 * i, value);
  }
}

// 0x4D7DB0 D3D_CopyScreen: the rendered rows into the caller's buffer.
void PcSystem::copy_screen(std::uint32_t surface, std::uint32_t destination, std::uint32_t pitch) {
  auto& memory = bridge.memory;
  std::uint32_t source = word(memory, surface + kSurfacePixels);
  if (word(memory, kSoftwareRenderer) == 0) return;
  const std::uint32_t rows = word(memory, kScreenHeight);
  const auto step = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(pitch)));
  for (std::uint32_t row = 0; row < rows; ++row) {
    const std::uint32_t row_bytes = 2 * word(memory, kScreenWidth);  // read again for every row
    memory.copy(destination, source, row_bytes);
    destination += step;
    source += row_bytes;
  }
}

// 0x4EC930 SDXMouse_SetBounds: the rectangle, and the position kept inside it
// (the left and top bounds win when the rectangle is inverted).
void PcSystem::mouse_set_bounds(std::uint32_t mouse, std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
  auto& memory = bridge.memory;
  set_word(memory, mouse + kMouseLeft, static_cast<std::uint32_t>(left));
  set_word(memory, mouse + kMouseRight, static_cast<std::uint32_t>(right));
  set_word(memory, mouse + kMouseTop, static_cast<std::uint32_t>(top));
  set_word(memory, mouse + kMouseBottom, static_cast<std::uint32_t>(bottom));
  std::int32_t x = int_word(memory, mouse + kMouseX);
  x = x < left ? left : (x > right ? right : x);
  set_word(memory, mouse + kMouseX, static_cast<std::uint32_t>(x));
  std::int32_t y = int_word(memory, mouse + kMouseY);
  y = y < top ? top : std::min(y, bottom);
  set_word(memory, mouse + kMouseY, static_cast<std::uint32_t>(y));
}

// 0x4BB220 Resource_VersionTag: the "V?.?" tag at +4, or 0.
std::uint32_t PcSystem::version_tag(std::uint32_t header) {
  auto& memory = bridge.memory;
  return byte(memory, header + 4) == 'V' && byte(memory, header + 7) == '.' ? header + 4 : 0;
}

void PcSystem::camera_reset(std::uint32_t quaternion) {
  bridge.engine(kQuaternionConstruct, {quaternion, 0, 0, 0, kQ12One});
}

// 0x40B5C0 Camera_ResetA
void PcSystem::camera_reset_a() { camera_reset(kQuaternionA); }
// 0x40B610 Camera_ResetB
void PcSystem::camera_reset_b() { camera_reset(kQuaternionB); }

// 0x44B1C0 FallingText_ConstructStatic
void PcSystem::falling_text_construct() { bridge.engine(kFallingTextConstruct, {kFallingText}); }

bool PcSystem::polygon_too_large(std::uint32_t vertices, std::int32_t count, bool textured) {
  auto& memory = bridge.memory;
  const std::uint32_t stride = textured ? kTexturedVertexStride : kVertexStride;
  float min_x = float_at(memory, vertices);
  float min_y = float_at(memory, vertices + 4);
  float max_x = min_x;
  float max_y = min_y;
  for (std::int32_t i = 1; i < count; ++i) {
    const std::uint32_t vertex = vertices + stride * static_cast<std::uint32_t>(i);
    const float x = float_at(memory, vertex);
    const float y = float_at(memory, vertex + 4);
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
  if (static_cast<double>(max_x) - static_cast<double>(min_x) > static_cast<double>(float_at(memory, kWidthLimit))) {
    return true;
  }
  return static_cast<double>(max_y) - static_cast<double>(min_y) > static_cast<double>(float_at(memory, kHeightLimit));
}

}  // namespace plankrun::runtime::pcplatform
