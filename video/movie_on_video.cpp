/*
 * Shows movie pictures through a video table, with one movie open at a time in g_movie. movie_open
 * creates a zeroed CPU buffer and a matching texture; the player writes into the buffer between
 * lock and unlock, and unlock marks it dirty. movie_present and movie_texture both call upload
 * first, so they use the latest unlocked picture. A video table must be bound through
 * pn_hal_movie_on_video before movie_open can succeed.
 */
#include "video/movie_on_video.h"

#include <cstdint>
#include <cstdlib>

namespace plankrun::video {

namespace {

struct MovieState {
  const PnHalVideo* video = nullptr;
  std::uint32_t texture = 0;
  std::uint8_t* pixels = nullptr;
  std::uint32_t pitch = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t format = 0;
  bool dirty = false;
};

MovieState g_movie;

// Bytes a pixel of the formats a movie can have; 0 refuses the format.
std::uint32_t pixel_bytes(std::uint32_t format) {
  switch (format) {
    case PN_TEXTURE_BGRA8888: return 4;
    case PN_TEXTURE_ARGB1555:
    case PN_TEXTURE_RGB565: return 2;
    default: return 0;
  }
}

// Can be called with nothing open. The texture is destroyed before the reset clears its id, and
// the video binding is carried over so that another movie can be opened.
void close_movie() {
  if (g_movie.texture != 0 && g_movie.video != nullptr) g_movie.video->texture_destroy(g_movie.texture);
  std::free(g_movie.pixels);
  const PnHalVideo* video = g_movie.video;
  g_movie = MovieState{};
  g_movie.video = video;
}

// Callers check first that a texture exists. Clearing dirty makes repeated presents of one picture
// cost a single upload.
void upload() {
  if (!g_movie.dirty) return;
  const PnHalRect whole{0, 0, g_movie.width, g_movie.height};
  g_movie.video->texture_update(g_movie.texture, &whole, g_movie.pixels, static_cast<std::int32_t>(g_movie.pitch));
  g_movie.dirty = false;
}

std::int32_t movie_open(std::int32_t width, std::int32_t height, std::uint32_t format, std::uint32_t) {
  // Runs before the checks, so a refused open also ends the previous movie.
  close_movie();
  const std::uint32_t bytes = pixel_bytes(format);
  if (bytes == 0 || width < 1 || height < 1 || g_movie.video == nullptr) return 0;
  // Sized in 64 bits: a picture whose buffer cannot be addressed is refused.
  const std::uint64_t pitch = static_cast<std::uint64_t>(width) * bytes;
  const std::uint64_t size = pitch * static_cast<std::uint64_t>(height);
  // The pitch is kept in 32 bits: a width of 1073741824 at 4 bytes gives 4294967296, one above the
  // limit, and is refused. The 64-bit size itself cannot overflow with 32-bit signed sizes.
  if (pitch > UINT32_MAX || size > SIZE_MAX) return 0;
  auto* pixels = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (pixels == nullptr) return 0;
  const PnHalTextureDesc desc{width, height, format, 0};
  const std::uint32_t texture = g_movie.video->texture_create(&desc);
  if (texture == 0) {
    std::free(pixels);
    return 0;
  }
  // g_movie is filled after both the buffer and the texture exist, so a failed open leaves no
  // half-open movie.
  g_movie.texture = texture;
  g_movie.pixels = pixels;
  g_movie.pitch = static_cast<std::uint32_t>(pitch);
  g_movie.width = width;
  g_movie.height = height;
  g_movie.format = format;
  g_movie.dirty = true;  // the zero picture goes up at first use
  return 1;
}

std::int32_t movie_lock_frame(PnHalMovieFrame* frame) {
  // The caller gets the buffer itself, not a copy; the pointer ends with the next close, open or
  // rebinding to another table.
  if (g_movie.pixels == nullptr || frame == nullptr) return 0;
  *frame = PnHalMovieFrame{g_movie.pixels, g_movie.pitch, static_cast<std::uint32_t>(g_movie.width),
                           static_cast<std::uint32_t>(g_movie.height), g_movie.format};
  return 1;
}

void movie_unlock_frame() {
  if (g_movie.pixels != nullptr) g_movie.dirty = true;
}

void movie_present(const PnHalRect* destination) {
  if (g_movie.texture == 0) return;
  upload();
  const PnHalRect to = destination != nullptr ? *destination : PnHalRect{0, 0, g_movie.width, g_movie.height};
  PnHalDrawState state{};
  state.texture = g_movie.texture;
  // Linear filtering is asked for when the picture is scaled; at its own size the flags stay 0.
  state.flags = to.width != g_movie.width || to.height != g_movie.height ? PN_DRAW_LINEAR : 0;
  // Both edges move by the same half pixel, so the size is kept: x 0 and width 640 span -0.5 to
  // 639.5.
  const float x0 = static_cast<float>(to.x) - 0.5f;
  const float y0 = static_cast<float>(to.y) - 0.5f;
  const float x1 = x0 + static_cast<float>(to.width);
  const float y1 = y0 + static_cast<float>(to.height);
  // Listed around the rectangle, as a fan needs: it forms triangles 0-1-2 and 0-2-3.
  const PnHalVertex corners[4] = {
      {x0, y0, 0.0f, 1.0f, 0xFFFFFFFFu, 0xFF000000u, 0.0f, 0.0f},
      {x1, y0, 0.0f, 1.0f, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 0.0f},
      {x1, y1, 0.0f, 1.0f, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f},
      {x0, y1, 0.0f, 1.0f, 0xFFFFFFFFu, 0xFF000000u, 0.0f, 1.0f},
  };
  const PnHalVideo* video = g_movie.video;
  video->begin_frame();
  video->clear(PN_CLEAR_COLOR, 0xFF000000u, 0.0f, nullptr);
  video->set_scissor(nullptr);
  video->draw(&state, PN_PRIM_FAN, corners, 4);
  video->present();
}

void movie_close() { close_movie(); }

std::uint32_t movie_texture() {
  if (g_movie.texture == 0) return 0;
  upload();
  return g_movie.texture;
}

}  // namespace

const PnHalMovie kMovieOnVideo = {"movie-on-video", movie_open,  movie_lock_frame, movie_unlock_frame,
                                  movie_present,    movie_close, movie_texture};

const PnHalMovie* pn_hal_movie_on_video(const PnHalVideo* video) {
  // The old texture id belongs to the old table, so the movie is closed before the binding
  // changes. Binding null is accepted, and movie_open then returns 0.
  if (video != g_movie.video) {
    close_movie();
    g_movie.video = video;
  }
  return &kMovieOnVideo;
}

}  // namespace plankrun::video
