/*
 * Turns a number into untextured quads: the black box goes into the list first and a 2 by 2 quad
 * for each lit digit cell follows, so drawing the list in order puts the digits on top.
 */
#include "video/frame_rate_overlay.h"

#include <cstdio>
#include <cstring>

namespace plankrun::video {

namespace {

// Five rows a digit, top to bottom; bits 4, 2 and 1 are the left, middle and
// right pixel.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kDigitColour = 0xFFFFE000u;

// Two triangles (0, 1, 2, 0, 2, 3) over the rectangle.
void add_quad(std::vector<PnHalVertex>& out, float x0, float y0, float x1, float y1, std::uint32_t colour) {
  const PnHalVertex corner[4] = {
      {x0, y0, 0.0f, 1.0f, colour, kBlack, 0.0f, 0.0f},
      {x1, y0, 0.0f, 1.0f, colour, kBlack, 0.0f, 0.0f},
      {x1, y1, 0.0f, 1.0f, colour, kBlack, 0.0f, 0.0f},
      {x0, y1, 0.0f, 1.0f, colour, kBlack, 0.0f, 0.0f},
  };
  for (int index : {0, 1, 2, 0, 2, 3}) out.push_back(corner[index]);
}

}  // namespace

std::vector<PnHalVertex> frame_rate_overlay(std::uint32_t rate, std::int32_t picture_width) {
  char text[8];
  // The cap keeps the text to four digits, and %u yields digits alone, so the text[k] - '0' index
  // stays within kDigits.
  std::snprintf(text, sizeof text, "%u", rate > 9999 ? 9999u : rate);
  const int n = static_cast<int>(std::strlen(text));
  // Each digit takes 8 pixels, three columns of 2 and a gap of 2: two digits in a 640 wide picture
  // give x = 616, a box from 614 to 634 and digit cells from 615.5.
  const int x = picture_width - (8 * n + 2) - 6;
  std::vector<PnHalVertex> out;
  add_quad(out, static_cast<float>(x - 2), 4.0f, static_cast<float>(x + 8 * n + 2), 18.0f, kBlack);
  for (int k = 0; k < n; ++k) {
    const std::uint8_t* rows = kDigits[text[k] - '0'];
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 3; ++c) {
        if ((rows[r] & (4 >> c)) == 0) continue;
        const float left = static_cast<float>((4 * k + c) * 2 + x) - 0.5f;
        const float top = static_cast<float>(2 * r) + 5.5f;
        add_quad(out, left, top, left + 2.0f, top + 2.0f, kDigitColour);
      }
    }
  }
  return out;
}

}  // namespace plankrun::video
