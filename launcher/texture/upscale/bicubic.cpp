// Bicubic scaling, exact to the bit: every weight and every sum is formed in
// the one order given here, in double precision, and this file is compiled
// without contraction into fused multiply-adds (see its CMakeLists.txt).

#include <algorithm>
#include <cmath>
#include <vector>

#include "launcher/texture/upscale/image_ops.h"

namespace bowlside2::upscale {

namespace {

// The source taps of one result row or column: four clamped positions and
// the Catmull-Rom weights of the fraction between them.
struct Taps {
  int at[4];
  double weight[4];
};

Taps taps_for(int position, int factor, int size) {
  const double source = (position + 0.5) / factor - 0.5;
  const int base = static_cast<int>(std::floor(source));
  const double t = source - base;
  const double t2 = t * t;
  const double t3 = t * t2;
  Taps taps;
  taps.weight[0] = (t2 + t2 - t3 - t) * 0.5;
  taps.weight[1] = ((3 * t3 + (-5) * t2) + 2) * 0.5;
  taps.weight[2] = (t + ((-3) * t3 + 4 * t2)) * 0.5;
  taps.weight[3] = (t3 - t2) * 0.5;
  for (int k = 0; k < 4; ++k) taps.at[k] = std::clamp(base - 1 + k, 0, size - 1);
  return taps;
}

}  // namespace

png::Image bicubic(const png::Image& image, int factor) {
  png::Image result(factor * image.width, factor * image.height);
  std::vector<Taps> columns(static_cast<std::size_t>(result.width));
  for (int x = 0; x < result.width; ++x) columns[static_cast<std::size_t>(x)] = taps_for(x, factor, image.width);
  const auto source = [&](int x, int y) {
    return image.pixels.data() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x));
  };
  std::uint8_t* out = result.pixels.data();
  for (int y = 0; y < result.height; ++y) {
    const Taps rows = taps_for(y, factor, image.height);
    for (int x = 0; x < result.width; ++x, out += 4) {
      const Taps& cols = columns[static_cast<std::size_t>(x)];
      for (int c = 0; c < 4; ++c) {
        double value = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) {
            const double weight = rows.weight[j] * cols.weight[i];
            value = value + source(cols.at[i], rows.at[j])[c] * weight;
          }
        out[c] = static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
      }
    }
  }
  return result;
}

}  // namespace bowlside2::upscale
