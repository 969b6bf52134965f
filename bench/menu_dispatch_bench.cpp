// The menu toolkit's devirtualised guest virtual calls (one guest read of the
// vtable word and a direct call, no service call) against a plain indirect
// call through a host table chosen by the same word.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace {

namespace frontend = plankrun::runtime::frontend;

constexpr std::uint32_t kItems = 64;
constexpr std::uint32_t kItemSize = 64;

// A small guest space holding a page of menu rows, each beginning with its
// retail vtable word.
struct MenuPage {
  std::vector<std::uint32_t> host = std::vector<std::uint32_t>(kItems * kItemSize / 4, 0);
  plankrun::runtime::flat_memory::RetailMemory memory;
  plankrun::runtime::RetailServices services;
  MenuPage() {
    memory.direct = true;
    memory.base = reinterpret_cast<std::byte*>(host.data());
    for (std::uint32_t i = 0; i < kItems; ++i) host[i * kItemSize / 4] = frontend::menu_vtable::kRow;
  }
};

using Slot = std::uint32_t (*)(std::uint32_t object, const std::vector<std::uint32_t>& words);
std::uint32_t answer_first(std::uint32_t, const std::vector<std::uint32_t>& words) {
  return words.empty() ? 0 : words[0];
}

void dispatch_baseline(benchmark::State& state) {
  MenuPage page;
  Slot table[8];
  for (Slot& slot : table) slot = &answer_first;
  benchmark::DoNotOptimize(table);
  const std::vector<std::uint32_t> words = {3};
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kItems; ++i) {
      const std::uint32_t vtable = page.host[i * kItemSize / 4];
      sum += table[(vtable >> 3) & 7](i * kItemSize, words);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void dispatch_item(benchmark::State& state) {
  MenuPage page;
  frontend::MenuToolkit menus(page.memory, page.services, nullptr, nullptr);
  const std::vector<std::uint32_t> words = {3};
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kItems; ++i) sum += menus.vcall_item("item_snap", i * kItemSize, 6, words);
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(dispatch_baseline)->Name("dispatch/baseline: indirect calls on 64 items");
BENCHMARK(dispatch_item)->Name("dispatch/devirtualised item calls on 64 items");
