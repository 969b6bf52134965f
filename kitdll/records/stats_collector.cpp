/*
 * Turns a stream of game samples into visits with totals and records, and appends them to the
 * stats file. A poll continues the open visit, or ends it and begins another when the level, mode
 * or character changes or the frame counter runs backwards. Within a visit, a step first measures
 * motion, then compares the game's counters with their last values to find landed tricks, bails,
 * combos and cash. All of this gathers in one tally, which is reset when a visit begins and copied
 * into the visit record at a write. The last-seen frame and counters must be updated after the
 * code that compares against them.
 */
#include "kitdll/records/stats_collector.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "shared/scores/record.h"
#include "shared/stats/writer.h"

namespace plankrun::kitdll::statscol {

namespace {

// A gap between samples longer than this, ten seconds at 60 frames a second, adds no time.
constexpr std::int64_t kMaxStepFrames = 600;
constexpr double kUnit = 4096.0;                  // position units in one distance unit
constexpr double kTeleport = 100.0 * kUnit;       // more than this in one frame is no skating
constexpr std::uint32_t kSpeedHeldFrames = 15;
constexpr std::int64_t kPeriodicFrames = 3600;
// A visit of 299 frames or fewer without a trick or bail is dropped at its end, unless it was
// already written.
constexpr std::int64_t kShortVisitFrames = 299;
constexpr std::size_t kComboLine = 100;
constexpr std::size_t kComboBytes = 300;
// Must not exceed the number of slots in the tally, since stack indexes below this limit are used
// there unchecked.
constexpr std::uint32_t kMaxStack = 200;

// Frames run at 60 a second, and adding 30 before the division rounds to the nearest millisecond:
// 1 frame gives 1030 / 60 = 17.
std::int64_t frames_to_ms(std::int64_t frames) { return (frames * 1000 + 30) / 60; }

std::string local_date(std::int64_t now) {
  const std::time_t when = static_cast<std::time_t>(now);
  std::tm local{};
  char date[32] = "";
  if (localtime_r(&when, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  return date;
}

std::string without_line_breaks(const char* text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

std::int32_t motion_kind(const Sample& s) {
  // A bail overrides the physics state. The results stay within 0 to 6 because they index the
  // seven-element tallies.
  if (s.bail != 0) return 0;
  switch (s.physics) {
    case 0: return s.manual == 1 || s.manual == 2 ? 2 : 1;
    case 1:
    case 2:
    case 3:
    case 6: return 3;
    case 4: return 4;
    case 5: return 5;
    case 7: return 1;
    case 8: return 6;
    default: return 0;
  }
}

std::string combo_text(const char* text, std::size_t size) {
  std::string joined;
  if (size >= kComboLine) {
    for (std::size_t block = 0; block + kComboLine <= size; block += kComboLine) {
      const char* line = text + block;
      // A line ends at its first zero byte, or after 100 bytes if it has none; the space added
      // next keeps words of neighbouring lines apart.
      joined.append(line, std::find(line, line + kComboLine, '\0'));
      joined += ' ';
    }
  }
  std::string out;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const char c = joined[i];
    // "Kick  |c1]flip" becomes "Kick flip": the second space is dropped and the markup is skipped
    // up to its bracket. Markup without a closing bracket ends the text.
    if (c == '|' || c == '~') {
      const std::size_t close = joined.find(']', i);
      if (close == std::string::npos) break;
      i = close;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      continue;
    } else if (c == ' ' && (out.empty() || out.back() == ' ')) {
      continue;
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

Collector::Collector(std::filesystem::path path, Log log, std::int64_t session)
    : path_(std::move(path)), log_(std::move(log)), session_(session) {}

void Collector::poll(const Sample& sample, std::int64_t now) {
  const bool active = sample.level_exit == 0 && sample.skater != 0 && sample.players == 1 && sample.game_mode >= 1 &&
                      sample.game_mode <= 3 && sample.demo == 0 && sample.replay != 2 && sample.network == 0 &&
                      sample.valid;
  if (running_) {
    // A frame counter that went backwards also ends the visit. The same sample then opens a new
    // one below if it is still active play.
    if (active && sample.frame >= last_frame_ && sample.level == visit_level_ && sample.game_mode == visit_mode_ &&
        sample.character == visit_character_) {
      step(sample);
      return;
    }
    end_visit();
  }
  if (!active) {
    moving_ = false;
    return;
  }
  begin(sample, now);
  step(sample);
}

void Collector::shutdown() {
  if (running_) end_visit();
}

void Collector::end_visit() {
  running_ = false;
  moving_ = false;
  // A visit already in the file is written once more, so that what came after the last periodic
  // write is kept.
  if (written_ || t_.frames > kShortVisitFrames || t_.tricks != 0 || t_.bails != 0) write();
  // One cheating sample anywhere in the visit keeps its combo from the listener; a failed file
  // write does not.
  if (t_.best_combo > 0 && !visit_.cheats && combo_listener) {
    combo_listener(visit_level_, visit_character_, t_.best_combo, t_.best_combo_tricks);
  }
}

void Collector::begin(const Sample& sample, std::int64_t now) {
  running_ = true;
  visit_ = stats::Visit{};
  // The remainder keeps the number inside the session's own block of ten thousand: session 1000
  // and its third visit give 10000002.
  visit_.number = session_ * 10000 + visit_counter_ % 10000;
  ++visit_counter_;
  visit_.date = local_date(now);
  visit_.mode = sample.game_mode == 1 ? "career" : sample.game_mode == 2 ? "free" : "single";
  visit_.level = sample.level;
  visit_.level_name = plankrun::scores::level_name_of(static_cast<std::uint32_t>(sample.level));
  visit_.skater = sample.character < 0 ? stats::kNoSkater : static_cast<std::uint32_t>(sample.character);
  visit_.skater_name = plankrun::scores::skater_name_of(static_cast<std::uint32_t>(sample.character));
  visit_mode_ = sample.game_mode;
  visit_level_ = sample.level;
  visit_character_ = sample.character;
  last_frame_ = sample.frame;
  moving_ = false;
  written_ = false;
  // The current readings become the baseline, so tricks, combos and cash from before the visit are
  // not counted in it.
  last_tricks_counter_ = sample.tricks_counter;
  last_bails_counter_ = sample.bails_counter;
  t_ = Tally{};
  t_.last_perfect = sample.perfect != 0;
  t_.last_sloppy = sample.sloppy != 0;
  t_.last_best_combo = sample.best_combo;
  t_.last_cash = sample.cash;
}

void Collector::step(const Sample& sample) {
  if (sample.cheat) visit_.cheats = true;
  if (sample.status == 0 && sample.pause == 0 && sample.second_pause == 0) {
    // Must run before last_frame_ changes, because the elapsed time is the difference between the
    // two.
    motion(sample);
    moving_ = true;
  } else {
    // A pause breaks the held speed, and clearing moving_ makes the first sample afterwards add
    // neither time nor distance.
    t_.ring_count = 0;
    moving_ = false;
  }
  last_frame_ = sample.frame;
  // A counter that fell is taken as restarted, so its new value counts in full: 12 to 15 gives 3,
  // 12 to 2 gives 2.
  const auto delta = [](std::uint32_t now, std::uint32_t last) { return now >= last ? now - last : now; };
  const std::uint32_t new_tricks = delta(sample.tricks_counter, last_tricks_counter_);
  t_.tricks += new_tricks;
  t_.bails += delta(sample.bails_counter, last_bails_counter_);
  trick_lines(sample, new_tricks);
  last_tricks_counter_ = sample.tricks_counter;
  last_bails_counter_ = sample.bails_counter;
  if (t_.frames - t_.frames_at_last_write >= kPeriodicFrames) {
    // Set before the write, so a failed one is tried again after another minute of motion and not
    // on the next poll.
    t_.frames_at_last_write = t_.frames;
    write();
  }
}

void Collector::motion(const Sample& s) {
  const std::int32_t kind = motion_kind(s);
  const std::uint32_t gap = s.frame - last_frame_;
  const std::int64_t dt = moving_ && gap >= 1 && gap <= kMaxStepFrames ? gap : 0;
  t_.frames += dt;
  // The time since the last sample belongs to the kind seen then, not to the kind seen now.
  t_.frames_per_kind[static_cast<std::size_t>(t_.previous_kind)] += dt;
  if (t_.previous_kind == t_.run_kind && t_.run_kind != 0) {
    t_.run_frames += dt;
    auto& longest = t_.longest_per_kind[static_cast<std::size_t>(t_.previous_kind)];
    longest = std::max(longest, t_.run_frames);
  }
  if (!t_.previous_bailing) {
    t_.clean_frames += dt;
    t_.longest_clean = std::max(t_.longest_clean, t_.clean_frames);
  }
  if (moving_ && s.bail == 0 && t_.previous_kind != 0) {
    const double dx = static_cast<double>(s.position[0]) - t_.previous_position[0];
    const double dy = static_cast<double>(s.position[1]) - t_.previous_position[1];
    const double dz = static_cast<double>(s.position[2]) - t_.previous_position[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A longer jump is a change of place and adds no distance. The limit grows with time, so 2
    // frames allow 200 units, and a step without counted time is treated as one frame.
    if (d <= static_cast<double>(std::max<std::int64_t>(dt, 1)) * kTeleport) {
      // Total distance leaves out height, while grind distance below uses the full length, so a
      // sloping grind counts its slope.
      t_.distance += std::sqrt(dx * dx + dz * dz) / kUnit;
      if (t_.previous_kind == 4) {
        t_.grind_distance += d / kUnit;
        if (t_.run_kind == 4) {
          t_.run_grind_distance += d / kUnit;
          t_.longest_grind_distance = std::max(t_.longest_grind_distance, t_.run_grind_distance);
        }
      }
    }
  }
  // Handled after the interval was added above, so the old run still receives its last frames. The
  // new run starts at the last position before the change, which for air is the point of take-off.
  if (kind != t_.run_kind) {
    t_.run_kind = kind;
    t_.run_frames = 0;
    t_.run_grind_distance = 0;
    t_.run_start_height = moving_ ? t_.previous_position[1] : s.position[1];
  }
  if (kind != 0) {
    if (kind == 3) {
      // Height grows as the coordinate falls: from 8192 to -4096 is 12288 / 4096 = 3 units.
      t_.highest_air =
          std::max(t_.highest_air, (static_cast<double>(t_.run_start_height) - s.position[1]) / kUnit);
    }
    const double vx = s.velocity[0], vy = s.velocity[1], vz = s.velocity[2];
    const double speed = std::sqrt(vx * vx + vy * vy + vz * vz) * 30.0 / kUnit;
    t_.speed_ring[t_.ring_head] = {s.frame, speed};
    t_.ring_head = (t_.ring_head + 1) % t_.speed_ring.size();
    t_.ring_count = std::min(t_.ring_count + 1, t_.speed_ring.size());
    double slowest = speed;
    for (std::size_t i = 0; i < t_.ring_count; ++i) {
      // The head is already past the newest entry, so this walks from the newest back to the
      // oldest.
      const Speed& entry = t_.speed_ring[(t_.ring_head + t_.speed_ring.size() - 1 - i) % t_.speed_ring.size()];
      slowest = std::min(slowest, entry.speed);
      // The top speed is the lowest one over a stretch of at least 15 frames, so a short spike
      // does not count. Speeds 20, 30 and 25 at frames 100, 110 and 115 give 20. The 64-bit sum
      // cannot wrap.
      if (std::uint64_t{entry.frame} + kSpeedHeldFrames <= s.frame) {
        t_.top_speed = std::max(t_.top_speed, slowest);
        break;
      }
    }
  } else {
    t_.ring_count = 0;
  }
  // Reset after the interval was added above, so the clean time up to the bail still competes for
  // the longest.
  if (s.bail != 0 && !t_.previous_bailing) t_.clean_frames = 0;
  t_.previous_kind = kind;
  t_.previous_bailing = s.bail != 0;
  t_.previous_position = s.position;
}

void Collector::refresh_slot(StackReader& reader, std::uint32_t index) {
  const StackEntry entry = reader.entry(index);
  Slot& slot = t_.slots[index];
  // The text is copied when the address changes or the slot has no text yet, and the copy lets a
  // landed line be named after the game has reused its stack.
  if (entry.name != slot.name_address || slot.name[0] == '\0') {
    slot.name_address = entry.name;
    slot.name.fill('\0');
    if (entry.name != 0) reader.name(entry.name, slot.name.data(), slot.name.size());
  }
  slot.kind = entry.kind;
  slot.switch_stance = entry.switch_stance;
}

void Collector::trick_lines(const Sample& s, std::uint32_t new_tricks) {
  const std::uint32_t depth = s.stack_depth <= kMaxStack ? s.stack_depth : 0;
  if (new_tricks > 0 && s.stack != nullptr) {
    std::uint32_t count = std::min(new_tricks, kMaxStack);
    // A stack in use again may hold the next line, so the landed one is taken from the slots of
    // the previous poll, at most as many as it had. An empty stack is read afresh, since its
    // entries may still hold the landed line.
    if (depth > 0) {
      count = std::min(count, t_.previous_depth);
    } else {
      for (std::uint32_t i = 0; i < count; ++i) refresh_slot(*s.stack, i);
    }
    land(count);
  }
  if (s.stack != nullptr) {
    // Must follow the landing above, which needs the old slots.
    for (std::uint32_t i = 0; i < depth; ++i) refresh_slot(*s.stack, i);
  }
  t_.previous_depth = depth;
  // Counted when the word turns nonzero, so one that stays set over several polls counts once.
  if (s.perfect != 0 && !t_.last_perfect) ++t_.perfect;
  if (s.sloppy != 0 && !t_.last_sloppy) ++t_.sloppy;
  t_.last_perfect = s.perfect != 0;
  t_.last_sloppy = s.sloppy != 0;
  // Compared with the last value as well as the visit's best, because the game's value can drop:
  // 5000 at the start, then 0, then 1200 gives a visit best of 1200.
  if (s.best_combo != t_.last_best_combo) {
    t_.last_best_combo = s.best_combo;
    if (s.best_combo > t_.best_combo && s.stack != nullptr) {
      t_.best_combo = s.best_combo;
      t_.best_combo_tricks = s.best_combo_tricks;
      t_.best_combo_text = std::to_string(s.best_combo_tricks) + (s.best_combo_tricks == 1 ? " trick" : " tricks");
      std::array<char, kComboBytes> raw{};
      s.stack->best_combo_text(raw.data(), raw.size());
      const std::string text = combo_text(raw.data(), raw.size());
      if (!text.empty()) t_.best_combo_text += ": " + text;
    }
  }
  // Rises add up and falls are ignored: 500, 800, 300, 400 gives 300 + 100 = 400.
  if (visit_mode_ == 1 && s.cash > t_.last_cash) t_.cash += s.cash - t_.last_cash;
  t_.last_cash = s.cash;
}

void Collector::land(std::uint32_t count) {
  if (count == 0) return;
  ++t_.lines_landed;
  std::int64_t line_tricks = 0;
  std::string text;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Slot& slot = t_.slots[i];
    const std::string name = without_line_breaks(slot.name.data());
    // Gaps have their own list and count toward neither the line's length nor its text.
    if (slot.kind == 2) {
      ++t_.gaps;
      if (!name.empty()) count_name(t_.gap_list, t_.gap_index, name, false);
      continue;
    }
    if (slot.switch_stance) ++t_.switch_count;
    if (!name.empty()) count_name(t_.trick_list, t_.trick_index, name, slot.switch_stance);
    ++line_tricks;
    if (line_tricks == 1) {
      text = name.empty() ? "?" : name;
    } else if (line_tricks <= 3) {
      // The text names three tricks at most, so a line of five reads "A + B + C + ...".
      text += " + " + (name.empty() ? std::string("?") : name);
    } else if (line_tricks == 4) {
      text += " + ...";
    }
  }
  if (line_tricks > t_.longest_line) {
    t_.longest_line = line_tricks;
    t_.longest_line_text = text;
  }
}

void Collector::count_name(std::vector<stats::Trick>& list, std::map<std::string, std::size_t>& index,
                           const std::string& name, bool switch_stance) {
  // Names differing only in case share one entry, which keeps the spelling seen first.
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto found = index.find(key);
  if (found == index.end()) {
    // The index must take the list's size before the push, as that is where the new entry lands.
    found = index.emplace(key, list.size()).first;
    list.push_back({name, 0, 0});
  }
  stats::Trick& trick = list[found->second];
  ++trick.count;
  if (switch_stance) ++trick.switch_count;
}

// Writes running totals rather than differences, so it can be repeated during a visit under the
// same number.
void Collector::write() {
  visit_.millis = frames_to_ms(t_.frames);
  auto& c = visit_.counters;
  c["tricks"] = t_.tricks;
  c["bails"] = t_.bails;
  c["session"] = session_;
  c["air_ms"] = frames_to_ms(t_.frames_per_kind[3]);
  c["grind_ms"] = frames_to_ms(t_.frames_per_kind[4]);
  c["manual_ms"] = frames_to_ms(t_.frames_per_kind[2]);
  c["wall_ms"] = frames_to_ms(t_.frames_per_kind[5]);
  c["lip_ms"] = frames_to_ms(t_.frames_per_kind[6]);
  c["dist"] = static_cast<std::int64_t>(t_.distance);
  c["grind_dist"] = static_cast<std::int64_t>(t_.grind_distance);
  c["lines_landed"] = t_.lines_landed;
  c["gaps"] = t_.gaps;
  c["switch"] = t_.switch_count;
  c["perfect"] = t_.perfect;
  c["sloppy"] = t_.sloppy;
  if (visit_mode_ == 1) c["cash"] = t_.cash;
  visit_.tricks = t_.trick_list;
  // Emptied first, or a repeated write would list the records twice.
  visit_.records.clear();
  const auto add = [this](const char* key, std::int64_t value, const std::string& text = {}) {
    if (value > 0) visit_.records.push_back({key, value, text});
  };
  add("longest_grind_ms", frames_to_ms(t_.longest_per_kind[4]));
  add("longest_grind_dist", static_cast<std::int64_t>(t_.longest_grind_distance));
  add("longest_manual_ms", frames_to_ms(t_.longest_per_kind[2]));
  add("longest_air_ms", frames_to_ms(t_.longest_per_kind[3]));
  add("highest_air", static_cast<std::int64_t>(t_.highest_air));
  add("top_speed", static_cast<std::int64_t>(t_.top_speed));
  add("longest_clean_ms", frames_to_ms(t_.longest_clean));
  add("longest_line", t_.longest_line, t_.longest_line_text);
  add("best_combo", t_.best_combo, t_.best_combo_text);
  for (const stats::Trick& gap : t_.gap_list) add("gap", gap.count, gap.name);
  std::string error;
  // After a failure the tally is kept, so a later write still carries the full totals; the error
  // is logged once in the collector's life.
  if (stats::append(path_, visit_, &error)) {
    written_ = true;
  } else if (!error_reported_) {
    error_reported_ = true;
    log_("stats: " + path_.string() + ": " + error + " (no more lines are written until it can be)");
  }
}

}  // namespace plankrun::kitdll::statscol
