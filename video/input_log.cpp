/*
 * Appends timed lines to a log file and shares its state through g_log. The first input_log call
 * makes log_file open the file and take the time origin; later calls reuse both.
 * pn_hal_sdl_log_poll stores a number that the following lines print until it is replaced.
 */
#include "video/input_log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/environment.h"
#include "video/sdl_api.h"

namespace plankrun::video {

namespace {

struct InputLog {
  bool tried = false;
  std::FILE* file = nullptr;
  std::uint64_t origin_ns = 0;
  std::uint32_t poll = 0;
};

InputLog g_log;

std::FILE* log_file() {
  if (!g_log.tried) {
    // Set before the attempt, so an unset variable or a failed fopen is not tried again.
    g_log.tried = true;
    const auto path = platform::get_env("PLANKRUN_INPUT_LOG");
    if (path && !path->empty()) g_log.file = std::fopen(path->c_str(), "a");
    if (g_log.file != nullptr && pn_sdl_api.SDL_GetTicksNS != nullptr) g_log.origin_ns = pn_sdl_api.SDL_GetTicksNS();
  }
  return g_log.file;
}

}  // namespace

void pn_hal_sdl_log_poll(std::uint32_t poll) { g_log.poll = poll; }

void input_log(const char* format, ...) {
  std::FILE* file = log_file();
  if (file == nullptr) return;
  // Without the SDL clock, the time equals the origin and the line shows 0.000.
  const std::uint64_t now = pn_sdl_api.SDL_GetTicksNS != nullptr ? pn_sdl_api.SDL_GetTicksNS() : g_log.origin_ns;
  std::fprintf(file, "%8.3f  poll %-6u  ", static_cast<double>(now - g_log.origin_ns) / 1e9, g_log.poll);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(file, format, arguments);
  va_end(arguments);
  std::fputc('\n', file);
  // Flushed per line so that lines already logged survive a crash.
  std::fflush(file);
}

}  // namespace plankrun::video
