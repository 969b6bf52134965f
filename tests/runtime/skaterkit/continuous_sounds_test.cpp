// The skater's four looping voices by retail address: which state starts and
// stops each, the grind and rolling sounds by rail type and terrain, the
// rolling volume and pitch from the speed, the air voice's start and fade,
// and the order of the sound calls. The speed stat reads 0 here, so the
// stat scale Q is 329142 and Q / 16 is 20571.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Sequence = std::vector<std::pair<std::string, Words>>;

constexpr std::uint32_t kSounds = 0x49C970;
constexpr std::uint32_t kPlay = 0x4AD620, kStop = 0x4AD9F0, kFrequency = 0x4AD890, kPositional = 0x4AD950;
constexpr std::uint32_t kState = 0x30B8, kVelocity = 0x4C, kBlock = 0x2F64, kVariant = 0x2C0C, kRail = 0x2E8C;
constexpr std::uint32_t kVolumePercent = 0x3084, kPitchPercent = 0x3088;
constexpr std::uint32_t kSwept = 0x308C, kGrind = 0x3090, kRoll = 0x3094, kAir = 0x3098;
constexpr std::uint32_t kLoopPitch = 0x309C, kLoopVolume = 0x30A0, kTerrain = 0x30B0, kRollTerrain = 0x30B4;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kVoice = 21;

struct Sounds : ContactFixture {
  Sounds() {
    for (const std::uint32_t voice : {kSwept, kGrind, kRoll, kAir}) set(voice, kNone);
    answer(kPlay, kVoice);
  }
  // The sound calls in order (the speed stat's own calls left out).
  Sequence sounds() const {
    Sequence out;
    for (const auto& call : engine_sequence()) {
      for (const std::uint32_t address : {kPlay, kStop, kFrequency, kPositional}) {
        if (call.first == engine(address)) out.push_back(call);
      }
    }
    return out;
  }
  void run(std::uint32_t state) {
    set(kState, state);
    forget_calls();
    method(kSounds, kSkater);
  }
  static std::pair<std::string, Words> play(std::uint32_t sound, std::uint32_t volume = 0x2000) {
    return {engine(kPlay), {sound, volume, 0}};
  }
  static std::pair<std::string, Words> stop(std::uint32_t voice) { return {engine(kStop), {voice}}; }
  static std::pair<std::string, Words> pitch(std::uint32_t voice, std::uint32_t p) {
    return {engine(kFrequency), {voice, p}};
  }
  static std::pair<std::string, Words> volume(std::uint32_t voice, std::uint32_t v) {
    return {engine(kPositional), {voice, v, v}};
  }
};

TEST_F(Sounds, StandingStillOnTerrainOneRollsSilentlyAtTheLowestPitch) {
  set(kTerrain, 1);
  run(0);
  EXPECT_EQ(sounds(), (Sequence{play(73), volume(kVoice, 0), pitch(kVoice, 700)}));
  EXPECT_EQ(field(kRoll), kVoice);
  EXPECT_EQ(field(kRollTerrain), 1u);
  EXPECT_EQ(field(kLoopPitch), 700u);
  EXPECT_EQ(field(kLoopVolume), 0u);
  run(7);  // the voice keeps playing, its volume and pitch updated
  EXPECT_EQ(sounds(), (Sequence{volume(kVoice, 0), pitch(kVoice, 700)}));
}

TEST_F(Sounds, TheRollingSoundByTerrain) {
  const std::pair<std::uint32_t, std::uint32_t> by_terrain[] = {{1, 73},  {2, 1},   {3, 33},  {4, 169}, {5, 61},
                                                            {6, 72},  {8, 57},  {12, 55}, {13, 56}, {14, 105},
                                                            {15, 119}, {0, 0},  {7, 0},   {9, 0}};
  for (const auto& [terrain, sound] : by_terrain) {
    set(kRoll, kNone);
    set(kTerrain, terrain);
    run(0);
    EXPECT_EQ(sounds().at(0), play(sound)) << terrain;
    EXPECT_EQ(field(kVolumePercent), terrain == 5 ? 40u : 100u);
    EXPECT_EQ(field(kPitchPercent), terrain == 5 ? 150u : 100u);
  }
}

TEST_F(Sounds, RollingPitchAndVolumeFollowTheSpeed) {
  set_vector(kSkater + kVelocity, {192000, 0, 0});  // floor root of the Q12 dot product: 3000
  struct Case {
    std::uint32_t terrain, volume, pitch;
  };
  // pitch0 = (3000 << 17) / 329142 = 1194, clamped to 1023, then scaled by the pitch percent;
  // volume = ((3000 x 0x1FA00) / 20571) x percent / 100 = 18891 x percent / 100.
  for (const Case& c : {Case{1, 18891, 1023}, Case{5, 7556, 1534}}) {
    set(kRoll, kNone);
    set(kTerrain, c.terrain);
    run(0);
    EXPECT_EQ(sounds(), (Sequence{play(c.terrain == 5 ? 61 : 73), volume(kVoice, c.volume), pitch(kVoice, c.pitch)}));
  }
}

TEST_F(Sounds, TheRollVoiceRestartsOnANewTerrainAndStopsWhileBlocked) {
  set(kRoll, 9);
  set(kRollTerrain, 1);
  set(kTerrain, 2);
  run(0);
  EXPECT_EQ(sounds(), (Sequence{stop(9), play(1), volume(kVoice, 0), pitch(kVoice, 700)}));
  set(kBlock, 1);
  run(0);
  EXPECT_EQ(sounds(), (Sequence{stop(kVoice)}));
  EXPECT_EQ(field(kRoll), kNone);
  run(0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Sounds, TheGrindSoundByRailTypeAndVariant) {
  const std::uint32_t plain[] = {11, 209, 211, 212}, variant[] = {206, 12, 207, 208};
  for (std::uint32_t rail = 0; rail < 4; ++rail) {
    for (const std::uint32_t flag : {0u, 1u}) {
      set(kGrind, kNone);
      set(kRail, rail);
      set(kVariant, flag);
      run(4);
      EXPECT_EQ(sounds(), (Sequence{play(flag != 0 ? variant[rail] : plain[rail])}));
      EXPECT_EQ(field(kGrind), kVoice);
    }
  }
  run(4);  // playing: unchanged
  EXPECT_TRUE(sounds().empty());
  set(kGrind, kNone);
  set(kRail, 4);
  run(4);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536D00}));
  EXPECT_EQ(field(kGrind), kNone);
}

TEST_F(Sounds, TheAirVoiceStartsBySpeedAndFades) {
  struct Case {
    std::uint32_t state;
    std::int32_t vx;
    std::uint32_t volume, pitch;
  };
  // volume = (v x 200) / 20571, played at two thirds; pitch (v << 11) / 329142 within 400..1023.
  const Case cases[] = {{1, 192000, 1866, 1023}, {2, 12800, 124, 400}, {8, 0, 2916, 1023}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    set(kAir, kNone);
    set_vector(kSkater + kVelocity, {c.vx, 0, 0});
    run(c.state);
    const std::uint32_t faded = c.volume - (c.volume >> 5);
    EXPECT_EQ(sounds(), (Sequence{play(7, c.volume * 2 / 3), pitch(kVoice, c.pitch), volume(kVoice, faded)}));
    EXPECT_EQ(field(kLoopPitch), c.pitch);
    EXPECT_EQ(field(kLoopVolume), faded);
  }
  set(kLoopVolume, 64);
  run(1);
  EXPECT_EQ(sounds(), (Sequence{volume(kVoice, 62)}));
  set(kLoopVolume, 31);
  run(1);  // below 32 the volume no longer changes
  EXPECT_EQ(field(kLoopVolume), 31u);
  set(kLoopVolume, 0);
  run(1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Sounds, EachStateStopsTheVoicesOfTheOthers) {
  struct Case {
    std::uint32_t state;
    Sequence stops;
  };
  const Case cases[] = {
      {3, {stop(10), stop(11), stop(12), stop(13)}},
      {6, {stop(10), stop(11), stop(12), stop(13)}},
      {5, {stop(11), stop(12), stop(13)}},
      {4, {stop(10), stop(12), stop(13)}},
      {1, {stop(10), stop(11), stop(12)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    set(kSwept, 10);
    set(kGrind, 11);
    set(kRoll, 12);
    set(kAir, 13);
    set(kLoopVolume, 0);
    run(c.state);
    EXPECT_EQ(sounds(), c.stops);
  }
  // Entering state 5 starts the swept contact voice.
  set(kSwept, kNone);
  set(kGrind, 11);
  set(kRoll, 12);
  set(kAir, 13);
  run(5);
  EXPECT_EQ(sounds(), (Sequence{play(15), stop(11), stop(12), stop(13)}));
  EXPECT_EQ(field(kSwept), kVoice);
}

}  // namespace
}  // namespace plankrun::testing
