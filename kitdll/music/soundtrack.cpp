/*
 * Decides which song answers the game's request for a music file and announces it on screen.
 * choose reads the options on first use, scans the folders at the first level track and then
 * follows the game's track steps through a playlist. If custom music is off or has nothing
 * playable, an empty choice leaves the game's own track in place. open_failed feeds back files
 * that would not open, and each_poll shows a pending announcement once its wait is over and the
 * screen can take it.
 */
#include "kitdll/music/soundtrack.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "kitdll/arena/guest_access.h"
#include "kitdll/input/input_polls.h"
#include "kitdll/music/font_text.h"
#include "kitdll/music/game_songs.h"
#include "shared/music/folder_list.h"
#include "shared/music/music_text.h"
#include "shared/music/scan.h"

namespace plankrun::kitdll {

namespace {

constexpr std::int32_t kTrackCount = 32;
constexpr std::int32_t kFirstLevelTrack = 16;

bool game_has_track(std::int32_t track) {
  // The table holds one 4-byte word for each track, and -1 marks a track the game does not have.
  return static_cast<std::int32_t>(arena::load_word(kMusicTrackTable + 4 * static_cast<std::uint32_t>(track))) != -1;
}

// The game's next available in-level track from `track` in the direction
// (+1 or -1), -1 when it has none.
std::int32_t game_step(std::int32_t track, std::int32_t direction) {
  // Wraps round all 32 numbers and passes over those below 16: from 31 forwards it goes through 0
  // to 15 and tries 16 next. The starting track is tested last, so it is returned when it is the
  // only one.
  for (std::int32_t i = 0; i < kTrackCount; ++i) {
    track = (track + direction + kTrackCount) % kTrackCount;
    if (track >= kFirstLevelTrack && game_has_track(track)) return track;
  }
  return -1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Takes the number from the file name alone, whatever the folder or letter case:
// "music\LTIX16.DAT" gives 16. Names without "ltix" and two digits give -1.
std::int32_t requested_track(const std::string& name) {
  const std::size_t slash = name.find_last_of("\\/");
  const std::string file = music::lower(slash == std::string::npos ? name : name.substr(slash + 1));
  if (file.size() < 6 || file.compare(0, 4, "ltix") != 0 || !is_digit(file[4]) || !is_digit(file[5])) return -1;
  return 10 * (file[4] - '0') + (file[5] - '0');
}

Soundtrack::Soundtrack(Environment environment, runtime::HostOptions& host, std::uint32_t seed)
    : environment_(std::move(environment)), host_(host), engine_(seed) {}

void Soundtrack::read_options() {
  initialised_ = true;
  // Read before the custom switch is tested, because the game's own songs are announced too when
  // custom music is off.
  options_.now_playing = switch_on(environment_("PN_MUSIC_NOW_PLAYING"));
  if (!switch_on(environment_("PN_CUSTOM_MUSIC"))) {
    options_.custom = false;
    return;
  }
  options_.custom = true;
  // Variables are UTF-8 on this platform, paths included.
  options_.music_folder = environment_("PN_MUSIC_DIR").value_or("");
  options_.folders_off = music::split_list(environment_("PN_MUSIC_FOLDERS_OFF").value_or(""));
  options_.shuffle = switch_on(environment_("PN_MUSIC_SHUFFLE"));
  options_.keep_game_songs = switch_on(environment_("PN_MUSIC_DEFAULT"));
  if (options_.music_folder.empty()) {
    options_.custom = false;
    log_line("music: PN_CUSTOM_MUSIC is set without PN_MUSIC_DIR; the game's own music plays\n");
  }
  host_.custom_music_active = options_.custom;
}

void Soundtrack::switch_off() {
  options_.custom = false;
  host_.custom_music_active = false;
}

// Fills songs_ with the files of the folders left on, then with the game's level tracks if those
// are kept, and draws up the first playing order. With no file found it switches custom music off,
// even when game songs were wanted.
void Soundtrack::build_song_list() {
  // Set before the scan, so an empty result is not scanned for again at every request.
  scanned_ = true;
  std::size_t folders = 0;
  for (const music::Folder& folder : music::scan(music::path_of(options_.music_folder))) {
    bool off = false;
    for (const std::string& name : options_.folders_off) off = off || name == folder.name;
    if (off) continue;
    ++folders;
    for (const music::Track& track : folder.tracks) {
      // Track -1 marks a song from a file; the game's own songs carry their track number and no
      // path.
      songs_.push_back({-1, music::utf8(track.path), track.band, track.title, false});
    }
  }
  if (songs_.empty()) {
    switch_off();
    log_line("music: no .bik files in the switched-on folders of %s; the game's own music plays\n",
             options_.music_folder.c_str());
    return;
  }
  const std::size_t custom_songs = songs_.size();
  if (options_.keep_game_songs) {
    for (std::int32_t track = kFirstLevelTrack; track < kTrackCount; ++track) {
      if (game_has_track(track)) songs_.push_back({track, {}, {}, {}, false});
    }
  }
  // Position -1 means nothing has been played yet; step_to turns it into 0 at the first request.
  playlist_ = music::Playlist{options_.shuffle, songs_.size(), {}, -1, -1, false};
  playlist_->new_order(engine_, music::kNoSong);
  log_line("music: custom soundtrack: %zu songs from %zu folders, %zu of the game's; %s\n", custom_songs, folders,
           songs_.size() - custom_songs, options_.shuffle ? "shuffled" : "in order");
}

music::MusicChoice Soundtrack::game_plays(std::int32_t track) {
  // Repeated requests for the same track announce it once; level_running resets the remembered
  // track, so a new level announces it again.
  if (options_.now_playing && track != last_announced_game_track_) {
    if (const auto song = game_song(track)) announce(song->band, song->title);
  }
  last_announced_game_track_ = track;
  return {};
}

// The next song of the order; at its end a new order that does not begin
// with the song just played.
void Soundtrack::advance() {
  music::Playlist& list = *playlist_;
  const std::size_t played = list.order[static_cast<std::size_t>(list.position)];
  ++list.position;
  if (static_cast<std::size_t>(list.position) >= list.order.size()) {
    list.new_order(engine_, played);
    list.position = 0;
  }
}

// The game steps through its tracks one at a time; the songs follow the
// direction of its step.
void Soundtrack::step_to(std::int32_t track) {
  music::Playlist& list = *playlist_;
  enum class Step { kStay, kForward, kBack };
  Step step = Step::kForward;
  if (track == list.last_track) {
    step = Step::kStay;
  } else if (list.last_track >= 0 && track == game_step(list.last_track, -1) &&
             track != game_step(list.last_track, +1)) {
    step = Step::kBack;
  }
  list.changed = track != list.last_track;
  list.last_track = track;
  if (list.position == -1) {
    list.position = 0;
  } else if (step == Step::kForward) {
    advance();
  } else if (step == Step::kBack) {
    const auto count = static_cast<std::int32_t>(list.count);
    // Adding the count first keeps the sum from going negative: from position 0 of 10 songs, (0 +
    // 10 - 1) % 10 is 9.
    list.position = (list.position + count - 1) % count;
  }
}

bool Soundtrack::skip_unplayable() {
  music::Playlist& list = *playlist_;
  auto chosen = [&]() -> const Item& { return songs_[list.order[static_cast<std::size_t>(list.position)]]; };
  // The limit on tries ends the loop when all songs are marked as unplayable.
  for (std::size_t tries = 0; tries < songs_.size() && chosen().skip; ++tries) {
    advance();
    // The song is now a different one even if the game asked for the same track again, so it has
    // to be announced.
    list.changed = true;
  }
  return !chosen().skip;
}

// Turns the current playlist position into the answer: a path for a file song, or a name such as
// "LTIX16.DAT" for one of the game's tracks. It also records the song in current_song_, which
// open_failed relies on.
music::MusicChoice Soundtrack::hand_out(std::int32_t track) {
  const music::Playlist& list = *playlist_;
  current_song_ = list.order[static_cast<std::size_t>(list.position)];
  const Item& song = songs_[current_song_];
  if (song.track < 0) {
    log_line("music: song %d of %zu (the game asked for track %d): %s\n", list.position + 1, list.order.size(),
             track, song.path.c_str());
  } else {
    log_line("music: song %d of %zu (the game asked for track %d): the game's track %d\n", list.position + 1,
             list.order.size(), track, song.track);
  }
  if (list.changed && options_.now_playing) {
    if (song.track < 0) {
      announce(song.band, song.title);
    } else if (const auto credits = game_song(song.track)) {
      announce(credits->band, credits->title);
    }
  }
  if (song.track < 0) return {true, false, song.path};
  char name[24];
  std::snprintf(name, sizeof name, "LTIX%02d.DAT", static_cast<int>(song.track));
  return {true, true, name};
}

// The order of the checks matters: requests outside a level or below track 16 return before the
// folders are scanned, so menu music never starts a scan.
music::MusicChoice Soundtrack::choose(const std::string& name) {
  if (!initialised_) read_options();
  if (!level_running_) return {};
  const std::int32_t track = requested_track(name);
  if (track < kFirstLevelTrack) return {};
  if (!options_.custom) return game_plays(track);
  if (!scanned_) build_song_list();
  // Tested again because build_song_list switches custom music off when it finds no songs.
  if (!options_.custom) return game_plays(track);
  step_to(track);
  if (!skip_unplayable()) {
    switch_off();
    log_line("music: none of the custom soundtrack's songs can be played; the game's own music plays\n");
    return game_plays(track);
  }
  return hand_out(track);
}

void Soundtrack::open_failed(const std::string& path) {
  if (!options_.custom || current_song_ >= songs_.size()) return;
  Item& song = songs_[current_song_];
  // Only the file handed out last can be marked; a game track or another path is ignored.
  if (song.track >= 0 || song.path != path) return;
  // The playlist does not move here. The next request for the same track stays at this position,
  // and skip_unplayable then moves past the marked song.
  song.skip = true;
  announcement_.pending = false;
  log_line("music: %s cannot be played; skipped from now on\n", path.c_str());
}

void Soundtrack::level_running(bool running) {
  level_running_ = running;
  last_announced_game_track_ = -1;
  if (!running) {
    announcement_.pending = false;
    return;
  }
  const std::string test = environment_("PN_MUSIC_NAME_TEST").value_or("");
  if (test.empty()) return;
  // "Band|Title" gives two lines; without a bar the whole text becomes the first line and the
  // second stays empty.
  const std::size_t bar = test.find('|');
  announce(test.substr(0, bar), bar == std::string::npos ? std::string() : test.substr(bar + 1));
}

void Soundtrack::announce(std::string line1, std::string line2) {
  // Replaces any announcement still waiting and starts the wait again from the current poll.
  announcement_ = {true, platform_input_polls(), std::move(line1), std::move(line2)};
}

void Soundtrack::each_poll(std::int32_t frame_rate) {
  if (!announcement_.pending || !level_running_) return;
  if (platform_input_polls() - announcement_.poll < announcement_wait(frame_rate)) return;
  // The announcement stays pending here, so it appears at a later poll once the message can be
  // drawn.
  if (!message_can_show(host_)) return;
  if (!prepare_message(message_, host_)) {
    announcement_.pending = false;
    return;
  }
  // The old message goes first, because show_message overwrites the text blocks it was drawn from.
  remove_message(message_);
  const std::string line1 = font_text(announcement_.line1);
  const std::string line2 = font_text(announcement_.line2);
  announcement_.pending = false;
  if (line1.empty() && line2.empty()) return;
  show_message(message_, line1, line2);
  log_line("music: now playing '%s' / '%s' (poll %u)\n", line1.c_str(), line2.c_str(),
           static_cast<unsigned>(platform_input_polls()));
}

}  // namespace plankrun::kitdll
