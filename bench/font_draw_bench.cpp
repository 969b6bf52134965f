// Font_Draw of a 32-character text (layout, alignment and one glyph-draw
// service call per glyph) against a plain baseline: the same glyph widths
// summed from a host table and one virtual host call per glyph.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/frontend/text/font_tools.h"

namespace {

namespace font = plankrun::runtime::frontend::font;

constexpr std::uint32_t kFont = 0x1000, kGlyphs = 0x2000, kImages = 0x3000, kText = 0x5000;
constexpr char kLine[] = "Score 12345 Combo 67 Gap 890 ABC";  // 32 characters

// A host that answers every service with 0 and counts the calls.
class CountingHost final : public plankrun::runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string&, const std::vector<std::uint32_t>&, const std::string&) override {
    ++calls;
    return 0;
  }
  // As the standalone host, a call by address arrives as a number.
  std::uint32_t call_address(std::uint32_t, bool, plankrun::runtime::CallWords, const std::string&) override {
    ++calls;
    return 0;
  }
  std::uint32_t calls = 0;
};

// A small guest space holding one 40-glyph letters font and the text.
struct FontPage {
  std::vector<std::uint8_t> host = std::vector<std::uint8_t>(0x10000, 0);
  plankrun::runtime::flat_memory::RetailMemory memory;
  plankrun::runtime::RetailServices services;
  CountingHost counting;
  FontPage() {
    memory.direct = true;
    memory.base = reinterpret_cast<std::byte*>(host.data());
    services.host = &counting;
    auto word = [&](std::uint32_t at, std::uint32_t value) {
      for (int i = 0; i < 4; ++i) host[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    word(kFont + font::kSpacing, 4);
    word(kFont + font::kVAlign, 3);
    word(kFont + font::kScale, 4096);
    word(kFont + font::kGlyphs, kGlyphs);
    word(kFont + font::kGlyphCount, 40);
    for (std::uint32_t glyph = 0; glyph <= 40; ++glyph) {
      word(kGlyphs + 8 * glyph, kImages + 16 * glyph);
      host[kGlyphs + 8 * glyph + 4] = static_cast<std::uint8_t>(8 + glyph % 5);
      host[kGlyphs + 8 * glyph + 5] = 12;
      host[kGlyphs + 8 * glyph + 6] = 9;
    }
    for (std::size_t i = 0; i < sizeof kLine; ++i) host[kText + i] = static_cast<std::uint8_t>(kLine[i]);
  }
};

struct NullDraw {
  virtual ~NullDraw() = default;
  virtual void draw(std::uint32_t image, std::int32_t x, std::int32_t y) = 0;
};
struct SummingDraw final : NullDraw {
  void draw(std::uint32_t image, std::int32_t x, std::int32_t y) override { sum += image + x + y; }
  std::uint32_t sum = 0;
};

void font_draw_baseline(benchmark::State& state) {
  FontPage page;
  std::uint8_t widths[256];
  for (int c = 0; c < 256; ++c) widths[c] = static_cast<std::uint8_t>(8 + c % 5);
  SummingDraw summing;
  NullDraw* sink = &summing;
  benchmark::DoNotOptimize(sink);
  for (auto _ : state) {
    std::int32_t pen = 0;
    for (const char c : std::string_view(kLine)) {
      sink->draw(kImages, pen >> 12, 100);
      pen += (widths[static_cast<std::uint8_t>(c)] + 4) * 4096;
    }
    benchmark::DoNotOptimize(pen);
  }
  benchmark::DoNotOptimize(summing.sum);
}

void font_draw_line(benchmark::State& state) {
  FontPage page;
  plankrun::runtime::frontend::FontTools fonts(page.memory, page.services);
  fonts.set_mapping(kFont, 0);
  for (auto _ : state) fonts.draw(kFont, 100, 100, kText, 0);
  benchmark::DoNotOptimize(page.counting.calls);
}

}  // namespace

BENCHMARK(font_draw_baseline)->Name("font_draw/baseline: table widths and a virtual call per glyph");
BENCHMARK(font_draw_line)->Name("font_draw/Font_Draw of a 32-character line");
