#include "launcher/resources/art/launcher_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace bowlside2::art {

namespace {

struct Point {
  double x;
  double y;
};

struct Colour {
  double r, g, b, a;  // straight, 0..1
};

// A shape is its signed distance: negative inside, in picture units (the
// picture spans 0..1 on both axes).
using Shape = std::function<double(Point)>;

double length(double x, double y) { return std::sqrt(x * x + y * y); }

Shape rounded_square(double inset, double radius) {
  return [=](Point p) {
    double half = 0.5 - inset - radius;
    double qx = std::abs(p.x - 0.5) - half;
    double qy = std::abs(p.y - 0.5) - half;
    return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  };
}

Shape circle(Point centre, double radius) {
  return [=](Point p) { return length(p.x - centre.x, p.y - centre.y) - radius; };
}

// A segment from a to b widened by `radius` (round ends).
Shape capsule(Point a, Point b, double radius) {
  return [=](Point p) {
    double abx = b.x - a.x, aby = b.y - a.y;
    double t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0, 1.0);
    return length(p.x - a.x - t * abx, p.y - a.y - t * aby) - radius;
  };
}

// The lower half of a ring: the bowl's curve seen from the side.
Shape bowl(Point centre, double radius, double thickness) {
  return [=](Point p) {
    double ring = std::abs(length(p.x - centre.x, p.y - centre.y) - radius) - thickness;
    if (p.y >= centre.y) return ring;
    // Above the centre line only the two lips' round ends remain.
    double left = length(p.x - (centre.x - radius), p.y - centre.y) - thickness;
    double right = length(p.x - (centre.x + radius), p.y - centre.y) - thickness;
    return std::min(left, right);
  };
}

// A picture in premultiplied floating-point RGBA, painted shape by shape.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size), rgba_(static_cast<size_t>(size) * size * 4, 0.0) {}

  // Paints a shape; `colour_at` may shade it by position. Edges are
  // anti-aliased by 4 x 4 samples a pixel.
  void paint(const Shape& shape, const std::function<Colour(Point)>& colour_at) {
    constexpr int kSamples = 4;
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            Point p{(x + (sx + 0.5) / kSamples) / size_, (y + (sy + 0.5) / kSamples) / size_};
            if (shape(p) < 0.0) ++inside;
          }
        }
        if (inside == 0) continue;
        Point centre{(x + 0.5) / size_, (y + 0.5) / size_};
        Colour c = colour_at(centre);
        double alpha = c.a * inside / (kSamples * kSamples);
        double* px = &rgba_[(static_cast<size_t>(y) * size_ + x) * 4];
        px[0] = c.r * alpha + px[0] * (1.0 - alpha);
        px[1] = c.g * alpha + px[1] * (1.0 - alpha);
        px[2] = c.b * alpha + px[2] * (1.0 - alpha);
        px[3] = alpha + px[3] * (1.0 - alpha);
      }
    }
  }

  void paint(const Shape& shape, Colour colour) {
    paint(shape, [colour](Point) { return colour; });
  }

  // Straight 8-bit RGBA.
  png::Image image() const {
    png::Image out(size_, size_);
    for (size_t i = 0; i < rgba_.size(); i += 4) {
      double a = rgba_[i + 3];
      for (size_t k = 0; k < 3; ++k)
        out.pixels[i + k] = a > 0.0 ? to_byte(rgba_[i + k] / a) : 0;
      out.pixels[i + 3] = to_byte(a);
    }
    return out;
  }

 private:
  static std::uint8_t to_byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  }

  int size_;
  std::vector<double> rgba_;
};

constexpr Colour kTileTop{0.11, 0.23, 0.54, 1.0};
constexpr Colour kTileBottom{0.05, 0.62, 0.85, 1.0};
constexpr Colour kBowl{0.96, 0.97, 1.0, 1.0};
constexpr Colour kBowlOnClear{0.07, 0.55, 0.78, 1.0};
constexpr Colour kDeck{0.98, 0.45, 0.09, 1.0};
constexpr Colour kWheels{0.12, 0.12, 0.14, 1.0};

Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Point along(Point from, Point direction, double distance) {
  return {from.x + direction.x * distance, from.y + direction.y * distance};
}

// The bowl, and a deck riding up its right wall: wheels on the curve, the
// deck above them with both tails kicked up.
void paint_motif(Canvas& canvas, Colour bowl_colour) {
  constexpr Point kCentre{0.5, 0.34};
  constexpr double kRadius = 0.33;
  constexpr double kWall = 0.045;
  canvas.paint(bowl(kCentre, kRadius, kWall), bowl_colour);

  // Where the board stands: 40 degrees below the bowl's right lip.
  const double angle = 40.0 * 3.14159265358979 / 180.0;
  const Point outward{std::cos(angle), std::sin(angle)};
  const Point across{-outward.y, outward.x};
  const Point inward{-outward.x, -outward.y};

  constexpr double kWheel = 0.038;
  const double wheel_track = kRadius - kWall - kWheel;
  for (double side : {-0.11, 0.11}) {
    Point wheel = along(along(kCentre, outward, wheel_track), across, side);
    canvas.paint(circle(wheel, kWheel), kWheels);
  }
  const Point middle = along(kCentre, outward, wheel_track - 0.06);
  for (double side : {-1.0, 1.0}) {
    Point end = along(middle, across, 0.16 * side);
    Point kick = along(along(end, across, 0.05 * side), inward, 0.045);
    canvas.paint(capsule(middle, end, 0.028), kDeck);
    canvas.paint(capsule(end, kick, 0.028), kDeck);
  }
}

}  // namespace

png::Image draw_icon(int size) {
  Canvas canvas(size);
  canvas.paint(rounded_square(0.02, 0.2), [](Point p) { return mix(kTileTop, kTileBottom, p.y); });
  paint_motif(canvas, kBowl);
  return canvas.image();
}

png::Image draw_logo(int size) {
  Canvas canvas(size);
  paint_motif(canvas, kBowlOnClear);
  return canvas.image();
}

}  // namespace bowlside2::art
