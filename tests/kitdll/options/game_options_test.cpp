// The game options read from tables of variables: the parse rules, each
// option's accepted and refused values, what reaches HostOptions and the
// pacing record, and the exact log lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kitdll/options/options_reading.h"

namespace plankrun::testing {
namespace {

using kitdll::GameOptions;

TEST(GameOptions, NothingSetKeepsEveryDefaultAndPrintsNothing) {
  const auto r = read_options({});
  const GameOptions& o = r->options;
  // Zero, -1 and false are the values for an option nobody set. For autokick, vibration, the tips,
  // the levels and the quick-start fields, -1 is needed because 0 is a valid choice there.
  EXPECT_EQ(o.fog, 0.0f);
  EXPECT_FALSE(o.fog_off || o.fov_fixed || o.psx_textures || o.psx_colour || o.unlock_levels || o.unlock_movies ||
               o.speed_run_cash || o.max_stats || o.quick_tricks_valid || o.initials_set);
  EXPECT_EQ(o.detail_distance, 100);
  EXPECT_EQ(o.autokick, -1);
  EXPECT_EQ(o.vibration, -1);
  EXPECT_EQ(o.trick_tips, -1);
  EXPECT_EQ(o.camera, 0);
  EXPECT_EQ(o.music_level, -1);
  EXPECT_EQ(o.sfx_level, -1);
  EXPECT_EQ(o.quick_level, -1);
  EXPECT_EQ(o.quick_skater, -1);
  EXPECT_EQ(o.quick_mode, 0);
  EXPECT_EQ(o.quick_look, -1);
  EXPECT_EQ(o.frame_rate, 30);
  EXPECT_EQ(r->host.poly_buffer_factor, 1);
  EXPECT_EQ(r->host.hud_scale, 1.0f);
  EXPECT_EQ(r->host.detail_distance, 100);
  EXPECT_FALSE(r->host.quick_start || r->host.speed_run || r->host.far_depth || r->host.hide_hud);
  // The default of 30 frames per second takes two ticks of the 60 Hz clock per frame.
  EXPECT_EQ(r->pacing.frame_ticks, 2);
  EXPECT_FALSE(r->look.enabled);
  EXPECT_EQ(r->out, "");
  EXPECT_EQ(r->err, "");
}

// One text with what each of the three parse rules makes of it: the switch, the tri-state and the
// volume.
struct RuleCase {
  const char* value;  // null: unset
  bool on;
  std::int32_t tri;
  std::int32_t volume;
};

TEST(GameOptions, SwitchTriStateAndVolumeRules) {
  // A switch is off when unset, empty or exactly '0', so '00' and 'no' turn it on. The tri-state
  // follows the same rule but tells unset or empty, -1, from an explicit 0. The volume takes the
  // leading number and clamps it to 0 to 10: '7x' is 7, 'no' and '-3' are 0, and an overflowing
  // number is 10.
  const RuleCase cases[] = {
      {nullptr, false, -1, -1}, {"", false, -1, -1}, {"0", false, 0, 0},   {"00", true, 1, 0},
      {"no", true, 1, 0},       {"7x", true, 1, 7},  {"-3", true, 1, 0},   {"11", true, 1, 10},
      {"99999999999999999999", true, 1, 10},
  };
  for (const RuleCase& c : cases) {
    Variables v;
    // For the unset case the table stays empty, which is not the same as a variable with an empty
    // text.
    if (c.value != nullptr) {
      // All the variables get the same text, so one reading checks the three rules side by side,
      // and the switch rule both in the options and in the host record.
      for (const char* name : {"PN_PSX_COLOR", "PN_HIDE_HUD", "PN_VIBRATION", "PN_TRICK_TIPS", "PN_SFX_LEVEL"}) {
        v[name] = c.value;
      }
    }
    const auto r = read_options(v);
    const std::string label = c.value != nullptr ? c.value : "(unset)";
    EXPECT_EQ(r->options.psx_colour, c.on) << label;
    EXPECT_EQ(r->host.hide_hud, c.on) << label;
    EXPECT_EQ(r->options.vibration, c.tri) << label;
    EXPECT_EQ(r->options.trick_tips, c.tri) << label;
    EXPECT_EQ(r->options.sfx_level, c.volume) << label;
  }
}

// The expected fog is the variable divided by 100, so '10' becomes 0.1 and '6400' becomes 64.
struct DistanceCase {
  Variables variables;
  float fog;
  bool fog_switches;
  std::int32_t detail;
  std::int32_t poly_factor;
};

TEST(GameOptions, FogDetailAndPolygonBuffer) {
  // Fog takes 10 to 6400 or exactly 'off'; other texts leave it unset. Seeing further than normal,
  // by fog or by a detail distance above 100, raises the polygon buffer factor from 1 to 4, and so
  // does PN_RETAIL_FIXES. A PN_POLY_BUFFER made only of digits overrides that, even downwards to
  // 1, and is capped at 16. A text with a letter or a space, such as '12a' or ' 8', is ignored, so
  // the factor from the other options stays.
  const DistanceCase cases[] = {
      {{{"PN_FOG_DISTANCE", "5"}}, 0.0f, false, 100, 1},
      {{{"PN_FOG_DISTANCE", "6401"}}, 0.0f, false, 100, 1},
      {{{"PN_FOG_DISTANCE", "10"}}, 0.1f, true, 100, 4},
      {{{"PN_FOG_DISTANCE", "6400"}}, 64.0f, true, 100, 4},
      {{{"PN_FOG_DISTANCE", "off"}}, 64.0f, true, 100, 4},
      {{{"PN_FOG_DISTANCE", "OFF"}}, 0.0f, false, 100, 1},
      {{{"PN_DETAIL_DISTANCE", "100"}}, 0.0f, false, 100, 1},
      {{{"PN_DETAIL_DISTANCE", "101"}}, 0.0f, false, 101, 4},
      {{{"PN_DETAIL_DISTANCE", "10001"}}, 0.0f, false, 100, 1},
      {{{"PN_DETAIL_DISTANCE", "max"}}, 0.0f, false, 100000, 4},
      {{{"PN_RETAIL_FIXES", "1"}}, 0.0f, false, 100, 4},
      {{{"PN_POLY_BUFFER", "4x"}}, 0.0f, false, 100, 1},
      {{{"PN_RETAIL_FIXES", "1"}, {"PN_POLY_BUFFER", "12a"}}, 0.0f, false, 100, 4},
      {{{"PN_POLY_BUFFER", "0"}}, 0.0f, false, 100, 1},
      {{{"PN_POLY_BUFFER", "007"}}, 0.0f, false, 100, 7},
      {{{"PN_POLY_BUFFER", "16"}}, 0.0f, false, 100, 16},
      {{{"PN_POLY_BUFFER", "99"}}, 0.0f, false, 100, 16},
      {{{"PN_POLY_BUFFER", "99999999999999999999"}}, 0.0f, false, 100, 16},
      {{{"PN_RETAIL_FIXES", "1"}, {"PN_POLY_BUFFER", "1"}}, 0.0f, false, 100, 1},
      {{{"PN_POLY_BUFFER", " 8"}}, 0.0f, false, 100, 1},
  };
  for (const DistanceCase& c : cases) {
    const auto r = read_options(c.variables);
    // The label shows only the first variable of the table, so a case with two variables is named
    // by one of them.
    const std::string label = c.variables.begin()->first + "=" + c.variables.begin()->second;
    EXPECT_EQ(r->options.fog, c.fog) << label;
    EXPECT_EQ(r->host.fog_distance, c.fog) << label;
    // These three drawing switches go with the fog alone: a detail distance of 'max' raises the
    // polygon factor but leaves them off.
    EXPECT_EQ(r->host.far_depth, c.fog_switches) << label;
    EXPECT_EQ(r->host.area_drawing, c.fog_switches) << label;
    EXPECT_EQ(r->host.traffic_height_cull, c.fog_switches) << label;
    EXPECT_EQ(r->host.detail_distance, c.detail) << label;
    EXPECT_EQ(r->host.poly_buffer_factor, c.poly_factor) << label;
  }
  // Both 'off' and '6400' give a distance of 64, so a separate flag has to tell them apart.
  EXPECT_TRUE(read_options({{"PN_FOG_DISTANCE", "off"}})->options.fog_off);
}

TEST(GameOptions, UnlockCategories) {
  struct Case {
    const char* value;
    std::vector<bool> levels_skaters_cheats_decks_movies;
  };
  // The list is split at commas without trimming, and names must match exactly. In 'levels,
  // skaters' the second name begins with a space and is not recognised, and 'all ' with its
  // trailing space unlocks nothing.
  const Case cases[] = {
      {"Levels", {false, false, false, false, false}},
      {"all", {true, true, true, true, true}},
      {"levels, skaters", {true, false, false, false, false}},
      {"cheats,movies", {false, false, true, false, true}},
      {"decks,all ", {false, false, false, true, false}},
      {"", {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    const auto r = read_options({{"PN_UNLOCK", c.value}});
    const GameOptions& o = r->options;
    // The order here has to follow the field's name: levels, skaters, cheats, decks, movies.
    // Comparing whole vectors prints all five when one differs.
    EXPECT_EQ((std::vector<bool>{o.unlock_levels, o.unlock_skaters, o.unlock_cheats, o.unlock_decks, o.unlock_movies}),
              c.levels_skaters_cheats_decks_movies)
        << c.value;
    EXPECT_EQ(r->host.movies_unlocked, o.unlock_movies) << c.value;
  }
}

TEST(GameOptions, QuickStartLevelAndSkater) {
  struct Case {
    const char* value;
    std::int32_t level;
    std::int32_t skater;
  };
  // Levels run from 0 to 12, and a bad level refuses the whole option. A bad skater costs only the
  // skater: '12,abc' still starts level 12 with skater -1. A space before the skater number is
  // accepted.
  const Case cases[] = {
      {"13", -1, -1}, {"x", -1, -1}, {"-1", -1, -1}, {"3", 3, -1}, {"3,7", 3, 7}, {"12,abc", 12, -1}, {"0, 19", 0, 19},
  };
  for (const Case& c : cases) {
    const auto r = read_options({{"PN_QUICK_START", c.value}, {"PN_UNLOCK", "cheats"}});
    EXPECT_EQ(r->options.quick_level, c.level) << c.value;
    EXPECT_EQ(r->options.quick_skater, c.skater) << c.value;
    EXPECT_EQ(r->host.quick_start, c.level >= 0) << c.value;
    // A valid quick start unlocks levels and skaters by itself, on top of what PN_UNLOCK asked
    // for, which is why the cheats must stay unlocked in each case.
    EXPECT_EQ(r->options.unlock_levels, c.level >= 0) << c.value;
    EXPECT_EQ(r->options.unlock_skaters, c.level >= 0) << c.value;
    EXPECT_TRUE(r->options.unlock_cheats) << c.value;
  }
}

// 106 hex digits: tricks 0..42 bound, the special slots 43..47 and their
// combinations 48..52 as given.
std::string trick_block(std::uint8_t special, std::uint8_t combination) {
  // Room for two hex digits and the terminating zero.
  char digits[3];
  std::string text;
  for (int i = 0; i < 53; ++i) {
    // Each ordinary trick gets its own index as value, so a test can tell from a byte which slot
    // it was read from.
    const int byte = i < 43 ? i : i < 48 ? special : combination;
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

TEST(GameOptions, QuickTrickSetIsCheckedWhole) {
  struct Case {
    std::string value;
    bool valid;
  };
  std::string lower_case = trick_block(5, 35);
  // The cast to unsigned char is needed because tolower is undefined for negative values.
  for (char& c : lower_case) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string letter = trick_block(255, 255);
  // Character 20 is the first digit of byte 10, since each byte takes two digits. Bytes 0 to 9 are
  // therefore still readable.
  letter[20] = 'g';
  std::string big_trick = trick_block(255, 255);
  // Puts 0x80 into the first slot, one above the highest trick number that is accepted.
  big_trick.replace(0, 2, "80");
  // A special slot holds 0 to 127, or 255 for unbound, and its combination 0 to 35, or 255 for
  // none. The two must be both set or both 255. So (127, 0) passes at the edges, (5, 36) and (128,
  // 1) fail just past them, and both letter cases of the hex digits are read. One digit fewer or
  // more than 106 also fails.
  const Case cases[] = {
      {trick_block(255, 255), true},
      {trick_block(127, 0), true},
      {lower_case, true},
      {trick_block(255, 255).substr(0, 105), false},
      {trick_block(255, 255) + "0", false},
      {trick_block(5, 255), false},   // a bound special slot needs its combination
      {trick_block(255, 3), false},   // an unbound one must have none
      {trick_block(5, 36), false},
      {trick_block(128, 1), false},
      {big_trick, false},
      {letter, false},
  };
  for (const Case& c : cases) {
    // The quick start is given because the trick set is looked at only together with one.
    const auto r = read_options({{"PN_QUICK_START", "4"}, {"PN_QUICK_TRICKS", c.value}});
    EXPECT_EQ(r->options.quick_tricks_valid, c.valid) << c.value;
  }
  const auto good = read_options({{"PN_QUICK_START", "4"}, {"PN_QUICK_TRICKS", trick_block(127, 0)}});
  // The slots checked are the first and last ordinary trick, the first special slot and the last
  // combination, so a shift by one would show.
  EXPECT_EQ(good->options.quick_tricks[0], 0);
  EXPECT_EQ(good->options.quick_tricks[42], 42);
  EXPECT_EQ(good->options.quick_tricks[43], 127);
  EXPECT_EQ(good->options.quick_tricks[52], 0);
  // A bad digit stops the reading; the bytes before it stay.
  const auto stopped = read_options({{"PN_QUICK_START", "4"}, {"PN_QUICK_TRICKS", letter}});
  EXPECT_EQ(stopped->options.quick_tricks[9], 9);
  // Byte 10 would be 10 if it had been read; 0 means that it was never written.
  EXPECT_EQ(stopped->options.quick_tricks[10], 0);
  // Without a quick start the set is not read.
  EXPECT_FALSE(read_options({{"PN_QUICK_TRICKS", trick_block(255, 255)}})->options.quick_tricks_valid);
}

TEST(GameOptions, InitialsCameraAndQuickLook) {
  EXPECT_TRUE(read_options({{"PN_INITIALS", "ABC"}})->options.initials_set);
  // A space is a valid initial. The characters are read as a C string, so initials must end with a
  // zero. The temporary reading lives until the end of the statement, long enough for the copy.
  EXPECT_EQ(std::string(read_options({{"PN_INITIALS", "A C"}})->options.initials.data()), "A C");
  // Exactly three characters are needed, each a capital letter or a space.
  for (const char* refused : {"aBC", "AB", "ABCD", "A-C", ""}) {
    EXPECT_FALSE(read_options({{"PN_INITIALS", refused}})->options.initials_set) << refused;
  }
  struct CameraCase {
    const char* value;
    std::int32_t camera;
    std::int32_t second;
  };
  // The host's second_camera is the option less one: camera 2 gives 1 and camera 1 gives 0.
  for (const CameraCase& c : {CameraCase{"2", 2, 1}, CameraCase{"1", 1, 0}, CameraCase{"", 1, 0}}) {
    const auto r = read_options({{"PN_CAMERA", c.value}});
    EXPECT_EQ(r->options.camera, c.camera) << c.value;
    EXPECT_EQ(r->host.second_camera, c.second) << c.value;
  }
  // The whole text must be one accepted digit: '22' begins with a valid 2 but is still refused.
  for (const auto& [value, look] : std::vector<std::pair<const char*, int>>{{"2", 2}, {"0", 0}, {"4", -1}, {"22", -1}}) {
    EXPECT_EQ(read_options({{"PN_QUICK_LOOK", value}})->options.quick_look, look) << value;
  }
  EXPECT_TRUE(read_options({{"PN_FOV", "fixed"}})->options.fov_fixed);
  EXPECT_FALSE(read_options({{"PN_FOV", "adjust"}})->options.fov_fixed);
}

TEST(GameOptions, HudPlacement) {
  struct Case {
    const char* name;
    const char* value;
    float scale;
    float margin;
  };
  // Both values are percentages. The scale is clamped to 25 to 200 and the margin to 0 to 10, so
  // '500' gives 2.0 and '20' gives 0.1. Not-a-number ends at the lower bound, 0.25 or 0, instead
  // of spreading into the layout.
  const Case cases[] = {
      {"PN_HUD_SCALE", "150", 1.5f, 0.0f},  {"PN_HUD_SCALE", "10", 0.25f, 0.0f},
      {"PN_HUD_SCALE", "500", 2.0f, 0.0f},  {"PN_HUD_SCALE", "", 1.0f, 0.0f},
      {"PN_HUD_SCALE", "nan", 0.25f, 0.0f}, {"PN_HUD_SCALE", "87.5", 0.875f, 0.0f},
      {"PN_HUD_MARGIN", "5", 1.0f, 0.05f},  {"PN_HUD_MARGIN", "20", 1.0f, 0.1f},
      {"PN_HUD_MARGIN", "-3", 1.0f, 0.0f},  {"PN_HUD_MARGIN", "NaN", 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const auto r = read_options({{c.name, c.value}});
    EXPECT_EQ(r->host.hud_scale, c.scale) << c.name << "=" << c.value;
    EXPECT_EQ(r->host.hud_margin, c.margin) << c.name << "=" << c.value;
  }
  const auto anchored = read_options({{"PN_HUD_ANCHOR", "1"}, {"PN_GRIND_METER", "1"}, {"PN_DISABLE_CONTROLS_MENU", "1"}});
  EXPECT_TRUE(anchored->host.hud_anchor && anchored->host.grind_meter && anchored->host.controls_menu_disabled);
}

TEST(GameOptions, FrameRateSetsThePacingRecord) {
  struct Case {
    Variables variables;
    std::int32_t rate;
    runtime::framepacing::PacingRecord pacing;
    const char* out;
  };
  // Shared by the 60 cases. The sub-tick setting has no place in the summary, so the text is the
  // same with and without PN_SUB_TICK.
  const char* summary_60 =
      "options: frame rate 60, fog the game's, textures PC, colour PC, autokick the game's, vibration the game's, "
      "unlock nothing, quick start -1 (skater -1), initials 'the game's'\n";
  // The tick step is 60 divided by the rate: 2.0, 1.0 or 0.5. Frame ticks are whole and do not go
  // below 1, so 120 has 1 as well. Sub-ticks are on at 120 and can be asked for at 60. Carry
  // depends on them: PN_CARRY=1 at 60 without sub-ticks stays false. At 120 only the exact text
  // '0' turns it off; '00', 'no' and an empty text leave it on. An unsupported rate such as 45
  // falls back to 30 with a message.
  const Case cases[] = {
      {{{"PN_FRAME_RATE", "30"}}, 30, {2, false, false, 2.0, false, false}, ""},
      {{{"PN_FRAME_RATE", "60"}}, 60, {1, true, true, 1.0, false, false}, summary_60},
      {{{"PN_FRAME_RATE", "60"}, {"PN_SUB_TICK", "1"}}, 60, {1, true, true, 1.0, true, false}, summary_60},
      {{{"PN_FRAME_RATE", "120"}, {"PN_CARRY", "0"}}, 120, {1, true, true, 0.5, true, false}, nullptr},
      {{{"PN_FRAME_RATE", "120"}, {"PN_CARRY", ""}}, 120, {1, true, true, 0.5, true, true}, nullptr},
      {{{"PN_FRAME_RATE", "120"}, {"PN_CARRY", "00"}}, 120, {1, true, true, 0.5, true, true}, nullptr},
      {{{"PN_FRAME_RATE", "120"}, {"PN_CARRY", "no"}}, 120, {1, true, true, 0.5, true, true}, nullptr},
      {{{"PN_FRAME_RATE", "60"}, {"PN_CARRY", "1"}}, 60, {1, true, true, 1.0, false, false}, nullptr},
      {{{"PN_FRAME_RATE", "45"}},
       30,
       {2, false, false, 2.0, false, false},
       "options: frame rate '45' is not supported (30, 60 or 120); staying at 30\n"},
  };
  for (const Case& c : cases) {
    const auto r = read_options(c.variables);
    const std::string label = c.variables.at("PN_FRAME_RATE");
    EXPECT_EQ(r->options.frame_rate, c.rate) << label;
    EXPECT_EQ(r->pacing.frame_ticks, c.pacing.frame_ticks) << label;
    EXPECT_EQ(r->pacing.fine_clock, c.pacing.fine_clock) << label;
    EXPECT_EQ(r->pacing.tick_step, c.pacing.tick_step) << label;
    EXPECT_EQ(r->pacing.sub_ticks, c.pacing.sub_ticks) << label;
    EXPECT_EQ(r->pacing.carry, c.pacing.carry) << label;
    // A null text skips the comparison for cases where only the pacing matters.
    if (c.out != nullptr) {
      EXPECT_EQ(r->out, c.out) << label;
    }
  }
}

TEST(GameOptions, SpeedRunNeedsALevelWithGoals) {
  const auto fallback = read_options({{"PN_QUICK_START", "2"}, {"PN_QUICK_MODE", "speedrun"}});
  // Level 2 has no goals, so the speed run, mode 2, becomes mode 1, and the host must not be told
  // of a speed run.
  EXPECT_EQ(fallback->options.quick_mode, 1);
  EXPECT_FALSE(fallback->host.speed_run);
  // The text is searched for, not compared whole, because a quick start also prints the summary
  // line.
  EXPECT_NE(fallback->out.find("options: quick start: level 2 has no goals for a speed run; a single session instead\n"),
            std::string::npos);
  const auto run = read_options({{"PN_QUICK_START", "3"}, {"PN_QUICK_MODE", "speedrun"}});
  EXPECT_EQ(run->options.quick_mode, 2);
  EXPECT_TRUE(run->host.speed_run);
  EXPECT_EQ(run->out.find("has no goals"), std::string::npos);
  // The mode is read even without a quick start. Its words are case-sensitive, so 'Single' leaves
  // mode 0.
  EXPECT_EQ(read_options({{"PN_QUICK_MODE", "competition"}})->options.quick_mode, 3);
  EXPECT_EQ(read_options({{"PN_QUICK_MODE", "Single"}})->options.quick_mode, 0);
  EXPECT_TRUE(read_options({{"PN_SPEED_RUN_CASH", "1"}})->options.speed_run_cash);

  const bool levels[] = {true, true, false, true, true, false, true, false, false, false, false, false, false};
  for (int level = 0; level < 13; ++level) EXPECT_EQ(kitdll::speed_run_level(level), levels[level]) << level;
  EXPECT_FALSE(kitdll::speed_run_level(-1));
  // If a level were used as a shift count into a 64-bit mask without a range check, 64 and -64
  // could wrap round to level 0, which does have goals. They must be refused like any other number
  // outside the list.
  EXPECT_FALSE(kitdll::speed_run_level(64));
  EXPECT_FALSE(kitdll::speed_run_level(-64));
}

TEST(GameOptions, SummaryLine) {
  // PN_UNLOCK names decks before levels and does not name skaters. The line still says 'levels
  // skaters decks', because the quick start adds the skaters and the order of printing is fixed.
  const auto r = read_options({{"PN_FRAME_RATE", "60"},
                               {"PN_FOG_DISTANCE", "250"},
                               {"PN_PSX_TEXTURES", "1"},
                               {"PN_AUTOKICK", "0"},
                               {"PN_VIBRATION", "1"},
                               {"PN_UNLOCK", "decks,levels"},
                               {"PN_QUICK_START", "3,7"},
                               {"PN_INITIALS", "ABC"}});
  EXPECT_EQ(r->out,
            "options: frame rate 60, fog 250, textures PSX, colour PC, autokick off, vibration on, unlock levels "
            "skaters decks, quick start 3 (skater 7), initials 'ABC'\n");
  // The line says 'off' and not the distance of 6400 that is stored for it. A non-default fog is
  // enough to print the summary at frame rate 30.
  EXPECT_NE(read_options({{"PN_FOG_DISTANCE", "off"}})->out.find("frame rate 30, fog off, textures PC,"),
            std::string::npos);
  // Movies, the music and the HUD do not count for the summary.
  EXPECT_EQ(read_options({{"PN_UNLOCK", "movies"}, {"PN_MUSIC_LEVEL", "3"}, {"PN_HUD_ANCHOR", "1"}})->out, "");
}

// A small parser for the atmosphere test that accepts one text only. It writes the hour even when
// it refuses, so the caller has to go by the returned flag and not by the hour.
bool understood(const char* text, float& hour) {
  hour = 18.5f;
  return std::string(text) == "hour=18.5";
}

TEST(GameOptions, AtmosphereThroughItsParser) {
  const auto taken = read_options({{"PN_ATMOSPHERE", "hour=18.5"}}, &understood);
  EXPECT_EQ(taken->out, "options: atmosphere hour=18.5 (hour 18.50)\n");
  // A refusal goes to stderr and names the whole setting, while stdout stays empty.
  const auto refused = read_options({{"PN_ATMOSPHERE", "weather=fog"}}, &understood);
  EXPECT_EQ(refused->out, "");
  EXPECT_EQ(refused->err, "options: PN_ATMOSPHERE=weather=fog names nothing it understands: off\n");
  // No atmosphere feature connected: the option is passed over.
  const auto absent = read_options({{"PN_ATMOSPHERE", "hour=18.5"}});
  // Joining both streams checks in one go that nothing was printed to either.
  EXPECT_EQ(absent->out + absent->err, "");
}

TEST(GameOptions, ReadOnceForTheProcess) {
  const kitdll::GameOptions* first = kitdll::game_options();
  EXPECT_NE(first, nullptr);
  // Compares the addresses, not the values: the second call must return the same object as the
  // first.
  EXPECT_EQ(kitdll::game_options(), first);
}

}  // namespace
}  // namespace plankrun::testing
