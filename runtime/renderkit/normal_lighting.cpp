// RenderKit's normal lighting: the float form of the coprocessor's
// normal-colour operation. Each normal of the model is turned by the light
// direction matrix, clamped, coloured by the light colour matrix over the
// background colour and stored as a byte triple in the light table; shared
// normals take a light saved by an earlier model of the object. Every step
// is rounded at the caller's precision.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/x87.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
namespace x87 = mathkit::x87;
using namespace pipeline;
using Gte = guest::RuntimeGteRegisterFileView;

constexpr char kSubmitGeometryPackets[] = "M3D_SubmitGeometryPackets";
constexpr std::uint32_t kFixedScale = 0x518910, kLowest = 0x518484, kBrightest = 0x518D70, kByteRange = 0x519938;
constexpr std::uint32_t kSavedNormal = 0x01, kSharedNormal = 0x02;

}  // namespace

// 0x4D11D0 M3D_SubmitGeometryPackets
void RenderKit::submit_geometry_packets(std::uint32_t normals, std::int32_t count, std::uint32_t matrix,
                                        std::uint32_t reset) {
  auto& memory = bridge.memory;
  const int precision = geometry.math.precision;
  // A step of the x87 work, then stored as a float.
  const auto f = [precision](x87::Extended value) { return static_cast<float>(x87::round_mode(value, precision)); };
  const auto r = [precision](x87::Extended value) { return x87::round_mode(value, precision); };
  const float s = f32_at(memory, kFixedScale);
  const std::uint32_t directions = matrix != 0 ? matrix : Gte::kAddress + Gte::kLight;
  float background[3], colours[3][3], lights[3][3];
  for (int row = 0; row < 3; ++row) {
    background[row] = f(x87::Extended{s} * fields::i32_at(memory, Gte::kAddress + Gte::kBackground + 4 * row));
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t entry = 2 * (3 * row + c);
      colours[row][c] = f(x87::Extended{s} * fields::i16_at(memory, Gte::kAddress + Gte::kLightColour + entry));
      lights[row][c] = f(x87::Extended{s} * fields::i16_at(memory, directions + entry));
    }
  }
  if (matrix == 0 || (reset & 0xFF) != 0) guest::write_scalar(memory, kSavedLightPointer, kSavedLights);
  if (count <= 0) return;
  if (static_cast<std::uint32_t>(count) > kMostNormals) {
    throw RetailFailure(std::string(kSubmitGeometryPackets) + ": a model of " + std::to_string(count) +
                        " normals is more than the light table holds (" + std::to_string(kMostNormals) + ")");
  }
  const float lowest = f32_at(memory, kLowest), brightest = f32_at(memory, kBrightest);
  const float range = f32_at(memory, kByteRange);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
    const std::uint32_t normal = normals + 8 * i;
    const std::uint32_t word = kLightTable + 4 * i;
    const std::uint32_t flags = fields::u16_at(memory, normal + 6);
    if (flags & kSharedNormal) {
      const std::uint32_t saved = static_cast<std::uint32_t>(fields::i32_at(memory, normal) >> 1) & ~3u;
      guest::write_scalar(memory, word, fields::u32_at(memory, kSavedLights + saved));
      continue;
    }
    x87::Extended n[3];
    for (int k = 0; k < 3; ++k) n[k] = f(x87::Extended{s} * fields::i16_at(memory, normal + 2 * k));
    float l[3];
    for (int row = 0; row < 3; ++row) {
      const x87::Extended sum = r(r(x87::Extended{lights[row][2]} * n[2]) + r(x87::Extended{lights[row][1]} * n[1]));
      l[row] = f(r(sum + r(x87::Extended{lights[row][0]} * n[0])));
    }
    if (lowest > l[2]) l[2] = lowest;
    if (l[1] < lowest) l[1] = 0;
    if (l[0] < lowest) l[0] = 0;
    float c[3];
    for (int row = 0; row < 3; ++row) {
      const x87::Extended sum = r(r(x87::Extended{colours[row][2]} * l[2]) + r(x87::Extended{colours[row][1]} * l[1]));
      c[row] = f(r(r(sum + r(x87::Extended{colours[row][0]} * l[0])) + background[row]));
    }
    if (!(c[0] <= brightest)) c[0] = 1.0f;
    if (!(c[1] <= brightest)) c[1] = 1.0f;
    if (!(brightest >= c[2])) c[2] = brightest;
    std::uint32_t light = fields::u32_at(memory, word) & 0xFF000000u;
    for (int row = 0; row < 3; ++row) {
      const auto value = static_cast<std::uint32_t>(x87::truncate(r(x87::Extended{range} * c[row]))) & 0xFF;
      light |= value << (8 * (2 - row));
    }
    guest::write_scalar(memory, word, light);
    if (flags & kSavedNormal) {
      const std::uint32_t to = fields::u32_at(memory, kSavedLightPointer);
      // The words behind the saved light table are the vertex cache.
      if (to < kSavedLights || to > kSavedLightsEnd - 4) {
        throw RetailFailure(std::string(kSubmitGeometryPackets) + ": the saved light table is full (" +
                            std::to_string(kMostNormals) + " lights)");
      }
      guest::write_scalar(memory, to, light);
      guest::write_scalar(memory, kSavedLightPointer, to + 4);
    }
  }
}

}  // namespace plankrun::runtime::renderkit
