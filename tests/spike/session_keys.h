#pragma once
// The scripted keys that move through a run's menus (the synthetic
// installation's menu set, DirectInput codes) and leave a single session
// once its result screen shows; the watch list's text.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plankrun::testing {

inline constexpr const char* kPauseKey = "01";   // Escape: pauses
inline constexpr const char* kChooseKey = "39";  // Space: chooses
inline constexpr const char* kUpKey = "c8";
inline constexpr const char* kDownKey = "d0";

// The line the quick start prints when its run leaves to the launcher.
inline constexpr const char* kQuitLine = "options: quick start: quit to the launcher\n";

// One key pressed at `poll` and held for six polls (long enough for the
// game's edge of a 30-a-second frame to see it).
inline std::string press(std::uint32_t poll, const char* key) {
  return std::to_string(poll) + " key down " + key + "\n" + std::to_string(poll + 6) + " key up " + key + "\n";
}

// The words as PN_WATCH_WORDS and PN_RESOLVER_WATCH take them: hexadecimal,
// comma-separated.
inline std::string hex_list(const std::vector<std::uint32_t>& words) {
  std::string list;
  for (const std::uint32_t word : words) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%x", list.empty() ? "" : ",", word);
    list += text;
  }
  return list;
}

// The poll at which the quit question is answered by leave_the_session.
inline std::uint32_t quit_answered(std::uint32_t result, bool placed) { return result + (placed ? 120 : 60) + 240; }

// The end of a single session after its result screen shows at poll
// `result`: a choice takes the result (and, when the run took a high-score
// row, a second one accepts the initials); on the end-of-run menu (retry,
// replay and leave are on) two moves down and a choice leave; the quit
// question's current answer is no, one move up is yes.
inline std::string leave_the_session(std::uint32_t result, bool placed) {
  std::uint32_t at = result + 60;
  std::string input = press(at, kChooseKey);
  if (placed) input += press(at += 60, kChooseKey);
  input += press(at + 100, kDownKey) + press(at + 130, kDownKey) + press(at + 160, kChooseKey);
  return input + press(at + 200, kUpKey) + press(quit_answered(result, placed), kChooseKey);
}

}  // namespace plankrun::testing
