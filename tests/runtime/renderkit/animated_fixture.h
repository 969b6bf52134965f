#pragma once
// An animated object of region 2 with its model's records (part counts,
// hierarchy, animation table) laid at fixed guest addresses, over the render
// natives' arena.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {

struct AnimatedFixture : RenderNatives {
  static constexpr std::uint32_t kRegionIndex = 2;
  static constexpr std::uint32_t kRegion = region_record(kRegionIndex);
  static constexpr std::uint32_t kObject = 0x700000;
  static constexpr std::uint32_t kModels = 0x710000, kPartTable = 0x711000, kHierarchy = 0x712000;
  static constexpr std::uint32_t kTable = 0x720000;  // animation table; data from kTable + 0x1000
  static constexpr std::uint32_t kData = kTable + 0x1000;
  static constexpr std::uint32_t kTween = 0x567CB0;

  AnimatedFixture() {
    put_u8(kObject + 31, kRegionIndex);
    a.put(kRegion + 20, kModels);
    a.put(kRegion + 24, kPartTable);
    a.put(kRegion + 28, kTable);
    a.put(kRegion + 32, kHierarchy);
    put_u8(kRegion + 10, 1);
  }

  // `bones` parts, in both part counts and the bone count.
  void parts(std::uint32_t bones) {
    a.put(kModels - 4, bones);
    a.put(kPartTable + 8, bones);
    a.put(kRegion + 56, static_cast<std::uint16_t>(bones));
  }
  void parents(std::initializer_list<int> of) { a.put_i16s(kHierarchy, of); }
  // The chunk tag and the animations' entry words; data offsets `stride` apart from kData.
  void animations(std::uint32_t tag, std::initializer_list<std::uint32_t> words, std::uint32_t stride = 0x1000) {
    a.put(kTable - 8, tag);
    a.put(kTable, static_cast<std::uint32_t>(words.size()));
    std::uint32_t i = 0;
    for (std::uint32_t word : words) {
      a.put(kTable + 4 + 8 * i, kData - kTable + stride * i);
      a.put(kTable + 8 + 8 * i, word);
      ++i;
    }
  }
  void at_frame(std::uint32_t animation, int time) {
    a.put(kObject + 246, static_cast<std::uint16_t>(animation));
    a.put(kObject + 244, static_cast<std::int16_t>(time));
  }
  void put_bytes(std::uint32_t address, std::initializer_list<int> bytes) {
    for (int b : bytes) put_u8(address++, b);
  }
  // One bone transform: rotation rows, then translation.
  void put_bone(std::uint32_t address, std::initializer_list<int> rotation, std::initializer_list<int> translation) {
    a.put_i16s(address, rotation);
    a.put_i16s(address + 18, translation);
  }
  void put_identity_bone(std::uint32_t address, std::initializer_list<int> translation) {
    put_bone(address, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, translation);
  }

  // The message of the runtime error `run` ends with ("" when none).
  static std::string failure(const std::function<void()>& run) {
    try {
      run();
    } catch (const runtime::RetailFailure& failure) {
      return failure.what();
    }
    return {};
  }
};

}  // namespace plankrun::testing
