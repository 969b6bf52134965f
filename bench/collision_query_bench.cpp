// The line query, run many times a frame by the skater physics, the camera
// and the ground probes: CollisionKit::query_line on a laid level of 4 x 4
// blockmap cells with two static objects of 16 floor tiles each per cell,
// through the attached library (every call by retail address resolved by
// the standalone host, as in the game). A ground probe (one cell) and a
// diagonal across the grid (seven cells), each beside the plain baseline of
// the same faces' box and plane tests over host arrays.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "runtime/bridge/guest_scalar.h"
#include "tests/kitdll/attached_library.h"

namespace {

using plankrun::runtime::guest::write_scalar;
using Point = std::array<std::int32_t, 3>;

constexpr std::uint32_t kRetailBegin = 0x400000, kRetailEnd = 0xA100000;
constexpr std::uint32_t kBlockmap = 0x567F80;
constexpr std::uint32_t kModelTables = 0x56D43C;  // region slot 0's model table word
constexpr std::uint32_t kObjects = 0x600000, kModels = 0x620000, kModelTable = 0x630000, kLists = 0x640000;
constexpr std::uint32_t kLine = 0x7FF01000;
constexpr int kCells = 4, kCellUnits = 64, kTiles = 4, kTileUnits = 16;
constexpr int kFaceSize = 16;

constexpr std::int32_t q12(int units) { return units * 4096; }

// One tile of the floor model: its corners' box and its plane, in units.
struct Tile {
  std::int32_t min[3], max[3];
  std::int32_t v0[3];
};

struct Level {
  plankrun::runtime::flat_memory::RetailMemory* memory = nullptr;
  std::vector<Tile> tiles;  // the host copy of every object's tiles, by cell

  template <typename T>
  void put(std::uint32_t address, T value) const {
    write_scalar(*memory, address, value);
  }
  void put16s(std::uint32_t address, std::initializer_list<int> values) const {
    for (int v : values) put(address, static_cast<std::int16_t>(v)), address += 2;
  }

  // A model of kTiles x kTiles floor quads at height y, centred on its origin.
  void lay_model(std::uint32_t model, int y) const {
    const int half = kTiles * kTileUnits / 2;
    const int side = kTiles + 1;
    put<std::uint16_t>(model + 2, static_cast<std::uint16_t>(side * side));
    put<std::uint16_t>(model + 4, 1);
    put<std::uint16_t>(model + 6, kTiles * kTiles);
    put<std::int32_t>(model + 8, q12(2 * half));
    put16s(model + 12, {half, -half, y, y, half, -half});
    std::uint32_t at = model + 28;
    for (int j = 0; j < side; ++j) {
      for (int i = 0; i < side; ++i, at += 8) put16s(at, {-half + kTileUnits * i, y, -half + kTileUnits * j, 0});
    }
    put16s(at, {0, 4096, 0, 0});
    at += 8;
    for (int j = 0; j < kTiles; ++j) {
      for (int i = 0; i < kTiles; ++i, at += kFaceSize) {
        const int v = j * side + i;
        put<std::uint16_t>(at, 0);
        put<std::uint16_t>(at + 2, kFaceSize);
        for (int c : {0, 1, 2, 3}) {
          const int corner = v + (c & 1) + (c >> 1) * side;
          put<std::uint8_t>(at + 4 + static_cast<std::uint32_t>(c), static_cast<std::uint8_t>(corner));
        }
        put<std::uint16_t>(at + 12, 0);
        put<std::uint16_t>(at + 14, 0);
      }
    }
  }

  void lay() {
    plankrun::testing::commit_guest(kRetailBegin, kRetailEnd - kRetailBegin);
    memory = &plankrun::kitdll::g_kits->skater_kit.bridge.memory;
    for (std::uint32_t i = 0; i < 1632; i += 4) put<std::uint32_t>(kBlockmap + i, 0);
    put<std::uint32_t>(kBlockmap, 1);
    for (std::uint32_t i = 0; i < 4; ++i) put<std::int32_t>(kBlockmap + 4 + 4 * i, i < 2 ? 0 : q12(kCells * kCellUnits));
    put<std::int32_t>(kBlockmap + 20, q12(kCellUnits));
    put16s(kBlockmap + 28, {kCells, kCells});
    put<std::uint32_t>(kModelTables, kModelTable);
    const int heights[2] = {0, -40};
    for (int m = 0; m < 2; ++m) {
      lay_model(kModels + 0x1000 * static_cast<std::uint32_t>(m), heights[m]);
      put<std::uint32_t>(kModelTable + 4 * static_cast<std::uint32_t>(m), kModels + 0x1000 * static_cast<std::uint32_t>(m));
    }
    std::uint32_t object = kObjects;
    for (int cx = 0; cx < kCells; ++cx) {
      for (int cz = 0; cz < kCells; ++cz) {
        const std::uint32_t list = kLists + 0x10 * static_cast<std::uint32_t>(cx * 20 + cz);
        put<std::uint32_t>(kBlockmap + 32 + 80 * static_cast<std::uint32_t>(cx) + 4 * static_cast<std::uint32_t>(cz), list);
        for (int m = 0; m < 2; ++m, object += 0x100) {
          const int centre[3] = {cx * kCellUnits + kCellUnits / 2, 0, cz * kCellUnits + kCellUnits / 2};
          for (std::uint32_t b = 0; b < 0x100; b += 4) put<std::uint32_t>(object + b, 0);
          for (std::uint32_t axis = 0; axis < 3; ++axis) put<std::int32_t>(object + 8 + 4 * axis, q12(centre[axis]));
          put<std::uint16_t>(object + 26, static_cast<std::uint16_t>(m));
          put<std::uint32_t>(list + 4 * static_cast<std::uint32_t>(m), object);
          for (int j = 0; j < kTiles; ++j) {
            for (int i = 0; i < kTiles; ++i) {
              const int x = centre[0] - 32 + kTileUnits * i, z = centre[2] - 32 + kTileUnits * j;
              tiles.push_back(Tile{{x, heights[m], z}, {x + kTileUnits, heights[m], z + kTileUnits}, {x, heights[m], z}});
            }
          }
        }
        put<std::uint32_t>(list + 8, 0);
      }
    }
    plankrun::kitdll::g_kits->skater_kit.flush_cache();
  }
};

Level& level() {
  static Level laid = [] {
    plankrun::testing::attach_library();
    Level l;
    l.lay();
    return l;
  }();
  return laid;
}

// The tiles of the cells the line visits (the objects of cell (cx, cz) are
// entries 32 (4 cx + cz) onwards).
std::vector<Tile> tiles_of(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<Tile> out;
  for (const auto& [cx, cz] : cells) {
    const auto first = level().tiles.begin() + 2 * kTiles * kTiles * (cx * kCells + cz);
    out.insert(out.end(), first, first + 2 * kTiles * kTiles);
  }
  return out;
}

// The plain work of the query on host arrays: each tile's box against the
// line's box widened by four units, then the plane distances of the two
// end points and the nearest crossing.
std::int32_t nearest_crossing(const std::vector<Tile>& tiles, const Point& start, const Point& end) {
  std::int32_t lo[3], hi[3], s[3], e[3];
  for (int axis = 0; axis < 3; ++axis) {
    s[axis] = start[axis] >> 12;
    e[axis] = end[axis] >> 12;
    lo[axis] = (s[axis] < e[axis] ? s[axis] : e[axis]) - 4;
    hi[axis] = (s[axis] < e[axis] ? e[axis] : s[axis]) + 4;
  }
  std::int32_t best = 0x4000;
  for (const Tile& t : tiles) {
    bool overlap = true;
    for (int axis = 0; axis < 3; ++axis) overlap = overlap && t.min[axis] <= hi[axis] && t.max[axis] >= lo[axis];
    if (!overlap) continue;
    const std::int32_t d0 = (s[1] - t.v0[1]) * 4096, d1 = (e[1] - t.v0[1]) * 4096;
    if (d0 < 0 || d1 > 0 || d0 == d1) continue;
    const std::int32_t p = static_cast<std::int32_t>(static_cast<std::int64_t>(d0) * 0x4000 / (d0 - d1));
    if (p < best) best = p;
  }
  return best;
}

const Point kProbeStart = {q12(100), q12(20), q12(90)}, kProbeEnd = {q12(100), q12(-20), q12(90)};
const Point kDiagonalStart = {q12(5), q12(10), q12(5)}, kDiagonalEnd = {q12(250), q12(-10), q12(220)};

void run_query(benchmark::State& state, const Point& start, const Point& end) {
  level();
  auto& kit = plankrun::kitdll::g_kits->skater_kit;
  if (kit.query_line(start, end, kLine) == 0) state.SkipWithError("the line hits nothing");
  for (auto _ : state) benchmark::DoNotOptimize(kit.query_line(start, end, kLine));
}

void run_baseline(benchmark::State& state, const std::vector<Tile>& tiles, const Point& start, const Point& end) {
  for (auto _ : state) benchmark::DoNotOptimize(nearest_crossing(tiles, start, end));
}

void probe_baseline(benchmark::State& state) { run_baseline(state, tiles_of({{1, 1}}), kProbeStart, kProbeEnd); }
void probe_query(benchmark::State& state) { run_query(state, kProbeStart, kProbeEnd); }
void diagonal_baseline(benchmark::State& state) {
  run_baseline(state, tiles_of({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}), kDiagonalStart, kDiagonalEnd);
}
void diagonal_query(benchmark::State& state) { run_query(state, kDiagonalStart, kDiagonalEnd); }

}  // namespace

BENCHMARK(probe_baseline)->Name("ground probe/baseline: host face boxes");
BENCHMARK(probe_query)->Name("ground probe/query_line");
BENCHMARK(diagonal_baseline)->Name("diagonal/baseline: host face boxes");
BENCHMARK(diagonal_query)->Name("diagonal/query_line");
