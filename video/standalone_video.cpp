// standalone_video_start, the video library's one export: binds the game
// library's exports, reads the video, window, renderer, audio and dump
// settings from the environment, loads SDL, opens the window and the OpenGL
// renderer, and installs the tables and the display size in the game library.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/environment.h"
#include "platform/library.h"
#include "shared/kit_abi/kit_abi.h"
#include "video/atmosphere_start.h"
#include "video/diag_profiler.h"
#include "video/frame_dump.h"
#include "video/standalone_diag.h"
#include "video/standalone_texture_dump.h"
#include "video/gl_video.h"
#include "video/movie_on_video.h"
#include "video/recording.h"
#include "video/sdl_api.h"
#include "video/sdl_audio.h"
#include "video/sdl_input.h"
#include "video/sdl_window.h"
#include "video/video_settings.h"

namespace plankrun::video {

namespace {

using Env = std::optional<std::string>;

Env env(const std::string& name) { return platform::get_env(name); }
// Separates a variable set to empty text from one with content; settings tested with has_value
// count as given even when empty.
bool non_empty(const Env& value) { return value && !value->empty(); }

// The texture-pack folders, kept for the life of the process.
std::string g_pack_folders;

// The game library's exports.
struct Exports {
  // The first three, set_platform and set_audio_hal are required and start fails without them; it
  // goes on when others are null.
  PnSetVideoHalFn set_video_hal;
  PnSetDrawOutputFn set_draw_output;
  PnDrawStreamFn draw_stream;
  PnDrawCountersFn draw_counters;
  PnSurfaceFn surface;
  PnTakeScreenshotHotkeyFn screenshot_hotkey;
  PnSetPlatformFn set_platform;
  PnSetAudioHalFn set_audio_hal;
  PnLimiterWaitFn limiter_wait;
  PnSetMovieHalFn set_movie_hal;
  PnSetDisplayFn set_display;
};

// Null when the library lacks the export, which the callers test for.
template <typename Fn>
Fn bind(void* game, const char* name) {
  return platform::library_function<Fn>(game, name);
}

// What the display offers: its bounds, its usable bounds and its refresh rate.
struct Display {
  // A rectangle may be used for a ratio only when its flag is set.
  bool bounds_valid = false;
  bool usable_valid = false;
  sdl::Rect bounds{};
  sdl::Rect usable{};
  float refresh = 0.0f;
};

// Needs SDL loaded and initialised, so start calls it after SDL_Init. The refresh rate stays 0
// when SDL reports no desktop mode.
Display read_display() {
  Display d;
  const sdl::DisplayID id = pn_sdl_api.SDL_GetPrimaryDisplay();
  // An empty rectangle counts as invalid, which keeps a zero height out of ratio_of.
  d.bounds_valid = pn_sdl_api.SDL_GetDisplayBounds(id, &d.bounds) && d.bounds.w > 0 && d.bounds.h > 0;
  d.usable_valid = pn_sdl_api.SDL_GetDisplayUsableBounds(id, &d.usable) && d.usable.w > 0 && d.usable.h > 0;
  if (const sdl::DisplayMode* mode = pn_sdl_api.SDL_GetDesktopDisplayMode(id)) d.refresh = mode->refresh_rate;
  return d;
}

// h must not be zero.
double ratio_of(std::int32_t w, std::int32_t h) { return static_cast<double>(w) / static_cast<double>(h); }

const char* vsync_text(const Env& vsync) {
  if (vsync && *vsync == "0") return "off";
  return non_empty(vsync) ? "on" : "the driver's";
}

// Does the whole set-up in a fixed order: required exports, settings, SDL and the window, the
// renderer, and last the video table and the draw output. False means a required export, SDL, the
// window or the renderer was not available; these failures all come before the game library is
// given the video table.
bool start(void* game) {
  FrameDump dump;
  const Env video_dir = env("PN_VIDEO_DIR");
  if (video_dir) {
    dump.folder = *video_dir;
    std::error_code ignored;
    std::filesystem::create_directory(dump.folder, ignored);  // one level
  }
  if (const Env shots = env("PN_VIDEO_SHOTS")) {
    dump.shot_list = true;
    dump.shots = parse_frame_list(*shots);
  }

  Exports x{};
  x.set_video_hal = bind<PnSetVideoHalFn>(game, kit_abi::kSetVideoHal);
  x.set_draw_output = bind<PnSetDrawOutputFn>(game, kit_abi::kSetDrawOutput);
  x.draw_stream = bind<PnDrawStreamFn>(game, kit_abi::kDrawStream);
  x.draw_counters = bind<PnDrawCountersFn>(game, kit_abi::kDrawCounters);
  x.surface = bind<PnSurfaceFn>(game, kit_abi::kSurface);
  x.screenshot_hotkey = bind<PnTakeScreenshotHotkeyFn>(game, kit_abi::kTakeScreenshotHotkey);
  if (x.set_video_hal == nullptr || x.set_draw_output == nullptr || x.draw_stream == nullptr) {
    std::fprintf(stderr, "video: the standalone DLL has no pn_standalone_set_video_hal / set_draw_output / draw_stream\n");
    return false;
  }
  x.set_platform = bind<PnSetPlatformFn>(game, kit_abi::kSetPlatform);
  x.set_audio_hal = bind<PnSetAudioHalFn>(game, kit_abi::kSetAudioHal);
  if (x.set_platform == nullptr || x.set_audio_hal == nullptr) {
    std::fprintf(stderr, "video: the standalone DLL has no pn_standalone_set_platform / set_audio_hal\n");
    return false;
  }
  dump.draw_stream = x.draw_stream;
  dump.draw_counters = x.draw_counters;
  dump.surface = x.surface;

  const Env aspect_text = env("PN_ASPECT");
  // Provisional when the aspect follows the window: ratio and picture width are worked out again
  // below, once the display is known.
  Aspect aspect = parse_aspect(aspect_text);
  std::int32_t picture_width = picture_width_of(aspect.ratio);
  const Env internal = env("PN_INTERNAL_RESOLUTION");
  const bool explicit_picture = aspect_text.has_value() || internal.has_value();
  const bool shown = env("PN_VIDEO_SHOW").has_value();
  const Env pacing = env("PN_PACING");
  // An explicit PN_PACING wins, and any word but "realtime" means lockstep. Without it a shown
  // window runs in real time and a hidden one in lockstep.
  const std::int32_t realtime = pacing ? (*pacing == "realtime" ? 1 : 0) : (shown ? 1 : 0);

  RecordingSettings recording;
  // Stays null when no SDL folder is given, and so also tells the later steps whether there is a
  // renderer to start.
  const PnHalGlOptions* options = nullptr;
  PnHalGlOptions gl{};
  const char* window_word = "none";
  const char* input_word = "scripted only";
  std::string audio_word = "none";
  const Env sdl_folder = env("PN_VIDEO_SDL");
  if (!sdl_folder) {
    // Without SDL the game library gets neither an input nor a window table, only the clock
    // choice.
    x.set_platform(nullptr, nullptr, realtime);
  } else {
    const char* missing = nullptr;
    if (pn_sdl_load(sdl_folder->c_str(), &missing) == 0) {
      std::fprintf(stderr, "video: %s from %s: %s\n", kSdlLibraryName, sdl_folder->c_str(),
                   missing != nullptr ? missing : "?");
      return false;
    }
    if (!pn_sdl_api.SDL_Init(pn_hal_sdl_window_subsystems() | pn_hal_sdl_input_subsystems())) {
      std::fprintf(stderr, "video: SDL_Init: %s\n", pn_sdl_api.SDL_GetError());
      return false;
    }
    pn_hal_sdl_video_gl_hints();
    // Asked for before the window is created, since SDL settles a window's OpenGL support at
    // creation.
    pn_hal_sdl_window_request_opengl(1);
    std::int32_t size_w = 0, size_h = 0;
    const bool size_given = parse_window_size(env("PN_WINDOW_SIZE"), &size_w, &size_h);
    const Display display = read_display();
    const Env mode = env("PN_WINDOW_MODE");
    const bool fullscreen = shown && mode && *mode == "fullscreen";
    const bool borderless = shown && mode && *mode == "borderless";
    // The most specific source wins: a given size, then the display area the window mode will
    // cover, then the display's bounds. A hidden window, or one with no valid bounds to go by,
    // gets 4:3.
    if (aspect.from_window) {
      if (shown && size_given) {
        aspect.ratio = ratio_of(size_w, size_h);
      } else if (fullscreen && display.bounds_valid) {
        aspect.ratio = ratio_of(display.bounds.w, display.bounds.h);
      } else if (borderless && display.usable_valid) {
        aspect.ratio = ratio_of(display.usable.w, display.usable.h);
      } else if (shown && display.bounds_valid) {
        aspect.ratio = ratio_of(display.bounds.w, display.bounds.h);
      } else {
        aspect.ratio = 4.0 / 3.0;
      }
      picture_width = picture_width_of(aspect.ratio);
    }

    const Env scale_text = env("PN_WINDOW_SCALE");
    long scale = 1;
    if (shown && scale_text) {
      if (*scale_text == "auto") {
        // Whole multiples of the picture that fit the usable area, with 60 rows held back. For a
        // 640-wide picture on 1920 x 1040 the width allows 3 and the height 980 / 480 = 2, so the
        // scale is 2.
        scale = display.usable_valid ? std::min<long>(display.usable.w / picture_width, (display.usable.h - 60) / 480) : 1;
      } else {
        scale = std::strtol(scale_text->c_str(), nullptr, 10);
      }
      // Brings a zero, negative or unreadable scale up to 1.
      scale = std::clamp<long>(scale, 1, 8);
    }
    PnHalWindowDesc desc{"Bowlside2", static_cast<std::int32_t>(scale * picture_width),
                         static_cast<std::int32_t>(scale * 480), shown ? PN_WINDOW_RESIZABLE : PN_WINDOW_HIDDEN};
    // With a picture chosen explicitly, "auto" fits the window to the usable area without rounding
    // to whole multiples. The minimum height of 61 keeps room at 1 or more, as it is a divisor.
    if (shown && explicit_picture && scale_text && *scale_text == "auto" && display.usable.w > 0 &&
        display.usable.h >= 61) {
      const double room = display.usable.h - 60;
      const double ratio = aspect.stretch ? display.usable.w / room : picture_width / 480.0;
      // On a usable 1920 x 1040 a picture 853 wide gives 980 * 853 / 480, rounded to 1742; that is
      // within 1920, so the window is 1742 x 980. If the width were the tighter limit, the height
      // would be derived from it instead. A stretched picture takes the full usable width.
      const auto fit = static_cast<std::int32_t>(room * ratio + 0.5);
      if (display.usable.w < fit) {
        desc.width = display.usable.w;
        desc.height = static_cast<std::int32_t>(display.usable.w / ratio + 0.5);
      } else {
        desc.width = fit;
        desc.height = display.usable.h - 60;
      }
    }
    // Static because desc.title keeps a bare pointer to its text, which thus stays valid after
    // start returns.
    static std::string title;
    const Env vsync = env("PN_VSYNC");
    if (shown) {
      const Env title_text = env("PN_WINDOW_TITLE");
      title = non_empty(title_text) ? *title_text : "Bowlside2";
      desc.title = title.c_str();
      // A given size overrides both the scale and the automatic fit.
      if (size_given) desc.width = size_w, desc.height = size_h;
      if (fullscreen) {
        // Assigned, not added, so the resizable flag is dropped. A size given together with
        // fullscreen asks for exclusive mode.
        desc.flags = PN_WINDOW_FULLSCREEN;
        if (size_given) desc.flags |= PN_WINDOW_EXCLUSIVE;
      } else if (borderless) {
        desc.flags = PN_WINDOW_BORDERLESS;
        // Without a given size a borderless window covers the usable area.
        if (!size_given && display.usable_valid) desc.width = display.usable.w, desc.height = display.usable.h;
      }
      std::printf("video: window \"%s\" %d x %d%s%s%s\n", desc.title, desc.width, desc.height,
                  (desc.flags & PN_WINDOW_FULLSCREEN) != 0 ? ", fullscreen" : "",
                  (desc.flags & PN_WINDOW_EXCLUSIVE) != 0 ? " (exclusive)" : "",
                  (desc.flags & PN_WINDOW_BORDERLESS) != 0 ? ", borderless" : "");
      std::printf("video: display %.2f Hz, vsync %s\n", static_cast<double>(display.refresh), vsync_text(vsync));
    }
    if (pn_hal_sdl_window.create(&desc) == 0) {
      std::fprintf(stderr, "video: window: %s\n", pn_sdl_api.SDL_GetError());
      return false;
    }

    // The recording table stands in front of the OpenGL table: the game library is handed
    // kRecording, with the real renderer as its inner table.
    recording.inner = &pn_hal_sdl_video_gl;
    const Env fps = env("PN_FPS");
    // Comes before diag::start, which leaves out its light profile when a raw one is running.
    if (const Env raw = env("PN_PROFILE"); non_empty(raw)) kitdll::diag::profile_raw(*raw);
    const bool diagnostic = kitdll::diag::start(game);
    recording.show_fps = non_empty(fps) && *fps != "0";
    recording.log_fps = recording.show_fps || diagnostic;
    // Both the frame-rate display and the diagnostic need the split, so either one turns it on,
    // and it is passed on to the renderer's options.
    recording.split = recording.show_fps || diagnostic;
    gl = gl_options_from(&platform::get_env, picture_width, shown, aspect.stretch, recording.split);
    const Env pack = env("PN_TEXTURE_PACK");
    if (non_empty(pack)) {
      // Copied to the global because gl holds only a pointer to the text. The pack fields are
      // filled after gl_options_from, whose result replaces the whole of gl.
      g_pack_folders = *pack;
      gl.pack_folders = g_pack_folders.c_str();
      const Env pack_log = env("PN_TEXTURE_PACK_LOG");
      gl.pack_log = pack_log && std::strtol(pack_log->c_str(), nullptr, 10) != 0 ? 1 : 0;
    }
    const Env driver = env("PN_DIAG_DRIVER");
    // The driver's messages come with the diagnostic unless PN_DIAG_DRIVER is "0"; without the
    // diagnostic they stay off.
    gl.driver_messages = diagnostic && !(driver && *driver == "0") ? 1 : 0;
    recording.limiter_wait_us = bind<PnLimiterWaitFn>(game, kit_abi::kLimiterWait);
    // The options have to be in place before the renderer's init further down.
    pn_hal_sdl_video_gl_options(&gl);
    options = &gl;
    const Env shots_folder = env("PN_SCREENSHOTS");
    if (non_empty(shots_folder)) {
      std::string folder = *shots_folder;
      while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
      recording.screenshot_folder = folder;
    }
    if (const Env at = env("PN_SCREENSHOT_AT")) recording.screenshot_at = static_cast<std::uint32_t>(std::strtoul(at->c_str(), nullptr, 10));
    recording.screenshot_hotkey = x.screenshot_hotkey;

    pn_hal_sdl_set_pad_handlers(pn_hal_sdl_input_pad_added, pn_hal_sdl_input_pad_removed);
    pn_hal_sdl_input.init();
    input_word = "SDL";
    const PnHalAudio* audio = nullptr;
    const Env audio_mode = env("PN_AUDIO");
    if (!(audio_mode && *audio_mode == "off")) {
      // SDL chooses its audio driver when audio is initialised, so the hint must precede init.
      if (audio_mode && *audio_mode == "dummy") pn_sdl_api.SDL_SetHint("SDL_AUDIO_DRIVER", "dummy");
      // A failed audio start is not fatal: audio stays null, the game library gets no audio table
      // and the run continues.
      if (pn_hal_sdl_audio.init() != 0) {
        audio = &pn_hal_sdl_audio;
        x.set_audio_hal(audio);
        audio_word = pn_hal_sdl_audio_driver();
      }
    }
    x.set_movie_hal = bind<PnSetMovieHalFn>(game, kit_abi::kSetMovieHal);
    // Movies are given the same recording table as the game, and a null audio table when sound is
    // off or failed.
    if (x.set_movie_hal != nullptr) x.set_movie_hal(pn_hal_movie_on_video(&kRecording), audio);
    x.set_platform(&pn_hal_sdl_input, &pn_hal_sdl_window, realtime);
    window_word = shown ? "shown" : "hidden";
  }

  recording.picture_width = picture_width;
  recording.stretch = aspect.stretch;
  // Done with or without SDL, and before the game library receives kRecording.
  recording_configure(recording);
  x.set_display = bind<PnSetDisplayFn>(game, kit_abi::kSetDisplay);
  // An unstretched picture 640 wide needs no call, so the library keeps its own display size.
  if (x.set_display != nullptr && (picture_width != 640 || aspect.stretch)) {
    x.set_display(picture_width, 480, 640, aspect.stretch ? 1 : 0);
  }

  if (options != nullptr) {
    const PnHalVideoMode mode{picture_width, 480, 32, 0, 0};
    // Called on the OpenGL table directly; the window and the options above must exist by now.
    if (pn_hal_sdl_video_gl.init(&mode) == 0) {
      std::fprintf(stderr, "video: init: %s\n", pn_hal_sdl_video_error());
      return false;
    }
    const Env supersample = env("PN_SUPERSAMPLE");
    if (explicit_picture || env("PN_MSAA") || env("PN_SCALING") || env("PN_TEXTURE_FILTER") || supersample) {
      int target_w = 0, target_h = 0, samples = 0;
      pn_hal_sdl_video_gl_target(&target_w, &target_h, &samples);
      std::printf("video: picture %d x %d%s, rendered at %d x %d%s, %d samples\n", picture_width, 480,
                  aspect.stretch ? " (stretched over the window)" : "", target_w, target_h,
                  internal && *internal == "window" ? " (the window's)" : "", samples);
    }
    const int percent = pn_hal_sdl_video_gl_supersample();
    // Also prints when more than 1 was asked for but the renderer reports 100%, so the log shows
    // the request beside the result.
    if (percent > 100 || (supersample && std::strtod(supersample->c_str(), nullptr) > 1.0)) {
      std::printf("video: supersampling %d%% of %s\n", percent, supersample ? supersample->c_str() : "1");
    }
    if (const Env anisotropy = env("PN_ANISOTROPY")) std::printf("video: texture detail %s\n", anisotropy->c_str());
    if (!g_pack_folders.empty()) std::printf("video: texture pack %s\n", g_pack_folders.c_str());
    const Env vsync = env("PN_VSYNC");
    if (shown && non_empty(vsync)) {
      // Any non-zero number becomes an interval of 1, so "2" acts like "1". SDL applies it to the
      // current OpenGL context, hence after init; a refusal is reported and the run goes on.
      const int interval = std::strtol(vsync->c_str(), nullptr, 10) != 0 ? 1 : 0;
      if (!pn_sdl_api.SDL_GL_SetSwapInterval(interval)) {
        std::fprintf(stderr, "video: PN_VSYNC=%s: %s\n", vsync->c_str(), pn_sdl_api.SDL_GetError());
      }
    }
  }

  // Started before the table is installed, so the first textures the game makes can be watched.
  // The result is ignored because the dump is optional.
  texdump::start(game);
  x.set_video_hal(&kRecording);
  // PN_VIDEO_NORECORD counts by its presence alone, whatever its value.
  const bool record = video_dir.has_value() && !env("PN_VIDEO_NORECORD").has_value();
  frame_dump_configure(dump);
  // The callback is passed only when recording; the frame dump has been configured by then.
  x.set_draw_output(record ? 1 : 0, record ? &on_present : nullptr, nullptr);
  if (options != nullptr) start_atmosphere(game);

  std::printf("video: %s, frames to %s; window %s, input %s, audio %s, clock %s\n",
              options != nullptr ? "SDL GL (recorded)" : "recorded only (no renderer)",
              video_dir ? video_dir->c_str() : "(not kept)", window_word, input_word, audio_word.c_str(),
              realtime != 0 ? "realtime" : "lockstep");
  std::fflush(stdout);
  return true;
}

}  // namespace

}  // namespace plankrun::video

// C linkage keeps the exported name unmangled, so it can be looked up by name.
extern "C" __attribute__((visibility("default"))) bool standalone_video_start(void* game_library) {
  // Stops the build if this signature drifts from the function type declared in kit_abi.h.
  static_assert(std::is_same_v<decltype(&standalone_video_start), PnVideoStartFn>);
  return plankrun::video::start(game_library);
}
