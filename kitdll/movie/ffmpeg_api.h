#pragma once
// The FFmpeg libraries, loaded by file name at run time (the game library
// never links them) and bound by name: the twenty functions the movie source
// uses. The file names carry the major versions of the headers this code is
// compiled against, so the libraries' records have the layouts it reads.
//
// Each library is tried in PLANKRUN_FFMPEG_DIR (when set), then in the game
// library's own folder, then by bare name on the system's search path.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include "platform/library.h"

namespace plankrun::hal {

struct FfmpegApi {
  platform::Library avutil;
  platform::Library avcodec;
  platform::Library avformat;

  decltype(&::av_frame_alloc) frame_alloc = nullptr;
  decltype(&::av_frame_free) frame_free = nullptr;
  decltype(&::av_frame_unref) frame_unref = nullptr;
  decltype(&::av_log_set_level) log_set_level = nullptr;

  decltype(&::avcodec_find_decoder) find_decoder = nullptr;
  decltype(&::avcodec_alloc_context3) alloc_context3 = nullptr;
  decltype(&::avcodec_parameters_to_context) parameters_to_context = nullptr;
  decltype(&::avcodec_open2) open2 = nullptr;
  decltype(&::avcodec_send_packet) send_packet = nullptr;
  decltype(&::avcodec_receive_frame) receive_frame = nullptr;
  decltype(&::avcodec_free_context) free_context = nullptr;
  decltype(&::avcodec_flush_buffers) flush_buffers = nullptr;
  decltype(&::av_packet_alloc) packet_alloc = nullptr;
  decltype(&::av_packet_free) packet_free = nullptr;
  decltype(&::av_packet_unref) packet_unref = nullptr;

  decltype(&::avformat_open_input) open_input = nullptr;
  decltype(&::avformat_find_stream_info) find_stream_info = nullptr;
  decltype(&::av_read_frame) read_frame = nullptr;
  decltype(&::av_seek_frame) seek_frame = nullptr;
  decltype(&::avformat_close_input) close_input = nullptr;
};

// The three library file names, in load order.
struct FfmpegLibraryNames {
  std::string avutil;
  std::string avcodec;
  std::string avformat;
};

// "libavutil.so.57", "libavcodec.so.59", "libavformat.so.59": the names of
// the installed headers' major versions.
FfmpegLibraryNames installed_ffmpeg_names();

// Where the libraries are looked for: the PLANKRUN_FFMPEG_DIR folder (empty:
// unset) and the game library's own folder (empty: unknown).
struct FfmpegFolders {
  std::string variable;
  std::string own;
};

// The game's folders: PLANKRUN_FFMPEG_DIR and the folder of the module that
// holds this code.
FfmpegFolders ffmpeg_folders();

// Loads the libraries and binds the functions into `api`. On failure every
// binding is cleared and `status` says why ("FFmpeg 59 libraries did not load
// (tried ...)" or "the FFmpeg libraries lack: ..."); on success it reads
// "loaded from <path>".
bool load_ffmpeg(const FfmpegLibraryNames& names, const FfmpegFolders& folders, FfmpegApi& api,
                 std::string& status);

// The process's binding, loaded on first use (once, whatever the outcome):
// the bound functions, or null with `status` saying why.
const FfmpegApi* ffmpeg_api(std::string& status);

}  // namespace plankrun::hal
