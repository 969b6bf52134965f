#pragma once
// A model pipeline laid at its retail addresses: a 640 x 480 render view,
// the view constants and an identity model transform, so that a vertex at
// view depth z lands at (320 + x * 256 / z, 240 + y * 256 / z).

#include <cstdint>
#include <initializer_list>

#include "runtime/options/host_options.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {

struct ModelPipeline : RenderNatives {
  static constexpr std::uint32_t kView = 0x710000, kCamera = 0x720000;
  static constexpr std::uint32_t kCache = 0x570878, kRecord = 28, kSaveArea = 0x58F328, kSavePointer = 0x59D330;
  static constexpr std::uint32_t kFlags = 0x57E884;

  ModelPipeline() {
    a.put(0x563A38, kView);
    a.put(0x5620E0, kCamera);
    a.put_i16s(kView, {640, 480, 0, 0, 100, 1000, 0, 256});  // right, bottom, left, top, near, far, -, projection
    for (int e = 0; e < 9; ++e) a.put(0x56E84C + 4 * e, e % 4 == 0 ? 1.0f : 0.0f);
    a.put(0x58089C, 100.0f);
    a.put(0x59D33C, 1000.0f);
    a.put(0x5808A8, 256.0f);
    a.put(0x5808A0, 320.0f);
    a.put(0x5808A4, 240.0f);
    a.put(kSavePointer, kSaveArea);
  }

  float f(std::uint32_t address) const { return a.get<float>(address); }
  static constexpr std::uint32_t record(std::uint32_t k) { return kCache + kRecord * k; }
  // A cache record as {x, y, z, q} and its outcode.
  void put_record(std::uint32_t at, float x, float y, float z, float q, std::uint32_t outcode) {
    a.put(at, x);
    a.put(at + 4, y);
    a.put(at + 8, z);
    a.put(at + 12, q);
    a.put(at + 20, outcode);
    a.put(at + 24, std::uint32_t{0});
  }
  // Vertex records {x, y, z, flags} from `at`.
  void put_vertices(std::uint32_t at, std::initializer_list<std::initializer_list<int>> vertices) {
    for (const auto& v : vertices) {
      a.put_i16s(at, v);
      at += 8;
    }
  }
};

// A primitive buffer of ten packets, an ordering table, the identity quad
// corner order, and a front-facing square from (100, 100) to (200, 200) at
// depths 200 to 500 in cache records 0 to 3, named by the face at kFace.
struct Polygons : ModelPipeline {
  static constexpr std::uint32_t kBuild = 0x4D1D40;
  static constexpr std::uint32_t kFace = 0x730000, kMaterial = 0x731000, kTexture = 0x732000;
  static constexpr std::uint32_t kPackets = 0x800000, kTable = 0x900000;
  static constexpr std::uint32_t kNext = 0x560FD0, kEnd = 0x568628, kFaceFlags = 0x58F30C, kSlots = 0x580888;
  static constexpr std::uint32_t kRenderer = 0x29DA3A0, kMode = 0x6A6964, kLevel = 0x56A898;

  Polygons() {
    a.put(kNext, kPackets);
    a.put(kEnd, kPackets + 10 * 192);
    a.put(0x56433C, kTable);
    for (std::uint32_t i = 0; i < 4; ++i) a.put(0x549D50 + 4 * i, i);
    a.put(0x518484, 0.0f);  // cull threshold
    a.put(0x518D70, 1.0f);  // depth scale
    a.put(kMode, std::uint32_t{1});
    a.put(kFace + 16, kMaterial);
    a.put(kMaterial + 20, kTexture);
    a.put(kTexture + 16, std::uint32_t{0x10});
    a.put_i16s(kTexture + 20, {64, 32});
    // A front-facing square from (100, 100) to (200, 200) at depths 200 to 500.
    corner(0, 100, 100, 200);
    corner(1, 200, 100, 300);
    corner(2, 200, 200, 400);
    corner(3, 100, 200, 500);
    a.put(kFace + 4, std::uint32_t{0x03020100});
    for (std::uint32_t k = 0; k < 4; ++k) a.put(kSlots + 4 * k, 0x11111111u * (k + 1));
    reset_options();
  }
  static void reset_options() {
    runtime::HostOptions& options = runtime::host_options();
    options.poly_buffer_in_use = 0;
    options.dropped_polygons = 0;
    options.dropped_polygons_logged = false;
    options.far_depth = false;
  }
  ~Polygons() override { reset_options(); }
  // Cache record k at screen (x, y), view depth z, outcode 0.
  void corner(std::uint32_t k, float x, float y, float z, std::uint32_t outcode = 0) {
    put_record(record(k), x, y, z, 256.0f / z, outcode);
  }
  void build(std::uint32_t flags) {
    a.put(kFaceFlags, flags);
    run(kBuild, kFace);
  }
  std::uint32_t next() const { return u32(kNext); }
  std::uint32_t slot(std::uint32_t bucket) const { return u32(kTable + 8 * bucket); }
  static constexpr std::uint32_t vertex(std::uint32_t packet, std::uint32_t i, std::uint32_t stride) {
    return packet + 24 + stride * i;
  }
};

}  // namespace plankrun::testing
