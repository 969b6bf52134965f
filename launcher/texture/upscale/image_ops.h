#pragma once
// The pixel operations of the upscale pass on RGBA pictures (rows top to
// bottom): filling the colour of fully transparent pixels, margins, whole
// factor scaling up and down, pulling an upscaled picture back to its
// source's colours and the alpha as a grey picture. Every result is exact to
// the bit: integer steps round as stated, and `bicubic` keeps a fixed order
// of floating-point operations.
//
// Callers keep margins and factors non-negative (factors at least 1), leave
// at least one pixel after `crop`, and give `match_colour` an image at least
// `factor` times the reference's size each way.

#include "shared/texture/png.h"

namespace bowlside2::upscale {

// True when some pixel's alpha is not 255 (false for an empty picture).
bool has_transparency(const png::Image& image);

// A copy whose alpha-0 pixels take, pass by pass, the rounded mean colour of
// the neighbours (of the 3 x 3 block) known at the start of the pass; alpha
// stays as it is everywhere.
png::Image bleed(const png::Image& image);

// The picture with `margin` pixels added on every side: the picture repeated
// (tiled) when `wrap`, else its edge pixels repeated.
png::Image pad(const png::Image& image, int margin, bool wrap);

// The picture without `margin` pixels on every side.
png::Image crop(const png::Image& image, int margin);

// Each pixel repeated `factor` x `factor` times.
png::Image nearest(const png::Image& image, int factor);

// Catmull-Rom cubic convolution by `factor` on pixel centres, edges clamped.
png::Image bicubic(const png::Image& image, int factor);

// The rounded mean of each whole `factor` x `factor` block.
png::Image box_down(const png::Image& image, int factor);

// Moves the mean colour of each `factor` x `factor` block of `image` to the
// matching pixel of `reference`, rounding halves away from zero and clamping;
// twice over, so that part of what clamping held back is made up. Alpha is
// never changed.
void match_colour(png::Image& image, const png::Image& reference, int factor);

// (A, A, A, 255) for each pixel of alpha A.
png::Image alpha_as_grey(const png::Image& image);

namespace detail {
// One run of `match_colour` over every block.
void correct_blocks(png::Image& image, const png::Image& reference, int factor);
}  // namespace detail

}  // namespace bowlside2::upscale
