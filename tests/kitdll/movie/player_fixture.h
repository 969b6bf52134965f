#pragma once
// The movie player as the retail movie layer drives it: seams by retail
// address through the dispatcher, services by name, the guest words of the
// retail layer committed, the recording tables installed and the game clock
// virtual.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "kitdll/clock/frame_clock.h"
#include "kitdll/movie/movie_service.h"
#include "kitdll/movie/standalone_movie.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "tests/kitdll/movie/movie_environment.h"
#include "tests/kitdll/movie/movie_tables.h"
#include "tests/kitdll/seam_fixture.h"
#include "tests/support/movie/movie_builder.h"

namespace plankrun::testing {

class MoviePlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    commit_guest(0x6A6000, 0x1000);
    commit_guest(0x54B000, 0x1000);
    commit_guest(0x55F000, 0x1000);
    commit_guest(0x29DA000, 0x1000);
    RetailCalls::made.clear();
    kitdll::set_seam_call(&RetailCalls::record);
    kitdll::connect_host_links({});
    MovieTables::reset();
    kitdll::set_movie_hal(&kMovieTable, &kStreamTable);
    for (const std::uint32_t word : {kitdll::kControlMode, kitdll::kMovieHandle, kitdll::kDirect3dDevice}) {
      poke_word(word, 0);
    }
    poke_word(0x55FB40, 12);  // the music volume at full: no movie offset
    poke_word(kitdll::kMovieActive & ~3u, 0);
    poke_word(kitdll::kMusicStopFlag & ~3u, 0);
  }
  void TearDown() override {
    seam(kitdll::kCloseMovie);
    kitdll::set_seam_call(nullptr);
  }

  // A movie in the movie folder (or the music folder), stored under `file`.
  static void make(const std::filesystem::path& folder, const std::string& file, MovieSpec spec) {
    write_movie(folder / file, spec);
  }
  static MovieSpec pictures(int width, int height, int frames, bool sound = false) {
    MovieSpec spec;
    spec.width = width;
    spec.height = height;
    spec.frames = frames;
    if (sound) {
      spec.sound = MovieSound::s16;
      spec.samples = 8000 * frames / 30;
    }
    return spec;
  }

  static std::uint32_t service(const std::string& name, const std::vector<std::uint32_t>& words = {}) {
    std::uint32_t result = 0xDEADBEEF;
    EXPECT_TRUE(kitdll::call_movie_service(name, words, result)) << name;
    return result;
  }
  static std::uint32_t start(const std::string& name, std::uint32_t music = 0, std::uint32_t windowed = 0) {
    return seam(kitdll::kStartMovie, {0, music, windowed}, name);
  }
  static float guest_float(std::uint32_t address) { return std::bit_cast<float>(peek_word(address)); }
};

}  // namespace plankrun::testing
