// OpenGL driver messages: installed when asked, each (source, type, id)
// reported once, at most 16 texts waiting. Messages may arrive on a driver
// thread: the queue is guarded by an SDL mutex.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "video/gl_driver_messages.h"
#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

// The driver calls on_driver_message, which counts each message and turns new ones into one-line
// texts, and the program collects these one at a time through pn_hal_sdl_video_gl_driver_message.
// start_driver_messages creates the mutex before it installs the callback, and both ends do
// nothing while there is no mutex. Stopping removes the callback but keeps the mutex and the
// queue, so waiting texts can still be read.
constexpr std::size_t kQueued = 16;
constexpr std::size_t kTextBytes = 320;
// Bounds both the memory and the linear search made for each message. Once 128 different triples
// are known, new ones are counted but not reported.
constexpr std::size_t kTriples = 128;

struct Queue {
  sdl::Mutex* mutex = nullptr;
  std::vector<std::string> texts;
  std::vector<std::tuple<GLenum, GLenum, GLuint>> seen;
  const char* method = nullptr;  // "KHR_debug" or "ARB_debug_output"
};

Queue g_queue;

const char* type_name(GLenum type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR:
      return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR:
      return "deprecated";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:
      return "undefined";
    case GL_DEBUG_TYPE_PORTABILITY:
      return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE:
      return "performance";
    case GL_DEBUG_TYPE_MARKER:
      return "marker";
    default:
      return "other";
  }
}

const char* severity_name(GLenum severity) {
  switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH:
      return "high";
    case GL_DEBUG_SEVERITY_MEDIUM:
      return "medium";
    case GL_DEBUG_SEVERITY_LOW:
      return "low";
    default:
      return "note";
  }
}

// Keeps each report on a single line of output.
void blank_line_breaks(std::string& text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
}

}  // namespace

void APIENTRY on_driver_message(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                  const GLchar* message, const void* /*user*/) {
  if (g_queue.mutex == nullptr) return;
  pn_sdl_api.SDL_LockMutex(g_queue.mutex);
  PnHalVideoStats& stats = renderer().stats;
  // Counted for repeats too, so the totals can be far higher than the number of texts.
  stats.driver_messages++;
  if (type == GL_DEBUG_TYPE_ERROR) stats.driver_errors++;
  if (type == GL_DEBUG_TYPE_PERFORMANCE) stats.driver_performance++;
  const auto triple = std::make_tuple(source, type, id);
  const bool known = std::find(g_queue.seen.begin(), g_queue.seen.end(), triple) != g_queue.seen.end();
  if (!known && g_queue.seen.size() < kTriples) {
    // Marked as seen even when the text queue is full, so a message that found no room is not
    // queued on a later repeat.
    g_queue.seen.push_back(triple);
    if (g_queue.texts.size() < kQueued) {
      std::string text = std::string(type_name(type)) + " " + severity_name(severity) + " #" + std::to_string(id) + ": ";
      if (message != nullptr) {
        // A negative length means the text ends at its null character.
        text.append(message, length >= 0 ? static_cast<std::size_t>(length) : std::strlen(message));
      }
      blank_line_breaks(text);
      // Cuts at 319 bytes, prefix included, which leaves room for a terminator in a 320-byte
      // buffer.
      if (text.size() > kTextBytes - 1) text.resize(kTextBytes - 1);
      g_queue.texts.push_back(std::move(text));
    }
  }
  pn_sdl_api.SDL_UnlockMutex(g_queue.mutex);
}

void start_driver_messages() {
  Renderer& r = renderer();
  if (r.options.driver_messages == 0 || r.driver_messages_on) return;
  gl::Functions& g = gl::api;
  const bool khr = g.glDebugMessageCallback != nullptr;
  if (!khr && g.glDebugMessageCallbackARB == nullptr) {
    std::printf("video: driver messages: the driver has no debug output\n");
    std::fflush(stdout);
    return;
  }
  // Must exist before the callback is installed, as messages can arrive at once and on another
  // thread. A later start reuses it.
  if (g_queue.mutex == nullptr) g_queue.mutex = pn_sdl_api.SDL_CreateMutex();
  g_queue.method = khr ? "KHR_debug" : "ARB_debug_output";
  if (khr) {
    g.glDebugMessageCallback(on_driver_message, nullptr);
  } else {
    g.glDebugMessageCallbackARB(on_driver_message, nullptr);
  }
  g.glEnable(GL_DEBUG_OUTPUT);
  auto control = khr ? g.glDebugMessageControl : g.glDebugMessageControlARB;
  if (control != nullptr) {
    control(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    // Follows the call that enables everything, because the later rule wins for the messages it
    // matches.
    control(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
  }
  r.driver_messages_on = true;
  std::printf("video: driver messages on (%s, asynchronous, notes left out)\n", g_queue.method);
  std::fflush(stdout);
  const char* note = "Bowlside2: the driver's messages reach run.txt";
  if (khr && g.glDebugMessageInsert != nullptr) {
    // A test message sent through the whole path. Its severity is low because notifications were
    // just switched off, and -1 says the text is null-terminated. The ARB branch uses type OTHER,
    // as that extension has no marker type.
    g.glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 1, GL_DEBUG_SEVERITY_LOW, -1, note);
  } else if (!khr && g.glDebugMessageInsertARB != nullptr) {
    g.glDebugMessageInsertARB(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 1, GL_DEBUG_SEVERITY_LOW, -1, note);
  }
}

void stop_driver_messages() {
  Renderer& r = renderer();
  if (!r.driver_messages_on) return;
  gl::Functions& g = gl::api;
  if (g.glDebugMessageCallback != nullptr) {
    g.glDebugMessageCallback(nullptr, nullptr);
  } else if (g.glDebugMessageCallbackARB != nullptr) {
    g.glDebugMessageCallbackARB(nullptr, nullptr);
  }
  g.glDisable(GL_DEBUG_OUTPUT);
  r.driver_messages_on = false;
}

}  // namespace plankrun::video::glr

namespace plankrun::video {

// Hands over the oldest waiting text and removes it; false means nothing was written to the
// buffer.
bool pn_hal_sdl_video_gl_driver_message(char* buffer, int size) {
  using glr::g_queue;
  if (g_queue.mutex == nullptr || buffer == nullptr || size < 1) return false;
  pn_sdl_api.SDL_LockMutex(g_queue.mutex);
  const bool any = !g_queue.texts.empty();
  if (any) {
    const std::string& text = g_queue.texts.front();
    // One byte is kept for the terminator: a 100-byte text read with size 64 yields 63 bytes, and
    // the rest is dropped with the entry.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    g_queue.texts.erase(g_queue.texts.begin());
  }
  pn_sdl_api.SDL_UnlockMutex(g_queue.mutex);
  return any;
}

}  // namespace plankrun::video
