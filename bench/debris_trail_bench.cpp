// The per-frame move of shattered debris: Bit_Move over 300 debris emitters,
// each dragging a smoke trail of four links (the emitter's fall and tumble,
// its chunk's world coordinates through the coprocessor, the trail's ring
// moved on and its links re-stretched, every link's frame stepped), beside a
// plain host loop doing the same arithmetic with host loads and stores. Each
// frame first puts every chunk back at its height with its life renewed, so
// the scene stays the same from frame to frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/bit_scene.h"
#include "runtime/pcplatform/pc_kit.h"

namespace {

using plankrun::bench::BitScene;
using plankrun::runtime::bitkit::BitKit;

constexpr std::uint32_t kEmitters = 300;
constexpr std::uint32_t kHeap = 0x1000000;
constexpr std::uint32_t kCorners = 0x730100;  // three short points, 8 bytes apart
constexpr std::uint32_t kCentre = 0x730200;
constexpr std::uint32_t kAnim = 0x730010;     // one frame; its count byte before it
constexpr std::uint32_t kTexture = 0x730040;
constexpr std::uint32_t kTrailWord = 192;
constexpr std::int32_t kStartY = 0;

// The heap, the block sizes and the random draws while the scene is built.
class BuildHost final : public plankrun::runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "alloc") {
      const std::uint32_t block = next_;
      sizes_[block] = (args.at(0) + 3) & ~3u;
      next_ += sizes_[block] + 16;
      return block;
    }
    if (name == block_size_) return sizes_[args.at(0)];
    if (name == find_anim_) return kAnim;
    if (name == "rnd") return 1;  // every emitter drags a trail
    return 0;
  }

 private:
  std::uint32_t next_ = kHeap;
  std::map<std::uint32_t, std::uint32_t> sizes_;
  std::string block_size_ = plankrun::runtime::pcplatform::engine_service_name(0x46F510);
  std::string find_anim_ = plankrun::runtime::pcplatform::engine_service_name(0x4B3680);
};

struct DebrisScene : BitScene {
  std::vector<std::uint32_t> emitters;

  DebrisScene() {
    store<std::uint32_t>(0x51972C + 4, plankrun::bench::kEmitterMove);
    store<std::uint32_t>(0x518474 + 4, plankrun::bench::kSmokeTrailMove);
    store<std::uint32_t>(0x518464 + 4, plankrun::bench::kRibbonLinkMove);
    store<std::uint32_t>(0x56865C, 512);  // one frame a move
    store<std::uint8_t>(kAnim - 4, 4);
    store<std::uint32_t>(kAnim + 4, kTexture);
    const std::int16_t corners[] = {-4, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0};
    for (std::uint32_t i = 0; i < 12; ++i) store<std::int16_t>(kCorners + 2 * i, corners[i]);
    store<std::int16_t>(0x56C512, -4096);  // the broken face looked up

    BitKit kit(memory, services);
    BuildHost host;
    services.host = &host;
    for (std::uint32_t i = 0; i < kEmitters; ++i) {
      store<std::int32_t>(kCentre, static_cast<std::int32_t>(i % 20) << 14);
      store<std::int32_t>(kCentre + 4, kStartY);
      store<std::int32_t>(kCentre + 8, static_cast<std::int32_t>(800 + i) << 12);
      const std::uint32_t bit = kit.bit_new(196);
      kit.emitter_construct(bit, kCorners, kCorners + 8, kCorners + 16, kCentre, 0);
      emitters.push_back(bit);
    }
    services.host = nullptr;
    if (load<std::uint32_t>(emitters.back() + kTrailWord) == 0) throw std::runtime_error("no trail was made");
  }

  // Every chunk back at its height, falling from rest, with a long life.
  void renew() {
    for (const std::uint32_t e : emitters) {
      store<std::int32_t>(e + 20, kStartY);
      store<std::int32_t>(e + 32, -4096);
      store<std::int16_t>(e + 14, 60);
    }
  }
};

// By hand: the emitter's fall and turn, its four points rotated about x and
// moved to its position, then its trail's ring moved on and the four links
// stretched along it, and each link's frame stepped and wrapped.
void debris_baseline(benchmark::State& state) {
  DebrisScene scene;
  for (auto _ : state) {
    scene.renew();
    for (const std::uint32_t e : scene.emitters) {
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        scene.store(e + 16 + 4 * axis, scene.load<std::int32_t>(e + 16 + 4 * axis) + scene.load<std::int32_t>(e + 28 + 4 * axis));
      }
      scene.store(e + 32, scene.load<std::int32_t>(e + 32) + 20500);
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        scene.store<std::int16_t>(e + 140 + 2 * axis, static_cast<std::int16_t>(scene.load<std::int16_t>(e + 140 + 2 * axis) +
                                                                               scene.load<std::int16_t>(e + 184 + 2 * axis)));
      }
      const std::int32_t c = 4096 - (scene.load<std::int16_t>(e + 140) & 0xFF), s = scene.load<std::int16_t>(e + 140) & 0xFF;
      for (std::uint32_t p = 0; p < 4; ++p) {
        const std::int32_t x = scene.load<std::int16_t>(e + 60 + 8 * p), y = scene.load<std::int16_t>(e + 62 + 8 * p),
                           z = scene.load<std::int16_t>(e + 64 + 8 * p);
        scene.store(e + 92 + 12 * p, x + (scene.load<std::int32_t>(e + 16) >> 12));
        scene.store(e + 96 + 12 * p, ((c * y - s * z) >> 12) + (scene.load<std::int32_t>(e + 20) >> 12));
        scene.store(e + 100 + 12 * p, ((s * y + c * z) >> 12) + (scene.load<std::int32_t>(e + 24) >> 12));
      }
      const std::uint32_t trail = scene.load<std::uint32_t>(e + kTrailWord);
      const std::int32_t count = scene.load<std::int32_t>(trail + 68);
      std::int32_t cursor = scene.load<std::int32_t>(trail + 72) + 1;
      if (cursor == count) cursor = 0;
      scene.store(trail + 72, cursor);
      const std::uint32_t points = scene.load<std::uint32_t>(trail + 76), links = scene.load<std::uint32_t>(trail + 80);
      for (std::uint32_t axis = 0; axis < 3; ++axis) scene.store(points + 12 * cursor + 4 * axis, scene.load<std::int32_t>(e + 16 + 4 * axis));
      std::int32_t i = cursor;
      for (std::int32_t n = scene.load<std::int32_t>(trail + 60); n >= 1; --n) {
        const std::uint32_t link = scene.load<std::uint32_t>(links + 4 * (n - 1));
        for (std::uint32_t axis = 0; axis < 3; ++axis) scene.store(link + 96 + 4 * axis, scene.load<std::int32_t>(points + 12 * i + 4 * axis));
        if (--i < 0) i += count;
        for (std::uint32_t axis = 0; axis < 3; ++axis) scene.store(link + 84 + 4 * axis, scene.load<std::int32_t>(points + 12 * i + 4 * axis));
        const std::uint32_t clock = (scene.load<std::uint8_t>(link + 78) << 8 | scene.load<std::uint8_t>(link + 79)) + 256;
        scene.store<std::uint8_t>(link + 78, static_cast<std::uint8_t>((clock >> 8) % 4));
        scene.store(link + 72, kAnim + 8 * scene.load<std::uint8_t>(link + 78));
      }
    }
    benchmark::ClobberMemory();
  }
}

void debris_bit_kit(benchmark::State& state) {
  DebrisScene scene;
  BitKit kit(scene.memory, scene.services);
  plankrun::bench::MoveHost host(kit);
  scene.services.host = &host;
  for (auto _ : state) {
    scene.renew();
    kit.bit_move_all();
    benchmark::ClobberMemory();
  }
  scene.services.host = nullptr;
}

// The part of each emitter's move that brings its chunk into the world.
void debris_world_coords(benchmark::State& state) {
  DebrisScene scene;
  BitKit kit(scene.memory, scene.services);
  for (auto _ : state) {
    for (const std::uint32_t e : scene.emitters) kit.chunk_world_coords(e);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(debris_baseline)->Name("debris/baseline: a host loop moving 300 chunks and their four-link trails");
BENCHMARK(debris_bit_kit)->Name("debris/Bit_Move over 300 debris emitters with their smoke trails");
BENCHMARK(debris_world_coords)->Name("debris/CChunkBit_CalculateWorldCoords alone on the 300 chunks");
