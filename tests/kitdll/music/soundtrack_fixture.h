#pragma once
// A soundtrack over a table of variables, a music folder of empty song
// files, the game's track table in the test arena, a poll counter and the
// recording call-back for the message routines.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitdll/music/soundtrack.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/seam_fixture.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kFrontEndFlag = 0x56A880;
inline constexpr std::uint32_t kMessageFontFlag = 0x56AB0C;

class SoundtrackTest : public ::testing::Test {
 protected:
  static inline std::uint32_t polls = 0;

  void SetUp() override {
    commit_guest(0x537000, 0x1000);
    commit_guest(0x56A000, 0x1000);
    for (std::uint32_t track = 0; track < 32; ++track) set_game_track(track, false);
    for (std::uint32_t track = 16; track <= 18; ++track) set_game_track(track, true);
    poke_word(kFrontEndFlag, 0);
    poke(kMessageFontFlag, "\x01", 1);
    polls = 0;
    kitdll::HostLinks links;
    links.input_polls = [] { return polls; };
    kitdll::connect_host_links(links);
    RetailCalls::made.clear();
    kitdll::set_seam_call(&RetailCalls::record);
  }

  void TearDown() override {
    kitdll::connect_host_links({});
    kitdll::set_seam_call(nullptr);
  }

  static void set_game_track(std::uint32_t track, bool present) {
    poke_word(kitdll::kMusicTrackTable + 4 * track, present ? track : 0xFFFFFFFF);
  }

  // A song file below the music folder; its UTF-8 path.
  std::string song(const std::string& relative) {
    const std::filesystem::path path = music_ / relative;
    std::filesystem::create_directories(path.parent_path());
    write_file(path, "BIKi");
    return path.string();
  }

  void pack(const std::string& folder, const std::string& text) { write_file(music_ / folder / "pack.ini", text); }

  // The variables of a custom soundtrack in this test's music folder.
  Variables custom(Variables more = {}) {
    more["PN_CUSTOM_MUSIC"] = "1";
    more["PN_MUSIC_DIR"] = music_.path().string();
    return more;
  }

  kitdll::Soundtrack& make(const Variables& variables, std::uint32_t seed = 1) {
    soundtrack_ = std::make_unique<kitdll::Soundtrack>(table_environment(variables), host, seed);
    return *soundtrack_;
  }

  // The paths chosen for each request, in a running level.
  std::vector<std::string> play(kitdll::Soundtrack& soundtrack, const std::vector<std::string>& requests) {
    soundtrack.level_running(true);
    std::vector<std::string> chosen;
    for (const std::string& request : requests) chosen.push_back(soundtrack.choose(request).path);
    return chosen;
  }

  TempDir music_;
  runtime::HostOptions host;
  std::unique_ptr<kitdll::Soundtrack> soundtrack_;
};

}  // namespace plankrun::testing
