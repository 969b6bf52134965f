// The movie seams: start, create surface, set up and draw a full-screen
// movie, next frame, update and close, over the one player; the seam table
// that the dispatcher asks first; the movie table's installation and its
// overlay texture.

#include <cstdio>
#include <type_traits>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/export.h"
#include "kitdll/movie/media_folders.h"
#include "kitdll/movie/movie_player.h"
#include "kitdll/movie/music_thread.h"
#include "kitdll/movie/standalone_movie.h"
#include "kitdll/music/standalone_music.h"
#include "kitdll/options/display_record.h"
#include "kitdll/options/option_words.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll {

namespace {

using movie::hal;
using movie::lock;
using movie::log;
using movie::player;
using movie::Player;

constexpr std::int32_t kSilence = -10000;
constexpr std::int32_t kShortMovieHeight = 200;
constexpr std::uint32_t kStandInDeviceBytes = 200;
constexpr std::uint32_t kStandInDeviceMethods = 49;
constexpr std::int32_t kPictureHeight = 480;
constexpr std::int32_t kPictureWidth = 640;
constexpr std::uint32_t kWindowedFlag = 1;
constexpr std::uint32_t kFullScreenFlag = 2;

bool control_mode_set() { return arena::load_word(kControlMode) != 0; }

// Does nothing until seam_create_surface has opened the video.
void present_locked() {
  const Player& p = player();
  const PnHalMovie* table = hal().movie;
  if (table == nullptr || !p.video_open || table->present == nullptr) return;
  const DisplayRecord& screen = *display();
  const std::int32_t width = screen.stretch ? screen.width : kPictureWidth;
  // The windowed picture is centred across the screen and starts at the top: without stretch on a
  // 1280 wide screen, it is 640 wide at x 320. A full-screen movie passes no rectangle.
  const PnHalRect picture{(screen.width - width) / 2, 0, width, kPictureHeight};
  table->present(p.windowed ? &picture : nullptr);
}

// Shows the next picture and steps the frame number; false at the end (after
// the last picture of a movie of unknown length).
bool next_frame() {
  // Takes the lock itself, so a caller must have let go of it; the mutex is not recursive.
  std::lock_guard guard(lock());
  Player& p = player();
  if (p.source == nullptr) return false;
  const PnHalMovie* table = hal().movie;
  bool decoded = false;
  if (!p.music && p.info.has_video) {
    hal::VideoFrame picture;
    // The picture is taken even when there is no table or surface to show it on, so the source
    // keeps step with the frame number.
    decoded = p.source->next_video(picture);
    if (decoded && table != nullptr && p.video_open && table->lock_frame != nullptr) {
      PnHalMovieFrame frame{};
      // Zero means no frame was locked: the picture is skipped, and unlock_frame must not be
      // called.
      if (table->lock_frame(&frame) != 0) {
        hal::convert_to_pixels(picture, frame.format, frame.pixels, static_cast<int>(frame.pitch),
                               static_cast<int>(frame.width), static_cast<int>(frame.height));
        if (table->unlock_frame != nullptr) table->unlock_frame();
      }
    }
    if (p.windowed && control_mode_set()) present_locked();
  }
  // A movie whose length is not known plays until its decoder runs out.
  if (p.next_frame < p.frame_count || (p.frame_count == 0 && decoded)) {
    // With a frame count of 3, the first two calls step to 2 and 3; the third still shows its
    // picture but falls through to the end handling.
    ++p.next_frame;
    return true;
  }
  if (p.repeat && p.source->rewind()) {
    // Frame number and start time restart together, since frame_pending_locked measures one
    // against the other.
    p.next_frame = 1;
    p.start_time = standalone_clock_micros();
    return true;
  }
  return false;
}

// Holds the lock from closing the old movie until the new one is ready, so no other step sees a
// half-filled player. The result is 1 when the source opened and 0 otherwise.
std::uint32_t seam_start(const SeamWords& words, const std::string& text) {
  std::string name = text;
  // The name comes as text or, when that is empty, from the guest address in the first word.
  if (name.empty() && word_or(words, 0, 0) != 0) name = arena::read_text(words[0], 4096).value_or("");
  const bool music = word_or(words, 1, 0) != 0;
  const bool windowed = word_or(words, 2, 0) != 0;

  std::lock_guard guard(lock());
  // Closing first also clears the guest's handle word, so it stays 0 if the new file does not
  // open.
  movie::close_locked();
  const movie::MediaFile file = movie::media_path(name, music);
  const std::uint64_t began = standalone_clock_micros();
  std::string error;
  std::unique_ptr<hal::MovieSource> source = hal::MovieSource::open(file.path, !music, true, error);
  if (source == nullptr) {
    std::fprintf(stderr, "game: StartBinkMovie(%s): %s\n", name.c_str(), error.c_str());
    // Only a song of the user's own is reported to the music side; other failures are just
    // printed.
    if (file.custom_song) music_open_failed(file.path);
    return 0;
  }
  const double opening_ms = static_cast<double>(standalone_clock_micros() - began) / 1000.0;
  Player& p = player();
  p.source = std::move(source);
  p.info = p.source->info();
  p.music = music;
  p.windowed = windowed;
  // 0 stands for an unknown length, which next_frame treats as playing until the decoder runs out.
  p.frame_count = p.info.frame_count > 0 ? static_cast<std::uint32_t>(p.info.frame_count) : 0;
  p.next_frame = 1;
  // Read after the opening, so the time spent opening the file does not make the first frames
  // late.
  p.start_time = standalone_clock_micros();
  // Repeats only movies under 200 lines high, and only while the control mode word is set.
  p.repeat = !music && control_mode_set() && p.info.height < kShortMovieHeight;
  static std::uint32_t handles = 0;
  // Counted up under the lock from 1, so the first movie's handle already differs from the 0 that
  // means closed.
  p.handle = ++handles;
  arena::store_word(kMovieHandle, p.handle);
  log("start %s (%s, handle %u, opened in %.1f ms)", file.path.c_str(), music ? "music" : "movie", p.handle,
      opening_ms);
  return 1;
}

// Needs a source from seam_start. Sound is set up before video, and a missing audio table or a
// stream that fails to open does not stop the movie.
std::uint32_t seam_create_surface(const SeamWords&, const std::string&) {
  std::lock_guard guard(lock());
  Player& p = player();
  if (p.source == nullptr) return 0;
  const PnHalAudio* audio = hal().audio;
  if (audio != nullptr && audio->stream_open != nullptr && p.info.has_audio) {
    const PnHalPcmFormat format{static_cast<std::uint32_t>(p.info.sample_rate),
                                static_cast<std::uint16_t>(p.info.channels), 16};
    p.stream = audio->stream_open(&format);
    log("stream %u opened (%d Hz, %d channels)", p.stream, p.info.sample_rate, p.info.channels);
    p.volume = 0x8000;
    if (p.stream != 0 && audio->stream_set_volume != nullptr) {
      const std::int32_t offset = movie_volume_offset_mb();
      // Music plays at full volume without the movie offset, the same rule
      // apply_stream_volume_locked follows.
      audio->stream_set_volume(p.stream, p.music ? 0 : (offset < kSilence + 1 ? kSilence : offset));
    }
    // Fills the queue now so that sound is ready before the first frame step.
    movie::feed_audio_locked(p);
  }
  const PnHalMovie* table = hal().movie;
  // Nothing to show still counts as success, so music and sound-only files go on playing.
  if (p.music || !p.info.has_video || table == nullptr || table->open == nullptr) return 1;
  // On failure the source and stream stay open until the next close or start.
  if (table->open(p.info.width, p.info.height, PN_TEXTURE_BGRA8888, p.windowed ? kWindowedFlag : kFullScreenFlag) ==
      0) {
    return 0;
  }
  p.video_open = true;
  if (!p.windowed) {
    const float one = 1.0f;
    arena::store(kMovieScaleX, &one, sizeof one);
    arena::store(kMovieScaleY, &one, sizeof one);
  }
  return 1;
}

// Builds a minimal object in guest memory when the device word is empty: its first word points to
// a method table right behind it, and each entry leads to seam_stand_in_device_method. The size is
// exact: 4 + 49 * 4 = 200 bytes. An existing device is left alone.
std::uint32_t seam_setup_full_screen(const SeamWords&, const std::string&) {
  if (arena::load_word(kDirect3dDevice) != 0) return 0;
  const std::uint32_t device = arena::heap_allocate(kStandInDeviceBytes);
  if (device == 0) return 0;
  arena::store_word(device, device + 4);
  for (std::uint32_t i = 0; i < kStandInDeviceMethods; ++i) arena::store_word(device + 4 + 4 * i, kStandInDeviceMethod);
  arena::store_word(kDirect3dDevice, device);
  log("full screen movie: a stand-in Direct3D device at %08x", device);
  return 0;
}

std::uint32_t seam_stand_in_device_method(const SeamWords&, const std::string&) { return 0; }

std::uint32_t seam_draw_full_screen(const SeamWords&, const std::string&) {
  std::lock_guard guard(lock());
  present_locked();
  return 0;
}

// Steps at once, whether or not the frame is due; only seam_update checks the clock.
std::uint32_t seam_next_frame(const SeamWords&, const std::string&) { return next_frame() ? 1 : 0; }

std::uint32_t seam_update(const SeamWords&, const std::string&) {
  {
    std::lock_guard guard(lock());
    // The inner block gives the lock back before next_frame takes it again.
    if (movie::frame_pending_locked(player())) return 0;
  }
  // Called with the lock free, because stopping may come back through seam_close, which takes it.
  if (!next_frame()) seam_call(kStopFmv, {});
  return 0;
}

std::uint32_t seam_close(const SeamWords&, const std::string&) {
  std::lock_guard guard(lock());
  movie::close_locked();
  return 0;
}

constexpr SeamRow kEntries[] = {
    {kSetupFullScreenMovie, seam_setup_full_screen},
    {kDrawFullScreenMovie, seam_draw_full_screen},
    {kCreateMovieSurface, seam_create_surface},
    {kStartMovie, seam_start},
    {kNextMovieFrame, seam_next_frame},
    {kCloseMovie, seam_close},
    {kMovieUpdate, seam_update},
    {kStreamThread, movie::seam_stream_thread},
    {kBeginThread, movie::seam_begin_thread},
    {kStandInDeviceMethod, seam_stand_in_device_method},
};

}  // namespace

bool has_movie_seam(std::uint32_t address) { return find_seam_row(kEntries, address) != nullptr; }

bool call_movie_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  return call_seam_row(kEntries, address, words, text, result);
}

void set_movie_hal(const PnHalMovie* movie, const PnHalAudio* audio) {
  std::lock_guard guard(lock());
  // Only the pointers are kept, so both tables must stay valid while installed.
  hal() = {movie, audio};
}

// Gives a texture only for an open full-screen movie; 0 means there is nothing to overlay. It
// takes the lock, so it must not be called with the lock held.
std::uint32_t movie_overlay_texture() {
  std::lock_guard guard(lock());
  const Player& p = player();
  const PnHalMovie* table = hal().movie;
  if (table == nullptr || table->texture == nullptr || !p.video_open || p.windowed || p.music) return 0;
  return table->texture();
}

void connect_movie() {
  // Starts from the current links and changes one, so links set by others survive.
  HostLinks links = host_links();
  links.movie_overlay_texture = &movie_overlay_texture;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll

PN_EXPORT void pn_standalone_set_movie_hal(const PnHalMovie* movie, const PnHalAudio* audio) {
  plankrun::kitdll::set_movie_hal(movie, audio);
}

// Stops the build if the exported function and the type its callers use ever differ.
static_assert(std::is_same_v<decltype(&pn_standalone_set_movie_hal), PnSetMovieHalFn>);
