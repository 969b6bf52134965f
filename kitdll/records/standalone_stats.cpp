/*
 * Reads the running game's state out of guest memory on an input poll and hands it to the stats
 * collector as one sample. The first poll decides whether there is a collector; without one, later
 * polls return early. With one, a poll wraps the first skater's trick stack in a reader, fills the
 * sample and passes it on with the clock time, and the collector's best combos go on to the score
 * recorder. The exported function at the end stands apart: it copies ten scene words and needs no
 * collector.
 */
#include "kitdll/records/standalone_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <type_traits>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/export.h"
#include "kitdll/options/option_environment.h"
#include "kitdll/options/retail_globals.h"
#include "kitdll/records/standalone_scores.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll {

namespace {

using namespace globals;

constexpr std::uint32_t kLowestSkater = 0x400000;
// A record at this address ends at 0x7FEFCCFF + 0x30BC = 0x7FEFFDBB, still below the scratch
// window at 0x7FF00000.
constexpr std::uint32_t kHighestSkater = 0x7FEFCCFF;
constexpr std::uint32_t kSkaterRecordBytes = 0x30BC;
constexpr std::uint32_t kGuestTop = 0x7FF00000;  // the natives' scratch window starts here
constexpr std::uint32_t kCareerCash = 0x568A70;   // + 260 c
constexpr std::uint32_t kStackEntries = 0x918;    // 40-byte entries
constexpr std::uint32_t kStackEntryBytes = 40;
constexpr std::uint32_t kBestComboText = 0x17C;

class GuestStack final : public statscol::StackReader {
 public:
  explicit GuestStack(std::uint32_t skater) : skater_(skater) {}

  statscol::StackEntry entry(std::uint32_t index) override {
    const std::uint32_t at = skater_ + kStackEntries + kStackEntryBytes * index;
    // A word that cannot be read counts as 0, which the collector takes as an entry without a
    // name.
    const auto word = [](std::uint32_t address) { return arena::read_word(address).value_or(0); };
    return {word(at), word(at + 0x10), word(at + 0x1C) != 0};
  }

  // Names outside committed guest memory read as empty.
  void name(std::uint32_t address, char* out, std::size_t size) override {
    if (size == 0) return;
    out[0] = '\0';
    // The upper bound leaves size bytes below the guest top, so address plus length cannot wrap.
    if (size < 2 || address < kLowestSkater || address >= kGuestTop - size) return;
    std::size_t length = 0;
    while (length + 1 < size) {
      // Asked for one byte at a time, so a short name close to the end of committed memory is
      // still read; a hole before the terminator empties the whole name rather than cutting it.
      const std::byte* byte = arena::host_range(address + static_cast<std::uint32_t>(length), 1, false);
      if (byte == nullptr) {
        out[0] = '\0';
        return;
      }
      const auto c = static_cast<unsigned char>(*byte);
      if (c == 0) break;
      out[length++] = c < 0x21 ? ' ' : static_cast<char>(c);
    }
    out[length] = '\0';
  }

  void best_combo_text(char* out, std::size_t size) override {
    const std::byte* text = arena::host_range(skater_ + kBestComboText, size, false);
    if (text == nullptr) {
      std::fill(out, out + size, '\0');
      return;
    }
    std::memcpy(out, text, size);
  }

 private:
  std::uint32_t skater_;
};

std::unique_ptr<statscol::Collector> g_collector;
bool g_checked = false;

void log_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void at_exit() { stats_shutdown(); }

void create() {
  if (g_checked) return;
  // Set before the path is looked up, so the environment is read once even when no path is given.
  g_checked = true;
  const std::string path = process_environment()("PN_STATS_FILE").value_or("");
  if (path.empty()) return;
  g_collector = std::make_unique<statscol::Collector>(path, &log_line, static_cast<std::int64_t>(std::time(nullptr)));
  g_collector->combo_listener = [](std::int32_t level, std::int32_t character, std::int64_t score,
                                   std::uint32_t tricks) {
    scores_combo(level, character, score, static_cast<std::int32_t>(tricks));
  };
  // Exit handlers run in reverse order of registration, so this one runs before the global
  // collector is destroyed and can still end the open visit.
  std::atexit(&at_exit);
  log_line("options: stats: " + path + " (visits to a level are appended)");
}

std::int32_t load_i32(std::uint32_t address) { return static_cast<std::int32_t>(arena::load_word(address)); }

std::uint32_t load_u16(std::uint32_t address) {
  std::uint16_t value = 0;
  arena::load(address, &value, sizeof value);
  return value;
}

std::int32_t current_level() {
  // A custom park counts as level 13, whatever the level word holds.
  return arena::load_byte(kCustomPark) != 0 ? 13 : load_i32(kLevel);
}

}  // namespace

std::unique_ptr<statscol::StackReader> guest_stack(std::uint32_t skater) { return std::make_unique<GuestStack>(skater); }

statscol::Sample stats_sample(statscol::StackReader* stack) {
  statscol::Sample s;
  s.level_exit = arena::load_word(kLevelExit);
  s.skater = arena::load_word(kFirstSkater);
  s.players = load_i32(kPlayerCount);
  s.game_mode = load_i32(kGameMode);
  s.demo = arena::load_byte(kDemo);
  s.replay = arena::load_word(kReplayState);
  s.network = arena::load_byte(kNetworkGame);
  s.status = load_i32(kFrontEndStatus);
  s.pause = load_i32(kPause);
  s.second_pause = load_i32(kSecondPause);
  s.frame = arena::load_word(kFrameCounter);
  s.level = current_level();
  s.cheat = scores_cheat_on();
  const std::uint32_t x = s.skater;
  // The offsets below may be read only inside a committed record. When a test fails, the skater
  // fields keep their defaults, such as character -1.
  s.valid = s.level_exit == 0 && x >= kLowestSkater && x <= kHighestSkater &&
            arena::committed(x, kSkaterRecordBytes, false);
  if (!s.valid) return s;
  s.character = load_i32(x + 0x2CC0);
  s.tricks_counter = load_u16(x + 0x172);
  s.bails_counter = load_u16(x + 0x174);
  s.physics = load_i32(x + 0x30B8);
  s.manual = load_i32(x + 0x2DD4);
  s.bail = load_i32(x + 0x2F64);
  for (std::uint32_t i = 0; i < 3; ++i) {
    s.position[i] = load_i32(x + 0x8 + 4 * i);
    s.velocity[i] = load_i32(x + 0x4C + 4 * i);
  }
  s.stack_depth = arena::load_word(x + 0x2858);
  s.perfect = load_i32(x + 0x3078);
  s.sloppy = load_i32(x + 0x307C);
  s.best_combo = load_i32(x + 0x178);
  s.best_combo_tricks = load_u16(x + 0x176);
  // The cast turns a negative character into a large number, so one comparison keeps the index
  // inside the career records; in other modes cash stays 0.
  if (s.game_mode == 1 && static_cast<std::uint32_t>(s.character) < kCharacterCount) {
    s.cash = arena::load_word(kCareerCash + kCareerRecordBytes * static_cast<std::uint32_t>(s.character));
  }
  s.stack = stack;
  return s;
}

void stats_each_poll() {
  create();
  if (!g_collector) return;
  // The reader lives in this call, so the sample's pointer to it must not be kept after the poll.
  GuestStack reader(arena::load_word(kFirstSkater));
  const statscol::Sample sample = stats_sample(&reader);
  g_collector->poll(sample, static_cast<std::int64_t>(std::time(nullptr)));
}

void stats_shutdown() {
  if (g_collector) g_collector->shutdown();
}

void scene_words(std::uint32_t (&words)[10]) {
  words[0] = arena::load_word(kLevelExit);
  words[1] = arena::load_word(kFirstSkater);
  words[2] = static_cast<std::uint32_t>(current_level());
  words[3] = arena::load_word(kGameMode);
  words[4] = arena::load_word(kPlayerCount);
  words[5] = arena::load_byte(kDemo);
  words[6] = arena::load_word(kReplayState);
  words[7] = arena::load_word(kFrontEndStatus);
  words[8] = arena::load_word(kPause);
  words[9] = arena::load_word(kSecondPause);
}

}  // namespace plankrun::kitdll

PN_EXPORT std::uint32_t pn_standalone_scene_words(std::uint32_t* words) {
  static_assert(std::is_same_v<decltype(&pn_standalone_scene_words), PnSceneWordsFn>);
  if (words == nullptr) return 0;
  try {
    // Filled locally first, so the caller's words stay untouched if a read throws; the handlers
    // below keep exceptions from crossing the exported boundary and the result is then 0.
    std::uint32_t filled[10] = {};
    plankrun::kitdll::scene_words(filled);
    std::memcpy(words, filled, sizeof filled);
    return filled[9];
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pn_standalone_scene_words: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "pn_standalone_scene_words: unknown exception\n");
  }
  return 0;
}
