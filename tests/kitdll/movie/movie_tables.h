/*
 * Records what a player does to its picture and sound through two HAL tables that point at static
 * functions. Picture calls and stream control calls add one line of text each to a shared log,
 * while stream_write and stream_queued only move byte counters. The state is static and outlives a
 * single test, so reset has to run before the next one starts.
 */
#pragma once
// A movie table and an audio table for the player tests: every call written
// down (under a lock, since the music thread calls them too), a frame buffer
// for lock_frame, and a stream whose queued bytes the test controls.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::testing {

struct MovieTables {
  // Not recursive: code that holds it must not call add, taken or count, or it would lock itself
  // out.
  static inline std::mutex mutex;
  static inline std::vector<std::string> calls;
  static inline std::vector<std::uint32_t> pixels;
  static inline std::int32_t width = 0;
  static inline std::int32_t height = 0;
  static inline std::uint32_t queued = 0;     // bytes the stream holds
  static inline bool drains = false;          // the stream plays out at once
  static inline std::uint32_t written = 0;    // bytes written in all

  static void add(const std::string& call) {
    std::lock_guard guard(mutex);
    calls.push_back(call);
  }
  // Returns a copy made under the lock, so a test can walk it while another thread still adds
  // calls.
  static std::vector<std::string> taken() {
    std::lock_guard guard(mutex);
    return calls;
  }
  // Leaves width, height and pixels as they are; the next open sets them.
  static void reset() {
    std::lock_guard guard(mutex);
    calls.clear();
    queued = 0;
    written = 0;
    drains = false;
  }
  static int count(const std::string& call) {
    int n = 0;
    for (const std::string& c : taken()) n += c == call ? 1 : 0;
    return n;
  }

  static std::int32_t open(std::int32_t w, std::int32_t h, std::uint32_t format, std::uint32_t flags) {
    add("open " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(format) + " " +
        std::to_string(flags));
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
    return 1;
  }
  // The row pitch is in bytes, four to a pixel: a movie 4 pixels wide has rows of 16. The pointer
  // goes into pixels and holds only until open assigns it again.
  static std::int32_t lock_frame(PnHalMovieFrame* frame) {
    add("lock");
    *frame = {pixels.data(), static_cast<std::uint32_t>(width * 4), static_cast<std::uint32_t>(width),
              static_cast<std::uint32_t>(height), PN_TEXTURE_BGRA8888};
    return 1;
  }
  static void unlock_frame() { add("unlock"); }
  static void present(const PnHalRect* r) {
    add(r == nullptr ? std::string("present") :
                       "present " + std::to_string(r->x) + " " + std::to_string(r->y) + " " +
                           std::to_string(r->width) + " " + std::to_string(r->height));
  }
  static void close() { add("close"); }
  static std::uint32_t texture() { return 77; }

  static std::uint32_t stream_open(const PnHalPcmFormat* f) {
    add("stream_open " + std::to_string(f->sample_rate) + " " + std::to_string(f->channels) + " " +
        std::to_string(f->bits));
    // A fixed handle, so a test can look for exact lines such as "stream_close 9".
    return 9;
  }
  static std::uint32_t stream_write(std::uint32_t, const void*, std::uint32_t bytes) {
    std::lock_guard guard(mutex);
    queued += bytes;
    written += bytes;
    return bytes;
  }
  static std::uint32_t stream_queued(std::uint32_t) {
    std::lock_guard guard(mutex);
    // The queue empties when it is asked about, not when it is written to; written keeps the full
    // total.
    if (drains) queued = 0;
    return queued;
  }
  static void stream_set_volume(std::uint32_t stream, std::int32_t mb) {
    add("volume " + std::to_string(stream) + " " + std::to_string(mb));
  }
  static void stream_pause(std::uint32_t stream, std::int32_t paused) {
    add("pause " + std::to_string(stream) + " " + std::to_string(paused));
  }
  static void stream_close(std::uint32_t stream) { add("stream_close " + std::to_string(stream)); }
};

inline const PnHalMovie kMovieTable = {"test movie",         &MovieTables::open,    &MovieTables::lock_frame,
                                       &MovieTables::unlock_frame, &MovieTables::present, &MovieTables::close,
                                       &MovieTables::texture};

// The initialisers go by position: the nulls fill the members before stream_open, so a change to
// the order in PnHalAudio must be followed here.
inline const PnHalAudio kStreamTable = {
    "test streams", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, &MovieTables::stream_open, &MovieTables::stream_write, &MovieTables::stream_queued,
    &MovieTables::stream_set_volume, &MovieTables::stream_pause, &MovieTables::stream_close};

}  // namespace plankrun::testing
