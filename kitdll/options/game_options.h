#pragma once
// The game options: the game's share of the launcher's PN_ variables, read
// once into a private record of the host layer, with what kits and screens
// need copied into HostOptions, the frame-pacing record and the free-look
// state. Later calls return the same record without reading again.

#include <array>
#include <cstdint>

#include "kitdll/options/free_look_options.h"
#include "kitdll/options/option_environment.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/options/free_look.h"
#include "runtime/options/host_options.h"

namespace plankrun::kitdll {

inline constexpr std::size_t kQuickTricksBytes = 53;  // the trick binding block

struct GameOptions {
  float fog = 0.0f;          // fog distance factor (PN_FOG_DISTANCE / 100; 64 for "off"); 0 = the game's fog
  bool fog_off = false;
  std::int32_t detail_distance = 100;  // drawing distance in percent
  bool fov_fixed = false;
  bool psx_textures = false;
  bool psx_colour = false;
  std::int32_t autokick = -1;   // -1 the game's, 0 off, 1 on
  std::int32_t vibration = -1;
  bool unlock_levels = false;
  bool unlock_skaters = false;
  bool unlock_cheats = false;
  bool unlock_decks = false;
  bool unlock_movies = false;
  std::int32_t camera = 0;       // 0 unset, 2 for "2", 1 for any other value
  std::int32_t music_level = -1;  // 0..10, -1 the game's
  std::int32_t sfx_level = -1;
  std::int32_t trick_tips = -1;
  std::int32_t quick_level = -1;  // quick-start level 0..12, -1 none
  std::int32_t quick_skater = -1;
  std::int32_t quick_mode = 0;    // 0 free skate, 1 single session, 2 goals speed run, 3 competition session
  bool speed_run_cash = false;
  std::int32_t quick_look = -1;   // 0..3, -1 the game's
  std::int32_t frame_rate = 30;   // 30, 60 or 120
  bool max_stats = false;
  bool quick_tricks_valid = false;
  std::array<std::uint8_t, kQuickTricksBytes> quick_tricks{};
  bool initials_set = false;
  std::array<char, 4> initials{};  // three characters and a NUL
};

// The atmosphere feature's reading of PN_ATMOSPHERE: true when it understood
// the text (then `hour` is the atmosphere state's hour of day).
using AtmosphereParse = bool (*)(const char* text, float& hour);

// Everything the reading fills besides the record.
struct OptionTargets {
  runtime::HostOptions& host;
  runtime::framepacing::PacingRecord& pacing;
  runtime::freelook::FreeLookState& look;
  FreeLookPoll& look_poll;
  AtmosphereParse atmosphere = nullptr;  // null: the atmosphere feature is not there
};

// Reads every game option from the environment, in the fixed order, logs,
// and fills the targets.
void read_game_options(const Environment& environment, GameOptions& options, const OptionTargets& targets);

// The one record, read from the process environment on the first call.
const GameOptions* game_options();

// True for the levels with goals for a speed run: 0, 1, 3, 4 and 6.
bool speed_run_level(std::int32_t level);

}  // namespace plankrun::kitdll
