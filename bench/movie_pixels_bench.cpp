// The movie source's colour conversion, once a movie frame: a 640 x 480
// planar 4:2:0 picture into a locked 32-bit frame and into a 16-bit frame,
// against copying the frame's bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kitdll/movie/movie_source.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A made-up 4:2:0 picture: one full-size luma plane and two chroma planes of a quarter the size.
// The byte patterns wrap at 256, so the planes vary without needing a movie file.
struct Picture {
  std::vector<std::uint8_t> luma, blue, red;
  // The size is worked out left to right: 640 / 2 * 480 / 2 = 76800, which is 320 x 240. Taking
  // red's size from blue relies on blue being declared before red.
  Picture() : luma(kWidth * kHeight), blue(kWidth / 2 * kHeight / 2), red(blue.size()) {
    for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < blue.size(); ++i) {
      blue[i] = static_cast<std::uint8_t>(i * 3);
      red[i] = static_cast<std::uint8_t>(i * 5);
    }
  }
  // The frame only points into the vectors, so the Picture must outlive its use. A luma row is 640
  // bytes long, a chroma row 320.
  plankrun::hal::VideoFrame frame() const {
    return {kWidth, kHeight, luma.data(), blue.data(), red.data(), nullptr, kWidth, kWidth / 2, 0};
  }
};

void movie_baseline(benchmark::State& state) {
  std::vector<std::uint32_t> source(kWidth * kHeight, 0x12345678u), pixels(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(pixels.data(), source.data(), pixels.size() * 4);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(movie_baseline)->Name("movie/baseline: memcpy of a 32-bit frame");

void movie_bgra(benchmark::State& state) {
  const Picture picture;
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (auto _ : state) {
    // The row pitch is given in bytes: 640 * 4 = 2560.
    plankrun::hal::convert_to_pixels(picture.frame(), 1, pixels.data(), kWidth * 4, kWidth, kHeight);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(movie_bgra)->Name("movie/convert: 32-bit BGRA");

void movie_rgb565(benchmark::State& state) {
  const Picture picture;
  std::vector<std::uint16_t> pixels(kWidth * kHeight);
  for (auto _ : state) {
    // Two bytes a pixel make the pitch 1280, so this writes half the bytes that the baseline
    // copies.
    plankrun::hal::convert_to_pixels(picture.frame(), 4, pixels.data(), kWidth * 2, kWidth, kHeight);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(movie_rgb565)->Name("movie/convert: RGB565");

}  // namespace
