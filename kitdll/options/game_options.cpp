/*
 * Reads the launcher's variables once, in a fixed order, into the game's option record and copies
 * what other parts need into the host options, the pacing record and the free-look state. Small
 * readers each handle one value and mostly keep the default when the text is missing or out of
 * range. The order matters: several later steps use results of earlier ones, above all the
 * quick-start level. The first request for the record triggers the reading, so the host links must
 * be connected by then.
 */
#include "kitdll/options/game_options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

namespace {

using Value = std::optional<std::string>;

// Equal to the largest number accepted, since 6400 / 100 is also 64; fog_off tells the two apart.
constexpr float kFogOff = 64.0f;
constexpr std::int32_t kDetailMax = 100000;
constexpr std::int32_t kLastQuickLevel = 12;
constexpr std::int32_t kSpeedRunMode = 2;
constexpr std::int32_t kSingleSessionMode = 1;
constexpr std::size_t kQuickTricksDigits = 2 * kQuickTricksBytes;
constexpr std::size_t kFirstComboByte = 48;  // bytes 48..52 pair with the special slots 43..47
constexpr std::size_t kFirstSpecialByte = 43;
constexpr std::uint8_t kUnbound = 255;

// The levels with goals for a speed run: the bits of 91 below 7.
constexpr unsigned kSpeedRunLevels = 91;

void read_fog(const Value& value, GameOptions& options) {
  if (!given(value)) return;
  if (*value == "off") {
    options.fog_off = true;
    options.fog = kFogOff;
    return;
  }
  const long n = leading_number(*value);
  // "250" becomes 2.5. Out-of-range numbers and plain words leave fog at 0, which means the game's
  // own fog.
  if (n >= 10 && n <= 6400) options.fog = static_cast<float>(n) / 100.0f;
}

void read_detail(const Value& value, GameOptions& options) {
  if (!given(value)) return;
  if (*value == "max") {
    options.detail_distance = kDetailMax;
    return;
  }
  const long n = leading_number(*value);
  // Only enlarging is possible: 100 or less keeps the default of 100. The word "max" goes ten
  // times beyond the largest number accepted here.
  if (n >= 101 && n <= 10000) options.detail_distance = static_cast<std::int32_t>(n);
}

// PN_POLY_BUFFER: only digits count; the factor is kept to 1..16.
std::int32_t poly_buffer_factor(const Value& value, std::int32_t factor) {
  if (!given(value)) return factor;
  std::int32_t n = 0;
  for (const char c : *value) {
    if (c < '0' || c > '9') return factor;
    // Once n reaches 17 further digits are only checked, not added, which prevents overflow:
    // "99999" stops at 99 and ends as 16. The loop still runs on, so a later non-digit rejects the
    // whole value.
    if (n < 17) n = 10 * n + (c - '0');
  }
  if (n <= 1) return 1;
  return n > 16 ? 16 : n;
}

void read_atmosphere(const Value& value, AtmosphereParse parse) {
  // With no atmosphere parser connected, the setting is passed over without a log line.
  if (!given(value) || parse == nullptr) return;
  float hour = 0;
  if (parse(value->c_str(), hour)) {
    log_line("options: atmosphere %s (hour %.2f)\n", value->c_str(), static_cast<double>(hour));
  } else {
    log_error_line("options: PN_ATMOSPHERE=%s names nothing it understands: off\n", value->c_str());
  }
}

void read_unlocks(const Value& value, GameOptions& options) {
  if (!value) return;
  // The added commas make each name match only as a whole list entry: "levels,decks" becomes
  // ",levels,decks," and both are found, while "level" matches nothing. A space beside a comma
  // also prevents a match.
  const std::string wrapped = "," + *value + ",";
  const bool all = wrapped.find(",all,") != std::string::npos;
  auto names = [&](const char* category) { return all || wrapped.find(category) != std::string::npos; };
  options.unlock_levels = names(",levels,");
  options.unlock_skaters = names(",skaters,");
  options.unlock_cheats = names(",cheats,");
  options.unlock_decks = names(",decks,");
  options.unlock_movies = names(",movies,");
}

// One "%d" of a scan: leading white space and a sign allowed; a number
// beyond the 32-bit range is kept at its end of the range. `text` moves past it.
std::optional<std::int32_t> scan_number(const char*& text) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (end == text) return std::nullopt;
  text = end;
  return static_cast<std::int32_t>(std::clamp<long>(number, INT32_MIN, INT32_MAX));
}

// PN_QUICK_START scanned as "%d,%d": the level and, after a comma, the skater.
void read_quick_start(const Value& value, GameOptions& options) {
  if (!given(value)) return;
  const char* text = value->c_str();
  const std::optional<std::int32_t> level = scan_number(text);
  // Returning here leaves quick_level at -1, so a bad level means no quick start at all.
  if (!level || *level < 0 || *level > kLastQuickLevel) return;
  std::optional<std::int32_t> skater;
  // The comma must follow the level directly. "3,5" gives level 3 and skater 5; "3", "3," and "3
  // ,5" give level 3 and skater -1. Text after the second number is ignored.
  if (*text == ',') {
    ++text;
    skater = scan_number(text);
  }
  options.quick_level = *level;
  options.quick_skater = skater.value_or(-1);
  options.unlock_levels = true;
  options.unlock_skaters = true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Trick bytes 0..127 or unbound; combination bytes 0..35 or unbound, and
// unbound exactly when their special slot is.
bool valid_trick_block(const std::array<std::uint8_t, kQuickTricksBytes>& block) {
  for (std::size_t i = 0; i < kFirstComboByte; ++i) {
    if (block[i] > 127 && block[i] != kUnbound) return false;
  }
  for (std::size_t k = 0; k < kQuickTricksBytes - kFirstComboByte; ++k) {
    const std::uint8_t combo = block[kFirstComboByte + k];
    if (combo > 35 && combo != kUnbound) return false;
    // Pairs byte 48 with 43 and so on up to 52 with 47. Both must be bound or both unbound; the
    // special bytes had their own range check in the loop above.
    if ((combo == kUnbound) != (block[kFirstSpecialByte + k] == kUnbound)) return false;
  }
  return true;
}

void read_quick_tricks(const Value& value, GameOptions& options) {
  // Trick bindings count only with a quick start, so read_quick_start must have run. The text must
  // be exactly 106 digits, two for each byte.
  if (!value || options.quick_level < 0 || value->size() != kQuickTricksDigits) return;
  for (std::size_t i = 0; i < kQuickTricksBytes; ++i) {
    const int high = hex_digit((*value)[2 * i]);
    const int low = hex_digit((*value)[2 * i + 1]);
    if (high < 0 || low < 0) {
      // Bytes before the bad digit are already stored, so the block may be used only when
      // quick_tricks_valid is true.
      options.quick_tricks_valid = false;
      return;
    }
    // The high digit comes first: "7F" is 16 * 7 + 15 = 127, and "FF" is 255, the unbound mark.
    options.quick_tricks[i] = static_cast<std::uint8_t>(16 * high + low);
  }
  options.quick_tricks_valid = valid_trick_block(options.quick_tricks);
}

void read_initials(const Value& value, GameOptions& options) {
  if (!value || value->size() != 3) return;
  // All three characters are checked before any is stored, so refused initials leave the record
  // unchanged.
  for (const char c : *value) {
    if (c != ' ' && (c < 'A' || c > 'Z')) return;
  }
  for (std::size_t i = 0; i < 3; ++i) options.initials[i] = (*value)[i];
  options.initials[3] = '\0';
  options.initials_set = true;
}

// The number at the start of the text, a NaN counting as none.
double decimal_value(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // std::clamp would let a NaN through, because its comparisons with the limits are all false.
  return std::isnan(value) ? 0.0 : value;
}

float hud_fraction(const Value& value, double low, double high, double fallback) {
  // The fallback serves only a missing or empty value. For a scale limited to 25..200, "150" gives
  // 1.5 and "10" gives 0.25; text without a number counts as 0 and so also gives 0.25.
  const double percent = given(value) ? std::clamp(decimal_value(*value), low, high) : fallback;
  return static_cast<float>(percent / 100.0);
}

std::int32_t frame_rate(const Value& value) {
  if (!given(value)) return 30;
  if (*value == "60") return 60;
  if (*value == "120") return 120;
  if (*value != "30") {
    log_line("options: frame rate '%s' is not supported (30, 60 or 120); staying at 30\n", value->c_str());
  }
  return 30;
}

std::int32_t quick_mode(const Value& value) {
  if (!value) return 0;
  if (*value == "single") return 1;
  if (*value == "speedrun") return 2;
  if (*value == "competition") return 3;
  return 0;
}

const char* setting(std::int32_t tri) { return tri < 0 ? "the game's" : tri == 0 ? "off" : "on"; }

bool differs_from_defaults(const GameOptions& o) {
  // Settings left out of this test, such as the camera or the volumes, do not bring up the summary
  // on their own.
  return o.psx_textures || o.psx_colour || o.autokick != -1 || o.vibration != -1 || o.unlock_levels ||
         o.unlock_skaters || o.unlock_cheats || o.unlock_decks || o.fog > 0 || o.quick_level != -1 ||
         o.frame_rate != 30 || o.initials_set;
}

void log_summary(const GameOptions& o) {
  if (!differs_from_defaults(o)) return;
  char fog[16];
  if (o.fog_off) {
    std::snprintf(fog, sizeof fog, "off");
  } else if (o.fog > 0) {
    // Adding a half before the cut to int undoes float error, so a product just below a whole
    // number still prints as the number that was given.
    std::snprintf(fog, sizeof fog, "%d", static_cast<int>(o.fog * 100 + 0.5));
  } else {
    std::snprintf(fog, sizeof fog, "the game's");
  }
  const bool none = !o.unlock_levels && !o.unlock_skaters && !o.unlock_cheats && !o.unlock_decks;
  log_line(
      "options: frame rate %d, fog %s, textures %s, colour %s, autokick %s, vibration %s, unlock%s%s%s%s%s, "
      "quick start %d (skater %d), initials '%s'\n",
      o.frame_rate, fog, o.psx_textures ? "PSX" : "PC", o.psx_colour ? "PSX" : "PC", setting(o.autokick),
      setting(o.vibration), o.unlock_levels ? " levels" : "", o.unlock_skaters ? " skaters" : "",
      o.unlock_cheats ? " cheats" : "", o.unlock_decks ? " decks" : "", none ? " nothing" : "", o.quick_level,
      o.quick_skater, o.initials_set ? o.initials.data() : "the game's");
}

}  // namespace

// The range test comes first because shifting by a negative count is undefined; it makes -1, no
// quick start, false. Level 3 gives 91 >> 3 = 11, odd and so true; level 2 gives 22, even and so
// false.
bool speed_run_level(std::int32_t level) { return level >= 0 && level < 7 && ((kSpeedRunLevels >> level) & 1) != 0; }

void read_game_options(const Environment& environment, GameOptions& o, const OptionTargets& targets) {
  runtime::HostOptions& host = targets.host;
  const Environment& env = environment;

  read_fog(env("PN_FOG_DISTANCE"), o);                                      // 1
  if (const Value fov = env("PN_FOV")) o.fov_fixed = *fov == "fixed";       // 2
  read_detail(env("PN_DETAIL_DISTANCE"), o);                                // 3
  host.detail_distance = o.detail_distance;                                 // 4
  // All three switches follow one condition: any fog setting that was accepted, "off" included.
  host.far_depth = host.area_drawing = host.traffic_height_cull = o.fog > 0;
  host.fog_distance = o.fog;
  host.retail_fixes = switch_on(env("PN_RETAIL_FIXES"));                    // 5
  // Needs fog, detail distance and retail fixes already read. Any of them raises the default
  // factor from 1 to 4, but a valid PN_POLY_BUFFER still wins, even with a smaller number.
  const bool enlarged = o.detail_distance != 100 || o.fog > 0 || host.retail_fixes;
  host.poly_buffer_factor = poly_buffer_factor(env("PN_POLY_BUFFER"), enlarged ? 4 : 1);  // 6
  read_atmosphere(env("PN_ATMOSPHERE"), targets.atmosphere);                // 7
  o.psx_textures = switch_on(env("PN_PSX_TEXTURES"));                       // 8
  o.psx_colour = switch_on(env("PN_PSX_COLOR"));
  o.autokick = tri_state(env("PN_AUTOKICK"));
  o.vibration = tri_state(env("PN_VIBRATION"));
  o.trick_tips = tri_state(env("PN_TRICK_TIPS"));
  read_unlocks(env("PN_UNLOCK"), o);                                        // 9
  // Must follow read_unlocks, which assigns the level and skater unlocks afresh and would clear
  // the ones a quick start turns on.
  read_quick_start(env("PN_QUICK_START"), o);                               // 10
  host.quick_start = o.quick_level >= 0;
  o.max_stats = switch_on(env("PN_MAX_STATS"));                             // 11
  read_quick_tricks(env("PN_QUICK_TRICKS"), o);                             // 12
  read_initials(env("PN_INITIALS"), o);                                     // 13
  if (const Value camera = env("PN_CAMERA")) o.camera = *camera == "2" ? 2 : 1;  // 14
  o.music_level = volume_level(env("PN_MUSIC_LEVEL"));                      // 15
  o.sfx_level = volume_level(env("PN_SFX_LEVEL"));
  host.movies_unlocked = o.unlock_movies;                                   // 16
  host.controls_menu_disabled = switch_on(env("PN_DISABLE_CONTROLS_MENU"));
  host.second_camera = o.camera == 2 ? 1 : 0;
  host.hide_hud = switch_on(env("PN_HIDE_HUD"));
  host.grind_meter = switch_on(env("PN_GRIND_METER"));
  host.hud_anchor = switch_on(env("PN_HUD_ANCHOR"));
  host.hud_scale = hud_fraction(env("PN_HUD_SCALE"), 25, 200, 100);         // 17
  host.hud_margin = hud_fraction(env("PN_HUD_MARGIN"), 0, 10, 0);           // 18
  o.frame_rate = frame_rate(env("PN_FRAME_RATE"));                          // 19
  const Value carry = env("PN_CARRY");                                      // 20
  // Carry is on unless the value is exactly "0", so unset and empty both leave it on; sub-tick is
  // off unless switched on.
  targets.pacing = runtime::framepacing::pacing_for_rate(o.frame_rate, switch_on(env("PN_SUB_TICK")),
                                                         !(carry && *carry == "0"));
  read_freelook_options(environment, targets.look, targets.look_poll);     // 21
  o.quick_mode = quick_mode(env("PN_QUICK_MODE"));                          // 22
  // Level -1 fails this test too, so a speed run asked for without a quick start also becomes a
  // single session.
  if (o.quick_mode == kSpeedRunMode && !speed_run_level(o.quick_level)) {
    log_line("options: quick start: level %d has no goals for a speed run; a single session instead\n",
             o.quick_level);
    o.quick_mode = kSingleSessionMode;
  }
  // Taken after the fallback above, so the host sees the mode that will really be used.
  host.speed_run = o.quick_level >= 0 && o.quick_mode == kSpeedRunMode;
  o.speed_run_cash = switch_on(env("PN_SPEED_RUN_CASH"));                   // 23
  // Exactly one digit from 0 to 3 is accepted; anything else keeps -1.
  if (const Value look = env("PN_QUICK_LOOK"); look && look->size() == 1 && (*look)[0] >= '0' && (*look)[0] <= '3') {
    o.quick_look = (*look)[0] - '0';                                        // 24
  }
  log_summary(o);                                                           // 25
}

const GameOptions* game_options() {
  static GameOptions options;
  static bool read = false;
  if (!read) {
    // Set before the reading, so a call made while it is under way returns the partly filled
    // record instead of starting again.
    read = true;
    read_game_options(process_environment(), options,
                      {runtime::host_options(), runtime::framepacing::pacing(), runtime::freelook::state(),
                       freelook_poll(), host_links().atmosphere_parse});
  }
  return &options;
}

}  // namespace plankrun::kitdll
