#pragma once
// The frame dump: after each present, the frame's draw stream (".pnvh") and,
// for the frames asked for, its picture (".pntx") go to the dump folder, and
// one line of the frame's draw counters goes to standard output.

#include <cstdint>
#include <string>
#include <vector>

#include "shared/kit_abi/kit_abi.h"

namespace plankrun::video {

struct FrameDump {
  std::string folder;                  // PN_VIDEO_DIR
  bool shot_list = false;              // PN_VIDEO_SHOTS was given
  std::vector<std::uint32_t> shots;    // the frames whose pictures are kept
  PnDrawStreamFn draw_stream = nullptr;
  PnDrawCountersFn draw_counters = nullptr;
  PnSurfaceFn surface = nullptr;
};

void frame_dump_configure(const FrameDump& dump);

// The draw kit's per-present callback.
void on_present(std::uint32_t frame, void* context);

// The picture dump file of a 32-bit BGRA picture (rows as given, unpadded).
std::vector<std::uint8_t> picture_dump_file(std::int32_t width, std::int32_t height, const std::uint8_t* rows,
                                            std::int32_t pitch);

// The lines of a surface dump: the header and at most 32 rows of at most 24
// 16-bit values, only of pixels the surface has.
std::string surface_dump_text(std::uint32_t id, std::uint32_t width, std::uint32_t height, std::uint32_t bytes_per_pixel,
                              const std::uint8_t* pixels, std::size_t size);

}  // namespace plankrun::video
