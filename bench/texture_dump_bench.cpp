// The texture dump's hooks on the video table's busiest calls: a re-upload of
// a 256 x 256 picture it already knows (keyed again, nothing written) against
// copying its bytes, and a textured draw of a known key against a plain
// indirect call.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "video/standalone_texture_dump.h"

namespace {

namespace texdump = plankrun::video::texdump;

constexpr int kSide = 256;

// Starts the dump in a fresh temporary folder with texture 1 uploaded.
const std::vector<std::uint32_t>& started_dump() {
  static std::vector<std::uint32_t> pixels = [] {
    std::vector<std::uint32_t> p(kSide * kSide);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
    static char folder[] = "/tmp/plankrun-dump-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    std::atexit([] {
      texdump::at_exit();
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    setenv("PN_TEXTURE_DUMP", folder, 1);
    if (!texdump::start(texdump::Surfaces{})) std::abort();
    const PnHalTextureDesc desc{kSide, kSide, PN_TEXTURE_BGRA8888, 0};
    texdump::on_texture_create(1, &desc);
    const PnHalRect all{0, 0, kSide, kSide};
    texdump::on_texture_update(1, &all, p.data(), kSide * 4);
    return p;
  }();
  return pixels;
}

void upload_baseline(benchmark::State& state) {
  const std::vector<std::uint32_t>& pixels = started_dump();
  std::vector<std::uint32_t> copy(pixels.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), pixels.data(), copy.size() * 4);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(upload_baseline)->Name("upload/baseline: memcpy of 256 x 256 x 4 bytes");

void upload_known(benchmark::State& state) {
  const std::vector<std::uint32_t>& pixels = started_dump();
  const PnHalRect all{0, 0, kSide, kSide};
  for (auto _ : state) texdump::on_texture_update(1, &all, pixels.data(), kSide * 4);
}
BENCHMARK(upload_known)->Name("upload/dump: a known picture uploaded again");

__attribute__((noinline)) void plain_draw(const PnHalDrawState* state, const PnHalVertex* vertices, std::uint32_t n) {
  benchmark::DoNotOptimize(state);
  benchmark::DoNotOptimize(vertices);
  benchmark::DoNotOptimize(n);
}

void draw_baseline(benchmark::State& state) {
  void (*volatile call)(const PnHalDrawState*, const PnHalVertex*, std::uint32_t) = plain_draw;
  PnHalDrawState draw{};
  draw.texture = 1;
  PnHalVertex vertices[4] = {};
  for (auto _ : state) call(&draw, vertices, 4);
}
BENCHMARK(draw_baseline)->Name("draw/baseline: indirect call");

void draw_known(benchmark::State& state) {
  started_dump();
  PnHalDrawState draw{};
  draw.texture = 1;
  PnHalVertex vertices[4] = {};
  for (PnHalVertex& v : vertices) v.rhw = 0.5f;  // world: the scan stops once the key is known as world
  for (auto _ : state) texdump::on_draw(&draw, vertices, 4);
}
BENCHMARK(draw_known)->Name("draw/dump: a draw of a known world texture");

}  // namespace
