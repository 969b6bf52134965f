#pragma once
// Inside the OpenGL table: texture packs. A full upload of at most 512 a side
// is keyed; a key found in the pack folders replaces the texture by its
// picture, loaded at once, or by the worker thread once play has settled.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "shared/hal/pn_hal.h"
#include "video/gl_upload_key.h"
#include "video/sdl_api.h"
#include "video/texture_pack_files.h"

namespace plankrun::video::glr {

struct Texture;

inline constexpr std::size_t kPackJobs = 32;

struct PackJob {
  enum State : std::uint32_t { kFree = 0, kQueued = 1, kLoading = 2, kDone = 3 };
  std::uint32_t state = kFree;
  std::uint32_t sequence = 0;
  std::uint32_t texture = 0;
  std::uint32_t serial = 0;
  std::uint8_t cutout = 2;
  sdl::Surface* surface = nullptr;
  std::string path;
  std::string error;  // why a done job has no surface
};

// Loads pictures off the render thread; it never calls OpenGL. The mutex
// guards the jobs and the stop flag; the semaphore counts queued jobs and a
// pending stop.
struct PackWorker {
  PackWorker() = default;
  PackWorker(const PackWorker&) = delete;
  PackWorker& operator=(const PackWorker&) = delete;
  // A worker still running when the process ends (no shutdown came) is
  // stopped and joined; its pictures are left to the process's end.
  ~PackWorker();
  // Sets the stop flag, wakes the thread and waits for it to end (once).
  void stop_and_join();

  std::mutex lock;
  std::counting_semaphore<kPackJobs + 1> work{0};
  bool stop = false;
  std::uint32_t next_sequence = 0;
  std::array<PackJob, kPackJobs> jobs;
  std::thread thread;
};

struct PackState {
  bool listed = false;
  std::vector<pack::PackKey> keys;
  std::uint32_t counted_frame = 0xFFFFFFFFu;
  int keyed_in_frame = 0;
  std::uint32_t burst_frame = 0;
  bool burst_seen = false;
  std::unique_ptr<PackWorker> worker;
};

// The lookup of texture_update: true when a pack picture replaced the upload.
bool pack_lookup(std::uint32_t id, Texture& texture, const PnHalRect& rect, const void* pixels, std::int32_t pitch,
                 UploadKey& key);
// At begin_frame: applies at most two finished pictures.
void pack_apply_finished();
// Stops the worker and forgets its jobs (a changed pack text, shutdown).
void pack_worker_stop();
// Takes a picture's bytes off the statistics (a texture dropping or losing it).
void pack_forget_picture(Texture& texture);
// The pack log's "video: pack use" line of a draw of a keyed texture.
void pack_note_use(Texture& texture, bool two_d);

}  // namespace plankrun::video::glr
