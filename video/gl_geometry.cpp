/*
 * Works out sizes, rectangles, vertices and texels for the renderer without calling OpenGL. No
 * function keeps anything between calls: results are returned, written through the caller's
 * pointers or appended to the caller's vector. Sizes and scissors go from the mode's coordinates
 * to the target's, and the same aspect fitting serves both the choice of target and the placing of
 * the picture in the window. Texture updates are clipped first, and the clipped rectangle and
 * skips then guide the copy of indices. Most inputs are taken as valid, so the conditions noted at
 * each function are the caller's to keep.
 */
#include "video/gl_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plankrun::video::glgeo {

namespace {

// Weighed only when a supersampling percent is chosen; a target at 100 is not measured against it.
constexpr std::uint64_t kTargetByteLimit = 400000000;

// Clears the lowest bit, which rounds down for sizes: 1281 becomes 1280, and 1 becomes 0.
int even(int value) { return value & ~1; }

}  // namespace

// Tries the full width first and falls back to the full height when that is too tall. A 640 x 480
// mode in 1920 x 1080 would need 1440 rows, so it becomes 1440 x 1080. Products are 64-bit so that
// they cannot overflow, and divisions round down.
void fit_aspect(int mode_width, int mode_height, int area_width, int area_height, int* width, int* height) {
  int w = area_width;
  int h = mode_width > 0 ? static_cast<int>(static_cast<std::int64_t>(area_width) * mode_height / mode_width) : 0;
  if (h > area_height) {
    w = mode_height > 0 ? static_cast<int>(static_cast<std::int64_t>(area_height) * mode_width / mode_height) : 0;
    h = area_height;
  }
  *width = w;
  *height = h;
}

// Picks a base size, enlarges it by supersampling, then caps it. The window goes before the
// internal resolution, which counts only when the window is not followed or its size is not known.
TargetSize wanted_target(const TargetRequest& r) {
  TargetSize size{r.mode_width, r.mode_height, 100};
  // Stays false when the mode's own size is used, which is therefore never supersampled.
  bool scaled_source = false;
  if (r.follow_window && r.window_width > 0 && r.window_height > 0) {
    int w = r.window_width;
    int h = r.window_height;
    if (!r.stretch) fit_aspect(r.mode_width, r.mode_height, r.window_width, r.window_height, &w, &h);
    if (w > 0 && h > 0) {
      size.width = w;
      size.height = h;
      scaled_source = true;
    }
  } else if (r.internal_width > 0 && r.internal_height > 0) {
    size.width = r.internal_width;
    size.height = r.internal_height;
    scaled_source = true;
  }
  const bool limit_known = r.renderbuffer_limit > 0;
  if (r.supersample > 100 && scaled_source) {
    int samples = 1;
    if (r.samples_asked >= 2) samples = r.max_samples < 2 ? 1 : std::min(r.samples_asked, r.max_samples);
    // Four samples with occlusion make 4 * 8 + 6 = 38 bytes a pixel, so 3840 x 2160 needs
    // 315,187,200 and fits.
    const std::uint64_t bytes_a_pixel = static_cast<std::uint64_t>(samples) * 8 + (r.ambient_occlusion ? 6 : 0);
    // Going down from the setting, the first percent that fits is the largest. If none down to 105
    // fits, the base size and 100 stay.
    for (int f = std::min(r.supersample, 400); f >= 105; f -= 5) {
      // Adding 1 before clearing the low bit rounds odd sizes up to even: 853 at 150 percent gives
      // 1279, then 1280, while 1280 stays 1280.
      const int w = even(static_cast<int>(static_cast<std::int64_t>(size.width) * f / 100 + 1));
      const int h = even(static_cast<int>(static_cast<std::int64_t>(size.height) * f / 100 + 1));
      const bool within_limit = !limit_known || (w <= r.renderbuffer_limit && h <= r.renderbuffer_limit);
      if (within_limit && static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * bytes_a_pixel <= kTargetByteLimit) {
        size = TargetSize{w, h, f};
        break;
      }
    }
  }
  // One factor for both sides keeps the aspect: 5120 x 2880 under a limit of 4096 is scaled by 0.8
  // to 4096 x 2304.
  if (limit_known && (size.width > r.renderbuffer_limit || size.height > r.renderbuffer_limit)) {
    const double scale = static_cast<double>(r.renderbuffer_limit) / std::max(size.width, size.height);
    const int w = even(static_cast<int>(size.width * scale));
    const int h = even(static_cast<int>(size.height * scale));
    if (w <= 1 || h <= 1) {
      size.width = r.mode_width;
      size.height = r.mode_height;
    } else {
      size.width = w;
      size.height = h;
    }
  }
  return size;
}

// The edges are rounded, not the width and height, so neighbouring rectangles meet without gap or
// overlap. At a scale of 2.5, a rectangle from 0 to 1 ends at 3 and the one starting at 1 begins
// at 3. The bottom edge is subtracted from the height because OpenGL counts rows upwards. The
// mode's sizes must be above zero.
Box scissor_box(const PnHalRect& rect, int mode_width, int mode_height, int target_width, int target_height) {
  if (target_width == mode_width && target_height == mode_height) {
    return Box{rect.x, target_height - (rect.y + rect.height), rect.width, rect.height};
  }
  const double sx = static_cast<double>(target_width) / mode_width;
  const double sy = static_cast<double>(target_height) / mode_height;
  auto nearest = [](double v) { return static_cast<int>(std::round(v)); };  // halves away from zero
  const int left = nearest(rect.x * sx);
  const int right = nearest((static_cast<double>(rect.x) + rect.width) * sx);
  const int top = nearest(rect.y * sy);
  const int bottom = nearest((static_cast<double>(rect.y) + rect.height) * sy);
  return Box{left, target_height - bottom, right - left, bottom - top};
}

int downsample_taps(double ratio) {
  // The small subtraction keeps rounding noise from costing a tap: 2.0005 gives 2, while 2.4 gives
  // 3.
  return std::clamp(static_cast<int>(std::ceil(ratio - 0.001)), 1, 6);
}

float lod_bias(float setting, int supersample) {
  if (supersample <= 100) return setting;
  // 200 percent lowers the bias by 1 and 400 percent by 2, choosing finer mip levels to match the
  // denser target.
  return setting + std::max(-2.0f, -std::log2(static_cast<float>(supersample) / 100.0f));
}

void append_fan_as_list(const PnHalVertex* vertices, std::uint32_t count, std::vector<PnHalVertex>& out) {
  // Comparing i + 2 with the count avoids the unsigned wrap of count - 2 for fewer than three
  // vertices. Four vertices give (1, 2, 0) and (2, 3, 0). The input must not lie inside `out`,
  // which may move as it grows.
  for (std::uint32_t i = 0; i + 2 < count; ++i) {
    out.push_back(vertices[i + 1]);
    out.push_back(vertices[i + 2]);
    out.push_back(vertices[0]);
  }
}

void widen_lines(const PnHalVertex* vertices, std::uint32_t count, bool strip, std::vector<PnHalVertex>& out) {
  // A strip must bring at least one vertex, as the count is unsigned. In separate lines an odd
  // last vertex is ignored.
  const std::uint32_t segments = strip ? count - 1 : count / 2;
  for (std::uint32_t s = 0; s < segments; ++s) {
    const PnHalVertex& p = strip ? vertices[s] : vertices[2 * s];
    const PnHalVertex& q = strip ? vertices[s + 1] : vertices[2 * s + 1];
    float dx = q.x - p.x;
    float dy = q.y - p.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length gets a horizontal direction, so it becomes a square of one pixel and
    // not a division by zero.
    if (length > 0.0f) {
      dx /= length;
      dy /= length;
    } else {
      dx = 1.0f;
      dy = 0.0f;
    }
    // n is half a pixel across the line and e half a pixel along it. A line from (10, 5) to (20,
    // 5) covers x 9.5 to 20.5 and y 4.5 to 5.5.
    const float nx = -dy * 0.5f;
    const float ny = dx * 0.5f;
    const float ex = dx * 0.5f;
    const float ey = dy * 0.5f;
    // Everything but the position is copied from the end point, so it runs along the line as
    // before.
    auto at = [](const PnHalVertex& from, float x, float y) {
      PnHalVertex v = from;
      v.x = x;
      v.y = y;
      return v;
    };
    out.push_back(at(p, p.x - ex + nx, p.y - ey + ny));
    out.push_back(at(p, p.x - ex - nx, p.y - ey - ny));
    out.push_back(at(q, q.x + ex + nx, q.y + ey + ny));
    out.push_back(at(q, q.x + ex + nx, q.y + ey + ny));
    out.push_back(at(p, p.x - ex - nx, p.y - ey - ny));
    out.push_back(at(q, q.x + ex - nx, q.y + ey - ny));
  }
}

void expand_indices(const std::uint8_t* indices, std::size_t count, const std::uint32_t* palette,
                    std::uint32_t* out) {
  // The indices are not checked, so the palette needs an entry for the highest one that occurs.
  for (std::size_t i = 0; i < count; ++i) out[i] = palette[indices[i]];
}

bool clip_to_texture(const PnHalRect& rect, int width, int height, PnHalRect* clipped, int* skip_x, int* skip_y) {
  // Edges are 64-bit so that position plus size cannot overflow. A rectangle at x -3 with width 10
  // keeps 7 texels and skips 3. When nothing is inside, the outputs are left untouched.
  const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
  const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(rect.x) + rect.width, width);
  const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(rect.y) + rect.height, height);
  if (right <= left || bottom <= top) return false;
  *clipped = PnHalRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                       static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
  *skip_x = static_cast<int>(left - rect.x);
  *skip_y = static_cast<int>(top - rect.y);
  return true;
}

void store_indices(std::uint8_t* buffer, int width, const PnHalRect& rect, const std::uint8_t* pixels,
                   std::int64_t pitch, bool four_bit, int source_x) {
  for (int row = 0; row < rect.height; ++row) {
    // There is no vertical skip here: `pixels` must already point at the first row to copy.
    const std::uint8_t* source = pixels + row * pitch;
    std::uint8_t* target = buffer + static_cast<std::size_t>(rect.y + row) * static_cast<std::size_t>(width) + rect.x;
    for (int x = 0; x < rect.width; ++x) {
      const int texel = source_x + x;
      if (!four_bit) {
        target[x] = source[texel];
      } else {
        // The texel is counted from the start of the source row, so an odd source_x after clipping
        // still finds its half: texel 3 is the high nibble of byte 1.
        const std::uint8_t pair = source[texel / 2];
        target[x] = (texel & 1) == 0 ? (pair & 0x0F) : (pair >> 4);
      }
    }
  }
}

namespace {

struct FloatTexel {
  float r, g, b, a;  // colours 0..255, alpha 0..1
};

// Alpha 128 / 255 is just above 0.5 and 127 / 255 just below, which agrees with counting alpha 128
// or more as opaque in level 0.
std::size_t passing(const std::vector<FloatTexel>& level, float scale) {
  return static_cast<std::size_t>(
      std::count_if(level.begin(), level.end(), [scale](const FloatTexel& t) { return t.a * scale > 0.5f; }));
}

std::uint32_t to_word(const FloatTexel& t, float scale) {
  const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f) & 0xFFu; };
  // The scale can reach 64, so alpha is capped at 1 before it becomes a byte.
  const auto a = static_cast<std::uint32_t>(std::min(t.a * scale, 1.0f) * 255.0f + 0.5f);
  return (a << 24) | (byte(t.r) << 16) | (byte(t.g) << 8) | byte(t.b);
}

}  // namespace

std::vector<MipLevel> coverage_mips(const std::uint32_t* level0, int width, int height, std::size_t opaque) {
  std::vector<FloatTexel> previous(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < previous.size(); ++i) {
    const std::uint32_t w = level0[i];
    previous[i] = FloatTexel{static_cast<float>((w >> 16) & 0xFF), static_cast<float>((w >> 8) & 0xFF),
                             static_cast<float>(w & 0xFF), static_cast<float>(w >> 24) / 255.0f};
  }
  const double texels0 = static_cast<double>(previous.size());
  std::vector<MipLevel> levels;
  int pw = width;
  int ph = height;
  // A side that has reached 1 stays there while the other goes on halving: 4 x 1, 2 x 1, 1 x 1. A
  // 1 x 1 texture gives no levels.
  while (pw > 1 || ph > 1) {
    const int w = std::max(pw, 2) / 2;
    const int h = std::max(ph, 2) / 2;
    std::vector<FloatTexel> level(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        FloatTexel block[4];
        int n = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            // When a side is already 1, the clamp reads its only row or column twice.
            const int sx = std::min(2 * x + dx, pw - 1);
            const int sy = std::min(2 * y + dy, ph - 1);
            block[n++] = previous[static_cast<std::size_t>(sy) * pw + sx];
          }
        }
        FloatTexel out{0, 0, 0, 0};
        float alpha_sum = 0;
        for (const FloatTexel& t : block) alpha_sum += t.a;
        for (const FloatTexel& t : block) {
          // Weighting by alpha keeps the colour of transparent texels from bleeding into the
          // edges. A block that is wholly transparent takes the plain average.
          const float weight = alpha_sum > 0 ? t.a / alpha_sum : 0.25f;
          out.r += t.r * weight;
          out.g += t.g * weight;
          out.b += t.b * weight;
        }
        out.a = alpha_sum / 4;
        level[static_cast<std::size_t>(y) * w + x] = out;
      }
    }
    // With 16 of 64 texels opaque in level 0, a level of 16 texels needs 4 that pass.
    const double target = static_cast<double>(level.size()) * static_cast<double>(opaque) / texels0;
    float scale = 1.0f;
    if (static_cast<double>(passing(level, 1.0f)) < target) {
      float low = 1.0f;
      float high = 64.0f;
      // Halves the range 1 to 64 fourteen times, down to about 0.004. The high end is kept because
      // it moves only to scales that reach the target.
      for (int step = 0; step < 14; ++step) {
        const float mid = (low + high) / 2;
        if (static_cast<double>(passing(level, mid)) >= target) {
          high = mid;
        } else {
          low = mid;
        }
      }
      scale = high;
    }
    MipLevel stored{w, h, std::vector<std::uint32_t>(level.size())};
    for (std::size_t i = 0; i < level.size(); ++i) stored.texels[i] = to_word(level[i], scale);
    levels.push_back(std::move(stored));
    // The next level is made from the unscaled texels, so the alpha scales do not build up from
    // level to level. The move empties `level`, so it must come after the words are stored.
    previous = std::move(level);
    pw = w;
    ph = h;
  }
  return levels;
}

}  // namespace plankrun::video::glgeo
