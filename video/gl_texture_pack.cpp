// Texture packs in the OpenGL table: the folders are listed at the first
// keyable upload, every full upload of at most 512 a side is keyed, and a
// key found in a folder replaces the texture by its picture. Pictures load at
// once until play settles (more than 59 frames after the last frame with
// eight keyed uploads); then the worker thread loads them and at most two
// are applied at each frame start. The worker never calls OpenGL.
#include "video/gl_texture_pack.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>
#include <system_error>

#include "shared/hal/texture_key_text.h"
#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

// An upload passes through pack_lookup, which decides whether it can be keyed, searches the listed
// keys, and either loads the picture on the spot or hands a job to the worker. The job slots,
// shared under the worker's mutex, go from free to queued, loading, done and back to free.
// pack_apply_finished collects done jobs on the render thread, where pack_apply gives the picture
// to OpenGL. Upload serials tie a job to the texels it was queued for, so a late picture cannot
// land on a texture that has changed since.
const gl::Functions& g = gl::api;

constexpr int kKeyableSide = 512;
constexpr int kBurstUploads = 8;
constexpr std::uint32_t kSettledFrames = 59;
// Counts jobs taken, so a refused or outdated picture uses up a turn as well.
constexpr int kAppliedPerFrame = 2;

// The surface is a bare pointer without a destructor here: whoever receives a Loaded must apply or
// destroy it.
struct Loaded {
  sdl::Surface* surface = nullptr;
  std::string error;  // why there is no surface
};

// Reads the picture's size from its header first, so that a huge picture is
// refused before it is decoded; then decodes and converts it to ARGB8888.
Loaded load_picture(const std::string& path) {
  Loaded loaded;
  int width = 0;
  int height = 0;
  if (!pack::file_header_size(path, &width, &height, loaded.error)) return loaded;
  if (width > pack::kMaxPictureSide || height > pack::kMaxPictureSide) {
    loaded.error = std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
                   std::to_string(pack::kMaxPictureSide) + " a side";
    return loaded;
  }
  sdl::Surface* decoded = pn_sdl_api.SDL_LoadPNG(path.c_str());
  if (decoded == nullptr) {
    loaded.error = pn_sdl_api.SDL_GetError();
    return loaded;
  }
  loaded.surface = pn_sdl_api.SDL_ConvertSurface(decoded, sdl::kPixelFormatARGB8888);
  if (loaded.surface == nullptr) loaded.error = pn_sdl_api.SDL_GetError();
  // The conversion made a separate surface, so the decoded one goes whether or not the conversion
  // worked.
  pn_sdl_api.SDL_DestroySurface(decoded);
  return loaded;
}

// Four bytes a texel, plus a third for the mip levels (1/4 + 1/16 and so on) when anisotropic
// filtering is on: 256 by 256 is 262,144 bytes, or 349,525 with mips.
std::uint64_t picture_bytes(int width, int height) {
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
  return renderer().options.anisotropy != 0 ? bytes + bytes / 3 : bytes;
}

void report_unusable(const Texture& texture, const std::string& error) {
  std::fprintf(stderr, "video: texture pack picture %s.png not used: %s\n", hal::texture_key_text(texture.key).c_str(),
               error.c_str());
}

void pack_scan() {
  Renderer& r = renderer();
  PackState& p = r.pack;
  // Set before the search, so that an empty result is not searched for again at the next upload.
  p.listed = true;
  p.keys.clear();
  r.stats.pack_files_listed = 0;
  const std::string_view text = r.pack_folders.data();
  for (int index = 0; index < pack::kMaxFolders; ++index) {
    const std::optional<std::string_view> folder = pack::folder(text, index);
    // A missing or overlong entry is skipped without ending the loop, which keeps the indices of
    // later folders right.
    if (!folder || folder->size() > pack::kMaxFolderText) continue;
    const std::string path(*folder);
    int count = 0;
    char** names = pn_sdl_api.SDL_GlobDirectory(path.c_str(), nullptr, 0, &count);
    if (names == nullptr) continue;
    p.keys.reserve(p.keys.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      if (const std::optional<std::uint64_t> key = pack::key_of_name(names[i])) {
        // The key remembers the folder's index, not its path. pack_lookup finds the path again
        // through that index, so the folder text must not change while this list is in use.
        p.keys.push_back({*key, static_cast<std::uint32_t>(index)});
      }
    }
    // SDL returns the names and their array as one allocation, so a single free releases both.
    pn_sdl_api.SDL_free(static_cast<void*>(names));
  }
  pack::keep_first_of_each_key(p.keys);
  r.stats.pack_files_listed = static_cast<std::uint32_t>(p.keys.size());
}

// Replaces the texture's storage by the picture; takes the surface.
bool pack_apply(Texture& texture, sdl::Surface* surface, std::uint8_t cutout) {
  Renderer& r = renderer();
  // The picture must be at least the texture's size on both sides and have exactly its
  // proportions, compared by cross-multiplying to avoid rounding: 256 by 128 fits 64 by 32 because
  // 256 * 32 equals 128 * 64. A null surface is refused here too.
  const bool usable = surface != nullptr && surface->pixels != nullptr && surface->w >= texture.width &&
                      surface->h >= texture.height && surface->w <= pack::kMaxPictureSide &&
                      surface->h <= pack::kMaxPictureSide &&
                      static_cast<std::int64_t>(surface->w) * texture.height ==
                          static_cast<std::int64_t>(surface->h) * texture.width &&
                      surface->pitch >= surface->w * 4;
  if (!usable) {
    if (surface != nullptr) pn_sdl_api.SDL_DestroySurface(surface);
    r.stats.pack_refused++;
    return false;
  }
  // Has to come before the stored size changes, because the bytes to take off are computed from
  // the old one.
  pack_forget_picture(texture);
  g.glBindTexture(GL_TEXTURE_2D, texture.name);
  // The bind above went past the tracked state, so the remembered texture name no longer holds.
  r.tracked.texture = 0xFFFFFFFFu;
  // The row length is counted in texels, hence pitch / 4. It is global state and goes back to 0
  // afterwards, since other uploads expect packed rows.
  g.glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
  g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 surface->pixels);
  g.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  texture.stored_width = surface->w;
  texture.stored_height = surface->h;
  texture.shows_pack = true;
  texture.cutout = cutout;
  texture.mips_stale = true;
  // build_mips reads the stored size, shows_pack and cutout, so it follows their assignment. When
  // it is not called, mips_stale stays set.
  if (r.options.anisotropy != 0 && surface->pitch == surface->w * 4) build_mips(texture);
  r.stats.pack_applied++;
  r.stats.pack_textures_shown++;
  r.stats.pack_bytes += picture_bytes(surface->w, surface->h);
  pn_sdl_api.SDL_DestroySurface(surface);
  return true;
}

// The job in `state` queued first (sequences compared by signed difference), or null.
PackJob* oldest_job(std::array<PackJob, kPackJobs>& jobs, std::uint32_t state) {
  PackJob* oldest = nullptr;
  for (PackJob& job : jobs) {
    if (job.state == state && (oldest == nullptr || static_cast<std::int32_t>(job.sequence - oldest->sequence) < 0)) {
      oldest = &job;
    }
  }
  return oldest;
}

void pack_worker_main(PackWorker* w) {
  // The semaphore is waited on without holding the mutex; otherwise pack_queue could not lock the
  // slots to add the job being waited for.
  w->work.acquire();
  std::unique_lock<std::mutex> held(w->lock);
  while (!w->stop) {
    PackJob* oldest = oldest_job(w->jobs, PackJob::kQueued);
    if (oldest == nullptr) break;
    oldest->state = PackJob::kLoading;
    const std::string path = oldest->path;
    // Loading runs unlocked so that the render thread is not held up by a slow file. The slot
    // stays valid meanwhile: the array is fixed, and a loading slot is taken neither as free nor
    // as done.
    held.unlock();
    Loaded loaded;
    try {
      loaded = load_picture(path);
    } catch (const std::exception& e) {
      loaded.error = e.what();
    }
    held.lock();
    oldest->surface = loaded.surface;
    oldest->error = loaded.error;
    oldest->state = PackJob::kDone;
    held.unlock();
    w->work.acquire();
    held.lock();
  }
}

bool start_worker() {
  PackState& p = renderer().pack;
  if (p.worker) return true;
  try {
    p.worker = std::make_unique<PackWorker>();
    // The thread gets a bare pointer to the PackWorker, which must therefore outlive it; the
    // destructor's join sees to that.
    p.worker->thread = std::thread(pack_worker_main, p.worker.get());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "video: texture pack worker: %s\n", e.what());
    p.worker.reset();
    return false;
  }
  return true;
}

// Returns false when there is no worker or no free slot, and the caller then loads the picture
// itself.
bool pack_queue(std::uint32_t id, const Texture& texture, std::uint8_t cutout, const std::string& path) {
  if (!start_worker()) return false;
  PackWorker& w = *renderer().pack.worker;
  {
    std::lock_guard<std::mutex> held(w.lock);
    PackJob* free = nullptr;
    for (PackJob& job : w.jobs) {
      if (job.state == PackJob::kFree) {
        free = &job;
        break;
      }
    }
    if (free == nullptr) return false;
    free->state = PackJob::kQueued;
    free->sequence = w.next_sequence++;
    free->texture = id;
    // Copied so that pack_apply_finished can tell whether the texture has been uploaded to again
    // since.
    free->serial = texture.upload_serial;
    free->cutout = cutout;
    free->surface = nullptr;
    free->path = path;
  }
  // One release for each queued job, after the slot is filled and unlocked. The semaphore's limit
  // of 33 covers 32 slots and the one release of a stop.
  w.work.release();
  return true;
}

}  // namespace

// A load in progress is finished first, then the worker sees the flag and ends; jobs still queued
// are not loaded. The joinable test makes a second call harmless.
void PackWorker::stop_and_join() {
  if (!thread.joinable()) return;
  {
    std::lock_guard<std::mutex> held(lock);
    stop = true;
  }
  work.release();
  thread.join();
}

PackWorker::~PackWorker() { stop_and_join(); }

// Changes the statistics and the flag but not the OpenGL storage, which is up to the caller. The
// subtraction is limited because the anisotropy option, and with it the computed size, may have
// changed since the bytes were added.
void pack_forget_picture(Texture& texture) {
  if (!texture.shows_pack) return;
  PnHalVideoStats& stats = renderer().stats;
  const std::uint64_t bytes = picture_bytes(texture.stored_width, texture.stored_height);
  stats.pack_bytes -= std::min(stats.pack_bytes, bytes);
  if (stats.pack_textures_shown > 0) stats.pack_textures_shown--;
  texture.shows_pack = false;
}

// False covers several outcomes: not keyable, no match, an unusable picture, or a picture queued
// for later. In each of them the caller goes on to upload the game's own texels.
bool pack_lookup(std::uint32_t id, Texture& texture, const PnHalRect& rect, const void* pixels, std::int32_t pitch,
                 UploadKey& key) {
  Renderer& r = renderer();
  texture.keyed = false;
  texture.pack_log_kinds = 0;
  const std::uint64_t start = now_us();
  // The destructor adds the elapsed time on whichever return is taken.
  struct Timed {
    std::uint64_t start;
    ~Timed() { renderer().stats.pack_time_us += now_us() - start; }
  } timed{start};

  const int bytes = lamps::texel_bytes(texture.format);
  // The key is computed over tightly packed texels of the whole texture, so the rows must have no
  // padding: a 256-wide texture of 2-byte texels needs a pitch of exactly 512.
  if (bytes == 0 || rect.x != 0 || rect.y != 0 || rect.width != texture.width || rect.height != texture.height ||
      texture.width > kKeyableSide || texture.height > kKeyableSide || pitch != texture.width * bytes) {
    return false;
  }
  PackState& p = r.pack;
  if (!p.listed) pack_scan();
  if (p.keys.empty()) return false;

  texture.key = key.get();
  texture.keyed = true;
  r.stats.pack_textures_keyed++;
  const std::uint32_t frame = r.stats.frames;
  if (p.counted_frame != frame) {
    p.counted_frame = frame;
    p.keyed_in_frame = 0;
  }
  // Testing for equality notes the burst once in a frame, at the eighth keyed upload; the ninth
  // changes nothing.
  if (++p.keyed_in_frame == kBurstUploads) {
    p.burst_frame = frame;
    p.burst_seen = true;
  }

  const pack::PackKey* hit = pack::find(p.keys, texture.key);
  if (hit == nullptr) return false;
  const std::optional<std::string_view> folder = pack::folder(r.pack_folders.data(), static_cast<int>(hit->folder));
  if (!folder || folder->size() > pack::kMaxFolderText) return false;
  const std::string path = pack::picture_path(*folder, texture.key);
  // Worked out now because a queued job carries this result but not the game's pixels.
  const std::uint8_t cutout = pack::original_cutout(texture.format, pixels, texture.width, texture.height);

  // After a burst in frame 100, frame 159 still loads at once and frame 160 is the first to queue.
  // With no burst seen yet, or with the queue full, the picture is loaded here.
  if (p.burst_seen && frame - p.burst_frame > kSettledFrames && pack_queue(id, texture, cutout, path)) return false;
  Loaded loaded = load_picture(path);
  if (loaded.surface == nullptr) report_unusable(texture, loaded.error);
  return pack_apply(texture, loaded.surface, cutout);
}

void pack_apply_finished() {
  Renderer& r = renderer();
  if (!r.pack.worker) return;
  const std::uint64_t start = now_us();
  PackWorker& w = *r.pack.worker;
  for (int applied = 0; applied < kAppliedPerFrame; ++applied) {
    PackJob taken;
    {
      std::lock_guard<std::mutex> held(w.lock);
      PackJob* oldest = oldest_job(w.jobs, PackJob::kDone);
      if (oldest == nullptr) break;
      // The job is copied out and its slot freed under the lock, so the upload to OpenGL below
      // runs without blocking the worker. The surface now belongs to the copy.
      taken = *oldest;
      *oldest = PackJob{};
    }
    Texture* texture = live_texture(taken.texture);
    // The id may have been destroyed or given to a new texture. Creation and update both take a
    // fresh serial, so a match means the same texels as when the job was queued.
    if (texture != nullptr && texture->upload_serial == taken.serial) {
      if (taken.surface == nullptr) report_unusable(*texture, taken.error);
      pack_apply(*texture, taken.surface, taken.cutout);
    } else if (taken.surface != nullptr) {
      pn_sdl_api.SDL_DestroySurface(taken.surface);  // replaced or changed meanwhile
    }
  }
  r.stats.pack_time_us += now_us() - start;
}

void pack_worker_stop() {
  PackState& p = renderer().pack;
  if (!p.worker) return;
  PackWorker& w = *p.worker;
  w.stop_and_join();
  // The thread has ended, so no lock is needed. Pictures that were loaded but not applied are
  // destroyed here.
  for (PackJob& job : w.jobs) {
    if (job.surface != nullptr) pn_sdl_api.SDL_DestroySurface(job.surface);
  }
  p.worker.reset();
}

void pack_note_use(Texture& texture, bool two_d) {
  // One bit for 2D draws and one for world draws, so each kind is logged once until pack_lookup
  // clears the bits at the next upload.
  const std::uint8_t kind = two_d ? 1 : 2;
  if ((texture.pack_log_kinds & kind) != 0) return;
  texture.pack_log_kinds |= kind;
  std::printf("video: pack use: %s %dx%d %s %s\n", hal::texture_key_text(texture.key).c_str(), texture.width,
              texture.height, texture.shows_pack ? "replaced" : "missed", two_d ? "2d" : "world");
  std::fflush(stdout);
}

}  // namespace plankrun::video::glr
