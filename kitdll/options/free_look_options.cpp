/*
 * Turns environment text into free-look settings and feeds the camera's state with stick readings.
 * The settings are read first, into two places: the shared free-look state and a small poll record
 * that remembers which stick was chosen. Each controller poll then picks that stick's axes, stores
 * them as a fresh reading and, when tracing is on, logs the look whenever it has changed.
 * Malformed text is either replaced by a default or logged and ignored, so a bad setting does not
 * stop the game.
 */
#include "kitdll/options/free_look_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace plankrun::kitdll {

namespace {

using runtime::freelook::FreeLookState;
using runtime::freelook::Look;

constexpr std::int32_t kDefaultSensitivity = 5;

// PN_FREELOOK_SENS: a whole base-10 number 1..10, else 5.
std::int32_t sensitivity(const std::optional<std::string>& value) {
  if (!given(value)) return kDefaultSensitivity;
  const char* text = value->c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil a
  // good number.
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  // The whole text must be the number: "7" gives 7, while "7x", "0" and "11" all fall back to 5.
  if (end == text || *end != '\0' || errno == ERANGE || number < 1 || number > 10) return kDefaultSensitivity;
  return static_cast<std::int32_t>(number);
}

// One number of PN_FREELOOK_FIXED from `text`: base detection, 16-bit range,
// followed by "," or the end. `text` moves past the number.
std::optional<std::int32_t> fixed_number(const char*& text) {
  char* end = nullptr;
  errno = 0;
  // Base 0 follows C prefixes: "0x10" is 16 and "010" is 8.
  const long number = std::strtol(text, &end, 0);
  if (end == text || errno == ERANGE || number < -32768 || number > 32767) return std::nullopt;
  if (*end != ',' && *end != '\0') return std::nullopt;
  // `text` moves only on success and then rests on a comma or the terminating NUL, which is what
  // fixed_look tests next.
  text = end;
  return static_cast<std::int32_t>(number);
}

// "yaw,pitch[,distance]", each optionally followed by one ",".
std::optional<Look> fixed_look(const std::string& value) {
  const char* text = value.c_str();
  const auto yaw = fixed_number(text);
  // The pitch is required, so a yaw alone is refused.
  if (!yaw || *text != ',') return std::nullopt;
  ++text;
  const auto pitch = fixed_number(text);
  if (!pitch) return std::nullopt;
  // The comma after the pitch may end the text: "10,-20," gives distance 0, as "10,-20" does.
  // "10,-20,300" goes on to read 300, and a second comma in a row fails as a missing number.
  if (*text == ',') ++text;
  if (*text == '\0') return Look{*yaw, *pitch, 0, 0};
  const auto distance = fixed_number(text);
  if (!distance) return std::nullopt;
  if (*text == ',') ++text;
  if (*text != '\0') return std::nullopt;
  return Look{*yaw, *pitch, *distance, 0};
}

void read_stick_options(const Environment& environment, const std::string& value, FreeLookState& state,
                        FreeLookPoll& poll) {
  // The match is exact and comes before any write, so an unknown word leaves both the state and
  // the poll record as they were.
  if (value != "stay" && value != "spring") {
    log_line("options: PN_FREELOOK '%s' is not spring or stay; free look stays off\n", value.c_str());
    return;
  }
  const auto stick = environment("PN_FREELOOK_STICK");
  poll.stick_left = stick.has_value() && *stick == "left";
  const std::int32_t chosen_sensitivity = sensitivity(environment("PN_FREELOOK_SENS"));
  const auto invert = environment("PN_FREELOOK_INVERT");
  // The letters may stand anywhere in the value, so "xy" inverts both axes; capitals do not count.
  const bool invert_x = invert.has_value() && invert->find('x') != std::string::npos;
  const bool invert_y = invert.has_value() && invert->find('y') != std::string::npos;
  state.enabled = true;
  state.mode = 0;
  state.sensitivity = chosen_sensitivity;
  state.invert_x = invert_x;
  state.invert_y = invert_y;
  log_line("options: free look %s%s, %s stick, sensitivity %d%s%s\n", value.c_str(),
           value == "stay" ? " (acts as spring for now)" : "", poll.stick_left ? "left" : "right",
           chosen_sensitivity, invert_x ? ", invert x" : "", invert_y ? ", invert y" : "");
}

bool same(const Look& a, const Look& b) {
  return a.yaw == b.yaw && a.pitch == b.pitch && a.distance == b.distance && a.step == b.step;
}

}  // namespace

void read_freelook_options(const Environment& environment, FreeLookState& state, FreeLookPoll& poll) {
  if (const auto value = environment("PN_FREELOOK"); given(value)) {
    read_stick_options(environment, *value, state, poll);
  }
  // Read after the stick options and independent of them: a valid fixed look turns free look on
  // even when PN_FREELOOK is unset or was refused, and a malformed one leaves the stick settings
  // in force.
  const auto fixed = environment("PN_FREELOOK_FIXED");
  if (!given(fixed)) return;
  const auto look = fixed_look(*fixed);
  if (!look) {
    log_line("options: PN_FREELOOK_FIXED '%s' is not yaw,pitch[,distance]; ignored\n", fixed->c_str());
    return;
  }
  state.fixed = true;
  state.fixed_look = *look;
  state.enabled = true;
  log_line("options: free look fixed (a test switch): yaw %ld, pitch %ld, distance %ld\n",
           static_cast<long>(look->yaw), static_cast<long>(look->pitch), static_cast<long>(look->distance));
}

void FreeLookPoll::each_poll(FreeLookState& state, const Environment& environment, bool pad_present,
                             const std::int16_t* axes) {
  if (!state.enabled) return;
  // Without a pad the stick reads as centred, so the last deflection is not held after a pad is
  // unplugged.
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (pad_present && axes != nullptr) {
    x = axes[stick_left ? 0 : 2];
    y = axes[stick_left ? 1 : 3];
  }
  state.stick[0] = {x, y, false};
  // Set even for the centred reading of a missing pad, so each poll with free look on delivers a
  // reading.
  state.fresh[0] = true;
  if (!trace_read) {
    trace_read = true;
    trace = environment("PN_INPUT_TRACE").has_value();
  }
  // Nothing here changes the look, so the trace shows what stood before this poll's reading was
  // used.
  const Look& look = state.look[0];
  if (trace && !same(look, shown)) {
    log_line("input poll %ld: free look yaw %d pitch %d step %d\n", static_cast<long>(polls), look.yaw, look.pitch,
             look.step);
    shown = look;
  }
  // Counted after the trace line, so the first poll is logged as number 0.
  ++polls;
}

FreeLookPoll& freelook_poll() {
  static FreeLookPoll poll;
  return poll;
}

void read_freelook_options() {
  read_freelook_options(process_environment(), runtime::freelook::state(), freelook_poll());
}

void freelook_each_poll(bool pad_present, const std::int16_t* axes) {
  // The lookup object is built once and reused, since this runs on every poll.
  static const Environment environment = process_environment();
  freelook_poll().each_poll(runtime::freelook::state(), environment, pad_present, axes);
}

}  // namespace plankrun::kitdll
