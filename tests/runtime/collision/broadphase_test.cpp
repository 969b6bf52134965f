#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/runtime/collision/collision_arena.h"

namespace plankrun::testing {
namespace {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

constexpr std::uint32_t kBroadphase = 0x4660B0;
constexpr std::uint32_t kCell = 0x4638D0;
constexpr std::uint32_t kPrepare = 0x4628F0;
constexpr std::uint32_t kCommit = 0x463D50;
constexpr std::uint32_t kLists = 0x650000;  // one empty list for each cell
constexpr int kSize = 64;                   // units a cell

class Broadphase : public CollisionArena {
 protected:
  // A grid of 64-unit cells from the origin, each cell with its own (empty)
  // list, so that a visited cell can be told from the word handed on.
  void grid(int nx, int nz, int columns_wide = 0) {
    BlockmapSpec spec{.cell_size = q12(kSize), .nx = nx, .nz = nz};
    if (columns_wide != 0) spec.x1 = q12(kSize * columns_wide);
    put_blockmap(a, spec);
    for (int cx = 0; cx < 20; ++cx) {
      for (int cz = 0; cz < 20; ++cz) put_cell_list(a, cx, cz, list_of(cx, cz), {});
    }
  }
  static std::uint32_t list_of(int cx, int cz) { return kLists + 0x10 * static_cast<std::uint32_t>(20 * cx + cz); }

  // The broad phase of a prepared line between two points (units).
  Cells walk(const Triple& from, const Triple& to, std::uint32_t prepare = 1) {
    set_line({q12(from[0]), q12(from[1]), q12(from[2])}, {q12(to[0]), q12(to[1]), q12(to[2])});
    call(0x4624D0, kLine);
    forget_calls();
    call(kBroadphase, kLine, prepare);
    Cells cells;
    for (const auto& args : calls_to(kCell)) {
      const std::uint32_t index = (args.at(0) - kLists) / 0x10;
      cells.emplace_back(static_cast<int>(index / 20), static_cast<int>(index % 20));
    }
    return cells;
  }
};

TEST_F(Broadphase, TheOptionWordsSetTheFaceMasks) {
  grid(1, 1);
  struct Case {
    std::uint32_t c74, c78, c7c, c80, c84;
    std::uint32_t exclude, require;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0x200000, 0xFFFFFFFF}, {0, 1, 0, 0, 0, 0, 0xFFFFFFFF},
      {0, 1, 0, 0, 1, 0x400000, 0xFFFFFFFF}, {0, 1, 1, 0, 1, 0, 0xFFFFFFFF},
      {0, 0, 1, 0, 0, 0x600000, 0xFFFFFFFF}, {1, 1, 0, 0, 0, 0, 0xFFEFFFFF},
      {0, 1, 0, 1, 0, 0, 0xFFFDFFFF},        {1, 1, 0, 1, 0, 0, 0xFFEDFFFF},
  };
  for (const Case& c : cases) {
    put_u32(0x567C74, c.c74);
    put_u32(0x567C78, c.c78);
    put_u32(0x567C7C, c.c7c);
    put_u32(0x567C80, c.c80);
    put_u32(0x567C84, c.c84);
    walk({10, 0, 10}, {20, 0, 20});
    EXPECT_EQ(u32(0x567A60), c.exclude) << std::hex << c.c74 << c.c78 << c.c7c << c.c80 << c.c84;
    EXPECT_EQ(u32(0x567A68), c.require) << std::hex << c.c74 << c.c78 << c.c7c << c.c80 << c.c84;
  }
}

TEST_F(Broadphase, LinesBesideTheGridVisitNoCellButStillCommit) {
  grid(4, 4);
  const std::pair<Triple, Triple> lines[] = {
      {{-20, 0, 10}, {-1, 0, 200}},    // below X0
      {{257, 0, 10}, {300, 0, 200}},   // above X1
      {{10, 0, -50}, {200, 0, -1}},    // below Z0
      {{10, 0, 257}, {200, 0, 400}},   // above Z1
      {{10, 0, 300}, {10, 0, 300}},    // a point above Z1
  };
  for (const auto& [from, to] : lines) {
    EXPECT_EQ(walk(from, to), Cells{}) << from[0] << " " << from[2];
    EXPECT_EQ(calls_to(kCommit), (std::vector<std::vector<std::uint32_t>>{{kLine}}));
  }
}

TEST_F(Broadphase, CellsAreVisitedInTheOrderTheLineMeetsThem) {
  grid(4, 4);
  // A vertical line: one cell; on X1 it belongs to the last column.
  EXPECT_EQ(walk({100, 10, 150}, {100, -10, 150}), (Cells{{1, 2}}));
  EXPECT_EQ(walk({256, 10, 20}, {256, -10, 20}), (Cells{{3, 0}}));
  // Through two cell corners: X steps first on each tie.
  EXPECT_EQ(walk({32, 0, 32}, {160, 0, 160}), (Cells{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}));
  // Backwards along z, clipped to the grid at both ends.
  EXPECT_EQ(walk({70, 0, 300}, {70, 0, -40}), (Cells{{1, 3}, {1, 2}, {1, 1}, {1, 0}}));
  // From outside x, clipped onto X0.
  EXPECT_EQ(walk({-100, 0, 10}, {100, 0, 10}), (Cells{{0, 0}, {1, 0}}));
}

TEST_F(Broadphase, ASegmentLeavingTheGridStopsThere) {
  // The corners span four columns but the grid counts two: the walk stops
  // where the counts end, and the end cell is not visited.
  grid(2, 4, 4);
  EXPECT_EQ(walk({10, 0, 10}, {200, 0, 10}), (Cells{{0, 0}, {1, 0}}));
}

TEST_F(Broadphase, APointOutsideTheCountsIsReportedAndNotVisited) {
  grid(2, 4, 4);
  EXPECT_EQ(walk({200, 10, 10}, {200, -10, 10}), Cells{});
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x533E08}));
  EXPECT_EQ(u32(0x568638), 329u);
  EXPECT_EQ(a.bytes(0x56881C, 12), std::string("m3dzone.cpp\0", 12));
}

TEST_F(Broadphase, WithoutABlockmapTheLinkedObjectsAreTestedAndTheSurfaceCommitted) {
  grid(4, 4);
  put_u32(0x567F80, 0);
  put_u32(0x56AF40, 0x660000);
  EXPECT_EQ(walk({10, 0, 10}, {100, 0, 100}), Cells{});
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x533E20}));
  EXPECT_EQ(calls_to(kPrepare), (std::vector<std::vector<std::uint32_t>>{{0x660000, kLine}}));
  EXPECT_EQ(calls_to(kCommit).size(), 1u);
  // The flag word 0: no linked objects.
  walk({10, 0, 10}, {100, 0, 100}, 0);
  EXPECT_TRUE(calls_to(kPrepare).empty());
  EXPECT_EQ(calls_to(kCommit).size(), 1u);
}

}  // namespace
}  // namespace plankrun::testing
