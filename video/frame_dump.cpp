/*
 * Writes out what each presented frame did, for inspection. on_present runs the whole sequence:
 * the draw stream file, the picture file if this frame is to be kept, a line of counters, a line
 * when mip chains were built, and a one-time text dump of a chosen surface. frame_dump_configure
 * supplies the callbacks, folder and shot list it works from. The counters of the previous present
 * are kept here, because the sources hold running totals and the lines show growth.
 */
#include "video/frame_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/environment.h"
#include "shared/whole_file/whole_file.h"
#include "video/gl_video.h"
#include "video/recording.h"

namespace plankrun::video {

namespace {

constexpr std::size_t kSurfaceBuffer = 1u << 20;

FrameDump g_dump;
std::uint32_t g_walk[7] = {};
// The walk counters the frame line shows, by their place in the draw kit's
// counter block (draws, unsupported, frames, packets, missing texture,
// oversized, faded).
constexpr std::size_t kWalkUnsupported = 1, kWalkPackets = 3, kWalkMissingTexture = 4, kWalkOversized = 5,
                      kWalkFaded = 6;
std::uint32_t g_mip_chains = 0, g_cutout_chains = 0;
bool g_surface_tried = false;

// Appends the low byte first whatever the host's byte order: 32 becomes 20 00 00 00 in
// hexadecimal.
void put_le32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return files::write_whole_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Without an inner table there is nothing to read back. Without a shot list every frame is kept;
// with one, only the frames in it, so an empty list keeps none.
bool picture_kept(std::uint32_t frame) {
  if (recording_settings().inner == nullptr) return false;
  return !g_dump.shot_list || std::find(g_dump.shots.begin(), g_dump.shots.end(), frame) != g_dump.shots.end();
}

void dump_surface_once() {
  if (g_surface_tried || g_dump.surface == nullptr) return;
  const auto value = platform::get_env("PN_VIDEO_DUMP_SURFACE");
  if (!value) return;
  // Set before the lookup, so a surface that is not in the store is reported once and not asked
  // for at every present.
  g_surface_tried = true;
  // The id is read as hexadecimal, with or without 0x: "1f" is surface 31.
  const auto id = static_cast<std::uint32_t>(std::strtoul(value->c_str(), nullptr, 16));
  std::vector<std::uint8_t> pixels(kSurfaceBuffer);
  std::uint32_t width = 0, height = 0, bytes = 0;
  if (!g_dump.surface(id, &width, &height, &bytes, pixels.data(), kSurfaceBuffer)) {
    std::printf("surface %x: not in the store\n", id);
    return;
  }
  std::fputs(surface_dump_text(id, width, height, bytes, pixels.data(), pixels.size()).c_str(), stdout);
}

}  // namespace

void frame_dump_configure(const FrameDump& dump) { g_dump = dump; }

std::vector<std::uint8_t> picture_dump_file(std::int32_t width, std::int32_t height, const std::uint8_t* rows,
                                            std::int32_t pitch) {
  std::vector<std::uint8_t> file;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  // The header is the four tag bytes and eleven 32-bit words, 48 bytes; a 640 x 480 picture makes
  // 48 + 2560 * 480 = 1,228,848 bytes.
  file.reserve(48 + row_bytes * static_cast<std::size_t>(height));
  file.insert(file.end(), {'P', 'N', 'T', 'X'});
  for (const std::uint32_t word : {1u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 32u,
                             0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0u, 64u, 0u, 0u}) {
    put_le32(file, word);
  }
  for (std::int32_t y = 0; y < height; ++y) {
    // Rows are found by the pitch but copied at their own width, so padding is left out. The
    // signed product also allows a negative pitch, with `rows` at the first row to be written.
    const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * pitch;
    file.insert(file.end(), row, row + row_bytes);
  }
  return file;
}

std::string surface_dump_text(std::uint32_t id, std::uint32_t width, std::uint32_t height, std::uint32_t bpp,
                              const std::uint8_t* pixels, std::size_t size) {
  char line[160];
  std::snprintf(line, sizeof line, "surface %x: %u x %u, %u bytes a pixel\n", id, width, height, bpp);
  std::string text = line;
  // Only pixels the surface has, and only bytes inside the buffer.
  const std::uint32_t rows = std::min(height, 32u);
  const std::uint32_t columns = std::min(width, 24u);
  for (std::uint32_t r = 0; r < rows; ++r) {
    text += "  ";
    for (std::uint32_t c = 0; c < columns; ++c) {
      // Rows are taken as packed, with no pitch: at width 64 and 2 bytes a pixel, row 1 column 3
      // is at (64 + 3) * 2 = 134. The sum is 64-bit so that large sizes do not wrap.
      const std::uint64_t at = (std::uint64_t{r} * width + c) * bpp;
      if (at + 2 > size) break;
      // Shows the first two bytes of a pixel, low byte first, so of a wider pixel only that part
      // appears.
      std::snprintf(line, sizeof line, "%04x ", static_cast<unsigned>(pixels[at] | (pixels[at + 1] << 8)));
      text += line;
    }
    text += "\n";
  }
  return text;
}

void on_present(std::uint32_t frame, void*) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%05u", frame);
  const std::string base = g_dump.folder + name;
  if (g_dump.draw_stream != nullptr) {
    // The call with a null buffer asks for the size and the second one fills the buffer; the
    // result is cut to the smaller of the two sizes, so it never reaches past what was allocated.
    std::vector<std::uint8_t> stream(g_dump.draw_stream(frame, nullptr, 0));
    if (!stream.empty()) {
      const std::uint32_t size = g_dump.draw_stream(frame, stream.data(), static_cast<std::uint32_t>(stream.size()));
      stream.resize(std::min<std::size_t>(size, stream.size()));
    }
    write_bytes(base + ".pnvh", stream);  // written even when empty
  }
  const char* saved = "";
  PnHalImage image{};
  // picture_kept comes first because it also establishes that the inner table exists before
  // read_back is called through it.
  if (picture_kept(frame) && recording_settings().inner->read_back(&image) != 0 && image.pixels != nullptr) {
    if (write_bytes(base + ".pntx", picture_dump_file(image.width, image.height,
                                                      static_cast<const std::uint8_t*>(image.pixels), image.pitch))) {
      saved = " (picture saved)";
    }
  }
  std::uint32_t walk[7] = {};
  if (g_dump.draw_counters != nullptr) g_dump.draw_counters(walk);
  // Growth since the last present; the unsigned difference stays right when a counter wraps.
  const auto grown = [&walk](std::size_t counter) { return walk[counter] - g_walk[counter]; };
  const FrameCounters& c = recording_frame_counters();
  std::printf("video: frame %u draws %u (%u textured, %u vertices) clears %u viewports %u textures +%u ~%u | walk: "
              "packets %u, no texture %u, oversized %u, faded %u, unsupported %u%s\n",
              frame, c.draws, c.textured_draws, c.vertices, c.clears, c.viewports, c.textures_created,
              c.texture_updates, grown(kWalkPackets), grown(kWalkMissingTexture), grown(kWalkOversized),
              grown(kWalkFaded), grown(kWalkUnsupported), saved);
  // Saved only after the line is printed, since the growth is measured against the old values.
  std::memcpy(g_walk, walk, sizeof walk);
  if (recording_settings().inner != nullptr) {
    const PnHalVideoStats& s = *pn_hal_sdl_video_stats();
    // The mip line appears only when chains were added since the last one; its time is the running
    // total, turned from microseconds into milliseconds.
    if (s.mip_chains != g_mip_chains) {
      std::printf("video: frame %u mip chains +%u (%u cut-outs), %u in all, %.0f ms in all\n", frame,
                  s.mip_chains - g_mip_chains, s.cutout_mip_chains - g_cutout_chains, s.mip_chains,
                  static_cast<double>(s.mip_time_us) / 1000.0);
      g_mip_chains = s.mip_chains;
      g_cutout_chains = s.cutout_mip_chains;
    }
  }
  dump_surface_once();
  std::fflush(stdout);
}

}  // namespace plankrun::video
