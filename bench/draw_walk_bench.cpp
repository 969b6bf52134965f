// The draw kit's frame walk: an ordering-table chain of fogged, untextured
// four-vertex general polygons walked into draws on a video table that
// discards them, against reading the same vertices from host memory and
// handing them to the same draw; the clear of the ordering table that starts
// each frame, and the walk of a table with nothing in it, against the same
// in host memory.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_words.h"

namespace {

using namespace plankrun::runtime;
namespace words = drawkit::words;

constexpr std::uint32_t kGuestSize = 0x02A00000;  // every state word and table the walk reads, the screen words too
constexpr std::uint32_t kPackets = 0x00700000;
constexpr std::uint32_t kPacketCount = 2000;
constexpr std::uint32_t kVertices = 4;
constexpr std::uint32_t kPacketSize = 24 + 20 * kVertices;

std::uint32_t g_drawn = 0;
void discard(const PnHalDrawState*, std::uint32_t, const PnHalVertex*, std::uint32_t count) { g_drawn += count; }

// A guest space in direct mode with a chain of general polygons.
struct Frame {
  std::vector<std::byte> host = std::vector<std::byte>(kGuestSize);
  flat_memory::RetailMemory memory;
  RetailServices services;
  drawkit::DrawKit kit{memory, services};

  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(memory, address, value);
  }

  Frame() {
    memory.direct = true;
    memory.base = host.data();
    for (std::uint32_t i = 0; i < 256; ++i) {
      put<std::uint32_t>(words::kGammaRed + 4 * i, i << 16);
      put<std::uint32_t>(words::kGammaGreen + 4 * i, i << 8);
      put<std::uint32_t>(words::kGammaBlue + 4 * i, i);
    }
    put<float>(words::kFogStart, 100);
    put<float>(words::kFogScale, 1000);
    put<float>(words::kUnitScale, 1);
    put<std::int32_t>(words::kScreenWidth, 640);
    put<std::int32_t>(words::kScreenHeight, 480);
    put<std::uint8_t>(words::kSceneStarted, 1);
    for (std::uint32_t p = 0; p < kPacketCount; ++p) {
      const std::uint32_t packet = kPackets + p * kPacketSize;
      put<std::uint32_t>(packet, p + 1 < kPacketCount ? packet + kPacketSize : 0);
      put<std::uint32_t>(packet + 4, 0xB0u << 24);
      put<std::uint32_t>(packet + 8, 0);
      put<std::uint32_t>(packet + 16, 0);
      put<std::uint32_t>(packet + 20, kVertices);
      for (std::uint32_t v = 0; v < kVertices; ++v) {
        const std::uint32_t at = packet + 24 + 20 * v;
        put<float>(at, static_cast<float>(10 + (v & 1) * 40));
        put<float>(at + 4, static_cast<float>(10 + (v >> 1) * 40));
        put<float>(at + 8, 0.5F);
        put<float>(at + 12, 0.004F + 0.0001F * static_cast<float>(p % 50));
        put<std::uint32_t>(at + 16, 0x00806040);
      }
    }
  }
};

void walk_baseline(benchmark::State& state) {
  Frame frame;
  PnHalVideo video{};
  video.draw = &discard;
  const PnHalVideo* table = &video;
  benchmark::DoNotOptimize(table);
  std::vector<PnHalVertex> staging(kVertices);
  const PnHalDrawState draw_state{};
  for (auto _ : state) {
    std::uint32_t packet = kPackets;
    while (packet != 0) {
      const std::byte* at = frame.host.data() + packet;
      for (std::uint32_t v = 0; v < kVertices; ++v) {
        std::memcpy(&staging[v], at + 24 + 20 * v, 20);
        staging[v].specular = 0xFF000000;
      }
      table->draw(&draw_state, 0, staging.data(), kVertices);
      std::uint32_t next;
      std::memcpy(&next, at, 4);
      packet = next;
    }
    benchmark::ClobberMemory();
  }
  state.counters["packets"] = kPacketCount;
}

void walk(benchmark::State& state) {
  Frame frame;
  PnHalVideo video{};
  video.draw = &discard;
  drawkit::Output out;
  out.video = &video;
  drawkit::set_output(out);
  for (auto _ : state) {
    frame.kit.draw_polygon_list(kPackets);
    benchmark::ClobberMemory();
  }
  drawkit::set_output({});
  state.counters["packets"] = kPacketCount;
}

// The frame's ordering-table clear: zero the table, link each entry to the one
// before it and end the chain at the first.
constexpr std::uint32_t kTable = 0x00500000;
constexpr std::uint32_t kTableEntries = 4096;

void clear_baseline(benchmark::State& state) {
  Frame frame;
  std::byte* table = frame.host.data() + kTable;
  for (auto _ : state) {
    std::memset(table, 0, 8 * kTableEntries);
    for (std::uint32_t i = 0; i < kTableEntries; ++i) {
      const std::uint32_t previous = kTable + 8 * i - 8;
      std::memcpy(table + 8 * i, &previous, 4);
    }
    std::memset(table, 0, 4);
    benchmark::ClobberMemory();
  }
}

void clear(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) {
    frame.kit.clear_ordering_table(kTable, kTableEntries);
    benchmark::ClobberMemory();
  }
}

// The walk of a frame's ordering table with nothing in it: 4096 empty
// entries, each linked to the one before.
void empty_baseline(benchmark::State& state) {
  Frame frame;
  frame.kit.clear_ordering_table(kTable, kTableEntries);
  const std::byte* host = frame.host.data();
  for (auto _ : state) {
    std::uint32_t entries = 0;
    for (std::uint32_t at = kTable + 8 * (kTableEntries - 1); at != 0;) {
      std::uint32_t second;
      std::memcpy(&second, host + at + 4, 4);
      if (second != 0) break;
      std::memcpy(&at, host + at, 4);
      ++entries;
    }
    benchmark::DoNotOptimize(entries);
  }
}

void empty_walk(benchmark::State& state) {
  Frame frame;
  frame.kit.clear_ordering_table(kTable, kTableEntries);
  for (auto _ : state) {
    frame.kit.draw_polygon_list(kTable + 8 * (kTableEntries - 1));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(walk_baseline)->Name("walk/baseline: 2000 packets copied to a draw");
BENCHMARK(walk)->Name("walk/draw kit: 2000 fogged general polygons");
BENCHMARK(clear_baseline)->Name("clear/baseline: a host loop clearing and linking 4096 entries");
BENCHMARK(clear)->Name("clear/Db_ClearOrderingTable of 4096 entries");
BENCHMARK(empty_baseline)->Name("empty/baseline: a host walk of 4096 empty entries");
BENCHMARK(empty_walk)->Name("empty/D3D_DrawPolygonList over 4096 empty entries");

}  // namespace
