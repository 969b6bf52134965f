/*
 * Runs and times a goals speed run, or follows a contest through three heats, by polling guest
 * memory and passing finished results to the score sink. prepare_level sets up the state and host
 * options, before_call rewrites the level's goal and cash words as a run begins, and each_poll
 * then advances the speed run or the contest follower. Without an active challenge, each_poll
 * hands the same contest follower a separate Competition for the career. The follower holds a
 * finished result until the ranking agrees with the totals or the standings are left, so shutdown
 * has to flush what is still pending.
 */
#include "kitdll/options/challenges.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/options/competition_place.h"
#include "kitdll/options/retail_globals.h"
#include "kitdll/records/standalone_scores.h"
#include "kitdll/seams/seam_callback.h"
#include "shared/scores/record.h"

namespace plankrun::kitdll {

namespace {

using namespace globals;

constexpr std::uint32_t kRunClock = 0x5685F4;          // i32, 60 ticks a second
constexpr std::uint32_t kHeat = 0x55FF1C;              // byte, 0-based
constexpr std::uint32_t kReplayByte = 0x560080;
constexpr std::uint32_t kLevelRecords = 0x53C240;      // + 428 L
constexpr std::uint32_t kLevelRecordBytes = 428;
constexpr std::uint32_t kCompetitors = 0x55FE30;       // 8 records of 20 bytes
constexpr std::uint32_t kRanking = 0x55FF14;           // 8 bytes, best first
constexpr std::uint32_t kHudClockSwitch = 0x29DA3A4;   // byte
constexpr std::uint32_t kMessAddMessage = 0x4736F0;
constexpr std::uint32_t kMessageSteps = 0x534F68;
constexpr std::uint32_t kMessageBytes = 32;

// Fields of the gameplay skater record.
constexpr std::uint32_t kSkaterScore = 0x16C;
constexpr std::uint32_t kSkaterCharacter = 0x2CC0;
constexpr std::uint32_t kSkaterClock = 0x2CC8;
constexpr std::uint32_t kSkaterRecordBytes = 0x30BC;

// At 60 ticks a second this keeps the final time on the clock for 2.5 seconds after the last goal.
constexpr std::int32_t kGraceTicks = 150;
constexpr std::uint32_t kChallengeLevels = 13;
constexpr std::int32_t kJudgeLevel = 7;

void say(const std::string& text) { log_line("challenge: %s\n", text.c_str()); }

std::uint32_t level_record(std::int32_t level) {
  return kLevelRecords + kLevelRecordBytes * static_cast<std::uint32_t>(level);
}

// An index outside the character table falls back to record 0, so the address stays within the
// career records.
std::uint32_t character_record(std::uint32_t character) {
  return career_record(character < kCharacterCount ? character : 0);
}

// Each level has one 16-bit word from offset 12 on: level 3 is at record + 18. Bits 0 to 9 are the
// goals that the speed run's mask tests.
std::uint32_t goal_word(std::uint32_t record, std::int32_t level) {
  return record + 12 + 2 * static_cast<std::uint32_t>(level);
}

std::uint16_t load_u16(std::uint32_t address) {
  std::uint16_t value = 0;
  arena::load(address, &value, sizeof value);
  return value;
}

void store_u16(std::uint32_t address, std::uint16_t value) { arena::store(address, &value, sizeof value); }

// Writes both 32-bit words of the level's 8-byte pair; for level 2 these are at record + 0x54 and
// record + 0x58.
void store_cash(std::uint32_t record, std::int32_t level, std::uint32_t value) {
  arena::store_word(record + 0x44 + 8 * static_cast<std::uint32_t>(level), value);
  arena::store_word(record + 0x48 + 8 * static_cast<std::uint32_t>(level), value);
}

// Player one's skater record, or 0 when there is none or it lies outside
// committed guest memory.
std::uint32_t first_skater() {
  const std::uint32_t skater = arena::load_word(kFirstSkater);
  return skater != 0 && arena::committed(skater, kSkaterRecordBytes, true) ? skater : 0;
}

std::int32_t status_now() { return static_cast<std::int32_t>(arena::load_word(kFrontEndStatus)); }

// Rebuilds all eight totals from the three judgements at offsets 6, 8 and 10 of each competitor
// record, so the place reflects guest memory at the time of the call. With use_ranking the answer
// can be -1, which callers must handle.
std::int32_t place_of(std::int32_t seat, bool use_ranking) {
  std::array<std::int32_t, 8> totals{};
  for (std::uint32_t i = 0; i < 8; ++i) {
    const std::uint32_t record = kCompetitors + 20 * i;
    totals[i] = best_two_of_three(load_u16(record + 6), load_u16(record + 8), load_u16(record + 10));
  }
  std::array<std::uint8_t, 8> ranking{};
  arena::load(kRanking, ranking.data(), ranking.size());
  return scores::competition_place(totals, ranking, static_cast<std::uint64_t>(seat), use_ranking);
}

const char* place_name(std::int32_t place) {
  switch (place) {
    case 0: return "gold";
    case 1: return "silver";
    case 2: return "bronze";
    default: return "none";
  }
}

}  // namespace

// A sink built elsewhere may leave any of the three pointers null; each is tested before it is
// called.
ScoreSink recorder_sink() { return {&scores_recording, &scores_cheat_on, &scores_session}; }

// The third judgement replaces the lower of the first two only when it beats it. For 70, 85 and 80
// the sum is 155 + (80 - 70) = 165; with 60 as the third it stays 155.
std::int32_t best_two_of_three(std::int32_t a, std::int32_t b, std::int32_t c) {
  return a + b + std::max(0, c - std::min(a, b));
}

// Hundredths are cut off, not rounded: 59 ticks give 98 hundredths, so the text is "0:00.98".
std::string ticks_text(std::int64_t ticks) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(ticks / 3600),
                static_cast<long long>(ticks / 60 % 60), static_cast<long long>(ticks * 100 / 60 % 100));
  return text;
}

// The options and host are kept as references and must outlive this object; the sink is copied.
Challenge::Challenge(const GameOptions& options, runtime::HostOptions& host, ScoreSink sink,
                     std::int64_t speed_run_test, std::int64_t competition_test)
    : options_(options), host_(host), sink_(sink), speed_run_test_(speed_run_test), competition_test_(competition_test) {}

// Starts from a fresh state, so nothing of an earlier challenge carries over. The host options it
// sets are the speed run flag in mode 2, and the judge level and the held opening shot in mode 3.
void Challenge::prepare_level() {
  state_ = ChallengeState{};
  state_.active = true;
  state_.mode = options_.quick_mode;
  state_.level = options_.quick_level;
  state_.cash_required = options_.speed_run_cash;
  const bool challenge_mode = state_.mode == 2 || state_.mode == 3;
  // The unsigned comparison also rejects a negative level, which turns into a very large number.
  if (!challenge_mode || static_cast<std::uint32_t>(state_.level) >= kChallengeLevels) {
    state_.active = false;
    return;
  }
  const std::uint32_t record = level_record(state_.level);
  const std::string level = std::to_string(state_.level);
  if (state_.mode == 2) {
    host_.speed_run = true;
    state_.goal_mask = 0;
    for (std::uint32_t k = 0; k < 10; ++k) {
      // Without the cash requirement, a goal whose word is 7 gets no bit and need not be met. If
      // only goal 9 has it, the mask is 0x1FF; with the requirement it is the full 0x3FF.
      if (state_.cash_required || arena::load_word(record + 0x70 + 24 * k) != 7) state_.goal_mask |= 1u << k;
    }
    say("speed run on level " + level +
        (state_.cash_required ? ": every goal and the cash" : ": every goal but the 100%") + " (goal mask " +
        std::to_string(state_.goal_mask) + ")");
    return;
  }
  // The old flag has to be read before the next line overwrites it, as the judge choice and the
  // log message depend on it.
  const bool was_contest = arena::load_byte(record) != 0;
  arena::store_byte(record, 1);
  std::int32_t judge = kJudgeLevel;
  // The level's own thresholds (-1) are used only if it already was a contest and all three words
  // are nonzero; otherwise the judge level is the fixed one.
  if (was_contest && arena::load_word(record + 8) != 0 && arena::load_word(record + 12) != 0) {
    judge = arena::load_word(record + 16) != 0 ? -1 : kJudgeLevel;
  }
  host_.judge_level = judge;
  // The opening shot is held only when these three words and three half-words are all zero; one
  // nonzero value releases it.
  bool still = true;
  for (const std::uint32_t offset : {0x54u, 0x58u, 0x5Cu}) still = still && arena::load_word(record + offset) == 0;
  for (const std::uint32_t offset : {0x60u, 0x62u, 0x64u}) still = still && load_u16(record + offset) == 0;
  host_.opening_shot_held = still;
  say("competition session on level " + level + (was_contest ? " (a contest level)" : " (made a contest)") +
      (judge < 0 ? ", judged by its own thresholds"
                 : ", judged as " + std::string(plankrun::scores::kLevelNames[kJudgeLevel])) +
      (still ? ", the opening shot held" : ""));
}

bool Challenge::watches(std::uint32_t address) const {
  return state_.active && address == kPrepareVideoMasksWrapper;
}

void Challenge::before_call(std::uint32_t) {
  if (!state_.active || (state_.mode != 2 && state_.mode != 3)) return;
  // The call can also come for another level or game mode; the career words must then stay
  // untouched.
  if (arena::load_word(kGameMode) != 1 || static_cast<std::int32_t>(arena::load_word(kLevel)) != state_.level) return;
  const std::uint32_t record = character_record(arena::load_word(kSlotCharacter));
  const std::uint32_t goals = goal_word(record, state_.level);
  if (state_.mode == 2) {
    store_u16(goals, 0);
    store_cash(record, state_.level, 0);
    // Only arms the run: the clock starts at the first poll that sees status 0. A restart passes
    // here again and so begins a new timing.
    state_.run_armed = true;
    state_.clock_running = false;
    say("speed run: a run starts with no goals and no cash");
    return;
  }
  // Setting bits 0 to 9 marks all ten goals as met, which hides them for the session.
  std::uint16_t word = load_u16(goals) | 0x3FF;
  const std::uint8_t heat = arena::load_byte(kHeat);
  // Bits 10 to 12 are cleared only before the first heat, so later heats keep what the earlier
  // ones put there. Likewise, the follower is reset only if it holds something from a previous
  // session.
  if (heat == 0) {
    word &= static_cast<std::uint16_t>(~0x1C00);
    if (state_.competition.holds_anything()) state_.competition = Competition{};
  }
  store_u16(goals, word);
  store_cash(record, state_.level, 0xFFFFFFFF);
  say("competition: heat " + std::to_string(heat + 1) + " starts with the goals and cash hidden");
}

void Challenge::each_poll() {
  const std::int32_t status = status_now();
  const std::uint32_t skater = first_skater();
  if (state_.active && (state_.mode == 2 || state_.mode == 3)) {
    if (arena::load_word(kGameMode) == 1 && skater != 0 &&
        static_cast<std::int32_t>(arena::load_word(kLevel)) == state_.level) {
      if (state_.mode == 3) {
        competition_poll(state_.competition, state_.level, skater, status);
      } else {
        speed_run_poll(skater, status);
      }
    }
  } else if (sink_.recording != nullptr && sink_.recording()) {
    follow_career(skater);
  }
  // Stored last, because competition_poll compares against the status of the poll before to notice
  // the end of a heat.
  state_.previous_status = status;
}

// Follows one contest level at a time, with followed_level_ at -1 when there is none. Replays do
// not count as a contest.
void Challenge::follow_career(std::uint32_t skater) {
  const std::int32_t status = status_now();
  const auto level = static_cast<std::int32_t>(arena::load_word(kLevel));
  const bool in_contest = static_cast<std::uint32_t>(level) < kChallengeLevels && skater != 0 &&
                          arena::load_word(kGameMode) == 1 && arena::load_byte(level_record(level)) != 0 &&
                          arena::load_byte(kReplayByte) == 0;
  if (in_contest && level == followed_level_) {
    // Heat 0 with later heat scores or a written result means the contest was started again on the
    // same level, so the old data must go.
    if (arena::load_byte(kHeat) == 0 && career_.holds_anything()) career_ = Competition{};
    competition_poll(career_, level, skater, status);
  } else if (in_contest) {
    say("competition: the career's contest on level " + std::to_string(level) + " is followed for the score file");
    career_ = Competition{};
    followed_level_ = level;
    competition_poll(career_, level, skater, status);
  } else {
    // The contest was left while its result still waited for the ranking, so the place comes from
    // counting totals. This must happen before the level and follower are cleared.
    if (career_.result_ready) write_follower(career_, followed_level_, place_of(career_.seat, false));
    followed_level_ = -1;
    career_ = Competition{};
  }
}

void Challenge::speed_run_poll(std::uint32_t skater, std::int32_t status) {
  const auto run_clock = static_cast<std::int32_t>(arena::load_word(kRunClock));
  if (status == 0 && state_.run_armed) {
    state_.run_armed = false;
    state_.clock_running = true;
    state_.elapsed_ticks = 0;
    state_.done = state_.finished = state_.cheated = state_.screen_wait = false;
    state_.end_tick = 0;
    state_.start_tick = run_clock;
    say("speed run: the clock starts (level " + std::to_string(state_.level) + ")");
  }
  if (!state_.clock_running || state_.finished) return;
  // While the goals screen is open the start tick moves along with the run clock, so the elapsed
  // time stays 0. The branch below moves it once more at the first poll after closing.
  if (!state_.done && host_.goals_screen_open) {
    if (!state_.screen_wait) {
      state_.screen_wait = true;
      say("speed run: the goals screen is up, the clock waits for Play");
    }
    state_.start_tick = run_clock;
  } else if (state_.screen_wait) {
    state_.screen_wait = false;
    state_.start_tick = run_clock;
    say("speed run: Play: the clock starts");
  }
  // The flag stays set until the next run starts, so switching a cheat off again does not clear
  // it.
  if (static_cast<std::uint32_t>(status) <= 1 && sink_.cheat_on != nullptr && sink_.cheat_on()) state_.cheated = true;
  if (!state_.done) {
    state_.elapsed_ticks = std::max(0, run_clock - state_.start_tick);
    const std::uint32_t goals = goal_word(character_record(arena::load_word(skater + kSkaterCharacter)), state_.level);
    std::uint16_t word = load_u16(goals);
    // With a test value set, the missing goals are written once that many ticks have passed, and
    // the run then finishes through the normal check.
    if (speed_run_test_ >= 0 && state_.elapsed_ticks >= speed_run_test_) {
      word |= state_.goal_mask;
      store_u16(goals, word);
    }
    if ((word & state_.goal_mask) == state_.goal_mask) speed_run_done(skater, run_clock);
  }
  const std::uint32_t clock_word = skater + kSkaterClock;
  // After the last goal elapsed_ticks no longer changes, so the grace period shows a frozen time.
  // The shown value is one higher than the elapsed ticks and thus not 0 while the run lasts.
  if (!state_.done || run_clock < state_.end_tick) {
    if (arena::load_byte(kHudClockSwitch) != 1) arena::store_byte(kHudClockSwitch, 1);
    const auto shown = static_cast<std::uint32_t>(state_.elapsed_ticks + 1);
    if (arena::load_word(clock_word) != shown) arena::store_word(clock_word, shown);
  } else {
    state_.finished = true;
    arena::store_byte(kHudClockSwitch, 0);
    arena::store_word(clock_word, 0);
    say("speed run: the run ends");
  }
}

// Reports the result at once, not after the grace period, so a cheat switched on later does not
// change it. The message block is kept for later runs of this level; if allocation yields 0, only
// the message is skipped.
void Challenge::speed_run_done(std::uint32_t skater, std::int32_t run_clock) {
  state_.done = true;
  state_.end_tick = run_clock + kGraceTicks;
  const std::string time = ticks_text(state_.elapsed_ticks);
  if (state_.message_block == 0) state_.message_block = arena::heap_allocate(kMessageBytes);
  if (state_.message_block != 0) {
    std::array<char, kMessageBytes> text{};
    const std::string message = (state_.cash_required ? "100% " : "ALL GOALS ") + time;
    // Copying at most 31 characters into the zeroed 32-byte array keeps the text terminated.
    std::memcpy(text.data(), message.data(), std::min<std::size_t>(message.size(), kMessageBytes - 1));
    arena::store(state_.message_block, text.data(), text.size());
    seam_call(kMessAddMessage, {state_.message_block, kMessageSteps, 1, 0, 0});
  }
  say(std::string("speed run: ") + (state_.cash_required ? "every goal and the cash" : "every goal") + " in " + time +
      " (" + std::to_string(state_.elapsed_ticks) + " ticks)");
  SessionResult result;
  result.level = state_.level;
  result.skater = static_cast<std::int32_t>(arena::load_word(skater + kSkaterCharacter));
  result.score = arena::load_word(skater + kSkaterScore);
  // Widening to 64 bits before multiplying avoids overflow on long runs; 3725 ticks give 62083 ms.
  result.time_ms = std::int64_t{state_.elapsed_ticks} * 1000 / 60;
  result.cash = state_.cash_required;
  result.cheated = state_.cheated;
  if (sink_.session != nullptr) sink_.session(result);
}

void Challenge::competition_poll(Competition& follower, std::int32_t level, std::uint32_t skater,
                                 std::int32_t status) {
  const std::uint8_t heat = arena::load_byte(kHeat);
  if (static_cast<std::uint32_t>(status) <= 1 && sink_.cheat_on != nullptr && sink_.cheat_on()) {
    follower.cheated = true;
  }
  if (status == 0 && competition_test_ >= 0) {
    arena::store_word(skater + kSkaterScore, static_cast<std::uint32_t>(competition_test_));
  } else if (status == 19 || status == 20) {
    // Statuses 19 and 20 count as one heat end, so going from one to the other does not record the
    // score twice. The heat limit keeps the index inside the three-entry array.
    const bool first = state_.previous_status != 19 && state_.previous_status != 20;
    if (first && heat <= 2) {
      follower.heat_scores[heat] = arena::load_word(skater + kSkaterScore);
      say("competition: heat " + std::to_string(heat + 1) + " trick score " +
          std::to_string(follower.heat_scores[heat]));
    }
  } else if (status == 23 && heat >= 3 && !follower.written && !follower.result_ready) {
    std::int32_t seat = -1;
    for (std::uint32_t i = 0; i < 8 && seat < 0; ++i) {
      if (arena::load_byte(kCompetitors + 20 * i) != 0) seat = static_cast<std::int32_t>(i);
    }
    if (seat < 0) {
      // Marking it as written stops the search from being repeated at each later poll.
      follower.written = true;
      say("competition: no player seat in the standings; not recorded");
      return;
    }
    follower.seat = seat;
    const std::uint32_t record = kCompetitors + 20 * static_cast<std::uint32_t>(seat);
    const std::int32_t a = load_u16(record + 6);
    const std::int32_t b = load_u16(record + 8);
    const std::int32_t c = load_u16(record + 10);
    follower.total = best_two_of_three(a, b, c);
    // Picks the trick scores of the two heats that count in the total. Judgements 70, 85, 80 drop
    // the first heat; 80, 70, 85 keep heats 1 and 3. If b and c tie, heat 2 is taken. The 0 below
    // covers heats still at -1.
    const bool drop_first = a < std::min(b, c);
    const std::int64_t first = drop_first ? follower.heat_scores[1] : follower.heat_scores[0];
    const std::int64_t second = drop_first ? follower.heat_scores[2] : follower.heat_scores[b >= c ? 1 : 2];
    follower.best_heat_score = std::max<std::int64_t>({0, first, second});
    follower.result_ready = true;
  }
  if (!follower.result_ready) return;
  std::int32_t place = place_of(follower.seat, true);
  // While the standings are up, a ranking that does not yet agree with the totals means trying
  // again at the next poll. Once the status has moved on, counting decides.
  if (place < 0 && status == 23) return;
  if (place < 0) place = place_of(follower.seat, false);
  write_follower(follower, level, place);
}

void Challenge::write_follower(Competition& follower, std::int32_t level, std::int32_t place) {
  // Both flags change before the sink is called, so one contest is written once.
  follower.result_ready = false;
  follower.written = true;
  const std::uint32_t skater = first_skater();
  SessionResult result;
  result.level = level;
  // The skater record may be gone by now, as at shutdown; the slot's character then stands in.
  result.skater = static_cast<std::int32_t>(
      skater != 0 ? arena::load_word(skater + kSkaterCharacter) : arena::load_word(kSlotCharacter));
  result.score = follower.best_heat_score;
  result.time_ms = -1;
  result.judged = follower.total;
  result.medal = place_name(place);
  result.cheated = follower.cheated;
  say("competition: total " + std::to_string(follower.total / 10) + "." + std::to_string(follower.total % 10) + ", " +
      result.medal + ", best counted heat " + std::to_string(follower.best_heat_score));
  if (sink_.session != nullptr) sink_.session(result);
}

// Writes results that were still waiting for a matching ranking, with the place found by counting.
void Challenge::shutdown() {
  if (state_.active && state_.mode == 3 && state_.competition.result_ready) {
    write_follower(state_.competition, state_.level, place_of(state_.competition.seat, false));
  }
  if (career_.result_ready) write_follower(career_, followed_level_, place_of(career_.seat, false));
}

}  // namespace plankrun::kitdll
