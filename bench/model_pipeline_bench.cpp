// The model pipeline on a 16 x 16 vertex grid of 225 quads: the vertex
// transform alone, and the whole submission (transform, face colours,
// packets, depth buckets), against a plain float transform of the same
// vertices and against writing the same packets plainly.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/bridge/retail_services.h"
#include "runtime/bridge/service_host.h"
#include "runtime/renderkit/render_kit.h"

namespace {

using namespace plankrun::runtime;

constexpr std::uint32_t kGuestSize = 0x29DB000;
constexpr std::uint32_t kModel = 0xA00000, kView = 0xC00000, kTable = 0xC10000, kPackets = 0xD00000;
constexpr std::uint32_t kSide = 16, kVertices = kSide * kSide, kQuads = (kSide - 1) * (kSide - 1);
constexpr std::uint32_t kNext = 0x560FD0;

class QuietHost final : public ServiceHost {
 public:
  std::uint32_t call(const std::string&, const std::vector<std::uint32_t>&, const std::string&) override { return 0; }
  // As the standalone host, a call by address arrives as a number.
  std::uint32_t call_address(std::uint32_t, bool, CallWords, const std::string&) override { return 0; }
};

// A guest memory holding the scene and the grid model, facing the camera 400 units away.
struct Scene {
  Scene() : guest(kGuestSize) {
    memory.base = reinterpret_cast<std::byte*>(guest.data());
    services.host = &host;
    const std::uint16_t view[] = {640, 480, 0, 0, 100, 4000, 0, 256, 320, 240};
    std::memcpy(at(kView), view, sizeof view);
    put(0x563A38, kView);
    put(0x5620E0, kView + 0x1000);
    put(0x549D98, 1.0f);
    for (std::uint32_t i = 0; i < 4; ++i) put(0x549D50 + 4 * i, i);
    put(0x518D70, 1.0f);
    put(0x56433C, kTable);
    put(0x568628, kPackets + 2 * kQuads * 192);
    put(0x564358, 0xFFFF0000u);
    put(0x6A6964, std::uint32_t{1});
    const std::int16_t identity[] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    std::memcpy(at(0x563A18), identity, sizeof identity);
    std::memcpy(at(kView + 0x1000 + 116), identity, sizeof identity);
    put(0x563B00, std::int32_t{400});
    std::uint16_t header[14] = {0, kVertices, 0, kQuads};
    std::memcpy(at(kModel), header, sizeof header);
    for (std::uint32_t y = 0; y < kSide; ++y) {
      for (std::uint32_t x = 0; x < kSide; ++x) {
        const std::int16_t v[4] = {static_cast<std::int16_t>(10 * x - 100), static_cast<std::int16_t>(10 * y - 100),
                                   static_cast<std::int16_t>(x + y), 0};
        std::memcpy(at(kModel + 28 + 8 * (kSide * y + x)), v, sizeof v);
      }
    }
    std::uint32_t face = kModel + 28 + 8 * kVertices;
    for (std::uint32_t y = 0; y + 1 < kSide; ++y) {
      for (std::uint32_t x = 0; x + 1 < kSide; ++x, face += 28) {
        const std::uint32_t k = kSide * y + x;
        // Corners (k, k+1, k+side+1, k+side) wind to face the camera; vertex indices are bytes.
        const std::uint8_t corners[4] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k + 1),
                                         static_cast<std::uint8_t>(k + kSide + 1), static_cast<std::uint8_t>(k + kSide)};
        const std::uint16_t flags[2] = {0x0080, 28};
        std::memcpy(at(face), flags, 4);
        std::memcpy(at(face + 4), corners, 4);
        put(face + 8, 0x00336699u);
      }
    }
  }
  std::uint8_t* at(std::uint32_t address) { return guest.data() + address; }
  template <typename T>
  void put(std::uint32_t address, T value) {
    std::memcpy(at(address), &value, sizeof value);
  }

  std::vector<std::uint8_t> guest;
  flat_memory::RetailMemory memory;
  QuietHost host;
  RetailServices services;
};

Scene& scene() {
  static Scene s;
  return s;
}

void submit(benchmark::State& state, std::uint32_t flags) {
  Scene& s = scene();
  renderkit::RenderKit kit(s.memory, s.services);
  for (auto _ : state) {
    s.put(kNext, kPackets);
    kit.model_submit_state(kModel, flags);
    benchmark::DoNotOptimize(s.guest.data());
  }
  state.counters["packets"] = static_cast<double>((*reinterpret_cast<std::uint32_t*>(s.at(kNext)) - kPackets) / 192);
}

// The same vertices turned and projected in host floats into a host array.
void plain_transform(benchmark::State& state) {
  std::vector<float> in(3 * kVertices), out(4 * kVertices);
  for (std::uint32_t v = 0; v < kVertices; ++v) {
    in[3 * v] = static_cast<float>(v % kSide);
    in[3 * v + 1] = static_cast<float>(v / kSide);
    in[3 * v + 2] = 400;
  }
  const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (auto _ : state) {
    for (std::uint32_t v = 0; v < kVertices; ++v) {
      const float* p = &in[3 * v];
      const float z = m[6] * p[0] + m[7] * p[1] + m[8] * p[2];
      const float q = 256 / z;
      out[4 * v] = (m[0] * p[0] + m[1] * p[1] + m[2] * p[2]) * q + 320;
      out[4 * v + 1] = (m[3] * p[0] + m[4] * p[1] + m[5] * p[2]) * q + 240;
      out[4 * v + 2] = z;
      out[4 * v + 3] = q;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

// The packets of the grid written plainly: 225 copies of 192 bytes.
void plain_packets(benchmark::State& state) {
  std::vector<std::uint8_t> packet(192, 1), buffer(192 * kQuads);
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kQuads; ++i) std::memcpy(buffer.data() + 192 * i, packet.data(), 192);
    benchmark::DoNotOptimize(buffer.data());
  }
}

void transform_only(benchmark::State& state) { submit(state, 0x04); }
void whole_model(benchmark::State& state) { submit(state, 0x00); }

BENCHMARK(plain_transform)->Name("vertices/baseline: 256 vertices in host floats");
BENCHMARK(transform_only)->Name("vertices/vertex transform of the grid");
BENCHMARK(plain_packets)->Name("model/baseline: 225 packets of 192 bytes");
BENCHMARK(whole_model)->Name("model/whole submission of the grid");

}  // namespace
