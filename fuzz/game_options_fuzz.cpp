// The game options read from an environment of the input's NAME=value lines
// (a later line of a name wins): every option keeps its range, and the quick
// start's speed run is only taken on a level with goals for one.

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "kitdll/options/game_options.h"

namespace kitdll = plankrun::kitdll;

namespace {

// Splits at line feeds and then at the first equals sign, so "A=b=c" sets A to "b=c". A line
// without an equals sign sets nothing, and a carriage return stays in the value.
std::map<std::string, std::string> variables_of(std::string_view text) {
  std::map<std::string, std::string> variables;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    const std::string_view line = text.substr(0, feed);
    // The last line may lack its line feed. Without this test npos + 1 would wrap to 0 and the
    // loop would read the same text for ever.
    text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) variables[std::string(line.substr(0, equals))] = line.substr(equals + 1);
  }
  return variables;
}

bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::map<std::string, std::string> variables = variables_of(plankrun::fuzz::text_of(data, size));
  // A name that was not given answers nullopt, while "NAME=" answers an empty string, so the
  // reader meets both cases.
  const kitdll::Environment environment = [&variables](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
  kitdll::GameOptions o;
  plankrun::runtime::HostOptions host;
  plankrun::runtime::framepacing::PacingRecord pacing;
  plankrun::runtime::freelook::FreeLookState look;
  kitdll::FreeLookPoll poll;
  // Stands in for the real parser: it writes noon and accepts a text that starts with 'd', such as
  // the seed's "dusk". An empty text is refused, as its first char is the terminator.
  const kitdll::AtmosphereParse atmosphere = [](const char* text, float& hour) {
    hour = 12.0f;
    return text[0] == 'd';
  };
  kitdll::read_game_options(environment, o, {host, pacing, look, poll, atmosphere});

  // A NaN fails each of these comparisons, so it would be reported too.
  FUZZ_REQUIRE(o.fog == 0.0f || (o.fog >= 0.1f && o.fog <= 64.0f));
  FUZZ_REQUIRE(o.detail_distance == 100000 || within(o.detail_distance, 100, 10000));
  FUZZ_REQUIRE(host.detail_distance == o.detail_distance && host.fog_distance == o.fog);
  FUZZ_REQUIRE(within(host.poly_buffer_factor, 1, 16));
  FUZZ_REQUIRE(within(o.autokick, -1, 1) && within(o.vibration, -1, 1) && within(o.trick_tips, -1, 1));
  FUZZ_REQUIRE(within(o.camera, 0, 2) && within(o.music_level, -1, 10) && within(o.sfx_level, -1, 10));
  FUZZ_REQUIRE(within(o.quick_level, -1, 12) && within(o.quick_mode, 0, 3) && within(o.quick_look, -1, 3));
  // Without a level (-1) no skater, trick list or quick start may be left over from the other
  // options.
  FUZZ_REQUIRE(o.quick_level >= 0 || (o.quick_skater == -1 && !o.quick_tricks_valid && !host.quick_start));
  FUZZ_REQUIRE(host.speed_run == (o.quick_level >= 0 && o.quick_mode == 2));
  FUZZ_REQUIRE(o.quick_mode != 2 || kitdll::speed_run_level(o.quick_level));
  FUZZ_REQUIRE(o.frame_rate == 30 || o.frame_rate == 60 || o.frame_rate == 120);
  FUZZ_REQUIRE(!o.initials_set || o.initials[3] == '\0');
  FUZZ_REQUIRE(host.hud_scale >= 0.25f && host.hud_scale <= 2.0f && !std::isnan(host.hud_scale));
  FUZZ_REQUIRE(host.hud_margin >= 0.0f && host.hud_margin <= 0.1f && !std::isnan(host.hud_margin));
  FUZZ_REQUIRE(within(look.sensitivity, 1, 10));
  return 0;
}
