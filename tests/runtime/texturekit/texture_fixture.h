#pragma once
// The kits over a whole guest address space with a real surface store behind
// the "ddraw_" services and a host that answers the routines the texture kit
// calls by address: the C-runtime heap (a bump allocator), the bit helpers,
// the palette cache allocation, the record allocation (run on the resource
// kit) and the file seams over one host file.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "runtime/surfaces/surface_store.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

class TextureArena : public KitsArena {
 protected:
  static constexpr std::uint32_t kHeapStart = 0x30000000;
  static constexpr std::uint32_t kFileName = 0x21000000;
  static constexpr std::uint32_t kHandle = 3;

  static inline std::uint32_t heap_next = kHeapStart;
  static std::uint32_t pixels_allocate(std::uint32_t size) {
    const std::uint32_t address = heap_next;
    heap_next += (size + 15) & ~15u;
    return address;
  }
  static void pixels_release(std::uint32_t) {}

  TextureArena() {
    heap_next = kHeapStart;
    // The boot's texture format and limits.
    a.put_i32s(0x6A04D8, {32, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000});
    a.put_i32s(0x6A04F8, {5, 5, 5, 1, 10, 5, 0, 15});
    a.put_i32s(0x6A052C, {1, 0, 256, 256, 1, 1});
    a.host.during = [this](const SeenCall& call) { answer(call); };
  }

  void answer(const SeenCall& call) {
    std::uint32_t& out = a.host.answers[call.name];
    const auto arg = [&call](std::size_t i) { return i < call.args.size() ? call.args[i] : 0u; };
    if (call.name.rfind("ddraw_", 0) == 0) {
      store.call(call.name, call.args, out);
    } else if (call.name == engine(0x5002FE) || call.name == engine(0x4DA460)) {
      out = pixels_allocate(call.name == engine(0x4DA460) ? 24 : arg(0));
    } else if (call.name == engine(0x5002F3)) {
      freed.push_back(arg(0));
    } else if (call.name == engine(0x4D0A20)) {
      out = static_cast<std::uint32_t>(std::popcount(arg(0)));
    } else if (call.name == engine(0x4D0A40)) {
      out = arg(0) == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(arg(0)));
    } else if (call.name == engine(0x4D9880)) {
      out = kits->resource_kit.alloc_record();
    } else if (call.name == engine(0x4E75B0)) {
      out = file.empty() ? 0xFFFFFFFF : kHandle;
      position = 0;
    } else if (call.name == engine(0x4E79F0)) {
      position = arg(1);
    } else if (call.name == engine(0x4E7AD0)) {
      const std::size_t count = std::min<std::size_t>(arg(2), file.size() - std::min(file.size(), position));
      std::memcpy(base() + arg(1), file.data() + position, count);
      position += count;
      out = static_cast<std::uint32_t>(count);
    }
  }

  static std::string engine(std::uint32_t address) { return runtime::pcplatform::engine_service_name(address); }
  std::byte* base() { return a.memory.base; }

  // A blank record of width x height, 8-bit indices `pixels` through a
  // 256-colour palette whose entry i is `colours[i]`.
  std::uint32_t indexed_record(int width, int height, const std::vector<std::uint8_t>& pixels,
                               const std::vector<std::uint16_t>& colours, std::uint32_t count = 256) {
    const std::uint32_t record = call(0x4D9880);
    const std::uint32_t palette = pixels_allocate(24);
    const std::uint32_t table = pixels_allocate(512);
    for (std::size_t i = 0; i < colours.size(); ++i) a.put<std::uint16_t>(table + 2 * static_cast<std::uint32_t>(i), colours[i]);
    a.put_i32s(palette, {7, static_cast<int>(count), static_cast<int>(table), 0, 0, 0});
    const std::uint32_t source = pixels_allocate(static_cast<std::uint32_t>(pixels.size()) + 16);
    std::memcpy(base() + source, pixels.data(), pixels.size());
    a.put<std::uint32_t>(record + 8, source);
    a.put_i16s(record + 20, {width, height});
    a.put<std::uint32_t>(record + 32, palette);
    return record;
  }
  std::uint16_t texel(std::uint32_t surface, std::uint32_t x, std::uint32_t y) const {
    const runtime::surfaces::Surface* s = store.find(surface);
    return a.get<std::uint16_t>(s->pixels + y * s->pitch + x * 2);
  }
  // Copies the bytes into guest memory at a fresh address.
  std::uint32_t place(const std::string& bytes) {
    const std::uint32_t address = pixels_allocate(static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(base() + address, bytes.data(), bytes.size());
    return address;
  }

  runtime::surfaces::SurfaceStore store{a.memory, &pixels_allocate, &pixels_release};
  std::string file;  // the one file the seams open; empty: every open fails
  std::size_t position = 0;
  std::vector<std::uint32_t> freed;
};

}  // namespace plankrun::testing
