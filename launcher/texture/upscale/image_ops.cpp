// The integer pixel operations of the upscale pass (bicubic.cpp has the
// floating-point one).

#include <algorithm>
#include <cstring>
#include <vector>

#include "launcher/texture/upscale/image_ops.h"

namespace bowlside2::upscale {

namespace {

using png::Image;

std::size_t index_of(const Image& image, int x, int y) {
  // Widened before multiplying, so that a large picture does not overflow `int`.
  return 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x));
}

const std::uint8_t* pixel(const Image& image, int x, int y) { return image.pixels.data() + index_of(image, x, y); }
std::uint8_t* pixel(Image& image, int x, int y) { return image.pixels.data() + index_of(image, x, y); }

// `%` keeps the sign of `value` in C++, so negative positions need the extra step: with size 8, -1
// gives 7, and so does -9. This lets a margin be wider than the picture. `size` must not be 0.
int wrap_into(int value, int size) {
  const int rest = value % size;
  return rest < 0 ? rest + size : rest;
}

// A picture of the given size whose every pixel copies the source pixel that
// `source_of` names for it.
template <typename SourceOf>
Image remap(const Image& image, int width, int height, SourceOf source_of) {
  Image result(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Nothing checks the position here; `source_of` has to stay inside the source picture.
      const auto [sx, sy] = source_of(x, y);
      std::memcpy(pixel(result, x, y), pixel(image, sx, sy), 4);
    }
  return result;
}

}  // namespace

bool has_transparency(const Image& image) {
  for (std::size_t at = 3; at < image.pixels.size(); at += 4)
    if (image.pixels[at] != 255) return true;
  return false;
}

Image bleed(const Image& image) {
  Image result = image;
  const int width = image.width, height = image.height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> known(count), next(count);
  std::size_t empty = 0;
  for (std::size_t i = 0; i < count; ++i) {
    known[i] = image.pixels[4 * i + 3] != 0;
    if (!known[i]) ++empty;
  }
  // Either nothing needs filling or there is no colour to fill from.
  if (empty == 0 || empty == count) return result;

  while (empty > 0) {
    // Pixels filled in this pass are marked in `next` and not in `known`, so they do not feed
    // their neighbours until the next pass. Without the second table the result would depend on
    // the scan order.
    next = known;
    std::size_t filled = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        if (known[at]) continue;
        int n = 0, sum[3] = {0, 0, 0};
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
          for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
            const std::size_t near = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx);
            if (!known[near]) continue;
            ++n;
            for (int c = 0; c < 3; ++c) sum[c] += result.pixels[4 * near + static_cast<std::size_t>(c)];
          }
        if (n == 0) continue;
        // Adding half of `n` rounds to nearest: a sum of 10 over 4 neighbours gives (10 + 2) / 4 =
        // 3.
        for (int c = 0; c < 3; ++c) result.pixels[4 * at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        next[at] = 1;
        ++filled;
      }
    // A pass that fills nothing would repeat unchanged, so the loop must end here.
    if (filled == 0) break;
    empty -= filled;
    known.swap(next);
  }
  return result;
}

Image pad(const Image& image, int margin, bool wrap) {
  const int width = image.width, height = image.height;
  return remap(image, width + 2 * margin, height + 2 * margin, [&](int x, int y) {
    // With width 8 and margin 2, the result's column 0 stands for source column -2: wrapping takes
    // column 6, clamping column 0.
    if (wrap) return std::pair{wrap_into(x - margin, width), wrap_into(y - margin, height)};
    return std::pair{std::clamp(x - margin, 0, width - 1), std::clamp(y - margin, 0, height - 1)};
  });
}

Image crop(const Image& image, int margin) {
  return remap(image, image.width - 2 * margin, image.height - 2 * margin,
               [&](int x, int y) { return std::pair{x + margin, y + margin}; });
}

Image nearest(const Image& image, int factor) {
  // Integer division makes the blocks: at factor 4, columns 0 to 3 read source column 0 and column
  // 4 reads column 1.
  return remap(image, factor * image.width, factor * image.height,
               [&](int x, int y) { return std::pair{x / factor, y / factor}; });
}

Image box_down(const Image& image, int factor) {
  // Columns and rows that do not fill a whole block are dropped: a width of 5 at factor 2 gives 2.
  Image result(image.width / factor, image.height / factor);
  const int area = factor * factor;
  for (int y = 0; y < result.height; ++y)
    for (int x = 0; x < result.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int by = 0; by < factor; ++by)
          for (int bx = 0; bx < factor; ++bx) sum += pixel(image, x * factor + bx, y * factor + by)[c];
        pixel(result, x, y)[c] = static_cast<std::uint8_t>((sum + area / 2) / area);
      }
  return result;
}

namespace detail {

void correct_blocks(Image& image, const Image& reference, int factor) {
  const int area = factor * factor;
  for (int y = 0; y < reference.height; ++y)
    for (int x = 0; x < reference.width; ++x) {
      int correction[3];
      bool any = false;
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int by = 0; by < factor; ++by)
          for (int bx = 0; bx < factor; ++bx) sum += pixel(image, x * factor + bx, y * factor + by)[c];
        // The difference is kept as a sum over the block, so rounding happens once. At factor 2, a
        // reference of 100 and a block sum of 390 give 400 - 390 = 10, and (10 + 2) / 4 adds 3 to
        // each pixel.
        const int difference = area * pixel(reference, x, y)[c] - sum;
        // Integer division cuts towards zero, so negative differences are rounded as positive ones
        // and then negated: -10 gives -3, where (-10 + 2) / 4 would give -2.
        correction[c] = difference >= 0 ? (difference + area / 2) / area : -((area / 2 - difference) / area);
        any = any || correction[c] != 0;
      }
      if (!any) continue;
      for (int by = 0; by < factor; ++by)
        for (int bx = 0; bx < factor; ++bx) {
          std::uint8_t* out = pixel(image, x * factor + bx, y * factor + by);
          // The sum is clamped as an `int` before narrowing, since a byte would wrap around past
          // 255 or below 0.
          for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(out[c] + correction[c], 0, 255));
        }
    }
}

}  // namespace detail

// The second run measures the block as the first left it. At factor 2, a reference of 240 and
// pixels 250, 250, 200, 200 get +15 and become 255, 255, 215, 215, a mean of 235; the second run
// adds 5 and reaches 255, 255, 220, 220, a mean of 237.5.
void match_colour(Image& image, const Image& reference, int factor) {
  detail::correct_blocks(image, reference, factor);
  detail::correct_blocks(image, reference, factor);
}

// Lets the model scale alpha as if it were colour; `finish` turns the three grey channels back
// into one alpha value.
Image alpha_as_grey(const Image& image) {
  Image result(image.width, image.height);
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    const std::uint8_t alpha = image.pixels[at + 3];
    result.pixels[at] = result.pixels[at + 1] = result.pixels[at + 2] = alpha;
    result.pixels[at + 3] = 255;
  }
  return result;
}

}  // namespace bowlside2::upscale
