#pragma once
// The skater's path in the synthetic level under a scripted input: the keys
// of the installation's play set, the script of key holds, and the skater's
// words as the run watches them poll by poll (PN_WATCH_WORDS prints
// "watch poll N: <address> <old> -> <new>" at each change).

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/spike/watch_lines.h"

namespace plankrun::testing {

// Key codes of the installation's play set (its keyboard bindings table).
inline constexpr std::uint32_t kKickKey = 0x21;   // KICK (F): the push button
inline constexpr std::uint32_t kJumpKey = 0x1E;   // JUMP (A): the ollie, held to crouch, let go to take off
inline constexpr std::uint32_t kLeftKey = 0xCB;   // LEFT (left arrow)
inline constexpr std::uint32_t kGrindKey = 0x1F;  // GRIND (S): held, the skater takes a rail within reach

// A key held from poll `from` and let go at poll `to`.
struct KeyHold {
  std::uint32_t from, to, key;
};

// The scripted path, in polls after the skater's first ground step (poll
// 50 of today's road; the run places the script from the step it sees, so
// a longer or shorter road to the level moves the keys with it). The level start's animation ends 20
// polls after that step. A push is a short push animation and then a strong
// one whose force comes in its frames 11..15, half a second after the key,
// whether the key is still held or not.
inline constexpr KeyHold kPathOllie = {28, 38, kJumpKey};   // crouches ten frames, takes off at the release
inline constexpr KeyHold kPathPush = {68, 70, kKickKey};    // one push: up the ramp, back down, over the rail
inline constexpr KeyHold kPathTurn = {218, 263, kLeftKey};  // at rest beyond the rail: turns about to face it
// Then, facing the rail's far end 40 units ahead, an ollie where it stands
// with the grind button held from the top of its rise: falling, it comes
// within the rail's reach, is set on the rail's end and grinds it along +z
// to its near end, and lands on the floor towards the start.
inline constexpr KeyHold kPathGrindOllie = {280, 290, kJumpKey};
inline constexpr KeyHold kPathGrind = {295, 370, kGrindKey};
// Off the rail's near end it lands towards the start, rolls up the ramp and
// leaves its top in the air: there Left held and the flip button (KICK)
// pressed make a kickflip, landed on the floor beyond the ramp.
inline constexpr KeyHold kPathRampTrickDirection = {330, 338, kLeftKey};
inline constexpr KeyHold kPathRampTrickFlip = {332, 336, kKickKey};

// The hold placed after the first ground step at poll `grounded`.
inline KeyHold after(std::uint32_t grounded, const KeyHold& hold) {
  return {grounded + hold.from, grounded + hold.to, hold.key};
}

// The whole run's holds in one script, placed after the first ground step
// at poll `grounded`: the ollie where it stands, the push up the ramp and
// back over the rail's top, the turn about, the ollie onto the rail's end
// and its grind, and the kickflip off the ramp's top.
inline std::vector<KeyHold> whole_run_script(std::uint32_t grounded) {
  std::vector<KeyHold> holds;
  for (const KeyHold& hold : {kPathOllie, kPathPush, kPathTurn, kPathGrindOllie, kPathGrind, kPathRampTrickDirection,
                              kPathRampTrickFlip}) {
    holds.push_back(after(grounded, hold));
  }
  return holds;
}

// The PN_INPUT_LOG text of the holds ("<poll> key down|up <code>"), in
// order of their polls.
inline std::string input_script(const std::vector<KeyHold>& holds) {
  std::multimap<std::uint32_t, std::string> events;
  char line[48];
  for (const KeyHold& hold : holds) {
    std::snprintf(line, sizeof line, "%u key down %x\n", hold.from, hold.key);
    events.emplace(hold.from, line);
    std::snprintf(line, sizeof line, "%u key up %x\n", hold.to, hold.key);
    events.emplace(hold.to, line);
  }
  std::string script;
  for (const auto& [poll, text] : events) script += text;
  return script;
}

// Fields of the gameplay skater record the path is read from.
namespace skater_word {
inline constexpr std::uint32_t kX = 0x08, kY = 0x0C, kZ = 0x10;  // position, 4096 to a unit, y negative upward
inline constexpr std::uint32_t kState = 0x30B8;                   // physics state: 0 ground, 1 air
inline constexpr std::uint32_t kForwardX = 0x30F4, kForwardZ = 0x30FC;  // the basis' forward vector, Q12
}  // namespace skater_word

// The guest word of the first player's skater object.
inline constexpr std::uint32_t kPlayerSkater = 0x56A858;

// The watched words' values, poll by poll, from a run's output.
class WatchTrack {
 public:
  explicit WatchTrack(const std::string& output) : changes_(watch_changes(output)) {
    for (const auto& [address, values] : changes_) {
      if (!values.empty() && values.rbegin()->first > last_poll_) last_poll_ = values.rbegin()->first;
    }
  }

  // The value the word held at `poll` (its last change at or before it; 0
  // before any).
  std::uint32_t at(std::uint32_t address, std::uint32_t poll) const {
    const auto word = changes_.find(address);
    return word == changes_.end() ? 0 : value_at(word->second, poll);
  }
  std::int32_t signed_at(std::uint32_t address, std::uint32_t poll) const {
    return static_cast<std::int32_t>(at(address, poll));
  }
  // The changes of the word, by poll.
  std::map<std::uint32_t, std::uint32_t> changes(std::uint32_t address) const {
    const auto word = changes_.find(address);
    return word == changes_.end() ? std::map<std::uint32_t, std::uint32_t>{} : word->second;
  }
  std::uint32_t last_poll() const { return last_poll_; }

 private:
  std::map<std::uint32_t, WordChanges> changes_;
  std::uint32_t last_poll_ = 0;
};

// The skater's state at one poll, in whole units (position) and Q12 (forward).
struct SkaterAt {
  double x, y, z;
  std::uint32_t state;
  std::int32_t forward_x, forward_z;
};

// The skater's words of a run, read through its watch track.
class SkaterTrack {
 public:
  SkaterTrack(const std::string& output, std::uint32_t skater) : track_(output), skater_(skater) {}

  // The PN_WATCH_WORDS list of the skater's words.
  static std::string watch_list(std::uint32_t skater) {
    std::string list;
    char word[16];
    for (const std::uint32_t field : {skater_word::kX, skater_word::kY, skater_word::kZ, skater_word::kState,
                                      skater_word::kForwardX, skater_word::kForwardZ}) {
      std::snprintf(word, sizeof word, "%s%x", list.empty() ? "" : ",", skater + field);
      list += word;
    }
    return list;
  }

  SkaterAt at(std::uint32_t poll) const {
    const auto unit = [&](std::uint32_t field) { return track_.signed_at(skater_ + field, poll) / 4096.0; };
    return {unit(skater_word::kX),
            unit(skater_word::kY),
            unit(skater_word::kZ),
            track_.at(skater_ + skater_word::kState, poll),
            track_.signed_at(skater_ + skater_word::kForwardX, poll),
            track_.signed_at(skater_ + skater_word::kForwardZ, poll)};
  }
  std::int32_t raw(std::uint32_t field, std::uint32_t poll) const { return track_.signed_at(skater_ + field, poll); }
  // The first poll at which the word changed, or 0 when it never did.
  std::uint32_t first_change(std::uint32_t field) const {
    const auto changes = track_.changes(skater_ + field);
    for (const auto& [poll, value] : changes) {
      if (poll > 0) return poll;
    }
    return 0;
  }
  std::uint32_t last_poll() const { return track_.last_poll(); }

 private:
  WatchTrack track_;
  std::uint32_t skater_;
};

}  // namespace plankrun::testing
