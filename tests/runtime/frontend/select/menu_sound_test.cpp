// The front end's loop sound step and key table through their natives: the
// fade both ways never past the target, the level by the music volume with
// the sound volume word full for that one call, the stop the frame after
// silence, and no change without a loop voice.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kStep = 0x418150, kKeyTable = 0x418140;
constexpr std::uint32_t kVoice = 0x52CB38, kVolume = 0x561C84, kTarget = 0x561C94, kSoundVolume = 0x52BE44,
                        kMusic = 0x52BE48;

TEST(MenuSoundRows, BothRoutinesHaveTheirRows) {
  expect_native_rows({{0x418140, "Front_KeyTable", 0, 0}, {0x418150, "Front_UpdateMenuSound", 0, 0}});
}

class MenuSound : public KitsArena {
 protected:
  MenuSound() {
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "engine_004ad950") scale_seen.push_back(u32(kSoundVolume));
    };
    put_u32(kVoice, 7);
    put_u32(kSoundVolume, 0x1234);
    put_u32(kMusic, 255);
  }
  Words scale_seen;
};

TEST_F(MenuSound, TheVolumeFadesBy136NeverPastTheTargetAndStopsTheFrameAfterSilence) {
  struct Case {
    std::int32_t from, to;
    std::vector<int> volumes;
  };
  for (const Case& c : {Case{0, 1000, {136, 272, 408, 544, 680, 816, 952, 1000, 1000}},
                        Case{1000, 0, {864, 728, 592, 456, 320, 184, 48, 0}}}) {
    put_u32(kVoice, 7);
    a.put<std::int32_t>(kVolume, c.from);
    a.put<std::int32_t>(kTarget, c.to);
    forget_calls();
    std::vector<int> volumes;
    for (std::size_t i = 0; i < c.volumes.size(); ++i) {
      call(kStep);
      volumes.push_back(a.i32(kVolume));
    }
    EXPECT_EQ(volumes, c.volumes);
    const auto levels = args_of("engine_004ad950");
    ASSERT_EQ(levels.size(), c.volumes.size());
    EXPECT_EQ(levels.back(), (Words{7, static_cast<std::uint32_t>(c.volumes.back() / 2),
                                    static_cast<std::uint32_t>(c.volumes.back() / 2)}));
    EXPECT_TRUE(args_of("engine_004ad9f0").empty());
  }
  // The frame after the fade reached 0: the voice stops and is forgotten.
  call(kStep);
  EXPECT_EQ(args_of("engine_004ad9f0"), (std::vector<Words>{{7}}));
  EXPECT_EQ(a.i32(kVoice), -1);
  forget_calls();
  call(kStep);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(MenuSound, TheLevelFollowsTheMusicVolumeWithTheScaleFullForTheOneCall) {
  struct Case {
    std::int32_t music, volume;
    std::uint32_t level;
  };
  for (const Case& c : {Case{255, 1000, 500}, Case{0, 1000, 0}, Case{128, 1000, 250}, Case{100, 7, 1}}) {
    put_u32(kMusic, static_cast<std::uint32_t>(c.music));
    a.put<std::int32_t>(kVolume, c.volume);
    a.put<std::int32_t>(kTarget, c.volume);
    forget_calls();
    scale_seen.clear();
    call(kStep);
    EXPECT_EQ(args_of("engine_004ad950"), (std::vector<Words>{{7, c.level, c.level}})) << c.music;
    EXPECT_EQ(scale_seen, (Words{0x3FFF}));
    EXPECT_EQ(u32(kSoundVolume), 0x1234u);
  }
}

TEST_F(MenuSound, WithoutAVoiceNothingChangesAndTheKeyTableIsFixed) {
  put_u32(kVoice, 0xFFFFFFFF);
  a.put<std::int32_t>(kVolume, 0);
  a.put<std::int32_t>(kTarget, 1000);
  call(kStep);
  EXPECT_EQ(a.i32(kVolume), 0);
  EXPECT_EQ(u32(kSoundVolume), 0x1234u);
  EXPECT_TRUE(call_names().empty());
  put_u32(0x525500, 0xDEADBEEF);
  EXPECT_EQ(call(kKeyTable), 0x525500u);
}

}  // namespace
}  // namespace plankrun::testing
