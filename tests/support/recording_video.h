#pragma once
// A recording video table for tests: every operation is logged with its
// arguments, the records it was handed by pointer (rectangles, draw states,
// texture descriptions) and copies of the arrays behind its pointers (the
// vertices of a draw, the pixels of a texture update, palette colours).
// Creating operations answer ids 1, 2, 3, ... per kind; init and set_mode
// succeed; read_back has no picture. The log is global, as the table's
// operations take no context: reset() it in each test.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::testing {

struct VideoCall {
  std::string op;                     // the slot's name, e.g. "draw"
  std::vector<std::uint32_t> words;   // the integer arguments in order
  float depth = 0;                    // clear's depth
  std::optional<PnHalRect> rect;      // clear, set_viewport, set_scissor, texture_update, draw_sprite's source
  std::optional<PnHalRect> second;    // draw_sprite's destination
  std::optional<PnHalDrawState> state;
  std::optional<PnHalVideoMode> mode;
  std::optional<PnHalTextureDesc> texture;
  std::vector<PnHalVertex> vertices;  // draw's vertices
  std::vector<std::uint8_t> bytes;    // texture_update's rows (height x pitch), palette colours
};

class RecordingVideo {
 public:
  static const PnHalVideo* table();
  static std::vector<VideoCall>& calls();
  // Forgets the log and restarts the ids.
  static void reset();
  // The calls of one operation, in order.
  static std::vector<VideoCall> of(const std::string& op);
  // The operation names, in order.
  static std::vector<std::string> ops();
};

}  // namespace plankrun::testing
