// Replay playback by retail address: the replay camera's choice of point and
// its framing or zoom, the end of a stream, fast-forwarding, the effects of a
// replayed grind, and pausing and stepping.

#include <deque>

#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

class Playback : public ReplayFixture {
 protected:
  static constexpr std::uint32_t kCamera = 0x720000;
  static constexpr std::uint32_t kNodeData = 0x730000;
  static constexpr std::uint32_t kView = 0x740000;
  static constexpr std::uint32_t kWords = 0x524CB8;

  Playback() {
    put_u32(kSkater + 0x29B0, kCamera);
    put_u32(0x563A38, kView);
    a.host.answers["engine_004ca0c0"] = 1;  // every sight line clear
    a.host.answers["engine_004c9340"] = 2;  // Rnd(5): 2, a low byte of 70
    a.host.during = [this](const SeenCall& c) { answer(c); };
    // As a stream set-up leaves them: no current, previous or left-out point.
    put_u32(kFirst + 40, 0xFFFFFFFF);
    put_u32(kFirst + 64, 0xFFFFFFFF);
    put_u32(kFirst + 72, 0xFFFFFFFE);
  }
  // Camera points: node 10 + i at distance distances[i], of the kind and row given.
  struct Point {
    std::uint32_t distance;
    std::int16_t kind, row;
  };
  void points(const std::vector<Point>& list) {
    put_u32(0x55FAE4, static_cast<std::uint32_t>(list.size()));
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      a.put(0x55FA58 + 2 * i, static_cast<std::int16_t>(10 + i));
      a.put_i16s(kNodeData + 16 * (10 + i), {list[i].kind, list[i].row});
      distances_[10 + i] = list[i].distance;
    }
  }
  void answer(const SeenCall& c) {
    if (c.name == "engine_004c8650") {  // the node's position (x = its distance) and data
      a.put_i32s(c.args.at(0), {static_cast<int>(distances_[c.args.at(1)]), 7, 9});
      a.host.answers[c.name] = kNodeData + 16 * c.args.at(1);
    } else if (c.name == "engine_004c9620") {
      a.host.answers[c.name] = u32(c.args.at(1));
    } else if (c.name == "engine_004ca0c0" && !sight_.empty()) {
      a.host.answers[c.name] = sight_.front();
      sight_.pop_front();
    }
  }
  void trigger() { call(0x411FC0, kSkater); }
  std::int32_t current() const { return a.i32(kFirst + 40); }
  std::int16_t view() const { return a.i16(kView + 12); }

  std::map<std::uint32_t, std::uint32_t> distances_;
  std::deque<std::uint32_t> sight_;  // answers of the sight checks, in order
};

TEST_F(Playback, TheNearestPointThatCanSeeTheSkaterBecomesTheCameraPoint) {
  put_u32(kWords, 0x100);  // zoom by distance
  points({{500, 1, 0}, {300, 1, 0}, {400, 1, 0}});
  // The camera sees the skater, the best point (300) does not, the second does.
  sight_ = {1, 0, 1};
  a.host.answers["engine_004c9590"] = 1000;
  trigger();
  EXPECT_EQ(current(), 0);  // the 500 point: the 400 point never became second
  EXPECT_EQ(a.i32s(kFirst + 44, 3), (std::vector<int>{500, 7, 9}));
  EXPECT_EQ(u32(kWords), 0x546u);
  EXPECT_EQ(u32(kCamera + 1284), 2u);
  EXPECT_EQ(u32(kCamera + 988), kSkater);
  EXPECT_EQ(a.get<std::uint8_t>(kCamera + 940), 0);
  EXPECT_EQ(a.i32s(kCamera + 960, 3), (std::vector<int>{500, 7, 9}));
  EXPECT_EQ(view(), 70 * 34130 / 1000);
}

TEST_F(Playback, FarPointsAreNeverChosenAndDistantOnesZoomLess) {
  put_u32(kFirst + 40, 0xFFFFFFFF);
  points({{9500, 0, 5}, {5000, 0, 5}});
  trigger();
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(u32(kWords + 4) & 0xFFF, 0x800u + 70);
  EXPECT_EQ(u32(kWords) & 0xFF, (300000u - 30 * 5000) / 6000 + 10);
  EXPECT_EQ(u32(kCamera + 1284), 1u);
  EXPECT_EQ(u32(kCamera + 932), kSkater);
  EXPECT_EQ(u32(kFirst + 76), 5u);
  EXPECT_EQ(view(), 2930);
  EXPECT_EQ(a.i32s(0x524A40, 3), (std::vector<int>{195, 50, -17}));
  EXPECT_EQ(u32(kCamera + 1460), 0x800u);

  // Row 3 frames nothing but the camera word.
  a.put(kView + 12, std::int16_t{1});
  put_u32(kFirst + 76, 3);
  trigger();
  EXPECT_EQ(view(), 1);
  EXPECT_EQ(u32(kCamera + 1460), 0u);

  // Only points beyond 9000: no switch.
  put_u32(kFirst + 40, 0xFFFFFFFF);
  points({{9001, 0, 0}});
  trigger();
  EXPECT_EQ(current(), -1);
  points({});
  trigger();
  EXPECT_EQ(current(), -1);
}

TEST_F(Playback, AZoomByDistanceKeepsTheDistanceWithinItsLimits) {
  points({});
  put_u32(kFirst + 40, 1);
  put_u32(kWords + 4, 0x500 + 45);
  put_u32(0x567CA4, 100);
  put_u32(0x567CA8, 200);
  struct Case {
    std::uint32_t distance;
    int view;
  };
  for (const Case& c : {Case{1000, 1535}, Case{100, 45 * 34130 / 450}, Case{5000, 45 * 34130 / 2400}}) {
    a.host.answers["engine_004c9590"] = c.distance;
    trigger();
    EXPECT_EQ(view(), c.view) << c.distance;
    EXPECT_EQ(u32(0x563A44), c.distance + 100);
    EXPECT_EQ(u32(0x563A3C), c.distance + 200);
  }
  put_u32(kWords + 4, 0x600 + 45);  // fixed zoom
  trigger();
  EXPECT_EQ(view(), 2860 - 450);
}

TEST_F(Playback, AStreamsEndGoesOnToTheNextHighlightOrToTheReplayScreen) {
  points({});
  put_u32(kFirst, 2);
  put_u32(kFirst + 36, 0);
  // Entry 1 ends at 148, entry 2 starts at 150: no frames to skip between.
  a.put_i16s(kFirst + 84 + 8, {100, 148});
  put_u32(kFirst + 84 + 12, 4);
  a.put_i16s(kFirst + 84 + 16, {150, 199});
  put_u32(kFirst + 84 + 20, 3);
  struct Case {
    std::uint32_t highlight, status, players;
    bool next, stopped, screen;
  };
  for (const Case& c : {Case{2, 0, 1, true, false, false}, Case{5, 0, 1, false, true, true},
                        Case{0, 0, 1, false, true, true}, Case{3, 0, 1, false, true, true},
                        Case{5, 21, 1, false, false, false}, Case{5, 0, 2, false, true, true}}) {
    forget_calls();
    put_u32(kFirst, 2);
    put_u32(kFirst + 36, 0);
    put_u32(kFirst + 80, c.highlight);
    put_u32(kRequest, c.highlight);
    put_u32(0x561BFC, c.status);
    put_u32(0x533F3C, c.players);
    call(0x4CD750, kSkater);
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5484A0}}));
    EXPECT_EQ(u32(kFirst + 36), c.next ? 50u : 0u) << c.highlight;
    EXPECT_EQ(u32(kFirst + 80), c.next ? c.highlight + 1 : c.highlight);
    EXPECT_EQ(u32(kFirst), c.stopped ? 0u : 2u);
    EXPECT_EQ(args_of("engine_0044e9c0").size(), c.screen ? 1u : 0u);
  }
  // In a two-player game the other player's end stops its stream only.
  forget_calls();
  put_u32(kOther, 2);
  put_u32(kOther + 36, 0);
  call(0x4CD750, kOtherSkater);
  EXPECT_EQ(u32(kOther), 0u);
  EXPECT_TRUE(args_of("engine_0044e9c0").empty());
}

TEST_F(Playback, AdvancingSkipsFramesOfBothStreamsSilently) {
  forget_calls();
  call(0x4CBBB0, 0);
  EXPECT_TRUE(args_of("engine_00480fd0").empty());
  EXPECT_EQ(u32(0x56E770), 0u);
  // Highlight 1 from frame 1, and a request of 0: nothing to skip.
  a.put_i16s(kFirst + 84, {1, 20});
  for (const std::uint32_t request : {1u, 0u, 0xFFFFFFFFu}) {
    put_u32(kRequest, request);
    call(0x4CBC40);
  }
  EXPECT_TRUE(args_of("engine_00480fd0").empty());
}

TEST_F(Playback, AReplayedGrindThrowsItsSparks) {
  open_stream();
  put_u32(kFirst + 8, kBuffer + 512);
  call(0x4CBCE0, kSkater, 1, 1, 0x7FFFFFFF);
  put_u32(kSkater + 0x30B8, 4);
  a.put<std::uint16_t>(kSkater + 0xF6, 40);
  call(0x4CC0E0, kSkater);
  flush();
  call(0x4CBCE0, kSkater, 2, 1, 0x7FFFFFFF);
  points({});
  forget_calls();
  int bits = 0;
  a.host.during = [&](const SeenCall& c) {
    if (c.name == "engine_00403d30") a.host.answers[c.name] = ++bits == 3 ? 0 : 0x750000 + bits;
  };
  put_u32(0x55F72C, 249);
  call(0x4CD750, kSkater);
  EXPECT_EQ(args_of("engine_00403d30").size(), 9u);
  EXPECT_EQ(args_of("engine_0040b060").size(), 8u);
  EXPECT_EQ(args_of("engine_0040b060").at(0), (Words{0x750001, kSkater, 0x7FF01660, 0xFFFFFFD8, 0x1000, 5}));
  EXPECT_EQ(a.i16s(0x7FF01650, 3), (std::vector<int>{450, 900, 0}));
  EXPECT_EQ(u32(0x5244CC), 1u);
  EXPECT_EQ(args_of("engine_0046d7a0").size(), 1u);  // not on the ground: probed
  EXPECT_EQ(args_of("engine_0046e080"), (std::vector<Words>{{kSkater}}));
  EXPECT_EQ(u32(kFirst + 36), 0u);
}

TEST_F(Playback, SteppingPlaysOneFrameInSevenOrInTwoWhilePaused) {
  put_u32(kFirst, 2);
  constexpr std::uint32_t kPad = 0x56AFF8;
  const auto button = [&](std::uint32_t pad, std::uint32_t b) { return kPad + 364 * pad + 16 * b; };
  a.put<std::uint8_t>(button(0, 1) + 1, 1);  // pause
  call(0x4CDAB0);
  EXPECT_EQ(call(0x4CDA90), 1u);
  EXPECT_EQ(u32(0x56A8E0), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(button(0, 1) + 1), 0);

  struct Case {
    std::uint32_t held;
    std::vector<int> played;
  };
  for (const Case& c : {Case{2, {0, 7, 14}}, Case{0, {0, 2, 4, 6, 8, 10, 12, 14}}}) {
    put_u32(0x56E77C, 0);
    a.put<std::uint8_t>(button(0, c.held), 1);
    std::vector<int> played;
    for (int frame = 0; frame < 15; ++frame) {
      call(0x4CDAB0);
      if (u32(0x56A8E0) == 0) played.push_back(frame);
    }
    EXPECT_EQ(played, c.played) << c.held;
    a.put<std::uint8_t>(button(0, c.held), 0);
    call(0x4CDAB0);
    EXPECT_EQ(u32(0x56E77C), 0u);
  }
  // The front end's replay pause: most presses answer it with button 3.
  a.put<std::uint8_t>(0x561990, 1);
  for (const std::uint32_t b : {0u, 5u, 11u, 15u, 12u, 3u, 19u}) {
    a.put<std::uint8_t>(button(1, 3) + 1, 0);
    a.put<std::uint8_t>(button(1, b) + 1, 1);
    call(0x4CDAB0);
    const bool answers = b != 12 && b != 3 && b != 19;
    EXPECT_EQ(a.get<std::uint8_t>(button(1, 3) + 1), answers || b == 3 ? 1 : 0) << b;
    a.put<std::uint8_t>(button(1, b) + 1, 0);
  }
  // Not playing: never paused.
  a.put<std::uint8_t>(0x561990, 0);
  put_u32(kFirst, 1);
  EXPECT_EQ(call(0x4CDA90), 0u);
}

}  // namespace
}  // namespace plankrun::testing
