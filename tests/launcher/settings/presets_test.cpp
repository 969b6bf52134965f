/*
 * Checks the three built-in presets and the file of a player's own presets. A preset is a set of
 * options inside a whole Settings, so the tests follow those options through being applied,
 * recognised, compared and copied, and check that the fields around them stay untouched. The
 * second half writes presets as ini text and reads them back, where a section's name is the
 * preset's name and has to pass the name rule. One table of single-option changes serves both the
 * key order test and the recognition test.
 */
#include "launcher/core/presets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "launcher/core/presets_file.h"

namespace bowlside2 {
namespace {

// One change of one preset option, away from every built-in preset's value
// where the option allows it.
struct OptionChange {
  // Must equal the key at the same index of kPresetKeys; KeyTable compares the two tables entry by
  // entry.
  const char* name;
  std::function<void(Settings&)> change;
};

// Kept in the order of kPresetKeys. A fixed value such as FrameRate 120 differs from what each
// built-in preset sets, while a switch can only be flipped. InternalResolution has to rotate,
// because the presets use up all three of its values: 2 becomes 0, 1 becomes 2 and 0 becomes 1.
const OptionChange kOptionChanges[] = {
    {"FrameRate", [](Settings& s) { s.FrameRate = 120; }},
    {"Aspect", [](Settings& s) { s.Aspect = 2; }},
    {"HudAnchor", [](Settings& s) { s.HudAnchor = !s.HudAnchor; }},
    {"HudSize", [](Settings& s) { s.HudSize = 120; }},
    {"FovAdjust", [](Settings& s) { s.FovAdjust = !s.FovAdjust; }},
    {"PSXColor", [](Settings& s) { s.PSXColor = !s.PSXColor; }},
    {"MSAA", [](Settings& s) { s.MSAA = 2; }},
    {"SmoothCutouts", [](Settings& s) { s.SmoothCutouts = !s.SmoothCutouts; }},
    {"Supersample", [](Settings& s) { s.Supersample = 150; }},
    {"Scaling", [](Settings& s) { s.Scaling = 2; }},
    {"CrtCurve", [](Settings& s) { s.CrtCurve = !s.CrtCurve; }},
    {"UsePSXTextures", [](Settings& s) { s.UsePSXTextures = !s.UsePSXTextures; }},
    {"FogDistance", [](Settings& s) { s.FogDistance = 275; }},
    {"DetailDistance", [](Settings& s) { s.DetailDistance = 400; }},
    {"TextureFilter", [](Settings& s) { s.TextureFilter = 1 - s.TextureFilter; }},
    {"Anisotropy", [](Settings& s) { s.Anisotropy = 8; }},
    {"SharpHud", [](Settings& s) { s.SharpHud = !s.SharpHud; }},
    {"UpscaledTextures", [](Settings& s) { s.UpscaledTextures = !s.UpscaledTextures; }},
    {"TrueColour", [](Settings& s) { s.TrueColour = !s.TrueColour; }},
    {"PSXDither", [](Settings& s) { s.PSXDither = !s.PSXDither; }},
    {"AmbientOcclusion", [](Settings& s) { s.AmbientOcclusion = 1; }},
    {"InternalResolution", [](Settings& s) { s.InternalResolution = (s.InternalResolution + 1) % 3; }},
    {"CameraStick", [](Settings& s) { s.CameraStick = !s.CameraStick; }},
    {"Autokick", [](Settings& s) { s.Autokick = 0; }},
    {"Vibration", [](Settings& s) { s.Vibration = 0; }},
    {"DefaultCamera", [](Settings& s) { s.DefaultCamera = 1; }},
    {"GrindMeter", [](Settings& s) { s.GrindMeter = !s.GrindMeter; }},
    {"MusicNowPlaying", [](Settings& s) { s.MusicNowPlaying = !s.MusicNowPlaying; }},
    {"PlayMovies", [](Settings& s) { s.PlayMovies = !s.PlayMovies; }},
};

TEST(Presets, KeyTable) {
  // An ASSERT, not an EXPECT: with a longer kPresetKeys the loop below would read past the end of
  // kOptionChanges.
  ASSERT_EQ(std::size(kOptionChanges), kPresetKeys.size());
  for (std::size_t i = 0; i < kPresetKeys.size(); ++i) EXPECT_EQ(kPresetKeys[i].key, kOptionChanges[i].name);
  EXPECT_EQ(kPresetKeys[21].section, "Graphics");
  EXPECT_EQ(kPresetKeys[27].section, "Sound");
  EXPECT_EQ(kPresetKeys[28].section, "Launcher");
}

TEST(Presets, BuiltInValues) {
  Settings s;
  // Presets are numbered 0 Enhanced, 1 Original PC and 2 Original PlayStation. The last argument
  // says whether the upscaled textures can be used.
  apply_preset(s, 1, true);
  EXPECT_EQ(s.FrameRate, 30);
  EXPECT_EQ(s.Aspect, 1);
  EXPECT_EQ(s.HudSize, 100);
  EXPECT_FALSE(s.PSXColor);
  EXPECT_EQ(s.FogDistance, 150);
  EXPECT_EQ(s.InternalResolution, 1);
  EXPECT_EQ(s.Autokick, 2);
  EXPECT_FALSE(s.UpscaledTextures);  // only Enhanced follows the flag

  // Applied on top of preset 1 without a new Settings, so an option that preset 2 failed to set
  // would still show the PC value, such as FogDistance 150 instead of 100.
  apply_preset(s, 2, false);
  EXPECT_TRUE(s.PSXColor);
  EXPECT_EQ(s.Scaling, 3);
  EXPECT_TRUE(s.CrtCurve);
  EXPECT_TRUE(s.UsePSXTextures);
  EXPECT_EQ(s.FogDistance, 100);
  EXPECT_EQ(s.TextureFilter, 0);
  EXPECT_TRUE(s.PSXDither);
  EXPECT_EQ(s.InternalResolution, 0);

  // Enhanced is a new `Settings`, with the upscaled textures when they can be used.
  apply_preset(s, 0, false);
  Settings defaults;
  EXPECT_TRUE(same_preset_options(s, defaults));
  apply_preset(s, 0, true);
  EXPECT_TRUE(s.UpscaledTextures);

  // Fields outside the preset options stay; a bad number changes nothing.
  Settings other;
  other.VSync = 1;
  other.MusicLevel = 2;
  apply_preset(other, 2, false);
  EXPECT_EQ(other.VSync, 1);
  EXPECT_EQ(other.MusicLevel, 2);
  // The whole Settings is compared, so a bad number may not touch any field, preset option or not.
  // 3 and -1 are the first numbers outside the range on each side.
  const Settings before = other;
  apply_preset(other, 3, false);
  apply_preset(other, -1, false);
  EXPECT_EQ(other, before);
}

TEST(Presets, Recognition) {
  Settings s;
  EXPECT_EQ(preset_of(s, false), 0);
  // A new Settings has the upscaled textures off. Where they can be used, Enhanced includes them,
  // so the same settings no longer count as Enhanced until the option is turned on.
  EXPECT_EQ(preset_of(s, true), -1);
  s.UpscaledTextures = true;
  EXPECT_EQ(preset_of(s, true), 0);

  for (int preset = 0; preset < 3; ++preset) {
    for (bool upscaled : {false, true}) {
      Settings p;
      apply_preset(p, preset, upscaled);
      EXPECT_EQ(preset_of(p, upscaled), preset);
      if (preset > 0) {
        // The two Original presets keep the upscaled textures off whatever the flag, so they are
        // recognised with either value of it. Enhanced is left out because its match depends on
        // the flag.
        EXPECT_EQ(preset_of(p, !upscaled), preset);
      }
      // Options outside the presets never matter.
      p.VSync = 1;
      p.ResolutionX = 1280;
      p.ResolutionY = 720;
      p.SfxLevel = 1;
      p.Hotkeys[0] = HotkeyBinding{};
      p.UnlockCheats = true;
      EXPECT_EQ(preset_of(p, upscaled), preset);
    }
  }
}

TEST(Presets, OneOptionOffIsNoLongerRecognised) {
  for (int preset = 0; preset < 3; ++preset) {
    for (const OptionChange& option : kOptionChanges) {
      Settings s;
      apply_preset(s, preset, false);
      option.change(s);
      // With the flag false, turning UpscaledTextures on is a departure from Enhanced too, so that
      // entry of the table needs no special case. The message names the preset and the option, as
      // the loops cover 3 x 29 pairs.
      EXPECT_EQ(preset_of(s, false), -1) << kPresetNames[static_cast<std::size_t>(preset)] << " " << option.name;
      Settings base;
      apply_preset(base, preset, false);
      EXPECT_FALSE(same_preset_options(s, base)) << option.name;
    }
  }
}

TEST(Presets, FogComparesByItsRow) {
  Settings s;
  // Fog distances are matched by the row they belong to, not by the exact number. 600 shares a row
  // with Enhanced's 1000 and still matches, while 500 lies in another row and does not.
  s.FogDistance = 600;
  EXPECT_EQ(preset_of(s, false), 0);
  s.FogDistance = 500;
  EXPECT_EQ(preset_of(s, false), -1);

  Settings pc;
  apply_preset(pc, 1, false);
  // 101 belongs to the row of Original PC's 150, though it is just one above the 100 of Original
  // PlayStation. Below, 2 belongs to the row of 100.
  pc.FogDistance = 101;
  EXPECT_EQ(preset_of(pc, false), 1);
  Settings psx;
  apply_preset(psx, 2, false);
  psx.FogDistance = 2;
  EXPECT_EQ(preset_of(psx, false), 2);
}

TEST(Presets, CopyTakesOnlyThePresetOptions) {
  Settings from;
  apply_preset(from, 2, false);
  from.VSync = 1;
  from.GameDir = "/elsewhere";
  Settings to;
  to.MusicLevel = 9;
  // Both directions are checked: VSync and GameDir of the source must not come along, and the
  // target's own MusicLevel must survive. All preset options are then those of preset 2, so it is
  // recognised.
  copy_preset_options(from, to);
  EXPECT_TRUE(same_preset_options(from, to));
  EXPECT_EQ(to.VSync, 0);
  EXPECT_EQ(to.GameDir, "");
  EXPECT_EQ(to.MusicLevel, 9);
  EXPECT_EQ(preset_of(to, false), 2);
}

TEST(Presets, NameRule) {
  // The name becomes an ini section header, so brackets and line breaks are refused, as is a
  // comment sign at the start; inside the name, as in "a;b#c", the sign is fine. Length is 1 to 32
  // characters with no blank at either end. A built-in name is refused in any letter case, but
  // just as a whole: "Original PlayStation 2" is allowed.
  const std::pair<std::string, bool> cases[] = {
      {"My look", true},
      {"x", true},
      {std::string(32, 'n'), true},
      {std::string(33, 'n'), false},
      {"", false},
      {" lead", false},
      {"trail\t", false},
      {";comment", false},
      {"#hash", false},
      {"a;b#c", true},
      {"enhanced", false},
      {"ORIGINAL PC", false},
      {"Original PlayStation", false},
      {"Original PlayStation 2", true},
      {"a[b", false},
      {"a]b", false},
      {"two\nlines", false},
      {"cr\rhere", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(preset_name_valid(name), valid) << "[" << name << "]";
}

const char kPresetsHeader[] =
    "; Bowlside2's own presets (the launcher's Presets list, under Enhanced, Original PC and Original "
    "PlayStation). One section a preset, holding the keys of\r\n"
    "; Bowlside2.ini that a preset sets.\r\n";

TEST(PresetsFile, EmptyListGivesTheCommentLines) {
  EXPECT_EQ(write_presets({}).text(), kPresetsHeader);
}

TEST(PresetsFile, WrittenText) {
  Settings psx;
  apply_preset(psx, 2, false);
  psx.VSync = 1;  // not a preset option: not written
  // The entry called "enhanced" has a reserved name, so the writer leaves it out and just two
  // sections are expected below.
  const std::vector<CustomPreset> presets = {{"Retro", psx}, {"enhanced", Settings{}}, {"Plain", Settings{}}};
  // Keys follow the order of kPresetKeys, not the order of their sections in the settings file,
  // and a blank line precedes each section.
  const std::string want = std::string(kPresetsHeader) +
                           "\r\n[Retro]\r\nFrameRate=30\r\nAspect=1\r\nHudAnchor=0\r\nHudSize=100\r\nFovAdjust=0\r\n"
                           "PSXColor=1\r\nMSAA=0\r\nSmoothCutouts=0\r\nSupersample=100\r\nScaling=3\r\nCrtCurve=1\r\n"
                           "UsePSXTextures=1\r\nFogDistance=100\r\nDetailDistance=100\r\nTextureFilter=0\r\n"
                           "Anisotropy=0\r\nSharpHud=0\r\nUpscaledTextures=0\r\nTrueColour=0\r\nPSXDither=1\r\n"
                           "AmbientOcclusion=0\r\nInternalResolution=0\r\nCameraStick=0\r\nAutokick=2\r\n"
                           "Vibration=2\r\nDefaultCamera=0\r\nGrindMeter=0\r\nMusicNowPlaying=0\r\nPlayMovies=0\r\n"
                           "\r\n[Plain]\r\nFrameRate=60\r\nAspect=0\r\nHudAnchor=1\r\nHudSize=0\r\nFovAdjust=1\r\n"
                           "PSXColor=1\r\nMSAA=4\r\nSmoothCutouts=1\r\nSupersample=200\r\nScaling=0\r\nCrtCurve=0\r\n"
                           "UsePSXTextures=0\r\nFogDistance=1000\r\nDetailDistance=1000\r\nTextureFilter=1\r\n"
                           "Anisotropy=16\r\nSharpHud=1\r\nUpscaledTextures=0\r\nTrueColour=1\r\nPSXDither=0\r\n"
                           "AmbientOcclusion=2\r\nInternalResolution=2\r\nCameraStick=1\r\nAutokick=1\r\n"
                           "Vibration=1\r\nDefaultCamera=0\r\nGrindMeter=0\r\nMusicNowPlaying=1\r\nPlayMovies=0\r\n";
  EXPECT_EQ(write_presets(presets).text(), want);
}

TEST(PresetsFile, RoundTripKeepsThePresetOptions) {
  Settings pc;
  apply_preset(pc, 1, false);
  // Both new values differ from the preset's and are ones the reader accepts. A refused value
  // would be replaced on reading and the comparison would fail.
  pc.MSAA = 8;
  pc.Anisotropy = 2;
  const std::vector<CustomPreset> read = read_presets(IniFile::parse(write_presets({{"Mine", pc}}).text()));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "Mine");
  EXPECT_TRUE(same_preset_options(read[0].settings, pc));
  EXPECT_EQ(read[0].settings.Anisotropy, 2);
}

TEST(PresetsFile, ReadingChecksValuesAndSkipsBadSections) {
  const IniFile ini = IniFile::parse(
      "; comment\n"
      "[Only MSAA]\nMSAA=8\n"
      "[Bad MSAA]\nMSAA=3\nVSync=1\nTextureFilter=0\n"
      "[ENHANCED]\nMSAA=0\n"
      "[" + std::string(33, 'x') + "]\nMSAA=0\n"
      "[;hidden]\nMSAA=0\n"
      "[only msaa]\nMSAA=2\nHudSize=120\n");
  // Seven lines of headers and keys yield two presets. [ENHANCED] is reserved, the next name has
  // 33 characters, and ";hidden" starts with a comment sign. [only msaa] is the same section as
  // [Only MSAA]: its MSAA=2 loses to the earlier 8, but its HudSize=120 is used because the first
  // part has none.
  const std::vector<CustomPreset> presets = read_presets(ini);
  ASSERT_EQ(presets.size(), 2u);

  // A missing key takes the default of a new `Settings`; the first
  // occurrence of a key wins across sections differing in case.
  EXPECT_EQ(presets[0].name, "Only MSAA");
  Settings want;
  want.MSAA = 8;
  want.HudSize = 120;
  EXPECT_EQ(presets[0].settings, want);

  // Values pass the settings file's checks, as a current version file; keys
  // that are not preset options are ignored.
  EXPECT_EQ(presets[1].name, "Bad MSAA");
  Settings bad;
  // MSAA=3 is no valid value and falls back to the default 4, and VSync is not a preset option, so
  // TextureFilter is the sole difference from a new Settings.
  bad.TextureFilter = 0;
  EXPECT_EQ(presets[1].settings, bad);

  // Sections that are not presets disappear on the next write.
  const std::string rewritten = write_presets(presets).text();
  EXPECT_EQ(rewritten.find("ENHANCED"), std::string::npos);
  EXPECT_EQ(rewritten.find("hidden"), std::string::npos);
  EXPECT_EQ(rewritten.find("VSync"), std::string::npos);
  EXPECT_EQ(read_presets(IniFile::parse(rewritten)).size(), 2u);
}

}  // namespace
}  // namespace bowlside2
