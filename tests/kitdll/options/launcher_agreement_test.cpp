// The launcher and the game agree: the pairs launch_environment writes for a
// few settings records, applied as the launcher applies them (an empty value
// unsets), are read by the game options, the free look and the soundtrack
// as the settings meant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/music/soundtrack.h"
#include "launcher/core/game_environment.h"
#include "tests/kitdll/options/options_reading.h"

namespace plankrun::testing {
namespace {

using bowlside2::Settings;

// Settings records go through the launcher's own launch_environment, and the resulting table of
// variables goes to the game's own readers, so a name, unit or range that the two sides treat
// differently fails here. A test fills a record, turns it into a table with applied, and passes
// that to read_options or, for the music, to soundtrack_options. The expectations then look at the
// parsed values rather than the variable text. A table is built afresh on each call, so the tests
// share nothing but this constant music folder.
constexpr char kMusicRoot[] = "/r/Mods/Music";

// The pairs are applied in the order the launcher returns them, so a later pair of the same name
// would win. The music folder is a parameter because one test needs it empty; the other paths are
// fixed.
Variables applied(const Settings& settings, const std::string& music_root = kMusicRoot) {
  Variables variables;
  for (const auto& [name, value] :
       bowlside2::launch_environment(settings, "/r/Screenshots", 1080, music_root, "/r/Saves/highscores.tsv", "",
                                     "", "/r/Config/Atmosphere/lit_textures.txt", "/r/Saves/stats.tsv")) {
    if (value.empty()) {
      // Dropping the name lets the readers meet an absent variable instead of one that holds empty
      // text.
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  return variables;
}

kitdll::SoundtrackOptions soundtrack_options(const Variables& variables) {
  runtime::HostOptions host;
  kitdll::Soundtrack soundtrack(table_environment(variables), host, 1);
  soundtrack.choose("LTIX16.DAT");  // outside a level: only the options are read
  // The host flag and the parsed option have to say the same after choose, whichever settings the
  // calling test passed in.
  EXPECT_EQ(host.custom_music_active, soundtrack.options().custom);
  return soundtrack.options();
}

TEST(LauncherAgreement, DefaultSettings) {
  const Variables v = applied(Settings{});
  const auto r = read_options(v);
  const kitdll::GameOptions& o = r->options;
  EXPECT_EQ(o.frame_rate, 60);
  EXPECT_TRUE(r->pacing.fine_clock);
  EXPECT_TRUE(o.fog_off);  // 1000 is "no fog": the fog is moved out of sight
  // Other distances are divided by 100, as 250 becomes 2.5, which would make 1000 into 10.0. The
  // setting for no fog gives the fixed 64.0 instead.
  EXPECT_EQ(o.fog, 64.0f);
  EXPECT_EQ(r->host.detail_distance, 100000);
  EXPECT_EQ(r->host.poly_buffer_factor, 4);
  EXPECT_TRUE(r->host.retail_fixes);
  EXPECT_EQ(o.autokick, 1);
  EXPECT_EQ(o.vibration, 1);
  EXPECT_EQ(o.trick_tips, 0);
  EXPECT_EQ(o.music_level, 5);
  EXPECT_EQ(o.sfx_level, 10);
  EXPECT_FALSE(o.psx_textures);
  EXPECT_TRUE(o.psx_colour);
  EXPECT_FALSE(o.fov_fixed);
  EXPECT_FALSE(o.unlock_cheats || o.unlock_movies || o.unlock_levels || o.max_stats || o.initials_set);
  EXPECT_EQ(o.camera, 0);
  // A level of -1 means that no quick start was asked for, which goes with the host's quick_start
  // being false below.
  EXPECT_EQ(o.quick_level, -1);
  EXPECT_TRUE(r->host.hud_anchor);
  EXPECT_EQ(r->host.hud_scale, 1.0f);
  EXPECT_EQ(r->host.hud_margin, 0.0f);
  EXPECT_FALSE(r->host.hide_hud || r->host.grind_meter || r->host.quick_start);
  EXPECT_TRUE(r->look.enabled);  // the camera stick is on by default
  EXPECT_FALSE(r->poll.stick_left);
  EXPECT_EQ(r->look.sensitivity, 5);
  EXPECT_EQ(r->err, "");
  const kitdll::SoundtrackOptions music = soundtrack_options(v);
  EXPECT_FALSE(music.custom);
  EXPECT_TRUE(music.now_playing);
}

TEST(LauncherAgreement, CustomMusicWithFoldersOff) {
  Settings s;
  s.CustomMusic = true;
  s.MusicShuffle = true;
  s.MusicIncludeDefault = true;
  s.MusicNowPlaying = false;
  // The bar separates the folders, the slash belongs to a name, and the spaces around a name are
  // trimmed: " Jazz " has to arrive as "Jazz".
  s.MusicFoldersOff = "Rock/CD1| Jazz ";
  const kitdll::SoundtrackOptions music = soundtrack_options(applied(s));
  EXPECT_TRUE(music.custom);
  EXPECT_TRUE(music.shuffle);
  EXPECT_TRUE(music.keep_game_songs);
  EXPECT_FALSE(music.now_playing);
  EXPECT_EQ(music.music_folder, kMusicRoot);
  EXPECT_EQ(music.folders_off, (std::vector<std::string>{"Rock/CD1", "Jazz"}));
  // Without a music folder the launcher sends nothing of the soundtrack.
  EXPECT_FALSE(soundtrack_options(applied(s, "")).custom);
}

TEST(LauncherAgreement, FreeLookStickSensitivityAndInverts) {
  Settings s;
  s.MovementStick = 1;
  s.CameraMode = 1;
  s.CameraSensitivity = 12;
  s.CameraInvertX = true;
  s.CameraInvertY = true;
  const auto r = read_options(applied(s));
  EXPECT_TRUE(r->look.enabled);
  EXPECT_TRUE(r->poll.stick_left);
  EXPECT_EQ(r->look.sensitivity, 9);  // the launcher keeps it to 1..9
  EXPECT_TRUE(r->look.invert_x && r->look.invert_y);
  EXPECT_NE(r->out.find("options: free look stay (acts as spring for now), left stick, sensitivity 9, invert x, "
                        "invert y\n"),
            std::string::npos);
  // Only the switch changes here. The mode, sensitivity and inverts are still set in the record,
  // and they must not turn the free look on by themselves.
  s.CameraStick = false;
  EXPECT_FALSE(read_options(applied(s))->look.enabled);
}

TEST(LauncherAgreement, HudOptions) {
  Settings s;
  s.HudAnchor = false;
  s.HudSize = 140;
  s.HudMargin = 4;
  s.HideHUD = true;
  s.GrindMeter = true;
  s.DefaultCamera = 1;
  s.UnlockCheats = true;
  s.UnlockMovies = true;
  s.Initials = "abc";
  const auto r = read_options(applied(s));
  EXPECT_FALSE(r->host.hud_anchor);
  // The launcher's sizes are percentages: 140 becomes 1.4 and a margin of 4 becomes 0.04. The
  // comparison is exact, so the conversion has to end on the same float as the literal.
  EXPECT_EQ(r->host.hud_scale, 1.4f);
  EXPECT_EQ(r->host.hud_margin, 0.04f);
  EXPECT_TRUE(r->host.hide_hud && r->host.grind_meter);
  EXPECT_EQ(r->host.second_camera, 1);
  EXPECT_TRUE(r->options.unlock_cheats && r->options.unlock_movies && r->host.movies_unlocked);
  EXPECT_FALSE(r->options.unlock_levels);
  EXPECT_EQ(std::string(r->options.initials.data()), "ABC");
}

TEST(LauncherAgreement, FogAndDetailDistances) {
  struct Case {
    int fog;
    int detail;
    float game_fog;
    int game_detail;
  };
  // Fog arrives in hundredths, so 250 is 2.5 and the smallest accepted value, 10, is 0.1. Detail
  // passes through unchanged. A fog of 0 also has to leave far_depth off, which the loop derives
  // from the same column.
  const Case cases[] = {
      {250, 200, 2.5f, 200},
      {10, 100, 0.1f, 100},
      {150, 400, 1.5f, 400},
      // The launcher offers fog distances from 2; the game takes 10 and more.
      {5, 100, 0.0f, 100},
  };
  for (const Case& c : cases) {
    Settings s;
    s.FogDistance = c.fog;
    s.DetailDistance = c.detail;
    const auto r = read_options(applied(s));
    EXPECT_EQ(r->options.fog, c.game_fog) << c.fog;
    EXPECT_EQ(r->host.far_depth, c.game_fog > 0) << c.fog;
    EXPECT_EQ(r->host.detail_distance, c.game_detail) << c.detail;
  }
}

TEST(LauncherAgreement, QuickStartWithLookAndTrickSet) {
  Settings s;
  s.QuickStart = true;
  s.QuickLevel = 3;
  s.QuickSkater = 7;
  s.QuickMode = 2;
  s.QuickLook = 2;
  s.SpeedRunCash = true;
  // These are 106 characters, which at two hex digits a byte make 53 bytes: 43 of zero, then ten
  // of 255.
  s.QuickTricks = std::string(86, '0') + std::string(10, 'F') + std::string(10, 'F');
  const auto r = read_options(applied(s));
  const kitdll::GameOptions& o = r->options;
  EXPECT_EQ(o.quick_level, 3);
  EXPECT_EQ(o.quick_skater, 7);
  EXPECT_EQ(o.quick_mode, 2);
  EXPECT_EQ(o.quick_look, 2);
  EXPECT_TRUE(o.speed_run_cash);
  // The record never asks for full stats or unlocked levels. Both are off under the default
  // settings, so they come with the quick start.
  EXPECT_TRUE(o.max_stats);
  EXPECT_TRUE(o.quick_tricks_valid);
  EXPECT_TRUE(o.unlock_levels && o.unlock_skaters);
  EXPECT_TRUE(r->host.quick_start && r->host.speed_run);
  EXPECT_NE(r->out.find("quick start 3 (skater 7)"), std::string::npos);
  // Without a skater, -1 passes through as it is. SpeedRunCash stays true in the record, yet it
  // must read as false once the mode is 1, because it counts only in a speed run.
  s.QuickSkater = -1;
  s.QuickMode = 1;
  const auto single = read_options(applied(s));
  EXPECT_EQ(single->options.quick_skater, -1);
  EXPECT_EQ(single->options.quick_mode, 1);
  EXPECT_FALSE(single->host.speed_run);
  EXPECT_FALSE(single->options.speed_run_cash);
}

}  // namespace
}  // namespace plankrun::testing
