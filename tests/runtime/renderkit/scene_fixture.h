#pragma once
// A scene for the object and background passes: a camera at the origin
// with the identity matrix, a render view whose projection distance (191)
// makes level-of-detail distances unscaled, a wide view cull, one loaded
// region with a model table and palette table, and builders for models and
// objects. Submissions are recorded as "engine_004d14d0" {model, flags}.

#include <cstdint>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {

struct Scene : RenderNatives {
  static constexpr std::uint32_t kCamera = 0x720000, kView = 0x710000;
  static constexpr std::uint32_t kModels = 0x780000, kPalettes = 0x781000;
  static constexpr std::uint32_t kModelRecords = 0x790000, kObjects = 0x7A0000;
  static constexpr std::uint32_t kGte = 0x6A3E00;

  Scene() {
    a.put(0x5620E0, kCamera);
    a.put_i16s(kCamera + 116, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put(kCamera + 136, std::int32_t{11});
    a.put(kCamera + 140, std::int32_t{12});
    a.put(kCamera + 144, std::int32_t{13});
    a.put(0x563A38, kView);
    a.put_i16s(kView + 10, {1000, 0, 191});
    a.put(0x519A78, -1.0e9f);  // the view cull's distance cube
    a.put(0x519A7C, 1.0e9f);
    a.put(region_record(0) + 10, std::uint8_t{1});
    a.put(region_record(0) + 20, kModels);
    a.put(region_record(0) + 40, kPalettes);
  }
  static constexpr std::uint32_t model_record(std::uint32_t i) { return kModelRecords + 0x100 * i; }
  static constexpr std::uint32_t object(std::uint32_t i) { return kObjects + 0x200 * i; }

  // Model i in the region's table, with its flags, vertex count, level-of-detail distance and next index.
  void model(std::uint32_t i, int flags, int vertices, int distance, int next = 0xFFFF) {
    const std::uint32_t m = model_record(i);
    a.put(kModels + 4 * i, m);
    a.put_i16s(m, {flags, vertices, 0});
    a.put_i16s(m + 24, {distance, next});
  }
  // Object i at (x, y, z) whole units, drawing model `index`, followed by `next` (0: the end).
  void put_object(std::uint32_t i, int flags, std::int32_t x, std::int32_t y, std::int32_t z, int index,
                  std::uint32_t next = 0) {
    const std::uint32_t o = object(i);
    a.put_i16s(o + 4, {flags});
    a.put(o + 8, x * 4096);
    a.put(o + 12, y * 4096);
    a.put(o + 16, z * 4096);
    a.put_i16s(o + 26, {index});
    a.put(o + 32, next);
  }
  // The models submitted, in order, with their model-state flags.
  std::vector<SeenCall> submissions() const { return calls("engine_004d14d0"); }
};

}  // namespace plankrun::testing
