// The per-frame weather meshes (full rain, full snow, the cloud dome) against
// writing the same number of vertices plainly into a reused list.

#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/atmosphere/cloud_mesh.h"
#include "runtime/weather/precipitation.h"

namespace {

using namespace plankrun::runtime;

// A fixed view with no rotation (the identity matrix) and its centre in the middle of a 640 x 480
// picture, so each pass builds from the same input.
weather::Camera camera() {
  weather::Camera c;
  c.position = {0, -200, 0};
  c.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  c.projection_distance = 300;
  c.centre_x = 320;
  c.centre_y = 240;
  c.depth_scale = 16;
  c.width = 640;
  c.height = 480;
  return c;
}

// Writes n plain vertices: the floor any mesh of that size costs.
void plain_vertices(benchmark::State& state, std::size_t n) {
  // Kept outside the loop: clear() leaves the capacity, so only the first pass pays for growing
  // the list.
  std::vector<PnHalVertex> out;
  for (auto _ : state) {
    out.clear();
    for (std::size_t v = 0; v < n; ++v) out.push_back({static_cast<float>(v), 1, 0.5F, 1, 0xFF000000U, 0xFF000000U, 0, 0});
    benchmark::DoNotOptimize(out.data());
  }
}

void falling(benchmark::State& state, std::int32_t kind) {
  std::vector<PnHalVertex> out;
  const weather::Precipitation p{.kind = kind, .intensity = 1, .wind = 0.3F, .daylight = 1, .time = 12.5};
  // An untimed first build grows the list and gives the vertex count for the counter.
  build_precipitation(p, camera(), nullptr, out);
  const std::size_t size = out.size();
  for (auto _ : state) {
    out.clear();
    build_precipitation(p, camera(), nullptr, out);
    benchmark::DoNotOptimize(out.data());
  }
  // Shows the mesh's real size beside the time. The baselines' counts are written by hand, so
  // compare them with this counter after a change to the mesh.
  state.counters["vertices"] = static_cast<double>(size);
}

void clouds(benchmark::State& state) {
  atmosphere::Clouds c;
  c.coverage = 0.8F;
  c.lit = {0.9F, 0.9F, 0.9F};
  c.shade = {0.4F, 0.4F, 0.45F};
  c.glow = 0.3F;
  c.sun = {0, -0.5F, 0.866F};
  // The rotation is a 45-degree tilt about the x axis, 0.70710678 being both its sine and its
  // cosine.
  const atmosphere::SkyView view{{1, 0, 0, 0, 0.70710678F, 0.70710678F, 0, -0.70710678F, 0.70710678F}, 100, 320, 240, 640, 480};
  std::vector<PnHalVertex> out;
  for (auto _ : state) {
    out.clear();
    atmosphere::build_clouds(c, view, 500, 0.5F, out);
    benchmark::DoNotOptimize(out.data());
  }
}

// BENCHMARK registers functions that take only the state, so these wrappers supply the count or
// the kind: 1 for rain, 2 for snow.
void rain_baseline(benchmark::State& state) { plain_vertices(state, 36000); }
void rain(benchmark::State& state) { falling(state, 1); }
void snow_baseline(benchmark::State& state) { plain_vertices(state, 48000); }
void snow(benchmark::State& state) { falling(state, 2); }
void clouds_baseline(benchmark::State& state) { plain_vertices(state, 12600); }

// Each mesh has its own baseline because the vertex counts differ; the name before the slash ties
// the pair together.
BENCHMARK(rain_baseline)->Name("rain/baseline: 36000 plain vertices");
BENCHMARK(rain)->Name("rain/full rain");
BENCHMARK(snow_baseline)->Name("snow/baseline: 48000 plain vertices");
BENCHMARK(snow)->Name("snow/full snow");
BENCHMARK(clouds_baseline)->Name("clouds/baseline: 12600 plain vertices");
BENCHMARK(clouds)->Name("clouds/cloud dome");

}  // namespace
