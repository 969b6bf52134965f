#pragma once
// The game options put into the game's own globals at fixed points: after the
// retail options load, after every option reset, after the input set-up and
// at every controller poll; with the quick start and the challenges watching
// calls by retail address, and the pad vibration.

#include <cstdint>
#include <vector>

#include "kitdll/options/challenges.h"
#include "kitdll/options/display_record.h"
#include "kitdll/options/game_options.h"
#include "kitdll/options/quick_start.h"
#include "kitdll/options/trick_set_check.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

// The field-of-view scale (Q12) for a display, or -1 to leave the game's
// words alone: only wider than 640 at a height of exactly 480.
std::int32_t fov_scale(const DisplayRecord& display, bool fov_fixed);

// The pad vibration the game asked for, on the platform's input table (null:
// nothing). Only the first pad vibrates; at most 2000 ms.
void rumble(const PnHalInput* input, std::uint32_t pad, std::uint32_t units, std::uint32_t motor,
            std::uint32_t strength);

class OptionHooks {
 public:
  OptionHooks(const GameOptions& options, runtime::HostOptions& host, const DisplayRecord& display,
              const Environment& environment, ScoreSink sink);

  void after_load();
  void after_options_reset();
  void after_input();
  void each_poll();
  void before_bindings();

  Challenge& challenge() { return challenge_; }
  QuickStart& quick() { return quick_; }
  std::int32_t polls_in_level() const { return polls_in_level_; }

 private:
  void apply_unlocks();
  void apply_fog_and_textures();

  const GameOptions& options_;
  runtime::HostOptions& host_;
  const DisplayRecord& display_;
  Challenge challenge_;
  QuickStart quick_;
  std::int32_t polls_in_level_ = 0;
};

// The hooks of the process, over its game options, host options and display.
OptionHooks& option_hooks();

void options_after_load();
void options_after_input();
void options_each_poll();
void options_before_bindings();
std::int32_t options_choose_skater(std::int32_t character, std::int32_t look);
void options_rumble(std::uint32_t pad, std::uint32_t units, std::uint32_t motor, std::uint32_t strength);
void options_rumble_stop();
// True while the quick start is in progress.
bool options_watch_calls();
void challenge_shutdown();

// Connects the boot's and the input seams' host links to these hooks, and
// the exit paths' links to the score and stats shut-downs.
void connect_option_hooks();

}  // namespace plankrun::kitdll
