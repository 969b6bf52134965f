#pragma once
// The stats collector: single-player play sampled once per poll and kept as
// visits, one for every stretch of play on one level with one character in
// one game mode, appended to the stats file every minute of motion and when
// the visit ends.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shared/stats/record.h"

namespace plankrun::kitdll::statscol {

// One entry of the skater's trick stack.
struct StackEntry {
  std::uint32_t name = 0;  // guest address of the display name
  std::uint32_t kind = 0;  // 2 marks a gap
  bool switch_stance = false;
};

// The skater's trick stack and best combo text, as the collector reads them.
class StackReader {
 public:
  virtual ~StackReader() = default;
  virtual StackEntry entry(std::uint32_t index) = 0;
  // The name at a guest address into `out` (size bytes, always terminated).
  virtual void name(std::uint32_t address, char* out, std::size_t size) = 0;
  // The run's best combo as the game displays it (raw bytes).
  virtual void best_combo_text(char* out, std::size_t size) = 0;
};

struct Sample {
  std::uint32_t level_exit = 0;
  std::uint32_t skater = 0;
  std::int32_t players = 0;
  std::int32_t game_mode = 0;
  std::uint8_t demo = 0;
  std::uint32_t replay = 0;
  std::uint8_t network = 0;
  std::int32_t status = 0;
  std::int32_t pause = 0;
  std::int32_t second_pause = 0;
  std::uint32_t frame = 0;
  std::int32_t level = 0;
  bool cheat = false;
  bool valid = false;
  // Read only when valid:
  std::int32_t character = -1;
  std::uint32_t tricks_counter = 0;
  std::uint32_t bails_counter = 0;
  std::int32_t physics = 0;
  std::int32_t manual = 0;
  std::int32_t bail = 0;
  std::array<std::int32_t, 3> position{};
  std::array<std::int32_t, 3> velocity{};
  std::uint32_t stack_depth = 0;
  std::int32_t perfect = 0;
  std::int32_t sloppy = 0;
  std::int32_t best_combo = 0;
  std::uint32_t best_combo_tricks = 0;
  std::uint32_t cash = 0;
  StackReader* stack = nullptr;
};

// The motion kind of a sample: 0 none, 1 rolling, 2 manual, 3 air, 4 grind, 5 wall, 6 lip.
std::int32_t motion_kind(const Sample& sample);

// The best combo's display text: its 100-byte lines joined, markup ("|" or
// "~" up to "]") and control bytes dropped, spaces collapsed and trimmed.
std::string combo_text(const char* text, std::size_t size);

class Collector {
 public:
  using Log = std::function<void(const std::string& line)>;
  using ComboListener = std::function<void(std::int32_t level, std::int32_t character, std::int64_t score,
                                           std::uint32_t tricks)>;

  Collector(std::filesystem::path path, Log log, std::int64_t session);

  void poll(const Sample& sample, std::int64_t now);
  // Ends an open visit as the process ends.
  void shutdown();

  ComboListener combo_listener;
  const stats::Visit& visit() const { return visit_; }
  bool running() const { return running_; }

 private:
  struct Slot {
    std::uint32_t name_address = 0;
    std::uint32_t kind = 0;
    bool switch_stance = false;
    std::array<char, 64> name{};
  };
  struct Speed {
    std::uint32_t frame = 0;
    double speed = 0;
  };

  void begin(const Sample& sample, std::int64_t now);
  void step(const Sample& sample);
  void motion(const Sample& sample);
  void trick_lines(const Sample& sample, std::uint32_t new_tricks);
  void refresh_slot(StackReader& reader, std::uint32_t index);
  void land(std::uint32_t count);
  void end_visit();
  void write();

  // Everything a visit counts, zero when it begins.
  struct Tally {
    std::int64_t frames = 0;
    std::int64_t frames_at_last_write = 0;
    std::int64_t tricks = 0;
    std::int64_t bails = 0;
    std::array<std::int64_t, 7> frames_per_kind{};
    std::array<std::int64_t, 7> longest_per_kind{};
    double distance = 0;
    double grind_distance = 0;
    std::int32_t previous_kind = 0;
    bool previous_bailing = false;
    std::array<std::int32_t, 3> previous_position{};
    std::int32_t run_kind = 0;
    std::int64_t run_frames = 0;
    double run_grind_distance = 0;
    double longest_grind_distance = 0;
    std::int32_t run_start_height = 0;
    double highest_air = 0;
    std::array<Speed, 256> speed_ring{};
    std::size_t ring_head = 0;
    std::size_t ring_count = 0;
    double top_speed = 0;
    std::int64_t clean_frames = 0;
    std::int64_t longest_clean = 0;
    std::array<Slot, 200> slots{};
    std::uint32_t previous_depth = 0;
    std::vector<stats::Trick> trick_list;
    std::vector<stats::Trick> gap_list;
    std::map<std::string, std::size_t> trick_index;
    std::map<std::string, std::size_t> gap_index;
    std::int64_t lines_landed = 0;
    std::int64_t gaps = 0;
    std::int64_t switch_count = 0;
    std::int64_t perfect = 0;
    std::int64_t sloppy = 0;
    bool last_perfect = false;
    bool last_sloppy = false;
    std::int64_t longest_line = 0;
    std::string longest_line_text;
    std::int32_t last_best_combo = 0;
    std::int32_t best_combo = 0;
    std::uint32_t best_combo_tricks = 0;
    std::string best_combo_text;
    std::uint32_t last_cash = 0;
    std::int64_t cash = 0;
  };

  static void count_name(std::vector<stats::Trick>& list, std::map<std::string, std::size_t>& index,
                         const std::string& name, bool switch_stance);

  std::filesystem::path path_;
  Log log_;
  std::int64_t session_;
  std::int64_t visit_counter_ = 0;
  bool error_reported_ = false;
  bool running_ = false;
  bool moving_ = false;
  bool written_ = false;
  stats::Visit visit_;
  std::int32_t visit_mode_ = 0;
  std::int32_t visit_level_ = 0;
  std::int32_t visit_character_ = 0;
  std::uint32_t last_frame_ = 0;
  std::uint32_t last_tricks_counter_ = 0;
  std::uint32_t last_bails_counter_ = 0;
  Tally t_;
};

}  // namespace plankrun::kitdll::statscol
