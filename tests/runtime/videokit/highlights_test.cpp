// Replay highlights by retail address: the five heaviest moments kept in
// weight order, their start and end margins, and the ordering and merging
// before they are offered.

#include <tuple>

#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Entry = std::tuple<int, int, int>;  // start, end, weight

// Entries are five 8-byte records from kFirst + 84: 16-bit start and end frames, then a 32-bit
// weight.
class Highlights : public ReplayFixture {
 protected:
  // A moment from frame `start` to `end`, landed with `value` (negative: a bail).
  void moment(std::uint32_t start, std::uint32_t end, std::int32_t value, std::int32_t drop = 0) {
    put_u32(kFirst + 32, start);
    a.put(kSkater + 12, std::int32_t{0});
    call(0x4CB580, kSkater);
    put_u32(kFirst + 32, end);
    a.put(kSkater + 12, drop);
    call(0x4CB5C0, kSkater, static_cast<std::uint32_t>(value));
  }
  std::vector<Entry> entries() const {
    std::vector<Entry> out;
    for (std::uint32_t i = 0; i < 5; ++i) {
      const std::uint32_t at = kFirst + 84 + 8 * i;
      out.emplace_back(a.i16(at), a.i16(at + 2), a.i32(at + 4));
    }
    return out;
  }
  // Missing entries are zeroed, so nothing is left over from an earlier case.
  void set_entries(const std::vector<Entry>& list) {
    for (std::uint32_t i = 0; i < 5; ++i) {
      const Entry e = i < list.size() ? list[i] : Entry{0, 0, 0};
      const std::uint32_t at = kFirst + 84 + 8 * i;
      a.put(at, static_cast<std::int16_t>(std::get<0>(e)));
      a.put(at + 2, static_cast<std::int16_t>(std::get<1>(e)));
      a.put(at + 4, static_cast<std::int32_t>(std::get<2>(e)));
    }
  }
};

TEST_F(Highlights, TheFiveHeaviestMomentsAreKeptHeaviestFirst) {
  for (const int weight : {9, 8, 7, 6, 5, 4}) moment(100, 200, weight);
  moment(300, 400, 7);
  std::vector<int> weights;
  for (const Entry& e : entries()) weights.push_back(std::get<2>(e));
  // The 4 is too light to enter a full list. The later 7 goes behind the equal one and pushes out
  // the 5.
  EXPECT_EQ(weights, (std::vector<int>{9, 8, 7, 7, 6}));
  EXPECT_EQ(entries()[3], (Entry{285, 408, 7}));
}

TEST_F(Highlights, MarginsAndWeightsFollowTheLandingOrTheBail) {
  struct Case {
    std::uint32_t start, end;
    std::int32_t value, drop;
    Entry entry;
  };
  // The start moves back 15 frames but not below 0; the end moves on 8 after a landing or 30 after
  // a bail, up to 3599. Height adds weight on two scales: -3 << 13 adds 3, 5 << 12 adds 10.
  const Case cases[] = {
      {10, 50, 3, 0, {0, 58, 3}},
      {100, 150, -3, 0, {85, 180, 3}},
      {100, 3595, 1, 0, {85, 3599, 1}},
      {100, 150, 2, -3 << 13, {85, 158, 5}},
      {100, 150, 0, 5 << 12, {85, 158, 10}},
  };
  for (const Case& c : cases) {
    set_entries({});
    moment(c.start, c.end, c.value, c.drop);
    EXPECT_EQ(entries()[0], c.entry) << c.start << " " << c.value;
  }
  // A moment of weight 0 is never kept.
  set_entries({});
  moment(100, 150, 0);
  EXPECT_EQ(entries()[0], (Entry{0, 0, 0}));
  // While one is open, another start is ignored.
  put_u32(kFirst + 32, 40);
  // That this start is taken shows that the weight-0 moment was closed although it was not kept.
  call(0x4CB580, kSkater);
  put_u32(kFirst + 32, 90);
  call(0x4CB580, kSkater);
  EXPECT_EQ(u32(0x56E448), 40u);
}

TEST_F(Highlights, PreparingOrdersByStartMergesCloseOnesAndCutsToTheRecording) {
  struct Case {
    std::uint32_t frames;
    std::vector<Entry> before, after;
  };
  // A gap of 10 frames merges and one of 20 does not; merged weights are added. In the third case
  // the merge chains: 150 to 160, then 170 to 180, giving 4 + 2 + 1 = 7. An end past the recording
  // is cut to its last frame, 499 of 500.
  const Case cases[] = {
      {500, {{160, 200, 3}, {100, 150, 5}}, {{100, 200, 8}}},
      {500, {{170, 200, 3}, {100, 150, 5}}, {{100, 150, 5}, {170, 200, 3}}},
      {500, {{180, 300, 1}, {160, 170, 2}, {100, 150, 4}}, {{100, 300, 7}}},
      {500, {{400, 520, 6}, {10, 20, 1}}, {{10, 20, 1}, {400, 499, 6}}},
      {500, {}, {}},
  };
  for (const Case& c : cases) {
    put_u32(kFirst + 32, c.frames);
    set_entries(c.before);
    call(0x4CB6E0);
    std::vector<Entry> expected = c.after;
    // Unused entries belong at the back, even though their start of 0 would sort first.
    expected.resize(5, Entry{0, 0, 0});
    EXPECT_EQ(entries(), expected);
  }
}

}  // namespace
}  // namespace plankrun::testing
