// The atmosphere's per-draw and per-frame work: the lamp search of a lamp
// quad against a nearly full lamp table (beside hash lookups), the lamp test of a full upload, the
// choice of the lamps shown at each record, and the sky-band harvest of a
// sky draw, each beside the plain loop of the same size.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "video/atmosphere_geometry.h"
#include "video/lit_texture_list.h"

namespace {

namespace atmos = plankrun::video::atmos;
namespace lamps = plankrun::video::lamps;

PnHalAtmosphere view() {
  PnHalAtmosphere a{};
  a.view_inv[0][0] = a.view_inv[1][1] = a.view_inv[2][2] = 1.0f;
  a.proj[0] = 320.0f;
  a.proj[1] = 320.0f;
  a.proj[2] = 240.0f;
  a.proj[3] = 1.0f;
  a.lit[3] = 1.0f;
  return a;
}

// 700 lamps in a row 1000 units apart; the quad's 16 points fall beside the last one.
std::vector<atmos::Lamp> table() {
  std::vector<atmos::Lamp> out;
  for (int i = 0; i < 700; ++i) out.push_back({{1000.0f * i, 0, 0}, {1, 1, 1}});
  return out;
}

// What a grid search should approach: a hash lookup for each of the 16 points.
void lamps_baseline(benchmark::State& state) {
  std::unordered_map<std::uint64_t, int> cells;
  for (int i = 0; i < 700; ++i) cells[static_cast<std::uint64_t>(i) * 2654435761u] = i;
  for (auto _ : state) {
    int found = 0;
    for (std::uint64_t k = 0; k < 16; ++k) found += cells.count((690 + k % 10) * 2654435761u) != 0 ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}

void lamps_search(benchmark::State& state) {
  const PnHalAtmosphere a = view();
  // A quad of 1800 x 1800 world units at depth 320 (rhw 1): 4 x 4 points,
  // each beside a lamp at the end of the table, so that every point finds
  // its lamp and merges.
  const PnHalVertex quad[4] = {{0, 0, 0.5f, 1, 0, 0, 0, 0}, {1800, 0, 0.5f, 1, 0, 0, 0, 0},
                               {1800, 1800, 0.5f, 1, 0, 0, 0, 0}, {0, 1800, 0.5f, 1, 0, 0, 0, 0}};
  std::vector<atmos::Vec3> samples;
  atmos::lamp_samples(a, PN_PRIM_FAN, quad, 4, samples);
  const std::vector<atmos::Lamp> row = table();
  atmos::LampTable lamps;
  for (std::size_t i = 0; i + samples.size() < row.size(); ++i) lamps.add(row[i].at, row[i].colour);
  for (const atmos::Vec3& at : samples) lamps.add({at.x + 10, at.y, at.z}, {1, 1, 1});
  for (auto _ : state) {
    samples.clear();
    atmos::lamp_samples(a, PN_PRIM_FAN, quad, 4, samples);
    for (const atmos::Vec3& at : samples) benchmark::DoNotOptimize(lamps.add(at, {1, 1, 1}));
  }
  state.counters["points"] = static_cast<double>(samples.size());
}

std::vector<std::uint32_t> texels() {
  std::vector<std::uint32_t> out(128 * 128);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
  return out;
}

void upload_baseline(benchmark::State& state) {
  const std::vector<std::uint32_t> t = texels();
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (std::uint32_t v : t) sum += (v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF);
    benchmark::DoNotOptimize(sum);
  }
}

// Every full upload is keyed and looked up; only a lamp's texels are scanned for its colour.
void upload_lamp_test(benchmark::State& state) {
  const std::vector<std::uint32_t> t = texels();
  const std::vector<lamps::Override> overrides = lamps::parse_list("+0000000000000001\n-0000000000000002\n");
  for (auto _ : state) {
    const std::uint64_t key = pn_hal_texture_key(128, 128, PN_TEXTURE_BGRA8888, t.data(), t.size() * 4);
    benchmark::DoNotOptimize(lamps::is_lamp(key, overrides));
  }
}

void upload_lamp_colour(benchmark::State& state) {
  const std::vector<std::uint32_t> t = texels();
  for (auto _ : state) benchmark::DoNotOptimize(lamps::lamp_colour(PN_TEXTURE_BGRA8888, t.data(), 128, 128));
}

void sky_baseline(benchmark::State& state) {
  // One direction and one angle per harvested point: (640 + 100) x 2 / 4 points, twice.
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < 740; ++i) sum += std::atan2(320.0f, static_cast<float>(i) - 320.0f);
    benchmark::DoNotOptimize(sum);
  }
}

void sky_harvest(benchmark::State& state) {
  const PnHalAtmosphere a = view();
  std::array<float, 2 * atmos::kSectors> band{};
  const PnHalVertex quad[4] = {{0, 0, 0, 1, 0, 0, 0, 0}, {640, 0, 0, 1, 0, 0, 0, 0}, {640, 100, 0, 1, 0, 0, 0, 0},
                               {0, 100, 0, 1, 0, 0, 0, 0}};
  for (auto _ : state) {
    atmos::harvest_sky(a, PN_PRIM_FAN, quad, 4, band);
    benchmark::DoNotOptimize(band.data());
  }
}

// Once a frame: the eight lamps nearest the camera out of a full table.
void shown_baseline(benchmark::State& state) {
  std::vector<atmos::Lamp> lamps = table();
  lamps.resize(atmos::kMaxLamps, lamps.back());
  for (auto _ : state) {
    float nearest = 1e30f;
    for (const atmos::Lamp& l : lamps) nearest = std::min(nearest, l.at.x * l.at.x + l.at.y * l.at.y + l.at.z * l.at.z);
    benchmark::DoNotOptimize(nearest);
  }
}

void shown_nearest(benchmark::State& state) {
  PnHalAtmosphere a = view();
  a.view_pos[0] = 350000.0f;  // in the middle of the row, so that nearer lamps keep coming
  std::vector<atmos::Lamp> lamps = table();
  for (std::size_t i = lamps.size(); i < atmos::kMaxLamps; ++i) {
    lamps.push_back({{-1000.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}});
  }
  std::array<float, 4 * atmos::kShown> at{}, colour{};
  for (auto _ : state) benchmark::DoNotOptimize(atmos::choose_shown(lamps, a, at, colour));
}

BENCHMARK(lamps_baseline)->Name("lamps/baseline: 16 hash lookups among 700 cells");
BENCHMARK(lamps_search)->Name("lamps/search of a 4 x 4 quad against 700 lamps");
BENCHMARK(upload_baseline)->Name("upload/baseline: one pass over 128 x 128 texels");
BENCHMARK(upload_lamp_test)->Name("upload/lamp test of a 128 x 128 upload");
BENCHMARK(upload_lamp_colour)->Name("upload/lamp colour of a 128 x 128 lamp upload");
BENCHMARK(shown_baseline)->Name("shown/baseline: one scan of 768 lamps");
BENCHMARK(shown_nearest)->Name("shown/the eight lamps nearest the camera of 768");
BENCHMARK(sky_baseline)->Name("sky/baseline: 740 angles");
BENCHMARK(sky_harvest)->Name("sky/harvest of a 640 x 100 sky quad");

}  // namespace
