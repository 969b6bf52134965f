// The atmosphere through the scene start, the draws and the present at their
// retail addresses: the lighting record and the cover map handed on, the
// backdrop, sky, clouds, rain and snow drawn at their points of the frame,
// and the weather sound mix with the open sky above the camera.

#include <cmath>
#include <string>
#include <vector>

#include "kitdll/surfaces/connect_draw_kit.h"
#include "kitdll/surfaces/standalone_surfaces.h"
#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/core/game_globals.h"
#include "runtime/weather_sound/ambience_mix.h"
#include "tests/runtime/drawkit/draw_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

extern "C" {
void pn_standalone_set_video_hal(const PnHalVideo* video);
void pn_standalone_set_atmosphere_sink(PnHalAtmosphereSink sink);
void pn_standalone_set_cover_sink(PnHalCoverSink sink);
}

namespace plankrun::testing {
namespace {

using namespace dk::words;
namespace atmosphere = runtime::atmosphere;
namespace weather_sound = runtime::weather_sound;
namespace globals = runtime::core::globals;

constexpr std::uint32_t kViewport = 0x01200000;
constexpr std::uint32_t kCamera = 0x01210000;
constexpr std::int32_t kOutdoorLevel = 1;
constexpr std::int32_t kIndoorLevel = 0;

std::vector<PnHalAtmosphere> g_records;
std::vector<PnHalCoverMap> g_maps;
std::vector<std::vector<std::int16_t>> g_map_heights;
std::vector<weather_sound::Mix> g_mixes;

void take_record(const PnHalAtmosphere* record) { g_records.push_back(*record); }
void take_map(const PnHalCoverMap* map) {
  g_maps.push_back(*map);
  g_map_heights.emplace_back(map->heights, map->heights + map->cells_x * map->cells_z);
}
void take_mix(const weather_sound::Mix* mix) { g_mixes.push_back(*mix); }

class AtmospherePasses : public DrawFixture {
 protected:
  AtmospherePasses() {
    g_records.clear();
    g_maps.clear();
    g_map_heights.clear();
    g_mixes.clear();
    atmosphere::state() = {};
    atmosphere::state().enabled = true;
    dk::set_ambience(&take_mix);
    kitdll::surfaces::connect_standalone_draw_kit();

    put_u32(globals::kSkaterList, 0x01300000);  // a level runs
    level(kOutdoorLevel);
    put_u32(kViewportRecord, kViewport);
    put_u16_at(kViewport + 8, 16);    // depth scale
    put_u16_at(kViewport + 10, 8);    // fog divisor
    put_u16_at(kViewport + 14, 300);  // projection distance
    put_u16_at(kViewport + 16, 320);
    put_u16_at(kViewport + 18, 240);
    put_u32(kCameraRecord, kCamera);
    for (int i = 0; i < 3; ++i) put_i16(kCamera + 0x74 + 8 * i, 4096);  // identity rotation
  }
  ~AtmospherePasses() override {
    kitdll::surfaces::connect_draw_kit({});
    atmosphere::state() = {};
    dk::set_ambience(nullptr);
  }

  void level(std::int32_t number) { a.put(globals::kLevelIndex, number); }
  void camera_at(std::int32_t x, std::int32_t y, std::int32_t z) {
    a.put(kCamera + 4, x);
    a.put(kCamera + 8, y);
    a.put(kCamera + 12, z);
  }
  // The recording video table and sinks, set as the video library sets them.
  static void with_sinks() {
    pn_standalone_set_video_hal(RecordingVideo::table());
    pn_standalone_set_atmosphere_sink(&take_record);
    pn_standalone_set_cover_sink(&take_map);
  }
  void start_scene() {
    a.put<std::uint8_t>(kSceneStarted, 0);
    call(0x4D3B40, 0x80000000, 0xFF000000);
  }
  // One untextured world polygon (atmosphere layer 0) and one flat one.
  void draw_world() {
    general(kPackets, 0, 0, {{10, 10, 0.5F, 0.5F, 0}, {20, 10, 0.5F, 0.5F, 0}, {20, 20, 0.5F, 0.5F, 0}});
    chain({kPackets});
    call(0x4D3160, kPackets);
  }
  void draw_flat() {
    general(kPackets + 0x400, 0, 0, {{10, 10, 0, 1, 0}, {20, 10, 0, 1, 0}, {20, 20, 0, 1, 0}});
    chain({kPackets + 0x400});
    call(0x4D3160, kPackets + 0x400);
  }
  // A cover of 9 x 9 cells of 128 from (-512, -512), the listed cells roofed at y = -1000.
  void lay_cover(std::int32_t for_level, const std::vector<std::pair<int, int>>& roofed) {
    runtime::weather::Cover& cover = kit().atmosphere.cover;
    cover.begin(-512, -512, 512, 512, 128);
    for (const auto& [ix, iz] : roofed) cover.put(ix, iz, -1000);
    cover.valid = 1;
    kit().atmosphere.cover_head = runtime::weather::environment_head(a.memory);
    kit().atmosphere.cover_level = for_level;
  }
  static std::vector<PnHalDrawState> draw_states() {
    std::vector<PnHalDrawState> states;
    for (const VideoCall& call : RecordingVideo::of("draw")) states.push_back(*call.state);
    return states;
  }
};

bool same_state(const PnHalDrawState& s, std::uint32_t flags, int source, int destination) {
  return s.texture == 0 && s.flags == flags && s.src_blend == source && s.dst_blend == destination;
}

TEST_F(AtmospherePasses, NothingRunsWhileTheAtmosphereIsOff) {
  atmosphere::state().enabled = false;
  atmosphere::state().weather = atmosphere::kRain;
  with_sinks();
  start_scene();
  draw_world();
  draw_flat();
  call(0x4D0C30);
  EXPECT_TRUE(g_records.empty());
  EXPECT_TRUE(g_mixes.empty());
  EXPECT_EQ(RecordingVideo::ops(), (std::vector<std::string>{"begin_frame", "clear", "draw", "draw", "present"}));
  EXPECT_FALSE(kit().atmosphere_active);
}

TEST_F(AtmospherePasses, OutsideALevelOnlyASilentMixIsHandedOn) {
  atmosphere::state().weather = atmosphere::kSnow;
  with_sinks();
  for (const auto& [skaters, number] : {std::pair{0u, kOutdoorLevel}, std::pair{0x01300000u, 13}}) {
    put_u32(globals::kSkaterList, skaters);
    level(number);
    g_mixes.clear();
    start_scene();
    EXPECT_TRUE(g_records.empty());
    ASSERT_EQ(g_mixes.size(), 1u);
    EXPECT_EQ(g_mixes[0].in_level, 0);
    EXPECT_EQ(g_mixes[0].audible, 1);
    EXPECT_EQ(g_mixes[0].level, (std::array<float, 5>{}));
  }
}

TEST_F(AtmospherePasses, AClearOutdoorSceneDrawsBackdropAndSkyButNoRain) {
  atmosphere::state().hour = 21;  // a set hour gives the view in clear weather
  with_sinks();
  put_f32(kSkyScale, 2.5F);
  start_scene();

  ASSERT_EQ(g_records.size(), 1u);
  const PnHalAtmosphere& record = g_records[0];
  EXPECT_EQ(record.level, kOutdoorLevel);
  EXPECT_EQ((std::array<float, 4>{record.proj[0], record.proj[1], record.proj[2], record.proj[3]}),
            (std::array<float, 4>{300, 320, 240, 2.5F}));
  for (float value : record.surface) EXPECT_EQ(value, 0);
  EXPECT_TRUE(kit().atmosphere_active);
  // The backdrop is drawn right after the clears, with no blending.
  ASSERT_EQ(RecordingVideo::ops().size(), 3u);
  EXPECT_TRUE(same_state(draw_states().at(0), 0, 0, 0));
  EXPECT_GT(RecordingVideo::of("draw")[0].vertices.size(), 0u);

  // The sky goes under the first world draw, once a frame.
  RecordingVideo::reset();
  draw_world();
  draw_world();
  std::vector<PnHalDrawState> states = draw_states();
  ASSERT_GE(states.size(), 3u);
  EXPECT_TRUE(same_state(states[0], PN_DRAW_BLEND, 1, 1));
  const bool clouds = kit().atmosphere.clouds_on != 0;
  EXPECT_EQ(states.size(), clouds ? 4u : 3u);
  if (clouds) {
    EXPECT_TRUE(same_state(states[1], PN_DRAW_BLEND, 4, 5));
  }

  // No rain or snow: a flat draw and the present add nothing.
  RecordingVideo::reset();
  draw_flat();
  call(0x4D0C30);
  EXPECT_EQ(RecordingVideo::ops(), (std::vector<std::string>{"draw", "present"}));

  // A sky scale outside 0..16 counts as 1; an indoor level has no sky.
  put_f32(kSkyScale, 16);
  start_scene();
  EXPECT_EQ(g_records.back().proj[3], 1.0F);
  level(kIndoorLevel);
  RecordingVideo::reset();
  start_scene();
  EXPECT_EQ(RecordingVideo::ops(), (std::vector<std::string>{"begin_frame", "clear"}));
  EXPECT_FALSE(kit().atmosphere.sky_pending);
}

TEST_F(AtmospherePasses, RainAndSnowFallOverTheWorldAndWetTheGround) {
  struct Case {
    std::int32_t weather;
    std::int32_t kind;
    float ripples;
  };
  for (const Case c : {Case{atmosphere::kRain, 1, 1.0F}, Case{atmosphere::kSnow, 2, 0.0F}}) {
    SCOPED_TRACE(c.kind);
    atmosphere::state().weather = c.weather;
    atmosphere::state().intensity = 1;
    with_sinks();
    g_records.clear();
    start_scene();
    ASSERT_EQ(g_records.size(), 1u);
    const PnHalAtmosphere& record = g_records[0];
    EXPECT_GT(record.surface[0] + record.surface[1], 0);
    EXPECT_EQ(record.surface[2], c.ripples);
    EXPECT_EQ(kit().atmosphere.precipitation.kind, c.kind);
    EXPECT_TRUE(kit().atmosphere.precipitation_pending);

    // Drawn before the first flat draw, once.
    RecordingVideo::reset();
    draw_flat();
    draw_flat();
    call(0x4D0C30);
    const std::vector<PnHalDrawState> states = draw_states();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(same_state(states[0], 0x481, 4, 5));
    EXPECT_GT(RecordingVideo::of("draw")[0].vertices.size(), 0u);

    // In a frame without flat draws, at the present.
    start_scene();
    RecordingVideo::reset();
    call(0x4D0C30);
    EXPECT_EQ(RecordingVideo::ops(), (std::vector<std::string>{"draw", "present"}));
  }
}

TEST_F(AtmospherePasses, TheCoverMapIsSentOnceALevel) {
  atmosphere::state().weather = atmosphere::kRain;
  with_sinks();
  lay_cover(kOutdoorLevel, {{4, 4}, {5, 4}});
  start_scene();
  start_scene();
  ASSERT_EQ(g_maps.size(), 1u);
  EXPECT_EQ(g_maps[0].level, kOutdoorLevel);
  EXPECT_EQ(g_maps[0].cells_x, 9);
  EXPECT_EQ(g_maps[0].cells_z, 9);
  EXPECT_EQ(g_maps[0].origin_x, -512);
  EXPECT_EQ(g_maps[0].cell_size, 128);
  const std::vector<std::int16_t>& heights = g_map_heights[0];
  EXPECT_EQ(heights[4 * 9 + 4], -1000);
  EXPECT_EQ(heights[4 * 9 + 5], -1000);
  EXPECT_EQ(heights[0], runtime::weather::Cover::kEmpty);

  // Another level: its cover cannot be collected (no environment), so the
  // old one is neither kept for it nor sent.
  level(2);
  start_scene();
  EXPECT_EQ(g_maps.size(), 1u);
}

TEST_F(AtmospherePasses, ACollectedCoverIsDumpedOnceUnderTheLevelsName) {
  // One environment object: a 512-unit square roof at height -100.
  PsxModelSpec roof;
  roof.vertices = {{0, -100, 0}, {512, -100, 0}, {0, -100, 512}, {512, -100, 512}};
  roof.faces = {{.flags = 0, .corners = {0, 1, 2, 3}}};
  put_psx_model(a, 0x01400000, roof);
  register_model(a, 1, 0x01410000, 2, 0x01400000);
  put_world_object(a, 0x01420000, {.position = {0, 0, 0}, .model_index = 2, .slot = 1});
  put_u32(runtime::weather::kEnvironmentHead, 0x01420000);

  TempDir dir;
  const std::string prefix = (dir / "cover").string();
  setenv("PN_COVER_DUMP", prefix.c_str(), 1);
  atmosphere::state().weather = atmosphere::kSnow;
  level(3);
  with_sinks();
  ::testing::internal::CaptureStderr();
  start_scene();
  start_scene();
  const std::string log = ::testing::internal::GetCapturedStderr();
  unsetenv("PN_COVER_DUMP");

  EXPECT_EQ(log.rfind("weather: cover map of level 3: 2 faces, ", 0), 0u) << log;
  EXPECT_NE(log.find(" with something under (written)\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("cover map", 10), std::string::npos) << "collected and dumped once";
  EXPECT_EQ(read_file(dir / "cover_L3.ppm").substr(0, 2), "P6");
  ASSERT_EQ(g_maps.size(), 1u);
  EXPECT_EQ(g_maps[0].level, 3);
}

TEST_F(AtmospherePasses, TheMixHearsHowOpenTheSkyIsAboveTheCamera) {
  atmosphere::state().weather = atmosphere::kRain;
  atmosphere::state().intensity = 0;  // hiss = 0.1575 x openness, roof = 0.2975 x (1 - openness)
  with_sinks();
  put_u32(kSoundVolume, 6);
  camera_at(0, 0, 0);
  struct Case {
    std::vector<std::pair<int, int>> roofed;
    float openness;
  };
  // The probes at -260, 0 and 260 fall in cells 1 or 2, 4 and 6: all nine
  // covered; the centre and its column (2 + 1 + 1) and the +x column (3):
  // 7 of 10.
  std::vector<std::pair<int, int>> all, centre_and_east;
  for (int ix = 0; ix < 9; ++ix) {
    for (int iz = 0; iz < 9; ++iz) {
      all.emplace_back(ix, iz);
      if (ix >= 4) centre_and_east.emplace_back(ix, iz);
    }
  }
  for (const Case& c : {Case{{}, 1.0F}, Case{all, 0.0F}, Case{centre_and_east, 0.3F}}) {
    lay_cover(kOutdoorLevel, c.roofed);
    g_mixes.clear();
    start_scene();
    ASSERT_EQ(g_mixes.size(), 1u);
    const weather_sound::Mix& mix = g_mixes[0];
    EXPECT_NEAR(mix.level[weather_sound::kRainHiss], 0.1575F * c.openness, 1e-5) << c.openness;
    EXPECT_NEAR(mix.level[weather_sound::kRainRoof], 0.2975F * (1 - c.openness), 1e-5) << c.openness;
    EXPECT_FLOAT_EQ(mix.effects, 0.5F);
    EXPECT_EQ(mix.in_level, 1);
    EXPECT_EQ(mix.paused, 0);
  }
  put_u32(globals::kGamePause, 1);
  g_mixes.clear();
  start_scene();
  EXPECT_EQ(g_mixes.at(0).paused, 1);
}

}  // namespace
}  // namespace plankrun::testing
