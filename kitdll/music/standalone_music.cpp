/*
 * Forwards the stream, level and poll entry points to one shared Soundtrack, so a failed open or a
 * level change affects the same state that later choices and polls use.
 */
#include "kitdll/music/standalone_music.h"

#include <random>

#include "kitdll/music/soundtrack.h"
#include "kitdll/options/game_options.h"
#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

namespace {

// The process's soundtrack, its engine seeded once from the system's random device.
Soundtrack& soundtrack() {
  // Built on the first call of whichever entry point comes first.
  static Soundtrack value(process_environment(), runtime::host_options(), std::random_device{}());
  return value;
}

}  // namespace

music::MusicChoice music_choice(const std::string& name) { return soundtrack().choose(name); }

void music_open_failed(const std::string& path) { soundtrack().open_failed(path); }

void music_level_running(bool running) { soundtrack().level_running(running); }

bool music_level_is_running() { return soundtrack().level_is_running(); }

void music_each_poll() { soundtrack().each_poll(game_options()->frame_rate); }

void connect_music() {
  // Starting from the current links and changing one keeps the others connected.
  HostLinks links = host_links();
  links.music_each_poll = &music_each_poll;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll
