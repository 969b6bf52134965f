/*
 * Loads the FFmpeg libraries at run time and fills a table of function pointers, so nothing here
 * links against them directly. Library names come from the header versions and folders from the
 * environment and this module's own location. Loading opens the three libraries, binds every
 * function, and succeeds only if all of that worked; otherwise the table is cleared and the status
 * text says why. The process-wide accessor runs this once and hands out the shared table.
 */
#include "kitdll/movie/ffmpeg_api.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/environment.h"
#include "platform/modules.h"

namespace plankrun::hal {

namespace {

constexpr int kErrorsOnly = 16;

// Loads `name` from the folders in turn, then from the search path; each
// attempt joins `tried`.
platform::Library load_library(const std::string& name, const FfmpegFolders& folders, std::string& tried) {
  auto attempt = [&](const std::string& path, const std::string& shown) {
    if (!tried.empty()) tried += "; ";
    // Recorded before opening, so after a success the last entry is the one that loaded;
    // load_ffmpeg relies on this for its status.
    tried += shown;
    return platform::Library::open(path);
  };
  for (const std::string* folder : {&folders.variable, &folders.own}) {
    // An empty folder means not set. Without the skip, back() would be called on an empty string.
    if (folder->empty()) continue;
    std::string path = *folder;
    if (path.back() != '/') path += '/';
    path += name;
    platform::Library library = attempt(path, path);
    if (library.loaded()) return library;
  }
  return attempt(name, name + " (search path)");
}

// Binds `slot` to `name` from `library`, or adds the name to `missing`.
template <typename Fn>
void bind(const platform::Library& library, const char* name, Fn& slot, std::string& missing) {
  // A missing name does not stop the binding, so one message can list them all.
  slot = library.function<Fn>(name);
  if (slot != nullptr) return;
  if (!missing.empty()) missing += ", ";
  missing += name;
}

void bind_all(FfmpegApi& api, std::string& missing) {
  bind(api.avutil, "av_frame_alloc", api.frame_alloc, missing);
  bind(api.avutil, "av_frame_free", api.frame_free, missing);
  bind(api.avutil, "av_frame_unref", api.frame_unref, missing);
  bind(api.avutil, "av_log_set_level", api.log_set_level, missing);
  bind(api.avcodec, "avcodec_find_decoder", api.find_decoder, missing);
  bind(api.avcodec, "avcodec_alloc_context3", api.alloc_context3, missing);
  bind(api.avcodec, "avcodec_parameters_to_context", api.parameters_to_context, missing);
  bind(api.avcodec, "avcodec_open2", api.open2, missing);
  bind(api.avcodec, "avcodec_send_packet", api.send_packet, missing);
  bind(api.avcodec, "avcodec_receive_frame", api.receive_frame, missing);
  bind(api.avcodec, "avcodec_free_context", api.free_context, missing);
  bind(api.avcodec, "avcodec_flush_buffers", api.flush_buffers, missing);
  bind(api.avcodec, "av_packet_alloc", api.packet_alloc, missing);
  bind(api.avcodec, "av_packet_free", api.packet_free, missing);
  bind(api.avcodec, "av_packet_unref", api.packet_unref, missing);
  bind(api.avformat, "avformat_open_input", api.open_input, missing);
  bind(api.avformat, "avformat_find_stream_info", api.find_stream_info, missing);
  bind(api.avformat, "av_read_frame", api.read_frame, missing);
  bind(api.avformat, "av_seek_frame", api.seek_frame, missing);
  bind(api.avformat, "avformat_close_input", api.close_input, missing);
}

}  // namespace

FfmpegLibraryNames installed_ffmpeg_names() {
  // The major version comes from the headers compiled in, because structure layouts may change
  // between majors: a major of 58 asks for libavutil.so.58.
  return {"libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
          "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
          "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)};
}

FfmpegFolders ffmpeg_folders() {
  FfmpegFolders folders;
  folders.variable = platform::get_env("PLANKRUN_FFMPEG_DIR").value_or("");
  auto modules = std::make_unique<platform::ModuleSnapshot>();
  platform::snapshot_modules(*modules);
  // The address of a function in this code identifies the module that contains it, whichever
  // program loaded it. A module at /opt/game/kit.so gives /opt/game; a path without a slash leaves
  // the folder empty, and it is then skipped.
  const auto here = reinterpret_cast<std::uintptr_t>(&ffmpeg_folders);
  if (const platform::LoadedModule* own = platform::module_containing(*modules, here)) {
    const std::string path = own->path;
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) folders.own = path.substr(0, slash);
  }
  return folders;
}

bool load_ffmpeg(const FfmpegLibraryNames& names, const FfmpegFolders& folders, FfmpegApi& api,
                 std::string& status) {
  api = FfmpegApi{};
  std::string tried;
  // Dependencies come first: avcodec needs avutil, and avformat needs both. Each library goes
  // through the folders separately, so one found in the first folder does not tie the others to
  // it.
  for (const auto& [name, library] : {std::pair{&names.avutil, &api.avutil}, std::pair{&names.avcodec, &api.avcodec},
                                       std::pair{&names.avformat, &api.avformat}}) {
    *library = load_library(*name, folders, tried);
    if (!library->loaded()) {
      status = "FFmpeg " + std::to_string(LIBAVFORMAT_VERSION_MAJOR) + " libraries did not load (tried " + tried + ")";
      // Clearing the whole table drops what earlier rounds loaded, so callers never see a partly
      // filled one.
      api = FfmpegApi{};
      return false;
    }
  }
  std::string missing;
  bind_all(api, missing);
  if (!missing.empty()) {
    status = "the FFmpeg libraries lack: " + missing;
    api = FfmpegApi{};
    return false;
  }
  // This calls through a bound pointer, so it must stay after the check for missing names.
  api.log_set_level(kErrorsOnly);
  // With several attempts recorded, the text after the last separator is where avformat, the last
  // library opened, was found.
  const std::size_t last = tried.rfind("; ");
  status = "loaded from " + (last == std::string::npos ? tried : tried.substr(last + 2));
  return true;
}

const FfmpegApi* ffmpeg_api(std::string& status) {
  static std::once_flag once;
  static FfmpegApi api;
  static bool usable = false;
  static std::string detail;
  // The first outcome is final, failure included: later calls repeat the same status without
  // trying again, and changing the environment variable afterwards has no effect. Concurrent first
  // callers wait until loading is done.
  std::call_once(once, [] { usable = load_ffmpeg(installed_ffmpeg_names(), ffmpeg_folders(), api, detail); });
  status = detail;
  return usable ? &api : nullptr;
}

}  // namespace plankrun::hal
