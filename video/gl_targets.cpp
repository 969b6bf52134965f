// The off-screen render target: its size (following the window, an internal
// resolution or supersampling), multisampling, the resolve and dither
// buffers, and the depth and half-size buffers of ambient occlusion.
#include <cstdio>

#include "video/gl_geometry.h"
#include "video/gl_state.h"
#include "video/sdl_window.h"

namespace plankrun::video::glr {

namespace {

// Once a size is decided, everything the renderer draws into is rebuilt as one unit here.
// keep_target_up_to_date asks wanted_target for the size, compares it and the options with the
// existing Target, and on a difference calls create_target, which first runs release_target. All
// of it works on the one Target inside the shared Renderer and needs a current OpenGL context. The
// scene framebuffer and the resolve buffer must succeed, while occlusion and dither are dropped
// with a printed line when their buffers are incomplete.
const gl::Functions& g = gl::api;

// The format must hold exactly one %s. The flush makes the line appear at once even when stdout is
// a pipe or a file.
void print_line(const char* format, const char* text) {
  std::printf(format, text);
  std::fflush(stdout);
}

// Allocates storage without contents and leaves the texture bound. The filter has to be set:
// OpenGL's default minifying filter expects mip levels, and a texture with level 0 alone would
// count as incomplete.
GLuint colour_texture(int width, int height, GLint filter) {
  GLuint texture = 0;
  g.glGenTextures(1, &texture);
  g.glBindTexture(GL_TEXTURE_2D, texture);
  g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// Nearest filtering hands back stored depths unmixed, where a linear filter would invent depths
// between two surfaces. Like colour_texture it leaves the new texture bound.
GLuint depth_texture(int width, int height) {
  GLuint texture = 0;
  g.glGenTextures(1, &texture);
  g.glBindTexture(GL_TEXTURE_2D, texture);
  g.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// A renderbuffer (multisampled with samples) on the bound framebuffer.
GLuint attach_renderbuffer(GLenum attachment, GLenum format, int width, int height, int samples) {
  GLuint renderbuffer = 0;
  g.glGenRenderbuffers(1, &renderbuffer);
  g.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  // A sample count of 0 means plain storage. Colour and depth have to be made with the same count,
  // or the framebuffer is incomplete.
  if (samples > 0) {
    g.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    g.glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
  g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
  return renderbuffer;
}

// A framebuffer with one colour texture; 0 (and nothing kept) when incomplete.
bool texture_framebuffer(GLuint texture, GLuint* framebuffer) {
  // The new name stays in *framebuffer and stays bound whatever the result, so a caller that gets
  // false still has to delete it.
  g.glGenFramebuffers(1, framebuffer);
  g.glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
  g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return g.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Both names are zeroed, so a second call does nothing. That matters because occlusion buffers can
// be released after a failed creation and again by release_target.
void delete_framebuffer(GLuint& framebuffer, GLuint& texture) {
  if (framebuffer != 0) g.glDeleteFramebuffers(1, &framebuffer);
  if (texture != 0) g.glDeleteTextures(1, &texture);
  framebuffer = texture = 0;
}

// The depth copy and the two half-size buffers that occlusion works in.
bool create_occlusion_buffers(Target& t) {
  // Reads t.width and t.height, so create_target sets these before the call. The format equals
  // that of the scene's depth buffer, which a depth blit between the two requires.
  t.ao_depth_texture = depth_texture(t.width, t.height);
  g.glGenFramebuffers(1, &t.ao_depth_framebuffer);
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.ao_depth_framebuffer);
  g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.ao_depth_texture, 0);
  // This framebuffer has no colour attachment. Without these two calls some OpenGL implementations
  // report it as incomplete.
  g.glDrawBuffer(GL_NONE);
  g.glReadBuffer(GL_NONE);
  bool complete = g.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  for (int i = 0; i < 2; ++i) {
    GLuint texture = 0;
    g.glGenTextures(1, &texture);
    g.glBindTexture(GL_TEXTURE_2D, texture);
    // Halves are rounded up so that an odd last column or row is still covered: 641 by 481 gives
    // 321 by 241, and 640 by 480 gives 320 by 240.
    g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, (t.width + 1) / 2, (t.height + 1) / 2, 0, GL_RG, GL_FLOAT, nullptr);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.ao_textures[i] = texture;
    // The call stands before the && so that the second buffer is created even after an earlier
    // failure; the record then holds a complete set of names for release_occlusion_buffers.
    complete = texture_framebuffer(texture, &t.ao_framebuffers[i]) && complete;
  }
  return complete;
}

void release_occlusion_buffers(Target& t) {
  delete_framebuffer(t.ao_depth_framebuffer, t.ao_depth_texture);
  for (int i = 0; i < 2; ++i) delete_framebuffer(t.ao_framebuffers[i], t.ao_textures[i]);
  t.ao_ready = false;
}

// keep_target_up_to_date spells out the same condition against the existing target. The two must
// stay alike, or a target would look outdated right after it was built and be rebuilt at each
// check.
bool resolve_wanted(const Renderer& r, int width, int height) {
  const PnHalGlOptions& o = r.options;
  return o.samples > 1 || o.psx_dither != 0 || o.crt_curve != 0 || o.scaling == 2 || o.scaling == 3 ||
         width > r.mode.width || height > r.mode.height;
}

}  // namespace

// Asks the driver once and keeps the answers in the Renderer. Both wanted_target and create_target
// call it, so neither depends on the other having run first.
void read_limits() {
  Renderer& r = renderer();
  if (r.limits_read) return;
  r.limits_read = true;
  g.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &r.max_renderbuffer);
  g.glGetIntegerv(GL_MAX_SAMPLES, &r.max_samples);
}

void wanted_target(int* width, int* height) {
  Renderer& r = renderer();
  glgeo::TargetRequest request;
  request.mode_width = r.mode.width;
  request.mode_height = r.mode.height;
  request.follow_window = r.options.follow_window != 0;
  // Without a window the request keeps its default window size.
  if (request.follow_window && r.window != nullptr) {
    pn_sdl_api.SDL_GetWindowSizeInPixels(r.window, &request.window_width, &request.window_height);
  }
  request.stretch = r.options.stretch != 0;
  request.internal_width = r.options.internal_width;
  request.internal_height = r.options.internal_height;
  read_limits();
  request.supersample = r.options.supersample;
  request.samples_asked = r.options.samples;
  request.max_samples = r.max_samples;
  request.ambient_occlusion = r.options.ambient_occlusion != 0;
  request.renderbuffer_limit = r.max_renderbuffer;
  const glgeo::TargetSize size = glgeo::wanted_target(request);
  // A side effect besides the two outputs: the supersampling factor actually granted is stored,
  // and the texture samplers derive their level-of-detail bias from it.
  r.supersample = size.supersample;
  *width = size.width;
  *height = size.height;
}

bool create_target(int width, int height) {
  Renderer& r = renderer();
  release_target();
  Target& t = r.target;
  read_limits();
  // The count is limited to what the driver offers, and 0 stands for no multisampling: 8 asked
  // with a limit of 4 gives 4, while 1 asked gives 0.
  t.samples = std::min(r.options.samples, r.max_samples);
  if (t.samples < 2) t.samples = 0;
  // Records the wish, not the outcome. If occlusion turns out to be unavailable, the flag still
  // matches the option and keep_target_up_to_date does not rebuild the target over and over.
  t.made_with_ao = r.options.ambient_occlusion != 0;
  bool occlusion = t.made_with_ao && ensure_occlusion_programs();

  g.glGenFramebuffers(1, &t.framebuffer);
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  t.colour = attach_renderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, width, height, t.samples);
  if (occlusion) {
    g.glGenTextures(1, &t.depth_texture);
    if (t.samples > 0) {
      g.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, t.depth_texture);
      // The last argument asks for fixed sample locations. OpenGL demands them when a framebuffer
      // mixes a multisampled texture with a renderbuffer, as the colour attachment is here.
      g.glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, t.samples, GL_DEPTH_COMPONENT24, width, height, GL_TRUE);
      g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D_MULTISAMPLE, t.depth_texture, 0);
    } else {
      g.glDeleteTextures(1, &t.depth_texture);
      t.depth_texture = depth_texture(width, height);
      g.glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
      g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth_texture, 0);
    }
  } else {
    t.depth_renderbuffer = attach_renderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, width, height, t.samples);
  }
  // On failure the names made so far stay in the Target, and the next release_target, which
  // create_target begins with, deletes them.
  if (g.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    set_error("incomplete framebuffer");
    return false;
  }
  t.width = width;
  t.height = height;

  if (occlusion) {
    if (create_occlusion_buffers(t)) {
      t.ao_ready = true;
    } else {
      print_line("video: ambient occlusion unavailable: %s\n", "incomplete buffers");
      release_occlusion_buffers(t);
    }
  }

  // Multisampled colour cannot be sampled like an ordinary texture, so it needs a single-sampled
  // copy; the other cases are effects or a size above the mode's.
  if (t.samples > 0 || resolve_wanted(r, width, height)) {
    t.resolve_texture = colour_texture(width, height, GL_LINEAR);
    if (!texture_framebuffer(t.resolve_texture, &t.resolve_framebuffer)) {
      set_error("incomplete resolve framebuffer");
      return false;
    }
  }
  // Dithering needs the resolve texture too, which resolve_wanted provides whenever the dither
  // option is on. A failure here costs the effect but not the target.
  if (r.options.psx_dither != 0 && t.resolve_texture != 0 && ensure_dither_program()) {
    t.dither_texture = colour_texture(width, height, GL_LINEAR);
    if (!texture_framebuffer(t.dither_texture, &t.dither_framebuffer)) {
      print_line("video: PlayStation dither unavailable: %s\n", "incomplete buffer");
      delete_framebuffer(t.dither_framebuffer, t.dither_texture);
    }
  }

  g.glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  if (t.samples > 0) {
    g.glEnable(GL_MULTISAMPLE);
  } else {
    g.glDisable(GL_MULTISAMPLE);
  }
  g.glViewport(0, 0, width, height);
  // Clearing first spares the resize from copying old contents when it reallocates. The size is
  // computed in size_t to avoid int overflow: 640 by 480 times 8 gives 2,457,600 elements.
  r.read_back.clear();
  try {
    r.read_back.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 8);
  } catch (const std::bad_alloc&) {
    set_error("no memory for the read-back buffer");
    return false;
  }
  return true;
}

// May run on an empty or half-built Target, since zero names are skipped. Resetting the record
// also clears the sizes and flags, so the next check sees framebuffer 0 and rebuilds.
void release_target() {
  Renderer& r = renderer();
  Target& t = r.target;
  if (t.framebuffer != 0) g.glDeleteFramebuffers(1, &t.framebuffer);
  if (t.colour != 0) g.glDeleteRenderbuffers(1, &t.colour);
  if (t.depth_renderbuffer != 0) g.glDeleteRenderbuffers(1, &t.depth_renderbuffer);
  if (t.depth_texture != 0) g.glDeleteTextures(1, &t.depth_texture);
  release_occlusion_buffers(t);
  delete_framebuffer(t.dither_framebuffer, t.dither_texture);
  delete_framebuffer(t.resolve_framebuffer, t.resolve_texture);
  t = Target{};
  // An occlusion pass still pending would work on buffers that have just been deleted.
  r.ao_pending = false;
}

void keep_target_up_to_date() {
  Renderer& r = renderer();
  int width = 0;
  int height = 0;
  wanted_target(&width, &height);
  const Target& t = r.target;
  const bool resolve_needed = r.options.samples > 1 || r.options.psx_dither != 0 || r.options.crt_curve != 0 ||
                              r.options.scaling == 2 || r.options.scaling == 3 || r.mode.width < width ||
                              r.mode.height < height;
  // Any one difference is enough: no target yet, another size, multisampling switched on or off, a
  // resolve buffer present but not needed or the reverse, or occlusion switched.
  const bool rebuild = t.framebuffer == 0 || t.width != width || t.height != height ||
                       (r.options.samples > 1) != (t.samples > 0) || resolve_needed != (t.resolve_framebuffer != 0) ||
                       (r.options.ambient_occlusion != 0) != t.made_with_ao;
  if (!rebuild) return;
  // If the wanted size cannot be built, the mode's own size is tried as a fallback.
  if (!create_target(width, height)) create_target(r.mode.width, r.mode.height);
  scissor_mode(0, 0, r.mode.width, r.mode.height);
}

}  // namespace plankrun::video::glr
