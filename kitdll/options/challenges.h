#pragma once
// The quick start's challenges: a goals speed run (quick mode 2), timed from
// the first step of play until every goal is met, and a competition session
// (quick mode 3), followed heat by heat to its standings. Without a
// challenge, while scores are recorded, the same follower watches the
// career's own contests. Each finished challenge reaches the score recorder
// as a session result.

#include <array>
#include <cstdint>
#include <string>

#include "kitdll/options/game_options.h"
#include "kitdll/records/session_result.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kPrepareVideoMasksWrapper = 0x469900;  // a run of the level begins

// What the challenges ask of the score recorder.
struct ScoreSink {
  bool (*recording)() = nullptr;   // a recorder exists
  bool (*cheat_on)() = nullptr;    // the cheat test now
  void (*session)(const SessionResult& result) = nullptr;
};

// The score recorder's own functions.
ScoreSink recorder_sink();

// One follower of a contest.
struct Competition {
  std::array<std::int64_t, 3> heat_scores{-1, -1, -1};  // trick score of heats 1..3 as recorded
  bool result_ready = false;   // the standings are known and wait to be written
  std::int32_t total = -1;     // the player's judged total in tenths of a point
  std::int64_t best_heat_score = 0;
  bool written = false;        // the result was written (or there is none to write)
  bool cheated = false;
  std::int32_t seat = 0;       // the player's competitor record 0..7

  // Written, or a score of heat 2 or 3 recorded.
  bool holds_anything() const { return written || heat_scores[1] >= 0 || heat_scores[2] >= 0; }
};

struct ChallengeState {
  bool active = false;
  std::int32_t mode = 0;        // 2 speed run, 3 competition
  std::int32_t level = 0;
  std::int32_t previous_status = -1;  // the front-end status at the previous poll
  bool run_armed = false;
  bool clock_running = false;
  std::int32_t start_tick = 0;
  std::int32_t elapsed_ticks = 0;     // 60 a second
  bool done = false;
  std::int32_t end_tick = 0;          // done + 150 ticks
  bool finished = false;
  bool cheated = false;
  bool screen_wait = false;
  std::uint16_t goal_mask = 0x3FF;
  bool cash_required = false;
  Competition competition;
  std::uint32_t message_block = 0;    // 32 guest heap bytes for the result message
};

// The best two of three judgements: a + b + max(0, c - min(a, b)).
std::int32_t best_two_of_three(std::int32_t a, std::int32_t b, std::int32_t c);

// A run time in 60 Hz ticks as "m:ss.hh" (3725 gives "1:02.08").
std::string ticks_text(std::int64_t ticks);

class Challenge {
 public:
  // `speed_run_test` and `competition_test`: the numbers of PN_SPEED_RUN_TEST
  // and PN_COMPETITION_TEST, -1 when unset.
  Challenge(const GameOptions& options, runtime::HostOptions& host, ScoreSink sink, std::int64_t speed_run_test,
            std::int64_t competition_test);

  void prepare_level();
  bool watches(std::uint32_t address) const;
  void before_call(std::uint32_t address);
  void each_poll();
  void shutdown();

  const ChallengeState& state() const { return state_; }
  std::int32_t followed_level() const { return followed_level_; }

 private:
  void speed_run_poll(std::uint32_t skater, std::int32_t status);
  void speed_run_done(std::uint32_t skater, std::int32_t run_clock);
  void competition_poll(Competition& follower, std::int32_t level, std::uint32_t skater, std::int32_t status);
  void write_follower(Competition& follower, std::int32_t level, std::int32_t place);
  void follow_career(std::uint32_t skater);

  const GameOptions& options_;
  runtime::HostOptions& host_;
  ScoreSink sink_;
  std::int64_t speed_run_test_;
  std::int64_t competition_test_;
  ChallengeState state_;
  std::int32_t followed_level_ = -1;
  Competition career_;
};

// The challenge of the process's quick start.
Challenge& challenge();

}  // namespace plankrun::kitdll
