/*
 * Checks how start-up options travel between a settings store and words in memory. Loading asks
 * the host for each text, turns it into a number or table index, and writes the normalised text
 * back, so one load changes what the next one reads. The fixture plays the store: ini holds the
 * current values and saved lists the writes in order. Other tests cover the display-mode list that
 * the Mode setting is looked up in, the first-run marker, the search for the install folders, and
 * shutdown. Tests with several steps clear the recorded calls before comparing again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/runtime/pcplatform/system_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRenderer = 0x56E7C0, kModeIndex = 0x56E7CC, kBrightness = 0x56E7D8, kTextures = 0x56E7E4;
constexpr std::uint32_t kFog = 0x5485A0, kSoftware = 0x29DA3A0, kPcTextures = 0x549F24;
// Nine four-byte slots fit between the mode list and the texture-name pointer at 0x56E7AC set in
// the constructor. The list needs its closing zero within them.
constexpr std::uint32_t kModeList = 0x56E788, kModeListBuilt = 0x56E7B8;
constexpr std::uint32_t kModeCount = 0x29D8478, kModeRecords = 0x29D847C, kVideoMemory = 0x29DA380;
constexpr const char* kLoad = "engine_004f6ca0";
constexpr const char* kSave = "engine_004f6cd0";

// The retail texts of the settings, and a settings file kept by the host's
// two settings seams: a read answers the stored value or the default text.
struct StartupOptions : SystemFixture {
  StartupOptions() {
    a.put_text(0x5256DC, "%s");
    a.put_text(0x5486D0, "%d");
    a.put_text(0x549FC8, "%s/%s");
    a.put_text(0x5486E0, "Video");
    a.put_text(0x5486E8, "Renderer");
    a.put_text(0x5486D4, "Mode");
    a.put_text(0x5313E8, "Brightness");
    a.put_text(0x5486C0, "Texture");  // 8 bytes up to the next text
    a.put_text(0x5486B4, "Fog");
    a.put_text(0x531434, "Hardware");
    a.put_text(0x531428, "Software");
    // The position in each name pair is the option's value: hardware 0 and software 1, and below
    // psx 0 and pc 1. Swapping two entries would swap the meaning of saved settings.
    put_named(0x548564, 0x700000, "hardware");
    put_named(0x548568, 0x700010, "software");
    a.put_text(0x531420, "PSX");
    a.put_text(0x5486C8, "PC");
    put_named(0x56E7AC, 0x700020, "psx");
    put_named(0x56E7B0, 0x700030, "pc");
    // The two factors of the fog setting: a value is multiplied by 100 when written as text and by
    // 0.01 when read, so 1.5 is stored as "150".
    put_float(0x519728, 100.0f);
    put_float(0x519934, 0.01f);
    put_named(0x548588, 0x700100, "1280x1024");
    put_named(0x54858C, 0x700110, "1024x768");
    put_named(0x548590, 0x700120, "800x600");
    put_named(0x548594, 0x700130, "640x480");
    put_named(0x548598, 0x700140, "512x384");
    put_named(0x54859C, 0x700150, "512x384 soft");

    // Acts as the settings file. A read has the key, the default text and the output buffer as
    // arguments 1 to 3; a write has the key and the new text as 1 and 2. Argument 0 is not looked
    // at, so keys must be unique across sections.
    a.host.during = [this](const SeenCall& call) {
      if (call.name == kLoad) {
        const std::string key = text(call.args.at(1));
        const auto stored = ini.find(key);
        a.put_text(call.args.at(3), stored != ini.end() ? stored->second : text(call.args.at(2)));
      } else if (call.name == kSave) {
        ini[text(call.args.at(1))] = text(call.args.at(2));
        saved.emplace_back(text(call.args.at(1)), text(call.args.at(2)));
      }
    };
  }

  // The display modes the host enumerates.
  void modes(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> sizes) {
    // Each record is 124 bytes with the height at 8 and the width at 12, height first. The count
    // word sits directly before the first record.
    put_word(kModeCount, static_cast<std::uint32_t>(sizes.size()));
    std::uint32_t record = kModeRecords;
    for (const auto& [width, height] : sizes) {
      put_word(record + 8, height);
      put_word(record + 12, width);
      record += 124;
    }
  }
  // The mode-name list as texts.
  std::vector<std::string> mode_list() const {
    std::vector<std::string> names;
    // Walks the pointers up to the zero slot. A list written by hand must end with a zero word, or
    // the walk runs into whatever follows.
    for (std::uint32_t slot = kModeList; word(slot) != 0; slot += 4) names.push_back(text(word(slot)));
    return names;
  }
  // Marks the list as already built, so a build leaves it alone and the tests can supply their own
  // names.
  void skip_mode_list() { a.put<std::uint8_t>(kModeListBuilt, 1); }

  std::map<std::string, std::string> ini;
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(StartupOptions, BrightnessTextsAreReadTheRetailWay) {
  skip_mode_list();
  // Parsing skips leading white space, takes one sign and stops at the first non-digit. Values
  // outside -15 to 15 give 0; they are not clamped, and the previous value is not kept, as "16"
  // right after " -7" shows.
  const std::pair<const char*, int> cases[] = {{" -7", -7}, {"16", 0}, {"-16", 0}, {"15", 15}, {"-15", -15},
                                               {"x9", 0},   {"+5a", 5}, {"\t\n 12", 12}};
  for (const auto& [stored, expected] : cases) {
    ini["Brightness"] = stored;
    sys.load_video_options();
    EXPECT_EQ(a.i32(kBrightness), expected) << '"' << stored << '"';
  }
}

TEST_F(StartupOptions, FogTextsOutside50To500GiveTheDefaultFactor) {
  skip_mode_list();
  // Both limits belong to the range: 50 and 500 are accepted. Outside it the factor becomes 1.5
  // and is not moved to the nearer limit.
  const std::pair<const char*, float> cases[] = {
      {"150", 150.0f * 0.01f}, {"50", 50.0f * 0.01f}, {"500", 500.0f * 0.01f}, {"40", 1.5f}, {"501", 1.5f}};
  for (const auto& [stored, expected] : cases) {
    ini["Fog"] = stored;
    sys.load_video_options();
    // Exact comparison works because the expected value is the same float product, rounded the
    // same way.
    EXPECT_EQ(a.get<float>(kFog), expected) << stored;
  }
  // A missing setting reads back its own written form: 0.3 x 100 gives "30", outside the range.
  ini.erase("Fog");
  put_float(kFog, 0.3f);
  sys.load_video_options();
  EXPECT_EQ(a.get<float>(kFog), 1.5f);
  EXPECT_EQ(ini["Fog"], "150");
}

TEST_F(StartupOptions, SwitchNamesIgnoreLetterCaseButNotLength) {
  skip_mode_list();
  struct Case {
    const char* key;
    const char* stored;
    std::uint32_t word;
    std::uint32_t expected;
  };
  // A name must match in full. "softwar" comes right after a load that set the renderer to 1 and
  // still yields 0, so an unknown name resets the option instead of keeping it.
  const Case cases[] = {{"Renderer", "HARDWARE", kRenderer, 0}, {"Renderer", "SOFTWARE", kRenderer, 1},
                        {"Renderer", "softwar", kRenderer, 0},  {"Renderer", "nothing", kRenderer, 0},
                        {"Texture", "Pc", kTextures, 1},        {"Texture", "PSX", kTextures, 0},
                        {"Texture", "pcs", kTextures, 0}};
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    // Replaces the whole store, since the previous load wrote every setting back into it.
    ini = {{c.key, c.stored}};
    sys.load_video_options();
    EXPECT_EQ(word(c.word), c.expected) << c.key << " " << c.stored;
  }
  ::testing::internal::GetCapturedStderr();
}

TEST_F(StartupOptions, EverySettingIsWrittenBackNormalisedThenTheGammaApplied) {
  skip_mode_list();
  put_word(kModeList, 0x700130);
  put_word(kModeList + 4, 0);
  ini = {{"Renderer", "HARDWARE"}, {"Mode", "640X480"}, {"Brightness", " -7"}, {"Texture", "pc"}, {"Fog", "0250"}};
  sys.load_video_options();
  // The texts written come from the game's own spellings and the parsed numbers, not from the
  // stored text: "640X480" takes the list's form, and "0250" is read as decimal and becomes "250".
  EXPECT_EQ(saved, (std::vector<std::pair<std::string, std::string>>{
                       {"Renderer", "Hardware"}, {"Mode", "640x480"}, {"Brightness", "-7"}, {"Texture", "PC"},
                       {"Fog", "250"}}));
  const std::vector<std::string> names = call_names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "engine_004ce260");
  EXPECT_EQ(word(kSoftware), 0u);
  EXPECT_EQ(byte(kPcTextures), 1);
}

TEST_F(StartupOptions, SavedSoftwareRendererOptionsRunOnTheHardwareRenderer) {
  skip_mode_list();
  ini = {{"Renderer", "software"}, {"Texture", "psx"}};
  // Both words start at values the load must change, so the checks below cannot pass on leftovers.
  put_word(kSoftware, 2);
  a.put<std::uint8_t>(kPcTextures, 0);
  ::testing::internal::CaptureStderr();
  sys.load_video_options();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(word(kRenderer), 1u);
  EXPECT_EQ(word(kSoftware), 0u);
  // The PC texture flag is set even though the saved texture option is psx.
  EXPECT_EQ(byte(kPcTextures), 1);
  EXPECT_EQ(log, "pcsystem: the software renderer is not available; the hardware renderer is used\n");
  EXPECT_EQ(ini["Renderer"], "Software");  // the saved choice is kept
}

TEST_F(StartupOptions, AModeTextIsFoundInTheListOrKeepsTheIndex) {
  skip_mode_list();
  put_word(kModeList, 0x700130);
  put_word(kModeList + 4, 0x700120);
  put_word(kModeList + 8, 0);
  ini["Mode"] = "800X600";
  sys.load_video_options();
  // The index counts list slots from 0, so 800x600 in the second slot gives 1.
  EXPECT_EQ(word(kModeIndex), 1u);
  ini["Mode"] = "320x200";
  sys.load_video_options();
  // An unknown mode leaves the index alone, unlike the renderer and texture names, and the name at
  // the kept index replaces the bad text in the store.
  EXPECT_EQ(word(kModeIndex), 1u);
  EXPECT_EQ(ini["Mode"], "800x600");
  // An index past the list has no name: its written form is empty.
  put_word(kModeIndex, 5);
  ini.erase("Mode");
  sys.load_video_options();
  EXPECT_EQ(word(kModeIndex), 5u);
  EXPECT_EQ(ini["Mode"], "");
}

TEST_F(StartupOptions, TheModeListIsBuiltOncePerRenderer) {
  modes({{640, 480}});
  // 8 MB is enough for each size used here even at six bytes a pixel: 1024 x 768 x 6 is 4718592.
  // What is missing from a list is therefore missing for another reason than memory.
  put_word(kVideoMemory, 8 << 20);
  sys.build_display_mode_list();
  EXPECT_EQ(mode_list(), (std::vector<std::string>{"640x480"}));
  EXPECT_EQ(calls("engine_004f7a70").size(), 1u);
  sys.build_display_mode_list();
  // Still one call of the host function: the second build stops at the built flag. The steps below
  // clear that flag by hand to get a new list.
  EXPECT_EQ(calls("engine_004f7a70").size(), 1u);

  a.put<std::uint8_t>(kModeListBuilt, 0);
  put_word(kRenderer, 1);
  modes({{512, 384}, {640, 480}, {1024, 768}});
  sys.build_display_mode_list();
  // With renderer 1 the list begins with the soft entry and includes 512x384. With renderer 0 the
  // same enumerated modes give neither.
  EXPECT_EQ(mode_list(), (std::vector<std::string>{"512x384 soft", "512x384", "640x480", "1024x768"}));

  a.put<std::uint8_t>(kModeListBuilt, 0);
  put_word(kRenderer, 0);
  sys.build_display_mode_list();
  EXPECT_EQ(mode_list(), (std::vector<std::string>{"640x480", "1024x768"}));
}

TEST_F(StartupOptions, AModeNeedsFourOrSixBytesAPixelOfVideoMemory) {
  modes({{800, 600}, {640, 480}});
  struct Case {
    std::uint32_t memory;
    unsigned char flag;
    std::uint32_t result;
    Words lines;
  };
  // 640 x 480 is 307200 pixels. Flag 0 needs six bytes each, 1843200; a non-zero flag needs four,
  // 1228800, and 7 counts the same as 1. Exactly enough memory passes, one byte less fails with a
  // log line.
  const Case cases[] = {{1843200, 0, 1, {}},        {1843199, 0, 0, {0x55BDD8}}, {1228800, 1, 1, {}},
                        {1228799, 1, 0, {0x55BDD8}}, {1228800, 7, 1, {}}};
  for (const Case& c : cases) {
    a.host.seen.clear();
    put_word(kVideoMemory, c.memory);
    EXPECT_EQ(sys.can_do_mode(640, 480, c.flag), c.result) << c.memory;
    EXPECT_EQ(log_lines(), c.lines) << c.memory;
  }
  a.host.seen.clear();
  // A size the host did not enumerate fails with a different log line from the memory shortage. An
  // empty mode list ends the same way.
  EXPECT_EQ(sys.can_do_mode(1024, 768, 1), 0u);
  put_word(kModeCount, 0);
  EXPECT_EQ(sys.can_do_mode(640, 480, 1), 0u);
  EXPECT_EQ(log_lines(), (Words{0x55BE14, 0x55BE14}));
}

TEST_F(StartupOptions, TheFirstRunMarkerIsMadeOnlyWhileTheStartupSettingDiffers) {
  skip_mode_list();
  a.put_text(0x55BF2C, "Startup");
  a.put_text(0x55BF34, "first");
  a.put_text(0x55BF28, "ok");  // 4 bytes up to the key
  a.put_text(0x29D8378, "/game/first.run");
  a.put_text(0x548A4C, "w");
  // A non-zero handle stands for a successful open, and the close must receive the same value.
  a.host.answers["crt_fopen"] = 0x7F000080;
  sys.load_options();
  ASSERT_EQ(calls("crt_fopen").size(), 1u);
  EXPECT_EQ(calls("crt_fopen")[0], (SeenCall{"crt_fopen", {0x29D8378, 0x548A4C}, "/game/first.run"}));
  EXPECT_EQ(calls("crt_fclose").at(0).args, (Words{0x7F000080}));
  EXPECT_EQ(saved.front(), (std::pair<std::string, std::string>{"Startup", "ok"}));
  // The bindings load after the video options.
  const std::vector<std::string> names = call_names();
  // Fixes the tail of the sequence: the gamma call that ends the video options, then the bindings
  // call.
  EXPECT_EQ(names.back(), "engine_004e4d10");
  EXPECT_EQ(names[names.size() - 2], "engine_004ce260");

  a.host.seen.clear();
  saved.clear();
  sys.load_options();
  // The first load stored "ok", so this one opens no marker file, yet it writes the setting again.
  EXPECT_TRUE(calls("crt_fopen").empty());
  EXPECT_EQ(saved.front(), (std::pair<std::string, std::string>{"Startup", "ok"}));
}

TEST_F(StartupOptions, InstallSetupFallsBackUntilTheProbeFileOpens) {
  a.put_text(0x55BF14, "Setup");
  a.put_text(0x55BF1C, "A");
  a.put_text(0x55BF04, "B");
  a.put_text(0x55BEDC, "C");
  a.put_text(0x55BF0C, "a.dat");
  a.put_text(0x55BEF8, "b.dat");
  a.put_text(0x55BED0, "c.dat");
  a.put_text(0x6A71BC, "/game");
  a.put_text(0x6A73BC, "/cd");
  a.put_text(0x540C34, "/");
  a.put_text(0x531F78, "data");
  a.put_text(0x55BEE4, "cddata");
  a.put_text(0x531D10, "movies");
  a.put_text(0x55BEBC, "cdmovies");
  a.put_text(0x54B348, "rb");
  ini = {{"A", "/moved"}};
  const std::set<std::string> present = {"/game/a.dat", "/game/movies/c.dat"};
  // Keeps the constructor's hook so the replacement can call it first; without that, settings
  // reads would go unanswered. The new hook refers to locals of this test and is valid only while
  // its body runs.
  const auto settings = a.host.during;
  a.host.during = [&](const SeenCall& call) {
    settings(call);
    if (call.name == "crt_fopen") a.host.answers["crt_fopen"] = present.count(call.text) != 0 ? 0x7F000040 : 0;
  };
  sys.install_setup();
  // A falls back from its stored /moved to /game. B ends on the CD folder although its probe
  // failed there as well, so the last candidate is saved without a successful open. C succeeds at
  // its first probe.
  EXPECT_EQ(saved, (std::vector<std::pair<std::string, std::string>>{
                       {"A", "/game"}, {"B", "/cd/cddata"}, {"C", "/game/movies"}}));
  std::vector<std::string> probes;
  for (const SeenCall& call : calls("crt_fopen")) probes.push_back(call.text);
  // /game/data/b.dat appears twice because B has no stored value: the default is probed first,
  // then tried again as the first fallback.
  EXPECT_EQ(probes, (std::vector<std::string>{"/moved/a.dat", "/game/a.dat", "/game/data/b.dat", "/game/data/b.dat",
                                              "/cd/cddata/b.dat", "/game/movies/c.dat"}));
  // One close for each probe that opened, /game/a.dat and /game/movies/c.dat.
  EXPECT_EQ(calls("crt_fclose").size(), 2u);
  EXPECT_EQ(log_lines(), (Words{0x55BEAC, 0x55BE9C, 0x55BE8C}));
}

TEST_F(StartupOptions, ShutDownStopsThePlatformServicesInOrder) {
  sys.shut_down();
  // Compares the complete list of calls with arguments, so an added, missing or reordered stop
  // fails.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"printf_log", {0x55C464}, ""},
                                                {"engine_004ddb70", {}, ""},
                                                {"engine_004dab80", {}, ""},
                                                {"engine_004e4a60", {}, ""},
                                                {"engine_004e7140", {}, ""},
                                                {"engine_004e7370", {}, ""},
                                                {"engine_004d0f80", {1}, ""}}));
  a.host.seen.clear();
  sys.game_shutdown();
  sys.dump_device_caps(0x1234);
  // The 0x1234 passed to dump_device_caps appears in no recorded call.
  EXPECT_EQ(a.host.seen,
            (std::vector<SeenCall>{{"engine_004e9b80", {0x6A72BC}, ""}, {"printf_log", {0x54C24C}, ""}}));
}

}  // namespace
}  // namespace plankrun::testing
