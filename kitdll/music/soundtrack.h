#pragma once
// The custom soundtrack: the user's songs (".bik" files below one music
// folder) played in place of the game's in-level tracks, in order or
// shuffled, optionally mixed with the game's own tracks, each song change
// announced as a now-playing message. One Soundtrack serves the process;
// tests make their own over tables of variables.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kitdll/music/now_playing.h"
#include "kitdll/options/option_environment.h"
#include "runtime/options/host_options.h"
#include "shared/music/music_choice.h"
#include "shared/music/playlist.h"

namespace plankrun::kitdll {

// The game's music track table: 32 signed words by track number, -1 where
// the game has no such track. Tracks 16..31 are the in-level tracks.
inline constexpr std::uint32_t kMusicTrackTable = 0x53770C;

// The soundtrack's switches, read on the first request.
struct SoundtrackOptions {
  bool custom = false;           // the custom soundtrack is active; cleared for good when it cannot work
  bool shuffle = false;          // PN_MUSIC_SHUFFLE
  bool keep_game_songs = false;  // PN_MUSIC_DEFAULT: the game's own tracks join the song list
  bool now_playing = true;       // PN_MUSIC_NOW_PLAYING; on until the options are read
  std::string music_folder;      // PN_MUSIC_DIR, UTF-8
  std::vector<std::string> folders_off;  // PN_MUSIC_FOLDERS_OFF
};

class Soundtrack {
 public:
  // One song of the song list.
  struct Item {
    std::int32_t track = -1;  // -1 for a custom song, else the game's track 16..31
    std::string path;         // UTF-8, "/" as separator; empty for a game track
    std::string band;
    std::string title;
    bool skip = false;        // cannot be played; never chosen again
  };

  // A now-playing announcement waiting to be shown.
  struct Announcement {
    bool pending = false;
    std::uint32_t poll = 0;  // the platform poll count when it was announced
    std::string line1;       // band
    std::string line2;       // title
  };

  Soundtrack(Environment environment, runtime::HostOptions& host, std::uint32_t seed);

  // For every music stream the game starts: whether to play another file, and which.
  music::MusicChoice choose(const std::string& name);
  // The file of the last choice could not be opened: it is skipped from now on.
  void open_failed(const std::string& path);
  // The retail level loop is entered (true) or left (false).
  void level_running(bool running);
  bool level_is_running() const { return level_running_; }
  // Once per platform poll: shows a pending announcement once the game can draw it.
  void each_poll(std::int32_t frame_rate);

  // Queues the two lines as the now-playing message, replacing one not yet shown.
  void announce(std::string line1, std::string line2);

  const SoundtrackOptions& options() const { return options_; }
  const Announcement& announcement() const { return announcement_; }
  const std::vector<Item>& songs() const { return songs_; }
  const std::optional<music::Playlist>& playlist() const { return playlist_; }

 private:
  void read_options();
  void build_song_list();
  void switch_off();
  music::MusicChoice game_plays(std::int32_t track);
  void step_to(std::int32_t track);
  void advance();
  bool skip_unplayable();
  music::MusicChoice hand_out(std::int32_t track);

  Environment environment_;
  runtime::HostOptions& host_;
  std::mt19937 engine_;

  bool initialised_ = false;
  SoundtrackOptions options_;
  bool scanned_ = false;
  std::vector<Item> songs_;
  std::optional<music::Playlist> playlist_;
  bool level_running_ = false;
  Announcement announcement_;
  MessageBlocks message_;
  std::size_t current_song_ = static_cast<std::size_t>(-1);
  std::int32_t last_announced_game_track_ = -1;
};

// The in-level track a stream name asks for: "ltix" and two digits at the
// start of its file name, ignoring case ("\Music\ltix17.str" is 17); -1 for
// any other name.
std::int32_t requested_track(const std::string& name);

}  // namespace plankrun::kitdll
