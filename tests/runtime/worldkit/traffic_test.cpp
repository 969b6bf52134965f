// Traffic cars by retail address: the clean-up, the paced engine sound, the
// replay's playback, the drive along the path with its direction, speed,
// slowdown and node passing, the turn, the horn, and the collision check
// with its box choice, roof landing and the three hit reactions.

#include <gtest/gtest.h>

#include <array>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/worldkit/world_kit.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/object_script_builder.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

// The five routines under test, by guest address. The fixture calls them through method() with the
// car as the object, while a few tests go straight to world() to see a thrown fault or to pass a
// chosen driving direction.
constexpr std::uint32_t kDelete = 0x4128A0, kDestroy = 0x4128C0, kUpdate = 0x412960, kCheck = 0x412EF0,
                        kInteraction = 0x413000;
// Routines the car code calls out to. Tests find these calls by engine_call(address) and compare
// their arguments, so a changed address here shows up as a missing call rather than as a wrong
// value.
constexpr std::uint32_t kModifyPos = 0x4AD8B0, kVideoPlaying = 0x4CDE70, kBuildTransform = 0x461BF0,
                        kLoadCar = 0x4CDEF0, kStoreCar = 0x4CDE80, kPlaySound = 0x4AD620, kBail = 0x4904D0,
                        kVibrate = 0x48FFC0, kApplyGap = 0x48F690, kBitNew = 0x403D30, kLineSpark = 0x40B060,
                        kTranspose = 0x4F53E0, kCrapDist = 0x4C9620, kRnd = 0x4C9340, kSetCone = 0x406090;

// Guest blocks laid out by hand. Skater fields are used up to offset 0x30B8, so the two skaters
// need far more room between them than the car, matrix and box do.
constexpr std::uint32_t kCar = 0x300000, kOne = 0x380000, kTwo = 0x3A0000, kMatrix = 0x340000, kBox = 0x341000;
constexpr std::uint32_t kModels = 0x342000;
// The player words hold skater addresses, and zero means that there is no such player. Both the
// horn and the collision check have to pass over a zero word.
constexpr std::uint32_t kPlayerOne = 0x56A858, kPlayerTwo = 0x56A85C, kPlayerCount = 0x533F3C;
// A frame time of 256 is one full frame: at 128 the car covers half the distance, 2048 instead of
// 4096.
constexpr std::uint32_t kFrameTime = 0x56865C, kFrameCounter = 0x5685F4, kSfxVolume = 0x52BE44;
// One whole unit in the 20.12 fixed point of positions and velocities. The same 4096 stands for
// 1.0 in directions and matrices.
constexpr std::int32_t kUnit = 4096;

// A car of kind 213 with one distant player and no engine voice. Tests lay a path, change single
// fields of the car or the skaters, run one routine and then read guest memory and the recorded
// calls. The contact fixture further down builds on this one.
class Traffic : public TriggerArena {
 protected:
  Traffic() {
    route_node_routines();
    // These two are routed because tests depend on what they produce: the transposed matrix at
    // 0x7FF01700 and the distance that limits the horn. Their calls are still recorded and can be
    // counted.
    route({kTranspose, kCrapDist});
    // The pacing record is shared by the whole process. It is reset here and again in the
    // destructor, so that a test that sets fine_steps cannot change the frames on which a later
    // test refreshes its sound.
    runtime::framepacing::pacing() = runtime::framepacing::PacingRecord();
    put_u32(kFrameTime, 256);
    put_u32(kPlayerOne, kOne);
    put_u32(kPlayerCount, 1);
    // The class word. The object pass reaches the car's routines through the table at this
    // address, which only the object pass test fills in.
    put_u32(kCar, 0x5184E0);
    put_car(213);
    a.put<std::uint32_t>(kCar + 0x1D0, 0xFFFFFFFF);  // no engine voice
    // The sound interval is a divisor in the update and must not be zero. With 1, the sound is due
    // on each frame.
    a.put<std::uint32_t>(kCar + 0x1D4, 1);
    // The replay tests expect this same 3 as the second argument of the load and store calls.
    a.put<std::uint32_t>(kCar + 0x1E0, 3);
    // At 50000 units player one is beyond the reach of the horn and of the collision check until a
    // test moves it.
    put_vector(kOne + 0x08, {0, 0, 50000 * kUnit});  // far away
  }
  ~Traffic() override { runtime::framepacing::pacing() = runtime::framepacing::PacingRecord(); }

  // The kind is a 16-bit field. It selects the horn, the roof margin, the gap and the hit
  // reaction, so most contact tests loop over it.
  void put_car(std::uint32_t subtype) { a.put<std::uint16_t>(kCar + 0x3C, static_cast<std::uint16_t>(subtype)); }
  void put_vector(std::uint32_t at, std::array<std::int32_t, 3> v) {
    for (std::uint32_t i = 0; i < 3; ++i) a.put<std::int32_t>(at + 4 * i, v[i]);
  }
  std::array<std::int32_t, 3> vector(std::uint32_t at) const { return {a.i32(at), a.i32(at + 4), a.i32(at + 8)}; }

  // Path nodes (type 3) at whole-unit positions with their links; the car at
  // node 0, 110 units above it.
  void lay_path(const std::vector<std::pair<TrgTriple, std::vector<int>>>& nodes) {
    // The list is closed with an end node. Links are node indices, so the order of the argument
    // decides which node a link means.
    std::vector<TrgNode> list;
    for (const auto& [at, links] : nodes) list.push_back(trg_positioned(3, at, links));
    list.push_back(trg_end());
    lay(list);
    const TrgTriple first = nodes.front().first;
    // 0x6E000 is 110 x 4096. The y axis points down, so being above the node means subtracting.
    put_vector(kCar + 0x08, {first[0] * kUnit, first[1] * kUnit - 0x6E000, first[2] * kUnit});
    // Offset 0x1DC holds the index of the node that starts the current segment. It has to be reset
    // together with the position, or the progress would be measured on another segment.
    put_u32(kCar + 0x1DC, 0);
  }
  // Sound ids in the order they were played. Tests compare the whole list, so an extra sound or a
  // swapped order fails as well.
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& args : args_of(engine_call(kPlaySound))) ids.push_back(args.at(0));
    return ids;
  }
};

TEST_F(Traffic, RowsAnswerAtTheirAddresses) {
  // The last value of a row counts the arguments after the object: one for the delete flags, three
  // for the skater, matrix and box of the interaction.
  expect_native_rows({{kDelete, "TRG_DeleteTrafficObject", 2, 1},
                      {kDestroy, "TRG_DestroyTrafficObject", 2, 0},
                      {kUpdate, "TRG_UpdateTrafficObject", 2, 0},
                      {kCheck, "Traffic_Check", 2, 0},
                      {kInteraction, "TRG_ProcessTrafficInteraction", 2, 3}});
  EXPECT_EQ(runtime::worldkit::kCarFile, "car");
}

TEST_F(Traffic, DeletingACarLeavesTheCountAndTheListAndStopsItsVoice) {
  // Flag 1 also frees the car's memory, while 0 only takes the car apart. Everything else must
  // come out the same in both rounds.
  for (const std::uint32_t flags : {0u, 1u}) {
    forget_calls();
    put_u32(0x55FAEC, 4);
    put_u32(0x55F6B8, 2);  // live baddies
    // The class word, the counts and the voice are set again for each round, so that the second
    // deletion starts from the same car as the first.
    put_u32(kCar, 0x5184E0);
    put_u32(kCar + 0x1D0, 7);
    // The car's address is the result in both rounds, even when its memory has just been freed.
    EXPECT_EQ(method(kDelete, kCar, flags), kCar);
    EXPECT_EQ(u32(0x55FAEC), 3u);
    EXPECT_EQ(u32(0x55F6B8), 1u) << "the baddy's clean-up ran";
    EXPECT_EQ(args_of(engine_call(0x4801F0)), (Calls{{kCar, 0x55F6BC}}));
    EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (Calls{{7}}));
    EXPECT_EQ(args_of(engine_call(0x47FD60)), (flags == 1 ? Calls{{kCar}} : Calls{})) << flags;
  }
}

TEST_F(Traffic, TheEngineSoundFollowsTheCarOnItsPacedFramesAtTheEngineVolume) {
  lay_path({{{0, 0, 0}, {1}}, {{1000, 0, 0}, {0}}});
  put_u32(kCar + 0x1D0, 9);
  put_u32(0x55FAE8, 300);
  put_u32(kSfxVolume, 200);
  std::vector<std::uint32_t> volume_seen;
  // The volume is raised only while the sound call runs and is back at 200 afterwards, so it has
  // to be sampled inside the call. The earlier handler is copied first and called at the end,
  // because the path still needs the routed node routines.
  a.host.during = [&, routed = a.host.during](const SeenCall& call) {
    if (call.name == engine_call(kModifyPos)) volume_seen.push_back(u32(kSfxVolume));
    routed(call);
  };
  struct Case {
    std::uint32_t interval, frame;
    bool fine_steps, refreshed;
  };
  // By remainder of frame and interval: 7 % 1 = 0 refreshes and 3 % 2 = 1 does not. With fine
  // steps a remainder of 1 does refresh, as in 3 % 2 and 5 % 4, whereas 6 % 4 = 2 still waits.
  for (const Case& c : {Case{1, 7, false, true}, Case{2, 3, false, false}, Case{2, 3, true, true},
                        Case{4, 6, true, false}, Case{4, 5, true, true}}) {
    forget_calls();
    volume_seen.clear();
    runtime::framepacing::pacing().fine_steps = c.fine_steps;
    put_u32(kCar + 0x1D4, c.interval);
    put_u32(kFrameCounter, c.frame);
    method(kUpdate, kCar);
    // The call gets the voice from offset 0x1D0 and the address of the car's position, not a copy
    // of the coordinates.
    EXPECT_EQ(args_of(engine_call(kModifyPos)), (c.refreshed ? Calls{{9, kCar + 8}} : Calls{})) << c.interval << c.frame;
    EXPECT_EQ(volume_seen, c.refreshed ? std::vector<std::uint32_t>{600} : std::vector<std::uint32_t>{});
    EXPECT_EQ(u32(kSfxVolume), 200u) << "the volume word comes back";
  }
  // An interval of zero must end in a RetailFailure that names the division, not in a division by
  // zero in the host process.
  put_u32(kCar + 0x1D4, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().update_traffic_object(kCar); }),
            "division fault in the world objects");
}

TEST_F(Traffic, PlaybackOnlyRefreshesTheSoundAndLoadsThePosition) {
  lay_path({{{0, 0, 0}, {1}}, {{1000, 0, 0}, {0}}});
  put_u32(kCar + 0x1D0, 9);
  a.host.answers[engine_call(kVideoPlaying)] = 1;
  method(kUpdate, kCar);
  // The exact sequence matters: the sound is refreshed before playback is asked about, so engines
  // stay audible in a replay, and nothing is stored while one is played.
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(kModifyPos), engine_call(kVideoPlaying),
                                                    engine_call(kBuildTransform), engine_call(kLoadCar)}));
  // Loading passes the addresses of the position and the angles to be filled in, whereas storing
  // passes their values.
  EXPECT_EQ(args_of(engine_call(kLoadCar)), (Calls{{kOne, 3, kCar + 0x08, kCar + 0x14}}));
  EXPECT_EQ(a.i32(kCar + 0x08), 0) << "the car did not drive";
}

TEST_F(Traffic, TheDriveTakesItsSpeedFromTheVelocityAlongTheSegment) {
  struct Case {
    const char* what;
    std::int32_t start_x;  // 20.12, on a segment from x 0 to 1000 units
    std::int32_t velocity_x;
    std::int32_t frame_time;
    std::int32_t expected_velocity_x;
    std::int32_t expected_x;
  };
  // The speed is the velocity's part along the segment. It gains 4096 a frame below 0x50000, so
  // 0x4F000 becomes 0x50000 and then stays. The gain does not shrink with the frame time, only the
  // distance does. At 990 of 1000 units the car is in the last sixteenth: 4096 - 4096 / 16 = 3840.
  for (const Case& c : {
           Case{"at rest: one unit a frame", 0, 0, 256, 4096, 4096},
           Case{"backwards restarts at 4096", 0, -8192, 256, 4096, 4096},
           Case{"below the top speed it gains 4096", 0, 0x4F000, 256, 0x50000, 0x50000},
           Case{"from 0x50000 up it gains nothing", 0, 0x50000, 256, 0x50000, 0x50000},
           Case{"fast", 0, 0x60000, 256, 0x60000, 0x60000},
           Case{"half a frame, half the step", 0, 0, 128, 4096, 2048},
           Case{"the last sixteenth slows by a sixteenth", 990 * kUnit, 0, 256, 3840, 990 * kUnit + 3840},
       }) {
    // Laying the path again puts the car back on node 0, so no case starts from where the previous
    // one ended.
    lay_path({{{0, 0, 0}, {1}}, {{1000, 0, 0}, {0}}});
    put_vector(kCar + 0x08, {c.start_x, -0x6E000, 0});
    put_vector(kCar + 0x4C, {c.velocity_x, 0, 0});
    put_u32(kFrameTime, static_cast<std::uint32_t>(c.frame_time));
    method(kUpdate, kCar);
    EXPECT_EQ(vector(kCar + 0x4C), (std::array<std::int32_t, 3>{c.expected_velocity_x, 0, 0})) << c.what;
    EXPECT_EQ(vector(kCar + 0x08), (std::array<std::int32_t, 3>{c.expected_x, -0x6E000, 0})) << c.what;
    EXPECT_EQ(u32(kCar + 0x1DC), 0u) << c.what;
  }
}

TEST_F(Traffic, ACarLandingOnTheSegmentEndStaysAndPassesTheNodeNextFrame) {
  // The first segment is one unit long, exactly the first frame's step of 4096. The second runs
  // along z, at right angles, so distance carried over the node shows up in z alone.
  lay_path({{{0, 0, 0}, {1}}, {{1, 0, 0}, {2}}, {{1, 0, 100}, {0}}});
  method(kUpdate, kCar);
  EXPECT_EQ(a.i32(kCar + 0x08), kUnit) << "P = L keeps the segment";
  EXPECT_EQ(u32(kCar + 0x1DC), 0u);

  // Speed 4096 + 4096 along the segment; in its last sixteenth the step is
  // 8192 less a sixteenth, 7680, all of it left over past node 1 and driven
  // along the segment to node 2 at the first pass's speed.
  forget_calls();
  method(kUpdate, kCar);
  EXPECT_EQ(u32(kCar + 0x1DC), 1u);
  EXPECT_EQ(vector(kCar + 0x08), (std::array<std::int32_t, 3>{kUnit, -0x6E000, 7680}));
  // The unit direction of the last segment driven, left in guest memory with 4096 as 1.0.
  EXPECT_EQ(vector(0x7FF0EAA0), (std::array<std::int32_t, 3>{0, 0, kUnit}));
  EXPECT_EQ(vector(kCar + 0x4C), (std::array<std::int32_t, 3>{0, 0, 8192})) << "the first pass's speed";
  EXPECT_TRUE(assertions().empty());
  // The store is given the values after the drive. The word at 0x14 packs the pitch in its low
  // half and the yaw in its high half, and the 16-bit roll follows by itself.
  EXPECT_EQ(args_of(engine_call(kStoreCar)),
            (Calls{{kOne, 3, static_cast<std::uint32_t>(kUnit), static_cast<std::uint32_t>(-0x6E000), 7680,
                    u32(kCar + 0x14), a.get<std::uint16_t>(kCar + 0x18)}}));
}

TEST_F(Traffic, TwoNodesAtOnePlaceGiveTheDirectionAlongX) {
  lay_path({{{5, 0, 5}, {1}}, {{5, 0, 5}, {0}}});
  put_vector(kCar + 0x4C, {0, 0, 8192});
  // With no step the car does not run past the zero length, so the pass ends normally. The
  // velocity lies along z and has no part along the fallback direction, so the speed starts at 0
  // and gains 4096.
  put_u32(kFrameTime, 0);  // no step: the car stays on the segment
  method(kUpdate, kCar);
  EXPECT_EQ(vector(0x7FF0EAA0), (std::array<std::int32_t, 3>{kUnit, 0, 0}));
  EXPECT_EQ(vector(kCar + 0x4C), (std::array<std::int32_t, 3>{kUnit, 0, 0}));
}

TEST_F(Traffic, ALoopOfZeroLengthSegmentsEndsThroughTheFatalPath) {
  // Node 0 links to itself, so each segment has length 0 and the step of 4096 is never used up.
  // The limit on passes turns this into a reported failure instead of a hang.
  lay_path({{{5, 0, 5}, {0}}});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().update_traffic_object(kCar); }),
            "endless loop in TRG_UpdateTrafficObject: the path passes did not end within 4096 steps");
}

TEST_F(Traffic, APathNodeWithoutALinkIsReportedAndTheCarStands) {
  lay_path({{{0, 0, 0}, {}}, {{100, 0, 0}, {0}}});
  // Without a link there is no segment to measure, so the report replaces the drive. The update
  // still goes on to its recording step.
  method(kUpdate, kCar);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524EB8}));
  EXPECT_EQ(u32(0x568638), 678u);
  EXPECT_EQ(a.i32(kCar + 0x08), 0);
  EXPECT_EQ(calls_of(kStoreCar), 1u) << "the replay still records the car";
}

TEST_F(Traffic, ACarBehindItsSegmentIsReportedPassesTheNodeAndEndsItsPass) {
  // 100 units behind the segment's start: one frame's step leaves the
  // progress below 0. The car is put on the node at the segment's end and
  // drives no further this frame, rather than carrying the negative rest
  // from node to node.
  lay_path({{{0, 0, 0}, {1}}, {{1000, 0, 0}, {2}}, {{1000, 0, 1000}, {0}}});
  // One step brings the car from -100 to -99 units along the segment, which is still negative.
  put_vector(kCar + 0x08, {-100 * kUnit, -0x6E000, 0});
  method(kUpdate, kCar);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524E9C}));
  EXPECT_EQ(u32(kCar + 0x1DC), 1u);
  // The car is placed at the node's x and z but 110 units above it, the same height as in normal
  // driving.
  EXPECT_EQ(vector(kCar + 0x08), (std::array<std::int32_t, 3>{1000 * kUnit, -0x6E000, 0}));
  EXPECT_EQ(calls_of(kStoreCar), 1u);
}

TEST_F(Traffic, TheCarTurnsTowardItsSegment) {
  // Driving along +x: the yaw's target is the arctangent's 3073, the pitch's 0.
  struct Case {
    std::uint16_t yaw, pitch, expected_yaw, expected_pitch;
  };
  // Angles have 4096 steps to a circle and the turn takes the shorter way. From 0 the target 3073
  // is 1023 steps down, so the yaw goes back 256 to 3840, while from 2048 it goes up 256 to 2304.
  // Gaps of 73 or 127 close in one frame. A pitch of 4000 reaches 0 by going up through the wrap.
  for (const Case& c : {Case{0, 0, 3840, 0}, Case{3000, 100, 3073, 0}, Case{2048, 1000, 2304, 875},
                        Case{3200, 4000, 3073, 0}}) {
    lay_path({{{0, 0, 0}, {1}}, {{1000, 0, 0}, {0}}});
    a.put<std::uint16_t>(kCar + 0x16, c.yaw);
    a.put<std::uint16_t>(kCar + 0x14, c.pitch);
    a.put<std::uint16_t>(kCar + 0x18, 77);
    method(kUpdate, kCar);
    EXPECT_EQ(u16(kCar + 0x16), c.expected_yaw) << c.yaw;
    EXPECT_EQ(u16(kCar + 0x14), c.expected_pitch) << c.pitch;
    EXPECT_EQ(u16(kCar + 0x18), 77u) << "the roll is not touched";
  }
}

TEST_F(Traffic, TheHornSoundsOncePerEntryForTheFirstPlayerInTheCone) {
  put_car(217);
  put_u32(kPlayerTwo, kTwo);
  put_u32(kPlayerCount, 2);
  put_vector(kTwo + 0x08, {0, 0, 50000 * kUnit});
  // Seen from a car driving along +x, the first position is in front, the second at a right angle
  // and the third straight ahead but too far off.
  const std::array<std::int32_t, 3> ahead{500 * kUnit, 0, 100 * kUnit}, beside{0, 0, 500 * kUnit},
      far{2100 * kUnit, 0, 0};
  struct Frame {
    std::array<std::int32_t, 3> one, two;
    std::vector<std::uint32_t> sounds;
    std::uint32_t latch;
  };
  // The latch is set when a player enters the cone and cleared once nobody is in it. Frame 1 is
  // silent because player one never left, and frame 3 sounds again because frame 2 cleared the
  // latch. In frame 5 both players enter together and there is still one horn.
  const std::vector<Frame> frames{
      {ahead, beside, {272}, 1}, {ahead, ahead, {}, 1},      {beside, far, {}, 0},
      {far, ahead, {272}, 1},    {beside, beside, {}, 0},    {ahead, ahead, {272}, 1},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    forget_calls();
    put_vector(kOne + 0x08, frames[i].one);
    put_vector(kTwo + 0x08, frames[i].two);
    world().traffic_proximity(kCar, kUnit, 0);
    EXPECT_EQ(sounds(), frames[i].sounds) << "frame " << i;
    EXPECT_EQ(u32(kCar + 0x1E4), frames[i].latch) << "frame " << i;
    EXPECT_LE(calls_of(kRnd), 1u) << "only one player is considered";
  }
  forget_calls();
  // Player one now stands beside the car, which would clear the latch in play. During playback the
  // latch must stay as it was.
  a.host.answers[engine_call(kVideoPlaying)] = 1;
  put_vector(kOne + 0x08, beside);
  world().traffic_proximity(kCar, kUnit, 0);
  EXPECT_EQ(u32(kCar + 0x1E4), 1u) << "playback keeps the latch";
}

TEST_F(Traffic, APlayerWordOfZeroIsPassedOverByTheHorn) {
  // Guest 0 holds a position ahead of the car, where a skater read at 0 would stand.
  put_car(217);
  put_u32(kPlayerOne, 0);
  // The count says two players while the first word is zero, so the search has to go on to the
  // second word instead of stopping.
  put_u32(kPlayerTwo, kTwo);
  put_u32(kPlayerCount, 2);
  put_vector(0x08, {500 * kUnit, 0, 100 * kUnit});
  put_vector(kTwo + 0x08, {0, 0, 50000 * kUnit});
  world().traffic_proximity(kCar, kUnit, 0);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(u32(kCar + 0x1E4), 0u);
  EXPECT_EQ(calls_of(kCrapDist), 1u) << "only player two is measured";
  put_vector(kTwo + 0x08, {500 * kUnit, 0, 100 * kUnit});
  world().traffic_proximity(kCar, kUnit, 0);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{272})) << "the second player is still heard";
  EXPECT_EQ(u32(kCar + 0x1E4), 1u);
}

TEST_F(Traffic, EachKindHasItsHorn) {
  struct Case {
    std::uint32_t subtype, draw;
    std::vector<std::uint32_t> sounds;
  };
  // The draw chooses among a kind's horns, as with 290 and 291 for kind 215, and may choose
  // silence, as draw 3 does for 213. Kinds 218, 220 and the unknown 300 have no horn at all.
  for (const Case& c : {Case{213, 2, {112}}, Case{213, 3, {}}, Case{214, 0, {122}}, Case{215, 1, {291}},
                        Case{215, 0, {290}}, Case{216, 0, {251}}, Case{217, 1, {286}}, Case{218, 0, {}},
                        Case{219, 1, {329}}, Case{220, 0, {}}, Case{300, 0, {}}}) {
    forget_calls();
    put_car(c.subtype);
    // Clearing the latch makes each case a fresh entry. Without it only the first case could
    // sound.
    put_u32(kCar + 0x1E4, 0);
    a.host.answers[engine_call(kRnd)] = c.draw;
    put_vector(kOne + 0x08, {500 * kUnit, 0, 0});
    world().traffic_proximity(kCar, kUnit, 0);
    EXPECT_EQ(sounds(), c.sounds) << c.subtype << " draw " << c.draw;
    // The latch is set even where nothing sounded, so a silent draw is not repeated on the next
    // frame.
    EXPECT_EQ(u32(kCar + 0x1E4), 1u);
  }
}

TEST_F(Traffic, TheObjectPassRunsTheCarAndDeletesItThroughItsClass) {
  const ClassSlots slots = traffic_class_slots();
  for (std::uint32_t i = 0; i < slots.size(); ++i) put_u32(0x5184E0 + 4 * i, slots[i]);
  // The object pass calls through the class table, which reaches the host as a service call named
  // after the slot. Handing slots 0 and 3 to the native routines lets the pass run the real update
  // and deletion.
  a.host.during = [&, routed = a.host.during](const SeenCall& call) {
    for (const std::uint32_t slot : {slots[0], slots[3]}) {
      if (call.name == runtime::pcplatform::vcall_service_name(slot)) {
        a.host.answers[call.name] = kitdll::call_native_or_seam(slot, call.args);
      }
    }
    routed(call);
  };
  lay_path({{{0, 0, 0}, {1}}, {{1000, 0, 0}, {0}}});
  // The car is the only object on the list, and its count starts at 1 so that the deletion can be
  // seen to bring it to 0.
  put_u32(0x55F6BC, kCar);
  put_u32(0x55FAEC, 1);
  call(0x480FF0, 0x55F6BC);
  EXPECT_EQ(a.i32(kCar + 0x08), kUnit) << "one frame's drive";

  a.put<std::uint16_t>(kCar + 0x6A, 0xC0);  // dying, its deletion due
  call(0x480FF0, 0x55F6BC);
  EXPECT_EQ(u32(0x55FAEC), 0u);
  EXPECT_EQ(args_of(engine_call(0x47FD60)), (Calls{{kCar}})) << "freed";
}

// The car at the origin with the identity matrix and a box of x -50..50,
// y -150..0 (the roof up), z -30..30; the skater is placed relative to it.
class TrafficContact : public Traffic {
 protected:
  TrafficContact() {
    // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix, which makes it the identity in 4.12
    // fixed point.
    for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
    put_bounds(kBox, {50, -50, 0, -150, 30, -30});
    put_vector(kCar + 0x08, {0, 0, 0});
    put_vector(kCar + 0x4C, {3000, 500, 600});
    // A fixed draw makes the results exact: the grunt is 28 + 1 = 29, and the sideways throw gets
    // 1 as its random part.
    a.host.answers["rnd"] = 1;
    a.host.answers[engine_call(kBitNew)] = 0x390000;
    // Four different marker values, one behind each group of kinds, so that the argument of the
    // gap call tells which word was read.
    put_u32(0x52E5A0, 0xA0);
    put_u32(0x52E2E0, 0xE0);
    put_u32(0x52E2E4, 0xE4);
    put_u32(0x52E5A4, 0xA4);
  }
  // Bounds are 16-bit whole units with the maximum before the minimum on each axis.
  void put_bounds(std::uint32_t at, std::array<std::int16_t, 6> bounds) {
    for (std::uint32_t i = 0; i < 6; ++i) a.put<std::int16_t>(at + 2 * i, bounds[i]);
  }
  // The skater at whole units (x, y, z), still since the last frame.
  void place(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t physics) {
    put_vector(skater + 0x08, {x * kUnit, y * kUnit, z * kUnit});
    // Offset 0xBC is last frame's position. Keeping it equal to the present one leaves the contact
    // to depend on where the skater stands, not on movement.
    put_vector(skater + 0xBC, {x * kUnit, y * kUnit, z * kUnit});
    put_vector(skater + 0x4C, {1000, 2000, -4000});
    // State 1 is in the air and 0 is on the ground. Only a skater in the air can bounce off the
    // roof.
    put_u32(skater + 0x30B8, physics);
  }
  // Calls the interaction directly with a ready matrix and box, so these tests do not depend on
  // how the check chooses a box.
  void touch(std::uint32_t skater = kOne) { method(kInteraction, kCar, skater, kMatrix, kBox); }
};

TEST_F(TrafficContact, ASkaterAboveTheRoofMarginBouncesElseIsHit) {
  struct Case {
    std::uint32_t subtype, physics;
    std::int32_t height;  // units above the car
    bool bounces;
  };
  // Kind 215 needs more than 100 units of height: 100 is a hit and 101 a bounce. Kind 213 bounces
  // at 1 already, but not from the ground state, even at 50.
  for (const Case& c : {Case{215, 1, 100, false}, Case{215, 1, 101, true}, Case{216, 1, 100, false},
                        Case{213, 1, 1, true}, Case{213, 0, 50, false}, Case{219, 1, 20, true}}) {
    forget_calls();
    put_car(c.subtype);
    place(kOne, 10, -c.height, 0, c.physics);
    // The skater remembers the last car that hit it and ignores that car afterwards, so the word
    // is cleared before each case.
    put_u32(kOne + 0x29B8, 0);
    touch();
    EXPECT_EQ(u32(kOne + 0x29B8), kCar) << c.subtype << " at " << c.height;
    EXPECT_EQ(calls_of(kBail), c.bounces ? 0u : 1u) << c.subtype << " at " << c.height;
    EXPECT_EQ(calls_of(kApplyGap), c.bounces ? 1u : 0u) << c.subtype << " at " << c.height;
  }
}

TEST_F(TrafficContact, TheRoofLandingThrowsTheSkaterUpWithItsGapAndSparks) {
  struct Case {
    std::uint32_t subtype;
    std::vector<std::uint32_t> sounds;
    std::uint32_t gap;
    std::int32_t points;
  };
  // The grunt (28 + rnd(3)) comes first.
  for (const Case& c : {Case{213, {29, 40}, 0xA0, -1000}, Case{215, {29, 40}, 0xE0, -1000},
                        Case{216, {29, 40}, 0xE4, -1000}, Case{219, {29, 332, 48}, 0xA4, -2000}}) {
    forget_calls();
    put_car(c.subtype);
    place(kOne, 0, -120, 0, 1);
    put_u32(kOne + 0x29B8, 0);
    touch();
    // The velocity (1000, 2000, -4000) is halved, then 0x1E000, which is 30 units, is taken from
    // y. Negative y is up, so this is the throw into the air.
    EXPECT_EQ(vector(kOne + 0x4C), (std::array<std::int32_t, 3>{500, 1000 - 0x1E000, -2000})) << c.subtype;
    EXPECT_EQ(sounds(), c.sounds) << c.subtype;
    EXPECT_EQ(args_of(engine_call(kApplyGap)),
              (Calls{{kOne, c.gap, static_cast<std::uint32_t>(c.points), 0, 0xFFFFFFFF}}));
    EXPECT_EQ(args_of(engine_call(kVibrate)), (Calls{{kOne, 8, 1, 150}}));
    EXPECT_EQ(calls_of(kBitNew), 20u);
    EXPECT_EQ(args_of(engine_call(kLineSpark)).front(),
              (std::vector<std::uint32_t>{0x390000, kOne, 0x56AF28, static_cast<std::uint32_t>(-40), 4096, 5}));
    EXPECT_EQ(args_of(engine_call(kSetCone)), (Calls{{0x7FF01730}}));
    EXPECT_EQ(args_of(engine_call(0x406070)), (Calls{{kOne + 0x14}}));
    EXPECT_EQ(u32(0x5244CC), 1u);
  }
}

TEST_F(TrafficContact, With250LiveBitsARoofLandingMakesNoSparks) {
  // The limit is tested once before the batch: at 249 all twenty sparks are still made, and at 250
  // none. The gap is awarded either way.
  for (const std::uint32_t bits : {249u, 250u}) {
    forget_calls();
    put_u32(0x55F72C, bits);
    place(kOne, 0, -120, 0, 1);
    put_u32(kOne + 0x29B8, 0);
    touch();
    EXPECT_EQ(calls_of(kApplyGap), 1u);
    EXPECT_EQ(calls_of(kBitNew), bits == 250 ? 0u : 20u);
  }
}

TEST_F(TrafficContact, EachKindKnocksTheSkaterDownItsOwnWay) {
  struct Case {
    std::uint32_t subtype;
    std::array<std::int32_t, 3> velocity;
    std::vector<std::uint32_t> sounds;
  };
  // Car velocity (3000, 500, 600), skater velocity y 2000, rnd answers 1;
  // the grunt (28 + rnd(3)) comes before the kind's hit sound.
  for (const Case& c : {
           // Pushed off: (4 x 3000 / 3 + 600 / 2, -81920, 4 x 600 / 3 - 3000 / 2).
           Case{215, {4300, -81920, -700}, {114, 29, 293}},
           // Thrown back: (-3000 >> 2, |2000| - 409600, -600 >> 2).
           Case{219, {-750, 2000 - 409600, -150}, {29, 331, 47}},
           // General, |cx| > |cz|: w = 4500, c = 1 + 1125, v = 600 + c.
           Case{213, {4500, 500 - 92160, 1726}, {114, 29, 116}},
           Case{214, {4500, 500 - 92160, 1726}, {114, 29, 126}},
           Case{216, {4500, 500 - 92160, 1726}, {114, 29, 120}},
           Case{217, {4500, 500 - 92160, 1726}, {114, 29, 262}},
           Case{218, {4500, 500 - 92160, 1726}, {114, 29}},
       }) {
    forget_calls();
    put_car(c.subtype);
    place(kOne, 10, -10, 0, 0);
    put_u32(kOne + 0x29B8, 0);
    touch();
    EXPECT_EQ(vector(kOne + 0x4C), c.velocity) << c.subtype;
    EXPECT_EQ(sounds(), c.sounds) << c.subtype;
    EXPECT_EQ(args_of(engine_call(kBail)), (Calls{{kOne, 1, 1}})) << c.subtype;
    // A hit shakes harder than a roof landing, with 12 and 255 where the landing passes 8 and 150.
    EXPECT_EQ(args_of(engine_call(kVibrate)), (Calls{{kOne, 12, 1, 255}})) << c.subtype;
    EXPECT_EQ(u32(kOne + 0x29B8), kCar);
  }
  // |cz| >= |cx|: v = cz + cz / 2, c = rnd(v >> 1) + (v >> 2), w = cx + c.
  forget_calls();
  put_car(213);
  // The first case's x and z are exchanged, so the main throw has to move to z and the random
  // sideways part to x: 3000 + 1500 = 4500 and 1 + 1125 = 1126.
  put_vector(kCar + 0x4C, {600, 500, 3000});
  place(kOne, 10, -10, 0, 0);
  put_u32(kOne + 0x29B8, 0);
  touch();
  EXPECT_EQ(vector(kOne + 0x4C), (std::array<std::int32_t, 3>{600 + 1126, 500 - 92160, 4500}));
}

TEST_F(TrafficContact, NothingHappensOutsideTheBoxOrForTheCarThatHitLast) {
  struct Case {
    const char* what;
    std::array<std::int32_t, 3> at;
    std::uint32_t last_car, bail_flag, physics, box;
  };
  // Each case spoils one condition of a contact that would otherwise count. At z 60 the skater is
  // past the box's 30 units plus the 20-unit margin, while 49 further down is within it.
  for (const Case& c : {
           Case{"the same car again", {10, -10, 0}, kCar, 0, 0, kBox},
           Case{"bailing in the air", {10, -10, 0}, 0, 1, 1, kBox},
           Case{"beside the box", {10, -10, 60}, 0, 0, 0, kBox},
           Case{"beyond the reach", {1000, -10, 0}, 0, 0, 0, kBox},
           Case{"no box chosen", {10, -10, 0}, 0, 0, 0, 0},
       }) {
    forget_calls();
    place(kOne, c.at[0], c.at[1], c.at[2], c.physics);
    put_u32(kOne + 0x29B8, c.last_car);
    put_u32(kOne + 0x2F64, c.bail_flag);
    method(kInteraction, kCar, kOne, kMatrix, c.box);
    // No call at all may be made, so these cases must be turned away before any sound, bail or
    // random draw.
    EXPECT_TRUE(call_names().empty()) << c.what;
    EXPECT_EQ(u32(kOne + 0x29B8), c.last_car) << c.what;
  }
  // Within the 20-unit margin of the box counts as touching.
  forget_calls();
  place(kOne, 10, -10, 49, 0);
  put_u32(kOne + 0x29B8, 0);
  put_u32(kOne + 0x2F64, 0);
  touch();
  EXPECT_EQ(u32(kOne + 0x29B8), kCar);
}

TEST_F(TrafficContact, TheCheckPicksTheWidestBoxAndTestsInTheTransposedFrame) {
  // The car turned a quarter about y: car-frame x is world -z.
  const std::int16_t turned[9] = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};
  for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(kCar + 0x118 + 2 * i, turned[i]);
  // Box 0: 10 x 10 about the car; box 1: 100 x 100 at car-frame x -300..-200.
  const std::uint32_t small = 0x343000, wide = 0x343100;
  // A model's bounds start 12 bytes into it, which is why other tests pass kBox - 12 as a model
  // address.
  put_bounds(small + 12, {5, -5, 0, -150, 5, -5});
  put_bounds(wide + 12, {-200, -300, 0, -150, 50, -50});
  put_u32(kModels, small);
  put_u32(kModels + 4, wide);
  // The byte at 0x1F selects a record of 68 bytes. The record starts with the address of the model
  // list and has the number of models at offset 0x24.
  a.put<std::uint8_t>(kCar + 0x1F, 2);
  put_u32(0x56D43C + 68 * 2, kModels);
  a.put<std::uint16_t>(0x56D43C + 68 * 2 + 0x24, 2);
  // World z 250 becomes car-frame x -250, inside -300..-200. With the untransposed matrix it would
  // be +250 and miss, and the small box about the car is out of reach either way.
  place(kOne, 0, -10, 250, 0);
  method(kCheck, kCar);
  EXPECT_EQ(u32(kOne + 0x29B8), kCar) << "the wide box, in the car's frame";
  EXPECT_EQ(a.i16(0x7FF01700 + 4), -4096) << "the transposed matrix";

  // Equal footprints: the first box counts.
  put_bounds(small + 12, {-200, -300, 0, -150, 150, 50});
  put_bounds(wide + 12, {-200, -300, 0, -150, 50, -50});
  put_u32(kOne + 0x29B8, 0);
  method(kCheck, kCar);
  // Both footprints are now 100 x 100, but the first spans z 50..150 and the skater is at z 0,
  // outside even with the margin. The second box would have hit, so an empty word shows that the
  // first was chosen.
  EXPECT_EQ(u32(kOne + 0x29B8), 0u);
}

TEST_F(TrafficContact, APlayerOrLocalSkaterWordOfZeroIsNotChecked) {
  const std::uint32_t model = 0x56D43C;
  put_u32(model, kModels);
  put_u32(kModels, kBox - 12);
  a.put<std::uint16_t>(model + 0x24, 1);
  for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(kCar + 0x118 + 2 * i, i % 4 == 0 ? 4096 : 0);
  // A skater read at guest 0 would stand inside the box and be hit.
  place(0, 10, -10, 0, 0);
  put_u32(kPlayerTwo, kTwo);
  place(kTwo, 10, -10, 0, 0);
  struct Case {
    const char* what;
    std::uint8_t network;
    std::uint32_t one, local;
    std::uint32_t two_hit;  // the car in player two's last-car word after the check
  };
  // Outside network play the missing first player is skipped and player two is still hit. In
  // network play only the local word counts, so with that at zero nobody is tested, although
  // player two stands in the box.
  for (const Case& c : {Case{"no first player", 0, 0, kTwo, kCar}, Case{"no local skater", 1, kOne, 0, 0}}) {
    forget_calls();
    put_u32(kPlayerOne, c.one);
    a.put<std::uint8_t>(0x6A3B21, c.network);
    put_u32(0x6A3A88, c.local);
    // A check that took a zero word for an address would leave the car in this word, so it is
    // cleared and watched like the skaters' own.
    put_u32(0x29B8, 0);
    put_u32(kOne + 0x29B8, 0);
    put_u32(kTwo + 0x29B8, 0);
    method(kCheck, kCar);
    EXPECT_EQ(u32(0x29B8), 0u) << c.what;
    EXPECT_EQ(u32(kOne + 0x29B8), 0u) << c.what;
    EXPECT_EQ(u32(kTwo + 0x29B8), c.two_hit) << c.what;
    EXPECT_EQ(calls_of(kBail), c.two_hit != 0 ? 1u : 0u) << c.what;
  }
}

TEST_F(TrafficContact, NetworkPlayTestsOnlyTheLocalPlayer) {
  const std::uint32_t model = 0x56D43C;
  put_u32(model, kModels);
  put_u32(kModels, kBox - 12);
  a.put<std::uint16_t>(model + 0x24, 1);
  for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(kCar + 0x118 + 2 * i, i % 4 == 0 ? 4096 : 0);
  // The player count is still 1 from the fixture, yet player two gets tested below. The check goes
  // by the player words and not by the count.
  put_u32(kPlayerTwo, kTwo);
  place(kOne, 10, -10, 0, 0);
  place(kTwo, -10, -10, 0, 0);
  a.put<std::uint8_t>(0x6A3B21, 1);
  put_u32(0x6A3A88, kTwo);
  method(kCheck, kCar);
  EXPECT_EQ(u32(kOne + 0x29B8), 0u);
  EXPECT_EQ(u32(kTwo + 0x29B8), kCar);

  a.put<std::uint8_t>(0x6A3B21, 0);
  // Player two was hit in the network round and would be ignored as hit by the same car, so its
  // word is cleared before the second check.
  put_u32(kTwo + 0x29B8, 0);
  method(kCheck, kCar);
  EXPECT_EQ(u32(kOne + 0x29B8), kCar) << "both players outside network play";
  EXPECT_EQ(u32(kTwo + 0x29B8), kCar);

  forget_calls();
  a.host.answers[engine_call(kVideoPlaying)] = 1;
  method(kCheck, kCar);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(kVideoPlaying)})) << "playback tests nothing";
}

}  // namespace
}  // namespace plankrun::testing
