// The stats collector: visits opened and closed by the samples, the motion
// counted while skating, the landed lines with their tricks and gaps, and the
// best combo handed to the score recorder.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kitdll/records/stats_collector.h"
#include "shared/stats/reader.h"
#include "tests/support/temp_dir.h"

namespace plankrun::kitdll::statscol {
namespace {

using testing::TempDir;

// A trick stack of names by address.
class FakeStack : public StackReader {
 public:
  std::vector<StackEntry> entries;
  std::map<std::uint32_t, std::string> names;
  std::string combo;

  // An index past the end gives a default entry, so a depth larger than the pushed entries reads
  // nothing out of range.
  StackEntry entry(std::uint32_t index) override { return index < entries.size() ? entries[index] : StackEntry{}; }
  void name(std::uint32_t address, char* out, std::size_t size) override {
    // Looks with count first because operator[] would insert an unknown address, and push derives
    // its next address from the size of this map.
    const std::string text = names.count(address) != 0 ? names[address] : "";
    std::snprintf(out, size, "%s", text.c_str());
  }
  void best_combo_text(char* out, std::size_t size) override {
    std::memset(out, 0, size);
    // Zeros fill the rest of the buffer, but a text as long as the buffer leaves no terminator, so
    // the reader has to go by the size.
    std::memcpy(out, combo.data(), std::min(size, combo.size()));
  }
  void push(const std::string& name, std::uint32_t kind = 0, bool switch_stance = false) {
    // The first name gets 0x700100, the next 0x700200. Equal names pushed twice still have
    // different addresses, so the collector can only join them by their text.
    const auto address = static_cast<std::uint32_t>(0x700000 + 0x100 * (names.size() + 1));
    names[address] = name;
    entries.push_back({address, kind, switch_stance});
  }
};

class CollectorTest : public ::testing::Test {
 protected:
  // A snapshot of the fixture's frame and x: a test that advances the frame afterwards must set it
  // in the sample too. The stack is passed by pointer, so later pushes are seen through older
  // samples.
  Sample skating() {
    Sample s;
    s.skater = 0x1000000;
    s.players = 1;
    s.game_mode = 2;
    s.level = 3;
    s.valid = true;
    s.character = 5;
    s.physics = 0;
    s.frame = frame;
    s.position = {x, 0, 0};
    s.stack = &stack;
    return s;
  }
  // Skates `frames` frames forward along x, `step` units of 4096 a frame.
  void skate(Collector& c, std::uint32_t frames, std::int32_t step = 4096) {
    for (std::uint32_t i = 0; i < frames; ++i) {
      // Moves before polling. The poll that opens a visit only sets the starting point, so n
      // frames in a new visit count as n - 1 steps.
      ++frame;
      x += step;
      c.poll(skating(), 0);
    }
  }
  Collector make() {
    Collector collector(dir / "stats.tsv", [this](const std::string& line) { log.push_back(line); }, 1700000000);
    collector.combo_listener = [this](std::int32_t level, std::int32_t character, std::int64_t score,
                                      std::uint32_t tricks) { combos.push_back({level, character, score, tricks}); };
    // The callbacks capture the fixture and not the collector, so they stay valid when the
    // collector is returned by value.
    return collector;
  }
  stats::File file() { return stats::load(dir / "stats.tsv"); }

  struct Combo {
    std::int32_t level, character;
    std::int64_t score;
    std::uint32_t tricks;
  };
  TempDir dir;
  FakeStack stack;
  std::uint32_t frame = 1000;
  std::int32_t x = 0;
  std::vector<std::string> log;
  std::vector<Combo> combos;
};

TEST(StatsComboText, JoinsTheLinesAndDropsMarkup) {
  // Three lines of 100 bytes; the last stays empty and adds nothing to the joined text.
  char text[300] = {};
  std::strcpy(text, "~c]KICKFLIP  + |x]HEELFLIP");
  std::strcpy(text + 100, " \x01" "GRIND ");
  EXPECT_EQ(combo_text(text, sizeof text), "KICKFLIP + HEELFLIP GRIND");
  // 99 bytes do not hold one whole line, so the result is empty.
  EXPECT_EQ(combo_text(text, 99), "");
  EXPECT_EQ(combo_text(text, 150), "KICKFLIP + HEELFLIP");  // only whole 100-byte lines
  char open[100] = {};
  // A marker that is never closed drops the rest of its line.
  std::strcpy(open, "AIR ~never closed");
  EXPECT_EQ(combo_text(open, sizeof open), "AIR");
}

TEST(StatsMotion, KindsFromThePhysicsState) {
  Sample s;
  // Pairs of physics state and expected kind; 9 gives 0, the same kind as a bail below.
  const std::vector<std::pair<std::int32_t, std::int32_t>> states = {{0, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 4},
                                                                     {5, 5}, {6, 3}, {7, 1}, {8, 6}, {9, 0}};
  for (const auto& [state, kind] : states) {
    s.physics = state;
    EXPECT_EQ(motion_kind(s), kind) << state;
  }
  s.physics = 0;
  s.manual = 2;
  EXPECT_EQ(motion_kind(s), 2);
  // The manual is still set, so this shows that a bail takes precedence over it.
  s.bail = 1;
  EXPECT_EQ(motion_kind(s), 0);
}

TEST_F(CollectorTest, AShortVisitWithoutTricksIsNotWritten) {
  Collector c = make();
  skate(c, 200);
  Sample away = skating();
  // Leaving the level ends the visit. Its 199 counted frames are too few for a visit without
  // tricks, while the 309 of the next test are enough.
  away.level_exit = 7;
  c.poll(away, 0);
  EXPECT_FALSE(c.running());
  EXPECT_FALSE(std::filesystem::exists(dir / "stats.tsv"));
  skate(c, 400);  // a new visit of 399 frames of motion
  c.shutdown();
  const stats::File f = file();
  ASSERT_EQ(f.visits.size(), 1u);
  // Start time times 10000 plus the index of the visit. The dropped visit used up index 0, so the
  // first one written ends in 1.
  EXPECT_EQ(f.visits[0].number, 17000000000001);
  // Frames at 60 a second become milliseconds, with 30 added to round to the nearest: 399 frames
  // give 6650.
  EXPECT_EQ(f.visits[0].millis, (399 * 1000 + 30) / 60);
  EXPECT_EQ(f.visits[0].counters.at("dist"), 399);
  EXPECT_EQ(f.visits[0].counters.count("cash"), 0u);  // not a career visit
}

TEST_F(CollectorTest, AFrameCounterGoingBackOpensTheNextVisitInTheSamePoll) {
  Collector c = make();
  skate(c, 310);
  // The last frame polled was 1310, so 5 can only come from a restarted counter.
  frame = 5;
  c.poll(skating(), 0);
  EXPECT_TRUE(c.running());
  EXPECT_EQ(c.visit().number, 17000000000001);
  // Only the closed visit is in the file; the one just opened has not been written yet.
  const stats::File f = file();
  ASSERT_EQ(f.visits.size(), 1u);
  EXPECT_EQ(f.visits[0].number, 17000000000000);
}

TEST_F(CollectorTest, PausesGapsAndTeleportsAddNoFramesOrDistance) {
  Collector c = make();
  skate(c, 11);  // the first step opens the visit: 10 frames and 10 units counted
  Sample paused = skating();
  paused.pause = 1;
  c.poll(paused, 0);
  frame += 1;
  x += 4096;
  c.poll(skating(), 0);  // first step after the pause: nothing
  skate(c, 1, 200 * 4096);  // a teleport: frames count, distance does not
  frame += 700;
  c.poll(skating(), 0);  // a gap of 700 frames: no frames
  skate(c, 300);
  c.shutdown();
  const stats::Visit v = file().visits.at(0);
  // Distance is 10 before the pause and 300 at the end. Time has one frame more, 10 + 1 + 300,
  // because the teleport's frame counts.
  EXPECT_EQ(v.counters.at("dist"), 310);
  EXPECT_EQ(v.millis, (311 * 1000 + 30) / 60);
}

TEST_F(CollectorTest, ALandedLineCountsTricksGapsAndTheLongestLine) {
  Collector c = make();
  skate(c, 2);
  stack.push("Kickflip", 0, true);
  // Kind 2 marks a gap. It is pushed without the switch flag, which is why switch comes to 5 and
  // not 6.
  stack.push("Over the rail", 2);
  for (const char* name : {"Heelflip", "KICKFLIP", "Grind", "Manual"}) stack.push(name, 0, true);
  // Same frame as the last poll, but six entries deep. The names have to be read now, because the
  // landing sample reports a depth of 0.
  Sample building = skating();
  building.stack_depth = 6;
  c.poll(building, 0);  // the stack is captured
  Sample landed = skating();
  ++frame;
  landed.frame = frame;
  landed.tricks_counter = 6;  // the game counts the gap among the landed entries
  landed.stack_depth = 0;  // the game cleared the stack after the landing
  c.poll(landed, 0);
  c.shutdown();
  const stats::Visit v = file().visits.at(0);
  EXPECT_EQ(v.counters.at("lines_landed"), 1);
  EXPECT_EQ(v.counters.at("gaps"), 1);
  EXPECT_EQ(v.counters.at("tricks"), 6);
  EXPECT_EQ(v.counters.at("switch"), 5);
  ASSERT_EQ(v.tricks.size(), 4u);
  EXPECT_EQ(v.tricks[0].name, "Kickflip");
  EXPECT_EQ(v.tricks[0].count, 2);  // the same name in another case counts as one trick
  EXPECT_EQ(v.tricks[0].switch_count, 2);
  // The length is 5 because the gap is left out, although the tricks counter above keeps the
  // game's 6. The text names three tricks and shortens the rest to "...".
  std::vector<stats::Record> expected = {{"longest_line", 5, "Kickflip + Heelflip + KICKFLIP + ..."},
                                         {"gap", 1, "Over the rail"}};
  std::vector<stats::Record> lines;
  // A visit can hold other kinds of record, so only these two keys are compared, in file order.
  for (const stats::Record& r : v.records) {
    if (r.key == "longest_line" || r.key == "gap") lines.push_back(r);
  }
  EXPECT_EQ(lines, expected);
}

TEST_F(CollectorTest, BestCombosReachTheRecorderOnlyWithoutCheats) {
  for (const bool cheat : {false, true}) {
    combos.clear();
    // Both passes start at the same time and so number their visits alike; without this,
    // visits.at(0) could be the one from the first pass.
    std::filesystem::remove(dir / "stats.tsv");
    Collector c = make();
    skate(c, 2);
    Sample s = skating();
    ++frame;
    s.frame = frame;
    s.best_combo = 4500;
    s.best_combo_tricks = 1;
    s.cheat = cheat;
    s.tricks_counter = 1;  // a visit with a trick is written however short
    stack.combo = "";
    c.poll(s, 0);
    c.shutdown();
    // A cheat keeps the combo from the listener, but the visit is still written, marked with the
    // cheat and holding its best_combo record.
    EXPECT_EQ(combos.size(), cheat ? 0u : 1u);
    const stats::Visit v = file().visits.at(0);  // written: it has a best combo, 2 frames
    EXPECT_EQ(v.cheats, cheat);
    ASSERT_FALSE(v.records.empty());
    EXPECT_EQ(v.records.back().key, "best_combo");
    EXPECT_EQ(v.records.back().text, "1 trick");
  }
}

TEST_F(CollectorTest, CareerCashCountsOnlyIncreases) {
  Collector c = make();
  Sample s = skating();
  s.game_mode = 1;
  s.cash = 1000;
  c.poll(s, 0);
  // The first poll makes 1000 the base. 1500 adds 500, 200 adds nothing but becomes the new base,
  // and 700 adds another 500.
  for (const std::uint32_t cash : {1500u, 200u, 700u}) {
    ++frame;
    s.frame = frame;
    s.cash = cash;
    // A trick gets this very short visit written.
    s.tricks_counter += 1;
    c.poll(s, 0);
  }
  c.shutdown();
  EXPECT_EQ(file().visits.at(0).counters.at("cash"), 500 + 500);
}

TEST_F(CollectorTest, AMinuteOfMotionWritesTheWholeVisitAgainAndOnlyTheFirstFailureIsLogged) {
  Collector c = make();
  skate(c, 3601);
  EXPECT_EQ(file().visits.size(), 1u);  // written once after 3600 frames of motion
  skate(c, 10);
  c.shutdown();
  const std::string text = testing::read_file(dir / "stats.tsv");
  std::size_t blocks = 0;
  // Counts the blocks in the raw text, since the reader merges blocks of one visit and would hide
  // the second write.
  for (std::size_t at = text.find("visit\t"); at != std::string::npos; at = text.find("visit\t", at + 1)) ++blocks;
  EXPECT_EQ(blocks, 2u);
  EXPECT_EQ(file().visits.at(0).millis, (3610 * 1000 + 30) / 60);  // the last block holds the final state

  Collector broken(dir.path(), [this](const std::string& line) { log.push_back(line); }, 1700000000);
  skate(broken, 3601);
  // Another 3600 frames bring a second failed write, and the shut-down tries again; one line in
  // the log must cover them all. The log is shared with the first collector, so that one must have
  // logged nothing.
  skate(broken, 3600);
  broken.shutdown();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "stats: " + dir.path().string() +
                        ": cannot open the file for appending (no more lines are written until it can be)");
}

TEST_F(CollectorTest, ABailSplitsTheCleanTime) {
  Collector c = make();
  skate(c, 101);
  Sample bail = skating();
  ++frame;
  bail.frame = frame;
  bail.bail = 1;
  bail.bails_counter = 1;
  c.poll(bail, 0);
  skate(c, 30);
  c.shutdown();
  const stats::Visit v = file().visits.at(0);
  EXPECT_EQ(v.counters.at("bails"), 1);
  std::int64_t clean = 0;
  for (const stats::Record& r : v.records) clean = r.key == "longest_clean_ms" ? r.value : clean;
  // 100 counted frames of skating plus the step into the bail make 101; the 30 frames after it
  // form a shorter stretch.
  EXPECT_EQ(clean, (101 * 1000 + 30) / 60);
}

}  // namespace
}  // namespace plankrun::kitdll::statscol
