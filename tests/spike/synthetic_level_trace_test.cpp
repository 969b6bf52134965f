// The synthetic level's run observed through the session's own files: the
// trace of a scripted run (one hash a 64 KiB block of the retail data area at
// every hundredth delivery, the delivery and poll count of each record), the
// data-area images and the retail heap files dumped at two deliveries, where
// the skater object and its position lie; the scripted push that parts the
// trace from the still run's; and the run repeated with its input log, which
// ends in the same state word for word.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "spike/guest_setup.h"
#include "tests/spike/synthetic_road.h"
#include "tests/spike/watch_lines.h"
#include "tests/support/session_files.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

// The first player's skater object; its position's x, y and z at +8, +12, +16.
constexpr std::uint32_t kSkaterWord = 0x56A858;
constexpr std::array<std::uint32_t, 3> kPositionOffsets = {8, 12, 16};

// The traced deliveries: a record every 100, the images and heap files at two
// deliveries of play, the stop (which ends the process before the frame limit).
constexpr std::uint32_t kEvery = 100;
constexpr std::uint32_t kEarly = 1000;
constexpr std::uint32_t kLate = 1900;
constexpr std::uint32_t kStop = 2000;
constexpr std::uint32_t kTracedStart = 0x524000;

// Left out of the hashes: the music track the quick start draws with a
// non-deterministic random device (its two words, and the resume record of the
// track that starts), and the keyboard's key states, which the input log itself
// writes.
constexpr const char* kMasks = "56b888:8,5616f0:c,6a43e4:100";
constexpr std::array<std::uint32_t, 5> kMusicWords = {0x56B888, 0x56B88C, 0x5616F0, 0x5616F4, 0x5616F8};

// The pushes: the Up key (the play set's forward) held from poll 100 to 700.
constexpr std::uint32_t kPushFrom = 100;
const char* const kPush = "100 key down c8\n700 key up c8\n";

// The installation every traced run plays: one folder, so that the game
// folder's path, which the game keeps in its data area, is the same in every
// run.
SyntheticRun& installation() {
  static SyntheticRun spike;
  return spike;
}

// A traced run of the quick start into the level, its session files in a
// log folder of its own.
struct TracedRun {
  std::filesystem::path logs;
  ProgramResult result;
  std::string all;  // standard output and error
  SessionTrace trace;

  std::filesystem::path file(const std::string& name) const { return logs / name; }
  std::string image(std::uint32_t delivery) const { return read_file(file("session_" + std::to_string(delivery) + ".img")); }
  std::string heap(std::uint32_t delivery) const { return read_file(file("session_" + std::to_string(delivery) + ".heap")); }

  // The record written at the delivery.
  const SessionTraceRecord& record(std::uint32_t delivery) const {
    for (const SessionTraceRecord& r : trace.records) {
      if (r.delivery == delivery) return r;
    }
    throw std::runtime_error("no record of delivery " + std::to_string(delivery));
  }

  // The skater object's address, read from the data-area image.
  std::uint32_t skater(std::uint32_t delivery) const {
    return session_image_word(image(delivery), kTracedStart, kSkaterWord);
  }

  // The skater's position, read from the retail heap file.
  std::array<std::uint32_t, 3> position(std::uint32_t delivery) const {
    const std::uint32_t object = skater(delivery);
    const std::string bytes = heap(delivery);
    const std::vector<spike::HeapRegion> regions = spike::read_heap_regions({bytes.begin(), bytes.end()});
    if (regions.size() != 1) throw std::runtime_error("the heap file holds " + std::to_string(regions.size()) + " regions");
    const spike::HeapRegion& zone = regions.front();
    const std::string_view held(reinterpret_cast<const char*>(zone.bytes), zone.size);
    std::array<std::uint32_t, 3> xyz{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      xyz[axis] = session_image_word(held, zone.address, object + kPositionOffsets[axis]);
    }
    return xyz;
  }
};

TracedRun traced_run(const std::string& name, const std::string& input_log, const std::string& watches) {
  SyntheticRun& spike = installation();
  TracedRun run;
  run.logs = spike.dir / name;
  std::filesystem::create_directories(run.logs);
  // Every run starts from the same files: the settings file the game
  // process writes on its first start is taken away again.
  std::filesystem::remove(spike.dir / "settings.ini");
  spike.env["PN_INPUT_LOG"] = std::nullopt;
  spike.env["PN_SPIKE_FRAMES"] = "5000";  // the trace's stop comes first
  spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
  spike.env["PN_WATCH_WORDS"] = watches;
  spike.env["PLANKRUN_LOG_DIR"] = run.logs.string();
  spike.env["PLANKRUN_SESSION_TRACE"] = std::to_string(kStop);
  spike.env["PLANKRUN_SESSION_EVERY"] = std::to_string(kEvery);
  spike.env["PLANKRUN_SESSION_DUMP"] = std::to_string(kEarly) + "," + std::to_string(kLate);
  spike.env["PLANKRUN_SESSION_MASK"] = kMasks;
  run.result = spike.boot(input_log);
  run.all = run.result.out + run.result.err;
  if (std::filesystem::exists(run.file("session.trace"))) run.trace = read_session_trace(read_file(run.file("session.trace")));
  return run;
}

// The runs every case reads, each made once: the still run (no input), which
// gives the skater object's address; the pushed run watching its position;
// and that run again from the same input log.
const TracedRun& still_run() {
  static const TracedRun run = traced_run("still", "", "56a858");
  return run;
}

std::string position_watches() {
  const std::uint32_t skater = still_run().skater(kEarly);
  std::string words;
  for (const std::uint32_t offset : kPositionOffsets) {
    char word[16];
    std::snprintf(word, sizeof word, "%s%x", words.empty() ? "" : ",", skater + offset);
    words += word;
  }
  return words;
}

const TracedRun& pushed_run() {
  static const TracedRun run = traced_run("pushed", kPush, position_watches());
  return run;
}

const TracedRun& replayed_run() {
  static const TracedRun run = traced_run("replayed", kPush, position_watches());
  return run;
}

std::vector<std::string> watch_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("watch poll ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

void expect_clean_stop(const TracedRun& run) {
  EXPECT_EQ(run.result.exit_code, 0) << tail(run.all);
  EXPECT_TRUE(contains(run.all, "session: trace 2000 deliveries, every 100, 0 key events\n")) << tail(run.all);
  EXPECT_TRUE(std::filesystem::exists(run.file("session.done"))) << tail(run.all);
  EXPECT_FALSE(contains(run.all, "frame limit:")) << "the frame limit came before the trace's stop";
  expect_no_failure_lines(run.all);
}

TEST(SyntheticLevelTrace, TheScriptedRunsTraceReadsBackARecordEveryHundredDeliveriesUpToItsStop) {
  const TracedRun& run = pushed_run();
  expect_clean_stop(run);
  const SessionTrace& trace = run.trace;
  EXPECT_EQ(trace.block_bytes, 65536u);
  EXPECT_EQ(trace.every, kEvery);
  EXPECT_EQ(trace.blocks, 588u);
  EXPECT_EQ(trace.start, kTracedStart);
  EXPECT_EQ(trace.bytes, 0x24B7E3Cu);
  ASSERT_EQ(trace.records.size(), kStop / kEvery);
  std::uint32_t polls = 0;
  for (std::size_t r = 0; r < trace.records.size(); ++r) {
    EXPECT_EQ(trace.records[r].delivery, kEvery * (r + 1));
    EXPECT_GE(trace.records[r].polls, polls) << "record " << r;
    polls = trace.records[r].polls;
  }
  // The last record's poll count is the stop's.
  EXPECT_TRUE(contains(run.all, "session: 2000 deliveries, " + std::to_string(polls) + " polls; stopping\n"))
      << tail(run.all);
  // The level is played by then: the skater object exists at both dumps.
  EXPECT_GT(run.record(kEarly).polls, kPushFrom);
  EXPECT_NE(run.skater(kEarly), 0u);
  EXPECT_EQ(run.skater(kLate), run.skater(kEarly));
}

// The trace hashes the retail data area only (guest 0x524000 up to
// 0x29DBE3C); the skater object lies in the retail heap zone above it, which
// the heap files of the two dumps hold.
TEST(SyntheticLevelTrace, TheHeapFilesHoldTheSkatersPositionAsItsWatchedWordsShowIt) {
  const TracedRun& run = pushed_run();
  const std::uint32_t skater = run.skater(kEarly);
  EXPECT_GE(skater, 0x29DBE3Cu) << "the skater object lies above the traced region";
  const std::array<std::uint32_t, 3> early = run.position(kEarly), late = run.position(kLate);
  EXPECT_NE(early[0], late[0]) << "x";
  EXPECT_NE(early[2], late[2]) << "z";
  // The dump at a delivery holds what the next poll's watch sees.
  for (const std::uint32_t delivery : {kEarly, kLate}) {
    const std::array<std::uint32_t, 3> dumped = run.position(delivery);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const auto values = watched(run.all, skater + kPositionOffsets[axis]);
      EXPECT_EQ(value_at(values, run.record(delivery).polls), dumped[axis]) << "delivery " << delivery << " axis " << axis;
    }
  }
  // Along the run the position changes from record to record.
  const auto x = watched(run.all, skater + 8), z = watched(run.all, skater + 16);
  std::size_t moved = 0;
  for (std::size_t r = 1; r < run.trace.records.size(); ++r) {
    const std::uint32_t from = run.trace.records[r - 1].polls, to = run.trace.records[r].polls;
    if (value_at(x, from) != value_at(x, to) || value_at(z, from) != value_at(z, to)) ++moved;
  }
  EXPECT_GE(moved, run.trace.records.size() - 2) << "the skater stood still between records";
}

TEST(SyntheticLevelTrace, ThePushPartsTheTraceFromTheStillRunsFromItsFirstPollOn) {
  const TracedRun& still = still_run();
  const TracedRun& pushed = pushed_run();
  expect_clean_stop(still);
  ASSERT_EQ(still.trace.records.size(), pushed.trace.records.size());
  std::size_t before = 0, after = 0;
  for (std::size_t r = 0; r < still.trace.records.size(); ++r) {
    const SessionTraceRecord &a = still.trace.records[r], &b = pushed.trace.records[r];
    EXPECT_EQ(a.polls, b.polls) << "record " << r;
    if (a.polls <= kPushFrom) {
      EXPECT_EQ(a.hashes, b.hashes) << "record " << r << " is before the push";
      ++before;
    } else {
      EXPECT_NE(a.hashes, b.hashes) << "record " << r << " is after the push";
      ++after;
    }
  }
  EXPECT_GT(before, 0u);
  EXPECT_GT(after, 0u);
  EXPECT_NE(still.position(kLate), pushed.position(kLate)) << "the push changed the skater's path";
}

TEST(SyntheticLevelTrace, TheRunRepeatedWithItsInputLogEndsInTheSameStateWordForWord) {
  const TracedRun& first = pushed_run();
  const TracedRun& again = replayed_run();
  expect_clean_stop(again);
  EXPECT_TRUE(read_file(again.file("session.trace")) == read_file(first.file("session.trace"))) << "the traces";
  EXPECT_EQ(watch_lines(again.all), watch_lines(first.all));
  EXPECT_GT(watch_lines(first.all).size(), 300u);
  for (const std::uint32_t delivery : {kEarly, kLate}) {
    EXPECT_TRUE(again.heap(delivery) == first.heap(delivery)) << "the heap files of delivery " << delivery;
    // The data-area images differ at most in the music track drawn at random.
    const std::string a = first.image(delivery), b = again.image(delivery);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t at = 0; at + 4 <= a.size(); at += 4) {
      if (a.compare(at, 4, b, at, 4) == 0) continue;
      const std::uint32_t address = kTracedStart + static_cast<std::uint32_t>(at);
      EXPECT_NE(std::find(kMusicWords.begin(), kMusicWords.end(), address), kMusicWords.end())
          << std::hex << address << " differs at delivery " << std::dec << delivery;
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
