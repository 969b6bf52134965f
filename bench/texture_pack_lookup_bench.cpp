// The texture-pack lookup that every full upload goes through while a pack
// is set: keying the texels, finding the key in a table of 20,000 pictures
// and, on a hit, the picture's path and the cut-out class of the game's
// upload; beside keying the texels alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "shared/hal/pn_hal.h"
#include "video/texture_pack_files.h"

namespace {

namespace pack = plankrun::video::pack;

constexpr int kSide = 128;
constexpr std::uint32_t kPictures = 20000;

// A cut-out: opaque texels with every seventh one clear, so that the class scan runs to the end.
std::vector<std::uint32_t> texels() {
  std::vector<std::uint32_t> out(kSide * kSide);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = (i % 7 == 0 ? 0u : 0xFF000000u) | (static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu);
  }
  return out;
}

// The key table of 20,000 pictures spread over two folders; `with` is among them.
std::vector<pack::PackKey> table(std::uint64_t with) {
  std::vector<pack::PackKey> keys;
  for (std::uint32_t i = 0; i < kPictures; ++i) {
    keys.push_back({0x9E3779B97F4A7C15ull * (i + 1), i % 2});
  }
  keys.push_back({with, 1});
  pack::keep_first_of_each_key(keys);
  return keys;
}

std::uint64_t key_of(const std::vector<std::uint32_t>& t) {
  return pn_hal_texture_key(kSide, kSide, PN_TEXTURE_BGRA8888, t.data(), t.size() * 4);
}

// Every keyable upload is keyed (the lamp test shares the key), so the key is
// the floor the lookup should stay near.
void upload_baseline(benchmark::State& state) {
  const std::vector<std::uint32_t> t = texels();
  for (auto _ : state) benchmark::DoNotOptimize(key_of(t));
}

void upload_miss(benchmark::State& state) {
  const std::vector<std::uint32_t> t = texels();
  const std::vector<pack::PackKey> keys = table(1);
  for (auto _ : state) benchmark::DoNotOptimize(pack::find(keys, key_of(t)));
}

void upload_hit(benchmark::State& state) {
  const std::vector<std::uint32_t> t = texels();
  const std::vector<pack::PackKey> keys = table(key_of(t));
  for (auto _ : state) {
    const pack::PackKey* hit = pack::find(keys, key_of(t));
    if (hit == nullptr) state.SkipWithError("the upload's key is not in the table");
    benchmark::DoNotOptimize(pack::picture_path("/packs/high", hit != nullptr ? hit->key : 0));
    benchmark::DoNotOptimize(pack::original_cutout(PN_TEXTURE_BGRA8888, t.data(), kSide, kSide));
  }
}

BENCHMARK(upload_baseline)->Name("upload/baseline: the texture key of a 128 x 128 upload");
BENCHMARK(upload_miss)->Name("upload/pack lookup of a 128 x 128 upload, no picture among 20,000");
BENCHMARK(upload_hit)->Name("upload/pack lookup of a 128 x 128 upload with a picture: path and cut-out class");

}  // namespace
