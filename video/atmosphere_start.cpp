/*
 * Hooks the game library's atmosphere and cover output up to the OpenGL table and hands that table
 * the text of the lamp-texture list. start_atmosphere does this only when PN_ATMOSPHERE is
 * non-empty, and gets the text through read_lamp_texture_list.
 */
#include "video/atmosphere_start.h"

#include <cstdio>

#include "platform/environment.h"
#include "platform/library.h"
#include "shared/kit_abi/kit_abi.h"
#include "video/gl_video.h"

namespace plankrun::video {

namespace {
constexpr std::size_t kLongestPath = 1023;
constexpr std::size_t kLongestList = 1048575;
constexpr std::size_t kPiece = 4096;
}  // namespace

std::string read_lamp_texture_list(const std::string& path) {
  std::string text;
  if (path.empty() || path.size() > kLongestPath) return text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "video: lamp texture list %s cannot be read\n", path.c_str());
    return text;
  }
  char piece[kPiece];
  // The limit is checked before a piece is read: after 255 full pieces 1,044,480 bytes are in, so
  // one more is read and the loop ends at 1,048,576.
  while (text.size() <= kLongestList) {
    const std::size_t got = std::fread(piece, 1, sizeof piece, file);
    text.append(piece, got);
    if (got < sizeof piece) break;
  }
  std::fclose(file);
  return text;
}

void start_atmosphere(void* game_library) {
  const auto atmosphere = platform::get_env("PN_ATMOSPHERE");
  if (!atmosphere || atmosphere->empty()) return;
  if (const auto set = platform::library_function<PnSetAtmosphereSinkFn>(game_library, kit_abi::kSetAtmosphereSink)) {
    set(&pn_hal_sdl_video_gl_atmosphere);
  }
  if (const auto set = platform::library_function<PnSetCoverSinkFn>(game_library, kit_abi::kSetCoverSink)) {
    set(&pn_hal_sdl_video_gl_cover);
  }
  // The table is called even without a readable list; it then gets an empty text.
  const auto list = platform::get_env("PN_LIT_TEXTURES");
  const std::string text = list ? read_lamp_texture_list(*list) : std::string();
  pn_hal_sdl_video_gl_lit_textures(text.c_str());
}

}  // namespace plankrun::video
