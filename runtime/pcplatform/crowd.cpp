// The crowd: one looping voice whose levels wander towards random targets,
// cheers for landed tricks and scores, and boos after bails and weak tricks.
// Every random choice steps the game's shared sequence, so the number and the
// order of the draws matter.

#include <algorithm>
#include <cstdint>

#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using system::byte;
using system::int_word;
using system::set_word;

constexpr std::uint32_t kCrowdVoice = 0x560FA8;
constexpr std::uint32_t kLeftLevel = 0x560FAC;
constexpr std::uint32_t kRightLevel = 0x560FB0;
constexpr std::uint32_t kLeftTarget = 0x560FB4;
constexpr std::uint32_t kRightTarget = 0x560FB8;
constexpr std::uint32_t kBooCount = 0x560FC0;

constexpr std::uint32_t kLevelRecords = 0x53C240;
constexpr std::uint32_t kLevelRecordSize = 428;
constexpr std::uint32_t kLevelCrowd = 0x3C;  // word: the level has a crowd
constexpr std::uint32_t kLevelIndex = 0x56A898;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kPlayerCount = 0x533F3C;

constexpr std::uint32_t kStartLine = 0x527CEC;

// Sounds.
constexpr std::int32_t kCrowdLoop = 44;
constexpr std::int32_t kCheer = 46;
constexpr std::int32_t kTrickCheer = 47;
constexpr std::int32_t kBigCheer = 48;
constexpr std::int32_t kRoar = 49;
constexpr std::int32_t kBoo = 50;
constexpr std::int32_t kOtherBigCheer = 285;
constexpr std::int32_t kCompetitionLanding = 222;
constexpr std::int32_t kCompetitionTrick = 223;

constexpr std::int32_t kNoVoice = -1;
constexpr std::int32_t kFull = 0x4000;
constexpr std::int32_t kLevelStep = 100;
constexpr std::int32_t kCompetitionScore = 15001;

void set_int(flat_memory::RetailMemory& memory, std::uint32_t address, std::int32_t value) {
  set_word(memory, address, static_cast<std::uint32_t>(value));
}

// score << shift on 32 bits, wrapping.
std::int32_t shifted(std::int32_t score, int shift) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(score) << shift);
}

}  // namespace

std::uint32_t AudioGame::level_record() const {
  return kLevelRecords + system::word(bridge.memory, kLevelIndex) * kLevelRecordSize;
}

bool AudioGame::crowd_present() const { return system::word(bridge.memory, level_record() + kLevelCrowd) != 0; }

bool AudioGame::crowd_mode() const { return crowd_present() && int_word(bridge.memory, kGameMode) == 1; }

// A competition level's cheer for a score of 15001 or more, in any game mode.
void AudioGame::competition_cheer(std::int32_t sound, std::int32_t score) {
  if (score < kCompetitionScore || byte(bridge.memory, level_record()) == 0) return;
  sfx_play(sound, static_cast<std::uint32_t>(std::min(shifted(score, 11) / 6250, kFull)), 0);
}

// 0x42F300 Crowd_Start: the loop starts silent; Crowd_Update applies the levels.
void AudioGame::crowd_start() {
  auto& memory = bridge.memory;
  if (!crowd_mode()) return;
  set_int(memory, kBooCount, 0);
  const std::int32_t voice = sfx_play(kCrowdLoop, 0, 0);
  set_int(memory, kCrowdVoice, voice);
  voice_frequency(voice);
  bridge.log_line(kStartLine);
  for (const std::uint32_t address : {kRightLevel, kRightTarget, kLeftTarget, kLeftLevel}) set_int(memory, address, 0);
}

// 0x42F370 Crowd_Stop
void AudioGame::crowd_stop() {
  if (!crowd_mode()) return;
  const std::int32_t voice = int_word(bridge.memory, kCrowdVoice);
  if (voice != kNoVoice) stop_voice(voice);
  set_int(bridge.memory, kCrowdVoice, kNoVoice);
}

// 0x42F3E0 Crowd_MoveTowards: within a step of the target the word lands on it.
std::uint32_t AudioGame::crowd_move_towards(std::uint32_t address, std::int32_t target, std::int32_t step) {
  const std::int32_t v = int_word(bridge.memory, address);
  if (v == target) return 0;
  std::int32_t next = v < target ? v + step : v - step;
  if (target - step < v && v < target + step) next = target;
  set_int(bridge.memory, address, next);
  return 1;
}

// 0x42F430 Crowd_Update: at most one level moves a frame, the left one first.
void AudioGame::crowd_update() {
  auto& memory = bridge.memory;
  if (!crowd_mode()) return;
  const std::int32_t voice = int_word(memory, kCrowdVoice);
  if (voice != kNoVoice) {
    bool moved = crowd_move_towards(kLeftLevel, int_word(memory, kLeftTarget), kLevelStep) != 0;
    if (!moved) moved = crowd_move_towards(kRightLevel, int_word(memory, kRightTarget), kLevelStep) != 0;
    if (moved) {
      update_positional_sound(voice, 2 * int_word(memory, kLeftLevel) / 3, 2 * int_word(memory, kRightLevel) / 3);
    } else if (rnd(30) == 0) {
      set_word(memory, kLeftTarget, rnd(8192));
      set_word(memory, kRightTarget, rnd(8192));
    }
  }
  const std::int32_t boos = int_word(memory, kBooCount);
  if (boos != 0 && rnd(50) == 0) {
    crowd_boo(boos * 8192);
    set_int(memory, kBooCount, int_word(memory, kBooCount) - 1);
  }
}

// 0x42F800 Crowd_Boo: each channel at 90..109 per cent, the second draw on the left.
void AudioGame::crowd_boo(std::int32_t volume) {
  if (!crowd_mode()) return;
  const auto r1 = static_cast<std::int32_t>(rnd(20));
  const auto r2 = static_cast<std::int32_t>(rnd(20));
  sfx_play_lr(kBoo, static_cast<std::uint32_t>(volume * (r2 + 90) / 100),
              static_cast<std::uint32_t>(volume * (r1 + 90) / 100), 0);
}

// 0x42F540 Crowd_ReactToScore
void AudioGame::crowd_react_to_score(std::int32_t score) {
  auto& memory = bridge.memory;
  if (score == 0 || !crowd_present() || int_word(memory, kPlayerCount) > 1) return;
  competition_cheer(kCompetitionLanding, score);
  if (int_word(memory, kGameMode) != 1) return;
  const std::int32_t boos = int_word(memory, kBooCount);
  if (boos != 0) set_int(memory, kBooCount, score > 99 ? 0 : boos - 1);
  const std::int32_t v = shifted(score, 14) / 10000;
  const auto volume = static_cast<std::uint32_t>(std::min(v, kFull));
  const std::uint32_t r = rnd(2);
  if (v > 2048) {
    sfx_play(r == 0 ? kBigCheer : kOtherBigCheer, volume, 0);
    sfx_play(kCheer, volume, 0);
    if (score >= 8000) sfx_play(kRoar, volume, 0);
  } else if (score >= 400) {
    sfx_play(kCheer, volume << 2, 0);
  }
}

// 0x42F680 Crowd_ReactToBail
void AudioGame::crowd_react_to_bail(std::int32_t value) {
  auto& memory = bridge.memory;
  if (!crowd_mode()) return;
  set_int(memory, kBooCount, int_word(memory, kBooCount) + 1);
  std::int32_t v = shifted(value, 14) / 80;
  if (v < 0x801) v = 0x800;
  sfx_play(kRoar, static_cast<std::uint32_t>(std::min(v, kFull)), 0);
}

// 0x42F700 Crowd_ReactToTrick
void AudioGame::crowd_react_to_trick(std::int32_t score) {
  auto& memory = bridge.memory;
  if (!crowd_present() || int_word(memory, kPlayerCount) > 1) return;
  competition_cheer(kCompetitionTrick, score);
  if (int_word(memory, kGameMode) != 1) return;
  set_int(memory, kBooCount, score > 99 ? 0 : int_word(memory, kBooCount) + 2);
  const std::int32_t f = shifted(score, 14) / 5000;
  std::int32_t volume = 0x1000;
  if (f > kFull) {
    sfx_play(kCheer, 0x2000, 0);
    volume = kFull;
  } else if (f >= 0x1000) {
    sfx_play(kCheer, static_cast<std::uint32_t>(f / 2), 0);
    volume = f;
  }
  sfx_play(rnd(2) == 0 ? kTrickCheer : kBoo, static_cast<std::uint32_t>(volume), 0);
}

}  // namespace plankrun::runtime::pcplatform
